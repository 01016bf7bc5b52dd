// COrbitane: right ascension and declination (geometric and apparent), the star place,
// horizon, ecliptic and orbit-frame angles, the body frames and the conversion of a location
// between the observer frames.
#include <algorithm>
#include <cmath>
#include <utility>

#include "orbitane_internal.h"
#include "series_trig.h"
#include "ss_object.h"

using namespace orbitane;

namespace {

// Light-time iteration: at most this many passes, converged at this change (days).
constexpr int kLightTimePasses = 20;
constexpr double kLightTimeTolerance = 2e-6;
// Velocity in AU/day to units of the speed of light.
constexpr double kVelocityToC = 0.0057755;
// Schwarzschild radius of the Sun, AU (2 GM / c^2).
constexpr double kSunSchwarzschildAu = 1.974e-8;
// Julian centuries and years per day.
constexpr double kCenturiesPerDay = 0.000027378507871321012;
constexpr double kYearsPerDay = 0.0027378507871321013;

void UnitVector(double ra, double dec, double* v) {
  if (!(std::fabs(ra) <= series_trig::kLargest && std::fabs(dec) <= series_trig::kLargest)) {
    v[0] = std::cos(dec) * std::cos(ra);
    v[1] = std::cos(dec) * std::sin(ra);
    v[2] = std::sin(dec);
    return;
  }
  // Both angles' sines and cosines at once (within two units in the last place).
  const double angles[4] = {ra, dec, 0.0, 0.0};
  double sines[4], cosines[4];
  series_trig::SinCos4(angles, sines, cosines);
  v[0] = cosines[1] * cosines[0];
  v[1] = cosines[1] * sines[0];
  v[2] = sines[1];
}

// Relativistic aberration of the unit vector p for an observer moving at V (units of c).
void Aberrate(double* p, const double* V) {
  const double vv = Dot3(V, V);
  if (vv >= 1.0) return;
  const double beta = std::sqrt(1.0 - vv);
  const double pv = Dot3(p, V);
  const double f = pv / (beta + 1.0) + 1.0;
  double q[3];
  for (int k = 0; k < 3; ++k) q[k] = (f * V[k] + beta * p[k]) / (pv + 1.0);
  Normalize3(q, p);
}

// Angles of a direction through psf1 (radians).
void Angles(const double* v, double* lon, double* lat) {
  double s[3];
  psf1(const_cast<double*>(v), 1.0, s);
  *lon = s[1];
  *lat = s[2];
}

// Inclination and node (radians) of the orbit of planets 1-8 on the ecliptic and equinox of
// J2000, from Standish's mean elements valid 1800-2050 (JPL, "Keplerian Elements for
// Approximate Positions of the Major Planets", Table 1); T in Julian centuries from J2000.
bool PlanetOrbitPlane(int number, double T, double* inclination, double* node) {
  struct Plane {
    double i0, iRate, node0, nodeRate;  // degrees and degrees per century
  };
  static const Plane kPlanes[8] = {
      {7.00497902, -0.00594749, 48.33076593, -0.12534081},   // Mercury
      {3.39467605, -0.00078890, 76.67984255, -0.27769418},   // Venus
      {-0.00001531, -0.01294668, 0.0, 0.0},                  // Earth-Moon barycentre
      {1.84969142, -0.00813131, 49.55953891, -0.29257343},   // Mars
      {1.30439695, -0.00183714, 100.47390909, 0.20469106},   // Jupiter
      {2.48599187, 0.00193609, 113.66242448, -0.28867794},   // Saturn
      {0.77263783, -0.00242939, 74.01692503, 0.04240589},    // Uranus
      {1.77004347, 0.00035372, 131.78422574, -0.00508664},   // Neptune
  };
  if (number < 1 || number > 8) return false;
  const Plane& p = kPlanes[number - 1];
  *inclination = (p.i0 + p.iRate * T) * kRadiansPerDegree;
  *node = (p.node0 + p.nodeRate * T) * kRadiansPerDegree;
  return true;
}

}  // namespace

// ---- Right ascension and declination ----

bool COrbitane::StarLikePlace(SSO_ID id, bool ofDate, double* out) {
  if (!m_slots) return false;
  const Slots& s = *m_slots;
  if (!s.star || s.starKind != id.kind || s.star->number != id.number) return false;
  const SSO_StarLike& star = *s.star;
  if (!ofDate) {
    out[0] = 1.0;
    out[1] = star.ra;
    out[2] = star.dec;
    return true;
  }
  const double years = ((static_cast<double>(m_day) - 2451545.0) + m_fraction) * kYearsPerDay;
  double observer[6];
  std::memcpy(observer, m_observerState, sizeof observer);
  double raDec[2] = {star.ra, star.dec};
  double motion[2] = {star.pmRA, star.pmDec};
  double direction[3];
  double distance = 0.0;
  CalcProperMotionD(years, observer, direction, raDec, motion, star.parallax, star.radialVelocity, distance);
  MV3prod(m_date, direction, direction);
  double sph[3];
  psf1(direction, 1.0, sph);
  out[0] = star.distance >= 999998.0 ? 999999.0 : distance;
  out[1] = sph[1];
  out[2] = sph[2];
  return true;
}

bool COrbitane::GetRADec(SSO_ID id, double* out, bool ofDate) {
  if (!out || !UsableInstant(m_day, m_fraction)) return false;
  if (!IsSolarSystemKind(id.kind)) return StarLikePlace(id, ofDate, out) && FiniteValues(out, 3);
  double v[3];
  if (!GetRefVec2K(id, 0, v)) return false;
  if (ofDate) {
    MV3prod(m_date, v, v);
    psf1(v, Length3(v), out);
  } else {
    psf(v, 1.0, out);
  }
  return FiniteValues(out, 3);
}

bool COrbitane::GetRADecVis(const SSO_ID& id, double* out, double lightTime) {
  if (!out || !UsableInstant(m_day, m_fraction)) return false;
  if (!IsSolarSystemKind(id.kind)) return GetRADec(id, out, true);
  // A first guess that is no light time (not a number, negative, beyond a light year) is
  // replaced by the geometric distance's.
  double tau = std::isfinite(lightTime) && lightTime > 0.0 && lightTime < 366.0 ? lightTime : 0.0;
  if (tau == 0.0) {
    // The first guess: the geometric distance; for a satellite seen from outside its
    // planet's system the planet's distance will do (the loop converges from either).
    const bool outsideSystem = id.kind == kMoonKind && id.number != kMoonNumber &&
                               !(m_observer.bodyKind == kPlnt && m_observer.bodyNumber == id.number / 100) &&
                               !(m_observer.bodyKind == kMoonKind && m_observer.bodyNumber / 100 == id.number / 100);
    // (A body's evaluation keeps its velocity, so that the passes a little earlier step from it.)
    double v[3];
    if (!(outsideSystem ? GetRefVec2K(SSO_ID(kPlnt, id.number / 100), 0, v) : GetRefVec2K(id, 0, v))) return false;
    out[0] = Length3(v);
    tau = out[0] * kLightDaysPerAu;
  }
  // The target at the retarded instant, the observer where it is now.
  const long day = m_day;
  const double fraction = m_fraction;
  double observer[6];
  std::memcpy(observer, m_observerState, sizeof observer);
  // The states of the table's planets and satellites leave the central and frame bodies
  // alone; every other kind's may set them, and they are put back afterwards.
  const bool tableBody = id.kind == kPlnt || id.kind == kMoonKind;
  SSO_ID keepCentral, keepFrame;
  if (!tableBody) {
    keepCentral = m_centralBody;
    keepFrame = m_frameBody;
  }
  double v[3] = {};
  bool ok = false;
  for (int pass = 0; pass < kLightTimePasses; ++pass) {
    // Only the target is wanted at the retarded instant: the instant moves, the matrices and
    // the observer stay (and the caller's snapshot is left alone).
    const double t = fraction - tau;
    if (!UsableInstant(day, t)) {
      ok = false;
      break;
    }
    const long whole = static_cast<long>(std::trunc(static_cast<double>(day) + t));
    m_fraction = t + (static_cast<double>(day) - static_cast<double>(whole));
    m_day = whole;
    double target[3];
    if (!GetHelVec2K(id, 0, target)) {
      ok = false;
      break;
    }
    ok = true;
    for (int k = 0; k < 3; ++k) v[k] = target[k] - observer[k];
    const double next = Length3(v) * kLightDaysPerAu;
    const bool done = std::fabs(tau - next) <= kLightTimeTolerance;
    tau = next;
    if (done) break;
  }
  m_day = day;
  m_fraction = fraction;
  if (!tableBody) {
    m_centralBody = std::move(keepCentral);
    m_frameBody = std::move(keepFrame);
  }
  if (!ok) return false;
  double p[3];
  const double distance = Normalize3(v, p);
  const double V[3] = {observer[3] * kVelocityToC, observer[4] * kVelocityToC, observer[5] * kVelocityToC};
  Aberrate(p, V);
  MV3prod(m_date, p, p);
  double sph[3];
  psf1(p, 1.0, sph);
  if (!std::isfinite(distance) || !FiniteValues(sph, 3)) return false;
  out[0] = distance;
  out[1] = sph[1];
  out[2] = sph[2];
  return true;
}

bool COrbitane::GetRADecVisStar(StarObject* star, double* out, double* vec) {
  if (!star || !out || !UsableInstant(m_day, m_fraction)) return false;
  const double t = ((static_cast<double>(m_day) - 2451545.0) + m_fraction) * kCenturiesPerDay;
  const double ca = std::cos(star->ra), sa = std::sin(star->ra);
  const double cd = std::cos(star->dec), sd = std::sin(star->dec);
  // Space motion: proper motion and the radial term (km/s x parallax -> per century).
  const double radial = 21.09495 * star->radialVelocity * star->parallax;
  double p[3];
  for (int k = 0; k < 3; ++k) {
    const double unit[3] = {cd * ca, cd * sa, sd};
    const double alongRA[3] = {-cd * sa, cd * ca, 0.0};
    const double alongDec[3] = {-sd * ca, -sd * sa, cd};
    p[k] = unit[k] + t * (star->pmRA * alongRA[k] + star->pmDec * alongDec[k] + radial * unit[k]) -
           star->parallax * m_observerState[k];
  }
  Vnorm(p, p, 3, nullptr);
  // Light deflection by the Sun.
  double e[3], E = 0.0;
  Vnorm(m_observerState, e, 3, &E);
  if (E > 0.0) {
    const double pe = SV3prod(p, e);
    const double limit = 1e-6 / std::max(E * E, 1.0);
    const double w = kSunSchwarzschildAu / E / std::max(pe + 1.0, limit);
    for (int k = 0; k < 3; ++k) p[k] += w * (e[k] - pe * p[k]);
  }
  const double V[3] = {m_observerState[3] * kVelocityToC, m_observerState[4] * kVelocityToC,
                       m_observerState[5] * kVelocityToC};
  Aberrate(p, V);
  MV3prod(m_date, p, p);
  double sph[3];
  psf1(p, 1.0, sph);
  if (!FiniteValues(p, 3) || !FiniteValues(sph, 3)) return false;
  out[0] = 1.0;
  out[1] = sph[1];
  out[2] = sph[2];
  if (vec) std::memcpy(vec, p, sizeof p);
  return true;
}

// ---- Angle conversions ----

void COrbitane::FromRAToAzm(bool j2000, double* ra, double* dec, double* azimuth, double* altitude) {
  if (!ra || !dec || !azimuth || !altitude) return;
  double v[3];
  UnitVector(*ra, *dec, v);
  if (j2000) MV3prod(m_date, v, v);
  V3Mprod(v, m_bodyFixed, v);
  V3Mprod(v, m_topo, v);
  double lon, lat;
  Angles(v, &lon, &lat);
  double az = kTwoPiTruncated - lon;
  if (az >= kTwoPiTruncated) az -= kTwoPiTruncated;
  *azimuth = az;
  *altitude = lat;
}

void COrbitane::FromAzmToRA(bool j2000, double* azimuth, double* altitude, double* ra, double* dec) {
  if (!ra || !dec || !azimuth || !altitude) return;
  double v[3] = {std::cos(*altitude) * std::cos(*azimuth), -std::cos(*altitude) * std::sin(*azimuth),
                 std::sin(*altitude)};
  MV3prod(m_topo, v, v);
  MV3prod(m_bodyFixed, v, v);
  if (j2000) V3Mprod(v, m_date, v);
  double s[3];
  psf(v, 1.0, s);
  *ra = s[1];
  *dec = s[2];
}

namespace {

// Angles of a direction of the equator of date (or of J2000, turned by the date matrix) in the
// frame of the matrix frame, and back.
void EquatorToFrame(const double* date, const double* frame, bool j2000, double a, double b, double* lon,
                    double* lat) {
  double v[3];
  UnitVector(a, b, v);
  if (j2000) MV3prod(date, v, v);
  MV3prod(frame, v, v);
  Angles(v, lon, lat);
}

void FrameToEquator(const double* date, const double* frame, bool j2000, double lon, double lat, double* a,
                    double* b) {
  double v[3];
  UnitVector(lon, lat, v);
  V3Mprod(v, frame, v);
  if (j2000) V3Mprod(v, date, v);
  Angles(v, a, b);
}

}  // namespace

void COrbitane::FromRAToEclAng(bool j2000, double* ra, double* dec, double* lon, double* lat) {
  if (!ra || !dec || !lon || !lat) return;
  EquatorToFrame(m_date, m_eclDate, j2000, *ra, *dec, lon, lat);
}

void COrbitane::FromEclAngToRA(bool j2000, double* lon, double* lat, double* ra, double* dec) {
  if (!lon || !lat || !ra || !dec) return;
  FrameToEquator(m_date, m_eclDate, j2000, *lon, *lat, ra, dec);
}

void COrbitane::FromRAToOrbAng(bool j2000, double* ra, double* dec, double* lon, double* lat) {
  if (!ra || !dec || !lon || !lat) return;
  EquatorToFrame(m_date, m_orbitFrame, j2000, *ra, *dec, lon, lat);
}

void COrbitane::FromOrbAngToRA(bool j2000, double* lon, double* lat, double* ra, double* dec) {
  if (!lon || !lat || !ra || !dec) return;
  FrameToEquator(m_date, m_orbitFrame, j2000, *lon, *lat, ra, dec);
}

// ---- Body frames ----

bool COrbitane::GetMtrxPl_Eq(SSO_ID id, double* m) {
  if (!m || !UsableInstant(m_day, m_fraction)) return false;
  if (id.kind == kPlnt && id.number == kEarthNumber) {
    const double theta = SiderialTime(true, m_day, m_fraction);
    const double c = std::cos(theta), s = std::sin(theta);
    const double r[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    std::memcpy(m, r, sizeof r);
    return true;
  }
  SS_Object* body = GetSS_Object(id);
  double helio[3];
  if (!body || !GetHelVec2K(id, 0, helio)) return false;
  double a0, d0, W;
  body->GetRotation(m_day, m_fraction, &a0, &d0, &W);
  const double sa = std::sin(a0), ca = std::cos(a0), sd = std::sin(d0), cd = std::cos(d0);
  const double sw = std::sin(W), cw = std::cos(W);
  const double R[9] = {-sa * cw - ca * sd * sw, sa * sw - ca * sd * cw, ca * cd,
                       ca * cw - sa * sd * sw,  -ca * sw - sa * sd * cw, sa * cd,
                       cd * sw,                 cd * cw,                 sd};
  M3prod(m_date, R, m);
  return true;
}

double orbitane::OrbitalPlaneAngle(int number, long day, double fraction, double alpha0, double delta0,
                                   const double* eq2ecl2000) {
  const double T = ((static_cast<double>(day) - 2451545.0) + fraction) * kCenturiesPerDay;
  double orbitPole[3];
  if (number == kMoonNumber) {
    // The Moon's mean orbit (Meeus, Astronomical Algorithms, ch. 47): node on the mean
    // ecliptic of date, inclination 5.145396°.
    const double node = (125.0445479 - T * (1934.1362891 - T * (0.0020754 + T / 467441.0))) * kRadiansPerDegree;
    const double inc = 5.1453964 * kRadiansPerDegree;
    const double eclipticPole[3] = {std::sin(inc) * std::sin(node), -std::sin(inc) * std::cos(node), std::cos(inc)};
    double toEquator[9], precession[9];
    RotationX(EclipseAngle(day, fraction), toEquator);
    double ofDate[3];
    V3Mprod(eclipticPole, toEquator, ofDate);
    Precession(2451545, 0.0, day, fraction, precession, nullptr, nullptr, nullptr);
    V3Mprod(ofDate, precession, orbitPole);
  } else {
    double inc, node;
    if (!PlanetOrbitPlane(number, T, &inc, &node)) return 0.0;
    const double eclipticPole[3] = {std::sin(inc) * std::sin(node), -std::sin(inc) * std::cos(node), std::cos(inc)};
    V3Mprod(eclipticPole, eq2ecl2000, orbitPole);
  }
  // The body's equinox: the ascending node of its orbit on its equator (pole × orbit pole),
  // measured along the equator from the node of the equator on the J2000 equator.
  const double pole[3] = {std::cos(delta0) * std::cos(alpha0), std::cos(delta0) * std::sin(alpha0),
                          std::sin(delta0)};
  double equinox[3];
  Vprod(pole, orbitPole, equinox);
  if (Vmod(equinox, 3) == 0.0) return 0.0;
  const double q[3] = {-std::sin(alpha0), std::cos(alpha0), 0.0};
  double qNorth[3];
  Vprod(pole, q, qNorth);
  const double angle = std::atan2(SV3prod(equinox, qNorth), SV3prod(equinox, q));
  double lambda = kTwoPiTruncated - angle;
  lambda = std::fmod(lambda, kTwoPiTruncated);
  return lambda < 0.0 ? lambda + kTwoPiTruncated : lambda;
}

bool COrbitane::GetMtrxEq2K_PlEq(SSO_ID id, long day, double fraction, double* equator, double* rotation) {
  if (!equator || !rotation || !UsableInstant(day, fraction)) return false;
  if (id.kind != kPlnt && id.kind != kMoonKind) {
    Identity(rotation);
    return true;
  }
  if (id.kind == kPlnt && id.number == kEclipticFrame) {
    std::memcpy(equator, m_eq2ecl2000, sizeof m_eq2ecl2000);
    Identity(rotation);
    return true;
  }
  if (id.kind == kPlnt && id.number == kEarthNumber) {
    std::memcpy(equator, m_date, sizeof m_date);
    RotationZ(SiderialTime(true, day, fraction), rotation);
    return true;
  }
  SS_Object* body = GetSS_Object(id);
  if (!body) return false;
  double a0, d0, W;
  body->GetRotation(day, fraction, &a0, &d0, &W);
  double lambda;
  if (id.kind == kPlnt && id.number == 9)
    lambda = 3.148573970597677;
  else if (id.kind == kPlnt && id.number == 7)
    lambda = 3.2428217502053687;
  else
    lambda = OrbitalPlaneAngle(id.kind == kPlnt ? id.number : (id.number == kMoonNumber ? kMoonNumber : 0), day,
                               fraction, a0, d0, m_eq2ecl2000);
  // J2000 equator -> body equator with x at the node of the body's equator on the J2000
  // equator, then turned along the equator to the body's equinox.
  const double sa = std::sin(a0), ca = std::cos(a0), sd = std::sin(d0), cd = std::cos(d0);
  const double E[9] = {-sa, ca, 0, -sd * ca, -sd * sa, cd, cd * ca, cd * sa, sd};
  double turn[9];
  RotationZ(kTwoPiTruncated - lambda, turn);
  M3prod(turn, E, equator);
  RotationZ(W - (kTwoPiTruncated - lambda), rotation);
  return true;
}

bool COrbitane::SetMtrxEq2K_PlEq(SSO_ID id) {
  return GetMtrxEq2K_PlEq(id, m_day, m_fraction, m_bodyEquator, m_bodyRotation);
}

bool COrbitane::GetMtrxTopo(OBSERVER* obs, double* m) {
  if (!obs || !m) return false;
  const double sl = std::sin(obs->longitude), cl = std::cos(obs->longitude);
  const double sp = std::sin(obs->latitude), cp = std::cos(obs->latitude);
  const double r[9] = {-sp * cl, sl, cp * cl, -sp * sl, -cl, cp * sl, cp, 0.0, sp};
  std::memcpy(m, r, sizeof r);
  return true;
}

void COrbitane::GetMtrx_Eq2K_GalCur(double* m) {
  if (m) std::memcpy(m, m_galactic, sizeof m_galactic);
}

void COrbitane::TransferLocationCoor(SphCoor* c, char toFrame) {
  if (!c) return;
  auto frameMatrix = [this](int frame) -> const double* {
    switch (frame) {
      case 0: return m_orbitFrame;
      case 1:
        return (m_observer.bodyKind == kPlnt && m_observer.bodyNumber == kSunNumber) ? m_eq2eclDate : m_bodyEquator;
      case 3: return m_eq2eclDate;
      case 5: return m_galactic;
      default: return nullptr;
    }
  };
  const int from = c->frame;
  const int to = static_cast<unsigned char>(toFrame);
  if ((from != 2 && !frameMatrix(from)) || (to != 2 && !frameMatrix(to))) return;  // frame 4 and unknown codes
  double spherical[3] = {c->r, c->lon, c->lat};
  double v[3];
  sfp1(spherical, v);
  if (from == 2) {
    OBSERVER place = m_observer;
    place.mode = 2;
    place.r = c->r;
    place.longitude = c->lon;
    place.latitude = c->lat;
    double fixed[3], geodetic;
    if (SurfacePoint(place, fixed, &geodetic)) {
      double bodyFixed[9];
      if (!GetMtrxPl_Eq(SSO_ID(place.bodyKind, place.bodyNumber), bodyFixed)) Identity(bodyFixed);
      MV3prod(bodyFixed, fixed, v);
      V3Mprod(v, m_date, v);
      Vnorm(v, v, 3, nullptr);
      for (double& x : v) x *= c->r;
    }
  } else {
    V3Mprod(v, frameMatrix(from), v);
  }
  if (to == 2) {
    c->frame = 2;
    return;
  }
  MV3prod(frameMatrix(to), v, v);
  double out[3];
  psf1(v, Vmod(v, 3), out);
  c->r = out[0];
  c->lon = out[1];
  c->lat = out[2];
  c->frame = static_cast<std::uint8_t>(to);
}
