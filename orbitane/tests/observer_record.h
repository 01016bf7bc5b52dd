// An OBSERVER record built in one call, for the tests of COrbitane.
#ifndef ORBITANE_TESTS_OBSERVER_RECORD_H
#define ORBITANE_TESTS_OBSERVER_RECORD_H

#include "orbitane.h"

inline OBSERVER Observer(int mode, std::uint32_t kind, int number, double r, double lon, double lat) {
  OBSERVER o;
  o.mode = static_cast<std::int8_t>(mode);
  o.bodyKind = kind;
  o.bodyNumber = number;
  o.r = r;
  o.longitude = lon;
  o.latitude = lat;
  return o;
}

#endif  // ORBITANE_TESTS_OBSERVER_RECORD_H
