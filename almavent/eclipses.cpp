// CQVEclipses: solar and lunar eclipses of an interval.
//
// The syzygies come from the mean lunations (Meeus, Astronomical Algorithms, "Eclipses",
// through Ephemix PossibilityOfEclipse). Whether there is an eclipse, of which type, with
// which gamma, magnitude and times, is then worked out from the engine's apparent Sun and
// Moon, so that marginal eclipses (a penumbral graze, a hybrid path, a non-central total
// eclipse) are classified as the catalogues do:
// - lunar: the Moon's distance from the shadow axis (the antisolar point); the shadows'
//   radii at the Moon are 1.02 (pi_moon + pi_sun -+ s_sun) (Chauvenet's enlargement of the
//   Earth's shadow by the atmosphere); maximum where the distance is least, contacts where
//   it equals the umbral radius plus or minus the Moon's semi-diameter;
// - solar: Besselian elements; greatest eclipse where x^2 + y^2 is least; first and last
//   contact of the penumbra with the Earth's limb (the ellipse of the flattened Earth in
//   the fundamental plane); the type from L2 along the central line.
// Local circumstances follow the Explanatory Supplement to the Astronomical Almanac (1992),
// 8.3: the observer's (xi, eta, zeta) from rho sin phi' and rho cos phi' of the place on
// the ellipsoid, maximum where the distance from the shadow axis is least, contacts where it
// equals L1 (partial) or |L2| (central).
#include <algorithm>
#include <cstring>

#include "internal.h"
#include "mathvoro.h"

using namespace almavent_internal;

namespace {

constexpr double kNextCandidate = 26.577529812;     // days: 0.9 of the synodic month
constexpr double kLunarScale = 1.8348623853211008;  // 1 / 0.545, Earth radii to magnitude
constexpr double kRateStep = 0.003472222222222222;  // days (5 minutes) for the element rates
constexpr double kConverged = 0.1 * kDaysPerSecond;  // 0.1 s
constexpr double kMoonPenumbralK = 0.2725076;  // Moon radius / Earth radius, mean
constexpr double kMoonUmbralK = 0.272281;     // without the mountains
constexpr double kE2 = kEarthFlattening * (2.0 - kEarthFlattening);  // eccentricity squared

// Besselian elements at an instant and their rates per day.
struct Bessel {
  BesselElems e{};
  BesselElems d{};  // rates per day (mu and sin d as differences; d' of the declination)
  double dPrime = 0.0;
};

}  // namespace

CQVEclipses::CQVEclipses(COrbitane* system) {
  m_SolSys = AcquireEngine(system, &m_owner);
  m_observer = Geocentre();
}

CQVEclipses::~CQVEclipses() {
  ReleaseEngine(m_SolSys, m_owner);
  m_SolSys = nullptr;
}

void CQVEclipses::InitSearch(double start, double end) {
  m_start = start;
  m_end = UsableEnd(start, end);
  Split(start, &m_day, &m_fraction);
  if (m_SolSys != nullptr) {
    m_SolSys->SetTime(m_day, m_fraction);
    OBSERVER geo = Geocentre();
    m_SolSys->SetObserver(&geo);
  }
  m_results.clear();
}

void CQVEclipses::InitSearchForLocation(double start, double end, OBSERVER* place) {
  const OBSERVER geo = Geocentre();
  if (m_SolSys != nullptr) {
    OBSERVER g = geo;
    m_SolSys->SetObserver(&g);
  }
  if (place != nullptr) {
    m_observer = *place;
    PlaceOnEllipsoid(m_SolSys, *place, geo, &m_heightKm, &m_geodeticLatitude);
  }
  InitSearch(start, end);
}

// Besselian elements at a UT instant from the engine's apparent geocentric Sun and Moon.
bool CQVEclipses::Elements(double ut, BesselElems* el) {
  const double et = ut + DeltaTDays(ut);
  long day;
  double fraction;
  Split(et, &day, &fraction);
  m_SolSys->UpdateSys(day, fraction);
  const SSO_ID moon(kMoon, kMoonNumber), sun(kPlnt, kSunNumber), earth(kPlnt, 3);
  double pm[3] = {}, ps[3] = {}, vm[3], vs[3];
  Apparent(m_SolSys, m_lightTimes, moon, pm);
  Apparent(m_SolSys, m_lightTimes, sun, ps);
  sfp(pm, vm);
  sfp(ps, vs);
  long uday;
  double ufraction;
  Split(ut, &uday, &ufraction);
  // The penumbral cone from the Moon's mean radius, the umbral one from its radius without
  // the mountains (k = 0.2725076 and 0.272281 Earth radii, the eclipse canons' values), so
  // that an eclipse on the edge between total and annular is typed as they type it.
  const double earthKm = m_SolSys->GetRadiEq(earth), sunKm = m_SolSys->GetRadiEq(sun);
  BesselElems umbral{};
  BessEl(uday, ufraction, vm, kMoonPenumbralK * earthKm, vs, sunKm, earthKm, el);
  BessEl(uday, ufraction, vm, kMoonUmbralK * earthKm, vs, sunKm, earthKm, &umbral);
  el->l2 = umbral.l2;
  el->tanF2 = umbral.tanF2;
  return true;
}

bool CQVEclipses::SearchNext(ECLIPSE* out, short kind) {
  if (out == nullptr || m_SolSys == nullptr || (kind != 0 && kind != 1)) return false;
  OBSERVER geo = Geocentre();
  m_SolSys->SetObserver(&geo);
  while (double(m_day) + m_fraction < m_end) {
    long day = m_day;
    double fraction = m_fraction;
    // The series' verdict is not kept: it misses marginal eclipses, so every syzygy goes to
    // the geometry, whose first test (the Moon's distance from the axis) costs one place.
    double u = 0.0, gamma = 0.0, n = 0.0;
    PossibilityOfEclipse(kind, &day, &fraction, u, gamma, n);
    Adjust_JD(&day, &fraction);
    m_day = day;
    m_fraction = fraction;
    if (double(day) + fraction >= m_end) break;  // the syzygy lies after the interval
    *out = ECLIPSE();
    const bool accepted = kind == 1 ? Lunar(out, day, fraction, u, gamma, n) : Solar(out, day, fraction, u, gamma);
    if (accepted) return true;
    m_fraction += kNextCandidate;
  }
  return false;
}

namespace {

// Unit vector of (alpha, delta).
void Unit(double ra, double dec, double* v) {
  v[0] = std::cos(dec) * std::cos(ra);
  v[1] = std::cos(dec) * std::sin(ra);
  v[2] = std::sin(dec);
}

// The Moon relative to the Earth's shadow at one instant.
struct Shadow {
  double w[3];      // Moon's unit vector minus the antisolar unit vector
  double delta;     // angle between them (rad)
  double umbra;     // umbral radius at the Moon (rad)
  double penumbra;  // penumbral radius (rad)
  double moon;      // the Moon's semi-diameter (rad)
  double parallax;  // the Moon's horizontal parallax (rad)
  double north;     // positive when the Moon is north of the axis
};

}  // namespace

bool CQVEclipses::Lunar(ECLIPSE* out, long day, double f, double /*u*/, double /*gamma*/, double /*n*/) {
  const SSO_ID moon(kMoon, kMoonNumber), sun(kPlnt, kSunNumber), earth(kPlnt, 3);
  const double rMoon = m_SolSys->GetRadiEq(moon), rSun = m_SolSys->GetRadiEq(sun), rEarth = m_SolSys->GetRadiEq(earth);
  auto at = [&](double et) {
    Shadow s{};
    long d;
    double fr;
    Split(et, &d, &fr);
    m_SolSys->UpdateSys(d, fr);
    double pm[3] = {}, ps[3] = {}, um[3], ua[3];
    Apparent(m_SolSys, m_lightTimes, moon, pm);
    Apparent(m_SolSys, m_lightTimes, sun, ps);
    Unit(pm[1], pm[2], um);
    Unit(ps[1] + kPi, -ps[2], ua);
    for (int k = 0; k < 3; ++k) s.w[k] = um[k] - ua[k];
    const double chord = Vmod(s.w, 3);
    s.delta = 2.0 * std::asin(std::min(1.0, chord / 2.0));
    const double dm = pm[0] * kKilometresPerAU, dsun = ps[0] * kKilometresPerAU;
    s.parallax = std::asin(rEarth / dm);
    const double pSun = std::asin(rEarth / dsun), sSun = std::asin(rSun / dsun);
    s.moon = std::asin(rMoon / dm);
    s.umbra = 1.02 * (s.parallax + pSun - sSun);
    s.penumbra = 1.02 * (s.parallax + pSun + sSun);
    s.north = pm[2] + ps[2];
    return s;
  };

  // Quick screen: the Moon more than 2 deg from the axis at the syzygy cannot be eclipsed.
  const double syzygy = double(day) + f;
  Shadow s = at(syzygy);
  if (s.delta > 2.0 * kRadiansPerDegree) return false;

  // Maximum: least distance from the axis (linear motion of w between two instants).
  double tm = syzygy;
  for (int i = 0; i < 8; ++i) {
    const Shadow a = at(tm), b = at(tm + kRateStep);
    double wd[3];
    for (int k = 0; k < 3; ++k) wd[k] = (b.w[k] - a.w[k]) / kRateStep;
    const double n2 = SVprod(wd, wd, 3);
    if (!(n2 > 0.0)) return false;
    const double step = -SVprod(a.w, wd, 3) / n2;
    tm += step;
    if (std::fabs(step) <= kConverged) break;
  }
  s = at(tm);
  const double penumbral = (s.penumbra + s.moon - s.delta) / (2.0 * s.moon);
  if (!(penumbral > 0.0)) return false;
  const double umbral = (s.umbra + s.moon - s.delta) / (2.0 * s.moon);

  // Speed across the shadow (rad per day) for the contacts.
  const Shadow b = at(tm + kRateStep);
  double wd[3];
  for (int k = 0; k < 3; ++k) wd[k] = (b.w[k] - s.w[k]) / kRateStep;
  const double speed = Vmod(wd, 3);
  auto halfDuration = [&](double radius) {
    const double q = radius * radius - s.delta * s.delta;
    return q > 0.0 && speed > 0.0 ? std::sqrt(q) / speed : -1.0;
  };

  const double dt = DeltaTDays(tm);
  out->day = std::int32_t(day);
  out->maximum = tm - dt - double(day);
  out->type = 7;
  out->magnitude = penumbral;
  if (umbral > 0.0) {
    const double h = halfDuration(s.umbra + s.moon);
    out->type = 4;
    out->begin = out->maximum - h;
    out->end = out->maximum + h;
    if (umbral >= 1.0) {
      const double h2 = halfDuration(s.umbra - s.moon);
      out->type = 1;
      out->centralBegin = out->maximum - std::max(0.0, h2);
      out->centralEnd = out->maximum + std::max(0.0, h2);
    }
    out->magnitude = umbral;
  }
  out->gamma = std::copysign(std::sin(s.delta) / std::sin(s.parallax), s.north);
  out->umbra = s.umbra / s.parallax;
  out->penumbra = s.penumbra / s.parallax;
  return true;
}

namespace {

// Radius of the Earth's limb in the fundamental plane in the direction (x, y): the limb is
// the ellipse of semi-axes 1 (x) and rho1 = sqrt(1 - e^2 cos^2 d) (y).
double LimbRadius(double x, double y, double cosD) {
  const double rho1 = std::sqrt(1.0 - kE2 * cosD * cosD);
  const double r = std::hypot(x, y);
  if (r == 0.0) return 1.0;
  const double c = x / r, s = y / r;
  return 1.0 / std::sqrt(c * c + s * s / (rho1 * rho1));
}

// Geographic place of the fundamental-plane point (xi, eta) with zeta1 on the reduced
// sphere (0 on the limb), at elements el. Explanatory Supplement 8.334.
void PointOnEarth(const BesselElems& el, double xi, double eta, bool onLimb, double* latitude, double* longitude) {
  const double rho1 = std::sqrt(1.0 - kE2 * el.cosD * el.cosD);
  const double sinD1 = el.sinD / rho1;
  const double cosD1 = std::sqrt(1.0 - kE2) * el.cosD / rho1;
  const double eta1 = eta / rho1;
  double zeta1 = 0.0;
  if (!onLimb) zeta1 = std::sqrt(std::max(0.0, 1.0 - xi * xi - eta1 * eta1));
  const double sinPhi1 = eta1 * cosD1 + zeta1 * sinD1;
  const double theta = std::atan2(xi, zeta1 * cosD1 - eta1 * sinD1);
  const double phi1 = std::asin(std::clamp(sinPhi1, -1.0, 1.0));
  *latitude = std::atan(std::tan(phi1) / std::sqrt(1.0 - kE2));
  *longitude = Wrap(theta - el.mu);
}

}  // namespace

bool CQVEclipses::Solar(ECLIPSE* out, long day, double f, double /*u*/, double /*gamma*/) {
  const double tm0 = double(day) + f - DeltaTDays(double(day) + f);  // UT estimate
  BesselElems a{}, b{};
  auto rates = [&](double t, BesselElems* e, double* xd, double* yd) {
    Elements(t, e);
    Elements(t + kRateStep, &b);
    *xd = (b.x - e->x) / kRateStep;
    *yd = (b.y - e->y) / kRateStep;
  };

  // Quick screen: the shadow axis more than 2 Earth radii from the centre at the syzygy.
  Elements(tm0, &a);
  if (std::hypot(a.x, a.y) > 2.0) return false;

  // Greatest eclipse: the least distance of the shadow axis from the Earth's centre. The
  // rates change by ~1% an hour, so those of the first instant serve every Newton step.
  double tm = tm0, xd = 0.0, yd = 0.0;
  rates(tm, &a, &xd, &yd);
  const double s2 = xd * xd + yd * yd;
  if (!(s2 > 0.0)) return false;
  for (int i = 0; i < 12; ++i) {
    const double step = -(a.x * xd + a.y * yd) / s2;
    tm += step;
    Elements(tm, &a);
    if (std::fabs(step) <= kConverged) break;
  }
  const double r = std::hypot(a.x, a.y);
  const double limb = LimbRadius(a.x, a.y, a.cosD);
  if (r >= limb + a.l1) return false;  // the penumbra misses the Earth

  out->found = 1;
  out->day = std::int32_t(day);
  out->gamma = std::copysign(r, a.y);
  out->central = r < limb ? 5 : 6;
  if (out->central == 5) {
    // Central: the umbral cone's radius where the axis meets the Earth; a total eclipse
    // whose central line begins or ends annular (L2 = l2 on the limb) is hybrid.
    const double zeta = std::sqrt(std::max(0.0, 1.0 - r * r));
    const double L1 = a.l1 - zeta * a.tanF1, L2 = a.l2 - zeta * a.tanF2;
    out->type = L2 < 0.0 ? 1 : 3;
    if (L2 < 0.0) {
      const double speed = std::hypot(xd, yd);
      const double half = speed > 0.0 ? std::sqrt(limb * limb - r * r) / speed : 0.0;
      BesselElems e0{}, e1{};
      Elements(tm - half, &e0);
      Elements(tm + half, &e1);
      if (e0.l2 > 0.0 || e1.l2 > 0.0) out->type = 2;
    }
    out->magnitude = (L1 - L2) / (L1 + L2);
  } else {
    // Non-central: the edge of the umbra may still touch the Earth.
    out->type = r < limb + std::fabs(a.l2) ? (a.l2 < 0.0 ? 1 : 3) : 4;
    out->magnitude = (a.l1 - (r - limb)) / (a.l1 + a.l2);
  }

  if (r < limb) {
    PointOnEarth(a, a.x, a.y, false, &out->maxLatitude, &out->maxLongitude);
  } else {
    PointOnEarth(a, a.x * limb / r, a.y * limb / r, true, &out->maxLatitude, &out->maxLongitude);
  }
  out->umbra = a.l2;
  out->penumbra = a.l1;
  out->maximum = tm - double(day);

  // First and last contact of the penumbra with the limb: x^2 + y^2 = (rho + l1)^2.
  // The first step starts from greatest eclipse with its elements; the rates of greatest
  // eclipse serve every step (they differ by a few per cent at the contacts, which slows the
  // iteration only a little).
  double contact[2];
  const BesselElems greatest = a;
  for (int k = 0; k < 2; ++k) {
    const double sign = k == 0 ? -1.0 : 1.0;
    double t = tm;
    bool ok = false;
    a = greatest;
    for (int i = 0; i < 16; ++i) {
      if (i > 0) Elements(t, &a);
      const double rho = LimbRadius(a.x, a.y, a.cosD);
      const double S = xd * xd + yd * yd;
      const double U = a.x * xd + a.y * yd;
      const double W = U * U - S * (a.x * a.x + a.y * a.y - (rho + a.l1) * (rho + a.l1));
      if (W < 0.0 || !(S > 0.0)) break;
      const double r1 = (-U - std::sqrt(W)) / S, r2 = (-U + std::sqrt(W)) / S;
      const double step = i == 0 ? (sign < 0 ? r1 : r2) : (std::fabs(r1) < std::fabs(r2) ? r1 : r2);
      t += step;
      if (std::fabs(step) <= kConverged) {
        ok = true;
        break;
      }
    }
    if (!ok) return false;
    // The elements of the last step, at most 0.1 s from the contact, place its point.
    const double rr = std::hypot(a.x, a.y);
    const double rho = LimbRadius(a.x, a.y, a.cosD);
    double* lat = k == 0 ? &out->beginLatitude : &out->endLatitude;
    double* lon = k == 0 ? &out->beginLongitude : &out->endLongitude;
    PointOnEarth(a, a.x * rho / rr, a.y * rho / rr, true, lat, lon);
    contact[k] = t;
  }
  out->begin = contact[0] - double(day);
  out->end = contact[1] - double(day);
  return true;
}

bool CQVEclipses::CheckForLocation(ECLIPSE* global, short /*kind*/, ECLIPSE* local) {
  if (global == nullptr || local == nullptr || m_SolSys == nullptr) return false;
  *local = *global;
  local->found = 0;

  // The place: rho sin phi' and rho cos phi' on the ellipsoid, in Earth radii.
  const double earthKm = m_SolSys->GetRadiEq(SSO_ID(kPlnt, 3));
  const double phi = m_geodeticLatitude;
  const double lambda = m_observer.longitude;
  const double uu = std::atan((1.0 - kEarthFlattening) * std::tan(phi));
  const double h = earthKm > 0.0 ? m_heightKm / earthKm : 0.0;
  const double rhoSin = (1.0 - kEarthFlattening) * std::sin(uu) + h * std::sin(phi);
  const double rhoCos = std::cos(uu) + h * std::cos(phi);

  struct Local {
    double u, v, ud, vd, L1, L2, zeta;
  };
  // The elements' rates change by a few per cent over the eclipse: those of the global
  // maximum serve every step, which then needs one set of elements.
  BesselElems a{}, b{};
  double xd = 0.0, yd = 0.0, mud = 0.0, dd = 0.0;
  {
    const double t0 = double(global->day) + global->maximum;
    Elements(t0, &a);
    Elements(t0 + kRateStep, &b);
    xd = (b.x - a.x) / kRateStep;
    yd = (b.y - a.y) / kRateStep;
    mud = Norm(b.mu - a.mu) / kRateStep;
    dd = (b.sinD - a.sinD) / kRateStep / a.cosD;  // rate of d
  }
  auto at = [&](double t) {
    Elements(t, &a);
    const double H = a.mu + lambda;
    const double xi = rhoCos * std::sin(H);
    const double eta = rhoSin * a.cosD - rhoCos * std::cos(H) * a.sinD;
    const double zeta = rhoSin * a.sinD + rhoCos * std::cos(H) * a.cosD;
    const double xid = mud * rhoCos * std::cos(H);
    const double etad = mud * xi * a.sinD - zeta * dd;
    Local l{a.x - xi, a.y - eta, xd - xid, yd - etad, a.l1 - zeta * a.tanF1, a.l2 - zeta * a.tanF2, zeta};
    return l;
  };

  // Maximum: the least distance of the place from the shadow axis.
  double tmax = double(global->day) + global->maximum;
  Local l{};
  for (int i = 0; i < 12; ++i) {
    l = at(tmax);
    const double n2 = l.ud * l.ud + l.vd * l.vd;
    if (!(n2 > 0.0)) return false;
    const double step = -(l.u * l.ud + l.v * l.vd) / n2;
    tmax += step;
    if (std::fabs(step) <= kConverged) break;
  }
  l = at(tmax);
  const double m = std::hypot(l.u, l.v);
  const double zetaMax = l.zeta;
  local->maximum = tmax - double(global->day);
  if (l.L1 < m) return false;
  local->type = m > std::fabs(l.L2) ? 4 : (l.L2 >= 0.0 ? 3 : 1);
  local->umbra = l.L2;
  local->penumbra = l.L1;
  local->magnitude = (l.L1 - m) / (l.L1 + l.L2);

  // Contacts: distance from the axis equal to L (L1 outer, |L2| inner).
  auto contact = [&](bool outer, double sign, double* when, double* zeta) {
    double t = tmax;
    for (int i = 0; i < 12; ++i) {
      const Local c = at(t);
      const double L = outer ? c.L1 : std::fabs(c.L2);
      const double n = std::hypot(c.ud, c.vd);
      if (!(n > 0.0) || !(L > 0.0)) return false;
      const double S = (c.u * c.vd - c.ud * c.v) / (n * L);
      if (std::fabs(S) > 1.0) return false;
      const double target = -(c.u * c.ud + c.v * c.vd) / (n * n) + sign * L / n * std::sqrt(1.0 - S * S);
      t += target;
      if (std::fabs(target) <= kConverged) break;
    }
    *when = t;
    *zeta = at(t).zeta;
    return true;
  };
  double t1 = 0.0, t4 = 0.0, z1 = 0.0, z4 = 0.0;
  if (!contact(true, -1.0, &t1, &z1) || !contact(true, 1.0, &t4, &z4)) return false;
  local->begin = t1 - double(global->day);
  local->end = t4 - double(global->day);
  local->centralBegin = 0.0;
  local->centralEnd = 0.0;
  if (local->type != 4) {
    double t2 = 0.0, t3 = 0.0, z;
    if (contact(false, -1.0, &t2, &z) && contact(false, 1.0, &t3, &z)) {
      local->centralBegin = t2 - double(global->day);
      local->centralEnd = t3 - double(global->day);
    }
  }

  // Seen from the place: the Sun up at the maximum, or near the horizon at a contact.
  if (zetaMax >= 0.0 || z1 > -0.017 || z4 > -0.017) {
    local->found = 1;
    if (local->begin > local->end) std::swap(local->begin, local->end);
    if (local->centralBegin > local->centralEnd) std::swap(local->centralBegin, local->centralEnd);
    return true;
  }
  *local = *global;
  local->found = 0;
  return false;
}

long CQVEclipses::SearchEclipses(short kind) {
  ECLIPSE e;
  while (SearchNext(&e, kind)) m_results.push_back(e);
  return long(m_results.size());
}

long CQVEclipses::SearchEclipsesForLocation(short kind) {
  ECLIPSE e, local;
  while (SearchNext(&e, kind)) {
    if (kind == 0) {
      if (CheckForLocation(&e, kind, &local)) m_results.push_back(local);
      continue;
    }
    // A lunar eclipse is seen wherever the Moon is up during one of its phases.
    OBSERVER place = m_observer;
    m_SolSys->SetObserver(&place);
    bool seen = false;
    const double times[3] = {e.type == 7 ? e.maximum : e.begin, e.maximum, e.type == 7 ? e.maximum : e.end};
    for (double f : times) {
      const double et = double(e.day) + f + DeltaTDays(double(e.day) + f);
      long d;
      double fr;
      Split(et, &d, &fr);
      m_SolSys->UpdateSys(d, fr);
      double p[3] = {}, az = 0.0, alt = 0.0;
      m_SolSys->GetRADecVis(SSO_ID(kMoon, kMoonNumber), p, 0.0);
      m_SolSys->FromRAToAzm(false, &p[1], &p[2], &az, &alt);
      if (alt > 0.0) seen = true;
    }
    OBSERVER geo = Geocentre();
    m_SolSys->SetObserver(&geo);
    if (seen) m_results.push_back(e);
  }
  return long(m_results.size());
}
