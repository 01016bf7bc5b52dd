// QvDoc::SkyDocument: the setters, movements, pointer tools, filters and history.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CameraMath.h"
#include "CmdIds.h"
#include "DocManager.h"
#include "PayloadTypes.h"
#include "PlainPicture.h"
#include "Scene.h"
#include "SkyDocument.h"
#include "SkyDocumentScene.h"
#include "TCmdData.h"
#include "UserObjectAim.h"
#include "mathvoro.h"

namespace QvDoc {

namespace {

constexpr double kHalfPi = M_PI / 2;

template <typename T>
T* As(CmdDisp::CmdData* data) {
    return dynamic_cast<T*>(data);
}

bool Finite(double v) { return std::isfinite(v); }

bool SameStep(const Facetra::Step& a, const Facetra::Step& b) { return a.unit == b.unit && a.value == b.value; }

// A step from the payload of 69/70/74/76-78/155: a Step, or for 155 also a double.
bool ReadStep(unsigned long id, CmdDisp::CmdData* data, Facetra::Step& out, const Facetra::Step& current) {
    if (auto* p = As<CmdDisp::TCmdData<Facetra::Step>>(data)) {
        out = p->m_value;
    } else if (auto* d = As<CmdDisp::TCmdData<double>>(data); d != nullptr && id == 155) {
        out = current;
        out.value = d->m_value;
    } else {
        return false;
    }
    return Finite(out.value);
}

// The sign of a one-step payload (a char: forward, back or no step); false for another
// payload.
bool StepSign(CmdDisp::CmdData* data, int& sign) {
    auto* p = As<CmdDisp::TCmdData<char>>(data);
    if (p == nullptr)
        return false;
    sign = p->m_value > 0 ? 1 : (p->m_value < 0 ? -1 : 0);
    return true;
}

double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

double WrapTwoPi(double a) {
    a = std::fmod(a, 2 * M_PI);
    if (a < 0)
        a += 2 * M_PI;
    return a >= 2 * M_PI ? 0.0 : a;
}

// Rodrigues' rotation of v about the unit axis by angle.
void RotateAbout(const double* axis, double angle, const double* v, double* out) {
    const double c = std::cos(angle), s = std::sin(angle), d = SV3prod(axis, v);
    double cross[3];
    Vprod(axis, v, cross);
    for (int k = 0; k < 3; ++k)
        out[k] = v[k] * c + cross[k] * s + axis[k] * d * (1 - c);
}

}  // namespace

// ---------------------------------------------------------------- steps

// A step (74, 76-78, 69, 70, 155): stored and echoed when it differs.
long SkyDocument::SetStep(unsigned long id, CmdDisp::CmdData* data, Facetra::Step& field) {
    const bool typed = As<CmdDisp::TCmdData<Facetra::Step>>(data) != nullptr ||
                       (id == 155 && As<CmdDisp::TCmdData<double>>(data) != nullptr);
    if (!typed)
        return 1;
    Facetra::Step step;
    if (!ReadStep(id, data, step, field) || SameStep(step, field))
        return 0;
    field = step;
    Report<Facetra::Step>(id, field);
    Redraw();
    return 0;
}

// ---------------------------------------------------------------- time

long SkyDocument::OnTime(unsigned long id, CmdDisp::CmdData* data) {
    DocState& s = m_state;
    switch (id) {
    case 80: {
        auto* p = As<CmdDisp::TCmdData<Facetra::Date>>(data);
        if (p == nullptr)
            return 1;
        Facetra::Date d = p->m_value;
        if (!Finite(d.fraction))
            return 0;
        d.day = std::clamp(d.day, 0L, kMaxDay);
        if (d.day == s.date.day && d.fraction == s.date.fraction && d.timeMode == s.date.timeMode)
            return 0;
        MoveObserver([&] { s.date = d; });
        PointAtTarget();
        Report<Facetra::Date>(80, s.date);
        Redraw();
        return 0;
    }
    case 166: {
        auto* p = As<CmdDisp::TCmdData<Facetra::TimeZone>>(data);
        if (p == nullptr)
            return 1;
        Facetra::TimeZone z = p->m_value;
        if (!std::isfinite(z.offsetHours))
            return 0;
        z.offsetHours = std::clamp(z.offsetHours, -12.0f, 12.0f);
        if (z.localTimeAvailable == s.zone.localTimeAvailable && z.offsetHours == s.zone.offsetHours &&
            z.daylightSaving == s.zone.daylightSaving && z.daylightShiftHours == s.zone.daylightShiftHours)
            return 0;
        s.zone = z;
        Report<Facetra::TimeZone>(166, s.zone);
        Redraw();
        return 0;
    }
    case 74: return SetStep(id, data, s.timeStep);
    default: {  // 165, 103: bytes
        auto* p = As<CmdDisp::TCmdData<char>>(data);
        if (p == nullptr)
            return 1;
        char& field = id == 165 ? s.followSystem : s.clockRunning;
        if (field == p->m_value)
            return 0;
        field = p->m_value;
        Report<char>(id, field);
        Redraw();
        return 0;
    }
    }
}

// ---------------------------------------------------------------- location

long SkyDocument::OnLocation(unsigned long id, CmdDisp::CmdData* data) {
    DocState& s = m_state;
    switch (id) {
    case 89: {
        auto* p = As<CmdDisp::TCmdData<tPoint<long>>>(data);
        if (p == nullptr)
            return 1;
        const long mode = std::clamp(p->m_value.x, 0L, 9L);
        const long sub = p->m_value.y;
        if (mode == s.locMode && sub == s.locSubMode)
            return 0;
        const short before = WindowState();
        s.locMode = mode;
        s.locSubMode = sub;
        Report<tPoint<long>>(89, tPoint<long>{s.locMode, s.locSubMode});
        if (WindowState() != before)
            ReportWindowState();
        Redraw();
        return 0;
    }
    case 90: {
        auto* p = As<CmdDisp::TCmdData<SSO_ID>>(data);
        if (p == nullptr)
            return 1;
        const SSO_ID& c = p->m_value;
        if (c.kind == s.centre.kind && c.number == s.centre.number)
            return 0;
        s.centre = c;
        UpdateObserver();
        SSO_ID echo = NamedCentre(s.centre);
        echo.flag = c.flag;
        Report<SSO_ID>(90, echo);
        Redraw();
        return 0;
    }
    case 91: {
        auto* p = As<CmdDisp::TCmdData<SphCoor>>(data);
        if (p == nullptr)
            return 1;
        SphCoor c = p->m_value;
        if (!Finite(c.r) || !Finite(c.lon) || !Finite(c.lat))
            return 0;
        c.r = std::max(0.0, c.r);
        c.lat = Clamp(c.lat, -kHalfPi, kHalfPi);
        const SphCoor& o = s.position;
        if (c.r == o.r && c.lon == o.lon && c.lat == o.lat && c.tag == o.tag && c.frame == o.frame)
            return 0;
        MoveObserver([&] { s.position = c; });
        Report<SphCoor>(91, s.position);
        Redraw();
        return 0;
    }
    case 76:
    case 77:
    case 78: return SetStep(id, data, s.locSteps[id - 76]);
    case 186: {
        auto* p = As<CmdDisp::TCmdData<char*>>(data);
        if (p == nullptr)
            return 1;
        // Copied: the caption belongs to the panel.
        s.placeName = p->m_value != nullptr ? std::string(p->m_value, strnlen(p->m_value, 255)) : std::string();
        m_dirty = true;
        return 0;
    }
    default: {  // 94 latitude, 95 longitude by one step (W/S, A/D)
        int sign = 0;
        if (!StepSign(data, sign))
            return 1;
        if (sign == 0)
            return 0;
        if (id == 95) {
            s.position.lon = std::remainder(s.position.lon + sign * s.locSteps[0].value, 2 * M_PI);
        } else {
            const double lat = Clamp(s.position.lat + sign * s.locSteps[1].value, -kHalfPi, kHalfPi);
            if (lat == s.position.lat)
                return 0;
            s.position.lat = lat;
        }
        UpdateObserver();
        Report<SphCoor>(91, s.position);
        Redraw();
        return 0;
    }
    }
}

// ---------------------------------------------------------------- view

bool SkyDocument::SetZoom(double zoom) {
    if (!Finite(zoom))
        return false;
    zoom = Clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == m_state.zoom)
        return false;
    m_state.zoom = zoom;
    return true;
}

bool SkyDocument::PointAtTarget() {
    if (m_state.target.kind == 0xFFFFFFFFu || m_state.viewMode == 0)
        return false;
    // The user's own objects live in their catalogues, not in the ephemeris' tables; their
    // numbers are name hashes, negative as often as not.
    const bool userObject = DesignateUserObject(*m_orbitane, m_state.target);
    if (m_state.target.number < 0 && !userObject)
        return false;
    // Stars and deep-sky objects are the sky data's, not the ephemeris library's.
    double out[3];
    StarObject catalogued;
    if (CatalogueObject(m_state.target, catalogued)) {
        if (!m_orbitane->GetRADecVisStar(&catalogued, out, nullptr))
            return false;
    } else if (!m_orbitane->GetRADecVis(m_state.target, out, 0.0)) {
        return false;
    }
    // Apparent place of date → J2000 direction.
    long day;
    double fraction;
    TT(day, fraction);
    double D[9], date[3], j[3];
    CameraMath::DateMatrix(day, fraction, D);
    date[0] = std::cos(out[2]) * std::cos(out[1]);
    date[1] = std::cos(out[2]) * std::sin(out[1]);
    date[2] = std::sin(out[2]);
    const OBSERVER observer = Observer();
    CameraMath::TrueEquatorOfPlace(day, fraction, observer.bodyKind == SSO_Kind("plnt") && observer.bodyNumber == 3,
                                    date);
    V3Mprod(date, D, j);
    // The view goes where the target is drawn, not below it (at zoom 9999 a minute of
    // refraction is far outside the picture).
    Raise(j);
    SetDirectionVector(j);
    return true;
}

long SkyDocument::OnView(unsigned long id, CmdDisp::CmdData* data) {
    DocState& s = m_state;
    switch (id) {
    case 82: {
        auto* p = As<CmdDisp::TCmdData<char>>(data);
        if (p == nullptr)
            return 1;
        if (p->m_value == s.viewMode)
            return 0;
        s.viewMode = p->m_value;
        Report<char>(82, s.viewMode);
        if (PointAtTarget())
            ReportDirection();
        Redraw();
        return 0;
    }
    case 64: {
        auto* p = As<CmdDisp::TCmdData<SSO_ID>>(data);
        if (p == nullptr)
            return 1;
        const SSO_ID& t = p->m_value;
        const bool same = t.kind == s.target.kind && t.number == s.target.number;
        if (!same) {
            s.target = t;
            Report<SSO_ID>(64, NamedCentre(s.target));
            ReportTargetRecord();
        }
        // The view is pointed at the target now, whatever the view mode: the same target
        // again turns the view back to it when the user turned away or the time moved it in
        // a free view; a view already on it changes nothing.
        const double lon = s.dirLon, lat = s.dirLat;
        const char mode = s.viewMode;
        s.viewMode = 1;
        const bool pointed = PointAtTarget();
        s.viewMode = mode;
        if (same && (!pointed || (std::fabs(std::remainder(s.dirLon - lon, 2 * M_PI)) < 1e-9 &&
                                  std::fabs(s.dirLat - lat) < 1e-9))) {
            s.dirLon = lon;
            s.dirLat = lat;
            return 0;
        }
        if (pointed)
            ReportDirection();
        Redraw();
        return 0;
    }
    case 152:
    case 153:
    case 156: {
        auto* p = As<CmdDisp::TCmdData<char>>(data);
        if (p == nullptr)
            return 1;
        const int code = p->m_value;
        if (code < 0 || code >= kFrameCount)
            return 0;
        unsigned char& field = s.frames[id == 152 ? 0 : (id == 153 ? 1 : 2)];
        if (field == code)
            return 0;
        double j[3];
        DirectionVector(j);
        field = static_cast<unsigned char>(code);
        // The view stays where it is: its direction is expressed in the new frame.
        SetDirectionVector(j);
        Report<char>(id, static_cast<char>(field));
        if (id != 156)
            ReportDirection();
        Redraw();
        return 0;
    }
    case 154:
    case 50: {
        auto* p = As<CmdDisp::TCmdData<SphViewCoor>>(data);
        if (p == nullptr)
            return 1;
        SphViewCoor c = p->m_value;
        if (!Finite(c.lon) || !Finite(c.lat) || !Finite(c.third))
            return 0;
        double j[3];
        if (id == 50) {
            // Azimuth := angle, altitude kept.
            double FD[9], v[3], az, alt;
            DirectionVector(j);
            FrameMatrix(kFrameHorizon, FD);
            MV3prod(FD, j, v);
            CameraMath::VectorToFrameAngles(kFrameHorizon, v, az, alt);
            CameraMath::FrameAnglesToVector(kFrameHorizon, c.lon, alt, v);
            V3Mprod(v, FD, j);
            c.third = kNoRoll;
        } else {
            const int frame = c.frame < kFrameCount ? c.frame : s.frames[1];
            double FD[9], v[3];
            FrameMatrix(frame, FD);
            CameraMath::FrameAnglesToVector(frame, c.lon, Clamp(c.lat, -kHalfPi, kHalfPi), v);
            V3Mprod(v, FD, j);
            // Typed RA/Dec (or another sky frame's angles) name what is to be seen in the
            // centre: the view goes where the picture draws that direction.
            if (frame != kFrameHorizon)
                Raise(j);
        }
        const DocState before = s;
        SetDirectionVector(j);
        if (c.third != kNoRoll)
            s.roll = WrapRoll(c.third);
        const bool moved = std::fabs(before.dirLon - s.dirLon) > 1e-12 || std::fabs(before.dirLat - s.dirLat) > 1e-12 ||
                           before.roll != s.roll;
        if (!moved) {
            s.dirLon = before.dirLon;
            s.dirLat = before.dirLat;
            return 0;
        }
        ReportDirection();
        EndTracking();
        Redraw();
        return 0;
    }
    case 65:
    case 75:
    case 85: {
        auto* p = As<CmdDisp::TCmdData<double>>(data);
        if (p == nullptr)
            return 1;
        const double v = p->m_value;
        if (!Finite(v))
            return 0;
        if (id == 65) {
            if (!SetZoom(v))
                return 0;
            Report<double>(65, s.zoom);
            ReportField();
            ReportMagnitudes();
        } else if (id == 75) {
            const double step = Clamp(v, kMinZoomStep, kMaxZoomStep);
            if (step == s.zoomStep)
                return 0;
            s.zoomStep = step;
            Report<double>(75, s.zoomStep);
        } else {
            const double roll = WrapRoll(v);
            if (roll == s.roll)
                return 0;
            s.roll = roll;
            Report<double>(85, s.roll);
        }
        Redraw();
        return 0;
    }
    case 69:
    case 70:
    case 155: return SetStep(id, data, s.viewSteps[id == 69 ? 0 : (id == 70 ? 1 : 2)]);
    default: {  // 158, 159, 97, 67: one step
        int sign = 0;
        if (!StepSign(data, sign))
            return 1;
        if (sign == 0)
            return 0;
        if (id == 67) {
            if (!SetZoom(sign > 0 ? s.zoom * s.zoomStep : s.zoom / s.zoomStep))
                return 0;
            Report<double>(65, s.zoom);
            ReportField();
            ReportMagnitudes();
        } else if (id == 97) {
            s.roll = WrapRoll(s.roll + sign * s.viewSteps[2].value);
            Report<double>(85, s.roll);
        } else if (id == 158) {
            // +1 turns the view to the left: the frame's raw longitude grows (azimuth falls).
            const int frame = s.frames[0];
            const double delta = sign * s.viewSteps[1].value;
            s.dirLon = WrapTwoPi(frame == kFrameHorizon ? s.dirLon - delta : s.dirLon + delta);
            ReportDirection();
            EndTracking();
        } else {
            const double lat = Clamp(s.dirLat + sign * s.viewSteps[0].value, -kHalfPi, kHalfPi);
            if (lat == s.dirLat)
                return 0;
            s.dirLat = lat;
            ReportDirection();
            EndTracking();
        }
        Redraw();
        return 0;
    }
    }
}

void SkyDocument::EndTracking() {
    if (m_state.viewMode == 0)
        return;
    m_state.viewMode = 0;
    Report<char>(82, 0);
}

double SkyDocument::WrapRoll(double roll) { return std::remainder(roll, 2 * M_PI); }

// ---------------------------------------------------------------- pointer tools

long SkyDocument::OnPointer(unsigned long id, CmdDisp::CmdData* data) {
    DocState& s = m_state;
    switch (id) {
    case 185: {
        auto* p = As<CmdDisp::TCmdData<long>>(data);
        if (p == nullptr)
            return 1;
        if (p->m_value != 0) {
            m_dragging = true;
            m_dragEnding = false;
        } else if (m_dragging) {
            m_dragging = false;
            m_dragEnding = true;
        }
        return 0;
    }
    case 62:
    case 63:
    case 72: {
        auto* p = As<CmdDisp::TCmdData<tPoint<long>>>(data);
        if (p == nullptr)
            return 1;
        double j[3];
        ClientToJ2000(static_cast<double>(p->m_value.x), static_cast<double>(p->m_value.y), j);
        if (id == 63) {
            Report<SphViewCoor>(167, CoordinatesOf(j));
            return 0;
        }
        if (id == 72) {
            m_hits.Clear();
            m_picture->Pick(p->m_value.x, p->m_value.y, m_hits);
            if (m_hits.GetCount() > 0) {
                Report<BaseList*>(147, &m_hits);
                Redraw();
            }
            return 0;
        }
        SetDirectionVector(j);
        if (m_dragging || m_dragEnding) {
            m_dragEnding = false;
            ReportDirection();
            EndTracking();
        } else {
            const SphViewCoor c = CoordinatesOf(j);
            Report<tPoint<double>>(175, tPoint<double>{c.lon, c.lat});
        }
        Redraw();
        return 0;
    }
    default: {  // 66, 71, 174: rectangles
        auto* p = As<CmdDisp::TCmdData<tRect<long>>>(data);
        if (p == nullptr)
            return 1;
        const tRect<long>& r = p->m_value;
        if (id == 71) {
            double a[3], b[3];
            ClientToJ2000(static_cast<double>(r.left), static_cast<double>(r.top), a);
            ClientToJ2000(static_cast<double>(r.right), static_cast<double>(r.bottom), b);
            // The angle between what is drawn at the two ends (two stars' distance), not
            // between the points of the refracted picture.
            Unraise(a);
            Unraise(b);
            Report<double>(168, VectorsAngle(a, b));
            return 0;
        }
        double j[3];
        if (id == 66) {
            if (r.right == 0)
                return 0;
            ClientToJ2000(static_cast<double>(r.left), static_cast<double>(r.top), j);
            SetDirectionVector(j);
            const double factor = (0.5 * std::max(1L, m_width)) / std::fabs(static_cast<double>(r.right));
            SetZoom(r.right > 0 ? s.zoom * factor : s.zoom / factor);
        } else {
            // 174: zoom by step^s keeping the sky point under (x, y).
            const double x = static_cast<double>(r.left), y = static_cast<double>(r.top);
            ClientToJ2000(x, y, j);
            if (!SetZoom(s.zoom * std::pow(s.zoomStep, static_cast<double>(r.right))))
                return 0;
            KeepPointAt(j, x, y);
        }
        ReportDirection();
        EndTracking();
        Report<double>(65, s.zoom);
        ReportField();
        ReportMagnitudes();
        Redraw();
        return 0;
    }
    }
}

// KeepPointAt: turns the view (keeping its roll) so that the J2000 direction j lies under
// the client point (x, y). A few Newton-like steps on the view centre suffice: each moves
// the centre by the angle between where j now projects and where it should.
void SkyDocument::KeepPointAt(const double* j, double x, double y) {
    for (int iteration = 0; iteration < 8; ++iteration) {
        double now[3];
        ClientToJ2000(x, y, now);
        const double error = VectorsAngle(now, j);
        if (error < 1e-12)
            return;
        // Rotate the centre by the rotation that takes now onto j.
        double axis[3], centre[3];
        Vprod(now, j, axis);
        const double n = std::sqrt(SV3prod(axis, axis));
        if (n == 0.0)
            return;
        for (double& a : axis)
            a /= n;
        DirectionVector(centre);
        double rotated[3];
        RotateAbout(axis, error, centre, rotated);
        SetDirectionVector(rotated);
    }
}

void SkyDocument::Raise(double* j2000) { RefractDirection(j2000, true); }

void SkyDocument::Unraise(double* j2000) { RefractDirection(j2000, false); }

void SkyDocument::RefractDirection(double* j2000, bool raise) {
    if (!Refracting())
        return;
    double H[9], h[3], moved[3];
    FrameMatrix(kFrameHorizon, H);
    MV3prod(H, j2000, h);
    if (raise)
        Scene::Refract(h, moved);
    else
        Scene::Unrefract(h, moved);
    V3Mprod(moved, H, j2000);
}

SphViewCoor SkyDocument::CoordinatesOf(const double* j2000) {
    const int frame = m_state.frames[1];
    double FD[9], v[3], j[3] = {j2000[0], j2000[1], j2000[2]};
    // A point of the picture in a sky frame: the direction of what is drawn there.
    if (frame != kFrameHorizon)
        Unraise(j);
    FrameMatrix(frame, FD);
    MV3prod(FD, j, v);
    SphViewCoor c;
    CameraMath::VectorToFrameAngles(frame, v, c.lon, c.lat);
    // System of the status text: 0 RA/Dec of date, 1 azimuth and altitude, 2 another frame.
    c.frame = static_cast<std::uint8_t>(frame == kFrameCelestial ? 0 : (frame == kFrameHorizon ? 1 : 2));
    return c;
}

// ---------------------------------------------------------------- filters

long SkyDocument::OnFilters(unsigned long id, CmdDisp::CmdData* data) {
    switch (id) {
    case 104: {
        long code = 0, state = 0;
        if (auto* p = As<CmdDisp::TCmdData<tPoint<long>>>(data)) {
            code = p->m_value.x;
            state = p->m_value.y;
        } else {
            return 1;
        }
        const bool before = m_settings.IsSectionEnabled(static_cast<unsigned long>(code));
        if (!m_settings.SetSectionStatus(static_cast<unsigned long>(code), state != 0) || before == (state != 0))
            return 0;
        Redraw();
        return 0;
    }
    case 105: {
        auto* p = As<CmdDisp::TCmdData<CmdDisp::StatusModifier>>(data);
        if (p == nullptr)
            return 1;
        char name[33] = {};
        std::memcpy(name, p->m_value.name, 32);
        bool changed = false;
        if (!m_settings.SetElementStatus(name, p->m_value.status != 0, &changed) || !changed)
            return 0;
        Redraw();
        return 0;
    }
    case 106: {
        auto* p = As<CmdDisp::TCmdData<CmdDisp::ElementModifier>>(data);
        if (p == nullptr)
            return 1;
        char name[33] = {};
        std::memcpy(name, p->m_value.name, 32);
        unsigned char value[10];
        std::memcpy(value, &p->m_value.value0, 4);
        std::memcpy(value + 4, &p->m_value.value1, 4);
        std::memcpy(value + 8, &p->m_value.value2, 2);
        bool changed = false;
        if (!m_settings.SetElementValue(name, value, sizeof value, static_cast<long>(p->m_value.index), &changed) ||
            !changed)
            return 0;
        if (m_settings.GetCurSection() == Facetra::FourCC("star") && std::strcmp(name, "Magnitude") == 0)
            ReportMagnitudes();
        Redraw();
        return 0;
    }
    default:  // 170, 171: any payload asks for the limit in force
        if (id == 170)
            Report<unsigned short>(172, m_settings.MagnitudeByte(0));
        else
            Report<unsigned short>(173, FaintLimitByte());
        return 0;
    }
}

// ---------------------------------------------------------------- history

bool SkyDocument::Commit() {
    const Snapshot& last = m_history[static_cast<std::size_t>(m_historyPos)];
    // Time is not part of the history (a running clock would fill it).
    DocState compared = m_state;
    compared.date = last.state.date;
    if (last.state.SameAs(compared) && last.settings.SameValues(m_settings))
        return false;
    m_history.erase(m_history.begin() + m_historyPos + 1, m_history.end());
    m_history.push_back(Snapshot{m_state, m_settings});
    if (m_history.size() > kHistoryDepth)
        m_history.erase(m_history.begin());
    m_historyPos = static_cast<long>(m_history.size()) - 1;
    return true;
}

void SkyDocument::Restore(const Snapshot& s) {
    // The instant is not taken back: undo moves the camera and the filters, not time.
    const Facetra::Date date = m_state.date;
    m_state = s.state;
    m_state.date = date;
    const unsigned long section = m_settings.GetCurSection();
    m_settings = s.settings;
    m_settings.SetCurSection(section);
    UpdateObserver();
}

long SkyDocument::OnHistory(unsigned long id) {
    Commit();  // what changed since the last undo point can be redone
    if (id == CmdDisp::CmdUndo) {
        if (m_historyPos == 0) {
            ReportHistory();
            return 0;
        }
        --m_historyPos;
    } else {
        if (RedoCount() <= 0) {
            ReportHistory();
            return 0;
        }
        ++m_historyPos;
    }
    Restore(m_history[static_cast<std::size_t>(m_historyPos)]);
    ReportHistory();
    Burst();
    return 0;
}

}  // namespace QvDoc
