// SS_Object: the state, rotation and magnitude of one body of the table, from its sources in
// order (plug-in, DE406 files, planetary series, Pluto theory; for satellites their planet
// plus the DE406 Moon, the lunar series hook or the planet's satellite theory), cached per
// body for the last instant asked.
#include "ss_object.h"

#include <cmath>
#include <cstring>

#include "de406.h"
#include "pluto.h"
#include "sat_theory.h"
#include "vsop87.h"

namespace {

constexpr int kSun = 10;
constexpr int kMoon = 301;
constexpr double kHalfPi = 1.5707963267948966;

void Copy(const double* from, double* to, bool withVelocity) {
  if (from == to) return;
  std::memcpy(to, from, (withVelocity ? 6 : 3) * sizeof(double));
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

bool SS_Object::Fresh(double time, signed char level, long day, double fraction, bool withVelocity) {
  if (level < (withVelocity ? 1 : 0)) return false;
  return std::fabs(time - (static_cast<double>(day) + fraction)) <= kStateCacheDays;
}

void SS_Object::StoreCache(long day, double fraction, bool withVelocity) {
  cacheTime = static_cast<double>(day) + fraction;
  cacheLevel = withVelocity ? 1 : 0;
}

int SS_Object::PluginHelioState(long day, double fraction, bool withVelocity, double* out) {
  if (!position) return kStateNotServed;
  if (Fresh(cacheTime, cacheLevel, day, fraction, withVelocity)) {
    Copy(cache, out, withVelocity);
    return 0;
  }
  double state[6] = {};
  const int result = position(day, fraction, number, withVelocity, state);
  if (result != 0) return result;
  std::memcpy(central, state, sizeof state);
  if (parent) {
    const int parentResult = parent->GetHelioState(day, fraction, withVelocity, cache);
    if (parentResult != 0) return parentResult;
    for (int k = 0; k < (withVelocity ? 6 : 3); ++k) cache[k] += central[k];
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
  if (PluginHelioState(day, fraction, withVelocity, out) == 0) return 0;
  if (!Fresh(cacheTime, cacheLevel, day, fraction, withVelocity)) {
    // Every source writes a whole state or nothing usable; the cache takes its instant only
    // when a source answered, so a failed source never leaves a state under a wrong instant.
    double state[6] = {};
    bool served = de406 && de406->GetBodyState(day, fraction, number, withVelocity, state) == 0;
    if (!served) served = PlanetVSOP87(day, fraction, number, withVelocity, state) == 0;
    if (!served && number == 9) served = PlanetPluto(day, fraction, number, withVelocity, state) == 0;
    if (!served) return kStateNotServed;
    std::memcpy(cache, state, sizeof state);
    StoreCache(day, fraction, withVelocity);
  }
  Copy(cache, central, withVelocity);
  Copy(cache, out, withVelocity);
  return 0;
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
  int result = kStateNotServed;
  if (Fresh(centralCacheTime, centralCacheLevel, day, fraction, withVelocity)) {
    result = 0;
  } else {
    double state[6] = {};
    const int planet = number / 100;
    if (number == kMoon && de406) {
      result = de406->GetBodyState(day, fraction, kDe406Moon, withVelocity, state);
    } else if (planet >= 4 && planet <= 9 && satTheory) {
      result = satTheory->Evaluate(day, fraction, number % 100, withVelocity, state);
    }
    if (result != 0 && hook) result = hook(day, fraction, number, withVelocity, state);
    if (result == 0) {
      std::memcpy(central, state, sizeof state);
      centralCacheTime = static_cast<double>(day) + fraction;
      centralCacheLevel = withVelocity ? 1 : 0;
    }
  }
  if (result == 0) Copy(central, out, withVelocity);
  return result;
}

int SS_Moon::GetHelioState(long day, double fraction, bool withVelocity, double* out) {
  if (PluginHelioState(day, fraction, withVelocity, out) == 0) return 0;
  if (!Fresh(cacheTime, cacheLevel, day, fraction, withVelocity)) {
    if (GetCentralState(day, fraction, withVelocity, central) != 0) return kStateNotServed;
    if (!parent) return kStateNotServed;
    double state[6] = {};
    if (parent->GetHelioState(day, fraction, withVelocity, state) != 0) return kStateNotServed;
    for (int k = 0; k < (withVelocity ? 6 : 3); ++k) state[k] += central[k];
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
