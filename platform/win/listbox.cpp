// List box control (class "LISTBOX"): items, selection, scrolling, drawing, keyboard and
// mouse, and the LB_* messages, one handler per message.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "internal.h"

namespace qvwin::detail {

namespace {

// In a list without strings, text stays empty and data holds the value passed with the insert. The
// selected flag counts only in multiple-selection lists; a single-selection list goes by
// ListState::cur. A height of 0 means no height of its own, so ItemHeight falls back to the common
// one.
struct Item {
  std::string text;
  ULONG_PTR data = 0;
  bool selected = false;
  int height = 0;  // owner-drawn variable lists
};

// One list's state, made in WM_CREATE and erased in WM_NCDESTROY. Positions are item indexes,
// while heights, widths and the horizontal offset are pixels.
struct ListState {
  std::vector<Item> items;
  // -1 when nothing is selected.
  int cur = -1;    // the selection of a single-selection list
  // Stays 0 in an empty list too, so it must be checked against the item count before it is used
  // as an index.
  int caret = 0;   // the focus item
  int anchor = 0;  // start of a Shift range
  int top = 0;     // first item shown
  // 0 means not known yet: ItemHeight derives it from the font on first use and keeps it.
  int itemHeight = 0;
  HFONT font = nullptr;
  bool focus = false;
  bool vbar = false;  // created with WS_VSCROLL: the bar shows when the items do not fit
  bool hbar = false;  // created with WS_HSCROLL: the same for the columns or the extent
  int columnWidth = 0;  // LB_SETCOLUMNWIDTH; 0: kDefaultColumnWidth
  int hExtent = 0;      // LB_SETHORIZONTALEXTENT: the scrollable width of a one-column list
  int hOffset = 0;      // how far a one-column list is scrolled to the left
};

// The width of a column of a multi-column list until LB_SETCOLUMNWIDTH sets one.
constexpr int kDefaultColumnWidth = 120;

// References into an unordered_map survive the insertion of other windows, so a handler may hold
// its ListState& across calls; it dies only when its own entry is erased. Indexing with an unknown
// window creates an entry, which is why ListBoxProc tests for one first.
std::unordered_map<HWND, ListState>& States() {
  static std::unordered_map<HWND, ListState> s;
  return s;
}

// Read afresh at each call, so a style changed later takes effect, except for the two scroll bar
// styles, which OnCreate copies into the state.
DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }
bool OwnerDraw(HWND h) { return StyleOf(h) & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE); }
// Decides what the lParam of an insert means: a string here, otherwise the item's data value.
bool HasStrings(HWND h) { return !OwnerDraw(h) || (StyleOf(h) & LBS_HASSTRINGS); }
bool Multiple(HWND h) { return StyleOf(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL); }
bool MultiColumn(HWND h) { return (StyleOf(h) & LBS_MULTICOLUMN) != 0; }

// The parent's handler runs before this returns and may send messages back to the list, so callers
// bring the state up to date first.
void Notify(HWND h, int code) {
  if (!(StyleOf(h) & LBS_NOTIFY)) return;
  if (HWND parent = GetParent(h))
    SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), static_cast<WORD>(code)), reinterpret_cast<LPARAM>(h));
}

int FontHeight(HWND h) { return ControlFontHeight(h, States()[h].font, SYSTEM_FONT); }

// An index outside the list gets the common height, so callers may ask for item 0 of an empty
// list.
int ItemHeight(HWND h, int index) {
  ListState& s = States()[h];
  if ((StyleOf(h) & LBS_OWNERDRAWVARIABLE) && index >= 0 && index < static_cast<int>(s.items.size()) &&
      s.items[static_cast<size_t>(index)].height > 0)
    return s.items[static_cast<size_t>(index)].height;
  // A list that draws its own text gets two pixels more than the font: a font height of 16 gives
  // rows of 18.
  if (s.itemHeight <= 0) s.itemHeight = FontHeight(h) + (OwnerDraw(h) ? 0 : 2);
  return s.itemHeight;
}

// ---- multi-column lists: items run down columns of the list's height, left to right, and
// the list scrolls by whole columns; the first item shown starts a column.
int RowsPerColumn(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  // At least 1, since callers divide by it. A client height of 100 with items of 18 gives 5 rows
  // and leaves a strip of 10 pixels unused. Item 0 stands for the height of every row.
  return std::max(1, static_cast<int>(c.bottom) / std::max(1, ItemHeight(h, 0)));
}
// Always above zero, so it can be a divisor; a width of 0 or less brings the default back.
int ColumnWidth(HWND h) {
  const int w = States()[h].columnWidth;
  return w > 0 ? w : kDefaultColumnWidth;
}
int VisibleColumns(HWND h) {
  RECT c;
  GetClientRect(h, &c);
  // Whole columns only: a width of 300 with columns of 120 counts 2, though Paint also draws the
  // part of the third that shows.
  return std::max(1, static_cast<int>(c.right) / ColumnWidth(h));
}
int ColumnCount(HWND h) {
  const int rows = RowsPerColumn(h);
  // Rounded up, so a partly filled last column counts: 11 items in rows of 5 make 3 columns, and
  // an empty list has 0.
  return (static_cast<int>(States()[h].items.size()) + rows - 1) / rows;
}

// Asks the owner for the height of an owner-drawn item.
void Measure(HWND h, int index) {
  ListState& s = States()[h];
  bool variable = StyleOf(h) & LBS_OWNERDRAWVARIABLE;
  // A fixed-height list asks just once, while its common height is still 0; a variable one asks
  // for each item.
  if (!OwnerDraw(h) || (!variable && s.itemHeight > 0)) return;
  // The font height goes in as the proposal and stands if there is no parent or it leaves the
  // field alone. An index of -1 asks for the list as a whole, with no item data.
  MEASUREITEMSTRUCT mis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(std::max(index, 0)), 0,
                        static_cast<UINT>(FontHeight(h)), index >= 0 ? s.items[static_cast<size_t>(index)].data : 0};
  if (HWND parent = GetParent(h)) SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  // Kept at 1 or more, because a stored 0 would read as not measured.
  if (variable && index >= 0)
    s.items[static_cast<size_t>(index)].height = static_cast<int>(std::max(1u, mis.itemHeight));
  else
    s.itemHeight = static_cast<int>(std::max(1u, mis.itemHeight));
}

// Client rectangle of an item (may lie outside the client area).
RECT ItemRect(HWND h, int index) {
  // The result is relative to the first item shown. The horizontal offset of a one-column list is
  // not included; Paint applies it.
  ListState& s = States()[h];
  RECT c;
  GetClientRect(h, &c);
  if (MultiColumn(h)) {
    const int rows = RowsPerColumn(h), k = index - s.top, ih = ItemHeight(h, index), cw = ColumnWidth(h);
    // Division rounded down for items before the top as well, where plain integer division would
    // round towards zero. With 5 rows, top 10 and index 8, k is -2, so col is -1 and row is 3: the
    // fourth row of the column just left of the client area.
    const int col = k >= 0 ? k / rows : -((-k + rows - 1) / rows);
    const int row = k - col * rows;
    return RECT{col * cw, row * ih, (col + 1) * cw, (row + 1) * ih};
  }
  int y = 0;
  // Heights can differ from item to item, so they are summed from the top item to the wanted one;
  // items above the top get a negative y.
  if (index >= s.top)
    for (int i = s.top; i < index; ++i) y += ItemHeight(h, i);
  else
    for (int i = index; i < s.top; ++i) y -= ItemHeight(h, i);
  return RECT{0, y, c.right, y + ItemHeight(h, index)};
}

// Gives -1 where there is no item. A partly visible item at the bottom counts as hit.
int ItemAt(HWND h, POINT p) {
  ListState& s = States()[h];
  RECT c;
  GetClientRect(h, &c);
  if (p.y < 0 || p.y >= c.bottom) return -1;
  if (MultiColumn(h)) {
    const int rows = RowsPerColumn(h), row = static_cast<int>(p.y) / std::max(1, ItemHeight(h, 0));
    // The strip under the last full row belongs to no item. With 5 rows of 18, y 95 gives row 5,
    // which would otherwise name the first item of the next column.
    if (p.x < 0 || row >= rows) return -1;
    // Column first, then row: with top 10, 5 rows, columns of 120, x 130 and row 2 the item is 10
    // + 5 + 2 = 17.
    const int i = s.top + static_cast<int>(p.x) / ColumnWidth(h) * rows + row;
    return i < static_cast<int>(s.items.size()) ? i : -1;
  }
  int y = 0;
  for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
    int hgt = ItemHeight(h, i);
    if (p.y < y + hgt) return i;
    y += hgt;
  }
  return -1;
}

// Counts from the current top, and SetTop relies on that. A multi-column list counts places,
// filled or not.
int VisibleCount(HWND h) {
  if (MultiColumn(h)) return RowsPerColumn(h) * VisibleColumns(h);
  ListState& s = States()[h];
  RECT c;
  GetClientRect(h, &c);
  int y = 0, n = 0;
  for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
    y += ItemHeight(h, i);
    // An item cut off by the bottom edge is not counted.
    if (y > c.bottom) break;
    ++n;
  }
  // At least 1, so that paging still moves when a single item is taller than the list.
  return std::max(1, n);
}

// Whether every item fits the client height.
bool AllFit(HWND h) {
  ListState& s = States()[h];
  RECT c;
  GetClientRect(h, &c);
  // Summed from item 0 and not from the top, so the answer does not change as the list scrolls. An
  // item ending exactly at the bottom edge fits, and so does an empty list.
  int y = 0;
  for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
    y += ItemHeight(h, i);
    if (y > c.bottom) return false;
  }
  return true;
}

// Shows a bar with a range and page, or, when everything fits, hides it (shows it disabled
// with LBS_DISABLENOSCROLL).
void SetBar(HWND h, int bar, bool fits, int maxPos, int page, int pos) {
  if (fits) {
    const bool keep = (StyleOf(h) & LBS_DISABLENOSCROLL) != 0;
    EnableScrollBar(h, static_cast<UINT>(bar), keep ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    ShowScrollBar(h, bar, keep);
    // A hidden bar needs no range; a bar kept visible but disabled still gets one below.
    if (!keep) return;
  } else {
    EnableScrollBar(h, static_cast<UINT>(bar), ESB_ENABLE_BOTH);
    ShowScrollBar(h, bar, TRUE);
  }
  // The thumb's last position is maximum - page + 1. With 7 columns and 3 visible, the range 0 to
  // 6 and page 3 end at 4, the same limit SetTop sets for the first column.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, maxPos), static_cast<UINT>(std::max(1, page)), pos, 0};
  SetScrollInfo(h, bar, &si, TRUE);
}

// The horizontal bar: columns of a multi-column list, or the extent of a one-column list.
void UpdateHorizontalBar(HWND h) {
  ListState& s = States()[h];
  if (!s.hbar) return;
  if (MultiColumn(h)) {
    const int columns = ColumnCount(h), visible = VisibleColumns(h);
    // Range and position are in columns, so ScrollColumns multiplies the thumb position by the
    // rows again.
    SetBar(h, SB_HORZ, columns <= visible, columns - 1, visible, s.top / RowsPerColumn(h));
    return;
  }
  RECT c;
  GetClientRect(h, &c);
  const int width = static_cast<int>(c.right);
  // A wider window or a smaller extent can leave the old offset past the end, so it is pulled back
  // before the bar shows it.
  s.hOffset = std::clamp(s.hOffset, 0, std::max(0, s.hExtent - width));
  SetBar(h, SB_HORZ, s.hExtent <= width, s.hExtent - 1, width, s.hOffset);
}

// The vertical bar: hidden when every item fits, or shown disabled with
// LBS_DISABLENOSCROLL; else shown with the items' range. A multi-column list scrolls
// sideways only.
void UpdateScrollBar(HWND h) {
  ListState& s = States()[h];
  // Comes before the test of vbar, so that a list without a vertical bar still has its horizontal
  // one updated.
  UpdateHorizontalBar(h);
  if (!s.vbar) return;
  if (MultiColumn(h)) {
    ShowScrollBar(h, SB_VERT, FALSE);
    return;
  }
  if (AllFit(h)) {
    const bool keep = (StyleOf(h) & LBS_DISABLENOSCROLL) != 0;
    EnableScrollBar(h, SB_VERT, keep ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH);
    ShowScrollBar(h, SB_VERT, keep);
    if (!keep) return;
  } else {
    EnableScrollBar(h, SB_VERT, ESB_ENABLE_BOTH);
    ShowScrollBar(h, SB_VERT, TRUE);
  }
  // The unit is items, not pixels, so a thumb position is directly a top index. With variable
  // heights the page size changes as the list scrolls.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, std::max(0, static_cast<int>(s.items.size()) - 1),
                static_cast<UINT>(VisibleCount(h)), s.top, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// Scroll handlers may pass a value out of range; the limits are applied here. When the top does
// not change it returns without touching the bar, so callers that changed items or sizes must call
// UpdateScrollBar themselves.
void SetTop(HWND h, int top) {
  ListState& s = States()[h];
  if (MultiColumn(h)) {
    // Whole columns, and no further than the last column at the right edge.
    const int rows = RowsPerColumn(h);
    // With 7 columns and 3 visible the first column is at most 4; a negative top ends at column 0.
    const int column = std::clamp(top / rows, 0, std::max(0, ColumnCount(h) - VisibleColumns(h)));
    if (column * rows == s.top) return;
    s.top = column * rows;
    UpdateScrollBar(h);
    InvalidateRect(h, nullptr, TRUE);
    return;
  }
  int maxTop = std::max(0, static_cast<int>(s.items.size()) - 1);
  top = std::clamp(top, 0, maxTop);
  // Do not scroll past the point where the last item is at the bottom.
  while (top > 0) {
    // VisibleCount measures from s.top, so the candidate is put there for the test and the real
    // value restored at once. With 10 items of which 4 fit, a wish for 9 steps back through 8 and
    // 7 to 6, where items 6 to 9 fill the list; 5 would leave the last one out.
    int saved = s.top;
    s.top = top - 1;
    bool fits = VisibleCount(h) >= static_cast<int>(s.items.size()) - (top - 1);
    s.top = saved;
    if (!fits) break;
    --top;
  }
  if (top == s.top) return;
  s.top = top;
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
}

void EnsureVisible(HWND h, int index) {
  ListState& s = States()[h];
  // Clearing a selection passes -1 and must not scroll.
  if (index < 0) return;
  if (MultiColumn(h)) {
    const int rows = RowsPerColumn(h);
    // An item off to the right ends up in the last visible column. With 5 rows, 3 visible columns
    // and top 0, index 17 lies in column 3, so the new top is (3 - 3 + 1) * 5 = 5.
    if (index < s.top)
      SetTop(h, index);
    else if (index >= s.top + VisibleCount(h))
      SetTop(h, (index / rows - VisibleColumns(h) + 1) * rows);
    return;
  }
  if (index < s.top) {
    SetTop(h, index);
    return;
  }
  // Moves one item at a time because heights may differ. The top never passes the item itself,
  // even if that is taller than the list.
  while (index >= s.top + VisibleCount(h) && s.top < index) {
    int before = s.top;
    SetTop(h, s.top + 1);
    // SetTop may refuse to go further at the end of the list; without this test the loop would not
    // end.
    if (s.top == before) break;
  }
}

// Toggles the item in a multiple-selection list and replaces the selection in a single one. User
// input passes notify as true, while the LB_* handlers pass false.
void Select(HWND h, int index, bool notify) {
  ListState& s = States()[h];
  if (StyleOf(h) & LBS_NOSEL) return;
  int n = static_cast<int>(s.items.size());
  // An index past the end clears a single selection.
  if (index >= n) index = -1;
  if (Multiple(h)) {
    if (index >= 0) s.items[static_cast<size_t>(index)].selected = !s.items[static_cast<size_t>(index)].selected;
  } else {
    // Selecting the same item again does nothing, so the parent gets no second LBN_SELCHANGE.
    if (s.cur == index) return;
    s.cur = index;
  }
  // Clearing the selection leaves the focus item where it was.
  if (index >= 0) s.caret = index;
  EnsureVisible(h, index);
  InvalidateRect(h, nullptr, FALSE);
  // Sent last, so that a parent asking for the selection in its handler gets the new one.
  if (notify) Notify(h, LBN_SELCHANGE);
}

void Paint(HWND h, HDC dc) {
  ListState& s = States()[h];
  HWND parent = GetParent(h);
  // Must come before GetTextColor below: the parent may set the text colour on this DC while
  // answering WM_CTLCOLORLISTBOX.
  HBRUSH brush = ControlColourBrush(h, dc, WM_CTLCOLORLISTBOX);
  RECT c;
  GetClientRect(h, &c);
  FillRect(dc, &c, brush);
  HGDIOBJ oldFont = SelectObject(dc, s.font ? static_cast<HGDIOBJ>(s.font) : GetStockObject(SYSTEM_FONT));
  bool enabled = IsWindowEnabled(h);
  COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
  SetBkMode(dc, TRANSPARENT);
  for (int i = s.top; i < static_cast<int>(s.items.size()); ++i) {
    RECT r = ItemRect(h, i);
    // Items are laid out in order, so the first one wholly past the edge ends the drawing; a
    // partly visible one is still drawn.
    if (MultiColumn(h) ? r.left >= c.right : r.top >= c.bottom) break;
    if (!MultiColumn(h)) OffsetRect(&r, -s.hOffset, 0);
    const Item& it = s.items[static_cast<size_t>(i)];
    bool selected = Multiple(h) ? it.selected : i == s.cur;
    bool focused = s.focus && i == s.caret;
    // The parent draws the whole item, including its highlight and focus mark; the state flags
    // tell it which apply.
    if (OwnerDraw(h)) {
      DRAWITEMSTRUCT dis{ODT_LISTBOX, static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(i), ODA_DRAWENTIRE,
                         (selected ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED), h,
                         dc, r, it.data};
      if (parent) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (selected) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    RECT tr = r;
    tr.left += 2;
    // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
    DrawText(dc, it.text.c_str(), static_cast<int>(it.text.size()), &tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (focused) DrawFocusRect(dc, &r);
  }
  // The list's font must not stay selected in a DC that goes back to its owner.
  SelectObject(dc, oldFont);
}

// Ignores case and compares either the whole text or just its beginning. Each item is looked at
// once, starting after the given one and wrapping round: with 5 items and after 3 the order is 4,
// 0, 1, 2, 3, so the starting item itself comes last.
int Find(HWND h, int after, const char* text, bool exact) {
  ListState& s = States()[h];
  int n = static_cast<int>(s.items.size());
  if (!text || n == 0) return LB_ERR;
  size_t len = std::strlen(text);
  int start = (after < 0 || after >= n) ? 0 : after + 1;
  for (int k = 0; k < n; ++k) {
    int i = (start + k) % n;
    const std::string& t = s.items[static_cast<size_t>(i)].text;
    bool match = exact ? strcasecmp(t.c_str(), text) == 0 : strncasecmp(t.c_str(), text, len) == 0;
    if (match) return i;
  }
  return LB_ERR;
}

LRESULT Insert(HWND h, int index, LPARAM lParam) {
  ListState& s = States()[h];
  Item it;
  if (HasStrings(h)) {
    const char* text = reinterpret_cast<const char*>(lParam);
    it.text = text ? text : "";
  } else {
    it.data = static_cast<ULONG_PTR>(lParam);
  }
  int n = static_cast<int>(s.items.size());
  // A negative index or one past the end appends.
  if (index < 0 || index > n) index = n;
  s.items.insert(s.items.begin() + index, it);
  // Keeps the same item selected: with item 2 selected, an insert at 2 moves the selection to 3.
  if (!Multiple(h) && s.cur >= index) ++s.cur;
  // The item must already be in the list, because Measure reads its data and stores its height
  // there; the bar comes after, since it needs that height.
  Measure(h, index);
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return index;
}

void OnKey(HWND h, UINT vk) {
  ListState& s = States()[h];
  int n = static_cast<int>(s.items.size());
  // With no items the clamp below would have an upper limit under its lower one.
  if (n == 0) return;
  int target = s.caret;
  switch (vk) {
    case VK_UP: target = s.caret - 1; break;
    case VK_DOWN: target = s.caret + 1; break;
    // Left and Right move by a whole column; a one-column list ignores them.
    case VK_LEFT:
    case VK_RIGHT:
      if (!MultiColumn(h)) return;
      target = s.caret + (vk == VK_LEFT ? -1 : 1) * RowsPerColumn(h);
      break;
    case VK_PRIOR: target = s.caret - VisibleCount(h); break;
    case VK_NEXT: target = s.caret + VisibleCount(h); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_SPACE:
      if (Multiple(h)) Select(h, s.caret, true);
      return;
    default: return;
  }
  // Stops at the ends: Left from item 2 with 5 rows gives -3 and so goes to item 0.
  target = std::clamp(target, 0, n - 1);
  // In a multiple-selection list the arrows move just the focus item; Space changes its selection.
  if (Multiple(h)) {
    s.caret = target;
    EnsureVisible(h, target);
    InvalidateRect(h, nullptr, FALSE);
    return;
  }
  Select(h, target, true);
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole rows only: a client area taller than
// one row that is not a whole number of rows is made shorter by the rest.
void FitIntegralHeight(HWND h) {
  if (StyleOf(h) & (LBS_NOINTEGRALHEIGHT | LBS_OWNERDRAWVARIABLE)) return;
  RECT c;
  GetClientRect(h, &c);
  const int height = static_cast<int>(c.bottom - c.top);
  const int row = ItemHeight(h, 0);
  // A height that already fits is left alone, so calling this again changes nothing.
  if (row <= 0 || height <= row || height % row == 0) return;
  RECT w;
  GetWindowRect(h, &w);
  // The rest is taken off the outer height, which keeps the borders: a client height of 100 with
  // rows of 18 loses 10 and shows 5 whole rows.
  SetWindowPos(h, nullptr, 0, 0, static_cast<int>(w.right - w.left), static_cast<int>(w.bottom - w.top) - height % row,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// ---- one handler per message

LRESULT OnCreate(HWND h) {
  // Made before anything else, as all the helpers below look the state up.
  States()[h] = ListState{};
  States()[h].vbar = (StyleOf(h) & WS_VSCROLL) != 0;
  States()[h].hbar = (StyleOf(h) & WS_HSCROLL) != 0;
  // Must run before the first ItemHeight call, which would fill the common height from the font
  // and keep Measure from asking the parent.
  if (OwnerDraw(h) && !(StyleOf(h) & LBS_OWNERDRAWVARIABLE)) Measure(h, -1);
  FitIntegralHeight(h);
  UpdateScrollBar(h);
  return 0;
}

LRESULT OnSetFont(HWND h, WPARAM wParam, LPARAM lParam) {
  States()[h].font = reinterpret_cast<HFONT>(wParam);
  // Makes ItemHeight derive the row height from the new font; an owner-drawn list keeps the height
  // its parent gave.
  if (!OwnerDraw(h)) States()[h].itemHeight = 0;
  FitIntegralHeight(h);
  UpdateScrollBar(h);
  if (lParam != 0) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnFocus(HWND h, bool gained) {
  States()[h].focus = gained;
  InvalidateRect(h, nullptr, FALSE);
  Notify(h, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
  return 0;
}

LRESULT OnLButtonDown(HWND h, LPARAM lParam) {
  // Focus moves first, so the parent hears LBN_SETFOCUS before LBN_SELCHANGE.
  SetFocus(h);
  int i = ItemAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  if (i >= 0) Select(h, i, true);
  return 0;
}

// The second press selects like the first, then the double click is reported.
LRESULT OnLButtonDblClk(HWND h, LPARAM lParam) {
  int i = ItemAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  // In a multiple-selection list Select would toggle back the item that the first press had
  // switched.
  if (i >= 0 && !Multiple(h)) Select(h, i, true);
  if (i >= 0) Notify(h, LBN_DBLCLK);
  return 0;
}

LRESULT OnVScroll(HWND h, WPARAM wParam) {
  ListState& s = States()[h];
  switch (LOWORD(wParam)) {
    case SB_LINEUP: SetTop(h, s.top - 1); break;
    case SB_LINEDOWN: SetTop(h, s.top + 1); break;
    case SB_PAGEUP: SetTop(h, s.top - VisibleCount(h)); break;
    case SB_PAGEDOWN: SetTop(h, s.top + VisibleCount(h)); break;
    case SB_THUMBTRACK:
    // The position comes in 16 bits, so dragging reaches item 65535 at most.
    case SB_THUMBPOSITION: SetTop(h, HIWORD(wParam)); break;
    case SB_TOP: SetTop(h, 0); break;
    // Deliberately past the end: SetTop brings it back to the last full page.
    case SB_BOTTOM: SetTop(h, static_cast<int>(s.items.size())); break;
  }
  return 0;
}

// A multi-column list scrolls sideways by whole columns.
void ScrollColumns(HWND h, WPARAM wParam) {
  // Targets are worked out in columns and turned into item indexes: from column 2 with 5 rows, one
  // step right asks for top 15. SetTop limits the result.
  ListState& s = States()[h];
  const int rows = RowsPerColumn(h), column = s.top / rows;
  switch (LOWORD(wParam)) {
    case SB_LINELEFT: SetTop(h, (column - 1) * rows); break;
    case SB_LINERIGHT: SetTop(h, (column + 1) * rows); break;
    case SB_PAGELEFT: SetTop(h, (column - VisibleColumns(h)) * rows); break;
    case SB_PAGERIGHT: SetTop(h, (column + VisibleColumns(h)) * rows); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(h, HIWORD(wParam) * rows); break;
    case SB_LEFT: SetTop(h, 0); break;
    case SB_RIGHT: SetTop(h, static_cast<int>(s.items.size())); break;
  }
}

LRESULT OnHScroll(HWND h, WPARAM wParam) {
  if (MultiColumn(h)) {
    ScrollColumns(h, wParam);
    return 0;
  }
  ListState& s = States()[h];
  RECT c;
  GetClientRect(h, &c);
  // One line step is as wide as a row is high, and a page is the client width.
  const int step = std::max(1, ItemHeight(h, 0)), page = std::max(1, static_cast<int>(c.right));
  int offset = s.hOffset;
  switch (LOWORD(wParam)) {
    case SB_LINELEFT: offset -= step; break;
    case SB_LINERIGHT: offset += step; break;
    case SB_PAGELEFT: offset -= page; break;
    case SB_PAGERIGHT: offset += page; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: offset = HIWORD(wParam); break;
    case SB_LEFT: offset = 0; break;
    case SB_RIGHT: offset = s.hExtent; break;
  }
  // An extent that fits the client leaves 0 as the one possible offset. With an extent of 500 and
  // a width of 200, SB_RIGHT asks for 500 and gets 300.
  offset = std::clamp(offset, 0, std::max(0, s.hExtent - static_cast<int>(c.right)));
  if (offset != s.hOffset) {
    s.hOffset = offset;
    UpdateHorizontalBar(h);
    InvalidateRect(h, nullptr, TRUE);
  }
  return 0;
}

LRESULT OnKeyDown(HWND h, WPARAM wParam) {
  if (StyleOf(h) & LBS_WANTKEYBOARDINPUT) {
    HWND parent = GetParent(h);
    // The parent gets the key in the low word and the focus item in the high word. Without a
    // parent the answer counts as -1 and the key is handled here.
    LRESULT r = parent ? SendMessage(parent, WM_VKEYTOITEM, MAKEWPARAM(wParam, States()[h].caret),
                                     reinterpret_cast<LPARAM>(h))
                       : -1;
    if (r == -2) return 0;  // the parent did everything
  }
  OnKey(h, static_cast<UINT>(wParam));
  return 0;
}

LRESULT SetColumnWidth(HWND h, WPARAM wParam) {
  States()[h].columnWidth = static_cast<int>(wParam);
  // Other widths change how many columns fit, so the present top is put through SetTop's limits
  // again.
  SetTop(h, States()[h].top);
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT SetHorizontalExtent(HWND h, WPARAM wParam) {
  States()[h].hExtent = std::max(0, static_cast<int>(wParam));
  UpdateHorizontalBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// A sorted list of strings puts the new one after those that sort before or equal to it.
LRESULT AddString(HWND h, LPARAM lParam) {
  // Stays -1, which Insert takes as append, unless the list is sorted and has strings.
  int index = -1;
  if ((StyleOf(h) & LBS_SORT) && HasStrings(h)) {
    const char* text = reinterpret_cast<const char*>(lParam);
    auto& items = States()[h].items;
    index = 0;
    // Compares without case: adding "pear" to "apple", "Pear" passes both and gives index 2. The
    // walk stops at the first greater item, so it relies on the items being in order already.
    while (index < static_cast<int>(items.size()) &&
           strcasecmp(items[static_cast<size_t>(index)].text.c_str(), text ? text : "") <= 0)
      ++index;
  }
  return Insert(h, index, lParam);
}

LRESULT DeleteString(HWND h, WPARAM wParam) {
  ListState& s = States()[h];
  int i = static_cast<int>(wParam);
  if (i < 0 || i >= static_cast<int>(s.items.size())) return LB_ERR;
  s.items.erase(s.items.begin() + i);
  // The selection is lost with its item and otherwise follows it: with item 4 selected, deleting
  // item 2 leaves 3. The parent is not notified.
  if (s.cur == i) s.cur = -1;
  else if (s.cur > i) --s.cur;
  s.caret = std::clamp(s.caret, 0, std::max(0, static_cast<int>(s.items.size()) - 1));
  // With fewer items the old top may lie too far down; SetTop pulls it back.
  SetTop(h, s.top);
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return static_cast<LRESULT>(s.items.size());
}

// Font, row height, column width and extent stay as they were.
LRESULT ResetContent(HWND h) {
  ListState& s = States()[h];
  s.items.clear();
  s.cur = -1;
  s.caret = s.top = 0;
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// LB_GETTEXT (copy != 0) and LB_GETTEXTLEN: an owner-drawn list without strings gives its
// item data in their place.
LRESULT GetText(HWND h, WPARAM wParam, LPARAM lParam, bool copy) {
  ListState& s = States()[h];
  int i = static_cast<int>(wParam);
  if (i < 0 || i >= static_cast<int>(s.items.size())) return LB_ERR;
  const Item& it = s.items[static_cast<size_t>(i)];
  if (!HasStrings(h)) {
    if (copy && lParam) std::memcpy(reinterpret_cast<void*>(lParam), &it.data, sizeof it.data);
    return sizeof(ULONG_PTR);
  }
  // The caller's buffer must hold the length from LB_GETTEXTLEN plus one byte for the terminator,
  // which the returned length leaves out.
  if (copy && lParam) std::memcpy(reinterpret_cast<char*>(lParam), it.text.c_str(), it.text.size() + 1);
  return static_cast<LRESULT>(it.text.size());
}

LRESULT SetCurSel(HWND h, WPARAM wParam) {
  if (Multiple(h)) return LB_ERR;
  int i = static_cast<int>(static_cast<INT_PTR>(wParam));
  Select(h, i, false);
  // An index of -1 clears the selection and still returns LB_ERR, as does one past the end.
  return i >= 0 && i < static_cast<int>(States()[h].items.size()) ? i : LB_ERR;
}

// For a multiple-selection list this is the focus item, whether or not it is selected.
LRESULT GetCurSel(HWND h) {
  ListState& s = States()[h];
  return Multiple(h) ? s.caret : s.cur;
}

LRESULT SetSel(HWND h, WPARAM wParam, LPARAM lParam) {
  if (!Multiple(h)) return LB_ERR;
  ListState& s = States()[h];
  int i = static_cast<int>(lParam);
  // An index of -1 sets or clears every item. The focus item stays and no notification is sent.
  for (size_t k = 0; k < s.items.size(); ++k)
    if (i == -1 || static_cast<int>(k) == i) s.items[k].selected = wParam != 0;
  InvalidateRect(h, nullptr, FALSE);
  return LB_OKAY;
}

LRESULT GetSel(HWND h, WPARAM wParam) {
  ListState& s = States()[h];
  int i = static_cast<int>(wParam);
  if (i < 0 || i >= static_cast<int>(s.items.size())) return LB_ERR;
  return Multiple(h) ? s.items[static_cast<size_t>(i)].selected : i == s.cur;
}

LRESULT GetSelCount(HWND h) {
  if (!Multiple(h)) return LB_ERR;
  auto& items = States()[h].items;
  return std::count_if(items.begin(), items.end(), [](const Item& it) { return it.selected; });
}

LRESULT GetSelItems(HWND h, WPARAM wParam, LPARAM lParam) {
  if (!Multiple(h)) return LB_ERR;
  auto& items = States()[h].items;
  int* out = reinterpret_cast<int*>(lParam);
  int n = 0;
  // wParam is the room in the caller's array: with items 1, 3 and 4 selected and room for 2, it
  // gets 1 and 3 and the result is 2.
  for (size_t k = 0; k < items.size() && n < static_cast<int>(wParam); ++k)
    if (items[k].selected) out[n++] = static_cast<int>(k);
  return n;
}

LRESULT FindString(HWND h, WPARAM wParam, LPARAM lParam, bool exact) {
  return Find(h, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const char*>(lParam), exact);
}

LRESULT SelectString(HWND h, WPARAM wParam, LPARAM lParam) {
  int i = Find(h, static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<const char*>(lParam), false);
  // A multiple-selection list returns the match but leaves its selection alone.
  if (i >= 0 && !Multiple(h)) Select(h, i, false);
  return i;
}

LRESULT GetItemData(HWND h, WPARAM wParam) {
  ListState& s = States()[h];
  int i = static_cast<int>(wParam);
  if (i < 0 || i >= static_cast<int>(s.items.size())) return LB_ERR;
  return static_cast<LRESULT>(s.items[static_cast<size_t>(i)].data);
}

LRESULT SetItemData(HWND h, WPARAM wParam, LPARAM lParam) {
  ListState& s = States()[h];
  int i = static_cast<int>(wParam);
  if (i < 0 || i >= static_cast<int>(s.items.size())) return LB_ERR;
  s.items[static_cast<size_t>(i)].data = static_cast<ULONG_PTR>(lParam);
  return LB_OKAY;
}

// Moves the focus item and scrolls to it without changing the selection.
LRESULT SetCaretIndex(HWND h, WPARAM wParam) {
  ListState& s = States()[h];
  int i = static_cast<int>(wParam);
  if (i < 0 || i >= static_cast<int>(s.items.size())) return LB_ERR;
  s.caret = i;
  EnsureVisible(h, i);
  InvalidateRect(h, nullptr, FALSE);
  return LB_OKAY;
}

// A variable owner-drawn list sets one item's height, the others the height of all.
LRESULT SetItemHeight(HWND h, WPARAM wParam, LPARAM lParam) {
  ListState& s = States()[h];
  int hgt = static_cast<int>(LOWORD(lParam));
  // Zero is refused because it is the mark for a height not yet known.
  if (hgt <= 0) return LB_ERR;
  int i = static_cast<int>(wParam);
  if ((StyleOf(h) & LBS_OWNERDRAWVARIABLE) && i >= 0 && i < static_cast<int>(s.items.size()))
    s.items[static_cast<size_t>(i)].height = hgt;
  else
    s.itemHeight = hgt;
  UpdateScrollBar(h);
  InvalidateRect(h, nullptr, TRUE);
  return LB_OKAY;
}

LRESULT GetItemRect(HWND h, WPARAM wParam, LPARAM lParam) {
  int i = static_cast<int>(wParam);
  if (i < 0 || i >= static_cast<int>(States()[h].items.size()) || !lParam) return LB_ERR;
  *reinterpret_cast<RECT*>(lParam) = ItemRect(h, i);
  return LB_OKAY;
}

// The item under a point in the low word; a point below the items gives the last one with
// 1 in the high word.
LRESULT ItemFromPoint(HWND h, LPARAM lParam) {
  int i = ItemAt(h, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
  // With 3 items, a point below them gives 2 in the low word and 1 in the high word; an empty list
  // gives 0 and 1.
  return i >= 0 ? MAKELRESULT(i, 0) : MAKELRESULT(std::max(0, static_cast<int>(States()[h].items.size()) - 1), 1);
}

// The list box's own messages, LB_ADDSTRING up to the last LB_* number.
constexpr UINT kFirstListBoxMessage = LB_ADDSTRING, kLastListBoxMessage = 0x01B3;

// Until WM_CREATE has made the list's state (and after WM_NCDESTROY has removed it) every
// message gets the default answer.
LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) return OnCreate(h);
  // Tested with count, because looking the window up by index would create a state for it.
  if (!States().count(h)) return DefWindowProc(h, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY: States().erase(h); return DefWindowProc(h, msg, wParam, lParam);
    // Claims the background as erased, since Paint fills the whole client area itself; erasing
    // first would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintOrPrintClient(h, msg, wParam, [h](HDC dc) { Paint(h, dc); });
    case WM_SETFONT: return OnSetFont(h, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(States()[h].font);
    case WM_SIZE: UpdateScrollBar(h); return 0;
    // Keeps a dialog from taking the arrow keys for moving between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS: return OnFocus(h, true);
    case WM_KILLFOCUS: return OnFocus(h, false);
    case WM_ENABLE: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_LBUTTONDOWN: return OnLButtonDown(h, lParam);
    case WM_LBUTTONDBLCLK: return OnLButtonDblClk(h, lParam);
    // The cast to short keeps the sign of the wheel movement. One notch is 120 and moves three
    // items: 120 goes up by 3, -240 goes down by 6, and less than a full notch does nothing.
    case WM_MOUSEWHEEL: SetTop(h, States()[h].top - static_cast<short>(HIWORD(wParam)) / 120 * 3); return 0;
    case WM_VSCROLL: return OnVScroll(h, wParam);
    case WM_HSCROLL: return OnHScroll(h, wParam);
    case WM_KEYDOWN: return OnKeyDown(h, wParam);
    case LB_SETCOLUMNWIDTH: return SetColumnWidth(h, wParam);
    case LB_SETHORIZONTALEXTENT: return SetHorizontalExtent(h, wParam);
    case LB_GETHORIZONTALEXTENT: return States()[h].hExtent;
    case LB_ADDSTRING: return AddString(h, lParam);
    case LB_INSERTSTRING: return Insert(h, static_cast<int>(static_cast<INT_PTR>(wParam)), lParam);
    case LB_DELETESTRING: return DeleteString(h, wParam);
    case LB_RESETCONTENT: return ResetContent(h);
    case LB_GETCOUNT: return static_cast<LRESULT>(States()[h].items.size());
    case LB_GETTEXT: return GetText(h, wParam, lParam, true);
    case LB_GETTEXTLEN: return GetText(h, wParam, lParam, false);
    case LB_SETCURSEL: return SetCurSel(h, wParam);
    case LB_GETCURSEL: return GetCurSel(h);
    case LB_SETSEL: return SetSel(h, wParam, lParam);
    case LB_GETSEL: return GetSel(h, wParam);
    case LB_GETSELCOUNT: return GetSelCount(h);
    case LB_GETSELITEMS: return GetSelItems(h, wParam, lParam);
    case LB_FINDSTRING: return FindString(h, wParam, lParam, false);
    case LB_FINDSTRINGEXACT: return FindString(h, wParam, lParam, true);
    case LB_SELECTSTRING: return SelectString(h, wParam, lParam);
    case LB_GETITEMDATA: return GetItemData(h, wParam);
    case LB_SETITEMDATA: return SetItemData(h, wParam, lParam);
    case LB_GETTOPINDEX: return States()[h].top;
    case LB_SETTOPINDEX: SetTop(h, static_cast<int>(wParam)); return LB_OKAY;
    case LB_GETCARETINDEX: return States()[h].caret;
    case LB_SETCARETINDEX: return SetCaretIndex(h, wParam);
    case LB_GETITEMHEIGHT: return ItemHeight(h, static_cast<int>(wParam));
    case LB_SETITEMHEIGHT: return SetItemHeight(h, wParam, lParam);
    case LB_GETITEMRECT: return GetItemRect(h, wParam, lParam);
    case LB_ITEMFROMPOINT: return ItemFromPoint(h, lParam);
  }
  return DefaultControlProc("LISTBOX", kFirstListBoxMessage, kLastListBoxMessage, h, msg, wParam, lParam);
}

}  // namespace

// Without CS_DBLCLKS the second press would arrive as another WM_LBUTTONDOWN, and LBN_DBLCLK would
// never be sent.
void RegisterListBoxClass() { RegisterControlClass("LISTBOX", ListBoxProc, CS_DBLCLKS | CS_PARENTDC); }

}  // namespace qvwin::detail
