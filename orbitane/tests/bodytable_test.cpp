// The body table of COrbitane: its rows, identity and ordering, physical data and lists.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "orbitane.h"
#include "ss_object.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");

// GoogleTest builds a new fixture for each test, so an instant set by one test never reaches the
// next. A failed assertion in SetUp skips the test body.
class BodyTable : public testing::Test {
 protected:
  void SetUp() override {
    char path[] = "";
    ASSERT_TRUE(sys.InitSys(path));
    // The instant is passed as a whole Julian day plus a day fraction; this is J2000.0, noon on 1
    // January 2000.
    sys.UpdateSys(2451545, 0.0);
  }
  COrbitane sys;
};

// Rows of the planetarium's body list (radius km, periods days, flattening, GM AU^3/d^2).
struct Row {
  std::uint32_t kind;
  int number;
  // Flattening is 1 - polar/equatorial radius, so Saturn's row gives 1 - 54364/60268, about 0.098.
  // A rotation equal to the orbital period is a locked moon, and a negative one is retrograde.
  double radius, orbital, rotation, flattening, gm;
};
const Row kRows[] = {
    {PLNT, 10, 696000, 365.242191, 25.37999492, 0, 0.01720209895 * 0.01720209895},
    {PLNT, 3, 6378.14, 365.242191, 0.9972695663, 1 / 298.257, 8.887693e-10},
    {PLNT, 4, 3397, 686.929711, 1.025956754, 1 - 3375.0 / 3397, 9.549529e-11},
    {PLNT, 6, 60268, 10746.94044, 0.4440092592, 1 - 54364.0 / 60268, 8.458259e-08},
    {PLNT, 8, 24764, 59799.90044, 0.67125, 1 - 24341.0 / 24764, 1.532113e-08},
    {MOON, 301, 1738, 27.32166171, 27.32166171, 0, 1.093188e-11},
    {MOON, 506, 85, 250.5662, 0.4, 0, 1.412664e-15},
    {MOON, 607, 141.5, 21.2766088, 0, 0, 2.537478e-15},
    {MOON, 716, 30, 579, -579, 0, 0},
    {MOON, 717, 60, 1289, -1289, 0, 0},
    {MOON, 901, 593, 6.387246004, 6.387246004, 0, 0},
};

// A gm of 0 in a row must come back as 0, which keeps a listed body distinct from the -1 of an
// unknown one.
TEST_F(BodyTable, RowsCarryTheirConstants) {
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.number);
    const SSO_ID id(row.kind, row.number);
    SS_Object* body = sys.GetSS_Object(id);
    ASSERT_NE(body, nullptr);
    EXPECT_DOUBLE_EQ(sys.GetRadiEq(id), row.radius);
    EXPECT_DOUBLE_EQ(sys.GetOrbitalPeriod(id), row.orbital);
    EXPECT_DOUBLE_EQ(sys.GetPeriodRotation(id), row.rotation);
    EXPECT_DOUBLE_EQ(body->flattening, row.flattening);
    EXPECT_DOUBLE_EQ(sys.GetGravity(id), row.gm);
  }
  // Hyperion's rotation period is 0: no angular velocity rather than a division by zero.
  EXPECT_EQ(sys.GetAngVelocity(SSO_ID(MOON, 607)), -1.0);
  // The result is in radians per day: 2π / 0.99727 is about 6.3004 for the Earth.
  EXPECT_NEAR(sys.GetAngVelocity(SSO_ID(PLNT, 3)), 2 * M_PI / 0.9972695663, 1e-9);
}

TEST_F(BodyTable, UnknownObjectsHaveNoPhysicalData) {
  for (const SSO_ID& id : {SSO_ID(PLNT, 11), SSO_ID(MOON, 519), SSO_ID(SSO_Kind("astr"), 1), SSO_ID()}) {
    // CheckSSO takes a non-const pointer, and the loop variable is const.
    SSO_ID copy = id;
    EXPECT_FALSE(sys.CheckSSO(&copy));
    EXPECT_EQ(sys.GetSS_Object(id), nullptr);
    EXPECT_EQ(sys.GetRadiEq(id), -1.0);
    EXPECT_EQ(sys.GetOrbitalPeriod(id), -1.0);
    EXPECT_EQ(sys.GetPeriodRotation(id), -1.0);
    EXPECT_EQ(sys.GetAngVelocity(id), -1.0);
    EXPECT_EQ(sys.GetGravity(id), -1.0);
    double axes[3];
    EXPECT_FALSE(sys.GetPolarAxes(id, axes));
  }
}

TEST_F(BodyTable, NameAndFlagTakeNoPartInLookup) {
  SSO_ID named(PLNT, 5, "Jupiter", 7);
  // Equal pointers show that both identifiers reach the same row, not merely equal data.
  EXPECT_EQ(sys.GetSS_Object(named), sys.GetSS_Object(SSO_ID(PLNT, 5)));
  EXPECT_TRUE(sys.CheckSSO(&named));
}

TEST_F(BodyTable, ParentsAndTheSun) {
  SS_Object* sun = sys.GetSS_Object(SSO_ID(PLNT, 10));
  EXPECT_EQ(sun->parent, nullptr);
  EXPECT_EQ(sys.GetSS_Object(SSO_ID(PLNT, 6))->parent, sun);
  EXPECT_EQ(sys.GetSS_Object(SSO_ID(MOON, 606))->parent, sys.GetSS_Object(SSO_ID(PLNT, 6)));
  // The ones make sure the zeros checked below were written by the call.
  double state[6] = {1, 1, 1, 1, 1, 1};
  // The days fall in about 2000, 1585 and 2406.
  for (long day : {2451545L, 2300000L, 2600000L}) {
    sys.UpdateSys(day, 0.3);
    ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(PLNT, 10), 1, state));
    for (double x : state) EXPECT_EQ(x, 0.0);
  }
}

TEST_F(BodyTable, ListsFollowTheSignedKindOrder) {
  std::vector<SSO_ID> all;
  // 73 is the 10 planets, Sun included, plus 63 moons.
  EXPECT_EQ(sys.GetFullList(&all), 73);
  // 'moon' before 'plnt'; within a kind by number.
  EXPECT_EQ(all.front().kind, MOON);
  EXPECT_EQ(all.front().number, 301);
  EXPECT_EQ(all.back().kind, PLNT);
  EXPECT_EQ(all.back().number, 10);
  // Signed comparison: a kind whose first letter is 0x80 or above comes before 'astr'.
  EXPECT_TRUE(SSO_ID(0x80000000u, 1) < SSO_ID(SSO_Kind("astr"), 1));
  EXPECT_TRUE(SSO_ID(SSO_Kind("comt"), 5) < SSO_ID(MOON, 1));
  // Kind outranks number, so 99 of one kind still precedes 1 of the next.
  EXPECT_TRUE(SSO_ID(PLNT, 99) < SSO_ID(SSO_Kind("scft"), 1));

  std::vector<SSO_ID> v;
  EXPECT_EQ(sys.GetPlanetsList(&v), 10);
  EXPECT_EQ(sys.GetPlanetsList(&v), 20);  // appends, never clears
  std::vector<SSO_ID> moons;
  EXPECT_EQ(sys.GetMoonsList(&moons), 63);
  // The return value is the vector's size after appending, so with no asteroids or comets in the
  // table it stays at 63.
  EXPECT_EQ(sys.GetAstersList(&moons), 63);
  EXPECT_EQ(sys.GetCometsList(&moons), 63);
}

}  // namespace
