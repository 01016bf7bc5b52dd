// The keyboard held for one shown top-level window, whatever window has the focus or lies
// under the pointer: for a window the window manager does not manage and never focuses
// (a bare pop-up such as the introduction), whose keys would otherwise go elsewhere.
#pragma once

#include "win/types.h"

namespace qvwin {

// Takes the keyboard of the display for hwnd, a shown top-level window; its keys then come
// as they do to the focus window (WM_KEYDOWN, WM_CHAR, WM_KEYUP to the program's focus or
// active window). False, with nothing held, when it cannot be taken: the headless back end,
// a window not shown on the display yet, another program holding the keyboard. The grab ends
// with ReleaseKeyboard, when the window is hidden or destroyed, or when another window takes
// the keyboard.
QVWIN_API bool GrabKeyboard(HWND hwnd);
// Gives the keyboard back if hwnd holds it (null: whichever window holds it).
QVWIN_API void ReleaseKeyboard(HWND hwnd);
// The window holding the keyboard now (null when none does).
QVWIN_API HWND KeyboardGrabWindow();

}  // namespace qvwin
