// SS_Object: the state, rotation and magnitude of one body of the table, from its sources in
// order (plug-in, DE406 files, planetary series, Pluto theory; for satellites their planet
// plus the DE406 Moon, the lunar series hook or the planet's satellite theory), cached per
// body for the last instant asked.
#include "ss_object.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <utility>

#include "de406.h"
#include "mathvoro_units.h"
#include "pluto.h"
#include "sat_theory.h"
#include "vsop87.h"

namespace {

constexpr int kSun = 10;
constexpr int kMoon = 301;

void Copy(const double* from, double* to, bool withVelocity) {
  if (from == to) return;
  // Fixed lengths: the compiler copies them in a few moves instead of calling memcpy.
  if (withVelocity)
    std::memcpy(to, from, 6 * sizeof(double));
  else
    std::memcpy(to, from, 3 * sizeof(double));
}

// Second-order Taylor step of a state (position, velocity) by dt days under the attraction
// gm of the body at the origin. False for a state at the origin.
bool TaylorStep(const double* base, double dt, double gm, double* state) {
  if (!(gm > 0.0) || !std::isfinite(gm)) return false;
  const double r2 = base[0] * base[0] + base[1] * base[1] + base[2] * base[2];
  if (r2 == 0.0) return false;
  const double k = -gm / (r2 * std::sqrt(r2));
  for (int j = 0; j < 3; ++j) {
    const double a = k * base[j];
    state[j] = base[j] + dt * (base[3 + j] + 0.5 * a * dt);
    state[3 + j] = base[3 + j] + a * dt;
  }
  return true;
}

// How far a body with this state (relative to a centre of attraction gm) can move in dt days
// on the Kepler ellipse through the state: no farther than the ellipse's longest chord, its
// major axis 2a, nor than its greatest speed, at periapsis, times dt; with a margin of a
// quarter for the perturbations that turn a satellite's orbit. Infinity when the state is on
// no ellipse.
double MotionBound(const double* state, double gm, double dt) {
  const double r = std::sqrt(state[0] * state[0] + state[1] * state[1] + state[2] * state[2]);
  const double v2 = state[3] * state[3] + state[4] * state[4] + state[5] * state[5];
  const double energy = 0.5 * v2 - gm / r;
  if (!(gm > 0.0) || !(r > 0.0) || !(energy < 0.0)) return INFINITY;
  const double a = -gm / (2.0 * energy);
  const double h[3] = {state[1] * state[5] - state[2] * state[4], state[2] * state[3] - state[0] * state[5],
                       state[0] * state[4] - state[1] * state[3]};
  const double h2 = h[0] * h[0] + h[1] * h[1] + h[2] * h[2];
  const double e = std::sqrt(std::max(0.0, 1.0 - h2 / (gm * a)));
  if (!(e < 1.0)) return INFINITY;
  const double fastest = std::sqrt(h2) / (a * (1.0 - e));
  return 1.25 * std::min(2.0 * a, fastest * std::fabs(dt));
}

// A source's state is taken only when every value it gives is finite.
bool Finite(const double* state, bool withVelocity) {
  for (int k = 0; k < (withVelocity ? 6 : 3); ++k)
    if (!std::isfinite(state[k])) return false;
  return true;
}

}  // namespace

SS_Object::SS_Object(std::int32_t number_, double radius_, double orbitalPeriod_, double rotationPeriod_,
                     double flattening_, double gm_, SS_Object* parent_)
    : number(number_),
      radius(radius_),
      orbitalPeriod(orbitalPeriod_),
      rotationPeriod(rotationPeriod_),
      flattening(flattening_),
      gm(gm_),
      parent(parent_) {}

void SS_Object::SetHook(SSO_StateFunction) {}
void SS_Object::SetRotationFunction(SSO_RotationFunction function) { rotation = function; }
void SS_Object::SetMagnitudeFunction(SSO_MagnitudeFunction function) { magnitude = function; }

bool SS_Object::Fresh(long storedDay, double storedFraction, signed char level, long day, double fraction,
                      bool withVelocity) {
  if (level < (withVelocity ? 1 : 0)) return false;
  return std::fabs(DaysFrom(storedDay, storedFraction, day, fraction)) <= kStateCacheDays;
}

void SS_Object::StoreCache(long day, double fraction, bool withVelocity) {
  cacheDay = day;
  cacheFraction = fraction;
  cacheLevel = withVelocity ? 1 : 0;
}

int SS_Object::PluginHelioState(long day, double fraction, bool withVelocity, double* out) {
  if (!position) return kStateNotServed;
  if (!UsableInstant(day, fraction)) return kStateNotServed;
  if (Fresh(cacheDay, cacheFraction, cacheLevel, day, fraction, withVelocity)) {
    Copy(cache, out, withVelocity);
    return 0;
  }
  double state[6] = {};
  const int result = position(day, fraction, number, withVelocity, state);
  if (result != 0) return result;
  if (!Finite(state, withVelocity)) return kStateNotServed;
  // The cache is rebuilt below: until it is whole it answers for no instant.
  cacheLevel = -1;
  std::memcpy(central, state, sizeof state);
  if (parent) {
    const int parentResult = parent->GetHelioState(day, fraction, withVelocity, cache);
    if (parentResult != 0) return parentResult;
    for (int k = 0; k < (withVelocity ? 6 : 3); ++k) cache[k] += central[k];
    if (!Finite(cache, withVelocity)) return kStateNotServed;
  } else {
    // A plug-in body without a parent: its own state is taken as heliocentric.
    Copy(central, cache, withVelocity);
  }
  StoreCache(day, fraction, withVelocity);
  Copy(cache, out, withVelocity);
  return 0;
}

int SS_Object::GetHelioState(long day, double fraction, bool withVelocity, double* out) {
  return PluginHelioState(day, fraction, withVelocity, out);
}

void SS_Object::GetRotation(long day, double fraction, double* alpha0, double* delta0, double* W) {
  double a = 0.0, d = kHalfPi, w = 0.0;
  if (rotation) rotation(day, fraction, number, &a, &d, &w);
  rotationElements[0] = a;
  rotationElements[1] = d;
  rotationElements[2] = w;
  if (alpha0) *alpha0 = a;
  if (delta0) *delta0 = d;
  if (W) *W = w;
}

int SS_Object::GetCentralState(long day, double fraction, bool withVelocity, double* out) {
  const int result = GetHelioState(day, fraction, withVelocity, cache);
  if (result != 0) return result;
  Copy(central, out, withVelocity);
  return 0;
}

double SS_Object::GetCentralGM() { return -1.0; }

int SS_Object::RateMagnitude(long day, double fraction, const double* O, const double* B, float* mag) {
  *mag = kMagnitudeNone;
  if (!magnitude) return kStateNotServed;
  double phase = 0.0;
  return magnitude(day, fraction, O, number, B, mag, &phase);
}

// ---- SS_Planet ----

int SS_Planet::GetHelioState(long day, double fraction, bool withVelocity, double* out) {
  if (number == kSun) {
    std::memset(cache, 0, sizeof cache);
    std::memset(central, 0, sizeof central);
    StoreCache(day, fraction, true);
    Copy(cache, out, withVelocity);
    return 0;
  }
  if (!UsableInstant(day, fraction)) return kStateNotServed;
  if (PluginHelioState(day, fraction, withVelocity, out) == 0) return 0;
  if (!Fresh(cacheDay, cacheFraction, cacheLevel, day, fraction, withVelocity)) {
    if (!withVelocity && Extrapolate(day, fraction, out)) return 0;
    // Every source writes a whole state or nothing usable; the cache takes its instant only
    // when a source answered with finite values (a damaged DE406 record falls back to the
    // series), so a failed source never leaves a state under a wrong instant.
    // Always with velocity: the velocity costs the series little and lets the next requests
    // near this instant step from it.
    double state[6] = {};
    bool served = de406 && de406->GetBodyState(day, fraction, number, true, state) == 0 && Finite(state, true);
    if (!served) served = PlanetVSOP87(day, fraction, number, true, state) == 0 && Finite(state, true);
    if (!served && number == 9) served = PlanetPluto(day, fraction, number, true, state) == 0 && Finite(state, true);
    if (!served) return kStateNotServed;
    if (cacheLevel >= 1) {
      std::memcpy(previous, cache, sizeof previous);
      previousDay = cacheDay;
      previousFraction = cacheFraction;
      previousLevel = 1;
    }
    std::memcpy(cache, state, sizeof state);
    StoreCache(day, fraction, true);
  }
  Copy(cache, central, withVelocity);
  Copy(cache, out, withVelocity);
  return 0;
}

bool SS_Planet::Extrapolate(long day, double fraction, double* out) {
  if (!parent || !(parent->gm > 0.0)) return false;
  // Reach of the step: the Earth's series carry the Moon's pull, which the step leaves out;
  // for the other planets n Δt ≤ 8e-4 keeps the step's error below 2e-10 of the orbit's size
  // (0.00004" seen from the Earth) and still covers each planet's light time.
  const double reach = number == 3 ? kExtrapolationDays : 1.3e-4 * std::fabs(orbitalPeriod);
  // The nearer of the last two evaluations (with velocity) within reach.
  const double* base = nullptr;
  double dt = 0.0;
  const double sinceCache = DaysFrom(cacheDay, cacheFraction, day, fraction);
  if (cacheLevel >= 1 && std::fabs(sinceCache) <= reach) {
    base = cache;
    dt = sinceCache;
  }
  const double sincePrevious = DaysFrom(previousDay, previousFraction, day, fraction);
  if (previousLevel >= 1 && std::fabs(sincePrevious) <= reach && (!base || std::fabs(sincePrevious) < std::fabs(dt))) {
    base = previous;
    dt = sincePrevious;
  }
  // Second-order Taylor step under the Sun's attraction.
  double state[6];
  if (!base || !TaylorStep(base, dt, parent->gm, state)) return false;
  Copy(state, central, false);
  Copy(state, out, false);
  return true;
}

int SS_Planet::GetCentralState(long day, double fraction, bool withVelocity, double* out) {
  return GetHelioState(day, fraction, withVelocity, out);
}

double SS_Planet::GetCentralGM() { return parent ? parent->gm : -1.0; }

// ---- SS_Moon ----

void SS_Moon::SetHook(SSO_StateFunction function) { hook = function; }

int SS_Moon::GetCentralState(long day, double fraction, bool withVelocity, double* out) {
  if (position) {
    // A plug-in satellite: its function gives the planet-centred state itself.
    double helio[6];
    const int pluginResult = PluginHelioState(day, fraction, withVelocity, helio);
    if (pluginResult == 0) Copy(central, out, withVelocity);
    return pluginResult;
  }
  if (!UsableInstant(day, fraction)) return kStateNotServed;
  int result = kStateNotServed;
  if (Fresh(centralCacheDay, centralCacheFraction, centralCacheLevel, day, fraction, withVelocity)) {
    result = 0;
  } else if (Fresh(previousCentralDay, previousCentralFraction, previousCentralLevel, day, fraction, withVelocity)) {
    SwapCentral();
    result = 0;
  } else if (!withVelocity && ExtrapolateCentral(day, fraction, false, out)) {
    // Only out receives the stepped position: the central state keeps the evaluation of its
    // time stamp (callers never pass the central state itself as out).
    return 0;
  } else {
    // Always with velocity, so that positions near this instant can step from it.
    double state[6] = {};
    const int planet = number / 100;
    if (number == kMoon && de406) {
      result = de406->GetBodyState(day, fraction, kDe406Moon, true, state);
    } else if (planet >= 4 && planet <= 9 && satTheory) {
      result = satTheory->Evaluate(day, fraction, number % 100, true, state);
    }
    if (result == 0 && !Finite(state, true)) result = kStateNotServed;
    if (result != 0 && hook) {
      result = hook(day, fraction, number, true, state);
      if (result == 0 && !Finite(state, true)) result = kStateNotServed;
    }
    if (result == 0) {
      SwapCentral();  // the state replaced becomes the previous one
      std::memcpy(central, state, sizeof state);
      centralCacheDay = day;
      centralCacheFraction = fraction;
      centralCacheLevel = 1;
    }
  }
  if (result == 0) Copy(central, out, withVelocity);
  return result;
}

SS_Moon::CentralSlot SS_Moon::Slot(int slot, long day, double fraction) const {
  if (slot == 0) return {DaysFrom(centralCacheDay, centralCacheFraction, day, fraction), centralCacheLevel, central};
  return {DaysFrom(previousCentralDay, previousCentralFraction, day, fraction), previousCentralLevel, previousCentral};
}

void SS_Moon::SwapCentral() {
  for (int k = 0; k < 6; ++k) std::swap(central[k], previousCentral[k]);
  std::swap(centralCacheDay, previousCentralDay);
  std::swap(centralCacheFraction, previousCentralFraction);
  std::swap(centralCacheLevel, previousCentralLevel);
}

bool SS_Moon::ExtrapolateCentral(long day, double fraction, bool withVelocity, double* out, double reach,
                                 bool rough) {
  if (!parent || !(parent->gm > 0.0)) return false;
  const double* base = nullptr;
  double dt = 0.0;
  // The step's error grows as n³ a Δt³ / 6 (n the mean motion, a the orbit's size): kept to
  // 3e-10 AU (eccentric orbits and the Sun's pull roughly double it), it reaches a few minutes
  // even for Phobos and Io, far below the theories' own accuracy; and never beyond `reach`.
  const double n = orbitalPeriod != 0.0 ? kTwoPi / std::fabs(orbitalPeriod) : 0.0;
  for (int slot = 0; slot < 2; ++slot) {
    const CentralSlot kept = Slot(slot, day, fraction);
    const double since = kept.since;
    const signed char level = kept.level;
    if (level < 1) continue;
    const double* state = kept.state;
    // Within reach when |Δt| <= max(min(reach, (1.8e-9 / (n³ a))^(1/3)), the cache's span):
    // the cube root's bound is compared as |Δt|³ n³ a <= 1.8e-9.
    const double gap = std::fabs(since);
    if (gap > std::max(rough ? reach : n > 0.0 ? reach : 0.0, kStateCacheDays)) continue;
    if (!rough && gap > kStateCacheDays) {
      const double size = std::sqrt(state[0] * state[0] + state[1] * state[1] + state[2] * state[2]);
      const double turn = n * gap;
      if (!(turn * turn * turn * size <= 1.8e-9)) continue;
    }
    if (!base || std::fabs(since) < std::fabs(dt)) {
      base = state;
      dt = since;
    }
  }
  double state[6];
  if (!base || !TaylorStep(base, dt, parent->gm, state)) return false;
  Copy(state, out, withVelocity);
  return true;
}

int SS_Moon::RoughHelioPosition(long day, double fraction, const double* observer, double* out3) {
  double planet[3], centre[3];
  if (position || !parent || parent->GetHelioState(day, fraction, false, planet) != 0 || orbitalPeriod == 0.0)
    return GetHelioState(day, fraction, false, out3);
  const double n = kTwoPi / std::fabs(orbitalPeriod);
  const double toPlanet[3] = {planet[0] - observer[0], planet[1] - observer[1], planet[2] - observer[2]};
  const double distance = std::sqrt(toPlanet[0] * toPlanet[0] + toPlanet[1] * toPlanet[1] + toPlanet[2] * toPlanet[2]);
  // First a step from a kept state whose error stays below 1e-4 of the distance. Failing that
  // (a fast satellite over a light time), a kept state from which the satellite cannot have
  // moved farther than the same 1e-4 of the distance serves as it is.
  const double gm = GetCentralGM();
  for (int held = 0; held < 2; ++held) {
    for (int slot = 0; slot < 2; ++slot) {
      const CentralSlot kept = Slot(slot, day, fraction);
      const double* state = kept.state;
      if (kept.level < 1 || std::fabs(kept.since) > kSatelliteRoughDays) continue;
      if (held) {
        if (!(MotionBound(state, gm, kept.since) <= 1e-4 * distance)) continue;
        for (int k = 0; k < 3; ++k) out3[k] = planet[k] + state[k];
        return 0;
      }
      // A generous bound of the step's error: a (n Δt)² (1 + n Δt).
      const double size = std::sqrt(state[0] * state[0] + state[1] * state[1] + state[2] * state[2]);
      const double turn = n * std::fabs(kept.since);
      if (size * turn * turn * (1.0 + turn) > 1e-4 * distance) continue;
      if (!ExtrapolateCentral(day, fraction, false, centre, kSatelliteRoughDays, true)) break;
      for (int k = 0; k < 3; ++k) out3[k] = planet[k] + centre[k];
      return 0;
    }
  }
  return GetHelioState(day, fraction, false, out3);
}

int SS_Moon::GetHelioState(long day, double fraction, bool withVelocity, double* out) {
  if (!UsableInstant(day, fraction)) return kStateNotServed;
  if (PluginHelioState(day, fraction, withVelocity, out) == 0) return 0;
  if (!Fresh(cacheDay, cacheFraction, cacheLevel, day, fraction, withVelocity)) {
    double relative[6] = {};
    if (GetCentralState(day, fraction, withVelocity, relative) != 0) return kStateNotServed;
    if (!parent) return kStateNotServed;
    double state[6] = {};
    if (parent->GetHelioState(day, fraction, withVelocity, state) != 0) return kStateNotServed;
    for (int k = 0; k < (withVelocity ? 6 : 3); ++k) state[k] += relative[k];
    if (!Finite(state, withVelocity)) return kStateNotServed;
    std::memcpy(cache, state, sizeof state);
    StoreCache(day, fraction, withVelocity);
  }
  Copy(cache, out, withVelocity);
  return 0;
}

double SS_Moon::GetCentralGM() {
  if (number < 301 || number > 999) return -1.0;
  const int planet = number / 100;
  if (planet >= 4 && satTheory) return satTheory->GetCentralGM(number % 100);
  return parent ? parent->gm : -1.0;
}

// ---- SS_Spacecraft ----

int SS_Spacecraft::GetHelioState(long day, double fraction, bool withVelocity, double* out) {
  return PluginHelioState(day, fraction, withVelocity, out);
}
