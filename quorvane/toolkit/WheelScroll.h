// The mouse wheel over the toolkit's scrolling controls.
//
// The platform delivers WM_MOUSEWHEEL to the control under the pointer, with the turn in
// the high word of wParam: WHEEL_DELTA (120) a notch, positive away from the user. The
// platform's own list boxes, list views and multi-line edits scroll three lines a notch;
// the toolkit's self-drawn controls take the same number of lines through these helpers.
// A window that does not scroll passes the wheel on to its parent (DefWindowProc), so the
// wheel over a scroll view's content reaches the view.
#ifndef QVTOOLKIT_WHEELSCROLL_H
#define QVTOOLKIT_WHEELSCROLL_H

#include "mfc/CWnd.h"

namespace QVGUI {

constexpr int kWheelDelta = 120;  // a notch of the wheel
constexpr int kWheelLines = 3;    // lines a notch scrolls

// WheelLines: the lines a turn of delta scrolls, positive downward (delta < 0); a part of
// a notch scrolls its share of the three lines, rounded toward zero.
int WheelLines(short delta);

// ScrollLinesByWheel: sends window WM_VSCROLL SB_LINEDOWN (or SB_LINEUP) once for each
// line of delta, as its scroll bar's arrows would. Returned: TRUE (the wheel is taken).
BOOL ScrollLinesByWheel(CWnd& window, short delta);

}  // namespace QVGUI

#endif  // QVTOOLKIT_WHEELSCROLL_H
