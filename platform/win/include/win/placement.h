// Placement of top-level windows on the work area: the screen less what the window manager
// reserves for its panels (_NET_WORKAREA where one is set).
#pragma once

#include "win/types.h"

namespace qvwin {

// The work area (SPI_GETWORKAREA).
QVWIN_API RECT WorkArea();
// r moved the least that puts it wholly on the work area; a rectangle larger than the work
// area keeps its top-left corner on it.
QVWIN_API RECT KeepOnWorkArea(const RECT& r);
// A rectangle of r's size centred on around when that lies wholly on the work area, else
// centred on the work area (around null: the work area).
QVWIN_API RECT CentreOnWorkArea(const RECT& r, const RECT* around);
// The widths (left, top, right, bottom) of the frame a window manager puts around the
// top-level window hwnd; all 0 when nothing frames it.
QVWIN_API RECT FrameExtents(HWND hwnd);
// The rectangle r of the top-level window hwnd moved the least that puts it wholly on the
// work area together with the frame put around it.
QVWIN_API RECT KeepOnWorkArea(HWND hwnd, const RECT& r);

}  // namespace qvwin
