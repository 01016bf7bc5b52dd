// Nutation, obliquity and sidereal time against ERFA: the IAU 1980 series (eraNut80,
// eraObl80), the nutation matrix construction (eraNumat), Greenwich mean and apparent
// sidereal time (eraGmst82, eraGst94) with UT = ET − ΔT of the table.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>

#include "ephemix.h"

namespace {

constexpr double kArcsec = 4.84813681109536e-06;   // radians
constexpr double kMas = kArcsec / 1000;            // radians
constexpr double kTwoPi = 6.2831853071795;         // the library's 2π

// Instants from 1600 to 2400, every 37.3 days (about 7800 instants, all phases of the
// 18.6-year node and of the month).
template <typename F>
void OverFourCenturies(F f) {
  for (double jd = 2305447.5; jd <= 2597641.5; jd += 37.3) {
    const long day = static_cast<long>(jd);
    f(day, jd - day);
  }
}

TEST(Nutation, FullSeriesMatchesErfaNut80) {
  double worstDirect = 0, worstBest = 0;
  OverFourCenturies([&](long day, double fraction) {
    double dpsi, deps;
    eraNut80(day, fraction, &dpsi, &deps);
    const double eps0 = eraObl80(day, fraction);
    double e1, p1, d1, e2, p2, d2;
    NutationSeidelman(day, fraction, e1, p1, d1);
    NutationSeidelmanBest(day, fraction, e2, p2, d2);
    ASSERT_NEAR(p1, dpsi, 1e-12) << day;
    ASSERT_NEAR(d1, deps, 1e-12) << day;
    ASSERT_NEAR(p2, dpsi, 1e-12) << day;
    ASSERT_NEAR(d2, deps, 1e-12) << day;
    ASSERT_NEAR(e1, eps0, 1e-14) << day;
    ASSERT_EQ(e1, e2);
    ASSERT_NEAR(p1, p2, 1e-17) << "the two evaluations agree to rounding";
    ASSERT_NEAR(d1, d2, 1e-17);
    worstDirect = std::fmax(worstDirect, std::fabs(p1 - dpsi));
    worstBest = std::fmax(worstBest, std::fabs(p2 - dpsi));
  });
  RecordProperty("worst_direct_rad", std::to_string(worstDirect));
  RecordProperty("worst_best_rad", std::to_string(worstBest));
}

// The short series keeps within its stated accuracy of the full theory: 0.8" in Δψ; Δε
// and the true obliquity within 0.4" (its two terms leave out 0.3" of Δε).
TEST(Nutation, ShortSeriesWithinItsAccuracy) {
  OverFourCenturies([&](long day, double fraction) {
    double dpsi, deps;
    eraNut80(day, fraction, &dpsi, &deps);
    double eps0, p, d;
    NutBretagnon(day, fraction, &eps0, &p, &d);
    ASSERT_NEAR(p, dpsi, 0.8 * kArcsec) << day;
    ASSERT_NEAR(d, deps, 0.4 * kArcsec) << day;
    ASSERT_NEAR(eps0, eraObl80(day, fraction), 0.1 * kArcsec) << day;
    ASSERT_EQ(EclipseAngle(day, fraction), eps0 + d) << "true obliquity, bit for bit";
  });
  // At J2000 (t = 0) the series reduces to its constant terms.
  double eps0, p, d;
  NutBretagnon(2451545, 0, &eps0, &p, &d);
  EXPECT_EQ(eps0, 0.4090928);
  EXPECT_NEAR(p, 1e-7 * (-834 * std::sin(2.18) - 64 * std::sin(3.51)), 1e-18);
  EXPECT_NEAR(d, 1e-7 * (446 * std::cos(2.18) + 28 * std::cos(3.51)), 1e-18);
}

TEST(Nutation, MatrixMatchesErfaNumat) {
  OverFourCenturies([&](long day, double fraction) {
    double m[9], eps0, deps, dpsi;
    Nutation(day, fraction, m, &eps0, &deps, &dpsi);
    double e, p, d;
    NutBretagnon(day, fraction, &e, &p, &d);
    ASSERT_EQ(eps0, e);
    ASSERT_EQ(dpsi, p);
    ASSERT_EQ(deps, d);
    double r[3][3];
    eraNumat(eps0, dpsi, deps, r);
    for (int i = 0; i < 9; ++i) ASSERT_NEAR(m[i], r[i / 3][i % 3], 1e-15) << day << " element " << i;
  });
}

// UT1 instant (two-part Julian date) of an ET instant, with ΔT of the table.
void UtOf(long day, double fraction, double* ut1, double* ut2) {
  *ut1 = day;
  *ut2 = fraction - ET_UT::Get(day, fraction) / 86400;
}

// Mean sidereal time against eraGmst82 within 1 mas (the remaining difference is the
// day's T² term and the 2π constant); apparent against eraGst94 within 1" (the short
// series' Δψ is good to 0.8", times cos ε).
TEST(SiderialTime, MatchesErfaGmst82AndGst94) {
  const struct {
    bool apparent;
    double (*reference)(double, double);
    double tolerance;
  } cases[] = {{false, eraGmst82, 1 * kMas}, {true, eraGst94, 1 * kArcsec}};
  for (const auto& k : cases) {
    OverFourCenturies([&](long day, double fraction) {
      double u1, u2;
      UtOf(day, fraction, &u1, &u2);
      const double want = k.reference(u1, u2);
      const double got = SiderialTime(k.apparent, day, fraction);
      ASSERT_NEAR(std::remainder(got - want, 2 * M_PI), 0, k.tolerance)
          << (k.apparent ? "apparent " : "mean ") << day << " " << fraction;
    });
  }
}

TEST(SiderialTime, WorkedValueAndRange) {
  // 2000 January 1, 0h UT, given in ET: 6h 39m 52.27s.
  EXPECT_NEAR(SiderialTime(false, 2451544, 0.5 + 64.184 / 86400), 1.7447671633, 1e-10);
  // The same instant as (day, fraction < 0.5) and as (day − 1, fraction + 1); results in
  // [0, 2π), also where UT falls before the civil midnight of the day number.
  for (double f = 0.0; f < 1.0; f += 0.00390625) {
    for (bool apparent : {false, true}) {
      const double a = SiderialTime(apparent, 2451545, f);
      const double b = SiderialTime(apparent, 2451544, f + 1.0);
      EXPECT_NEAR(std::remainder(a - b, kTwoPi), 0, 1e-9) << f;
      EXPECT_GE(a, 0.0);
      EXPECT_LT(a, kTwoPi);
    }
  }
  for (long day = 2451544; day < 2451544 + 400; ++day) {
    for (double f : {0.5, 0.5 + 30.0 / 86400, 0.5 + 64.0 / 86400, 0.5 + 64.184 / 86400}) {
      const double st = SiderialTime(true, day, f);
      ASSERT_GE(st, 0.0) << day;
      ASSERT_LT(st, kTwoPi) << day;
    }
  }
}

// Where mean sidereal time wraps through 0h, the equation of the equinoxes (−0.004 s in
// 2000, +0.004 s in 2010, with the sign of −sin Ω) can carry the apparent time below 0 or
// to 2π and beyond: it is reduced into [0, 2π) after being added.
TEST(SiderialTime, ApparentWrapsAfterTheEquationOfTheEquinoxes) {
  struct {
    long day;
    double side;  // +1: just after the mean time wraps; −1: just before
    const char* what;
  } cases[] = {{2451725, +1, "2000: negative equation, result would be below 0"},
               {2455377, -1, "2010: positive equation, result would reach 2π"}};
  for (const auto& k : cases) {
    // The fraction where the mean time wraps from near 2π to near 0, by bisection; after
    // civil midnight (fraction above 0.5), where the UT fraction is positive.
    double lo = 0, hi = 0;
    for (double f = 0.5; f < 1.0; f += 0.01)
      if (SiderialTime(false, k.day, f + 0.01) < SiderialTime(false, k.day, f)) {
        lo = f;
        hi = f + 0.01;
        break;
      }
    ASSERT_LT(lo, hi) << k.what;
    for (int i = 0; i < 60; ++i) {
      const double mid = 0.5 * (lo + hi);
      (SiderialTime(false, k.day, mid) > 3 ? lo : hi) = mid;
    }
    const double f = (k.side > 0 ? hi : lo) + k.side * 1.5e-6;  // about 1e-5 rad from the wrap
    const double mean = SiderialTime(false, k.day, f);
    double eps0, dpsi, deps;
    NutBretagnon(k.day, f, &eps0, &dpsi, &deps);
    const double eqeq = dpsi * std::cos(eps0 + deps);
    ASSERT_GT(std::fabs(eqeq), 2e-5) << k.what;
    double want = mean + eqeq;
    if (want < 0) want += kTwoPi;
    if (want >= kTwoPi) want -= kTwoPi;
    const double got = SiderialTime(true, k.day, f);
    EXPECT_NEAR(got, want, 1e-12) << k.what;
    EXPECT_GE(got, 0.0) << k.what;
    EXPECT_LT(got, kTwoPi) << k.what;
    EXPECT_TRUE(got < 1e-3 || got > kTwoPi - 1e-3) << k.what << ": " << got;
  }
}

}  // namespace
