// The passes of an object that circles the observer's own body (an Earth satellite seen from
// the Earth). Such an object sweeps the sky in minutes, so the day-by-day hour-angle search
// of the other objects cannot follow it; this search samples its altitude finely enough to
// bracket every extreme, and so every crossing of the limit.
#ifndef ALMAVENT_SATELLITE_PASSES_H
#define ALMAVENT_SATELLITE_PASSES_H

#include <functional>

#include "internal.h"

namespace almavent_internal {

// One pass: rising (0 when already up at the search's start), the highest point and setting
// (0 when it stays up to the search's end), ET; azimuths and the highest altitude in radians.
struct SatellitePass {
  double rise = 0.0, culmination = 0.0, set = 0.0;
  double riseAzimuth = 0.0, culminationAltitude = -kHalfPi, setAzimuth = 0.0;
};

// What bounds the object's motion across the sky: the limit altitude of a rising (radians),
// the central body's gravitational parameter (AU^3/day^2), equatorial radius (AU) and turning
// rate (radians a day), and the observer's height (AU).
struct PassGeometry {
  double limit = 0.0, gm = 0.0, radiusAu = 0.0, spin = 0.0, heightAu = 0.0;
};

// The object's altitude (radians) at an ET instant, with its azimuth (when asked) and its
// distance (AU).
using PassAltitude = std::function<double(double t, double* azimuth, double* range)>;

// The first pass that sets after `from` (ET) and before `until`; false when there is none or
// when `known` says the ephemeris could not place the object.
bool NextSatellitePass(const PassAltitude& altitude, const std::function<bool()>& known, const PassGeometry& g,
                       double from, double until, SatellitePass* pass);

}  // namespace almavent_internal

#endif  // ALMAVENT_SATELLITE_PASSES_H
