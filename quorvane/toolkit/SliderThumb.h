// QVGUI::SliderThumb: one thumb of a range slider (QVGUI::DoubleSlider).
//
// A thumb slides along the slider's track line, from its start point to its end point;
// its offset is how far its near edge is from the track start, in pixels along the axis
// (0 to the slider's travel). Direction 1: values grow from the left or top; -1: from the
// right or bottom. A thumb never passes its neighbours: at a limit its edge rests on the
// neighbour's edge (or on the track's end).
#ifndef QVTOOLKIT_SLIDERTHUMB_H
#define QVTOOLKIT_SLIDERTHUMB_H

#include <cstdint>

#include "win/win32.h"

namespace QVGUI {

class SliderThumb {
public:
    SliderThumb() = default;
    // Init: a thumb of size (width, height) on the track from start to end, its near edge
    // on the track start.
    void Init(POINT start, POINT end, long width, long height, bool vertical, long direction, long tickSide);

    // Length: the thumb's size along the axis; Across: its size across it.
    long Length() const { return m_vertical ? m_height : m_width; }
    long Across() const { return m_vertical ? m_width : m_height; }
    // GetOffset: the near edge's distance from the track start.
    long GetOffset() const;
    // Place: puts the near edge at offset (no limits applied).
    void Place(long offset);
    // MoveBy: moves by delta pixels of the pointer along the axis, stopping at the
    // neighbours and at the track's ends (travel is the largest offset).
    void MoveBy(long delta, long travel);
    bool Contains(POINT p) const;

    RECT m_rect{};
    long m_direction = 1;
    long m_tickSide = 1;
    POINT m_start{};
    POINT m_end{};
    POINT m_centre{};
    long m_width = 0;
    long m_height = 0;
    long m_halfWidth = 0;
    long m_halfHeight = 0;
    std::uint8_t m_vertical = 0;
    std::uint8_t m_dragging = 0;
    SliderThumb* m_lower = nullptr;  // the thumb below this one (values), or null
    SliderThumb* m_upper = nullptr;  // the thumb above, or null

private:
    void UpdateRect();
};

}  // namespace QVGUI

#endif  // QVTOOLKIT_SLIDERTHUMB_H
