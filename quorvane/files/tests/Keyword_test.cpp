// Folding and comparing keywords: the table's letters, quotes, ß growing the text, the
// natural order of numbers (of any length), and the numbered catalogues.
#include <gtest/gtest.h>

#include <string>

#include "FoldingTable.h"
#include "Keyword.h"

namespace {

TEST(Keyword, FoldingFollowsTheTable) {
    folding_test::UseTable table;
    struct Row {
        const char* text;
        const char* folded;
    };
    const Row rows[] = {
        {"M\xFCller", "Muller"},         {"\"Vega\"", "Vega"},          {"Stra\xDF" "e", "Strasse"},
        {"\xC9toile \xE0 l'\xEE" "le", "Etoile a l'ile"}, {"\xD1u \xC7" "a", "Nu Ca"}, {"\xC6sir \x8Akoda \xF8", "AEsir Skoda o"}, {"", ""},
    };
    for (const Row& row : rows) EXPECT_EQ(FoldedText(row.text), row.folded) << row.text;
    // A text of 255 ß folds to 510 letters; in place it is cut to the buffer.
    EXPECT_EQ(FoldedText(std::string(255, '\xDF')), std::string(510, 's'));
    char buffer[8] = "\xDF\xDF\xDF\xDF\xDF";
    FoldText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "sssssss");
}

TEST(Keyword, WithoutTheTableOnlyQuotesGo) {
    SetProgramDataLoader(nullptr);
    ResetFoldingTable();
    EXPECT_EQ(FoldedText("\"M\xFCller\""), "M\xFCller");
    ResetFoldingTable();
}

TEST(Keyword, CompareFoldsUpperCasesAndOrdersNumbers) {
    folding_test::UseTable table;
    struct Row {
        const char* key;
        const char* keyword;
        bool natural;
        int result;
    };
    const Row rows[] = {
        {"M\xFCller", "MULLER", false, 0},
        {"\xD1u", "NU", false, 0},
        {"\xFE", "T", false, 1},  // th
        // Blanks do not count: a designation typed with or without its space.
        {"M31", "M 31", true, 0},
        {"M31", "M 31", false, 0},
        {"ngc224", "NGC 224", true, 0},
        {"M3", "M 31", true, -1},
        {"M 110", "M31", true, 1},
        {"Leo Minor", "Leonis", false, -1},
        {"\"Sirius\"", "sirius", false, 0},
        {"NGC 9", "NGC 10", true, -1},
        {"NGC 9", "NGC 10", false, 1},
        {"NGC 10", "NGC 10", true, 0},
        {"HD 007", "HD 7", true, 1},  // same value; the longer run of digits is longer text
        {"NGC 123456789012345678901234567890", "NGC 123456789012345678901234567891", true, -1},
        {"NGC 99999999999999999999999", "NGC 100000000000000000000000", true, -1},
        {"M 31a", "M 31b", true, -1},
        {"M 31", "M 31a", true, -1},
        {"abc", "ab", true, 1},
        {"", "", true, 0},
        {"\xE9", "E", false, 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(KeywordCompare(row.key, row.keyword, row.natural), row.result) << row.key << " / " << row.keyword;
    EXPECT_EQ(NaturalCompare("x10", "x9"), 1);
    EXPECT_EQ(NaturalCompare("9", "10"), -1);
    EXPECT_EQ(KeywordCompare(nullptr, "", false), 0);
}

TEST(Keyword, NumberedCataloguesByFileName) {
    struct Row {
        const char* name;
        bool numbered;
        const char* lowered;
    };
    const Row rows[] = {
        {"media:Find:Find_Stars_BSC5", true, "media:find:find_stars_bsc5"},
        {"find_deepsky_NGC_IC", true, "find_deepsky_ngc_ic"},
        {"find_deepsky_m", true, "find_deepsky_m"},
        {"find_stars_names", false, "find_stars_names"},
        {"find_planets", false, "find_planets"},
    };
    for (const Row& row : rows) {
        std::string name = row.name;
        EXPECT_EQ(IsNumberedCatalogue(name.data()), row.numbered) << row.name;
        EXPECT_EQ(name, row.lowered);
    }
    EXPECT_FALSE(IsNumberedCatalogue(nullptr));
}

}  // namespace
