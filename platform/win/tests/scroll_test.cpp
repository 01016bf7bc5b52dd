// Scroll bars: a window's own bars take room from its client area, keep their position
// within range, and turn clicks and drags into WM_VSCROLL / WM_HSCROLL; the scroll bar
// control reports to its parent; ScrollWindow moves the children.
#include <gtest/gtest.h>

#include <vector>

#include "win/win32.h"

namespace {

// One scroll request as the window procedure received it. ScrolledProc appends these to g_scrolls
// while messages are pumped, and the tests then compare the list with the clicks they injected.
struct Scroll {
  HWND to;
  UINT msg;
  WORD code;
  WORD pos;
  LPARAM control;
};
std::vector<Scroll> g_scrolls;
// Counts WM_SIZE across the whole run, creation of the windows included, so a test sets it to 0
// just before the step it measures.
int g_sizes = 0;

LRESULT CALLBACK ScrolledProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_VSCROLL || m == WM_HSCROLL) {
    // The low word of wParam holds the request and the high word the thumb position, which leaves
    // 16 bits for a position. The procedure only records: it never calls SetScrollPos, so a
    // request leaves the bar where it was.
    g_scrolls.push_back({h, m, LOWORD(w), HIWORD(w), l});
    return 0;
  }
  if (m == WM_SIZE) ++g_sizes;
  return DefWindowProc(h, m, w, l);
}

class ScrollTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = ScrolledProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "Scrolled";
    RegisterClass(&wc);
  }
  void SetUp() override {
    g_scrolls.clear();
    win_ = CreateWindowEx(0, "Scrolled", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL, 100, 100, 200, 150, nullptr, nullptr,
                          nullptr, nullptr);
    // Range 0 to 99 with a page of 10, so the highest position is 99 - 10 + 1 = 90.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 99, 10, 0, 0};
    SetScrollInfo(win_, SB_VERT, &si, TRUE);
    qvwin::PumpMessages();
  }
  void TearDown() override { DestroyWindow(win_); }
  std::vector<WORD> Codes() {
    std::vector<WORD> out;
    for (const Scroll& s : g_scrolls) out.push_back(s.code);
    return out;
  }
  HWND win_;
};

TEST_F(ScrollTest, BarTakesRoomAndKeepsItsPositionInRange) {
  RECT c;
  GetClientRect(win_, &c);
  EXPECT_EQ(c.right, 200 - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(c.bottom, 150);
  EXPECT_EQ(SetScrollPos(win_, SB_VERT, 500, TRUE), 0) << "returns the previous position";
  EXPECT_EQ(GetScrollPos(win_, SB_VERT), 90) << "at most max - page + 1";
  SetScrollPos(win_, SB_VERT, -5, TRUE);
  EXPECT_EQ(GetScrollPos(win_, SB_VERT), 0);
  // Drops the sizes counted while the window was created, so that the count below belongs to
  // ShowScrollBar alone.
  g_sizes = 0;
  ShowScrollBar(win_, SB_HORZ, TRUE);
  GetClientRect(win_, &c);
  EXPECT_EQ(c.bottom, 150 - GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(g_sizes, 1) << "the window hears its new client size";
  UpdateWindow(win_);
  qvwin::SaveWindowPng(win_, std::string(QUORVANE_TEST_BINARY_DIR) + "/scroll_bars.png");
}

TEST_F(ScrollTest, ClicksAndDragsBecomeScrollRequests) {
  qvwin::InjectClick(100 + 190, 100 + 140);  // the down arrow
  qvwin::PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}));
  g_scrolls.clear();
  qvwin::InjectClick(100 + 190, 100 + 5);  // the up arrow
  // The position is still 0, so the thumb is at the top of the track and y = 80 lies past its end:
  // a page down.
  qvwin::InjectClick(100 + 190, 100 + 80);  // the track below the thumb
  qvwin::PumpMessages();
  EXPECT_EQ(Codes(), (std::vector<WORD>{SB_LINEUP, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL}));
  EXPECT_EQ(GetScrollPos(win_, SB_VERT), 0) << "the window moves the position itself";
  g_scrolls.clear();
  // Drag the thumb (at the top of the 118-pixel track, 11 pixels long) down by 53 pixels.
  qvwin::InjectMouseButton(100 + 190, 100 + 20, 0, true);
  // The two arrows take 150 - 118 = 32 pixels, 16 each, so the thumb covers y = 16 to 26 and the
  // press at 20 grabs it. From 20 to 73 is the drag of 53.
  qvwin::InjectMouseMove(100 + 190, 100 + 73);
  qvwin::InjectMouseButton(100 + 190, 100 + 73, 0, false);
  qvwin::PumpMessages();
  ASSERT_EQ(Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
  // 53 of the 107 free pixels of the track, over the range 0 to 90.
  EXPECT_EQ(g_scrolls[0].pos, 45);
  // 53 * 90 / 107 = 44.58, rounded to 45; cutting off the fraction would give 44.
  EXPECT_EQ(g_scrolls[1].pos, 45);
  EXPECT_EQ(g_scrolls[0].control, 0) << "the window's own bar";
}

TEST_F(ScrollTest, ScrollBarControlReportsToItsParent) {
  HWND bar = CreateWindowEx(0, "SCROLLBAR", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 10, 10, 120, 16, win_,
                            reinterpret_cast<HMENU>(5), nullptr, nullptr);
  // The range comes first, because a position is held within it and 4 has to fit.
  SetScrollRange(bar, SB_CTL, 0, 10, TRUE);
  EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 4, TRUE), 0);
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 4);
  // The popup has no frame, so client and window origins agree. The control spans x = 10 to 130
  // there, and 10 + 115 = 125 is 5 pixels from its right end.
  qvwin::InjectClick(100 + 10 + 115, 100 + 10 + 8);  // the right arrow
  qvwin::PumpMessages();
  ASSERT_EQ(g_scrolls.size(), 2u);
  EXPECT_EQ(g_scrolls[0].to, win_);
  EXPECT_EQ(g_scrolls[0].msg, static_cast<UINT>(WM_HSCROLL));
  // SB_LINEDOWN and SB_LINERIGHT share one value, so this also means a step to the right.
  EXPECT_EQ(g_scrolls[0].code, SB_LINEDOWN);
  EXPECT_EQ(g_scrolls[0].control, reinterpret_cast<LPARAM>(bar)) << "the control in lParam";
}

TEST_F(ScrollTest, ScrollWindowMovesTheChildren) {
  HWND child = CreateWindowEx(0, "STATIC", "x", WS_CHILD | WS_VISIBLE, 10, 40, 30, 20, win_, nullptr, nullptr, nullptr);
  ScrollWindow(win_, 0, -25, nullptr, nullptr);
  RECT r;
  GetWindowRect(child, &r);
  // GetWindowRect answers in screen coordinates: the window's 100 plus 40 - 25 = 15.
  EXPECT_EQ(r.top, 100 + 15);
  EXPECT_EQ(r.left, 100 + 10);
}

}  // namespace
