// Proper motion and parallax: CalcProperMotionD against ERFA's eraPmpx (radial velocity
// 0), missing catalogue values, and CalcProperMotion over packed records read at odd
// byte offsets.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <cstdint>
#include <cstring>

#include "ephemix.h"

namespace {

constexpr double kMas = M_PI / 648000 / 1000;  // radians per milliarcsecond
constexpr double kMissing = 999999.0;

double AngleBetween(const double* a, const double* b) {
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::atan2(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

struct Star {
  double ra, dec;      // radians
  double pmRa, pmDec;  // rates of α and δ, radians per Julian year
  double parallaxMas;
  const char* name;
};

// Catalogue-like stars (Hipparcos-order values), with the fastest proper motions well
// within the 0.1 mas that eraPmpx's Roemer correction of the epoch (≤ 1.6e−5 yr per au)
// adds to the comparison.
const Star kStars[] = {
    {1.7677953617, -0.2917512283, -2.6e-6, -5.9e-6, 379.21, "Sirius (rounded values)"},
    {3.8380153, -1.0617, -2.4e-6, 3.4e-6, 742.0, "a near southern star"},
    {0.0, 1.5, 1e-6, -1e-6, 5.0, "near the pole"},
    {4.9, -0.1, 2e-7, 4e-7, 0.9, "distant"},
    {2.5, 0.3, -4e-6, 2e-6, 120.0, "nearby"},
};

TEST(ProperMotionD, MatchesErfaPmpx) {
  const double observers[][3] = {{0, 0, 0}, {0.98, -0.17, -0.07}, {-0.3, 0.9, 0.39}, {5.2, 0.1, -0.05}};
  for (const Star& s : kStars) {
    for (const auto& ob : observers) {
      for (double years : {-50.0, -1.0, 0.0, 10.0, 24.5}) {
        double pob[3] = {ob[0], ob[1], ob[2]}, want[3];
        eraPmpx(s.ra, s.dec, s.pmRa, s.pmDec, s.parallaxMas / 1000, 0.0, years, pob, want);
        double observer[6] = {ob[0], ob[1], ob[2], 9, 9, 9}, raDec[2] = {s.ra, s.dec};
        double pm[2] = {s.pmRa / 100, s.pmDec / 100}, got[3], distance = 0;
        CalcProperMotionD(years, observer, got, raDec, pm, s.parallaxMas, 123.0, distance);
        ASSERT_NEAR(AngleBetween(got, want), 0, 0.1 * kMas) << s.name << " " << years;
        ASSERT_NEAR(std::sqrt(got[0] * got[0] + got[1] * got[1] + got[2] * got[2]), 1, 1e-15);
        // Distance in light years: 1/parallax parsecs of 3.26156 light years, to the
        // observer's offset (< 5.3 au of 206265 au per parsec).
        const double ly = 1000 / s.parallaxMas * 3.2615638;
        ASSERT_NEAR(distance, ly, ly * 3e-5 + 1e-9) << s.name;
      }
    }
  }
}

// A missing component counts as no motion along it; a parallax applies on its own when
// the motion is missing, and only when positive and not missing itself.
TEST(ProperMotionD, MissingValues) {
  const Star& s = kStars[4];
  double ob[3] = {0.98, -0.17, -0.07};
  struct {
    double pmRa, pmDec, parallaxMas;  // as given to CalcProperMotionD
    double erfaRa, erfaDec, erfaPx;   // as given to eraPmpx (rad/yr, arcsec)
    bool hasDistance;
    const char* what;
  } cases[] = {
      {kMissing, kMissing, kMissing, 0, 0, 0, false, "all missing: the plain direction"},
      {kMissing, kMissing, 120.0, 0, 0, 0.120, true, "parallax without motion"},
      {kMissing, s.pmDec / 100, 120.0, 0, s.pmDec, 0.120, true, "α motion missing"},
      {s.pmRa / 100, kMissing, 120.0, s.pmRa, 0, 0.120, true, "δ motion missing"},
      {s.pmRa / 100, s.pmDec / 100, 0.0, s.pmRa, s.pmDec, 0, false, "zero parallax"},
      {s.pmRa / 100, s.pmDec / 100, -3.0, s.pmRa, s.pmDec, 0, false, "negative parallax"},
      {s.pmRa / 100, s.pmDec / 100, 999998.0, s.pmRa, s.pmDec, 0, false, "parallax at the sentinel"},
  };
  for (const auto& k : cases) {
    double want[3];
    eraPmpx(s.ra, s.dec, k.erfaRa, k.erfaDec, k.erfaPx, 0.0, 30.0, ob, want);
    double observer[6] = {ob[0], ob[1], ob[2], 0, 0, 0}, raDec[2] = {s.ra, s.dec}, pm[2] = {k.pmRa, k.pmDec};
    double got[3], distance = 7;
    CalcProperMotionD(30.0, observer, got, raDec, pm, k.parallaxMas, 0, distance);
    EXPECT_NEAR(AngleBetween(got, want), 0, 0.1 * kMas) << k.what;
    if (k.hasDistance)
      EXPECT_GT(distance, 0) << k.what;
    else
      EXPECT_EQ(distance, -1) << k.what;
  }
}

// A packed record: fields at odd offsets, little-endian int16.
void Put16(unsigned char* record, int offset, int16_t value) {
  const uint16_t u = static_cast<uint16_t>(value);
  record[offset] = static_cast<unsigned char>(u & 0xff);
  record[offset + 1] = static_cast<unsigned char>(u >> 8);
}

TEST(ProperMotion, PackedRecordByMode) {
  // The record starts at an odd address inside a buffer, as in a packed catalogue.
  alignas(8) unsigned char buffer[1 + sizeof(Tycho2SphRecord)] = {};
  unsigned char* raw = buffer + 1;
  std::memset(raw, 0xEE, 5);  // bytes not read
  Put16(raw, 5, 1200);        // offset x, 1e−5
  Put16(raw, 7, -300);        // offset y
  Put16(raw, 9, 32767);       // offset z
  Put16(raw, 11, -5000);      // motion x, 2^−29
  Put16(raw, 13, 256);        // motion y
  Put16(raw, 15, -32768);     // motion z
  Put16(raw, 17, 7690);       // parallax, 0.0001" (0.769")
  Tycho2SphRecord* record = reinterpret_cast<Tycho2SphRecord*>(raw);
  const double centre[3] = {0.6, -0.2, 0.77};
  const double observer[6] = {0.5, -0.8, -0.3, 1, 1, 1};
  const double elapsed = 25.0;
  const double offset[3] = {0.012, -0.003, 0.32767};
  const double motion[3] = {-5000 * std::ldexp(1.0, -29), 256 * std::ldexp(1.0, -29), -32768 * std::ldexp(1.0, -29)};
  const double p = 0.769 * M_PI / 648000;
  for (unsigned char mode : {0, 1, 2, 3}) {
    double direction[3], distance = 42;
    CalcProperMotion(elapsed, const_cast<double*>(observer), direction, const_cast<double*>(centre), record, mode,
                     distance);
    double want[3];
    for (int i = 0; i < 3; ++i) {
      want[i] = centre[i] + offset[i];
      if (mode != 3) want[i] += elapsed * motion[i];
      if (mode <= 1) want[i] -= p * observer[i];
      EXPECT_NEAR(direction[i], want[i], 1e-15) << "mode " << int(mode) << " axis " << i;
    }
    const double len = std::sqrt(want[0] * want[0] + want[1] * want[1] + want[2] * want[2]);
    const double wantDistance = mode == 3 ? 42.0 : mode == 2 ? -1.0 : len / p;
    EXPECT_NEAR(distance, wantDistance, 1e-9 * std::fabs(wantDistance)) << "mode " << int(mode);
  }
  Put16(raw, 17, 0);
  double direction[3], distance = 42;
  CalcProperMotion(elapsed, const_cast<double*>(observer), direction, const_cast<double*>(centre), record, 0,
                   distance);
  EXPECT_EQ(distance, -1) << "no parallax: no distance";
}

}  // namespace
