// Rotation elements against rotation_reference/rotation_reference.csv, written by
// rotation_reference.py from pck00008.tpc (IAU/IAG 2000) and, for Mercury, the Earth, Mars and
// Jupiter, from the earlier rows this library keeps; every body code served, three instants
// (J2000, 1900 and 2100).
//
// Tolerances: poles 1e-10 rad; W 1e-9 rad, because before its reduction W reaches 7e5 rad
// (Phobos, a century from J2000), where one rounding of the unreduced angle is 1e-10 rad.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "theories/rotation.h"

namespace {

constexpr double kDegree = 0.01745329251994278;
constexpr double kPoleTol = 1e-10;
constexpr double kMeridianTol = 1e-9;
constexpr double kSentinel = -123.0;

const std::map<std::string, RotationFunction> kFunctions = {
    {"RotationSun", RotationSun},
    {"RotationMercury", RotationMercury},
    {"RotationVenus", RotationVenus},
    {"RotationEarth", RotationEarth},
    {"RotationMars", RotationMars},
    {"RotationJupiter", RotationJupiter},
    {"RotationSaturn", RotationSaturn},
    {"RotationUranus", RotationUranus},
    {"RotationNeptune", RotationNeptune},
    {"RotationPluto", RotationPluto},
    {"RotationCharon", RotationCharon},
    {"RotationMoon", RotationMoon},
    {"RotationMarsMoons", RotationMarsMoons},
    {"RotationJupiterMoons", RotationJupiterMoons},
    {"RotationSaturnMoons", RotationSaturnMoons},
    {"RotationUranusMoons", RotationUranusMoons},
    {"RotationNeptuneMoons", RotationNeptuneMoons},
};

struct Reference {
  std::string function;
  int number;
  long day;
  double fraction;
  double alpha0, delta0, W;
  std::string source;
};

std::vector<Reference> ReadReference() {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/rotation_reference/rotation_reference.csv");
  std::vector<Reference> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::vector<std::string> f;
    std::string field;
    while (std::getline(s, field, ',')) f.push_back(field);
    if (f.size() != 8) continue;
    rows.push_back({f[0], std::stoi(f[1]), std::stol(f[2]), std::stod(f[3]), std::stod(f[4]),
                    std::stod(f[5]), std::stod(f[6]), f[7]});
  }
  return rows;
}

// Every row of the reference: every body code of every function, at three instants.
TEST(Rotation, MatchesTheReferenceForEveryBody) {
  const std::vector<Reference> rows = ReadReference();
  ASSERT_GT(rows.size(), 150u) << "reference table missing or short";
  std::map<std::string, int> seen;
  for (const Reference& r : rows) {
    auto fn = kFunctions.find(r.function);
    ASSERT_NE(fn, kFunctions.end()) << r.function;
    ++seen[r.function];
    double a = kSentinel, d = kSentinel, w = kSentinel;
    fn->second(r.day, r.fraction, r.number, &a, &d, &w);
    const std::string what = r.function + " " + std::to_string(r.number) + " at " + std::to_string(r.day) +
                             " + " + std::to_string(r.fraction) + " (" + r.source + ")";
    EXPECT_NEAR(a, r.alpha0, kPoleTol) << what << ": alpha0";
    EXPECT_NEAR(d, r.delta0, kPoleTol) << what << ": delta0";
    EXPECT_NEAR(w, r.W, kMeridianTol) << what << ": W";
  }
  EXPECT_EQ(seen.size(), kFunctions.size()) << "every function appears in the reference";
}

// The properties of the reduction and the direction of rotation, from the working group's rows.
TEST(Rotation, ReductionAndSense) {
  double a, d, w;
  RotationEarth(2451545, 0.0, 3, &a, &d, &w);
  EXPECT_EQ(a, 0.0);
  EXPECT_NEAR(d, 90.0 * kDegree, 1e-15);
  EXPECT_NEAR(w, 190.16 * kDegree, 1e-15) << "the Earth at J2000";

  RotationSun(2451544, 0.0, 10, &a, &d, &w);  // d = -1: W = 84.10 - 14.1844 degrees
  EXPECT_NEAR(w, (84.10 - 14.1844) * kDegree, 1e-13);
  RotationSun(2451000, 0.0, 10, &a, &d, &w);  // d = -545: W far below zero
  EXPECT_LT(w, 0.0) << "a negative angle stays negative after the reduction";
  EXPECT_GT(w, -6.2831853071795);

  for (RotationFunction retrograde : {RotationVenus, RotationUranus}) {
    double w0, w1;
    retrograde(2451545, 0.0, 0, &a, &d, &w0);
    retrograde(2451545, 0.1, 0, &a, &d, &w1);
    EXPECT_LT(w1, w0) << "Venus and Uranus turn backwards";
  }
}

// The Moon and Charon serve any number; the satellite functions write nothing for numbers
// they have no model of.
TEST(Rotation, NumbersServedAndNot) {
  double a1, d1, w1, a2, d2, w2;
  RotationMoon(2460000, 0.3, 301, &a1, &d1, &w1);
  RotationMoon(2460000, 0.3, 0, &a2, &d2, &w2);
  EXPECT_EQ(w1, w2);
  RotationCharon(2460000, 0.3, 901, &a1, &d1, &w1);
  RotationCharon(2460000, 0.3, -7, &a2, &d2, &w2);
  EXPECT_EQ(w1, w2);

  struct Case {
    RotationFunction fn;
    int number;
    const char* what;
  };
  const Case unserved[] = {
      {RotationMarsMoons, 403, "no third moon of Mars"},
      {RotationMarsMoons, 501, "Io through the Mars function"},
      {RotationJupiterMoons, 506, "Himalia: no model"},
      {RotationJupiterMoons, 513, "Elara: no model"},
      {RotationSaturnMoons, 607, "Hyperion: chaotic, no model"},
      {RotationSaturnMoons, 619, "past the Saturn table"},
      {RotationUranusMoons, 716, "Caliban: no model"},
      {RotationUranusMoons, 717, "Sycorax: no model"},
      {RotationNeptuneMoons, 802, "Nereid: no model"},
      {RotationNeptuneMoons, 809, "past the Neptune table"},
      {RotationNeptuneMoons, -801, "negative"},
      {RotationSaturnMoons, 0, "zero"},
  };
  for (const Case& c : unserved) {
    double a = kSentinel, d = kSentinel, w = kSentinel;
    c.fn(2451545, 0.0, c.number, &a, &d, &w);
    EXPECT_EQ(a, kSentinel) << c.what;
    EXPECT_EQ(d, kSentinel) << c.what;
    EXPECT_EQ(w, kSentinel) << c.what;
  }
}

}  // namespace
