// QVGUI::DoubleSlider: the range slider of the layouts.
#include "DoubleSlider.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "BasePanel.h"
#include "ControlClass.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "Command.h"
#include "FilterStateSource.h"
#include "PayloadTypes.h"
#include "TCmdData.h"
#include "TextFunctions.h"

namespace QVGUI {

namespace {

// Shows a value, or a range between two thumbs, on a track and exchanges it with the engine. A
// thumb's position is a pixel offset from the track start, between 0 and m_travel, which ValueAt
// and OffsetOf map to and from the value range, or its log10 in logarithmic mode. OnCommandData
// moves the thumbs to the stored values; the mouse handlers drag them, and the button's release
// sends the result through HandleValue. OnCommandData also records the element's value type, which
// HandleValue needs to encode what it sends, so it should run first.
constexpr std::size_t kSliderFields = 27;
constexpr DWORD kSliderStyle = WS_CHILD | WS_VISIBLE;
constexpr std::uint32_t kFloatType = 6;
constexpr unsigned long kElementPayloadType = 64;
constexpr unsigned long kPlainType = 4;
const char* const kSliderClass = "QVDoubleSlider";

// Packs a value into the 32 bits of a modification: the bit pattern of a float for kFloatType,
// otherwise a signed integer cut toward zero. So 6.5 gives 0x40D00000 as a float and 6 as an
// integer, and -1.5 gives the bits of -1.
std::uint32_t ValueBits(double value, std::uint32_t type) {
    const auto f = static_cast<float>(value);
    if (type == kFloatType) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return bits;
    }
    // Converting a float outside the integer's range, or one that is not finite, is undefined in
    // C++, so these give 0. The lower bound itself is allowed because -2147483648 fits.
    if (!std::isfinite(f) || f >= 2147483648.0f || f < -2147483648.0f)
        return 0;
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(f));
}

}  // namespace

DoubleSlider::DoubleSlider() = default;
DoubleSlider::~DoubleSlider() = default;

// The object is returned even when CreateFromLayout reports false, so a caller may hold a slider
// without a window.
CWnd* DoubleSlider::FromLayout(std::FILE* stream, CWnd* parent) {
    auto* slider = new DoubleSlider;
    slider->CreateFromLayout(stream, parent);
    return slider;
}

bool DoubleSlider::CreateFromLayout(std::FILE* stream, CWnd* parent) {
    BasePanel::TakeOrRead(*this, stream);
    // A shorter record leaves all these members at their defaults, and fields 10 to 26 are read
    // only when they exist. Field 27 is optional and has its own test below.
    if (GetFieldCount() >= kSliderFields) {
        m_staticEdge = m_fields[10].AsLong();
        m_thumbWidth = m_fields[11].AsLong();
        m_thumbHeight = m_fields[12].AsLong();
        m_twoThumbs = m_fields[13].AsLong();
        m_vertical = m_fields[14].AsLong();
        // Anything but -1 becomes 1, because the direction and the tick side are later used as
        // factors on pixel distances.
        m_direction = m_fields[15].AsLong() == -1 ? -1 : 1;
        m_tickSide = m_fields[16].AsLong() == -1 ? -1 : 1;
        m_tickLength = m_fields[17].AsLong();
        m_minimum = m_fields[18].AsDouble();
        m_maximum = m_fields[19].AsDouble();
        m_engineLink = m_fields[20].AsLong();
        m_fields[21].GetText(m_keySuffix, sizeof m_keySuffix);
        m_firstIndex = m_fields[22].AsLong();
        m_field23 = m_fields[23].AsLong();
        m_secondIndex = m_fields[24].AsLong();
        m_field25 = m_fields[25].AsLong();
        m_tickCount = m_fields[26].AsLong();
        if (GetFieldCount() > 27)
            m_logarithmic = m_fields[27].AsLong();
    }
    // log10 has no finite result for zero or negative bounds. HasMapping turns down a logarithmic
    // slider with such a minimum.
    if (m_logarithmic && m_minimum > 0 && m_maximum > 0) {
        m_logMin = std::log10(m_minimum);
        m_logMax = std::log10(m_maximum);
    }
    // The thumbs must exist before the window does: it is created visible, and OnPaint uses
    // m_first without a test.
    Layout();
    RegisterControlClass(kSliderClass, CS_HREDRAW | CS_VREDRAW);
    CreateEx(m_staticEdge != 0 ? WS_EX_STATICEDGE : 0, kSliderClass, m_windowText, kSliderStyle,
             static_cast<int>(m_left), static_cast<int>(m_top), static_cast<int>(m_width), static_cast<int>(m_height),
             parent != nullptr ? parent->GetSafeHwnd() : nullptr,
             reinterpret_cast<HMENU>(static_cast<INT_PTR>(m_controlId)));
    if (!::IsWindow(m_hWnd))
        return false;
    ::SetWindowLongPtr(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(static_cast<Reader*>(this)));
    EnableWindow(m_enabled != 0);
    return true;
}

// Derives the track and fresh thumbs from the size of the control. A horizontal slider of 200 by
// 20 with a thumb 10 wide has its line from (0, 9) to (200, 9), its track box at 0, 6, 199, 12 and
// a travel of 190.
void DoubleSlider::Layout() {
    const long w = m_width, h = m_height;
    if (m_vertical) {
        m_trackStart = {w / 2 - 1, 0};
        m_trackEnd = {w / 2 - 1, h};
        m_trackRect = {w / 2 - 4, 0, w / 2 + 2, h};
        m_travel = h - m_thumbHeight;
    } else {
        m_trackStart = {0, h / 2 - 1};
        m_trackEnd = {w, h / 2 - 1};
        m_trackRect = {0, h / 2 - 4, w - 1, h / 2 + 2};
        m_travel = w - m_thumbWidth;
    }
    // With direction -1 the start is the right or bottom end. Offsets still count up from the
    // start, so painting multiplies them by m_direction.
    if (m_direction == -1)
        std::swap(m_trackStart, m_trackEnd);
    m_first = std::make_unique<SliderThumb>();
    m_first->Init(m_trackStart, m_trackEnd, m_thumbWidth, m_thumbHeight, m_vertical != 0, m_direction, m_tickSide);
    if (m_twoThumbs) {
        m_second = std::make_unique<SliderThumb>();
        m_second->Init(m_trackStart, m_trackEnd, m_thumbWidth, m_thumbHeight, m_vertical != 0, m_direction,
                       m_tickSide);
        m_second->Place(m_first->Length());  // touching the first
        // The thumbs know each other through plain pointers that own nothing, so neither may be
        // replaced without setting the links again.
        m_first->m_upper = m_second.get();
        m_second->m_lower = m_first.get();
    }
}

// Guards the divisions by m_travel and by the width of the range. Writing the test as !(minimum <
// maximum) also turns down a NaN bound, and for a logarithmic scale a positive minimum below the
// maximum makes both positive.
bool DoubleSlider::HasMapping() const {
    if (m_travel <= 0 || !(m_minimum < m_maximum))
        return false;
    return !m_logarithmic || m_minimum > 0;
}

// In logarithmic mode the result is the log10 of the value, which the caller must raise again.
// With a travel of 190, offset 95 gives 50 on a linear range of 0 to 100; on a logarithmic range
// of 1 to 1000 it gives 1.5, which stands for about 31.6.
double DoubleSlider::ValueAt(long offset) const {
    if (!HasMapping())
        return m_logarithmic ? std::log10(std::max(m_minimum, 1e-300)) : m_minimum;
    return Low() + static_cast<double>(offset) * (High() - Low()) / static_cast<double>(m_travel);
}

// The inverse of ValueAt: in logarithmic mode it expects the log10 of the value. Fractions of a
// pixel are cut off, and a value that is not finite goes to the track start.
long DoubleSlider::OffsetOf(double value) const {
    if (!HasMapping() || !std::isfinite(value))
        return 0;
    const double offset = (value - Low()) * static_cast<double>(m_travel) / (High() - Low());
    // The inner clamp, done in double, keeps a huge offset within what a long can hold; the outer
    // one sets the real limits. With range 0 to 100 and travel 190, the value 250 gives 475, then
    // 191, then 190.
    return std::clamp(static_cast<long>(std::clamp(offset, -1.0, static_cast<double>(m_travel) + 1.0)), 0L, m_travel);
}

void DoubleSlider::SetEnabled(int enabled) {
    m_enabled = enabled;
    if (!::IsWindow(m_hWnd))
        return;
    EnableWindow(enabled != 0);
    // The colour of the range bar depends on the enabled state.
    InvalidateRect(nullptr, TRUE);
}

// Returns true on every path, also when nothing is sent. The flag of a modification is the given
// code for a single thumb; with two thumbs the code is not used, and the flags 0 and 1 go with the
// first and the second.
bool DoubleSlider::HandleValue(const char* prefix, CmdDisp::CmdDispatcher* dispatcher, long windowId, long code) {
    if (!m_engineLink || dispatcher == nullptr)
        return true;
    std::string key = prefix != nullptr ? prefix : "";
    key += m_keySuffix;
    // Gives the value in plain units, so a logarithmic position is raised to a power of ten here.
    // Without a mapping the minimum is sent.
    auto valueOf = [this](const SliderThumb* thumb) {
        if (!HasMapping())
            return m_minimum;
        const double v = static_cast<float>(ValueAt(thumb->GetOffset()));
        return m_logarithmic ? std::pow(10.0, v) : v;
    };
    auto send = [&](double value, long index, long flag, unsigned long innerType) {
        CmdDisp::ElementModifier m;
        // snprintf cuts a key that is too long for the name and still ends it with a zero.
        std::snprintf(m.name, sizeof m.name, "%s", key.c_str());
        m.value0 = ValueBits(value, m_valueType);
        m.index = static_cast<std::uint32_t>(index);
        m.flag = static_cast<std::uint32_t>(flag);
        CmdDisp::Command command(CmdDisp::CmdModifyElement, static_cast<std::uint32_t>(innerType),
                                 static_cast<std::uint32_t>(windowId),
                                 new CmdDisp::TCmdData<CmdDisp::ElementModifier>(nullptr, m));
        dispatcher->Run(CmdDisp::CmdEngineRequest, 4, &command, 0);
    };
    if (!m_second) {
        send(valueOf(m_first.get()), m_firstIndex, code, kElementPayloadType);
        return true;
    }
    send(valueOf(m_first.get()), m_firstIndex, 0, kElementPayloadType);
    send(valueOf(m_second.get()), m_secondIndex, 1, kPlainType);
    return true;
}

void DoubleSlider::OnCommandData(const char* prefix, FilterStateSource* store) {
    if (!m_engineLink || store == nullptr)
        return;
    std::string key = prefix != nullptr ? prefix : "";
    key += m_keySuffix;
    // The type has to be known before the values are read, since the lambda below decodes the
    // stored bytes with it.
    m_valueType = store->GetElementType(key.c_str());
    auto stored = [&](long index) {
        // Starts as zeros, so bytes the store does not write are not left undefined.
        char value[Facetra::kElementValueSize] = {};
        store->GetElementValue(key.c_str(), value, sizeof value, index);
        double v = MakeCorrectString(nullptr, m_valueType, value);
        // Zero and negative values have no logarithm and go to the low end, offset 0.
        if (m_logarithmic)
            v = v > 0 ? std::log10(v) : Low();
        return OffsetOf(v);
    };
    long first = stored(m_firstIndex);
    if (m_second) {
        long second = stored(m_secondIndex);
        const long length = m_first->Length();
        // Keeps the thumbs from overlapping: the second is pushed up to the first's far edge, as
        // far as the travel allows, then the first is pulled back to leave room. With travel 190
        // and length 10, stored offsets 185 and 100 become 190 for the second and 180 for the
        // first.
        second = std::max(second, std::min(first + length, m_travel));
        first = std::min(first, std::max(0L, second - length));
        m_second->Place(second);
    }
    m_first->Place(first);
    if (::IsWindow(m_hWnd))
        InvalidateRect(nullptr, TRUE);
}

void DoubleSlider::OnLButtonDown(UINT flags, CPoint point) {
    CWnd::OnLButtonDown(flags, point);
    if (!IsWindowEnabled())
        return;
    SetFocus();
    m_lastPoint = point;
    // A point inside both thumbs marks both, and a click beside them marks none; the capture is
    // taken in either case.
    for (SliderThumb* thumb : {m_first.get(), m_second.get()})
        if (thumb != nullptr && thumb->Contains(point))
            thumb->m_dragging = 1;
    // With the capture, moves and the release still arrive when the pointer leaves the window.
    SetCapture();
}

// Works with the step since the last handled move, in window coordinates and without m_direction.
// Nothing is sent to the engine while dragging.
void DoubleSlider::OnMouseMove(UINT flags, CPoint point) {
    CWnd::OnMouseMove(flags, point);
    const long delta = m_vertical ? point.y - m_lastPoint.y : point.x - m_lastPoint.x;
    bool moved = false;
    for (SliderThumb* thumb : {m_first.get(), m_second.get()})
        if (thumb != nullptr && thumb->m_dragging) {
            thumb->MoveBy(delta, m_travel);
            moved = true;
        }
    if (!moved)
        return;
    // Without this the distance already covered would be added again: a pointer going from 50 to
    // 53 to 55 must give steps of 3 and 2.
    m_lastPoint = point;
    InvalidateRect(nullptr, TRUE);
}

void DoubleSlider::OnLButtonUp(UINT flags, CPoint point) {
    CWnd::OnLButtonUp(flags, point);
    if (!IsWindowEnabled())
        return;
    for (SliderThumb* thumb : {m_first.get(), m_second.get()})
        if (thumb != nullptr)
            thumb->m_dragging = 0;
    // With a null prefix the key is the suffix alone. The values are sent on release even if no
    // thumb was moved.
    HandleValue(nullptr, m_dispatcher, m_context, 1);
    // ReleaseCapture would also take the capture from another window, so it is called only while
    // this one holds it.
    if (::GetCapture() == m_hWnd)
        ReleaseCapture();
}

// Reports the background as done, since OnPaint fills the whole client area; erasing first would
// make the slider flicker during a drag.
BOOL DoubleSlider::OnEraseBkgnd(CDC*) { return TRUE; }

void DoubleSlider::PaintThumb(CDC& dc, const SliderThumb& t) {
    CRect r(t.m_rect);
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DDKSHADOW));
    r.DeflateRect(1, 1);
    dc.Draw3dRect(&r, ::GetSysColor(COLOR_3DLIGHT), ::GetSysColor(COLOR_3DSHADOW));
    r.DeflateRect(1, 1);
    dc.FillSolidRect(&r, ::GetSysColor(COLOR_3DFACE));
    // The groove: two lines from the centre toward the tick side, half the thumb across:
    // a dark one just before the centre line and a light one on it.
    const long side = t.m_tickSide;
    auto groove = [&](long along, long length, COLORREF colour) {
        const long across = t.m_vertical ? t.m_centre.x : t.m_centre.y;
        // Toward the negative side the line ends on the centre instead of starting there: with
        // centre 10 and length 5 it covers 6 to 10.
        const long from = side > 0 ? across : across - length + 1;
        if (t.m_vertical)
            dc.FillSolidRect(static_cast<int>(from), static_cast<int>(along), static_cast<int>(length), 1, colour);
        else
            dc.FillSolidRect(static_cast<int>(along), static_cast<int>(from), 1, static_cast<int>(length), colour);
    };
    const long centre = t.m_vertical ? t.m_centre.y : t.m_centre.x;
    const long half = t.m_vertical ? t.m_halfWidth : t.m_halfHeight;
    groove(centre - 1, half - 1, ::GetSysColor(COLOR_3DDKSHADOW));
    groove(centre, half, ::GetSysColor(COLOR_3DHILIGHT));
}

void DoubleSlider::PaintTicks(CDC& dc) {
    if (m_tickCount <= 0)
        return;
    const long thumbLength = m_vertical ? m_thumbHeight : m_thumbWidth;
    const long across = m_vertical ? m_thumbWidth / 2 : m_thumbHeight / 2;
    const long length = m_vertical ? m_height : m_width;
    // Ticks begin two pixels beyond the thumb's half thickness. With a half of 10, a tick length
    // of 4 and side -1 they run from -12 to -16, which is why tick sorts the two ends before it
    // takes a width.
    const long from = (across + 2) * m_tickSide;
    const long to = (m_tickLength + across + 2) * m_tickSide;
    const COLORREF colour = ::GetSysColor(COLOR_3DDKSHADOW);
    auto tick = [&](long along) {
        const long a = std::min(from, to), b = std::max(from, to);
        if (m_vertical)
            dc.FillSolidRect(static_cast<int>(m_trackStart.x + a), static_cast<int>(along), static_cast<int>(b - a), 1,
                             colour);
        else
            dc.FillSolidRect(static_cast<int>(along), static_cast<int>(m_trackStart.y + a), 1, static_cast<int>(b - a),
                             colour);
    };
    // A lone tick goes to the middle; the spacing below would divide by zero for it.
    if (m_tickCount == 1) {
        tick(m_vertical ? (m_trackStart.y + m_trackEnd.y) / 2 : (m_trackStart.x + m_trackEnd.x) / 2);
        return;
    }
    // Half a thumb in from the track start, so that the ticks follow the centre of the thumb and
    // not its edge.
    const long start = (m_vertical ? m_trackStart.y : m_trackStart.x) + (thumbLength / 2) * m_direction;
    const double spacing =
        static_cast<double>(length - thumbLength - (m_vertical ? 0 : 1)) / static_cast<double>(m_tickCount - 1);
    // The spacing stays fractional and is cut per tick, so the error does not add up. For width
    // 200, thumb width 10 and five ticks it is 47.25, and with direction 1 the ticks fall at 5,
    // 52, 99, 146 and 194.
    for (long i = 0; i < m_tickCount; ++i)
        tick(start + static_cast<long>(i * spacing) * m_direction);
}

// The order matters because later parts cover earlier ones: background, track, range bar, ticks
// and then the thumbs.
void DoubleSlider::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
    CRect track(m_trackRect);
    dc.Draw3dRect(&track, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
    // The track line.
    const COLORREF line = ::GetSysColor(COLOR_3DDKSHADOW);
    if (m_vertical)
        dc.FillSolidRect(static_cast<int>(m_trackStart.x), 0, 1, static_cast<int>(m_height), line);
    else
        dc.FillSolidRect(0, static_cast<int>(m_trackStart.y), static_cast<int>(m_width), 1, line);
    // The range bar: from the track start (or the first thumb's far edge) to the near edge
    // of the last thumb.
    const long barFrom = m_second ? m_first->GetOffset() + m_first->Length() : 0;
    const long barTo = m_second ? m_second->GetOffset() : m_first->GetOffset();
    // Thumbs that touch, or a single thumb at the track start, leave no bar to draw.
    if (barTo > barFrom) {
        CRect bar(track);
        bar.DeflateRect(1, 1);
        const long s = m_vertical ? m_trackStart.y : m_trackStart.x;
        // With direction -1 the ends come out reversed, hence the min and max below. From a track
        // start of 200, a bar from 30 to 100 gives 170 and 100, so it is filled from 100 to 170.
        const long a = s + barFrom * m_direction, b = s + barTo * m_direction;
        if (m_vertical) {
            bar.top = std::min(a, b);
            bar.bottom = std::max(a, b);
        } else {
            bar.left = std::min(a, b);
            bar.right = std::max(a, b);
        }
        dc.FillSolidRect(&bar, ::GetSysColor(IsWindowEnabled() ? COLOR_ACTIVECAPTION : COLOR_3DSHADOW));
    }
    PaintTicks(dc);
    PaintThumb(dc, *m_first);
    if (m_second)
        PaintThumb(dc, *m_second);
}

}  // namespace QVGUI
