// Body states of the table: the sources in order (plug-in function, DE406 files, planetary
// series, Pluto theory; the Moon's DE406 record or lunar series; satellite theories), checked
// against JPL DE405 (orbitane_refs/state_reference.csv, from orbitane_refs/
// make_state_reference.py), and the per-body cache.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orbitane.h"
#include "ss_object.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");
constexpr double kArcsec = M_PI / (180.0 * 3600.0);

struct StateRow {
  int number;
  double jd;
  double state[6];
};

std::vector<StateRow> ReadStates() {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/orbitane_refs/state_reference.csv");
  std::vector<StateRow> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string f;
    StateRow r;
    std::getline(s, f, ',');
    r.number = std::stoi(f);
    std::getline(s, f, ',');
    r.jd = std::stod(f);
    for (double& x : r.state) {
      std::getline(s, f, ',');
      x = std::stod(f);
    }
    rows.push_back(r);
  }
  return rows;
}

double AngleBetween(const double* a, const double* b) {
  double c[3];
  Vprod(a, b, c);
  return std::atan2(Vmod(c, 3), SV3prod(a, b));
}

SSO_ID IdOf(int number) { return number == 301 ? SSO_ID(MOON, 301) : SSO_ID(PLNT, number); }

// The state the library gives for a reference row: heliocentric, or geocentric for the Moon.
void Evaluate(COrbitane& sys, const StateRow& r, double* out) {
  const long day = static_cast<long>(std::floor(r.jd));
  sys.UpdateSys(day, r.jd - static_cast<double>(day));
  ASSERT_TRUE(sys.GetVecCentre2K(IdOf(r.number), 1, out));
}

// Without DE406 files: VSOP87 (truncated) within 1" of DE405 and 1e-6 in distance, Uranus
// and Neptune within 3.5" and 4e-6 (their series are cut at 1e-6 AU a term, which leaves a few
// 1e-5 AU, 3" for Neptune by 2060), Pluto's series within 1", the truncated ELP 2000-82B Moon within 2" and 20 km;
// velocities within 1e-4 of their size.
TEST(BodyStates, AnalyticSeriesAgreeWithDE405) {
  COrbitane sys;
  char path[] = "";
  ASSERT_TRUE(sys.InitSys(path));
  for (const StateRow& r : ReadStates()) {
    SCOPED_TRACE(std::to_string(r.number) + " at " + std::to_string(r.jd));
    double out[6];
    Evaluate(sys, r, out);
    const bool moon = r.number == 301;
    const bool outer = r.number == 7 || r.number == 8;
    EXPECT_LT(AngleBetween(out, r.state), (outer ? 3.5 : moon ? 2.0 : 1.0) * kArcsec);
    const double distance = Vmod(r.state, 3);
    EXPECT_NEAR(Vmod(out, 3), distance, moon ? 20.0 / 149597870.7 : (outer ? 4e-6 : 1e-6) * distance);
    double dv[3] = {out[3] - r.state[3], out[4] - r.state[4], out[5] - r.state[5]};
    EXPECT_LT(Vmod(dv, 3), 1e-4 * Vmod(r.state + 3, 3) + (moon ? 2e-7 : 0.0));
  }
}

// With the DE406 files (a DE405 refit of 2000-2003 in the DE406 layout): the planets and the
// Moon come from the file inside its span (1e-9 AU, 2e-10 AU/day: the refit's own error), and
// from the series outside it.
TEST(BodyStates, DE406FilesServeFirstAndTheSeriesOutsideThem) {
  COrbitane sys;
  std::string folder = std::string(QUORVANE_TEST_SOURCE_DIR) + "/de406_refit";
  ASSERT_TRUE(sys.InitSys(folder.data()));
  for (const StateRow& r : ReadStates()) {
    SCOPED_TRACE(std::to_string(r.number) + " at " + std::to_string(r.jd));
    double out[6];
    Evaluate(sys, r, out);
    const bool inFile = r.jd > 2451536.5 && r.jd < 2452816.5;
    if (inFile) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[k], r.state[k], 1e-9);
      for (int k = 3; k < 6; ++k) EXPECT_NEAR(out[k], r.state[k], 2e-10);
    } else {
      EXPECT_LT(AngleBetween(out, r.state), (r.number == 7 || r.number == 8 ? 3.5 : r.number == 301 ? 2.0 : 1.0) * kArcsec);
    }
  }
}

TEST(BodyStates, SatellitesArePlanetPlusTheory) {
  COrbitane sys;
  char path[] = "";
  ASSERT_TRUE(sys.InitSys(path));
  sys.UpdateSys(2451545, 0.1);
  for (int number : {301, 401, 502, 606, 704, 801, 901}) {
    SCOPED_TRACE(number);
    double moon[6], planet[6], central[6];
    ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(MOON, number), 1, moon));
    ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(PLNT, number / 100), 1, planet));
    ASSERT_TRUE(sys.GetVecCentre2K(SSO_ID(MOON, number), 1, central));
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(moon[k], planet[k] + central[k], 1e-15);
    EXPECT_GT(Vmod(central, 3), 0.0);
  }
  // Jupiter's outer satellites are served 1900-2049 only: outside, no state.
  sys.UpdateSys(2470000, 0.0);
  double out[6];
  EXPECT_FALSE(sys.GetHelVec2K(SSO_ID(MOON, 506), 0, out));
  // The central body's GM: the theory's for satellites, the parent's for the Moon.
  EXPECT_DOUBLE_EQ(sys.GetSS_Object(SSO_ID(MOON, 301))->GetCentralGM(), 8.887693e-10);
  EXPECT_GT(sys.GetSS_Object(SSO_ID(MOON, 501))->GetCentralGM(), 2.8e-7);
  EXPECT_DOUBLE_EQ(sys.GetSS_Object(SSO_ID(PLNT, 5))->GetCentralGM(), 0.01720209895 * 0.01720209895);
}

TEST(BodyStates, MoonsOfMercuryAndVenusHaveNoSource) {
  SS_Planet mercury(1, 2439.7, 88, 58, 0, 4.9e-11, nullptr);
  SS_Moon moon(101, 1, 1, 1, 0, 0, &mercury);
  double out[6];
  EXPECT_EQ(moon.GetCentralState(2451545, 0.0, true, out), 111);
  EXPECT_EQ(moon.GetHelioState(2451545, 0.0, true, out), 111);
  EXPECT_EQ(moon.GetCentralGM(), -1.0);
  double a, d, w;
  moon.GetRotation(2451545, 0.0, &a, &d, &w);  // no rotation function: the default pole
  EXPECT_EQ(a, 0.0);
  EXPECT_EQ(d, 1.5707963267948966);
  EXPECT_EQ(w, 0.0);
}

// A state reused near an earlier evaluation (light-time passes, satellites of one planet,
// neighbouring instants) agrees with a fresh evaluation: planets within 2e-10 of their
// orbit's size, the Earth within 2 m, satellites within 1e-9 AU.
TEST(BodyStates, NearbyInstantsAgreeWithFreshEvaluations) {
  char path[] = "";
  COrbitane warm;
  ASSERT_TRUE(warm.InitSys(path));
  const struct {
    SSO_ID id;
    double step;      // days after the first evaluation
    double tolerance; // AU
  } cases[] = {
      {SSO_ID(PLNT, 1), 0.011, 0.78e-10}, {SSO_ID(PLNT, 3), 0.0029, 1.4e-11}, {SSO_ID(PLNT, 5), 0.25, 1.04e-9},
      {SSO_ID(MOON, 301), 0.0035, 1e-9},  {SSO_ID(MOON, 501), 0.0035, 1e-9},  {SSO_ID(MOON, 401), 0.002, 1e-9},
      {SSO_ID(MOON, 606), 0.015, 1e-9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.number);
    double first[6], near[6], fresh[6];
    warm.UpdateSys(2456000, 0.3);
    ASSERT_TRUE(warm.GetHelVec2K(c.id, 1, first));
    warm.UpdateSys(2456000, 0.3 + c.step);
    ASSERT_TRUE(warm.GetHelVec2K(c.id, 1, near));
    COrbitane cold;
    ASSERT_TRUE(cold.InitSys(path));
    cold.UpdateSys(2456000, 0.3 + c.step);
    ASSERT_TRUE(cold.GetHelVec2K(c.id, 1, fresh));
    double d[3] = {near[0] - fresh[0], near[1] - fresh[1], near[2] - fresh[2]};
    EXPECT_LT(Vmod(d, 3), c.tolerance);
    EXPECT_GT(std::fabs(near[0] - first[0]), 0.0);  // it did move
  }
}

// Stepping to a nearby instant and coming back: the state at the first instant is its own
// evaluation again, never the stepped one (a satellite's stepped state once overwrote its
// planet-centred cache under the earlier time stamp: Io came back 3000 km off).
TEST(BodyStates, ComingBackGivesTheFirstInstantsOwnState) {
  char path[] = "";
  COrbitane warm, cold;
  ASSERT_TRUE(warm.InitSys(path));
  ASSERT_TRUE(cold.InitSys(path));
  for (int number : {3, 5, 301, 401, 501, 606}) {
    const SSO_ID id = number < 100 ? SSO_ID(PLNT, number) : SSO_ID(MOON, number);
    SCOPED_TRACE(number);
    double out[6], back[6], fresh[6];
    for (double step : {0.0, 0.001, 0.002}) {
      warm.UpdateSys(2456000, 0.3 + step);
      ASSERT_TRUE(warm.GetHelVec2K(id, 1, out));
    }
    warm.UpdateSys(2456000, 0.3);
    ASSERT_TRUE(warm.GetHelVec2K(id, 1, back));
    double central[6], freshCentral[6];
    ASSERT_TRUE(warm.GetVecCentre2K(id, 1, central));
    cold.UpdateSys(2456000, 0.3);
    ASSERT_TRUE(cold.GetHelVec2K(id, 1, fresh));
    ASSERT_TRUE(cold.GetVecCentre2K(id, 1, freshCentral));
    for (int k = 0; k < 6; ++k) {
      EXPECT_NEAR(back[k], fresh[k], 1e-14);
      EXPECT_NEAR(central[k], freshCentral[k], 1e-14);
    }
  }
}

int g_calls = 0;
unsigned char CountingState(long, double fraction, int, bool withVelocity, double* out6) {
  ++g_calls;
  out6[0] = fraction;
  out6[1] = out6[2] = 0.0;
  if (withVelocity) out6[3] = out6[4] = out6[5] = 1.0;
  return 0;
}

// A state is cached for its own instant (to rounding), at the level asked: a position-only
// state does not serve a request for the velocity; the plug-in state is relative to the parent.
TEST(BodyStates, CacheServesTheSameInstantOnlyAndByLevel) {
  SS_Planet sun(10, 696000, 365, 25, 0, 2.9e-4, nullptr);
  SS_Spacecraft craft(5, 0, 100, 0, 0, 0, &sun);
  craft.SetPositionFunction(CountingState);
  double out[6];
  g_calls = 0;
  ASSERT_EQ(craft.GetHelioState(2451545, 0.25, false, out), 0);
  // The same instant written as another pair, and within rounding of it: the cache.
  ASSERT_EQ(craft.GetHelioState(2451544, 1.25, false, out), 0);
  ASSERT_EQ(craft.GetHelioState(2451545, 0.25 + 5e-12, false, out), 0);
  EXPECT_EQ(g_calls, 1);
  // A microsecond later is another instant.
  ASSERT_EQ(craft.GetHelioState(2451545, 0.25 + 1.2e-11, false, out), 0);
  EXPECT_EQ(g_calls, 2);
  g_calls = 0;
  ASSERT_EQ(craft.GetHelioState(2451545, 0.25, false, out), 0);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(out[0], 0.25);
  ASSERT_EQ(craft.GetHelioState(2451545, 0.25, true, out), 0);
  EXPECT_EQ(g_calls, 2);
  EXPECT_EQ(out[3], 1.0);
  ASSERT_EQ(craft.GetHelioState(2451545, 0.25, false, out), 0);  // velocity level serves both
  EXPECT_EQ(g_calls, 2);
  ASSERT_EQ(craft.GetHelioState(2451545, 0.25 + 2e-8, false, out), 0);
  EXPECT_EQ(g_calls, 3);
  double central[6];
  ASSERT_EQ(craft.GetCentralState(2451545, 0.25 + 2e-8, false, central), 0);
  EXPECT_EQ(central[0], out[0]);  // the Sun is at the origin
  EXPECT_EQ(craft.GetCentralGM(), -1.0);
}

}  // namespace
