// Common controls: the progress bar ("msctls_progress32") and the tab control
// ("SysTabControl32").
#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "internal.h"

namespace qvwin::detail {

namespace {

// ---------------------------------------------------------------- progress bar

struct Progress {
  int low = 0, high = 100, pos = 0, step = 10;
  // CLR_DEFAULT is resolved when painting, so a bar without colours of its own follows the system
  // colours.
  COLORREF bar = CLR_DEFAULT, back = CLR_DEFAULT;
};

// The state of each bar by window: WM_CREATE sets it up and WM_NCDESTROY removes it. Looking up a
// handle that has no entry creates one with the defaults.
std::unordered_map<HWND, Progress>& Bars() {
  static std::unordered_map<HWND, Progress> m;
  return m;
}

// Paints the whole client area, background included, which is why ProgressProc can answer
// WM_ERASEBKGND without erasing.
void PaintProgress(HWND h, HDC dc) {
  Progress& p = Bars()[h];
  DWORD style = static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE));
  RECT c;
  GetClientRect(h, &c);
  HBRUSH back = CreateSolidBrush(p.back == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : p.back);
  FillRect(dc, &c, back);
  DeleteObject(back);
  DrawEdge(dc, &c, BDR_SUNKENOUTER, BF_RECT);
  InflateRect(&c, -2, -2);
  bool vertical = style & PBS_VERTICAL;
  int length = static_cast<int>(vertical ? c.bottom - c.top : c.right - c.left);
  int span = p.high - p.low;
  // The product is taken in 64 bits because a 32-bit range times the length can overflow an int.
  // An empty or reversed range shows no bar.
  int filled = span > 0 ? static_cast<int>(static_cast<long long>(length) * (p.pos - p.low) / span) : 0;
  HBRUSH bar = CreateSolidBrush(p.bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : p.bar);
  // Smooth bars are one block; the others are blocks of two thirds of the thickness with gaps.
  int thickness = static_cast<int>(vertical ? c.right - c.left : c.bottom - c.top);
  // In a client area of 100 by 20 the inside is 96 by 16, so blocks are 10 long with gaps of 2. At
  // position 30 of 0 to 100, 28 pixels are filled: 0 to 10, 12 to 22, and a last block cut to 24
  // to 28. A smooth bar takes one pass, as its block is the full length.
  int block = (style & PBS_SMOOTH) ? length : std::max(2, thickness * 2 / 3);
  int gap = (style & PBS_SMOOTH) ? 0 : 2;
  for (int at = 0; at < filled; at += block + gap) {
    int end = std::min(filled, at + block);
    // A vertical bar grows upward, so its offsets are taken from the bottom.
    RECT r = vertical ? RECT{c.left, c.bottom - end, c.right, c.bottom - at} : RECT{c.left + at, c.top, c.left + end, c.bottom};
    FillRect(dc, &r, bar);
  }
  DeleteObject(bar);
}

// Sets the position for the messages that move the bar, and returns the previous one as their
// answer.
LRESULT SetPos(HWND h, int pos) {
  Progress& p = Bars()[h];
  int old = p.pos;
  // The limits are sorted first because std::clamp requires them in order, and a program may set a
  // low limit above the high one.
  p.pos = std::clamp(pos, std::min(p.low, p.high), std::max(p.low, p.high));
  if (p.pos != old) InvalidateRect(h, nullptr, FALSE);
  return old;
}

LRESULT CALLBACK ProgressProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: Bars()[h] = Progress{}; return 0;
    case WM_NCDESTROY: Bars().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintOrPrintClient(h, msg, wParam, [h](HDC dc) { PaintProgress(h, dc); });
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      Progress& p = Bars()[h];
      // The old range is packed into two 16-bit halves, so limits beyond that are cut: 70000 comes
      // back as 4464. PBM_GETRANGE gives the full values.
      LRESULT old = MAKELRESULT(static_cast<WORD>(p.low), static_cast<WORD>(p.high));
      // PBM_SETRANGE carries both limits as unsigned words in lParam; PBM_SETRANGE32 uses a full
      // parameter for each.
      if (msg == PBM_SETRANGE) {
        p.low = LOWORD(lParam);
        p.high = HIWORD(lParam);
      } else {
        p.low = static_cast<int>(wParam);
        p.high = static_cast<int>(lParam);
      }
      // Brings the old position inside the new range. SetPos redraws just when the position
      // changes, but the filled share depends on the range too, hence the separate InvalidateRect.
      SetPos(h, p.pos);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
    case PBM_GETRANGE: {
      Progress& p = Bars()[h];
      if (lParam) *reinterpret_cast<PBRANGE*>(lParam) = PBRANGE{p.low, p.high};
      // wParam picks the limit returned: nonzero for the low one, zero for the high one.
      return wParam ? p.low : p.high;
    }
    case PBM_SETPOS: return SetPos(h, static_cast<int>(wParam));
    case PBM_DELTAPOS: return SetPos(h, Bars()[h].pos + static_cast<int>(wParam));
    case PBM_GETPOS: return Bars()[h].pos;
    case PBM_SETSTEP: {
      int old = Bars()[h].step;
      Bars()[h].step = static_cast<int>(wParam);
      return old;
    }
    case PBM_STEPIT: {
      Progress& p = Bars()[h];
      int old = p.pos;
      // With range 0 to 100 and step 10, position 95 goes to 105 and wraps to 5, while 90 goes to
      // 100 and stays there. A step longer than the range may still land outside after wrapping;
      // SetPos then clamps it.
      int next = p.pos + p.step;
      // Past the end the bar starts over from the beginning.
      if (next > p.high) next = p.low + (next - p.high);
      // A negative step wraps the other way: 5 with step -10 gives -5, then 95.
      if (next < p.low) next = p.high - (p.low - next);
      SetPos(h, next);
      return old;
    }
    case PBM_SETBARCOLOR:
    case PBM_SETBKCOLOR: {
      Progress& p = Bars()[h];
      // A reference to the chosen field lets both messages share the exchange; the old value may
      // be CLR_DEFAULT.
      COLORREF& c = msg == PBM_SETBARCOLOR ? p.bar : p.back;
      COLORREF old = c;
      c = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, FALSE);
      return old;
    }
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

// ---------------------------------------------------------------- tab control

struct Tab {
  std::string text;
  // The program's own value, stored and handed back without being interpreted.
  LPARAM param = 0;
};

struct Tabs {
  std::vector<Tab> items;
  // Index of the selected tab, -1 when there is none. Inserting and deleting tabs shift it so that
  // the same tab stays selected.
  int cur = -1;
  // Null stands for DEFAULT_GUI_FONT in measuring and painting alike.
  HFONT font = nullptr;
  bool focus = false;
};

std::unordered_map<HWND, Tabs>& AllTabs() {
  static std::unordered_map<HWND, Tabs> m;
  return m;
}

// The y coordinate where the tabs end and the frame begins; painting, tab rectangles and
// TCM_ADJUSTRECT must all use it to agree.
int RowHeight(HWND h) { return ControlFontHeight(h, AllTabs()[h].font, DEFAULT_GUI_FONT) + 8; }

// Lays the tabs out in a single row from their texts. It is computed afresh on each call, so
// painting, clicks and the rectangle and hit-test messages follow changes of text or font without
// a cache.
std::vector<RECT> TabRects(HWND h) {
  Tabs& t = AllTabs()[h];
  std::vector<RECT> out;
  HDC dc = GetDC(h);
  HGDIOBJ old = SelectObject(dc, t.font ? static_cast<HGDIOBJ>(t.font) : GetStockObject(DEFAULT_GUI_FONT));
  int row = RowHeight(h);
  LONG x = 2;
  for (const Tab& tab : t.items) {
    SIZE sz{0, 0};
    GetTextExtentPoint32(dc, tab.text.c_str(), static_cast<int>(tab.text.size()), &sz);
    // Six pixels of room on either side of the text, and at least 40 in all: a text 20 wide gives
    // 40, one 50 wide gives 62.
    LONG w = std::max<LONG>(40, sz.cx + 12);
    out.push_back(RECT{x, 2, x + w, row});
    x += w;
  }
  // The previous font must be back in the DC before it is released.
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return out;
}

// Selects a tab as the user does: TCN_SELCHANGING (the parent may refuse), then TCN_SELCHANGE.
void UserSelect(HWND h, int index) {
  Tabs& t = AllTabs()[h];
  // The range check also stops the arrow keys at both ends, since TabProc passes cur - 1 and cur +
  // 1 unchecked.
  if (index == t.cur || index < 0 || index >= static_cast<int>(t.items.size())) return;
  HWND parent = GetParent(h);
  NMHDR hdr{h, static_cast<UINT_PTR>(GetDlgCtrlID(h)), TCN_SELCHANGING};
  if (parent && SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr))) return;
  // The parent may have destroyed the control while handling the message. WM_NCDESTROY erases the
  // entry and leaves t dangling, so t is not used from here on.
  if (!IsWindow(h)) return;
  AllTabs()[h].cur = index;
  InvalidateRect(h, nullptr, TRUE);
  // Sent after cur is stored, so a parent that asks TCM_GETCURSEL in its handler gets the new tab.
  hdr.code = TCN_SELCHANGE;
  if (parent) SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

void PaintTabs(HWND h, HDC dc) {
  Tabs& t = AllTabs()[h];
  RECT c;
  GetClientRect(h, &c);
  HWND parent = GetParent(h);
  // Asking the parent for its dialog brush lets the strip beside the tabs match the dialog. The
  // brush is not created here, so it is not deleted either.
  HBRUSH brush = parent ? reinterpret_cast<HBRUSH>(SendMessage(parent, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
                                                               reinterpret_cast<LPARAM>(h)))
                        : nullptr;
  FillRect(dc, &c, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  int row = RowHeight(h);
  RECT body{c.left, row, c.right, c.bottom};
  // The frame is drawn before the tabs because the selected one has to paint over its top edge.
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
  HGDIOBJ old = SelectObject(dc, t.font ? static_cast<HGDIOBJ>(t.font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  auto rects = TabRects(h);
  for (size_t i = 0; i < rects.size(); ++i) {
    RECT r = rects[i];
    bool selected = static_cast<int>(i) == t.cur;
    // With a row of 21, a selected tab of 2, 2, 42, 21 grows to 0, 0, 44, 23.
    if (selected) InflateRect(&r, 2, 2), r.bottom = row + 2;  // covers the frame below it
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // The bottom edge is left out so that the tab opens into the page below.
    DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    DrawText(dc, t.items[i].text.c_str(), static_cast<int>(t.items[i].text.size()), &r,
             DT_SINGLELINE | DT_CENTER | DT_VCENTER);
    if (selected && t.focus) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, old);
}

LRESULT CALLBACK TabProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: AllTabs()[h] = Tabs{}; return 0;
    case WM_NCDESTROY: AllTabs().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    // PaintTabs fills the whole client area, so erasing first would just flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintOrPrintClient(h, msg, wParam, [h](HDC dc) { PaintTabs(h, dc); });
    case WM_SETFONT: return SetControlFont(h, AllTabs()[h].font, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(AllTabs()[h].font);
    // Without this answer the dialog's keyboard handling would take the arrow keys to move between
    // controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      AllTabs()[h].focus = msg == WM_SETFOCUS;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    // Handled like a single click, so a quick second click on another tab still selects it.
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // A local copy, which stays valid even if the parent changes the tabs or destroys the
      // control during UserSelect.
      auto rects = TabRects(h);
      for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) {
          if (!(GetWindowLongPtr(h, GWL_STYLE) & TCS_FOCUSNEVER)) SetFocus(h);
          UserSelect(h, static_cast<int>(i));
          break;
        }
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_LEFT) UserSelect(h, AllTabs()[h].cur - 1);
      if (wParam == VK_RIGHT) UserSelect(h, AllTabs()[h].cur + 1);
      return 0;
    case TCM_GETITEMCOUNT: return static_cast<LRESULT>(AllTabs()[h].items.size());
    case TCM_INSERTITEM: {
      Tabs& t = AllTabs()[h];
      auto* item = reinterpret_cast<const TCITEM*>(lParam);
      if (!item) return -1;
      Tab tab;
      if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
      if (item->mask & TCIF_PARAM) tab.param = item->lParam;
      // An index past the end appends: 99 with three tabs becomes 3. The index actually used is
      // returned.
      int index = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(t.items.size()));
      t.items.insert(t.items.begin() + index, tab);
      // A tab inserted at or before the selected one pushes it along: inserting at 0 with cur 1
      // makes cur 2. No notification is sent.
      if (t.cur >= index) ++t.cur;
      if (t.cur < 0) t.cur = 0;  // the first tab is selected
      InvalidateRect(h, nullptr, TRUE);
      return index;
    }
    case TCM_SETITEM:
    case TCM_GETITEM: {
      Tabs& t = AllTabs()[h];
      auto* item = reinterpret_cast<TCITEM*>(lParam);
      int i = static_cast<int>(wParam);
      if (!item || i < 0 || i >= static_cast<int>(t.items.size())) return FALSE;
      Tab& tab = t.items[static_cast<size_t>(i)];
      if (msg == TCM_SETITEM) {
        if ((item->mask & TCIF_TEXT) && item->pszText) tab.text = item->pszText;
        if (item->mask & TCIF_PARAM) tab.param = item->lParam;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      // Copies what fits and leaves room for the NUL: cchTextMax 4 turns "General" into "Gen".
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        size_t n = std::min<size_t>(static_cast<size_t>(item->cchTextMax - 1), tab.text.size());
        std::memcpy(item->pszText, tab.text.data(), n);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_PARAM) item->lParam = tab.param;
      return TRUE;
    }
    case TCM_DELETEITEM: {
      Tabs& t = AllTabs()[h];
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(t.items.size())) return FALSE;
      t.items.erase(t.items.begin() + i);
      // The tab that moves into the gap becomes selected, or the last one if there is none: of
      // three tabs with 2 selected, deleting 2 selects 1. The size is already the reduced one.
      if (t.cur == i) t.cur = t.items.empty() ? -1 : std::min(i, static_cast<int>(t.items.size()) - 1);
      else if (t.cur > i) --t.cur;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TCM_DELETEALLITEMS:
      AllTabs()[h].items.clear();
      AllTabs()[h].cur = -1;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL: return AllTabs()[h].cur;
    // A selection made by the program changes cur directly, without the notifications UserSelect
    // sends, so the parent cannot refuse it.
    case TCM_SETCURSEL:
    case TCM_SETCURFOCUS: {
      Tabs& t = AllTabs()[h];
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(t.items.size())) return -1;
      int old = t.cur;
      t.cur = i;
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case TCM_GETROWCOUNT: return 1;
    case TCM_GETITEMRECT: {
      auto rects = TabRects(h);
      int i = static_cast<int>(wParam);
      if (!lParam || i < 0 || i >= static_cast<int>(rects.size())) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = rects[static_cast<size_t>(i)];
      return TRUE;
    }
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lParam);
      if (!info) return -1;
      // These are the plain rectangles; the two pixels by which a selected tab is drawn larger do
      // not count.
      auto rects = TabRects(h);
      for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], info->pt)) {
          info->flags = TCHT_ONITEM;
          return static_cast<LRESULT>(i);
        }
      info->flags = TCHT_NOWHERE;
      return -1;
    }
    case TCM_ADJUSTRECT: {
      // The display area (inside the frame, below the tabs) from the window rectangle, or
      // back with wParam TRUE.
      auto* r = reinterpret_cast<RECT*>(lParam);
      if (!r) return 0;
      // With a row of 21, the window rectangle 0, 0, 200, 100 gives the display area 2, 23, 198,
      // 98; wParam TRUE undoes exactly these steps.
      int row = RowHeight(h);
      if (wParam) {
        r->left -= 2, r->right += 2, r->top -= row + 2, r->bottom += 2;
      } else {
        r->left += 2, r->right -= 2, r->top += row + 2, r->bottom -= 2;
      }
      return 0;
    }
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace

void RegisterCommonControls() {
  // Both controls lay themselves out from the client size, so the redraw styles repaint them whole
  // on resizing. TabProc relies on CS_DBLCLKS to receive double clicks.
  RegisterControlClass(PROGRESS_CLASS, ProgressProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
  RegisterControlClass(WC_TABCONTROL, TabProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW);
}

}  // namespace qvwin::detail
