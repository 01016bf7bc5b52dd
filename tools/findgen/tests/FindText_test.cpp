// The text form of find categories: keywords with their actions, shared command records,
// and the errors of bad lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "FindText.h"
#include "IDXFile.h"
#include "KWDIndex.h"

namespace fs = std::filesystem;

namespace {

// Mars has two actions and Planet 4 repeats the first of them, so three actions must come down to
// two command records.
TEST(FindText, KeywordsShareTheirActionsRecords) {
    findgen::FindText find;
    std::string errors;
    ASSERT_TRUE(findgen::Parse("# planets\nnatural 1\nMars\t3:64 1886154356 4\t5:39 1886154356 4\r\n"
                               "Planet 4\t3:64 1886154356 4\n",
                               "p.txt", find, errors))
        << errors;
    EXPECT_TRUE(find.natural);
    ASSERT_EQ(find.keywords.size(), 2u);
    EXPECT_EQ(find.keywords[0].actions[1].kind, 5);
    EXPECT_EQ(find.keywords[0].actions[1].command, "39 1886154356 4");

    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("findtext-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string error;
    ASSERT_TRUE(findgen::Build(find, (dir / "p.kwd").string(), (dir / "p.idx").string(), &error)) << error;
    KWDIndexQuery keywords;
    ASSERT_TRUE(keywords.Open((dir / "p.kwd").c_str(), 1));
    IDXFile commands;
    ASSERT_TRUE(commands.Open((dir / "p.idx").c_str()));
    EXPECT_EQ(commands.RecordCount(), 2u) << "the centring of both keywords is one record";
    uint32_t items[4];
    // Planet 4 has a single action, hence one item; the buffer has room for four.
    ASSERT_EQ(keywords.GetItem(items, 4, keywords.Find("Planet 4")), 1);
    // Build met this action first, under Mars, so it is record 1 and Planet 4 points to the same
    // record.
    EXPECT_EQ(items[0], 1u);
    long names = 0, first = -1;
    commands.Search(items[0], nullptr, 0, &names, &first);
    char text[64];
    ASSERT_TRUE(commands.GetEntry(static_cast<uint32_t>(first) + 1, text, sizeof text));
    // The stored command has lost its "3:", since the kind is handed to the writer apart from the
    // text.
    EXPECT_STREQ(text, "64 1886154356 4");
    fs::remove_all(dir);
}

TEST(FindText, BadLinesReportTheirNumber) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"Mars\n", "t.txt:1: a keyword is"},
        {"\t3:64 1 2\n", "t.txt:1: a keyword is"},
        {"Mars\t64 1 2\n", "t.txt:1: \"64 1 2\" is not"},
        {"Mars\t3:\n", "t.txt:1: \"3:\" is not"},
        {"natural 0\nMars\tx:64\n", "t.txt:2: \"x:64\" is not"},
    };
    for (const Row& row : rows) {
        findgen::FindText find;
        std::string errors;
        EXPECT_FALSE(findgen::Parse(row.text, "t.txt", find, errors)) << row.text;
        // Only the start of the errors is compared, so each message may be cut short in the table.
        EXPECT_EQ(errors.rfind(row.message, 0), 0u) << row.text << " gave " << errors;
    }
}

}  // namespace
