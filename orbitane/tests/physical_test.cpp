// Magnitudes, phases and elongations, orbital motion, pole axes, body-equator frames and the
// degree texts of planetographic places.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "observer_record.h"
#include "orbitane.h"
#include "orbitane_internal.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");
const std::uint32_t UAST = SSO_Kind("uAST");
const std::uint32_t UCMT = SSO_Kind("uCMT");
constexpr double kDeg = M_PI / 180.0;
constexpr double kSunGM = 0.01720209895 * 0.01720209895;

void At(COrbitane& sys, double jd, OBSERVER obs) {
  const long day = static_cast<long>(std::floor(jd));
  sys.SetObserver(&obs);
  sys.UpdateSys(day, jd - static_cast<double>(day));
}

class Physical : public testing::Test {
 protected:
  void SetUp() override {
    char path[] = "";
    ASSERT_TRUE(sys.InitSys(path));
  }
  COrbitane sys;
};

// The Sun and the planets seen from the Earth's centre against python3-ephem within 0.3 mag
// (orbitane_refs/magnitude_reference.csv, from orbitane_refs/make_magnitude_reference.py):
// ephem rates the Sun at -26.8 at any distance, Saturn with its ring tilt seen from the Earth.
// Mercury and Venus are compared at phase angles of 20° to 120° only: ephem's phase laws for
// them (Mallama's fits) leave the older almanac laws used here by up to 1.4 mag near
// superior and inferior conjunction, where neither planet is observed.
TEST_F(Physical, MagnitudesAgreeWithEphem) {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/orbitane_refs/magnitude_reference.csv");
  std::string line;
  std::getline(in, line);
  int rows = 0;
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::string f;
    std::getline(s, f, ',');
    const int number = std::stoi(f);
    std::getline(s, f, ',');
    const double tt = std::stod(f);
    std::getline(s, f, ',');
    const double want = std::stod(f);
    At(sys, tt, Observer(1, PLNT, 3, 0, 0, 0));
    if (number == 1 || number == 2) {
      double h[3], g[3];
      sys.GetHelVec2K(SSO_ID(PLNT, number), 0, h);
      sys.GetRefVec2K(SSO_ID(PLNT, number), 0, g);
      const double i = std::acos(SV3prod(h, g) / (Vmod(h, 3) * Vmod(g, 3))) / kDeg;
      if (i < 20.0 || i > 120.0) continue;
    }
    float mag = 0;
    ASSERT_TRUE(sys.GetMagnitude(SSO_ID(PLNT, number), &mag));
    EXPECT_NEAR(mag, want, 0.3) << "body " << number << " at " << tt;
    ++rows;
  }
  EXPECT_GT(rows, 100);
}

// The Moon, the Galilean satellites and Titan seen from the Earth's centre, against magnitudes
// made from python3-ephem's geometry and the published photometric constants (V(1,0) and the
// linear phase coefficients of Io, Europa, Ganymede and Callisto, Titan's V(1,0), the Moon's
// phase law), in orbitane_refs/moon_magnitude_reference.csv from
// tools/magnitude_refs/make_moon_magnitudes.py. Within 0.01 mag: the two geometries differ by
// light time and by the satellite theories, a few 1e-4 AU at most (0.0014 mag seen); a wrong
// constant, a satellite rated with its planet's distances, a phase term on the wrong angle or
// in radians is 0.05 mag and more. Near full Moon (phase angle under 30°) ephem's own lunar
// law is also met within 0.2 mag; away from full it runs up to 2.6 mag brighter than the
// almanac law and is not compared there.
TEST_F(Physical, SatelliteAndMoonMagnitudesAgreeWithPublishedConstants) {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/orbitane_refs/moon_magnitude_reference.csv");
  ASSERT_TRUE(in);
  std::string line;
  std::getline(in, line);
  int rows = 0;
  while (std::getline(in, line)) {
    std::stringstream s(line);
    std::vector<std::string> f;
    for (std::string cell; std::getline(s, cell, ',');) f.push_back(cell);
    ASSERT_GE(f.size(), 6u) << line;
    const int number = std::stoi(f[0]);
    const double tt = std::stod(f[1]);
    const double phaseAngle = std::stod(f[4]);
    const double want = std::stod(f[5]);
    At(sys, tt, Observer(1, PLNT, 3, 0, 0, 0));
    float mag = 0;
    ASSERT_TRUE(sys.GetMagnitude(SSO_ID(MOON, number), &mag)) << number;
    EXPECT_NEAR(mag, want, 0.01) << "body " << number << " at TT JD " << tt;
    if (f.size() > 6 && !f[6].empty() && phaseAngle < 30.0) {
      EXPECT_NEAR(mag, std::stod(f[6]), 0.2) << "ephem's Moon at TT JD " << tt;
    }
    ++rows;
  }
  EXPECT_GT(rows, 0);
}

// A satellite's magnitude right after its apparent place (as a sky frame asks them: the
// satellite is then known only at the instant less its light time) is that of a fresh
// evaluation at the instant within 0.0005 mag, the bound of the shortcuts it may take. Every
// satellite of the table, at instants over 1900-2100; the inner satellites of Uranus and
// Neptune cover half an orbit and more in their light time.
TEST_F(Physical, SatelliteMagnitudesAfterTheApparentPlaceEqualFreshOnes) {
  std::vector<SSO_ID> bodies;
  sys.GetFullList(&bodies);
  COrbitane fresh;
  char path[] = "";
  ASSERT_TRUE(fresh.InitSys(path));
  std::uint64_t seed = 4242;
  int compared = 0;
  for (int k = 0; k < 12; ++k) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    const double jd = 2415020.5 + static_cast<double>(seed >> 11) / 9007199254740992.0 * 73049.0;
    At(sys, jd, Observer(2, PLNT, 3, 0.0, 0.3, 0.8));
    for (const SSO_ID& id : bodies) {
      if (id.kind != MOON || id.number == 301) continue;
      double place[3];
      float after = 0, cold = 0;
      if (!sys.GetRADecVis(id, place, 0.0) || !sys.GetMagnitude(id, &after)) continue;
      At(fresh, jd, Observer(2, PLNT, 3, 0.0, 0.3, 0.8));
      ASSERT_TRUE(fresh.GetMagnitude(id, &cold)) << id.number;
      EXPECT_NEAR(after, cold, 0.0005) << "body " << id.number << " at JD " << jd;
      ++compared;
    }
  }
  EXPECT_GT(compared, 500);
}

// The rules on chosen geometries: a user asteroid (H 10, G 0.15) on a circle of 2 AU at the
// J2000 equinox, observers at heliocentric points of the ecliptic. Expected values from the
// two-parameter system of Bowell et al. (1989), worked by hand: at opposition H + 5 log10(rΔ);
// at a phase angle of 26.565° (Δ = √5) 14.4527; beyond 120° no phase term.
TEST_F(Physical, AsteroidAndCometRules) {
  SSO_UserAsteroid a;
  a.number = 1;
  a.elements.a = 2.0;
  a.elements.n = std::sqrt(kSunGM / 8.0);
  a.elements.epochDay = 2451545;
  a.H = 10.0f;
  a.G = 0.15f;
  sys.SetAimObject(SSO_ID(UAST, 1), &a);
  SSO_UserComet c;
  c.number = 1;
  c.elements = a.elements;
  c.H = 6.0f;
  sys.SetAimObject(SSO_ID(UCMT, 1), &c);
  // Observer points given in the ecliptic of J2000 (x, y), turned into the ecliptic of date
  // through the engine's own frames so that the geometry is exact.
  const double eps = 84381.448 / 3600.0 * kDeg;
  const struct {
    double x, y;
    double asteroid, comet;
  } cases[] = {
      {1.0, 0.0, 11.505150, 6.0 + 5 * std::log10(2.0)},
      {0.0, 1.0, 14.452662, 6.0 + 5 * std::log10(2.0 * std::sqrt(5.0))},
      {2.1, 0.05, 6.747425, 6.0 + 5 * std::log10(2.0 * std::hypot(0.1, 0.05))},
  };
  for (const auto& k : cases) {
    At(sys, 2451545.0, Observer(1, PLNT, 3, 0, 0, 0));
    double ra = std::atan2(k.y * std::cos(eps), k.x), dec = std::asin(k.y * std::sin(eps) / std::hypot(k.x, k.y));
    double lon, lat;
    sys.FromRAToEclAng(true, &ra, &dec, &lon, &lat);
    At(sys, 2451545.0, Observer(3, PLNT, 3, std::hypot(k.x, k.y), lon, lat));
    float mag = 0;
    ASSERT_TRUE(sys.GetMagnitude(SSO_ID(UAST, 1), &mag));
    EXPECT_NEAR(mag, k.asteroid, 2e-4) << k.x;
    ASSERT_TRUE(sys.GetMagnitude(SSO_ID(UCMT, 1), &mag));
    EXPECT_NEAR(mag, k.comet, 2e-4);
  }
}

TEST_F(Physical, SunAndSaturnRules) {
  // The Sun from 1 AU: -26.74; from its own centre: no magnitude.
  At(sys, 2451545.0, Observer(3, PLNT, 3, 1.0, 0.3, 0.0));
  float mag = 0;
  ASSERT_TRUE(sys.GetMagnitude(SSO_ID(PLNT, 10), &mag));
  EXPECT_NEAR(mag, -26.74, 1e-5);
  At(sys, 2451545.0, Observer(3, PLNT, 3, 0.0, 0.0, 0.0));
  EXPECT_FALSE(sys.GetMagnitude(SSO_ID(PLNT, 10), &mag));
  EXPECT_EQ(mag, 20.0f);

  // Saturn seen from a point above its pole (the rings wide open, |sin B| = 1) and from a
  // point in its ring plane (edge-on): the difference is the full ring term, -2.60 + 1.25.
  At(sys, 2451545.0, Observer(1, PLNT, 3, 0, 0, 0));
  double axes[3], saturn[3];
  ASSERT_TRUE(sys.GetPolarAxes(SSO_ID(PLNT, 6), axes));
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(PLNT, 6), 0, saturn));
  const double pole[3] = {std::cos(axes[1]) * std::cos(axes[0]), std::cos(axes[1]) * std::sin(axes[0]),
                          std::sin(axes[1])};
  double sun[3] = {-saturn[0], -saturn[1], -saturn[2]}, inPlane[3];
  Vprod(pole, sun, inPlane);  // perpendicular to the pole and to the Sun: phase angle 90°
  Vnorm(inPlane, inPlane, 3, nullptr);
  float open = 0, edgeOn = 0;
  for (int which = 0; which < 2; ++which) {
    const double* dir = which == 0 ? pole : inPlane;
    double place[3] = {saturn[0] + 0.5 * dir[0], saturn[1] + 0.5 * dir[1], saturn[2] + 0.5 * dir[2]};
    // The same point as a heliocentric point of the ecliptic of date.
    double sph[3], lon, lat;
    psf1(place, Vmod(place, 3), sph);
    sys.FromRAToEclAng(true, &sph[1], &sph[2], &lon, &lat);
    At(sys, 2451545.0, Observer(3, PLNT, 3, sph[0], lon, lat));
    ASSERT_TRUE(sys.GetMagnitude(SSO_ID(PLNT, 6), which == 0 ? &open : &edgeOn));
    At(sys, 2451545.0, Observer(1, PLNT, 3, 0, 0, 0));
  }
  // Above the pole the phase angle is the angle between the pole and the Sun, in the ring
  // plane it is 90°: the phase term 0.044 i differs by that much.
  const double iOpen = std::acos(SV3prod(pole, sun) / Vmod(sun, 3)) / kDeg;
  EXPECT_NEAR(open - edgeOn, -2.60 + 1.25 + 0.044 * (iOpen - 90.0), 0.01);

  // A planet at exact opposition (phase angle 0) has a finite magnitude: L + its constant.
  At(sys, 2451545.0, Observer(1, PLNT, 3, 0, 0, 0));
  double mars[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(PLNT, 4), 0, mars));
  double sph[3], lon, lat;
  psf1(mars, Vmod(mars, 3), sph);
  sys.FromRAToEclAng(true, &sph[1], &sph[2], &lon, &lat);
  At(sys, 2451545.0, Observer(3, PLNT, 3, sph[0] - 0.5, lon, lat));
  ASSERT_TRUE(sys.GetMagnitude(SSO_ID(PLNT, 4), &mag));
  EXPECT_NEAR(mag, 5 * std::log10((sph[0]) * 0.5) - 1.52, 1e-3);
}

// Elongations of Venus at its greatest elongations of 2020 (46.1° east on March 24, 45.8° west
// on August 13; published by the almanacs), the observer put back afterwards, and the
// Moon's phase and age at the full moon of 2020 April 8, 2:35 UT (USNO).
TEST_F(Physical, PhaseElongationAndTheMoon) {
  const OBSERVER geocentre = Observer(1, PLNT, 3, 0, 0, 0);
  At(sys, 2458932.5 + 0.1, Observer(2, PLNT, 3, 0, 0.2, 0.8));
  double before[6], after[6];
  sys.GetObserverVec2K(before);
  double phase = -1, elongation = 0, moonDistance = -1, moonPhase = -1, moonAge = -1;
  sys.PhaseElongation(geocentre, SSO_ID(PLNT, 2), phase, elongation, moonDistance, moonPhase, moonAge);
  sys.GetObserverVec2K(after);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(before[k], after[k]);
  EXPECT_NEAR(elongation / kDeg, 46.1, 0.1);
  EXPECT_NEAR(phase, 0.5, 0.03);  // near dichotomy
  EXPECT_GE(moonDistance, 0.0);

  At(sys, 2459074.5 + 0.1, geocentre);
  sys.PhaseElongation(geocentre, SSO_ID(PLNT, 2), phase, elongation, moonDistance, moonPhase, moonAge);
  EXPECT_NEAR(elongation / kDeg, -45.8, 0.1);

  At(sys, 2458947.5 + (2 + 35.0 / 60) / 24 + 69.4 / 86400, geocentre);
  sys.PhaseElongation(geocentre, SSO_ID(MOON, 301), phase, elongation, moonDistance, moonPhase, moonAge);
  EXPECT_GT(moonPhase, 0.99);  // the Moon stood 5° off the ecliptic at that full moon
  EXPECT_GT(phase, 0.99);
  EXPECT_EQ(moonDistance, 0.0);
  EXPECT_GE(moonAge, 13.0);
  EXPECT_LE(moonAge, 16.0);
  EXPECT_EQ(moonAge, std::trunc(moonAge));
  EXPECT_NEAR(std::fabs(elongation) / kDeg, 180.0, 6.0);
}

TEST_F(Physical, MotionOfPlanetsMoonsAndTheSun) {
  At(sys, 2451545.0, Observer(1, PLNT, 3, 0, 0, 0));
  MotionDataSSO m;
  m.id = SSO_ID(PLNT, 3);
  sys.GetMotionInfoSSO(&m);
  EXPECT_NEAR(m.elements.a, 1.0, 1e-3);  // the Earth itself, swung by the Moon
  EXPECT_NEAR(m.elements.e, 0.0167, 1e-3);
  EXPECT_LT(m.elements.i, 1e-4);
  EXPECT_EQ(m.synodicPeriod, -1.0);
  EXPECT_DOUBLE_EQ(m.orbitalPeriod, 365.242191);

  m.id = SSO_ID(PLNT, 4);
  sys.GetMotionInfoSSO(&m);
  EXPECT_NEAR(m.synodicPeriod, 779.94, 0.01);
  EXPECT_NEAR(m.elements.i / kDeg, 1.85, 0.01);

  m.id = SSO_ID(PLNT, 10);  // the Sun: its period equals the Earth's; no elements, no NaN
  sys.GetMotionInfoSSO(&m);
  EXPECT_EQ(m.synodicPeriod, -1.0);
  EXPECT_EQ(m.elements.a, 0.0);
  EXPECT_TRUE(std::isfinite(m.elements.e));

  m.id = SSO_ID(MOON, 301);
  sys.GetMotionInfoSSO(&m);
  EXPECT_EQ(m.synodicPeriod, 29.530589);
  EXPECT_NEAR(m.elements.a * 149597870.66, 384400, 8000);

  // Io about Jupiter's equator (inclination 0.04°), Triton retrograde (157° to Neptune's
  // equator): the planets' equator frames at work.
  m.id = SSO_ID(MOON, 501);
  sys.GetMotionInfoSSO(&m);
  EXPECT_LT(m.elements.i / kDeg, 0.5);
  EXPECT_NEAR(m.elements.a * 149597870.66, 421700, 2000);
  EXPECT_NEAR(m.synodicPeriod, 1.0 / (1.0 / 1.7691378 - 1.0 / 4330.595764), 1e-9);
  m.id = SSO_ID(MOON, 801);
  sys.GetMotionInfoSSO(&m);
  EXPECT_NEAR(m.elements.i / kDeg, 157.3, 1.5);
}

// The orbital-plane angle from Standish's elements reproduces Uranus's tabulated 185.8°.
TEST(BodyFrames, OrbitalPlaneAngleOfUranus) {
  double eq2ecl[9];
  orbitane::RotationX(84381.448 / 3600.0 * kDeg, eq2ecl);
  const double lambda = orbitane::OrbitalPlaneAngle(7, 2451545, 0.0, 257.311 * kDeg, -15.175 * kDeg, eq2ecl);
  EXPECT_NEAR(lambda, 3.2428217502053687, 0.1 * kDeg);
  // No values for other satellites.
  EXPECT_EQ(orbitane::OrbitalPlaneAngle(502, 2451545, 0.0, 1.0, 1.0, eq2ecl), 0.0);
}

TEST_F(Physical, PoleAxesAndEquatorMatrices) {
  At(sys, 2451545.0, Observer(1, PLNT, 3, 0, 0, 0));
  double axes[3];
  ASSERT_TRUE(sys.GetPolarAxes(SSO_ID(PLNT, 3), axes));
  EXPECT_NEAR(axes[1], M_PI / 2, 1e-12);
  EXPECT_NEAR(axes[2], 190.16 * kDeg, 1e-9);
  // The body-equator matrix is a rotation whose third row is the pole.
  double eq[9], rot[9];
  ASSERT_TRUE(sys.GetPolarAxes(SSO_ID(PLNT, 5), axes));
  ASSERT_TRUE(sys.GetMtrxEq2K_PlEq(SSO_ID(PLNT, 5), 2451545, 0.0, eq, rot));
  EXPECT_NEAR(eq[6], std::cos(axes[1]) * std::cos(axes[0]), 1e-12);
  EXPECT_NEAR(eq[8], std::sin(axes[1]), 1e-12);
  EXPECT_FALSE(sys.GetMtrxEq2K_PlEq(SSO_ID(MOON, 519), 2451545, 0.0, eq, rot));
  double pl[9];
  ASSERT_TRUE(sys.GetMtrxPl_Eq(SSO_ID(PLNT, 5), pl));
  double t[9], id[9];
  Mtrans(pl, t, 3, 3);
  M3prod(pl, t, id);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(id[k], k % 4 == 0 ? 1.0 : 0.0, 1e-12);
}

TEST(LonLatTexts, LettersFollowEachBodysConvention) {
  const struct {
    SSO_ID id;
    double lon;
    char lonSign;
    int lonDegrees;
  } cases[] = {
      {SSO_ID(PLNT, 4), 1.0, 'W', 302},    // west longitudes: -lon in [0°, 360°)
      {SSO_ID(MOON, 501), 1.0, 'W', 302},
      {SSO_ID(PLNT, 2), 1.0, 'E', 57},
      {SSO_ID(MOON, 801), 1.0, 'E', 57},   // Triton counts eastward
      {SSO_ID(MOON, 802), 1.0, 'W', 302},
      {SSO_ID(PLNT, 3), -0.5, 'W', 28},    // signed on the Earth
      {SSO_ID(MOON, 301), 0.5, 'E', 28},
      {SSO_ID(SSO_Kind("astr"), 4), -1.0, '+', 302},  // other kinds: a plain angle
  };
  for (const auto& c : cases) {
    GMS lon{}, lat{};
    LonLatForObjects(c.id, c.lon, -0.2, &lon, &lat);
    EXPECT_EQ(lon.sign, c.lonSign) << c.id.number;
    EXPECT_EQ(lon.degrees, c.lonDegrees) << c.id.number;
    EXPECT_EQ(lat.degrees, 11);
  }
  GMS lon{}, lat{};
  lon.sign = '?';
  LonLatForObjects(SSO_ID(PLNT, 10), 1.0, 0.2, &lon, &lat);
  EXPECT_EQ(lon.sign, '?');  // the Sun leaves the longitude alone
  EXPECT_EQ(lat.sign, 'N');
  LonLatForObjects(SSO_ID(PLNT, 4), 1.0, -0.2, &lon, &lat);
  EXPECT_EQ(lat.sign, 'S');
}

}  // namespace
