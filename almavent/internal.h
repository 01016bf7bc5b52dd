// Helpers shared by the search objects of the events library (not exported).
#ifndef ALMAVENT_INTERNAL_H
#define ALMAVENT_INTERNAL_H

#include <cmath>
#include <limits>
#include <map>

#include "almavent.h"
#include "mathvoro_units.h"

namespace almavent_internal {

constexpr double kSiderealFactor = 0.9972696;            // solar days per sidereal day
constexpr double kEarthFlattening = 0.0033528131778969143;  // 1/298.257

const std::uint32_t kPlnt = SSO_Kind("plnt");
const std::uint32_t kMoon = SSO_Kind("moon");
constexpr std::int32_t kSunNumber = 10;
constexpr std::int32_t kMoonNumber = 301;

// Writes one trace line (the debugger output of the platform) on stderr.
void Trace(const char* line);

// Splits a Julian date into the day (truncated toward zero) and the rest. A date that is not
// a finite number within +-1e9 days gives day 0 and the date itself as the fraction, so that
// every comparison with it fails and a search over it finds nothing.
inline void Split(double t, long* day, double* fraction) {
  if (!(std::fabs(t) < 1e9)) {
    *day = 0;
    *fraction = t;
    return;
  }
  *day = long(std::trunc(t));
  *fraction = t - double(*day);
}

// Julian dates a search accepts: the instants the libraries serve (UsableJulianDate of
// Ephemix: within 1e7 days of day 0). An interval with an end outside, or not a number, is
// searched as empty: its end is then not a number, before which no instant lies.
inline bool UsableDate(double t) { return UsableJulianDate(t); }
inline double UsableEnd(double start, double end) {
  return UsableDate(start) && UsableDate(end) ? end : std::numeric_limits<double>::quiet_NaN();
}
// The longest window of the rise, set and elevation searches (a century): a longer one is
// answered as empty rather than searched for hours.
constexpr double kLongestWindowDays = 36525.0;
inline bool UsableWindow(double start, double end) {
  return UsableDate(start) && UsableDate(end) && end - start <= kLongestWindowDays;
}

// ET - UT at a Julian date, in days.
double DeltaTDays(double t);

// The engine of a search object: the caller's, or a new one that the object owns.
COrbitane* AcquireEngine(COrbitane* given, bool* owner);
void ReleaseEngine(COrbitane* engine, bool owner);

// The observer record of the Earth's centre (mode 1 on 'plnt' 3, all positions 0).
OBSERVER Geocentre();

// An angle brought into (-pi, pi].
inline double Wrap(double a) {
  a = std::fmod(a, kTwoPi);
  if (a > kPi) a -= kTwoPi;
  if (a <= -kPi) a += kTwoPi;
  return a;
}
// An angle brought into [0, 2pi).
inline double Norm(double a) {
  a = std::fmod(a, kTwoPi);
  if (a < 0.0) a += kTwoPi;
  return a >= kTwoPi ? 0.0 : a;
}

inline bool IsSun(const SSO_ID& id) { return id.kind == kPlnt && id.number == kSunNumber; }
inline bool IsMoon(const SSO_ID& id) { return id.kind == kMoon && id.number == kMoonNumber; }

// A root of F in [t0, t1] where F changes sign: the Illinois form of regula falsi, ended
// when |F| < tolerance or the bracket is below 0.1 s. -1 when F does not change sign.
template <class Fn>
double RegulaFalsi(Fn&& F, double t0, double t1, double tolerance, double f0, double f1) {
  if (f0 * f1 > 0.0) return -1.0;
  if (f0 == 0.0) return t0;
  if (f1 == 0.0) return t1;
  int side = 0;
  double t = t0;
  for (int i = 0; i < 200; ++i) {
    t = (t1 * f0 - t0 * f1) / (f0 - f1);
    const double f = F(t);
    if (std::fabs(f) < tolerance) return t;
    if (f * f0 > 0.0) {
      t0 = t;
      f0 = f;
      if (side == -1) f1 *= 0.5;
      side = -1;
    } else {
      t1 = t;
      f1 = f;
      if (side == 1) f0 *= 0.5;
      side = 1;
    }
    if (t1 - t0 <= 0.1 * kDaysPerSecond) return t0;
  }
  return t;
}
template <class Fn>
double RegulaFalsi(Fn&& F, double t0, double t1, double tolerance) {
  const double f0 = F(t0), f1 = F(t1);
  return RegulaFalsi(F, t0, t1, tolerance, f0, f1);
}

// Apparent place (COrbitane::GetRADecVis) with the light time of the body's previous call
// as the first guess, which saves the light-time loop a pass: out = (distance AU, alpha,
// delta). guesses is the caller's record of light times by body.
constexpr double kDaysPerAu = 0.0057755183;  // light time of one AU, days
inline std::uint64_t BodyKey(const SSO_ID& id) { return (std::uint64_t(id.kind) << 32) | std::uint32_t(id.number); }
inline bool Apparent(COrbitane* engine, std::map<std::uint64_t, double>& guesses, const SSO_ID& id, double* out) {
  double& lightTime = guesses[BodyKey(id)];
  out[0] = out[1] = out[2] = 0.0;
  const bool ok = engine->GetRADecVis(id, out, lightTime);
  lightTime = out[0] > 0.0 ? out[0] * kDaysPerAu : 0.0;
  return ok;
}

// Mode-2 place on the ellipsoid: height in km and geodetic latitude; the engine works the
// geodetic latitude out (SetObserver) and is left with the observer it had before.
void PlaceOnEllipsoid(COrbitane* engine, const OBSERVER& place, const OBSERVER& restore, double* heightKm,
                      double* geodeticLatitude);

}  // namespace almavent_internal

#endif  // ALMAVENT_INTERNAL_H
