// Tests of TLEConvert::TLE2Vec (SGP4/SDP4 propagation of two-line elements).
//
// Reference states: tle_reference.txt, written by tle_reference.py with Debian's
// python3-sgp4 (WGS-72 old constants, operation mode 'a'), for every case and time of the
// standard verification set SGP4-VER.TLE and a few constructed edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ephemix.h"

namespace {

constexpr double kKmPerAu = 149597870.7;
constexpr double kAuPerDayPerKmPerS = 86400.0 / kKmPerAu;
constexpr double kMetre = 1e-3;        // km
constexpr double kMmPerS = 1e-6;       // km/s
constexpr double kMinutesPerDay = 1440.0;

struct RefTime {
  double minutes;
  int error;  // python3-sgp4's error code, 0 when it accepts
  double r[3], v[3];  // km, km/s
};

struct RefCase {
  std::string name;
  TLE_Vector el;
  char method;  // 'n' near-Earth, 'd' deep space, as python3-sgp4 chose
  std::vector<RefTime> times;
};

std::vector<RefCase> LoadReference() {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/tle_reference.txt");
  std::vector<RefCase> cases;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    if (line.rfind("case ", 0) == 0) {
      RefCase c;
      std::string tag;
      TLE_Vector& e = c.el;
      row >> tag >> c.name >> e.epochJD >> e.i0 >> e.node0 >> e.e0 >> e.omega0 >> e.M0 >> e.n0 >>
          e.ndot >> e.nddot >> e.bstar >> c.method;
      cases.push_back(c);
    } else if (line != "end" && !cases.empty()) {
      RefTime t;
      row >> t.minutes >> t.error >> t.r[0] >> t.r[1] >> t.r[2] >> t.v[0] >> t.v[1] >> t.v[2];
      cases.back().times.push_back(t);
    }
  }
  return cases;
}

// Cases that python3-sgp4 propagates and we refuse at every time, and why (perigee
// heights from the recovered semi-major axis).
struct ExpectedRefusal {
  const char* name;
  const char* reason;
};
const ExpectedRefusal kRefused[] = {
    {"16925", "perigee 82.5 km, below 150 km"},
    {"22312", "perigee 79.4 km, below 150 km"},
    {"28350", "perigee 127.2 km, below 150 km"},
    {"28623", "perigee 135.8 km, below 150 km"},
    {"28872", "perigee -51.7 km, below 150 km"},
    {"33333", "perigee -6300 km (e 0.995), below 150 km"},
    {"perigee-149km", "perigee 149 km, below 150 km"},
};

const char* RefusalReason(const std::string& name) {
  for (const ExpectedRefusal& r : kRefused)
    if (name == r.name) return r.reason;
  return nullptr;
}

TEST(TLE2Vec, MatchesPythonSgp4OnVerificationSet) {
  const std::vector<RefCase> cases = LoadReference();
  ASSERT_GE(cases.size(), 33u) << "tle_reference.txt missing or short";
  for (const RefCase& c : cases) {
    SCOPED_TRACE("case " + c.name);
    TLEConvert tle;
    TLE_Vector el = c.el;
    const char* refusedReason = RefusalReason(c.name);
    for (const RefTime& t : c.times) {
      SCOPED_TRACE("minutes " + std::to_string(t.minutes));
      double state[6] = {-7, -7, -7, -7, -7, -7};
      const short rc = tle.TLE2Vec(el, state, t.minutes / kMinutesPerDay);
      if (refusedReason != nullptr) {
        EXPECT_EQ(rc, 1) << "expected refusal: " << refusedReason;
        continue;
      }
      if (t.error != 0) {
        // python3-sgp4 reports decay (6), eccentricity out of range (1, 3) or a negative
        // semi-latus rectum (4): we refuse the same times.
        EXPECT_EQ(rc, 1) << "python3-sgp4 error " << t.error;
        EXPECT_EQ(state[0], -7.0) << "state written on refusal";
        continue;
      }
      EXPECT_EQ(rc, 0);
      if (rc != 0) continue;
      for (int k = 0; k < 3; ++k) {
        // Position to 1 m, velocity to 1 mm/s.
        EXPECT_NEAR(state[k] * kKmPerAu, t.r[k], kMetre) << "x[" << k << "]";
        EXPECT_NEAR(state[k + 3] / kAuPerDayPerKmPerS, t.v[k], kMmPerS) << "v[" << k << "]";
      }
    }
  }
}

}  // namespace
