// CQVVisibility: rising, transit and setting of an object for one place, the Sun's
// astronomical twilight, culminations, the current apparent state, the horizon line and the
// zenith.
//
// Crossings of an altitude are found by the hour-angle iteration: at the current estimate t
// the engine gives the apparent topocentric place (alpha, delta); cos H0 = (sin h0 - sin phi
// sin delta) / (cos phi cos delta); the estimate moves by the hour-angle difference turned
// into days with the sidereal factor, until the step is at most 10 s. The limit altitude h0
// is -34' of refraction minus the dip of the horizon, minus the angular radius for the upper
// limb of the Sun and the Moon; the Sun's twilight is at -18 deg. The engine computes in
// dynamical time; every record is in UT (ET - UT of the day, added once).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <map>

#include "internal.h"
#include "mathvoro.h"
#include "satellite_passes.h"

using namespace almavent_internal;

static_assert(sizeof(VISIBILITY) == 232, "VISIBILITY is 232 bytes");
static_assert(offsetof(VISIBILITY, rising) == 40 && offsetof(VISIBILITY, magnitude) == 120 &&
                  offsetof(VISIBILITY, distance) == 136 && offsetof(VISIBILITY, diameter) == 144 &&
                  offsetof(VISIBILITY, twilightBegins) == 200 && offsetof(VISIBILITY, sunset) == 224,
              "VISIBILITY field offsets");
static_assert(sizeof(RISESET_EVENT) == 144 && offsetof(RISESET_EVENT, culmination) == 32 &&
                  offsetof(RISESET_EVENT, phase) == 88 && offsetof(RISESET_EVENT, elongation) == 112 &&
                  offsetof(RISESET_EVENT, moonAge) == 136,
              "RISESET_EVENT layout");
static_assert(offsetof(tagCURVISIBILITY, day) == 40 && offsetof(tagCURVISIBILITY, ra) == 56 &&
                  offsetof(tagCURVISIBILITY, horizontal) == 72 && offsetof(tagCURVISIBILITY, constellation) == 96 &&
                  offsetof(tagCURVISIBILITY, magnitude) == 100 && offsetof(tagCURVISIBILITY, phase) == 120 &&
                  offsetof(tagCURVISIBILITY, moonPhase) == 136 && offsetof(tagCURVISIBILITY, moonDistance) == 144 &&
                  offsetof(tagCURVISIBILITY, moonAge) == 152,
              "tagCURVISIBILITY layout");
static_assert(offsetof(SHOWER, radiantRA) == 40 && offsetof(SHOWER, culmination) == 56 &&
                  offsetof(SHOWER, moonPhase) == 88 && offsetof(SHOWER, moonEvent2) == 104,
              "SHOWER layout");
static_assert(sizeof(ECLIPSE) == 136 && offsetof(ECLIPSE, found) == 80 && offsetof(ECLIPSE, type) == 84 &&
                  offsetof(ECLIPSE, gamma) == 88 && offsetof(ECLIPSE, centralEnd) == 128,
              "ECLIPSE layout");
static_assert(sizeof(CONJUN) == 16, "CONJUN is 16 bytes");

namespace {

constexpr double kStepDone = 0.00011574074074074075;  // days (10 s)
constexpr double kTwilight = -0.31415926535897;        // -18 deg
constexpr double kBelowAll = -0.00989019909463424;     // -34' : an object that never reaches it
constexpr double kDayPerRadian = 0.1591549430918975;   // 1 / 2pi
constexpr int kMaxIterations = 30;                     // near the circumpolar limit
constexpr double kPolarCosine = 0.0087;                // cos 89.5 deg: closer to a pole, no hour angles
constexpr double kHighLatitudeCosine = 0.5;            // cos 60 deg: beyond, the Moon's day is scanned
constexpr double kScanStep = 1.0 / 96.0;               // days (15 minutes)
constexpr double kSiderealRate = 6.300388098984891;    // radians a day: the hour angle's rate
constexpr std::size_t kMostScanned = 1 << 16;          // altitudes kept (about 11,000 a year)

// The first point after t of the scan's grid of `step` days, which is fixed in time (whole
// multiples of the step from JD 0) so that searches whose days begin at other instants meet
// the same points; a point less than a hundredth of a step away is passed over.
double NextGridPoint(double t, double step) {
  const double perDay = std::round(1.0 / step);
  double k = std::floor(t * perDay) + 1.0;
  while (k / perDay <= t + 0.01 * step) k += 1.0;
  return k / perDay;
}

const std::uint32_t kUSCO = SSO_Kind("uSCO");
const std::uint32_t kSCFT = SSO_Kind("scft");
const std::uint32_t kTLE = SSO_Kind("TLE_");
// Kinds of objects that can move across the sky faster than the Moon.
const std::uint32_t kSwiftKinds[] = {SSO_Kind("astr"), SSO_Kind("uAST"), SSO_Kind("comt"),
                                     SSO_Kind("uCMT"), kUSCO,            kSCFT};

// The five outputs of COrbitane::PhaseElongation for the place into a record's fields of the
// same names (the Moon's age truncated where the record keeps whole days).
template <class Record>
void PhaseInto(COrbitane* engine, const OBSERVER& place, const SSO_ID& id, Record* out) {
  double phase = 0.0, elong = 0.0, moonDist = 0.0, moonPhase = 0.0, moonAge = 0.0;
  engine->PhaseElongation(place, id, phase, elong, moonDist, moonPhase, moonAge);
  out->phase = phase;
  out->elongation = elong;
  out->moonDistance = moonDist;
  out->moonPhase = moonPhase;
  out->moonAge = decltype(out->moonAge)(moonAge);
}

}  // namespace

// Shared work of the visibility operations on one engine and place.
struct CQVVisibility::Impl {
  CQVVisibility& v;
  double heightKm = 0.0;
  double latitude = 0.0;  // geodetic
  double last[3] = {};    // the place of the last iteration step (distance, alpha, delta)
  bool known = true;      // the engine gave every place asked for
  // The altitudes the scans of this object took, by instant (altitude, distance, azimuth,
  // the sky's turning part of the rate of sin(altitude) and of its rate, declination): the
  // setting's scan walks the grid the rising's walked. A day's search keeps them in the
  // search object, for the next days and a second search of the same days.
  std::map<double, std::array<double, 6>> own;
  std::map<double, std::array<double, 6>>* scanned = &own;

  explicit Impl(CQVVisibility& owner) : v(owner) {}

  // Puts the place on the engine and reads it back on the ellipsoid.
  void Place(OBSERVER* place) {
    OBSERVER copy = *place;
    v.m_SolSys->SetObserver(&copy);
    if (copy.mode == 2) place->geodeticLatitude = copy.geodeticLatitude;
    heightKm = place->r * kKilometresPerAU;
    latitude = place->mode == 2 ? copy.geodeticLatitude : place->latitude;
  }

  // Apparent topocentric place at the ET instant t: (distance, alpha, delta).
  void Position(const SSO_ID& id, double t, double* out) {
    long day;
    double fraction;
    Split(t, &day, &fraction);
    v.m_SolSys->UpdateSys(day, fraction);
    known = Apparent(v.m_SolSys, v.m_lightTimes, id, out) && known;
  }

  // Altitude (geometric) and distance at an ET instant for the scans: one they took already
  // is taken again as it was.
  // The rate of sin(altitude) is, per day, -cos(latitude)·cos(delta)·sin(H) times the hour
  // angle's rate (the sidereal day's), the object's own motion aside.
  // and its own rate -cos(latitude)·cos(delta)·cos(H) times the square of the hour angle's.
  void ScanAltitude(const SSO_ID& id, double t, double* altitude, double* distance, double* azimuth = nullptr,
                    double* turning = nullptr, double* delta = nullptr) {
    if (const auto found = scanned->find(t); found != scanned->end()) {
      const auto& e = found->second;
      *altitude = e[0];
      *distance = e[1];
      if (azimuth) *azimuth = e[2];
      if (turning) turning[0] = e[3], turning[1] = e[4];
      if (delta) *delta = e[5];
      return;
    }
    double p[3], az = 0.0;
    Position(id, t, p);
    Horizontal(p, &az, altitude);
    *distance = p[0];
    const double H = LocalSiderealTime(t) - p[1], k = -std::cos(latitude) * std::cos(p[2]) * kSiderealRate;
    const double rate = k * std::sin(H), rate2 = k * std::cos(H) * kSiderealRate;
    if (azimuth) *azimuth = az;
    if (turning) turning[0] = rate, turning[1] = rate2;
    if (delta) *delta = p[2];
    if (scanned->size() >= kMostScanned) scanned->clear();
    scanned->emplace(t, std::array<double, 6>{*altitude, p[0], az, rate, rate2, p[2]});
  }

  double LocalSiderealTime(double t) {
    long day;
    double fraction;
    Split(t, &day, &fraction);
    return SiderialTime(true, day, fraction) + v.m_observer.longitude;
  }

  double AngularRadius(const SSO_ID& id, double distance) {
    const double r = v.m_SolSys->GetRadiEq(id);
    if (!(r > 0.0) || !(distance > 0.0)) return 0.0;
    return std::atan(r / (distance * kKilometresPerAU));
  }

  // Limit altitude: refraction and the dip of the horizon; the upper limb of the Sun and
  // the Moon.
  double Horizon(const SSO_ID& id, double distance) {
    double h0 = (-0.5666666666666667 - 0.0353 * std::sqrt(std::max(0.0, heightKm * 1000.0))) * kRadiansPerDegree;
    if (IsSun(id) || IsMoon(id)) h0 -= AngularRadius(id, distance);
    return h0;
  }

  void Horizontal(double* pos, double* azimuth, double* altitude) {
    v.m_SolSys->FromRAToAzm(false, &pos[1], &pos[2], azimuth, altitude);
  }

  // One crossing: direction 0 transit, -1 rising, +1 setting; h0 < -9 means the Sun's
  // upper limb limit. From the ET estimate t. crossed is false when the object does not
  // reach h0 (the iteration then ends at the nearest culmination).
  double Iterate(const SSO_ID& id, double t, int direction, double h0fixed, bool* crossed, double* h0used) {
    *crossed = true;
    for (int i = 0; i < kMaxIterations; ++i) {
      double* p = last;
      Position(id, t, p);
      double H0 = 0.0;
      if (direction != 0) {
        const double h0 = h0fixed > -9.0 ? h0fixed : Horizon(id, p[0]);
        *h0used = h0;
        const double c = (std::sin(h0) - std::sin(latitude) * std::sin(p[2])) / (std::cos(latitude) * std::cos(p[2]));
        if (c >= 1.0) {
          H0 = 0.0;
          *crossed = false;
        } else if (c <= -1.0) {
          H0 = kPi;
          *crossed = false;
        } else {
          H0 = std::acos(c);
          *crossed = true;
        }
      }
      const double target = p[1] + double(direction) * H0;
      const double step = Wrap(target - LocalSiderealTime(t)) * kDayPerRadian * kSiderealFactor;
      t += step;
      if (std::fabs(step) <= kStepDone) break;
    }
    return t;
  }

  // A crossing in [ds, ds + 1): from the estimate, then a day either side.
  // The first one in the day: far into the day, an earlier one is looked for too (at high
  // latitudes two settings of the Moon can fall in one day).
  double InDay(const SSO_ID& id, double guess, double ds, int direction, double h0, bool* crossed, double* h0used) {
    double t = Iterate(id, guess, direction, h0, crossed, h0used);
    if (t < ds) t = Iterate(id, t + 1.0, direction, h0, crossed, h0used);
    else if (t >= ds + 1.0) t = Iterate(id, t - 1.0, direction, h0, crossed, h0used);
    if (t > ds + 0.8 && t < ds + 1.0 && *crossed) {
      bool earlierCrossed = false;
      const double earlier = Iterate(id, t - 1.0, direction, h0, &earlierCrossed, h0used);
      if (earlierCrossed && earlier >= ds && earlier < t - 0.5) return earlier;
      // The engine now stands at the earlier attempt's instant, near a day before: the
      // place (and the sidereal time its horizontal place is read with) is taken again at
      // the crossing kept. Keeping the old place with the new instant turned the Moon's
      // setting azimuth by its day's delay in hour angle (about 15 degrees).
      Position(id, t, last);
      *crossed = true;
    }
    return t;
  }

  // A record's magnitude, phases and size with the object at `distance` (AU), the engine at
  // the record's instant.
  void Describe(const SSO_ID& id, double distance, VISIBILITY* out) {
    float mag = 20.0f;
    v.m_SolSys->GetMagnitude(id, &mag);
    out->magnitude = mag;
    PhaseInto(v.m_SolSys, v.m_observer, id, out);
    out->distance = distance;
    out->diameter = 2.0 * AngularRadius(id, distance);
  }

  // Altitude (geometric) of an object at an ET instant.
  double Altitude(const SSO_ID& id, double t, double* azimuth = nullptr) {
    double p[3], az = 0.0, alt = 0.0;
    Position(id, t, p);
    Horizontal(p, &az, &alt);
    if (azimuth) *azimuth = az;
    return alt;
  }

  // First crossing in the day [ds, ds + 1) (ET) of the limit altitude (fixed, or the
  // object's horizon when fixed < -9), rising (direction > 0) or setting, found by scanning
  // the altitude in 15-minute steps.
  bool Scan(const SSO_ID& id, double ds, double fixed, short direction, double* out) {
    return FirstCrossing(id, ds, ds + 1.0, kScanStep, fixed, direction, out);
  }

  // First crossing of an altitude in [t1, t2] (ET), rising (direction > 0) or setting.
  // The altitude is stepped hourly; where its slope changes sign within a step (a
  // culmination) the step is split there, so that a dip below the altitude or a rise above
  // it shorter than the step (the Sun grazing -18 deg in a northern summer night) is found.
  bool Crossing(const SSO_ID& id, double t1, double t2, double elevation, short direction, double* out) {
    return FirstCrossing(id, t1, t2, 1.0 / 24.0, elevation, direction, out);
  }
  // Whether the object stays above its limit, or below it, all through [t1, t2] (ET), by the
  // altitude's extremes: at a declination delta the altitude lies between -(90° - |phi + delta|)
  // and 90° - |phi - delta| (the culminations), and over the window the declination moves at
  // most as fast as the Moon's (0.11 rad a day, and its parallax turning with the observer,
  // 0.035 rad) or, for the Sun, the planets and the stars, 0.04 rad a day, from its place at
  // t1 (which the scan takes first). The limit of the Sun and the Moon lies within their
  // angular radius (at most 0.006 rad) below the horizon's.
  bool AlwaysOneSide(const SSO_ID& id, double t1, double t2, double fixed) {
    double alt = 0.0, distance = 0.0, delta = 0.0;
    ScanAltitude(id, t1, &alt, &distance, nullptr, nullptr, &delta);
    return Side(id, delta, t2 - t1, fixed) != 0;
  }
  // The same from the declination delta at an instant at most `span` days from every instant
  // of the window: 1 when the object stays above its limit, -1 below, 0 when it may cross.
  int Side(const SSO_ID& id, double delta, double span, double fixed) {
    const bool moon = IsMoon(id);
    const double moves = (moon ? 0.11 : 0.04) * span + (moon ? 0.035 : 0.001) + 0.004;  // and phi's kind
    const double lo = std::max(-kHalfPi, delta - moves), hi = std::min(kHalfPi, delta + moves);
    const double phi = latitude;
    // The least sin(altitude) over the declinations, -cos(phi + delta), and the most, cos(phi - delta).
    const double least = (phi + lo <= 0.0 && phi + hi >= 0.0) ? -1.0 : std::min(-std::cos(phi + lo), -std::cos(phi + hi));
    const double most = (lo <= phi && phi <= hi) ? 1.0 : std::max(std::cos(phi - lo), std::cos(phi - hi));
    const double high = fixed > -9.0 ? fixed : Horizon(id, 1e300);
    const double low = fixed > -9.0 ? fixed : high - ((IsSun(id) || moon) ? 0.006 : 0.0);
    return least > std::sin(high) + 1e-9 ? 1 : most < std::sin(low) - 1e-9 ? -1 : 0;
  }

  // The two above on a grid of `step` days; the limit is `fixed`, or the object's horizon
  // at its distance when fixed < -9.
  bool FirstCrossing(const SSO_ID& id, double t1, double t2, double step, double fixed, short direction,
                     double* out) {
    if (!(t2 > t1)) return false;
    const double h = 1e-4;  // days: the slope's base (8.6 s)
    // The gap g = sin(altitude) - sin(limit) at the last instant F took, and its rate as the
    // turning sky gives it (g1).
    double gap = 0.0, gapRate[2] = {};
    auto F = [&](double t) {
      double alt = 0.0, distance = 0.0;
      ScanAltitude(id, t, &alt, &distance, nullptr, gapRate);
      const double limit = fixed > -9.0 ? fixed : Horizon(id, distance);
      gap = std::sin(alt) - std::sin(limit);
      return alt - limit;
    };
    // Where the altitude cannot reach its limit, no step can find a crossing: the steps that
    // end before the gap could close are not looked at, which leaves the same steps taken and
    // the same crossings found from fewer places. From an instant with gap g and rate g1, the
    // gap cannot close sooner than the root of |g| - (|g1| + error) d - curve d² / 2 (a gap
    // that widens: + (|g1| - error) d), nor sooner than |g| / rate.
    //   rate: the most sin(altitude) changes in a day: cos(latitude) times the sky's 6.30
    //     rad a day and its own motion (the Moon's declination, 0.11 rad a day, and its
    //     parallax turning with the observer, 0.11 rad a day), with a margin;
    //   error: what g1 leaves out, the declination's change (times at most 1.42) and the
    //     right ascension's (the Moon's 0.3 rad a day, its parallax's 0.12) times cos(latitude);
    //   curve: the most the rate changes, per day squared: the sky's 40 rad/day² times
    //     cos(latitude), the Moon's motion the rest.
    // Asteroids, comets and spacecraft may pass close by and sweep the sky faster than the
    // Moon: their days are looked at step by step.
    // The Sun, the planets, their moons and the stars move against the sky at most 0.04 rad
    // a day in declination and 0.05 in right ascension, with next to no parallax: their
    // bounds are the sky's own with far smaller margins.
    const double cosLat = std::fabs(std::cos(latitude));
    const bool moon = IsMoon(id);
    const double rate = moon ? 6.4 * cosLat + 0.4 : 6.35 * cosLat + 0.07;
    const double error = moon ? 0.5 * cosLat + 0.35 : 0.06 * cosLat + 0.07;
    const double curve = moon ? 41.0 * cosLat + 2.0 : 40.5 * cosLat + 0.3;
    // And with the rate's own rate g2 as the sky gives it: |g| + s·g1·d + s·g2·d²/2 (s the
    // sign of g) stays above what the three leave out, error·d + error2·d²/2 + jerk·d³/6
    // (error2: the Moon's motion in the rate's rate, jerk: the most the rate's rate changes,
    // per day cubed), over the half steps where it is looked at and, by its slope, between.
    const double error2 = moon ? 7.0 * cosLat + 1.0 : 1.0 * cosLat + 0.1;
    const double jerk = moon ? 330.0 * cosLat + 35.0 : 300.0 * cosLat + 5.0;
    const bool swift = std::find(std::begin(kSwiftKinds), std::end(kSwiftKinds), id.kind) != std::end(kSwiftKinds);
    auto clear = [&](double g, const double* g1) {
      if (swift) return 0.0;
      const double v = (g > 0.0) == (g1[0] > 0.0) ? std::fabs(g1[0]) - error : -(std::fabs(g1[0]) + error);
      const double byCurve = (v + std::sqrt(v * v + 2.0 * curve * std::fabs(g))) / curve;
      const double s = g > 0.0 ? 1.0 : -1.0, part = 0.5 * step;
      double byCubic = 0.0;
      for (int k = 0; k < 400; ++k) {
        const double d = byCubic, e = d + part;
        const double margin = std::fabs(g) + s * g1[0] * d + 0.5 * s * g1[1] * d * d -
                              (error * d + 0.5 * error2 * d * d + jerk * d * d * d / 6.0);
        const double fall = std::fabs(g1[0]) + std::fabs(g1[1]) * e + error + error2 * e + 0.5 * jerk * e * e;
        if (!(margin > fall * part)) break;
        byCubic = e;
      }
      return std::max({std::fabs(g) / rate, byCurve, byCubic});
    };
    auto slope = [&](double t) { return F(t + h) - F(t); };
    auto take = [&](double a, double fa, double b, double fb) {
      const bool up = fa < 0.0 && fb >= 0.0, down = fa >= 0.0 && fb < 0.0;
      if (!((direction > 0 && up) || (direction < 0 && down))) return false;
      const double root = RegulaFalsi(F, a, b, 1e-7, fa, fb);
      if (root < 0.0) return false;
      *out = root;
      return true;
    };
    // At the step's start a: F, the gap and its rate, and F's slope sa once taken (only a
    // step that is looked at, with both ends on one side of the limit, needs it).
    double a = t1, fa = F(a), ga = gap, ga1[2] = {gapRate[0], gapRate[1]}, sa = 0.0;
    if (!swift && AlwaysOneSide(id, t1, t2, fixed)) return false;
    bool haveSa = false;
    while (a < t2) {
      // Up to `reach` the gap cannot close: the scan moves on to the last instant short of it
      // that it took already (for nothing), else to the grid's last point short of it.
      const double reach = a + clear(ga, ga1);
      if (t2 < reach) return false;
      double next = a;
      if (auto taken = scanned->lower_bound(reach); taken != scanned->begin() && std::prev(taken)->first > a)
        next = std::prev(taken)->first;
      else
        for (double b = NextGridPoint(next, step); b < reach; b = NextGridPoint(next, step)) next = b;
      if (next != a) {
        a = next;
        fa = F(a);
        ga = gap;
        std::copy(gapRate, gapRate + 2, ga1);
        haveSa = false;
        continue;
      }
      const double b = std::min(NextGridPoint(a, step), t2);
      const double fb = F(b), gb = gap, gb1[2] = {gapRate[0], gapRate[1]};
      double sb = 0.0;
      bool haveSb = false;
      auto slopeAtA = [&] {
        if (!haveSa) sa = F(a + h) - fa;
        haveSa = true;
        return sa;
      };
      auto slopeAtB = [&] {
        if (!haveSb) sb = F(b + h) - fb;
        haveSb = true;
        return sb;
      };
      if ((fa < 0.0) == (fb < 0.0) && slopeAtA() * slopeAtB() < 0.0) {
        // The culmination inside, by bisection on the slope (to ~1 s), splits the step.
        double lo = a, hi = b, slo = sa;
        for (int halving = 0; halving < 64 && hi - lo > 1e-5; ++halving) {
          const double mid = 0.5 * (lo + hi), sm = slope(mid);
          if ((sm < 0.0) == (slo < 0.0)) {
            lo = mid;
            slo = sm;
          } else {
            hi = mid;
          }
        }
        const double tc = 0.5 * (lo + hi), fc = F(tc);
        if (take(a, fa, tc, fc) || take(tc, fc, b, fb)) return true;
      } else if (take(a, fa, b, fb)) {
        return true;
      }
      a = b;
      fa = fb;
      ga = gb;
      std::copy(gb1, gb1 + 2, ga1);
      sa = sb;
      haveSa = haveSb;
    }
    return false;
  }

  // One pass of an object that circles the observer's own body (an Earth satellite seen from
  // the Earth), the first that sets after `from` (ET): see satellite_passes.h.
  bool NextPass(const SSO_ID& id, const SSO_ID& centre, double from, double until, SatellitePass* pass) {
    PassGeometry geometry;
    geometry.limit = Horizon(id, 1.0);
    geometry.gm = v.m_SolSys->GetGravity(centre);
    geometry.radiusAu = std::max(1.0, v.m_SolSys->GetRadiEq(centre)) / kKilometresPerAU;
    geometry.spin = std::max(0.0, v.m_SolSys->GetAngVelocity(centre));
    geometry.heightAu = heightKm / kKilometresPerAU;
    const auto altitude = [&](double t, double* azimuth, double* range) {
      double p[3], az = 0.0, alt = 0.0;
      Position(id, t, p);
      Horizontal(p, &az, &alt);
      *range = p[0];
      if (azimuth) *azimuth = az;
      return alt;
    };
    return NextSatellitePass(altitude, [&] { return known; }, geometry, from, until, pass);
  }
};

CQVVisibility::CQVVisibility(COrbitane* system) {
  m_SolSys = AcquireEngine(system, &m_owner);
  // 0.1 km above 37 deg E, 55 deg N (geodetic), in the record's units: height in AU and
  // the geocentric latitude of the point.
  const double phi = 55.0 * kRadiansPerDegree;
  const double b = 1.0 - kEarthFlattening;
  m_observer.placeKind = 0;
  m_observer.mode = 2;
  m_observer.bodyKind = kPlnt;
  m_observer.bodyNumber = 3;
  m_observer.r = 0.1 / kKilometresPerAU;
  m_observer.longitude = 37.0 * kRadiansPerDegree;
  m_observer.latitude = std::atan(b * b * std::tan(phi));
  m_observer.geodeticLatitude = phi;
}

CQVVisibility::~CQVVisibility() {
  ReleaseEngine(m_SolSys, m_owner);
  m_SolSys = nullptr;
}

void CQVVisibility::InitSearch(double start, double end, SSO_ID object, OBSERVER* place) {
  m_object = object;
  if (place != nullptr) m_observer = *place;
  m_end = UsableDate(start) && UsableDate(end) ? end + DeltaTDays(end) : std::numeric_limits<double>::quiet_NaN();
  Split(start, &m_day, &m_fraction);
  m_fraction += DeltaTDays(start);
  m_current = double(m_day) + m_fraction;
  if (m_SolSys != nullptr) {
    m_SolSys->SetTime(m_day, m_fraction);
    Impl(*this).Place(&m_observer);
  }
  m_results.clear();
  m_scanned.clear();
  for (auto& h : m_history) h[0] = h[1] = 0.0;
}

void CQVVisibility::SearchAgain(double start, double end) {
  auto scanned = std::move(m_scanned);
  OBSERVER place = m_observer;
  InitSearch(start, end, m_object, &place);
  m_scanned = std::move(scanned);
}

bool CQVVisibility::SearchNext(VISIBILITY* out) {
  if (out == nullptr || m_SolSys == nullptr) return false;
  out->kind = m_object.kind;
  out->number = m_object.number;
  if (!(m_current < m_end)) return false;
  if (m_object.kind == kUSCO || m_object.kind == kSCFT || m_object.kind == kTLE) {
    SSO_ID central;
    m_SolSys->GetCentralBodyID(m_object, central);
    if (central.kind == m_observer.bodyKind && central.number == m_observer.bodyNumber)
      return SearchPass(central, out);
  }

  Impl I(*this);
  I.scanned = &m_scanned;
  I.Place(&m_observer);
  const double ds = m_current;
  const double dt = DeltaTDays(ds);  // one ET - UT for the whole day
  const bool sun = IsSun(m_object);
  bool crossed = true;
  double h0 = 0.0;

  // Transit: the upper culmination in the day, from the day before's plus one day.
  // Each event is first guessed from the two days before (a linear step), which the
  // iteration then mostly confirms in one pass.
  auto predict = [&](int k, double fallback) {
    const double t1 = m_history[k][1], t0 = m_history[k][0];
    if (t1 >= ds - 1.5 && t1 < ds) return t0 >= t1 - 1.5 && t0 < t1 ? 2.0 * t1 - t0 : t1 + 1.0;
    return fallback;
  };
  auto remember = [&](int k, double t, bool found) {
    m_history[k][0] = m_history[k][1];
    m_history[k][1] = found ? t : 0.0;
  };
  const double transit = I.InDay(m_object, predict(0, ds + 0.5), ds, 0, 0.0, &crossed, &h0);
  // An object the engine has no place for has no events (its "place" would be 0h, 0 deg).
  if (!I.known) return false;
  remember(0, transit, true);
  double p[3] = {I.last[0], I.last[1], I.last[2]}, az = 0.0, alt = 0.0;
  I.Horizontal(p, &az, &alt);
  const bool transitInDay = transit >= ds && transit < ds + 1.0;
  out->transit = transitInDay ? transit - dt : 0.0;
  out->transitAltitude = alt;
  I.Describe(m_object, p[0], out);

  // The lowest limit of the day: the Sun's twilight, else the horizon (for the Moon with its
  // upper limb, which can show when its centre culminates below -34').
  const double lowest = sun ? kTwilight : std::min(kBelowAll, I.Horizon(m_object, p[0]));
  m_current = ds + 1.0;
  const bool scanned = !sun && std::cos(I.latitude) < kHighLatitudeCosine;
  if (alt <= lowest && !scanned) {
    // Below the limit all day (polar night): no rising or setting; the search goes on.
    out->twilightBegins = out->twilightEnds = out->sunrise = out->sunset = out->transit;
    return true;
  }

  // A day that stays on one side of a limit has no crossing: the searches for its rising and
  // its setting end at the same culmination (the lower one above the limit, the transit
  // below), which is then taken once. The Sun above the horizon all day is above its
  // twilight limit too: both limits' searches end at its lower culmination.
  const double span = std::max(std::fabs(transit - ds), std::fabs(ds + 1.0 - transit));
  int sideBefore = 0;
  double missBefore[4] = {};  // time, altitude, azimuth and limit of the culmination reached
  // Crossing pairs: the Sun first at -18 deg (twilight), then every object at its horizon.
  for (int pair = sun ? 0 : 1; pair < 2; ++pair) {
    const double fixed = pair == 0 ? kTwilight : -10.0;
    if (pair == 0 && alt <= kTwilight) continue;
    double h0r = 0.0, h0s = 0.0;
    bool upR = true, upS = true;
    // First guesses: the hour angle of the limit altitude at the transit's declination.
    const double h0 = fixed > -9.0 ? fixed : I.Horizon(m_object, p[0]);
    const double c = (std::sin(h0) - std::sin(I.latitude) * std::sin(p[2])) / (std::cos(I.latitude) * std::cos(p[2]));
    const double estimate = std::acos(std::clamp(c, -1.0, 1.0)) * kDayPerRadian * kSiderealFactor;
    // Horizontal places from each iteration's last step (at most 10 s from the crossing).
    double azR = 0.0, azS = 0.0, altR = 0.0, altS = 0.0;
    double rise = 0.0, set = 0.0;
    if (scanned) {
      // Far north or south the Moon's declination changes enough in a day that its risings
      // and settings need not pair with the transit: the altitude is scanned instead.
      // The horizontal places at the crossings are the scans' own last ones.
      upR = I.Scan(m_object, ds, fixed, 1, &rise);
      upS = I.Scan(m_object, ds, fixed, -1, &set);
      double distance = 0.0;
      if (upR) I.ScanAltitude(m_object, rise, &altR, &distance, &azR);
      if (upS) I.ScanAltitude(m_object, set, &altS, &distance, &azS);
    } else if (std::cos(I.latitude) > kPolarCosine) {
      const int side = I.Side(m_object, p[2], span, fixed);
      if (side > 0 && sideBefore > 0) {
        upR = false;
        rise = missBefore[0], altR = missBefore[1], azR = missBefore[2], h0r = missBefore[3];
      } else {
        rise = I.InDay(m_object, predict(1 + 2 * pair, transit - estimate), ds, -1, fixed, &upR, &h0r);
        I.Horizontal(I.last, &azR, &altR);
      }
      if (side != 0 && !upR) {
        upS = false;
        set = rise, altS = altR, azS = azR, h0s = h0r;
        sideBefore = side;
        missBefore[0] = rise, missBefore[1] = altR, missBefore[2] = azR, missBefore[3] = h0r;
      } else {
        set = I.InDay(m_object, predict(2 + 2 * pair, transit + estimate), ds, 1, fixed, &upS, &h0s);
        I.Horizontal(I.last, &azS, &altS);
      }
    } else {
      // At a pole the hour angle means nothing: the altitude is the declination, and a
      // crossing is sought through the day by the altitude itself.
      upR = I.Crossing(m_object, ds, ds + 1.0, h0, 1, &rise);
      upS = I.Crossing(m_object, ds, ds + 1.0, h0, -1, &set);
      if (upR) altR = I.Altitude(m_object, rise, &azR);
      if (upS) altS = I.Altitude(m_object, set, &azS);
    }
    const bool riseOk = upR && rise >= ds && rise < ds + 1.0;
    const bool setOk = upS && set >= ds && set < ds + 1.0;
    remember(1 + 2 * pair, rise, riseOk);
    remember(2 + 2 * pair, set, setOk);
    // A phase without a crossing keeps the time and the altitude it reached.
    if (!upR) {
      out->firstMissTime = rise - dt;
      out->firstMissValue = altR;
    }
    if (!upS) {
      out->secondMissTime = set - dt;
      out->secondMissValue = altS;
    }
    if (pair == 0) {
      out->twilightBegins = riseOk ? rise - dt : 0.0;
      out->twilightEnds = setOk ? set - dt : 0.0;
      continue;
    }
    out->rising = riseOk ? rise - dt : 0.0;
    out->risingAzimuth = riseOk ? azR : 0.0;
    out->setting = setOk ? set - dt : 0.0;
    out->settingAzimuth = setOk ? azS : 0.0;
    if (sun) {
      out->sunrise = out->rising;
      out->sunset = out->setting;
    }
  }
  return true;
}

// A satellite of the observer's body: a record a pass, rising, highest point and setting,
// instead of a record a day; the search goes on after the setting.
bool CQVVisibility::SearchPass(const SSO_ID& central, VISIBILITY* out) {
  Impl I(*this);
  I.Place(&m_observer);
  SatellitePass pass;
  const double from = m_current;
  const bool found = I.NextPass(m_object, central, from, m_end, &pass);
  if (!found || !I.known) {
    m_current = m_end;
    return false;
  }
  const double last = std::max({pass.rise, pass.culmination, pass.set});
  m_current = pass.set != 0.0 ? pass.set + kStepDone : std::max(last, from + 1.0);
  const double dt = DeltaTDays(from);
  const double when = pass.culmination != 0.0 ? pass.culmination : pass.rise != 0.0 ? pass.rise : pass.set;
  double p[3];
  I.Position(m_object, when, p);
  if (pass.rise != 0.0) out->rising = pass.rise - dt, out->risingAzimuth = pass.riseAzimuth;
  if (pass.culmination != 0.0) out->transit = pass.culmination - dt, out->transitAltitude = pass.culminationAltitude;
  if (pass.set != 0.0) out->setting = pass.set - dt, out->settingAzimuth = pass.setAzimuth;
  I.Describe(m_object, p[0], out);
  return true;
}

long CQVVisibility::SearchVisibility() {
  VISIBILITY rec;
  for (;;) {
    rec = VISIBILITY();
    if (!SearchNext(&rec)) break;
    if (rec.rising != 0.0 || rec.transit != 0.0 || rec.setting != 0.0) m_results.push_back(rec);
  }
  return long(m_results.size());
}

bool CQVVisibility::GetCulmination(SSO_ID* object, double t1, double t2, double* time, double* altitude,
                                   double offset) {
  if (object == nullptr || m_SolSys == nullptr || !UsableWindow(t1, t2)) return false;
  Impl I(*this);
  double t = t1 + (t2 - t1) * 0.5;
  long day;
  double h;
  Split(t, &day, &h);
  double l = 0.0, m = h;
  for (int i = 0; i < kMaxIterations; ++i) {
    m = h + l * 0.997269566329;
    m_SolSys->UpdateSys(day, m);
    double p[3] = {};
    Apparent(m_SolSys, m_lightTimes, *object, p);
    const double theta = SiderialTime(true, day, m) + m_observer.longitude + offset;
    l = std::atan2(std::cos(theta) * std::sin(p[1]) - std::sin(theta) * std::cos(p[1]),
                   std::cos(theta) * std::cos(p[1]) + std::sin(theta) * std::sin(p[1])) *
        kDayPerRadian;
    h = m;
    if (std::fabs(l) <= kStepDone) break;
  }
  const double when = double(day) + m;
  if (time) *time = when;
  if (altitude) *altitude = I.Altitude(*object, when);
  return t1 <= when && when <= t2;
}

bool CQVVisibility::GetEventsTimeForElevation(SSO_ID* object, double t1, double t2, double elevation, double* time,
                                              short direction) {
  if (object == nullptr || time == nullptr || m_SolSys == nullptr || direction == 0 || !UsableWindow(t1, t2))
    return false;
  Impl I(*this);
  I.Place(&m_observer);
  const double dt = DeltaTDays(t1);
  double et = 0.0;
  if (!I.Crossing(*object, t1 + dt, t2 + dt, elevation, direction, &et)) return false;
  *time = et - dt;
  return true;
}

bool CQVVisibility::SearchRiseSet(RISESETVIS* request) {
  if (request == nullptr || m_SolSys == nullptr) return false;
  Impl I(*this);
  I.Place(&m_observer);
  SSO_ID id(request->kind, request->number);
  const double dt = DeltaTDays(request->start);
  const double s = request->start + dt, e = request->end + dt;
  request->rising = request->setting = request->twilightBegins = request->twilightEnds = 0.0;
  request->lowerBefore = request->lowerAfter = 0.0;
  if (!UsableWindow(request->start, request->end)) return false;

  // The Sun and the Moon: crossings of the horizon (upper limb) and the Sun's -18 deg.
  if (IsSun(id) || IsMoon(id)) {
    double p[3];
    I.Position(id, s, p);
    const double h0 = I.Horizon(id, p[0]);
    double t = 0.0;
    if (I.Crossing(id, s, e, h0, 1, &t)) request->rising = t - dt;
    if (I.Crossing(id, s, e, h0, -1, &t)) request->setting = t - dt;
    if (IsSun(id)) {
      if (I.Crossing(id, s, e, kTwilight, 1, &t)) request->twilightBegins = t - dt;
      if (I.Crossing(id, s, e, kTwilight, -1, &t)) request->twilightEnds = t - dt;
    }
    double lt = 0.0, la = 0.0;
    if (GetCulmination(&id, s - 1.0, s, &lt, &la, kPi)) request->lowerBefore = lt - dt;
    if (GetCulmination(&id, e, e + 1.0, &lt, &la, kPi)) request->lowerAfter = lt - dt;
  }

  // One record per upper culmination in the window, above the horizon.
  double from = s;
  while (from < e) {
    double ct = 0.0, calt = 0.0;
    const bool inside = GetCulmination(&id, from, std::min(from + 1.0, e), &ct, &calt, 0.0);
    if (!inside || ct < from) {
      from += 0.5;
      continue;
    }
    from = ct + 0.5;
    if (calt < 0.0) continue;
    RISESET_EVENT rec;
    rec.culmination = ct - dt;
    rec.culminationAltitude = calt;
    PhaseInto(m_SolSys, m_observer, id, &rec);
    rec.startAltitude = I.Altitude(id, s, &rec.startAzimuth);
    rec.endAltitude = I.Altitude(id, e, &rec.endAzimuth);
    double p[3];
    I.Position(id, ct, p);
    const double h0 = I.Horizon(id, p[0]);
    double t = 0.0;
    if (I.Crossing(id, std::max(s, ct - 0.75), ct, h0, 1, &t)) rec.rising = t - dt;
    if (I.Crossing(id, ct, std::min(e, ct + 0.75), h0, -1, &t)) rec.setting = t - dt;
    request->events.push_back(rec);
  }
  return false;
}

void CQVVisibility::GetCurVisibility(OBSERVER* place, tagCURVISIBILITY* state) {
  if (place == nullptr || state == nullptr || m_SolSys == nullptr) return;
  Impl I(*this);
  SSO_ID id(state->kind, state->number);
  state->status = 0;
  if (!m_SolSys->CheckSSO(&id) && id.kind == kPlnt) return;
  m_observer = *place;
  m_scanned.clear();
  I.Place(&m_observer);
  const double dt = ET_UT::Get(state->day, state->fraction) * kDaysPerSecond;
  m_SolSys->SetTime(state->day, state->fraction);
  const double radius = std::max(0.0, m_SolSys->GetRadiEq(id));
  m_SolSys->UpdateSys(state->day, state->fraction + dt);
  double p[3] = {};
  m_SolSys->GetRADecVis(id, p, 0.0);
  state->ra = p[1];
  state->dec = p[2];
  state->distance = p[0];
  state->angularRadius = p[0] > 0.0 ? std::atan(radius / (p[0] * kKilometresPerAU)) : 0.0;
  state->horizontal = 0;
  if (place->mode == 2) {
    m_SolSys->FromRAToAzm(false, &p[1], &p[2], &state->azimuth, &state->altitude);
    state->horizontal = 1;
  }
  // 255: no magnitude (the callers show dashes for anything above 25).
  float mag = 255.0f;
  if (!m_SolSys->GetMagnitude(id, &mag) || !std::isfinite(mag)) mag = 255.0f;
  state->magnitude = mag;
  PhaseInto(m_SolSys, m_observer, id, state);
  state->constellation = char(m_SolSys->RADecInConstell(p[1], p[2]));
}

std::vector<SpherePoint>* CQVVisibility::GetHorizon(long day, double fraction, OBSERVER* place, short count) {
  m_horizon.clear();
  if (m_SolSys == nullptr || place == nullptr) return &m_horizon;
  m_observer = *place;
  m_scanned.clear();
  Impl(*this).Place(&m_observer);
  m_SolSys->UpdateSys(day, fraction);
  for (int d = 0; d < count; ++d) {
    double az = double(d) * 360.0 / double(count) * kRadiansPerDegree, alt = 0.0;
    SpherePoint pt;
    m_SolSys->FromAzmToRA(false, &az, &alt, &pt.ra, &pt.dec);
    m_horizon.push_back(pt);
  }
  std::sort(m_horizon.begin(), m_horizon.end(), [](const SpherePoint& a, const SpherePoint& b) { return a.ra > b.ra; });
  return &m_horizon;
}

void CQVVisibility::GetZenith(long day, double fraction, OBSERVER* place, double* first, double* second) {
  if (first == nullptr || second == nullptr) return;
  for (int k = 0; k < 4; ++k) first[k] = second[k] = 1000.0;
  if (m_SolSys == nullptr || place == nullptr) return;
  const double t = double(day) + fraction;
  InitSearch(t, t + 1.0, SSO_ID(kPlnt, kSunNumber), place);
  VISIBILITY v;
  if (!SearchNext(&v)) return;
  auto zenith = [&](double ut, double* out) {
    OBSERVER obs = m_observer;
    m_SolSys->SetObserver(&obs);
    long d;
    double f;
    Split(ut + DeltaTDays(ut), &d, &f);
    m_SolSys->UpdateSys(d, f);
    double az = 0.0, alt = kHalfPi;
    m_SolSys->FromAzmToRA(false, &az, &alt, &out[0], &out[1]);
  };
  if (v.sunrise != 0.0) zenith(v.sunrise, &first[2]);
  if (v.sunset != 0.0) zenith(v.sunset, &second[2]);
  if (v.twilightBegins == 0.0 && v.twilightEnds == 0.0) {
    if (v.transit != 0.0) {
      zenith(v.transit, &second[0]);
      first[0] = second[0];
      first[1] = second[1];
    }
  } else {
    if (v.twilightBegins != 0.0) zenith(v.twilightBegins, &first[0]);
    if (v.twilightEnds != 0.0) zenith(v.twilightEnds, &second[0]);
  }
}

void CQVVisibility::GetMtrxEq_Ec(long day, double fraction, double* matrix) {
  if (matrix == nullptr || m_SolSys == nullptr) return;
  m_SolSys->SetTime(day, fraction);
  std::memcpy(matrix, m_SolSys->GetMtrxEclipticOfDate(), 9 * sizeof(double));
}
