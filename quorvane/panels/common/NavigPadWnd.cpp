// QVGUI::NavigPadWnd: the navigation pad.
#include "NavigPadWnd.h"

#include <algorithm>

#include "BasePanel.h"
#include "CaptionBar.h"
#include "PanelStrings.h"
#include "orbitane.h"
#include "win/win32.h"

namespace QVGUI {

// Keeps a process-wide list of floating pads and moves page panels between a pad's tabs, its
// hidden pages and other pads. AttachPage carries an entry between m_items and m_hiddenPages, and
// a pad left without tabs shrinks away but keeps its rectangle for the return. A drag runs from
// OnLButtonDown, which arms it, through OnMouseMove, which draws the outlines, to OnLButtonUp,
// which calls Drop and then EndDrag. Static functions reach pads through PadList, which a pad
// joins in Create and leaves in its destructor.
IMPLEMENT_DYNCREATE(NavigPadWnd, TabControl)

namespace {

constexpr int kDragThreshold = 4;  // pixels the pointer moves before a press on a tab drags it

// The pointers do not own the pads: a pad must take itself out before its memory goes, or the
// loops over this list would follow a dead pointer.
std::vector<NavigPadWnd*>& PadList() {
    static std::vector<NavigPadWnd*> pads;
    return pads;
}

// A page that is not a BasePanel has no hidden flag and counts as not hidden; SetPageHidden does
// nothing for it.
bool IsPageHidden(const CWnd* page) {
    const auto* panel = dynamic_cast<const BasePanel*>(page);
    return panel != nullptr && panel->IsPageHidden();
}

void SetPageHidden(CWnd* page, bool hidden) {
    if (auto* panel = dynamic_cast<BasePanel*>(page))
        panel->SetPageHidden(hidden);
}

// Tells whether the window still exists, not whether the object does: wnd must be null or point to
// a living CWnd.
bool Live(const CWnd* wnd) { return wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd()); }

RECT Offset(RECT r, int dx, int dy) {
    ::OffsetRect(&r, dx, dy);
    return r;
}

}  // namespace

NavigPadWnd::NavigPadWnd() : NavigPadWnd(0, 0) {}

NavigPadWnd::NavigPadWnd(long ownerValue1, long ownerValue2)
    : m_orbitane(std::make_unique<COrbitane>()), m_ownerValue1(ownerValue1), m_ownerValue2(ownerValue2) {
    char noPath[1] = {'\0'};
    m_orbitane->InitSys(noPath);
    BOOL gradient = FALSE;
    ::SetLastError(0);
    // The last error is cleared first, so that an old ERROR_INVALID_SPI_VALUE is not taken for
    // this call's. A system that does not know the setting gives false.
    const BOOL got = ::SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    m_gradientCaption = !(!got && ::GetLastError() == ERROR_INVALID_SPI_VALUE) && gradient;
    NONCLIENTMETRICS metrics{};
    // Windows needs the structure's size filled in before the call. The font and the gradient
    // setting are read just once, here.
    metrics.cbSize = sizeof metrics;
    if (::SystemParametersInfo(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        m_captionFont.CreateFontIndirect(&metrics.lfSmCaptionFont);
}

NavigPadWnd::~NavigPadWnd() {
    auto& pads = PadList();
    pads.erase(std::remove(pads.begin(), pads.end(), this), pads.end());
    if (::IsWindow(m_hWnd)) {
        // Deleted while its window exists: the window goes now without deleting the object
        // a second time.
        ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, 0);
        m_dragOutline.Hide();
        m_targetFrame.Hide();
    }
    // Hidden pages are no longer among m_items, so they have to be released here separately.
    for (TabControlItem& item : m_hiddenPages)
        item.ReleasePage();
    m_hiddenPages.clear();
}

bool NavigPadWnd::Create(CWnd* parent, int left, int top, int right, int bottom, long ownerValue1, long ownerValue2,
                         int flag) {
    m_controlId = kControlId;
    if (!CreateControl(parent, left, top, right, bottom, SharedText(kCaptionText), kFitHeight,
                       WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW, flag))
        return false;
    m_ownerValue1 = ownerValue1;
    m_ownerValue2 = ownerValue2;
    // Joins the list only once the window has been made, so a failed Create leaves no entry
    // behind.
    PadList().push_back(this);
    return true;
}

// ------------------------------------------------------------------ the list

const std::vector<NavigPadWnd*>& NavigPadWnd::Pads() { return PadList(); }

void NavigPadWnd::InvalidateAll() {
    for (NavigPadWnd* pad : PadList())
        if (Live(pad))
            pad->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void NavigPadWnd::ShowAllOf(CWnd* owner, bool show) {
    for (NavigPadWnd* pad : PadList())
        if (Live(pad) && pad->m_owner == owner)
            pad->ShowWindow(show && pad->ItemCount() > 0 ? SW_SHOW : SW_HIDE);
}

void NavigPadWnd::SelectPage(CWnd* owner, CWnd* page) {
    for (NavigPadWnd* pad : PadList()) {
        if (pad->m_owner != owner)
            continue;
        // The search runs for each pad of the owner, but pages are laid out only where the
        // selection succeeded and the window exists.
        const int index = pad->FindTab(page);
        if (index >= 0 && pad->Select(index) && Live(pad))
            pad->ShowCurrentPage();
    }
}

NavigPadWnd* NavigPadWnd::PadOf(const CWnd* page) {
    // Without this test a null page would match an entry that holds no page.
    if (page == nullptr)
        return nullptr;
    for (NavigPadWnd* pad : PadList())
        if (pad->FindTab(page) >= 0 || pad->HoldsHiddenPage(page))
            return pad;
    return nullptr;
}

int NavigPadWnd::FindTab(const CWnd* page) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].page == page)
            return static_cast<int>(i);
    return -1;
}

bool NavigPadWnd::HoldsHiddenPage(const CWnd* page) const {
    return std::any_of(m_hiddenPages.begin(), m_hiddenPages.end(),
                       [page](const TabControlItem& item) { return item.page == page; });
}

// ------------------------------------------------------------------ hiding and showing pages

bool NavigPadWnd::AttachPage(CWnd* page, bool show) {
    bool done = false;
    if (!show) {
        const int index = FindTab(page);
        if (index >= 0 && !IsPageHidden(page)) {
            // The entry is copied before RemovePage, because afterwards index no longer stands for
            // this page.
            m_hiddenPages.push_back(m_items[static_cast<std::size_t>(index)]);
            RemovePage(index);
            if (Live(page))
                page->ShowWindow(SW_HIDE);
            if (ItemCount() == 0)
                HideAtZeroSize();
            else
                ShowCurrentPage();
            SetPageHidden(page, true);
            done = true;
        }
    } else {
        const auto it = std::find_if(m_hiddenPages.begin(), m_hiddenPages.end(),
                                     [page](const TabControlItem& item) { return item.page == page; });
        // A BasePanel must also carry the hidden flag; for other pages being in the hidden list is
        // enough.
        const bool marked = dynamic_cast<BasePanel*>(page) == nullptr || IsPageHidden(page);
        if (it != m_hiddenPages.end() && marked) {
            const bool wasEmpty = ItemCount() == 0;
            // The pad had gone to zero size with its last tab, so it gets its rectangle back
            // before the page is inserted and laid out.
            if (wasEmpty && ::IsWindow(m_hWnd)) {
                const RECT& r = m_rememberedRect;
                MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
                ShowWindow(SW_SHOW);
            }
            // Copied because erase makes the iterator invalid.
            const TabControlItem item = *it;
            m_hiddenPages.erase(it);
            InsertPage(item, 0, 0, 100, 100);  // the tab's place until the next layout
            SetPageHidden(page, false);
            if (::IsWindow(m_hWnd))
                ShowCurrentPage();
            done = true;
        }
    }
    // Runs on failure too, so the windows of listed pages are hidden whatever happened above.
    HideListedPages();
    return done;
}

void NavigPadWnd::HideAtZeroSize() {
    if (!::IsWindow(m_hWnd))
        return;
    RECT r;
    GetWindowRect(&r);
    // An already empty rectangle is not stored, so hiding a second time keeps the last real size
    // for AttachPage to restore.
    if (!::IsRectEmpty(&r))
        m_rememberedRect = r;
    MoveWindow(static_cast<int>(r.left), static_cast<int>(r.top), 0, 0, FALSE);
    ShowWindow(SW_HIDE);
}

void NavigPadWnd::HideListedPages() {
    for (TabControlItem& item : m_hiddenPages)
        if (Live(item.page))
            item.page->ShowWindow(SW_HIDE);
}

void NavigPadWnd::HideAllPages() {
    // With 11 tabs or more a close request does nothing; with 10 it still hides them all.
    if (ItemCount() > kMostClosableTabs)
        return;
    // The pages are gathered first because AttachPage removes entries from m_items, which would
    // upset a loop running over it.
    std::vector<CWnd*> pages;
    for (const TabControlItem& item : m_items)
        pages.push_back(item.page);
    for (CWnd* page : pages)
        AttachPage(page, false);
}

// ------------------------------------------------------------------ window messages

LRESULT NavigPadWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCCREATE: qvwin::UseOwnFrame(m_hWnd); break;
        case WM_KEYDOWN:
            // Posted to the owner and answered here, so the base class does not see the key.
            if (Live(m_owner))
                m_owner->PostMessage(WM_KEYDOWN, wParam, lParam);
            return 0;
        case kDestroySelf:
            // Checked again on arrival, since the pad may have gained a page after the message was
            // posted.
            if (ItemCount() == 0 && m_hiddenPages.empty())
                DestroyWindow();
            return 0;
        default: break;
    }
    return TabControl::WindowProc(msg, wParam, lParam);
}

void NavigPadWnd::OnNcPaint() {
    PaintCaptionBar(*this, nullptr, [this](CDC& dc, const RECT& bar) {
        ComposeCaptionBar(dc, m_hWnd, bar, true, m_gradientCaption, static_cast<HFONT>(m_captionFont.GetSafeHandle()));
    });
}

void NavigPadWnd::OnSysCommand(UINT id, LPARAM lParam) {
    // Windows uses the low four bits of the command itself, so they are masked off: 0xF063 becomes
    // 0xF060, SC_CLOSE.
    if ((id & 0xFFF0) == SC_CLOSE) {
        HideAllPages();
        return;
    }
    TabControl::OnSysCommand(id, lParam);
}

void NavigPadWnd::OnClose() { HideAllPages(); }

// The pad deletes itself here, so it must have been made with new, and nothing may use it once its
// window is destroyed.
void NavigPadWnd::PostNcDestroy() { delete this; }

// ------------------------------------------------------------------ dragging a tab out

void NavigPadWnd::OnLButtonDown(UINT flags, CPoint point) {
    // The rectangles and the items can differ in number between layouts; the smaller count keeps
    // both indexes in range.
    const std::size_t n = std::min(m_tabRects.size(), m_items.size());
    for (std::size_t i = 0; i < n; ++i) {
        const CRect r(m_tabRects[i]);
        if (!r.PtInRect(point))
            continue;
        POINT screen{point.x, point.y};
        ClientToScreen(&screen);
        RECT window;
        GetWindowRect(&window);
        m_dragArmed = true;
        m_dragStarted = false;
        m_dragIndex = static_cast<int>(i);
        m_pressPoint = screen;
        // The grab is the pointer's distance from the window corner. Outline and drop both
        // subtract it, so the pad stays under the pointer at the same spot.
        m_grab = POINT{screen.x - window.left, screen.y - window.top};
        // Capture keeps mouse moves and the release coming once the pointer has left the pad.
        SetCapture();
        return;
    }
    TabControl::OnLButtonDown(flags, point);
}

void NavigPadWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!m_dragArmed) {
        TabControl::OnMouseMove(flags, point);
        return;
    }
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    RECT window;
    GetWindowRect(&window);
    m_pointerOutside = !::PtInRect(&window, screen);
    // A move of 4 pixels on either axis is still a click and 5 starts the drag; leaving the window
    // starts it at once. Once started, it stays so until EndDrag.
    if (!m_dragStarted && (m_pointerOutside || std::abs(screen.x - m_pressPoint.x) > kDragThreshold ||
                           std::abs(screen.y - m_pressPoint.y) > kDragThreshold))
        m_dragStarted = true;
    if (!m_dragStarted)
        return;
    // Over the pad itself no target is sought. The frame is redrawn only when the target changes.
    NavigPadWnd* target = m_pointerOutside ? FindTarget(screen) : nullptr;
    if (target != m_target || !target) {
        m_targetFrame.Hide();
        m_target = target;
        m_targetFound = target != nullptr;
        if (target) {
            RECT r;
            target->GetWindowRect(&r);
            m_targetFrame.Show({r});
        }
    }
    ShowDragOutline(screen);
}

NavigPadWnd* NavigPadWnd::FindTarget(POINT screen) const {
    for (NavigPadWnd* pad : PadList()) {
        // Only visible pads of the same owner qualify. Where two overlap, the one earlier in the
        // list is taken.
        if (pad == this || !Live(pad) || pad->m_owner != m_owner || !pad->IsWindowVisible())
            continue;
        RECT r;
        pad->GetWindowRect(&r);
        if (::PtInRect(&r, screen))
            return pad;
    }
    return nullptr;
}

void NavigPadWnd::ShowDragOutline(POINT screen) {
    if (m_dragIndex < 0 || m_dragIndex >= static_cast<int>(m_tabRects.size()))
        return;
    // Tab and page where they would stand with the pad's corner at the pointer less the grab.
    RECT window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    POINT origin{0, 0};
    ClientToScreen(&origin);
    // With the window's left at 100 and the press at 130 the grab is 30; a pointer at 230 gives dx
    // = 230 - 30 - 100 = 100, the distance the pad would move.
    const int dx = static_cast<int>(screen.x - m_grab.x - window.left);
    const int dy = static_cast<int>(screen.y - m_grab.y - window.top);
    const RECT tab = Offset(m_tabRects[static_cast<std::size_t>(m_dragIndex)], origin.x + dx, origin.y + dy);
    const RECT page{client.left + origin.x + dx, tab.bottom, client.right + origin.x + dx,
                    client.bottom + origin.y + dy};
    m_dragOutline.Show({tab, page});
}

void NavigPadWnd::OnLButtonUp(UINT flags, CPoint point) {
    if (!m_dragArmed) {
        TabControl::OnLButtonUp(flags, point);
        return;
    }
    POINT screen{point.x, point.y};
    ClientToScreen(&screen);
    RECT window;
    GetWindowRect(&window);
    const bool outside = !::PtInRect(&window, screen);
    // Kept in a local because EndDrag clears the member. Drop must come before EndDrag, which
    // resets m_dragIndex.
    const bool started = m_dragStarted;
    m_dragOutline.Hide();
    if (started && outside)
        Drop(screen);
    EndDrag();
    // A plain click, or a release inside the pad, goes on to the base class as an ordinary button
    // release.
    if (!started || !outside)
        TabControl::OnLButtonUp(flags, point);
    if (ItemCount() == 0 && m_hiddenPages.empty())
        PostMessage(kDestroySelf, 0, 0);
}

void NavigPadWnd::Drop(POINT screen) {
    const int index = m_dragIndex;
    if (index < 0 || index >= ItemCount())
        return;
    NavigPadWnd* target = FindTarget(screen);
    m_targetFrame.Hide();
    RECT window;
    GetWindowRect(&window);
    const int width = static_cast<int>(window.right - window.left), height = static_cast<int>(window.bottom - window.top);
    const int left = static_cast<int>(screen.x - m_grab.x), top = static_cast<int>(screen.y - m_grab.y);
    if (target) {
        MoveTab(index, target);
        target->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        target->ShowCurrentPage();
    } else if (ItemCount() >= 2) {
        // The new pad takes this one's size, owner and owner values, and its corner lands at the
        // pointer less the grab.
        auto* pad = new NavigPadWnd(m_ownerValue1, m_ownerValue2);
        if (!pad->Create(m_owner, left, top, left + width, top + height, m_ownerValue1, m_ownerValue2, 1)) {
            delete pad;
            return;
        }
        MoveTab(index, pad);
        pad->ShowCurrentPage();
    } else {
        // A lone tab with no target needs no second pad: the whole pad moves, and its hidden pages
        // stay with it.
        MoveWindow(left, top, width, height, TRUE);
        return;
    }
    ReleaseCapture();
    // Hidden pages still need this pad, so it is kept at zero size; without them OnLButtonUp posts
    // kDestroySelf.
    if (ItemCount() == 0 && !m_hiddenPages.empty())
        HideAtZeroSize();
    else if (ItemCount() > 0)
        ShowCurrentPage();
    InvalidateAll();
}

void NavigPadWnd::MoveTab(int index, NavigPadWnd* pad) {
    // A copy, since RemovePage below takes the original out. The page's rectangle is turned from
    // screen to this pad's client coordinates before it is handed over.
    TabControlItem item = m_items[static_cast<std::size_t>(index)];
    const int current = m_current;
    RECT pageRect{0, 0, 0, 0};
    if (Live(item.page)) {
        item.page->GetWindowRect(&pageRect);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&pageRect), 2);
    }
    pad->InsertPage(item, pageRect.left, pageRect.top, pageRect.right, pageRect.bottom);
    RemovePage(index);
    // Keeps the selection on the same page when an earlier tab leaves: with tab 2 current, moving
    // tab 0 makes it 1. If the current tab itself leaves, its left neighbour follows, or index 0.
    if (index == current)
        m_current = std::max(0, current - 1);
    else if (index < current)
        m_current = current - 1;
    if (m_current >= ItemCount())
        m_current = 0;
}

void NavigPadWnd::EndDrag() {
    if (GetCapture() == this)
        ReleaseCapture();
    m_dragOutline.Hide();
    m_targetFrame.Hide();
    m_dragArmed = false;
    m_dragStarted = false;
    m_pointerOutside = false;
    m_targetFound = false;
    m_target = nullptr;
    m_dragIndex = -1;
}

}  // namespace QVGUI
