// QVGUI::TabControl: a self-drawn tab strip holding one page window per tab.
#include "TabControl.h"

#include <algorithm>

#include "BasePanel.h"
#include "LayoutFile.h"
#include "PanelArea.h"
#include "TextFunctions.h"

namespace QVGUI {

// Draws a row of tabs and shows the page window of the current one below it. FromLayout leads
// through ReadLayout to CreateControl, whose CreateEx call runs OnCreate, and that loads the pages
// named in the record. Painting does the rest in a fixed order: ComputeTabRects measures the
// captions, LayoutPages places the pages, DrawTabs draws, and OnPaint shows one page and hides the
// others. m_items, m_count and m_current are shared by nearly all of this, while clicks are
// matched against the m_tabRects of the last measuring.
IMPLEMENT_DYNCREATE(TabControl, CWnd)

namespace {

// Fields 10 and 11 are read, so a record needs at least 12.
constexpr std::size_t kTabFields = 12;
constexpr UINT kRedraw = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;  // 0x105

// A font made from font (or the DC's current one) with another weight.
bool MakeWeighted(CDC& dc, CFont* font, int weight, CFont& out) {
    LOGFONT lf{};
    CFont* from = font != nullptr ? font : dc.GetCurrentFont();
    if (from == nullptr || from->GetLogFont(&lf) == 0)
        return false;
    lf.lfWeight = weight;
    return out.CreateFontIndirect(&lf) != 0;
}

// Needs at least one point, as p[0] is read without a test. LineTo leaves out its end pixel, so a
// line's last point is not itself drawn.
void Line(CDC& dc, std::initializer_list<POINT> points) {
    const POINT* p = points.begin();
    dc.MoveTo(p[0]);
    for (std::size_t i = 1; i < points.size(); ++i)
        dc.LineTo(p[i]);
}

}  // namespace

TabControl::TabControl() = default;

// Pages are released while their items still exist; the font belongs to this object.
TabControl::~TabControl() {
    for (TabControlItem& item : m_items)
        item.ReleasePage();
    m_items.clear();
    delete m_font;
}

CWnd* TabControl::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* tab = new TabControl;
    tab->ReadLayout(stream, parent);
    return tab;
}

// The record gives a position and a size, but CreateControl takes two corners, hence the sums. The
// window's user data is set only after creation, so it is not there yet while OnCreate loads the
// pages. The pointer is converted to Reader first because a base class may sit at another address
// than the whole object.
bool TabControl::ReadLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    if (!CreateControl(parent, static_cast<int>(m_left), static_cast<int>(m_top), static_cast<int>(m_left + m_width),
                       static_cast<int>(m_top + m_height), m_windowText, 0, WS_CHILD, 0, 1))
        return false;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return true;
}

bool TabControl::CreateControl(CWnd* parent, int x1, int y1, int x2, int y2, const char* text, DWORD tabStyle,
                               DWORD style, DWORD exStyle, int show) {
    // COLOR_BTNFACE + 1 is the Win32 form for naming a system colour as a class background brush.
    const char* cls =
        AfxRegisterWndClass(0, nullptr, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)), nullptr);
    // These members are set before CreateEx, because OnCreate already runs inside that call.
    m_text = text != nullptr ? text : "";
    m_tabStyle = tabStyle | kBoldCurrent;
    m_windowStyle = style;
    m_exStyle = exStyle;
    m_owner = parent;
    CreateEx(exStyle, cls, m_text.c_str(), style, x1, y1, x2 - x1, y2 - y1,
             parent != nullptr ? parent->GetSafeHwnd() : nullptr,
             reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_controlId)));
    if (!::IsWindow(m_hWnd))
        return false;
    // The font is made before the window is shown and updated, so the first painting already
    // measures and draws with it.
    MakeFont();
    if (show != 0)
        ShowWindow(SW_SHOW);
    UpdateWindow();
    RedrawWindow(nullptr, nullptr, kRedraw);
    return true;
}

// Can be called again, as the former font is deleted first. The negative height asks for a
// character height rather than a cell height.
void TabControl::MakeFont() {
    delete m_font;
    m_font = new CFont;
    CClientDC screen(nullptr);
    screen.SetMapMode(MM_TEXT);
    if (!m_font->CreateFont(-5, 0, 0, 0, 400, FALSE, FALSE, FALSE, 1, 0, 0, 1, 0x20, "MS Sans Serif")) {
        delete m_font;
        m_font = nullptr;  // the DC's font is used
    }
}

int TabControl::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // A control created without such a record starts with no pages and gets them through AddPage
    // or InsertPage.
    if (GetFieldCount() >= kTabFields) {
        m_extraNumber = m_fields[10].AsLong();
        CopyCut(m_pageFiles, kPathSize, m_fields[11].text);
        LoadPages();
    }
    return 0;
}

void TabControl::LoadPages() {
    char names[kPathSize];
    // Parsing moves through a copy, so m_pageFiles keeps the whole list.
    CopyCut(names, kPathSize, m_pageFiles);
    char* cursor = names;
    char name[Facetra::kStringOutSize];
    // A name that yields no page is skipped and takes no tab: of three names whose second fails,
    // the third becomes tab 1. The empty caption leaves each page's own window text, which the tab
    // then shows.
    while (GetString2(cursor, name) != 0)
        if (CWnd* page = BuildLayoutFile(name, this))
            AddPage(page, "", 0, 0, 0, 0, nullptr, 0, nullptr);
}

// ---- pages

CWnd* TabControl::AddPage(CWnd* page, const char* caption, long a, long b, long c, long d, TabPageCreator creator,
                          std::uint32_t userValue, TabPageRelease release) {
    // A page that exists is moved under this window; for a null page the item makes one. Either
    // way the result must be in item.page before push_back, since the list stores a copy.
    TabControlItem item(page, creator, release, userValue);
    if (page != nullptr) {
        if (::IsWindow(page->GetSafeHwnd()) && ::IsWindow(m_hWnd))
            page->SetParent(this);
    } else {
        page = item.CreatePage(this, a, b, c, d);
        item.page = page;
    }
    // Without a page nothing is added, so the items stored here have a page.
    if (page == nullptr)
        return nullptr;
    if (caption != nullptr && caption[0] != '\0' && ::IsWindow(page->GetSafeHwnd()))
        page->SetWindowText(caption);
    m_items.push_back(item);
    // Must change together with m_items: m_count sizes m_tabRects and bounds Select.
    ++m_count;
    return page;
}

// Despite its name it appends at the end. The item is passed by value, so a page made here shows
// up in the returned pointer and the list, not in the caller's item.
CWnd* TabControl::InsertPage(TabControlItem item, long a, long b, long c, long d) {
    if (item.page != nullptr) {
        if (::IsWindow(item.page->GetSafeHwnd()) && ::IsWindow(m_hWnd))
            item.page->SetParent(this);
    } else {
        item.page = item.CreatePage(this, a, b, c, d);
    }
    if (item.page == nullptr)
        return nullptr;
    m_items.push_back(item);
    ++m_count;
    return item.page;
}

// An index out of range is ignored. If m_current falls off the end, the first tab takes over: with
// three tabs and the last one current, removing it leaves a count of 2 and makes tab 0 current.
// m_tabRects keeps its old size until the next painting, which is why the loops over tabs stop at
// the shorter of the two lists.
void TabControl::RemovePage(int index) {
    if (index < 0 || index >= static_cast<int>(m_items.size()))
        return;
    m_items.erase(m_items.begin() + index);
    --m_count;
    if (m_current >= m_count)
        m_current = 0;
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

// ---- selection and queries

bool TabControl::Select(int index) {
    // Refuses a disabled tab as well as a bad index. Only m_current changes here; the pages are
    // switched by Notify's repaint or by ShowCurrentPage.
    if (index < 0 || index >= m_count || index >= static_cast<int>(m_items.size()) ||
        m_items[static_cast<std::size_t>(index)].enabled == 0)
        return false;
    m_current = index;
    return true;
}

// The owner is told by SendMessage, so it has dealt with the new page before the strip repaints.
// The page's handle travels in lParam, or 0 if there is none. This window is tested after the
// send, because the owner's handler could have destroyed it. The immediate redraw runs OnPaint,
// which swaps the visible page.
void TabControl::Notify() {
    CWnd* page = GetCurrentPage();
    if (m_owner != nullptr && ::IsWindow(m_owner->GetSafeHwnd()))
        m_owner->SendMessage(WM_COMMAND, static_cast<WPARAM>(m_controlId),
                             reinterpret_cast<LPARAM>(page != nullptr ? page->GetSafeHwnd() : nullptr));
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, kRedraw);
}

// Selecting the tab that is already current notifies again; a refused index sends nothing.
bool TabControl::SelectAndNotify(int index) {
    if (!Select(index))
        return false;
    Notify();
    return true;
}

void TabControl::ShowCurrentPage() {
    // Switches the pages directly instead of waiting for a painting, and tells no owner.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (CWnd* page = m_items[i].page; page != nullptr && ::IsWindow(page->GetSafeHwnd()))
            page->ShowWindow(static_cast<int>(i) == m_current ? SW_SHOW : SW_HIDE);
    if (::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, kRedraw | RDW_ALLCHILDREN);
}

// Changes the flag only: the greyed caption appears at the next painting, and a current tab that
// is disabled stays current. False means that no item holds this page.
bool TabControl::EnableItem(CWnd* page, bool enabled) {
    bool any = false;
    for (TabControlItem& item : m_items)
        if (item.page == page) {
            item.enabled = enabled ? 1 : 0;
            any = true;
        }
    return any;
}

bool TabControl::IsItemEnabled(int index) const {
    return index >= 0 && index < static_cast<int>(m_items.size()) && m_items[static_cast<std::size_t>(index)].enabled != 0;
}

// Null when there are no items or m_current is out of range, so callers test the result.
CWnd* TabControl::GetCurrentPage() const {
    if (m_items.empty() || m_current < 0 || m_current >= static_cast<int>(m_items.size()))
        return nullptr;
    return m_items[static_cast<std::size_t>(m_current)].page;
}

// With equal ids the first page in tab order wins.
CWnd* TabControl::FindPageById(int id) const {
    for (const TabControlItem& item : m_items)
        if (item.page != nullptr && ::IsWindow(item.page->GetSafeHwnd()) && item.page->GetDlgCtrlID() == id)
            return item.page;
    return nullptr;
}

void TabControl::RedrawCurrentPage() {
    CWnd* page = GetCurrentPage();
    if (page != nullptr && ::IsWindow(page->GetSafeHwnd()))
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// ---- Reader operations

void TabControl::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    Reader::AttachDispatcher(dispatcher, context);
    // Reaches the pages held at this moment. AddPage attaches nothing itself, so a page added
    // later needs another call.
    for (TabControlItem& item : m_items)
        if (Reader* r = WindowReader(item.page))
            r->AttachDispatcher(dispatcher, context);
}

// The caller's prefix is dropped and the pages get null in its place.
void TabControl::OnCommandData(const char*, FilterStateSource* store) {
    for (TabControlItem& item : m_items)
        if (Reader* r = WindowReader(item.page))
            r->OnCommandData(nullptr, store);
}

void TabControl::PropagateContext(long value) {
    for (TabControlItem& item : m_items)
        if (Reader* r = WindowReader(item.page))
            r->PropagateContext(value);
}

BOOL TabControl::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The children's commands go on to the parent. They are posted, so the parent handles them
    // after this call has returned, and whatever lParam refers to must still be valid then.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

// ---- measuring and drawing

void TabControl::ComputeTabRects(CDC* dc) {
    CFont* old = m_font != nullptr ? dc->SelectObject(m_font) : nullptr;
    CFont bold;
    CFont* beforeBold = nullptr;
    // Given no font, MakeWeighted starts from the one just selected, so this is m_font in bold.
    // All captions are measured at 700 although only the current one is drawn heavier, so tabs
    // keep their width when the selection changes.
    if ((m_tabStyle & kBoldCurrent) != 0 && MakeWeighted(*dc, nullptr, 700, bold))
        beforeBold = dc->SelectObject(&bold);
    m_tabRects.assign(static_cast<std::size_t>(std::max(m_count, 0)), RECT{});
    CRect client;
    GetClientRect(&client);
    const std::size_t n = std::min(m_tabRects.size(), m_items.size());
    for (std::size_t i = 0; i < n; ++i) {
        CString caption;
        if (CWnd* page = m_items[i].page; page != nullptr && ::IsWindow(page->GetSafeHwnd()))
            page->GetWindowText(caption);
        const CSize size = dc->GetTextExtent(caption);
        RECT& r = m_tabRects[i];
        if (i == 0) {
            r.left = client.left;
            r.top = client.top;
            // With captions 40 and 30 wide, the first tab runs from 0 to 53 and the second from 54
            // to 53 + 30 + 13 = 96. A single tab gets 12 more and ends at 65.
            r.right = r.left + size.cx + 13 + (m_count == 1 ? 12 : 0);
            r.bottom = (m_tabStyle & kFixedHeight) != 0 ? m_fixedTabHeight : r.top + size.cy + 8;
        } else {
            const RECT& prev = m_tabRects[i - 1];
            r.left = prev.right + 1;
            r.top = client.top;
            r.right = prev.right + size.cx + 13;
            // The first tab's height serves for the whole row; LayoutPages relies on this when it
            // reads only m_tabRects[0].
            r.bottom = prev.bottom;
        }
    }
    // Undone in reverse order, and before the local bold font is destroyed, since a font must not
    // be deleted while a DC holds it.
    if (beforeBold != nullptr)
        dc->SelectObject(beforeBold);
    if (old != nullptr)
        dc->SelectObject(old);
}

// Needs the rectangles from ComputeTabRects and does nothing without them.
void TabControl::LayoutPages() {
    if (m_tabRects.empty())
        return;
    const int tabHeight = static_cast<int>(m_tabRects[0].bottom - m_tabRects[0].top);
    CRect client;
    GetClientRect(&client);
    for (TabControlItem& item : m_items) {
        CWnd* page = item.page;
        if (page == nullptr || !::IsWindow(page->GetSafeHwnd()))
            continue;
        CRect r;
        page->GetWindowRect(&r);
        // The width follows the strip, while the page keeps its own height. With tabs 21 high and
        // a client area 200 wide, the page goes to (2, 23) and becomes 196 wide.
        page->MoveWindow(2, tabHeight + 2, client.Width() - 4, r.Height(), TRUE);
    }
    CWnd* current = GetCurrentPage();
    if ((m_tabStyle & kFitHeight) != 0 && current != nullptr && ::IsWindow(current->GetSafeHwnd())) {
        CRect window, page;
        GetWindowRect(&window);
        current->GetWindowRect(&page);
        const int height = FittedHeight(page.Height());
        // LayoutPages runs inside OnPaint, so a resize at each call would bring painting after
        // painting; equal heights end that.
        if (height == window.Height())
            return;
        CRect placed(window.left, window.top, window.right, window.top + height);
        if (CWnd* parent = GetParent(); parent != nullptr && (GetStyle() & WS_CHILD) != 0) {
            // A child control stays where it is in its parent's client area.
            parent->ScreenToClient(&placed);
        } else {
            // A floating one that grows past the bottom of the panels' area (above a sky
            // window's status bar) moves up to keep its bottom (and its frame's) on it; one
            // taller than the area keeps its caption on it, below the main frame's.
            placed = KeepOnPanelArea(m_hWnd, placed);
        }
        MoveWindow(placed.left, placed.top, placed.Width(), placed.Height(), TRUE);
    }
}

// Finds the outer window height for a page. A page of 100 under tabs of 21 needs a client height
// of 126: 2 pixels above the page and 3 below it for the frame. The difference between window and
// client height, the borders, is added on top.
int TabControl::FittedHeight(int pageHeight) {
    // Before the first painting there are no rectangles, so they are measured here with a DC of
    // its own.
    if (m_tabRects.empty() && m_count > 0) {
        CClientDC dc(this);
        ComputeTabRects(&dc);
    }
    const int tabHeight = m_tabRects.empty() ? 0 : static_cast<int>(m_tabRects[0].bottom - m_tabRects[0].top);
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    return pageHeight + tabHeight + 5 + window.Height() - client.Height();
}

void TabControl::DrawTabs(CDC& dc) {
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CPen shadow(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CPen* oldPen = dc.SelectObject(&white);
    CFont* oldFont = m_font != nullptr ? dc.SelectObject(m_font) : nullptr;
    const COLORREF oldText = dc.GetTextColor();
    const std::size_t n = std::min(m_tabRects.size(), m_items.size());
    for (std::size_t i = 0; i < n; ++i) {
        const RECT& r = m_tabRects[i];
        const int l = static_cast<int>(r.left), t = static_cast<int>(r.top);
        const int rt = static_cast<int>(r.right), b = static_cast<int>(r.bottom);
        const bool current = static_cast<int>(i) == m_current;
        const int lift = current ? 0 : 2;  // the current tab stands 2 pixels higher
        dc.SelectObject(&white);
        // White lines light the left and top, black and shadow close the right. For a current tab
        // from 0 to 53 and 21 high the points are (0,21), (0,3), (3,0), (50,0); any other tab
        // starts its slope and top 2 pixels lower.
        Line(dc, {{l, b}, {l, t + 3 + lift}, {l + 3, t + lift}, {rt - 3, t + lift}});
        Line(dc, {{l + 1, b}, {l + 1, t + 3 + lift}, {l + 4, t + lift}});
        dc.SelectObject(&black);
        Line(dc, {{rt - 3, t + lift}, {rt, t + 3 + lift}, {rt, b}});
        dc.SelectObject(&shadow);
        Line(dc, {{rt - 3, t + 1 + lift}, {rt - 1, t + 3 + lift}, {rt - 1, b}});

        CString caption;
        if (CWnd* page = m_items[i].page; page != nullptr && ::IsWindow(page->GetSafeHwnd()))
            page->GetWindowText(caption);
        dc.SetTextColor(::GetSysColor(m_items[i].enabled != 0 ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        CFont semibold;
        CFont* beforeSemibold = nullptr;
        if (current && (m_tabStyle & kBoldCurrent) != 0 && MakeWeighted(dc, m_font, 600, semibold))
            beforeSemibold = dc.SelectObject(&semibold);
        dc.TextOut(l + 6, t + 4 + lift, caption);
        // The semibold font ends with this pass of the loop, so it has to leave the DC first.
        if (beforeSemibold != nullptr)
            dc.SelectObject(beforeSemibold);
    }
    // The page frame, open under the current tab.
    if (m_current >= 0 && m_current < static_cast<int>(n)) {
        CRect client;
        GetClientRect(&client);
        const int L = client.left, B = client.bottom, R = client.right;
        const RECT& c = m_tabRects[static_cast<std::size_t>(m_current)];
        const int cl = static_cast<int>(c.left), cr = static_cast<int>(c.right), cb = static_cast<int>(c.bottom);
        dc.SelectObject(&white);
        // The white top edge is drawn in two parts, from the tab's left side to the window's left
        // and from its right side to the window's right. For a tab from 54 to 96 the stretch
        // between those two stays undrawn, so tab and page look joined.
        Line(dc, {{cl, cb}, {L, cb}, {L, B}});
        Line(dc, {{L + 1, cb + 1}, {L + 1, B - 1}});
        Line(dc, {{cr, cb}, {R, cb}});
        dc.SelectObject(&shadow);
        Line(dc, {{R - 2, cb}, {R - 2, B - 2}, {L + 1, B - 2}});
        dc.SelectObject(&black);
        Line(dc, {{R - 1, cb - 1}, {R - 1, B - 1}, {L, B - 1}});
    }
    dc.SetTextColor(oldText);
    if (oldFont != nullptr)
        dc.SelectObject(oldFont);
    // The three pens are locals, so the DC gets its own pen back before they are destroyed.
    dc.SelectObject(oldPen);
    dc.SetBkMode(oldMode);
}

void TabControl::OnPaint() {
    // Created ahead of the test for tabs, as it validates the update region even when nothing is
    // drawn.
    CPaintDC dc(this);
    if (m_count == 0)
        return;
    ComputeTabRects(&dc);
    // May change the window's height. The rectangles stay right, as they depend on the client's
    // top left corner and the captions, and DrawTabs reads the client size anew for the frame.
    LayoutPages();
    DrawTabs(dc);
    // Runs after LayoutPages, so a page that becomes visible is already in its place.
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (CWnd* page = m_items[i].page; page != nullptr && ::IsWindow(page->GetSafeHwnd()))
            page->ShowWindow(static_cast<int>(i) == m_current ? SW_SHOW : SW_HIDE);
}

void TabControl::OnLButtonUp(UINT flags, CPoint point) {
    // Clicks are tested against the last measured rectangles, so before the first painting no tab
    // can be hit.
    const std::size_t n = std::min(m_tabRects.size(), m_items.size());
    for (std::size_t i = 0; i < n; ++i) {
        const CRect r(m_tabRects[i]);
        // The current tab is passed over, so clicking it again sends no notice.
        if (!r.PtInRect(point) || static_cast<int>(i) == m_current)
            continue;
        if (m_items[i].enabled != 0)
            m_current = static_cast<int>(i);
        Notify();
    }
    CWnd::OnLButtonUp(flags, point);
}

}  // namespace QVGUI
