// The area of the screen floating panels are placed on: the work area, less what the program
// keeps clear of them (the main frame's caption, its buttons and menus above, a sky window's
// status bar below), as the program's shell says for each panel. A panel the program places
// or that grows is moved the least that puts it, with the frame a window manager adds, on
// that area; one taller than the area keeps its caption at the area's top. (Panels the user
// moves stay where they are put.)
#ifndef QVTOOLKIT_PANELAREA_H
#define QVTOOLKIT_PANELAREA_H

#include <functional>

#include "win/types.h"

namespace QVGUI {

// The area for the floating panel (its owner tells which window it serves); null restores
// the work area for all.
using PanelAreaSource = std::function<RECT(HWND panel)>;
void SetPanelAreaSource(PanelAreaSource source);
// The area for panel: the source's, within the work area, else the work area.
RECT PanelArea(HWND panel);
// r (panel's window rectangle, frame not included) moved the least that puts it and its
// frame on the area; one wider or taller than the area keeps its left or top edge on it.
RECT KeepOnPanelArea(HWND panel, const RECT& r);
// The same on an area given.
RECT KeepOnArea(const RECT& area, const RECT& frame, const RECT& r);

}  // namespace QVGUI

#endif  // QVTOOLKIT_PANELAREA_H
