// What the list view's files share (listview.cpp: its state, layout and messages;
// listview_paint.cpp: its drawing): the state of a list view, and where its parts lie.
#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "internal.h"

namespace qvwin::detail::listview {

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

// The state of each list view, from WM_CREATE to WM_NCDESTROY.
std::unordered_map<HWND, ListView>& Views();

DWORD StyleOf(HWND h);
bool Report(HWND h);      // the report view (columns under a header)
bool Grid(HWND h);        // the icon and small-icon views: a grid of equal cells
bool LargeIcons(HWND h);  // the icon view
int HeaderHeight(HWND h);

struct GridCells {
  int width = 1, height = 1;  // a cell
  int perLine = 1;            // cells across the client area
  int imageW = 0, imageH = 0;  // the view's images (LVSIL_NORMAL or LVSIL_SMALL)
  HIMAGELIST images = nullptr;
};

// The grid views' cells; an item's cell, and the icon's and the label's parts of a cell,
// in client coordinates.
GridCells Cells(HWND h);
RECT CellRect(HWND h, const GridCells& g, int index);
RECT CellIcon(HWND h, const GridCells& g, const RECT& cell);
RECT CellLabel(HWND h, const GridCells& g, const RECT& cell);

// An item's row in the other views; the left edge and width of each column (one column of
// the client's width outside the report view).
RECT RowRect(HWND h, int index);
std::vector<std::pair<int, int>> ColumnSpans(HWND h);

// Draws the whole client area: the items (and the column header of the report view).
void Paint(HWND h, HDC dc);

}  // namespace qvwin::detail::listview
