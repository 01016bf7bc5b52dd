// List box scrolling sideways: a multi-column list (columns of the list's height, whole
// columns scrolled by the horizontal bar, Left and Right by a column, hit testing), a
// one-column list over a horizontal extent, and the bars hidden or kept disabled when
// everything fits.
#include <gtest/gtest.h>

#include <string>

#include "win/win32.h"

namespace {

// Each test asks List for a list box on a bare popup host, drives it with the messages a user's
// scrolling and keys would cause, and reads the result back through item rectangles, the window
// style, the scroll information and painted pixels. List also sets ih_, the row height, so it must
// run before a test works out a position from it. Destroying the host takes its lists with it.
class ListColumnsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { qvwin::SelectDisplay(qvwin::Display::headless); }
  void SetUp() override {
    host_ = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override {
    DestroyWindow(host_);
    qvwin::PumpMessages();
  }
  // A list with a client area of 200 x (rows and a half items) pixels, less extra.
  HWND List(DWORD style, int rows, int extra = 0) {
    // The height of 100 is only provisional: the row height and the frame can be asked of a window
    // only once it exists, and the real height is worked out from them below.
    HWND list = CreateWindowEx(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 0, 0, 200, 100, host_,
                               reinterpret_cast<HMENU>(5), nullptr, nullptr);
    ih_ = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    RECT w, c;
    GetWindowRect(list, &w);
    GetClientRect(list, &c);
    // The window's height less the client's is the frame, which is added so that the client area
    // gets the rows. With 16-pixel rows, 4 rows and no extra, that is 64 + frame + 8.
    SetWindowPos(list, nullptr, 0, 0, 200, rows * ih_ + (w.bottom - w.top - c.bottom) + ih_ / 2 + extra,
                 SWP_NOMOVE | SWP_NOZORDER);
    return list;
  }
  static void AddNumbered(HWND list, int n) {
    for (int i = 0; i < n; ++i) {
      const std::string s = "Star " + std::to_string(i);
      // The pointer is good only during the call, because s dies at the end of each round.
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
    }
  }
  static RECT ItemRect(HWND list, int i) {
    // Zeroed first, so a message that writes nothing gives an empty rectangle.
    RECT r{};
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  // The tests take WS_HSCROLL and WS_VSCROLL in the style as the sign that a bar is shown.
  static DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }
  HWND host_ = nullptr;
  // Row height of the list made last by List; zero before the first one.
  int ih_ = 0;
};

TEST_F(ListColumnsTest, ItemsRunDownColumnsAndScrollByWholeColumns) {
  // The extra height is that of the horizontal bar, so that four rows are left once the bar has
  // appeared.
  HWND list = List(LBS_MULTICOLUMN | WS_HSCROLL | LBS_NOTIFY, 4, GetSystemMetrics(SM_CYHSCROLL));
  SendMessage(list, LB_SETCOLUMNWIDTH, 50, 0);
  AddNumbered(list, 30);  // 8 columns of 4, 4 shown at once (200 / 50)
  RECT c;
  GetClientRect(list, &c);
  ASSERT_EQ(c.bottom / ih_, 4) << "the horizontal bar leaves four whole rows";
  EXPECT_EQ(ItemRect(list, 0).left, 0);
  EXPECT_EQ(ItemRect(list, 3).top, 3 * ih_);
  EXPECT_EQ(ItemRect(list, 4).left, 50) << "the fifth item starts the second column";
  EXPECT_EQ(ItemRect(list, 4).top, 0);
  // x = 120 lies in column 120 / 50 = 2 and y in row 1, so the item is 2 * 4 + 1 = 9. The low word
  // holds the index; the high word tells whether the point was outside.
  EXPECT_EQ(LOWORD(SendMessage(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(120, ih_ + 2))), 9);
  EXPECT_NE(Style(list) & WS_HSCROLL, 0u);
  EXPECT_EQ(Style(list) & WS_VSCROLL, 0u);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(list, SB_HORZ, &si);
  // The bar counts columns, not items or pixels: 30 items in fours need 8 columns, numbered 0 to
  // 7.
  EXPECT_EQ(si.nMax, 7);
  EXPECT_EQ(si.nPage, 4u);

  SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_LINERIGHT, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 4) << "one column on";
  // A page of 4 from column 1 would reach 5, but the last position is 7 - 4 + 1 = 4, whose first
  // item is 4 * 4 = 16.
  SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 16) << "no further than the last column at the right";
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 4);
  SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);

  // Right moves the selection a column on, scrolling it into view.
  SendMessage(list, LB_SETCURSEL, 13, 0);
  // Item 13 is in column 3, the last one shown. Adding a column's 4 items gives 17 in column 4, so
  // the list scrolls by one column and its first item becomes 4.
  SendMessage(list, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 17);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 4);
  SendMessage(list, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 13);
  // Going back to 13 needed no scrolling, as columns 1 to 4 are shown, so the top left cell is
  // still item 4.
  SendMessage(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 2));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << "a click in the first column shown";
}

TEST_F(ListColumnsTest, BarsHideOrStayDisabledWhenEverythingFits) {
  HWND hides = List(LBS_MULTICOLUMN | WS_HSCROLL, 4);
  HWND keeps = List(LBS_MULTICOLUMN | WS_HSCROLL | LBS_DISABLENOSCROLL, 4);
  for (HWND list : {hides, keeps}) {
    SendMessage(list, LB_SETCOLUMNWIDTH, 50, 0);
    AddNumbered(list, 6);  // two columns: they fit
  }
  EXPECT_EQ(Style(hides) & WS_HSCROLL, 0u);
  EXPECT_NE(Style(keeps) & WS_HSCROLL, 0u);
  EXPECT_TRUE(qvwin::ScrollBarDisabled(keeps, SB_HORZ));
  // With 26 items in columns of at most four rows there are at least 7 columns, more than the 4
  // that fit across.
  AddNumbered(keeps, 20);
  EXPECT_FALSE(qvwin::ScrollBarDisabled(keeps, SB_HORZ));
}

TEST_F(ListColumnsTest, OneColumnScrollsSidewaysOverItsExtent) {
  HWND list = List(WS_HSCROLL | WS_VSCROLL, 4);
  AddNumbered(list, 3);
  EXPECT_EQ(Style(list) & (WS_HSCROLL | WS_VSCROLL), 0u) << "no extent, few rows: no bars";
  SendMessage(list, LB_SETHORIZONTALEXTENT, 500, 0);
  EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0), 500);
  EXPECT_NE(Style(list) & WS_HSCROLL, 0u);
  RECT c;
  GetClientRect(list, &c);
  // Here positions are pixels. A page is the client width, which is at most 200, so it ends short
  // of the limit of 500 less that width.
  SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_PAGERIGHT, 0), 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), c.right);
  SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 500 - c.right) << "stops with the extent's end at the right edge";
  // The text moved left with the scroll: the first row's left part is blank now.
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  // Counts the pixels with little red in the first 60 columns of the first row, where "Star 0" is
  // drawn when the list is not scrolled.
  int dark = 0;
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < ih_; ++y) dark += GetRValue(qvwin::WindowPixel(list, x, y)) < 100;
  EXPECT_EQ(dark, 0);
  SendMessage(list, WM_HSCROLL, MAKEWPARAM(SB_LEFT, 0), 0);
  InvalidateRect(list, nullptr, TRUE);
  // Paints at once, so that the pixels read next are the new ones.
  UpdateWindow(list);
  dark = 0;
  for (int x = 0; x < 60; ++x)
    for (int y = 0; y < ih_; ++y) dark += GetRValue(qvwin::WindowPixel(list, x, y)) < 100;
  EXPECT_GT(dark, 5) << "back at the left: the text shows";
}

}  // namespace
