// CPanPopupButtonMenu: the flat pop-up button that opens a menu of the program's resources
// itself and shows the chosen entry's text as its caption.
//
// The command id names the menu resource (its low word); the button pops up the resource's
// first submenu right-aligned under itself, with a check mark on the entry it shows, and
// the menu's WM_COMMAND goes to the parent window. A command id of 0 opens nothing.
#ifndef QVTOOLKIT_CPANPOPUPBUTTONMENU_H
#define QVTOOLKIT_CPANPOPUPBUTTONMENU_H

#include "CPanPopupButton.h"

class CPanPopupButtonMenu : public CPanPopupButton {
public:
    CPanPopupButtonMenu();
    ~CPanPopupButtonMenu() override;

    // SetMenuItem: the entry at position of the menu's first submenu becomes the caption
    // (at most 99 characters) and the entry checked when the menu opens; repaints at once.
    void SetMenuItem(int position);

    void OnLButtonDown(UINT flags, CPoint point) override;

    int m_position = 0;  // set only by SetMenuItem
};

#endif  // QVTOOLKIT_CPANPOPUPBUTTONMENU_H
