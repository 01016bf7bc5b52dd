// Modal loops and the close requests that arrive while they run.
//
// Every modal loop (a dialog box, a message box, an MFC modal loop) names its window here
// for as long as it runs. A close request from the window manager (the close box) then
// reaches only that window and the windows it owns (its own message boxes): the close box
// of any other window, the main window among them, is refused until the loop has ended, so
// that no window is destroyed under a loop that still uses it.
#pragma once

#include "win/types.h"

namespace qvwin {

QVWIN_API void PushModalWindow(HWND window);
QVWIN_API void PopModalWindow(HWND window);
// Whether the close box of the top-level window h is to reach it now: h is enabled and no
// modal loop runs, or h is the innermost loop's top-level window or owned by it.
QVWIN_API bool AcceptsCloseRequest(HWND h);

}  // namespace qvwin
