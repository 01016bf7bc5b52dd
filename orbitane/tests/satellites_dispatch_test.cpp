// The satellite theories' interface: which numbers each planet's object serves, the
// window of Jupiter's outer satellites, what is written without velocity, the caches,
// the central GM, and the element records (Kepler ellipses evaluated through Ephemix
// KepElla, with the bad-record cases).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "ephemix.h"
#include "theories/sat_elements.h"
#include "theories/sat_frames.h"
#include "theories/sat_jupiter.h"
#include "theories/sat_mars.h"
#include "theories/sat_neptune.h"
#include "theories/sat_pluto.h"
#include "theories/sat_saturn.h"
#include "theories/sat_uranus.h"

#include "satellites_objects.h"

namespace {

using orbitane::SatTheory;

// Satellites of the body table: number, sidereal period (days) as the table gives it, and
// the largest eccentricity its orbit reaches (bounds the distance from the planet).
struct BodyRow {
  int number;
  double periodDays;
  double maxEcc;
};
const BodyRow kBodies[] = {
    {401, 0.3189101536, 0.02}, {402, 1.262440753, 0.02},
    {501, 1.7691378, 0.01},    {502, 3.551181079, 0.02}, {503, 7.15455312, 0.01},
    {504, 16.68901797, 0.01},  {505, 0.4981792545, 0.01}, {506, 250.5662, 0.20},
    {507, 259.6528, 0.25},     {508, 735, 0.45},          {509, 758, 0.33},
    {510, 259.22, 0.16},       {511, 692, 0.30},          {512, 631, 0.30},
    {513, 238.72, 0.20},       {514, 0.6745357381, 0.02}, {515, 0.2982604802, 0.01},
    {516, 0.2947787969, 0.01}, {601, 0.9424218102, 0.03}, {602, 1.370218084, 0.01},
    {603, 1.887802561, 0.01},  {604, 2.736915553, 0.01},  {605, 4.517502623, 0.01},
    {606, 15.94544758, 0.03},  {607, 21.2766088, 0.15},   {608, 79.33084957, 0.03},
    {609, 550.48, 0.18},       {610, 0.6946642245, 0.02}, {611, 0.6943229327, 0.02},
    {612, 2.735200549, 0.01},  {613, 1.887802316, 0.01},  {614, 1.888036921, 0.01},
    {615, 0.6016987963, 0.01}, {616, 0.6129861108, 0.01}, {617, 0.6285035801, 0.01},
    {618, 0.5750394541, 0.01}, {701, 2.520378872, 0.01},  {702, 4.144176246, 0.01},
    {703, 8.705865458, 0.01},  {704, 13.46323198, 0.01},  {705, 1.413479233, 0.01},
    {706, 0.3350331385, 0.01}, {707, 0.3764088611, 0.02}, {708, 0.4345771419, 0.01},
    {709, 0.4635700681, 0.01}, {710, 0.4736510743, 0.01}, {711, 0.4930660086, 0.01},
    {712, 0.5131958425, 0.01}, {713, 0.5584589162, 0.01}, {714, 0.6235247394, 0.01},
    {715, 0.7618320952, 0.01}, {716, 579, 0.20},          {717, 1289, 0.55},
    {801, 5.876854078, 0.01},  {802, 360.13619, 0.76},    {803, 0.2943956583, 0.01},
    {804, 0.3114845492, 0.01}, {805, 0.3346551729, 0.01}, {806, 0.4287450864, 0.01},
    {807, 0.5546538604, 0.01}, {808, 1.122315482, 0.01},  {901, 6.387246004, 0.01},
};
// GM of the planets (AU^3/day^2) as the body table gives them; Pluto's row holds no usable
// value, so Pluto plus Charon is taken from the IAU value 975.5 km^3/s^2.
const double kPlanetGm[10] = {0, 0, 0, 0, 9.549529e-11, 2.825329e-07, 8.458259e-08, 1.293945e-08, 1.532113e-08,
                              975.5 * 2.229724722335328e-15};
// Last satellite number of each planet in the body table.
const int kLastNumber[10] = {0, 0, 0, 0, 2, 16, 18, 17, 8, 1};

double Norm(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// Every satellite of the body table is served at J2000, at a distance that Kepler's third
// law gives for its period (within its eccentricity), with the planet's GM.
TEST(SatelliteDispatch, EveryBodyTableSatelliteIsServed) {
  Theories theories;
  for (const auto& row : kBodies) {
    const int planet = row.number / 100, n = row.number % 100;
    double out[6];
    ASSERT_EQ(theories.Of(planet)->Evaluate(2451545, 0.0, n, true, out), 0) << row.number;
    for (double v : out) ASSERT_TRUE(std::isfinite(v)) << row.number;
    const double p = row.periodDays;
    const double a = std::cbrt(kPlanetGm[planet] * p * p / (4 * kPi * kPi));
    const double r = Norm(out);
    EXPECT_GT(r, a * (1 - row.maxEcc - 0.02)) << row.number;
    EXPECT_LT(r, a * (1 + row.maxEcc + 0.02)) << row.number;
    const double gm = theories.Of(planet)->GetCentralGM(n);
    EXPECT_NEAR(gm, kPlanetGm[planet], 0.01 * kPlanetGm[planet]) << row.number;
  }
}

TEST(SatelliteDispatch, OtherNumbersAreRefused) {
  Theories theories;
  for (int planet = 4; planet <= 8; ++planet) {
    for (int n : {0, -1, kLastNumber[planet] + 1, 99, 1000}) {
      double out[6] = {7, 7, 7, 7, 7, 7};
      EXPECT_EQ(theories.Of(planet)->Evaluate(2451545, 0.0, n, true, out), SatTheory::kNotServed)
          << "planet " << planet << " n " << n;
      EXPECT_EQ(out[0], 7.0) << "nothing written for a refused number";
      EXPECT_EQ(theories.Of(planet)->GetCentralGM(n), -1.0) << "planet " << planet << " n " << n;
    }
  }
  // An instant that is not a number is refused by every theory, never answered with NaN.
  for (int planet = 4; planet <= 9; ++planet)
    for (double fraction : {NAN, INFINITY}) {
      double out[6] = {7, 7, 7, 7, 7, 7};
      EXPECT_EQ(theories.Of(planet)->Evaluate(2451545, fraction, 1, true, out), SatTheory::kNotServed) << planet;
      EXPECT_EQ(out[0], 7.0) << planet;
    }
  // Pluto's object gives Charon's orbit for every number, and its GM only for 1.
  double charon[6], other[6];
  ASSERT_EQ(theories.pluto.Evaluate(2451545, 0.0, 1, true, charon), 0);
  ASSERT_EQ(theories.pluto.Evaluate(2451545, 0.0, 7, true, other), 0);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(charon[k], other[k]);
  EXPECT_EQ(theories.pluto.GetCentralGM(2), -1.0);
}

TEST(SatelliteDispatch, JupiterOuterSatellitesHaveAWindow) {
  orbitane::JupiterSatTheory jupiter;
  struct Case {
    int n;
    long day;
    double fraction;
    int result;
  };
  const Case cases[] = {
      {6, 2415020, 0.5, SatTheory::kNotServed},  // the first instant is excluded
      {6, 2415021, 0.0, 0},                      // served from the start of the window
      {6, 2415020, 0.4, SatTheory::kNotServed},
      {13, 2469380, 0.5, SatTheory::kNotServed},  // the last instant is excluded
      {8, 2469380, 0.0, 0},    // Pasiphae over the window's last 120 days
      {8, 2469380, 0.49, 0},
      {8, 2469260, 0.0, 0},
      {5, 2415020, 0.5, 0},    // Amalthea and 14-16 have no window
      {16, 2469381, 0.0, 0},
  };
  for (const auto& c : cases) {
    double out[6];
    EXPECT_EQ(jupiter.Evaluate(c.day, c.fraction, c.n, true, out), c.result)
        << "n " << c.n << " JD " << c.day + c.fraction;
    if (c.result == 0) {
      for (double v : out) EXPECT_TRUE(std::isfinite(v));
    }
  }
}

// Without velocity only the position is written. With it, the analytic theories give the
// two-body velocity of their elements, which differs from the rate of the position only by
// the rates of the elements' periodic terms: within 1e-3 of the speed (8e-4 for Hyperion,
// whose orbit is the most perturbed; central difference over +-8.64 s). The element
// records' velocity is checked with the records below.
TEST(SatelliteDispatch, VelocityIsTheRateOfThePositionAndOptional) {
  Theories theories;
  const int bodies[] = {401, 402, 501, 502, 503, 504, 601, 602, 606, 607, 608,
                        701, 702, 703, 704, 705, 505, 609, 717, 801, 802, 901};
  const double h = 1e-4;
  for (int body : bodies) {
    SatTheory* theory = theories.Of(body / 100);
    const int n = body % 100;
    double out[6] = {0, 0, 0, 12345, 12345, 12345};
    ASSERT_EQ(theory->Evaluate(2455000, 0.25, n, false, out), 0) << body;
    EXPECT_EQ(out[3], 12345.0) << body;
    EXPECT_EQ(out[5], 12345.0) << body;
    double full[6], before[6], after[6];
    ASSERT_EQ(theory->Evaluate(2455000, 0.25, n, true, full), 0) << body;
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(full[k], out[k]) << body;
    const bool record = body == 505 || body == 609 || body == 717 || body / 100 >= 8;
    if (record) continue;
    ASSERT_EQ(theory->Evaluate(2455000, 0.25 - h, n, false, before), 0);
    ASSERT_EQ(theory->Evaluate(2455000, 0.25 + h, n, false, after), 0);
    const double speed = Norm(full + 3);
    // The Galilean velocity is the exact derivative of the position: 1e-6 of the speed
    // (the central difference itself is good to 2e-8 for Io).
    const double tolerance = body / 100 == 5 ? 1e-6 : 1e-3;
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(full[3 + k], (after[k] - before[k]) / (2 * h), tolerance * speed) << body;
  }
}

// The last-evaluation caches never hand one satellite's state to another, nor a
// position-only state to a request with velocity.
TEST(SatelliteDispatch, CachesKeepSatellitesAndLevelsApart) {
  for (int planet : {6, 7}) {
    Theories cached, fresh;
    double a[6], b[6], ref[6];
    ASSERT_EQ(cached.Of(planet)->Evaluate(2451000, 0.5, 1, false, a), 0);
    ASSERT_EQ(cached.Of(planet)->Evaluate(2451000, 0.5, 2, true, b), 0);
    ASSERT_EQ(fresh.Of(planet)->Evaluate(2451000, 0.5, 2, true, ref), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(b[k], ref[k]) << "planet " << planet;
    ASSERT_EQ(cached.Of(planet)->Evaluate(2451000, 0.75, 2, false, a), 0);
    ASSERT_EQ(cached.Of(planet)->Evaluate(2451000, 0.75, 2, true, b), 0);
    ASSERT_EQ(fresh.Of(planet)->Evaluate(2451000, 0.75, 2, true, ref), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(b[k], ref[k]) << "planet " << planet;
  }
}

// The slowly varying part of the Galilean theory is built at the nearest point of a
// 100-day grid: a state depends on its instant alone, the same whatever was asked before.
TEST(SatelliteDispatch, GalileanSlowPartComesFromAFixedGrid) {
  orbitane::JupiterSatTheory jupiter;
  double out[6];
  ASSERT_EQ(jupiter.Evaluate(2451545, 0.0, 1, false, out), 0);
  // JD 2451545 is 8544.5 days after the theory's epoch: the grid point 8500.
  EXPECT_EQ(jupiter.RecomputedAt(), 8500.0);
  for (double offset : {-49.9, 20.0, 55.6, -130.0}) {
    orbitane::JupiterSatTheory fresh;
    double ref[6];
    ASSERT_EQ(fresh.Evaluate(2451545, offset, 3, true, ref), 0);
    ASSERT_EQ(jupiter.Evaluate(2451545, offset, 3, true, out), 0);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], ref[k]) << offset;
    EXPECT_LE(std::fabs(8544.5 + offset - jupiter.RecomputedAt()), 50.0) << offset;
  }
}

// Janus (10) and Epimetheus (11) share an orbit: the one that catches up is pushed back and
// the pair never overtake each other, which plain mean-element ellipses (0.245 degrees a
// day apart) would do every four years. Their swaps fall in late January of 2006, 2010,
// 2014 and 2018 (as observed by Cassini and since); the model, set from the mean elements
// of 2000 alone, must place them within 45 days of the 21st.
TEST(SatelliteDispatch, CoorbitalPairSwapsAndNeverOvertakes) {
  orbitane::SaturnSatTheory saturn;
  double pole[3];
  const double ra = 40.585 * kPi / 180, dec = 83.538 * kPi / 180;  // their Laplace pole
  pole[0] = std::cos(dec) * std::cos(ra);
  pole[1] = std::cos(dec) * std::sin(ra);
  pole[2] = std::sin(dec);
  double unwrapped = 0, previous = 0, lowest = 1e9, highest = -1e9;
  for (long day = 2447892; day <= 2462502; day += 2) {  // 1990 to 2030
    double janus[6], epimetheus[6];
    ASSERT_EQ(saturn.Evaluate(day, 0.5, 10, false, janus), 0);
    ASSERT_EQ(saturn.Evaluate(day, 0.5, 11, false, epimetheus), 0);
    const double cross[3] = {janus[1] * epimetheus[2] - janus[2] * epimetheus[1],
                             janus[2] * epimetheus[0] - janus[0] * epimetheus[2],
                             janus[0] * epimetheus[1] - janus[1] * epimetheus[0]};
    const double dot = janus[0] * epimetheus[0] + janus[1] * epimetheus[1] + janus[2] * epimetheus[2];
    double angle = std::atan2(cross[0] * pole[0] + cross[1] * pole[1] + cross[2] * pole[2], dot) * 180 / kPi;
    if (angle < 0) angle += 360;  // Epimetheus ahead of Janus, 0 to 360 degrees
    if (day == 2447892) {
      unwrapped = angle;
    } else {
      double step = angle - previous;
      if (step > 180) step -= 360;
      if (step < -180) step += 360;
      unwrapped += step;
    }
    previous = angle;
    lowest = std::min(lowest, unwrapped);
    highest = std::max(highest, unwrapped);
  }
  // The swap is taken as instantaneous when the mean longitudes meet, so the true places
  // may pass by the pair's equations of the centre, 2(e10 + e11) = 3.1 degrees.
  EXPECT_GT(lowest, -3.5);
  EXPECT_LT(highest, 363.5);
  const double published[] = {2453756.5, 2455217.5, 2456678.5, 2458139.5};  // 21 January 2006 .. 2018
  for (double jd : published) {
    const double k = std::round((jd - saturn.FirstSwapJd()) / saturn.SwapIntervalDays());
    EXPECT_NEAR(saturn.FirstSwapJd() + k * saturn.SwapIntervalDays(), jd, 45.0);
  }
}

// ---- Element records ----

// Kepler's problem solved here independently: elements (a AU, e, i, M, w, node; radians)
// to the position in the reference plane.
void KeplerPosition(const double* el, double* xyz) {
  const double e = el[1];
  double ecc = el[3];
  for (int k = 0; k < 50; ++k) ecc -= (ecc - e * std::sin(ecc) - el[3]) / (1 - e * std::cos(ecc));
  const double nu = 2 * std::atan2(std::sqrt(1 + e) * std::sin(ecc / 2), std::sqrt(1 - e) * std::cos(ecc / 2));
  const double r = el[0] * (1 - e * std::cos(ecc));
  const double u = el[4] + nu, i = el[2], node = el[5];
  xyz[0] = r * (std::cos(node) * std::cos(u) - std::sin(node) * std::sin(u) * std::cos(i));
  xyz[1] = r * (std::sin(node) * std::cos(u) + std::cos(node) * std::sin(u) * std::cos(i));
  xyz[2] = r * std::sin(u) * std::sin(i);
}

TEST(SatelliteElementRecords, GiveTheKeplerSolutionAtEpochAndAPeriodLater) {
  const double gm = 2.8e-7, aKm = 1.5e6, e = 0.3;
  const double aAu = aKm * kAUPerKilometre;  // the records' km to AU
  const double nDeg = std::sqrt(gm / (aAu * aAu * aAu)) * 180.0 / kPi;  // degrees per day
  const double period = 360.0 / nDeg;
  orbitane::sat::Mat3 matrix;
  orbitane::sat::PoleToEquatorJ2000(268.0 * kPi / 180, 64.5 * kPi / 180, matrix);
  double record[orbitane::sat::kElementRecordSize];
  orbitane::sat::MakeElementRecord(matrix, 51544.5, aKm, e, 30.0, 10.0, 40.0, 70.0, nDeg, 0.0, 0.0, record);
  const double el[6] = {aAu, e, 30.0 * kPi / 180, 10.0 * kPi / 180, 40.0 * kPi / 180, 70.0 * kPi / 180};
  double plane[3], expected[3], ephemix[6], ephemixOut[3];
  KeplerPosition(el, plane);
  orbitane::sat::MatVec(matrix, plane, expected);
  ASSERT_GE(KepElla(el, gm, ephemix), 0);
  orbitane::sat::MatVec(matrix, ephemix, ephemixOut);
  for (double later : {0.0, period}) {
    const double jd = 2451545.0 + later;
    const long day = static_cast<long>(std::floor(jd));
    double out[6];
    ASSERT_EQ(orbitane::sat::EvaluateElementRecord(record, gm, day, jd - day, true, out), 0);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(out[k], expected[k], 1e-12) << "days after epoch " << later;
      EXPECT_NEAR(out[k], ephemixOut[k], 1e-12) << "days after epoch " << later;
    }
    // Vis-viva: v^2 = GM (2/r - 1/a).
    const double r = Norm(out), v = Norm(out + 3);
    EXPECT_NEAR(v * v, gm * (2 / r - 1 / aAu), 1e-9 * v * v);
  }
}

// A record's state equals Ephemix KepElla's on the same elements (its angles reduced by a
// floating remainder), to 1e-12 of the distance and the speed plus the rounding of the
// angles themselves (four units in the last place of the largest, 1e-9 at 1e6 rad, where
// reductions by different multiples of 2 pi part, which Kepler's equation magnifies by up to
// 1 / (1 - e) near periapsis): over circular to very eccentric orbits
// (from e = 0.8 on the record goes to KepElla itself), every mean anomaly including those
// next to the apsides, and angles up to 1e6 rad from the epoch.
TEST(SatelliteElementRecords, AgreeWithKepEllaOverEccentricitiesAndAnomalies) {
  orbitane::sat::Mat3 identity;
  orbitane::sat::MatIdentity(identity);
  const double gm = 2.8e-7, aKm = 1.5e6;
  std::uint64_t seed = 99;
  auto uniform = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(seed >> 11) / 9007199254740992.0;
  };
  for (double e : {0.0, 1e-4, 0.05, 0.3, 0.6, 0.75, 0.7999, 0.8, 0.95}) {
    for (int k = 0; k < 400; ++k) {
      // Mean anomalies: random, and within 1e-9 of 0 and of 180 degrees on either side.
      const double near[4] = {0.0, 180.0, -180.0, 360.0};
      const double m = k < 40 ? near[k % 4] + (uniform() - 0.5) * 2e-9 : uniform() * 720.0 - 360.0;
      const double rate = k % 3 == 0 ? 0.0 : (uniform() - 0.5) * 2000.0;  // degrees per day
      const double days = (uniform() - 0.5) * 60000.0;
      double record[orbitane::sat::kElementRecordSize];
      orbitane::sat::MakeElementRecord(identity, 51544.5, aKm, e, uniform() * 179.0, m, uniform() * 360.0,
                                       uniform() * 360.0, rate, rate * 0.01, -rate * 0.003, record);
      const double jd = 2451545.0 + days;
      const long day = static_cast<long>(std::floor(jd));
      double out[6];
      ASSERT_EQ(orbitane::sat::EvaluateElementRecord(record, gm, day, jd - day, true, out), 0) << "e " << e;
      const double t = (static_cast<double>(day) - 2400000.5 + (jd - day)) - 51544.5;
      double elements[6] = {aKm * kAUPerKilometre, e, record[orbitane::sat::kRecIDeg] * kPi / 180};
      for (int j = 0; j < 3; ++j)
        elements[3 + j] = std::fmod((record[orbitane::sat::kRecM + j] + record[orbitane::sat::kRecMRate + j] * t) *
                                        kRadiansPerDegree,
                                    kTwoPi);
      double largest = 0.0;
      for (int j = 0; j < 3; ++j)
        largest = std::max(largest, std::fabs((record[orbitane::sat::kRecM + j] +
                                               record[orbitane::sat::kRecMRate + j] * t) *
                                              kRadiansPerDegree));
      const double tolerance = 1e-12 + 4 * 2.2e-16 * largest / (1 - e);
      double expected[6];
      ASSERT_GE(KepElla(elements, gm, expected), 0);
      const double r = Norm(expected), v = Norm(expected + 3);
      for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(out[j], expected[j], tolerance * r) << "e " << e << " M " << elements[3];
        EXPECT_NEAR(out[3 + j], expected[3 + j], tolerance * v) << "e " << e << " M " << elements[3];
      }
    }
  }
}

TEST(SatelliteElementRecords, BadRecordsReturnKepEllasErrorAndWriteNothing) {
  orbitane::sat::Mat3 identity;
  orbitane::sat::MatIdentity(identity);
  struct Case {
    const char* what;
    double aKm, e, gm;
  };
  const Case cases[] = {
      {"e = 1", 1e5, 1.0, 1e-8},     {"e > 1", 1e5, 1.5, 1e-8},  {"GM 0", 1e5, 0.1, 0.0},
      {"a 0", 0.0, 0.1, 1e-8},       {"a NaN", NAN, 0.1, 1e-8},  {"e NaN", 1e5, NAN, 1e-8},
  };
  for (const auto& c : cases) {
    double record[orbitane::sat::kElementRecordSize];
    orbitane::sat::MakeElementRecord(identity, 51544.5, c.aKm, c.e, 10.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, record);
    double out[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(orbitane::sat::EvaluateElementRecord(record, c.gm, 2451545, 0.0, true, out), -1) << c.what;
    for (double v : out) EXPECT_EQ(v, 7.0) << c.what;
  }
}

// Records built from the JPL mean elements follow the full theories of the satellites that
// both cover, which checks the frames of the records (Laplace planes with their nodes
// counted from the J2000 equator, Uranus's equator) and their rates over 1980-2023. The
// tolerance (fraction of the distance) is the size of the periodic terms that mean
// elements leave out: the resonances of Io-Europa, Mimas-Tethys and Enceladus-Dione and
// the perturbations of Phobos and Miranda. (Mimas, Hyperion and Iapetus are left out: their
// librations and solar terms reach tens of degrees.)
TEST(SatelliteElementRecords, MeanElementRecordsFollowTheFullTheories) {
  Theories theories;
  orbitane::sat::Mat3 uranusEquator;
  orbitane::sat::UranusEquatorFrame(uranusEquator);
  struct Case {
    const char* id;
    int body;
    double tolerance;
  };
  const Case cases[] = {
      {"PHOBOS", 401, 0.03},    {"DEIMOS", 402, 0.01},  {"IO", 501, 0.02},        {"EUROPA", 502, 0.05},
      {"GANYMEDE", 503, 0.003}, {"CALLISTO", 504, 0.002}, {"ENCELADUS", 602, 0.03}, {"TETHYS", 603, 0.05},
      {"DIONE", 604, 0.002},    {"RHEA", 605, 0.005},   {"TITAN", 606, 0.002},    {"ARIEL", 701, 0.005},
      {"UMBRIEL", 702, 0.005},  {"TITANIA", 703, 0.005}, {"OBERON", 704, 0.006},   {"MIRANDA", 705, 0.03},
  };
  for (const auto& c : cases) {
    SatTheory* theory = theories.Of(c.body / 100);
    double record[orbitane::sat::kElementRecordSize];
    ASSERT_TRUE(orbitane::sat::RecordFromMeanElements(c.id, uranusEquator, record)) << c.id;
    for (long day : {2444239L, 2451545L, 2455000L, 2460000L}) {
      double full[6], fromRecord[6];
      ASSERT_EQ(theory->Evaluate(day, 0.5, c.body % 100, false, full), 0) << c.id;
      ASSERT_EQ(orbitane::sat::EvaluateElementRecord(record, theory->GetCentralGM(c.body % 100), day, 0.5, false,
                                                     fromRecord),
                0)
          << c.id;
      const double d[3] = {full[0] - fromRecord[0], full[1] - fromRecord[1], full[2] - fromRecord[2]};
      EXPECT_LT(Norm(d), c.tolerance * Norm(full)) << c.id << " JD " << day + 0.5;
    }
  }
}

}  // namespace
