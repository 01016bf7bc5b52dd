// Scroll bars: the bars of a window (WS_HSCROLL, WS_VSCROLL; in its frame) and the scroll
// bar control (class "SCROLLBAR"). A click on an arrow sends SB_LINEUP/SB_LINEDOWN, on the
// track SB_PAGEUP/SB_PAGEDOWN, a drag of the thumb SB_THUMBTRACK then SB_THUMBPOSITION,
// each followed by SB_ENDSCROLL, in WM_HSCROLL or WM_VSCROLL to the window (a control's
// parent, with the control in lParam). The owner moves the position itself.
//
// A bar disabled with EnableScrollBar stays shown, with grey arrows and no thumb, and takes
// no clicks.
//
// Not supported: auto-repeat of a held arrow, disabling one arrow alone, size box.
#pragma once

#include "win/types.h"

#define SIF_RANGE 0x0001
#define SIF_PAGE 0x0002
#define SIF_POS 0x0004
#define SIF_DISABLENOSCROLL 0x0008
#define SIF_TRACKPOS 0x0010
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};
using LPSCROLLINFO = SCROLLINFO*;
using LPCSCROLLINFO = const SCROLLINFO*;

// Scroll bar control styles and messages.
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L
#define SBM_SETPOS 0x00E0
#define SBM_GETPOS 0x00E1
#define SBM_SETRANGE 0x00E2
#define SBM_GETRANGE 0x00E3
#define SBM_SETRANGEREDRAW 0x00E6
#define SBM_SETSCROLLINFO 0x00E9
#define SBM_GETSCROLLINFO 0x00EA

// EnableScrollBar arrows.
#define ESB_ENABLE_BOTH 0x0000
#define ESB_DISABLE_BOTH 0x0003

// ScrollWindowEx flags.
#define SW_SCROLLCHILDREN 0x0001
#define SW_INVALIDATE 0x0002
#define SW_ERASE 0x0004

// bar: SB_HORZ, SB_VERT (the window's own bars) or SB_CTL (hwnd is a scroll bar control).
// SetScrollInfo keeps the position within nMin .. nMax - max(nPage - 1, 0) and returns it.
QVWIN_API int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw);
QVWIN_API BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info);
QVWIN_API int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw);  // the previous position
QVWIN_API int GetScrollPos(HWND hwnd, int bar);
QVWIN_API BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw);
QVWIN_API BOOL GetScrollRange(HWND hwnd, int bar, LPINT minPos, LPINT maxPos);
// Shows or hides a window's bars (SB_HORZ, SB_VERT, SB_BOTH): the client area changes size.
QVWIN_API BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show);
// Enables (ESB_ENABLE_BOTH) or disables (any other value) a window's bars (SB_HORZ, SB_VERT,
// SB_BOTH) or a scroll bar control (SB_CTL).
QVWIN_API BOOL EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

namespace qvwin {
// ScrollBarDisabled: whether EnableScrollBar disabled the bar.
QVWIN_API bool ScrollBarDisabled(HWND hwnd, int bar);
}  // namespace qvwin

// Moves the children by (dx, dy) (all of them with a null rect) and repaints the client area.
QVWIN_API BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip);
QVWIN_API int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* rect, const RECT* clip, HRGN update,
                             LPRECT updateRect, UINT flags);
