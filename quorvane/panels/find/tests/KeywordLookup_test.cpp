// The keyword menu of the encyclopaedia over small find files written by the index writers:
// the lines offered for a link (sorted by action kind, the page on show left out), the
// command texts of a chosen line, and the menu tracked through the menu hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

#include "IDXFile.h"
#include "KWDIndex.h"
#include "KeywordLookup.h"
#include "ProgramStrings.h"
#include "../../../files/tests/ActionCaptions.h"
#include "QuorvanePath.h"
#include "win/win32.h"

namespace fs = std::filesystem;

namespace {

// Builds a command text of exactly 199 characters: "77", a blank and 196 copies of the letter. The
// length lets the test of the result's size limit count in whole names, and the differing letters
// show which names were kept.
std::string LongName(char letter) { return "77 " + std::string(196, letter); }

// Each test gets freshly written find files for the single category "find_planets" and the test
// captions, so the lines and command texts it expects follow from the records added in SetUp
// alone.
class KeywordLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramStringLoader(action_captions::Captions);
        // The folder is named by the process only, not by the test, so tests run in one process
        // use the same path one after another; TearDown has to remove it for the next one to start
        // empty.
        dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / ("keywordlookup-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "media" / "Find");
        QuorvanePath::SetInstallDir(dir_.string().c_str());

        // Records (1-based): 1 information, 2 centre, 3 dictionary, 4 photo, 5 three names,
        // 6 a kind out of range, 7 six long names.
        IDXFileWriter index;
        std::string error;
        // The first argument is the action's kind, which picks the caption and the place in the
        // menu: here 5 becomes "Information on ...", while the 3 of the next record becomes
        // "Center on ...".
        ASSERT_TRUE(index.AddRecord(5, {"39 1886154356 4"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(3, {"64 1886154356 4"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(6, {"96 DICT Mars"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(7, {"97 PHOTO Mars"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(0, {"89 0 2", "90 1886154356 4", "82 1"}, &error)) << error;
        ASSERT_TRUE(index.AddRecord(4, {"64 1886154356 2;82 1"}, &error)) << error;
        std::vector<std::string> longNames;
        for (char c = 'a'; c < 'g'; ++c) longNames.push_back(LongName(c));
        ASSERT_TRUE(index.AddRecord(8, longNames, &error)) << error;
        ASSERT_TRUE(index.Write((dir_ / "media" / "Find" / "find_planets.idx").string(), &error)) << error;

        KWDIndexWriter keywords(false);
        // The record numbers are deliberately out of order: 3, 1, 2, 4 have the kinds 6, 5, 3, 7,
        // so only sorting by kind gives centre, information, dictionary, photo.
        ASSERT_TRUE(keywords.Add("Mars", {3, 1, 2, 4}, &error)) << error;
        ASSERT_TRUE(keywords.Add("Earth", {5}, &error)) << error;
        ASSERT_TRUE(keywords.Add("Venus", {6, 7}, &error)) << error;
        ASSERT_TRUE(keywords.Write((dir_ / "media" / "Find" / "find_planets.kwd").string(), &error)) << error;
    }
    void TearDown() override {
        // The hook of the menu test refers to locals of that test, which are gone by now, so it
        // must not outlive the test.
        qvwin::SetMenuHook(nullptr);
        SetProgramStringLoader(nullptr);
        QuorvanePath::SetInstallDir("");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

using Lines = std::vector<std::string>;

// Runs MakeLines over links that are well formed, oddly written or useless, and over the page on
// show. Book 0 drops the dictionary line and book 1 the photo line, but only if the page names the
// link's keyword, compared without case or outer blanks; book -1 drops nothing.
TEST_F(KeywordLookupTest, LinesOfALink) {
    const Lines mars = {"Center on Mars", "Information on Mars", "Dictionary entry on Mars", "Show photo on Mars"};
    struct Case {
        int book;
        const char* page;
        const char* link;
        Lines lines;
    } cases[] = {
        {-1, "", "find_planets:Mars", mars},
        {-1, "", "::find_planets::Mars:more", mars},  // colons as strtok reads them
        {-1, "", "FIND_PLANETS:Mars", mars},           // file names are matched without case
        // The entry where the key would stand; the captions name the link's keyword.
        {-1, "", "find_planets:Ma", {"Center on Ma", "Information on Ma", "Dictionary entry on Ma", "Show photo on Ma"}},
        {0, " mars ", "find_planets:Mars", {"Center on Mars", "Information on Mars", "Show photo on Mars"}},
        {1, "MARS", "find_planets:Mars", {"Center on Mars", "Information on Mars", "Dictionary entry on Mars"}},
        {0, "Venus", "find_planets:Mars", mars},
        {-1, "", "find_planets:Earth", {"Stay on surface Earth"}},
        {-1, "", "find_planets:Venus", {"Lock on Venus", "Add Venus to Favorites"}},
        {-1, "", "find_planets:Zeta", {}},  // past the last keyword
        {-1, "", "find_planets", {}},       // no colon
        {-1, "", "find_planets:", {}},
        {-1, "", ":::", {}},
        {-1, "", "find_moons:Mars", {}},   // no such files
        {-1, "", "../find_planets:Mars", {}},
    };
    for (const Case& c : cases) {
        KeywordLookup lookup(nullptr, c.book, c.page);
        // MakeLines must return true exactly when at least one line is offered.
        EXPECT_EQ(lookup.MakeLines(c.link), !c.lines.empty()) << c.link;
        EXPECT_EQ(lookup.Lines(), c.lines) << c.link << " book " << c.book;
    }
}

// Line ids count from 999, so the four lines of Mars have the ids 999 to 1002, and the ids just
// outside, 998 and 1003, must give null.
TEST_F(KeywordLookupTest, ResultOfAChosenLine) {
    KeywordLookup lookup(nullptr, -1, "");
    ASSERT_TRUE(lookup.MakeLines("find_planets:Mars"));
    EXPECT_STREQ(lookup.GetResult(999), "64 1886154356 4;");
    EXPECT_STREQ(lookup.GetResult(1001), "96 DICT Mars;");
    EXPECT_EQ(lookup.GetResult(998), nullptr);
    EXPECT_EQ(lookup.GetResult(1003), nullptr);

    // The same object is asked again: the new link's lines replace those of Mars, and id 999 now
    // means the only line of Earth. Its three commands each end in ";" and are parted by line
    // breaks.
    ASSERT_TRUE(lookup.MakeLines("find_planets:Earth"));
    EXPECT_STREQ(lookup.GetResult(999), "89 0 2;\n90 1886154356 4;\n82 1;");

    // Whole names only, within 1023 characters: five of the six 199-character names.
    ASSERT_TRUE(lookup.MakeLines("find_planets:Venus"));
    std::string expected;
    // Five names take 5 * 199 characters, 5 semicolons and 4 line breaks, 1004 in all; a sixth
    // would bring the text to 1205.
    for (char c = 'a'; c < 'f'; ++c) expected += (expected.empty() ? "" : "\n") + LongName(c) + ";";
    ASSERT_EQ(lookup.Lines().size(), 2u);
    EXPECT_EQ(std::string(lookup.GetResult(1000)), expected);
    EXPECT_LE(expected.size(), 1023u);
}

// Follows a menu from BuildMenu to the chosen id without a user: the hook takes the place of the
// tracking, notes the items and answers with the choice.
TEST_F(KeywordLookupTest, MenuTrackedForTheOwner) {
    Lines shown;
    // Captured by reference, so the test can change the answer between two calls without setting a
    // new hook.
    std::optional<UINT> choice = 1000;
    qvwin::SetMenuHook([&](HMENU menu, int x, int y) -> std::optional<UINT> {
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, 80);
        shown.clear();
        // Asks for more ids than there are lines; an id without an item gives no text and is
        // passed over.
        for (UINT id = 999; id < 1010; ++id) {
            char text[256];
            if (GetMenuString(menu, id, text, sizeof text, MF_BYCOMMAND) > 0) shown.emplace_back(text);
        }
        return choice;
    });
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "KeywordOwner";
    RegisterClass(&wc);
    HWND owner = CreateWindowEx(0, "KeywordOwner", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    KeywordLookup lookup(owner, 0, "Mars");
    // Book 0 with the page "Mars" leaves out the dictionary line, so 1000 is the second of three
    // lines, the information on Mars.
    EXPECT_EQ(lookup.BuildMenu("find_planets:Mars", 120, 80), 1000);
    EXPECT_EQ(shown, (Lines{"Center on Mars", "Information on Mars", "Show photo on Mars"}));
    EXPECT_STREQ(lookup.GetResult(1000), "39 1886154356 4;");

    choice = std::nullopt;  // dismissed
    EXPECT_EQ(lookup.BuildMenu("find_planets:Mars", 120, 80), 0);
    // Emptied so that the lines of the call before cannot be taken for a menu shown by the next
    // one.
    shown.clear();
    EXPECT_EQ(lookup.BuildMenu("find_planets", 120, 80), 0);  // no menu at all
    EXPECT_TRUE(shown.empty());
    DestroyWindow(owner);
}

}  // namespace
