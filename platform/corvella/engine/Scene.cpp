// QvDoc::Scene: culling, projection and layer items of one sky picture.
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "EarthObserver.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "UserObjectLayer.h"

namespace QvDoc {

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kLightAuPerDay = 173.1446326846693;
constexpr double kKmPerAu = 149597870.7;
constexpr double kMasToRad = kDeg / 3.6e6;
constexpr std::uint32_t kNoKind = 0xFFFFFFFFu;

void Mul(const double* M, const double* v, double* out) {
    const double x = v[0], y = v[1], z = v[2];
    out[0] = M[0] * x + M[1] * y + M[2] * z;
    out[1] = M[3] * x + M[4] * y + M[5] * z;
    out[2] = M[6] * x + M[7] * y + M[8] * z;
}

void MulT(const double* M, const double* v, double* out) {  // transpose(M) · v
    const double x = v[0], y = v[1], z = v[2];
    out[0] = M[0] * x + M[3] * y + M[6] * z;
    out[1] = M[1] * x + M[4] * y + M[7] * z;
    out[2] = M[2] * x + M[5] * y + M[8] * z;
}

void MatMul(const double* A, const double* B, double* C) {
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = A[3 * i] * B[j] + A[3 * i + 1] * B[3 + j] + A[3 * i + 2] * B[6 + j];
    std::memcpy(C, r, sizeof r);
}

void MatMulT(const double* A, const double* B, double* C) {  // A · transpose(B)
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = A[3 * i] * B[3 * j] + A[3 * i + 1] * B[3 * j + 1] + A[3 * i + 2] * B[3 * j + 2];
    std::memcpy(C, r, sizeof r);
}

void Normalise(double* v) {
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= r;
}

double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

void Cross(const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
}

// Whether the length of (dx, dy) is below (LengthBelow) or above (LengthAbove) a limit,
// decided as std::hypot(dx, dy) < limit (> limit) decides it: the squares settle it unless
// they lie within rounding of each other, where the hypotenuse itself is taken.
bool LengthBelow(double dx, double dy, double limit) {
    const double d2 = dx * dx + dy * dy, l2 = limit * limit;
    if (d2 < l2 * (1 - 1e-12))
        return true;
    if (d2 > l2 * (1 + 1e-12))
        return false;
    return std::hypot(dx, dy) < limit;
}

bool LengthAbove(double dx, double dy, double limit) {
    const double d2 = dx * dx + dy * dy, l2 = limit * limit;
    if (d2 > l2 * (1 + 1e-12))
        return true;
    if (d2 < l2 * (1 - 1e-12))
        return false;
    return std::hypot(dx, dy) > limit;
}

void Spherical(double lon, double lat, double* v) {
    v[0] = std::cos(lat) * std::cos(lon);
    v[1] = std::cos(lat) * std::sin(lon);
    v[2] = std::sin(lat);
}

void Identity(double* M) {
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(M, I, sizeof I);
}

std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const double ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << s;
    }
    return out;
}

const char* BodyName(std::uint32_t kind, std::int32_t number) {
    static const struct {
        std::int32_t number;
        const char* name;
    } kPlanets[] = {{1, "Mercury"}, {2, "Venus"}, {3, "Earth"}, {4, "Mars"}, {5, "Jupiter"}, {6, "Saturn"},
                    {7, "Uranus"}, {8, "Neptune"}, {9, "Pluto"}, {10, "Sun"}},
      kMoons[] = {{301, "Moon"},    {401, "Phobos"},    {402, "Deimos"},  {501, "Io"},       {502, "Europa"},
                  {503, "Ganymede"}, {504, "Callisto"}, {601, "Mimas"},   {602, "Enceladus"}, {603, "Tethys"},
                  {604, "Dione"},   {605, "Rhea"},      {606, "Titan"},   {607, "Hyperion"}, {608, "Iapetus"},
                  {701, "Ariel"},   {702, "Umbriel"},   {703, "Titania"}, {704, "Oberon"},   {705, "Miranda"},
                  {801, "Triton"},  {802, "Nereid"},    {901, "Charon"}};
    if (kind == SSO_Kind("plnt")) {
        for (const auto& p : kPlanets)
            if (p.number == number)
                return p.name;
    } else {
        for (const auto& m : kMoons)
            if (m.number == number)
                return m.name;
    }
    return "";
}

std::uint32_t BodyColour(std::uint32_t kind, std::int32_t number) {
    if (kind != SSO_Kind("plnt"))
        return number == 301 ? 0xDAD6C6 : 0xD0CCC4;
    static const std::uint32_t kColours[] = {0,        0xC8B8A0, 0xFFF2D0, 0x80B0FF, 0xFF8A58,
                                             0xF2DCB8, 0xF0E0A8, 0xB0E4F0, 0x98B0FF, 0xC8B498, 0xFFF6E0};
    return number >= 1 && number <= 10 ? kColours[number] : 0xFFFFFF;
}

// Nice grid steps, degrees.
double GridStep(double fieldDeg) {
    static const double kSteps[] = {1.0 / 3600, 2.0 / 3600, 5.0 / 3600, 10.0 / 3600, 20.0 / 3600, 30.0 / 3600,
                                    1.0 / 60,   2.0 / 60,   5.0 / 60,   10.0 / 60,   20.0 / 60,   0.5,
                                    1,          2,          5,          10,          15,          30};
    for (double s : kSteps)
        if (fieldDeg / s <= 8.0)
            return s;
    return 30;
}

std::string AngleText(double deg, bool hours) {
    char b[32];
    if (hours) {
        // Tenths of a minute of time, rounded before the hours are split off.
        const long tenths = std::lround(std::fmod(std::fmod(deg / 15.0, 24.0) + 24.0, 24.0) * 600.0) % (24 * 600);
        const long hh = tenths / 600, mt = tenths % 600;
        if (mt % 10 == 0)
            std::snprintf(b, sizeof b, "%ldh%02ld", hh, mt / 10);
        else
            std::snprintf(b, sizeof b, "%ldh%04.1f", hh, mt / 10.0);
    } else {
        // Rounded to whole minutes first, so that 52°59.7' reads 53°00', never 52°60'.
        const long minutes = std::lround(std::fabs(deg) * 60.0);
        const long d = minutes / 60, m = minutes % 60;
        const char* sign = deg < 0 && minutes > 0 ? "-" : "";
        if (m == 0)
            std::snprintf(b, sizeof b, "%s%ld\xC2\xB0", sign, d);
        else
            std::snprintf(b, sizeof b, "%s%ld\xC2\xB0%02ld'", sign, d, m);
    }
    return b;
}

}  // namespace

// ---- Options ----

int DeepSkySlot(DeepSkyType type) {
    using T = DeepSkyType;
    switch (type) {
    case T::OpenCluster: return 0;
    case T::GlobularCluster: return 1;
    case T::BrightNebula:
    case T::EmissionNebula:
    case T::StarFormingRegion: return 2;
    case T::PlanetaryNebula: return 3;
    case T::DarkNebula: return 4;
    case T::ReflectionNebula: return 5;
    case T::SpiralGalaxy: return 6;
    case T::EllipticalGalaxy: return 7;
    case T::LenticularGalaxy: return 8;
    case T::IrregularGalaxy:
    case T::Galaxy: return 9;
    case T::GalaxyGroup: return 10;
    case T::SupernovaRemnant: return 11;
    default: return 9;
    }
}

int VariableSlot(std::uint8_t variableClass) {
    namespace F = StarFile;
    switch (variableClass) {
    case F::kEclipsing: return 0;
    case F::kCepheid: return 1;
    case F::kRRLyrae: return 2;
    case F::kMira: return 3;
    case F::kOtherPulsating: return 4;
    case F::kNotVariable: return -1;
    default: return 5;
    }
}

std::vector<ScenePoint> VariableMark(int slot, int style, float x, float y, float r) {
    std::vector<ScenePoint> out;
    if (style == 0 || slot < 0 || slot >= kVariableSlots)
        return out;
    const float a = r + 2.5f;
    auto polygon = [&](int corners, double turn, float radius) {
        for (int k = 0; k < corners; ++k) {
            const double t = turn + 2 * M_PI * k / corners;
            out.push_back({x + radius * static_cast<float>(std::cos(t)), y + radius * static_cast<float>(std::sin(t))});
        }
    };
    if (style == 1) {
        polygon(24, 0, a);
        return out;
    }
    switch (slot) {
    case 0: polygon(4, M_PI / 4, a * 1.35f); break;       // square
    case 1: polygon(4, 0, a * 1.4f); break;                // diamond
    case 2: polygon(3, -M_PI / 2, a * 1.6f); break;        // triangle, point up
    case 3: polygon(3, M_PI / 2, a * 1.6f); break;         // triangle, point down
    case 4: polygon(6, 0, a * 1.25f); break;               // hexagon
    default: {                                             // cross
        const float w = a * 0.45f, l = a * 1.5f;
        const float px[12] = {w, w, l, l, w, w, -w, -w, -l, -l, -w, -w};
        const float py[12] = {-l, -w, -w, w, w, l, l, w, w, -w, -w, -l};
        for (int k = 0; k < 12; ++k)
            out.push_back({x + px[k], y + py[k]});
        break;
    }
    }
    return out;
}

double Scene::MarkLimit() const {
    return std::min({6.0, m_limit - 1.0, 3.5 + 2.5 * std::log10(std::max(1.0, m_proj.zoom))});
}

std::uint32_t VariableColour(int slot) {
    static constexpr std::uint32_t kColours[kVariableSlots] = {0x64B4FF, 0xFFD25A, 0x78E678,
                                                               0xFF6E6E, 0xDC8CFF, 0xDCDCDC};
    return slot >= 0 && slot < kVariableSlots ? kColours[slot] : 0xDCDCDC;
}

const BodyStyle& SceneOptions::BodyStyleOf(std::uint32_t kind, std::int32_t number) const {
    static const BodyStyle kDefault;
    if (kind == SSO_Kind("moon"))
        return bodyStyles[0];
    if (kind == SSO_Kind("uAST"))
        return bodyStyles[11];
    if (kind == SSO_Kind("uCMT"))
        return bodyStyles[12];
    if (kind == SSO_Kind("plnt") && number >= 1 && number <= 10)
        return bodyStyles[static_cast<std::size_t>(number)];
    return kDefault;
}

// ---- Resources ----

bool SkyResources::Load(const std::string& tree) {
    const std::string base = tree.empty() || tree.back() == '/' ? tree : tree + "/";
    bool ok = stars.Load((base + "catalogs/stars/tycho-2.sph").c_str());
    if (!ok)
        error = stars.Error();
    if (!data.LoadAll(base)) {
        error += (error.empty() ? "" : "; ") + data.Error();
        ok = false;
    }
    return ok;
}

// ---- Ephemeris ----

SceneEphemeris::SceneEphemeris() : m_orb(new COrbitane) {
    ET_UT::Init(nullptr);
    m_orb->InitSys(const_cast<char*>(""));
    Identity(D);
    Identity(H);
    std::memset(velocity, 0, sizeof velocity);
}

SceneEphemeris::~SceneEphemeris() { ET_UT::Finish(); }

const SceneEphemeris::Body* SceneEphemeris::Find(std::uint32_t kind, std::int32_t number) const {
    for (const Body& b : m_bodies)
        if (b.id.kind == kind && b.id.number == number)
            return &b;
    return nullptr;
}

namespace {

std::vector<SceneEphemeris::BodyLayer>& Layers() {
    static std::vector<SceneEphemeris::BodyLayer> layers;
    return layers;
}

}  // namespace

void SceneEphemeris::AddLayer(BodyLayer layer) { Layers().push_back(std::move(layer)); }

bool SceneEphemeris::Update(long ttDay, double ttFraction, const OBSERVER& observer, bool onEarthSurface) {
    std::vector<unsigned> generations;
    for (const BodyLayer& l : Layers())
        generations.push_back(l.generation ? l.generation() : 0u);
    const bool layersChanged = generations != m_layerGenerations;
    m_layerGenerations = generations;
    if (!layersChanged && ttDay == m_day && ttFraction == m_fraction && onEarthSurface == m_surface && observer.mode == m_observer.mode &&
        observer.bodyKind == m_observer.bodyKind && observer.bodyNumber == m_observer.bodyNumber &&
        observer.r == m_observer.r && observer.longitude == m_observer.longitude &&
        observer.latitude == m_observer.latitude)
        return ok;
    m_day = ttDay;
    m_fraction = ttFraction;
    m_observer = observer;
    m_surface = onEarthSurface;
    m_bodies.clear();
    ok = UsableInstant(ttDay, ttFraction);
    if (!ok)
        return false;
    OBSERVER obs = observer;
    m_orb->SetObserver(&obs);
    m_orb->UpdateSys(ttDay, ttFraction);
    years = (ttDay - 2451545 + ttFraction) / 365.25;
    CameraMath::DateMatrix(ttDay, ttFraction, D);
    // Horizon matrix as the library counts azimuth: the images of the date axes.
    for (int k = 0; k < 3; ++k) {
        double axis[3] = {0, 0, 0};
        axis[k] = 1;
        double ra = std::atan2(axis[1], axis[0]), dec = std::asin(axis[2]), az = 0, alt = 0;
        m_orb->FromRAToAzm(false, &ra, &dec, &az, &alt);
        double local[3];
        Spherical(-az, alt, local);
        H[k] = local[0];
        H[3 + k] = local[1];
        H[6 + k] = local[2];
    }
    double state[6] = {};
    m_orb->GetObserverVec2K(state);
    std::memcpy(velocity, state + 3, sizeof velocity);

    std::vector<SSO_ID> ids;
    m_orb->GetPlanetsList(&ids);
    m_orb->GetMoonsList(&ids);
    sunAltitude = -M_PI / 2;
    for (SSO_ID id : ids) {
        if (observer.mode == 2 && id.kind == observer.bodyKind && id.number == observer.bodyNumber)
            continue;  // the body one stands on
        double out[3];
        if (!m_orb->GetRADecVis(id, out, 0.0) || !std::isfinite(out[1]) || !std::isfinite(out[2]))
            continue;
        Body b;
        id.name = BodyName(id.kind, id.number);
        if (id.name.empty())
            id.name = (id.kind == SSO_Kind("plnt") ? "Planet " : "Moon ") + std::to_string(id.number);
        b.id = id;
        Spherical(out[1], out[2], b.date);
        b.distance = out[0];
        b.radiusKm = std::max(0.0, m_orb->GetRadiEq(id));
        float mag = 20.0f;
        m_orb->GetMagnitude(id, &mag);
        b.magnitude = mag;
        b.phase = 1.0;
        if (!(id.kind == SSO_Kind("plnt") && id.number == 10)) {
            double phase = 1, elongation = 0, moonDistance = 0, moonPhase = 0, moonAge = 0;
            m_orb->PhaseElongation(obs, id, phase, elongation, moonDistance, moonPhase, moonAge);
            if (std::isfinite(phase))
                b.phase = std::clamp(phase, 0.0, 1.0);
        } else if (onEarthSurface) {
            double ra = out[1], dec = out[2];
            m_orb->FromRAToAzm(false, &ra, &dec, &sunAzimuth, &sunAltitude);
        }
        m_bodies.push_back(b);
    }
    for (const BodyLayer& l : Layers())
        if (l.addBodies)
            l.addBodies(*m_orb, m_bodies);
    // Far to near, so nearer bodies are drawn over farther ones.
    std::stable_sort(m_bodies.begin(), m_bodies.end(), [](const Body& a, const Body& b) { return a.distance > b.distance; });
    return ok;
}

// ---- Scene: frames ----

namespace {

// The unit vector of the horizon frame at v's azimuth and the altitude alt (v itself at the
// zenith or nadir, where the azimuth has no value).
void AtAltitude(const double* v, double alt, double* out) {
    const double rxy = std::hypot(v[0], v[1]);
    if (rxy > 1e-12) {
        const double c = std::cos(alt) / rxy;
        out[0] = v[0] * c;
        out[1] = v[1] * c;
        out[2] = std::sin(alt);
    } else {
        std::memcpy(out, v, 3 * sizeof(double));
    }
}

}  // namespace

double Scene::Refraction(double h) {
    // Saemundsson (1986): R = 1.02' / tan(h + 10.3/(h + 5.11)), h the true altitude in degrees;
    // below −1° it fades to 0 at −3°.
    const double hd = h / kDeg;
    const double use = std::max(hd, -1.0);
    double r = 1.02 / std::tan((use + 10.3 / (use + 5.11)) * kDeg) / 60.0;
    if (hd < -1.0)
        r *= std::max(0.0, (hd + 3.0) / 2.0);
    return std::max(0.0, r) * kDeg;
}

void Scene::DateToBase(const double* date, double* base) const { Mul(m_dateToBase, date, base); }

void Scene::Refract(const double* horizon, double* apparent) {
    if (horizon[2] < -0.06) {
        std::memcpy(apparent, horizon, 3 * sizeof(double));
        return;
    }
    const double alt = std::asin(std::clamp(horizon[2], -1.0, 1.0));
    AtAltitude(horizon, std::min(alt + Refraction(alt), M_PI / 2), apparent);
}

void Scene::Unrefract(const double* apparent, double* horizon) {
    if (apparent[2] < -0.06) {
        std::memcpy(horizon, apparent, 3 * sizeof(double));
        return;
    }
    // The true altitude h with h + R(h) = a: R changes by less than half of h's change, so
    // the fixed point h = a - R(h) closes to a rounding error in a few dozen steps.
    const double a = std::asin(std::clamp(apparent[2], -1.0, 1.0));
    double h = a;
    for (int k = 0; k < 60; ++k) {
        const double next = a - Refraction(h);
        const bool done = std::fabs(next - h) < 1e-14;
        h = next;
        if (done)
            break;
    }
    AtAltitude(apparent, h, horizon);
}

void Scene::BaseToCamera(const double* base, double* cam) const {
    if (!m_refract) {
        Mul(m_baseToCam, base, cam);
        return;
    }
    double b[3];
    Refract(base, b);
    Mul(m_baseToCam, b, cam);
}

bool Scene::ProjectBase(const double* base, double& x, double& y) const {
    double cam[3];
    BaseToCamera(base, cam);
    return m_proj.Project(cam, x, y);
}

bool Scene::ProjectDate(const double* date, double& x, double& y) const {
    double base[3];
    DateToBase(date, base);
    return ProjectBase(base, x, y);
}

bool Scene::ProjectHorizon(double az, double alt, double& x, double& y) const {
    double local[3], date[3];
    Spherical(-az, alt, local);
    MulT(m_H, local, date);
    return ProjectDate(date, x, y);
}

void Scene::StarToDate(const StarRecord& s, double* date) const {
    double u[3] = {s.x, s.y, s.z};
    if ((s.flags & StarFile::kAstrometry) && (s.pmRA != 0 || s.pmDec != 0)) {
        const double dec = std::asin(std::clamp(s.z, -1.0, 1.0));
        const double cd = std::max(std::cos(dec), 1e-9);
        double raDec[2] = {std::atan2(s.y, s.x), dec};
        // CalcProperMotionD moves by 100 × elapsed × rate: rates of α and δ per Julian year / 100.
        double pm[2] = {s.pmRA * kMasToRad / cd / 100.0, s.pmDec * kMasToRad / 100.0};
        double observer[3] = {0, 0, 0}, distance = 0;
        CalcProperMotionD(m_eph->years, observer, u, raDec, pm, 0.0, 0.0, distance);
    }
    // Annual (and diurnal) aberration: u + v/c − u (u·v/c), renormalised.
    const double ub = Dot(u, m_aberration);
    for (int k = 0; k < 3; ++k)
        u[k] += m_aberration[k] - u[k] * ub;
    Normalise(u);
    Mul(m_eph->D, u, date);
}

void Scene::ApparentHorizon(const StarRecord& s, double& az, double& alt) const {
    double date[3], local[3];
    StarToDate(s, date);
    Mul(m_H, date, local);
    az = std::fmod(-std::atan2(local[1], local[0]) + kTwoPi, kTwoPi);
    alt = std::asin(std::clamp(local[2], -1.0, 1.0));
}

bool Scene::StarPlace(std::uint32_t hip, double& az, double& alt) const {
    for (const StarRecord& s : m_res->stars.Stars())
        if (s.hip == hip) {
            ApparentHorizon(s, az, alt);
            return true;
        }
    return false;
}

void Scene::PointerDirection(double x, double y, double& ra, double& dec, double& az, double& alt) const {
    double cam[3], base[3], date[3];
    m_proj.Unproject(x, y, cam);
    MulT(m_baseToCam, cam, base);
    MulT(m_dateToBase, base, date);
    ra = std::fmod(std::atan2(date[1], date[0]) + kTwoPi, kTwoPi);
    dec = std::asin(std::clamp(date[2], -1.0, 1.0));
    double local[3];
    Mul(m_H, date, local);
    az = std::fmod(-std::atan2(local[1], local[0]) + kTwoPi, kTwoPi);
    alt = std::asin(std::clamp(local[2], -1.0, 1.0));
}

double Scene::AngleBetween(double x0, double y0, double x1, double y1) const {
    double a[3], b[3];
    m_proj.Unproject(x0, y0, a);
    m_proj.Unproject(x1, y1, b);
    double c[3];
    Vprod(a, b, c);
    return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b));
}

// ---- Scene: building ----

void Scene::Build(const SceneInput& input, const SkyResources& resources, SceneEphemeris& ephemeris) {
    m_in = input;
    m_res = &resources;
    m_eph = &ephemeris;
    m_background = SceneBackground();
    m_milkyWayKept.swap(m_milkyWay);
    m_milkyWay.clear();
    m_lines.clear();
    m_deepSky.clear();
    m_stars.clear();
    m_bodies.clear();
    m_labels.clear();
    m_pick.clear();
    m_status.clear();
    m_fieldCircles.clear();
    m_targetMark = m_selectionMark = Mark();
    m_proj = Projection::Make(input.width, input.height, input.zoom);

    // TT = UT + ΔT.
    long day = input.utDay;
    double fraction = input.utFraction + ET_UT::Get(input.utDay, input.utFraction) / 86400.0;
    const double whole = std::floor(fraction);
    day += static_cast<long>(whole);
    fraction -= whole;

    OBSERVER obs = input.observer;
    if (input.onEarthSurface) {
        obs = Facetra::EarthObserverAs<OBSERVER>(input.longitude, input.latitude, input.elevation / 1000.0 / kKmPerAu);
    }
    m_ttDay = day;
    m_ttFraction = fraction;
    ephemeris.Update(day, fraction, obs, input.onEarthSurface);

    // Frames: F (date → direction frame), V (direction frame → camera).
    double F[9];
    Identity(F);
    int frame = input.frame;
    // The document's own matrix for the frames of the other location modes, so that the
    // picture and the pointer's directions agree.
    const bool given = input.hasFrameMatrix &&
                       (frame >= kFrameBodyEquator || (frame == kFrameHorizon && !input.onEarthSurface));
    if (frame == kFrameHorizon && !input.onEarthSurface && !given)
        frame = kFrameCelestial;
    if (given) {
        MatMulT(input.frameMatrix, ephemeris.D, F);
    } else if (frame == kFrameHorizon) {
        std::memcpy(F, ephemeris.H, sizeof F);
    } else if (frame == kFrameEcliptic) {
        CameraMath::EclipticMatrix(day, fraction, F);
    } else if (frame == kFrameGalactic) {
        double G[9];
        ephemeris.Orbitane().GetMtrx_Eq2K_GalCur(G);
        MatMulT(G, ephemeris.D, F);
    }
    double V[9];
    CameraMath::ViewMatrix(frame, input.viewLon, input.viewLat, input.roll, V);
    MatMul(V, F, m_dateToCam);
    m_surface = input.onEarthSurface || input.onOtherSurface;
    if (input.onEarthSurface)
        std::memcpy(m_H, ephemeris.H, sizeof m_H);
    else if (input.onOtherSurface)
        MatMulT(input.horizonMatrix, ephemeris.D, m_H);
    else
        Identity(m_H);
    m_horizonBase = m_surface;
    m_refract = input.onEarthSurface && input.options.atmosphere;
    if (m_horizonBase)
        std::memcpy(m_dateToBase, m_H, sizeof m_dateToBase);
    else
        Identity(m_dateToBase);
    MatMulT(m_dateToCam, m_dateToBase, m_baseToCam);
    for (int k = 0; k < 3; ++k)
        m_aberration[k] = ephemeris.velocity[k] / kLightAuPerDay;
    double camCentre[3] = {0, 0, 1}, dateCentre[3];
    MulT(m_dateToCam, camCentre, dateCentre);
    MulT(ephemeris.D, dateCentre, m_centreJ2000);

    // Limiting magnitude.
    const SceneOptions& o = input.options;
    m_limit = std::min({o.faintMagnitude, 6.0 + 2.2 * std::log10(m_proj.zoom), 8.0});
    if (input.onEarthSurface && o.atmosphere) {
        const double h = ephemeris.sunAltitude / kDeg;
        static const double kAlt[] = {0, -6, -12, -18}, kMag[] = {-1.0, 2.0, 4.0, 5.5};
        double day = 99;
        if (h >= 0)
            day = -1.0;
        else if (h > -18)
            for (int k = 0; k < 3; ++k)
                if (h <= kAlt[k] && h >= kAlt[k + 1])
                    day = kMag[k] + (kMag[k + 1] - kMag[k]) * (kAlt[k] - h) / (kAlt[k] - kAlt[k + 1]);
        m_limit = std::min(m_limit, day);
    }
    if (o.draft)
        m_limit -= 1.0;

    if (!ephemeris.ok)
        return;
    BuildBackground();
    if (o.milkyWay || o.clusters || o.nebulae || o.galaxies || o.nonOptical)
        BuildMilkyWayAndDeepSky();
    BuildGrids();
    BuildConstellations();
    if (o.stars)
        BuildStars();
    BuildBodies();
    BuildMarks();
}

std::uint32_t Scene::SkyColour(double altitude, double sunAltitude, double azimuthFromSun) {
    // Zenith and horizon colours at Sun altitudes 10°, 0°, −6°, −12°, −18° (day, sunset, end
    // of civil, nautical and astronomical twilight), interpolated between them.
    static const double kH[] = {10, 0, -6, -12, -18};
    static const std::uint32_t kZenith[] = {0x1E5AD2, 0x2D55AA, 0x14235A, 0x060A23, 0x000000};
    static const std::uint32_t kHorizon[] = {0x96C3F0, 0xB4AAA0, 0x463C50, 0x0F122D, 0x000000};
    const double h = sunAltitude / kDeg;
    std::uint32_t zen, hor;
    if (h >= kH[0]) {
        zen = kZenith[0];
        hor = kHorizon[0];
    } else if (h <= kH[4]) {
        return 0;
    } else {
        int k = 0;
        while (h < kH[k + 1])
            ++k;
        const double t = (kH[k] - h) / (kH[k] - kH[k + 1]);
        zen = Mix(kZenith[k], kZenith[k + 1], t);
        hor = Mix(kHorizon[k], kHorizon[k + 1], t);
    }
    const double a = std::max(0.0, altitude);
    const double w = std::pow(1.0 - std::sin(a), 2.5);
    std::uint32_t c = Mix(zen, hor, w);
    // The warm band of twilight towards the Sun's azimuth (strongest at sunset, gone at −9°
    // and above 4°).
    if (h < 4 && h > -9) {
        const double s = (h > -1 ? (4 - h) / 5 : (h + 9) / 8);
        const double toward = std::pow(0.5 * (1 + std::cos(azimuthFromSun)), 2);
        const double near = std::exp(-std::pow(a / (12 * kDeg), 2));
        c = Mix(c, 0xF08C3C, 0.75 * s * toward * near);
    }
    // The sky is never a neutral grey: a tie of the three channels (rounding in deep
    // twilight) leans to blue.
    const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (b != 0 && r == g && g == b)
        c = b < 255 ? c + 1 : c - 0x010000;
    return c;
}

std::uint32_t Scene::ZenithColour() const {
    if (!m_background.skyColour)
        return 0;
    return SkyColour(M_PI / 2, m_eph->sunAltitude, 0);
}

void Scene::BuildBackground() {
    SceneBackground& bg = m_background;
    const bool surface = m_surface;
    bg.skyColour = surface && m_in.options.atmosphere && m_eph->sunAltitude > -18 * kDeg;
    if (bg.skyColour) {
        bg.cols = (m_in.width + bg.gridStep - 1) / bg.gridStep + 1;
        bg.rows = (m_in.height + bg.gridStep - 1) / bg.gridStep + 1;
        bg.colours.resize(static_cast<std::size_t>(bg.cols) * bg.rows);
        for (int r = 0; r < bg.rows; ++r)
            for (int c = 0; c < bg.cols; ++c) {
                double cam[3], base[3];
                m_proj.Unproject(c * bg.gridStep, r * bg.gridStep, cam);
                MulT(m_baseToCam, cam, base);
                const double alt = std::asin(std::clamp(base[2], -1.0, 1.0));
                const double az = -std::atan2(base[1], base[0]);
                bg.colours[static_cast<std::size_t>(r) * bg.cols + c] =
                    SkyColour(alt, m_eph->sunAltitude, az - m_eph->sunAzimuth);
            }
    }
    if (!surface)
        return;
    // The horizon is the great circle of the zenith n (camera frame): its stereographic image
    // is the circle of centre 2k(nx, ny)/nz and radius 2k/|nz| (a line through the centre
    // when nz = 0); the ground is where n·c < 0.
    bg.ground = true;
    double zen[3] = {0, 0, 1}, n[3];
    Mul(m_baseToCam, zen, n);
    const double k2 = 2.0 * m_proj.scale;
    if (std::fabs(n[2]) < 1e-9) {
        bg.groundIsLine = true;
        bg.cx = m_proj.CentreX();
        bg.cy = m_proj.CentreY();
        bg.nx = -n[0];  // towards the ground, screen axes (y down)
        bg.ny = n[1];
    } else {
        bg.cx = m_proj.CentreX() + k2 * n[0] / n[2];
        bg.cy = m_proj.CentreY() - k2 * n[1] / n[2];
        bg.r = k2 / std::fabs(n[2]);
        bg.groundInside = n[2] < 0;
    }
    const double h = m_eph->sunAltitude / kDeg;
    const double light = m_in.options.atmosphere ? std::clamp((h + 12.0) / 12.0, 0.0, 1.0) : 0.0;
    bg.groundRgb = Mix(0x0C100A, 0x2E4424, light);
    if (m_in.onOtherSurface)
        bg.groundRgb = 0x1E1510;  // bare ground in the dark: no atmosphere lights it
}

void Scene::AddPath(LineStyle style, const std::vector<std::array<double, 3>>& date, bool closed) {
    const double w = m_in.width, h = m_in.height, far = 4.0 * m_proj.HalfDiagonal();
    SceneLine line{style, {}};
    auto flush = [&] {
        if (line.points.size() >= 2) {
            bool any = false;
            for (const auto& p : line.points)
                any = any || (p.x >= -20 && p.x <= w + 20 && p.y >= -20 && p.y <= h + 20);
            if (any)
                m_lines.push_back(line);
        }
        line.points.clear();
    };
    const std::size_t n = date.size() + (closed ? 1 : 0);
    double px = 0, py = 0;
    bool have = false;
    for (std::size_t k = 0; k < n; ++k) {
        double x, y;
        const bool ok = ProjectDate(date[k % date.size()].data(), x, y) &&
                        LengthBelow(x - m_proj.CentreX(), y - m_proj.CentreY(), far);
        if (!ok) {
            flush();
            have = false;
            continue;
        }
        // A jump across the screen (through the back of the sphere) breaks the line too.
        if (have && LengthAbove(x - px, y - py, m_proj.HalfDiagonal() * 2))
            flush();
        line.points.push_back({static_cast<float>(x), static_cast<float>(y)});
        px = x;
        py = y;
        have = true;
    }
    flush();
}

void Scene::AddLabel(LabelKind kind, std::string text, float x, float y, float gap, int priority, const SSO_ID& id,
                     float magnitude) {
    if (m_in.options.draft || text.empty())
        return;
    if (x < -50 || y < -50 || x > m_in.width + 50 || y > m_in.height + 50)
        return;
    if (kind == LabelKind::Grid && m_surface) {
        double cam[3], base[3];
        m_proj.Unproject(x, y, cam);
        MulT(m_baseToCam, cam, base);
        if (base[2] < 0)
            return;  // under the ground
    }
    SceneLabel l;
    l.kind = kind;
    l.text = std::move(text);
    l.x = x;
    l.y = y;
    l.gap = gap;
    l.priority = priority;
    l.id = id;
    l.magnitude = magnitude;
    m_labels.push_back(std::move(l));
}

void Scene::BuildGrids() {
    const SceneOptions& o = m_in.options;
    // Field across the shorter side, for the spacing.
    const double field = m_proj.FieldAcross(0.5 * static_cast<double>(std::min(m_in.width, m_in.height))) / kDeg;
    const double step = GridStep(field);
    const double sub = std::min(1.0, step / 8.0);
    // Lines reach a little past the corners: two steps, at most 2° (at zoom 9999 the picture
    // is 24″ across, and 2° of lines at a 1/8″ spacing would be billions of points).
    const double reach = m_proj.cornerAngle / kDeg + std::min(2.0, 2 * step);

    struct Grid {
        bool on;
        LineStyle style, main;
        const double* toDate;  // grid frame → date (transposed use of a date → grid matrix)
        bool hours, full, mainOnly;
    };
    double Fecl[9], Fgal[9], G[9];
    CameraMath::EclipticMatrix(m_ttDay, m_ttFraction, Fecl);
    m_eph->Orbitane().GetMtrx_Eq2K_GalCur(G);
    MatMulT(G, m_eph->D, Fgal);
    double I[9];
    Identity(I);
    const bool surface = m_surface;
    const Grid grids[] = {
        {surface && o.altAzGrid, LineStyle::AltAzGrid, LineStyle::Horizon, m_H, false, true, false},
        {o.raDecGrid, LineStyle::RaDecGrid, LineStyle::Equator, I, true, true, false},
        {o.ecliptic, LineStyle::Ecliptic, LineStyle::Ecliptic, Fecl, false, false, true},
        {o.galactic, LineStyle::Galactic, LineStyle::Galactic, Fgal, false, false, true},
    };
    for (const Grid& g : grids) {
        if (!g.on)
            continue;
        // The view centre in the grid frame.
        double centreDate[3], c[3];
        Mul(m_eph->D, m_centreJ2000, centreDate);
        Mul(g.toDate, centreDate, c);
        const double clat = std::asin(std::clamp(c[2], -1.0, 1.0)) / kDeg;
        const double clon = std::atan2(c[1], c[0]) / kDeg;
        auto toDate = [&](double lonDeg, double latDeg) {
            double v[3];
            Spherical(lonDeg * kDeg, latDeg * kDeg, v);
            std::array<double, 3> d;
            MulT(g.toDate, v, d.data());
            return d;
        };
        // The main circle (horizon, equator, ecliptic, galactic equator), whole: finely where
        // it comes within reach of the centre (|Δlon| ≤ w there), by degrees elsewhere.
        {
            std::vector<std::array<double, 3>> pts;
            const double fine = std::min(1.0, sub);
            double w = 180;
            if (reach + step < 90) {
                const double q = std::cos((reach + step) * kDeg) / std::max(std::cos(clat * kDeg), 1e-12);
                w = q >= 1 ? 0 : std::acos(q) / kDeg;
            }
            if (w >= 179) {
                for (double l = 0; l < 360; l += fine)
                    pts.push_back(toDate(l, 0));
            } else {
                for (double l = clon - w; l < clon + w; l += fine)
                    pts.push_back(toDate(l, 0));
                for (double l = clon + w; l < clon + 360 - w; l += 1.0)
                    pts.push_back(toDate(l, 0));
            }
            AddPath(g.main, pts, true);
        }
        if (g.mainOnly)
            continue;
        const double latLo = std::max(-90.0 + step, std::floor((clat - reach) / step) * step);
        const double latHi = std::min(90.0 - step, std::ceil((clat + reach) / step) * step);
        const double cosEdge = std::cos(std::min(89.0, std::max(std::fabs(latLo), std::fabs(latHi))) * kDeg);
        const bool wholeTurn = reach >= 90.0 || std::fabs(clat) + reach >= 89.0 || reach / cosEdge >= 180.0;
        const double lonSpan = wholeTurn ? 180.0 : reach / cosEdge;
        const double lonStep = step;
        // Parallels.
        for (double lat = latLo; lat <= latHi + 1e-9; lat += step) {
            if (std::fabs(lat) < 1e-9)
                continue;  // the main circle
            std::vector<std::array<double, 3>> pts;
            for (double l = clon - lonSpan; l <= clon + lonSpan + 1e-9; l += sub)
                pts.push_back(toDate(l, lat));
            AddPath(g.style, pts, wholeTurn);
        }
        // Meridians (ending one step from the poles).
        const double l0 = std::floor((clon - lonSpan) / lonStep) * lonStep;
        for (double lon = l0; lon < clon + lonSpan - 1e-9 && lon < l0 + 360 - 1e-9; lon += lonStep) {
            std::vector<std::array<double, 3>> pts;
            for (double lat = std::max(-90.0 + step, clat - reach); lat <= std::min(90.0 - step, clat + reach) + 1e-9;
                 lat += sub)
                pts.push_back(toDate(lon, lat));
            const std::size_t first = m_lines.size();
            AddPath(g.style, pts);
            // Label each meridian where it first shows on the screen.
            for (std::size_t k = first; k < m_lines.size(); ++k)
                for (const auto& p : m_lines[k].points)
                    if (p.x >= 2 && p.y >= 2 && p.x <= m_in.width - 30 && p.y <= m_in.height - 14) {
                        const double shown = g.style == LineStyle::AltAzGrid ? std::fmod(720.0 - lon, 360.0)
                                                                             : std::fmod(lon + 720.0, 360.0);
                        AddLabel(LabelKind::Grid, AngleText(shown, g.hours), p.x, p.y, 2, 90, SSO_ID(), 0);
                        k = m_lines.size();
                        break;
                    }
        }
        for (double lat = latLo; lat <= latHi + 1e-9; lat += step) {
            double x, y;
            const auto d = toDate(clon, lat);
            if (ProjectDate(d.data(), x, y))
                AddLabel(LabelKind::Grid, AngleText(lat, false), static_cast<float>(x), static_cast<float>(y), 2, 91,
                         SSO_ID(), 0);
        }
    }
    // Horizon line and the cardinal points ('gulc').
    if (surface && o.altAzGrid) {
        static const char* kCardinal[] = {"N", "E", "S", "W"};
        for (int k = 0; k < 4; ++k) {
            double x, y;
            if (ProjectHorizon(k * M_PI / 2, 0.0, x, y))
                AddLabel(LabelKind::Cardinal, kCardinal[k], static_cast<float>(x), static_cast<float>(y), 4, 5,
                         SSO_ID(), 0);
        }
    }
}

void Scene::BuildConstellations() {
    const SceneOptions& o = m_in.options;
    const SkyData& d = m_res->data;
    auto toDate = [&](const double* j2000) {
        double u[3] = {j2000[0], j2000[1], j2000[2]};
        const double ub = Dot(u, m_aberration);
        for (int k = 0; k < 3; ++k)
            u[k] += m_aberration[k] - u[k] * ub;
        Normalise(u);
        std::array<double, 3> out;
        Mul(m_eph->D, u, out.data());
        return out;
    };
    const double cosReach = std::cos(std::min(M_PI, m_proj.cornerAngle + 25 * kDeg));
    auto has = [&](std::size_t index, std::uint8_t bit) { return index < o.constellations.size() && (o.constellations[index] & bit); };
    // Boundaries: all of them, or those of the constellations chosen one by one.
    bool someBoundaries = o.boundaries;
    for (std::size_t k = 0; k < o.constellations.size() && !someBoundaries; ++k)
        someBoundaries = has(k, 2);
    if (someBoundaries)
        for (const BoundaryLine& l : d.boundaries) {
            if (!o.boundaries && !has(l.left, 2) && !has(l.right, 2))
                continue;
            bool near = false;
            for (const auto& p : l.points)
                near = near || Dot(p.data(), m_centreJ2000) > cosReach;
            if (!near)
                continue;
            std::vector<std::array<double, 3>> pts;
            for (const auto& p : l.points)
                pts.push_back(toDate(p.data()));
            AddPath(LineStyle::Boundary, pts);
        }
    if (o.figures)
        for (std::size_t index = 0; index < d.patterns.figures.size(); ++index) {
            if (!has(index, 1))
                continue;
            const auto& fig = d.patterns.figures[index];
            for (std::size_t k = 0; k + 1 < fig.size(); k += 2) {
                double a[3], b[3];
                fig[k].Direction(m_eph->years, a);
                fig[k + 1].Direction(m_eph->years, b);
                if (Dot(a, m_centreJ2000) < cosReach && Dot(b, m_centreJ2000) < cosReach)
                    continue;
                // Subdivided to 1° along the great circle.
                const double ang = std::acos(std::clamp(Dot(a, b), -1.0, 1.0));
                const int n = std::max(1, static_cast<int>(std::ceil(ang / kDeg)));
                std::vector<std::array<double, 3>> pts;
                for (int s = 0; s <= n; ++s) {
                    const double t = static_cast<double>(s) / n;
                    const double sa = std::sin((1 - t) * ang), sb = std::sin(t * ang), sn = std::sin(ang);
                    double v[3];
                    for (int c = 0; c < 3; ++c)
                        v[c] = sn > 1e-12 ? (sa * a[c] + sb * b[c]) / sn : a[c];
                    pts.push_back(toDate(v));
                }
                AddPath(LineStyle::Figure, pts);
            }
        }
    if (o.constellationNames && !o.draft)
        for (const ConstellationLabel& l : d.labels) {
            if (!has(l.index, 4))
                continue;
            double x, y;
            const auto date = toDate(l.dir);
            double base[3];
            DateToBase(date.data(), base);
            if (m_surface && base[2] < 0)
                continue;
            if (!ProjectBase(base, x, y))
                continue;
            std::string text = m_proj.zoom >= 0.9 ? l.name : l.abbreviation;
            for (auto& ch : text)
                ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            AddLabel(LabelKind::Constellation, text, static_cast<float>(x), static_cast<float>(y), -1, 40,
                     SSO_ID(SSO_Kind("cnst"), l.index, l.name.c_str()), 0);
        }
}

void Scene::BuildMilkyWay() {
    const SkyData& d = m_res->data;
    const double cx = m_proj.CentreX(), cy = m_proj.CentreY(), far = 4.0 * m_proj.HalfDiagonal();
    // The outline is a faint, soft area: projected without refraction (under 0.6°, and
    // only at the horizon, where the ground covers it), straight from J2000.
    MilkyWayKey key;
    key.data = &d;
    key.polygons = d.milkyWay.data();
    key.count = d.milkyWay.size();
    MatMul(m_dateToCam, m_eph->D, key.J2000ToCam);
    key.width = m_in.width;
    key.height = m_in.height;
    key.zoom = m_proj.zoom;
    if (key == m_milkyWayKey) {
        m_milkyWay.swap(m_milkyWayKept);
        return;
    }
    m_milkyWayKey = key;
    const double* J2000ToCam = key.J2000ToCam;
    auto outline = [&](const double* j2000, double& x, double& y) {
        double cam[3];
        Mul(J2000ToCam, j2000, cam);
        return m_proj.Project(cam, x, y);
    };
    // The point behind the viewer (it projects to infinity) and the galactic pole on its
    // side of the sky: the outline stays within 25° of the galactic equator, so the pole
    // is outside every polygon.
    double back[3];
    const double backCam[3] = {0, 0, -1};
    MulT(J2000ToCam, backCam, back);
    double pole[3];
    Spherical(192.85948 * kDeg, 27.12825 * kDeg, pole);
    if (Dot(pole, back) < 0)
        for (double& v : pole)
            v = -v;
    // The back-to-pole arc's circle, the same for every edge tested against it.
    double backPole[3];
    Cross(back, pole, backPole);
    for (std::size_t k = 0; k < d.milkyWay.size();) {
        // One polygon: its outer ring and the holes that follow it.
        std::size_t end = k + 1;
        while (end < d.milkyWay.size() && d.milkyWay[end].hole)
            ++end;
        // A polygon whose cap lies apart from the picture's (the corner angle round the view
        // centre) fills no pixel of it, whether filled as itself or, holding the point behind
        // the viewer, as everything less its complement. Its straight edges on the screen
        // stray from the arcs between its points by far less than the margin.
        const MilkyWayPolygon& outer = d.milkyWay[k];
        const double margin = 2 * outer.longestEdge + kDeg, reach = outer.capRadius + margin + m_proj.cornerAngle;
        if (outer.capRadius + margin < M_PI / 2 && reach < M_PI &&
            Dot(outer.capCentre.data(), m_centreJ2000) < std::cos(reach)) {
            k = end;
            continue;
        }
        SceneMilkyWay mw{d.milkyWay[k].level, {}};
        bool visible = false;
        // Even-odd filling of the projected rings gives the polygon's area only when the
        // point behind the viewer lies outside it; inside it (a view across the Milky Way
        // has its band behind too) it gives the complement, so a ring round everything
        // turns it back. Inside: the arc from that point to the pole crosses the rings an
        // odd number of times. Two great-circle arcs (each under half a turn) cross when each
        // arc's ends lie on both sides of the other's circle and both arcs hold the same one
        // of the two points where the circles meet; an end on the other circle counts on its
        // positive side. Each point's side of the back-to-pole circle is taken once.
        int crossings = 0;
        for (std::size_t r = k; r < end; ++r) {
            const auto& pts = d.milkyWay[r].points;
            if (pts.empty())
                continue;
            bool firstSide = Dot(backPole, pts[0].data()) >= 0, side = firstSide;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const std::size_t j = (i + 1) % pts.size();
                const bool nextSide = j == 0 ? firstSide : Dot(backPole, pts[j].data()) >= 0;
                if (side != nextSide) {
                    const double* a = pts[i].data();
                    const double* b = pts[j].data();
                    double n2[3], t[3];
                    Cross(a, b, n2);
                    if ((Dot(n2, back) >= 0) != (Dot(n2, pole) >= 0)) {
                        Cross(backPole, n2, t);
                        const double ab[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
                        const double pq[3] = {back[0] + pole[0], back[1] + pole[1], back[2] + pole[2]};
                        crossings += (Dot(t, ab) >= 0) == (Dot(t, pq) >= 0);
                    }
                }
                side = nextSide;
            }
        }
        if (crossings % 2 == 1) {
            const float e = static_cast<float>(2 * far);
            const float fx = static_cast<float>(cx), fy = static_cast<float>(cy);
            mw.rings.push_back({{fx - e, fy - e}, {fx + e, fy - e}, {fx + e, fy + e}, {fx - e, fy + e}});
            visible = true;
        }
        for (std::size_t r = k; r < end; ++r) {
            std::vector<ScenePoint> ring;
            ring.reserve(d.milkyWay[r].points.size());
            float minx = 1e30f, miny = 1e30f, maxx = -1e30f, maxy = -1e30f;
            double lastAngle = 0;
            bool lastFar = false;
            for (const auto& p : d.milkyWay[r].points) {
                double x, y;
                if (!outline(p.data(), x, y)) {
                    x = cx;
                    y = cy + far;
                }
                // Far points (towards the back of the sphere) pulled in along their ray.
                const bool isFar = !LengthBelow(x - cx, y - cy, far);
                if (isFar) {
                    const double dist = std::hypot(x - cx, y - cy);
                    x = cx + (x - cx) * far / dist;
                    y = cy + (y - cy) * far / dist;
                    // Two neighbours near the point behind the viewer may lie far apart round
                    // the centre: the outline passes round outside the picture there (the short
                    // way, as an edge of a few degrees seen from that point turns by less than
                    // half a turn), never straight across it.
                    const double angle = std::atan2(y - cy, x - cx);
                    if (lastFar) {
                        const double turn = std::remainder(angle - lastAngle, 2 * M_PI);
                        const int steps = static_cast<int>(std::fabs(turn) / (20 * kDeg));
                        for (int s = 1; s <= steps; ++s) {
                            const double a = lastAngle + turn * s / (steps + 1);
                            ring.push_back({static_cast<float>(cx + far * std::cos(a)), static_cast<float>(cy + far * std::sin(a))});
                        }
                    }
                    lastAngle = angle;
                }
                lastFar = isFar;
                ring.push_back({static_cast<float>(x), static_cast<float>(y)});
                minx = std::min(minx, static_cast<float>(x));
                maxx = std::max(maxx, static_cast<float>(x));
                miny = std::min(miny, static_cast<float>(y));
                maxy = std::max(maxy, static_cast<float>(y));
            }
            visible = visible || (maxx >= 0 && minx <= m_in.width && maxy >= 0 && miny <= m_in.height);
            // A run of points beyond one edge of the picture (a half-plane off it) is kept as
            // its two ends: the loop of the run and the straight edge that replaces it lies in
            // that half-plane, so every line through the picture crosses it an even number of
            // times and no pixel of the even-odd fill changes.
            const float margin = 16, right = static_cast<float>(m_in.width) + margin,
                        bottom = static_cast<float>(m_in.height) + margin;
            auto beyond = [&](const ScenePoint& q) {
                return q.x < -margin ? 1 : q.x > right ? 2 : q.y < -margin ? 3 : q.y > bottom ? 4 : 0;
            };
            std::size_t out = 0;
            for (std::size_t i = 0; i < ring.size();) {
                const int side = beyond(ring[i]);
                std::size_t j = i + 1;
                if (side != 0)
                    while (j < ring.size() && beyond(ring[j]) == side)
                        ++j;
                ring[out++] = ring[i];
                if (j - i >= 2)
                    ring[out++] = ring[j - 1];
                i = j;
            }
            ring.resize(out);
            mw.rings.push_back(std::move(ring));
        }
        if (visible)
            m_milkyWay.push_back(std::move(mw));
        k = end;
    }
}

void Scene::BuildMilkyWayAndDeepSky() {
    const SceneOptions& o = m_in.options;
    const SkyData& d = m_res->data;
    auto screen = [&](const double* j2000, double& x, double& y) {
        double date[3];
        Mul(m_eph->D, j2000, date);
        return ProjectDate(date, x, y);
    };
    if (o.milkyWay)
        BuildMilkyWay();
    // Deep-sky objects, brightest first, to a limit that grows with the zoom.
    const double limit = std::min({16.0, o.deepSkyLimit + 2.5 * std::log10(std::max(1.0, m_proj.zoom)), m_limit + 1.0});
    const double cosReach = std::cos(std::min(M_PI, m_proj.cornerAngle + 2 * kDeg));
    const double pxPerArcmin = m_proj.scale * kDeg / 60.0;
    // Symbols already placed, on a grid of 24-pixel cells: a small symbol whose place a
    // brighter one has taken is left out, so that a wide field does not heap them (Messier
    // objects and symbols of 12 pixels or more always show).
    constexpr int kCell = 24;
    const int gridCols = m_in.width / kCell + 1, gridRows = m_in.height / kCell + 1;
    std::vector<std::vector<std::size_t>> placed(static_cast<std::size_t>(gridCols) * gridRows);
    auto cellOf = [&](double x, double y, int& c, int& r) {
        c = std::clamp(static_cast<int>(x) / kCell, 0, gridCols - 1);
        r = std::clamp(static_cast<int>(y) / kCell, 0, gridRows - 1);
    };
    auto crowded = [&](double x, double y, float extent) {
        int c0, r0;
        cellOf(x, y, c0, r0);
        for (int r = std::max(0, r0 - 1); r <= std::min(gridRows - 1, r0 + 1); ++r)
            for (int c = std::max(0, c0 - 1); c <= std::min(gridCols - 1, c0 + 1); ++c)
                for (std::size_t k : placed[static_cast<std::size_t>(r) * gridCols + c]) {
                    const SceneDeepSky& o = m_deepSky[k];
                    if (std::hypot(o.x - x, o.y - y) < std::max(4.0f, std::min(o.rx, 12.0f)) + extent)
                        return true;
                }
        return false;
    };
    for (const DeepSkyObject& obj : d.deepSky) {
        using T = DeepSkyType;
        const bool cluster = obj.type == T::OpenCluster || obj.type == T::GlobularCluster;
        const bool galaxy = IsGalaxy(obj.type);
        const bool nonOptical = obj.type == T::SupernovaRemnant;
        const bool nebula = !cluster && !galaxy && !nonOptical;
        if ((cluster && !o.clusters) || (galaxy && !o.galaxies) || (nebula && !o.nebulae) ||
            (nonOptical && !o.nonOptical))
            continue;
        const DeepSkyStyle style = o.deepSkyStyles[static_cast<std::size_t>(DeepSkySlot(obj.type))];
        if (style != DeepSkyStyle::SymbolAndName && style != DeepSkyStyle::Symbol && style != DeepSkyStyle::Dot)
            continue;
        // Shown: Messier objects; others to the magnitude limit; those of unknown magnitude
        // (dark nebulae, most remnants) when named and larger than a few pixels.
        const double size = obj.major * pxPerArcmin;
        const bool named = !obj.name.empty();
        bool shown = obj.magnitude < 99 ? obj.magnitude <= limit : named && size > 6 && m_limit > 5;
        if (nebula && obj.messier == 0 && !named)
            shown = shown && obj.magnitude <= limit - 2;  // nameless nebulae only when bright
        if (obj.messier != 0)
            shown = obj.magnitude <= m_limit + 3;
        // Dark nebulae (hundreds along the Milky Way) only when large on the screen: at a wide
        // field the few great ones, more as the field narrows.
        if (obj.type == T::DarkNebula && obj.messier == 0)
            shown = shown && size >= std::max(12.0, std::min(m_in.width, m_in.height) / 40.0);
        if (!shown)
            continue;
        if (Dot(obj.dir, m_centreJ2000) < cosReach)
            continue;
        double date[3], base[3], x, y;
        Mul(m_eph->D, obj.dir, date);
        DateToBase(date, base);
        if (m_surface && base[2] < 0)
            continue;
        if (!ProjectBase(base, x, y) || x < -size || y < -size || x > m_in.width + size || y > m_in.height + size)
            continue;
        // Screen direction of north at the object, for the orientation.
        double north[3] = {-obj.dir[2] * obj.dir[0], -obj.dir[2] * obj.dir[1], 1 - obj.dir[2] * obj.dir[2]};
        Normalise(north);
        double p2[3], x2 = x, y2 = y;
        for (int c = 0; c < 3; ++c)
            p2[c] = obj.dir[c] + 1e-4 * north[c];
        Normalise(p2);
        screen(p2, x2, y2);
        const float angle = static_cast<float>(std::atan2(y2 - y, x2 - x) + M_PI / 2);
        const float rx = static_cast<float>(0.5 * size), ry = static_cast<float>(0.5 * obj.minor * pxPerArcmin);
        const float extent = std::max(4.0f, rx);
        if (obj.messier == 0 && extent < 12 && crowded(x, y, extent))
            continue;
        int gc, gr;
        cellOf(x, y, gc, gr);
        placed[static_cast<std::size_t>(gr) * gridCols + gc].push_back(m_deepSky.size());
        m_deepSky.push_back({&obj, static_cast<float>(x), static_cast<float>(y), rx, ry, angle, style == DeepSkyStyle::Dot});
        if (style == DeepSkyStyle::SymbolAndName && (obj.messier || (!obj.name.empty() && obj.magnitude < limit - 1))) {
            std::string text = obj.messier ? "M" + std::to_string(obj.messier) : obj.designation;
            if (!obj.name.empty() && m_proj.zoom >= 2)
                text += " " + obj.name;
            std::uint32_t kind = cluster ? SSO_Kind("clst") : galaxy ? SSO_Kind("gala") : nonOptical ? SSO_Kind("dsnv")
                                                                                                    : SSO_Kind("nebu");
            AddLabel(LabelKind::DeepSky, text, static_cast<float>(x), static_cast<float>(y), std::max(rx, 4.0f) + 2, 50,
                     SSO_ID(kind, obj.messier, obj.designation.c_str()), obj.magnitude);
        }
    }
}

void Scene::BuildStars() {
    const SceneOptions& o = m_in.options;
    const StarCatalog& cat = m_res->stars;
    const double cone = m_proj.cornerAngle + 1.0 * kDeg;
    const std::int16_t limit = static_cast<std::int16_t>(std::lround(m_limit * 100));
    for (const StarZone& z : cat.Zones()) {
        if (z.count == 0)
            continue;
        const double cosAng = Dot(z.centre, m_centreJ2000);
        if (std::acos(std::clamp(cosAng, -1.0, 1.0)) > cone + z.radius)
            continue;
        for (std::uint32_t k = z.first; k < z.first + z.count; ++k) {
            const StarRecord& s = cat.Stars()[k];
            if (s.vmag > limit)
                break;  // the zone is sorted by magnitude
            double date[3], base[3], x, y;
            StarToDate(s, date);
            DateToBase(date, base);
            if (m_surface && base[2] < -0.01)
                continue;
            if (!ProjectBase(base, x, y))
                continue;
            const double m = s.Magnitude();
            const float r = static_cast<float>(std::clamp(0.55 * std::pow(10.0, 0.2 * (m_limit - m)), 0.6, 12.0));
            if (x < -r || y < -r || x > m_in.width + r || y > m_in.height + r)
                continue;
            if (m_surface) {
                // Below the drawn horizon: culled.
                double cam[3];
                BaseToCamera(base, cam);
                double n[3], zen[3] = {0, 0, 1};
                Mul(m_baseToCam, zen, n);
                if (Dot(cam, n) < 0)
                    continue;
            }
            m_stars.push_back({static_cast<float>(x), static_cast<float>(y), r, static_cast<float>(m), s.bv, s.flags,
                               s.hip, s.variableClass});
            const StarName* name = m_res->data.FindStarName(s.hip);
            SSO_ID id(SSO_Kind("star"), static_cast<std::int32_t>(s.hip), name ? name->Label().c_str() : "");
            if (r >= 1.0f || m <= 6.0)
                m_pick.push_back({id, static_cast<float>(x), static_cast<float>(y), r, static_cast<float>(m), false});
            if (o.starNames && name && m <= o.nameLimit + 2.5 * std::log10(std::max(1.0, m_proj.zoom)))
                AddLabel(LabelKind::Star, name->Label(), static_cast<float>(x), static_cast<float>(y), r + 2,
                         20 + static_cast<int>(m * 2), id, static_cast<float>(m));
        }
    }
}

void Scene::BuildBodies() {
    const SceneOptions& o = m_in.options;
    const SceneEphemeris::Body* sun = m_eph->Find(SSO_Kind("plnt"), 10);
    double zen[3] = {0, 0, 1}, n[3];
    Mul(m_baseToCam, zen, n);
    for (const SceneEphemeris::Body& b : m_eph->Bodies()) {
        const bool isSun = b.id.kind == SSO_Kind("plnt") && b.id.number == 10;
        const bool isMoon = b.id.kind == SSO_Kind("moon");
        const bool isUser = IsUserObjectKind(b.id.kind);
        if ((isSun && !o.sun) || (!isSun && !isMoon && !isUser && !o.planets) || (isMoon && !o.moons) ||
            (isUser && !o.userObjects))
            continue;
        const BodyStyle& style = o.BodyStyleOf(b.id.kind, b.id.number);
        if (!style.shown)
            continue;
        if (isMoon && b.id.number != 301 && b.magnitude > m_limit + 1)
            continue;
        // In a bright sky only the planets brighter than its limit show.
        if (!isSun && b.id.number != 301 && m_limit < 5.0 && b.magnitude > m_limit + 1)
            continue;
        double base[3], cam[3], x, y;
        DateToBase(b.date, base);
        BaseToCamera(base, cam);
        if (!m_proj.Project(cam, x, y))
            continue;
        // Disc radius: angular radius times the local scale of the projection.
        const double angular = b.distance > 0 ? std::asin(std::min(1.0, b.radiusKm / (b.distance * kKmPerAu))) : 0;
        const double theta = std::acos(std::clamp(cam[2], -1.0, 1.0));
        const double scale = m_proj.scale / std::pow(std::cos(theta / 2), 2);
        double r = angular * scale;
        if (r > 4 * m_proj.HalfDiagonal())
            r = 4 * m_proj.HalfDiagonal();
        // The Sun and the Moon stay discs, their phase seen, at the widest fields; a body
        // drawn as a dot has no disc; a symbol is a ring of at least 5 pixels.
        if (style.style == 1 && (isSun || (isMoon && b.id.number == 301)))
            r = std::max(r, 3.0);
        if (style.style == 0)
            r = 0;
        const double dotR = std::clamp(0.55 * std::pow(10.0, 0.2 * (m_limit - b.magnitude)), 1.0, 8.0);
        double drawnR = r < 1.5 ? dotR : r;
        if (style.style != 0 && style.style != 1)
            drawnR = std::max(drawnR, 5.0);
        if (x < -drawnR || y < -drawnR || x > m_in.width + drawnR || y > m_in.height + drawnR)
            continue;
        if (m_surface && Dot(cam, n) < -std::sin(angular))
            continue;  // below the horizon
        double sunAngle = 0;
        if (sun && !isSun) {
            double t[3];
            const double d = Dot(sun->date, b.date);
            for (int k = 0; k < 3; ++k)
                t[k] = sun->date[k] - d * b.date[k];
            Normalise(t);
            double p[3], x2, y2;
            for (int k = 0; k < 3; ++k)
                p[k] = b.date[k] + 1e-5 * t[k];
            Normalise(p);
            if (ProjectDate(p, x2, y2))
                sunAngle = std::atan2(y2 - y, x2 - x);
        }
        if (isMoon && b.id.number != 301) {
            // A planet's moon only once it stands clear of its planet's disc. The planet is
            // projected here: bodies go far to near, so a moon behind its planet comes first.
            const SceneEphemeris::Body* planet = m_eph->Find(SSO_Kind("plnt"), b.id.number / 100);
            double pb[3], pc[3], px, py;
            if (planet != nullptr) {
                DateToBase(planet->date, pb);
                BaseToCamera(pb, pc);
                if (m_proj.Project(pc, px, py)) {
                    const double pa = planet->distance > 0 ? std::asin(std::min(1.0, planet->radiusKm / (planet->distance * kKmPerAu))) : 0;
                    const double pt = std::acos(std::clamp(pc[2], -1.0, 1.0));
                    const double pr = pa * m_proj.scale / std::pow(std::cos(pt / 2), 2);
                    if (std::hypot(px - x, py - y) <= std::max(1.5, pr) + 4.0)
                        continue;
                }
            }
        }
        SceneBody sb{b.id, static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), b.magnitude,
                     b.phase, sunAngle, BodyColour(b.id.kind, b.id.number), isSun, style.style};
        if (m_background.skyColour)
            sb.skyRgb = SkyColour(std::asin(std::clamp(base[2], -1.0, 1.0)), m_eph->sunAltitude,
                                  -std::atan2(base[1], base[0]) - m_eph->sunAzimuth);
        m_bodies.push_back(sb);
        m_pick.push_back({b.id, sb.x, sb.y, static_cast<float>(drawnR), b.magnitude, true});
        if (style.named)
            AddLabel(LabelKind::Body, b.id.name, sb.x, sb.y, static_cast<float>(drawnR) + 3,
                     isSun ? 0 : (b.id.number == 301 ? 1 : (isMoon || isUser ? 4 : 2)), b.id, b.magnitude);
    }
}

void Scene::BuildMarks() {
    const SceneOptions& o = m_in.options;
    auto locate = [&](const SSO_ID& id, Mark& mark) {
        if (id.kind == kNoKind)
            return;
        for (const SceneBody& b : m_bodies)
            if (b.id.kind == id.kind && b.id.number == id.number) {
                mark = {true, b.x, b.y, std::max(8.0f, b.radius + 6)};
                return;
            }
        for (const SceneStar& s : m_stars)
            if (id.kind == SSO_Kind("star") && s.hip == static_cast<std::uint32_t>(id.number)) {
                mark = {true, s.x, s.y, std::max(8.0f, s.radius + 5)};
                return;
            }
    };
    locate(m_in.target, m_targetMark);
    locate(m_in.selection, m_selectionMark);
    if (o.fieldCircles) {
        static const struct {
            double deg;
            const char* text;
        } kCircles[] = {{0.5, "0.5\xC2\xB0"}, {1, "1\xC2\xB0"}, {2, "2\xC2\xB0"}, {5, "5\xC2\xB0"}, {10, "10\xC2\xB0"}, {30, "30\xC2\xB0"}};
        for (const auto& c : kCircles) {
            const double r = 2 * m_proj.scale * std::tan(c.deg * kDeg / 4);
            if (2 * r >= 0.1 * m_in.height && 2 * r <= 0.9 * m_in.height)
                m_fieldCircles.push_back({static_cast<float>(r), c.text});
        }
    }
    if (o.statusText) {
        short y = 0, mo = 0, d = 0, hh = 0, mm = 0;
        double dayFraction = 0, ss = 0;
        const double shift = m_in.timeMode != 0 ? m_in.zoneHours / 24.0 : 0.0;
        JD(m_in.utDay, m_in.utFraction + shift, &y, &mo, &d, &dayFraction, &hh, &mm, &ss);
        const int secs = static_cast<int>(std::lround(dayFraction * 86400.0)) % 86400;
        char b[160];
        std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d %s", y, mo, d, secs / 3600, secs / 60 % 60,
                      secs % 60, m_in.timeMode != 0 ? "local" : "UT");
        m_status.push_back(b);
        if (!m_in.placeName.empty())
            m_status.push_back(m_in.placeName);
        double ra, dec, az, alt;
        PointerDirection(m_proj.CentreX(), m_proj.CentreY(), ra, dec, az, alt);
        if (m_surface)
            std::snprintf(b, sizeof b, "Centre: Az %s Alt %s", AngleText(az / kDeg, false).c_str(),
                          AngleText(alt / kDeg, false).c_str());
        else
            std::snprintf(b, sizeof b, "Centre: RA %s Dec %s", AngleText(ra / kDeg, true).c_str(),
                          AngleText(dec / kDeg, false).c_str());
        m_status.push_back(b);
        std::snprintf(b, sizeof b, "Field %s   Limit %.1f mag",
                      AngleText(2 * m_proj.FieldAcross(0.5 * m_in.width) / kDeg / 2, false).c_str(), m_limit);
        m_status.push_back(b);
    }
}

// ---- Labels and picking ----

void Scene::PlaceLabels(const std::function<void(const std::string&, float&, float&)>& measure,
                        const std::function<float(const SceneLabel&)>& gap) {
    constexpr int kCell = 8;
    const int cols = m_in.width / kCell + 1, rows = m_in.height / kCell + 1;
    std::vector<std::uint8_t> used(static_cast<std::size_t>(cols) * rows, 0);
    auto cells = [&](float l, float t, float w, float h, bool mark) {
        const int c0 = std::max(0, static_cast<int>(l) / kCell), c1 = std::min(cols - 1, static_cast<int>(l + w) / kCell);
        const int r0 = std::max(0, static_cast<int>(t) / kCell), r1 = std::min(rows - 1, static_cast<int>(t + h) / kCell);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                auto& u = used[static_cast<std::size_t>(r) * cols + c];
                if (mark)
                    u = 1;
                else if (u)
                    return false;
            }
        return true;
    };
    // The status text's corner is kept free.
    if (!m_status.empty()) {
        float bw = 0, bh = 0;
        for (const std::string& line : m_status) {
            float tw = 0, th = 0;
            measure(line, tw, th);
            bw = std::max(bw, tw);
            bh += th * 1.2f;
        }
        cells(0, 0, bw + 14, bh + 8, true);
    }
    std::vector<std::size_t> order(m_labels.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        order[k] = k;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return m_labels[a].priority < m_labels[b].priority; });
    for (std::size_t k : order) {
        SceneLabel& l = m_labels[k];
        float w = 0, h = 0;
        measure(l.text, w, h);
        const float g = gap ? gap(l) : l.gap;
        // Candidate boxes: right, upper right, lower right, left, above, below; centred
        // (constellation names, gap < 0).
        std::vector<std::pair<float, float>> at;
        if (g < 0)
            at = {{l.x - w / 2, l.y - h / 2}, {l.x - w / 2, l.y + 4}, {l.x - w / 2, l.y - h - 4}};
        else
            at = {{l.x + g, l.y - h / 2}, {l.x + g * 0.7f, l.y - g * 0.7f - h}, {l.x + g * 0.7f, l.y + g * 0.7f},
                  {l.x - g - w, l.y - h / 2}, {l.x - w / 2, l.y - g - h}, {l.x - w / 2, l.y + g}};
        for (const auto& [bx, by] : at) {
            if (bx < 0 || by < 0 || bx + w > m_in.width || by + h > m_in.height)
                continue;
            if (!cells(bx, by, w, h, false))
                continue;
            cells(bx, by, w, h, true);
            l.bx = bx;
            l.by = by;
            l.bw = w;
            l.bh = h;
            l.placed = true;
            if (l.id.kind != kNoKind)
                m_pick.push_back({l.id, bx + w / 2, by + h / 2, std::max(w, h) / 2, l.magnitude,
                                  l.kind == LabelKind::Body});
            break;
        }
    }
}

std::vector<PickEntry> Scene::Pick(double x, double y) const {
    std::vector<std::pair<double, const PickEntry*>> hits;
    for (const PickEntry& e : m_pick) {
        const double d = std::hypot(e.x - x, e.y - y);
        if (d <= std::max(e.radius + 3.0, 5.0))
            hits.push_back({d, &e});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) {
        if (a.second->body != b.second->body)
            return a.second->body;
        if (a.first != b.first)
            return a.first < b.first;
        return a.second->magnitude < b.second->magnitude;
    });
    std::vector<PickEntry> out;
    for (const auto& h : hits) {
        bool seen = false;
        for (const auto& o : out)
            seen = seen || (o.id.kind == h.second->id.kind && o.id.number == h.second->id.number &&
                            o.id.name == h.second->id.name);
        if (!seen)
            out.push_back(*h.second);
        if (out.size() == 30)
            break;
    }
    return out;
}

}  // namespace QvDoc
