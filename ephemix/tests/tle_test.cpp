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
#include "tle_sincos.h"

namespace {

constexpr double kKmPerAu = 149597870.7;
constexpr double kAuPerDayPerKmPerS = 86400.0 / kKmPerAu;
constexpr double kMetre = 1e-3;        // km
constexpr double kMmPerS = 1e-6;       // km/s
constexpr double kMinutesPerDay = 1440.0;
constexpr double kPi = 3.14159265358979323846;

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

std::vector<RefCase> LoadReference(const char* file = "tle_reference.txt") {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/" + file);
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
// heights from the recovered semi-major axis). 33334 (n0 = 1e-5 rev/day) is refused by both
// at every time: its lunar-solar periodics push the eccentricity out of [0, 1].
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
  for (const ExpectedRefusal& r : kRefused) {
    bool found = false;
    for (const RefCase& c : cases) found = found || c.name == r.name;
    EXPECT_TRUE(found) << "refusal listed for a case not in the table: " << r.name;
  }
  for (const RefCase& c : cases) {
    SCOPED_TRACE("case " + c.name);
    TLEConvert tle;
    TLE_Vector el = c.el;
    const char* refusedReason = RefusalReason(c.name);
    for (const RefTime& t : c.times) {
      SCOPED_TRACE("minutes " + std::to_string(t.minutes));
      double state[6] = {-7, -7, -7, -7, -7, -7};
      const short rc = tle.TLE2Vec(el, state, t.minutes / kMinutesPerDay);
      if (refusedReason != nullptr || t.error != 0) {
        // python3-sgp4's errors: decay (6), eccentricity out of range (1, 3), negative
        // semi-latus rectum (4); we refuse the same times.
        EXPECT_EQ(rc, 1) << (refusedReason ? std::string(refusedReason)
                                           : "python3-sgp4 error " + std::to_string(t.error));
        EXPECT_EQ(state[0], -7.0) << "state written on refusal";
        continue;
      }
      EXPECT_EQ(rc, 0);
      if (rc != 0) continue;
      for (int k = 0; k < 3; ++k) {
        // Position to 1 m, velocity to 1 mm/s, as asked of the model. What separates the
        // two: the sidereal angle at the epoch (the report's 1950-based expression here,
        // python3-sgp4's own in mode 'a'; it enters the resonance terms only), the Kepler
        // stopping rule (error left below 1e-12 radian here, a step of 1e-12 there) and
        // rounding; 0.36 m and 0.22 mm/s at most over the set.
        EXPECT_NEAR(state[k] * kKmPerAu, t.r[k], kMetre) << "x[" << k << "]";
        EXPECT_NEAR(state[k + 3] / kAuPerDayPerKmPerS, t.v[k], kMmPerS) << "v[" << k << "]";
      }
    }
  }
}

// Over months the deep-space sets drift from python3-sgp4 by what ephemix.h states: the
// sidereal angle at the epoch (the report's 1950-based one here, a 1970-based one there)
// enters the resonance terms, whose integrator carries the difference on. Measured with
// tle_drift_reference.txt (0, 30 and 365 days after the epoch): the 12-hour resonant orbits
// (eccentricity from 0.5) 20.5 m at 30 days and 0.32 km at 365 at most; the synchronous ones
// 7.6 m and 0.56 km; the other deep-space orbits 0.1 m. The bounds leave a little room.
TEST(TLE2Vec, DeepSpaceDriftIsWhatTheHeaderStates) {
  const std::vector<RefCase> cases = LoadReference("tle_drift_reference.txt");
  ASSERT_GE(cases.size(), 20u) << "tle_drift_reference.txt missing or short";
  struct Bound {
    const char* kind;
    double at30, at365;  // km
  };
  const Bound kSynchronous{"synchronous", 0.010, 0.6}, kHalfDay{"12-hour", 0.025, 0.35},
      kOther{"not resonant", kMetre, kMetre};
  for (const RefCase& c : cases) {
    if (RefusalReason(c.name)) continue;  // refused at every time (the test above)
    const double revsPerDay = c.el.n0 * kMinutesPerDay / (2.0 * kPi);
    const Bound& b = revsPerDay > 0.8 && revsPerDay < 1.2                   ? kSynchronous
                     : revsPerDay > 1.9 && revsPerDay < 2.1 && c.el.e0 >= 0.5 ? kHalfDay
                                                                              : kOther;
    TLEConvert tle;
    TLE_Vector el = c.el;
    for (const RefTime& t : c.times) {
      double state[6];
      const short rc = tle.TLE2Vec(el, state, t.minutes / kMinutesPerDay);
      if (t.error != 0) {
        EXPECT_EQ(rc, 1) << c.name;
        continue;
      }
      ASSERT_EQ(rc, 0) << c.name << " at " << t.minutes << " minutes";
      const double miss = std::hypot(state[0] * kKmPerAu - t.r[0], state[1] * kKmPerAu - t.r[1],
                                     state[2] * kKmPerAu - t.r[2]);
      const double bound = t.minutes <= 0.0 ? kMetre : t.minutes <= 30 * kMinutesPerDay ? b.at30 : b.at365;
      EXPECT_LT(miss, bound) << c.name << " (" << b.kind << ") at " << t.minutes / kMinutesPerDay << " days";
      std::printf("%-6s %-13s %6.0f days  %9.4f km\n", c.name.c_str(), b.kind, t.minutes / kMinutesPerDay, miss);
    }
  }
}

const RefCase& FindCase(const std::vector<RefCase>& cases, const std::string& name) {
  for (const RefCase& c : cases)
    if (c.name == name) return c;
  ADD_FAILURE() << "no reference case " << name;
  return cases.front();
}

// One fresh object per call: what a record gives alone.
short Alone(TLE_Vector el, double days, double state[6]) {
  TLEConvert tle;
  return tle.TLE2Vec(el, state, days);
}

void ExpectSameBits(const double a[6], const double b[6]) {
  EXPECT_EQ(0, std::memcmp(a, b, 6 * sizeof(double)))
      << a[0] << " " << a[1] << " " << a[2] << " vs " << b[0] << " " << b[1] << " " << b[2];
}

// The kept initialisation and resonance integrator never change a result: one object fed
// a near-Earth, a 12-hour resonant and a synchronous satellite in turn, at times out of
// order and on both sides of the epoch, gives each exactly what a fresh object gives.
TEST(TLE2Vec, CachedStateNeverChangesResults) {
  const std::vector<RefCase> cases = LoadReference();
  ASSERT_FALSE(cases.empty());
  const std::vector<TLE_Vector> sats = {FindCase(cases, "00005").el, FindCase(cases, "09880").el,
                                        FindCase(cases, "28626").el};
  const double days[] = {2.0, -0.5, 7.0, 0.01, 2.0, -3.0, 7.5, 0.0, 40.0, 39.0};
  TLEConvert shared;
  for (double d : days) {
    for (size_t k = 0; k < sats.size(); ++k) {
      SCOPED_TRACE("satellite " + std::to_string(k) + " day " + std::to_string(d));
      TLE_Vector el = sats[k];
      double got[6], want[6];
      ASSERT_EQ(shared.TLE2Vec(el, got, d), 0);
      ASSERT_EQ(Alone(el, d, want), 0);
      ExpectSameBits(got, want);
    }
  }
  // One satellite followed over time (the integrator continues from its last step).
  TLEConvert tracker;
  TLE_Vector el = sats[1];
  for (double d : days) {
    double got[6], want[6];
    ASSERT_EQ(tracker.TLE2Vec(el, got, d), 0);
    ASSERT_EQ(Alone(el, d, want), 0);
    ExpectSameBits(got, want);
  }
  // A record changed in place is a new record.
  el.bstar *= 10.0;
  double got[6], want[6];
  ASSERT_EQ(tracker.TLE2Vec(el, got, 39.0), 0);
  ASSERT_EQ(Alone(el, 39.0, want), 0);
  ExpectSameBits(got, want);
}

// What the models cannot carry is refused with result 1 and the state left untouched, and
// the object serves the next valid record as if nothing happened.
TEST(TLE2Vec, RefusesWhatTheModelsCannotCarry) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  // Near-Earth base: catalogue 00005 of the verification set (perigee about 1100 km).
  const TLE_Vector base = {2451723.28495062, 0.5980929187319208, 6.08638547138321, 0.1859667,
                           5.790416027488515, 0.3373093125574321, 0.04722944544077857,
                           6.96919666594958e-13, 0.0, 2.8098e-05};
  auto with = [&](double TLE_Vector::*field, double value) {
    TLE_Vector el = base;
    el.*field = value;
    return el;
  };
  // Low orbit (perigee 386 km, e0 0.001, B* 0.01): python3-sgp4 reports it decayed
  // (radius below one Earth radius, its error 6) at 30 days.
  const TLE_Vector low = {2451723.28495062, 0.9, 1.0, 0.001, 1.0, 0.3, 0.068, 0.0, 0.0, 0.01};
  struct Row {
    const char* what;
    TLE_Vector el;
    double days;
  };
  const Row rows[] = {
      {"e0 = 1", with(&TLE_Vector::e0, 1.0), 0.0},
      {"e0 > 1", with(&TLE_Vector::e0, 1.5), 0.0},
      {"e0 < 0", with(&TLE_Vector::e0, -1e-9), 0.0},
      {"n0 = 0", with(&TLE_Vector::n0, 0.0), 0.0},
      {"n0 < 0", with(&TLE_Vector::n0, -0.05), 0.0},
      {"perigee 0 km (e0 0.86)", with(&TLE_Vector::e0, 0.86), 0.0},
      {"epoch NaN", with(&TLE_Vector::epochJD, nan), 0.0},
      {"i0 NaN", with(&TLE_Vector::i0, nan), 0.0},
      {"node0 infinite", with(&TLE_Vector::node0, inf), 0.0},
      {"e0 NaN", with(&TLE_Vector::e0, nan), 0.0},
      {"omega0 NaN", with(&TLE_Vector::omega0, nan), 0.0},
      {"M0 -infinite", with(&TLE_Vector::M0, -inf), 0.0},
      {"n0 NaN", with(&TLE_Vector::n0, nan), 0.0},
      {"ndot NaN", with(&TLE_Vector::ndot, nan), 0.0},
      {"nddot infinite", with(&TLE_Vector::nddot, inf), 0.0},
      {"bstar NaN", with(&TLE_Vector::bstar, nan), 0.0},
      {"days NaN", base, nan},
      {"days infinite", base, -inf},
      {"days beyond 100000", base, 100000.5},
      {"decayed below the surface", low, 30.0},
      // B* 5: the drag factor 1 - C1 t - D2 t^2 - ... on the semi-major axis has passed
      // zero (-0.94 at 43 days); the model squares it, so the orbit would come back to its
      // old size (python3-sgp4 answers a state there).
      {"semi-major axis used up by drag", with(&TLE_Vector::bstar, 5.0), 43.0},
  };
  TLEConvert tle;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    TLE_Vector el = row.el;
    double state[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(tle.TLE2Vec(el, state, row.days), 1);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(state[k], k + 1.0) << "state written on refusal";

    TLE_Vector good = base;
    double got[6], want[6];
    ASSERT_EQ(tle.TLE2Vec(good, got, 0.25), 0);
    ASSERT_EQ(Alone(base, 0.25, want), 0);
    ExpectSameBits(got, want);
  }
}

// Random element sets and times, valid or not: every call returns 0 with a finite state at
// or above the Earth's surface, or 1 with the state untouched; none hangs or crashes.
TEST(TLE2Vec, RandomElementSetsNeverHangOrCrash) {
  std::mt19937_64 rng(20061206);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * unit(rng); };
  auto logUniform = [&](double lo, double hi) {
    return std::exp(uniform(std::log(lo), std::log(hi)));
  };
  auto sign = [&] { return unit(rng) < 0.5 ? -1.0 : 1.0; };
  const double special[] = {std::nan(""), HUGE_VAL, -HUGE_VAL, 0.0, -0.0, 1e308, -1e308};
  constexpr double kEarthRadiusAu = 6378.135 / kKmPerAu;

  TLEConvert tle;
  int accepted = 0;
  for (int n = 0; n < 20000; ++n) {
    TLE_Vector el;
    el.epochJD = uniform(2400000.0, 2500000.0);
    el.i0 = uniform(-1.0, 4.0);
    el.node0 = uniform(-20.0, 20.0);
    el.omega0 = uniform(-20.0, 20.0);
    el.M0 = uniform(-20.0, 20.0);
    const double pick = unit(rng);
    el.e0 = pick < 0.1 ? 0.0 : pick < 0.2 ? 1.0 - logUniform(1e-12, 1e-2) : uniform(-0.1, 1.1);
    // Mean motion: the whole range, with the two resonance bands well represented.
    const double band = unit(rng);
    el.n0 = band < 0.25   ? uniform(0.0034, 0.0053)
            : band < 0.5  ? uniform(0.0082, 0.0093)
            : band < 0.95 ? logUniform(1e-6, 1.0)
                          : -logUniform(1e-6, 1.0);
    el.ndot = sign() * logUniform(1e-12, 1e-2);
    el.nddot = sign() * logUniform(1e-15, 1e-4);
    el.bstar = unit(rng) < 0.1 ? 0.0 : sign() * logUniform(1e-8, 10.0);
    if (unit(rng) < 0.05) {
      double* fields = &el.epochJD;
      fields[rng() % 10] = special[rng() % (sizeof special / sizeof special[0])];
    }
    for (int k = 0; k < 4; ++k) {
      const double which = unit(rng);
      const double days = which < 0.6   ? uniform(-30.0, 30.0)
                          : which < 0.95 ? sign() * logUniform(1e-6, 2e5)
                                         : special[rng() % (sizeof special / sizeof special[0])];
      double state[6] = {-7, -7, -7, -7, -7, -7};
      const short rc = tle.TLE2Vec(el, state, days);
      ASSERT_TRUE(rc == 0 || rc == 1) << rc;
      if (rc == 1) {
        for (double x : state) ASSERT_EQ(x, -7.0) << "state written on refusal";
        continue;
      }
      ++accepted;
      for (double x : state) ASSERT_TRUE(std::isfinite(x)) << "set " << n << " day " << days;
      const double r = std::sqrt(state[0] * state[0] + state[1] * state[1] + state[2] * state[2]);
      ASSERT_GE(r, kEarthRadiusAu * (1 - 1e-12)) << "set " << n << " day " << days;
    }
  }
  // The sample must exercise the propagation, not only the refusals.
  EXPECT_GT(accepted, 10000);
}

// The propagator's own sine and cosine agree with the library's to 2 units in the last
// place of the library's values: angles of every size up to the 1e6-radian limit, every
// multiple of π/2 there and its neighbours (where the reduction cancels the most), and past
// the limit or at non-finite angles the library's own values.
TEST(TLESinCos, AgreesWithTheLibrary) {
  auto ulp = [](double v) { return std::nextafter(std::fabs(v), HUGE_VAL) - std::fabs(v); };
  auto check = [&](double x) {
    double s, c;
    tle::SinCos(x, s, c);
    const double ws = std::sin(x), wc = std::cos(x);
    if (!std::isfinite(x)) {
      ASSERT_TRUE(std::isnan(s) && std::isnan(c)) << x;
      return;
    }
    ASSERT_LE(std::fabs(s - ws), 2 * ulp(ws)) << "sin " << x << " want " << ws << " got " << s;
    ASSERT_LE(std::fabs(c - wc), 2 * ulp(wc)) << "cos " << x << " want " << wc << " got " << c;
  };
  std::mt19937_64 rng(1980);
  std::uniform_real_distribution<double> logMagnitude(std::log(1e-300), std::log(1e6));
  for (int n = 0; n < 200000; ++n) {
    const double x = std::exp(logMagnitude(rng));
    check(n % 2 ? x : -x);
  }
  for (long k = -636620; k <= 636620; k += 1) {
    const double x = k * (kPi / 2);
    check(x);
    check(std::nextafter(x, HUGE_VAL));
    check(std::nextafter(x, -HUGE_VAL));
  }
  for (double x : {0.0, -0.0, 999999.9999999999, 1e6, -1e6, 3e7, 1e300, std::nan(""), HUGE_VAL,
                   -HUGE_VAL})
    check(x);
}

// The two-lane form gives SinCos's results bit for bit in both lanes, whatever the quadrants
// and whichever lane is out of the reduced range.
TEST(TLESinCos, TwoAnglesAtOnceAreTheSameBits) {
  std::mt19937_64 rng(2006);
  std::uniform_real_distribution<double> logMagnitude(std::log(1e-300), std::log(2e6));
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b); };
  const double special[] = {0.0, -0.0, kPi / 2, -kPi / 2, kPi, 3 * kPi / 2, 999999.9999999999, 1e6, -1e6};
  for (int n = 0; n < 200000; ++n) {
    const double x0 = n < 81 ? special[n % 9] : (n % 2 ? 1 : -1) * std::exp(logMagnitude(rng));
    const double x1 = n < 81 ? special[n / 9] : (n % 3 ? 1 : -1) * std::exp(logMagnitude(rng));
    double s0, c0, s1, c1, e0, d0, e1, d1;
    tle::SinCos2(x0, x1, s0, c0, s1, c1);
    tle::SinCos(x0, e0, d0);
    tle::SinCos(x1, e1, d1);
    ASSERT_TRUE(same(s0, e0) && same(c0, d0) && same(s1, e1) && same(c1, d1)) << x0 << " " << x1;
  }
}

}  // namespace
