// Facetra::QV4Strings: the string table file and the shared table.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "QV4Strings.h"
#include "QuorvanePath.h"

using Facetra::QV4Strings;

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
    EXPECT_FALSE(QV4Strings::Parse(text, "t.txt", table, errors));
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
        std::ofstream f(path, std::ios::binary);
        f << "1 one\n2 two\n";
    }
    QV4Strings other(path.c_str());
    QV4Strings reader;  // made later with no name: reads the same shared table
    EXPECT_STREQ(reader.GetString(2), "two");
    EXPECT_EQ(reader.GetString(965), nullptr);
    QV4Strings::Done();
    EXPECT_EQ(reader.GetString(1), nullptr);
    QV4Strings missing("no/such/strings.txt");
    EXPECT_EQ(missing.GetString(1), nullptr);
    QV4Strings::Done();
    std::remove(path.c_str());
}
