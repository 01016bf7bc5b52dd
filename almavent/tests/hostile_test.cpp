// Hostile calls into the three computing libraries: instants that are not numbers, infinite,
// far outside the served range (UsableJulianDate) or at the ends of `long`; windows without
// end; null outputs; vectors at the limits of doubles. Every call returns at once (a
// watchdog ends the program if one does not within a minute) with its empty answer, false
// or finite values, and leaves what it did not compute untouched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "refs.h"

namespace {

const std::uint32_t kPlnt = SSO_Kind("plnt");
const std::uint32_t kMoon = SSO_Kind("moon");
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Runs one case under a watchdog of a minute.
void Bounded(const std::string& what, const std::function<void()>& call) {
  SCOPED_TRACE(what);
  alarm(60);
  call();
  alarm(0);
}

bool AllFinite(const double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

struct Instant {
  const char* what;
  long day;
  double fraction;
};

const Instant kBadInstants[] = {
    {"NaN fraction", 2451545, kNaN},
    {"+inf fraction", 2451545, kInf},
    {"-inf fraction", 2451545, -kInf},
    {"fraction 1e300", 2451545, 1e300},
    {"LONG_MAX", LONG_MAX, 0.0},
    {"LONG_MIN", LONG_MIN, 0.5},
    {"2e7 days (55,000 years) ahead", 20000000, 0.0},
    {"2e7 days before", -20000000, 0.0},
    {"1e11 days", 100000000000L, 0.25},
};

// Outside the served range every computing call of COrbitane answers false and gives no
// values that are not numbers; a usable instant afterwards answers again.
TEST(HostileCalls, OrbitaneOutsideTheServedInstants) {
  COrbitane sys;
  char empty[1] = {0};
  ASSERT_TRUE(sys.InitSys(empty));
  const SSO_ID bodies[] = {SSO_ID(kPlnt, 3), SSO_ID(kMoon, 301), SSO_ID(kPlnt, 5), SSO_ID(kMoon, 501),
                           SSO_ID(kPlnt, 9), SSO_ID(kPlnt, 10)};
  for (const Instant& at : kBadInstants) {
    Bounded(at.what, [&] {
      sys.UpdateSys(at.day, at.fraction);
      for (const SSO_ID& id : bodies) {
        double state[6] = {7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(sys.GetHelVec2K(id, 1, state)) << id.number;
        EXPECT_TRUE(AllFinite(state, 6));
        double place[3] = {7, 7, 7};
        EXPECT_FALSE(sys.GetRADecVis(id, place, 0.0)) << id.number;
        EXPECT_FALSE(sys.GetRADec(id, place, true)) << id.number;
        EXPECT_FALSE(sys.GetVecCentre2K(id, 1, state)) << id.number;
        EXPECT_FALSE(sys.GetRefVecCur(id, 0, state)) << id.number;
        EXPECT_TRUE(AllFinite(place, 3));
        float mag = 0.0f;
        EXPECT_FALSE(sys.GetMagnitude(id, &mag)) << id.number;
        EXPECT_EQ(mag, 20.0f);
        double axes[3] = {7, 7, 7};
        EXPECT_FALSE(sys.GetPolarAxes(id, axes));
        double phase = 7, elongation = 7, moonDistance = 7, moonPhase = 7, moonAge = 7;
        OBSERVER here;
        sys.PhaseElongation(here, id, phase, elongation, moonDistance, moonPhase, moonAge);
        EXPECT_EQ(phase + elongation + moonDistance + moonPhase + moonAge, 35.0);
      }
      double m[9];
      EXPECT_FALSE(sys.GetMtrxPl_Eq(SSO_ID(kPlnt, 5), m));
      double equator[9], rotation[9];
      EXPECT_FALSE(sys.GetMtrxEq2K_PlEq(SSO_ID(kPlnt, 4), at.day, at.fraction, equator, rotation));
    });
  }
  sys.UpdateSys(2451545, 0.25);
  double state[6];
  EXPECT_TRUE(sys.GetHelVec2K(SSO_ID(kMoon, 301), 1, state));
  EXPECT_TRUE(AllFinite(state, 6));
}

// Null outputs: one rule for every getter of COrbitane: a null output is accepted, and a call
// that answers gives false.
TEST(HostileCalls, OrbitaneNullOutputs) {
  COrbitane sys;
  char empty[1] = {0};
  ASSERT_TRUE(sys.InitSys(empty));
  sys.UpdateSys(2451545, 0.25);
  const SSO_ID mars(kPlnt, 4);
  double a = 0.1, b = 0.2;
  EXPECT_FALSE(sys.GetVecCentre2K(mars, 1, nullptr));
  EXPECT_FALSE(sys.GetHelVec2K(mars, 1, nullptr));
  EXPECT_FALSE(sys.GetHelVecCur(mars, 1, nullptr));
  EXPECT_FALSE(sys.GetRefVec2K(mars, 1, nullptr));
  EXPECT_FALSE(sys.GetRefVecCur(mars, 1, nullptr));
  EXPECT_FALSE(sys.GetVec_PlEq(mars, 1, nullptr));
  EXPECT_FALSE(sys.GetRADec(mars, nullptr, true));
  EXPECT_FALSE(sys.GetRADecVis(mars, nullptr, 0.0));
  EXPECT_FALSE(sys.GetRADecVisStar(nullptr, nullptr, nullptr));
  EXPECT_FALSE(sys.GetMagnitude(mars, nullptr));
  EXPECT_FALSE(sys.GetPolarAxes(mars, nullptr));
  EXPECT_FALSE(sys.GetMtrxPl_Eq(mars, nullptr));
  EXPECT_FALSE(sys.GetMtrxEq2K_PlEq(mars, 2451545, 0.0, nullptr, nullptr));
  EXPECT_FALSE(sys.GetMtrxTopo(nullptr, nullptr));
  sys.GetObserverVec2K(nullptr);
  sys.GetLocal2CelestialMtrx(nullptr);
  sys.GetMtrx_Eq2K_GalCur(nullptr);
  sys.FromRAToAzm(true, &a, &b, nullptr, nullptr);
  sys.FromAzmToRA(true, nullptr, nullptr, &a, &b);
  sys.FromRAToEclAng(true, &a, nullptr, &a, &b);
  sys.FromEclAngToRA(true, nullptr, &b, &a, &b);
  sys.FromRAToOrbAng(true, &a, &b, &a, nullptr);
  sys.FromOrbAngToRA(true, &a, &b, nullptr, &b);
  sys.TransferLocationCoor(nullptr, 1);
  sys.GetMotionInfoSSO(nullptr);
  EXPECT_EQ(a, 0.1);
  EXPECT_EQ(b, 0.2);
}

// Light-time guesses that are no light time are replaced by the geometric distance's.
TEST(HostileCalls, OrbitaneLightTimeGuesses) {
  COrbitane sys;
  char empty[1] = {0};
  ASSERT_TRUE(sys.InitSys(empty));
  sys.UpdateSys(2451545, 0.25);
  double reference[3];
  ASSERT_TRUE(sys.GetRADecVis(SSO_ID(kPlnt, 6), reference, 0.0));
  for (const double guess : {kNaN, kInf, -kInf, 1e300, -3.0, 1e-300}) {
    double place[3];
    ASSERT_TRUE(sys.GetRADecVis(SSO_ID(kPlnt, 6), place, guess)) << guess;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(place[k], reference[k], 1e-12) << guess;
  }
}

// Ephemix at the limits of doubles and of `long`.
TEST(HostileCalls, EphemixLimits) {
  Elements el;
  const double huge[3] = {1e300, 0.0, 0.0}, tiny[3] = {0.0, 1e-300, 0.0}, fast[3] = {0.0, 1e300, 0.0};
  const double one[3] = {1.0, 0.0, 0.0};
  for (const auto& [r, v] : {std::pair{huge, tiny}, std::pair{huge, fast}, std::pair{one, fast}}) {
    const bool ok = VectorToElements(2.959e-4, r, v, &el);
    const double fields[7] = {el.a, el.e, el.i, el.Omega, el.omega, el.n, el.M};
    EXPECT_TRUE(AllFinite(fields, 7)) << ok;
  }
  for (long day : {LONG_MIN, LONG_MAX}) {
    long d = day;
    double f = 0.5;
    Adjust_JD(&d, &f);  // no overflow (the sanitizers watch)
    double m[9];
    double eps0 = 0, deps = 0, dpsi = 0;
    Nutation(day, 0.0, m, &eps0, &deps, &dpsi);
    Precession(2451545, 0.0, day, 0.0, m, nullptr, nullptr, nullptr);
  }
}

// Searches over windows that start or end outside the served range, or have no end, give
// nothing at once; windows of the rise and set searches are at most a century.
TEST(HostileCalls, AlmaventWindows) {
  struct Window {
    const char* what;
    double start, end;
  };
  const Window windows[] = {{"start -1e300", -1e300, 2451545.0}, {"start -inf", -kInf, 2451545.0},
                            {"start NaN", kNaN, 2451545.0},      {"end +inf", 2451545.0, kInf},
                            {"end 1e300", 2451545.0, 1e300},     {"both near 1e11", 1e11, 1e11 + 10.0},
                            {"both near -1e12", -1e12, -1e12 + 10.0}};
  COrbitane* engine = refs::Engine();
  for (const Window& w : windows) {
    Bounded(w.what, [&] {
      OBSERVER geocentre;
      geocentre.mode = 1;
      geocentre.r = 0.0;
      CRozOvudaEvents diary(engine);
      diary.InitSearch(&geocentre, w.start, w.end);
      EXPECT_EQ(diary.SearchAll(), 0);
      CQVEclipses eclipses(engine);
      eclipses.InitSearch(w.start, w.end);
      EXPECT_EQ(eclipses.SearchEclipses(0), 0);
      std::vector<SSO_ID> pair = {SSO_ID(kPlnt, 4), SSO_ID(kPlnt, 5)};
      CQVConjunc conjunctions(engine);
      conjunctions.InitSearch(w.start, w.end, &pair, 0.1);
      EXPECT_EQ(conjunctions.SearchAll(), 0);
      CQVVisibility visibility(engine);
      SSO_ID sun(kPlnt, 10);
      visibility.InitSearch(w.start, w.end, sun, nullptr);
      EXPECT_EQ(visibility.SearchVisibility(), 0);
      double time = 7.0, altitude = 7.0;
      EXPECT_FALSE(visibility.GetEventsTimeForElevation(&sun, w.start, w.end, -0.1, &time, 1));
      EXPECT_FALSE(visibility.GetCulmination(&sun, w.start, w.end, &time, &altitude, 0.0));
      EXPECT_EQ(time, 7.0);
      RISESETVIS request;
      request.kind = kPlnt;
      request.number = 10;
      request.start = w.start;
      request.end = w.end;
      visibility.SearchRiseSet(&request);
      EXPECT_TRUE(request.events.empty());
    });
  }
  // Usable ends, but a window of ten thousand years for the rise and set search.
  CQVVisibility visibility(engine);
  RISESETVIS request;
  request.kind = kPlnt;
  request.number = 10;
  request.start = 2451545.0;
  request.end = 2451545.0 + 3652500.0;
  Bounded("ten thousand years", [&] { visibility.SearchRiseSet(&request); });
  EXPECT_TRUE(request.events.empty());
  // An object the engine does not know (a star never handed to it) has no events, not those
  // of a place at 0h, 0 deg.
  OBSERVER place = refs::Place(55.75, 37.62, 0.0);
  visibility.InitSearch(2460676.5, 2460686.5, SSO_ID(SSO_Kind("star"), 987654), &place);
  VISIBILITY day;
  EXPECT_FALSE(visibility.SearchNext(&day));
  EXPECT_EQ(day.rising + day.transit + day.setting, 0.0);
  EXPECT_EQ(visibility.SearchVisibility(), 0);
}

}  // namespace
