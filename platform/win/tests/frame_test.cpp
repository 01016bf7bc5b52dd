// Frames of a window's own (non-client size, hit test, moving, sizing, caption buttons; a
// child window's caption frame inside its parent),
// placement of top-level windows and the owned windows that follow them, system keys,
// system parameters, tiling, a pending double click seen by PeekMessage, resource cursors.
#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "win/placement.h"
#include "win/win32.h"

namespace {

struct Seen {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<Seen> g_seen;
RECT g_minTrack{0, 0, 0, 0};

LRESULT CALLBACK FramedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_NCCREATE: qvwin::UseOwnFrame(h); break;
    case WM_SIZE: case WM_SIZING: case WM_SYSCOMMAND: case WM_SHOWWINDOW: case WM_SYSKEYDOWN: case WM_SYSKEYUP:
    case WM_KEYDOWN:
      g_seen.push_back({h, m, w, l});
      break;
    case WM_GETMINMAXINFO:
      if (g_minTrack.right > 0) {
        auto* mmi = reinterpret_cast<MINMAXINFO*>(l);
        mmi->ptMinTrackSize = POINT{g_minTrack.right, g_minTrack.bottom};
      }
      break;
  }
  return DefWindowProc(h, m, w, l);
}

bool SeenMessage(HWND h, UINT m, WPARAM w) {
  for (const Seen& s : g_seen)
    if (s.hwnd == h && s.msg == m && s.wParam == w) return true;
  return false;
}

class FrameTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    qvwin::SelectDisplay(qvwin::Display::headless);
    WNDCLASS wc{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = FramedProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = "FramedWindow";
    RegisterClass(&wc);
  }
  void SetUp() override {
    g_seen.clear();
    g_minTrack = RECT{0, 0, 0, 0};
    qvwin::SetTickSource([this] { return now_; });
  }
  void TearDown() override {
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    qvwin::SetTickSource(nullptr);
    SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
    qvwin::PumpMessages();
  }
  HWND Make(int x, int y, int w, int h, HWND owner = nullptr) {
    HWND hwnd = CreateWindowEx(0, "FramedWindow", "Framed", WS_POPUP | WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h,
                               owner, nullptr, nullptr, nullptr);
    made_.push_back(hwnd);
    return hwnd;
  }
  DWORD now_ = 1000;
  std::vector<HWND> made_;
};

TEST_F(FrameTest, ClientAreaLiesInsideTheBorderAndCaption) {
  HWND h = Make(100, 100, 400, 300);
  ASSERT_TRUE(qvwin::HasOwnFrame(h));
  const int b = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
  RECT c;
  GetClientRect(h, &c);
  EXPECT_EQ(c.right, 400 - 2 * b);
  EXPECT_EQ(c.bottom, 300 - 2 * b - cap);
  POINT origin{0, 0};
  ClientToScreen(h, &origin);
  EXPECT_EQ(origin.x, 100 + b);
  EXPECT_EQ(origin.y, 100 + b + cap);
}

TEST_F(FrameTest, HitTestCodesOfTheFrame) {
  HWND h = Make(100, 100, 400, 300);
  const qvwin::FrameLayout f = qvwin::GetFrameLayout(h);
  auto centre = [](const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; };
  struct Case {
    POINT windowPoint;
    LRESULT hit;
  };
  const Case cases[] = {
      {{200, 150}, HTCLIENT},       {{200, 10}, HTCAPTION},        {centre(f.closeBox), HTCLOSE},
      {centre(f.maxBox), HTMAXBUTTON}, {centre(f.minBox), HTMINBUTTON}, {centre(f.icon), HTSYSMENU},
      {{1, 150}, HTLEFT},           {{398, 150}, HTRIGHT},         {{200, 1}, HTTOP},
      {{200, 298}, HTBOTTOM},       {{1, 1}, HTTOPLEFT},           {{398, 5}, HTTOPRIGHT},
      {{2, 297}, HTBOTTOMLEFT},     {{397, 297}, HTBOTTOMRIGHT},   {{500, 500}, HTNOWHERE},
  };
  for (const Case& c : cases) {
    LRESULT hit = SendMessage(h, WM_NCHITTEST, 0, MAKELPARAM(100 + c.windowPoint.x, 100 + c.windowPoint.y));
    EXPECT_EQ(hit, c.hit) << c.windowPoint.x << "," << c.windowPoint.y;
  }
  // The buttons sit right to left: close, maximise, minimise.
  EXPECT_LT(f.maxBox.right, f.closeBox.left);
  EXPECT_LE(f.minBox.right, f.maxBox.left);
}

TEST_F(FrameTest, DraggingTheCaptionMovesAndTheBorderSizes) {
  HWND h = Make(100, 100, 400, 300);
  qvwin::PumpMessages();
  qvwin::InjectMouseButton(300, 110, 0, true);
  qvwin::InjectMouseMove(320, 130);
  qvwin::InjectMouseMove(350, 160);
  qvwin::InjectMouseButton(350, 160, 0, false);
  qvwin::PumpMessages();
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 150);
  EXPECT_EQ(r.top, 150);
  EXPECT_EQ(r.right - r.left, 400);

  // The bottom-right corner sizes; the minimum track size of WM_GETMINMAXINFO holds.
  g_minTrack = RECT{0, 0, 250, 200};
  qvwin::InjectMouseButton(548, 448, 0, true);
  qvwin::InjectMouseMove(300, 300);
  qvwin::InjectMouseButton(300, 300, 0, false);
  qvwin::PumpMessages();
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 250);
  EXPECT_EQ(r.bottom - r.top, 200);
  EXPECT_TRUE(SeenMessage(h, WM_SIZING, WMSZ_BOTTOMRIGHT));
}

TEST_F(FrameTest, CaptionButtonsBecomeSystemCommands) {
  HWND h = Make(100, 100, 400, 300);
  qvwin::PumpMessages();
  const qvwin::FrameLayout f = qvwin::GetFrameLayout(h);
  auto at = [&](const RECT& r) { return POINT{100 + (r.left + r.right) / 2, 100 + (r.top + r.bottom) / 2}; };
  // Pressed on maximise and released elsewhere: nothing.
  POINT mx = at(f.maxBox);
  qvwin::InjectMouseButton(mx.x, mx.y, 0, true);
  qvwin::InjectMouseButton(mx.x - 100, mx.y + 100, 0, false);
  qvwin::PumpMessages();
  EXPECT_FALSE(SeenMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE));
  qvwin::InjectClick(mx.x, mx.y);
  qvwin::PumpMessages();
  EXPECT_TRUE(SeenMessage(h, WM_SYSCOMMAND, SC_MAXIMIZE));
  EXPECT_TRUE(IsZoomed(h));
  // The same box now restores.
  const qvwin::FrameLayout g = qvwin::GetFrameLayout(h);
  RECT wr;
  GetWindowRect(h, &wr);
  qvwin::InjectClick(wr.left + (g.maxBox.left + g.maxBox.right) / 2, wr.top + (g.maxBox.top + g.maxBox.bottom) / 2);
  qvwin::PumpMessages();
  EXPECT_TRUE(SeenMessage(h, WM_SYSCOMMAND, SC_RESTORE));
  EXPECT_FALSE(IsZoomed(h));
  POINT close = at(f.closeBox);
  qvwin::InjectClick(close.x, close.y);
  qvwin::PumpMessages();
  EXPECT_TRUE(SeenMessage(h, WM_SYSCOMMAND, SC_CLOSE));
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(FrameTest, MaximiseMinimiseRestoreAndOwnedWindowsFollow) {
  const RECT work{0, 40, 1000, 740};
  SystemParametersInfo(SPI_SETWORKAREA, 0, const_cast<RECT*>(&work), 0);
  HWND owner = Make(100, 100, 400, 300);
  HWND owned = Make(600, 100, 200, 150, owner);
  g_seen.clear();
  ShowWindow(owner, SW_MAXIMIZE);
  RECT r;
  GetWindowRect(owner, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 40);
  EXPECT_EQ(r.right, 1000);
  EXPECT_EQ(r.bottom, 740);
  EXPECT_TRUE(SeenMessage(owner, WM_SIZE, SIZE_MAXIMIZED));
  ShowWindow(owner, SW_RESTORE);
  GetWindowRect(owner, &r);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom, 400);

  g_seen.clear();
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(owner));
  EXPECT_TRUE(SeenMessage(owner, WM_SIZE, SIZE_MINIMIZED));
  EXPECT_TRUE(SeenMessage(owned, WM_SHOWWINDOW, FALSE));
  EXPECT_FALSE(IsWindowVisible(owned));
  ShowWindow(owner, SW_RESTORE);
  EXPECT_FALSE(IsIconic(owner));
  bool opening = false;
  for (const Seen& s : g_seen)
    if (s.hwnd == owned && s.msg == WM_SHOWWINDOW && s.wParam && s.lParam == SW_PARENTOPENING) opening = true;
  EXPECT_TRUE(opening);
  EXPECT_TRUE(IsWindowVisible(owned));
}

TEST_F(FrameTest, AltAloneIsTheKeyMenu) {
  HWND h = Make(100, 100, 400, 300);
  qvwin::PumpMessages();
  SetFocus(h);
  qvwin::InjectKeyEvent(VK_MENU, true, 0);
  qvwin::InjectKeyEvent(VK_MENU, false, 0);
  qvwin::PumpMessages();
  EXPECT_TRUE(SeenMessage(h, WM_SYSKEYDOWN, VK_MENU));
  EXPECT_TRUE(SeenMessage(h, WM_SYSCOMMAND, SC_KEYMENU));
  g_seen.clear();
  // Alt with another key: system keys, no key menu.
  qvwin::InjectKeyEvent(VK_MENU, true, 0);
  qvwin::InjectKey('X', 0);
  qvwin::InjectKeyEvent(VK_MENU, false, 0);
  qvwin::PumpMessages();
  EXPECT_TRUE(SeenMessage(h, WM_SYSKEYDOWN, 'X'));
  EXPECT_FALSE(SeenMessage(h, WM_SYSCOMMAND, SC_KEYMENU));
  EXPECT_FALSE(SeenMessage(h, WM_KEYDOWN, 'X'));
}

// Top-level windows and dialogs are shown wholly on the work area (here the screen less a
// 30-pixel panel at the top and a 28-pixel one at the bottom): a window put partly or wholly
// off it (a place saved on a larger screen) is moved inside when shown, a larger one keeps
// its top-left corner on it, one parked wholly above and left of the screen stays there; a
// DS_CENTER dialog owned by a strip too small to hold it is centred on the work area, one
// owned by a window that can hold it on that window; a dialog placed relative to an owner
// near the bottom is moved up onto the work area.
TEST_F(FrameTest, WindowsAndDialogsAreShownWhollyOnTheWorkArea) {
  const RECT work{0, 30, 1024, 740};
  SystemParametersInfo(SPI_SETWORKAREA, 0, const_cast<RECT*>(&work), 0);
  const RECT current = qvwin::WorkArea();
  EXPECT_TRUE(EqualRect(&work, &current));
  struct Case {
    const char* what;
    RECT at, shown;
  };
  const Case cases[] = {
      {"past the right and bottom edges", {900, 700, 1100, 800}, {824, 640, 1024, 740}},
      {"above and left of the work area", {-50, -20, 150, 80}, {0, 30, 200, 130}},
      {"under the top panel", {300, 10, 500, 110}, {300, 30, 500, 130}},
      {"larger than the work area", {-10, 10, 1090, 810}, {0, 30, 1100, 830}},
      {"already inside", {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"right of a screen smaller than before", {1300, 200, 1500, 300}, {824, 200, 1024, 300}},
      {"parked wholly above and left: left there", {-100, -100, -50, -50}, {-100, -100, -50, -50}},
  };
  for (const Case& c : cases) {
    HWND h = CreateWindowEx(0, "FramedWindow", "Placed", WS_POPUP | WS_OVERLAPPEDWINDOW, static_cast<int>(c.at.left),
                            static_cast<int>(c.at.top), static_cast<int>(c.at.right - c.at.left),
                            static_cast<int>(c.at.bottom - c.at.top), nullptr, nullptr, nullptr, nullptr);
    made_.push_back(h);
    ShowWindow(h, SW_SHOW);
    RECT r{};
    GetWindowRect(h, &r);
    EXPECT_TRUE(EqualRect(&r, &c.shown)) << c.what << ": " << r.left << "," << r.top << " " << r.right << "," << r.bottom;
  }

  qvwin::DialogTemplate tpl;
  tpl.caption = "Centred";
  tpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  tpl.cx = 400;
  tpl.cy = 300;
  auto dialogRect = [&](const qvwin::DialogTemplate& t, HWND owner) {
    HWND d = qvwin::CreateDialogFromTemplate(t, owner, nullptr, 0);
    made_.push_back(d);
    ShowWindow(d, SW_SHOW);
    RECT r{};
    GetWindowRect(d, &r);
    return r;
  };
  HWND strip = Make(0, 30, 1024, 44);
  RECT r = dialogRect(tpl, strip);
  EXPECT_EQ((r.left + r.right) / 2, 512) << "centred across the work area";
  EXPECT_NEAR((r.top + r.bottom) / 2, (30 + 740) / 2, 1) << "centred down the work area, not on the strip";
  HWND big = Make(100, 60, 800, 600);
  r = dialogRect(tpl, big);
  EXPECT_EQ((r.left + r.right) / 2, 500) << "on an owner that can hold it";
  EXPECT_EQ((r.top + r.bottom) / 2, 360);
  HWND low = Make(40, 600, 600, 140);
  qvwin::DialogTemplate below = tpl;
  below.style &= ~DS_CENTER;
  below.x = 20;
  below.y = 60;
  r = dialogRect(below, low);
  EXPECT_EQ(r.left, 60) << "across: where the template puts it";
  EXPECT_EQ(r.bottom, 740) << "moved up onto the work area";
}

// A dialog opened from a dialog that would lie on its owner's corner (the movie options'
// compressor dialog, placed at its owner's top left) or exactly over it (centred and of the
// same size) is moved down and right by a caption's height, or up and left where the work
// area ends; a dialog anywhere else, and one at the corner of a window that is no dialog,
// stay where they are put.
TEST_F(FrameTest, ADialogOfADialogDoesNotCoverItsOwner) {
  const RECT work{0, 30, 1024, 740};
  SystemParametersInfo(SPI_SETWORKAREA, 0, const_cast<RECT*>(&work), 0);
  const int step = GetSystemMetrics(SM_CYCAPTION);
  ASSERT_GT(step, 10);
  auto dialog = [&](HWND owner, int x, int y, int cx, int cy, DWORD extra) {
    qvwin::DialogTemplate t;
    t.caption = "Dialog";
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | extra;
    t.x = x;
    t.y = y;
    t.cx = cx;
    t.cy = cy;
    HWND d = qvwin::CreateDialogFromTemplate(t, owner, nullptr, 0);
    made_.push_back(d);
    ShowWindow(d, SW_SHOW);
    return d;
  };
  auto corner = [](HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return POINT{r.left, r.top};
  };
  HWND options = dialog(nullptr, 0, 0, 400, 300, DS_CENTER);
  const POINT o = corner(options);
  // A dialog in the bottom right corner of the work area.
  HWND cornered = dialog(nullptr, 0, 0, 400, 300, 0);
  RECT cr{};
  GetWindowRect(cornered, &cr);
  const int w = static_cast<int>(cr.right - cr.left), h = static_cast<int>(cr.bottom - cr.top);
  ::MoveWindow(cornered, static_cast<int>(work.right) - w, static_cast<int>(work.bottom) - h, w, h, FALSE);
  const POINT c = corner(cornered);
  HWND frame = Make(100, 100, 500, 400);
  struct Case {
    const char* what;
    HWND owner;
    int x, y, cx, cy;
    DWORD style;
    POINT at;
  } cases[] = {
      {"at its owner dialog's corner", options, 0, 0, 300, 150, 0, {o.x + step, o.y + step}},
      {"centred over its owner dialog, as large", options, 0, 0, 400, 300, DS_CENTER, {o.x + step, o.y + step}},
      {"at the corner of a dialog in the work area's corner", cornered, 0, 0, 400, 300, 0, {c.x - step, c.y - step}},
      {"placed inside its owner dialog", options, 40, 30, 200, 100, 0, {o.x + 40, o.y + 30}},
      {"at the corner of a window that is no dialog", frame, 0, 0, 300, 150, 0, {100, 100}},
  };
  for (const Case& k : cases) {
    const POINT at = corner(dialog(k.owner, k.x, k.y, k.cx, k.cy, k.style));
    EXPECT_EQ(at.x, k.at.x) << k.what;
    EXPECT_EQ(at.y, k.at.y) << k.what;
  }
}

TEST(SystemParameters, WorkAreaMetricsGradientsAndErrors) {
  qvwin::SelectDisplay(qvwin::Display::headless);
  RECT r{};
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &r, 0));
  const SIZE screen = qvwin::ScreenSize();
  EXPECT_EQ(r.right, screen.cx);
  EXPECT_EQ(r.bottom, screen.cy);

  NONCLIENTMETRICS m{};
  for (UINT size : {static_cast<UINT>(sizeof(NONCLIENTMETRICS)), static_cast<UINT>(NONCLIENTMETRICS_CLASSIC_SIZE)}) {
    m.cbSize = size;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, size, &m, 0));
    EXPECT_EQ(m.cbSize, size);
    EXPECT_STREQ(m.lfCaptionFont.lfFaceName, "MS Sans Serif");
    EXPECT_EQ(m.lfCaptionFont.lfWeight, FW_BOLD);
  }
  m.cbSize = 12;
  EXPECT_FALSE(SystemParametersInfo(SPI_GETNONCLIENTMETRICS, 12, &m, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  BOOL gradient = FALSE;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0));
  EXPECT_TRUE(gradient);
  SystemParametersInfo(SPI_SETGRADIENTCAPTIONS, 0, nullptr, 0);
  SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
  EXPECT_FALSE(gradient);
  SystemParametersInfo(SPI_SETGRADIENTCAPTIONS, 0, reinterpret_cast<void*>(1), 0);

  EXPECT_FALSE(SystemParametersInfo(0x7777, 0, &r, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_SPI_VALUE));
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}

TEST_F(FrameTest, TileWindowsInColumnsRowsAndGrids) {
  const RECT area{0, 100, 900, 700};
  std::vector<HWND> w;
  for (int i = 0; i < 5; ++i) w.push_back(Make(10 * i, 10 * i, 100, 100));
  EXPECT_EQ(TileWindows(nullptr, MDITILE_VERTICAL, &area, 3, w.data()), 3);
  const RECT columns[] = {{0, 100, 300, 700}, {300, 100, 600, 700}, {600, 100, 900, 700}};
  for (int i = 0; i < 3; ++i) {
    RECT r;
    GetWindowRect(w[i], &r);
    EXPECT_TRUE(EqualRect(&r, &columns[i])) << i << ": " << r.left << " " << r.top << " " << r.right << " " << r.bottom;
  }
  EXPECT_EQ(TileWindows(nullptr, MDITILE_HORIZONTAL, &area, 2, w.data()), 2);
  RECT r;
  GetWindowRect(w[1], &r);
  EXPECT_EQ(r.top, 400);
  EXPECT_EQ(r.right, 900);
  // Five windows: three rows, the first holding one window, the others two.
  EXPECT_EQ(TileWindows(nullptr, MDITILE_HORIZONTAL, &area, 5, w.data()), 5);
  GetWindowRect(w[0], &r);
  EXPECT_EQ(r.right - r.left, 900);
  EXPECT_EQ(r.bottom - r.top, 200);
  GetWindowRect(w[4], &r);
  EXPECT_EQ(r.left, 450);
  EXPECT_EQ(r.top, 500);
}

// A press whose handler waits the double-click time on the tick source, peeking for a
// double click without removing it, as the sky window does.
LRESULT CALLBACK WaitingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_LBUTTONDOWN) {
    const DWORD start = GetTickCount();
    MSG msg;
    bool found = false;
    while (!found && GetTickCount() - start < GetDoubleClickTime()) {
      Sleep(1);
      found = PeekMessage(&msg, h, WM_LBUTTONDBLCLK, WM_LBUTTONDBLCLK, PM_NOREMOVE);
    }
    g_seen.push_back({h, m, found ? 1u : 0u, 0});
  }
  if (m == WM_LBUTTONDBLCLK) g_seen.push_back({h, m, 0, 0});
  return DefWindowProc(h, m, w, l);
}

TEST(PeekMessage, APendingDoubleClickIsFoundDuringTheWait) {
  qvwin::SelectDisplay(qvwin::Display::headless);
  WNDCLASS wc{};
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = WaitingProc;
  wc.lpszClassName = "WaitingWindow";
  RegisterClass(&wc);
  HWND h = CreateWindowEx(0, "WaitingWindow", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr,
                          nullptr);
  qvwin::PumpMessages();
  // The clock moves 20 ms at every reading; the second click arrives 100 ms after the first.
  DWORD now = 5000;
  bool second = false;
  qvwin::SetTickSource([&] {
    now += 20;
    if (!second && now >= 5100) {
      second = true;
      qvwin::InjectClick(50, 50);
    }
    return now;
  });
  g_seen.clear();
  qvwin::InjectClick(50, 50);
  qvwin::PumpMessages();
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].msg, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(g_seen[0].wParam, 1u) << "the double click is seen during the wait";
  EXPECT_TRUE(SeenMessage(h, WM_LBUTTONDBLCLK, 0));
  // A single click waits the whole double-click time and finds none.
  g_seen.clear();
  second = true;
  now = 20000;
  qvwin::InjectClick(50, 50);
  qvwin::PumpMessages();
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen[0].wParam, 0u);
  EXPECT_GE(now, 20500u);
  qvwin::SetTickSource(nullptr);
  DestroyWindow(h);
}

TEST(ResourceCursors, PictureAndHotSpotFromAScript) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(QUORVANE_TEST_BINARY_DIR) / "cursor_res";
  fs::create_directories(dir);
  std::ofstream(dir / "a.qrc") << "CURSOR 184 \"hand.txt\" 3 2\nCURSOR 185 \"missing.txt\" 0 0\nCURSOR 9 \"x\" -1 0\n";
  std::ofstream(dir / "hand.txt") << "..##\n.#oo#\n#ooo#\n";
  const std::string old = qvwin::GetResourceFolder();
  qvwin::SetResourceFolder(dir.string());
  EXPECT_FALSE(qvwin::LoadResources());  // the negative hot spot is an error
  const qvwin::CursorImage* c = qvwin::FindCursorImage(184);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width, 5);
  EXPECT_EQ(c->height, 3);
  EXPECT_EQ(c->hotX, 3);
  EXPECT_EQ(c->hotY, 2);
  const std::vector<unsigned char> want{0, 0, 1, 1, 0, 0, 1, 2, 2, 1, 1, 2, 2, 2, 1};
  EXPECT_EQ(c->pixels, want);
  EXPECT_EQ(qvwin::FindCursorImage(185), nullptr);
  EXPECT_EQ(qvwin::FindCursorImage(9), nullptr);
  qvwin::SetResourceFolder(old);
}

}  // namespace

namespace {

// A child window with a caption and a sizing border that its WM_WINDOWPOSCHANGING keeps
// inside its parent's client area (as a capture-area window does).
LRESULT CALLBACK CaptionedChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_WINDOWPOSCHANGING) {
    auto* pos = reinterpret_cast<WINDOWPOS*>(l);
    RECT parent;
    GetClientRect(GetParent(h), &parent);
    if (!(pos->flags & SWP_NOMOVE)) {
      pos->x = std::max(0, std::min(pos->x, static_cast<int>(parent.right) - pos->cx));
      pos->y = std::max(0, std::min(pos->y, static_cast<int>(parent.bottom) - pos->cy));
    }
  }
  return DefWindowProc(h, m, w, l);
}

void RegisterCaptionedChild() {
  WNDCLASS wc{};
  wc.lpfnWndProc = CaptionedChildProc;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = "CaptionedChild";
  RegisterClass(&wc);  // once: a second registration of the name fails harmlessly
}

}  // namespace

TEST_F(FrameTest, AChildWithACaptionHasAFrameOfItsOwnInsideItsParent) {
  RegisterCaptionedChild();
  HWND parent = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 100, 100, 500, 400, nullptr, nullptr, nullptr,
                               nullptr);
  made_.push_back(parent);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;
  // Made from the client area it should have: AdjustWindowRectEx gives the frame.
  RECT r{50, 60, 250, 210};
  ASSERT_TRUE(AdjustWindowRectEx(&r, style, FALSE, 0));
  const int b = GetSystemMetrics(SM_CXFRAME), cap = GetSystemMetrics(SM_CYCAPTION);
  EXPECT_EQ(r.left, 50 - b);
  EXPECT_EQ(r.top, 60 - b - cap);
  HWND child = CreateWindowEx(0, "CaptionedChild", "Area", style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                              parent, nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(qvwin::HasOwnFrame(child));
  RECT c;
  GetClientRect(child, &c);
  EXPECT_EQ(c.right, 200) << "the client area keeps the size asked";
  EXPECT_EQ(c.bottom, 150);
  POINT origin{0, 0};
  MapWindowPoints(child, parent, &origin, 1);
  EXPECT_EQ(origin.x, 50);
  EXPECT_EQ(origin.y, 60);

  // Hit codes at screen points: the parent's client starts at (100, 100).
  const qvwin::FrameLayout f = qvwin::GetFrameLayout(child);
  ASSERT_FALSE(IsRectEmpty(&f.caption));
  RECT w;
  GetWindowRect(child, &w);
  EXPECT_EQ(w.left, 100 + r.left);
  const struct {
    POINT at;
    LRESULT hit;
  } cases[] = {{{w.left + 60, w.top + f.caption.top + 4}, HTCAPTION},
               {{w.left + 60, w.top + b + cap + 20}, HTCLIENT},
               {{w.left + 1, w.top + 80}, HTLEFT},
               {{w.right - 2, w.bottom - 2}, HTBOTTOMRIGHT},
               {{w.right + 5, w.top + 80}, HTNOWHERE}};
  for (const auto& k : cases)
    EXPECT_EQ(SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(k.at.x, k.at.y)), k.hit) << k.at.x << "," << k.at.y;

  // The caption dragged moves it inside its parent; the border dragged sizes it.
  qvwin::PumpMessages();
  const POINT grab{w.left + 60, w.top + f.caption.top + 4};
  qvwin::InjectMouseButton(grab.x, grab.y, 0, true);
  qvwin::InjectMouseMove(grab.x + 20, grab.y + 10);
  qvwin::InjectMouseMove(grab.x + 40, grab.y + 30);
  qvwin::InjectMouseButton(grab.x + 40, grab.y + 30, 0, false);
  qvwin::PumpMessages();
  RECT moved;
  GetWindowRect(child, &moved);
  EXPECT_EQ(moved.left - w.left, 40);
  EXPECT_EQ(moved.top - w.top, 30);
  EXPECT_EQ(moved.right - moved.left, w.right - w.left);
  qvwin::InjectMouseButton(moved.right - 2, moved.bottom - 2, 0, true);
  qvwin::InjectMouseMove(moved.right + 28, moved.bottom + 18);
  qvwin::InjectMouseButton(moved.right + 28, moved.bottom + 18, 0, false);
  qvwin::PumpMessages();
  GetClientRect(child, &c);
  EXPECT_EQ(c.right, 230);
  EXPECT_EQ(c.bottom, 170);
  // Dragged far past the parent's edge, its WM_WINDOWPOSCHANGING holds it inside.
  GetWindowRect(child, &w);
  qvwin::InjectMouseButton(w.left + 60, w.top + f.caption.top + 4, 0, true);
  qvwin::InjectMouseMove(w.left + 700, w.top + f.caption.top + 4);
  qvwin::InjectMouseButton(w.left + 700, w.top + f.caption.top + 4, 0, false);
  qvwin::PumpMessages();
  GetWindowRect(child, &moved);
  EXPECT_EQ(moved.right, 100 + 500);
  EXPECT_EQ(moved.top, w.top);
  // A child without a caption keeps no frame of its own.
  HWND plain = CreateWindowEx(0, "CaptionedChild", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 50, 50, parent,
                              nullptr, nullptr, nullptr);
  EXPECT_FALSE(qvwin::HasOwnFrame(plain));
}

// Child windows with a caption (a capture-area window, a browser's panes) show the active
// caption colour while the focus is inside them, the inactive one otherwise, as MDI
// children are told with WM_NCACTIVATE; the caption draws its icon, else its parent's.
TEST_F(FrameTest, ChildCaptionsAreActiveWhileTheFocusIsInsideAndShowTheIcon) {
  RegisterCaptionedChild();
  HWND parent = Make(50, 50, 600, 400);
  const DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
  HWND a = CreateWindowEx(0, "CaptionedChild", "A", style, 10, 10, 250, 200, parent, nullptr, nullptr, nullptr);
  HWND b = CreateWindowEx(0, "CaptionedChild", "B", style, 300, 10, 250, 200, parent, nullptr, nullptr, nullptr);
  HWND edit = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 22, b, nullptr, nullptr,
                             nullptr);
  qvwin::PumpMessages();
  const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION), inactive = GetSysColor(COLOR_INACTIVECAPTION);
  auto captionColour = [](HWND h) {
    const qvwin::FrameLayout f = qvwin::GetFrameLayout(h);
    HDC dc = GetWindowDC(h);
    const COLORREF c = GetPixel(dc, f.caption.right - 60, (f.caption.top + f.caption.bottom) / 2);
    ReleaseDC(h, dc);
    return c;
  };
  SetFocus(a);
  qvwin::PumpMessages();
  EXPECT_EQ(captionColour(a), active);
  EXPECT_EQ(captionColour(b), inactive);
  // The focus on a control inside B: B's caption turns active, A's inactive.
  SetFocus(edit);
  qvwin::PumpMessages();
  EXPECT_EQ(captionColour(a), inactive);
  EXPECT_EQ(captionColour(b), active);
  // Into the top-level window itself: neither pane is active.
  SetFocus(parent);
  qvwin::PumpMessages();
  EXPECT_EQ(captionColour(b), inactive);

  // The icon: none anywhere draws nothing; the parent's icon is drawn in the pane's caption.
  EXPECT_EQ(qvwin::CaptionIcon(a), nullptr);
  const HICON none = reinterpret_cast<HICON>(SendMessage(parent, WM_SETICON, ICON_SMALL, 0));
  EXPECT_EQ(none, nullptr);
  const HICON icon = LoadIcon(nullptr, MAKEINTRESOURCE(7));
  SendMessage(parent, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(parent, WM_GETICON, ICON_SMALL2, 0)), icon) << "the big one stands in";
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(parent, WM_GETICON, ICON_SMALL, 0)), nullptr);
  EXPECT_EQ(qvwin::CaptionIcon(a), icon);
}

// DrawIconEx draws an icon's resource picture scaled to the size asked, over what is there
// where the picture is transparent; a handle without a picture draws nothing.
TEST(Icons, DrawnFromTheirResourcePicturesScaledAndTransparent) {
  namespace fs = std::filesystem;
  qvwin::SelectDisplay(qvwin::Display::headless);
  const fs::path dir = fs::path(QUORVANE_TEST_BINARY_DIR) / "icon_res";
  fs::create_directories(dir);
  // A 4 x 4 picture: red, its top-left pixel transparent.
  cairo_surface_t* png = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_surface_flush(png);
  auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(png));
  const int stride = cairo_image_surface_get_stride(png) / 4;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) data[y * stride + x] = x == 0 && y == 0 ? 0u : 0xFFFF0000u;
  cairo_surface_mark_dirty(png);
  ASSERT_EQ(cairo_surface_write_to_png(png, (dir / "red.png").string().c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(png);
  std::ofstream(dir / "icons.qrc") << "ICON 77 \"red.png\"\n";
  const std::string old = qvwin::GetResourceFolder();
  qvwin::SetResourceFolder(dir.string());
  EXPECT_TRUE(qvwin::LoadResources());
  HDC dc = qvwin::CreateImageDC(40, 40);
  EXPECT_TRUE(DrawIconEx(dc, 8, 8, LoadIcon(nullptr, MAKEINTRESOURCE(77)), 16, 16, 0, nullptr, DI_NORMAL));
  EXPECT_EQ(GetPixel(dc, 16, 16), RGB(255, 0, 0)) << "the middle of the scaled picture";
  EXPECT_EQ(GetPixel(dc, 22, 22), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 9, 9), RGB(255, 255, 255)) << "the transparent corner leaves the background";
  EXPECT_EQ(GetPixel(dc, 26, 26), RGB(255, 255, 255)) << "nothing beyond the size asked";
  EXPECT_FALSE(DrawIconEx(dc, 0, 0, LoadIcon(nullptr, MAKEINTRESOURCE(78)), 16, 16, 0, nullptr, DI_NORMAL));
  DeleteDC(dc);
  qvwin::SetResourceFolder(old);
  qvwin::LoadResources();
}
