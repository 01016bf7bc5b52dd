// CEditSearch: the search-text field of the find dialogs.
#include "CEditSearch.h"

// An edit control that selects its text on gaining focus and passes the vertical navigation keys
// to a target window.
CEditSearch::CEditSearch() = default;
CEditSearch::~CEditSearch() = default;

void CEditSearch::SetNotifyTarget(CWnd* target) { m_target = target; }

// Tab is not asked for, so it still moves between the dialog's controls.
UINT CEditSearch::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_HASSETSEL | DLGC_WANTCHARS; }

void CEditSearch::OnSetFocus(CWnd* oldWnd) {
    CEdit::OnSetFocus(oldWnd);
    SendMessage(EM_SETSEL, 0, -1);
    SendMessage(EM_SCROLLCARET, 0, 0);
}

void CEditSearch::OnLButtonDown(UINT flags, CPoint point) {
    if (::GetFocus() == m_hWnd) {
        CEdit::OnLButtonDown(flags, point);
        return;
    }
    // The click is not passed on, since CEdit would place the caret and undo the selection made in
    // OnSetFocus.
    SetFocus();
}

void CEditSearch::OnKeyDown(UINT ch, UINT repeat, UINT flags) {
    switch (ch) {
        case VK_UP:
        case VK_DOWN:
        case VK_PRIOR:
        case VK_NEXT:
            if (m_target != nullptr && ::IsWindow(m_target->GetSafeHwnd())) {
                m_target->SetFocus();
                m_target->PostMessage(WM_KEYDOWN, ch, 1);
            }
            return;
        default:
            CEdit::OnKeyDown(ch, repeat, flags);
    }
}
