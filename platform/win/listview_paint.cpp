// Drawing of the list view: the column header and the rows of the report and list views,
// the cells of the icon views, with the selection's highlight and the focus frame.
#include <algorithm>
#include <string>

#include "listview_internal.h"

namespace qvwin::detail::listview {

namespace {

// The icon views: each item's image and its label (below the icon, or right of the small
// one); a selected item's label on the highlight colour, the focused one framed.
void PaintGrid(HWND h, HDC dc, const RECT& client) {
  ListView& v = Views()[h];
  const GridCells g = Cells(h);
  const bool showSel = v.focus || (StyleOf(h) & LVS_SHOWSELALWAYS);
  const bool large = LargeIcons(h);
  // In the grid views top counts lines of cells, not items: with top 2 and 5 cells per line,
  // drawing starts at item 10.
  for (int i = v.top * g.perLine; i < static_cast<int>(v.items.size()); ++i) {
    const RECT cell = CellRect(h, g, i);
    // Items fill the grid line by line, so the first cell that starts below the client area ends
    // the drawing.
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
    // DT_CALCRECT draws nothing and overwrites the rectangle it is given, so the measuring works
    // on a copy and label keeps the full area for the real drawing.
    RECT box = label;  // the label's own extent, for the highlight
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &box, format | DT_CALCRECT);
    if (large) {
      // The highlight has to be centred by hand, as the measured box starts at the label's left
      // edge. In a label 80 wide, a text 50 wide gives w = 50 and a left edge 15 further in. A
      // word too long to wrap can measure wider than the label, hence the limit.
      const LONG w = std::min(box.right - box.left, label.right - label.left);
      box = RECT{label.left + (label.right - label.left - w) / 2, label.top, 0, std::min(box.bottom, label.bottom)};
      box.right = box.left + w;
    } else {
      // The single line is centred vertically in the label, so the box keeps the label's full
      // height and only its width follows the text.
      box = RECT{label.left, label.top, std::min(box.right, label.right), label.bottom};
    }
    InflateRect(&box, 2, 0);
    // Without the focus a selection shows only under LVS_SHOWSELALWAYS; otherwise the item is
    // drawn in the normal colours, though its state stays selected.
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

}  // namespace

void Paint(HWND h, HDC dc) {
  ListView& v = Views()[h];
  RECT c;
  GetClientRect(h, &c);
  // This brush is created here and so must be deleted, unlike the GetSysColorBrush ones used
  // below, which belong to the system.
  HBRUSH back = CreateSolidBrush(v.back == CLR_DEFAULT ? GetSysColor(COLOR_WINDOW) : v.back);
  FillRect(dc, &c, back);
  DeleteObject(back);
  // The caller's font is kept, and both ways out of this function select it again.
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
    // Both bounds are needed: outside the report view there is one span whatever the number of
    // columns.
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
  // Outside the report view the single span is the whole row, so selection covers it without the
  // extended style.
  bool full = (v.exStyle & LVS_EX_FULLROWSELECT) || !Report(h);
  bool showSel = v.focus || (StyleOf(h) & LVS_SHOWSELALWAYS);
  int smallW = 0, smallH = 0;
  HIMAGELIST small = v.images[LVSIL_SMALL];
  if (small) ImageList_GetIconSize(small, &smallW, &smallH);
  // The header is already drawn; clipping below it keeps the rows from painting over it.
  IntersectClipRect(dc, 0, head, static_cast<int>(c.right), static_cast<int>(c.bottom));
  // Here top is an item's index, where PaintGrid takes it as a line of cells.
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
        // With images 16 wide, the image covers 2 to 18 from the cell's left edge and the text
        // starts at 22. The indent applies to items without an image too, so that the labels line
        // up.
        textLeft += smallW + 2;
      }
      const std::string text = k < it.texts.size() ? it.texts[k] : std::string();
      RECT tr{textLeft, cell.top, cell.right - 4, cell.bottom};
      if (selected && (full || k == 0)) {
        // With full-row selection the first column's highlight starts just before the text,
        // leaving the image uncovered, and the other columns fill their whole cells, which joins
        // them into one band.
        RECT hl = full ? RECT{k == 0 ? tr.left - 2 : cell.left, cell.top, cell.right, cell.bottom} : tr;
        if (!full) {
          // Only the first column gets here, and its highlight fits the text: a text 40 wide
          // starting at 22 is highlighted from 20 to 64, or to the cell's right edge if that comes
          // first.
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
      // Each cell draws only its right and bottom edges, so neighbours don't double a line. This
      // comes after the highlight, which would otherwise cover the lines.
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

}  // namespace qvwin::detail::listview
