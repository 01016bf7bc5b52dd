// DE406 reader on real JPL data, against Debian's libpluto-jpl-eph reading the same file.
//
// de406_refit/binp1800.406 holds JD 2451536.5 to 2452816.5 (20 records, 2000-2003) of DE405,
// refitted into the DE406 record layout by
//     /usr/bin/python3 tools/de405/refit_de406.py 2451536.5 20 binp1800.406
// (DE405 from Debian's casacore-data-jpl-de405). Both readers interpolate the same
// coefficients, so they agree to rounding; 1e-12 AU (15 cm) and 1e-12 AU/day leave room only
// for arithmetic order, not for a wrong record, sub-interval, scale or centre.
#include <gtest/gtest.h>

#include <pluto/jpleph.h>

#include <cmath>
#include <string>

#include "theories/de406.h"

namespace {

constexpr double kTolAu = 1e-12;
const std::string kFolder = std::string(QUORVANE_TEST_SOURCE_DIR) + "/de406_refit";

// Our body number -> the JPL reader's target and centre (3 Earth, 11 Sun, 12 barycentre).
struct Pair {
  int body;
  int target;
  int centre;
  const char* name;
};
constexpr Pair kPairs[] = {
    {1, 1, 11, "Mercury"}, {2, 2, 11, "Venus"},    {3, 3, 11, "Earth"},   {4, 4, 11, "Mars"},
    {5, 5, 11, "Jupiter"}, {6, 6, 11, "Saturn"},   {7, 7, 11, "Uranus"},  {8, 8, 11, "Neptune"},
    {9, 9, 11, "Pluto"},   {10, 10, 3, "Moon"},    {11, 11, 12, "Sun"},
};

class De406Refit : public ::testing::Test {
protected:
  void SetUp() override {
    char names[400][6];
    double values[400];
    jpl_ = jpl_init_ephemeris((kFolder + "/binp1800.406").c_str(), names, values);
    ASSERT_NE(jpl_, nullptr) << "libpluto-jpl-eph cannot read the refit file";
    start_ = jpl_get_double(jpl_, JPL_EPHEM_START_JD);
    end_ = jpl_get_double(jpl_, JPL_EPHEM_END_JD);
    reader_.SetDataPath(kFolder.c_str());
  }
  void TearDown() override {
    if (jpl_) jpl_close_ephemeris(jpl_);
  }

  int Ours(double jd, int body, bool withVelocity, double* out) {
    const double whole = std::floor(jd);
    return reader_.GetBodyState(static_cast<long>(whole), jd - whole, body, withVelocity, out);
  }

  void* jpl_ = nullptr;
  double start_ = 0, end_ = 0;
  DE406Reader reader_;
};

// Every body every 0.375 days over the file, with and without velocity. The instants avoid
// the record and sub-interval boundaries (multiples of 8 days from the start), where the two
// readers legitimately take different records: this one the later, the JPL reader the earlier.
TEST_F(De406Refit, AgreesWithTheJplReader) {
  ASSERT_EQ(start_, 2451536.5);
  ASSERT_EQ(end_, 2452816.5);
  double worst = 0.0;
  for (double jd = start_ + 0.0625; jd < end_; jd += 0.375) {
    const bool withVelocity = static_cast<long>((jd - start_) / 0.375) % 2 == 0;
    for (const Pair& p : kPairs) {
      double want[6], got[6];
      ASSERT_EQ(jpl_pleph(jpl_, jd, p.target, p.centre, want, 1), 0) << p.name << " at " << jd;
      ASSERT_EQ(Ours(jd, p.body, withVelocity, got), 0) << p.name << " at " << jd;
      for (int i = 0; i < (withVelocity ? 6 : 3); ++i) {
        ASSERT_NEAR(got[i], want[i], kTolAu) << p.name << " component " << i << " at JD " << jd;
        worst = std::max(worst, std::fabs(got[i] - want[i]));
      }
    }
  }
  RecordProperty("worst_difference_au", std::to_string(worst));
}

// On the record boundaries the refit's records meet (it interpolates both ends), so the
// positions agree whichever record each reader takes.
TEST_F(De406Refit, PositionsOnRecordBoundaries) {
  for (double jd = start_ + 64.0; jd < end_; jd += 64.0) {
    for (const Pair& p : kPairs) {
      double want[6], got[6];
      ASSERT_EQ(jpl_pleph(jpl_, jd, p.target, p.centre, want, 0), 0);
      ASSERT_EQ(Ours(jd, p.body, false, got), 0) << p.name << " at " << jd;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], kTolAu) << p.name << " component " << i << " at JD " << jd;
    }
  }
}

// Instants of the table's binp1800.406 span outside the file's own span are refused.
TEST_F(De406Refit, OutsideTheFileRefused) {
  double out[6];
  EXPECT_EQ(reader_.GetBodyState(2451536, 0.25, 4, true, out), kDe406NoFile);
  EXPECT_EQ(reader_.GetBodyState(2452816, 0.5, 4, true, out), kDe406NoFile);
  EXPECT_EQ(reader_.GetBodyState(2452816, 0.25, 4, true, out), 0);
}

}  // namespace
