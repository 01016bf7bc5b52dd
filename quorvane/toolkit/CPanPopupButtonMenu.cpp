// CPanPopupButtonMenu: the flat pop-up button with a menu of its own.
#include "CPanPopupButtonMenu.h"

namespace {

constexpr int kCaptionSize = 100;  // at most 99 characters of the entry's text

}  // namespace

CPanPopupButtonMenu::CPanPopupButtonMenu() = default;
CPanPopupButtonMenu::~CPanPopupButtonMenu() = default;

// Needs SetCommandId first, because the text comes from the menu that id names; a menu or entry
// that cannot be found leaves the caption empty.
void CPanPopupButtonMenu::SetMenuItem(int position) {
    m_position = position;
    CMenu menu;
    char text[kCaptionSize] = {};
    if (menu.LoadMenu(LOWORD(m_commandId)))
        if (CMenu* sub = menu.GetSubMenu(0))
            sub->GetMenuString(static_cast<UINT>(position), text, kCaptionSize, MF_BYPOSITION);
    SetWindowText(text);
    Invalidate(TRUE);
    UpdateWindow();
    menu.DestroyMenu();
}

void CPanPopupButtonMenu::OnLButtonDown(UINT, CPoint) {
    // The menu runs its own message loop, during which the button's window can be destroyed and
    // the object deleted by PostNcDestroy. The handle is kept in a local so that the test below
    // touches no member.
    const HWND self = m_hWnd;
    m_pressed = 1;
    Invalidate(TRUE);
    UpdateWindow();
    if (m_commandId != 0) {
        CMenu menu;
        if (menu.LoadMenu(LOWORD(m_commandId))) {
            if (CMenu* sub = menu.GetSubMenu(0)) {
                // Only this freshly loaded copy is marked, so no earlier check mark has to be
                // cleared.
                sub->CheckMenuItem(static_cast<UINT>(m_position), MF_BYPOSITION | MF_CHECKED);
                const CPoint corner = RightBottom();
                sub->TrackPopupMenu(TPM_RIGHTALIGN, corner.x, corner.y, GetParent());
            }
            menu.DestroyMenu();
        }
    }
    if (!::IsWindow(self))
        return;
    m_pressed = 0;
    Invalidate(FALSE);
}
