// The message loop's wait: an idle loop sleeps until the display, a watched descriptor or
// the next timer has something, and wakes for nothing else (no periodic look at the
// descriptors); and the loop's note that nothing needs painting never hides an area added
// later. On the headless display, and on the X server when there is one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "win/display.h"
#include "win/win32.h"

namespace {

// A pipe whose reading end the loop watches; a thread writes a byte into it after a delay.
struct LatePipe {
  int fds[2] = {-1, -1};
  std::thread writer;
  LatePipe() { EXPECT_EQ(pipe(fds), 0); }
  void WriteAfter(int ms) {
    writer = std::thread([this, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      EXPECT_EQ(write(fds[1], "x", 1), 1);
    });
  }
  ~LatePipe() {
    if (writer.joinable()) writer.join();
    qvwin::UnwatchDescriptor(fds[0]);
    close(fds[0]);
    close(fds[1]);
  }
};

bool UseDisplay(qvwin::Display d) {
  if (d == qvwin::Display::headless) return qvwin::SelectDisplay(d);
  return std::getenv("DISPLAY") && qvwin::SelectDisplay(d);
}

class IdleWait : public ::testing::TestWithParam<qvwin::Display> {
 protected:
  void SetUp() override {
    if (!UseDisplay(GetParam())) GTEST_SKIP() << "no X server (DISPLAY is not set)";
    qvwin::PumpMessages();
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    qvwin::SetIdleHook([this] {
      ++waits;
      return false;
    });
  }
  void TearDown() override {
    qvwin::SetIdleHook(nullptr);
    qvwin::SelectDisplay(qvwin::Display::headless);
  }
  int waits = 0;  // times the loop went to sleep
};

// With no timer, the loop sleeps once until the watched descriptor is readable: its callback
// runs and the message it posts ends the loop. A loop that looked at the descriptors every
// 100 ms slept and woke five times in the half second.
TEST_P(IdleWait, SleepsUntilAWatchedDescriptorIsReadable) {
  LatePipe p;
  bool called = false;
  qvwin::WatchDescriptor(p.fds[0], [&] {
    char c;
    EXPECT_EQ(read(p.fds[0], &c, 1), 1);
    called = true;
    PostQuitMessage(7);
  });
  p.WriteAfter(500);
  MSG m;
  EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_TRUE(called);
  EXPECT_LE(waits, 2) << "the loop woke while nothing was due";
}

// With a timer and a watched descriptor, the loop sleeps until the timer is due, not in
// steps of 100 ms; the descriptor still wakes it when it comes first.
TEST_P(IdleWait, SleepsUntilTheNextTimerWithADescriptorWatched) {
  LatePipe p;
  qvwin::WatchDescriptor(p.fds[0], [] {});
  const UINT_PTR timer = SetTimer(nullptr, 0, 600, nullptr);
  MSG m{};
  ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  KillTimer(nullptr, timer);
  EXPECT_LE(waits, 2) << "the loop woke while nothing was due";
}

INSTANTIATE_TEST_SUITE_P(Displays, IdleWait, ::testing::Values(qvwin::Display::headless, qvwin::Display::x11),
                         [](const auto& info) { return std::string(info.param == qvwin::Display::x11 ? "x11" : "headless"); });

int g_paints = 0;
LRESULT CALLBACK CountingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    BeginPaint(h, &ps);
    EndPaint(h, &ps);
    ++g_paints;
    return 0;
  }
  return DefWindowProc(h, msg, w, l);
}

// Once a look found nothing to paint, an area invalidated later, or one of a hidden window
// that is shown, is painted all the same.
TEST(PaintPending, AreasAddedAfterAnEmptyLookArePainted) {
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::headless));
  WNDCLASS wc{};
  wc.lpfnWndProc = CountingProc;
  wc.lpszClassName = "QvIdleCounting";
  RegisterClass(&wc);
  HWND shown = CreateWindowEx(0, "QvIdleCounting", "shown", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
  HWND hidden = CreateWindowEx(0, "QvIdleCounting", "hidden", WS_POPUP, 60, 0, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
  qvwin::PumpMessages();
  MSG m;
  ASSERT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "nothing left to paint";
  g_paints = 0;
  InvalidateRect(shown, nullptr, FALSE);
  qvwin::PumpMessages();
  EXPECT_EQ(g_paints, 1) << "an area added after an empty look";
  InvalidateRect(hidden, nullptr, FALSE);
  qvwin::PumpMessages();
  EXPECT_EQ(g_paints, 1) << "a hidden window is not painted";
  ShowWindow(hidden, SW_SHOWNA);
  qvwin::PumpMessages();
  EXPECT_GE(g_paints, 2) << "the hidden window's area once it is shown";
  ASSERT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  DestroyWindow(shown);
  DestroyWindow(hidden);
}

}  // namespace
