// COrbitane time and observer: when the time-dependent matrices are recomputed, the snapshot,
// the date matrix of observers off the Earth, and the four observer modes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "observer_record.h"
#include "orbitane.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");
constexpr double kAuKm = 149597870.66;

class TimeAndObserver : public testing::Test {
 protected:
  void SetUp() override {
    char path[] = "";
    ASSERT_TRUE(sys.InitSys(path));
    sys.UpdateSys(2455000, 0.25);
  }
  // Ecliptic of date of a fixed J2000 direction: reads the date and ecliptic matrices.
  static void Ecliptic(COrbitane& s, double* lon, double* lat) {
    double ra = 1.0, dec = 0.3;
    s.FromRAToEclAng(true, &ra, &dec, lon, lat);
  }
  COrbitane sys;
};

// The time-dependent matrices belong to the instant itself: half an hour later they have
// moved, and they are those of an engine that was never anywhere else. A move below 1e-8 day
// keeps them, but the instant itself moves (seen on an orbit computed at the instant).
TEST_F(TimeAndObserver, MatricesBelongToTheInstant) {
  double lon0, lat0, lon, lat;
  Ecliptic(sys, &lon0, &lat0);
  sys.UpdateSys(2455000, 0.25 + 30.0 / 1440.0);
  Ecliptic(sys, &lon, &lat);
  EXPECT_NE(lon, lon0);
  COrbitane fresh;
  char empty[1] = {0};
  fresh.InitSys(empty);
  OBSERVER o;
  fresh.SetObserver(&o);
  fresh.UpdateSys(2455000, 0.25 + 30.0 / 1440.0);
  double freshLon, freshLat;
  Ecliptic(fresh, &freshLon, &freshLat);
  EXPECT_EQ(lon, freshLon);
  EXPECT_EQ(lat, freshLat);

  SSO_UserAsteroid a;
  a.number = 5;
  a.elements.a = 2.5;
  a.elements.e = 0.1;
  a.elements.n = 0.01720209895 / std::pow(2.5, 1.5);
  a.elements.epochDay = 2455000;
  sys.SetAimObject(SSO_ID(SSO_Kind("uAST"), 5), &a);
  double p0[3], p1[3];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(SSO_Kind("uAST"), 5), 0, p0));
  sys.SetTime(2455000, 0.25 + 30.0 / 1440.0 + 5e-9);
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(SSO_Kind("uAST"), 5), 0, p1));
  EXPECT_NE(p0[0], p1[0]);
  Ecliptic(sys, &lon0, &lat0);
  EXPECT_EQ(lon0, lon);
}

TEST_F(TimeAndObserver, RestoredSnapshotCarriesItsMatrixInstant) {
  // Save at t0, move three days, restore, then move three days and ten minutes: the matrices
  // must be those of the new instant, as a fresh object computes them.
  sys.SaveT3Data();
  sys.UpdateSys(2455003, 0.25);
  sys.RestoreT3Data();
  sys.UpdateSys(2455003, 0.25 + 10.0 / 1440.0);
  COrbitane fresh;
  char path[] = "";
  fresh.InitSys(path);
  fresh.UpdateSys(2455003, 0.25 + 10.0 / 1440.0);
  double lon, lat, wantLon, wantLat;
  Ecliptic(sys, &lon, &lat);
  Ecliptic(fresh, &wantLon, &wantLat);
  EXPECT_EQ(lon, wantLon);
  EXPECT_EQ(lat, wantLat);
  for (int k = 0; k < 9; ++k) EXPECT_EQ(sys.GetMtrxEclipticOfDate()[k], fresh.GetMtrxEclipticOfDate()[k]);

  // SetT3 stores the instant and the observer: a light-time computation in between leaves
  // the observer state as it was.
  sys.SetT3(2455010, 0.5);
  double before[6], after[6], out[3];
  sys.GetObserverVec2K(before);
  ASSERT_TRUE(sys.GetRADecVis(SSO_ID(PLNT, 8), out, 0.0));
  sys.GetObserverVec2K(after);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(before[k], after[k]);
}

TEST_F(TimeAndObserver, DateMatrixOfObserversOffTheEarthHasNoNutationAndFollowsAtOnce) {
  // Geocentric: of date = nutation x precession; from the Moon's surface: precession only.
  // The change of body takes effect in SetObserver itself.
  double precession[9];
  Precession(2451545, 0.0, 2455000, 0.25, precession, nullptr, nullptr, nullptr);
  const struct {
    OBSERVER obs;
    bool nutation;
  } cases[] = {{Observer(1, PLNT, 3, 0, 0, 0), true},
               {Observer(2, MOON, 301, 0, 0.5, 0.2), false},
               {Observer(2, PLNT, 3, 0, 0.5, 0.2), true},
               {Observer(1, PLNT, 4, 0, 0, 0), false}};
  for (const auto& c : cases) {
    OBSERVER o = c.obs;
    sys.SetObserver(&o);
    double j2000[3], ofDate[3];
    ASSERT_TRUE(sys.GetRADec(SSO_ID(PLNT, 5), j2000, false));
    ASSERT_TRUE(sys.GetRADec(SSO_ID(PLNT, 5), ofDate, true));
    double v[3], w[3], want[3];
    sfp1(j2000, v);
    sfp1(ofDate, w);
    MV3prod(precession, v, want);
    double d[3] = {w[0] - want[0], w[1] - want[1], w[2] - want[2]};
    const double off = Vmod(d, 3) / Vmod(w, 3);
    if (c.nutation)
      EXPECT_GT(off, 1e-6) << o.bodyNumber;  // nutation is tens of microradians
    else
      EXPECT_LT(off, 1e-12) << o.bodyNumber;
  }
}

TEST_F(TimeAndObserver, SurfaceObserver) {
  // At the equator at height 0 the observer is one equatorial radius from the centre, moving
  // eastward with the Earth's rotation; the geodetic latitude of geocentric 45° is 45.1924°.
  OBSERVER o = Observer(2, PLNT, 3, 0.0, 0.3, 0.0);
  sys.SetObserver(&o);
  double toCentre[6];
  ASSERT_TRUE(sys.GetRefVec2K(SSO_ID(PLNT, 3), 1, toCentre));
  EXPECT_NEAR(Vmod(toCentre, 3) * kAuKm, 6378.14, 1e-6);
  const double speed = 2 * M_PI * 6378.14 / 0.9972695663;  // km/day
  EXPECT_NEAR(Vmod(toCentre + 3, 3) * kAuKm, speed, 1e-6 * speed);
  EXPECT_NEAR(SV3prod(toCentre, toCentre + 3), 0.0, 1e-18);

  OBSERVER mid = Observer(2, PLNT, 3, 1000.0 / 1000.0 / kAuKm, 0.3, M_PI / 4);  // 1 km up
  sys.SetObserver(&mid);
  EXPECT_NEAR(mid.geodeticLatitude * 180 / M_PI, 45.19243, 1e-5);
  // Geocentric 45° on the ellipsoid: ρ² = a²(1 - e²) / (1 - e² cos² φ), plus 1 km along the
  // normal (0.19° from the radius).
  const double f = 1 / 298.257, e2 = f * (2 - f);
  const double rho = 6378.14 * std::sqrt((1 - e2) / (1 - e2 * 0.5));
  ASSERT_TRUE(sys.GetRefVec2K(SSO_ID(PLNT, 3), 0, toCentre));
  EXPECT_NEAR(Vmod(toCentre, 3) * kAuKm, rho + 1.0, 1e-5);

  // A body that is not in the table has no surface: zero offset, and the trace line.
  OBSERVER none = Observer(2, MOON, 519, 0, 0, 0);
  testing::internal::CaptureStderr();
  sys.SetObserver(&none);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "object has no Surface\n");

  // A mode outside 0-3 changes nothing.
  sys.SetObserver(&o);
  double before[6], after[6];
  sys.GetObserverVec2K(before);
  OBSERVER bad = Observer(7, PLNT, 4, 1, 1, 1);
  sys.SetObserver(&bad);
  sys.GetObserverVec2K(after);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(before[k], after[k]);
}

TEST_F(TimeAndObserver, OrbitEquatorAndHeliocentricModes) {
  double earth[6];
  ASSERT_TRUE(sys.GetHelVec2K(SSO_ID(PLNT, 3), 1, earth));

  // Mode 0, direction (0, 0): from the body towards the Sun, 0.1 AU.
  OBSERVER orbit = Observer(0, PLNT, 3, 0.1, 0, 0);
  sys.SetObserver(&orbit);
  double sun[3];
  ASSERT_TRUE(sys.GetRefVec2K(SSO_ID(PLNT, 10), 0, sun));
  EXPECT_NEAR(Vmod(sun, 3), Vmod(earth, 3) - 0.1, 1e-12);

  // Mode 1 on the Earth: the offset points to (RA, Dec) of date = (lon, lat).
  OBSERVER equator = Observer(1, PLNT, 3, 0.01, 2.0, 0.4);
  sys.SetObserver(&equator);
  double centre[3], sph[3];
  ASSERT_TRUE(sys.GetRefVecCur(SSO_ID(PLNT, 3), 0, centre));
  for (double& x : centre) x = -x;
  psf1(centre, Vmod(centre, 3), sph);
  EXPECT_NEAR(sph[0], 0.01, 1e-12);
  EXPECT_NEAR(sph[1], 2.0, 1e-9);
  EXPECT_NEAR(sph[2], 0.4, 1e-9);

  // Mode 3: a heliocentric point of the ecliptic of date, at rest.
  OBSERVER helio = Observer(3, PLNT, 3, 2.0, 1.0, 0.1);
  sys.SetObserver(&helio);
  double state[6];
  sys.GetObserverVec2K(state);
  EXPECT_NEAR(Vmod(state, 3), 2.0, 1e-12);
  for (int k = 3; k < 6; ++k) EXPECT_EQ(state[k], 0.0);
  double lon = 1.0, lat = 0.1, ra, dec;
  sys.FromEclAngToRA(true, &lon, &lat, &ra, &dec);
  psf1(state, 2.0, sph);
  EXPECT_NEAR(sph[1], ra, 1e-12);
  EXPECT_NEAR(sph[2], dec, 1e-12);

  // Mode 0 on the Sun (no orbit): defined, finite.
  OBSERVER onSun = Observer(0, PLNT, 10, 0.5, 0.2, 0.1);
  sys.SetObserver(&onSun);
  sys.GetObserverVec2K(state);
  for (double x : state) EXPECT_TRUE(std::isfinite(x));
  EXPECT_NEAR(Vmod(state, 3), 0.5, 1e-12);
}

TEST_F(TimeAndObserver, HorizonRoundTripAndLocalMatrix) {
  OBSERVER o = Observer(2, PLNT, 3, 0, -1.2, 0.7);
  sys.SetObserver(&o);
  for (bool j2000 : {false, true}) {
    double ra = 4.1, dec = -0.2, az, alt, ra2, dec2;
    sys.FromRAToAzm(j2000, &ra, &dec, &az, &alt);
    sys.FromAzmToRA(j2000, &az, &alt, &ra2, &dec2);
    EXPECT_NEAR(ra2, ra, 1e-12);
    EXPECT_NEAR(dec2, dec, 1e-12);
  }
  double m[9], mt[9], product[9];
  sys.GetLocal2CelestialMtrx(m);
  Mtrans(m, mt, 3, 3);
  M3prod(m, mt, product);
  for (int k = 0; k < 9; ++k) EXPECT_NEAR(product[k], k % 4 == 0 ? 1.0 : 0.0, 1e-12);
}

}  // namespace
