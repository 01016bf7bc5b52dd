// The find dialog's tests of the user's own objects: the small installation of FindFixture.h
// with the favourites' commands of the user's asteroids and spacecraft, and a user-objects
// list file of a satellite and two asteroids (as the user-objects dialog writes it).
#ifndef QVFIND_TESTS_FINDUSEROBJECTSFIXTURE_H
#define QVFIND_TESTS_FINDUSEROBJECTSFIXTURE_H

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FindFixture.h"

namespace find_test {

constexpr long kUAST = ('u' << 24) | ('A' << 16) | ('S' << 8) | 'T';
constexpr long kUSCO = ('u' << 24) | ('S' << 16) | ('C' << 8) | 'O';

// The category of every object holds, besides the planets, keywords that sort as the real
// index sorts them, blanks left out and case folded: "Isis", "ISS (ZARYA)", "i Tau".
// Keywords in list order (the user's objects marked *): 0 "Apophis"*, 1 "Earth", 2 "Isis",
// 3 "ISS (ZARYA)"*, 4 "i Tau", 5 "Jupiter", 6 "Ka Rock"*, 7 "Mars (planet)".
class FindUserObjectsTest : public FindTest {
protected:
    void SetUp() override {
        FindTest::SetUp();
        KWDIndexWriter keywords(false);
        std::string error;
        for (const auto& [keyword, records] : std::vector<std::pair<const char*, std::vector<uint32_t>>>{
                 {"Mars (planet)", {1, 2, 3}}, {"Earth", {4}}, {"Jupiter", {2}}, {"Isis", {4}}, {"i Tau", {4}}})
            ASSERT_TRUE(keywords.Add(keyword, records, &error)) << error;
        ASSERT_TRUE(keywords.Write((dir / "media" / "Find" / "find_all.kwd").string(), &error)) << error;
        // The favourites' commands of the user's asteroids and spacecraft: centre on it,
        // information on it.
        std::ofstream(dir / "media" / "Find" / "FindCommands.txt", std::ios::app | std::ios::binary)
            << "[uAST]\r\n3\r\n\t64 %d %d\r\n5\r\n\t39 %d %d\r\n[uSCO]\r\n3\r\n\t64 %d %d\r\n5\r\n\t39 %d %d\r\n";
        const fs::path list = dir / "work" / "catalogs" / "UserObjects";
        fs::create_directories(list);
        std::ofstream(list / "UserObjects.txt", std::ios::binary) << Facetra::ObjectListFile::Format(
            {{"ISS (ZARYA)", kUSCO, 123456789}, {"Apophis", kUAST, -42}, {"Ka Rock", kUAST, 7}});
        Facetra::UserObjectsFile::Done();
    }
    void TearDown() override {
        Facetra::UserObjectsFile::Done();
        FindTest::TearDown();
    }
    static std::vector<std::string> Keywords(CFind& d) {
        std::vector<std::string> out;
        for (long row = 0;; ++row) {
            char text[CLList::kTextSize] = {};
            d.KeywordList()->GetItemText(row, text);
            if (!text[0] || row > 100) break;  // past the last row: no text
            out.push_back(text);
        }
        return out;
    }
};

}  // namespace find_test

#endif  // QVFIND_TESTS_FINDUSEROBJECTSFIXTURE_H
