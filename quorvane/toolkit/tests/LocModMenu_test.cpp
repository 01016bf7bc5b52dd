// QVGUI::LocModMenu, headless: built from its table (kind 0 kept but not shown, headings
// and grey entries disabled), found by id, measured in the menu font (headings bold) and
// drawn: headings bold and never highlighted, links blue, grey entries grey.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "LocModMenu.h"
#include "QV4Strings.h"
#include "mfc/CDC.h"
#include "win/frame.h"
#include "win/win32.h"

namespace {

// Each record gives text id, command id and kind, as the FindItem checks below show. The last
// number is the part of the width that does not come from the text: 12 for "Surface", 0 for a
// heading. The negative command ids mark the headings.
const QVGUI::LocModRecord kTable[] = {
    {61001, -1, 1, 0},    // heading "On a planet"
    {61002, 531, 1, 12},  // "Surface"
    {61003, 532, 0, 12},  // kept, not shown
    {61004, 533, 2, 12},  // shown grey
    {61005, -2, 1, 0},    // heading "In space"
    {61006, 534, 1, 12},  // "Orbit"
};

class LocModMenuTest : public ::testing::Test {
protected:
    // The order matters: the strings file has to be complete before the table reads it, and the
    // texts are set up before Build. The table object itself is a local that ends with SetUp,
    // though the tests go on measuring and drawing its texts.
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        // A file of this test's own: the cases run side by side as processes of their own, and
        // one writing a shared file while another reads it gave the reader empty texts.
        const std::string path = std::string(QUORVANE_TEST_BINARY_DIR "/locmod-strings-") +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the table opens the file.
        std::ofstream(path) << "61001 On a planet\n61002 Surface\n61003 Hidden\n61004 Not here\n61005 In space\n"
                               "61006 Orbit\n";
        Facetra::QV4Strings table(path.c_str());
        // The 6 is the number of records in kTable and has to change along with it.
        menu.Build(kTable, 6);
    }
    void TearDown() override { Facetra::QV4Strings::Done(); }
    QVGUI::LocModMenu menu;
};

TEST_F(LocModMenuTest, BuildShowsKindsOneAndTwoAndDisablesHeadingsAndGreyEntries) {
    ASSERT_EQ(menu.GetMenuItemCount(), 5u) << "the record of kind 0 is not shown";
    EXPECT_EQ(menu.m_items.size(), 6u) << "but kept";
    struct Row {
        int position;
        int id;
        bool disabled;
    };
    // Positions count shown items, ids come from the table: 532 is skipped, so 533 stands at
    // position 2 and not 3.
    const Row rows[] = {{0, -1, true}, {1, 531, false}, {2, 533, true}, {3, -2, true}, {4, 534, false}};
    for (const Row& row : rows) {
        const UINT state = menu.GetMenuState(static_cast<UINT>(row.position), MF_BYPOSITION);
        EXPECT_NE(state & MF_OWNERDRAW, 0u) << row.position;
        EXPECT_EQ((state & MF_DISABLED) != 0, row.disabled) << row.position;
        // The cast keeps the low 16 bits as a signed number, so a heading's 0xFFFF compares as -1,
        // while 531 stays 531.
        EXPECT_EQ(static_cast<std::int16_t>(menu.GetMenuItemID(row.position)), row.id) << row.position;
    }
    EXPECT_EQ(menu.FindItem(533).kind, 2u);
    EXPECT_EQ(menu.FindItem(-2).textId, 61005u);
    // An id that no record has gives a record of zeros, which reads as kind 0, the kind that is
    // not shown.
    const QVGUI::LocModRecord none = menu.FindItem(999);
    EXPECT_EQ(none.textId, 0u);
    EXPECT_EQ(none.commandId, 0);
    EXPECT_EQ(none.kind, 0u);
}

TEST_F(LocModMenuTest, MeasuredInTheMenuFontWithBoldHeadings) {
    NONCLIENTMETRICS metrics{};
    // The call needs the structure's size filled in beforehand.
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 0, &metrics, 0));
    // Measures with a font and DC of its own, so the expected widths do not depend on the fonts
    // the menu makes.
    auto width = [&](const char* text, bool bold) {
        LOGFONT log = metrics.lfMenuFont;
        if (bold)
            log.lfWeight = 700;
        CDC dc;
        dc.Attach(::CreateCompatibleDC(nullptr));
        CFont font;
        font.CreateFontIndirect(&log);
        dc.SelectObject(&font);
        return static_cast<UINT>(dc.GetTextExtent(text, static_cast<int>(std::strlen(text))).cx);
    };
    struct Row {
        UINT id;
        UINT width, height;
    };
    // 0xFFFF is -1 in 16 bits and so names the first heading, whose extra width is 0.
    const Row rows[] = {
        {0xFFFF, width("On a planet", true), static_cast<UINT>(metrics.iMenuHeight)},
        {531, 12 + width("Surface", false), static_cast<UINT>(metrics.iMenuHeight)},
        {532, 120, 0},  // kind 0
        {999, 120, 0},  // not in the table
    };
    for (const Row& row : rows) {
        // Width and height go in as 0, so the 120 expected for 532 and 999 must come from
        // MeasureItem.
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, row.id, 0, 0, 0};
        menu.MeasureItem(&mis);
        EXPECT_EQ(mis.itemWidth, row.width) << row.id;
        EXPECT_EQ(mis.itemHeight, row.height) << row.id;
    }
    // Without a real difference in width, the heading row above would also pass with the plain
    // font.
    EXPECT_GT(width("On a planet", true), width("On a planet", false)) << "bold is wider";
}

// The share of the item's pixels of a colour.
int CountColour(HDC dc, const RECT& r, COLORREF colour) {
    // This is a number of pixels, not a fraction. The right and bottom edges are excluded, so the
    // 200 by 24 item has 4800 at most.
    int n = 0;
    for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x)
            n += ::GetPixel(dc, static_cast<int>(x), static_cast<int>(y)) == colour ? 1 : 0;
    return n;
}

TEST_F(LocModMenuTest, DrawnAsHeadingsLinksAndGreyEntries) {
    HDC dc = qvwin::CreateImageDC(200, 24);
    ::SelectObject(dc, ::GetStockObject(DEFAULT_GUI_FONT));
    const RECT item{0, 0, 200, 24};
    // The image is not cleared between calls, so the counts rely on each item painting over the
    // one before it.
    auto draw = [&](UINT id, UINT state) {
        DRAWITEMSTRUCT dis{ODT_MENU, 0, id, ODA_DRAWENTIRE, state, nullptr, dc, item, 0};
        menu.DrawItem(&dis);
    };
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT), menuColour = ::GetSysColor(COLOR_MENU);
    draw(0xFFFF, ODS_SELECTED);
    // The point (190, 2) lies far to the right of these short texts and shows the background.
    EXPECT_EQ(::GetPixel(dc, 190, 2), menuColour) << "a heading is never highlighted";
    EXPECT_GT(CountColour(dc, item, ::GetSysColor(COLOR_MENUTEXT)), 20) << "headings in the menu text colour";
    draw(531, 0);
    EXPECT_GT(CountColour(dc, item, RGB(0, 0, 255)), 20) << "links are blue";
    draw(531, ODS_SELECTED);
    EXPECT_EQ(::GetPixel(dc, 190, 2), highlight) << "a selected link is highlighted";
    draw(533, 0);
    EXPECT_GT(CountColour(dc, item, ::GetSysColor(COLOR_GRAYTEXT)), 10) << "kind 2 is grey";
    // The blue link was drawn here earlier, so a count of 0 also shows that nothing of it is left.
    EXPECT_EQ(CountColour(dc, item, RGB(0, 0, 255)), 0);
    ASSERT_NE(menu.m_bold, nullptr) << "the fonts are made on the first drawing";
    ASSERT_NE(menu.m_underlined, nullptr);
    LOGFONT bold{}, underlined{};
    menu.m_bold->GetLogFont(&bold);
    menu.m_underlined->GetLogFont(&underlined);
    EXPECT_EQ(bold.lfWeight, 700);
    EXPECT_EQ(bold.lfUnderline, 0);
    EXPECT_NE(underlined.lfUnderline, 0);
    ::FillRect(dc, &item, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    // The item was filled with black just before, so a black pixel afterwards means that DrawItem
    // left it alone.
    draw(532, 0);
    EXPECT_EQ(::GetPixel(dc, 190, 2), RGB(0, 0, 0)) << "kind 0 draws nothing";
    ::DeleteDC(dc);
}

}  // namespace
