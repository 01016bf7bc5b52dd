// The find files as the build installs them: every category opens checked whole, with the
// order its name asks for, its keywords are in order and find themselves, each keyword's
// actions read, and the favourites' commands hold a section for every favourite kind.
// Counts are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "FileReplace.h"
#include "FoldingTable.h"
#include "IDXFile.h"
#include "KWDIndex.h"
#include "Keyword.h"
#include "QuorvanePath.h"

namespace {

const char* const kCategories[] = {
    "find_all",        "find_planets",   "find_moons",          "find_asteroids",          "find_astr_pr",
    "find_comets",     "find_com_des",   "find_stars",          "find_stars_BSC5",         "find_stars_FK5",
    "find_stars_BFN",  "find_deepsky",   "find_deepsky_m",      "find_deepsky_ngc_ic",     "find_constellations_lat",
    "find_constellations_english", "find_dictionary", "find_photogalery"};

class FindFiles : public ::testing::Test {
protected:
    void SetUp() override { QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR); }
    static std::string Path(const std::string& base, const char* extension) {
        const char* p = QuorvanePath::GetPath(("media:Find:" + base + "." + extension).c_str());
        return p != nullptr ? p : "";
    }
    folding_test::UseTable table_;
};

TEST_F(FindFiles, EveryCategoryReadsInOrderAndFindsItsKeywords) {
    for (const char* category : kCategories) {
        std::string name = category;
        const bool natural = IsNumberedCatalogue(name.data());
        // Each installed index passes the whole-file check the program makes.
        std::string why;
        KWDIndexQuery keywords;
        ASSERT_TRUE(keywords.OpenChecked(Path(category, "kwd").c_str(), natural, why)) << category << ": " << why;
        IDXFile commands;
        ASSERT_TRUE(commands.OpenChecked(Path(category, "idx").c_str(), why)) << category << ": " << why;
        std::printf("%-28s %6ld keywords, %5u command records%s\n", category, keywords.GetCount(), commands.RecordCount(),
                    natural ? " (natural order)" : "");
        std::string previous;
        char text[300];
        for (long i = 0; i < keywords.GetCount(); ++i) {
            ASSERT_GT(keywords.GetText(text, sizeof text, i), 0) << category << " " << i;
            if (i > 0) {
                EXPECT_LE(KeywordCompare(previous.c_str(), text, natural), 0) << category << ": " << previous << " / " << text;
            }
            EXPECT_LE(keywords.Find(text), i) << category << ": " << text;
            uint32_t items[10];
            const long n = keywords.GetItem(items, 10, i);
            ASSERT_GT(n, 0) << category << ": " << text;
            for (long k = 0; k < n; ++k) {
                long names = 0, first = 0;
                EXPECT_GE(commands.Search(items[k], nullptr, 0, &names, &first), 1) << category << ": " << text;
                char command[256];
                EXPECT_TRUE(commands.GetEntry(static_cast<uint32_t>(first) + 1, command, sizeof command)) << text;
            }
            previous = text;
        }
    }
}

// The first command text of each action a category offers on a keyword (as the find dialog
// lists them), after checking the keyword is found as written.
std::vector<std::string> Offered(const std::string& category, const char* keyword) {
    std::vector<std::string> offered;
    KWDIndexQuery keywords;
    IDXFile commands;
    const char* kwd = QuorvanePath::GetPath(("media:Find:" + category + ".kwd").c_str());
    const char* idx = QuorvanePath::GetPath(("media:Find:" + category + ".idx").c_str());
    if (!kwd || !keywords.Open(kwd, 0) || !idx || !commands.Open(idx)) return {"(cannot open " + category + ")"};
    const long at = keywords.Find(keyword);
    char text[128];
    if (at < 0 || keywords.GetText(text, sizeof text, at) <= 0 || strcasecmp(text, keyword) != 0) return {"(no keyword)"};
    uint32_t items[10];
    const long n = keywords.GetItem(items, 10, at);
    for (long k = 0; k < n; ++k) {
        long names = 0, first = 0;
        char caption[128];
        const long kind = commands.Search(items[k], caption, sizeof caption, &names, &first);
        char command[256];
        if (!commands.GetEntry(static_cast<uint32_t>(first) + 1, command, sizeof command)) command[0] = 0;
        offered.push_back(std::to_string(kind) + ":" + command);
    }
    return offered;
}

TEST_F(FindFiles, KeywordsOfferTheirCommands) {
    struct Case {
        const char* category;
        const char* keyword;
        std::vector<std::string> wanted;  // action kind and command text, among those offered
    } const cases[] = {
        {"find_planets", "Mars", {"3:64 1886154356 4", "0:89 0 2;90 1886154356 4", "8:180 1886154356 4"}},
        // The books' categories open their chapters: kind 6 "Dictionary entry", kind 7 "Show photo".
        {"find_dictionary", "Aberration of light", {"6:500 dict:1"}},
        {"find_photogalery", "Orion in winter", {"7:500 photo:1"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> offered = Offered(c.category, c.keyword);
        for (const std::string& w : c.wanted)
            EXPECT_NE(std::find(offered.begin(), offered.end(), w), offered.end())
                << c.category << " / " << c.keyword << ": " << w << " not among " << ::testing::PrintToString(offered);
    }
    // Every body of the ephemeris has its dictionary chapter (numbered from 100).
    const std::vector<std::string> mars = Offered("find_dictionary", "Mars");
    ASSERT_EQ(1u, mars.size());
    EXPECT_EQ(0u, mars[0].rfind("6:500 dict:1", 0)) << mars[0];
}

TEST_F(FindFiles, FavouritesCommandsHaveASectionPerKind) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(QuorvanePath::GetPath("media\\Find\\FindCommands.txt"), text));
    for (const char* kind : {"plnt", "moon", "astr", "comt", "scft", "star", "dsky", "cnst", "uAST", "uCMT", "uSCO", "TLE_"}) {
        const std::size_t at = text.find(std::string("[") + kind + "]");
        ASSERT_NE(at, std::string::npos) << kind;
        EXPECT_NE(text.find("\t64 %d %d", at), std::string::npos) << kind;
    }
}

}  // namespace
