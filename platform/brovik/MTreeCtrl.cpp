// MTreeCtrl: the navigator's tree of a book's chapters or of the pages visited: painting,
// folding, choosing an item by mouse and keyboard, next and previous.
#include "MTreeCtrl.h"

#include <strings.h>

#include <algorithm>

#include "win/win32.h"

// Keeps a tree as a flat list in which each item holds its parent's index, and shows it as rows in
// a scrolling window. Nothing stores the rows: VisibleRows works them out from the parents and the
// open flags, and painting, mouse hits, arrow keys and scrolling all go through it. Code that
// changes items, folding or the top row calls UpdateScrollBar, which brings the top row back into
// range, and then repaints. A choice by mouse or Enter meets in Choose, which tells the listener
// or folds the folder.
MTreeCtrl::MTreeCtrl(int treeId, MTreeCtrlListener* listener) : m_treeId(treeId), m_listener(listener) {
    SetTreeFont(10);
}

MTreeCtrl::~MTreeCtrl() {
    // The window goes first, since OnPaint draws with the font.
    if (m_hWnd) DestroyWindow();
    if (m_font) ::DeleteObject(m_font);
}

// The class has no background brush because OnPaint fills the whole client area; CS_DBLCLKS is
// what makes Windows send double clicks. Without WS_VISIBLE the tree starts hidden.
BOOL MTreeCtrl::CreateTree(CWnd* parent, const RECT& rect, UINT id) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    return CreateEx(WS_EX_CLIENTEDGE, cls, "", WS_CHILD | WS_VSCROLL | WS_TABSTOP, rect, parent, id);
}

bool MTreeCtrl::Load(const char* path, std::string& error) {
    std::vector<Brovik::TreeItem> items;
    if (!Brovik::ReadTreeFile(path, items, error)) return false;
    SetItems(std::move(items));
    return true;
}

// The open flags run parallel to the items, so both are replaced before UpdateScrollBar walks
// them. Every folder starts closed.
void MTreeCtrl::SetItems(std::vector<Brovik::TreeItem> items) {
    m_items = std::move(items);
    m_expanded.assign(m_items.size(), false);
    m_current = -1;
    m_top = 0;
    UpdateScrollBar();
    if (m_hWnd) Invalidate();
}

int MTreeCtrl::AppendItem(const std::string& title, const std::string& links) {
    Brovik::TreeItem item;
    item.title = title;
    item.links = links;
    m_items.push_back(item);
    m_expanded.push_back(false);
    UpdateScrollBar();
    if (m_hWnd) Invalidate();
    return GetCount() - 1;
}

// The index is not checked here; callers pass one that lies in the list.
bool MTreeCtrl::HasLinks(int index) const { return !Brovik::SplitLinks(m_items[static_cast<std::size_t>(index)].links).empty(); }

// Accepts -1 to clear the selection and ignores other indexes outside the list. The listener is
// not told; only Choose does that.
void MTreeCtrl::SelectItem(int index) {
    if (index < -1 || index >= GetCount()) return;
    m_current = index;
    if (index >= 0) {
        // Opens every folder above the item, as ScrollIntoView does nothing for an item that has
        // no row.
        for (int p = m_items[static_cast<std::size_t>(index)].parent; p >= 0; p = m_items[static_cast<std::size_t>(p)].parent)
            m_expanded[static_cast<std::size_t>(p)] = true;
        UpdateScrollBar();
        ScrollIntoView(index);
    }
    if (m_hWnd) Invalidate();
}

// Ignoring case, a full match anywhere beats a match without the part after '#'. For "a.htm#x",
// with item 0 linking to "a.htm" and item 1 to "A.htm#X", the result is 1; without item 1 it is 0.
int MTreeCtrl::FindItemByLink(const std::string& link) const {
    const std::string bare = link.substr(0, link.find('#'));
    int loose = -1;
    for (int i = 0; i < GetCount(); ++i) {
        for (const std::string& l : Brovik::SplitLinks(m_items[static_cast<std::size_t>(i)].links)) {
            if (strcasecmp(l.c_str(), link.c_str()) == 0) return i;
            if (loose < 0 && strcasecmp(l.substr(0, l.find('#')).c_str(), bare.c_str()) == 0) loose = i;
        }
    }
    return loose;
}

// Goes by list order, so items inside closed folders count too. With nothing selected, m_current
// is -1 and the search starts at item 0.
int MTreeCtrl::GetNext() const {
    for (int i = m_current + 1; i < GetCount(); ++i)
        if (HasLinks(i)) return i;
    return -1;
}

int MTreeCtrl::GetPrevious() const {
    for (int i = std::min(m_current, GetCount()) - 1; i >= 0; --i)
        if (HasLinks(i)) return i;
    return -1;
}

void MTreeCtrl::SetTreeFont(int points) {
    if (m_font) ::DeleteObject(m_font);
    // 10 points give 960 / 72 = 13 pixels. The row is then at least 19 high, or kRowHeight if that
    // is more.
    const int height = points * 96 / 72;
    m_font = ::CreateFont(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
    m_rowHeight = std::max(kRowHeight, height + 6);
    UpdateScrollBar();
    if (m_hWnd) Invalidate();
}

// A row is an item whose ancestors are all open; a folder's own flag affects only what lies below
// it. The result maps row number to item index.
std::vector<int> MTreeCtrl::VisibleRows() const {
    std::vector<int> rows;
    for (int i = 0; i < GetCount(); ++i) {
        bool shown = true;
        for (int p = m_items[static_cast<std::size_t>(i)].parent; p >= 0; p = m_items[static_cast<std::size_t>(p)].parent)
            if (!m_expanded[static_cast<std::size_t>(p)]) shown = false;
        if (shown) rows.push_back(i);
    }
    return rows;
}

// Refusing -1 and items that are not folders lets OnKeyDown pass the selection unchecked.
void MTreeCtrl::Expand(int index, bool open) {
    if (index < 0 || index >= GetCount() || !m_items[static_cast<std::size_t>(index)].folder) return;
    m_expanded[static_cast<std::size_t>(index)] = open;
    UpdateScrollBar();
    if (m_hWnd) Invalidate();
}

int MTreeCtrl::RowAt(int y) const {
    const std::vector<int> rows = VisibleRows();
    // With m_top 3 and rows 19 high, y = 40 falls in row 3 + 2 = 5. Below the last row the result
    // is -1.
    const int row = m_top + y / m_rowHeight;
    return row >= 0 && row < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row)] : -1;
}

void MTreeCtrl::ScrollIntoView(int index) {
    const std::vector<int> rows = VisibleRows();
    const auto it = std::find(rows.begin(), rows.end(), index);
    if (it == rows.end()) return;
    const int row = static_cast<int>(it - rows.begin());
    // Before the window exists a page of ten rows is assumed.
    RECT rc{0, 0, 0, 10 * m_rowHeight};
    if (m_hWnd) GetClientRect(&rc);
    const int perPage = std::max(1, static_cast<int>(rc.bottom) / m_rowHeight);
    if (row < m_top) m_top = row;
    // Scrolls just far enough to make the row the last full one: row 12 with ten per page gives
    // m_top 3.
    if (row >= m_top + perPage) m_top = row - perPage + 1;
    UpdateScrollBar();
}

void MTreeCtrl::UpdateScrollBar() {
    if (!m_hWnd) return;
    RECT rc;
    GetClientRect(&rc);
    const int rows = static_cast<int>(VisibleRows().size());
    const int perPage = std::max(1, static_cast<int>(rc.bottom) / m_rowHeight);
    // Callers may move m_top freely and rely on this clamp. With 30 rows and ten per page it stays
    // within 0 to 20, which is also where the scroll bar stops for a range of 0 to 29.
    m_top = std::clamp(m_top, 0, std::max(0, rows - perPage));
    SCROLLINFO si{sizeof(SCROLLINFO), SIF_ALL, 0, std::max(0, rows - 1), static_cast<UINT>(perPage), m_top, 0};
    SetScrollInfo(SB_VERT, &si, TRUE);
}

// A folder with links reports to the listener instead of folding; its box, a double click or the
// arrow keys fold it. The selection moves first, so the listener already finds it in place.
void MTreeCtrl::Choose(int index) {
    if (index < 0) return;
    SelectItem(index);
    if (HasLinks(index)) {
        if (m_listener) m_listener->OnTreeItemChosen(this, m_treeId, index);
    } else if (m_items[static_cast<std::size_t>(index)].folder) {
        Expand(index, !IsExpanded(index));
    }
}

void MTreeCtrl::OnPaint() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    RECT rc;
    GetClientRect(&rc);
    const bool enabled = IsWindowEnabled();
    ::FillRect(dc, &rc, ::GetSysColorBrush(COLOR_WINDOW));
    HGDIOBJ oldFont = ::SelectObject(dc, m_font);
    ::SetBkMode(dc, TRANSPARENT);
    const std::vector<int> rows = VisibleRows();
    HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    for (int r = m_top; r < static_cast<int>(rows.size()); ++r) {
        const int y = (r - m_top) * m_rowHeight;
        if (y > rc.bottom) break;
        const int index = rows[static_cast<std::size_t>(r)];
        const Brovik::TreeItem& item = m_items[static_cast<std::size_t>(index)];
        const int x = 4 + item.level * kIndent;
        if (item.folder) {
            // The box that opens and closes the folder.
            const int bx = x, by = y + m_rowHeight / 2 - 4;
            HGDIOBJ oldBrush = ::SelectObject(dc, ::GetStockObject(WHITE_BRUSH));
            ::Rectangle(dc, bx, by, bx + 9, by + 9);
            ::SelectObject(dc, oldBrush);
            ::MoveToEx(dc, bx + 2, by + 4, nullptr);
            ::LineTo(dc, bx + 7, by + 4);
            // The upright stroke turns the minus into a plus while the folder is closed.
            if (!IsExpanded(index)) {
                ::MoveToEx(dc, bx + 4, by + 2, nullptr);
                ::LineTo(dc, bx + 4, by + 7);
            }
        }
        // Items without a box keep the same offset, so titles of one level line up.
        const int tx = x + 14;
        SIZE s{};
        ::GetTextExtentPoint32(dc, item.title.c_str(), static_cast<int>(item.title.size()), &s);
        COLORREF text = enabled ? ::GetSysColor(COLOR_WINDOWTEXT) : ::GetSysColor(COLOR_GRAYTEXT);
        if (index == m_current) {
            RECT sel{tx - 2, y + 1, tx + s.cx + 2, y + m_rowHeight - 1};
            ::FillRect(dc, &sel, ::GetSysColorBrush(enabled ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
            if (enabled) text = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        ::SetTextColor(dc, text);
        ::TextOut(dc, tx, y + (m_rowHeight - s.cy) / 2, item.title.c_str(), static_cast<int>(item.title.size()));
    }
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
    ::SelectObject(dc, oldFont);
    ::EndPaint(m_hWnd, &ps);
}

// Claims the erasing as done, since OnPaint covers the whole area; erasing as well would flicker.
BOOL MTreeCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

void MTreeCtrl::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    const int index = RowAt(point.y);
    if (index < 0) return;
    const Brovik::TreeItem& item = m_items[static_cast<std::size_t>(index)];
    const int x = 4 + item.level * kIndent;
    // The box is 9 pixels wide, but the press counts a little around it: at level 0, from 2 to 15.
    // It folds without selecting.
    if (item.folder && point.x >= x - 2 && point.x < x + 12) {
        Expand(index, !IsExpanded(index));
        return;
    }
    Choose(index);
}

// Windows sends this in place of the second button press, so two quick presses on a box still fold
// twice.
void MTreeCtrl::OnLButtonDblClk(UINT, CPoint point) {
    const int index = RowAt(point.y);
    if (index >= 0 && m_items[static_cast<std::size_t>(index)].folder) Expand(index, !IsExpanded(index));
}

void MTreeCtrl::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    const std::vector<int> rows = VisibleRows();
    const auto it = std::find(rows.begin(), rows.end(), m_current);
    // The row is -1 when nothing is selected or the selection is inside a closed folder; Down then
    // goes to the first row and Up does nothing.
    const int row = it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
    switch (ch) {
        case VK_DOWN:
            if (row + 1 < static_cast<int>(rows.size())) SelectItem(rows[static_cast<std::size_t>(row + 1)]);
            break;
        case VK_UP:
            if (row > 0) SelectItem(rows[static_cast<std::size_t>(row - 1)]);
            break;
        case VK_RIGHT: Expand(m_current, true); break;
        case VK_LEFT: Expand(m_current, false); break;
        case VK_RETURN: Choose(m_current); break;
        default: CWnd::OnKeyDown(ch, repeat, flags); break;
    }
}

void MTreeCtrl::OnVScroll(UINT code, UINT pos, CScrollBar*) {
    switch (code) {
        case SB_LINEUP: --m_top; break;
        case SB_LINEDOWN: ++m_top; break;
        case SB_PAGEUP: m_top -= 10; break;
        case SB_PAGEDOWN: m_top += 10; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: m_top = static_cast<int>(pos); break;
        default: break;
    }
    // The cases above may push m_top past either end; this brings it back before the repaint.
    UpdateScrollBar();
    Invalidate();
}

BOOL MTreeCtrl::OnMouseWheel(UINT, short delta, CPoint) {
    // One wheel notch is 120 and moves three rows: a delta of -240 adds 6 to m_top.
    m_top -= delta / 120 * 3;
    UpdateScrollBar();
    Invalidate();
    return TRUE;
}

void MTreeCtrl::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A taller window holds more rows, which can pull m_top back.
    UpdateScrollBar();
}

// OnPaint picks grey or normal colours by the enabled state, so a change needs a repaint.
void MTreeCtrl::OnEnable(BOOL) { Invalidate(); }

// In a dialog the arrow keys would otherwise move the focus and never reach OnKeyDown.
UINT MTreeCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }
