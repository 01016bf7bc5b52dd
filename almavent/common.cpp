// What the search objects of the events library share: the engine they compute with (the
// caller's, or one of their own bracketed by ET_UT::Init and ET_UT::Finish), the
// geocentric observer record, ET - UT in days and the trace lines.
#include <cstdio>
#include <cstdlib>

#include "internal.h"

namespace almavent_internal {

// The trace lines are for whoever debugs the searches: a build with assertions writes them
// to stderr, a release build only when QUORVANE_TRACE is set in the environment.
void Trace(const char* line) {
#ifdef NDEBUG
  if (std::getenv("QUORVANE_TRACE") == nullptr) return;
#endif
  std::fputs(line, stderr);
  std::fflush(stderr);
}

double DeltaTDays(double t) {
  long day;
  double fraction;
  Split(t, &day, &fraction);
  return ET_UT::Get(day, fraction) * kDaysPerSecond;
}

COrbitane* AcquireEngine(COrbitane* given, bool* owner) {
  if (given != nullptr) {
    *owner = false;
    return given;
  }
  COrbitane* engine = nullptr;
  try {
    engine = new COrbitane();
  } catch (...) {
    *owner = false;
    return nullptr;
  }
  char empty[1] = {0};
  engine->InitSys(empty);  // its result is not looked at: a partial engine still computes
  ET_UT::Init(empty);
  *owner = true;
  return engine;
}

void ReleaseEngine(COrbitane* engine, bool owner) {
  if (!owner || engine == nullptr) return;
  ET_UT::Finish();
  delete engine;
}

OBSERVER Geocentre() {
  OBSERVER o;
  o.placeKind = 0;
  o.mode = 1;
  o.bodyKind = kPlnt;
  o.bodyNumber = 3;
  o.r = 0.0;
  o.longitude = 0.0;
  o.latitude = 0.0;
  o.geodeticLatitude = 0.0;
  return o;
}

void PlaceOnEllipsoid(COrbitane* engine, const OBSERVER& place, const OBSERVER& restore, double* heightKm,
                      double* geodeticLatitude) {
  *heightKm = place.r * kKilometresPerAU;
  *geodeticLatitude = place.latitude;
  if (engine == nullptr || place.mode != 2) return;
  OBSERVER copy = place;
  engine->SetObserver(&copy);
  *geodeticLatitude = copy.geodeticLatitude;
  OBSERVER back = restore;
  engine->SetObserver(&back);
}

}  // namespace almavent_internal

CAlmavent_dll& CAlmavent_dll::operator=(const CAlmavent_dll& other) {
  m_value = other.m_value;
  return *this;
}
