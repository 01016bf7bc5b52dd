// Tooltips: a window that enables them is asked for the text of the child control the
// pointer rests on (TTN_NEEDTEXT, by the control's handle) after the initial wait, and the
// text shows in a tip window below the pointer until the pointer leaves the control, a
// button or key is pressed, or the tip has been shown for five seconds. An empty text
// shows nothing; windows without tips are never asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/display.h"
#include "win/win32.h"

namespace {

struct Asked {
  HWND tool;
  UINT flags;
  WPARAM id;
};
std::vector<Asked> g_asked;
std::string g_answer;
bool g_byPointer = false;  // answer through lpszText instead of the buffer

LRESULT CALLBACK TipHostProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_NOTIFY && reinterpret_cast<NMHDR*>(l)->code == TTN_NEEDTEXT) {
    auto* info = reinterpret_cast<TOOLTIPTEXT*>(l);
    g_asked.push_back(Asked{reinterpret_cast<HWND>(info->hdr.idFrom), info->uFlags, w});
    if (g_byPointer)
      info->lpszText = g_answer.data();
    else
      snprintf(info->szText, sizeof info->szText, "%s", g_answer.c_str());
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

class ToolTipTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.lpfnWndProc = TipHostProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TipHost";
    RegisterClass(&wc);
  }
  void SetUp() override {
    now_ = 1000;
    qvwin::SetTickSource([this] { return now_; });
    g_asked.clear();
    g_answer = "Zoom in";
    g_byPointer = false;
    host_ = CreateWindowEx(0, "TipHost", "", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr, nullptr, nullptr,
                           nullptr);
    button_ = CreateWindowEx(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE, 20, 20, 80, 24, host_,
                             reinterpret_cast<HMENU>(202), nullptr, nullptr);
    other_ = CreateWindowEx(0, "BUTTON", "Stop", WS_CHILD | WS_VISIBLE, 200, 20, 80, 24, host_,
                            reinterpret_cast<HMENU>(210), nullptr, nullptr);
    qvwin::EnableToolTips(host_, true);
    qvwin::PumpMessages();
  }
  void TearDown() override {
    DestroyWindow(host_);
    qvwin::PumpMessages();
    qvwin::SetTickSource(nullptr);
  }
  // The pointer moves to a screen point; the clock goes on by ms.
  void MoveTo(int x, int y, DWORD ms) {
    qvwin::InjectMouseMove(x, y);
    qvwin::PumpMessages();
    Wait(ms);
  }
  void Wait(DWORD ms) {
    now_ += ms;
    qvwin::PumpMessages();
  }
  static bool TipShown() {
    HWND tip = qvwin::GetToolTipWindow();
    return tip && IsWindowVisible(tip);
  }
  static std::string TipText() {
    char text[256] = {};
    GetWindowText(qvwin::GetToolTipWindow(), text, sizeof text);
    return text;
  }
  DWORD now_ = 0;
  HWND host_ = nullptr, button_ = nullptr, other_ = nullptr;
};

TEST_F(ToolTipTest, TheOwnerIsAskedAfterTheWaitAndTheTipShowsBelowThePointer) {
  MoveTo(150, 130, 300);
  EXPECT_TRUE(g_asked.empty()) << "not before the initial wait";
  EXPECT_FALSE(TipShown());
  Wait(300);
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].tool, button_) << "the tool is given by its handle";
  EXPECT_EQ(g_asked[0].flags & TTF_IDISHWND, static_cast<UINT>(TTF_IDISHWND));
  EXPECT_EQ(g_asked[0].id, 202u);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(TipText(), "Zoom in");
  RECT r;
  GetWindowRect(qvwin::GetToolTipWindow(), &r);
  EXPECT_EQ(r.left, 150);
  EXPECT_GE(r.top, 130 + 16) << "clear of the pointer";
  EXPECT_GT(r.right - r.left, 20);
  // Drawn in the information colours, with a frame.
  qvwin::PumpMessages();
  HWND tip = qvwin::GetToolTipWindow();
  EXPECT_EQ(qvwin::WindowPixel(tip, 1, (r.bottom - r.top) / 2), GetSysColor(COLOR_INFOBK));
  EXPECT_EQ(qvwin::WindowPixel(tip, 0, 0), GetSysColor(COLOR_INFOTEXT));

  // Moving on the same control keeps it; onto the other control the tip goes and the wait
  // begins again.
  MoveTo(160, 132, 100);
  EXPECT_TRUE(TipShown());
  MoveTo(340, 130, 100);
  EXPECT_FALSE(TipShown());
  g_answer = "Stop the search";
  Wait(500);
  ASSERT_EQ(g_asked.size(), 2u);
  EXPECT_EQ(g_asked[1].tool, other_);
  EXPECT_EQ(TipText(), "Stop the search");
  // After five seconds it goes by itself, and stays away while the pointer rests.
  Wait(5000);
  EXPECT_FALSE(TipShown());
  Wait(1000);
  EXPECT_FALSE(TipShown());
  EXPECT_EQ(g_asked.size(), 2u);
  // Off the controls (on the window itself) nothing is asked.
  MoveTo(300, 300, 1000);
  EXPECT_EQ(g_asked.size(), 2u);
}

TEST_F(ToolTipTest, APressOrAKeyEndsTheTipUntilTheControlIsLeft) {
  MoveTo(150, 130, 600);
  ASSERT_TRUE(TipShown());
  qvwin::InjectMouseButton(150, 130, 0, true);
  qvwin::PumpMessages();
  EXPECT_FALSE(TipShown());
  qvwin::InjectMouseButton(150, 130, 0, false);
  qvwin::PumpMessages();
  MoveTo(152, 131, 1000);
  EXPECT_FALSE(TipShown()) << "not again on the same control";
  MoveTo(300, 300, 100);
  MoveTo(150, 130, 600);
  EXPECT_TRUE(TipShown()) << "back on the control after leaving it";
  qvwin::InjectKeyEvent(VK_SPACE, true, ' ');
  qvwin::PumpMessages();
  EXPECT_FALSE(TipShown());
}

TEST_F(ToolTipTest, EmptyTextsLongTextsAndWindowsWithoutTips) {
  // An empty text shows nothing.
  g_answer.clear();
  MoveTo(150, 130, 600);
  EXPECT_EQ(g_asked.size(), 1u);
  EXPECT_FALSE(TipShown());
  // A text longer than the buffer, given by pointer, shows whole.
  MoveTo(300, 300, 100);
  g_answer = std::string(120, 'x');
  g_byPointer = true;
  MoveTo(150, 130, 600);
  ASSERT_TRUE(TipShown());
  EXPECT_EQ(TipText(), g_answer);
  // With tips off the window is not asked.
  EXPECT_TRUE(qvwin::EnableToolTips(host_, false)) << "they were on";
  EXPECT_FALSE(TipShown());
  MoveTo(300, 300, 100);
  MoveTo(150, 130, 600);
  EXPECT_EQ(g_asked.size(), 2u);
  EXPECT_FALSE(TipShown());
}

}  // namespace
