// QVGUI::LonLatSlider: the longitude and latitude dials of the location panel.
#include "LonLatSlider.h"

#include <cmath>
#include <cstdlib>

#include "BasePanel.h"
#include "ControlClass.h"

namespace QVGUI {

namespace {

// Turns mouse drags on two drawn hands into a longitude and a latitude, and paints the hands from
// those angles. Painting records each knob's rectangle; a button press tests the point against
// those rectangles and sets a drag flag, moves then recompute the angle of the flagged hand, and
// the release clears the flag. Moves and the release both report the pair of angles to the owning
// panel. The knob rectangles start empty, so a hand can be grabbed only once it has been painted.
constexpr std::size_t kDialFields = 12;
const char* const kDialClass = "QVLonLatSlider";

// Right and bottom edges are outside, so an empty rectangle holds no point.
bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

}  // namespace

LonLatSlider::LonLatSlider() = default;
LonLatSlider::~LonLatSlider() = default;

CWnd* LonLatSlider::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* dial = new LonLatSlider;
    dial->CreateFromLayout(stream, parent);
    return dial;
}

bool LonLatSlider::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    // A parent that is not a BasePanel leaves the owner null, and SendPosition then does nothing.
    m_owner = dynamic_cast<BasePanel*>(parent);
    BasePanel::TakeOrRead(*this, stream);
    if (GetFieldCount() >= kDialFields) {
        m_imageLeft = m_fields[10].AsLong();
        m_imageTop = m_fields[11].AsLong();
    }
    RegisterControlClass(kDialClass, CS_HREDRAW | CS_VREDRAW);
    if (!BasePanel::CreateControlWindow(*this, *this, kDialClass, WS_CHILD | WS_VISIBLE, 0, parent))
        return false;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return true;
}

void LonLatSlider::SetAuxValue(CBitmap* bitmap) {
    m_bitmap = bitmap;
    if (::IsWindow(m_hWnd))
        InvalidateRect(nullptr, TRUE);
}

// Stores and repaints without calling SendPosition, so a panel that sets the angles is not told
// them back. A longitude of 7.0 becomes about 0.717.
void LonLatSlider::SetAngle(double longitude, double latitude) {
    if (longitude > kFullCircle)
        longitude -= kFullCircle;
    m_longitude = longitude;
    m_latitude = latitude;
    if (::IsWindow(m_hWnd))
        InvalidateRect(nullptr, TRUE);
}

void LonLatSlider::SetImageTop(long top) {
    m_imageTop = top;
    if (::IsWindow(m_hWnd))
        InvalidateRect(nullptr, TRUE);
}

// Left of the centre the hand stops at straight up or straight down; this test also keeps the
// divisor below from being zero. Screen y grows downwards, so with centre (91, 46) the point (121,
// 16) gives atan(30 / 30), about +0.785.
double LonLatSlider::LatitudeAt(long x, long y) const {
    const long cx = m_latCentre.x, cy = m_latCentre.y;
    if (x <= cx)
        return y <= cy ? kQuarter : -kQuarter;
    const double a = std::atan(static_cast<double>(std::labs(cy - y)) / static_cast<double>(std::labs(cx - x)));
    return y > cy ? -a : a;
}

// The axes are answered first, which keeps the division from meeting zero; the centre itself reads
// as half a circle. Elsewhere the acute angle from the vertical is placed by quadrant: about (46,
// 46), the point (76, 76) gives 3.142 - 0.785 = 2.356, and (16, 16) gives 6.283 - 0.785 = 5.498.
double LonLatSlider::LongitudeAt(long x, long y) const {
    const long cx = m_lonCentre.x, cy = m_lonCentre.y;
    if (x == cx)
        return y < cy ? 0.0 : kHalfCircle;
    if (y == cy)
        return x < cx ? kThreeQuarters : kQuarter;
    const double a = std::atan(static_cast<double>(std::labs(cx - x)) / static_cast<double>(std::labs(cy - y)));
    if (x > cx)
        return y < cy ? a : kHalfCircle - a;
    return y > cy ? a + kHalfCircle : kFullCircleWest - a;
}

void LonLatSlider::SendPosition(int flag) {
    if (m_owner != nullptr)
        m_owner->SetPositionPair(&m_longitude, &m_latitude, flag);
}

void LonLatSlider::OnLButtonDown(UINT flags, CPoint point) {
    if (Inside(m_lonKnob, point))
        m_draggingLon = 1;
    else if (Inside(m_latKnob, point))
        m_draggingLat = 1;
    else {
        CWnd::OnLButtonDown(flags, point);
        return;
    }
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    SetCapture();
    InvalidateRect(nullptr, TRUE);
}

void LonLatSlider::OnMouseMove(UINT flags, CPoint point) {
    if (m_draggingLat)
        m_latitude = LatitudeAt(point.x, point.y);
    else if (m_draggingLon)
        m_longitude = LongitudeAt(point.x, point.y);
    else {
        CWnd::OnMouseMove(flags, point);
        return;
    }
    InvalidateRect(nullptr, TRUE);
    SendPosition(0);
}

void LonLatSlider::OnLButtonUp(UINT flags, CPoint point) {
    if (!m_draggingLat && !m_draggingLon) {
        CWnd::OnLButtonUp(flags, point);
        return;
    }
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
    if (m_draggingLat)
        m_draggingLat = 0;
    else
        m_draggingLon = 0;
    InvalidateRect(nullptr, TRUE);
    SendPosition(1);
}

// OnPaint copies the picture over the client area, so erasing first would only flicker.
BOOL LonLatSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void LonLatSlider::DrawHand(CDC& dc, POINT centre, long dx, long dy, RECT& knob, bool dragging) {
    const POINT end{centre.x + dx, centre.y + dy};
    dc.MoveTo(centre);
    dc.LineTo(end);
    // The square about the hand's end is kept for the hit test of the next press. At longitude 0
    // the end is (46, 16) and the knob {42, 12, 50, 20}.
    knob = {end.x - kKnob, end.y - kKnob, end.x + kKnob, end.y + kKnob};
    CBrush brush(dragging ? RGB(255, 0, 0) : RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&brush);
    dc.Ellipse(&knob);
    dc.SelectObject(oldBrush);
}

void LonLatSlider::OnPaint() {
    CPaintDC dc(this);
    // The paint DC already exists here, so even this early return validates the window and ends
    // the paint request.
    if (m_bitmap == nullptr || m_bitmap->GetSafeHandle() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap* old = memory.SelectObject(m_bitmap);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, static_cast<int>(m_imageLeft),
              static_cast<int>(m_imageTop), SRCCOPY);
    // The lent bitmap has to leave the memory DC, as a bitmap can be selected into only one DC at
    // a time.
    memory.SelectObject(old);
    CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    // The longitude runs clockwise from the top, hence sine for x and minus cosine for y. The cast
    // cuts towards zero: at 45 degrees 21.2 becomes 21, so the offset is (21, -21).
    DrawHand(dc, m_lonCentre, static_cast<long>(kHand * std::sin(m_longitude)),
             -static_cast<long>(kHand * std::cos(m_longitude)), m_lonKnob, m_draggingLon != 0);
    DrawHand(dc, m_latCentre, static_cast<long>(kHand * std::cos(m_latitude)),
             -static_cast<long>(kHand * std::sin(m_latitude)), m_latKnob, m_draggingLat != 0);
    dc.SelectObject(oldPen);
}

}  // namespace QVGUI
