// Menu bars: their items laid out and painted in the window's non-client area, a press
// on an item opening its pop-up, and the keyboard's way through the bar (Alt, F10 and the
// mnemonics), Left and Right going on to the neighbouring pop-ups.
#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "menu_internal.h"

using namespace qvwin::menus;

namespace qvwin::detail {

namespace {

// Items of a window's menu bar, in window coordinates.
std::vector<RECT> MenuBarItems(Window* w) {
  std::vector<RECT> out;
  HMENU menu = w->parent ? nullptr : Live(w->menu);
  if (!menu) return out;
  RECT c = ClientRectInWindow(w);
  LONG top = c.top - GetSystemMetrics(SM_CYMENU), bottom = c.top;
  HDC dc = qvwin::CreateImageDC(4, 4);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  LONG x = c.left + 2;
  for (const auto& it : menu->items) {
    RECT r{0, 0, 1000, 0};
    DrawText(dc, it.text.c_str(), static_cast<int>(it.text.size()), &r, DT_CALCRECT | DT_SINGLELINE);
    LONG width = (it.flags & MF_SEPARATOR) ? 8 : r.right + 16;
    out.push_back(RECT{x, top, x + width, bottom});
    x += width;
  }
  SelectObject(dc, old);
  DeleteDC(dc);
  return out;
}

}  // namespace

int MenuBarItemAt(Window* w, POINT p) {
  HMENU menu = w->parent ? nullptr : Live(w->menu);
  if (!menu) return -2;
  RECT c = ClientRectInWindow(w);
  if (p.y >= c.top || p.y < c.top - GetSystemMetrics(SM_CYMENU)) return -2;
  auto items = MenuBarItems(w);
  for (size_t i = 0; i < items.size(); ++i)
    if (PtInRect(&items[i], p)) return static_cast<int>(i);
  return -1;
}

void PaintMenuBar(HWND hwnd, HDC dc) {
  Window* w = Get(hwnd);
  HMENU menu = w && !w->parent ? Live(w->menu) : nullptr;
  if (!menu) return;
  RECT c = ClientRectInWindow(w);
  RECT bar{c.left, c.top - GetSystemMetrics(SM_CYMENU), c.right, c.top};
  FillRect(dc, &bar, GetSysColorBrush(COLOR_MENU));
  auto items = MenuBarItems(w);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < items.size(); ++i) {
    const auto& it = menu->items[i];
    if (it.flags & MF_SEPARATOR) continue;
    RECT r = items[i];
    bool hot = M().barWindow == hwnd && M().barHot == static_cast<int>(i);
    if (hot) DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
    bool grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    SetTextColor(dc, GetSysColor(grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT));
    DrawText(dc, it.text.c_str(), static_cast<int>(it.text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
  }
  SelectObject(dc, old);
}

namespace {

bool BarItemUsable(const HMENU__::Item& it) { return !(it.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)); }

// The usable bar item step places from index (wrapping), or index when there is none.
int NextBarItem(HMENU menu, int index, int step) {
  const int n = static_cast<int>(menu->items.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((index + step * k) % n + n) % n;
    if (BarItemUsable(menu->items[static_cast<size_t>(i)])) return i;
  }
  return index;
}

enum class BarEnd { closed, escaped };

// Opens the pop-up of bar item index below it; Left and Right in it go on to the
// neighbouring items' pop-ups. An item without a pop-up is a command at once. Returned:
// whether the last pop-up was left with Escape (the bar keeps the keyboard then); index
// is left on the last item opened.
BarEnd RunBarMenus(HWND hwnd, HMENU menu, int& index, bool byKeyboard) {
  for (int guard = 0; guard < 1000; ++guard) {
    Window* w = Get(hwnd);
    if (!w || !Live(menu) || index < 0 || index >= static_cast<int>(menu->items.size())) return BarEnd::closed;
    const auto& it = menu->items[static_cast<size_t>(index)];
    if (!BarItemUsable(it)) return BarEnd::closed;
    if (!(it.flags & MF_POPUP)) {
      PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(it.id, 0), 0);
      return BarEnd::closed;
    }
    RECT wr;
    GetWindowRect(hwnd, &wr);
    const RECT r = MenuBarItems(w)[static_cast<size_t>(index)];
    M().barWindow = hwnd;
    M().barHot = index;
    M().barMove = 0;
    M().barEscaped = false;
    M().selectFirst = byKeyboard;
    DrawMenuBar(hwnd);
    TrackPopupMenu(it.submenu, TPM_LEFTALIGN | TPM_TOPALIGN, static_cast<int>(wr.left + r.left),
                   static_cast<int>(wr.top + r.bottom), 0, hwnd, nullptr);
    M().selectFirst = false;
    M().barWindow = nullptr;
    M().barHot = -1;
    if (!IsWindow(hwnd)) return BarEnd::closed;
    DrawMenuBar(hwnd);
    if (M().barEscaped) return BarEnd::escaped;
    if (M().barMove == 0) return BarEnd::closed;
    index = NextBarItem(menu, index, M().barMove);
    byKeyboard = true;
  }
  return BarEnd::closed;
}

// The bar item whose mnemonic ch is, or -1.
int BarMnemonic(HMENU menu, char ch) {
  const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  for (size_t i = 0; i < menu->items.size(); ++i)
    if (BarItemUsable(menu->items[i]) && Mnemonic(menu->items[i].text) == key) return static_cast<int>(i);
  return -1;
}

// The menu bar holding the keyboard (Alt or F10 pressed alone): Left and Right move along
// it, Down, Up and Enter open the selected item's pop-up, a mnemonic opens its item, and
// Escape, Alt, F10 or a press of the mouse leave it. hot: the item selected first (-1: the
// first usable one).
void RunMenuBarKeys(HWND hwnd, HMENU menu, int hot) {
  if (hot < 0) hot = NextBarItem(menu, -1, 1);
  if (hot < 0 || !BarItemUsable(menu->items[static_cast<size_t>(hot)])) return;
  bool done = false, altDown = false;
  int open = -1;  // an item to open, from the keys
  auto take = [&](MSG& m) {
    if (done) return false;
    switch (m.message) {
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN:
        switch (m.wParam) {
          case VK_LEFT: hot = NextBarItem(menu, hot, -1); break;
          case VK_RIGHT: hot = NextBarItem(menu, hot, 1); break;
          case VK_DOWN:
          case VK_UP:
          case VK_RETURN: open = hot; break;
          case VK_ESCAPE:
          case VK_F10: done = true; break;
          case VK_MENU: altDown = true; break;  // left when Alt comes up
        }
        break;
      case WM_CHAR:
      case WM_SYSCHAR: {
        const int i = BarMnemonic(menu, static_cast<char>(m.wParam));
        if (i >= 0) open = hot = i;
        break;
      }
      case WM_KEYUP:
      case WM_SYSKEYUP:
        if (m.wParam == VK_MENU && altDown) done = true;
        break;
      case WM_LBUTTONDOWN:
      case WM_RBUTTONDOWN:
      case WM_MBUTTONDOWN:
      case WM_NCLBUTTONDOWN:
        done = true;
        return false;  // the press goes on where it was made
      default: return false;
    }
    if (done || open >= 0) qvwin::WakeMessageLoop();
    return true;
  };
  qvwin::PushLoopHandler(take);
  while (!done && IsWindow(hwnd) && Live(menu)) {
    if (M().barWindow != hwnd || M().barHot != hot) {
      M().barWindow = hwnd;
      M().barHot = hot;
      DrawMenuBar(hwnd);
    }
    if (open >= 0) {
      hot = std::exchange(open, -1);
      qvwin::PopLoopHandler();
      const BarEnd end = RunBarMenus(hwnd, menu, hot, true);
      qvwin::PushLoopHandler(take);
      if (end != BarEnd::escaped) break;
      continue;
    }
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) TranslateMessage(&msg);
    if (!take(msg)) DispatchMessage(&msg);
  }
  qvwin::PopLoopHandler();
  M().barWindow = nullptr;
  M().barHot = -1;
  if (IsWindow(hwnd)) DrawMenuBar(hwnd);
}

}  // namespace

// A press on a menu bar item: the item's pop-up opens below it (its choice arrives as
// WM_COMMAND); an item without a pop-up is a command at once.
void TrackMenuBar(HWND hwnd, POINT screen) {
  Window* w = Get(hwnd);
  HMENU menu = w && !w->parent ? Live(w->menu) : nullptr;
  if (!menu) return;
  RECT wr;
  GetWindowRect(hwnd, &wr);
  int index = MenuBarItemAt(w, POINT{screen.x - wr.left, screen.y - wr.top});
  if (index < 0 || !BarItemUsable(menu->items[static_cast<size_t>(index)])) return;
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  RunBarMenus(hwnd, menu, index, false);
}

// The keyboard's way into the menu bar (WM_SYSCOMMAND SC_KEYMENU): ch is the mnemonic
// typed with Alt, whose pop-up opens with its first item selected; 0 (Alt alone or F10)
// gives the bar the keyboard. A window without a menu bar uses the bar of its nearest
// enabled owner that has one (the main frame's, for the windows it owns).
void KeyboardMenuBar(HWND hwnd, char ch) {
  Window* w = Get(hwnd);
  while (w && !w->parent && !Live(w->menu) && w->owner) w = Get(w->owner);
  if (!w || w->parent || !Live(w->menu) || (w->style & WS_DISABLED) || !IsVisibleTree(w)) return;
  if (M().barWindow || qvwin::TrackedPopupMenu()) return;  // a menu is already open
  hwnd = w->handle;
  HMENU menu = w->menu;
  SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
  if (!Live(menu) || !IsWindow(hwnd)) return;
  int first = -1;
  if (ch != 0) {
    first = BarMnemonic(menu, ch);
    if (first < 0) {
      MessageBeep(0);
      return;
    }
    if (RunBarMenus(hwnd, menu, first, true) != BarEnd::escaped) return;
  }
  RunMenuBarKeys(hwnd, menu, first);
}

}  // namespace qvwin::detail
