// Tests of the two-body orbit functions: Kepler, KeplerPQ, KeplerPQComets, KepElla,
// ElementsToVector, VectorToElements, CalcPEM and Eq_Orb.
//
// Reference states: orbits_reference.txt, written by orbits_reference.py with skyfield's
// universal-variable propagator (skyfield.keplerlib.propagate) from perihelion states over
// +-1000 days, for ellipses, near-parabolas, parabolas and hyperbolas, prograde, polar and
// retrograde.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ephemix.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kAuTolerance = 1e-12;       // AU, and AU/day for velocities
constexpr double kGmSun = 0.00029591220828559115;  // AU^3/day^2, as in the reference table

// One orbit of the reference table at one instant.
struct Row {
  std::string name;
  long day = 0;
  double fraction = 0;
  Elements el{};
  double mu = 0;
  double P[3]{}, Q[3]{};
  double pos[3]{}, vel[3]{};
};

// The same orbit as a single-precision catalogue asteroid record.
struct AsteroidRow {
  std::string name;
  long day = 0;
  double fraction = 0;
  double a = 0, e = 0, P[3]{}, Q[3]{}, n = 0, M = 0;
  long epoch = 0;
  double pos[3]{}, vel[3]{};
};

struct Table {
  std::vector<Row> rows;
  std::vector<AsteroidRow> asteroids;
};

const Table& Reference() {
  static const Table table = [] {
    Table t;
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/orbits_reference.txt");
    std::string line;
    while (std::getline(in, line)) {
      std::istringstream s(line);
      std::string tag;
      s >> tag;
      if (tag == "K") {
        Row r;
        double epochDay;
        s >> r.name >> r.day >> r.fraction >> r.el.a >> r.el.e >> r.el.i >> r.el.Omega >> r.el.omega >> r.el.n >>
            r.el.M >> epochDay >> r.el.epochFraction >> r.mu;
        r.el.epochDay = long(epochDay);
        for (double* v : {r.P, r.Q, r.pos, r.vel}) s >> v[0] >> v[1] >> v[2];
        if (s) t.rows.push_back(r);
      } else if (tag == "A") {
        AsteroidRow r;
        double epoch;
        s >> r.name >> r.day >> r.fraction >> r.a >> r.e;
        for (double* v : {r.P, r.Q}) s >> v[0] >> v[1] >> v[2];
        s >> r.n >> r.M >> epoch;
        r.epoch = long(epoch);
        for (double* v : {r.pos, r.vel}) s >> v[0] >> v[1] >> v[2];
        if (s) t.asteroids.push_back(r);
      }
    }
    return t;
  }();
  return table;
}

// Tolerance of a case of the table. The two cases just outside and just inside the
// parabola's band are conditioned by |a| = q / |1 - e| of 5e5 and 2e6 AU: rounding in
// the in-plane coordinates grows by that factor; inside the band the parabola stands in for
// an ellipse with e = 1 - 5e-7, which moves the body by up to about 1e-5 AU here.
double ToleranceOf(const std::string& name) {
  if (name == "band_hyperbola") return 1e-9;
  if (name == "band_ellipse") return 2e-5;
  return kAuTolerance;
}

double Distance(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

double Norm(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

std::string Where(const std::string& name, long day, double fraction) {
  std::ostringstream s;
  s.precision(17);
  s << name << " at " << day << " + " << fraction;
  return s.str();
}

// Little-endian writers for the packed catalogue records.
void PutFloat(unsigned char* p, double v) {
  const std::uint32_t u = std::bit_cast<std::uint32_t>(float(v));
  for (int k = 0; k < 4; ++k) p[k] = (u >> (8 * k)) & 0xff;
}
void PutDouble(unsigned char* p, double v) {
  const std::uint64_t u = std::bit_cast<std::uint64_t>(v);
  for (int k = 0; k < 8; ++k) p[k] = (u >> (8 * k)) & 0xff;
}
void PutInt32(unsigned char* p, long v) {
  const std::uint32_t u = std::uint32_t(std::int32_t(v));
  for (int k = 0; k < 4; ++k) p[k] = (u >> (8 * k)) & 0xff;
}

tagAster_SPH AsteroidRecord(const AsteroidRow& r) {
  tagAster_SPH rec;
  std::memset(rec.bytes, 0xA5, sizeof rec.bytes);  // bytes not read by the library
  PutFloat(rec.bytes + tagAster_SPH::kA, r.a);
  PutFloat(rec.bytes + tagAster_SPH::kE, r.e);
  for (int k = 0; k < 3; ++k) {
    PutFloat(rec.bytes + tagAster_SPH::kP + 4 * k, r.P[k]);
    PutFloat(rec.bytes + tagAster_SPH::kQ + 4 * k, r.Q[k]);
  }
  PutFloat(rec.bytes + tagAster_SPH::kN, r.n);
  PutFloat(rec.bytes + tagAster_SPH::kM, r.M);
  PutInt32(rec.bytes + tagAster_SPH::kEpoch, r.epoch);
  return rec;
}

tagComet_SPH CometRecord(const Row& r) {
  tagComet_SPH rec;
  std::memset(rec.bytes, 0x5A, sizeof rec.bytes);
  PutDouble(rec.bytes + tagComet_SPH::kA, r.el.a);
  PutDouble(rec.bytes + tagComet_SPH::kE, r.el.e);
  for (int k = 0; k < 3; ++k) {
    PutDouble(rec.bytes + tagComet_SPH::kP + 8 * k, r.P[k]);
    PutDouble(rec.bytes + tagComet_SPH::kQ + 8 * k, r.Q[k]);
  }
  PutDouble(rec.bytes + tagComet_SPH::kN, r.el.n);
  PutDouble(rec.bytes + tagComet_SPH::kM, r.el.M);
  PutInt32(rec.bytes + tagComet_SPH::kEpochDay, r.el.epochDay);
  PutDouble(rec.bytes + tagComet_SPH::kEpochFraction, r.el.epochFraction);
  return rec;
}

TEST(Conics, ReferenceTableIsComplete) {
  // 17 orbits at 9 instants; the asteroid form of every orbit outside the band cases.
  EXPECT_EQ(Reference().rows.size(), 17u * 9u);
  EXPECT_EQ(Reference().asteroids.size(), 15u * 9u);
}

TEST(Conics, KeplerAndCometRecordsMatchUniversalVariables) {
  for (const Row& r : Reference().rows) {
    SCOPED_TRACE(Where(r.name, r.day, r.fraction));
    const double tol = ToleranceOf(r.name);
    double pos[3], vel[3];
    EXPECT_TRUE(Kepler(1, r.mu, r.day, r.fraction, r.el, pos, vel));
    EXPECT_LT(Distance(pos, r.pos), tol) << "Kepler position";
    EXPECT_LT(Distance(vel, r.vel), tol) << "Kepler velocity";

    const tagComet_SPH comet = CometRecord(r);
    double state[6];
    EXPECT_TRUE(KeplerPQComets(1, r.day, r.fraction, &comet, state));
    EXPECT_LT(Distance(state, r.pos), tol) << "KeplerPQComets position";
    EXPECT_LT(Distance(state + 3, r.vel), tol) << "KeplerPQComets velocity";
  }
}

TEST(Conics, KeplerPQMatchesUniversalVariablesFromSinglePrecisionRecord) {
  for (const AsteroidRow& r : Reference().asteroids) {
    SCOPED_TRACE(Where(r.name, r.day, r.fraction));
    const tagAster_SPH rec = AsteroidRecord(r);
    double state[6];
    EXPECT_TRUE(KeplerPQ(1, r.day, r.fraction, &rec, state));
    EXPECT_LT(Distance(state, r.pos), kAuTolerance) << "position";
    EXPECT_LT(Distance(state + 3, r.vel), kAuTolerance) << "velocity";

    // Position only: the velocity half of the state stays as it was.
    double only[6] = {0, 0, 0, 7, 7, 7};
    KeplerPQ(0, r.day, r.fraction, &rec, only);
    EXPECT_EQ(only[0], state[0]);
    EXPECT_EQ(only[3], 7.0);
  }
}

TEST(Conics, KepEllaMatchesUniversalVariables) {
  for (const Row& r : Reference().rows) {
    if (!(r.el.e < 1.0) || r.name.starts_with("band_")) continue;
    SCOPED_TRACE(Where(r.name, r.day, r.fraction));
    const double dt = double(r.day - r.el.epochDay) + (r.fraction - r.el.epochFraction);
    const double elements[6] = {r.el.a, r.el.e, r.el.i, r.el.M + r.el.n * dt, r.el.omega, r.el.Omega};
    double state[6] = {};
    const int rounds = KepElla(elements, r.mu, state);
    if (r.el.i >= kPi) {
      EXPECT_EQ(rounds, -1) << "i = pi is refused";
      continue;
    }
    EXPECT_GT(rounds, 0);
    EXPECT_LT(Distance(state, r.pos), kAuTolerance) << "position";
    EXPECT_LT(Distance(state + 3, r.vel), kAuTolerance) << "velocity";
  }
}

TEST(Conics, ElementsToVectorMatchesUniversalVariablesForEllipses) {
  // Below e = 0.2 the equation of the centre to e^5 (error of order e^6 rad), above it
  // Kepler's equation to 1e-6 rad per step (error of order 1e-12 rad after the last step).
  for (const Row& r : Reference().rows) {
    if (!(r.el.e < 0.99)) continue;
    SCOPED_TRACE(Where(r.name, r.day, r.fraction));
    const double dt = double(r.day - r.el.epochDay) + (r.fraction - r.el.epochFraction);
    const double varpi = r.el.Omega + r.el.omega;
    const double L = varpi + r.el.M + r.el.n * dt;
    double pos[3], vel[3], radius = -1;
    ASSERT_TRUE(ElementsToVector(1, r.mu, r.el.a, r.el.e, r.el.i, r.el.Omega, varpi, L, pos, &radius, vel));
    const double tol = r.el.e < 0.2 ? 1e-10 : 1e-9;
    EXPECT_LT(Distance(pos, r.pos), tol);
    EXPECT_LT(Distance(vel, r.vel), tol);
    EXPECT_NEAR(radius, Norm(r.pos), tol);
  }
}

// Near-parabolic orbits, and elements that describe no ellipse, are refused: radius 0 and
// nothing else written (a NaN element used to come back as a NaN state reported as success).
TEST(Conics, ElementsToVectorRefusesWhatItCannotCompute) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    short withVelocity;
    double mu, a, e, i, L;
  };
  const Case cases[] = {
      {"e = 0.99999", 1, kGmSun, 1.0, 0.99999, 0.1, 0.4},
      {"hyperbola", 1, kGmSun, 1.0, 1.5, 0.1, 0.4},
      {"NaN e", 1, kGmSun, 1.0, nan, 0.1, 0.4},
      {"e < 0", 1, kGmSun, 1.0, -0.1, 0.1, 0.4},
      {"a = 0", 1, kGmSun, 0.0, 0.1, 0.1, 0.4},
      {"infinite a", 0, kGmSun, INFINITY, 0.1, 0.1, 0.4},
      {"NaN inclination", 0, kGmSun, 1.0, 0.1, nan, 0.4},
      {"NaN mean longitude", 0, kGmSun, 1.0, 0.3, 0.1, nan},
      {"mu = 0 with velocity", 1, 0.0, 1.0, 0.1, 0.1, 0.4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double pos[3] = {5, 5, 5}, vel[3] = {5, 5, 5}, radius = 5;
    EXPECT_FALSE(ElementsToVector(c.withVelocity, c.mu, c.a, c.e, c.i, 0.2, 0.3, c.L, pos, &radius, vel));
    EXPECT_EQ(radius, 0.0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(pos[k], 5.0);
      EXPECT_EQ(vel[k], 5.0);
    }
  }
  // mu is not needed for the position alone.
  double pos[3], radius = 0;
  EXPECT_TRUE(ElementsToVector(0, 0.0, 1.0, 0.1, 0.1, 0.2, 0.3, 0.4, pos, &radius, nullptr));
  EXPECT_GT(radius, 0.8);
}

// VectorToElements of one reference state, then Kepler to every instant of the same orbit.
TEST(Conics, VectorToElementsThenKeplerFollowsTheOrbit) {
  const auto& rows = Reference().rows;
  for (size_t start = 0; start < rows.size(); start += 9) {
    for (size_t from : {start + 4, start + 8}) {  // the epoch, and 1000 days after it
      const Row& s = rows[from];
      Elements el{};
      ASSERT_TRUE(VectorToElements(s.mu, s.pos, s.vel, &el));
      el.epochDay = s.day;
      el.epochFraction = s.fraction;
      for (size_t k = start; k < start + 9; ++k) {
        const Row& r = rows[k];
        SCOPED_TRACE(Where(r.name, r.day, r.fraction) + " from " + std::to_string(from - start));
        // The band ellipse comes back as an ellipse on the parabolic path, with the same
        // approximation as in the reference comparison. For the hyperbola 2e-6 from the
        // parabola, e - 1 is fixed by the state only to about 1e-10 of itself, and so are
        // |a| and n.
        const double tol = r.name == "band_ellipse" ? 2e-5 : (r.name == "band_hyperbola" ? 1e-7 : 1e-11);
        double pos[3], vel[3];
        EXPECT_TRUE(Kepler(1, s.mu, r.day, r.fraction, el, pos, vel));
        EXPECT_LT(Distance(pos, r.pos), tol) << "position";
        EXPECT_LT(Distance(vel, r.vel), tol) << "velocity";
      }
    }
  }
}

TEST(Conics, VectorToElementsRecoversTheElements) {
  // Angles of the case definitions; an equatorial orbit has node 0 (prograde) or pi
  // (retrograde) and its perihelion is measured from there in the sense of the motion.
  struct Want {
    const char* name;
    double a, e, i, Omega, omega;
  };
  const Want cases[] = {
      {"earthlike", 0.98329 / (1 - 0.0167), 0.0167, 0.0, 0.0, 1.7967674},
      {"mercurylike", 0.307499 / (1 - 0.2056), 0.2056, 0.1222, 0.8435, 0.5083},
      {"ellipse_polar", 2.5, 0.5, kPi / 2, 2.0, 4.0},
      {"ellipse_retro", 3.0, 0.9, 2.8, 5.5, 1.1},
      // Perihelion at Omega - omega = -1.5 rad from the x axis, seen from +z.
      {"retro_equatorial", 1.1 / 0.7, 0.3, kPi, kPi, kPi - 0.7 + 2.2},
      {"parabola", 1.0, 1.0, 0.7, 2.5, 5.9},
      {"hyperbola", 1.0, 1.2, 0.5, 1.5, 2.5},
      {"hyperbola_retro", 0.7, 1.05, 2.9, 4.0, 3.3},
  };
  for (const Want& w : cases) {
    SCOPED_TRACE(w.name);
    for (const Row& r : Reference().rows) {
      if (r.name != w.name) continue;
      Elements el{};
      el.epochDay = 123;
      el.epochFraction = 0.5;
      ASSERT_TRUE(VectorToElements(r.mu, r.pos, r.vel, &el));
      EXPECT_NEAR(el.a, w.a, 1e-11 * w.a);
      EXPECT_NEAR(el.e, w.e, 1e-11);
      EXPECT_NEAR(el.i, w.i, 1e-11);
      EXPECT_NEAR(el.Omega, w.Omega, 1e-10);
      EXPECT_NEAR(el.omega, std::fmod(w.omega + 2 * kPi, 2 * kPi), 1e-10);
      EXPECT_NEAR(el.n, r.el.n, 1e-11 * r.el.n);
      EXPECT_EQ(el.epochDay, 123) << "epoch fields are the caller's";
      EXPECT_EQ(el.epochFraction, 0.5);
    }
  }
}

// Energy and angular momentum stay constant along the orbit, and the velocity is the
// derivative of the position, for every function that gives a state.
TEST(Conics, StatesAreConsistentAlongTheOrbit) {
  const auto& rows = Reference().rows;
  const auto& asteroids = Reference().asteroids;
  for (size_t start = 0; start < rows.size(); start += 9) {
    const Row& r = rows[start + 4];
    // Not the band cases: inside it the parabola stands in for the orbit (its velocity
    // keeps the orbit's e), just outside it positions carry 1e-10 AU of rounding, too
    // much for a numerical derivative. Both are held to the reference above.
    if (r.name.starts_with("band_")) continue;
    SCOPED_TRACE(r.name);
    const tagComet_SPH comet = CometRecord(r);
    const AsteroidRow* ast = nullptr;
    for (const AsteroidRow& a : asteroids)
      if (a.name == r.name) ast = &a;
    const tagAster_SPH asteroid = ast ? AsteroidRecord(*ast) : tagAster_SPH{};

    double energy0 = 0, h0[3] = {};
    for (double dt = -400; dt <= 400; dt += 37.5) {
      auto stateAt = [&](int which, double t, double* s) {
        const long day = r.el.epochDay + long(std::floor(t));
        const double frac = r.el.epochFraction + (t - std::floor(t));
        if (which == 0) Kepler(1, r.mu, day, frac, r.el, s, s + 3);
        if (which == 1) KeplerPQComets(1, day, frac, &comet, s);
        if (which == 2) KeplerPQ(1, day, frac, &asteroid, s);
      };
      for (int which = 0; which < (ast ? 3 : 2); ++which) {
        double s[6], before[6], after[6];
        const double step = 1e-3;  // days; central difference error ~ step^2 |d3r/dt3| / 6
        stateAt(which, dt, s);
        stateAt(which, dt - step, before);
        stateAt(which, dt + step, after);
        for (int k = 0; k < 3; ++k)
          EXPECT_NEAR(s[3 + k], (after[k] - before[k]) / (2 * step), 1e-9 * (1 + Norm(s + 3)))
              << "function " << which << " dt " << dt;
        if (which != 0) continue;
        const double energy = 0.5 * (s[3] * s[3] + s[4] * s[4] + s[5] * s[5]) - r.mu / Norm(s);
        double h[3];
        Cross(s, s + 3, h);
        if (dt == -400) {
          energy0 = energy;
          std::copy(h, h + 3, h0);
        }
        // Rounding: the energy is a difference of terms of size mu / r.
        EXPECT_NEAR(energy, energy0, 1e-12 * r.mu / Norm(s)) << "energy, dt " << dt;
        EXPECT_LT(Distance(h, h0), 1e-12 * Norm(h0)) << "angular momentum, dt " << dt;
      }
    }
  }
}

TEST(Kepler, CircularOrbitAtEpochLiesOnTheNode) {
  for (double Omega : {0.0, 1.0, 4.0}) {
    const Elements el{2.5, 0.0, 0.0, Omega, 0.0, 0.01, 0.0, 2451545, 0.0};
    double pos[3];
    ASSERT_TRUE(Kepler(0, kGmSun, 2451545, 0.0, el, pos, nullptr));
    EXPECT_NEAR(pos[0], 2.5 * std::cos(Omega), 1e-15);
    EXPECT_NEAR(pos[1], 2.5 * std::sin(Omega), 1e-15);
    EXPECT_EQ(pos[2], 0.0);
  }
}

TEST(Kepler, MeanAnomalyWithinOneNanoradianOfPiGivesAphelionExactly) {
  const Elements el{2.0, 0.5, 0.0, 0.0, 0.0, 0.01, kPi + 5e-10, 2451545, 0.0};
  double pos[3];
  ASSERT_TRUE(Kepler(0, kGmSun, 2451545, 0.0, el, pos, nullptr));
  EXPECT_EQ(pos[0], -3.0);
  EXPECT_EQ(pos[1], 0.0);
}

TEST(Kepler, ParabolicBandTakesTheParabolaEitherSideOfOne) {
  // Within |e - 1| <= 1e-6 the position is that of the parabola through the same
  // perihelion at the same time from perihelion, whichever side of 1 e lies.
  const double q = 0.8, dtFromPerihelion = 40.0;
  const double nParabola = std::sqrt(kGmSun / (2 * q * q * q));
  const Elements parabola{q, 1.0, 0.3, 0.2, 0.1, nParabola, nParabola * dtFromPerihelion, 2451545, 0.0};
  double want[3];
  ASSERT_TRUE(Kepler(0, kGmSun, 2451545, 0.0, parabola, want, nullptr));
  for (double e : {1.0 - 5e-7, 1.0 + 5e-7}) {
    SCOPED_TRACE(e);
    const double absA = q / std::fabs(1 - e);
    const double n = std::sqrt(kGmSun / (absA * absA * absA));
    const Elements el{e < 1 ? absA : q, e, 0.3, 0.2, 0.1, n, n * dtFromPerihelion, 2451545, 0.0};
    double pos[3];
    ASSERT_TRUE(Kepler(0, kGmSun, 2451545, 0.0, el, pos, nullptr));
    EXPECT_LT(Distance(pos, want), 1e-12);
  }
}

TEST(Kepler, OverflowingAnomalyIsRefusedWithZeros) {
  // A hyperbola a mean anomaly of 1e307 away is 1e309 AU out: no infinity comes out.
  const Elements el{100.0, 1.5, 0.3, 0.0, 0.0, 1.0, 1e307, 2451545, 0.0};
  double pos[3] = {NAN, NAN, NAN}, vel[3] = {NAN, NAN, NAN};
  EXPECT_FALSE(Kepler(1, kGmSun, 2451545, 0.0, el, pos, vel));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(pos[k], 0.0);
    EXPECT_EQ(vel[k], 0.0);
  }
}

TEST(Kepler, UnusableElementsAreRefusedWithZeros) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Elements good{1.0, 0.1, 0.1, 0.1, 0.1, 0.01, 0.1, 2451545, 0.0};
  struct Case {
    const char* what;
    Elements el;
    double mu;
  };
  std::vector<Case> cases;
  auto with = [&](const char* what, auto change, double mu = kGmSun) {
    Elements el = good;
    change(el);
    cases.push_back({what, el, mu});
  };
  with("negative e", [](Elements& e) { e.e = -0.1; });
  with("zero a", [](Elements& e) { e.a = 0; });
  with("negative q", [](Elements& e) { e.a = -1, e.e = 1.5; });
  with("NaN M", [&](Elements& e) { e.M = nan; });
  with("infinite n", [](Elements& e) { e.n = INFINITY; });
  with("NaN inclination", [&](Elements& e) { e.i = nan; });
  with("zero mu with velocity", [](Elements&) {}, 0.0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double pos[3] = {9, 9, 9}, vel[3] = {9, 9, 9};
    EXPECT_FALSE(Kepler(1, c.mu, 2451600, 0.3, c.el, pos, vel));
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(pos[k], 0.0);
      EXPECT_EQ(vel[k], 0.0);
    }
  }
  double state[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_FALSE(KeplerPQ(1, 2451545, 0.0, nullptr, state));
  EXPECT_EQ(state[5], 0.0);
  EXPECT_FALSE(KeplerPQComets(1, 2451545, 0.0, nullptr, state));
}

TEST(KepElla, RefusesBadElementsWithoutWriting) {
  const double tiny = std::ldexp(1.0, -50);
  struct Case {
    const char* what;
    std::array<double, 6> el;
    double mu;
  };
  const Case cases[] = {
      {"e = 1", {1, 1.0, 0.1, 0.1, 0.1, 0.1}, kGmSun},
      {"e < 0", {1, -0.1, 0.1, 0.1, 0.1, 0.1}, kGmSun},
      {"i = pi", {1, 0.1, kPi, 0.1, 0.1, 0.1}, kGmSun},
      {"i < 0", {1, 0.1, -0.1, 0.1, 0.1, 0.1}, kGmSun},
      {"a below 2^-49", {tiny, 0.1, 0.1, 0.1, 0.1, 0.1}, kGmSun},
      {"mu below 2^-49", {1, 0.1, 0.1, 0.1, 0.1, 0.1}, tiny},
      {"NaN M", {1, 0.1, 0.1, NAN, 0.1, 0.1}, kGmSun},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double state[6] = {3, 3, 3, 3, 3, 3};
    EXPECT_EQ(KepElla(c.el.data(), c.mu, state), -1);
    for (double v : state) EXPECT_EQ(v, 3.0);
  }
}

TEST(VectorToElements, DegenerateStatesGiveFiniteElements) {
  struct Case {
    const char* what;
    double r[3], v[3];
    bool ok;
  };
  const Case cases[] = {
      {"at rest", {1, 0, 0}, {0, 0, 0}, true},
      {"radial motion", {1, 1, 0.5}, {0.01, 0.01, 0.005}, true},
      {"radial escape", {1, 0, 0}, {0.1, 0, 0}, true},
      {"zero position", {0, 0, 0}, {0.01, 0, 0}, false},
      {"NaN velocity", {1, 0, 0}, {NAN, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Elements el{};
    EXPECT_EQ(VectorToElements(kGmSun, c.r, c.v, &el), c.ok);
    for (double x : {el.a, el.e, el.i, el.Omega, el.omega, el.n, el.M}) EXPECT_TRUE(std::isfinite(x));
  }
  Elements el{};
  const double r[3] = {1, 0, 0}, v[3] = {0, 0.017, 0};
  EXPECT_FALSE(VectorToElements(0.0, r, v, &el)) << "mu = 0";
}

TEST(VectorToElements, CircularOrbitPutsPerihelionAtTheBody) {
  // e = 0 leaves the perihelion undefined; the elements must still place the body.
  const double n = std::sqrt(kGmSun);
  for (double angle : {0.0, 1.0, 2.5, 4.0}) {
    SCOPED_TRACE(angle);
    const double r[3] = {std::cos(angle), std::sin(angle), 0};
    const double v[3] = {-n * std::sin(angle), n * std::cos(angle), 0};
    Elements el{};
    ASSERT_TRUE(VectorToElements(kGmSun, r, v, &el));
    el.epochDay = 2451545;
    el.epochFraction = 0.0;
    double pos[3];
    Kepler(0, kGmSun, 2451545, 0.0, el, pos, nullptr);
    EXPECT_LT(Distance(pos, r), 1e-14);
    EXPECT_NEAR(el.e, 0.0, 1e-15);
  }
}

// Random elements and states, with the degenerate values mixed in: every output is finite.
TEST(Conics, RandomInputNeverGivesNaN) {
  std::mt19937_64 rng(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  auto pick = [&](std::initializer_list<double> special, double lo, double hi) {
    if (unit(rng) < 0.2) return *(special.begin() + std::size_t(unit(rng) * special.size()) % special.size());
    return lo + (hi - lo) * unit(rng);
  };
  for (int k = 0; k < 20000; ++k) {
    const Elements el{pick({1e-9, 1.0, 1e6}, 1e-3, 50.0),
                      pick({0.0, 1.0, 1.0 - 1e-6, 1.0 + 1e-6, 1.0 + 2e-6, 0.99999999}, 0.0, 4.0),
                      pick({0.0, kPi}, 0.0, kPi),
                      pick({0.0}, 0.0, 2 * kPi),
                      pick({0.0}, 0.0, 2 * kPi),
                      pick({0.0, 1e-12}, 0.0, 2.0),
                      pick({0.0, kPi, -kPi, 1e5}, -1e4, 1e4),
                      2451545,
                      0.0};
    const long day = 2451545 + long(pick({0.0}, -1e5, 1e5));
    double pos[3], vel[3];
    Kepler(1, kGmSun, day, 0.5, el, pos, vel);
    for (int j = 0; j < 3; ++j) ASSERT_TRUE(std::isfinite(pos[j]) && std::isfinite(vel[j])) << "case " << k;

    double r[3], v[3];
    for (int j = 0; j < 3; ++j) {
      r[j] = pick({0.0, 1e-300}, -5.0, 5.0);
      v[j] = pick({0.0, 1e-300}, -0.05, 0.05);
    }
    Elements out{};
    VectorToElements(kGmSun, r, v, &out);
    for (double x : {out.a, out.e, out.i, out.Omega, out.omega, out.n, out.M})
      ASSERT_TRUE(std::isfinite(x)) << "state " << k;
    double frame[9], p, e, angle;
    Eq_Orb(kGmSun, r, v, frame);
    for (double x : frame) ASSERT_TRUE(std::isfinite(x)) << "state " << k;
    CalcPEM(kGmSun, r, v, &p, &e, &angle);
    ASSERT_TRUE(std::isfinite(p) && std::isfinite(e) && std::isfinite(angle)) << "state " << k;
  }
}

TEST(CalcPEM, GivesSemiLatusRectumEccentricityAndAngle) {
  for (const char* name : {"mercurylike", "parabola", "hyperbola_retro", "circle"}) {
    SCOPED_TRACE(name);
    for (const Row& r : Reference().rows) {
      if (r.name != name) continue;
      const double q = r.el.e < 1 ? r.el.a * (1 - r.el.e) : r.el.a;
      double p = 0, e = 0, angle = 0;
      CalcPEM(r.mu, r.pos, r.vel, &p, &e, &angle);
      EXPECT_NEAR(p, q * (1 + r.el.e), 1e-12);
      EXPECT_NEAR(e, r.el.e, 1e-9);
      EXPECT_NEAR(angle, std::copysign(std::acos(r.pos[0] / Norm(r.pos)), r.pos[1]), 1e-12);
    }
  }
  const double zero[3] = {0, 0, 0}, v[3] = {0, 1, 0};
  double p = 1, e = 1, angle = 1;
  CalcPEM(kGmSun, zero, v, &p, &e, &angle);
  EXPECT_EQ(angle, 0.0);
  EXPECT_TRUE(std::isfinite(p) && std::isfinite(e));
}

TEST(Eq_Orb, RowsArePerihelionNinetyDegreesAndNormal) {
  for (const Row& r : Reference().rows) {
    if (r.name == "circle") continue;  // no perihelion: checked below
    SCOPED_TRACE(Where(r.name, r.day, r.fraction));
    double frame[9], W[3];
    Eq_Orb(r.mu, r.pos, r.vel, frame);
    Cross(r.P, r.Q, W);
    EXPECT_LT(Distance(frame, r.P), 1e-10);
    EXPECT_LT(Distance(frame + 3, r.Q), 1e-10);
    EXPECT_LT(Distance(frame + 6, W), 1e-12);
  }
}

TEST(Eq_Orb, CircularAndDegenerateStatesGiveOrthonormalFrames) {
  struct Case {
    const char* what;
    double r[3], v[3];
    double wantP[3];  // expected first row, or zeros when any direction will do
  };
  const double n = std::sqrt(kGmSun);
  const Case cases[] = {
      {"circular", {0, 2, 0}, {-n / std::sqrt(2.0), 0, 0}, {0, 1, 0}},
      {"radial", {1, 2, 2}, {0.1, 0.2, 0.2}, {0, 0, 0}},
      {"at rest", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"nothing", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    double f[9];
    Eq_Orb(kGmSun, c.r, c.v, f);
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 3; ++b) {
        const double dot = f[3 * a] * f[3 * b] + f[3 * a + 1] * f[3 * b + 1] + f[3 * a + 2] * f[3 * b + 2];
        EXPECT_NEAR(dot, a == b ? 1.0 : 0.0, 1e-14) << "rows " << a << ", " << b;
      }
    double W[3];
    Cross(f, f + 3, W);
    EXPECT_LT(Distance(W, f + 6), 1e-14) << "right-handed";
    if (Norm(c.wantP) > 0) {
      EXPECT_LT(Distance(f, c.wantP), 1e-14);
    }
  }
}

}  // namespace
