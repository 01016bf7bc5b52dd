// QVGUI::SliderThumb: one thumb of a range slider.
#include "SliderThumb.h"

#include <algorithm>

namespace QVGUI {

// Keeps one thumb's centre and rectangle on a track and converts between pixel positions and
// offsets along it. Init sets the geometry; Place then writes the centre and refreshes the
// rectangle, and MoveBy limits a move before calling Place.
void SliderThumb::Init(POINT start, POINT end, long width, long height, bool vertical, long direction,
                       long tickSide) {
    m_start = start;
    m_end = end;
    m_width = width;
    m_height = height;
    m_halfWidth = width / 2;
    m_halfHeight = height / 2;
    m_vertical = vertical ? 1 : 0;
    m_direction = direction;
    m_tickSide = tickSide;
    m_centre = vertical ? POINT{start.x, 0} : POINT{0, start.y};
    Place(0);
}

// Exact inverse of Place. With start 210, direction -1 and half width 4, offset 20 puts the centre
// at 186, and (186 - 210) * -1 - 4 gives 20 again.
long SliderThumb::GetOffset() const {
    if (m_vertical)
        return (m_centre.y - m_start.y) * m_direction - m_halfHeight;
    return (m_centre.x - m_start.x) * m_direction - m_halfWidth;
}

void SliderThumb::Place(long offset) {
    if (m_vertical)
        m_centre.y = m_start.y + (offset + m_halfHeight) * m_direction;
    else
        m_centre.x = m_start.x + (offset + m_halfWidth) * m_direction;
    UpdateRect();
}

void SliderThumb::MoveBy(long delta, long travel) {
    const long low = m_lower != nullptr ? m_lower->GetOffset() + m_lower->Length() : 0;
    const long high = m_upper != nullptr ? m_upper->GetOffset() - Length() : travel;
    long offset = GetOffset() + delta * m_direction;
    // The lower limit is applied last, so it wins when the two limits cross.
    offset = std::min(offset, high);
    offset = std::max(offset, low);
    Place(offset);
}

bool SliderThumb::Contains(POINT p) const {
    return p.x >= m_rect.left && p.x < m_rect.right && p.y >= m_rect.top && p.y < m_rect.bottom;
}

void SliderThumb::UpdateRect() {
    // The far edges use the full size, not twice the half, so odd sizes keep their last pixel:
    // width 9 reaches from centre - 4 to centre + 5.
    m_rect = {m_centre.x - m_halfWidth, m_centre.y - m_halfHeight, m_centre.x - m_halfWidth + m_width,
              m_centre.y - m_halfHeight + m_height};
}

}  // namespace QVGUI
