// QVGUI::ImageButton: the image push button of the layouts (code "sipb").
//
// The button shows one of three cells of the bitmap its panel lends it (SetAuxValue): a
// column of cells as large as the client area, normal at (image x, image y), pressed one
// client height lower, inactive two lower. Without a bitmap, or with both coordinates -1,
// it draws a raised 3-D face with its caption; the face's small drop-down arrow is drawn
// only when both coordinates are set. The pop-up buttons derive from it and share the face.
//
// A click reaches the owner (the parent given at creation) as WM_COMMAND with the control
// id in wParam and lParam 0, posted (mode 4: sent). Every WM_TIMER the button receives,
// whatever its id, reaches the owner as WM_COMMAND with lParam 90 (the button starts no
// timer itself). Click modes (layout field 12):
//   0 push: pressed while held; a release inside posts the click
//   1 toggle: a press toggles the state; a release inside posts the click and keeps it
//   2 latched push: the press shows the latched state's opposite; a release inside posts
//     the click, outside goes back to the latched look
//   3 stay down: a press leaves the button pressed until the panel resets it
//   4 synchronous: as 0, but the click is sent and the release waits for the owner
// In state 2 (inactive) the button ignores the mouse.
//
// Every release ends the press, inside or out: otherwise a press dragged off would leave
// the button tracking, and a later release over it from a press elsewhere would post a
// click nobody made. A mode-4 release outside also disarms it (else passing over it again
// would press it), and a mode-1 press released outside gives the state back that it had
// before the press (else an "on" button would show "off" and nothing be sent).
//
// Layout fields from 10 on (when the record holds 12 fields or more): 10 image x, 11 image
// y, 12 mode (when present). A shorter record gives -1, -1 (the raised face) and mode 0.
#ifndef QVTOOLKIT_IMAGEBUTTON_H
#define QVTOOLKIT_IMAGEBUTTON_H

#include <cstdio>

#include "Reader.h"
#include "mfc/CWnd.h"

namespace QVGUI {

class ImageButton : public CWnd, public Reanimation::Reader {
public:
    // lParam of the WM_COMMAND that stands for a timer tick.
    static constexpr LPARAM kTimerCommand = 90;

    ImageButton();
    ~ImageButton() override;

    // FromLayout: the registry's creator: a new button built from the stream's record.
    static CWnd* FromLayout(std::FILE* stream, CWnd* parent);
    // PreCreateWindow: adds WS_CLIPCHILDREN (shared by the pop-up kinds).
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // CreateFromLayout: takes the pending record (or reads it), reads the class fields and
    // creates the window. Returned: whether the window exists.
    virtual bool CreateFromLayout(std::FILE* stream, CWnd* parent);

    // Reader operations
    // GetFontIndex: 1 for a button that draws its caption (no image coordinates), else -1.
    int GetFontIndex() override;
    // SetAuxValue: the panel's shared bitmap (not owned).
    void SetAuxValue(CBitmap* value) override;

    // The panel's operations: each changes the state or flag, then repaints at once.
    void SetPressed();   // state 1
    void Toggle();       // state 1 -> 0, otherwise -> 1
    void SetNormal();    // state 0
    void Reset();        // state 0, armed 0
    void CancelPress();  // state 0, armed 0, capture released
    void SetState2();    // state 2: inactive
    void Latch();        // when not latched: SetPressed, latched
    void Unlatch();      // when latched: SetNormal, not latched

    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnPaint() override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnTimer(UINT_PTR id) override;

    int m_state = 0;                 // 0 normal, 1 pressed, 2 inactive
    CFont* m_font = nullptr;         // from WM_SETFONT; not owned
    CBitmap* m_imageSource = nullptr;  // the panel's shared bitmap; not owned
    long m_imageX = -1;              // field 10
    long m_imageY = -1;              // field 11
    int m_armed = 0;                 // a press that may still become a click
    long m_mode = 0;                 // field 12
    CWnd* m_owner = nullptr;         // receives the button's WM_COMMAND
    unsigned char m_tracking = 0;    // from a press on the button until its release
    unsigned char m_latched = 0;     // the panel holds the button down

protected:
    // Repaint: invalidates the whole window (erasing) and updates it at once.
    void Repaint();
    // HasImage: a bitmap is lent and the coordinates are not both -1.
    bool HasImage() const;
    // PaintImageOrFace: the cell of the current state, or the raised face, on client.
    // Returned: false when the cell could not be drawn (no memory device context, or the
    // bitmap could not be selected): nothing was drawn then.
    bool PaintImageOrFace(CDC& dc, const CRect& client);
    // DrawRaisedFace: the raised 3-D face of the buttons without image on rect, pressed in
    // state 1; the drop-down arrow only with arrow set.
    static void DrawRaisedFace(CDC& dc, CRect rect, int state, bool arrow);
    // PaintCaption: text at rect's left + 5 (one pixel right and down when pressed), in the
    // button's font and the colour, with the DrawText format.
    void PaintCaption(CDC& dc, CRect rect, const char* text, COLORREF colour, UINT format);
    // PostClick: WM_COMMAND (control id, 0) to the owner, posted or sent.
    void PostClick(bool send);

private:
    int m_pressedFrom = 0;  // mode 1: the state before the press
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_IMAGEBUTTON_H
