// Modal loops and the requests that arrive while they run.
//
// Every modal loop (a dialog box, a message box, an MFC modal loop) names its window here
// for as long as it runs. A close request from the window manager (the close box) then
// reaches only that window and the windows it owns (its own message boxes): the close box
// of any other window, the main window among them, waits until the loop has ended, so that
// no window is destroyed under a loop that still uses it, and is carried out then.
#pragma once

#include "win/types.h"

namespace qvwin {

QVWIN_API void PushModalWindow(HWND window);
QVWIN_API void PopModalWindow(HWND window);
// Whether the close box of the top-level window h is to reach it now: h is enabled and no
// modal loop runs, or h is the innermost loop's top-level window or owned by it.
QVWIN_API bool AcceptsCloseRequest(HWND h);
// The window of the innermost modal loop that runs now; null when none runs.
QVWIN_API HWND InnermostModalWindow();
// Whether a modal loop runs now (a menu's tracking loop counts too).
QVWIN_API bool ModalLoopRuns();
// Posts the message once no modal loop runs: at once when none runs; otherwise it is the
// first message the program's own loop takes after the last modal loop has ended (a loop
// pumping inside a message's handling does not take it), before any input that could start
// another one. The same message deferred twice is kept once; a
// message for a window destroyed meanwhile is dropped.
QVWIN_API void PostWhenNoModalLoop(HWND h, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace qvwin
