// QVGUI::CMenuListBox: the drop-down list of a pop-up image button in drop-list mode.
//
// Made with new by the button and filled and placed by the owner panel (FillDropList),
// which calls Popup. The list lives in a borderless pop-up frame of its own and holds the
// mouse: the row under the pointer is selected as it moves, a click chooses it, Enter
// chooses the selected row, Escape and a click outside close the list. A choice reaches
// the owner as WM_COMMAND with wParam the row (Escape: -1, whose low word is 0xFFFF) and
// lParam 0, posted. A press on the list's scroll bar scrolls it. The frame and the list
// delete themselves with their windows.
#ifndef QVTOOLKIT_CMENULISTBOX_H
#define QVTOOLKIT_CMENULISTBOX_H

#include "mfc/CButton.h"

namespace QVGUI {

class CMenuListBox : public CListBox {
public:
    static constexpr UINT kListId = 0xFFFF;

    CMenuListBox();
    ~CMenuListBox() override;

    // Popup: makes the frame on anchor (screen coordinates) and the list in it, then fits
    // the frame to the list's height (which shows whole rows): with above, the frame's
    // bottom stays and its top moves; otherwise its top stays. The list takes the focus
    // and the mouse. Returned: whether the list was made.
    bool Popup(CWnd* owner, const RECT* anchor, bool above);
    // GetFrame: the frame window, or null before Popup.
    CWnd* GetFrame() const { return m_frame; }

    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnKeyDown(UINT ch, UINT repeat, UINT flags) override;
    UINT OnGetDlgCode() override;
    void PostNcDestroy() override;

    CWnd* m_owner = nullptr;
    unsigned char m_hoverClickPending = 0;  // the next press is the list's own, from a move

private:
    void Choose(WPARAM row);
    void Close();

    CWnd* m_frame = nullptr;
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_CMENULISTBOX_H
