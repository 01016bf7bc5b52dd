// QVGUI::ScreenOutline: an outline drawn over everything on the screen while something is
// dragged: the frame of one or more rectangles in a colour and a thickness, made of thin
// top-level windows that take no input and never become active.
#ifndef QVPANELS_SCREENOUTLINE_H
#define QVPANELS_SCREENOUTLINE_H

#include <vector>

#include "mfc/CWnd.h"

namespace QVGUI {

class ScreenOutline {
public:
    ScreenOutline(COLORREF colour, int thickness);
    ~ScreenOutline();
    ScreenOutline(const ScreenOutline&) = delete;
    ScreenOutline& operator=(const ScreenOutline&) = delete;

    // Show: outlines the rectangles (screen coordinates; an empty one is skipped), moving
    // the outline drawn before.
    void Show(const std::vector<RECT>& rects);
    // Hide: takes the outline off the screen (its windows are kept for the next Show).
    void Hide();
    bool IsShown() const { return m_shown; }
    // The rectangles last shown (empty while hidden).
    const std::vector<RECT>& Rects() const { return m_rects; }

private:
    HWND Edge(std::size_t index);

    COLORREF m_colour;
    int m_thickness;
    bool m_shown = false;
    std::vector<RECT> m_rects;
    std::vector<HWND> m_edges;  // four per rectangle: top, bottom, left, right
    HBRUSH m_brush = nullptr;
};

}  // namespace QVGUI

#endif  // QVPANELS_SCREENOUTLINE_H
