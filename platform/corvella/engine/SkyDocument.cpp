// QvDoc::SkyDocument: one sky window's state, its reports and its picture.
#include "SkyDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BodyNames.h"
#include "CameraMath.h"
#include "CmdDispatcher.h"
#include "CmdIds.h"
#include "DocManager.h"
#include "PayloadTypes.h"
#include "PlainPicture.h"
#include "TCmdData.h"
#include "EarthObserver.h"
#include "HomeLocation.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "win/win32.h"
#include "QuorvaneUnits.h"

namespace QvDoc {

namespace {

// Kind "plnt" with number 3 is the Earth, the pair tested wherever the Earth is treated apart.
constexpr std::uint32_t kPlnt = SSO_Kind("plnt");
constexpr std::uint32_t kMoon = SSO_Kind("moon");
// The kind of an empty target, as set by a new DocState.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Null when the payload is absent or of another type, so one test in a handler covers both cases.
template <typename T>
T* As(CmdDisp::CmdData* data) {
    return dynamic_cast<T*>(data);
}

bool Finite(double v) { return std::isfinite(v); }

bool SameStep(const Facetra::Step& a, const Facetra::Step& b) { return a.unit == b.unit && a.value == b.value; }

// The name is left out on purpose of comparison: NamedCentre fills it in for reports, and an id
// with or without its text means the same object.
bool SameId(const SSO_ID& a, const SSO_ID& b) { return a.kind == b.kind && a.number == b.number; }

bool SamePosition(const SphCoor& a, const SphCoor& b) {
    return a.r == b.r && a.lon == b.lon && a.lat == b.lat && a.tag == b.tag && a.frame == b.frame;
}

// The current computer time as a UT Julian day and fraction, read through GetSystemTime as
// every other "now" of the program, so that one clock source governs them all.
void NowUT(long& day, double& fraction) {
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    DJ(&day, &fraction, static_cast<short>(now.wYear), static_cast<short>(now.wMonth), static_cast<short>(now.wDay),
       static_cast<short>(now.wHour), static_cast<short>(now.wMinute), now.wSecond + now.wMilliseconds / 1000.0);
    Adjust_JD(&day, &fraction);
}

// Distance factor of the location panel's 149 by mode (it multiplies what it receives).
double DistanceFactor(long mode) {
    switch (mode) {
    case 1: return 3.0;
    case 2:
    case 3: return 4.0;
    case 5: return 10.0;
    default: return 1.0;
    }
}

void Transpose(const double* M, double* T) { Mtrans(M, T, 3, 3); }

}  // namespace

// Folds the location modes into window states: 0 stays 0, 1 to 3 give 1, 4 gives 3, and any other
// value, 5 or a negative one included, gives 2.
short WindowStateOfMode(long mode) {
    if (mode == 0)
        return 0;
    if (mode >= 1 && mode <= 3)
        return 1;
    if (mode == 4)
        return 3;
    return 2;
}

// A new window shows the present moment from the user's home on the Earth, looking south at 30°
// altitude, with no target.
DocState::DocState() {
    NowUT(date.day, date.fraction);
    date.timeMode = 1;
    timeStep.unit = 3;  // minutes (the time panel's unit 3): the step is three minutes
    timeStep.value = 3.0 / kMinutesPerDay;
    centre = SSO_ID(kPlnt, 3, "Earth");
    // At home: the place and zone of the user's home location (Greenwich until one is set).
    position.r = 0.0;
    // Brings the longitude into -π to π: 1.5π becomes -0.5π. A value that isn't finite falls back
    // to 0, because NaN would otherwise spread into every matrix.
    position.lon = std::isfinite(g_HomeLoc.m_Longitude) ? std::remainder(g_HomeLoc.m_Longitude, kTwoPi) : 0.0;
    position.lat = std::isfinite(g_HomeLoc.m_Latitude) ? std::clamp(g_HomeLoc.m_Latitude, -kHalfPi, kHalfPi)
                                                       : 51.4769 * kRadiansPerDegree;
    zone.localTimeAvailable = 1;
    // The zone is held within 12 hours either way, and a value that isn't finite counts as 0.
    zone.offsetHours = std::isfinite(g_HomeLoc.m_ZoneOffset) ? std::clamp(g_HomeLoc.m_ZoneOffset, -12.0f, 12.0f) : 0.0f;
    zone.daylightSaving = g_HomeLoc.m_DaylightSaving != 0 ? 1 : 0;
    position.tag = 0;
    position.frame = 2;
    locSteps[0] = {0, 1.0 * kRadiansPerDegree};
    locSteps[1] = {0, 1.0 * kRadiansPerDegree};
    locSteps[2] = {4, 0.001};
    target = SSO_ID(kNone, -1, "");
    dirLon = kPi;       // south
    dirLat = 30.0 * kRadiansPerDegree;
    for (Facetra::Step& s : viewSteps)
        s = {0, 1.0 * kRadiansPerDegree};
}

// Compares numbers exactly, so even the smallest change makes two states differ; names of the
// centre and target don't count. A field added to DocState must be added here, or states that
// differ only in it pass for the same.
bool DocState::SameAs(const DocState& o) const {
    if (date.day != o.date.day || date.fraction != o.date.fraction || date.timeMode != o.date.timeMode)
        return false;
    if (zone != o.zone || !SameStep(timeStep, o.timeStep) || followSystem != o.followSystem ||
        clockRunning != o.clockRunning)
        return false;
    if (locMode != o.locMode || locSubMode != o.locSubMode || !SameId(centre, o.centre) ||
        !SamePosition(position, o.position) || placeName != o.placeName)
        return false;
    for (int k = 0; k < 3; ++k)
        if (!SameStep(locSteps[k], o.locSteps[k]) || !SameStep(viewSteps[k], o.viewSteps[k]) ||
            frames[k] != o.frames[k])
            return false;
    return SameId(target, o.target) && viewMode == o.viewMode && dirLon == o.dirLon && dirLat == o.dirLat &&
           roll == o.roll && zoom == o.zoom && zoomStep == o.zoomStep;
}

// The history begins with a snapshot of the opening state and settings. It is taken last, once the
// library is set up for that state.
SkyDocument::SkyDocument(DocManager& manager, long id, std::shared_ptr<const Facetra::SettingsSchema> schema)
    : m_manager(manager), m_id(id), m_settings(static_cast<unsigned long>(id), std::move(schema)),
      m_orbitane(std::make_unique<COrbitane>()), m_picture(std::make_unique<PlainPicture>()) {
    char empty[1] = {0};
    // The library must be initialised before UpdateObserver hands it an observer and a time.
    m_orbitane->InitSys(empty);
    UpdateObserver();
    m_history.push_back(Snapshot{m_state, m_settings});
}

SkyDocument::~SkyDocument() = default;

// Paints nothing itself: it marks the picture as out of date and asks the window to redraw. The
// drawing comes later, with the paint command.
void SkyDocument::Redraw() {
    m_dirty = true;
    m_askedRedraw = true;
    Report<long>(CmdDisp::CmdRedrawWindow, 0);
}

// Makes the dispatcher the current window. One that is already known gets no further reports; a
// new one receives the settings and its window state. A null dispatcher only clears the current
// window.
void SkyDocument::Attach(CmdDisp::CmdDispatcher* dispatcher) {
    m_window = dispatcher;
    if (dispatcher == nullptr)
        return;
    if (std::find(m_knownWindows.begin(), m_knownWindows.end(), dispatcher) != m_knownWindows.end())
        return;
    m_knownWindows.push_back(dispatcher);
    // The window gets a pointer to the document's own settings and not a copy, so both sides see
    // the same object.
    Report<Facetra::SettingsData*>(CmdDisp::CmdSetViewSettings, &m_settings);
    Report<short>(CmdDisp::CmdSetWindowState16, WindowState());
}

// Drops all that belongs to the window, the picture included. Clearing the known windows matters:
// a later dispatcher could have the same address and would otherwise be taken for one already
// served.
void SkyDocument::Detach() {
    m_window = nullptr;
    m_hwnd = nullptr;
    m_picture->Free();
    m_knownWindows.clear();
}

// Converts the state's UT date to the time scale the ephemeris calls take, by adding the ET − UT
// difference, which is divided here from seconds into days.
void SkyDocument::TT(long& day, double& fraction) const {
    const double f = m_state.date.fraction + ET_UT::Get(m_state.date.day, m_state.date.fraction) / kSecondsPerDay;
    // The sum may leave the range 0 to 1, so whole days are carried over: 0.9995 plus 69 seconds
    // is about 1.0003, which gives the next day and 0.0003. floor also carries a negative sum
    // correctly.
    const double whole = std::floor(f);
    day = m_state.date.day + static_cast<long>(whole);
    fraction = f - whole;
}

// Builds the library's observer record from the state's centre and position. Frames 0 to 3 map to
// the mode of the same number, and mode 2 is a place on a body's surface.
OBSERVER SkyDocument::Observer() const {
    OBSERVER obs;
    obs.bodyKind = m_state.centre.kind;
    obs.bodyNumber = m_state.centre.number;
    // Works on a copy, since the conversion in the default branch changes the coordinates and the
    // document's position must stay as the user set it.
    SphCoor p = m_state.position;
    switch (p.frame) {
    case 2: obs.mode = 2; break;
    case 1: obs.mode = 1; break;
    case 0: obs.mode = 0; break;
    case 3: obs.mode = 3; break;
    default:
        // Any other frame is first converted to frame 3, the only form in which such a position is
        // passed on.
        m_orbitane->TransferLocationCoor(&p, 3);
        obs.mode = 3;
        break;
    }
    // Standing on the Earth's surface: the place's record as every consumer makes it.
    if (obs.mode == 2 && obs.bodyKind == kPlnt && obs.bodyNumber == 3)
        return Facetra::EarthObserverAs<OBSERVER>(p.lon, p.lat, p.r);
    obs.r = p.r;
    obs.longitude = p.lon;
    obs.latitude = p.lat;
    obs.geodeticLatitude = p.lat;
    // Place 0: standing on a body's surface.
    obs.placeKind = obs.mode == 2 ? 0 : 1;
    return obs;
}

// Brings the library in line with the state: the observer first, then the system computed for the
// instant. It must run after any change of date, centre or position, because some matrices, such
// as those from GetMtrxPl_Eq, are asked for without a date.
void SkyDocument::UpdateObserver() {
    OBSERVER obs = Observer();
    m_orbitane->SetObserver(&obs);
    long day;
    double fraction;
    TT(day, fraction);
    m_orbitane->UpdateSys(day, fraction);
}

// Runs a change of time or place while holding the view on the same point of the sky. In the
// horizon frame the stored angles stay as they are, so there the sky moves through the view
// instead.
void SkyDocument::MoveObserver(const std::function<void()>& change) {
    // The stored direction is the one drawn in the centre, raised by the refraction of the
    // instant it was set at: in a sky frame the star there would slide off as that changes.
    const bool sky = m_state.frames[0] != kFrameHorizon;
    double seen[3] = {};
    if (sky) {
        // Taken before the change, with the old instant's frame and refraction; afterwards neither
        // could be recovered from the state.
        DirectionVector(seen);
        Unraise(seen);
    }
    change();
    // Raise and the frame matrix must work with the new instant and place, so the library is
    // updated before the direction is put back.
    UpdateObserver();
    if (sky) {
        Raise(seen);
        SetDirectionVector(seen);
    }
}

// ---------------------------------------------------------------- camera

void SkyDocument::FrameMatrix(int frame, double* FD) const {
    // FD takes a J2000 vector into the chosen frame. Most cases fill F, which starts from the
    // equator of date, and the last line joins it with D. Cases that get a matrix straight from
    // J2000 write FD and return, because the product would apply precession twice.
    long day;
    double fraction;
    TT(day, fraction);
    double D[9];
    CameraMath::DateMatrix(day, fraction, D);
    double F[9];
    const bool onEarth = m_state.centre.kind == kPlnt && m_state.centre.number == 3;
    switch (frame) {
    case kFrameHorizon:
        // HorizonMatrix also serves positions that aren't on a surface, whatever the centre. Only
        // a surface place on another body needs that body's own rotation.
        if (onEarth || m_state.position.frame != 2) {
            CameraMath::HorizonMatrix(day, fraction, m_state.position.lon, m_state.position.lat, F);
        } else {
            // Another body's surface: its body-fixed frame turned to the place.
            double fixedToDate[9], dateToFixed[9];
            // Without a rotation matrix the axes of date are used as they are, so the view still
            // has a valid frame.
            if (!m_orbitane->GetMtrxPl_Eq(m_state.centre, fixedToDate)) {
                CameraMath::Identity(F);
                break;
            }
            Transpose(fixedToDate, dateToFixed);
            const double sl = std::sin(m_state.position.lon), cl = std::cos(m_state.position.lon);
            const double sp = std::sin(m_state.position.lat), cp = std::cos(m_state.position.lat);
            // The rows are the north, west and zenith directions at the place, in body-fixed axes.
            // At longitude 0 and latitude 0 they are (0, 0, 1), (0, -1, 0) and (1, 0, 0).
            const double local[9] = {-sp * cl, -sp * sl, cp, sl, -cl, 0, cp * cl, cp * sl, sp};
            M3prod(local, dateToFixed, F);
        }
        break;
    case kFrameEcliptic: CameraMath::EclipticMatrix(day, fraction, F); break;
    case kFrameGalactic: m_orbitane->GetMtrx_Eq2K_GalCur(FD); return;
    case kFrameBodyEquator: {
        double equator[9], rotation[9];
        // On success the matrix already starts from J2000 and is handed over whole; otherwise the
        // frame falls back to the equator of date.
        if (m_orbitane->GetMtrxEq2K_PlEq(m_state.centre, day, fraction, equator, rotation)) {
            std::memcpy(FD, equator, sizeof equator);
            return;
        }
        CameraMath::Identity(F);
        break;
    }
    case kFrameOrbit: {
        // The orbit frame's matrix from the library's angle conversion of the three axes.
        double J[9];
        // A matrix's columns are the images of the three unit axes. Each axis goes through the
        // angle conversion, and its result, turned back into a vector, fills one column: axis 0
        // fills elements 0, 3 and 6.
        for (int axis = 0; axis < 3; ++axis) {
            double e[3] = {0, 0, 0};
            e[axis] = 1;
            double ra = std::atan2(e[1], e[0]), dec = std::asin(e[2]), lon = 0, lat = 0;
            m_orbitane->FromRAToOrbAng(true, &ra, &dec, &lon, &lat);
            // When the conversion yields no usable angles, the whole frame becomes the ecliptic.
            // Columns already filled are dropped, since a mixture would be no rotation.
            if (!Finite(lon) || !Finite(lat)) {
                CameraMath::EclipticMatrix(day, fraction, F);
                M3prod(F, D, FD);
                return;
            }
            J[axis] = std::cos(lat) * std::cos(lon);
            J[3 + axis] = std::cos(lat) * std::sin(lon);
            J[6 + axis] = std::sin(lat);
        }
        std::memcpy(FD, J, sizeof J);
        return;
    }
    case kFrameBodyFixed: {
        double fixedToDate[9];
        // The library's matrix leads from the body to the equator of date; its transpose is the
        // inverse and leads the way needed here.
        if (m_orbitane->GetMtrxPl_Eq(m_state.centre, fixedToDate))
            Transpose(fixedToDate, F);
        else
            CameraMath::Identity(F);
        break;
    }
    default: CameraMath::Identity(F); break;  // celestial and equator of date
    }
    // D acts first, from J2000 to date, then F from date to the frame. Swapping the factors would
    // give another rotation.
    M3prod(F, D, FD);
}

// Joins two turns: from J2000 into the view's frame, then from there into the camera by direction
// and roll. ClientToJ2000 uses the same matrix backwards, so drawing and pointing agree.
void SkyDocument::CameraMatrix(double* M) const {
    double FD[9], V[9];
    FrameMatrix(m_state.frames[0], FD);
    CameraMath::ViewMatrix(m_state.frames[0], m_state.dirLon, m_state.dirLat, m_state.roll, V);
    M3prod(V, FD, M);
}

// Before the window has reported a size, width and height count as 1, so the projection never
// works with zero.
Projection SkyDocument::CurrentProjection() const {
    return Projection::Make(m_width > 0 ? m_width : 1, m_height > 0 ? m_height : 1, m_state.zoom);
}

double SkyDocument::CornerAngle() const { return Projection::CornerAngle(m_state.zoom); }

void SkyDocument::DirectionVector(double* j2000) const {
    double FD[9], v[3];
    FrameMatrix(m_state.frames[0], FD);
    CameraMath::FrameAnglesToVector(m_state.frames[0], m_state.dirLon, m_state.dirLat, v);
    // The result is the direction as drawn, refraction included. Callers that want the true place
    // in the sky apply Unraise to it, as MoveObserver does.
    V3Mprod(v, FD, j2000);  // transpose(FD) · v
}

// The reverse of DirectionVector. It uses the frame of the state's present date and place, so
// those must be final before the call.
void SkyDocument::SetDirectionVector(const double* j2000) {
    double FD[9], v[3];
    FrameMatrix(m_state.frames[0], FD);
    MV3prod(FD, j2000, v);
    CameraMath::VectorToFrameAngles(m_state.frames[0], v, m_state.dirLon, m_state.dirLat);
}

// Turns a point of the window into a sky direction: first into a camera vector, then back through
// the transposed camera matrix. Refraction isn't taken out here.
void SkyDocument::ClientToJ2000(double x, double y, double* j2000) const {
    const Projection p = CurrentProjection();
    double c[3], M[9];
    p.Unproject(x, y, c);
    CameraMatrix(M);
    V3Mprod(c, M, j2000);
}

// The limit reported for faint objects is the stricter of the user's setting and one that follows
// the zoom. The zoom must be above 0 for the logarithm.
unsigned short SkyDocument::FaintLimitByte() {
    const double zoomLimit = std::min(6.0 + 2.2 * std::log10(m_state.zoom), 8.0);
    // The byte holds ten times the magnitude plus 2: magnitude 6 at zoom 1 gives 80, and the cap
    // of 8, reached a little above zoom 8, gives 100.
    const unsigned short zoomByte = static_cast<unsigned short>(std::lround(10.0 * (zoomLimit + 2.0)));
    return std::min(m_settings.MagnitudeByte(1), zoomByte);
}

// ---------------------------------------------------------------- reports

void SkyDocument::ReportDirection() {
    double j[3], FD[9], v[3];
    DirectionVector(j);
    // frames[1] is the frame the panel shows, while the view itself is steered in frames[0]. The
    // two may differ, so the direction passes through J2000 on its way from one to the other.
    const int frame = m_state.frames[1];
    // The centre in a sky frame: the direction of what is drawn there, without refraction.
    if (frame != kFrameHorizon)
        Unraise(j);
    FrameMatrix(frame, FD);
    MV3prod(FD, j, v);
    SphViewCoor c;
    CameraMath::VectorToFrameAngles(frame, v, c.lon, c.lat);
    c.third = m_state.roll;
    c.frame = static_cast<std::uint8_t>(frame);
    Report<SphViewCoor>(CmdDisp::CmdSetViewDirection, c);
}

void SkyDocument::ReportField() { Report<double>(CmdDisp::CmdShowValueB, CornerAngle()); }

// The field and the faint magnitude limit both depend on the zoom, so they go out with it;
// otherwise the panels would show values of the old zoom.
void SkyDocument::ReportZoom() {
    Report<double>(CmdDisp::CmdViewValueA, m_state.zoom);
    ReportField();
    ReportMagnitudes();
}

void SkyDocument::ReportMagnitudes() {
    Report<unsigned short>(CmdDisp::CmdMagnitudeFirst, m_settings.MagnitudeByte(0));
    Report<unsigned short>(CmdDisp::CmdMagnitudeSecond, FaintLimitByte());
}

void SkyDocument::ReportHistory() {
    Report<long>(CmdDisp::CmdUndo, UndoCount());
    Report<long>(CmdDisp::CmdRedo, RedoCount());
}

void SkyDocument::ReportWindowState() {
    Report<short>(CmdDisp::CmdSetWindowState16, WindowState());
    // There is one filter panel for the application, so only the active document may ask for its
    // rebuilding.
    if (m_manager.ActiveId() == m_id) {
        CmdDisp::TCmdData<void*> rebuild(nullptr);
        m_manager.RunOnApplication(CmdDisp::CmdRebuildFilterPanel, &rebuild);
    }
}

// Sends the window the whole state, group by group: time, location, view, then limits and history,
// and ends with a redraw. A value added to the state and shown in a panel needs its report here,
// or the panel keeps an old one.
void SkyDocument::Burst() {
    const DocState& s = m_state;
    Report<Facetra::Date>(CmdDisp::CmdSetDate, s.date);
    Report<Facetra::TimeZone>(CmdDisp::CmdSetTimeZone, s.zone);
    Report<Facetra::Step>(CmdDisp::CmdSetTimeStep, s.timeStep);
    Report<char>(CmdDisp::CmdTimeByte, s.followSystem);
    Report<char>(CmdDisp::CmdTimeFlag, s.clockRunning);
    // Sent once in a document's life, and not for one from a workspace, whose saved date must
    // stand.
    if (m_firstBurst && !m_fromWorkspace)
        Report<long>(CmdDisp::CmdUseSystemTime, 0);
    m_firstBurst = false;
    Report<tPoint<long>>(CmdDisp::CmdSetLocationMode, tPoint<long>{m_state.locMode, m_state.locSubMode});
    Report<char>(CmdDisp::CmdSetLocationByte, static_cast<char>(m_state.position.frame));
    // A named copy: the flag set next goes only into the report, and the state's own centre keeps
    // its value.
    SSO_ID centre = NamedCentre(m_state.centre);
    centre.flag = 1;
    Report<SSO_ID>(CmdDisp::CmdSetCentreObject, centre);
    Report<SphCoor>(CmdDisp::CmdSetPosition, m_state.position);
    // The panel multiplies what it receives by its mode's factor, so the radius is divided by the
    // same factor first: 12 in mode 2 goes out as 3.
    Report<double>(CmdDisp::CmdSetDistance, m_state.position.r / DistanceFactor(m_state.locMode));
    Report<Facetra::Step>(CmdDisp::CmdLocStepA, s.locSteps[0]);
    Report<Facetra::Step>(CmdDisp::CmdLocStepB, s.locSteps[1]);
    Report<Facetra::Step>(CmdDisp::CmdLocStepC, s.locSteps[2]);
    Report<char>(CmdDisp::CmdSetViewMode, s.viewMode);
    Report<SSO_ID>(CmdDisp::CmdSetTarget, NamedCentre(s.target));
    ReportTargetRecord();
    Report<char>(CmdDisp::CmdViewByteA, static_cast<char>(s.frames[0]));
    Report<char>(CmdDisp::CmdViewByteB, static_cast<char>(s.frames[1]));
    Report<char>(CmdDisp::CmdViewByteC, static_cast<char>(s.frames[2]));
    // Goes through the frames' matrices, unlike the plain fields around it, so the reported angles
    // are those of the display frame.
    ReportDirection();
    Report<double>(CmdDisp::CmdViewValueC, s.roll);
    Report<Facetra::Step>(CmdDisp::CmdViewStepB, s.viewSteps[1]);
    Report<Facetra::Step>(CmdDisp::CmdViewStepA, s.viewSteps[0]);
    Report<Facetra::Step>(CmdDisp::CmdViewStepC, s.viewSteps[2]);
    Report<double>(CmdDisp::CmdViewValueA, s.zoom);
    Report<double>(CmdDisp::CmdViewValueB, s.zoomStep);
    Report<short>(CmdDisp::CmdSetWindowState16, WindowState());
    ReportMagnitudes();
    ReportHistory();
    ReportField();
    double viewCentre[3];
    DirectionVector(viewCentre);
    // The view centre until the pointer moves.
    Report<SphViewCoor>(CmdDisp::CmdShowViewCoords, CoordinatesOf(viewCentre));
    Redraw();
}

// 410 {name, kind, number} of a target that has a catalogue name; the name's text lives
// until the report returns.
void SkyDocument::ReportTargetRecord() {
    const SSO_ID named = NamedCentre(m_state.target);
    // An empty target, a negative number or a body without a name sends no record, and the window
    // keeps what it had.
    if (named.kind == kNone || named.number < 0 || named.name.empty())
        return;
    Report<tPoint3D<long>>(CmdDisp::CmdObjectRecord,
                           tPoint3D<long>{static_cast<long>(reinterpret_cast<std::intptr_t>(named.name.c_str())),
                                          static_cast<long>(named.kind), named.number});
}

// Takes the id by value and fills in the missing name on that copy. A name already present is
// kept, even if the table has another.
SSO_ID SkyDocument::NamedCentre(SSO_ID id) const {
    if (id.name.empty())
        id.name = BodyName(id.kind, id.number);
    return id;
}

// ---------------------------------------------------------------- commands

// Every command a document takes, by group. Several ids of one kind (the three frame codes,
// the three location steps) share a handler that tells them apart by id.
const CmdDisp::HandlerEntry<SkyDocument> SkyDocument::kCommands[] = {
    // The window
    {CmdDisp::CmdSetViewRect, &SkyDocument::OnViewRect},
    {CmdDisp::CmdSetViewHandle, &SkyDocument::OnViewHandle},
    {CmdDisp::CmdPaint, &SkyDocument::OnPaint},
    {CmdDisp::CmdViewNotify98, &SkyDocument::OnWindowGone},
    {CmdDisp::CmdRefreshView, &SkyDocument::OnRefresh},
    {CmdDisp::CmdApplyView, &SkyDocument::OnApply},
    {CmdDisp::CmdSetIntValue188, &SkyDocument::OnUndoPoint},
    {CmdDisp::CmdUndo, &SkyDocument::OnHistory},
    {CmdDisp::CmdRedo, &SkyDocument::OnHistory},
    // Time
    {CmdDisp::CmdSetDate, &SkyDocument::OnDate},
    {CmdDisp::CmdSetTimeZone, &SkyDocument::OnTimeZone},
    {CmdDisp::CmdSetTimeStep, &SkyDocument::OnTimeStep},
    {CmdDisp::CmdTimeByte, &SkyDocument::OnTimeByte},
    {CmdDisp::CmdTimeFlag, &SkyDocument::OnTimeByte},
    // Location
    {CmdDisp::CmdSetLocationMode, &SkyDocument::OnLocationMode},
    {CmdDisp::CmdSetCentreObject, &SkyDocument::OnCentreObject},
    {CmdDisp::CmdSetPosition, &SkyDocument::OnPosition},
    {CmdDisp::CmdLocStepA, &SkyDocument::OnLocationStep},
    {CmdDisp::CmdLocStepB, &SkyDocument::OnLocationStep},
    {CmdDisp::CmdLocStepC, &SkyDocument::OnLocationStep},
    {CmdDisp::CmdLocationRequest, &SkyDocument::OnPlaceName},
    {CmdDisp::CmdKeyStepWS, &SkyDocument::OnLocationKey},
    {CmdDisp::CmdKeyStepAD, &SkyDocument::OnLocationKey},
    // View
    {CmdDisp::CmdSetViewMode, &SkyDocument::OnViewMode},
    {CmdDisp::CmdSetTarget, &SkyDocument::OnTarget},
    {CmdDisp::CmdViewByteA, &SkyDocument::OnFrameCode},
    {CmdDisp::CmdViewByteB, &SkyDocument::OnFrameCode},
    {CmdDisp::CmdViewByteC, &SkyDocument::OnFrameCode},
    {CmdDisp::CmdSetViewDirection, &SkyDocument::OnViewDirection},
    {CmdDisp::CmdViewValueA, &SkyDocument::OnZoom},
    {CmdDisp::CmdViewValueB, &SkyDocument::OnZoomStep},
    {CmdDisp::CmdViewValueC, &SkyDocument::OnRoll},
    {CmdDisp::CmdViewStepA, &SkyDocument::OnViewStep},
    {CmdDisp::CmdViewStepB, &SkyDocument::OnViewStep},
    {CmdDisp::CmdViewStepC, &SkyDocument::OnViewStep},
    {CmdDisp::CmdSetViewCompass, &SkyDocument::OnCompass},
    {CmdDisp::CmdKeyStepLeftRight, &SkyDocument::OnTurnKey},
    {CmdDisp::CmdKeyStepUpDown, &SkyDocument::OnTiltKey},
    {CmdDisp::CmdKeyStepF7F8, &SkyDocument::OnRollKey},
    {CmdDisp::CmdKeyState, &SkyDocument::OnZoomKey},
    // Pointer tools
    {CmdDisp::CmdMouseDrag, &SkyDocument::OnMouseDrag},
    {CmdDisp::CmdPointerPosition, &SkyDocument::OnPointerPosition},
    {CmdDisp::CmdZoomToRect, &SkyDocument::OnZoomToRect},
    {CmdDisp::CmdRubberBand, &SkyDocument::OnRubberBand},
    {CmdDisp::CmdClickPoint, &SkyDocument::OnClickPoint},
    {CmdDisp::CmdZoomAtPoint, &SkyDocument::OnZoomAtPoint},
    {CmdDisp::CmdDragTool, &SkyDocument::OnDragTool},
    // Filters
    {CmdDisp::CmdSectionStatus, &SkyDocument::OnSectionStatus},
    {CmdDisp::CmdSetElementStatus, &SkyDocument::OnElementStatus},
    {CmdDisp::CmdModifyElement, &SkyDocument::OnModifyElement},
    {CmdDisp::CmdMagnitudeValue, &SkyDocument::OnAskMagnitude},
    {CmdDisp::CmdAskMagnitudeSecond, &SkyDocument::OnAskMagnitude},
};

// The single entry for commands: the table picks the handler by id. The handlers below return 0
// when done and 1 when the payload has the wrong type, in which case nothing has changed.
long SkyDocument::Handle(unsigned long id, CmdDisp::CmdData* data) {
    return CmdDisp::RunHandler(*this, kCommands, id, data);
}

long SkyDocument::OnViewRect(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<tRect<long>>>(data);
    if (p == nullptr)
        return 1;
    // The client size arrives in the rectangle's left and top members, not as a difference of its
    // edges.
    SetClientSize(p->m_value.left, p->m_value.top);
    ReportField();
    Redraw();
    return 0;
}

long SkyDocument::OnViewHandle(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<void*>>(data);
    if (p == nullptr)
        return 1;
    // Only stores the handle; no report or redraw follows. Detach clears it again.
    m_hwnd = p->m_value;
    return 0;
}

long SkyDocument::OnPaint(unsigned long, CmdDisp::CmdData* data) {
    auto* p = As<CmdDisp::TCmdData<HDC__*>>(data);
    if (p == nullptr)
        return 1;
    Paint(p->m_value);
    return 0;
}

// The document outlives its window: its state and history remain, and a window attached later is
// served as new.
long SkyDocument::OnWindowGone(unsigned long, CmdDisp::CmdData*) {
    Detach();
    return 0;
}

long SkyDocument::OnRefresh(unsigned long, CmdDisp::CmdData*) {
    // The library is brought up to date before the redraw, so that the picture is made for the
    // current instant and place.
    UpdateObserver();
    Redraw();
    return 0;
}

long SkyDocument::OnApply(unsigned long, CmdDisp::CmdData*) {
    // A commit that returns true changes the undo and redo counts the window shows, so it must
    // come before they are reported.
    if (Commit())
        ReportHistory();
    // Sends everything back, so the panels end up with the values the document really holds.
    Burst();
    return 0;
}

// Like OnApply, but without the full set of reports: only the history counts and the picture are
// renewed.
long SkyDocument::OnUndoPoint(unsigned long, CmdDisp::CmdData*) {
    if (Commit())
        ReportHistory();
    Redraw();
    return 0;
}

}  // namespace QvDoc
