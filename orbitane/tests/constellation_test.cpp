// RADecInConstell: the IAU constellation boundaries (CDS VI/42, B1875.0) against skyfield's
// constellation map on 100,000 random directions of date, identical except within 2" of a
// boundary (orbitane_refs/
// constellation_reference.txt, made by orbitane_refs/make_constellation_reference.py), and the
// edge cases of the boundary table itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>

#include "constellations.h"
#include "orbitane.h"

namespace {

// SplitMix64, the generator of the reference script.
struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
};

TEST(Constellations, AgreeWithSkyfieldOnRandomDirectionsOfDate) {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/orbitane_refs/constellation_reference.txt");
  std::string expected, line;
  while (std::getline(in, line)) expected += line;
  ASSERT_EQ(expected.size(), 100000u) << "reference table missing";

  COrbitane sys;
  char path[] = "";
  ASSERT_TRUE(sys.InitSys(path));
  SplitMix64 rng{2026};
  int checked = 0, mismatches = 0;
  for (int instant = 0; instant < 10; ++instant) {
    const double jd = 2415020.5 + instant * 8000.25;
    sys.UpdateSys(static_cast<long>(jd), jd - std::floor(jd));
    for (int k = 0; k < 10000; ++k) {
      const double ra = 2 * M_PI * rng.Uniform();
      const double dec = std::asin(2 * rng.Uniform() - 1);
      const char want = expected[instant * 10000 + k];
      if (want == '!') continue;  // within 2" of a boundary (see the script)
      ++checked;
      const int got = sys.RADecInConstell(ra, dec);
      if (got != want - 40) {
        ++mismatches;
        ADD_FAILURE() << "JD " << jd << " RA " << ra << " Dec " << dec << ": got " << got << " want " << want - 40;
      }
      if (mismatches > 10) return;
    }
  }
  EXPECT_GT(checked, 99900);
}

TEST(Constellations, TableEdges) {
  // The first and last rows of the table, and its count.
  EXPECT_EQ(kConstellationBoundaries[0].index, 83);  // Ursa Minor
  EXPECT_DOUBLE_EQ(kConstellationBoundaries[0].raHigh, 6.283185307179401);
  EXPECT_DOUBLE_EQ(kConstellationBoundaries[0].decLow, 1.5358897417549646);
  EXPECT_EQ(kConstellationBoundaries[4].index, 19);  // Cepheus
  EXPECT_DOUBLE_EQ(kConstellationBoundaries[356].decLow, -1.5707963267948502);
  EXPECT_EQ(kConstellationBoundaries[356].index, 57);  // Octans

  const struct {
    double alpha, delta;
    int want;
    const char* what;
  } cases[] = {
      {0.0, M_PI / 2, 83, "north pole: the first row, Ursa Minor"},
      {1.0, -M_PI / 2, 255, "south pole: below the last row's bound, in no row"},
      {1.0, -1.5707963, 57, "just north of the south pole: Octans"},
      {2.0943951023931335, 1.51, 83, "on a right-ascension bound: the row whose low bound it is"},
      {2.0943951023931335 - 1e-12, 1.51, 19, "just below that bound: the Cepheus row beneath"},
      {4.0, 1.0, 33, "Draco"},
  };
  for (const auto& c : cases) EXPECT_EQ(ConstellationAtB1875(c.alpha, c.delta), c.want) << c.what;
}

}  // namespace
