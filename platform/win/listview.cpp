// List view control ("SysListView32"): report, list, small and large icon views, its
// columns, items and their states, selection by the pointer and the keyboard, and its
// notifications to the parent; one handler per message. Its drawing is in
// listview_paint.cpp, its pictures come from image lists (imagelist.cpp).
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "listview_internal.h"

namespace qvwin::detail::listview {


// Keeps a ListView of state for each window in one map and answers the window's messages from it.
// ListViewProc passes a message to its handler; pointer and key handlers turn a point or key into
// an item index, which UserSelect and SetState turn into state bits. Rectangles are not stored but
// worked out afresh from the font, images, columns, client size and top, the first line shown.
// Notifications are sent synchronously, so the parent's code may change or destroy the window
// meanwhile, which is why IsWindow is asked after them. WM_CREATE makes the entry and WM_NCDESTROY
// removes it.
std::unordered_map<HWND, ListView>& Views() {
  static std::unordered_map<HWND, ListView> m;
  return m;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }
// The view type is a number in a field, not a set of flags: LVS_LIST (3) contains the bit of
// LVS_REPORT (1), so the whole field has to be compared.
bool Report(HWND h) { return (StyleOf(h) & LVS_TYPEMASK) == LVS_REPORT; }

int FontHeight(HWND h) { return ControlFontHeight(h, Views()[h].font, DEFAULT_GUI_FONT); }

// Zero when no header shows, so callers can subtract or add it without asking for the view first.
int HeaderHeight(HWND h) { return Report(h) && !(StyleOf(h) & LVS_NOCOLUMNHEADER) ? FontHeight(h) + 6 : 0; }

// The taller of text and small image, each with its margin: a font of 13 and an image of 16 give
// max(17, 18) = 18.
int RowHeight(HWND h) {
  ListView& v = Views()[h];
  int image = 0;
  if (v.images[LVSIL_SMALL]) ImageList_GetIconSize(v.images[LVSIL_SMALL], nullptr, &image);
  return std::max(FontHeight(h) + 4, image + 2);
}

// Counts the whole rows below the header, and at least 1 even in a tiny window, so that a page
// step still moves. A client height of 200 with a header of 19 and rows of 18 gives 181 / 18 = 10.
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

// Works out the grid from scratch on each call and, in the small-icon view, measures the labels of
// all items, so a caller that needs several values should take the result once.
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
    // Icon, gaps and two label lines: an image of 32 and a font of 13 give 32 + 6 + 26 + 6 = 70.
    // CellLabel relies on the same sum, so the two must change together.
    g.height = std::max(g.imageH, 16) + 6 + 2 * font + 6;
  } else {
    // The small icon left of its label, the cell as wide as the widest label (to 200 pixels).
    int widest = 0;
    // Without a device context widest stays 0, and the clamp below still gives the label 40
    // pixels.
    if (HDC dc = GetDC(h)) {
      HGDIOBJ old = SelectObject(dc, v.font ? static_cast<HGDIOBJ>(v.font) : GetStockObject(DEFAULT_GUI_FONT));
      for (const LvItem& it : v.items) {
        SIZE size{};
        // Both arms make a temporary string (a copy of the label in the second), and the reference
        // keeps it alive to the end of the loop body.
        const std::string& text = it.texts.empty() ? std::string() : it.texts[0];
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        widest = std::max(widest, static_cast<int>(size.cx));
      }
      // The old font goes back before the release, so that the control's font does not stay
      // selected in the device context.
      SelectObject(dc, old);
      ReleaseDC(h, dc);
    }
    // An image 16 wide and a widest label of 90 give 16 + 4 + 90 + 12 = 122; a list without items
    // still gets a label width of 40.
    g.width = g.imageW + 4 + std::clamp(widest, 40, 200) + 12;
    g.height = RowHeight(h);
  }
  RECT c;
  GetClientRect(h, &c);
  // At least 1, because Lines, LineOf and CellRect divide by it. A client width of 400 with cells
  // of 122 holds 3.
  g.perLine = std::max(1, static_cast<int>(c.right) / g.width);
  return g;
}

// Lines: the lines of items (grid lines of cells, else items); LinesPerPage: those the client
// area shows whole; LineOf: the line of an item.
int Lines(HWND h) {
  const int n = static_cast<int>(Views()[h].items.size());
  if (!Grid(h)) return n;
  const int across = Cells(h).perLine;
  // Rounds up so that a partly filled last line counts: 10 items at 3 across are (10 + 2) / 3 = 4
  // lines.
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
  // The label starts under an icon space of at least 16 pixels, even without images, as the cell
  // height in Cells reckons. That leaves two text lines and 4 pixels.
  if (LargeIcons(h)) return RECT{cell.left + 2, cell.top + 4 + std::max(g.imageH, 16) + 2, cell.right - 2, cell.bottom - 2};
  return RECT{cell.left + 2 + g.imageW + 2, cell.top, cell.right - 4, cell.bottom};
}

// The index is not checked and the result is not cut to the client area: a row above top comes out
// with a smaller or negative y. With a header of 19, rows of 18 and top 5, item 7 starts at 19 + 2
// * 18 = 55.
RECT RowRect(HWND h, int index) {
  ListView& v = Views()[h];
  RECT c;
  GetClientRect(h, &c);
  int y = HeaderHeight(h) + (index - v.top) * RowHeight(h);
  LONG width = c.right;
  if (Report(h)) {
    LONG total = 0;
    // A report row spans all its columns, even past the client's edge, but is never narrower than
    // the client.
    for (const LvColumn& col : v.columns) total += col.width;
    width = std::max(width, total);
  }
  return RECT{0, y, width, y + RowHeight(h)};
}

// Left edge and width of each column (one column of the client's width outside the report view).
std::vector<std::pair<int, int>> ColumnSpans(HWND h) {
  // The result has at least one span, also in a report without columns; GetItemRect reads spans[0]
  // on the strength of that.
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
  // The bar is shown or hidden only when its state has to change. A WM_SIZE that follows from this
  // leads back into this method, which then finds the style as needed.
  if (need != ((StyleOf(h) & WS_VSCROLL) != 0)) ShowScrollBar(h, SB_VERT, need);
  if (!need) {
    // When all lines fit, the view must start at the first, or items above would be out of reach
    // without a bar.
    v.top = 0;
    return;
  }
  // With a page set, the furthest position is the range's end less the page plus 1: 25 lines and a
  // page of 10 give 24 - 10 + 1 = 15, the same limit as in SetTop.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, count - 1, static_cast<UINT>(LinesPerPage(h)), v.top, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void SetTop(HWND h, int top) {
  ListView& v = Views()[h];
  // The inner max keeps the upper limit from falling below 0 when the lines fit the page;
  // std::clamp needs its limits in order.
  top = std::clamp(top, 0, std::max(0, Lines(h) - LinesPerPage(h)));
  // An unchanged top costs no repaint, but it leaves the scroll bar alone too, so a caller that
  // changed the number of lines must call UpdateScrollBar itself.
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

// Fills in the sender, so callers set the code and their own fields. The header has to be the
// first member of the larger structure, since the parent casts the pointer back by the code.
// Without a parent the answer is 0, which SetState takes as consent.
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
  // The item's parameter is read from the list here, so a notification about an item has to go out
  // while the item is still in its place. For an index outside the list lParam stays 0.
  if (item >= 0 && item < static_cast<int>(v.items.size())) nm.lParam = v.items[static_cast<size_t>(item)].param;
  return NotifyParent(h, nm.hdr);
}

// Changes the state bits of mask on an item; notifies when the user made the change.
bool SetState(HWND h, int index, UINT state, UINT mask, bool notify) {
  ListView& v = Views()[h];
  if (index < 0 || index >= static_cast<int>(v.items.size())) return false;
  UINT old = v.items[static_cast<size_t>(index)].state;
  // Bits outside the mask survive: an item focused and selected (1 | 2) with state 0 and mask
  // LVIS_SELECTED becomes 3 & ~2 = 1, focused only.
  UINT next = (old & ~mask) | (state & mask);
  // Nothing to change counts as success and sends nothing, so UserSelect can run over the whole
  // list without flooding the parent.
  if (next == old) return true;
  // Only a change made with notify can be refused, by a non-zero answer to LVN_ITEMCHANGING;
  // LVN_ITEMCHANGED below goes out in both cases.
  if (notify && NotifyItem(h, LVN_ITEMCHANGING, index, next, old, LVIF_STATE)) return false;
  // If the parent destroyed the window, its entry is gone, and Views()[h] would quietly make a new
  // empty one.
  if (!IsWindow(h)) return false;
  Views()[h].items[static_cast<size_t>(index)].state = next;
  // Keeps the focus on one item: gaining it takes the bit from the item that had it. The nested
  // call clears the bit, so it does not come into this branch again and the recursion ends there.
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
  // A single-selection list ignores Ctrl and Shift and always takes this branch.
  if (single || (!ctrl && !shift)) {
    // The other items are deselected before the new one is selected, so the parent hears of the
    // loss first.
    for (int i = 0; i < n; ++i)
      if (i != index && (Views()[h].items[static_cast<size_t>(i)].state & LVIS_SELECTED)) SetState(h, i, 0, LVIS_SELECTED, true);
    SetState(h, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true);
    Views()[h].anchor = index;
  } else if (ctrl) {
    UINT now = Views()[h].items[static_cast<size_t>(index)].state & LVIS_SELECTED;
    // Ctrl turns only the selected bit over; the focus comes to the item either way, even when it
    // is deselected.
    SetState(h, index, (now ? 0 : LVIS_SELECTED) | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true);
    Views()[h].anchor = index;
  } else {
    // Shift leaves the anchor where it is, so successive ranges grow from the same item: with
    // anchor 3, Shift on 7 selects 3 to 7, and then on 1 selects 1 to 3. A negative anchor counts
    // as item 0.
    int a = std::max(0, Views()[h].anchor), lo = std::min(a, index), hi = std::max(a, index);
    for (int i = 0; i < n; ++i) SetState(h, i, (i >= lo && i <= hi) ? LVIS_SELECTED : 0, LVIS_SELECTED, true);
    SetState(h, index, LVIS_FOCUSED, LVIS_FOCUSED, true);
  }
  if (IsWindow(h)) EnsureVisible(h, index);
}

// Gives -1 where there is no item. In the views with one item a line x is not looked at, so the
// whole width of a row hits its item.
int ItemAt(HWND h, POINT p) {
  ListView& v = Views()[h];
  if (Grid(h)) {
    const GridCells g = Cells(h);
    // Without the test on the right, the empty strip beside the last cell would count as the first
    // cell of the next line.
    if (p.x < 0 || p.y < 0 || p.x >= g.perLine * g.width) return -1;
    // The reverse of CellRect: with top 1, 3 across and cells of 122 by 18, the point (130, 20)
    // gives (1 + 1) * 3 + 1 = 7.
    const int i = (v.top + static_cast<int>(p.y) / g.height) * g.perLine + static_cast<int>(p.x) / g.width;
    return i < static_cast<int>(v.items.size()) ? i : -1;
  }
  int head = HeaderHeight(h);
  // Tested before the division, which rounds towards zero and would turn a point just above the
  // rows into the first one shown.
  if (p.y < head) return -1;
  int i = v.top + static_cast<int>((p.y - head) / RowHeight(h));
  return i >= 0 && i < static_cast<int>(v.items.size()) ? i : -1;
}

// Copies text into a caller's buffer of capacity characters, cut to fit and terminated;
// returns the characters copied.
size_t CopyText(const std::string& text, char* buffer, int capacity) {
  // The capacity must be at least 1, as one place goes to the terminator; the callers test for
  // that. A capacity of 4 turns "report" into "rep" and returns 3.
  size_t n = std::min<size_t>(static_cast<size_t>(capacity - 1), text.size());
  std::memcpy(buffer, text.data(), n);
  buffer[n] = 0;
  return n;
}

// The column's text, width and alignment that the mask of an LVCOLUMN names.
void SetColumnFields(LvColumn& c, const LVCOLUMN& col) {
  // Fields the mask leaves out keep their values, so the same code serves a new column with its
  // defaults and a change to an existing one.
  if ((col.mask & LVCF_TEXT) && col.pszText) c.text = col.pszText;
  if (col.mask & LVCF_WIDTH) c.width = std::max(0, col.cx);
  // The two low bits hold the alignment (left, right or centred); the other format flags are
  // dropped.
  if (col.mask & LVCF_FMT) c.fmt = col.fmt & 3;
}

bool ValidItem(HWND h, int i) { return i >= 0 && i < static_cast<int>(Views()[h].items.size()); }

// ---- one handler per message

LRESULT OnCreate(HWND h) {
  Views()[h] = ListView{};
  return 0;
}

// The image lists go with the view unless they are shared.
LRESULT OnNcDestroy(HWND h, WPARAM wParam, LPARAM lParam) {
  ListView& v = Views()[h];
  // The style has to be read and the lists destroyed before the entry goes, because v refers into
  // it.
  if (!(StyleOf(h) & LVS_SHAREIMAGELISTS))
    for (HIMAGELIST l : v.images) ImageList_Destroy(l);
  Views().erase(h);
  return DefWindowProc(h, WM_NCDESTROY, wParam, lParam);
}

LRESULT OnSetFont(HWND h, WPARAM wParam, LPARAM lParam) {
  Views()[h].font = reinterpret_cast<HFONT>(wParam);
  // The row and cell heights come from the font, so the number of lines to a page may have
  // changed. The font stays the caller's and is not deleted here.
  UpdateScrollBar(h);
  if (lParam != 0) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// Another view: its own lines, from the top.
LRESULT OnStyleChanged(HWND h, WPARAM wParam) {
  if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
    Views()[h].top = 0;
    UpdateScrollBar(h);
    InvalidateRect(h, nullptr, TRUE);
  }
  return 0;
}

LRESULT OnFocus(HWND h, bool gained) {
  Views()[h].focus = gained;
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

// A left press on the column header reports the column clicked (unless the header does not
// sort).
void ClickHeader(HWND h, POINT p, UINT msg) {
  if (msg != WM_LBUTTONDOWN || (StyleOf(h) & LVS_NOSORTHEADER)) return;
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

// Left and right presses and double clicks: the item is selected (a right press keeps a
// selection it falls into), then the parent hears NM_CLICK, NM_RCLICK or NM_DBLCLK, and a
// double click on an item activates it.
LRESULT OnButtonDown(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  SetFocus(h);
  POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (p.y < HeaderHeight(h)) {
    ClickHeader(h, p, msg);
    return 0;
  }
  int i = ItemAt(h, p);
  // A press on empty space leaves the selection as it is, and the parent still gets its
  // notification, with item -1.
  if (i >= 0 && (msg != WM_RBUTTONDOWN || !(Views()[h].items[static_cast<size_t>(i)].state & LVIS_SELECTED)))
    UserSelect(h, i, (wParam & MK_CONTROL) != 0, (wParam & MK_SHIFT) != 0);
  if (!IsWindow(h)) return 0;
  NMITEMACTIVATE nm{};
  nm.hdr.code = msg == WM_LBUTTONDOWN ? NM_CLICK : msg == WM_RBUTTONDOWN ? NM_RCLICK : NM_DBLCLK;
  nm.iItem = i;
  nm.ptAction = p;
  NotifyParent(h, nm.hdr);
  if (msg == WM_LBUTTONDBLCLK && i >= 0 && IsWindow(h)) {
    // The same structure goes out again with another code, so the item and the point are those of
    // the double click.
    nm.hdr.code = LVN_ITEMACTIVATE;
    NotifyParent(h, nm.hdr);
  }
  return 0;
}

LRESULT OnVScroll(HWND h, WPARAM wParam) {
  ListView& v = Views()[h];
  switch (LOWORD(wParam)) {
    case SB_LINEUP: SetTop(h, v.top - 1); break;
    case SB_LINEDOWN: SetTop(h, v.top + 1); break;
    case SB_PAGEUP: SetTop(h, v.top - PerPage(h)); break;
    case SB_PAGEDOWN: SetTop(h, v.top + PerPage(h)); break;
    case SB_THUMBTRACK:
    // The thumb's position is a line number, as UpdateScrollBar set the range in lines, and can go
    // to SetTop as it is.
    case SB_THUMBPOSITION: SetTop(h, HIWORD(wParam)); break;
  }
  return 0;
}

// The parent hears LVN_KEYDOWN first; then the arrows, pages, Home and End move the
// selection (the grid views step a line of cells up and down, a cell left and right), and
// Enter activates the focused item.
LRESULT OnKeyDown(HWND h, WPARAM wParam) {
  NMLVKEYDOWN kd{};
  kd.hdr.code = LVN_KEYDOWN;
  kd.wVKey = static_cast<WORD>(wParam);
  NotifyParent(h, kd.hdr);
  // The parent's answer to LVN_KEYDOWN is not used, but its handler may have closed the window, so
  // the state is fetched only after this test.
  if (!IsWindow(h)) return 0;
  ListView& v = Views()[h];
  int n = static_cast<int>(v.items.size());
  if (n == 0) return 0;
  int cur = std::max(0, v.focusItem);
  int target = -1;
  const int line = Grid(h) ? Cells(h).perLine : 1;
  switch (wParam) {
    case VK_UP: target = cur - line; break;
    // Without a focused item Down goes to the first item; stepping on from cur, which is then 0,
    // would skip it.
    case VK_DOWN: target = v.focusItem < 0 ? 0 : cur + line; break;
    case VK_LEFT:
      if (Grid(h)) target = cur - 1;
      break;
    case VK_RIGHT:
      if (Grid(h)) target = v.focusItem < 0 ? 0 : cur + 1;
      break;
    // A page in a grid is whole lines of cells: 5 lines of 3 move the focus by 15 items.
    case VK_PRIOR: target = cur - LinesPerPage(h) * line; break;
    case VK_NEXT: target = cur + LinesPerPage(h) * line; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_RETURN: {
      NMITEMACTIVATE nm{};
      nm.hdr.code = LVN_ITEMACTIVATE;
      // Enter is reported even when no item has the focus; iItem then carries focusItem as it
      // stands.
      nm.iItem = v.focusItem;
      NotifyParent(h, nm.hdr);
      return 0;
    }
  }
  // The clamp stops a step beyond an end at that end: with 20 items, Page Down from item 15 by 10
  // gives 25, and item 19 is selected.
  if (target != -1 || wParam == VK_UP || (wParam == VK_LEFT && Grid(h)))
    UserSelect(h, std::clamp(target, 0, n - 1), GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0);
  return 0;
}

// wParam: the bits to change (0: all); returns the extended style before.
LRESULT SetExtendedStyle(HWND h, WPARAM wParam, LPARAM lParam) {
  ListView& v = Views()[h];
  DWORD old = v.exStyle;
  DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFF;
  // Only bits in the mask are taken from lParam: an old style of 0x21 with mask 0x20 and lParam 0
  // becomes 0x01.
  v.exStyle = (v.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
  InvalidateRect(h, nullptr, TRUE);
  return old;
}

LRESULT SetImageList(HWND h, WPARAM wParam, LPARAM lParam) {
  // LVSIL_STATE is the highest index of the images array; wParam is unsigned, so this one test
  // covers negative values too.
  if (wParam > LVSIL_STATE) return 0;
  HIMAGELIST old = Views()[h].images[wParam];
  Views()[h].images[wParam] = reinterpret_cast<HIMAGELIST>(lParam);
  // The new images may alter the row or cell size. The old list is handed back and not destroyed,
  // so it is the caller's from here on.
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT GetImageList(HWND h, WPARAM wParam) {
  return wParam <= LVSIL_STATE ? reinterpret_cast<LRESULT>(Views()[h].images[wParam]) : 0;
}

// LVM_SETBKCOLOR, LVM_SETTEXTCOLOR, LVM_SETTEXTBKCOLOR.
LRESULT SetColour(HWND h, COLORREF ListView::*slot, LPARAM lParam) {
  // The member pointer picks the colour to set, so the three colour messages share this code.
  Views()[h].*slot = static_cast<COLORREF>(lParam);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT InsertColumn(HWND h, WPARAM wParam, LPARAM lParam) {
  auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
  ListView& v = Views()[h];
  if (!col) return -1;
  LvColumn c;
  SetColumnFields(c, *col);
  // A position past the end appends the column, and a negative one puts it first; the returned
  // index is the place it really got.
  int index = std::clamp(static_cast<int>(wParam), 0, static_cast<int>(v.columns.size()));
  v.columns.insert(v.columns.begin() + index, c);
  InvalidateRect(h, nullptr, TRUE);
  return index;
}

// The column goes, and with it each item's sub-item of that column (the labels stay).
LRESULT DeleteColumn(HWND h, WPARAM wParam) {
  ListView& v = Views()[h];
  size_t k = wParam;
  if (k >= v.columns.size()) return FALSE;
  v.columns.erase(v.columns.begin() + static_cast<long>(k));
  // An item may hold fewer texts than there are columns, hence the size test. Deleting column 1
  // turns the texts {a, b, c} into {a, c}; texts[0] stays even when column 0 goes, since other
  // code relies on it.
  for (LvItem& it : v.items)
    if (k > 0 && k < it.texts.size()) it.texts.erase(it.texts.begin() + static_cast<long>(k));
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT SetColumn(HWND h, WPARAM wParam, LPARAM lParam) {
  ListView& v = Views()[h];
  auto* col = reinterpret_cast<const LVCOLUMN*>(lParam);
  // wParam is unsigned, so an index of -1 becomes a huge number and fails here too.
  if (!col || wParam >= v.columns.size()) return FALSE;
  SetColumnFields(v.columns[wParam], *col);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT GetColumn(HWND h, WPARAM wParam, LPARAM lParam) {
  ListView& v = Views()[h];
  auto* col = reinterpret_cast<LVCOLUMN*>(lParam);
  if (!col || wParam >= v.columns.size()) return FALSE;
  const LvColumn& c = v.columns[wParam];
  if (col->mask & LVCF_WIDTH) col->cx = c.width;
  if (col->mask & LVCF_FMT) col->fmt = c.fmt;
  if ((col->mask & LVCF_TEXT) && col->pszText && col->cchTextMax > 0) CopyText(c.text, col->pszText, col->cchTextMax);
  return TRUE;
}

// Column widths exist in the report view only.
LRESULT GetColumnWidth(HWND h, WPARAM wParam) {
  ListView& v = Views()[h];
  if (!Report(h)) return 0;
  return wParam < v.columns.size() ? v.columns[wParam].width : 0;
}

LRESULT SetColumnWidth(HWND h, WPARAM wParam, LPARAM lParam) {
  ListView& v = Views()[h];
  if (wParam >= v.columns.size()) return FALSE;
  // The low word is read as a signed number, so 0xFFFF is -1 and ends as width 0 rather than
  // 65535.
  v.columns[wParam].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lParam))));
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// A sorted list puts the item before the first that should follow it.
int SortedPlace(HWND h, const std::string& label) {
  const auto& items = Views()[h].items;
  bool down = StyleOf(h) & LVS_SORTDESCENDING;
  int index = 0;
  while (index < static_cast<int>(items.size())) {
    // Equal labels do not stop the search, so a new item goes behind those with the same label. In
    // ascending order "b" put into a, B, c passes a and B, stops at c and gets index 2. The items
    // must already be in order for this to hold.
    int c = strcasecmp(label.c_str(), items[static_cast<size_t>(index)].texts[0].c_str());
    if (down ? c > 0 : c < 0) break;
    ++index;
  }
  return index;
}

LRESULT InsertItem(HWND h, LPARAM lParam) {
  auto* li = reinterpret_cast<const LVITEM*>(lParam);
  if (!li || li->iSubItem != 0) return -1;
  ListView& v = Views()[h];
  LvItem it;
  // Every new item gets a label, if only an empty one: SortedPlace and FindItem read texts[0]
  // without a test.
  it.texts.push_back((li->mask & LVIF_TEXT) && li->pszText ? li->pszText : "");
  if (li->mask & LVIF_IMAGE) it.image = li->iImage;
  if (li->mask & LVIF_PARAM) it.param = li->lParam;
  if (li->mask & LVIF_STATE) it.state = li->state & li->stateMask;
  int index = std::clamp(li->iItem, 0, static_cast<int>(v.items.size()));
  // In a sorted list the position the caller asked for is ignored, so the caller has to use the
  // returned index.
  if (StyleOf(h) & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) index = SortedPlace(h, it.texts[0]);
  v.items.insert(v.items.begin() + index, it);
  // Items from index on move down by one, and the focus goes with its item: focus 3 and an
  // insertion at 3 give 4. A focus of -1 stays, as index is at least 0.
  if (v.focusItem >= index) ++v.focusItem;
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  NotifyItem(h, LVN_INSERTITEM, index);
  return index;
}

// The fields of an item (or a sub-item's text) that the mask of the LVITEM names.
LRESULT SetItem(HWND h, LPARAM lParam) {
  auto* li = reinterpret_cast<const LVITEM*>(lParam);
  if (!li || !ValidItem(h, li->iItem) || li->iSubItem < 0) return FALSE;
  LvItem& it = Views()[h].items[static_cast<size_t>(li->iItem)];
  size_t k = static_cast<size_t>(li->iSubItem);
  if ((li->mask & LVIF_TEXT) && li->pszText) {
    // Sub-items exist only as far as a text was set; the places in between are filled with empty
    // strings.
    if (it.texts.size() <= k) it.texts.resize(k + 1);
    it.texts[k] = li->pszText;
  }
  if (k == 0 && (li->mask & LVIF_IMAGE)) it.image = li->iImage;
  if (k == 0 && (li->mask & LVIF_PARAM)) it.param = li->lParam;
  // Comes after the other fields because SetState sends LVN_ITEMCHANGED, and the parent's handler
  // may change the list; the reference it is not used afterwards.
  if (k == 0 && (li->mask & LVIF_STATE)) SetState(h, li->iItem, li->state, li->stateMask, false);
  InvalidateRect(h, nullptr, FALSE);
  return TRUE;
}

LRESULT GetItem(HWND h, LPARAM lParam) {
  auto* li = reinterpret_cast<LVITEM*>(lParam);
  if (!li || !ValidItem(h, li->iItem) || li->iSubItem < 0) return FALSE;
  const LvItem& it = Views()[h].items[static_cast<size_t>(li->iItem)];
  size_t k = static_cast<size_t>(li->iSubItem);
  if ((li->mask & LVIF_TEXT) && li->pszText && li->cchTextMax > 0)
    CopyText(k < it.texts.size() ? it.texts[k] : std::string(), li->pszText, li->cchTextMax);
  if (li->mask & LVIF_IMAGE) li->iImage = it.image;
  if (li->mask & LVIF_PARAM) li->lParam = it.param;
  if (li->mask & LVIF_STATE) li->state = it.state & li->stateMask;
  return TRUE;
}

LRESULT SetItemText(HWND h, WPARAM wParam, LPARAM lParam) {
  auto* li = reinterpret_cast<const LVITEM*>(lParam);
  int i = static_cast<int>(wParam);
  if (!li || !ValidItem(h, i) || li->iSubItem < 0) return FALSE;
  LvItem& it = Views()[h].items[static_cast<size_t>(i)];
  size_t k = static_cast<size_t>(li->iSubItem);
  if (it.texts.size() <= k) it.texts.resize(k + 1);
  // A null text empties the sub-item here, whereas SetItem leaves the text alone.
  it.texts[k] = li->pszText ? li->pszText : "";
  InvalidateRect(h, nullptr, FALSE);
  return TRUE;
}

// Returns the characters copied.
LRESULT GetItemText(HWND h, WPARAM wParam, LPARAM lParam) {
  auto* li = reinterpret_cast<LVITEM*>(lParam);
  int i = static_cast<int>(wParam);
  if (!li || !ValidItem(h, i) || li->iSubItem < 0) return 0;
  const LvItem& it = Views()[h].items[static_cast<size_t>(i)];
  size_t k = static_cast<size_t>(li->iSubItem);
  if (!li->pszText || li->cchTextMax <= 0) return 0;
  return static_cast<LRESULT>(CopyText(k < it.texts.size() ? it.texts[k] : std::string(), li->pszText, li->cchTextMax));
}

// The parent hears LVN_DELETEITEM before the item goes.
LRESULT DeleteItem(HWND h, WPARAM wParam) {
  int i = static_cast<int>(wParam);
  if (!ValidItem(h, i)) return FALSE;
  // At this moment the parent can still query the item and gets its lParam, for instance to free
  // what it points to.
  NotifyItem(h, LVN_DELETEITEM, i);
  if (!IsWindow(h)) return FALSE;
  ListView& w = Views()[h];
  w.items.erase(w.items.begin() + i);
  // The focus is lost with its item, or moves up with it: focus 5 becomes 4 when item 2 goes.
  if (w.focusItem == i) w.focusItem = -1;
  else if (w.focusItem > i) --w.focusItem;
  // Passing the present top has it clamped to the shorter list: with a page of 10, going from 25
  // to 24 lines lowers a top of 15 to 14. The bar is updated separately, since SetTop returns
  // early when top still fits.
  SetTop(h, w.top);
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT DeleteAllItems(HWND h) {
  NMLISTVIEW nm{};
  nm.hdr.code = LVN_DELETEALLITEMS;
  nm.iItem = -1;
  // Answering TRUE spares the notifications of the single items.
  bool quiet = NotifyParent(h, nm.hdr) != 0;
  if (!IsWindow(h)) return FALSE;
  // The items are cleared only after these notifications, so each one still carries its item's
  // parameter.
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

// The next item after wParam (-1: from the first) with the states the flags ask for.
LRESULT GetNextItem(HWND h, WPARAM wParam, LPARAM lParam) {
  ListView& v = Views()[h];
  int start = static_cast<int>(static_cast<INT_PTR>(wParam));
  UINT flags = LOWORD(lParam);
  // The search begins behind the given item, so feeding each result back in walks the matches:
  // with 2 and 5 selected, -1 gives 2, 2 gives 5 and 5 gives -1. With both flags an item must have
  // both states; with neither, it is simply the next item.
  for (int i = start + 1; i < static_cast<int>(v.items.size()); ++i) {
    UINT s = v.items[static_cast<size_t>(i)].state;
    if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) continue;
    if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) continue;
    return i;
  }
  return -1;
}

// Counted from the state bits on each call; there is no running total that SetState or the
// deletions would have to keep in step.
LRESULT GetSelectedCount(HWND h) {
  auto& items = Views()[h].items;
  return std::count_if(items.begin(), items.end(), [](const LvItem& it) { return (it.state & LVIS_SELECTED) != 0; });
}

// wParam -1: every item.
LRESULT SetItemState(HWND h, WPARAM wParam, LPARAM lParam) {
  auto* li = reinterpret_cast<const LVITEM*>(lParam);
  if (!li) return FALSE;
  int i = static_cast<int>(static_cast<INT_PTR>(wParam));
  if (i == -1) {
    // The items go through SetState one by one, so each item that really changes sends its own
    // LVN_ITEMCHANGED.
    for (int k = 0; k < static_cast<int>(Views()[h].items.size()); ++k) SetState(h, k, li->state, li->stateMask, false);
    return TRUE;
  }
  return SetState(h, i, li->state, li->stateMask, false);
}

LRESULT GetItemState(HWND h, WPARAM wParam, LPARAM lParam) {
  int i = static_cast<int>(wParam);
  if (!ValidItem(h, i)) return 0;
  return Views()[h].items[static_cast<size_t>(i)].state & static_cast<UINT>(lParam);
}

// The first item after wParam whose parameter or label (whole or its start, without case)
// matches.
LRESULT FindItem(HWND h, WPARAM wParam, LPARAM lParam) {
  auto* fi = reinterpret_cast<const LVFINDINFO*>(lParam);
  ListView& v = Views()[h];
  if (!fi) return -1;
  int n = static_cast<int>(v.items.size());
  for (int i = static_cast<int>(static_cast<INT_PTR>(wParam)) + 1; i < n; ++i) {
    const LvItem& it = v.items[static_cast<size_t>(i)];
    // When both kinds of search are asked for, either match is enough.
    if ((fi->flags & LVFI_PARAM) && it.param == fi->lParam) return i;
    if ((fi->flags & LVFI_STRING) && fi->psz) {
      // A partial search compares only as many characters as the sought text has, so "Re" finds
      // "readme".
      bool match = (fi->flags & LVFI_PARTIAL) ? strncasecmp(it.texts[0].c_str(), fi->psz, std::strlen(fi->psz)) == 0
                                              : strcasecmp(it.texts[0].c_str(), fi->psz) == 0;
      if (match) return i;
    }
  }
  return -1;
}

// The part of the item that RECT::left names (LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL).
LRESULT GetItemRect(HWND h, WPARAM wParam, LPARAM lParam) {
  auto* r = reinterpret_cast<RECT*>(lParam);
  int i = static_cast<int>(wParam);
  if (!r || !ValidItem(h, i)) return FALSE;
  if (Grid(h)) {
    const GridCells g = Cells(h);
    const RECT cell = CellRect(h, g, i);
    *r = r->left == LVIR_ICON ? CellIcon(h, g, cell) : r->left == LVIR_LABEL ? CellLabel(h, g, cell) : cell;
    return TRUE;
  }
  RECT row = RowRect(h, i);
  // RECT::left is both the request and part of the result, so it has to be read before the row is
  // written to it. Outside the grid, icon and label both give the whole first column.
  if (r->left == LVIR_LABEL || r->left == LVIR_ICON) {
    auto spans = ColumnSpans(h);
    row.right = spans[0].first + spans[0].second;
  }
  *r = row;
  return TRUE;
}

LRESULT HitTest(HWND h, LPARAM lParam) {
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
      // Whatever in the cell is not the icon counts as the label, the margins included.
      hi->flags = PtInRect(&icon, hi->pt) ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    }
    return hi->iItem;
  }
  if (hi->iItem >= 0) {
    // To the right of the last column the sub-item stays 0, though the row is still hit.
    auto spans = ColumnSpans(h);
    for (size_t k = 0; k < spans.size(); ++k)
      if (hi->pt.x >= spans[k].first && hi->pt.x < spans[k].first + spans[k].second) hi->iSubItem = static_cast<int>(k);
  }
  hi->flags = hi->iItem >= 0 ? LVHT_ONITEM : LVHT_NOWHERE;
  return hi->iItem;
}

// Sorts by the caller's comparison of the items' parameters; the focus stays on its item.
LRESULT SortItems(HWND h, WPARAM wParam, LPARAM lParam) {
  auto cmp = reinterpret_cast<PFNLVCOMPARE>(lParam);
  if (!cmp) return FALSE;
  LPARAM sortParam = static_cast<LPARAM>(wParam);
  auto& items = Views()[h].items;
  // Stable, so items the comparison calls equal keep their order. The comparison gets the items'
  // parameters, not their indices.
  std::stable_sort(items.begin(), items.end(),
                   [&](const LvItem& a, const LvItem& b) { return cmp(a.param, b.param, sortParam) < 0; });
  // The old index means nothing after the sort; the focused bit moved with its item and shows the
  // new place.
  Views()[h].focusItem = -1;
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i].state & LVIS_FOCUSED) Views()[h].focusItem = static_cast<int>(i);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// The list view's own messages, LVM_FIRST up to LVM_FIRST + 0xFF.
constexpr UINT kFirstListViewMessage = LVM_FIRST, kLastListViewMessage = LVM_FIRST + 0xFF;

// Until WM_CREATE has made the view's state (and after WM_NCDESTROY has removed it) every
// message gets the default answer.
LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return OnCreate(h);
  // Asked with count, because Views()[h] would create an entry and make a window without state
  // look ready.
  if (!Views().count(h)) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY: return OnNcDestroy(h, wParam, lParam);
    // Claims the background as erased, which leaves the whole surface to Paint and avoids flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintOrPrintClient(h, msg, wParam, [h](HDC dc) { Paint(h, dc); });
    case WM_SETFONT: return OnSetFont(h, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(Views()[h].font);
    case WM_SIZE: UpdateScrollBar(h); return 0;
    case WM_STYLECHANGED: return OnStyleChanged(h, wParam);
    // Tells a dialog to leave the arrow keys and characters to the list instead of using them to
    // move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: return OnFocus(h, true);
    case WM_KILLFOCUS: return OnFocus(h, false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: return OnButtonDown(h, msg, wParam, lParam);
    // A notch is 120 and moves three lines. Turning away from the user is positive and scrolls up,
    // so a delta of 240 takes 6 from top; SetTop clamps the result.
    case WM_MOUSEWHEEL: SetTop(h, Views()[h].top - static_cast<short>(HIWORD(wParam)) / 120 * 3); return 0;
    case WM_VSCROLL: return OnVScroll(h, wParam);
    case WM_KEYDOWN: return OnKeyDown(h, wParam);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: return SetExtendedStyle(h, wParam, lParam);
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return Views()[h].exStyle;
    case LVM_SETIMAGELIST: return SetImageList(h, wParam, lParam);
    case LVM_GETIMAGELIST: return GetImageList(h, wParam);
    case LVM_SETBKCOLOR: return SetColour(h, &ListView::back, lParam);
    case LVM_SETTEXTCOLOR: return SetColour(h, &ListView::text, lParam);
    case LVM_SETTEXTBKCOLOR: return SetColour(h, &ListView::textBk, lParam);
    case LVM_INSERTCOLUMN: return InsertColumn(h, wParam, lParam);
    case LVM_DELETECOLUMN: return DeleteColumn(h, wParam);
    case LVM_GETCOLUMN: return GetColumn(h, wParam, lParam);
    case LVM_SETCOLUMN: return SetColumn(h, wParam, lParam);
    case LVM_GETCOLUMNWIDTH: return GetColumnWidth(h, wParam);
    case LVM_SETCOLUMNWIDTH: return SetColumnWidth(h, wParam, lParam);
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(Views()[h].items.size());
    case LVM_INSERTITEM: return InsertItem(h, lParam);
    case LVM_SETITEM: return SetItem(h, lParam);
    case LVM_GETITEM: return GetItem(h, lParam);
    case LVM_SETITEMTEXT: return SetItemText(h, wParam, lParam);
    case LVM_GETITEMTEXT: return GetItemText(h, wParam, lParam);
    case LVM_DELETEITEM: return DeleteItem(h, wParam);
    case LVM_DELETEALLITEMS: return DeleteAllItems(h);
    case LVM_GETNEXTITEM: return GetNextItem(h, wParam, lParam);
    case LVM_GETSELECTEDCOUNT: return GetSelectedCount(h);
    case LVM_SETITEMSTATE: return SetItemState(h, wParam, lParam);
    case LVM_GETITEMSTATE: return GetItemState(h, wParam, lParam);
    case LVM_FINDITEM: return FindItem(h, wParam, lParam);
    case LVM_GETITEMRECT: return GetItemRect(h, wParam, lParam);
    case LVM_HITTEST: return HitTest(h, lParam);
    case LVM_ENSUREVISIBLE: EnsureVisible(h, static_cast<int>(wParam)); return TRUE;
    case LVM_GETTOPINDEX: return Views()[h].top;
    // Answers in items, so a grid's lines are multiplied by the cells across.
    case LVM_GETCOUNTPERPAGE: return Grid(h) ? LinesPerPage(h) * Cells(h).perLine : PerPage(h);
    case LVM_REDRAWITEMS: InvalidateRect(h, nullptr, TRUE); return TRUE;
    // Only sets memory aside for the items to come; the number of items does not change.
    case LVM_SETITEMCOUNT: Views()[h].items.reserve(wParam); return TRUE;
    case LVM_SORTITEMS: return SortItems(h, wParam, lParam);
  }
  return DefaultControlProc(WC_LISTVIEW, kFirstListViewMessage, kLastListViewMessage, h, msg, wParam, lParam);
}

}  // namespace qvwin::detail::listview

namespace qvwin::detail {

// Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and double clicks could not
// activate items.
void RegisterListViewClass() { RegisterControlClass(WC_LISTVIEW, listview::ListViewProc, CS_DBLCLKS); }

}  // namespace qvwin::detail
