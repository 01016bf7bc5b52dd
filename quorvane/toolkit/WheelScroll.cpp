// The mouse wheel over the toolkit's scrolling controls.
#include "WheelScroll.h"

#include <cstdlib>

namespace QVGUI {

int WheelLines(short delta) { return -static_cast<int>(delta) * kWheelLines / kWheelDelta; }

BOOL ScrollLinesByWheel(CWnd& window, short delta) {
    const int lines = WheelLines(delta);
    const WPARAM code = lines > 0 ? SB_LINEDOWN : SB_LINEUP;
    for (int i = 0; i < std::abs(lines) && ::IsWindow(window.GetSafeHwnd()); ++i)
        window.SendMessage(WM_VSCROLL, code, 0);
    return TRUE;
}

}  // namespace QVGUI
