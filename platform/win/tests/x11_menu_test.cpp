// Menus under a real X server: pop-up menus through the mouse and keys, their columns and
// the command of id zero, the menu bar from the keyboard, and where sub-menus open.
// Skipped when there is no DISPLAY.
#include <gtest/gtest.h>
#include <unistd.h>
// After gtest: the X headers define macros (None, Bool) that gtest's own names would hit.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>
#include <cstdlib>
#include <string>

#include "win/win32.h"
#include "X11TestWindows.h"

using namespace x11test;

namespace {

int g_drawn = 0;

LRESULT CALLBACK MenuOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    mis->itemWidth = 90;
    mis->itemHeight = 22;
    return TRUE;
  }
  if (m == WM_DRAWITEM) {
    auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(l);
    if (dis->CtlType == ODT_MENU && dis->itemID == 22 && dis->itemData == 0x5EA) ++g_drawn;
    return TRUE;
  }
  return DefWindowProc(h, m, w, l);
}

TEST(X11, PopupMenusFollowMouseAndKeys) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetMenuHook(nullptr);
  WNDCLASS wc{};
  wc.lpfnWndProc = MenuOwnerProc;
  wc.lpszClassName = "MenuOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "MenuOwner", "owner", WS_POPUP | WS_CAPTION | WS_VISIBLE, 40, 600, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  HMENU planets = CreatePopupMenu();
  AppendMenu(planets, MF_STRING, 21, "Mars");
  AppendMenu(planets, MF_OWNERDRAW, 22, reinterpret_cast<LPCSTR>(0x5EA));
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_STRING, 11, "Sun\tF3");
  AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(planets), "Planets");
  AppendMenu(menu, MF_STRING | MF_GRAYED, 13, "Pluto");

  // Each idle time plays the next step of a script of input.
  std::vector<std::function<void()>> script;
  size_t step = 0;
  qvwin::SetIdleHook([&] {
    if (!FindWindow("#32768", nullptr)) return false;
    if (step < script.size())
      script[step++]();
    else
      qvwin::InjectKey(VK_ESCAPE);  // a script that did not end the menu: close it
    return true;
  });
  auto run = [&](std::vector<std::function<void()>> s) {
    script = std::move(s);
    step = 0;
    return static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, 300, 300, 0, owner, nullptr));
  };
  EXPECT_EQ(run({[] { qvwin::InjectClick(300 + 20, 300 + 10); }}), 11u) << "a click on the first item";
  EXPECT_EQ(run({[] { qvwin::InjectKey(VK_DOWN); }, [] { qvwin::InjectKey(VK_DOWN); },
                 [] { qvwin::InjectKey(VK_RIGHT); }, [] { qvwin::InjectKey(VK_RETURN); }}),
            21u)
      << "down past the separator, into the sub-menu, which opens on its first item";
  EXPECT_GT(g_drawn, 0) << "the owner drew its owner-drawn item";
  EXPECT_EQ(run({[] { qvwin::InjectKey(VK_UP); }, [] { qvwin::InjectKey(VK_RETURN); },
                 [] { qvwin::InjectKey(VK_ESCAPE); }}),
            0u)
      << "a grayed item cannot be chosen; Escape dismisses";
  EXPECT_EQ(run({[] { qvwin::InjectClick(5, 5); }}), 0u) << "a click elsewhere dismisses";
  EXPECT_EQ(FindWindow("#32768", nullptr), nullptr) << "no menu window is left";
  qvwin::SetIdleHook(nullptr);
  DestroyMenu(menu);
  DestroyWindow(owner);
}

}  // namespace

namespace {

std::vector<WPARAM> g_menuCommands;

// Owner-drawn items: id 98 is measured 0 high, the others 30 x 20.
LRESULT CALLBACK ColumnOwnerProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_MEASUREITEM) {
    auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(l);
    mis->itemWidth = 30;
    mis->itemHeight = mis->itemID == 98 ? 0 : 20;
    return TRUE;
  }
  if (m == WM_DRAWITEM) return TRUE;
  if (m == WM_COMMAND) g_menuCommands.push_back(w);
  return DefWindowProc(h, m, w, l);
}

TEST(X11, PopupMenusLayOutColumnsAndChooseIdZero) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetMenuHook(nullptr);
  WNDCLASS wc{};
  wc.lpfnWndProc = ColumnOwnerProc;
  wc.lpszClassName = "ColumnOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "ColumnOwner", "owner", WS_POPUP | WS_VISIBLE, 40, 600, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
  // Three columns of owner-drawn items (0, 1, 98 | 2, 3 | 4), the second after a bar.
  HMENU menu = CreatePopupMenu();
  AppendMenu(menu, MF_OWNERDRAW, 0, nullptr);
  AppendMenu(menu, MF_OWNERDRAW, 1, nullptr);
  AppendMenu(menu, MF_OWNERDRAW, 98, nullptr);
  AppendMenu(menu, MF_OWNERDRAW | MF_MENUBARBREAK, 2, nullptr);
  AppendMenu(menu, MF_OWNERDRAW, 3, nullptr);
  AppendMenu(menu, MF_OWNERDRAW | MF_MENUBREAK, 4, nullptr);

  std::vector<std::function<void()>> script;
  size_t step = 0;
  RECT shown{};
  qvwin::SetIdleHook([&] {
    HWND popup = FindWindow("#32768", nullptr);
    if (!popup) return false;
    GetWindowRect(popup, &shown);
    if (step < script.size())
      script[step++]();
    else
      qvwin::InjectKey(VK_ESCAPE);
    return true;
  });
  auto run = [&](std::vector<std::function<void()>> s, UINT flags) {
    script = std::move(s);
    step = 0;
    return static_cast<UINT>(TrackPopupMenu(menu, flags, 300, 300, 0, owner, nullptr));
  };
  // Items are 30 wide and 20 high inside a border of 3; the bar adds 4.
  EXPECT_EQ(run({[] { qvwin::InjectClick(300 + 3 + 30 + 4 + 10, 300 + 3 + 25); }}, TPM_RETURNCMD), 3u)
      << "the second row of the second column";
  EXPECT_EQ(shown.right - shown.left, 3 + 30 + 4 + 30 + 30 + 3) << "three columns side by side";
  EXPECT_EQ(shown.bottom - shown.top, 3 + 40 + 3) << "as high as the longest column";
  EXPECT_EQ(run({[] { qvwin::InjectClick(300 + 3 + 30 + 4 + 30 + 10, 300 + 3 + 5); }}, TPM_RETURNCMD), 4u)
      << "the third column";
  EXPECT_EQ(run({[] { qvwin::InjectKey(VK_DOWN); }, [] { qvwin::InjectKey(VK_DOWN); },
                 [] { qvwin::InjectKey(VK_DOWN); }, [] { qvwin::InjectKey(VK_RETURN); }},
                TPM_RETURNCMD),
            2u)
      << "down three times goes to 0, 1, then past the item measured 0 high to 2";

  g_menuCommands.clear();
  EXPECT_TRUE(run({[] { qvwin::InjectClick(300 + 3 + 10, 300 + 3 + 5); }}, 0));
  qvwin::PumpMessages();
  EXPECT_EQ(g_menuCommands, std::vector<WPARAM>{0}) << "choosing the item of id 0 posts WM_COMMAND with id 0";
  EXPECT_TRUE(run({[] { qvwin::InjectKey(VK_ESCAPE); }}, 0));
  qvwin::PumpMessages();
  EXPECT_EQ(g_menuCommands, std::vector<WPARAM>{0}) << "dismissing posts nothing";
  qvwin::SetIdleHook(nullptr);
  DestroyMenu(menu);
  DestroyWindow(owner);
}

}  // namespace


// The menu bar from the keyboard, as on Windows: Alt and a mnemonic open that menu with its
// first item selected, arrows move within it, into a sub-menu and on to the neighbouring
// menus, Enter or an item's mnemonic chooses; F10 or Alt alone select the bar, where Left,
// Right and Down or a mnemonic open a menu; Escape goes back a step. Each case is the keys
// pressed and the command that arrives (0: none).
TEST(X11, MenuBarAnswersTheKeyboard) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetMenuHook(nullptr);
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 101, "&Open...\tCtrl+O");
  AppendMenu(file, MF_STRING, 102, "&Save");
  AppendMenu(file, MF_SEPARATOR, 0, nullptr);
  AppendMenu(file, MF_STRING, 103, "E&xit\tAlt+F4");
  HMENU edit = CreatePopupMenu();
  AppendMenu(edit, MF_STRING, 201, "&Undo");
  AppendMenu(edit, MF_STRING, 202, "&Redo");
  HMENU guides = CreatePopupMenu();
  AppendMenu(guides, MF_STRING, 311, "&Horizon");
  AppendMenu(guides, MF_STRING, 312, "&Ecliptic");
  HMENU view = CreatePopupMenu();
  AppendMenu(view, MF_STRING, 301, "&Stars");
  AppendMenu(view, MF_POPUP, reinterpret_cast<UINT_PTR>(guides), "&Guides");
  HMENU bar = CreateMenu();
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), "&Edit");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
  HWND owner = MakeBarOwner("Keys", 60, 60);
  ASSERT_TRUE(SetMenu(owner, bar));
  HWND field = CreateWindowEx(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, owner, nullptr, nullptr, nullptr);
  SetFocus(field);  // keys go to a control; the menu bar is its top-level window's

  const auto key = [](UINT vk, char ch = 0) { return [vk, ch] { qvwin::InjectKey(vk, ch); }; };
  const auto alt = [](char ch) { return [ch] { AltLetter(ch); }; };
  const auto altAlone = [] {
    qvwin::InjectKeyEvent(VK_MENU, true);
    qvwin::InjectKeyEvent(VK_MENU, false);
  };
  struct Case {
    const char* what;
    std::vector<std::function<void()>> keys;
    UINT command;
  };
  const std::vector<Case> cases = {
      {"Alt+F opens File on Open; Down, Enter", {alt('f'), key(VK_DOWN), key(VK_RETURN)}, 102},
      {"Alt+F, Enter chooses the first item", {alt('f'), key(VK_RETURN)}, 101},
      {"Down passes the separator", {alt('f'), key(VK_DOWN), key(VK_DOWN), key(VK_RETURN)}, 103},
      {"the mnemonic of an item chooses it", {alt('f'), key('X', 'x')}, 103},
      {"Right goes on to Edit, opened on its first item", {alt('f'), key(VK_RIGHT), key(VK_RETURN)}, 201},
      {"Left from File wraps round to View", {alt('f'), key(VK_LEFT), key(VK_RETURN)}, 301},
      {"F10, Right, Right, Down opens View; into Guides",
       {key(VK_F10), key(VK_RIGHT), key(VK_RIGHT), key(VK_DOWN), key(VK_DOWN), key(VK_RIGHT), key(VK_DOWN),
        key(VK_RETURN)},
       312},
      {"Alt alone, then the mnemonics E and R", {altAlone, key('E', 'e'), key('R', 'r')}, 202},
      {"Escape in a menu goes back to the bar, Enter there opens it again",
       {alt('e'), key(VK_ESCAPE), key(VK_RETURN), key(VK_DOWN), key(VK_RETURN)}, 202},
      {"Escape twice leaves without a command", {alt('v'), key(VK_ESCAPE), key(VK_ESCAPE)}, 0},
      {"Alt pressed again leaves the bar", {key(VK_F10), altAlone}, 0},
  };
  std::vector<std::function<void()>> script;
  size_t step = 0;
  int spare = 0;
  qvwin::SetIdleHook([&] {
    if (step < script.size()) {
      script[step++]();
      return true;
    }
    // A script that left a menu open: Escape until it is gone (a fault the checks show).
    if (spare-- > 0) {
      qvwin::InjectKey(VK_ESCAPE);
      return true;
    }
    return false;
  });
  for (const Case& c : cases) {
    g_barCommands.clear();
    script = c.keys;
    step = 1;
    spare = 4;
    script[0]();
    PumpUntil([&] { return step == script.size() && FindWindow("#32768", nullptr) == nullptr; }, 2000);
    qvwin::PumpMessages();
    std::vector<WPARAM> expected;
    if (c.command) expected.push_back(c.command);
    EXPECT_EQ(g_barCommands, expected) << c.what;
    EXPECT_EQ(step, script.size()) << c.what << ": every key was taken by the menus";
  }
  qvwin::SetIdleHook(nullptr);
  EXPECT_EQ(FindWindow("#32768", nullptr), nullptr) << "no menu window is left";
  DestroyWindow(owner);
  DestroyMenu(bar);  // with its pop-ups
  qvwin::PumpMessages();
}

// The window manager's close button (WM_DELETE_WINDOW) and Alt+F4 both reach the window as
// WM_CLOSE; every top-level window carries WM_CLASS ("quorvane", "Quorvane") and the
// process id, by which task bars group the windows and desktop files match them.

namespace {

// The screen rectangles of the pop-up menu windows, the top level first (the sub-menu of
// these tests has more items, so it is the taller).
std::vector<RECT> MenuWindowRects() {
  std::vector<RECT> out;
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
    char cls[16] = {};
    GetClassName(w, cls, sizeof cls);
    RECT r;
    if (std::string(cls) == "#32768" && IsWindowVisible(w) && GetWindowRect(w, &r)) out.push_back(r);
  }
  std::sort(out.begin(), out.end(), [](const RECT& a, const RECT& b) { return a.bottom - a.top < b.bottom - b.top; });
  return out;
}

// Saves what the server shows in r (screen coordinates) as a PNG.
bool SaveScreenPng(Display* d, RECT r, const std::string& path) {
  const int w = static_cast<int>(r.right - r.left), h = static_cast<int>(r.bottom - r.top);
  XSync(d, False);
  XImage* img = XGetImage(d, DefaultRootWindow(d), static_cast<int>(r.left), static_cast<int>(r.top),
                          static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!img) return false;
  cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  unsigned char* data = cairo_image_surface_get_data(shot);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t p = static_cast<uint32_t>(XGetPixel(img, x, y) & 0xFFFFFF);
      std::memcpy(data + y * cairo_image_surface_get_stride(shot) + x * 4, &p, 4);
    }
  cairo_surface_mark_dirty(shot);
  const bool ok = cairo_surface_write_to_png(shot, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(shot);
  XDestroyImage(img);
  return ok;
}

}  // namespace

// A sub-menu opens as on Windows: to the right of its parent, to the left when it does not
// fit on the right; level with its item, upward to end at the item's bottom when it does
// not fit below. Where it can fit on neither side it covers the pointer, and the release
// of the click on "Planets" that opened it chooses nothing; moving on to "Venus" and
// clicking does. The pointer is moved through the X server (XTest), then clicks are
// injected; each menu is tracked at a screen edge.
TEST(X11, SubmenusOpenWhereTheyFitAndTheOpeningClickChoosesNothing) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server (DISPLAY is not set)";
  ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
  qvwin::SetMenuHook(nullptr);
  Display* d = XOpenDisplay(nullptr);
  ASSERT_NE(d, nullptr);
  HWND owner = MakeBarOwner("Submenus", 60, 60);
  const SIZE screen = qvwin::ScreenSize();
  const std::string wide(110, 'w');  // items wider than half the screen
  struct Case {
    const char* what;
    bool wide;     // both levels wider than half the screen: the sub-menu fits on no side
    int x, y;      // where the menu is tracked
    UINT chosen;   // the command the script ends with (0: dismissed)
    const char* png;
  } cases[] = {
      {"at the right edge", false, static_cast<int>(screen.cx) - 120, 200, 0, "submenu_right_edge.png"},
      {"at the bottom edge", false, 200, static_cast<int>(screen.cy) - 60, 0, "submenu_bottom_edge.png"},
      {"fitting on neither side", true, 340, 300, 32, nullptr},
  };
  for (const Case& c : cases) {
    HMENU planets = CreatePopupMenu();
    for (UINT id : {31u, 32u, 33u, 34u}) {
      static const char* names[] = {"Mercury", "Venus", "Earth", "Mars"};
      AppendMenu(planets, MF_STRING, id, (names[id - 31] + (c.wide ? " " + wide : std::string())).c_str());
    }
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 30, c.wide ? ("Sun " + wide).c_str() : "Sun");
    AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(planets), "Planets");

    std::vector<RECT> seen;  // the menu windows once the sub-menu is open
    POINT over{};            // the pointer on "Planets"
    // Each idle time plays the step at hand; a step that returns false is played again.
    std::vector<std::function<bool()>> script = {
        [&] {
          const RECT top = MenuWindowRects().at(0);
          const int itemHeight = static_cast<int>(top.bottom - top.top - 6) / 2;
          over = POINT{top.left + 20, top.top + 3 + itemHeight + itemHeight / 2};
          XTestFakeMotionEvent(d, -1, static_cast<int>(over.x), static_cast<int>(over.y), CurrentTime);
          XFlush(d);
          return true;
        },
        [&] {
          Sleep(5);
          if (MenuWindowRects().size() != 2) return false;
          seen = MenuWindowRects();
          if (c.png) {
            RECT all, shown;
            UnionRect(&all, &seen[0], &seen[1]);
            InflateRect(&all, 8, 8);
            const RECT whole{0, 0, screen.cx, screen.cy};
            IntersectRect(&shown, &all, &whole);
            EXPECT_TRUE(SaveScreenPng(d, shown, std::string(QUORVANE_TEST_BINARY_DIR) + "/" + c.png));
          }
          return true;
        },
        [&] {
          qvwin::InjectClick(static_cast<int>(over.x), static_cast<int>(over.y));
          return true;
        },
    };
    POINT venus{};
    if (c.chosen) {
      script.push_back([&] {
        const int itemHeight = static_cast<int>(seen.at(1).bottom - seen.at(1).top - 6) / 4;
        venus = POINT{over.x, over.y + itemHeight};
        qvwin::InjectMouseMove(static_cast<int>(venus.x), static_cast<int>(venus.y));
        return true;
      });
      script.push_back([&] {
        qvwin::InjectClick(static_cast<int>(venus.x), static_cast<int>(venus.y));
        return true;
      });
    }
    size_t step = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    qvwin::SetIdleHook([&] {
      if (!FindWindow("#32768", nullptr)) return false;
      if (step < script.size() && std::chrono::steady_clock::now() < deadline) {
        if (script[step]()) ++step;
      } else {
        qvwin::InjectKey(VK_ESCAPE);  // a script that did not end the menu (or ran out of time)
      }
      return true;
    });
    const UINT got = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD, c.x, c.y, 0, owner, nullptr));
    qvwin::SetIdleHook(nullptr);
    EXPECT_EQ(got, c.chosen) << c.what << ": the click on \"Planets\" chooses nothing";
    ASSERT_EQ(seen.size(), 2u) << c.what << ": the sub-menu opened";
    const RECT parent = seen[0], sub = seen[1];
    const int itemHeight = static_cast<int>(parent.bottom - parent.top - 6) / 2;
    const RECT item{parent.left + 3, parent.top + 3 + itemHeight, parent.right - 3, parent.top + 3 + 2 * itemHeight};
    if (c.wide) {
      EXPECT_EQ(sub.left, 0) << c.what << ": kept on the screen";
      EXPECT_TRUE(PtInRect(&sub, over)) << c.what << ": the sub-menu covers the pointer";
    } else if (std::string(c.what) == "at the right edge") {
      EXPECT_EQ(sub.right, parent.left) << c.what << ": to the left of its parent";
      EXPECT_EQ(sub.top, item.top - 3) << c.what << ": level with its item";
    } else {
      EXPECT_EQ(sub.left, parent.right) << c.what << ": to the right of its parent";
      EXPECT_EQ(sub.bottom, item.bottom + 3) << c.what << ": upward, ending at its item's bottom";
      EXPECT_LE(sub.bottom, screen.cy);
    }
    DestroyMenu(menu);
  }
  XCloseDisplay(d);
  DestroyWindow(owner);
  qvwin::PumpMessages();
}
