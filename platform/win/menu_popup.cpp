// Pop-up menus on the screen: their levels measured, laid out in columns and painted, the
// keyboard and the pointer through them, sub-menus opened beside their items, and
// TrackPopupMenu, which the menu hook answers instead when one is set.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "menu_internal.h"

using namespace qvwin::menus;

namespace {

constexpr int kBorder = 3;       // frame of a pop-up, each side
constexpr int kGutter = 18;      // left of the text: check marks
constexpr int kArrowSpace = 16;  // right of the text: the sub-menu arrow
constexpr int kSeparator = 8;    // height of a separator
constexpr int kColumnBar = 4;   // room of the dividing line before an MF_MENUBARBREAK column
constexpr LONG kMinWidth = 60;  // least width of a pop-up's items

struct Level {
  HMENU menu;
  HWND hwnd = nullptr;
  std::vector<RECT> rects;  // item rectangles, client coordinates
  int hot = -1;
  // A level opened under the pointer takes no mouse input until the pointer has left the
  // item it opened over: the release of the click that opened a sub-menu over its parent
  // does not choose the item beneath it.
  bool armed = true;
  int openedOver = -1;  // the item under the pointer when the level opened
};

struct Tracker {
  HMENU menu;  // the top level
  HWND owner;
  UINT flags;
  std::vector<Level> levels;
  UINT chosen = 0;
  bool picked = false;  // an item was chosen (its id may be 0)
  bool done = false;
  bool fromBar = false;  // a pop-up of the owner's menu bar: Left and Right reach its neighbours
  bool altDown = false;  // Alt went down in the menu: its release ends the menu mode
  POINT pointer{-1, -1};  // the pointer's last screen point the menu saw
};

Tracker*& Active() {
  static Tracker* t = nullptr;
  return t;
}

bool Selectable(const HMENU__::Item& it) { return !(it.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

// An item laid out with no height (an owner-drawn item measured 0 high) is not there.
bool Shown(const Level& l, size_t i) { return l.rects[i].bottom > l.rects[i].top; }
bool Selectable(const Level& l, size_t i) { return Shown(l, i) && Selectable(l.menu->items[i]); }

std::pair<std::string, std::string> SplitAccelerator(const std::string& text) {
  size_t tab = text.find('\t');
  if (tab == std::string::npos) return {text, std::string()};
  return {text.substr(0, tab), text.substr(tab + 1)};
}

// Item sizes: owner-drawn items are measured by the owner (WM_MEASUREITEM).
SIZE MeasureItem(HWND owner, const HMENU__::Item& it, HDC dc) {
  if (it.flags & MF_SEPARATOR) return SIZE{0, kSeparator};
  if (it.flags & MF_OWNERDRAW) {
    MEASUREITEMSTRUCT mis{ODT_MENU, 0, it.id, 0, 0, it.data};
    SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
    return SIZE{static_cast<LONG>(mis.itemWidth), static_cast<LONG>(mis.itemHeight)};
  }
  auto [label, accel] = SplitAccelerator(it.text);
  RECT r{0, 0, 1000, 0};
  DrawText(dc, label.c_str(), static_cast<int>(label.size()), &r, DT_CALCRECT | DT_SINGLELINE);
  LONG w = kGutter + (r.right - r.left) + kArrowSpace;
  if (!accel.empty()) {
    SIZE a;
    GetTextExtentPoint32(dc, accel.c_str(), static_cast<int>(accel.size()), &a);
    w += a.cx + 16;
  }
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  // The program breaks long menus into columns of VERTRES / (SM_CYMENU - 2) rows: rows one
  // pixel lower than that let such a column fit the screen with the pop-up's borders.
  return SIZE{w, std::max<LONG>(GetSystemMetrics(SM_CYMENU) - 3, tm.tmHeight + 2)};
}

// Lays the items of a level out in columns: an item with MF_MENUBREAK or MF_MENUBARBREAK
// starts a new one, and a column ends at the bottom of the screen (pop-ups do not scroll,
// so what lies below is cut). Every item of a column is as wide as the widest. Returned:
// the size of the whole pop-up's client area, borders included.
SIZE LayOut(Level& level, const std::vector<SIZE>& sizes) {
  const LONG screenBottom = qvwin::ScreenSize().cy - kBorder;
  LONG x = kBorder, top = kBorder, bottom = kBorder;
  size_t first = 0;  // first item of the current column
  LONG columnWidth = 0;
  auto closeColumn = [&](size_t end) {
    for (size_t k = first; k < end; ++k) {
      level.rects[k].left = x;
      level.rects[k].right = x + columnWidth;
    }
    x += columnWidth;
  };
  level.rects.assign(sizes.size(), RECT{});
  for (size_t i = 0; i < sizes.size(); ++i) {
    const UINT flags = level.menu->items[i].flags;
    if (i > first && (flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
      closeColumn(i);
      if (flags & MF_MENUBARBREAK) x += kColumnBar;
      first = i;
      columnWidth = 0;
      top = kBorder;
    }
    const LONG height = std::max<LONG>(0, sizes[i].cy);
    if (top + height > screenBottom) {  // cut: the item is not shown
      level.rects[i] = RECT{0, top, 0, top};
      continue;
    }
    level.rects[i] = RECT{0, top, 0, top + height};
    top += height;
    bottom = std::max(bottom, top);
    if (height > 0) columnWidth = std::max(columnWidth, sizes[i].cx);
  }
  // A narrow pop-up is widened to the least width through its last column.
  columnWidth = std::max(columnWidth, kMinWidth - (x - kBorder));
  closeColumn(sizes.size());
  return SIZE{x + kBorder, bottom + kBorder};
}

// A level of menu laid out, with no window yet; size is its window's size.
Level MeasureLevel(Tracker& t, HMENU menu, SIZE& size) {
  Level level;
  level.menu = menu;
  HDC dc = qvwin::CreateImageDC(4, 4);
  HGDIOBJ old = SelectObject(dc, MenuFont());
  std::vector<SIZE> sizes;
  for (const auto& it : menu->items) sizes.push_back(MeasureItem(t.owner, it, dc));
  SelectObject(dc, old);
  DeleteDC(dc);
  size = LayOut(level, sizes);
  return level;
}

// Creates the window of a laid-out level with its top left at (x, y), moved onto the
// screen where it would leave it.
void ShowLevel(Tracker& t, Level level, SIZE size, int x, int y) {
  const int w = static_cast<int>(size.cx), h = static_cast<int>(size.cy);
  const SIZE screen = qvwin::ScreenSize();
  x = std::clamp(x, 0, std::max(0, static_cast<int>(screen.cx) - w));
  y = std::clamp(y, 0, std::max(0, static_cast<int>(screen.cy) - h));
  level.hwnd = CreateWindowEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y, w, h, nullptr, nullptr,
                              nullptr, nullptr);
  t.levels.push_back(level);
  ShowWindow(level.hwnd, SW_SHOWNA);
  UpdateWindow(level.hwnd);
}

// Creates the window of a level at a screen point (x, y is the corner given by flags).
void OpenLevel(Tracker& t, HMENU menu, int x, int y, UINT flags) {
  SIZE size;
  Level level = MeasureLevel(t, menu, size);
  const int w = static_cast<int>(size.cx), h = static_cast<int>(size.cy);
  if (flags & TPM_RIGHTALIGN) x -= w;
  else if (flags & TPM_CENTERALIGN) x -= w / 2;
  if (flags & TPM_BOTTOMALIGN) y -= h;
  else if (flags & TPM_VCENTERALIGN) y -= h / 2;
  ShowLevel(t, std::move(level), size, x, y);
}

void CloseLevelsAfter(Tracker& t, size_t keep) {
  while (t.levels.size() > keep) {
    DestroyWindow(t.levels.back().hwnd);
    t.levels.pop_back();
  }
}

void SetHot(Tracker& t, size_t li, int hot) {
  Level& l = t.levels[li];
  if (l.hot == hot) return;
  l.hot = hot;
  InvalidateRect(l.hwnd, nullptr, FALSE);
  if (hot >= 0) {
    const auto& it = l.menu->items[static_cast<size_t>(hot)];
    UINT id = (it.flags & MF_POPUP) ? static_cast<UINT>(hot) : it.id;
    SendMessage(t.owner, WM_MENUSELECT, MAKEWPARAM(id, it.flags & 0xFFFF), reinterpret_cast<LPARAM>(l.menu));
  }
}

// Where a sub-menu of size opens beside item (the parent's item rectangle) of a parent
// level whose window is parent, all in screen coordinates, as Windows places it: to the
// right of the parent, or to its left when it does not fit on the right; level with the
// item, or upward to end at the item's bottom when it does not fit below (at the screen's
// bottom when it does not fit that way either).
POINT SubmenuPlace(const RECT& parent, const RECT& item, SIZE size, SIZE screen) {
  POINT p{parent.right, item.top - kBorder};
  if (p.x + size.cx > screen.cx) p.x = parent.left - size.cx;
  if (p.y + size.cy > screen.cy) {
    p.y = item.bottom + kBorder - size.cy;
    if (p.y < 0) p.y = screen.cy - size.cy;
  }
  return p;
}

// Opens the sub-menu of the hot item of level li beside it (SubmenuPlace).
void OpenSubmenu(Tracker& t, size_t li) {
  Level& l = t.levels[li];
  if (l.hot < 0) return;
  const auto& it = l.menu->items[static_cast<size_t>(l.hot)];
  if (!(it.flags & MF_POPUP) || !Live(it.submenu) || !Selectable(l, static_cast<size_t>(l.hot))) return;
  if (t.levels.size() > li + 1 && t.levels[li + 1].menu == it.submenu) return;
  CloseLevelsAfter(t, li + 1);
  HMENU submenu = it.submenu;
  SendMessage(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(submenu), MAKELPARAM(l.hot, 0));
  RECT parent, item = t.levels[li].rects[static_cast<size_t>(t.levels[li].hot)];
  GetWindowRect(t.levels[li].hwnd, &parent);
  OffsetRect(&item, parent.left, parent.top);
  SIZE size;
  Level level = MeasureLevel(t, submenu, size);
  const POINT at = SubmenuPlace(parent, item, size, qvwin::ScreenSize());
  ShowLevel(t, std::move(level), size, static_cast<int>(at.x), static_cast<int>(at.y));
  // Opened under the pointer: not armed until the pointer moves off that item.
  Level& opened = t.levels.back();
  RECT wr;
  GetWindowRect(opened.hwnd, &wr);
  if (PtInRect(&wr, t.pointer)) {
    POINT c = t.pointer;
    ScreenToClient(opened.hwnd, &c);
    opened.armed = false;
    for (size_t i = 0; i < opened.rects.size(); ++i)
      if (Shown(opened, i) && PtInRect(&opened.rects[i], c)) opened.openedOver = static_cast<int>(i);
  }
}

// Level and item under a screen point, deepest level first; level -1 when outside.
std::pair<int, int> HitTest(Tracker& t, POINT screen) {
  for (int li = static_cast<int>(t.levels.size()) - 1; li >= 0; --li) {
    Level& l = t.levels[static_cast<size_t>(li)];
    RECT wr;
    GetWindowRect(l.hwnd, &wr);
    if (!PtInRect(&wr, screen)) continue;
    POINT c = screen;
    ScreenToClient(l.hwnd, &c);
    for (size_t i = 0; i < l.rects.size(); ++i)
      if (Shown(l, i) && PtInRect(&l.rects[i], c)) return {li, static_cast<int>(i)};
    return {li, -1};
  }
  return {-1, -1};
}

void Choose(Tracker& t, size_t li, int index) {
  const auto& it = t.levels[li].menu->items[static_cast<size_t>(index)];
  if (!Selectable(t.levels[li], static_cast<size_t>(index))) return;
  if (it.flags & MF_POPUP) {
    OpenSubmenu(t, li);
    return;
  }
  t.chosen = it.id;
  t.picked = true;
  t.done = true;
}

void MoveHot(Tracker& t, int step) {
  Level& l = t.levels.back();
  int n = static_cast<int>(l.menu->items.size());
  if (n == 0) return;
  // With nothing selected, Down starts at the first item and Up at the last.
  int i = l.hot >= 0 ? l.hot : (step > 0 ? -1 : n);
  for (int k = 0; k < n; ++k) {
    i = (i + step + n) % n;
    if (Shown(l, static_cast<size_t>(i)) && !(l.menu->items[static_cast<size_t>(i)].flags & MF_SEPARATOR)) {
      SetHot(t, t.levels.size() - 1, i);
      return;
    }
  }
}

// Opens the hot item's sub-menu from the keyboard: with its first item selected.
void OpenSubmenuByKey(Tracker& t, size_t li) {
  const size_t before = t.levels.size();
  OpenSubmenu(t, li);
  if (t.levels.size() > before) MoveHot(t, 1);
}

void OnKey(Tracker& t, UINT vk) {
  size_t deepest = t.levels.size() - 1;
  Level& l = t.levels.back();
  const bool hotOpens =
      l.hot >= 0 && (l.menu->items[static_cast<size_t>(l.hot)].flags & MF_POPUP) && Selectable(l, static_cast<size_t>(l.hot));
  switch (vk) {
    case VK_ESCAPE:
      if (deepest == 0) {
        t.done = true;
        M().barEscaped = t.fromBar;
      } else {
        CloseLevelsAfter(t, deepest);
      }
      break;
    case VK_MENU: t.altDown = true; break;  // the menu mode ends when Alt comes up
    case VK_F10: t.done = true; break;
    case VK_LEFT:
      if (deepest > 0) {
        CloseLevelsAfter(t, deepest);
      } else if (t.fromBar) {
        M().barMove = -1;
        t.done = true;
      }
      break;
    case VK_UP: MoveHot(t, -1); break;
    case VK_DOWN: MoveHot(t, 1); break;
    case VK_RIGHT:
      if (hotOpens) {
        OpenSubmenuByKey(t, deepest);
      } else if (t.fromBar) {
        M().barMove = 1;
        t.done = true;
      }
      break;
    case VK_RETURN:
    case VK_SPACE:
      if (hotOpens)
        OpenSubmenuByKey(t, deepest);
      else if (l.hot >= 0)
        Choose(t, deepest, l.hot);
      break;
  }
}

// A character typed in an open menu: the item of the deepest level whose mnemonic it is is
// chosen (its sub-menu opened); with several such items the selection moves to the next.
void OnMnemonic(Tracker& t, char ch) {
  const char key = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  size_t deepest = t.levels.size() - 1;
  Level& l = t.levels.back();
  std::vector<int> matches;
  for (size_t i = 0; i < l.menu->items.size(); ++i)
    if (Selectable(l, i) && !(l.menu->items[i].flags & MF_OWNERDRAW) && Mnemonic(l.menu->items[i].text) == key)
      matches.push_back(static_cast<int>(i));
  if (matches.empty()) return;
  if (matches.size() > 1) {
    auto next = std::upper_bound(matches.begin(), matches.end(), l.hot);
    SetHot(t, deepest, next == matches.end() ? matches.front() : *next);
    return;
  }
  SetHot(t, deepest, matches.front());
  if (l.menu->items[static_cast<size_t>(matches.front())].flags & MF_POPUP)
    OpenSubmenuByKey(t, deepest);
  else
    Choose(t, deepest, matches.front());
}

void OnMouse(Tracker& t, const MSG& msg) {
  POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
  ClientToScreen(msg.hwnd, &p);
  t.pointer = p;
  auto [li, index] = HitTest(t, p);
  bool up = msg.message == WM_LBUTTONUP || (msg.message == WM_RBUTTONUP && (t.flags & TPM_RIGHTBUTTON));
  bool down = msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN;
  if (li < 0) {
    if (down) t.done = true;  // a press outside dismisses the menu
    return;
  }
  size_t level = static_cast<size_t>(li);
  for (size_t k = 0; k < t.levels.size(); ++k)
    if (k != level || index != t.levels[k].openedOver) t.levels[k].armed = true;
  if (!t.levels[level].armed) return;
  if (msg.message == WM_MOUSEMOVE && index >= 0) {
    SetHot(t, level, index);
    CloseLevelsAfter(t, (t.levels[level].menu->items[static_cast<size_t>(index)].flags & MF_POPUP) ? level + 2 : level + 1);
    OpenSubmenu(t, level);
  }
  if (up && index >= 0) {
    SetHot(t, level, index);
    Choose(t, level, index);
  }
}

void PaintLevel(HWND hwnd, HDC dc) {
  Tracker* t = Active();
  if (!t) return;
  auto lit = std::find_if(t->levels.begin(), t->levels.end(), [hwnd](const Level& l) { return l.hwnd == hwnd; });
  if (lit == t->levels.end()) return;
  const Level& l = *lit;
  RECT c;
  GetClientRect(hwnd, &c);
  FillRect(dc, &c, GetSysColorBrush(COLOR_MENU));
  DrawEdge(dc, &c, EDGE_RAISED, BF_RECT);
  HGDIOBJ oldFont = SelectObject(dc, MenuFont());
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < l.rects.size(); ++i) {
    const auto& it = l.menu->items[i];
    RECT r = l.rects[i];
    if (i > 0 && (it.flags & MF_MENUBARBREAK) && r.left > kBorder) {
      RECT line{r.left - kColumnBar / 2 - 1, kBorder, r.left - kColumnBar / 2 + 1, c.bottom - kBorder};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
    }
    if (!Shown(l, i)) continue;
    bool hot = static_cast<int>(i) == l.hot && !(it.flags & MF_SEPARATOR);
    bool grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (it.flags & MF_OWNERDRAW) {
      DRAWITEMSTRUCT dis{ODT_MENU, 0, it.id, ODA_DRAWENTIRE,
                         (hot ? ODS_SELECTED : 0u) | (grayed ? ODS_GRAYED : 0u) | ((it.flags & MF_CHECKED) ? ODS_CHECKED : 0u),
                         reinterpret_cast<HWND>(l.menu), dc, r, it.data};
      SendMessage(t->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (it.flags & MF_SEPARATOR) {
      RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
      DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
      continue;
    }
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    COLORREF text = grayed ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, text);
    if (it.flags & MF_CHECKED) {
      HPEN pen = CreatePen(PS_SOLID, 1, text);
      HGDIOBJ old = SelectObject(dc, pen);
      int x = static_cast<int>(r.left) + 5, y = static_cast<int>((r.top + r.bottom) / 2);
      for (int k = 0; k < 2; ++k) {
        MoveToEx(dc, x, y - 1 + k, nullptr);
        LineTo(dc, x + 2, y + 1 + k);
        LineTo(dc, x + 7, y - 4 + k);
      }
      SelectObject(dc, old);
      DeleteObject(pen);
    }
    auto [label, accel] = SplitAccelerator(it.text);
    RECT tr{r.left + kGutter, r.top, r.right - kArrowSpace, r.bottom};
    DrawText(dc, label.c_str(), static_cast<int>(label.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (!accel.empty()) DrawText(dc, accel.c_str(), static_cast<int>(accel.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (it.flags & MF_POPUP) {
      HBRUSH b = CreateSolidBrush(text);
      HGDIOBJ ob = SelectObject(dc, b);
      HGDIOBJ op = SelectObject(dc, GetStockObject(NULL_PEN));
      int ax = static_cast<int>(r.right) - 10, ay = static_cast<int>((r.top + r.bottom) / 2);
      POINT tri[3] = {{ax, ay - 4}, {ax + 4, ay}, {ax, ay + 4}};
      Polygon(dc, tri, 3);
      SelectObject(dc, ob);
      SelectObject(dc, op);
      DeleteObject(b);
    }
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK MenuWindowProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      PaintLevel(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

// A key that a pop-up opened by the mouse has no use for: one pressed with Control (a
// command's accelerator), or Left and Right where no sub-menu opens or closes. Such a key
// ends the menu and reaches the window, as it would have without the menu (the menu of
// the objects under a click is in the way of no key of the sky window).
bool KeyForTheWindow(const Tracker& t, const MSG& m) {
  if (t.fromBar || (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN)) return false;
  const UINT vk = static_cast<UINT>(m.wParam);
  if (vk == VK_CONTROL || vk == VK_SHIFT || vk == VK_MENU) return false;
  if (GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) return true;
  if (vk != VK_LEFT && vk != VK_RIGHT) return false;
  const Level& l = t.levels.back();
  const bool opens = vk == VK_RIGHT && l.hot >= 0 && (l.menu->items[static_cast<size_t>(l.hot)].flags & MF_POPUP);
  return t.levels.size() == 1 && !opens;
}

// Shows the menu and follows the mouse and the keys until an item is chosen or the menu
// is dismissed; returns the chosen command id, or no value.
std::optional<UINT> Track(HMENU menu, UINT flags, int x, int y, HWND owner) {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = MenuWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "#32768";
    registered = RegisterClass(&wc) != 0;
  }
  if (Active()) return std::nullopt;  // one menu at a time
  Tracker t{menu, owner, flags, {}};
  GetCursorPos(&t.pointer);
  t.fromBar = M().barWindow == owner && M().barWindow;
  Active() = &t;
  OpenLevel(t, menu, x, y, flags);
  if (std::exchange(M().selectFirst, false)) MoveHot(t, 1);
  HWND anchor = t.levels.front().hwnd;
  SetCapture(anchor);
  // The menu takes the mouse and the keys itself; true when it took the message. A pump
  // running inside the loop hands them over the same way.
  auto take = [&t](MSG& m) {
    if (t.done) return false;
    switch (m.message) {
      case WM_MOUSEMOVE:
      case WM_LBUTTONDOWN:
      case WM_LBUTTONUP:
      case WM_RBUTTONDOWN:
      case WM_RBUTTONUP:
      case WM_LBUTTONDBLCLK:
        OnMouse(t, m);
        break;
      case WM_KEYDOWN:
      case WM_SYSKEYDOWN: OnKey(t, static_cast<UINT>(m.wParam)); break;
      case WM_CHAR:
      case WM_SYSCHAR: OnMnemonic(t, static_cast<char>(m.wParam)); break;
      case WM_KEYUP:
      case WM_SYSKEYUP:
        if (m.wParam == VK_MENU && t.altDown) t.done = true;
        break;
      case WM_MOUSEWHEEL: break;
      default: return false;
    }
    if (t.done) qvwin::WakeMessageLoop();
    return true;
  };
  qvwin::PushLoopHandler(take);
  MSG msg;
  while (!t.done && IsWindow(anchor) && IsWindow(owner)) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (KeyForTheWindow(t, msg)) {
      // The menu ends, and the key goes back to the queue for the window (and the
      // program's accelerators) as if the menu had not been there.
      t.done = true;
      PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
      break;
    }
    // Keys make their characters (the mnemonics) before the menu takes them.
    if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) TranslateMessage(&msg);
    if (!take(msg)) DispatchMessage(&msg);
    if (GetCapture() != anchor && !t.done && IsWindow(anchor)) t.done = true;  // capture taken away
  }
  qvwin::PopLoopHandler();
  if (GetCapture() == anchor) ReleaseCapture();
  CloseLevelsAfter(t, 0);
  Active() = nullptr;
  if (IsWindow(owner)) SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
  if (!t.picked) return std::nullopt;
  return t.chosen;
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!Live(menu) || !IsWindow(owner)) return FALSE;
  SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
  SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  std::optional<UINT> chosen;
  if (M().hook)
    chosen = M().hook(menu, x, y);
  else if (qvwin::CurrentDisplay() == qvwin::Display::x11)
    chosen = Track(menu, flags, x, y, owner);
  // Only an enabled item of the menu (or of its pop-ups) can be chosen.
  HMENU__::Item* it = chosen ? FindItem(menu, *chosen, MF_BYCOMMAND) : nullptr;
  if (!it || (it->flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR))) chosen.reset();
  if (IsWindow(owner)) SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen.value_or(0));
  if (chosen && !(flags & TPM_NONOTIFY) && IsWindow(owner)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(*chosen, 0), 0);
  return TRUE;
}

namespace qvwin::detail {
bool TrackedMenuWindow(HWND h) {
  if (!h || !Active()) return false;
  for (const Level& l : Active()->levels)
    if (l.hwnd == h) return true;
  return false;
}
}  // namespace qvwin::detail

namespace qvwin {
HMENU TrackedPopupMenu() { return Active() ? Active()->menu : nullptr; }
BOOL PopupMenusScroll() { return FALSE; }
}  // namespace qvwin
