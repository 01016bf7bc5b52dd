// CPanPopupButton: the small flat button of the find dialogs that asks its parent to pop
// up a choice beside it.
//
// Made in code (Create, SetFont, SetCommandId), not from a layout; made with new, it
// deletes itself when its window is gone. It shows its caption (the window text) and, with
// the arrow flag, a 7 x 4 down-arrow glyph. A press shows it pressed while it sends the
// parent WM_USER + 200 with wParam = the command id and lParam = the right and bottom
// screen coordinates of the button (low word right, high word bottom); the parent pops
// its choice up there before the button comes back up. Painting goes through an
// off-screen bitmap so the face does not flicker.
#ifndef QVTOOLKIT_CPANPOPUPBUTTON_H
#define QVTOOLKIT_CPANPOPUPBUTTON_H

#include "mfc/CWnd.h"

class CPanPopupButton : public CWnd {
public:
    // The request sent to the parent.
    static constexpr UINT kPopupRequest = WM_USER + 200;

    CPanPopupButton();
    ~CPanPopupButton() override;

    // Create: a hidden child window (WS_CHILD) at (x, y) of cx x cy with the given id, in
    // the framework's default class; loads the colours. Returned: false when the window
    // cannot be made.
    bool Create(UINT id, CWnd* parent, int x, int y, int cx, int cy, bool arrow);
    // SetFont: the caption font (not owned); null draws with the device context's font.
    void SetFont(CFont* font, BOOL redraw = TRUE);
    void SetCommandId(int id) { m_commandId = id; }

    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnSysColorChange() override;
    void PostNcDestroy() override;

    COLORREF m_faceColour = 0;
    COLORREF m_frameColour = 0;
    COLORREF m_highlightColour = 0;
    COLORREF m_shadowColour = 0;
    COLORREF m_darkShadowColour = 0;
    COLORREF m_textColour = 0;  // reloaded only while m_systemText is set
    int m_systemText = 1;
    int m_pressed = 0;
    int m_arrow = 0;
    int m_commandId = 0;  // the request's wParam; the menu variant's menu resource
    CFont* m_font = nullptr;

protected:
    void LoadColours();
    // Draw: the face, caption and glyph on a w x h device context.
    void Draw(CDC& dc, int w, int h);
    // RightBottom: the button's bottom-right corner on the screen.
    CPoint RightBottom() const;
};

#endif  // QVTOOLKIT_CPANPOPUPBUTTON_H
