// QvDoc::Scene's stars: the catalogue's stars moved to their apparent places (proper
// motion, aberration), culled by zone and magnitude, sized by magnitude, named and picked;
// the double and variable stars' marks.
#include "Scene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "SceneMath.h"
#include "ephemix.h"
#include "mathvoro.h"

namespace QvDoc {

using namespace SceneMath;

// Slots run from 0 to 5 and index both the outlines in VariableMark and the colours in
// VariableColour. A class not named here falls into slot 5, the cross. Only kNotVariable gives -1,
// for which VariableMark returns an empty outline.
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

// Returns the corners of one closed outline round a star drawn at (x, y) with radius r. Style 0 or
// a slot outside the table gives an empty list, style 1 a ring whatever the slot, and other styles
// the slot's own shape.
std::vector<ScenePoint> VariableMark(int slot, int style, float x, float y, float r) {
    std::vector<ScenePoint> out;
    if (style == 0 || slot < 0 || slot >= kVariableSlots)
        return out;
    // The mark stays 2.5 clear of the star's disc: a star of radius 3 gets a ring of radius 5.5.
    const float a = r + 2.5f;
    auto polygon = [&](int corners, double turn, float radius) {
        for (int k = 0; k < corners; ++k) {
            const double t = turn + kTwoPi * k / corners;
            out.push_back({x + radius * static_cast<float>(std::cos(t)), y + radius * static_cast<float>(std::sin(t))});
        }
    };
    // Twenty-four corners stand in for a circle.
    if (style == 1) {
        polygon(24, 0, a);
        return out;
    }
    switch (slot) {
    case 0: polygon(4, kPi / 4, a * 1.35f); break;       // square
    case 1: polygon(4, 0, a * 1.4f); break;                // diamond
    case 2: polygon(3, -kHalfPi, a * 1.6f); break;        // triangle, point up
    case 3: polygon(3, kHalfPi, a * 1.6f); break;         // triangle, point down
    case 4: polygon(6, 0, a * 1.25f); break;               // hexagon
    default: {                                             // cross
        // The twelve corners walk once round the outline of the cross: w is half an arm's width, l
        // its reach from the centre. Both tables must keep the same order, or the outline crosses
        // itself.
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

// The smallest of three limits holds: magnitude 6, one magnitude brighter than the faintest star
// drawn, and a limit that grows with zoom. The last is 3.5 at zoom 1 and reaches 6 at zoom 10.
double Scene::MarkLimit() const {
    return std::min({6.0, m_limit - 1.0, 3.5 + 2.5 * std::log10(std::max(1.0, m_proj.zoom))});
}

std::uint32_t VariableColour(int slot) {
    static constexpr std::uint32_t kColours[kVariableSlots] = {0x64B4FF, 0xFFD25A, 0x78E678,
                                                               0xFF6E6E, 0xDC8CFF, 0xDCDCDC};
    return slot >= 0 && slot < kVariableSlots ? kColours[slot] : 0xDCDCDC;
}

// Gives the star's unit vector in the frame of date: proper motion first, then aberration, then
// the matrix D. BuildStars keeps the result, so an input added here must also go into its
// StarPlaceKey.
void Scene::StarToDate(const StarRecord& s, double* date) const {
    double u[3] = {s.x, s.y, s.z};
    if ((s.flags & StarFile::kAstrometry) && (s.pmRA != 0 || s.pmDec != 0)) {
        const double dec = std::asin(std::clamp(s.z, -1.0, 1.0));
        // The floor keeps the division by cos δ below finite for a star at a pole.
        const double cd = std::max(std::cos(dec), 1e-9);
        double raDec[2] = {std::atan2(s.y, s.x), dec};
        // CalcProperMotionD moves by 100 × elapsed × rate: rates of α and δ per Julian year / 100.
        double pm[2] = {s.pmRA * kRadiansPerMilliarcsecond / cd / 100.0, s.pmDec * kRadiansPerMilliarcsecond / 100.0};
        double observer[3] = {0, 0, 0}, distance = 0;
        CalcProperMotionD(m_eph->years, observer, u, raDec, pm, 0.0, 0.0, distance);
    }
    // Annual (and diurnal) aberration: u + v/c − u (u·v/c), renormalised.
    const double ub = SV3prod(u, m_aberration);
    for (int k = 0; k < 3; ++k)
        u[k] += m_aberration[k] - u[k] * ub;
    Normalise(u);
    MV3prod(m_eph->D, u, date);
}

void Scene::ApparentHorizon(const StarRecord& s, double& az, double& alt) const {
    double date[3], local[3];
    StarToDate(s, date);
    MV3prod(m_H, date, local);
    // The minus sign makes azimuth run against the sense of atan2, and the added turn with fmod
    // brings it into 0 to 2π: an atan2 of π/2 gives 3π/2.
    az = std::fmod(-std::atan2(local[1], local[0]) + kTwoPi, kTwoPi);
    alt = std::asin(std::clamp(local[2], -1.0, 1.0));
}

// Searches the whole catalogue and works the place out afresh, without the places BuildStars
// keeps. For an unknown number az and alt stay untouched.
bool Scene::StarPlace(std::uint32_t hip, double& az, double& alt) const {
    for (const StarRecord& s : m_res->stars.Stars())
        if (s.hip == hip) {
            ApparentHorizon(s, az, alt);
            return true;
        }
    return false;
}

void Scene::BuildStars() {
    const SceneOptions& o = m_in.options;
    const StarCatalog& cat = m_res->stars;
    // Zones are tested by their catalogue directions while stars are drawn at moved places; the
    // extra degree leaves room for the difference.
    const double cone = m_proj.cornerAngle + 1.0 * kRadiansPerDegree;
    // Catalogue magnitudes are compared in hundredths: a limit of 6.5 becomes 650.
    const std::int16_t limit = static_cast<std::int16_t>(std::lround(m_limit * 100));
    // The zenith in the camera frame: a star on its far side is below the drawn horizon.
    double zenith[3];
    const double up[3] = {0, 0, 1};
    MV3prod(m_baseToCam, up, zenith);
    StarPlaceKey key;
    key.catalogue = &cat;
    key.data = &m_res->data;
    key.years = m_eph->years;
    std::memcpy(key.D, m_eph->D, sizeof key.D);
    std::memcpy(key.aberration, m_aberration, sizeof key.aberration);
    // Kept places share the catalogue's indexes and hold for one key only. A new date, aberration,
    // catalogue or data set drops them all, and the names with them, which are pointers into the
    // sky data.
    if (!(key == m_starPlaceKey) || m_starPlaces.size() != cat.Stars().size()) {
        m_starPlaceKey = key;
        m_starPlaces.assign(cat.Stars().size(), KeptStar());
    }
    for (const StarZone& z : cat.Zones()) {
        if (z.count == 0)
            continue;
        const double cosAng = SV3prod(z.centre, m_centreJ2000);
        // A zone is skipped only when its whole cap lies outside the view cone. The clamp matters
        // because rounding can push the product just past 1, where acos gives NaN.
        if (std::acos(std::clamp(cosAng, -1.0, 1.0)) > cone + z.radius)
            continue;
        for (std::uint32_t k = z.first; k < z.first + z.count; ++k) {
            const StarRecord& s = cat.Stars()[k];
            if (s.vmag > limit)
                break;  // the zone is sorted by magnitude
            KeptStar& place = m_starPlaces[k];
            // Filled on first use, so stars in zones never looked at cost nothing. A star without
            // a name keeps its null result and isn't searched for again.
            if (!place.known) {
                StarToDate(s, place.date);
                place.name = m_res->data.FindStarName(s.hip);
                place.known = true;
            }
            double base[3], cam[3], x, y;
            DateToBase(place.date, base);
            // An early cut, a little over half a degree under the horizon. Stars nearer to it go
            // on to the test against the drawn zenith below.
            if (m_surface && base[2] < -0.01)
                continue;
            BaseToCamera(base, cam);
            if (!m_proj.Project(cam, x, y))
                continue;
            const double m = s.Magnitude();
            // The disc's area follows the star's brightness: a star 5 magnitudes above the limit
            // gets 5.5, one at the limit 0.55, raised to 0.6. From about 6.7 magnitudes above the
            // limit the cap of 12 holds.
            const float r = static_cast<float>(std::clamp(0.55 * std::pow(10.0, 0.2 * (m_limit - m)), 0.6, 12.0));
            if (x < -r || y < -r || x > m_in.width + r || y > m_in.height + r)
                continue;
            if (m_surface && SV3prod(cam, zenith) < 0)
                continue;  // below the drawn horizon
            m_stars.push_back({static_cast<float>(x), static_cast<float>(y), r, static_cast<float>(m), s.bv, s.flags,
                               s.hip, s.variableClass});
            const StarName* name = place.name;
            SSO_ID id(SSO_Kind("star"), static_cast<std::int32_t>(s.hip), name ? name->Label().c_str() : "");
            // Small faint discs can't be picked: a star needs a radius of 1, about 1.3 magnitudes
            // above the limit, or magnitude 6 or brighter.
            if (r >= 1.0f || m <= 6.0)
                m_pick.push_back({id, static_cast<float>(x), static_cast<float>(y), r, static_cast<float>(m), false});
            // Zoom lets fainter stars be named: at zoom 10 the limit rises by 2.5 magnitudes.
            // Below zoom 1 it stays at nameLimit.
            if (o.starNames && name && m <= o.nameLimit + 2.5 * std::log10(std::max(1.0, m_proj.zoom)))
                AddLabel(LabelKind::Star, name->Label(), static_cast<float>(x), static_cast<float>(y), r + 2,
                         20 + static_cast<int>(m * 2), id, static_cast<float>(m));
        }
    }
}

}  // namespace QvDoc
