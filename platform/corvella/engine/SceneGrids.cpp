// QvDoc::Scene's grids and labels: the coordinate grids (altitude-azimuth, right
// ascension-declination, ecliptic, galactic) with their labels, the constellations'
// boundaries, figures and names, the target and selection marks with the status text, and
// the placing of every label.
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SceneMath.h"
#include "ShownTime.h"
#include "Utf8Upper.h"
#include "ephemix.h"
#include "mathvoro.h"

namespace QvDoc {

using namespace SceneMath;

namespace {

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

// std::remainder(x, 360): x itself within ±180°, one turn off below ±540° (exact there),
// the library beyond.
double Turn(double x) {
    if (std::fabs(x) <= 180)
        return x;
    if (std::fabs(x) < 540)
        return x > 0 ? x - 360 : x + 360;
    return std::remainder(x, 360.0);
}

std::string AngleText(double deg, bool hours) {
    char b[32];
    if (hours) {
        // Tenths of a minute of time, rounded before the hours are split off.
        const long tenths = std::lround(std::fmod(std::fmod(deg / 15.0, 24.0) + 24.0, 24.0) * 600.0) % (10L * kMinutesPerDayWhole);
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

void Scene::AddLabel(LabelKind kind, std::string text, float x, float y, float gap, int priority, const SSO_ID& id,
                     float magnitude) {
    if (m_in.options.draft || text.empty())
        return;
    if (x < -50 || y < -50 || x > m_in.width + 50 || y > m_in.height + 50)
        return;
    if (kind == LabelKind::Grid && m_surface) {
        double cam[3], base[3];
        m_proj.Unproject(x, y, cam);
        V3Mprod(cam, m_baseToCam, base);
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
    const double field = m_proj.FieldAcross(0.5 * static_cast<double>(std::min(m_in.width, m_in.height))) / kRadiansPerDegree;
    const double step = GridStep(field);
    const double sub = std::min(1.0, step / 8.0);
    // Lines reach a little past the corners: two steps, at most 2° (at zoom 9999 the picture
    // is 24″ across, and 2° of lines at a 1/8″ spacing would be billions of points).
    const double reach = m_proj.cornerAngle / kRadiansPerDegree + std::min(2.0, 2 * step);

    struct Grid {
        bool on;
        LineStyle style, main;
        const double* toDate;  // grid frame → date (transposed use of a date → grid matrix)
        bool hours, full, mainOnly;
    };
    double Fecl[9], Fgal[9], G[9];
    CameraMath::EclipticMatrix(m_ttDay, m_ttFraction, Fecl);
    m_eph->Orbitane().GetMtrx_Eq2K_GalCur(G);
    ProductWithTranspose(G, m_eph->D, Fgal);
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
        MV3prod(m_eph->D, m_centreJ2000, centreDate);
        MV3prod(g.toDate, centreDate, c);
        const double clat = std::asin(std::clamp(c[2], -1.0, 1.0)) / kRadiansPerDegree;
        const double clon = std::atan2(c[1], c[0]) / kRadiansPerDegree;
        // A point of the grid frame, from the cosine and sine of its latitude and longitude
        // (each line keeps one of them fixed, so it is taken once per line).
        struct Angle {
            double c, s;
            explicit Angle(double deg) : c(std::cos(deg * kRadiansPerDegree)), s(std::sin(deg * kRadiansPerDegree)) {}
        };
        auto toDateAt = [&](const Angle& lon, const Angle& lat) {
            const double v[3] = {lat.c * lon.c, lat.c * lon.s, lat.s};
            std::array<double, 3> d;
            V3Mprod(v, g.toDate, d.data());
            return d;
        };
        auto toDate = [&](double lonDeg, double latDeg) { return toDateAt(Angle(lonDeg), Angle(latDeg)); };
        // The altitude-azimuth grid is drawn in the horizon frame itself, the frame of the
        // picture's base: its points need not go to the date frame and back. Refraction
        // raises every point of an altitude alike, so it is worked out once per altitude:
        // the point at azimuth angle lon of the raised altitude (cos h', sin h') is
        // (cos h'·cos lon, cos h'·sin lon, sin h').
        const bool horizonGrid = surface && g.toDate == m_H;
        auto raised = [&](Angle lat) {
            if (horizonGrid && m_refract) {
                const double v[3] = {lat.c, 0, lat.s};
                double r[3];
                Refract(v, r);
                lat.c = r[0];
                lat.s = r[2];
            }
            return lat;
        };
        auto pointAt = [&](const Angle& lon, const Angle& lat) {
            if (!horizonGrid)
                return toDateAt(lon, lat);
            return std::array<double, 3>{lat.c * lon.c, lat.c * lon.s, lat.s};
        };
        auto addPath = [&](LineStyle style, const std::vector<std::array<double, 3>>& pts, bool closed) {
            AddPath(style, pts, closed, horizonGrid);
        };
        const Angle equator = raised(Angle(0));
        // The main circle (horizon, equator, ecliptic, galactic equator), whole: finely where
        // it comes within reach of the centre (|Δlon| ≤ w there), by degrees elsewhere.
        {
            std::vector<std::array<double, 3>> pts;
            const double fine = std::min(1.0, sub);
            double w = 180;
            if (reach + step < 90) {
                const double q = std::cos((reach + step) * kRadiansPerDegree) / std::max(std::cos(clat * kRadiansPerDegree), 1e-12);
                w = q >= 1 ? 0 : std::acos(q) / kRadiansPerDegree;
            }
            if (w >= 179) {
                for (double l = 0; l < 360; l += fine)
                    pts.push_back(pointAt(Angle(l), equator));
            } else {
                for (double l = clon - w; l < clon + w; l += fine)
                    pts.push_back(pointAt(Angle(l), equator));
                for (double l = clon + w; l < clon + 360 - w; l += 1.0)
                    pts.push_back(pointAt(Angle(l), equator));
            }
            addPath(g.main, pts, true);
        }
        if (g.mainOnly)
            continue;
        const double latLo = std::max(-90.0 + step, std::floor((clat - reach) / step) * step);
        const double latHi = std::min(90.0 - step, std::ceil((clat + reach) / step) * step);
        const double cosEdge = std::cos(std::min(89.0, std::max(std::fabs(latLo), std::fabs(latHi))) * kRadiansPerDegree);
        const bool wholeTurn = reach >= 90.0 || std::fabs(clat) + reach >= 89.0 || reach / cosEdge >= 180.0;
        const double lonSpan = wholeTurn ? 180.0 : reach / cosEdge;
        const double lonStep = step;
        // Only the points within reach of the centre are taken, and one more on either side
        // (the rest lie off the screen by more than the reach's margin): a point at latitude
        // b, Δ from the centre's longitude, is within reach when
        // sin(clat)·sin(b) + cos(clat)·cos(b)·cos(Δ) ≥ cos(reach). The points taken are those of
        // the whole line, at the same places; a line that loses some is no longer closed.
        const double sinC = std::sin(clat * kRadiansPerDegree), cosC = std::cos(clat * kRadiansPerDegree), cosReach = std::cos(reach * kRadiansPerDegree);
        // Every parallel takes the same longitudes, and every meridian the same latitudes:
        // their cosines and sines are worked out once.
        std::vector<std::pair<double, Angle>> lons, lats;
        for (double l = clon - lonSpan; l <= clon + lonSpan + 1e-9; l += sub)
            lons.emplace_back(l, Angle(l));
        for (double lat = std::max(-90.0 + step, clat - reach); lat <= std::min(90.0 - step, clat + reach) + 1e-9;
             lat += sub)
            lats.emplace_back(lat, raised(Angle(lat)));
        // Parallels: within reach where |Δ| ≤ acos((cos(reach) − sin(clat)·sin(b)) / (cos(clat)·cos(b))).
        for (double lat = latLo; lat <= latHi + 1e-9; lat += step) {
            if (std::fabs(lat) < 1e-9)
                continue;  // the main circle
            double half = 360;
            const double across = cosC * std::cos(lat * kRadiansPerDegree);
            if (across > 1e-9) {
                const double q = (cosReach - sinC * std::sin(lat * kRadiansPerDegree)) / across;
                if (q > 1)
                    continue;  // wholly out of reach
                if (q > -1)
                    half = std::acos(q) / kRadiansPerDegree + sub;
            }
            std::vector<std::array<double, 3>> pts;
            const Angle parallel = raised(Angle(lat));
            bool whole = true;
            for (const auto& [l, angle] : lons) {
                if (std::fabs(l - clon) <= half)
                    pts.push_back(pointAt(angle, parallel));
                else
                    whole = false;
            }
            addPath(g.style, pts, wholeTurn && whole);
        }
        // Meridians (ending one step from the poles).
        const double l0 = std::floor((clon - lonSpan) / lonStep) * lonStep;
        for (double lon = l0; lon < clon + lonSpan - 1e-9 && lon < l0 + 360 - 1e-9; lon += lonStep) {
            // Within reach where R·cos(b − b0) ≥ cos(reach), R·cos(b0) = cos(clat)·cos(Δ),
            // R·sin(b0) = sin(clat).
            const double a = sinC, b = cosC * std::cos((lon - clon) * kRadiansPerDegree), r = std::hypot(a, b);
            double b0 = 0, half = 360;
            if (r > 1e-12) {
                if (cosReach / r > 1)
                    continue;  // wholly out of reach
                b0 = std::atan2(a, b) / kRadiansPerDegree;
                half = std::acos(std::max(-1.0, cosReach / r)) / kRadiansPerDegree + sub;
            }
            std::vector<std::array<double, 3>> pts;
            const Angle meridian(lon);
            for (const auto& [lat, angle] : lats)
                if (std::fabs(Turn(lat - b0)) <= half)
                    pts.push_back(pointAt(meridian, angle));
            const std::size_t first = m_lines.size();
            addPath(g.style, pts, false);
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
            if (ProjectHorizon(k * kHalfPi, 0.0, x, y))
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
        const double ub = SV3prod(u, m_aberration);
        for (int k = 0; k < 3; ++k)
            u[k] += m_aberration[k] - u[k] * ub;
        Normalise(u);
        std::array<double, 3> out;
        MV3prod(m_eph->D, u, out.data());
        return out;
    };
    const double cosReach = std::cos(std::min(kPi, m_proj.cornerAngle + 25 * kRadiansPerDegree));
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
                near = near || SV3prod(p.data(), m_centreJ2000) > cosReach;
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
                if (SV3prod(a, m_centreJ2000) < cosReach && SV3prod(b, m_centreJ2000) < cosReach)
                    continue;
                // Subdivided to 1° along the great circle.
                const double ang = std::acos(std::clamp(SV3prod(a, b), -1.0, 1.0));
                const int n = std::max(1, static_cast<int>(std::ceil(ang / kRadiansPerDegree)));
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
            text = QuorvaneText::Utf8Upper(text);
            AddLabel(LabelKind::Constellation, text, static_cast<float>(x), static_cast<float>(y), -1, 40,
                     SSO_ID(SSO_Kind("cnst"), l.index, l.name.c_str()), 0);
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
            const double r = 2 * m_proj.scale * std::tan(c.deg * kRadiansPerDegree / 4);
            if (2 * r >= 0.1 * m_in.height && 2 * r <= 0.9 * m_in.height)
                m_fieldCircles.push_back({static_cast<float>(r), c.text});
        }
    }
    if (o.statusText) {
        const double shift = m_in.timeMode != 0 ? m_in.zoneHours : 0.0;
        const QuorvaneTime::ShownTime shown = QuorvaneTime::ShownTimeOf(m_in.utDay, m_in.utFraction, shift);
        char b[160];
        std::snprintf(b, sizeof b, "%s %s", QuorvaneTime::IsoText(shown).c_str(),
                      m_in.timeMode != 0 ? "local" : "UT");
        m_status.push_back(b);
        if (!m_in.placeName.empty())
            m_status.push_back(m_in.placeName);
        double ra, dec, az, alt;
        PointerDirection(m_proj.CentreX(), m_proj.CentreY(), ra, dec, az, alt);
        if (m_surface)
            std::snprintf(b, sizeof b, "Centre: Az %s Alt %s", AngleText(az / kRadiansPerDegree, false).c_str(),
                          AngleText(alt / kRadiansPerDegree, false).c_str());
        else
            std::snprintf(b, sizeof b, "Centre: RA %s Dec %s", AngleText(ra / kRadiansPerDegree, true).c_str(),
                          AngleText(dec / kRadiansPerDegree, false).c_str());
        m_status.push_back(b);
        std::snprintf(b, sizeof b, "Field %s   Limit %.1f mag",
                      AngleText(2 * m_proj.FieldAcross(0.5 * m_in.width) / kRadiansPerDegree / 2, false).c_str(), m_limit);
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

}  // namespace QvDoc
