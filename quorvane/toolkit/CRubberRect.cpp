// QVGUI::CRubberRect: the rubber band of a sky window's mouse tools.
#include "CRubberRect.h"

#include <algorithm>
#include <cstdlib>

namespace QVGUI {

CRubberRect::CRubberRect() = default;
CRubberRect::~CRubberRect() = default;

// Runs on each Track and Move, so pressing or releasing Alt during a drag switches between 16 and
// 18. With a tool that allows no figure, both figure members stay as they were.
bool CRubberRect::ChooseFigure() {
    const long tool = m_toolSource != nullptr ? *m_toolSource : 0;
    long figure;
    if (tool == kToolRectangle)
        figure = GetKeyState(VK_MENU) < 0 ? kFigureZoomOut : kFigureZoomIn;
    else if (tool == kToolLine)
        figure = kFigureLine;
    else
        return false;
    m_previousFigure = m_figure;
    m_figure = figure;
    return true;
}

bool CRubberRect::Begin(const POINT* start, CDC* dc, const RECT* bounds) {
    if (start == nullptr || dc == nullptr || bounds == nullptr)
        return false;
    const long width = bounds->right - bounds->left;
    const long height = bounds->bottom - bounds->top;
    // An empty window has no shape to keep (and would divide by zero).
    if (width <= 0 || height <= 0)
        return false;
    // The last of the checks, all made before the first store, so a refused Begin leaves the start
    // point and shape of the previous drag.
    if (!ChooseFigure())
        return false;
    m_start = *start;
    m_current = *start;
    m_aspectWidth = width;
    m_aspectHeight = height;
    return true;
}

bool CRubberRect::Track(const POINT* point, CDC* dc, bool show) {
    if (dc == nullptr)
        return false;
    if (ChooseFigure() && show && point != nullptr) {
        // Erasing works only by repeating the same drawing, so this must run before m_current
        // changes and with the figure that was on the screen, which may differ from the new one if
        // Alt changed.
        if (m_drawn)
            Draw(dc, m_previousFigure);  // the figure on the screen, at the old point
        m_current = *point;
        Draw(dc, m_figure);
        m_drawn = 1;
        return true;
    }
    if (!m_drawn)
        return false;
    m_drawn = 0;
    // The figure on the screen is the one chosen before this call.
    Draw(dc, m_figure);
    return true;
}

long CRubberRect::End(POINT* start, CDC* dc, RECT* rect) {
    if (dc == nullptr || !m_drawn)
        return 0;
    Draw(dc, m_figure);
    m_drawn = 0;
    if (start != nullptr)
        *start = m_start;
    if (rect != nullptr)
        *rect = m_rect;
    return m_figure;
}

bool CRubberRect::Move(const POINT* point, bool show) {
    const bool wasShown = m_drawn != 0;
    if (ChooseFigure() && show && point != nullptr) {
        m_current = *point;
        // Finish hands out m_rect without drawing, so it must be brought up to date here; in
        // Track, Draw does that. A line leaves m_rect alone.
        if (m_figure != kFigureLine)
            RectangleAround();
        m_drawn = 1;
        return true;
    }
    m_drawn = 0;
    return wasShown;
}

long CRubberRect::Finish(POINT* start, RECT* rect) {
    if (!m_drawn)
        return 0;
    m_drawn = 0;
    if (start != nullptr)
        *start = m_start;
    if (rect != nullptr)
        *rect = m_rect;
    return m_figure;
}

// Call it before and after Move to get both areas to draw again, since it works from the current
// point and figure.
RECT CRubberRect::Covered() {
    if (!m_drawn)
        return RECT{0, 0, 0, 0};
    RECT r;
    if (m_figure == kFigureLine) {
        r = {std::min(m_start.x, m_current.x), std::min(m_start.y, m_current.y), std::max(m_start.x, m_current.x),
             std::max(m_start.y, m_current.y)};
    } else {
        RectangleAround();
        r = m_rect;
        // With the default length of 15 this adds 16 on each side, so a top edge at 80 gives 64;
        // the pen margin below then makes it 62.
        if (m_figure == kFigureZoomOut)  // the marks point outwards
            InflateRect(&r, m_markLength + 1, m_markLength + 1);
    }
    const long reach = m_penWidth + 1;  // a wide pen spreads both ways
    InflateRect(&r, reach, reach);
    return r;
}

void CRubberRect::Paint(CDC* dc) {
    if (dc != nullptr && m_drawn)
        Draw(dc, m_figure);
}

// Sizes are cut to 16 bits, so values above 65535 wrap.
void CRubberRect::GetSize(std::uint16_t* width, std::uint16_t* height) const {
    if (width != nullptr)
        *width = static_cast<std::uint16_t>(m_rect.right - m_rect.left);
    if (height != nullptr)
        *height = static_cast<std::uint16_t>(m_rect.bottom - m_rect.top);
}

void CRubberRect::Draw(CDC* dc, long figure) {
    HDC hdc = dc->GetSafeHdc();
    HPEN pen = CreatePen(m_penStyle, m_penWidth, m_penColor);
    HGDIOBJ previousPen = SelectObject(hdc, pen);
    // XOR with the pen colour turns back to the old pixels when repeated, provided pen, points and
    // figure are the same both times.
    const int savedMode = SetROP2(hdc, R2_XORPEN);
    if (figure == kFigureLine) {
        MoveToEx(hdc, m_start.x, m_start.y, nullptr);
        LineTo(hdc, m_current.x, m_current.y);
    } else {
        DrawRectangle(hdc, figure);
    }
    SetROP2(hdc, savedMode);
    // The pen has to leave the device context before it can be deleted.
    SelectObject(hdc, previousPen);
    DeleteObject(pen);
}

// Finds the smallest rectangle of the window's shape, centred on the start point, that reaches the
// current point. Window 800 x 400 has ratio 2: with dx = 30 and dy = 20, 30 <= 40 gives half sizes
// 40 x 20; with dx = 60, the width leads and gives 60 x 30. Needs the sizes stored by a successful
// Begin, as they start at 0.
void CRubberRect::RectangleAround() {
    const long dx = std::labs(m_start.x - m_current.x);
    const long dy = std::labs(m_start.y - m_current.y);
    const double ratio = static_cast<double>(m_aspectWidth) / static_cast<double>(m_aspectHeight);
    long halfWidth;
    long halfHeight;
    if (dx <= dy * ratio) {
        halfWidth = static_cast<long>(dy * ratio);
        halfHeight = dy;
    } else {
        halfWidth = dx;
        halfHeight = static_cast<long>(dx / ratio);
    }
    m_rect = {m_start.x - halfWidth, m_start.y - halfHeight, m_start.x + halfWidth, m_start.y + halfHeight};
}

void CRubberRect::DrawRectangle(HDC hdc, long figure) {
    RectangleAround();
    const POINT outline[] = {{m_rect.left, m_rect.top},
                             {m_rect.right, m_rect.top},
                             {m_rect.right, m_rect.bottom},
                             {m_rect.left, m_rect.bottom},
                             {m_rect.left, m_rect.top}};
    Polyline(hdc, outline, 5);
    // Marks from the middle of each side, inwards (16) or outwards (18); each begins next
    // to the outline so that no pixel is mixed twice.
    const long s = figure == kFigureZoomOut ? -1 : 1;
    const long mark = s * m_markLength;
    const long midX = m_start.x;
    const long midY = m_start.y;
    const POINT marks[4][2] = {{{midX, m_rect.top + s}, {midX, m_rect.top + s + mark}},
                               {{midX, m_rect.bottom - s}, {midX, m_rect.bottom - s - mark}},
                               {{m_rect.left + s, midY}, {m_rect.left + s + mark, midY}},
                               {{m_rect.right - s, midY}, {m_rect.right - s - mark, midY}}};
    for (const auto& m : marks) {
        MoveToEx(hdc, m[0].x, m[0].y, nullptr);
        LineTo(hdc, m[1].x, m[1].y);
    }
}

}  // namespace QVGUI
