// Facetra::QV4Strings: the string table file and the shared table.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "UserFile.h"

using Facetra::QV4Strings;

// Checks how string tables are parsed, loaded and shared. The first test calls Parse on text in
// memory; the others build QV4Strings objects, whose lookups go to one shared table that lasts
// until Done frees it or another file replaces it. The install directory is shared state as well,
// so it has to be set before the object that loads from it is built. Problems met while loading
// are collected through UserFile::TakeTold, which the last test empties before each load.
TEST(QV4Strings, ParseReadsIdsTextsAndEscapesAndReportsBadLines) {
    const std::string text =
        "# comment\n"
        "\n"
        "965 W\n"
        "100 two words  \r\n"
        "101 tab\\there\\nnew line \\\\ \\xB0\n"
        "102\n"
        "103 \n"
        "oops no id\n"
        "104x no blank\n"
        "105 bad \\q escape\n"
        "106 bad \\x4 hex\n"
        "107 \\x00 nul\n"
        "965 again\n"
        "99999999999 too big\n"
        "4294967295 last";
    std::map<unsigned long, std::string> table;
    std::string errors;
    // False means that some line was bad, not that nothing was read: the good lines still reach
    // the table.
    EXPECT_FALSE(QV4Strings::Parse(text, "t.txt", table, errors));
    // For the repeated id 965 the first text wins. 4294967295 is the largest 32-bit value and is
    // accepted, while 99999999999 is refused. Parse itself also takes a last line with no newline.
    const std::map<unsigned long, std::string> want = {
        {965, "W"}, {100, "two words  "}, {101, "tab\there\nnew line \\ \xB0"},
        {102, ""},  {103, ""},            {4294967295ul, "last"},
    };
    EXPECT_EQ(table, want);
    for (const char* where : {"t.txt:8:", "t.txt:9:", "t.txt:10:", "t.txt:11:", "t.txt:12:", "t.txt:13:", "t.txt:14:"})
        EXPECT_NE(errors.find(where), std::string::npos) << where << " in\n" << errors;
    EXPECT_EQ(errors.find("t.txt:3:"), std::string::npos) << errors;
}

// The installed table carries the texts the position and date panels compare with.
TEST(QV4Strings, InstalledTableHoldsTheCompassAndEraTexts) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    // Frees a table left by an earlier test, so that the next object loads the installed one.
    QV4Strings::Done();
    QV4Strings strings(nullptr);
    const std::map<unsigned long, const char*> want = {{965, "W"}, {966, "E"}, {967, "N"},
                                                         {968, "S"}, {969, "AD"}, {970, "BC"}};
    for (const auto& [id, text] : want) {
        ASSERT_NE(strings.GetString(id), nullptr) << id;
        EXPECT_STREQ(strings.GetString(id), text) << id;
    }
    EXPECT_EQ(strings.GetString(4000000000ul), nullptr);
}

TEST(QV4Strings, SharedTableIsReplacedByAnotherFileAndFreedByDone) {
    const std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/qv4strings_other.txt";
    {
        // The inner block closes the stream, so the bytes are on disk before the table is loaded.
        std::ofstream f(path, std::ios::binary);
        f << "1 one\n2 two\n";
    }
    QV4Strings other(path.c_str());
    QV4Strings reader;  // made later with no name: reads the same shared table
    EXPECT_STREQ(reader.GetString(2), "two");
    // 965 is in the installed table; null here shows that the new file replaces the old texts and
    // is not merged with them.
    EXPECT_EQ(reader.GetString(965), nullptr);
    QV4Strings::Done();
    // The reader keeps no table of its own, so after Done even an id it could have found gives
    // null.
    EXPECT_EQ(reader.GetString(1), nullptr);
    QV4Strings missing("no/such/strings.txt");
    EXPECT_EQ(missing.GetString(1), nullptr);
    QV4Strings::Done();
    std::remove(path.c_str());
}

// A damaged table is told once, naming the file; its good lines are kept, so a table cut
// short still gives its texts before the line it was cut in, and random bytes give no text.
TEST(QV4Strings, DamagedTableIsToldOnceNamingItAndKeepsOnlyGoodLines) {
    namespace fs = std::filesystem;
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("qv4damaged-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string good = "1 one\n2 two\n3 three\n";
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(11);
    std::string noise(5000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // The temporary stream is closed at the end of the statement, so the file is complete when put
    // returns.
    auto put = [](const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; };
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> make;
        // Part of the reason expected in the message; null means that no message may come.
        const char* why;
        std::vector<unsigned long> kept;  // ids whose text is there
    };
    const Row rows[] = {
        {"whole", [&](const fs::path& p) { put(p, good); }, nullptr, {1, 2, 3}},
        {"cut inside the first id", [&](const fs::path& p) { put(p, good.substr(0, 1)); }, "cut short", {}},
        {"cut inside a text", [&](const fs::path& p) { put(p, good.substr(0, 9)); }, "cut short", {1}},
        {"a control character", [&](const fs::path& p) { put(p, "1 one\n2 t\x01wo\n3 three\n"); },
         "line 2: a control character", {1, 3}},
        {"random bytes", [&](const fs::path& p) { put(p, noise); }, "line 1: ", {}},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "a folder", {}},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file", {}},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, "symbolic links", {}},
        {"too large", [&](const fs::path& p) { put(p, "x"); fs::resize_file(p, 5u << 20); }, "too large", {}},
    };
    // Each table is a file of the installation, found through its data path.
    QuorvanePath::SetInstallDir(dir.c_str());
    int k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string name = "strings" + std::to_string(k++) + ".txt";
        const fs::path path = dir / name;
        row.make(path);
        struct stat before {};
        // lstat looks at the entry itself; stat would fail on the link to itself.
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        std::string told;
        // Empties messages left from before, so that those taken below come from this load alone.
        while (UserFile::TakeTold(told)) {
        }
        // Without this the table of the previous row would still be shared when the next one is
        // built.
        QV4Strings::Done();
        QV4Strings table(name.c_str());
        if (row.why == nullptr) {
            EXPECT_FALSE(UserFile::TakeTold(told)) << told;
        } else {
            ASSERT_TRUE(UserFile::TakeTold(told));
            // rfind with position 0 can match only at the start, so the message must begin with
            // this text and the full path, though the table was named by its bare file name.
            EXPECT_EQ(told.rfind("The installed file " + path.string() + " is damaged (", 0), 0u) << told;
            EXPECT_NE(told.find(row.why), std::string::npos) << told;
            EXPECT_NE(told.find("Reinstalling the program mends it."), std::string::npos) << told;
            EXPECT_FALSE(UserFile::TakeTold(told)) << "told once: " << told;
        }
        for (unsigned long id = 1; id <= 3; ++id) {
            const bool kept = std::find(row.kept.begin(), row.kept.end(), id) != row.kept.end();
            EXPECT_EQ(table.GetString(id) != nullptr, kept) << id;
        }
        // ASSERT stops at the first stray text instead of reporting thousands of ids.
        for (unsigned long id = 4; id < 5000; ++id)
            ASSERT_EQ(table.GetString(id), nullptr) << "no garbage text " << id;
        // Loading must leave even a damaged file as it was, so size and modification time are
        // compared.
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
    // Drops the last row's table and restores the install directory before the folder goes, so
    // later tests do not depend on deleted files.
    QV4Strings::Done();
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    fs::remove_all(dir);
}
