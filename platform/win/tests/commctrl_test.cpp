// Common controls: the progress bar keeps its position in range and fills its share; the
// tab control selects tabs by click with the two notifications its parent may refuse.
#include <gtest/gtest.h>

#include <vector>

#include "win/win32.h"

namespace {

// The tests send messages to a progress bar and a tab control, both children of a headless host
// window, and compare the returned values, the painted pixels and the notifications. The host's
// procedure appends the code of each WM_NOTIFY to g_tabNotes and answers from g_refuse, so a test
// sets the flag before it injects a click and reads the codes after pumping. SetUp resets both
// globals and makes a new host, while the window class is registered once for the suite.
std::vector<UINT> g_tabNotes;
bool g_refuse = false;

LRESULT CALLBACK CcHostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(l);
    g_tabNotes.push_back(hdr->code);
    // The result is 1 only for TCN_SELCHANGING while g_refuse is set, which keeps the old tab;
    // other notifications get 0.
    return hdr->code == TCN_SELCHANGING && g_refuse;
  }
  return DefWindowProc(h, m, w, l);
}

class CommonControlsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = CcHostProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "CcHost";
    RegisterClass(&wc);
  }
  void SetUp() override {
    g_tabNotes.clear();
    g_refuse = false;
    host_ = CreateWindowEx(0, "CcHost", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
  }
  void TearDown() override { DestroyWindow(host_); }
  HWND Make(const char* cls, DWORD style, int x, int y, int w, int h) {
    return CreateWindowEx(0, cls, "", WS_CHILD | WS_VISIBLE | style, x, y, w, h, host_, reinterpret_cast<HMENU>(3),
                          nullptr, nullptr);
  }
  HWND host_;
};

TEST_F(CommonControlsTest, ProgressBarKeepsItsPositionInRange) {
  // The 204-pixel width less a 2-pixel edge on each side leaves 200 pixels, so with the range 0 to
  // 200 one position is one pixel.
  HWND bar = Make(PROGRESS_CLASS, PBS_SMOOTH, 10, 10, 204, 20);
  SendMessage(bar, PBM_SETRANGE32, 0, 200);
  EXPECT_EQ(SendMessage(bar, PBM_SETPOS, 100, 0), 0) << "returns the previous position";
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 100);
  SendMessage(bar, PBM_SETPOS, 500, 0);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 200) << "kept at the top of the range";
  SendMessage(bar, PBM_SETSTEP, 30, 0);
  SendMessage(bar, PBM_SETPOS, 190, 0);
  // 190 + 30 = 220 passes the top by 20, hence the 20 read next; the message itself returns the
  // position before the step.
  EXPECT_EQ(SendMessage(bar, PBM_STEPIT, 0, 0), 190);
  EXPECT_EQ(SendMessage(bar, PBM_GETPOS, 0, 0), 20) << "a step past the end starts over";
  // 20 + 80 leaves the bar at 100, which the pixel checks below rely on.
  EXPECT_EQ(SendMessage(bar, PBM_DELTAPOS, 80, 0), 20);
  PBRANGE range{};
  EXPECT_EQ(SendMessage(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
  EXPECT_EQ(range.iHigh, 200);
  UpdateWindow(host_);
  // 100 of 200: the left half of the 200-pixel inside is the bar's colour.
  EXPECT_EQ(qvwin::WindowPixel(bar, 2 + 90, 10), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(qvwin::WindowPixel(bar, 2 + 110, 10), GetSysColor(COLOR_BTNFACE));
  // No range is set here, so the default of 0 to 100 applies: position 25 fills the lowest 25 of
  // the 100 inside pixels, which takes in y = 100 but not y = 10.
  HWND vertical = Make(PROGRESS_CLASS, PBS_SMOOTH | PBS_VERTICAL, 300, 10, 20, 104);
  SendMessage(vertical, PBM_SETPOS, 25, 0);
  UpdateWindow(host_);
  EXPECT_EQ(qvwin::WindowPixel(vertical, 10, 100), GetSysColor(COLOR_HIGHLIGHT)) << "a vertical bar grows upwards";
  EXPECT_EQ(qvwin::WindowPixel(vertical, 10, 10), GetSysColor(COLOR_BTNFACE));
}

TEST_F(CommonControlsTest, TabsAreChosenByClickWithRefusableNotifications) {
  HWND tabs = Make(WC_TABCONTROL, 0, 10, 10, 300, 200);
  const char* names[] = {"Time", "Location", "View"};
  for (int i = 0; i < 3; ++i) {
    // The -1 means no image, and lParam becomes 100, 101 and 102, so the third tab can be
    // recognised when it is read back.
    TCITEM item{TCIF_TEXT | TCIF_PARAM, 0, 0, const_cast<char*>(names[i]), 0, -1, 100 + i};
    EXPECT_EQ(SendMessage(tabs, TCM_INSERTITEM, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item)), i);
  }
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0) << "the first tab is selected";
  RECT r;
  SendMessage(tabs, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
  // The item rectangle is in the tab control's client coordinates, while the injected click takes
  // screen coordinates.
  POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(tabs, &p);
  g_refuse = true;
  qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
  qvwin::PumpMessages();
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 0) << "the parent refused the change";
  g_refuse = false;
  // The refused click was recorded too, so the list is emptied to hold the second click alone.
  g_tabNotes.clear();
  qvwin::InjectClick(static_cast<int>(p.x), static_cast<int>(p.y));
  qvwin::PumpMessages();
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(g_tabNotes, (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE}));
  g_tabNotes.clear();
  EXPECT_EQ(SendMessage(tabs, TCM_SETCURSEL, 2, 0), 1) << "returns the previous selection";
  EXPECT_TRUE(g_tabNotes.empty()) << "no notification for a change by message";
  char text[16];
  TCITEM got{TCIF_TEXT | TCIF_PARAM, 0, 0, text, sizeof text, 0, 0};
  SendMessage(tabs, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&got));
  EXPECT_STREQ(text, "View");
  EXPECT_EQ(got.lParam, 102);
  RECT area{0, 0, 300, 200};
  SendMessage(tabs, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  EXPECT_GT(area.top, 10) << "the display area lies below the tabs";
  SendMessage(tabs, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
  EXPECT_EQ(area.top, 0) << "and converts back";
  SendMessage(tabs, TCM_DELETEITEM, 2, 0);
  EXPECT_EQ(SendMessage(tabs, TCM_GETCURSEL, 0, 0), 1) << "deleting the selected last tab selects the one before";
  qvwin::SaveWindowPng(host_, std::string(QUORVANE_TEST_BINARY_DIR) + "/tabs_and_progress.png");
}

}  // namespace
