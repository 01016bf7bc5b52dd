// QvDoc::Scene: culling and projection of one sky picture: the sky data it is built from,
// the frames (date, base, camera) and refraction, projecting a direction to the client
// area, the pointer's directions, building a scene layer by layer (the layers are in
// SceneStars.cpp, SceneDeepSky.cpp, SceneSolarSystem.cpp and SceneGrids.cpp), the sky's
// colour and ground, the clipping of paths to the picture and the pick list's hit test.
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "EarthObserver.h"
#include "SceneMath.h"
#include "ephemix.h"
#include "mathvoro.h"

namespace QvDoc {

using namespace SceneMath;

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
    const double hd = h / kRadiansPerDegree;
    const double use = std::max(hd, -1.0);
    double r = 1.02 / std::tan((use + 10.3 / (use + 5.11)) * kRadiansPerDegree) / 60.0;
    if (hd < -1.0)
        r *= std::max(0.0, (hd + 3.0) / 2.0);
    return std::max(0.0, r) * kRadiansPerDegree;
}

void Scene::DateToBase(const double* date, double* base) const { MV3prod(m_dateToBase, date, base); }

// Refract runs for every point of every line drawn in the horizon frame, so it takes one
// arcsine per point and no other transcendental function:
//   Saemundsson's tan(h + d), d = 10.3°/(h + 5.11), comes from the addition formula, with
//   tan h = sin h / cos h and tan d (d ≤ 2.6°) from its series;
//   the raised direction is the old one turned towards the zenith by R, with sin R and
//   cos R from their series (R < 0.7°).
// Both series stop where the next term is below 1e-19, so the result is Refraction's to
// rounding. Below −1° (where Refraction fades) and above 89° (where tan h grows without
// bound), Refraction itself is taken.
void Scene::Refract(const double* horizon, double* apparent) {
    const double z = std::clamp(horizon[2], -1.0, 1.0);
    if (z < -0.06) {
        std::memcpy(apparent, horizon, 3 * sizeof(double));
        return;
    }
    // sin h and cos h from the vector's own parts: the horizontal part settles cos h near the
    // zenith, where sqrt(1 − sin²h) would lose digits.
    const double rxy = std::sqrt(horizon[0] * horizon[0] + horizon[1] * horizon[1]);
    const double norm = std::sqrt(rxy * rxy + horizon[2] * horizon[2]);
    const double sn = horizon[2] / norm, c = rxy / norm;
    const double alt = std::asin(z), hd = alt / kRadiansPerDegree;
    double r;
    if (hd >= -1.0 && hd <= 89.0) {
        const double d = 10.3 / (hd + 5.11) * kRadiansPerDegree, d2 = d * d;
        const double td =
            d * (1 + d2 * (1.0 / 3 + d2 * (2.0 / 15 + d2 * (17.0 / 315 + d2 * (62.0 / 2835 + d2 * (1382.0 / 155925))))));
        const double th = sn / c;
        r = std::max(0.0, 1.02 / 60.0 * (1 - th * td) / (th + td)) * kRadiansPerDegree;
    } else {
        r = Refraction(alt);
    }
    if (alt + r >= kHalfPi || rxy <= 1e-12) {
        AtAltitude(horizon, std::min(alt + r, kHalfPi), apparent);
        return;
    }
    const double r2 = r * r;
    const double sr = r * (1 - r2 / 6 * (1 - r2 / 20 * (1 - r2 / 42)));
    const double cr = 1 - r2 / 2 * (1 - r2 / 12 * (1 - r2 / 30 * (1 - r2 / 56)));
    const double k = (c * cr - sn * sr) / rxy;  // cos(h + R), per unit of the old horizontal part
    apparent[0] = horizon[0] * k;
    apparent[1] = horizon[1] * k;
    apparent[2] = sn * cr + c * sr;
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
        MV3prod(m_baseToCam, base, cam);
        return;
    }
    double b[3];
    Refract(base, b);
    MV3prod(m_baseToCam, b, cam);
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
    V3Mprod(local, m_H, date);
    return ProjectDate(date, x, y);
}

void Scene::PointerDirection(double x, double y, double& ra, double& dec, double& az, double& alt) const {
    double cam[3], base[3], date[3];
    m_proj.Unproject(x, y, cam);
    V3Mprod(cam, m_baseToCam, base);
    V3Mprod(base, m_dateToBase, date);
    ra = std::fmod(std::atan2(date[1], date[0]) + kTwoPi, kTwoPi);
    dec = std::asin(std::clamp(date[2], -1.0, 1.0));
    double local[3];
    MV3prod(m_H, date, local);
    az = std::fmod(-std::atan2(local[1], local[0]) + kTwoPi, kTwoPi);
    alt = std::asin(std::clamp(local[2], -1.0, 1.0));
}

double Scene::AngleBetween(double x0, double y0, double x1, double y1) const {
    double a[3], b[3];
    m_proj.Unproject(x0, y0, a);
    m_proj.Unproject(x1, y1, b);
    double c[3];
    Vprod(a, b, c);
    return std::atan2(std::sqrt(SV3prod(c, c)), SV3prod(a, b));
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
    double fraction = input.utFraction + ET_UT::Get(input.utDay, input.utFraction) / kSecondsPerDay;
    const double whole = std::floor(fraction);
    day += static_cast<long>(whole);
    fraction -= whole;

    OBSERVER obs = input.observer;
    if (input.onEarthSurface) {
        obs = Facetra::EarthObserverAs<OBSERVER>(input.longitude, input.latitude, input.elevation / 1000.0 / kKilometresPerAU);
    }
    m_ttDay = day;
    m_ttFraction = fraction;
    ephemeris.Update(day, fraction, obs, input.onEarthSurface, input.onEarthSurface || input.onOtherSurface);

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
        ProductWithTranspose(input.frameMatrix, ephemeris.D, F);
    } else if (frame == kFrameHorizon) {
        std::memcpy(F, ephemeris.H, sizeof F);
    } else if (frame == kFrameEcliptic) {
        CameraMath::EclipticMatrix(day, fraction, F);
    } else if (frame == kFrameGalactic) {
        double G[9];
        ephemeris.Orbitane().GetMtrx_Eq2K_GalCur(G);
        ProductWithTranspose(G, ephemeris.D, F);
    }
    double V[9];
    CameraMath::ViewMatrix(frame, input.viewLon, input.viewLat, input.roll, V);
    M3prod(V, F, m_dateToCam);
    m_surface = input.onEarthSurface || input.onOtherSurface;
    if (input.onEarthSurface)
        std::memcpy(m_H, ephemeris.H, sizeof m_H);
    else if (input.onOtherSurface)
        ProductWithTranspose(input.horizonMatrix, ephemeris.D, m_H);
    else
        Identity(m_H);
    m_horizonBase = m_surface;
    m_refract = input.onEarthSurface && input.options.atmosphere;
    if (m_horizonBase)
        std::memcpy(m_dateToBase, m_H, sizeof m_dateToBase);
    else
        Identity(m_dateToBase);
    ProductWithTranspose(m_dateToCam, m_dateToBase, m_baseToCam);
    for (int k = 0; k < 3; ++k)
        m_aberration[k] = ephemeris.velocity[k] / kLightAuPerDay;
    double camCentre[3] = {0, 0, 1}, dateCentre[3];
    V3Mprod(camCentre, m_dateToCam, dateCentre);
    V3Mprod(dateCentre, ephemeris.D, m_centreJ2000);

    // Limiting magnitude.
    const SceneOptions& o = input.options;
    m_limit = std::min({o.faintMagnitude, 6.0 + 2.2 * std::log10(m_proj.zoom), 8.0});
    if (input.onEarthSurface && o.atmosphere) {
        const double h = ephemeris.sunAltitude / kRadiansPerDegree;
        static const double kAlt[] = {0, -6, -12, -18}, kMag[] = {-1.0, 2.0, 4.0, 5.5};
        double skyLimitMagnitude = 99;  // the faintest magnitude the sky's brightness lets through
        if (h >= 0)
            skyLimitMagnitude = -1.0;
        else if (h > -18)
            for (int k = 0; k < 3; ++k)
                if (h <= kAlt[k] && h >= kAlt[k + 1])
                    skyLimitMagnitude = kMag[k] + (kMag[k + 1] - kMag[k]) * (kAlt[k] - h) / (kAlt[k] - kAlt[k + 1]);
        m_limit = std::min(m_limit, skyLimitMagnitude);
    }
    if (o.draft)
        m_limit -= 1.0;

    // The Milky Way's kept outline serves only the build that follows one that drew it: a build
    // without the layer drops it, so the layer turned on again is projected at once.
    if (!ephemeris.ok || !o.milkyWay)
        m_milkyWayKey = MilkyWayKey();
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

Scene::SkyModel Scene::SkyModelAt(double sunAltitude) {
    // Zenith and horizon colours at Sun altitudes 10°, 0°, −6°, −12°, −18° (day, sunset, end
    // of civil, nautical and astronomical twilight), interpolated between them.
    static const double kH[] = {10, 0, -6, -12, -18};
    static const std::uint32_t kZenith[] = {0x1E5AD2, 0x2D55AA, 0x14235A, 0x060A23, 0x000000};
    static const std::uint32_t kHorizon[] = {0x96C3F0, 0xB4AAA0, 0x463C50, 0x0F122D, 0x000000};
    SkyModel m;
    const double h = sunAltitude / kRadiansPerDegree;
    if (h <= kH[4])
        return m;
    m.dark = false;
    if (h >= kH[0]) {
        m.zenith = kZenith[0];
        m.horizon = kHorizon[0];
    } else {
        int k = 0;
        while (h < kH[k + 1])
            ++k;
        const double t = (kH[k] - h) / (kH[k] - kH[k + 1]);
        m.zenith = Mix(kZenith[k], kZenith[k + 1], t);
        m.horizon = Mix(kHorizon[k], kHorizon[k + 1], t);
    }
    // The warm band of twilight towards the Sun's azimuth (strongest at sunset, gone at −9°
    // and above 4°).
    m.twilight = h < 4 && h > -9;
    if (m.twilight)
        m.band = h > -1 ? (4 - h) / 5 : (h + 9) / 8;
    return m;
}

std::uint32_t Scene::SkyColourAt(const SkyModel& m, double sinAltitude, double cosAzimuthFromSun) {
    if (m.dark)
        return 0;
    // From the zenith's colour to the horizon's as (1 − sin a)^2.5, a the altitude (0 below
    // the horizon).
    const double s = std::clamp(sinAltitude, 0.0, 1.0), t = 1.0 - s;
    std::uint32_t c = Mix(m.zenith, m.horizon, t * t * std::sqrt(t));
    // Above 53° the band's weight is below 3e-9, under a millionth of a colour step: no
    // channel can change, so it is not worked out there.
    if (m.twilight && s < 0.8) {
        const double toward = 0.5 * (1 + cosAzimuthFromSun);
        // A weight that moves no channel by half a step leaves the colour as it is: with
        // asin(s) ≥ s and e^x ≥ 1 + x + x²/2 + x³/6 + x⁴/24, the weight is known to be that
        // small without the arc sine and the exponential (high up, or away from the Sun).
        const double x = (s / (12 * kRadiansPerDegree)) * (s / (12 * kRadiansPerDegree));
        const double most = 0.75 * m.band * (toward * toward) / (1 + x * (1 + x * (0.5 + x * (1.0 / 6 + x / 24))));
        if (255 * most >= 0.49) {
            const double q = std::asin(s) / (12 * kRadiansPerDegree);
            c = Mix(c, 0xF08C3C, 0.75 * m.band * (toward * toward) * std::exp(-(q * q)));
        }
    }
    // The sky is never a neutral grey: a tie of the three channels (rounding in deep
    // twilight) leans to blue.
    const std::uint32_t r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    if (b != 0 && r == g && g == b)
        c = b < 255 ? c + 1 : c - 0x010000;
    return c;
}

std::uint32_t Scene::SkyColour(double altitude, double sunAltitude, double azimuthFromSun) {
    return SkyColourAt(SkyModelAt(sunAltitude), std::sin(altitude), std::cos(azimuthFromSun));
}

std::uint32_t Scene::ZenithColour() const {
    if (!m_background.skyColour)
        return 0;
    return SkyColour(kHalfPi, m_eph->sunAltitude, 0);
}

namespace {

// The widest spacing of the sky's colour nodes that a narrow field is given (radians): 0.08°,
// not reached by the 8-pixel grid of a field of 10° or more across 1920 pixels.
constexpr double kSkyNodeSpacing = 0.08 * kRadiansPerDegree;

}  // namespace

void Scene::BuildBackground() {
    SceneBackground& bg = m_background;
    const bool surface = m_surface;
    bg.skyColour = surface && m_in.options.atmosphere && m_eph->sunAltitude > -18 * kRadiansPerDegree;
    if (bg.skyColour) {
        // Nodes every 8 pixels, or where 8 pixels span less than half of kSkyNodeSpacing at
        // the centre (where a pixel spans the most sky: 1/scale radians), every whole multiple
        // of 8 pixels that spans at most that: between such nodes the colour moves by far less
        // than a level, and in a narrow field the count of nodes falls with the field instead
        // of staying that of the picture's size.
        const int spread = static_cast<int>(kSkyNodeSpacing * m_proj.scale / bg.gridStep);
        bg.gridStep *= std::max(1, spread);
        bg.cols = (m_in.width + bg.gridStep - 1) / bg.gridStep + 1;
        bg.rows = (m_in.height + bg.gridStep - 1) / bg.gridStep + 1;
        bg.colours.resize(static_cast<std::size_t>(bg.cols) * bg.rows);
        // Azimuths run from north through east, the base frame's y axis to the west: a node
        // at base direction (x, y) lies at azimuth −atan2(y, x), and its azimuth from the Sun's
        // A has the cosine cos(atan2(y, x) + A) = (x·cos A − y·sin A) / √(x² + y²).
        const SkyModel model = SkyModelAt(m_eph->sunAltitude);
        const double cs = std::cos(m_eph->sunAzimuth), ss = std::sin(m_eph->sunAzimuth);
        for (int r = 0; r < bg.rows; ++r)
            for (int c = 0; c < bg.cols; ++c) {
                double cam[3], base[3];
                m_proj.Unproject(c * bg.gridStep, r * bg.gridStep, cam);
                V3Mprod(cam, m_baseToCam, base);
                const double rxy = std::sqrt(base[0] * base[0] + base[1] * base[1]);
                const double cosFromSun = rxy > 0 ? (base[0] * cs - base[1] * ss) / rxy : cs;
                bg.colours[static_cast<std::size_t>(r) * bg.cols + c] = SkyColourAt(model, base[2], cosFromSun);
            }
    }
    if (!surface)
        return;
    // The horizon is the great circle of the zenith n (camera frame): its stereographic image
    // is the circle of centre 2k(nx, ny)/nz and radius 2k/|nz| (a line through the centre
    // when nz = 0); the ground is where n·c < 0.
    bg.ground = true;
    double zen[3] = {0, 0, 1}, n[3];
    MV3prod(m_baseToCam, zen, n);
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
    const double h = m_eph->sunAltitude / kRadiansPerDegree;
    const double light = m_in.options.atmosphere ? std::clamp((h + 12.0) / 12.0, 0.0, 1.0) : 0.0;
    bg.groundRgb = Mix(0x0C100A, 0x2E4424, light);
    if (m_in.onOtherSurface)
        bg.groundRgb = 0x1E1510;  // bare ground in the dark: no atmosphere lights it
}

void Scene::AddPath(LineStyle style, const std::vector<std::array<double, 3>>& date, bool closed, bool apparentBase) {
    const double w = m_in.width, h = m_in.height, far = 4.0 * m_proj.HalfDiagonal();
    SceneLine line{style, {}};
    auto flush = [&] {
        if (line.points.size() >= 2) {
            bool any = false;
            for (const auto& p : line.points)
                any = any || (p.x >= -20 && p.x <= w + 20 && p.y >= -20 && p.y <= h + 20);
            if (any) {
                // The points are handed over, not copied; the next piece starts afresh.
                m_lines.push_back(std::move(line));
                line = SceneLine{style, {}};
            }
        }
        line.points.clear();
    };
    const std::size_t n = date.size() + (closed ? 1 : 0);
    line.points.reserve(n);
    double px = 0, py = 0;
    bool have = false;
    for (std::size_t k = 0; k < n; ++k) {
        double x, y;
        bool ok;
        if (apparentBase) {
            double cam[3];
            MV3prod(m_baseToCam, date[k % date.size()].data(), cam);
            ok = m_proj.Project(cam, x, y);
        } else {
            ok = ProjectDate(date[k % date.size()].data(), x, y);
        }
        ok = ok && LengthBelow(x - m_proj.CentreX(), y - m_proj.CentreY(), far);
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
