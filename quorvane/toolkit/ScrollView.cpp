// QVGUI::ScrollView: a viewport onto one content control.
#include "ScrollView.h"

#include <algorithm>

#include "BasePanel.h"
#include "LayoutFile.h"
#include "WheelScroll.h"

namespace QVGUI {

namespace {

// Builds a scrolling child window from a layout record, creates one content control inside it and
// moves that control by scroll bar or wheel. The record supplies the frame, the content file and
// the page steps. SetUpBars turns the content size into bar ranges, so construction and SetContent
// both end with it. Bar and wheel messages meet in Scroll, which keeps the stored offset, the bar
// position and the content window in step. Calls meant for the content go through ContentReader
// and are skipped when it yields null.
constexpr std::size_t kScrollViewFields = 14;

}  // namespace

ScrollView::ScrollView(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    // A shorter record leaves the members at their defaults. The page steps are then 0, so a page
    // scroll does not move the content.
    if (GetFieldCount() >= kScrollViewFields) {
        m_clientEdge = m_fields[10].AsLong();
        CopyCut(m_contentFile, kPathSize, m_fields[11].text);
        m_hPage = m_fields[12].AsLong();
        m_vPage = m_fields[13].AsLong();
    }
    CreateEx(m_clientEdge != 0 ? WS_EX_CLIENTEDGE : 0, nullptr, "", WS_CHILD | WS_VISIBLE, static_cast<int>(m_left),
             static_cast<int>(m_top), static_cast<int>(m_width), static_cast<int>(m_height),
             parent != nullptr ? parent->GetSafeHwnd() : nullptr,
             reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_controlId)));
    // Without a window no content is built and m_content stays null. The user data set below is
    // cast to Reader* first because, with several base classes, that part can lie at another
    // address than the object itself. Code reading the value back must treat it as a Reader*.
    if (!::IsWindow(m_hWnd))
        return;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    // Clipping children keeps the view's own painting from drawing over the content window.
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    m_content = BuildLayoutFile(m_contentFile, this);
    SetUpBars();
}

// The content is deleted while the view's base classes are still whole. Deleting null is harmless,
// so a view without content needs no test.
ScrollView::~ScrollView() { delete m_content; }

CWnd* ScrollView::FromLayout(std::FILE* stream, CWnd* parent) {
    // The object is returned even when its window could not be created, so a caller has to test
    // the window and not the pointer.
    auto* view = new ScrollView(stream, parent);
    if (::IsWindow(view->m_hWnd)) {
        view->Invalidate(TRUE);
        view->UpdateWindow();
    }
    return view;
}

Reanimation::Reader* ScrollView::ContentReader() const { return WindowReader(m_content); }

// Hides both bars, then shows each in whose direction the content is larger than the view,
// with the range 0 .. content - view at position 0.
void ScrollView::SetUpBars() {
    if (!::IsWindow(m_hWnd))
        return;
    // Hiding comes first so that a bar needed by earlier, larger content does not remain when the
    // new content fits or is missing.
    ShowScrollBar(SB_BOTH, FALSE);
    Reanimation::Reader* content = ContentReader();
    if (content == nullptr)
        return;
    // Each entry carries a pointer to its offset, which lets one loop serve both directions.
    // Content 500 high in a view 300 high gives the vertical range 0 to 200.
    struct Dir {
        int bar;
        long contentSize, viewSize;
        long* offset;
    } dirs[] = {{SB_HORZ, content->GetWidth(), m_width, &m_hOffset}, {SB_VERT, content->GetHeight(), m_height, &m_vOffset}};
    for (const Dir& d : dirs) {
        if (d.contentSize <= d.viewSize)
            continue;
        ShowScrollBar(static_cast<UINT>(d.bar), TRUE);
        // This call does not redraw, because SetScrollPos just after it redraws the bar with both
        // values in place.
        SetScrollRange(d.bar, 0, static_cast<int>(d.contentSize - d.viewSize), FALSE);
        SetScrollPos(d.bar, 0, TRUE);
        *d.offset = 0;
    }
}

void ScrollView::SetContent(CWnd* newContent) {
    // Passing the present content again must not delete it, since the same pointer is used below.
    // That call only puts the content back in place and sets the bars again.
    if (newContent != m_content) {
        delete m_content;
        m_content = newContent;
    }
    // Both offsets are cleared here because SetUpBars resets only the directions that get a bar.
    m_hOffset = 0;
    m_vOffset = 0;
    if (m_content != nullptr && ::IsWindow(m_content->GetSafeHwnd()) && ::IsWindow(m_hWnd)) {
        if (m_content->GetParent() != this)
            m_content->SetParent(this);
        // Scrolling moves the content window itself, so it has to return to its layout position to
        // agree with offsets of 0.
        if (Reanimation::Reader* r = ContentReader())
            m_content->SetWindowPos(nullptr, static_cast<int>(r->GetLeft()), static_cast<int>(r->GetTop()), 0, 0,
                                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    SetUpBars();
    if (::IsWindow(m_hWnd))
        Invalidate(TRUE);
}

// ---- Reader operations

void ScrollView::AttachDispatcher(CmdDisp::CmdDispatcher* dispatcher, long context) {
    Reader::AttachDispatcher(dispatcher, context);
    if (Reader* r = ContentReader())
        r->AttachDispatcher(dispatcher, context);
}

// The caller's last argument is ignored and the content's own result is dropped.
bool ScrollView::HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long) {
    if (Reader* r = ContentReader())
        r->HandleValue(prefix, dispatcher, windowId, 1);
    return true;
}

void ScrollView::OnCommandData(const char* prefix, FilterStateSource* store) {
    if (Reader* r = ContentReader())
        r->OnCommandData(prefix, store);
}

void ScrollView::PropagateContext(long value) {
    if (Reader* r = ContentReader())
        r->PropagateContext(value);
}

// ---- messages

BOOL ScrollView::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The command is posted rather than sent, so the parent handles it after the content has
    // finished its notification and can then replace the content.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}

void ScrollView::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    Scroll(SB_HORZ, code, pos);
    CWnd::OnHScroll(code, pos, bar);
}

void ScrollView::OnVScroll(UINT code, UINT pos, CScrollBar* bar) {
    Scroll(SB_VERT, code, pos);
    CWnd::OnVScroll(code, pos, bar);
}

BOOL ScrollView::OnMouseWheel(UINT flags, short delta, CPoint point) {
    Reanimation::Reader* content = ContentReader();
    if (content == nullptr || content->GetHeight() <= m_height)
        return CWnd::OnMouseWheel(flags, delta, point);
    int minPos = 0, maxPos = 0;
    GetScrollRange(SB_VERT, &minPos, &maxPos);
    // Scroll takes a thumb position as given, so the limits are applied here. Three lines make 48
    // pixels: from position 180 in a range of 0 to 200, a step down ends at 200.
    const long next = std::clamp<long>(GetScrollPos(SB_VERT) + WheelLines(delta) * kWheelLinePixels, minPos, maxPos);
    Scroll(SB_VERT, SB_THUMBPOSITION, static_cast<UINT>(next));
    return TRUE;
}

void ScrollView::Scroll(int bar, UINT code, UINT pos) {
    int minPos = 0, maxPos = 0;
    GetScrollRange(bar, &minPos, &maxPos);
    const long page = bar == SB_HORZ ? m_hPage : m_vPage;
    long* offset = bar == SB_HORZ ? &m_hOffset : &m_vOffset;
    long next = GetScrollPos(bar);
    switch (code) {
        // The horizontal codes for line, page and end have the same values as these vertical ones,
        // so one switch serves both bars. A line step is one pixel.
        case SB_LINEUP: if (next > minPos) --next; break;
        case SB_LINEDOWN: if (next < maxPos) ++next; break;
        case SB_PAGEUP: next = std::max<long>(next - page, minPos); break;
        case SB_PAGEDOWN: next = std::min<long>(next + page, maxPos); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: next = static_cast<long>(pos); break;
        case SB_TOP: next = minPos; break;
        case SB_BOTTOM: next = maxPos; break;
        // Other codes, such as SB_ENDSCROLL, carry no new position and leave everything as it is.
        default: return;
    }
    const long old = *offset;
    *offset = next;
    SetScrollPos(bar, static_cast<int>(next), TRUE);
    // The content moves against the bar: going from 40 to 100 gives -60, which shifts it up or
    // left by 60. ScrollWindow without a rectangle moves child windows too, and that is how the
    // content follows.
    const int delta = static_cast<int>(old - next);
    if (bar == SB_HORZ)
        ScrollWindow(delta, 0);
    else
        ScrollWindow(0, delta);
}

}  // namespace QVGUI
