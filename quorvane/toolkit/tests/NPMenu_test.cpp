// QVGUI::NPMenu_b and its kin, headless: finding submenus by path, enabling by path,
// inserting items in columns, the id-to-text map, measuring and drawing owner-drawn items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NPMenu.h"
#include "NPMenu_b.h"
#include "mfc/CDC.h"
#include "win/frame.h"
#include "win/win32.h"

namespace {

// Objects
//   Planets        > Mars (1), Moons > Phobos (2)
//   Stars (3)
//   Deep sky       > Moons > Deimos (4)
// Sky
//   Set            > Step > Hour (5)
//   Step           > Day (6)
class NPMenuTest : public ::testing::Test {
protected:
    // Two names occur twice on purpose: Moons under Planets and under Deep sky, and Step inside
    // Set and directly under Sky. Which one a path reaches depends on the order in which the items
    // are added here.
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        menu.CreatePopupMenu();
        HMENU objects = Popup(menu, "Objects");
        HMENU planets = Popup(objects, "Planets");
        ::AppendMenu(planets, MF_STRING, 1, "Mars");
        ::AppendMenu(Popup(planets, "Moons"), MF_STRING, 2, "Phobos");
        ::AppendMenu(objects, MF_STRING, 3, "Stars");
        ::AppendMenu(Popup(Popup(objects, "Deep sky"), "Moons"), MF_STRING, 4, "Deimos");
        HMENU sky = Popup(menu, "Sky");
        ::AppendMenu(Popup(Popup(sky, "Set"), "Step"), MF_STRING, 5, "Hour");
        ::AppendMenu(Popup(sky, "Step"), MF_STRING, 6, "Day");
    }
    static HMENU Popup(HMENU parent, const char* text) {
        // The parent owns the submenu after MF_POPUP, so destroying the top menu frees the whole
        // tree.
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(parent, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
        return sub;
    }
    // The text of the first item of a menu (or "" for none).
    static std::string First(CMenu* m) {
        // A null menu gets a text of its own, so the tables below can expect "not found" without
        // mistaking it for a menu whose first item has no text.
        if (m == nullptr)
            return "(null)";
        char text[64] = {};
        m->GetMenuString(0, text, sizeof text, MF_BYPOSITION);
        return text;
    }
    // A lookup by command also searches the submenus, so the top menu can be passed for an item at
    // any depth.
    static UINT State(HMENU m, UINT id) { return ::GetMenuState(m, id, MF_BYCOMMAND); }

    QVGUI::NPMenu_b menu;
};

TEST_F(NPMenuTest, FindSubMenuSearchesDepthFirstIgnoringCase) {
    struct Row {
        const char* path;
        bool wantParent;
        const char* firstItem;  // of the menu found
        const char* why;
    };
    // For "moons" the search enters Objects, then Planets, and meets the Moons with Phobos before
    // it gets to Deep sky. In the same way "Sky:Step" goes into Set first and ends at Hour, not at
    // Day; the tests below that use this path work on that inner menu.
    const Row rows[] = {
        {"moons", false, "Phobos", "a single name: the first match at any depth"},
        {"OBJECTS:deep sky:Moons", false, "Deimos", "a path is followed part by part"},
        {"Sky:Step", false, "Hour", "the deeper Step comes first in depth-first order"},
        {"Planets", false, "Mars", "a submenu's name gives the submenu"},
        {"Planets", true, "Planets", "with wantParent, the menu holding it"},
        {"Planets:Mars", false, "Mars", "a command's name gives the menu holding it"},
        {"Planets:Mars", true, "Mars", "whatever wantParent says"},
        {"Comets", false, "(null)", "nothing matches"},
        {"Objects:Comets", false, "(null)", "nothing matches below a found part"},
        {"Comets:Moons", false, "(null)", "a missing head ends the search"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(First(QVGUI::NPMenu_b::FindSubMenu(&menu, row.path, row.wantParent)), row.firstItem)
            << row.path << ": " << row.why;
    EXPECT_EQ(QVGUI::NPMenu_b::FindSubMenu(nullptr, "Objects", false), nullptr);
    EXPECT_TRUE(QVGUI::SamePathName("Deep Sky", "dEEP sKY"));
    EXPECT_FALSE(QVGUI::SamePathName("Deep Sky", "Deep Sk"));
    // The two strings are the small and the capital é in UTF-8. They differ in their second byte,
    // and only the letters A to Z are folded.
    EXPECT_FALSE(QVGUI::SamePathName("\xC3\xA9toile", "\xC3\x89TOILE")) << "bytes outside A-Z compare exactly";
}

TEST_F(NPMenuTest, EnableByPathActsOnTheLastPartOfThePath) {
    // The path may start below the top level: Planets is found inside Objects without naming it.
    menu.EnableByPath("Planets:Mars", false);
    EXPECT_EQ(State(menu, 1) & (MF_GRAYED | MF_DISABLED), static_cast<UINT>(MF_GRAYED | MF_DISABLED));
    menu.EnableByPath("Objects:Planets:Mars", true);
    EXPECT_EQ(State(menu, 1) & (MF_GRAYED | MF_DISABLED), 0u) << "a three-part path works too";
    menu.EnableByPath("Objects:Stars", false);
    EXPECT_NE(State(menu, 3) & MF_GRAYED, 0u);
    menu.EnableByPath("Objects:Deep sky", false);
    CMenu* objects = QVGUI::NPMenu_b::FindSubMenu(&menu, "Objects", false);
    // Deep sky opens a submenu and has no command id to ask for, so it is checked by its position,
    // 2, after Planets and Stars.
    EXPECT_NE(objects->GetMenuState(2, MF_BYPOSITION) & MF_GRAYED, 0u) << "a submenu item is greyed the same way";
    menu.EnableByPath("Objects:Comets", false);  // names nothing: no change, no crash
    menu.EnableByPath("Comets", false);
    // Phobos was never named, so it must still be enabled after the two paths that match nothing.
    EXPECT_EQ(State(menu, 2) & MF_GRAYED, 0u);
}

// The items returned point into texts, so the caller must keep that vector alive and unchanged for
// as long as it uses them.
std::vector<QVGUI::NPMenuItem> Items(int count, std::vector<std::string>& texts) {
    texts.clear();
    for (int i = 0; i < count; ++i)
        texts.push_back("Item " + std::to_string(i));
    // This needs a loop of its own: adding to texts while pointers into it are held could move the
    // strings and leave the earlier pointers dangling.
    std::vector<QVGUI::NPMenuItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(QVGUI::NPMenuItem{static_cast<std::uint16_t>(100 + i), "key", texts[static_cast<std::size_t>(i)].c_str(),
                                          nullptr});
    return items;
}

std::vector<int> BreakPositions(CMenu* m) {
    std::vector<int> out;
    for (UINT i = 0; i < m->GetMenuItemCount(); ++i)
        if (m->GetMenuState(i, MF_BYPOSITION) & MF_MENUBARBREAK)
            out.push_back(static_cast<int>(i));
    return out;
}

TEST_F(NPMenuTest, InsertItemsBreaksLongListsIntoColumns) {
    std::vector<std::string> texts;
    const std::vector<QVGUI::NPMenuItem> items = Items(40, texts);
    // After the count come clearFirst, the position of the first item, the rows per column and
    // whether breaks are wanted. Positions 0 to 39 with 16 rows give breaks at 16 and 32, and none
    // at 0, where the first column begins anyway.
    ASSERT_TRUE(menu.InsertItemsInColumns("Sky:Step", items.data(), 40, true, 0, 16, true));
    CMenu* step = QVGUI::NPMenu_b::FindSubMenu(&menu, "Sky:Step", false);
    ASSERT_EQ(step->GetMenuItemCount(), 40u);
    EXPECT_EQ(BreakPositions(step), (std::vector<int>{16, 32})) << "a new column every 16 rows";
    EXPECT_EQ(step->GetMenuItemID(16), 116u);
    EXPECT_EQ(First(step), "Item 0") << "the second text is shown";

    ASSERT_TRUE(menu.InsertItemsInColumns("Sky:Step", items.data(), 40, true, 0, 16, false));
    EXPECT_TRUE(BreakPositions(step).empty()) << "where menus scroll, no breaks";
    EXPECT_EQ(step->GetMenuItemCount(), 40u) << "cleared first";

    // The ten items are added behind the 40 already there and take positions 40 to 49. Only 48 is
    // a multiple of 16; counting from the first new item would have put the break at 56, where
    // there is none.
    ASSERT_TRUE(menu.InsertItemsInColumns("Sky:Step", items.data(), 10, false, 40, 16, true));
    EXPECT_EQ(BreakPositions(step), (std::vector<int>{48})) << "breaks go by position, from the start given";
    EXPECT_EQ(menu.InsertItemsInColumns("Sky:Comets", items.data(), 3, false, 0, 16, true), false);
    // With a row count of 0 taken as 1, each item after the first starts a column. Using 0 as it
    // stands would mean dividing by zero.
    ASSERT_TRUE(menu.InsertItemsInColumns("Sky:Step", items.data(), 3, true, 0, 0, true))
        << "rows per column below 1 count as 1";
    EXPECT_EQ(BreakPositions(step), (std::vector<int>{1, 2}));

    // The public form takes the rows that fit the screen: 768 / (19 - 2) = 45 headless.
    EXPECT_EQ(QVGUI::NPMenu_b::RowsPerColumn(), 768 / (::GetSystemMetrics(SM_CYMENU) - 2));
    // Items refills texts here, so the pointers in the earlier list are no longer valid and that
    // list must not be used from this point on.
    const std::vector<QVGUI::NPMenuItem> many = Items(50, texts);
    ASSERT_TRUE(menu.InsertItems("Sky:Step", many.data(), 50, true, 0));
    EXPECT_EQ(BreakPositions(step), (std::vector<int>{QVGUI::NPMenu_b::RowsPerColumn()}));
}

TEST_F(NPMenuTest, ClearFirstEmptiesTheSubmenuAndItsTexts) {
    CMenu* step = QVGUI::NPMenu_b::FindSubMenu(&menu, "Sky:Step", false);
    // A separator in first place is treated as a placeholder: it goes at the first insertion even
    // though clearFirst is false, while Hour stays.
    step->InsertMenu(0, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    std::vector<std::string> texts;
    const std::vector<QVGUI::NPMenuItem> items = Items(3, texts);
    ASSERT_TRUE(menu.InsertItemsInColumns("Sky:Step", items.data(), 3, false, 0, 16, true));
    EXPECT_EQ(First(step), "Item 0") << "the separator at the top is removed";
    for (const auto& item : items)
        menu.m_data.Add(item.id, item.secondText, nullptr);
    // Id 6 belongs to Day in the other Step menu, directly under Sky. Clearing the inner one must
    // not touch its entry.
    menu.m_data.Add(6, "Day", nullptr);
    // Only the first of the three items goes back in, so 101 and 102 are left without a menu item,
    // and their entries have to go too.
    ASSERT_TRUE(menu.InsertItemsInColumns("Sky:Step", items.data(), 1, true, 0, 16, true));
    EXPECT_EQ(step->GetMenuItemCount(), 1u);
    EXPECT_FALSE(menu.m_data.Has(101)) << "the ids of the removed items leave the map";
    EXPECT_FALSE(menu.m_data.Has(102));
    EXPECT_TRUE(menu.m_data.Has(6)) << "other ids stay";
    EXPECT_EQ(menu.m_data.GetText(6), "Day");
    EXPECT_EQ(menu.m_data.GetText(999), "") << "an absent id has an empty text";
}

TEST(NPMenuData, FindByValueComparesTheFirstBytes) {
    QVGUI::NPMenu<double> steps;
    steps.SetItemValue(1, "1 hour", 1.0 / 24);
    steps.SetItemValue(2, "1 day", 1.0);
    steps.SetItemValue(3, "1 week", 7.0);
    // The search runs from value to text, the reverse of GetItemValue, and compares the bytes of
    // the double, so it finds only exactly equal values.
    EXPECT_EQ(steps.FindText(1.0), "1 day");
    EXPECT_EQ(steps.FindText(2.0), "") << "no item has the value";
    ASSERT_NE(steps.GetItemValue(3), nullptr);
    EXPECT_EQ(*steps.GetItemValue(3), 7.0);
    EXPECT_EQ(steps.GetItemValue(4), nullptr);
    const char prefix[2] = {'a', 'b'};
    QVGUI::NPMenuData data;
    const char abc[] = "abc", abd[] = "abd";
    data.Add(7, "first", abd);
    data.Add(8, "second", abc);
    // An entry without a value has no bytes to compare, so the search has to pass over it.
    data.Add(9, "none", nullptr);
    // Both "abd" and "abc" begin with "ab", and id 7 comes before id 8. With three bytes only id 8
    // matches. The length applies to the stored values too, so each of them must be at least that
    // long.
    EXPECT_EQ(data.FindByValue(prefix, 2), "first") << "the first entry whose first two bytes match";
    EXPECT_EQ(data.FindByValue("abc", 3), "second");
    EXPECT_EQ(data.FindByValue(nullptr, 3), "");
}

// MeasureItem sizes the item's text in the system menu font; a greyed item is 0 high.
// DrawItem paints the background only: highlight when selected, menu colour otherwise.
TEST_F(NPMenuTest, OwnerDrawnItemsAreMeasuredAndTheirBackgroundDrawn) {
    CMenu* planets = QVGUI::NPMenu_b::FindSubMenu(&menu, "Planets", false);
    // An owner-drawn item keeps no text in the menu, so MeasureItem has to take it from m_data
    // under the same id.
    planets->ModifyMenu(1, MF_BYCOMMAND | MF_OWNERDRAW, 1, nullptr);
    menu.m_data.Add(1, "Mars and its moons", nullptr);
    NONCLIENTMETRICS metrics{};
    // Windows goes by this size to tell which form of the structure it gets, so it must be set
    // before the call.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    CDC screen;
    screen.Attach(::CreateCompatibleDC(nullptr));
    CFont font;
    font.CreateFontIndirect(&metrics.lfMenuFont);
    screen.SelectObject(&font);
    // The expected width is measured with the same menu font rather than written as a number,
    // since it depends on the fonts installed. The 18 is the length of the text in characters.
    const CSize text = screen.GetTextExtent("Mars and its moons", 18);

    MEASUREITEMSTRUCT mis{ODT_MENU, 0, 1, 0, 0, 0};
    menu.MeasureItem(&mis);
    // The width is that of the text plus 20 pixels.
    EXPECT_EQ(mis.itemWidth, static_cast<UINT>(text.cx + 20));
    EXPECT_EQ(mis.itemHeight, static_cast<UINT>(metrics.iMenuHeight));
    menu.EnableMenuItem(1, MF_BYCOMMAND | MF_GRAYED);
    menu.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, 0u) << "a greyed item is not shown";

    HDC image = qvwin::CreateImageDC(40, 20);
    struct Row {
        UINT action, state;
        COLORREF colour;
    };
    // Each action appears with and without ODS_SELECTED, which shows that the colour follows from
    // the state alone. ODA_SELECT without the flag is an item losing the highlight.
    const Row rows[] = {{ODA_DRAWENTIRE, 0, ::GetSysColor(COLOR_MENU)},
                        {ODA_DRAWENTIRE, ODS_SELECTED, ::GetSysColor(COLOR_HIGHLIGHT)},
                        {ODA_SELECT, ODS_SELECTED, ::GetSysColor(COLOR_HIGHLIGHT)},
                        {ODA_SELECT, 0, ::GetSysColor(COLOR_MENU)}};
    for (const Row& row : rows) {
        // The image is blackened before each row, so a colour left by the row before can't pass
        // for a fresh one. The item covers 5 to 35 across and 5 to 15 down: (10, 10) lies inside
        // it, and (2, 2) must stay black.
        RECT all{0, 0, 40, 20};
        ::FillRect(image, &all, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        DRAWITEMSTRUCT dis{ODT_MENU, 0, 1, row.action, row.state, nullptr, image, RECT{5, 5, 35, 15}, 0};
        menu.DrawItem(&dis);
        EXPECT_EQ(::GetPixel(image, 10, 10), row.colour) << "action " << row.action << " state " << row.state;
        EXPECT_EQ(::GetPixel(image, 2, 2), RGB(0, 0, 0)) << "only the item's rectangle";
    }
    ::DeleteDC(image);
}

}  // namespace
