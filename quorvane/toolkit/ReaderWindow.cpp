// Reanimation::Reader: the operations that move, show and hide the object's window.
#include <algorithm>

#include "BasePanel.h"
#include "FolderLinks.h"
#include "Reader.h"
#include "mfc/CWnd.h"

namespace Reanimation {

namespace {

// The object's window, when the object is a window and the window exists.
CWnd* WindowOf(Reader* reader) {
    CWnd* wnd = dynamic_cast<CWnd*>(reader);
    return (wnd != nullptr && ::IsWindow(wnd->GetSafeHwnd())) ? wnd : nullptr;
}

// The panel whose client coordinates the layout rectangle of wnd is in: the nearest panel
// above it that lists wnd among its controls; null when there is none (a control made
// straight on another window, a tab page, the content of a scroll view).
CWnd* LayoutPanelOf(CWnd* wnd) {
    for (HWND h = ::GetParent(wnd->GetSafeHwnd()); h != nullptr; h = ::GetParent(h))
        if (auto* panel = dynamic_cast<QVGUI::BasePanel*>(CWnd::FromHandlePermanent(h))) {
            const auto& controls = panel->GetControls();
            if (std::find(controls.begin(), controls.end(), wnd) != controls.end())
                return panel;
        }
    return nullptr;
}

// Moves the window to its layout rectangle. The rectangle is in the client coordinates of
// its panel; a window that has since been made a child of a frame or a group inside the
// panel takes the same place there.
void MoveToLayout(Reader* reader) {
    CWnd* wnd = WindowOf(reader);
    if (wnd == nullptr)
        return;
    POINT at{static_cast<LONG>(reader->m_left), static_cast<LONG>(reader->m_top)};
    CWnd* panel = LayoutPanelOf(wnd);
    CWnd* parent = wnd->GetParent();
    if (panel != nullptr && parent != nullptr && parent != panel)
        ::MapWindowPoints(panel->GetSafeHwnd(), parent->GetSafeHwnd(), &at, 1);
    wnd->MoveWindow(static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(reader->m_width),
                    static_cast<int>(reader->m_height), TRUE);
    wnd->Invalidate(TRUE);
}

}  // namespace

void Reader::ShiftBy(long delta, bool moveTop, bool alsoFolder, bool move) {
    if (moveTop)
        m_top += delta;
    else
        m_height += delta;
    if (alsoFolder)
        if (auto* folder = dynamic_cast<QVGUI::FolderLinks*>(this))
            folder->AddFullHeight(delta);
    if (move)
        MoveToLayout(this);
}

void Reader::SetLeft(long x) {
    m_left = x;
    MoveToLayout(this);
}

void Reader::Show() {
    CWnd* wnd = WindowOf(this);
    if (wnd == nullptr)
        return;
    m_shown = 1;
    if (m_hideHold == 0)
        wnd->ShowWindow(SW_SHOW);
}

void Reader::Hide() {
    CWnd* wnd = WindowOf(this);
    if (wnd == nullptr)
        return;
    m_shown = 0;
    wnd->ShowWindow(SW_HIDE);
}

void Reader::HoldHidden() {
    CWnd* wnd = WindowOf(this);
    if (wnd == nullptr)
        return;
    ++m_hideHold;
    if (m_shown != 0)
        wnd->ShowWindow(SW_HIDE);
}

void Reader::ReleaseHide() {
    CWnd* wnd = WindowOf(this);
    if (wnd == nullptr)
        return;
    if (m_hideHold > 0)
        --m_hideHold;
    if (m_hideHold == 0 && m_shown != 0)
        wnd->ShowWindow(SW_SHOW);
}

}  // namespace Reanimation
