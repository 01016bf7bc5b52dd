// QvDoc::Scene's deep sky: the Milky Way's outline (kept while the view holds, culled by
// each polygon's cap) and the deep-sky objects' symbols, sized by their extent and thinned
// where they crowd.
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SceneMath.h"
#include "mathvoro.h"

namespace QvDoc {

using namespace SceneMath;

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

void Scene::BuildMilkyWay() {
    const SkyData& d = m_res->data;
    const double cx = m_proj.CentreX(), cy = m_proj.CentreY(), far = 4.0 * m_proj.HalfDiagonal();
    // The outline is a faint, soft area: projected without refraction (under 0.6°, and
    // only at the horizon, where the ground covers it), straight from J2000.
    MilkyWayKey key;
    key.data = &d;
    key.polygons = d.milkyWay.data();
    key.count = d.milkyWay.size();
    M3prod(m_dateToCam, m_eph->D, key.J2000ToCam);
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
        MV3prod(J2000ToCam, j2000, cam);
        return m_proj.Project(cam, x, y);
    };
    // The point behind the viewer (it projects to infinity) and the galactic pole on its
    // side of the sky: the outline stays within 25° of the galactic equator, so the pole
    // is outside every polygon.
    double back[3];
    const double backCam[3] = {0, 0, -1};
    V3Mprod(backCam, J2000ToCam, back);
    double pole[3];
    Spherical(192.85948 * kRadiansPerDegree, 27.12825 * kRadiansPerDegree, pole);
    if (SV3prod(pole, back) < 0)
        for (double& v : pole)
            v = -v;
    // The back-to-pole arc's circle, the same for every edge tested against it.
    double backPole[3];
    Vprod(back, pole, backPole);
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
        const double margin = 2 * outer.longestEdge + kRadiansPerDegree, reach = outer.capRadius + margin + m_proj.cornerAngle;
        if (outer.capRadius + margin < kHalfPi && reach < kPi &&
            SV3prod(outer.capCentre.data(), m_centreJ2000) < std::cos(reach)) {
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
            bool firstSide = SV3prod(backPole, pts[0].data()) >= 0, side = firstSide;
            for (std::size_t i = 0; i < pts.size(); ++i) {
                const std::size_t j = (i + 1) % pts.size();
                const bool nextSide = j == 0 ? firstSide : SV3prod(backPole, pts[j].data()) >= 0;
                if (side != nextSide) {
                    const double* a = pts[i].data();
                    const double* b = pts[j].data();
                    double n2[3], t[3];
                    Vprod(a, b, n2);
                    if ((SV3prod(n2, back) >= 0) != (SV3prod(n2, pole) >= 0)) {
                        Vprod(backPole, n2, t);
                        const double ab[3] = {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
                        const double pq[3] = {back[0] + pole[0], back[1] + pole[1], back[2] + pole[2]};
                        crossings += (SV3prod(t, ab) >= 0) == (SV3prod(t, pq) >= 0);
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
                        const double turn = std::remainder(angle - lastAngle, kTwoPi);
                        const int steps = static_cast<int>(std::fabs(turn) / (20 * kRadiansPerDegree));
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
        MV3prod(m_eph->D, j2000, date);
        return ProjectDate(date, x, y);
    };
    if (o.milkyWay)
        BuildMilkyWay();
    // Deep-sky objects, brightest first, to a limit that grows with the zoom.
    const double limit = std::min({16.0, o.deepSkyLimit + 2.5 * std::log10(std::max(1.0, m_proj.zoom)), m_limit + 1.0});
    const double cosReach = std::cos(std::min(kPi, m_proj.cornerAngle + 2 * kRadiansPerDegree));
    const double pxPerArcmin = m_proj.scale * kRadiansPerDegree / 60.0;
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
        if (SV3prod(obj.dir, m_centreJ2000) < cosReach)
            continue;
        double date[3], base[3], x, y;
        MV3prod(m_eph->D, obj.dir, date);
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
        const float angle = static_cast<float>(std::atan2(y2 - y, x2 - x) + kHalfPi);
        const float rx = static_cast<float>(0.5 * size), ry = static_cast<float>(0.5 * obj.minor * pxPerArcmin);
        const float extent = std::max(4.0f, rx);
        if (obj.messier == 0 && extent < 12 && crowded(x, y, extent))
            continue;
        int gc, gr;
        cellOf(x, y, gc, gr);
        placed[static_cast<std::size_t>(gr) * gridCols + gc].push_back(m_deepSky.size());
        m_deepSky.push_back({&obj, static_cast<float>(x), static_cast<float>(y), rx, ry, angle, style == DeepSkyStyle::Dot});
        if (style == DeepSkyStyle::SymbolAndName && (obj.messier || (!obj.name.empty() && obj.magnitude < limit - 1))) {
            std::string text = obj.messier ? std::string("M").append(std::to_string(obj.messier)) : obj.designation;
            if (!obj.name.empty() && m_proj.zoom >= 2)
                text += " " + obj.name;
            std::uint32_t kind = cluster ? SSO_Kind("clst") : galaxy ? SSO_Kind("gala") : nonOptical ? SSO_Kind("dsnv")
                                                                                                    : SSO_Kind("nebu");
            AddLabel(LabelKind::DeepSky, text, static_cast<float>(x), static_cast<float>(y), std::max(rx, 4.0f) + 2, 50,
                     SSO_ID(kind, obj.messier, obj.designation.c_str()), obj.magnitude);
        }
    }
}

}  // namespace QvDoc
