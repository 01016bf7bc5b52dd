// Reanimation::Reader: the operations that move, show and hide the object's window.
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

void MoveToLayout(Reader* reader) {
    if (CWnd* wnd = WindowOf(reader)) {
        wnd->MoveWindow(static_cast<int>(reader->m_left), static_cast<int>(reader->m_top),
                        static_cast<int>(reader->m_width), static_cast<int>(reader->m_height), TRUE);
        wnd->Invalidate(TRUE);
    }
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
