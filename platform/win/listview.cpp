// List view control ("SysListView32"): report, list, small and large icon views, its
// columns, items and their states, selection by the pointer and the keyboard, and its
// notifications to the parent. Its pictures come from image lists (imagelist.cpp).
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "internal.h"

namespace qvwin::detail {

namespace {

struct LvItem {
  std::vector<std::string> texts;  // [0] the label, then one per sub-item
  int image = -1;
  LPARAM param = 0;
  UINT state = 0;
};

struct LvColumn {
  std::string text;
  int width = 60;
  int fmt = LVCFMT_LEFT;
};

struct ListView {
  std::vector<LvItem> items;
  std::vector<LvColumn> columns;
  int top = 0;
  int focusItem = -1;
  int anchor = -1;
  DWORD exStyle = 0;
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
  HFONT font = nullptr;
  bool focus = false;
  COLORREF text = CLR_DEFAULT, textBk = CLR_DEFAULT, back = CLR_DEFAULT;
};

std::unordered_map<HWND, ListView>& Views() {
  static std::unordered_map<HWND, ListView> m;
  return m;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }
bool Report(HWND h) { return (StyleOf(h) & LVS_TYPEMASK) == LVS_REPORT; }

int FontHeight(HWND h) { return ControlFontHeight(h, Views()[h].font, DEFAULT_GUI_FONT); }

int HeaderHeight(HWND h) { return Report(h) && !(StyleOf(h) & LVS_NOCOLUMNHEADER) ? FontHeight(h) + 6 : 0; }

int RowHeight(HWND h) {
  ListView& v = Views()[h];
  int image = 0;
  if (v.images[LVSIL_SMALL]) ImageList_GetIconSize(v.images[LVSIL_SMALL], nullptr, &image);
  return std::max(FontHeight(h) + 4, image + 2);
}

int PerPage(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  return std::max(1, static_cast<int>((c.bottom - HeaderHeight(h)) / RowHeight(h)));
}

// The icon and small-icon views lay the items out in a grid of equal cells, left to right
// and then downwards (top alignment); the scroll bar moves it by whole lines of cells. The
// other views have one item a line.
bool Grid(HWND h) {
  const DWORD view = StyleOf(h) & LVS_TYPEMASK;
  return view == LVS_ICON || view == LVS_SMALLICON;
}
bool LargeIcons(HWND h) { return (StyleOf(h) & LVS_TYPEMASK) == LVS_ICON; }

struct GridCells {
  int width = 1, height = 1;  // a cell
  int perLine = 1;            // cells across the client area
  int imageW = 0, imageH = 0;  // the view's images (LVSIL_NORMAL or LVSIL_SMALL)
  HIMAGELIST images = nullptr;
};

GridCells Cells(HWND h) {
  ListView& v = Views()[h];
  GridCells g;
  const bool large = LargeIcons(h);
  g.images = v.images[large ? LVSIL_NORMAL : LVSIL_SMALL];
  if (g.images) ImageList_GetIconSize(g.images, &g.imageW, &g.imageH);
  const int font = FontHeight(h);
  if (large) {
    // The icon above a label of up to two lines, centred.
    g.width = std::max(g.imageW + 16, 76);
    g.height = std::max(g.imageH, 16) + 6 + 2 * font + 6;
  } else {
    // The small icon left of its label, the cell as wide as the widest label (to 200 pixels).
    int widest = 0;
    if (HDC dc = GetDC(h)) {
      HGDIOBJ old = SelectObject(dc, v.font ? static_cast<HGDIOBJ>(v.font) : GetStockObject(DEFAULT_GUI_FONT));
      for (const LvItem& it : v.items) {
        SIZE size{};
        const std::string& text = it.texts.empty() ? std::string() : it.texts[0];
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
      }
      SelectObject(dc, old);
      ReleaseDC(h, dc);
    }
    g.width = g.imageW + 4 + std::clamp(widest, 40, 200) + 12;
    g.height = RowHeight(h);
  }
  RECT c;
  GetClientRect(h, &c);
  g.perLine = std::max(1, static_cast<int>(c.right) / g.width);
  return g;
}

// Lines: the lines of items (grid lines of cells, else items); LinesPerPage: those the client
// area shows whole; LineOf: the line of an item.
int Lines(HWND h) {
  const int n = static_cast<int>(Views()[h].items.size());
  if (!Grid(h)) return n;
  const int across = Cells(h).perLine;
  return (n + across - 1) / across;
}
int LinesPerPage(HWND h) {
  if (!Grid(h)) return PerPage(h);
  RECT c;
  GetClientRect(h, &c);
  return std::max(1, static_cast<int>(c.bottom) / Cells(h).height);
}
int LineOf(HWND h, int index) { return Grid(h) ? index / Cells(h).perLine : index; }

// CellRect: an item's cell in the grid views, in client coordinates.
RECT CellRect(HWND h, const GridCells& g, int index) {
  const int line = index / g.perLine - Views()[h].top, across = index % g.perLine;
  return RECT{across * g.width, line * g.height, (across + 1) * g.width, (line + 1) * g.height};
}
// The icon's and the label's parts of a cell.
RECT CellIcon(HWND h, const GridCells& g, const RECT& cell) {
  if (LargeIcons(h)) {
    const int left = static_cast<int>(cell.left) + (g.width - g.imageW) / 2;
    return RECT{left, cell.top + 4, left + g.imageW, cell.top + 4 + g.imageH};
  }
  return RECT{cell.left + 2, cell.top + (g.height - g.imageH) / 2, cell.left + 2 + g.imageW,
              cell.top + (g.height - g.imageH) / 2 + g.imageH};
}
RECT CellLabel(HWND h, const GridCells& g, const RECT& cell) {
  if (LargeIcons(h)) return RECT{cell.left + 2, cell.top + 4 + std::max(g.imageH, 16) + 2, cell.right - 2, cell.bottom - 2};
  return RECT{cell.left + 2 + g.imageW + 2, cell.top, cell.right - 4, cell.bottom};
}

RECT RowRect(HWND h, int index) {
  ListView& v = Views()[h];
  RECT c;
  GetClientRect(h, &c);
  int y = HeaderHeight(h) + (index - v.top) * RowHeight(h);
  LONG width = c.right;
  if (Report(h)) {
    LONG total = 0;
    for (const LvColumn& col : v.columns) total += col.width;
    width = std::max(width, total);
  }
  return RECT{0, y, width, y + RowHeight(h)};
}

// Left edge and width of each column (one column of the client's width outside the report view).
std::vector<std::pair<int, int>> ColumnSpans(HWND h) {
  ListView& v = Views()[h];
  std::vector<std::pair<int, int>> out;
  if (!Report(h) || v.columns.empty()) {
    RECT c;
    GetClientRect(h, &c);
    out.push_back({0, static_cast<int>(c.right)});
    return out;
  }
  int x = 0;
  for (const LvColumn& col : v.columns) {
    out.push_back({x, col.width});
    x += col.width;
  }
  return out;
}

void UpdateScrollBar(HWND h) {
  if (StyleOf(h) & LVS_NOSCROLL) return;
  ListView& v = Views()[h];
  int count = Lines(h);
  bool need = count > LinesPerPage(h);
  if (need != ((StyleOf(h) & WS_VSCROLL) != 0)) ShowScrollBar(h, SB_VERT, need);
  if (!need) {
    v.top = 0;
    return;
  }
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1, static_cast<UINT>(LinesPerPage(h)), v.top, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void SetTop(HWND h, int top) {
  ListView& v = Views()[h];
  top = std::clamp(top, 0, std::max(0, Lines(h) - LinesPerPage(h)));
  if (top == v.top) return;
  v.top = top;
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
}

void EnsureVisible(HWND h, int index) {
  ListView& v = Views()[h];
  const int line = LineOf(h, index);
  if (line < v.top)
    SetTop(h, line);
  else if (line >= v.top + LinesPerPage(h))
    SetTop(h, line - LinesPerPage(h) + 1);
}

LRESULT NotifyParent(HWND h, NMHDR& hdr) {
  HWND parent = GetParent(h);
  hdr.hwndFrom = h;
  hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  return parent ? SendMessage(parent, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr)) : 0;
}

LRESULT NotifyItem(HWND h, UINT code, int item, UINT newState = 0, UINT oldState = 0, UINT changed = 0) {
  NMLISTVIEW nm{};
  nm.hdr.code = code;
  nm.iItem = item;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  ListView& v = Views()[h];
  if (item >= 0 && item < static_cast<int>(v.items.size())) nm.lParam = v.items[static_cast<size_t>(item)].param;
  return NotifyParent(h, nm.hdr);
}

// Changes the state bits of mask on an item; notifies when the user made the change.
bool SetState(HWND h, int index, UINT state, UINT mask, bool notify) {
  ListView& v = Views()[h];
  if (index < 0 || index >= static_cast<int>(v.items.size())) return false;
  UINT old = v.items[static_cast<size_t>(index)].state;
  UINT next = (old & ~mask) | (state & mask);
  if (next == old) return true;
  if (notify && NotifyItem(h, LVN_ITEMCHANGING, index, next, old, LVIF_STATE)) return false;
  if (!IsWindow(h)) return false;
  Views()[h].items[static_cast<size_t>(index)].state = next;
  if ((next & LVIS_FOCUSED) && !(old & LVIS_FOCUSED)) {
    int prev = Views()[h].focusItem;
    Views()[h].focusItem = index;
    if (prev >= 0 && prev != index) SetState(h, prev, 0, LVIS_FOCUSED, notify);
  }
  InvalidateRect(h, nullptr, FALSE);
  NotifyItem(h, LVN_ITEMCHANGED, index, next, old, LVIF_STATE);
  return true;
}

// A click or a key: select the item alone (or toggle / extend with Ctrl / Shift).
void UserSelect(HWND h, int index, bool ctrl, bool shift) {
  ListView& v = Views()[h];
  int n = static_cast<int>(v.items.size());
  if (index < 0 || index >= n) return;
  bool single = StyleOf(h) & LVS_SINGLESEL;
  if (single || (!ctrl && !shift)) {
    for (int i = 0; i < n; ++i)
      if (i != index && (Views()[h].items[static_cast<size_t>(i)].state & LVIS_SELECTED)) SetState(h, i, 0, LVIS_SELECTED, true);
    SetState(h, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true);
    Views()[h].anchor = index;
  } else if (ctrl) {
    UINT now = Views()[h].items[static_cast<size_t>(index)].state & LVIS_SELECTED;
    SetState(h, index, (now ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true);
    Views()[h].anchor = index;
  } else {
    int a = std::max(0, Views()[h].anchor), lo = std::min(a, index), hi = std::max(a, index);
    for (int i = 0; i < n; ++i) SetState(h, i, (i >= lo && i <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED, true);
    SetState(h, index, LVIS_FOCUSED, LVIS_FOCUSED, true);
  }
  if (IsWindow(h)) EnsureVisible(h, index);
}

int ItemAt(HWND h, POINT p) {
  ListView& v = Views()[h];
  if (Grid(h)) {
    const GridCells g = Cells(h);
    if (p.x < 0 || p.y < 0 || p.x >= g.perLine * g.width) return -1;
    const int i = (v.top + static_cast<int>(p.y) / g.height) * g.perLine + static_cast<int>(p.x) / g.width;
    return i < static_cast<int>(v.items.size()) ? i : -1;
  }
  int head = HeaderHeight(h);
  if (p.y < head) return -1;
  int i = v.top + static_cast<int>((p.y - head) / RowHeight(h));
  return i >= 0 && i < static_cast<int>(v.items.size()) ? i : -1;
}

// The icon views: each item's image and its label (below the icon, or right of the small
// one); a selected item's label on the highlight colour, the focused one framed.
void PaintGrid(HWND h, HDC dc, const RECT& client) {
  ListView& v = Views()[h];
  const GridCells g = Cells(h);
  const bool showSel = v.focus || (StyleOf(h) & LVS_SHOWSELALWAYS);
  const bool large = LargeIcons(h);
  for (int i = v.top * g.perLine; i < static_cast<int>(v.items.size()); ++i) {
    const RECT cell = CellRect(h, g, i);
    if (cell.top >= client.bottom) break;
    const LvItem& it = v.items[static_cast<size_t>(i)];
    const RECT icon = CellIcon(h, g, cell);
    if (g.images && it.image >= 0)
      ImageList_Draw(g.images, it.image, dc, static_cast<int>(icon.left), static_cast<int>(icon.top),
                     ILD_TRANSPARENT | ((it.state & LVIS_SELECTED) && showSel ? ILD_SELECTED : 0));
    const std::string text = it.texts.empty() ? std::string() : it.texts[0];
    RECT label = CellLabel(h, g, cell);
    const UINT format = large ? DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS | DT_NOPREFIX
                              : DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
    RECT box = label;  // the label's own extent, for the highlight
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
    if (large) {
      const LONG w = std::min(box.right - box.left, label.right - label.left);
      box = RECT{label.left + (label.right - label.left - w) / 2, label.top, 0, std::min(box.bottom, label.bottom)};
      box.right = box.left + w;
    } else {
      box = RECT{label.left, label.top, std::min(box.right, label.right), label.bottom};
    }
    InflateRect(&box, 2, 0);
    if ((it.state & LVIS_SELECTED) && showSel) {
      FillRect(dc, &box, GetSysColorBrush(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
      SetTextColor(dc, v.text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : v.text);
    }
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &label, format);
    if (v.focus && (it.state & LVIS_FOCUSED)) DrawFocusRect(dc, &box);
  }
}

void Paint(HWND h, HDC dc) {
  ListView& v = Views()[h];
  RECT c;
  GetClientRect(h, &c);
  HBRUSH back = CreateSolidBrush(v.back == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : v.back);
  FillRect(dc, &c, back);
  DeleteObject(back);
  HGDIOBJ oldFont = SelectObject(dc, v.font ? static_cast<HGDIOBJ>(v.font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  if (Grid(h)) {
    PaintGrid(h, dc, c);
    SelectObject(dc, oldFont);
    return;
  }
  auto spans = ColumnSpans(h);
  int head = HeaderHeight(h);
  if (head > 0) {
    for (size_t k = 0; k < spans.size() && k < v.columns.size(); ++k) {
      RECT r{spans[k].first, 0, spans[k].first + spans[k].second, head};
      FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      DrawEdge(dc, &r, EDGE_RAISED, BF_RECT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      RECT tr{r.left + 4, r.top, r.right - 4, r.bottom};
      DrawText(dc, v.columns[k].text.c_str(), static_cast<int>(v.columns[k].text.size()), &tr,
               DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
  }
  bool full = (v.exStyle & LVS_EX_FULLROWSELECT) || !Report(h);
  bool showSel = v.focus || (StyleOf(h) & LVS_SHOWSELALWAYS);
  int smallW = 0, smallH = 0;
  HIMAGELIST small = v.images[LVSIL_SMALL];
  if (small) ImageList_GetIconSize(small, &smallW, &smallH);
  IntersectClipRect(dc, 0, head, static_cast<int>(c.right), static_cast<int>(c.bottom));
  for (int i = v.top; i < static_cast<int>(v.items.size()); ++i) {
    RECT row = RowRect(h, i);
    if (row.top >= c.bottom) break;
    const LvItem& it = v.items[static_cast<size_t>(i)];
    bool selected = (it.state & LVIS_SELECTED) && showSel;
    for (size_t k = 0; k < spans.size(); ++k) {
      RECT cell{spans[k].first, row.top, spans[k].first + spans[k].second, row.bottom};
      int textLeft = static_cast<int>(cell.left) + 4;
      if (k == 0 && small) {
        if (it.image >= 0) ImageList_Draw(small, it.image, dc, textLeft - 2, static_cast<int>(row.top) + 1, ILD_TRANSPARENT);
        textLeft += smallW + 2;
      }
      const std::string text = k < it.texts.size() ? it.texts[k] : std::string();
      RECT tr{textLeft, cell.top, cell.right - 4, cell.bottom};
      if (selected && (full || k == 0)) {
        RECT hl = full ? RECT{k == 0 ? tr.left - 2 : cell.left, cell.top, cell.right, cell.bottom} : tr;
        if (!full) {
          RECT calc = tr;
          DrawText(dc, text.c_str(), static_cast<int>(text.size()), &calc, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
          hl = RECT{tr.left - 2, cell.top, std::min(calc.right + 2, cell.right), cell.bottom};
        }
        FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      } else {
        SetTextColor(dc, v.text == CLR_DEFAULT ? GetSysColor(COLOR_WINDOWTEXT) : v.text);
      }
      int fmt = Report(h) && k < v.columns.size() ? v.columns[k].fmt : LVCFMT_LEFT;
      UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &tr,
               align | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
      if (v.exStyle & LVS_EX_GRIDLINES) {
        HBRUSH grid = GetSysColorBrush(COLOR_3DLIGHT);
        RECT right{cell.right - 1, cell.top, cell.right, cell.bottom}, bottom{cell.left, cell.bottom - 1, cell.right, cell.bottom};
        FillRect(dc, &right, grid);
        FillRect(dc, &bottom, grid);
      }
    }
    if (v.focus && (it.state & LVIS_FOCUSED)) {
      RECT f = full ? row : RECT{spans[0].first, row.top, spans[0].first + spans[0].second, row.bottom};
      DrawFocusRect(dc, &f);
    }
  }
  SelectObject(dc, oldFont);
}

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: Views()[h] = ListView{}; return 0;
    case WM_NCDESTROY: {
      ListView& v = Views()[h];
      if (!(StyleOf(h) & LVS_SHAREIMAGELISTS))
        for (HIMAGELIST l : v.images) ImageList_Destroy(l);
      Views().erase(h);
      return DefWindowProc(h, msg, wParam, lParam);
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintOrPrintClient(h, msg, wParam, [h](HDC dc) { Paint(h, dc); });
    case WM_SETFONT:
      Views()[h].font = reinterpret_cast<HFONT>(wParam);
      UpdateScrollBar(h);
      if (lParam != 0) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Views()[h].font);
    case WM_SIZE: UpdateScrollBar(h); return 0;
    case WM_STYLECHANGED:
      // Another view: its own lines, from the top.
      if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
        Views()[h].top = 0;
        UpdateScrollBar(h);
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Views()[h].focus = msg == WM_SETFOCUS;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: {
      SetFocus(h);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      if (p.y < HeaderHeight(h)) {
        if (msg == WM_LBUTTONDOWN && !(StyleOf(h) & LVS_NOSORTHEADER)) {
          auto spans = ColumnSpans(h);
          for (size_t k = 0; k < spans.size(); ++k)
            if (p.x >= spans[k].first && p.x < spans[k].first + spans[k].second) {
              NMLISTVIEW nm{};
              nm.hdr.code = LVN_COLUMNCLICK;
              nm.iItem = -1;
              nm.iSubItem = static_cast<int>(k);
              NotifyParent(h, nm.hdr);
            }
        }
        return 0;
      }
      int i = ItemAt(h, p);
      if (i >= 0 && (msg != WM_RBUTTONDOWN || !(Views()[h].items[static_cast<size_t>(i)].state & LVIS_SELECTED)))
        UserSelect(h, i, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
      if (!IsWindow(h)) return 0;
      NMITEMACTIVATE nm{};
      nm.hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
      nm.iItem = i;
      nm.ptAction = p;
      NotifyParent(h, nm.hdr);
      if (msg == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(h)) {
        nm.hdr.code = LVN_ITEMACTIVATE;
        NotifyParent(h, nm.hdr);
      }
      return 0;
    }
    case WM_MOUSEWHEEL: SetTop(h, Views()[h].top - static_cast<short>(HIWORD(wParam)) / 120 * 3); return 0;
    case WM_VSCROLL: {
      ListView& v = Views()[h];
      switch (LOWORD(wParam)) {
        case SB_LINEUP: SetTop(h, v.top - 1); break;
        case SB_LINEDOWN: SetTop(h, v.top + 1); break;
        case SB_PAGEUP: SetTop(h, v.top - PerPage(h)); break;
        case SB_PAGEDOWN: SetTop(h, v.top + PerPage(h)); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: SetTop(h, HIWORD(wParam)); break;
      }
      return 0;
    }
    case WM_KEYDOWN: {
      NMLVKEYDOWN kd{};
      kd.hdr.code = LVN_KEYDOWN;
      kd.wVKey = static_cast<WORD>(wParam);
      NotifyParent(h, kd.hdr);
      if (!IsWindow(h)) return 0;
      ListView& v = Views()[h];
      int n = static_cast<int>(v.items.size());
      if (n == 0) return 0;
      int cur = std::max(0, v.focusItem);
      int target = -1;
      // The grid views step a line of cells up and down, a cell left and right.
      const int line = Grid(h) ? Cells(h).perLine : 1;
      switch (wParam) {
        case VK_UP: target = cur - line; break;
        case VK_DOWN: target = v.focusItem < 0 ? 0 : cur + line; break;
        case VK_LEFT:
          if (Grid(h)) target = cur - 1;
          break;
        case VK_RIGHT:
          if (Grid(h)) target = v.focusItem < 0 ? 0 : cur + 1;
          break;
        case VK_PRIOR: target = cur - LinesPerPage(h) * line; break;
        case VK_NEXT: target = cur + LinesPerPage(h) * line; break;
        case VK_HOME: target = 0; break;
        case VK_END: target = n - 1; break;
        case VK_RETURN: {
          NMITEMACTIVATE nm{};
          nm.hdr.code = LVN_ITEMACTIVATE;
          nm.iItem = v.focusItem;
          NotifyParent(h, nm.hdr);
          return 0;
        }
      }
      if (target != -1 || wParam == VK_UP || (wParam == VK_LEFT && Grid(h)))
        UserSelect(h, std::clamp(target, 0, n - 1), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
      return 0;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      ListView& v = Views()[h];
      DWORD old = v.exStyle;
      DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
      v.exStyle = (v.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return Views()[h].exStyle;
    case LVM_SETIMAGELIST: {
      if (wParam > LVSIL_STATE) return 0;
      HIMAGELIST old = Views()[h].images[wParam];
      Views()[h].images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
      UpdateScrollBar(h);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(Views()[h].images[wParam]) : 0;
    case LVM_SETBKCOLOR:
    case LVM_SETTEXTCOLOR:
    case LVM_SETTEXTBKCOLOR: {
      ListView& v = Views()[h];
      (msg == LVM_SETBKCOLOR ? v.back : msg == LVM_SETTEXTCOLOR ? v.text : v.textBk) = static_cast<COLORREF>(lParam);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_INSERTCOLUMN: {
      auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
      ListView& v = Views()[h];
      if (!col) return -1;
      LvColumn c;
      if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
      if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
      if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
      int index = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(v.columns.size()));
      v.columns.insert(v.columns.begin() + index, c);
      InvalidateRect(h, nullptr, TRUE);
      return index;
    }
    case LVM_DELETECOLUMN: {
      ListView& v = Views()[h];
      size_t k = wParam;
      if (k >= v.columns.size()) return FALSE;
      v.columns.erase(v.columns.begin() + static_cast<long>(k));
      for (LvItem& it : v.items)
        if (k > 0 && k < it.texts.size()) it.texts.erase(it.texts.begin() + static_cast<long>(k));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETCOLUMN:
    case LVM_SETCOLUMN: {
      ListView& v = Views()[h];
      auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
      size_t k = wParam;
      if (!col || k >= v.columns.size()) return FALSE;
      LvColumn& c = v.columns[k];
      if (msg == LVM_SETCOLUMN) {
        if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
        if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
        if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      if (col->mask & LVCF_WIDTH) col->cx = c.width;
      if (col->mask & LVCF_FMT) col->fmt = c.fmt;
      if ((col->mask & LVCF_TEXT) && col->pszText && col->cchTextMax > 0) {
        size_t n = std::min<size_t>(static_cast<size_t>(col->cchTextMax - 1), c.text.size());
        std::memcpy(col->pszText, c.text.data(), n);
        col->pszText[n] = 0;
      }
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH: {
      ListView& v = Views()[h];
      if (!Report(h)) return 0;
      return wParam < v.columns.size() ? v.columns[wParam].width : 0;
    }
    case LVM_SETCOLUMNWIDTH: {
      ListView& v = Views()[h];
      if (wParam >= v.columns.size()) return FALSE;
      v.columns[wParam].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(Views()[h].items.size());
    case LVM_INSERTITEM: {
      auto* li = reinterpret_cast<const LVITEM*>(lParam);
      if (!li || li->iSubItem != 0) return -1;
      ListView& v = Views()[h];
      LvItem it;
      it.texts.push_back((li->mask & LVIF_TEXT) && li->pszText ? li->pszText : "");
      if (li->mask & LVIF_IMAGE) it.image = li->iImage;
      if (li->mask & LVIF_PARAM) it.param = li->lParam;
      if (li->mask & LVIF_STATE) it.state = li->state & li->stateMask;
      int index = std::clamp(li->iItem, 0, static_cast<int>(v.items.size()));
      DWORD style = StyleOf(h);
      if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        // A sorted list puts the item before the first that should follow it.
        bool down = style & LVS_SORTDESCENDING;
        index = 0;
        while (index < static_cast<int>(v.items.size())) {
          int c = strcasecmp(it.texts[0].c_str(), v.items[static_cast<size_t>(index)].texts[0].c_str());
          if (down ? c > 0 : c < 0) break;
          ++index;
        }
      }
      v.items.insert(v.items.begin() + index, it);
      if (v.focusItem >= index) ++v.focusItem;
      UpdateScrollBar(h);
      InvalidateRect(h, nullptr, TRUE);
      NotifyItem(h, LVN_INSERTITEM, index);
      return index;
    }
    case LVM_SETITEM:
    case LVM_GETITEM: {
      auto* li = reinterpret_cast<LVITEM*>(lParam);
      ListView& v = Views()[h];
      if (!li || li->iItem < 0 || li->iItem >= static_cast<int>(v.items.size()) || li->iSubItem < 0) return FALSE;
      LvItem& it = v.items[static_cast<size_t>(li->iItem)];
      size_t k = static_cast<size_t>(li->iSubItem);
      if (msg == LVM_SETITEM) {
        if ((li->mask & LVIF_TEXT) && li->pszText) {
          if (it.texts.size() <= k) it.texts.resize(k + 1);
          it.texts[k] = li->pszText;
        }
        if (k == 0 && (li->mask & LVIF_IMAGE)) it.image = li->iImage;
        if (k == 0 && (li->mask & LVIF_PARAM)) it.param = li->lParam;
        if (k == 0 && (li->mask & LVIF_STATE)) SetState(h, li->iItem, li->state, li->stateMask, false);
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
      }
      if ((li->mask & LVIF_TEXT) && li->pszText && li->cchTextMax > 0) {
        const std::string t = k < it.texts.size() ? it.texts[k] : std::string();
        size_t n = std::min<size_t>(static_cast<size_t>(li->cchTextMax - 1), t.size());
        std::memcpy(li->pszText, t.data(), n);
        li->pszText[n] = 0;
      }
      if (li->mask & LVIF_IMAGE) li->iImage = it.image;
      if (li->mask & LVIF_PARAM) li->lParam = it.param;
      if (li->mask & LVIF_STATE) li->state = it.state & li->stateMask;
      return TRUE;
    }
    case LVM_SETITEMTEXT:
    case LVM_GETITEMTEXT: {
      auto* li = reinterpret_cast<LVITEM*>(lParam);
      ListView& v = Views()[h];
      int i = static_cast<int>(wParam);
      if (!li || i < 0 || i >= static_cast<int>(v.items.size()) || li->iSubItem < 0) return msg == LVM_SETITEMTEXT ? FALSE : 0;
      LvItem& it = v.items[static_cast<size_t>(i)];
      size_t k = static_cast<size_t>(li->iSubItem);
      if (msg == LVM_SETITEMTEXT) {
        if (it.texts.size() <= k) it.texts.resize(k + 1);
        it.texts[k] = li->pszText ? li->pszText : "";
        InvalidateRect(h, nullptr, FALSE);
        return TRUE;
      }
      const std::string t = k < it.texts.size() ? it.texts[k] : std::string();
      if (!li->pszText || li->cchTextMax <= 0) return 0;
      size_t n = std::min<size_t>(static_cast<size_t>(li->cchTextMax - 1), t.size());
      std::memcpy(li->pszText, t.data(), n);
      li->pszText[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case LVM_DELETEITEM: {
      ListView& v = Views()[h];
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(v.items.size())) return FALSE;
      NotifyItem(h, LVN_DELETEITEM, i);
      if (!IsWindow(h)) return FALSE;
      ListView& w = Views()[h];
      w.items.erase(w.items.begin() + i);
      if (w.focusItem == i) w.focusItem = -1;
      else if (w.focusItem > i) --w.focusItem;
      SetTop(h, w.top);
      UpdateScrollBar(h);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      NMLISTVIEW nm{};
      nm.hdr.code = LVN_DELETEALLITEMS;
      nm.iItem = -1;
      // Answering TRUE spares the notifications of the single items.
      bool quiet = NotifyParent(h, nm.hdr) != 0;
      if (!IsWindow(h)) return FALSE;
      if (!quiet)
        for (int i = 0; i < static_cast<int>(Views()[h].items.size()); ++i) NotifyItem(h, LVN_DELETEITEM, i);
      ListView& v = Views()[h];
      v.items.clear();
      v.focusItem = -1;
      v.top = 0;
      UpdateScrollBar(h);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_GETNEXTITEM: {
      ListView& v = Views()[h];
      int start = static_cast<int>(static_cast<INT_PTR>(wParam));
      UINT flags = LOWORD(lParam);
      for (int i = start + 1; i < static_cast<int>(v.items.size()); ++i) {
        UINT s = v.items[static_cast<size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
        return i;
      }
      return -1;
    }
    case LVM_GETSELECTEDCOUNT: {
      auto& items = Views()[h].items;
      return std::count_if(items.begin(), items.end(), [](const LvItem& it) { return (it.state & LVIS_SELECTED) != 0; });
    }
    case LVM_SETITEMSTATE: {
      auto* li = reinterpret_cast<const LVITEM*>(lParam);
      if (!li) return FALSE;
      int i = static_cast<int>(static_cast<INT_PTR>(wParam));
      if (i == -1) {
        for (int k = 0; k < static_cast<int>(Views()[h].items.size()); ++k) SetState(h, k, li->state, li->stateMask, false);
        return TRUE;
      }
      return SetState(h, i, li->state, li->stateMask, false);
    }
    case LVM_GETITEMSTATE: {
      ListView& v = Views()[h];
      int i = static_cast<int>(wParam);
      if (i < 0 || i >= static_cast<int>(v.items.size())) return 0;
      return v.items[static_cast<size_t>(i)].state & static_cast<UINT>(lParam);
    }
    case LVM_FINDITEM: {
      auto* fi = reinterpret_cast<const LVFINDINFO*>(lParam);
      ListView& v = Views()[h];
      if (!fi) return -1;
      int n = static_cast<int>(v.items.size());
      for (int i = static_cast<int>(static_cast<INT_PTR>(wParam)) + 1; i < n; ++i) {
        const LvItem& it = v.items[static_cast<size_t>(i)];
        if ((fi->flags & LVFI_PARAM) && it.param == fi->lParam) return i;
        if ((fi->flags & LVFI_STRING) && fi->psz) {
          bool match = (fi->flags & LVFI_PARTIAL) ? strncasecmp(it.texts[0].c_str(), fi->psz, std::strlen(fi->psz)) == 0
                                                  : strcasecmp(it.texts[0].c_str(), fi->psz) == 0;
          if (match) return i;
        }
      }
      return -1;
    }
    case LVM_GETITEMRECT: {
      ListView& v = Views()[h];
      auto* r = reinterpret_cast<RECT*>(lParam);
      int i = static_cast<int>(wParam);
      if (!r || i < 0 || i >= static_cast<int>(v.items.size())) return FALSE;
      if (Grid(h)) {
        const GridCells g = Cells(h);
        const RECT cell = CellRect(h, g, i);
        *r = r->left == LVIR_ICON ? CellIcon(h, g, cell) : r->left == LVIR_LABEL ? CellLabel(h, g, cell) : cell;
        return TRUE;
      }
      RECT row = RowRect(h, i);
      if (r->left == LVIR_LABEL || r->left == LVIR_ICON) {
        auto spans = ColumnSpans(h);
        row.right = spans[0].first + spans[0].second;
      }
      *r = row;
      return TRUE;
    }
    case LVM_HITTEST: {
      auto* hi = reinterpret_cast<LVHITTESTINFO*>(lParam);
      if (!hi) return -1;
      hi->iItem = ItemAt(h, hi->pt);
      hi->iSubItem = 0;
      if (Grid(h)) {
        hi->flags = LVHT_NOWHERE;
        if (hi->iItem >= 0) {
          const GridCells g = Cells(h);
          const RECT cell = CellRect(h, g, hi->iItem);
          const RECT icon = CellIcon(h, g, cell);
          hi->flags = PtInRect(&icon, hi->pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
        }
        return hi->iItem;
      }
      if (hi->iItem >= 0) {
        auto spans = ColumnSpans(h);
        for (size_t k = 0; k < spans.size(); ++k)
          if (hi->pt.x >= spans[k].first && hi->pt.x < spans[k].first + spans[k].second) hi->iSubItem = static_cast<int>(k);
      }
      hi->flags = hi->iItem >= 0 ? LVHT_ONITEM : LVHT_NOWHERE;
      return hi->iItem;
    }
    case LVM_ENSUREVISIBLE: EnsureVisible(h, static_cast<int>(wParam)); return TRUE;
    case LVM_GETTOPINDEX: return Views()[h].top;
    case LVM_GETCOUNTPERPAGE: return Grid(h) ? LinesPerPage(h) * Cells(h).perLine : PerPage(h);
    case LVM_REDRAWITEMS: InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_SETITEMCOUNT: Views()[h].items.reserve(wParam); return TRUE;
    case LVM_SORTITEMS: {
      auto cmp = reinterpret_cast<PFNLVCOMPARE>(lParam);
      if (!cmp) return FALSE;
      LPARAM sortParam = static_cast<LPARAM>(wParam);
      auto& items = Views()[h].items;
      std::stable_sort(items.begin(), items.end(),
                       [&](const LvItem& a, const LvItem& b) { return cmp(a.param, b.param, sortParam) < 0; });
      Views()[h].focusItem = -1;
      for (size_t i = 0; i < items.size(); ++i)
        if (items[i].state & LVIS_FOCUSED) Views()[h].focusItem = static_cast<int>(i);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
  }
  return DefWindowProc(h, msg, wParam, lParam);
}

}  // namespace

void RegisterListViewClass() { RegisterControlClass(WC_LISTVIEW, ListViewProc, CS_DBLCLKS); }

}  // namespace qvwin::detail
