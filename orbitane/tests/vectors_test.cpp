// Designated objects of COrbitane (user and catalogue asteroids and comets, user spacecraft,
// two-line elements, spacecraft trajectories): which record answers, the frames of their
// elements, trajectory interpolation, and the central body.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "orbitane.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");
const std::uint32_t UAST = SSO_Kind("uAST");
const std::uint32_t UCMT = SSO_Kind("uCMT");
const std::uint32_t ASTR = SSO_Kind("astr");
const std::uint32_t USCO = SSO_Kind("uSCO");
const std::uint32_t SCFT = SSO_Kind("scft");
const std::uint32_t TLE = SSO_Kind("TLE_");
constexpr double kSunGM = 0.01720209895 * 0.01720209895;
// Obliquity of the ecliptic at J2000 (IAU 1976), radians.
constexpr double kEps = 0.40909280422232897;

class Designated : public testing::Test {
 protected:
  void SetUp() override {
    char path[] = "";
    ASSERT_TRUE(sys.InitSys(path));
    sys.UpdateSys(2451545, 0.0);
  }
  // A circular orbit of radius a in the ecliptic of J2000, at mean anomaly 0 at J2000.
  static SSO_UserAsteroid Circle(int number, double a) {
    SSO_UserAsteroid r;
    r.number = number;
    r.elements.a = a;
    r.elements.n = std::sqrt(kSunGM / (a * a * a));
    r.elements.epochDay = 2451545;
    return r;
  }
  COrbitane sys;
};

TEST_F(Designated, UserAsteroidWithoutRecordIsNotComputed) {
  double out[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_FALSE(sys.GetHelVec2K(SSO_ID(UAST, 42), 1, out));
  for (double x : out) EXPECT_EQ(x, 0.0);  // cleared
  EXPECT_FALSE(sys.GetVecCentre2K(SSO_ID(UCMT, 42), 0, out));
  EXPECT_FALSE(sys.GetRefVec2K(SSO_ID(ASTR, 42), 0, out));
  float mag;
  EXPECT_FALSE(sys.GetMagnitude(SSO_ID(UAST, 42), &mag));
  EXPECT_EQ(mag, 20.0f);
}

TEST_F(Designated, EclipticElementsTurnIntoTheEquator) {
  // At J2000 the circle starts at the equinox (x); a quarter period later it is at ecliptic
  // longitude 90°: equatorial (0, cos ε, sin ε) × a.
  SSO_UserAsteroid a = Circle(7, 2.0);
  sys.SetLocateObject(SSO_ID(UAST, 7), &a);
  double out[6];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(UAST, 7), 1, out));
  EXPECT_NEAR(out[0], 2.0, 1e-12);
  EXPECT_NEAR(out[1], 0.0, 1e-12);
  const double speed = std::sqrt(kSunGM / 2.0);
  EXPECT_NEAR(out[4], speed * std::cos(kEps), 1e-9);
  EXPECT_NEAR(out[5], speed * std::sin(kEps), 1e-9);
  const double quarter = M_PI / 2 / a.elements.n;
  sys.UpdateSys(2451545, quarter);
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(UAST, 7), 0, out));
  // 1e-8: the J2000 obliquity of Ephemix's short series differs from the IAU 1976 value here
  // by a few 1e-9 rad.
  EXPECT_NEAR(out[0], 0.0, 1e-9);
  EXPECT_NEAR(out[1], 2.0 * std::cos(kEps), 1e-8);
  EXPECT_NEAR(out[2], 2.0 * std::sin(kEps), 1e-8);
}

TEST_F(Designated, AimSlotAnswersFirstAndRecordsAreCopies) {
  SSO_UserAsteroid near = Circle(3, 1.5), far = Circle(3, 4.0);
  sys.SetLocateObject(SSO_ID(UAST, 3), &far);
  sys.SetAimObject(SSO_ID(UAST, 3), &near);
  near.elements.a = 9.0;  // the engine holds its own copy
  double out[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(UAST, 3), 0, out));
  EXPECT_NEAR(Vmod(out, 3), 1.5, 1e-12);
  sys.SetAimObject(SSO_ID(UAST, 3), nullptr);  // a null record leaves the slot
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(UAST, 3), 0, out));
  EXPECT_NEAR(Vmod(out, 3), 1.5, 1e-12);
}

TEST_F(Designated, CatalogueAsteroidRecord) {
  // A catalogue record: number at byte 0, a circle of 2.5 AU whose perihelion vector points to
  // ecliptic y, the epoch 2451544 + 0.5 (single-precision fields: 1e-6 AU).
  tagAster_SPH rec{};
  auto putFloat = [&](int offset, float v) { std::memcpy(rec.bytes + offset, &v, 4); };
  const std::int32_t number = 433, epoch = 2451544;
  std::memcpy(rec.bytes, &number, 4);
  putFloat(tagAster_SPH::kA, 2.5f);
  putFloat(tagAster_SPH::kE, 0.0f);
  putFloat(tagAster_SPH::kP + 4, 1.0f);  // P = (0, 1, 0)
  putFloat(tagAster_SPH::kQ, -1.0f);     // Q = (-1, 0, 0)
  putFloat(tagAster_SPH::kN, static_cast<float>(std::sqrt(kSunGM / (2.5 * 2.5 * 2.5))));
  putFloat(tagAster_SPH::kM, 0.0f);
  std::memcpy(rec.bytes + tagAster_SPH::kEpoch, &epoch, 4);
  sys.SetAdditionalObject(SSO_ID(ASTR, 433), &rec);
  sys.UpdateSys(2451544, 0.5);  // the record's epoch
  double out[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(ASTR, 433), 0, out));
  EXPECT_NEAR(out[0], 0.0, 1e-6);
  EXPECT_NEAR(out[1], 2.5 * std::cos(kEps), 1e-6);
  EXPECT_NEAR(out[2], 2.5 * std::sin(kEps), 1e-6);
  EXPECT_FALSE(sys.GetHelVec2K(SSO_ID(ASTR, 434), 0, out));
}

// A caller's record that ends exactly at a page the process may not read: copying one byte
// more than the record holds would crash the test.
class GuardedRecord {
 public:
  explicit GuardedRecord(std::size_t size) : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))) {
    void* p = mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
    if (base_) mprotect(base_ + page_, page_, PROT_NONE);
    record_ = base_ ? base_ + page_ - size : nullptr;
  }
  ~GuardedRecord() {
    if (base_) munmap(base_, 2 * page_);
  }
  unsigned char* bytes() { return record_; }

 private:
  std::size_t page_;
  unsigned char* base_ = nullptr;
  unsigned char* record_ = nullptr;
};

// Catalogue records are as long as their slot says: asteroids 84 bytes (aim, locate) and 83
// (additional), comets 76 (aim, locate) and 147 (additional). Only those bytes are read; a
// 76-byte comet record ends before its orbit's fields and gives no position, while the full
// record in the additional slot does.
TEST_F(Designated, CatalogueRecordsAreReadOnlyAsFarAsTheirSlotSays) {
  const std::uint32_t COMT = SSO_Kind("comt");
  // The circular 2.5 AU orbit of CatalogueAsteroidRecord, and a comet on the same circle.
  tagAster_SPH aster{};
  auto putFloat = [&](int offset, float v) { std::memcpy(aster.bytes + offset, &v, 4); };
  const std::int32_t number = 433, epoch = 2451544;
  std::memcpy(aster.bytes, &number, 4);
  putFloat(tagAster_SPH::kA, 2.5f);
  putFloat(tagAster_SPH::kP + 4, 1.0f);
  putFloat(tagAster_SPH::kQ, -1.0f);
  putFloat(tagAster_SPH::kN, static_cast<float>(std::sqrt(kSunGM / (2.5 * 2.5 * 2.5))));
  std::memcpy(aster.bytes + tagAster_SPH::kEpoch, &epoch, 4);
  tagComet_SPH comet{};
  auto putDouble = [&](int offset, double v) { std::memcpy(comet.bytes + offset, &v, 8); };
  std::memcpy(comet.bytes, &number, 4);
  putDouble(tagComet_SPH::kA, 2.5);
  putDouble(tagComet_SPH::kP + 8, 1.0);
  putDouble(tagComet_SPH::kQ, -1.0);
  putDouble(tagComet_SPH::kN, std::sqrt(kSunGM / (2.5 * 2.5 * 2.5)));
  std::memcpy(comet.bytes + tagComet_SPH::kEpochDay, &epoch, 4);
  putDouble(tagComet_SPH::kEpochFraction, 0.5);
  sys.UpdateSys(2451544, 0.5);

  using Setter = void (COrbitane::*)(SSO_ID, void*);
  const struct {
    const char* what;
    std::uint32_t kind;
    Setter set;
    std::size_t size;
    bool positioned;
  } cases[] = {
      {"asteroid aim", ASTR, &COrbitane::SetAimObject, 84, true},
      {"asteroid locate", ASTR, &COrbitane::SetLocateObject, 84, true},
      {"asteroid additional", ASTR, &COrbitane::SetAdditionalObject, 83, true},
      {"comet aim", COMT, &COrbitane::SetAimObject, 76, false},
      {"comet locate", COMT, &COrbitane::SetLocateObject, 76, false},
      {"comet additional", COMT, &COrbitane::SetAdditionalObject, 147, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    COrbitane fresh;
    char path[] = "";
    ASSERT_TRUE(fresh.InitSys(path));
    fresh.UpdateSys(2451544, 0.5);
    GuardedRecord record(c.size);
    ASSERT_NE(record.bytes(), nullptr);
    std::memcpy(record.bytes(), c.kind == ASTR ? aster.bytes : comet.bytes, c.size);
    (fresh.*c.set)(SSO_ID(c.kind, number), record.bytes());
    double out[3];
    ASSERT_EQ(fresh.GetHelVec2K(SSO_ID(c.kind, number), 0, out), c.positioned);
    if (c.positioned) {
      EXPECT_NEAR(out[1], 2.5 * std::cos(kEps), 1e-6);
      EXPECT_NEAR(out[2], 2.5 * std::sin(kEps), 1e-6);
    }
  }
}

// Trajectory samples: q, e, i, Ω, ω, a kept angle, M; the anomaly crosses the 0/2π seam
// between the two samples, and the interpolation goes the short way round.
TEST_F(Designated, TrajectoryInterpolatesThroughTheSeam) {
  SSO_TrajectorySample traj[4];
  for (int k = 0; k < 2; ++k) {
    traj[k].number = 12;
    traj[k].bodyKind = PLNT;
    traj[k].bodyNumber = 10;
    traj[k].elements[0] = 1.2;
    traj[k].elements[1] = 0.0;
    traj[k].frame = 0;
    traj[k].day = 2451545 + k;
  }
  traj[0].elements[6] = 6.2;
  traj[1].elements[6] = 0.1;
  traj[2].number = -1;
  sys.SetAimObject(SSO_ID(SCFT, 12), traj);
  sys.UpdateSys(2451545, 0.5);
  double mid[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(SCFT, 12), 0, mid));
  // The same orbit given at the mid anomaly, (6.2 + 6.383185) / 2 - 2π.
  SSO_TrajectorySample one[2];
  one[0] = traj[0];
  one[0].elements[6] = std::fmod((6.2 + 0.1 + 6.2831853071795) / 2.0, 6.2831853071795);
  one[0].day = 2451545;
  one[0].fraction = 0.5;
  one[0].number = 13;
  one[1].number = -1;
  sys.SetAdditionalObject(SSO_ID(SCFT, 13), one);
  double want[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(SCFT, 13), 0, want));
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(mid[k], want[k], 1e-9);

  SSO_ID central;
  sys.SetAimObject(SSO_ID(SCFT, 12), traj);
  EXPECT_EQ(sys.GetCentralBodyID(SSO_ID(SCFT, 12), central), 0.0);
  EXPECT_EQ(central.kind, PLNT);
  EXPECT_EQ(central.number, 10);

  // Two samples at one instant: the earlier is used, no division by zero.
  traj[1].day = traj[0].day;
  sys.UpdateSys(2451545, 0.0);
  double same[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(SCFT, 12), 0, same));
  for (double x : same) EXPECT_TRUE(std::isfinite(x));
  // Before the first sample: the first sample is copied.
  sys.UpdateSys(2451500, 0.0);
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(SCFT, 12), 0, same));
  EXPECT_NEAR(Vmod(same, 3), 1.2, 1e-12);
}

TEST_F(Designated, SpacecraftAboutAPlanetAndTwoLineElements) {
  // A user spacecraft in a circular orbit of 0.001 AU about Mars, elements on the Earth's
  // equator of J2000 (frame word 1).
  SSO_UserSpacecraft craft;
  craft.number = 8;
  craft.centralKind = PLNT;
  craft.centralNumber = 4;
  craft.frame = 1;
  craft.elements.a = 0.001;
  craft.elements.n = std::sqrt(9.549529e-11 / 1e-9);
  craft.elements.epochDay = 2451545;
  sys.SetAimObject(SSO_ID(USCO, 8), &craft);
  double helio[3], mars[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(USCO, 8), 0, helio));
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(PLNT, 4), 0, mars));
  const double d[3] = {helio[0] - mars[0], helio[1] - mars[1], helio[2] - mars[2]};
  EXPECT_NEAR(Vmod(d, 3), 0.001, 1e-12);
  EXPECT_NEAR(d[0], 0.001, 1e-12);  // M = ω = Ω = 0: along x of the J2000 equator
  SSO_ID central;
  sys.GetCentralBodyID(SSO_ID(USCO, 8), central);
  EXPECT_EQ(central.number, 4);
  // A user spacecraft whose record is missing has no central body.
  EXPECT_FALSE(sys.GetHelVec2K(SSO_ID(USCO, 9), 0, helio));

  // Two-line elements (a low orbit): the satellite stays within 7,000 km of the Earth, as a
  // 'TLE_' record (the 80-byte element set, given in a buffer of exactly that size) and as a
  // numbered 'uSCO' record about the Earth holding the same elements; both agree.
  const TLE_Vector elements{2451545.0, 0.9013, 1.0, 0.0007, 1.2, 2.0, 15.5 * 2 * M_PI / 1440.0, 0, 0, 1e-5};
  GuardedRecord tleRecord(sizeof elements);
  ASSERT_NE(tleRecord.bytes(), nullptr);
  std::memcpy(tleRecord.bytes(), &elements, sizeof elements);
  sys.SetAimObject(SSO_ID(TLE, 25544), tleRecord.bytes());
  SSO_UserSpacecraft numbered;
  numbered.number = 25544;
  numbered.centralKind = PLNT;
  numbered.centralNumber = 3;
  numbered.frame = TLE;
  numbered.tle = elements;
  numbered.tleEpochDay = 2451544;
  numbered.tleEpochFraction = 1.0;
  sys.SetLocateObject(SSO_ID(USCO, 25544), &numbered);
  double sat[3], viaUserRecord[3], earth[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(TLE, 25544), 0, sat));
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(USCO, 25544), 0, viaUserRecord));
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(PLNT, 3), 0, earth));
  const double r[3] = {sat[0] - earth[0], sat[1] - earth[1], sat[2] - earth[2]};
  EXPECT_GT(Vmod(r, 3) * 149597870.66, 6500.0);
  EXPECT_LT(Vmod(r, 3) * 149597870.66, 7000.0);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(viaUserRecord[k], sat[k], 1e-12);  // 0.15 m
  sys.GetCentralBodyID(SSO_ID(TLE, 1), central);
  EXPECT_EQ(central.number, 3);
}

TEST_F(Designated, CentralBodies) {
  const struct {
    SSO_ID id;
    std::uint32_t kind;
    int number;
  } cases[] = {{SSO_ID(MOON, 503), PLNT, 5}, {SSO_ID(PLNT, 4), PLNT, 10}, {SSO_ID(PLNT, 10), PLNT, 10},
               {SSO_ID(ASTR, 1), PLNT, 10},  {SSO_ID(TLE, 5), PLNT, 3}};
  for (const auto& c : cases) {
    SSO_ID central;
    sys.GetCentralBodyID(c.id, central);
    EXPECT_EQ(central.kind, c.kind);
    EXPECT_EQ(central.number, c.number);
  }
  // A spacecraft about a satellite of unknown mass (Pan, 618, GM 0) has no orbit: refused,
  // no division by zero.
  // One sample at J2000 about a body (q = 1e-7 AU), then the end of the trajectory.
  auto oneSample = [](SSO_TrajectorySample* traj, int number, std::uint32_t kind, int body) {
    traj[0].number = number;
    traj[0].bodyKind = kind;
    traj[0].bodyNumber = body;
    traj[0].elements[0] = 1e-7;
    traj[0].day = 2451545;
    traj[1].number = -1;
  };
  SSO_TrajectorySample aboutPan[2];
  oneSample(aboutPan, 4, MOON, 618);
  sys.SetAimObject(SSO_ID(SCFT, 4), aboutPan);
  double none[3];
  EXPECT_FALSE(sys.GetHelVec2K(SSO_ID(SCFT, 4), 0, none));

  // A spacecraft about a catalogue asteroid without elements: the default asteroid orbit.
  SSO_TrajectorySample traj[2];
  oneSample(traj, 3, ASTR, 99);
  sys.SetAimObject(SSO_ID(SCFT, 3), traj);
  double out[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(SCFT, 3), 0, out));
  EXPECT_DOUBLE_EQ(sys.GetGravity(SSO_ID(ASTR, 99)), 2.0067522501017956e-18);
  EXPECT_GT(Vmod(out, 3), 1.0);
}

}  // namespace
