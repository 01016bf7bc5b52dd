// Magnitude and phase rules: every body number of every rule against the published formulas
// (the table below: L = 5 log10(r Δ), i the phase angle in degrees, t = i / 100), with the
// geometry measured here independently (long double, phase angle by atan2 of the cross and
// dot products). Magnitudes are single-precision floats: tolerance 2e-5 mag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "theories/magnitude.h"

namespace {

constexpr double kTolMag = 2e-5;
constexpr float kUntouched = 99.0f;

// magnitude = L + constant + c1 t + c2 t² + c3 t³ + perDegree i (+ Saturn's rings).
struct Law {
  int number;
  double constant, c1, c2, c3, perDegree;
};

struct Rule {
  const char* name;
  MagnitudeFunction fn;
  std::vector<Law> laws;
  std::vector<int> unserved;
};

std::vector<Law> Constants(int first, const std::vector<double>& constants) {
  std::vector<Law> laws;
  for (size_t k = 0; k < constants.size(); ++k) laws.push_back({first + static_cast<int>(k), constants[k], 0, 0, 0, 0});
  return laws;
}

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> r;
    r.push_back({"planets", MagnitudePlanets,
                 {{1, -0.36, 3.8, -2.73, 2.0, 0},
                  {2, -4.29, 0.09, 2.39, -0.65, 0},
                  {3, -3.87, 1.3, 0.19, 0.48, 0},
                  {4, -1.52, 0, 0, 0, 0.016},
                  {5, -9.25, 0, 0, 0, 0.005},
                  {6, -8.88, 0, 0, 0, 0.044},
                  {7, -7.19, 0, 0, 0, 0.0028},
                  {8, -6.87, 0, 0, 0, 0.0006},
                  {9, -1.0, 0, 0, 0, 0.041},
                  {301, 0.21, 3.05, -1.02, 1.05, 0}},
                 {0, 11, 300, 302, 401, -1}});
    r.push_back({"Mars moons", MagnitudeMarsMoons, Constants(401, {11.8, 12.89}), {400, 403, 301, 501}});
    std::vector<Law> jupiter = {{501, -1.68, 0, 0, 0, 0.046},
                                {502, -1.41, 0, 0, 0, 0.0312},
                                {503, -2.09, 0, 0, 0, 0.0323},
                                {504, -1.05, 0, 0, 0, 0.078}};
    for (const Law& l : Constants(505, {7.4, 8.14, 10.07, 10.33, 11.6, 11.7, 11.3, 12.2, 13.5, 9.0, 12.4, 10.8}))
      jupiter.push_back(l);
    r.push_back({"Jupiter moons", MagnitudeJupiterMoons, jupiter, {500, 517, 5, 601}});
    r.push_back({"Saturn moons", MagnitudeSaturnMoons,
                 Constants(601, {3.3, 2.1, 0.6, 0.8, 0.1, -1.28, 4.63, 1.5, 6.89, 4.4, 5.4, 8.4, 8.9, 9.1, 8.4,
                                 6.4, 6.4, 9.0}),
                 {600, 619, 6}});
    r.push_back({"Uranus moons", MagnitudeUranusMoons,
                 Constants(701, {1.45, 2.1, 1.02, 1.23, 3.6, 11.4, 11.1, 10.3, 9.5, 9.8, 8.8, 8.3, 9.8, 9.4, 7.5}),
                 {700, 716, 717}});
    r.push_back({"Neptune moons", MagnitudeNeptuneMoons,
                 Constants(801, {-1.24, 4.0, 10.0, 9.1, 7.9, 7.6, 7.3, 5.6}), {800, 809}});
    r.push_back({"Pluto moon", MagnitudePlutoMoon, Constants(901, {0.9}), {900, 902, 9}});
    return r;
  }();
  return rules;
}

struct Geometry {
  double O[3];
  double B[3];
};

// Observer at distance delta from a body at B, seen at phase angle iDeg (in the plane of B and z).
Geometry Place(const double* B, double delta, double iDeg) {
  const long double r = std::sqrt((long double)B[0] * B[0] + (long double)B[1] * B[1] + (long double)B[2] * B[2]);
  const long double toSun[3] = {-B[0] / r, -B[1] / r, -B[2] / r};
  long double side[3] = {-toSun[1], toSun[0], 0};  // perpendicular to the Sun direction
  const long double sl = std::sqrt(side[0] * side[0] + side[1] * side[1]);
  const long double ir = iDeg * 3.14159265358979323846264L / 180;
  Geometry g{};
  for (int k = 0; k < 3; ++k) {
    g.B[k] = B[k];
    g.O[k] = static_cast<double>(B[k] + delta * (std::cos(ir) * toSun[k] + std::sin(ir) * side[k] / sl));
  }
  return g;
}

struct Measured {
  long double L, i;
};
Measured Measure(const Geometry& g) {
  long double ob[3], b[3];
  for (int k = 0; k < 3; ++k) {
    ob[k] = (long double)g.O[k] - g.B[k];
    b[k] = -(long double)g.B[k];  // body to Sun
  }
  const long double cross[3] = {ob[1] * b[2] - ob[2] * b[1], ob[2] * b[0] - ob[0] * b[2], ob[0] * b[1] - ob[1] * b[0]};
  const long double dot = ob[0] * b[0] + ob[1] * b[1] + ob[2] * b[2];
  const long double cl = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
  const long double delta = std::sqrt(ob[0] * ob[0] + ob[1] * ob[1] + ob[2] * ob[2]);
  const long double r = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
  return {5 * std::log10(r * delta), std::atan2(cl, dot) * 180 / 3.14159265358979323846264L};
}

double Want(const Law& law, const Geometry& g) {
  const Measured m = Measure(g);
  const long double t = m.i / 100;
  long double mag = m.L + law.constant + law.c1 * t + law.c2 * t * t + law.c3 * t * t * t + law.perDegree * m.i;
  if (law.number == 6) {
    const long double s = g.B[2] / std::sqrt((long double)g.B[0] * g.B[0] + (long double)g.B[1] * g.B[1]);
    mag += -2.6 * std::fabs(s) + 1.25 * s * s;
  }
  return static_cast<double>(mag);
}

// Every number of every rule at several phase angles and distances, Saturn's rings tilted.
TEST(Magnitude, EveryBodyOfEveryRule) {
  const double positions[][3] = {{5.2, 0.0, 0.0}, {-3.1, 7.7, 2.2}, {9.0, 1.0, -1.4}};
  const double phases[] = {0.0, 6.5, 60.0, 90.0, 137.0};
  for (const Rule& rule : Rules()) {
    for (const Law& law : rule.laws) {
      for (const auto& B : positions) {
        for (double i : phases) {
          const Geometry g = Place(B, 0.7 + i / 50, i);
          float mag = kUntouched;
          double phase = -1;
          ASSERT_EQ(rule.fn(2451545, 0.0, g.O, law.number, g.B, &mag, &phase), 0) << rule.name << " " << law.number;
          EXPECT_NEAR(mag, Want(law, g), kTolMag) << rule.name << " " << law.number << " at i = " << i;
          EXPECT_NEAR(phase, (1 + std::cos(i * 3.14159265358979323846 / 180)) / 2, 1e-12)
              << "illuminated fraction, " << rule.name << " " << law.number << " at i = " << i;
        }
      }
    }
  }
}

// Exact opposition where rounding puts the cosine just below -1 (-1 - 4e-16 for these vectors:
// the observer lies on the Sun-body line); and inferior conjunction, the body between the Sun
// and the observer. Both must give the formula's value, never NaN.
TEST(Magnitude, ExactOppositionAndConjunction) {
  const double B[3] = {4.582680776290836, -23.585687701168705, -26.711847063969184};
  const double atOpposition[3] = {2.211705543207612, -11.382987115078915, -12.891742433020223};
  const double beyond[3] = {B[0] * 1.25, B[1] * 1.25, B[2] * 1.25};
  struct Case {
    MagnitudeFunction fn;
    Law law;
    const double* O;
    double i;
    const char* what;
  };
  const Case cases[] = {
      {MagnitudePlanets, {4, -1.52, 0, 0, 0, 0.016}, atOpposition, 0, "Mars at opposition"},
      {MagnitudeJupiterMoons, {501, -1.68, 0, 0, 0, 0.046}, atOpposition, 0, "Io at opposition"},
      {MagnitudePlanets, {2, -4.29, 0.09, 2.39, -0.65, 0}, beyond, 180, "Venus at inferior conjunction"},
      {MagnitudePlanets, {301, 0.21, 3.05, -1.02, 1.05, 0}, beyond, 180, "new Moon"},
  };
  for (const Case& c : cases) {
    Geometry g{};
    for (int k = 0; k < 3; ++k) {
      g.O[k] = c.O[k];
      g.B[k] = B[k];
    }
    float mag = kUntouched;
    double phase = -1;
    ASSERT_EQ(c.fn(0, 0.0, g.O, c.law.number, g.B, &mag, &phase), 0) << c.what;
    ASSERT_FALSE(std::isnan(mag)) << c.what;
    const Measured m = Measure(g);
    const double t = c.i / 100;
    const double want = static_cast<double>(m.L) + c.law.constant + c.law.c1 * t + c.law.c2 * t * t +
                        c.law.c3 * t * t * t + c.law.perDegree * c.i;
    EXPECT_NEAR(mag, want, kTolMag) << c.what;
    EXPECT_NEAR(phase, c.i == 0 ? 1.0 : 0.0, 1e-12) << c.what;
  }
}

// The Sun by its distance alone; a body seen from its own centre, or at the Sun's, is -25.
TEST(Magnitude, SunAndCoincidentPositions) {
  const double sun[3] = {0, 0, 0};
  struct SunCase {
    double O[3];
    double want;
  };
  const SunCase sunCases[] = {{{1, 0, 0}, -26.0}, {{0, -10, 0}, -21.0}, {{0.3, 0.4, 0}, 5 * std::log10(0.5) - 26}};
  for (const SunCase& c : sunCases) {
    float mag = kUntouched;
    double phase = -1;
    ASSERT_EQ(MagnitudePlanets(0, 0.0, c.O, 10, sun, &mag, &phase), 0);
    EXPECT_NEAR(mag, c.want, kTolMag);
    EXPECT_EQ(phase, 1.0) << "the Sun shows a full disc";
  }

  const double B[3] = {1.2, -0.4, 0.1};
  struct Coincident {
    const double* O;
    const double* B;
    const char* what;
  };
  const Coincident coincident[] = {{B, B, "observer at the body"}, {B, sun, "body at the Sun's centre"}};
  for (const Rule& rule : Rules()) {
    for (const Law& law : rule.laws) {
      for (const Coincident& c : coincident) {
        float mag = kUntouched;
        double phase = -1;
        ASSERT_EQ(rule.fn(0, 0.0, c.O, law.number, c.B, &mag, &phase), 0) << rule.name << ", " << c.what;
        EXPECT_EQ(mag, -25.0f) << rule.name << " " << law.number << ", " << c.what;
        EXPECT_EQ(phase, 0.0) << rule.name << " " << law.number << ", " << c.what;
      }
    }
  }
  float mag = kUntouched;
  double phase = -1;
  ASSERT_EQ(MagnitudePlanets(0, 0.0, sun, 10, sun, &mag, &phase), 0);
  EXPECT_EQ(mag, -25.0f) << "the Sun seen from its own centre";
}

// A number outside a rule's list: 111, the magnitude untouched, the phase 0.
TEST(Magnitude, NumbersOutsideTheRule) {
  const double O[3] = {1, 0, 0}, B[3] = {5, 1, 0};
  for (const Rule& rule : Rules()) {
    for (int number : rule.unserved) {
      float mag = kUntouched;
      double phase = -1;
      EXPECT_EQ(rule.fn(0, 0.0, O, number, B, &mag, &phase), kMagnitudeBodyNotServed) << rule.name << " " << number;
      EXPECT_EQ(mag, kUntouched) << rule.name << " " << number;
      EXPECT_EQ(phase, 0.0) << rule.name << " " << number;
    }
  }
}

}  // namespace
