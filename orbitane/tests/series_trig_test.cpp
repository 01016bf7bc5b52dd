// Block sines and cosines of the series: against the C library over the ranges of arguments
// that the series produce, in every quadrant, for every block length, and beyond the reduction's
// range where the library takes over.
#include "theories/series_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Two units in the last place of a value of size 1: the reduction is exact, the polynomials
// are truncated far below that, and the rounding of their evaluation stays within it.
constexpr double kTolerance = 2.3e-16;

TEST(SeriesSinCos, MatchesTheLibraryOverTheSeriesRanges) {
  std::mt19937_64 random(20260101);
  for (double range : {1.0, 100.0, 1e4, 1e6, 6.5e6, 1e8}) {
    std::uniform_real_distribution<double> pick(-range, range);
    std::vector<double> x(4001), s(4001), c(4001);
    for (double& v : x) v = pick(random);
    series_trig::SeriesSinCos(x.data(), s.data(), c.data(), static_cast<int>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
      ASSERT_NEAR(s[i], std::sin(x[i]), kTolerance) << "x = " << x[i];
      ASSERT_NEAR(c[i], std::cos(x[i]), kTolerance) << "x = " << x[i];
    }
  }
}

// Quadrant boundaries and exact multiples of pi/2, negative and positive, large and small.
TEST(SeriesSinCos, QuadrantBoundaries) {
  std::vector<double> x;
  for (long q : {-4000001L, -1001L, -4L, -3L, -2L, -1L, 0L, 1L, 2L, 3L, 4L, 1001L, 4000001L})
    for (double half : {-0.5, -0.4999999, 0.0, 0.4999999, 0.5}) x.push_back((q + half) * std::numbers::pi / 2);
  std::vector<double> s(x.size()), c(x.size());
  series_trig::SeriesSinCos(x.data(), s.data(), c.data(), static_cast<int>(x.size()));
  for (size_t i = 0; i < x.size(); ++i) {
    EXPECT_NEAR(s[i], std::sin(x[i]), kTolerance) << "x = " << x[i];
    EXPECT_NEAR(c[i], std::cos(x[i]), kTolerance) << "x = " << x[i];
  }
}

// Every length of a last, partial block of four, and nothing written beyond n.
TEST(SeriesSinCos, PartialBlocksWriteOnlyTheirValues) {
  for (int n = 0; n <= 9; ++n) {
    std::vector<double> x(n + 3, 0.7), s(n + 3, 42.0), c(n + 3, 42.0);
    for (int i = 0; i < n; ++i) x[i] = 0.3 * i - 1.0;
    series_trig::SeriesSinCos(x.data(), s.data(), c.data(), n);
    for (int i = 0; i < n; ++i) {
      EXPECT_NEAR(s[i], std::sin(x[i]), kTolerance);
      EXPECT_NEAR(c[i], std::cos(x[i]), kTolerance);
    }
    for (int i = n; i < n + 3; ++i) {
      EXPECT_EQ(s[i], 42.0) << "n = " << n;
      EXPECT_EQ(c[i], 42.0) << "n = " << n;
    }
  }
}

// An argument beyond the reduction's range, a NaN or an infinity goes to the library wherever
// it sits: in a full block of four or in the last, partial one, alone or among others.
TEST(SeriesSinCos, ArgumentsOutsideTheRangeAnywhereInTheCall) {
  const double inf = std::numeric_limits<double>::infinity();
  for (double odd : {1e8, -7e6, 1e300, std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
    for (int n = 1; n <= 9; ++n) {
      for (int at = 0; at < n; ++at) {
        std::vector<double> x(n), s(n), c(n);
        for (int i = 0; i < n; ++i) x[i] = 0.37 * i - 1.1;
        x[at] = odd;
        series_trig::SeriesSinCos(x.data(), s.data(), c.data(), n);
        for (int i = 0; i < n; ++i) {
          if (std::isnan(std::sin(x[i]))) {
            EXPECT_TRUE(std::isnan(s[i]) && std::isnan(c[i])) << "x = " << x[i] << ", n = " << n;
            continue;
          }
          EXPECT_NEAR(s[i], std::sin(x[i]), kTolerance) << "x = " << x[i] << ", n = " << n << ", at " << at;
          EXPECT_NEAR(c[i], std::cos(x[i]), kTolerance) << "x = " << x[i] << ", n = " << n << ", at " << at;
        }
      }
    }
  }
}

// Scaled arguments are the rounded products, bit for bit, in every block length and also
// where the product leaves the reduction's range (the library's answers then); the pairs
// hold the same cosines and sines side by side.
TEST(SeriesSinCos, ScaledArgumentsAreTheProducts) {
  std::mt19937_64 random(31);
  std::uniform_real_distribution<double> pick(-3e4, 3e4);
  for (double scale : {1.0, -0.0731, 0.1, 2.5e-3, 400.0}) {  // 400: some products beyond 6.5e6
    for (int n = 0; n <= 11; ++n) {
      std::vector<double> x(n), product(n), s(n), c(n), sWant(n), cWant(n), pairs(2 * n + 2, 42.0);
      for (int i = 0; i < n; ++i) {
        x[i] = pick(random);
        product[i] = x[i] * scale;
      }
      series_trig::SeriesSinCosScaled(x.data(), scale, s.data(), c.data(), n);
      series_trig::SeriesSinCos(product.data(), sWant.data(), cWant.data(), n);
      series_trig::SeriesCosSinPairs(x.data(), scale, pairs.data(), n);
      for (int i = 0; i < n; ++i) {
        EXPECT_EQ(s[i], sWant[i]) << "x = " << x[i] << ", scale " << scale;
        EXPECT_EQ(c[i], cWant[i]) << "x = " << x[i] << ", scale " << scale;
        EXPECT_EQ(pairs[2 * i], cWant[i]) << "x = " << x[i] << ", scale " << scale;
        EXPECT_EQ(pairs[2 * i + 1], sWant[i]) << "x = " << x[i] << ", scale " << scale;
      }
      EXPECT_EQ(pairs[2 * n], 42.0) << "nothing written beyond the pairs";
    }
  }
}

// The inline four-lane kernel as this file is compiled (the baseline instruction set), which
// on a processor with AVX2 is not the copy that SeriesSinCos runs.
TEST(SeriesSinCos, BaselineKernel) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> pick(-6.5e6, 6.5e6);
  for (int round = 0; round < 1000; ++round) {
    const double x[4] = {pick(random), pick(random) * 1e-6, -pick(random) * 1e-3, 0.25};
    double s[4], c[4];
    series_trig::SinCos4(x, s, c);
    for (int k = 0; k < 4; ++k) {
      ASSERT_NEAR(s[k], std::sin(x[k]), kTolerance) << "x = " << x[k];
      ASSERT_NEAR(c[k], std::cos(x[k]), kTolerance) << "x = " << x[k];
    }
  }
}

}  // namespace
