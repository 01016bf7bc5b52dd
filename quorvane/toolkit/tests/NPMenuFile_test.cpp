// QVGUI::NPMenu<T> filled at run time, headless: object menu files loaded into submenus
// found by path, the ids the items take, favourites lists rebuilt, the "Previous" history,
// the fixed-entry table and the position list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "IDXFile.h"
#include "NPMenu.h"
#include "OmnFile.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "win/frame.h"
#include "win/resource.h"
#include "win/win32.h"

namespace fs = std::filesystem;
using QVGUI::LO;
using QVGUI::NPMenu;

namespace {

OmnText T(const std::string& name) { return OmnText{name, OmnText::kNoText}; }
OmnText I(std::uint32_t id) { return OmnText{"", id}; }
template <class V>
std::string Bytes(const V& value) {
    // The object's raw memory becomes the item's payload, padding included, so V must be trivially
    // copyable and its size must equal the payload size passed to Write.
    return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}
OmnItem Item(const std::string& name, LO value) { return OmnItem{T(name), T(name), Bytes(value)}; }

// The menu of the tests, as a resource would give it:
//   Sun (1003)
//   Planets         (one separator, the placeholder)
//   Moons           > Jupiter's moons (placeholder), Mars's moons > Phobos (2000)
//   User favorites  > Stars (placeholder)
//   Previous        (placeholder)
class NPMenuFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
        // The process number in the folder's name keeps test processes that run at the same time
        // from overwriting or deleting each other's files.
        dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / ("npmenufile-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "media" / "menus");
        QuorvanePath::SetInstallDir(dir_.c_str());
        std::ofstream(dir_ / "strings.txt") << "1200 Sun\n1210 Planets\n1212 The Moon\n";
        // The object is local, yet the strings it loads stay available to the tests after SetUp
        // returns; they are released by Done in TearDown.
        Facetra::QV4Strings strings((dir_ / "strings.txt").c_str());
        Build(menu);
    }
    void TearDown() override {
        Facetra::QV4Strings::Done();
        fs::remove_all(dir_);
    }
    // The items with real ids here are 1003 and 2000. The tests count on 2000 being taken, which
    // makes 2001 the first id a loaded item gets.
    static void Build(CMenu& m) {
        m.CreatePopupMenu();
        ::AppendMenu(m, MF_STRING, 1003, "Sun");
        ::AppendMenu(Popup(m, "Planets"), MF_SEPARATOR, 0, nullptr);
        HMENU moons = Popup(m, "Moons");
        ::AppendMenu(Popup(moons, "Jupiter's moons"), MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(Popup(moons, "Mars's moons"), MF_STRING, 2000, "Phobos");
        ::AppendMenu(Popup(Popup(m, "User favorites"), "Stars"), MF_SEPARATOR, 0, nullptr);
        ::AppendMenu(Popup(m, "Previous"), MF_SEPARATOR, 0, nullptr);
    }
    static HMENU Popup(HMENU parent, const char* text) {
        // Once appended with MF_POPUP, the submenu belongs to its parent and is destroyed with it,
        // so callers use the returned handle only to add items.
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
        return sub;
    }
    void Write(const char* name, const std::vector<OmnGroup>& groups, std::size_t payload = sizeof(LO)) {
        std::string error;
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on
        // without a usable file.
        ASSERT_TRUE(WriteOmn((dir_ / "media" / "menus" / name).string(), groups, payload, &error)) << error;
    }
    // The items of a submenu as "id:text", separators as "-".
    static std::vector<std::string> Items(CMenu& m, const char* path) {
        std::vector<std::string> out;
        // A path that leads nowhere gives one marker string instead of an empty list, so a missing
        // submenu can't pass for an empty one.
        CMenu* sub = QVGUI::NPMenu_b::FindSubMenu(&m, path, false);
        if (sub == nullptr)
            return {"(no submenu)"};
        for (UINT k = 0; k < sub->GetMenuItemCount(); ++k) {
            if ((sub->GetMenuState(k, MF_BYPOSITION) & MF_SEPARATOR) != 0) {
                out.push_back("-");
                continue;
            }
            char text[256] = {};
            sub->GetMenuString(k, text, sizeof text, MF_BYPOSITION);
            out.push_back(std::to_string(sub->GetMenuItemID(static_cast<int>(k))) + ":" + text);
        }
        return out;
    }
    using V = std::vector<std::string>;

    fs::path dir_;
    NPMenu<LO> menu;
};

constexpr std::uint32_t kPlnt = QVGUI::KindCode("plnt");
constexpr std::uint32_t kMoon = QVGUI::KindCode("moon");

// Ids are handed out in file order. With 2000 taken, the two planets get 2001 and 2002, the
// unmatched Asteroids group uses none, and the moons get 2003 and 2004. The planets' group is
// found through string 1210, the moons' through a path in mixed case.
TEST_F(NPMenuFileTest, GroupsFillTheirSubmenusWithIdsThatSkipTheResources) {
    Write("objmenu.omn", {
                             OmnGroup{I(1210), {Item("Mars", {kPlnt, 4}), OmnItem{I(1200), I(OmnText::kNoText), Bytes(LO{kPlnt, 10})}}},
                             OmnGroup{T("Asteroids"), {Item("Ceres", {QVGUI::KindCode("astr"), 1})}},
                             OmnGroup{T("MOONS:jupiter's MOONS"), {Item("Io", {kMoon, 501}), Item("Europa", {kMoon, 502})}},
                         });
    ASSERT_TRUE(menu.LoadFile("media:menus:objmenu.omn"));
    // 2000 is Phobos of the resource; the asteroid group found no submenu and took no id.
    EXPECT_EQ(Items(menu, "Planets"), (V{"2001:Mars", "2002:"}));
    EXPECT_EQ(Items(menu, "Moons:Jupiter's moons"), (V{"2003:Io", "2004:Europa"}));
    EXPECT_EQ(menu.m_data.GetText(2002), "Sun") << "text 1 from the shared string table; no caption";
    ASSERT_NE(menu.GetItemValue(2004), nullptr);
    EXPECT_EQ(menu.GetItemValue(2004)->type, kMoon);
    EXPECT_EQ(menu.GetItemValue(2004)->number, 502);
    EXPECT_EQ(menu.GetItemValue(2000), nullptr) << "a resource item has no value";
    EXPECT_EQ(menu.m_data.GetText(2000), "");

    // A second file continues the ids; a second menu starts again.
    Write("more.omn", {OmnGroup{T("Planets"), {Item("Venus", {kPlnt, 2})}}});
    // 2001 to 2004 are in use by now, so Venus gets 2005, although it goes in above Mars.
    ASSERT_TRUE(menu.LoadFile("media:menus:more.omn"));
    EXPECT_EQ(Items(menu, "Planets"), (V{"2005:Venus", "2001:Mars", "2002:"})) << "inserted from position 0";
    NPMenu<LO> other;
    Build(other);
    ASSERT_TRUE(other.LoadFile("media:menus:more.omn"));
    EXPECT_EQ(Items(other, "Planets"), (V{"2001:Venus"}));

    // clearFirst empties the submenu; the freed ids are taken again.
    ASSERT_TRUE(menu.LoadFile("media:menus:more.omn", true));
    EXPECT_EQ(Items(menu, "Planets"), (V{"2001:Venus"}));
    EXPECT_FALSE(menu.m_data.Has(2005));
    EXPECT_EQ(menu.m_data.GetText(2002), "");
}

TEST_F(NPMenuFileTest, MissingEmptyAndDamagedFiles) {
    EXPECT_FALSE(menu.LoadFile("media:menus:absent.omn"));
    Write("empty.omn", {});
    // A file without groups is a success that changes nothing: the placeholder separator stays and
    // no entry is made. Only the absent file above is a failure.
    EXPECT_TRUE(menu.LoadFile("media:menus:empty.omn"));
    EXPECT_EQ(Items(menu, "Planets"), (V{"-"}));
    EXPECT_EQ(menu.m_data.Count(), 0u);
    // A file cut inside its second item: the whole first item is kept.
    Write("cut.omn", {OmnGroup{T("Planets"), {Item("Mars", {kPlnt, 4}), Item("Venus", {kPlnt, 2})}}});
    const fs::path cut = dir_ / "media" / "menus" / "cut.omn";
    // Three bytes fewer leave the second item incomplete. The load still succeeds, and Venus is
    // dropped rather than shown with a partial value.
    fs::resize_file(cut, fs::file_size(cut) - 3);
    EXPECT_TRUE(menu.LoadFile("media:menus:cut.omn"));
    EXPECT_EQ(Items(menu, "Planets"), (V{"2001:Mars"}));
}

TEST_F(NPMenuFileTest, FavouritesAreRebuiltAndTheirOldValuesFreed) {
    const std::vector<Facetra::ObjectDesc> stars = {{"Sirius", static_cast<long>(QVGUI::KindCode("star")), 32349},
                                                    {"Vega", static_cast<long>(QVGUI::KindCode("star")), 91262}};
    ASSERT_TRUE(menu.BuildFavouritesMenu(stars, "User favorites:Stars"));
    EXPECT_EQ(Items(menu, "User favorites:Stars"), (V{"2001:Sirius", "2002:Vega"}));
    EXPECT_EQ(menu.GetItemValue(2002)->number, 91262);
    // A favourites list shares one block for all its values, so two stars count as 1; the history,
    // by contrast, holds a block for each step.
    EXPECT_EQ(menu.Blocks(), 1u);
    // The old items go before the new ones are numbered, which is why Vega moves from 2002 to
    // 2001.
    ASSERT_TRUE(menu.BuildFavouritesMenu({stars[1]}, "User favorites:Stars"));
    EXPECT_EQ(Items(menu, "User favorites:Stars"), (V{"2001:Vega"})) << "freed ids are taken again";
    EXPECT_FALSE(menu.m_data.Has(2002));
    EXPECT_EQ(menu.Blocks(), 1u) << "the old list's block is freed";
    // An empty list puts the separator back, so the submenu is never left without an item, and no
    // block or entry remains.
    ASSERT_TRUE(menu.BuildFavouritesMenu({}, "User favorites:Stars"));
    EXPECT_EQ(Items(menu, "User favorites:Stars"), (V{"-"}));
    EXPECT_EQ(menu.Blocks(), 0u);
    EXPECT_EQ(menu.m_data.Count(), 0u);
    // An unknown path fails for a filled and for an empty list alike, and the block count shows
    // that the failed call kept nothing.
    EXPECT_FALSE(menu.BuildFavouritesMenu(stars, "User favorites:Comets"));
    EXPECT_FALSE(menu.BuildFavouritesMenu({}, "User favorites:Comets"));
    EXPECT_EQ(menu.Blocks(), 0u);
}

TEST_F(NPMenuFileTest, HistoryKeepsTheTenLatestWithoutRepeats) {
    NPMenu<Facetra::Step> steps;
    Build(steps);
    EXPECT_EQ(Items(steps, "Previous"), (V{"-"}));
    for (int k = 1; k <= 11; ++k) {
        Facetra::Step step;
        // The two steps compared below agree in unit and value but not in their padding, so a
        // repeat has to be recognised by its fields; comparing raw bytes would add it a second
        // time. The cast to void* tells the compiler that overwriting the whole object is
        // intended.
        std::memset(static_cast<void*>(&step), k, sizeof step);  // padding bytes that differ every time
        step.unit = 2;
        step.value = k;
        ASSERT_TRUE(steps.AddToHistory(("step " + std::to_string(k)).c_str(), step));
        Facetra::Step same;
        same.unit = 2;
        same.value = k;
        EXPECT_TRUE(steps.AddToHistory(("step " + std::to_string(k)).c_str(), same)) << "a repeat adds nothing";
    }
    const V items = Items(steps, "Previous");
    // Steps 1 to 10 take the ids 2001 to 2010. Adding step 11 first drops step 1 from the top,
    // which frees 2001 for the new entry at the bottom; position and id therefore don't run in the
    // same order.
    ASSERT_EQ(items.size(), 10u) << "the separator went first, then step 1";
    EXPECT_EQ(items.front(), "2002:step 2");
    EXPECT_EQ(items.back(), "2001:step 11") << "the id step 1 freed is taken again";
    EXPECT_EQ(steps.GetItemValue(2001)->value, 11.0);
    EXPECT_EQ(steps.Blocks(), 10u);
    EXPECT_EQ(steps.CurrentValue().value, 11.0);

    NPMenu<double> none;
    none.CreatePopupMenu();
    EXPECT_FALSE(none.AddToHistory("1", 1.0)) << "no Previous submenu";
    // The current value is set even when there is no submenu to list it in and the call returns
    // false.
    EXPECT_EQ(none.CurrentValue(), 1.0);
}

TEST_F(NPMenuFileTest, TableEntriesAndThePositionList) {
    static const LO sun{kPlnt, 10}, moon{kMoon, 301};
    // Each row is an item id, a string number and the address of a value. The last row has neither
    // a known string nor a value, yet it still gets an entry, with an empty text.
    const QVGUI::NPMenuTableEntry table[] = {{1003, 1200, &sun}, {1002, 1212, &moon}, {1004, 9999, nullptr}};
    menu.m_data.AddItemsFromTable(table, 3);
    EXPECT_EQ(menu.m_data.GetText(1002), "The Moon");
    EXPECT_EQ(menu.GetItemValue(1003)->number, 10);
    EXPECT_EQ(menu.m_data.GetText(1004), "") << "a string the table lacks";
    EXPECT_TRUE(menu.m_data.Has(1004));
    // Reading through operator[] changes the map, so Has is the way to ask whether an id is
    // present.
    EXPECT_EQ(menu.m_data[4242].value, nullptr) << "operator[] adds an empty entry";
    EXPECT_TRUE(menu.m_data.Has(4242));

    const QVGUI::MenuPosition paris{2.35f, 48.85f, 1, -1}, pole{0, 90, 1, -1}, tycho{-11.1f, -43.4f, 1, 301};
    // The three items cover the choice of text: without a caption the name is used (Paris), a
    // caption wins over the name (North pole), and a numbered caption is looked up (1212, The
    // Moon).
    Write("posmenu.omn",
          {OmnGroup{T("Capitals"), {OmnItem{T("Paris"), I(OmnText::kNoText), Bytes(paris)}}},
           OmnGroup{T("Nowhere"), {OmnItem{T("pole"), T("North pole"), Bytes(pole)}, OmnItem{T("x"), I(1212), Bytes(tycho)}}}},
          sizeof(QVGUI::MenuPosition));
    // The list is global and outlives the test, so it is emptied before use and again at the end.
    QVGUI::g_PositionList.clear();
    ASSERT_TRUE(QVGUI::ReadPositionList("media:menus:posmenu.omn"));
    ASSERT_EQ(QVGUI::g_PositionList.size(), 3u) << "every group, matched or not";
    EXPECT_EQ(QVGUI::g_PositionList[0].text, "Paris");
    EXPECT_EQ(QVGUI::g_PositionList[1].text, "North pole");
    EXPECT_EQ(QVGUI::g_PositionList[2].text, "The Moon");
    float lat = 0;
    // The words are integers that carry the bytes of the position, so a float has to be copied out
    // bit by bit; converting the word would give another number. Word 1 is the second field, 48.85
    // for Paris, and word 3 the fourth, 301 for the last item.
    std::memcpy(&lat, &QVGUI::g_PositionList[0].words[1], 4);
    EXPECT_EQ(lat, 48.85f);
    EXPECT_EQ(QVGUI::g_PositionList[2].words[3], 301u);
    EXPECT_FALSE(QVGUI::ReadPositionList("media:menus:absent.omn"));
    QVGUI::g_PositionList.clear();
}

// The menus hand the program's string table to the file formats: the captions of the find
// dialog's actions come from the resource scripts.
TEST_F(NPMenuFileTest, ActionCaptionsComeFromTheProgramStrings) {
    // The index is the action's kind, so the order matters, and the loop below needs an entry here
    // for each of the kActionKinds kinds.
    const char* captions[] = {"Stay on surface %s", "Follow surface %s", "Follow center %s", "Center on %s",
                              "Lock on %s", "Information on %s", "Dictionary entry on %s", "Show photo on %s",
                              "Add %s to Favorites", "Delete %s from Favorites"};
    for (int kind = 0; kind < kActionKinds; ++kind) {
        char text[64] = "";
        EXPECT_EQ(GetActionCaption(text, sizeof text, kind), kind);
        EXPECT_STREQ(text, captions[kind]);
    }
}

}  // namespace
