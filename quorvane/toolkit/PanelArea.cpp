#include "PanelArea.h"

#include <algorithm>
#include <utility>

#include "win/placement.h"

namespace QVGUI {

namespace {

PanelAreaSource& Source() {
    static PanelAreaSource source;
    return source;
}

}  // namespace

void SetPanelAreaSource(PanelAreaSource source) { Source() = std::move(source); }

RECT PanelArea(HWND panel) {
    const RECT work = qvwin::WorkArea();
    if (!Source())
        return work;
    RECT area = Source()(panel);
    // Never beyond the work area, and never empty: an area the shell cannot give (its window
    // gone, a status bar above the frame) leaves the work area.
    area.left = std::max(area.left, work.left);
    area.top = std::max(area.top, work.top);
    area.right = std::min(area.right, work.right);
    area.bottom = std::min(area.bottom, work.bottom);
    return area.right > area.left && area.bottom > area.top ? area : work;
}

RECT KeepOnArea(const RECT& area, const RECT& frame, const RECT& r) {
    const LONG width = r.right - r.left + frame.left + frame.right;
    const LONG height = r.bottom - r.top + frame.top + frame.bottom;
    LONG left = r.left - frame.left, top = r.top - frame.top;
    left = std::max(std::min(left, area.right - width), area.left);
    top = std::max(std::min(top, area.bottom - height), area.top);
    return RECT{left + frame.left, top + frame.top, left + frame.left + (r.right - r.left),
                top + frame.top + (r.bottom - r.top)};
}

RECT KeepOnPanelArea(HWND panel, const RECT& r) { return KeepOnArea(PanelArea(panel), qvwin::FrameExtents(panel), r); }

}  // namespace QVGUI
