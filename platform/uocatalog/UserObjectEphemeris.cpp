// The user's own objects as the ephemeris library takes them (see UserObjectEphemeris.h).
#include "UserObjectEphemeris.h"

#include <cfloat>
#include <cmath>

#include "QuorvaneUnits.h"
#include "ephemix.h"

namespace UOCatalog {

namespace {

constexpr std::uint32_t kPlnt = SSO_Kind("plnt");
// The instant of the equinox B1950.0 (Julian date 2433282.4235) and of J2000.0.
constexpr long kB1950Day = 2433282;
constexpr double kB1950Fraction = 0.4235;
constexpr long kJ2000Day = 2451545;
// Julian dates beyond these are no instant of any calendar; a record's date is held inside
// them before it becomes a whole day number.
constexpr double kFarthestDay = 1e9;

// A record's number as the ephemeris's single-precision field, held inside its range.
float ToFloat(double v) {
    if (std::isnan(v)) return 0.0f;
    return static_cast<float>(std::fmax(-FLT_MAX, std::fmin(FLT_MAX, v)));
}

// The elements of a record about a body of gravitational parameter gm: q or a (as the
// ephemeris wants it for the eccentricity), the mean motion, and the mean anomaly at an
// epoch (the record's epoch, or the perihelion time itself when the record gives that).
Elements MakeElements(double distance, double e, double i, double node, double peri, std::uint32_t anomalyMode,
                      double anomaly, long epochDay, double epochFraction, double gm) {
    Elements el{};
    el.e = e;
    el.i = i;
    el.Omega = node;
    el.omega = peri;
    // The record holds a for e < 0.999999 and q above; the library wants a below 1, q from 1.
    double a = distance;
    if (e >= 0.999999 && e < 1.0) a = distance / (1.0 - e);
    el.a = e < 1.0 ? a : distance;
    if (e < 1.0) el.n = std::sqrt(gm / (a * a * a));
    else if (e == 1.0) el.n = std::sqrt(gm / (2.0 * distance * distance * distance));
    else {
        const double aa = distance / (e - 1.0);
        el.n = std::sqrt(gm / (aa * aa * aa));
    }
    if (anomalyMode >= 2) {
        // The time of perihelion: the anomaly is 0 there.
        const double held = std::isfinite(anomaly) ? std::fmax(-kFarthestDay, std::fmin(kFarthestDay, anomaly)) : 0.0;
        const double whole = std::floor(held);
        el.epochDay = static_cast<long>(whole);
        el.epochFraction = held - whole;
        el.M = 0.0;
    } else {
        el.epochDay = epochDay;
        el.epochFraction = epochFraction;
        el.M = anomaly;
    }
    return el;
}

// The elements of an orbit record (peri: its argument of perihelion or perigee).
template <typename R>
Elements ElementsOf(const R& r, double peri, double gm) {
    return MakeElements(r.a, r.e, r.inclination, r.node, peri, r.anomalyMode, r.anomaly, r.epochDay, r.epochFraction,
                        gm);
}

// The number, elements about the Sun and absolute magnitude of an asteroid or comet record.
template <typename Out, typename R>
Out SolarOrbit(const R& r, double sunGM) {
    Out out;
    out.number = r.id;
    out.elements = ElementsOf(r, r.perihelionArg, sunGM);
    out.H = ToFloat(r.H);
    return out;
}

// A place on the equator of its epoch (selector state 1: B1950, else J2000) as J2000.
void ToJ2000(std::uint32_t epochState, double& ra, double& dec) {
    if (epochState != 1) return;
    double m[9];
    Precession(kB1950Day, kB1950Fraction, kJ2000Day, 0.0, m, nullptr, nullptr, nullptr);
    const double v[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    double w[3];
    for (int r = 0; r < 3; ++r) w[r] = m[3 * r] * v[0] + m[3 * r + 1] * v[1] + m[3 * r + 2] * v[2];
    ra = std::atan2(w[1], w[0]);
    if (ra < 0) ra += kTwoPi;
    dec = std::asin(std::fmax(-1.0, std::fmin(1.0, w[2])));
}

// The number, J2000 place and magnitude of a star or deep-sky record.
template <typename R>
SSO_StarLike StarLikePlace(const R& r) {
    SSO_StarLike out;
    out.number = r.id;
    out.ra = r.ra;
    out.dec = r.dec;
    ToJ2000(r.selector, out.ra, out.dec);
    out.magnitude = ToFloat(r.magnitude);
    return out;
}

double SunGM(COrbitane& orb) { return orb.GetGravity(SSO_ID(kPlnt, 10)); }

template <typename E>
void Hand(COrbitane& orb, const SSO_ID& id, E e, bool locate) {
    if (locate)
        orb.SetLocateObject(id, &e);
    else
        orb.SetAimObject(id, &e);
}

}  // namespace

SSO_UserAsteroid ToEphemeris(const AsteroidRecord& r, double sunGM) {
    SSO_UserAsteroid out = SolarOrbit<SSO_UserAsteroid>(r, sunGM);
    out.G = ToFloat(r.G);
    return out;
}

SSO_UserComet ToEphemeris(const CometRecord& r, double sunGM) { return SolarOrbit<SSO_UserComet>(r, sunGM); }

std::int32_t CentralBodyOf(const CraftRecord& r) {
    if (r.elementKind == kElementsTwoLine) return 3;
    return r.centralBody <= 8 ? static_cast<std::int32_t>(r.centralBody) + 1 : 10;
}

SSO_UserSpacecraft ToEphemeris(const CraftRecord& r, double centralGM) {
    SSO_UserSpacecraft out;
    out.number = r.id;
    out.centralKind = kPlnt;
    out.centralNumber = CentralBodyOf(r);
    if (r.elementKind == kElementsTwoLine) {
        out.frame = SSO_Kind("TLE_");
        CraftRecord n = r;
        NormaliseEpoch(n);
        out.tleEpochDay = n.epochDay;
        out.tleEpochFraction = n.epochFraction;
        out.tle.epochJD = static_cast<double>(n.epochDay) + n.epochFraction;
        out.tle.i0 = r.inclination;
        out.tle.node0 = r.node;
        out.tle.e0 = r.e;
        out.tle.omega0 = r.perigeeArg;
        out.tle.M0 = r.anomaly;
        out.tle.n0 = r.meanMotion;
        out.tle.ndot = r.ndot;
        out.tle.nddot = r.nddot;
        out.tle.bstar = r.bstar;
        return out;
    }
    out.frame = r.selectorCode <= 1 ? r.selectorCode : 2;
    out.elements = ElementsOf(r, r.perigeeArg, centralGM);
    return out;
}

SSO_StarLike ToEphemeris(const StarRecord& r) {
    SSO_StarLike out = StarLikePlace(r);
    // Rates of α and δ as the ephemeris applies them: 100 × years × rate.
    const double cosDec = std::cos(out.dec);
    if (std::isfinite(r.pmRA) && std::fabs(cosDec) > 1e-9) out.pmRA = r.pmRA / cosDec / 100.0;
    if (std::isfinite(r.pmDec)) out.pmDec = r.pmDec / 100.0;
    out.radialVelocity = r.radialVelocity;
    return out;
}

SSO_StarLike ToEphemeris(const DeepSkyRecord& r) { return StarLikePlace(r); }

void Designate(COrbitane& orb, const SSO_ID& id, const AsteroidRecord& r, bool locate) {
    Hand(orb, id, ToEphemeris(r, SunGM(orb)), locate);
}
void Designate(COrbitane& orb, const SSO_ID& id, const CometRecord& r, bool locate) {
    Hand(orb, id, ToEphemeris(r, SunGM(orb)), locate);
}
void Designate(COrbitane& orb, const SSO_ID& id, const CraftRecord& r, bool locate) {
    Hand(orb, id, ToEphemeris(r, orb.GetGravity(SSO_ID(kPlnt, CentralBodyOf(r)))), locate);
}
void Designate(COrbitane& orb, const SSO_ID& id, const StarRecord& r, bool locate) {
    Hand(orb, id, ToEphemeris(r), locate);
}
void Designate(COrbitane& orb, const SSO_ID& id, const DeepSkyRecord& r, bool locate) {
    Hand(orb, id, ToEphemeris(r), locate);
}

}  // namespace UOCatalog
