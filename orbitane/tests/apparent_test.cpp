// Apparent places, horizon coordinates and frame conversions of COrbitane, checked against
// ERFA (the SOFA routines eraAb, eraLdsun, eraPmpx, eraPnm80 applied to this library's own
// geometric vectors) and end to end against astropy and python3-ephem
// (orbitane_refs/apparent_reference.csv, made by orbitane_refs/make_apparent_reference.py).
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orbitane.h"
#include "orbitane_internal.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");
constexpr double kArcsec = M_PI / (180.0 * 3600.0);
constexpr double kAuKm = 149597870.66;
constexpr double kEarthFlattening = 1.0 / 298.257;

// Angle between two directions given as (RA, Dec), radians.
double Separation(double ra1, double dec1, double ra2, double dec2) {
  const double a[3] = {std::cos(dec1) * std::cos(ra1), std::cos(dec1) * std::sin(ra1), std::sin(dec1)};
  const double b[3] = {std::cos(dec2) * std::cos(ra2), std::cos(dec2) * std::sin(ra2), std::sin(dec2)};
  double c[3];
  Vprod(a, b, c);
  return std::atan2(Vmod(c, 3), SV3prod(a, b));
}

void Split(double jd, long* day, double* fraction) {
  *day = static_cast<long>(std::floor(jd));
  *fraction = jd - static_cast<double>(*day);
}

// The dynamical time at which this library's Earth has turned to the UT1 instant ut1.
double TTForUT1(double ut1) {
  double tt = ut1;
  for (int k = 0; k < 3; ++k) {
    long day;
    double fraction;
    Split(tt, &day, &fraction);
    tt = ut1 + ET_UT::Get(day, fraction) / 86400.0;
  }
  return tt;
}

// An observer at a place of the Earth given by geodetic latitude (degrees) and height (m);
// the engine takes the geocentric latitude of the foot point.
OBSERVER Place(double lonDeg, double latDeg, double heightM) {
  OBSERVER o;
  o.mode = 2;
  o.bodyKind = PLNT;
  o.bodyNumber = 3;
  o.longitude = lonDeg * M_PI / 180.0;
  o.latitude = std::atan((1 - kEarthFlattening) * (1 - kEarthFlattening) * std::tan(latDeg * M_PI / 180.0));
  o.r = heightM / 1000.0 / kAuKm;
  return o;
}

OBSERVER Geocentre() {
  OBSERVER o;
  o.mode = 1;
  o.bodyKind = PLNT;
  o.bodyNumber = 3;
  return o;
}

struct RefRow {
  std::string kind, body;
  double tt, ut1, lon, lat, height, a, b, c, d;
};

std::vector<RefRow> ReadReference() {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/orbitane_refs/apparent_reference.csv");
  std::vector<RefRow> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream s(line);
    RefRow r;
    std::string f;
    std::getline(s, r.kind, ',');
    std::getline(s, r.body, ',');
    double* fields[] = {&r.tt, &r.ut1, &r.lon, &r.lat, &r.height, &r.a, &r.b, &r.c, &r.d};
    for (double* x : fields) {
      std::getline(s, f, ',');
      *x = std::stod(f);
    }
    rows.push_back(r);
  }
  return rows;
}

SSO_ID BodyOf(const std::string& name) {
  if (name == "sun") return SSO_ID(PLNT, 10);
  if (name == "moon") return SSO_ID(MOON, 301);
  return SSO_ID(PLNT, std::stoi(name.substr(1)));
}

class Apparent : public testing::Test {
 protected:
  void SetUp() override {
    char path[] = "";
    ASSERT_TRUE(sys.InitSys(path));
  }
  void At(double tt, OBSERVER obs) {
    long day;
    double fraction;
    Split(tt, &day, &fraction);
    sys.SetObserver(&obs);
    sys.UpdateSys(day, fraction);
  }
  COrbitane sys;
};

// End to end, geocentric: the Sun within 2" of astropy (ERFA epv00; the difference is the
// short nutation series of Ephemix, 0.8", and IAU 1976 against IAU 2006 precession, up to
// 0.3" a century from J2000); the planets within 2" of python3-ephem (VSOP87 truncated here,
// full there: below 0.1"; the same nutation and precession differences); the Moon within 15"
// of astropy's moon98 (Meeus' abridged ELP, a few arcseconds, against the truncated
// ELP 2000-82B here).
TEST_F(Apparent, GeocentricPlacesAgreeWithAstropyAndEphem) {
  int checked = 0;
  for (const RefRow& r : ReadReference()) {
    if (r.kind != "geo") continue;
    SCOPED_TRACE(r.body + " at TT " + std::to_string(r.tt));
    At(r.tt, Geocentre());
    double out[3];
    ASSERT_TRUE(sys.GetRADecVis(BodyOf(r.body), out, 0.0));
    const double tolerance = (r.body == "moon" ? 15.0 : 2.0) * kArcsec;
    EXPECT_LT(Separation(out[1], out[2], r.a, r.b), tolerance)
        << "got " << out[1] << " " << out[2] << " want " << r.a << " " << r.b;
    ++checked;
  }
  EXPECT_GT(checked, 0) << "reference table missing";
}

// Satellites of Jupiter and Saturn seen from the Earth's centre: their offset from their
// planet against python3-ephem's satellite theories, within 1.5" (ephem's own accuracy for these
// moons: about 1" for Callisto, less for the others). The offset (up to 10' for Callisto) carries the satellite's own light
// time (Io moves 10" in Jupiter's light time).
TEST_F(Apparent, SatelliteOffsetsAgreeWithEphem) {
  for (const RefRow& r : ReadReference()) {
    if (r.kind != "sat") continue;
    const int number = std::stoi(r.body.substr(1));
    SCOPED_TRACE(std::to_string(number) + " at TT " + std::to_string(r.tt));
    At(r.tt, Geocentre());
    double moon[3], planet[3];
    ASSERT_TRUE(sys.GetRADecVis(SSO_ID(MOON, number), moon, 0.0));
    ASSERT_TRUE(sys.GetRADecVis(SSO_ID(PLNT, number / 100), planet, 0.0));
    const double dx = (moon[1] - planet[1]) * std::cos(planet[2]), dy = moon[2] - planet[2];
    const double wx = r.a, wy = r.b;
    EXPECT_LT(std::hypot(dx - wx, dy - wy), 1.5 * kArcsec) << dx / kArcsec << " " << dy / kArcsec << " want "
                                                        << wx / kArcsec << " " << wy / kArcsec;
  }
}

// A mode-2 observer at a place on the Earth sees the topocentric Moon of astropy within 15"
// (moon98 as above; the parallax itself is up to 1°).
TEST_F(Apparent, TopocentricMoonAgreesWithAstropy) {
  for (const RefRow& r : ReadReference()) {
    if (r.kind != "topo") continue;
    SCOPED_TRACE("place " + std::to_string(r.lon) + " " + std::to_string(r.lat) + " UT1 " + std::to_string(r.ut1));
    At(TTForUT1(r.ut1), Place(r.lon, r.lat, r.height));
    double out[3];
    ASSERT_TRUE(sys.GetRADecVis(SSO_ID(MOON, 301), out, 0.0));
    EXPECT_LT(Separation(out[1], out[2], r.a, r.b), 15.0 * kArcsec);
  }
}

// Horizon coordinates of directions of date against astropy AltAz without refraction, within
// 1" (astropy adds the diurnal aberration, at most 0.32", and polar motion, about 0.3").
TEST_F(Apparent, HorizonCoordinatesAgreeWithAstropyAltAz) {
  for (const RefRow& r : ReadReference()) {
    if (r.kind != "altaz") continue;
    SCOPED_TRACE("UT1 " + std::to_string(r.ut1));
    At(TTForUT1(r.ut1), Place(r.lon, r.lat, r.height));
    double ra = r.a, dec = r.b, az = 0, alt = 0;
    sys.FromRAToAzm(false, &ra, &dec, &az, &alt);
    EXPECT_LT(Separation(az, alt, r.c, r.d), 1.0 * kArcsec) << az << " " << alt << " want " << r.c << " " << r.d;
    // And back.
    double ra2 = 0, dec2 = 0;
    sys.FromAzmToRA(false, &az, &alt, &ra2, &dec2);
    EXPECT_LT(Separation(ra2, dec2, r.a, r.b), 1e-9);
  }
}

// A direction fixed to the Earth, converted from the surface frame into the true ecliptic of
// date (within 1.5": the short nutation series) and into galactic coordinates (within 1.5":
// the same, plus the galactic centre of this library, -28°56'01", against astropy's
// -28°56'10" made perpendicular to the pole).
TEST_F(Apparent, SurfaceDirectionsInEclipticAndGalacticFrames) {
  for (const RefRow& r : ReadReference()) {
    if (r.kind != "frame") continue;
    SCOPED_TRACE("UT1 " + std::to_string(r.ut1));
    At(TTForUT1(r.ut1), Place(0, 0, 0));
    const OBSERVER place = Place(r.lon, r.lat, r.height);
    SphCoor c;
    c.r = place.r;
    c.lon = place.longitude;
    c.lat = place.latitude;
    c.frame = 2;
    SphCoor g = c;
    sys.TransferLocationCoor(&c, 3);
    EXPECT_EQ(c.frame, 3);
    EXPECT_LT(Separation(c.lon, c.lat, r.a, r.b), 1.5 * kArcsec);
    sys.TransferLocationCoor(&g, 5);
    EXPECT_EQ(g.frame, 5);
    EXPECT_LT(Separation(g.lon, g.lat, r.c, r.d), 1.5 * kArcsec);
    // Galactic back to the ecliptic of date, and to the surface frame (only the byte changes).
    sys.TransferLocationCoor(&g, 3);
    EXPECT_LT(Separation(g.lon, g.lat, c.lon, c.lat), 1e-9);
    SphCoor s = g;
    sys.TransferLocationCoor(&s, 2);
    EXPECT_EQ(s.frame, 2);
    EXPECT_EQ(s.lon, g.lon);
    SphCoor bad = g;
    bad.frame = 4;  // no such frame: left alone
    sys.TransferLocationCoor(&bad, 3);
    EXPECT_EQ(bad.frame, 4);
  }
}

// The light-time loop and the aberration, against ERFA fed with this library's own vectors:
// the target at the retarded instant minus the observer now, aberrated by eraAb with the
// observer's velocity; compared in the axes of J2000 (our date matrix taken out) within
// 0.05", and of date against eraPnm80 within 1" (Ephemix's short nutation series).
TEST_F(Apparent, LightTimeAndAberrationAgreeWithErfa) {
  const struct {
    SSO_ID id;
    double tt;
    OBSERVER obs;
  } cases[] = {
      {SSO_ID(PLNT, 4), 2451545.3, Geocentre()},
      {SSO_ID(PLNT, 8), 2460000.7, Place(-70.4, -24.6, 2635)},
      {SSO_ID(PLNT, 10), 2433000.1, Place(10, 50, 0)},
      {SSO_ID(MOON, 301), 2456789.2, Place(151.2, -33.86, 20)},
      {SSO_ID(MOON, 606), 2458000.9, Geocentre()},
      {SSO_ID(PLNT, 2), 2420000.4, Geocentre()},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.id.number);
    At(k.tt, k.obs);
    double observer[6];
    sys.GetObserverVec2K(observer);
    double out[3];
    ASSERT_TRUE(sys.GetRADecVis(k.id, out, 0.0));

    // Astrometric vector: iterate the light time with the target alone moved back.
    COrbitane other;
    char path[] = "";
    other.InitSys(path);
    double tau = 0.0, p[3] = {};
    for (int pass = 0; pass < 10; ++pass) {
      long day;
      double fraction;
      Split(k.tt - tau, &day, &fraction);
      other.UpdateSys(day, fraction);
      double target[3];
      ASSERT_TRUE(other.GetHelVec2K(k.id, 0, target));
      for (int j = 0; j < 3; ++j) p[j] = target[j] - observer[j];
      tau = Vmod(p, 3) * 0.005775518329892718;
    }
    EXPECT_NEAR(out[0], Vmod(p, 3), 1e-7);  // the loop stops within 2e-6 day
    double pnat[3], ppr[3], dist;
    eraPn(p, &dist, pnat);
    double v[3];
    for (int j = 0; j < 3; ++j) v[j] = observer[3 + j] * 0.0057755;  // AU/day in units of c
    eraAb(pnat, v, 1.0, std::sqrt(1.0 - eraPdp(v, v)), ppr);

    // Our place back in the axes of J2000.
    double lon, lat, ra2000, dec2000;
    sys.FromRAToEclAng(false, &out[1], &out[2], &lon, &lat);
    sys.FromEclAngToRA(true, &lon, &lat, &ra2000, &dec2000);
    double wantRA, wantDec;
    eraC2s(ppr, &wantRA, &wantDec);
    EXPECT_LT(Separation(ra2000, dec2000, wantRA, wantDec), 0.05 * kArcsec);

    double pn[3][3], ofDate[3];
    eraPnm80(static_cast<double>(static_cast<long>(k.tt)), k.tt - std::floor(k.tt), pn);
    eraRxp(pn, ppr, ofDate);
    eraC2s(ofDate, &wantRA, &wantDec);
    EXPECT_LT(Separation(out[1], out[2], wantRA, wantDec), 1.0 * kArcsec);
  }
}

// The star place: space motion and parallax (eraPmpx), light deflection by the Sun (eraLdsun)
// and aberration (eraAb) on the same observer state, within 0.05" in the axes of J2000.
TEST_F(Apparent, StarPlaceAgreesWithErfa) {
  StarObject stars[3];
  // Barnard's star (fast proper motion, large parallax), Sirius, and a star 0.3° from the Sun
  // on 2024 April 8 (strong deflection).
  stars[0].ra = 4.702618;
  stars[0].dec = 0.08285;
  stars[0].pmRA = -798.58e-3 / 3600.0 * M_PI / 180.0 / std::cos(0.08285) * 100.0;
  stars[0].pmDec = 10328.12e-3 / 3600.0 * M_PI / 180.0 * 100.0;
  stars[0].parallax = 0.54831 * kArcsec;
  stars[0].radialVelocity = -110.6;
  stars[1].ra = 1.767791;
  stars[1].dec = -0.291751;
  stars[1].parallax = 0.37921 * kArcsec;
  stars[1].radialVelocity = -5.5;
  const double tts[3] = {2460409.2, 2455000.5, 2460409.2};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    At(tts[k], Place(-100, 30, 0));
    if (k == 2) {  // a direction 0.3° from the geometric Sun
      double sun[3], sph[3];
      sys.GetRefVec2K(SSO_ID(PLNT, 10), 0, sun);
      psf1(sun, 1.0, sph);
      stars[2].ra = sph[1] + 0.3 * M_PI / 180.0;
      stars[2].dec = sph[2];
    }
    double observer[6];
    sys.GetObserverVec2K(observer);
    double out[3], vec[3];
    ASSERT_TRUE(sys.GetRADecVisStar(&stars[k], out, vec));
    EXPECT_NEAR(Vmod(vec, 3), 1.0, 1e-12);

    const StarObject& s = stars[k];
    const double years = (tts[k] - 2451545.0) / 365.25;
    double pco[3], pnat[3], ppr[3];
    // eraPmpx: proper motion in radians per year, parallax in arcseconds, velocity km/s.
    eraPmpx(s.ra, s.dec, s.pmRA / 100.0, s.pmDec / 100.0, s.parallax / kArcsec, s.radialVelocity, years, observer,
            pco);
    double e[3], em;
    eraPn(observer, &em, e);
    eraLdsun(pco, e, em, pnat);
    double v[3];
    for (int j = 0; j < 3; ++j) v[j] = observer[3 + j] * 0.0057755;
    eraAb(pnat, v, em, std::sqrt(1.0 - eraPdp(v, v)), ppr);
    double lon, lat, ra2000, dec2000, wantRA, wantDec;
    sys.FromRAToEclAng(false, &out[1], &out[2], &lon, &lat);
    sys.FromEclAngToRA(true, &lon, &lat, &ra2000, &dec2000);
    eraC2s(ppr, &wantRA, &wantDec);
    EXPECT_LT(Separation(ra2000, dec2000, wantRA, wantDec), 0.05 * kArcsec);
  }
}

// A star-like aim object: its catalogue place for J2000, and of date the place precessed and
// nutated (eraPnm80; 1" for Ephemix's short nutation series); only the aim object answers.
TEST_F(Apparent, StarLikeAimObject) {
  At(2460000.5, Geocentre());
  SSO_StarLike star;
  star.number = 77;
  star.ra = 1.2;
  star.dec = 0.4;
  star.distance = 999999.0;
  star.magnitude = 3.5f;
  const SSO_ID id(SSO_Kind("star"), 77);
  sys.SetAimObject(id, &star);
  double out[3];
  ASSERT_TRUE(sys.GetRADec(id, out, false));
  EXPECT_EQ(out[0], 1.0);
  EXPECT_EQ(out[1], 1.2);
  EXPECT_EQ(out[2], 0.4);
  ASSERT_TRUE(sys.GetRADecVis(id, out, 0.0));  // of date
  EXPECT_EQ(out[0], 999999.0);
  double pn[3][3], p[3], ofDate[3], ra, dec;
  eraS2c(1.2, 0.4, p);
  eraPnm80(2460000.5, 0.0, pn);
  eraRxp(pn, p, ofDate);
  eraC2s(ofDate, &ra, &dec);
  EXPECT_LT(Separation(out[1], out[2], ra, dec), 1.0 * kArcsec);
  float mag = 0;
  ASSERT_TRUE(sys.GetMagnitude(id, &mag));
  EXPECT_EQ(mag, 3.5f);
  EXPECT_FALSE(sys.GetRADec(SSO_ID(SSO_Kind("star"), 78), out, true));
  EXPECT_FALSE(sys.GetRADec(SSO_ID(SSO_Kind("gala"), 77), out, true));
}

// A star exactly behind the Sun has a defined place (no division by zero).
TEST_F(Apparent, StarBehindTheSunIsFinite) {
  At(2451545.0, Geocentre());
  double observer[6];
  sys.GetObserverVec2K(observer);
  StarObject s;
  double toSun[3] = {-observer[0], -observer[1], -observer[2]}, sph[3];
  psf1(toSun, 1.0, sph);
  s.ra = sph[1];
  s.dec = sph[2];
  double out[3], vec[3];
  ASSERT_TRUE(sys.GetRADecVisStar(&s, out, vec));
  EXPECT_TRUE(std::isfinite(out[1]) && std::isfinite(out[2]));
}

TEST_F(Apparent, GeometricPlacesAndEdgeCases) {
  At(2451545.0, Geocentre());
  double j2000[3], ofDate[3];
  ASSERT_TRUE(sys.GetRADec(SSO_ID(PLNT, 5), j2000, false));
  ASSERT_TRUE(sys.GetRADec(SSO_ID(PLNT, 5), ofDate, true));
  EXPECT_NEAR(j2000[0], ofDate[0], 1e-12);
  EXPECT_FALSE(sys.GetRADec(SSO_ID(PLNT, 12), j2000, false));
  EXPECT_FALSE(sys.GetRADecVis(SSO_ID(SSO_Kind("uAST"), 4), j2000, 0.0));

  // A given light time skips the geometric guess; the distance is the light-time distance.
  double a[3], b[3];
  ASSERT_TRUE(sys.GetRADecVis(SSO_ID(PLNT, 7), a, 0.0));
  ASSERT_TRUE(sys.GetRADecVis(SSO_ID(PLNT, 7), b, a[0] * 0.005775518329892718));
  EXPECT_NEAR(a[0], b[0], 1e-9);
  EXPECT_LT(Separation(a[1], a[2], b[1], b[2]), 1e-9);

  // psf1: the zero vector, and vectors on the z axis.
  double zero[3] = {0, 0, 0}, up[3] = {0, 0, 2}, down[3] = {0, 0, -1}, s[3];
  psf1(zero, 0.0, s);
  EXPECT_EQ(s[0], 0.0);
  EXPECT_EQ(s[1], 0.0);
  EXPECT_EQ(s[2], 0.0);
  psf1(up, 2.0, s);
  EXPECT_DOUBLE_EQ(s[2], M_PI / 2);
  psf1(down, 1.0, s);
  EXPECT_DOUBLE_EQ(s[2], -M_PI / 2);
  double west[3] = {0, -1, 0};
  psf1(west, 1.0, s);
  EXPECT_NEAR(s[1], 1.5 * M_PI, 1e-12);
  // Null pointers: no answer written anywhere, and a missing vector is the zero vector.
  psf1(west, 1.0, nullptr);
  psf1(nullptr, 3.0, s);
  EXPECT_EQ(s[0], 3.0);
  EXPECT_EQ(s[1], 0.0);
  EXPECT_EQ(s[2], 0.0);
}

// The library's own arc tangent of two arguments against the C library's: within one unit in
// the last place over every quadrant and ratios from 2^-40 to 2^40 (each of the polynomial's
// five ranges), and the C library's own answers for zeros, infinities and NaN.
TEST(Atan2, AgreesWithTheLibraryWithinAUnitInTheLastPlace) {
  std::uint64_t seed = 17;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed;
  };
  for (int i = 0; i < 2000000; ++i) {
    const std::uint64_t a = next(), b = next();
    const double y = std::ldexp(static_cast<double>(a >> 11) / 9007199254740992.0 - 0.5, static_cast<int>(a % 41) - 20);
    const double x = std::ldexp(static_cast<double>(b >> 11) / 9007199254740992.0 - 0.5, static_cast<int>(b % 41) - 20);
    const double want = std::atan2(y, x);
    const double ulp = std::nextafter(std::fabs(want), 10.0) - std::fabs(want);
    ASSERT_LE(std::fabs(orbitane::Atan2(y, x) - want), ulp) << "y " << y << " x " << x;
  }
  const double inf = INFINITY, nan = NAN;
  const double specials[][2] = {{0.0, 1.0},  {-0.0, 1.0}, {0.0, -1.0}, {-0.0, -1.0}, {1.0, 0.0},   {-1.0, -0.0},
                                {inf, 1.0},  {1.0, inf},  {-1.0, -inf}, {inf, -inf}, {nan, 1.0},   {1.0, nan},
                                {1e-300, 1.0}, {1.0, 1e-300}, {3.0, 3.0}, {-2.0, -2.0}, {1e300, 1e300}};
  for (const auto& c : specials) {
    const double got = orbitane::Atan2(c[0], c[1]), want = std::atan2(c[0], c[1]);
    if (std::isnan(want)) {
      EXPECT_TRUE(std::isnan(got)) << c[0] << " " << c[1];
    } else {
      EXPECT_NEAR(got, want, 4.5e-16) << c[0] << " " << c[1];
      EXPECT_EQ(std::signbit(got), std::signbit(want)) << c[0] << " " << c[1];
    }
  }
}

}  // namespace
