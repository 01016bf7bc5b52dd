// QvDoc::SkyDocument: the setters, movements, pointer tools, filters and history.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "CameraMath.h"
#include "CmdIds.h"
#include "DocManager.h"
#include "PayloadTypes.h"
#include "PlainPicture.h"
#include "QuorvaneUnits.h"
#include "Scene.h"
#include "SkyDocument.h"
#include "SkyDocumentScene.h"
#include "TCmdData.h"
#include "UserObjectAim.h"
#include "mathvoro.h"

namespace QvDoc {

namespace {


template <typename T>
T* As(CmdDisp::CmdData* data) {
    return dynamic_cast<T*>(data);
}

bool Finite(double v) { return std::isfinite(v); }

bool SameStep(const Facetra::Step& a, const Facetra::Step& b) { return a.unit == b.unit && a.value == b.value; }

// A step from the payload of a step command: a Step, or for the roll step also a double.
bool ReadStep(unsigned long id, CmdDisp::CmdData* data, Facetra::Step& out, const Facetra::Step& current) {
    if (auto* p = As<CmdDisp::TCmdData<Facetra::Step>>(data)) {
        out = p->m_value;
    } else if (auto* d = As<CmdDisp::TCmdData<double>>(data); d != nullptr && id == CmdDisp::CmdViewStepC) {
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

// The values of the payload types the commands take; null for a payload of another type.
const double* DoublePayload(CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<double>>(data);
    return p != nullptr ? &p->m_value : nullptr;
}

const tPoint<long>* PointPayload(CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<tPoint<long>>>(data);
    return p != nullptr ? &p->m_value : nullptr;
}

const tRect<long>* RectPayload(CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<tRect<long>>>(data);
    return p != nullptr ? &p->m_value : nullptr;
}

const SphViewCoor* DirectionPayload(CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<SphViewCoor>>(data);
    return p != nullptr ? &p->m_value : nullptr;
}

bool FiniteDirection(const SphViewCoor& c) { return Finite(c.lon) && Finite(c.lat) && Finite(c.third); }

// A one-step key (a char payload: forward, back or no step): step(sign) moves the state and
// reports it, false when nothing moved; the window is redrawn after a move.
template <class Step>
long KeyStep(SkyDocument& doc, CmdDisp::CmdData* data, Step step) {
    int sign = 0;
    if (!StepSign(data, sign))
        return 1;
    if (sign != 0 && step(sign))
        doc.Redraw();
    return 0;
}

// A value (a double payload): set(value) stores a finite value and reports it, false when
// nothing changed; the window is redrawn after a change.
template <class Set>
long DoubleValue(SkyDocument& doc, CmdDisp::CmdData* data, Set set) {
    const double* v = DoublePayload(data);
    if (v == nullptr)
        return 1;
    if (Finite(*v) && set(*v))
        doc.Redraw();
    return 0;
}

double Clamp(double v, double lo, double hi) { return std::min(hi, std::max(lo, v)); }

double WrapTwoPi(double a) {
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a >= kTwoPi ? 0.0 : a;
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

// A step (time, location and view steps): stored and echoed when it differs.
long SkyDocument::SetStep(unsigned long id, CmdDisp::CmdData* data, Facetra::Step& field) {
    const bool typed = As<CmdDisp::TCmdData<Facetra::Step>>(data) != nullptr ||
                       (id == CmdDisp::CmdViewStepC && As<CmdDisp::TCmdData<double>>(data) != nullptr);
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

long SkyDocument::OnDate(unsigned long, CmdDisp::CmdData* data) {
    DocState& s = m_state;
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
    Report<Facetra::Date>(CmdDisp::CmdSetDate, s.date);
    Redraw();
    return 0;
}

long SkyDocument::OnTimeZone(unsigned long, CmdDisp::CmdData* data) {
    DocState& s = m_state;
    auto* p = As<CmdDisp::TCmdData<Facetra::TimeZone>>(data);
    if (p == nullptr)
        return 1;
    Facetra::TimeZone z = p->m_value;
    if (!std::isfinite(z.offsetHours))
        return 0;
    z.offsetHours = std::clamp(z.offsetHours, -12.0f, 12.0f);
    if (z == s.zone)
        return 0;
    s.zone = z;
    Report<Facetra::TimeZone>(CmdDisp::CmdSetTimeZone, s.zone);
    Redraw();
    return 0;
}

long SkyDocument::OnTimeStep(unsigned long id, CmdDisp::CmdData* data) { return SetStep(id, data, m_state.timeStep); }

// The time bytes: following the system clock (165) and the clock running (103).
long SkyDocument::OnTimeByte(unsigned long id, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<char>>(data);
    if (p == nullptr)
        return 1;
    char& field = id == CmdDisp::CmdTimeByte ? m_state.followSystem : m_state.clockRunning;
    if (field == p->m_value)
        return 0;
    field = p->m_value;
    Report<char>(id, field);
    Redraw();
    return 0;
}

// ---------------------------------------------------------------- location

long SkyDocument::OnLocationMode(unsigned long, CmdDisp::CmdData* data) {
    DocState& s = m_state;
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
    Report<tPoint<long>>(CmdDisp::CmdSetLocationMode, tPoint<long>{s.locMode, s.locSubMode});
    if (WindowState() != before)
        ReportWindowState();
    Redraw();
    return 0;
}

long SkyDocument::OnCentreObject(unsigned long, CmdDisp::CmdData* data) {
    DocState& s = m_state;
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
    Report<SSO_ID>(CmdDisp::CmdSetCentreObject, echo);
    Redraw();
    return 0;
}

long SkyDocument::OnPosition(unsigned long, CmdDisp::CmdData* data) {
    DocState& s = m_state;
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
    Report<SphCoor>(CmdDisp::CmdSetPosition, s.position);
    Redraw();
    return 0;
}

// The three location steps (76, 77, 78 in that order).
long SkyDocument::OnLocationStep(unsigned long id, CmdDisp::CmdData* data) {
    return SetStep(id, data, m_state.locSteps[id - CmdDisp::CmdLocStepA]);
}

long SkyDocument::OnPlaceName(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<char*>>(data);
    if (p == nullptr)
        return 1;
    // Copied: the caption belongs to the panel.
    m_state.placeName = p->m_value != nullptr ? std::string(p->m_value, strnlen(p->m_value, 255)) : std::string();
    m_dirty = true;
    return 0;
}

// Latitude (W/S) or longitude (A/D) by one location step.
long SkyDocument::OnLocationKey(unsigned long id, CmdDisp::CmdData* data) {
    return KeyStep(*this, data, [&](int sign) {
        DocState& s = m_state;
        if (id == CmdDisp::CmdKeyStepAD) {
            s.position.lon = std::remainder(s.position.lon + sign * s.locSteps[0].value, kTwoPi);
        } else {
            const double lat = Clamp(s.position.lat + sign * s.locSteps[1].value, -kHalfPi, kHalfPi);
            if (lat == s.position.lat)
                return false;
            s.position.lat = lat;
        }
        UpdateObserver();
        Report<SphCoor>(CmdDisp::CmdSetPosition, s.position);
        return true;
    });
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

long SkyDocument::OnViewMode(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<char>>(data);
    if (p == nullptr)
        return 1;
    if (p->m_value == m_state.viewMode)
        return 0;
    m_state.viewMode = p->m_value;
    Report<char>(CmdDisp::CmdSetViewMode, m_state.viewMode);
    if (PointAtTarget())
        ReportDirection();
    Redraw();
    return 0;
}

long SkyDocument::OnTarget(unsigned long, CmdDisp::CmdData* data) {
    DocState& s = m_state;
    auto* p = As<CmdDisp::TCmdData<SSO_ID>>(data);
    if (p == nullptr)
        return 1;
    const SSO_ID& t = p->m_value;
    const bool same = t.kind == s.target.kind && t.number == s.target.number;
    if (!same) {
        s.target = t;
        Report<SSO_ID>(CmdDisp::CmdSetTarget, NamedCentre(s.target));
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
    if (same && (!pointed || (std::fabs(std::remainder(s.dirLon - lon, kTwoPi)) < 1e-9 &&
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

// The frame codes: direction (152), coordinates (153) and base plane (156).
long SkyDocument::OnFrameCode(unsigned long id, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<char>>(data);
    if (p == nullptr)
        return 1;
    const int code = p->m_value;
    if (code < 0 || code >= kFrameCount)
        return 0;
    const int index = id == CmdDisp::CmdViewByteA ? 0 : (id == CmdDisp::CmdViewByteB ? 1 : 2);
    unsigned char& field = m_state.frames[index];
    if (field == code)
        return 0;
    double j[3];
    DirectionVector(j);
    field = static_cast<unsigned char>(code);
    // The view stays where it is: its direction is expressed in the new frame.
    SetDirectionVector(j);
    Report<char>(id, static_cast<char>(field));
    if (id != CmdDisp::CmdViewByteC)
        ReportDirection();
    Redraw();
    return 0;
}

long SkyDocument::OnViewDirection(unsigned long, CmdDisp::CmdData* data) {
    const SphViewCoor* c = DirectionPayload(data);
    if (c == nullptr)
        return 1;
    if (!FiniteDirection(*c))
        return 0;
    const int frame = c->frame < kFrameCount ? c->frame : m_state.frames[1];
    double FD[9], v[3], j[3];
    FrameMatrix(frame, FD);
    CameraMath::FrameAnglesToVector(frame, c->lon, Clamp(c->lat, -kHalfPi, kHalfPi), v);
    V3Mprod(v, FD, j);
    // Typed RA/Dec (or another sky frame's angles) name what is to be seen in the
    // centre: the view goes where the picture draws that direction.
    if (frame != kFrameHorizon)
        Raise(j);
    return TurnView(j, c->third);
}

// The compass: azimuth := the angle, altitude and roll kept.
long SkyDocument::OnCompass(unsigned long, CmdDisp::CmdData* data) {
    const SphViewCoor* c = DirectionPayload(data);
    if (c == nullptr)
        return 1;
    if (!FiniteDirection(*c))
        return 0;
    double FD[9], v[3], j[3], az, alt;
    DirectionVector(j);
    FrameMatrix(kFrameHorizon, FD);
    MV3prod(FD, j, v);
    CameraMath::VectorToFrameAngles(kFrameHorizon, v, az, alt);
    CameraMath::FrameAnglesToVector(kFrameHorizon, c->lon, alt, v);
    V3Mprod(v, FD, j);
    return TurnView(j, kNoRoll);
}

long SkyDocument::TurnView(const double* j2000, double third) {
    DocState& s = m_state;
    const DocState before = s;
    SetDirectionVector(j2000);
    if (third != kNoRoll)
        s.roll = WrapRoll(third);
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

long SkyDocument::OnZoom(unsigned long, CmdDisp::CmdData* data) {
    return DoubleValue(*this, data, [&](double v) {
        if (!SetZoom(v))
            return false;
        ReportZoom();
        return true;
    });
}

long SkyDocument::OnZoomStep(unsigned long, CmdDisp::CmdData* data) {
    return DoubleValue(*this, data, [&](double v) {
        const double step = Clamp(v, kMinZoomStep, kMaxZoomStep);
        if (step == m_state.zoomStep)
            return false;
        m_state.zoomStep = step;
        Report<double>(CmdDisp::CmdViewValueB, m_state.zoomStep);
        return true;
    });
}

long SkyDocument::OnRoll(unsigned long, CmdDisp::CmdData* data) {
    return DoubleValue(*this, data, [&](double v) {
        const double roll = WrapRoll(v);
        if (roll == m_state.roll)
            return false;
        m_state.roll = roll;
        Report<double>(CmdDisp::CmdViewValueC, m_state.roll);
        return true;
    });
}

// The view steps: latitude (69), longitude (70) and roll (155).
long SkyDocument::OnViewStep(unsigned long id, CmdDisp::CmdData* data) {
    const int index = id == CmdDisp::CmdViewStepA ? 0 : (id == CmdDisp::CmdViewStepB ? 1 : 2);
    return SetStep(id, data, m_state.viewSteps[index]);
}

// Keys: one zoom step in or out.
long SkyDocument::OnZoomKey(unsigned long, CmdDisp::CmdData* data) {
    return KeyStep(*this, data, [&](int sign) {
        if (!SetZoom(sign > 0 ? m_state.zoom * m_state.zoomStep : m_state.zoom / m_state.zoomStep))
            return false;
        ReportZoom();
        return true;
    });
}

// Keys: one roll step.
long SkyDocument::OnRollKey(unsigned long, CmdDisp::CmdData* data) {
    return KeyStep(*this, data, [&](int sign) {
        m_state.roll = WrapRoll(m_state.roll + sign * m_state.viewSteps[2].value);
        Report<double>(CmdDisp::CmdViewValueC, m_state.roll);
        return true;
    });
}

// Keys: one longitude step; +1 turns the view to the left: the frame's raw longitude grows
// (azimuth falls).
long SkyDocument::OnTurnKey(unsigned long, CmdDisp::CmdData* data) {
    return KeyStep(*this, data, [&](int sign) {
        DocState& s = m_state;
        const double delta = sign * s.viewSteps[1].value;
        s.dirLon = WrapTwoPi(s.frames[0] == kFrameHorizon ? s.dirLon - delta : s.dirLon + delta);
        ReportDirection();
        EndTracking();
        return true;
    });
}

// Keys: one latitude step.
long SkyDocument::OnTiltKey(unsigned long, CmdDisp::CmdData* data) {
    return KeyStep(*this, data, [&](int sign) {
        DocState& s = m_state;
        const double lat = Clamp(s.dirLat + sign * s.viewSteps[0].value, -kHalfPi, kHalfPi);
        if (lat == s.dirLat)
            return false;
        s.dirLat = lat;
        ReportDirection();
        EndTracking();
        return true;
    });
}

void SkyDocument::EndTracking() {
    if (m_state.viewMode == 0)
        return;
    m_state.viewMode = 0;
    Report<char>(CmdDisp::CmdSetViewMode, 0);
}

double SkyDocument::WrapRoll(double roll) { return std::remainder(roll, kTwoPi); }

// ---------------------------------------------------------------- pointer tools

long SkyDocument::OnDragTool(unsigned long, CmdDisp::CmdData* data) {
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

// The client point to bring to the centre: a drag of the direction tool moves the view;
// a double click proposes the point's coordinates to the view panel.
long SkyDocument::OnMouseDrag(unsigned long, CmdDisp::CmdData* data) {
    const tPoint<long>* point = PointPayload(data);
    if (point == nullptr)
        return 1;
    double j[3];
    ClientToJ2000(static_cast<double>(point->x), static_cast<double>(point->y), j);
    SetDirectionVector(j);
    if (m_dragging || m_dragEnding) {
        m_dragEnding = false;
        ReportDirection();
        EndTracking();
    } else {
        const SphViewCoor c = CoordinatesOf(j);
        Report<tPoint<double>>(CmdDisp::CmdViewPointD, tPoint<double>{c.lon, c.lat});
    }
    Redraw();
    return 0;
}

long SkyDocument::OnPointerPosition(unsigned long, CmdDisp::CmdData* data) {
    const tPoint<long>* point = PointPayload(data);
    if (point == nullptr)
        return 1;
    double j[3];
    ClientToJ2000(static_cast<double>(point->x), static_cast<double>(point->y), j);
    Report<SphViewCoor>(CmdDisp::CmdShowViewCoords, CoordinatesOf(j));
    return 0;
}

long SkyDocument::OnClickPoint(unsigned long, CmdDisp::CmdData* data) {
    const tPoint<long>* point = PointPayload(data);
    if (point == nullptr)
        return 1;
    m_hits.Clear();
    m_picture->Pick(point->x, point->y, m_hits);
    if (m_hits.GetCount() > 0) {
        Report<BaseList*>(CmdDisp::CmdSetObjectList, &m_hits);
        Redraw();
    }
    return 0;
}

// The rubber band: the angle between what is drawn at its two ends (two stars' distance),
// not between the points of the refracted picture.
long SkyDocument::OnRubberBand(unsigned long, CmdDisp::CmdData* data) {
    const tRect<long>* r = RectPayload(data);
    if (r == nullptr)
        return 1;
    double a[3], b[3];
    ClientToJ2000(static_cast<double>(r->left), static_cast<double>(r->top), a);
    ClientToJ2000(static_cast<double>(r->right), static_cast<double>(r->bottom), b);
    Unraise(a);
    Unraise(b);
    Report<double>(CmdDisp::CmdShowValueA, VectorsAngle(a, b));
    return 0;
}

// Zoom into a rectangle: centre (left, top), half width right (negative: zoom out).
long SkyDocument::OnZoomToRect(unsigned long, CmdDisp::CmdData* data) {
    const tRect<long>* r = RectPayload(data);
    if (r == nullptr)
        return 1;
    if (r->right == 0)
        return 0;
    double j[3];
    ClientToJ2000(static_cast<double>(r->left), static_cast<double>(r->top), j);
    SetDirectionVector(j);
    const double factor = (0.5 * std::max(1L, m_width)) / std::fabs(static_cast<double>(r->right));
    SetZoom(r->right > 0 ? m_state.zoom * factor : m_state.zoom / factor);
    AfterZoomMove();
    return 0;
}

// Zoom by step^right keeping the sky point under (left, top).
long SkyDocument::OnZoomAtPoint(unsigned long, CmdDisp::CmdData* data) {
    const tRect<long>* r = RectPayload(data);
    if (r == nullptr)
        return 1;
    const double x = static_cast<double>(r->left), y = static_cast<double>(r->top);
    double j[3];
    ClientToJ2000(x, y, j);
    if (!SetZoom(m_state.zoom * std::pow(m_state.zoomStep, static_cast<double>(r->right))))
        return 0;
    KeepPointAt(j, x, y);
    AfterZoomMove();
    return 0;
}

void SkyDocument::AfterZoomMove() {
    ReportDirection();
    EndTracking();
    ReportZoom();
    Redraw();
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

long SkyDocument::OnSectionStatus(unsigned long, CmdDisp::CmdData* data) {
    const tPoint<long>* p = PointPayload(data);
    if (p == nullptr)
        return 1;
    const auto code = static_cast<unsigned long>(p->x);
    const bool on = p->y != 0;
    const bool before = m_settings.IsSectionEnabled(code);
    if (!m_settings.SetSectionStatus(code, on) || before == on)
        return 0;
    Redraw();
    return 0;
}

long SkyDocument::OnElementStatus(unsigned long, CmdDisp::CmdData* data) {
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

long SkyDocument::OnModifyElement(unsigned long, CmdDisp::CmdData* data) {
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

// A request for the first (170) or second (171) magnitude: any payload asks for the limit
// in force.
long SkyDocument::OnAskMagnitude(unsigned long id, CmdDisp::CmdData*) {
    if (id == CmdDisp::CmdMagnitudeValue)
        Report<unsigned short>(CmdDisp::CmdMagnitudeFirst, m_settings.MagnitudeByte(0));
    else
        Report<unsigned short>(CmdDisp::CmdMagnitudeSecond, FaintLimitByte());
    return 0;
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

long SkyDocument::OnHistory(unsigned long id, CmdDisp::CmdData*) {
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
