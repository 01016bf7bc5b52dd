// Mathvoro: vector, matrix, spherical and angle functions. Expected values are worked by
// hand from the definitions (cross products of axes, rotations by known angles, exact
// degree-minute-second splits).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "mathvoro.h"

namespace {

// Compares the exported vector, matrix, spherical and angle functions with results small enough to
// check by hand. The tests share nothing but two constants, so they can run in any order.
// Comparisons are exact where the inputs are small whole numbers and use a tolerance where square
// roots, trigonometry or unit factors round. Several calls pass one array as both input and
// output, which holds the routines to finishing their reads before they write.
constexpr double kPi = 3.14159265358979323846;
// Larger than the library's kRadiansPerDegree by about 3 parts in 10^14, so an angle built with it
// does not convert back to exactly the same degrees; the angle tests rely on millisecond rounding
// or a tolerance to absorb that.
constexpr double kDeg = kPi / 180.0;

TEST(Vectors, LengthsProductsAndAngles) {
  const double a[3] = {3, 4, 12}, b[3] = {-4, 3, 0};
  EXPECT_DOUBLE_EQ(Vmod(a, 3), 13.0);
  EXPECT_DOUBLE_EQ(Vmod(a, 2), 5.0);
  EXPECT_DOUBLE_EQ(SVprod(a, b, 3), 0.0);
  EXPECT_DOUBLE_EQ(SV3prod(a, a), 169.0);
  double c[3];
  Vprod(a, b, c);  // (4·0 − 12·3, 12·(−4) − 3·0, 3·3 − 4·(−4))
  EXPECT_DOUBLE_EQ(c[0], -36);
  EXPECT_DOUBLE_EQ(c[1], -48);
  EXPECT_DOUBLE_EQ(c[2], 25);
  double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
  // Storing each component as soon as it is computed would clear x[0] first, and the last one,
  // x[0]·y[1] − x[1]·y[0], would then come out 0 instead of 1.
  Vprod(x, y, x);  // aliasing the output with an input
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[1], 0);
  EXPECT_EQ(x[2], 1);

  struct {
    double u[3], v[3], angle;
  } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, kPi / 2},
      {{1, 0, 0}, {-1, 0, 0}, kPi},
      {{1, 0, 0}, {1, 1e-9, 0}, 1e-9},  // acos would lose this one entirely
      {{2, 2, 0}, {0, 0, 5}, kPi / 2},
      {{0, 0, 0}, {1, 0, 0}, 0},
  };
  // For the 1e-9 case the cross product has length 1e-9 and the dot product is 1, so atan2 keeps
  // the angle, while the cosine, 1 − 5e-19, rounds to 1. With a zero vector both are 0, which
  // VectorsAngle answers with 0.
  for (const auto& k : cases) EXPECT_NEAR(VectorsAngle(k.u, k.v), k.angle, 1e-15) << k.angle;
}

TEST(Vectors, NormOfZeroVectorIsZeroNotNaN) {
  const double v[3] = {0, 3, 4};
  double u[3], len = 0;
  Vnorm(v, u, 3, &len);
  EXPECT_DOUBLE_EQ(len, 5);
  // Vnorm multiplies by 1/5 instead of dividing by 5, and 3 · 0.2 differs from 0.6 in the last
  // bit, so an exact comparison would fail here.
  EXPECT_DOUBLE_EQ(u[1], 0.6);
  EXPECT_DOUBLE_EQ(u[2], 0.8);
  const double zero[3] = {0, 0, 0};
  // u and len still hold the previous result, so the zeros checked below must have been written by
  // this call.
  Vnorm(zero, u, 3, &len);
  EXPECT_EQ(len, 0);
  for (double c : u) EXPECT_EQ(c, 0) << "a zero vector stays zero";
  Vnorm(v, u, 3, nullptr);  // the length is optional
}

TEST(Matrices, ProductsTransposeAndArrays) {
  // Rz(90°): x → y, as a row-major matrix.
  const double R[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const double v[3] = {1, 2, 3};
  double out[3];
  MV3prod(R, v, out);
  EXPECT_EQ(out[0], -2);
  EXPECT_EQ(out[1], 1);
  EXPECT_EQ(out[2], 3);
  V3Mprod(v, R, out);  // v·R = Rᵀ·v
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], -1);
  EXPECT_EQ(out[2], 3);
  // A one-column B makes Mprod a matrix-times-vector product; with one row in A it is the
  // vector-times-matrix product. The first component, −2 against 2, tells the two apart.
  Mprod(R, v, out, 3, 3, 1);
  EXPECT_EQ(out[0], -2);
  Mprod(v, R, out, 1, 3, 3);
  EXPECT_EQ(out[0], 2);

  double RR[9];
  M3prod(R, R, RR);  // Rz(180°)
  const double want[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(RR[i], want[i]) << i;
  double RRR[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  // Without a local result array, RRR[0] would become −1 and then spoil the next element: (−1)(−1)
  // + (−1)·0 = 1 where 0 is expected.
  M3prod(RRR, R, RRR);  // aliasing output with an input
  for (int i = 0; i < 9; ++i) EXPECT_EQ(RRR[i], want[i]) << i;

  const double A[6] = {1, 2, 3, 4, 5, 6};  // 2×3
  double At[6];
  Mtrans(A, At, 2, 3);
  const double wantT[6] = {1, 4, 2, 5, 3, 6};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(At[i], wantT[i]);
  double S[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  Mtrans(S, S, 3, 3);
  EXPECT_EQ(S[1], 4);
  EXPECT_EQ(S[3], 2);
  EXPECT_EQ(S[8], 9);

  const double vs[6] = {1, 0, 0, 0, 0, 1};
  double outs[6];
  MVarrProd(R, vs, outs, 3, 3, 2);
  const double wantArr[6] = {0, 1, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(outs[i], wantArr[i]);
}

TEST(Spherical, RoundTripAndConventions) {
  struct {
    double xyz[3], r, lon, lat;
  } cases[] = {
      {{1, 0, 0}, 1, 0, 0},
      {{0, 2, 0}, 2, kPi / 2, 0},
      {{0, -1, 0}, 1, 3 * kPi / 2, 0},  // longitude in [0, 2π)
      {{0, 0, -3}, 3, 0, -kPi / 2},     // on the axis: longitude 0
      {{1, 1, std::sqrt(2.0)}, 2, kPi / 4, kPi / 4},
      {{0, 0, 0}, 0, 0, 0},
  };
  for (const auto& k : cases) {
    double s[3];
    psf(k.xyz, 1.0, s);
    EXPECT_NEAR(s[0], k.r, 1e-15);
    EXPECT_NEAR(s[1], k.lon, 1e-15);
    EXPECT_NEAR(s[2], k.lat, 1e-15);
    double back[3], back1[3];
    sfp(s, back);
    sfp1(s, back1);
    // Cosine of the rounded π/2 is about 6e-17, so the vector on the axis comes back with x near
    // 2e-16 and needs the tolerance.
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(back[i], k.xyz[i], 1e-15);
      EXPECT_EQ(back1[i], back[i]);
    }
  }
  double s[3];
  const double v[3] = {0, 0, 2};
  psf(v, 0.5, s);
  EXPECT_EQ(s[0], 1.0) << "factor scales the length";
}

TEST(Numbers, PowersRoundingAndSign) {
  // std::pow gives NaN for a negative base with a fractional exponent; this exponent is recognised
  // as one third and goes to std::cbrt.
  EXPECT_DOUBLE_EQ(SafePow(-27.0, 1.0 / 3.0), -3.0);
  EXPECT_DOUBLE_EQ(SafePow(8.0, 1.0 / 3.0), 2.0);
  EXPECT_DOUBLE_EQ(SafePow(-2.0, 3.0), -8.0);
  EXPECT_FALSE(std::isnan(SafePow(-2.0, 0.5)));
  // Halves go away from zero; rounding halves to even would give 2 here.
  EXPECT_EQ(Round_LDouble(2.5L), 3.0L);
  EXPECT_EQ(Round_LDouble(-2.5L), -3.0L);
  EXPECT_EQ(Round_LDouble(2.49L), 2.0L);
  EXPECT_EQ(sign(-0.1), -1);
  EXPECT_EQ(sign(3.0), 1);
  EXPECT_EQ(sign(0.0), 0);
}

TEST(Angles, SplitIntoDegreesMinutesSeconds) {
  struct {
    double deg;
    short mode;
    short d, m;
    double s;
    char sign;
  } cases[] = {
      {12.5, GMS_MODE_CIRCLE, 12, 30, 0, '+'},
      {-90, GMS_MODE_CIRCLE, 270, 0, 0, '+'},           // full circle
      {359.9999999, GMS_MODE_CIRCLE, 0, 0, 0, '+'},     // rounds up to a whole circle
      {-0.5, GMS_MODE_SIGNED, 0, 30, 0, '-'},           // sign kept with zero degrees
      {270, GMS_MODE_SIGNED, 90, 0, 0, '-'},            // reduced to [−180°, 180°)
      {-45.2625, GMS_MODE_LATITUDE, 45, 15, 45, '-'},
      {10.9999999, GMS_MODE_LATITUDE, 11, 0, 0, '+'},   // carry of 59.9996" into the degree
      {-15, GMS_MODE_HOURS, 23, 0, 0, '+'},
      {187.5, GMS_MODE_HOURS, 12, 30, 0, '+'},
  };
  for (const auto& k : cases) {
    GMS g{};
    Rad2GMS(k.deg * kDeg, &g, k.mode);
    EXPECT_EQ(g.degrees, k.d) << k.deg << " mode " << k.mode;
    EXPECT_EQ(g.minutes, k.m) << k.deg;
    EXPECT_NEAR(g.seconds, k.s, 1e-3) << k.deg;
    EXPECT_EQ(g.sign, k.sign) << k.deg;
  }
  GMS g{};
  Rad2GMS(std::numeric_limits<double>::quiet_NaN(), &g, GMS_MODE_SIGNED);
  // The NaN passes through the reduction and is replaced by 0 before the conversion to whole
  // milliseconds.
  EXPECT_EQ(g.degrees, 0);
}

TEST(Angles, BackToRadians) {
  struct {
    GMS g;
    short mode;
    double deg;
  } cases[] = {
      {{45, 15, 45.0f, '-'}, GMS_MODE_LATITUDE, -45.2625},
      {{0, 30, 0.0f, '-'}, GMS_MODE_SIGNED, -0.5},
      {{-10, 30, 0.0f, '+'}, GMS_MODE_SIGNED, -10.5},  // a negative field is a negative angle
      {{12, 30, 0.0f, '-'}, GMS_MODE_HOURS, 187.5},    // sign not read for hours
      {{200, 0, 36.0f, 0}, GMS_MODE_CIRCLE, 200.01},
  };
  for (const auto& k : cases) {
    double out = 0;
    // Field sizes are added before the sign is applied, so −10 degrees 30 minutes gives −(10 +
    // 0.5) = −10.5, not −9.5.
    const double r = GMS2Rad(&k.g, &out, k.mode);
    EXPECT_NEAR(r, k.deg * kDeg, 1e-12) << k.deg;
    EXPECT_EQ(out, r);
  }
  EXPECT_NEAR(GMS2Rad(&cases[0].g, nullptr, GMS_MODE_LATITUDE), -45.2625 * kDeg, 1e-12);
}

}  // namespace
