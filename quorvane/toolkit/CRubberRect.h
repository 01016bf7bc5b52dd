// QVGUI::CRubberRect: the rubber band of a sky window's mouse tools.
//
// While the user drags with the rectangle tool (7003) or the line tool (7004), the band
// draws its figure in XOR over the sky, so drawing it a second time erases it:
//   16  a rectangle in the shape of the window, centred on the start point, with marks of
//       kMarkLength pixels pointing inwards from the middle of each side (zoom in);
//   18  the same with the marks pointing outwards (tool 7003 with Alt held: zoom out);
//   17  a line from the start point (tool 7004).
// The owner gives the window's device context on every call and reads the result of the
// drag from End and GetSize. A window whose picture may be drawn again while the figure is
// shown uses the painting forms instead: Move and Finish change the figure without drawing,
// Covered says which pixels to draw again, and Paint draws the figure on what the window's
// painting drew (clipped to it), so that no pixel of a figure ever stays in the picture. The current tool id is read through the tool source, a
// pointer to the long in which the owner keeps it (null: no tool allows a figure).
#ifndef QVTOOLKIT_CRUBBERRECT_H
#define QVTOOLKIT_CRUBBERRECT_H

#include <cstdint>

#include "mfc/CDC.h"

namespace QVGUI {

class CRubberRect {
public:
    static constexpr long kFigureZoomIn = 16;   // rectangle, inward marks
    static constexpr long kFigureLine = 17;     // line
    static constexpr long kFigureZoomOut = 18;  // rectangle, outward marks
    static constexpr long kToolRectangle = 7003;
    static constexpr long kToolLine = 7004;

    CRubberRect();
    virtual ~CRubberRect();

    // Begin: starts a drag at start inside bounds (the window's client rectangle, whose
    // shape the rectangle figures keep). Nothing is drawn.
    // Returned: false when start, dc or bounds is null, the bounds are empty, or the
    //           current tool allows no figure.
    bool Begin(const POINT* start, CDC* dc, const RECT* bounds);

    // Track: with show set and a tool that allows a figure, moves the figure to point
    // (erasing the one on the screen first); otherwise erases the figure on the screen.
    // Returned: false when dc is null, or when nothing was drawn and nothing is drawn.
    bool Track(const POINT* point, CDC* dc, bool show);

    // End: erases the figure and gives the start point and the tracked rectangle.
    // Returned: the figure (16, 17 or 18); 0, with nothing changed, when dc is null or no
    //           figure is on the screen.
    long End(POINT* start, CDC* dc, RECT* rect);

    // GetSize: width and height of the tracked rectangle.
    void GetSize(std::uint16_t* width, std::uint16_t* height) const;

    // Move: Track without drawing. Returned: whether a figure was or is shown (the window
    // then draws again what Covered gave before and gives after the move).
    bool Move(const POINT* point, bool show);
    // Finish: End without drawing (the figure's pixels are the window's to draw again).
    long Finish(POINT* start, RECT* rect);
    // Covered: the pixels the shown figure covers, with a margin of the pen; empty when no
    // figure is shown.
    RECT Covered();
    // Paint: draws the shown figure in XOR on the picture just drawn through dc (a paint
    // DC clipped to the part drawn again); nothing when no figure is shown or dc is null.
    void Paint(CDC* dc);

    RECT m_rect{};            // tracked rectangle
    POINT m_start{};          // where the drag began
    POINT m_current{};        // where the figure was last drawn to
    std::uint8_t m_drawn = 0;  // a figure is on the screen
    COLORREF m_penColor = RGB(255, 255, 255);
    int m_penWidth = 1;
    int m_penStyle = PS_SOLID;
    long m_figure = 0;          // current figure
    long m_previousFigure = 0;  // the figure before the last choice
    long m_markLength = 15;
    long m_aspectWidth = 0;   // size of the bounds given to Begin
    long m_aspectHeight = 0;
    const long* m_toolSource = nullptr;  // the owner's current mouse-tool id

private:
    // ChooseFigure: sets the figure from the current tool. Returned: whether it allows one.
    bool ChooseFigure();
    // Draw: draws figure at the current point in XOR.
    void Draw(CDC* dc, long figure);
    void DrawRectangle(HDC hdc, long figure);
    // RectangleAround: m_rect for the current point.
    void RectangleAround();
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_CRUBBERRECT_H
