// The readers of the find indexes, the feature catalogues and their names, and of whole
// files, given what a user's folders may hold instead of the file: a named pipe with no
// writer, a folder, a file nobody may read, a link to itself, random bytes, a cut-short copy,
// a 200 MB file. Each returns within seconds with nothing read (or only what the bytes hold),
// and the thing at the path is left as it was. The checked readers of installed files (the
// find indexes, the names of a place catalogue) refuse every one of them, saying why, and
// so do they random bytes behind their files' first bytes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>

#include "Features.h"
#include "FileReplace.h"
#include "IDXFile.h"
#include "KWDIndex.h"
#include "PagedFile.h"

namespace {

namespace fs = std::filesystem;

struct Odd {
    const char* name;
    bool readable;  // a regular file the readers may open (its bytes are then judged)
    std::function<void(const fs::path&)> make;
};

void Put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::string RandomBytes(std::size_t n) {
    std::mt19937 random(41);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

const Odd kOdd[] = {
    {"named pipe", false, [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"folder", false, [](const fs::path& p) { fs::create_directory(p); }},
    {"unreadable", false,
     [](const fs::path& p) {
         // Root reads any mode: a link to a file whose every read fails stands in.
         if (geteuid() != 0) {
             Put(p, RandomBytes(4096));
             fs::permissions(p, fs::perms::none);
         } else {
             fs::create_symlink("/proc/self/mem", p);
         }
     }},
    {"link to itself", false, [](const fs::path& p) { fs::create_symlink(p.filename(), p); }},
    {"random bytes", true, [](const fs::path& p) { Put(p, RandomBytes(6000)); }},
    {"cut short", true, [](const fs::path& p) { Put(p, RandomBytes(2048).substr(0, 5)); }},
    {"200 MB", false,
     [](const fs::path& p) {
         Put(p, "x");
         fs::resize_file(p, 200u << 20);  // sparse: no disk space taken
     }},
};

TEST(OddFiles, EveryPanelFileReaderReturnsAtOnceAndChangesNothing) {
    const fs::path dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("oddfiles-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    int k = 0;
    for (const Odd& o : kOdd) {
        SCOPED_TRACE(o.name);
        const fs::path path = dir / ("odd" + std::to_string(k++));
        o.make(path);
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        const auto started = std::chrono::steady_clock::now();

        PagedFile paged(4);
        const bool opened = paged.Open(path.c_str());
        std::string bytes;
        const bool whole = ReadWholeFile(path.string(), bytes);
        Features features(path.c_str());
        IndexNames names(path.c_str());

        std::string whyKeywords, whyCommands, damage;
        KWDIndexQuery keywords;
        EXPECT_FALSE(keywords.OpenChecked(path.c_str(), 0, whyKeywords));
        IDXFile commands;
        EXPECT_FALSE(commands.OpenChecked(path.c_str(), whyCommands));
        IndexNames checkedNames(path.c_str(), damage);
        EXPECT_EQ(checkedNames.Count(), 0);
        for (const std::string* why : {&whyKeywords, &whyCommands, &damage})
            EXPECT_FALSE(why->empty()) << "a refusal says why";

        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 5.0);
        if (!o.readable) {
            EXPECT_FALSE(opened);
            EXPECT_FALSE(whole);
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(features.Count(), 0);
            EXPECT_EQ(names.Count(), 0);
        } else {
            EXPECT_TRUE(whole);
            EXPECT_EQ(static_cast<off_t>(bytes.size()), before.st_size);
        }
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
    // Random bytes behind the first bytes a find index starts with: its pages are checked.
    for (const char* magic : {"INKW", "IDXR"}) {
        for (std::size_t size : {std::size_t{2048}, std::size_t{6144}, std::size_t{40960}}) {
            const fs::path path = dir / (std::string(magic) + std::to_string(size));
            Put(path, magic + RandomBytes(size).substr(4));
            std::string why;
            KWDIndexQuery keywords;
            IDXFile commands;
            const bool opened = magic[0] == 'I' && magic[1] == 'N' ? keywords.OpenChecked(path.c_str(), 0, why)
                                                                     : commands.OpenChecked(path.c_str(), why);
            EXPECT_FALSE(opened) << magic << " " << size;
            EXPECT_FALSE(why.empty()) << magic << " " << size;
        }
    }
    std::system(("chmod -R u+rwx '" + dir.string() + "'; rm -rf '" + dir.string() + "'").c_str());
}

}  // namespace
