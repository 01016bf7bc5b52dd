// The panels' area: a rectangle moved the least that puts it and its window manager's frame
// on an area (one taller or wider keeping its caption and left edge on it), and the area a
// shell gives for a panel, kept within the work area and never empty.
#include <gtest/gtest.h>

#include "PanelArea.h"
#include "win/display.h"
#include "win/placement.h"
#include "win/win32.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(PanelArea, KeepOnAreaMovesTheLeastWithTheFrame) {
    const RECT area{0, 60, 1024, 740};  // below a main frame, above a status bar
    const RECT none{0, 0, 0, 0}, frame{1, 22, 1, 4};  // openbox's title bar and edges
    struct Case {
        const char* what;
        RECT frame, r, placed;
    } cases[] = {
        {"inside: unmoved", frame, {100, 200, 300, 400}, {100, 200, 300, 400}},
        {"over the status bar: up by its frame's bottom too", frame, {4, 600, 120, 740}, {4, 596, 120, 736}},
        {"over the main frame: down below it with its title bar", frame, {858, 4, 1020, 300}, {858, 82, 1020, 378}},
        {"taller than the area: its caption at the top", frame, {858, 100, 1020, 911}, {858, 82, 1020, 893}},
        {"past the right edge", none, {950, 100, 1110, 200}, {864, 100, 1024, 200}},
        {"wider than the area: its left edge on it", none, {-50, 100, 1100, 200}, {0, 100, 1150, 200}},
        {"no frame, on the bottom edge", none, {0, 640, 100, 740}, {0, 640, 100, 740}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Same(QVGUI::KeepOnArea(area, c.frame, c.r), c.placed)) << c.what;
}

TEST(PanelArea, TheShellsAreaWithinTheWorkArea) {
    qvwin::SelectDisplay(qvwin::Display::headless);
    const RECT work = qvwin::WorkArea();
    EXPECT_TRUE(Same(QVGUI::PanelArea(nullptr), work)) << "no source: the work area";
    RECT given{0, 0, 0, 0};
    QVGUI::SetPanelAreaSource([&given](HWND) { return given; });
    given = RECT{work.left, work.top + 60, work.right, work.bottom - 20};
    EXPECT_TRUE(Same(QVGUI::PanelArea(nullptr), given));
    given = RECT{work.left - 100, work.top - 100, work.right + 100, work.bottom - 20};
    EXPECT_TRUE(Same(QVGUI::PanelArea(nullptr), (RECT{work.left, work.top, work.right, work.bottom - 20})))
        << "cut to the work area";
    given = RECT{work.left, work.bottom - 10, work.right, work.top + 10};  // a status bar above the frame
    EXPECT_TRUE(Same(QVGUI::PanelArea(nullptr), work)) << "an empty area leaves the work area";
    // A panel placed through the source: above the given bottom.
    given = RECT{work.left, work.top + 60, work.right, work.bottom - 20};
    EXPECT_TRUE(Same(QVGUI::KeepOnPanelArea(nullptr, RECT{0, work.bottom - 50, 100, work.bottom}),
                     (RECT{0, work.bottom - 70, 100, work.bottom - 20})));
    QVGUI::SetPanelAreaSource(nullptr);
    EXPECT_TRUE(Same(QVGUI::PanelArea(nullptr), work));
}

}  // namespace
