// RegisterControlClass: the window class of a self-painting control.
#include "ControlClass.h"

namespace QVGUI {

void RegisterControlClass(const char* name, UINT style) {
    WNDCLASS wc{};
    if (::GetClassInfo(nullptr, name, &wc))
        return;
    wc.style = style;
    wc.lpfnWndProc = ::DefWindowProc;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    ::RegisterClass(&wc);
}

}  // namespace QVGUI
