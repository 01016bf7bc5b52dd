// QvDoc::Scene's solar system: the ephemeris state of an instant and observer (the Sun,
// Moon, planets and their moons, and the bodies the user's layers add), and the bodies
// drawn from it: discs with their phase, dots and symbols, names and picks.
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "BodyNames.h"
#include "EarthObserver.h"
#include "SceneMath.h"
#include "UserObjectPlacement.h"
#include "ephemix.h"
#include "mathvoro.h"

namespace QvDoc {

using namespace SceneMath;

namespace {

std::uint32_t BodyColour(std::uint32_t kind, std::int32_t number) {
    if (kind != SSO_Kind("plnt"))
        return number == 301 ? 0xDAD6C6 : 0xD0CCC4;
    static const std::uint32_t kColours[] = {0,        0xC8B8A0, 0xFFF2D0, 0x80B0FF, 0xFF8A58,
                                             0xF2DCB8, 0xF0E0A8, 0xB0E4F0, 0x98B0FF, 0xC8B498, 0xFFF6E0};
    return number >= 1 && number <= 10 ? kColours[number] : 0xFFFFFF;
}

}  // namespace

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

bool SceneEphemeris::Update(long ttDay, double ttFraction, const OBSERVER& observer, bool onEarthSurface,
                            bool onBodySurface) {
    std::vector<unsigned> generations;
    for (const BodyLayer& l : Layers())
        generations.push_back(l.generation ? l.generation() : 0u);
    const bool layersChanged = generations != m_layerGenerations;
    m_layerGenerations = generations;
    if (!layersChanged && ttDay == m_day && ttFraction == m_fraction && onEarthSurface == m_surface &&
        onBodySurface == m_onBody && observer.mode == m_observer.mode &&
        observer.bodyKind == m_observer.bodyKind && observer.bodyNumber == m_observer.bodyNumber &&
        observer.r == m_observer.r && observer.longitude == m_observer.longitude &&
        observer.latitude == m_observer.latitude)
        return ok;
    m_day = ttDay;
    m_fraction = ttFraction;
    m_observer = observer;
    m_surface = onEarthSurface;
    m_onBody = onBodySurface;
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
    sunAltitude = -kHalfPi;
    const BodyNameTable names = InstalledBodyNames();
    for (SSO_ID id : ids) {
        if (onBodySurface && id.kind == observer.bodyKind && id.number == observer.bodyNumber)
            continue;  // the body one stands on
        double out[3];
        if (!m_orb->GetRADecVis(id, out, 0.0) || !std::isfinite(out[1]) || !std::isfinite(out[2]))
            continue;
        Body b;
        id.name = BodyName(id.kind, id.number, names);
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
    // Orbitane's places of date from another body are on the mean equator; the sky is drawn on
    // the true one.
    const bool onEarth = observer.bodyKind == SSO_Kind("plnt") && observer.bodyNumber == 3;
    for (Body& b : m_bodies)
        CameraMath::TrueEquatorOfPlace(ttDay, ttFraction, onEarth, b.date);
    // Far to near, so nearer bodies are drawn over farther ones.
    std::stable_sort(m_bodies.begin(), m_bodies.end(), [](const Body& a, const Body& b) { return a.distance > b.distance; });
    return ok;
}

void Scene::BuildBodies() {
    const SceneOptions& o = m_in.options;
    const SceneEphemeris::Body* sun = m_eph->Find(SSO_Kind("plnt"), 10);
    double zen[3] = {0, 0, 1}, n[3];
    MV3prod(m_baseToCam, zen, n);
    // The discs drawn, with their distances: what lies behind one is hidden by it.
    struct Disc {
        float x, y, r;
        double distance;
    };
    std::vector<Disc> discs;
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
        // The disc: the stereographic image of the circle of its angular radius about its centre
        // θ from the view's centre is a circle through the images of its nearest and farthest
        // points (ρ = 2k·tan(θ/2) from the middle of the picture). For a near body's wide disc
        // that circle is larger than its radius at the local scale, and its centre lies a little
        // farther out than the body's centre.
        const double angular = b.distance > 0 ? std::asin(std::min(1.0, b.radiusKm / (b.distance * kKilometresPerAU))) : 0;
        const double theta = std::acos(std::clamp(cam[2], -1.0, 1.0));
        double r = 4 * m_proj.HalfDiagonal(), discX = x, discY = y;
        if (theta + angular < kPi - 1e-3) {
            const double outer = std::tan((theta + angular) / 2), inner = std::tan((theta - angular) / 2);
            r = std::min(r, m_proj.scale * (outer - inner));
            const double rho = std::hypot(x - m_proj.CentreX(), y - m_proj.CentreY());
            if (rho > 1e-9) {
                const double out = m_proj.scale * (outer + inner) / rho;
                discX = m_proj.CentreX() + (x - m_proj.CentreX()) * out;
                discY = m_proj.CentreY() + (y - m_proj.CentreY()) * out;
            }
        }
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
        if (m_surface && SV3prod(cam, n) < -std::sin(angular))
            continue;  // below the horizon
        double sunAngle = 0;
        if (sun && !isSun) {
            double t[3];
            const double d = SV3prod(sun->date, b.date);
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
                    const double pa = planet->distance > 0 ? std::asin(std::min(1.0, planet->radiusKm / (planet->distance * kKilometresPerAU))) : 0;
                    const double pt = std::acos(std::clamp(pc[2], -1.0, 1.0));
                    const double pr = pa * m_proj.scale / std::pow(std::cos(pt / 2), 2);
                    if (std::hypot(px - x, py - y) <= std::max(1.5, pr) + 4.0)
                        continue;
                }
            }
        }
        if (style.style == 1 && r >= 1.5) {
            x = discX;
            y = discY;
        }
        SceneBody sb{b.id, static_cast<float>(x), static_cast<float>(y), static_cast<float>(r), b.magnitude,
                     b.phase, sunAngle, BodyColour(b.id.kind, b.id.number), isSun, style.style};
        if (m_background.skyColour)
            sb.skyRgb = SkyColour(std::asin(std::clamp(base[2], -1.0, 1.0)), m_eph->sunAltitude,
                                  -std::atan2(base[1], base[0]) - m_eph->sunAzimuth);
        m_bodies.push_back(sb);
        if (style.style == 1 && r >= 1.5)
            discs.push_back({sb.x, sb.y, sb.radius, b.distance});
        m_pick.push_back({b.id, sb.x, sb.y, static_cast<float>(drawnR), b.magnitude, true});
        if (style.named)
            AddLabel(LabelKind::Body, b.id.name, sb.x, sb.y, static_cast<float>(drawnR) + 3,
                     isSun ? 0 : (b.id.number == 301 ? 1 : (isMoon || isUser ? 4 : 2)), b.id, b.magnitude);
    }
    // A star's, a deep-sky object's or a body's label goes with the object when a nearer disc
    // covers its point (the planets and Messier objects behind the Sun seen from near it).
    std::erase_if(m_labels, [&](const SceneLabel& l) {
        if (l.kind != LabelKind::Star && l.kind != LabelKind::DeepSky && l.kind != LabelKind::Body)
            return false;
        const SceneEphemeris::Body* body = l.kind == LabelKind::Body ? m_eph->Find(l.id.kind, l.id.number) : nullptr;
        const double distance = body != nullptr ? body->distance : HUGE_VAL;
        return std::any_of(discs.begin(), discs.end(), [&](const Disc& d) {
            return d.distance < distance && std::hypot(l.x - d.x, l.y - d.y) < d.r;
        });
    });
}

}  // namespace QvDoc
