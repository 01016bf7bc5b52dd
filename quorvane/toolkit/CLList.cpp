// CLList: a self-drawn list over the rows of an IndexQuery.
#include "CLList.h"

#include "WheelScroll.h"

#include <algorithm>
#include <vector>

// Keeps a window onto rows that stay in the attached source. Metrics turns the client height into
// the counts of whole and drawn rows, and scrolling, hit testing and painting all work from those
// counts together with m_top and m_selected. Mouse and keyboard handlers change this shared state,
// then redraw and post a notice, while SetCurSel does the same without a notice. The row count is
// read once, in SetDataSource, so a source whose number of rows has changed must be attached
// again.
CLList::CLList() = default;
CLList::~CLList() = default;

// CS_DBLCLKS is what makes Windows deliver double clicks to OnLButtonDblClk. There is no
// background brush, so nothing erases the window and OnPaint has to cover the whole client area
// itself.
const char* CLList::ClassName() {
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
}

BOOL CLList::CreateList(DWORD exStyle, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return CreateEx(exStyle, ClassName(), "", style, rect, parent, id);
}

// A list too low for one whole row scrolls and pages by one row.
long CLList::Full() const { return std::max(m_rowsFull, 1L); }
// A page keeps one row in common with the previous one when the rows fit exactly: with 10 drawn
// and 10 whole it moves 9. With 10 drawn and 9 whole it also moves 9, so no row is skipped.
long CLList::Step() const { return std::max(m_rowsDrawn - 1, 1L); }
// The last top row that still fills the view: 100 rows with 9 whole ones give 91, so that rows 91
// to 99 show.
long CLList::MaxTop() const { return std::max(0L, m_count - Full()); }

// ---- the source and the selection

void CLList::SetDataSource(IndexQuery* source, long initialRow) {
    m_source = source;
    m_count = source != nullptr ? std::max(0L, source->GetCount()) : 0;
    // An empty list also ends up with selection 0, which is then no row; HasRows has to be asked
    // before the selection is used.
    m_selected = initialRow >= 0 && initialRow < m_count ? initialRow : 0;
    // A row beyond the first page goes to the top as far as MaxTop allows. With 100 rows and 9
    // whole ones, row 5 gives top 0, row 50 gives 50 and row 95 gives 91.
    m_top = m_selected < Full() ? 0 : std::min(m_selected, MaxTop());
    UpdateScrollBar();
    // The source may be attached before the window exists; the first OnSize then sets up the bar
    // through Metrics.
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

// Moves the view as little as possible: with top 10 and 9 whole rows, row 19 gives top 11, and a
// row already in full view leaves it at 10.
void CLList::ScrollIntoView(long row) {
    if (row < m_top)
        m_top = row;
    else if (row >= m_top + Full())
        m_top = row - Full() + 1;
    m_top = std::clamp(m_top, 0L, MaxTop());
}

// Posts no notice, so a parent can call it while handling one without setting off another.
void CLList::SetCurSel(long row) {
    if (row < 0 || row >= m_count)
        return;
    m_selected = row;
    ScrollIntoView(row);
    UpdateScrollPos();
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

long CLList::GetItemText(long row, char* buffer) {
    if (m_source == nullptr || row < 0 || row >= m_count || buffer == nullptr)
        return 0;
    // The limit passed on is kTextSize whatever the caller's buffer really holds, so a shorter
    // buffer can be overrun.
    return m_source->GetText(buffer, kTextSize, row);
}

void CLList::GetItemString(long row, CString& out) {
    out = "";
    if (m_source == nullptr || row < 0 || row >= m_count)
        return;
    std::vector<char> buffer(kTextSize, '\0');
    m_source->GetText(buffer.data(), kTextSize, row);
    // Ends the text inside the buffer even when the source has filled every byte, since the
    // assignment below reads up to a zero.
    buffer.back() = '\0';
    out = buffer.data();
}

long CLList::GetItemInfo(long row, void* out, long size) {
    if (m_source == nullptr || row < 0 || row >= m_count)
        return 0;
    return m_source->GetItem(out, size, row);
}

long CLList::SelectKey(const char* key) {
    if (!HasRows())
        return 0;
    long row = m_source->Find(key);
    if (row == m_count)
        row = m_count - 1;  // not found: the last row
    SetCurSel(row);
    return row;
}

// ---- metrics and the scroll bar

void CLList::Metrics(int height) {
    if (::IsWindow(m_hWnd)) {
        CClientDC dc(this);
        HGDIOBJ old = m_font != nullptr ? ::SelectObject(dc.GetSafeHdc(), m_font) : nullptr;
        TEXTMETRIC tm{};
        // A height of zero would make the divisions below fail, so the previous row height stays
        // when the font cannot be measured.
        if (::GetTextMetrics(dc.GetSafeHdc(), &tm) && tm.tmHeight > 0) {
            m_rowHeight = tm.tmHeight;
            m_charWidth = tm.tmAveCharWidth;
        }
        if (old != nullptr)
            ::SelectObject(dc.GetSafeHdc(), old);
    }
    // Rounds up to count a row that is cut off: a height of 95 with rows of 10 gives 10 drawn and
    // 9 whole, a height of 100 gives 10 of both.
    m_rowsDrawn = (height + m_rowHeight - 1) / m_rowHeight;
    m_rowsFull = height / m_rowHeight;
    UpdateScrollBar();
}

void CLList::UpdateScrollBar() {
    if (!::IsWindow(m_hWnd))
        return;
    if (m_count > 0 && m_count >= m_rowsDrawn) {
        // Showing the bar narrows the client area and can bring OnSize back in here; the height,
        // and so the decision, stays the same.
        ShowScrollBar(SB_VERT, TRUE);
        // With a page set, Windows stops the thumb at maximum - page + 1: for 100 rows and 9 whole
        // ones 99 - 9 + 1 = 91, the same as MaxTop.
        SCROLLINFO si{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE | SIF_POS, 0, static_cast<int>(m_count - 1),
                      static_cast<UINT>(std::max(m_rowsFull, 0L)), static_cast<int>(m_top), 0};
        if (!SetScrollInfo(SB_VERT, &si, TRUE))
            SetScrollRange(SB_VERT, 0, static_cast<int>(m_count - 1), TRUE);
    } else {
        ShowScrollBar(SB_VERT, FALSE);
    }
}

void CLList::UpdateScrollPos() {
    if (::IsWindow(m_hWnd) && m_rowsFull <= m_count)
        SetScrollPos(SB_VERT, static_cast<int>(m_top), TRUE);
}

// Posting lets the list's own handler finish first, so the parent is free to destroy the list in
// response.
void CLList::Notify(int code) {
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), code), reinterpret_cast<LPARAM>(m_hWnd));
}

// ---- messages

LRESULT CLList::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETFONT) {
        // Only the handle is kept, so the font must outlive its use here. Its height changes the
        // row height, hence the new Metrics.
        m_font = reinterpret_cast<HFONT>(wParam);
        CRect client;
        GetClientRect(&client);
        Metrics(client.Height());
        if (lParam != 0)
            Invalidate(TRUE);
        return 0;
    }
    if (msg == WM_GETFONT)
        return reinterpret_cast<LRESULT>(m_font);
    return CWnd::WindowProc(msg, wParam, lParam);
}

void CLList::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    Metrics(cy);
}

// Without these flags a dialog would take the arrows to move the focus and the characters as
// mnemonics. Tab and Enter stay with the dialog.
UINT CLList::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

// DrawFocusRect inverts pixels, so a second call at the same place removes the rectangle.
// OnSetFocus and OnKillFocus rely on this; a change of selection or top row in between needs a
// full repaint.
void CLList::DrawFocus(CDC& dc) {
    if (m_selected < m_top || m_selected >= m_top + m_rowsDrawn)
        return;
    CRect client;
    GetClientRect(&client);
    CRect r(0, 0, client.Width(), static_cast<int>(m_rowHeight));
    r.OffsetRect(0, static_cast<int>((m_selected - m_top) * m_rowHeight));
    dc.DrawFocusRect(&r);
}

void CLList::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    if (!HasRows()) {
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
        return;
    }
    HGDIOBJ oldFont = m_font != nullptr ? ::SelectObject(dc.GetSafeHdc(), m_font) : nullptr;
    std::vector<char> text(kTextSize, '\0');
    // Runs over the drawn rows, including a cut one and those past the end, which are filled
    // blank; together they reach the bottom of the client area.
    for (long i = 0; i < m_rowsDrawn; ++i) {
        const long row = m_top + i;
        const CRect r(0, static_cast<int>(i * m_rowHeight), client.Width(), static_cast<int>((i + 1) * m_rowHeight));
        const bool selected = row == m_selected;
        dc.SetTextColor(::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        dc.SetBkColor(::GetSysColor(selected && row < m_count ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        if (row < m_count) {
            text[0] = '\0';
            const long n = GetItemText(row, text.data());
            text.back() = '\0';
            // The source may report more than the buffer holds, so the length is held to 4095.
            const UINT length = n > 0 ? static_cast<UINT>(std::min(n, kTextSize - 1)) : 0;
            dc.ExtTextOut(static_cast<int>(m_charWidth / 2), r.top, ETO_OPAQUE | ETO_CLIPPED, &r, text.data(), length);
        } else {
            dc.ExtTextOut(0, r.top, ETO_OPAQUE, &r, "", 0);
        }
    }
    if (GetFocus() == this)
        DrawFocus(dc);
    if (oldFont != nullptr)
        ::SelectObject(dc.GetSafeHdc(), oldFont);
}

void CLList::OnSetFocus(CWnd* oldWnd) {
    CWnd::OnSetFocus(oldWnd);
    if (HasRows()) {
        CClientDC dc(this);
        DrawFocus(dc);
    }
}

void CLList::OnKillFocus(CWnd* newWnd) {
    CWnd::OnKillFocus(newWnd);
    if (HasRows()) {
        CClientDC dc(this);
        DrawFocus(dc);
    }
}

void CLList::OnLButtonDown(UINT flags, CPoint point) {
    if (HasRows()) {
        // Takes the focus before the selection changes, so that the inverted rectangles are drawn
        // and removed at the old row.
        SetFocus();
        // A press below the last row counts as the last row. With rows of 10 and top 20, y = 47
        // gives row 24.
        const long row = std::min(point.y / m_rowHeight + m_top, m_count - 1);
        if (row != m_selected) {
            m_selected = row;
            if (row >= m_top + Full() && m_top < MaxTop()) {
                ++m_top;  // the partly shown last row comes into full view
                UpdateScrollPos();
            }
            Invalidate(TRUE);
            Notify(1);
        }
    }
    CWnd::OnLButtonDown(flags, point);
}

void CLList::OnLButtonDblClk(UINT flags, CPoint point) {
    if (HasRows()) {
        // The first press of the double click has already made the selection. The row is not
        // limited here, so the empty space below the rows gives no notice.
        const long row = point.y / m_rowHeight + m_top;
        if (row < m_count && row == m_selected)
            Notify(2);
    }
    CWnd::OnLButtonDblClk(flags, point);
}

void CLList::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    if (!HasRows()) {
        CWnd::OnKeyDown(ch, repeat, flags);
        return;
    }
    const long last = m_count - 1;
    auto showBelow = [this] {
        if (m_selected >= m_top + Full())
            m_top = std::clamp(m_selected - Full() + 1, 0L, MaxTop());
    };
    auto showAbove = [this] {
        if (m_selected < m_top)
            m_top = m_selected;
    };
    switch (ch) {
        case VK_PRIOR:
            if (m_selected > 0)
                m_selected = std::max(m_selected - Step(), 0L);
            showAbove();
            break;
        case VK_NEXT:
            if (m_selected < last)
                m_selected = std::min(m_selected + Step(), last);
            showBelow();
            break;
        case VK_END:
            m_selected = last;
            showBelow();
            break;
        case VK_HOME:
            m_selected = 0;
            m_top = 0;
            break;
        case VK_LEFT:
        case VK_UP:
            if (m_selected > 0)
                --m_selected;
            showAbove();
            break;
        case VK_RIGHT:
        case VK_DOWN:
            if (m_selected < last)
                ++m_selected;
            showBelow();
            break;
        default:
            CWnd::OnKeyDown(ch, repeat, flags);
            return;
    }
    // Each handled key gets here, even at an end of the list, so code 1 can arrive with the
    // selection unchanged.
    UpdateScrollPos();
    Invalidate(TRUE);
    Notify(1);
}

void CLList::OnChar(UINT ch, UINT, UINT) {
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_VKEYTOITEM, static_cast<WPARAM>(ch), reinterpret_cast<LPARAM>(m_hWnd));
}

// Scrolling moves only the top row; the selection stays and may leave the view.
void CLList::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    const long maxTop = MaxTop();
    switch (code) {
        case SB_LINEUP:
            if (m_top >= 1)
                --m_top;
            break;
        case SB_LINEDOWN:
            if (m_top < maxTop)
                ++m_top;
            break;
        case SB_PAGEUP: m_top = std::max(m_top - Step(), 0L); break;
        case SB_PAGEDOWN:
            if (m_top < maxTop)
                m_top = std::min(m_top + Step(), maxTop);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            // The 16-bit position of the message cannot reach rows past 65535: the bar's
            // 32-bit track position is taken when it is the one the message carries.
            SCROLLINFO si{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, static_cast<int>(pos)};
            GetScrollInfo(SB_VERT, &si, SIF_TRACKPOS);
            // Row 70000 arrives as 4464, its low 16 bits; the track position 70000 has the same
            // low bits and is taken instead.
            const long at = (static_cast<UINT>(si.nTrackPos) & 0xFFFFu) == (pos & 0xFFFFu) ? si.nTrackPos : static_cast<long>(pos);
            m_top = std::clamp(at, 0L, maxTop);
            break;
        }
        default: CWnd::OnVScroll(code, pos, bar); return;
    }
    UpdateScrollPos();
    Invalidate(TRUE);
}

BOOL CLList::OnMouseWheel(UINT, short delta, CPoint) { return QVGUI::ScrollLinesByWheel(*this, delta); }
