// The virtual list over a fake index of 100,000 rows that counts its calls: metrics of a
// list nine and a half rows high, painting that fetches only the drawn rows, the key
// table, mouse selection and double clicks, the scroll bar (a thumb dragged past row
// 65535), typed characters, a key that is not found, and lists without rows.
#include <cstdio>
#include <cstring>

#include "CLList.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

// Stands in for a database index and makes its rows up from their numbers, so 100,000 rows cost no
// memory. The counters and the fetched list let a test see how often the list asks, not only what
// it shows. It must outlive its use as a data source.
class FakeIndex : public IndexQuery {
public:
    explicit FakeIndex(long rows) : m_rows(rows) {}
    long GetCount() override {
        ++countCalls;
        return m_rows;
    }
    long GetText(char* buffer, long size, long index) override {
        // Recorded before the range check, so a request for a row outside the index would show up
        // in the painting test too.
        fetched.push_back(index);
        if (index < 0 || index >= m_rows) {
            buffer[0] = '\0';
            return -1;
        }
        return std::snprintf(buffer, static_cast<std::size_t>(size), "Row %ld", index);
    }
    long GetItem(void* out, long size, long index) override {
        // A size of 1 stands for one item, here a 32-bit number ten times the row: row 42 gives
        // 420.
        if (size < 1 || index >= m_rows)
            return 0;
        const std::int32_t item = static_cast<std::int32_t>(index * 10);
        std::memcpy(out, &item, sizeof item);
        return 1;
    }
    long Find(const char* key) override {
        ++findCalls;
        long row = 0;
        // A key that is not found gives the row count, one past the last row. SelectKey has to
        // turn that into a valid row.
        return std::sscanf(key, "Row %ld", &row) == 1 && row >= 0 && row < m_rows ? row : m_rows;
    }
    std::vector<long> fetched;
    int countCalls = 0, findCalls = 0;

private:
    long m_rows;
};

// The parent: records the notices (code, id) and typed characters that it gets.
class Parent : public CWnd {
public:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // The low word of wParam is the control id, the high word the notice code, and lParam the
        // sending window. Both messages add to from, so from.back() is the sender of the latest of
        // either kind. The message still goes on to CWnd.
        if (msg == WM_COMMAND)
            codes.push_back(HIWORD(wParam)), ids.push_back(LOWORD(wParam)), from.push_back(reinterpret_cast<HWND>(lParam));
        if (msg == WM_VKEYTOITEM)
            typed.push_back(static_cast<char>(wParam)), from.push_back(reinterpret_cast<HWND>(lParam));
        return CWnd::WindowProc(msg, wParam, lParam);
    }
    std::vector<int> codes, ids;
    std::vector<char> typed;
    std::vector<HWND> from;
};

// Gives each test a list with exactly nine and a half rows of room over the large index, with row
// 0 selected and at the top. Members are destroyed in reverse order, so the list goes before its
// parent and its data source.
class CLListTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent.CreateEx(0, nullptr, "dialog", WS_CHILD | WS_VISIBLE, 0, 0, 400, 400, host->GetSafeHwnd(), nullptr);
        ASSERT_TRUE(list.CreateList(WS_EX_CLIENTEDGE, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP, CRect(10, 10, 210, 110),
                                    &parent, 900));
        rh = list.GetRowHeight();
        ASSERT_GT(rh, 4);
        // The height follows from the measured row height, so the tests hold for any font. With
        // rows of 16 pixels the client area is 9 * 16 + 8 = 152 pixels high.
        SetClientHeight(9 * rh + rh / 2);  // nine and a half rows
        // Reset just before the source is set, so the count shows what SetDataSource alone costs.
        index.countCalls = 0;
        list.SetDataSource(&index, 0);
    }
    // SetWindowPos takes the outer height, so the borders, window height less client height, are
    // added to the wanted client height.
    void SetClientHeight(long h) {
        CRect window, client;
        list.GetWindowRect(&window);
        list.GetClientRect(&client);
        list.SetWindowPos(nullptr, 0, 0, window.Width(), static_cast<int>(h) + window.Height() - client.Height(),
                          SWP_NOMOVE | SWP_NOZORDER);
    }
    void Key(UINT vk) { list.SendMessage(WM_KEYDOWN, vk, 0); }
    // The middle of a row counted from the first visible one, not from the start of the index. A
    // test that has scrolled must allow for the top row.
    LPARAM RowPoint(long i) { return MAKELPARAM(20, static_cast<int>(i * rh + rh / 2)); }
    FakeIndex index{100000};
    Parent parent;
    CLList list;
    long rh = 0;
};

// The partly visible row is drawn but does not count as full. Drawing uses the rounded-up number,
// 10; paging and keeping the selection in view use the rounded-down one, 9.
TEST_F(CLListTest, NineAndAHalfRowsDrawTenAndCountNineFull) {
    EXPECT_EQ(list.GetRowsDrawn(), 10);
    EXPECT_EQ(list.GetRowsFull(), 9);
    EXPECT_EQ(index.countCalls, 1);
    EXPECT_EQ(list.GetCount(), 100000);
    // 0x81 is DLGC_WANTCHARS with DLGC_WANTARROWS: in a dialog the list gets characters and arrow
    // keys, while Tab still moves the focus.
    EXPECT_EQ(list.OnGetDlgCode(), 0x81u);
    EXPECT_NE(::GetClassLongPtr(list.GetSafeHwnd(), GCL_STYLE) & CS_DBLCLKS, 0) << "double clicks reach the list";
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    list.GetScrollInfo(SB_VERT, &si);
    // The maximum is the last row, not the count. With a page of 9 the furthest scroll position is
    // 99999 - 9 + 1 = 99991, which puts the last row on the last full line.
    EXPECT_EQ(si.nMax, 99999);
    EXPECT_EQ(si.nPage, 9u);

    // Clicking the tenth, partly shown row selects it and scrolls the list by one row.
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(9));
    EXPECT_EQ(list.GetCurSel(), 9);
    // Row 9 must become the last full row, so the top moves to 9 - 9 + 1 = 1.
    EXPECT_EQ(list.GetTopRow(), 1);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 1);
    EXPECT_EQ(CWnd::GetFocus(), &list);
}

TEST_F(CLListTest, APaintFetchesOnlyTheDrawnRows) {
    // Coming from above, row 500 is scrolled in as the last full row: the top is 500 - 9 + 1 =
    // 492. The paint then needs the ten rows 492 to 501.
    list.SetCurSel(500);
    // Drops the fetches made before this paint, which would otherwise spoil the exact comparison.
    index.fetched.clear();
    list.Invalidate();
    list.UpdateWindow();
    std::vector<long> expected;
    for (long r = 492; r < 502; ++r)
        expected.push_back(r);
    EXPECT_EQ(index.fetched, expected) << "rows top .. top + rowsDrawn - 1, once each";
    char buffer[CLList::kTextSize];
    EXPECT_EQ(list.GetItemText(500, buffer), 7);
    EXPECT_STREQ(buffer, "Row 500");
    EXPECT_EQ(list.GetItemText(100000, buffer), 0);
    EXPECT_EQ(list.GetItemText(-1, buffer), 0);
    // Starts with some text to show that a row outside the index clears the string instead of
    // leaving it alone.
    CString text = "old";
    list.GetItemString(100000, text);
    EXPECT_EQ(std::string(text), "");
    list.GetItemString(42, text);
    EXPECT_EQ(std::string(text), "Row 42");
    std::int32_t item = 0;
    EXPECT_EQ(list.GetItemInfo(42, &item, 1), 1);
    EXPECT_EQ(item, 420);
    EXPECT_EQ(list.GetItemInfo(100000, &item, 1), 0);
}

// A page is the nine full rows, and results are held within 0 and 99999. Page up from 20 gives 11,
// which lies above the top 15, so the top follows to 11. Page down from 0 gives 9 and the top 1.
// Left and right act as up and down. The top moves only when the new selection would not be fully
// visible: from 10 with top 5, left gives 9 and the top stays.
TEST_F(CLListTest, TheKeyTable) {
    struct Case {
        long selected, top;
        UINT key;
        long newSelected, newTop;
    } cases[] = {
        {0, 0, VK_PRIOR, 0, 0},         {20, 15, VK_PRIOR, 11, 11},     {5, 0, VK_PRIOR, 0, 0},
        {0, 0, VK_NEXT, 9, 1},          {99999, 99991, VK_NEXT, 99999, 99991},
        {99995, 99991, VK_NEXT, 99999, 99991},
        {3, 0, VK_END, 99999, 99991},   {500, 495, VK_HOME, 0, 0},      {0, 0, VK_HOME, 0, 0},
        {10, 10, VK_UP, 9, 9},          {10, 5, VK_LEFT, 9, 5},         {0, 0, VK_UP, 0, 0},
        {8, 0, VK_DOWN, 9, 1},          {7, 0, VK_RIGHT, 8, 0},         {99999, 99991, VK_DOWN, 99999, 99991},
    };
    for (const Case& c : cases) {
        // Two selections force the top row. The first leaves the top at or above c.top; the second
        // asks for the ninth row from there, which fits only if the top is exactly c.top. The real
        // selection then lies within those nine rows and scrolls nothing.
        list.SetCurSel(c.top);
        list.SetCurSel(c.top + 8);  // top is now c.top
        list.SetCurSel(c.selected);
        ASSERT_EQ(list.GetTopRow(), c.top) << "setting up key " << c.key;
        parent.codes.clear();
        qvwin::PumpMessages();
        // Notices still queued from the set-up were delivered by the pump; they are dropped so
        // that only the key's own notice is counted.
        parent.codes.clear();
        Key(c.key);
        EXPECT_EQ(list.GetCurSel(), c.newSelected) << "key " << c.key << " from " << c.selected;
        EXPECT_EQ(list.GetTopRow(), c.newTop) << "key " << c.key << " from " << c.selected;
        EXPECT_EQ(list.GetScrollPos(SB_VERT), c.newTop);
        qvwin::PumpMessages();
        EXPECT_EQ(parent.codes, std::vector<int>{1}) << "code 1 after every key of the table, moved or not";
    }
    parent.codes.clear();
    Key(VK_F5);
    qvwin::PumpMessages();
    EXPECT_TRUE(parent.codes.empty()) << "other keys are ignored";
}

// Follows the order in which Windows reports a double click: down, up, double click. The first
// press changes the selection and gives code 1, the double click on the selected row gives code 2.
// Pressing a row that is already selected gives nothing, and neither does a double click on a row
// other than the selected one.
TEST_F(CLListTest, ClickThenDoubleClickPostsOneThenTwo) {
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(3));
    list.SendMessage(WM_LBUTTONUP, 0, RowPoint(3));
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, RowPoint(3));
    EXPECT_TRUE(parent.codes.empty()) << "posted";
    qvwin::PumpMessages();
    EXPECT_EQ(parent.codes, (std::vector<int>{1, 2}));
    EXPECT_EQ(parent.ids, (std::vector<int>{900, 900}));
    EXPECT_EQ(parent.from.back(), list.GetSafeHwnd());
    parent.codes.clear();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(3));  // already selected
    list.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, RowPoint(5));  // not the selected row
    qvwin::PumpMessages();
    EXPECT_TRUE(parent.codes.empty());
}

TEST_F(CLListTest, SelectKeyAndTypedCharacters) {
    EXPECT_EQ(list.SelectKey("Row 70000"), 70000);
    EXPECT_EQ(list.GetCurSel(), 70000);
    // Find returns 100000 for an unknown key, and SelectKey cuts that to the last row. SetCurSel
    // below does not cut: a row outside the list leaves the selection as it is.
    EXPECT_EQ(list.SelectKey("Nowhere"), 99999) << "a key past the end selects the last row";
    EXPECT_EQ(list.GetCurSel(), 99999);
    EXPECT_EQ(list.GetTopRow(), 100000 - 9);
    list.SetCurSel(100000);  // outside: nothing
    list.SetCurSel(-3);
    EXPECT_EQ(list.GetCurSel(), 99999);

    list.SendMessage(WM_CHAR, 'v', 0);
    list.SendMessage(WM_CHAR, 'E', 0);
    qvwin::PumpMessages();
    // Characters are passed to the parent as WM_VKEYTOITEM with their case unchanged.
    EXPECT_EQ(parent.typed, (std::vector<char>{'v', 'E'}));
    EXPECT_EQ(parent.from.back(), list.GetSafeHwnd());
}

TEST_F(CLListTest, ScrollingMovesTheFirstRowOnlyAndTheThumbReachesEveryRow) {
    list.SetCurSel(4);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(list.GetTopRow(), 9);
    EXPECT_EQ(list.GetCurSel(), 4) << "the selection stays";
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0), 0);
    EXPECT_EQ(list.GetTopRow(), 8);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    // The first page up already stops at 0, since 8 - 9 is negative; the second shows that it
    // stays there.
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEUP, 0), 0);
    EXPECT_EQ(list.GetTopRow(), 0);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1234), 0);
    EXPECT_EQ(list.GetTopRow(), 1234);

    // Drag the thumb to the bottom of the bar: the first row becomes count - rowsFull,
    // far past what the 16-bit word of the message can carry.
    CRect window;
    list.GetWindowRect(&window);
    // The middle of the scroll bar, just inside the 2-pixel client edge. The next line skips the
    // top edge and the arrow button to find where the thumb begins.
    const int x = window.right - 2 - ::GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int thumbTop = window.top + 2 + ::GetSystemMetrics(SM_CXVSCROLL) + 1;
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_TOP, 0), 0);  // not handled: top stays
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
    // The drag works only if the thumb is at the top of its track, where the press below is aimed.
    ASSERT_EQ(list.GetTopRow(), 0);
    qvwin::InjectMouseMove(x, thumbTop + 2);
    qvwin::InjectMouseButton(x, thumbTop + 2, 0, true);
    // The press is handled before the mouse moves on, so that the bar is already tracking the
    // thumb when the move arrives.
    qvwin::PumpMessages();
    qvwin::InjectMouseMove(x, window.bottom + 40);
    qvwin::InjectMouseButton(x, window.bottom + 40, 0, false);
    qvwin::PumpMessages();
    // A position of 99991 cut to 16 bits would be 99991 - 65536 = 34455, so the list must take it
    // from somewhere other than the message word.
    EXPECT_EQ(list.GetTopRow(), 100000 - 9);
    EXPECT_EQ(list.GetScrollPos(SB_VERT), 100000 - 9);
}

// Goes through the small cases on one list by changing its source. The local index dies before the
// fixture's list does, so the list must be given another source before the test ends.
TEST_F(CLListTest, FewRowsNoRowsAndALowList) {
    FakeIndex few(3);
    list.SetDataSource(&few, 7);
    EXPECT_EQ(list.GetCurSel(), 0) << "an initial row past the end selects row 0";
    EXPECT_EQ(list.GetStyle() & WS_VSCROLL, 0u) << "three rows: no bar";
    list.Invalidate();
    list.UpdateWindow();
    // Three rows end at 3 * rh, so this point lies in the empty part, which must be painted in the
    // window colour.
    EXPECT_EQ(qvwin::WindowPixel(list.GetSafeHwnd(), 100, static_cast<int>(5 * rh + 1)), ::GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(qvwin::WindowPixel(list.GetSafeHwnd(), 150, 1), ::GetSysColor(COLOR_HIGHLIGHT)) << "the selected row";

    list.SetDataSource(&index, 5000);
    EXPECT_EQ(list.GetCurSel(), 5000);
    // SetDataSource puts the initial row at the top, unlike SetCurSel, which scrolls down just far
    // enough to make a row the last full one.
    EXPECT_EQ(list.GetTopRow(), 5000) << "the initial row is scrolled into view";

    list.SetDataSource(nullptr, 0);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.SelectKey("Row 1"), 0);
    Key(VK_DOWN);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, RowPoint(1));
    qvwin::PumpMessages();
    // Without rows there is nothing to select, so neither the key nor the click may notify the
    // parent.
    EXPECT_TRUE(parent.codes.empty());
    list.Invalidate();
    list.UpdateWindow();
    EXPECT_EQ(qvwin::WindowPixel(list.GetSafeHwnd(), 100, 3), ::GetSysColor(COLOR_WINDOW));

    // A list lower than one row still pages and scrolls by one row.
    list.SetDataSource(&index, 0);
    SetClientHeight(rh / 2);
    // No row fits completely, so the page size would be 0 and paging would stand still. A step of
    // at least one row keeps it moving: top 0 to 1, then selection 0 to 1 to 2, with the selected
    // row at the top.
    EXPECT_EQ(list.GetRowsFull(), 0);
    list.SendMessage(WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
    EXPECT_EQ(list.GetTopRow(), 1);
    Key(VK_NEXT);
    EXPECT_EQ(list.GetCurSel(), 1);
    Key(VK_DOWN);
    EXPECT_EQ(list.GetCurSel(), 2);
    EXPECT_EQ(list.GetTopRow(), 2);
}

TEST_F(CLListTest, TheSelectedRowAndItsFocusRectangle) {
    list.SetCurSel(2);
    list.SetFocus();
    list.Invalidate();
    list.UpdateWindow();
    ASSERT_TRUE(qvwin::SaveWindowPng(parent.GetSafeHwnd(), QUORVANE_TEST_BINARY_DIR "/cllist.png"));
    const HWND h = list.GetSafeHwnd();
    const int y = static_cast<int>(2 * rh);
    EXPECT_EQ(qvwin::WindowPixel(h, 120, y + rh / 2), ::GetSysColor(COLOR_HIGHLIGHT));
    // The focus rectangle: a dotted XOR line along the row's edge.
    int changed = 0;
    // Samples the top pixel line of the selected row. A dotted line changes about half of the 100
    // pixels; the wide limits allow for where the dots begin, but rule out both no line and a
    // solid one.
    for (int x = 0; x < 100; ++x)
        changed += qvwin::WindowPixel(h, x, y) != ::GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_GT(changed, 20);
    EXPECT_LT(changed, 80);
    parent.SetFocus();  // the rectangle goes
    changed = 0;
    for (int x = 0; x < 100; ++x)
        changed += qvwin::WindowPixel(h, x, y) != ::GetSysColor(COLOR_HIGHLIGHT);
    // With the focus gone the whole line has the highlight colour again, so the pixels counted
    // before came from the focus rectangle and not from the row's text.
    EXPECT_EQ(changed, 0);
}

}  // namespace
