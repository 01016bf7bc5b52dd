// Tests of the eclipse geometry: PossibilityOfEclipse, BessEl and FundamentalCoor.
//
// References:
//  * eclipses_reference.txt (eclipses_reference.py): the syzygies near the lunar nodes from
//    1600 to 2400, as the least Moon-Sun (or Moon-anti-Sun) angle of ERFA's Moon98 and
//    Epv00 positions;
//  * the published circumstances of the eclipses of 1999 August 11 (solar) and 2000 January
//    21 (lunar), NASA eclipse catalogues (F. Espenak);
//  * Besselian elements built here by the textbook construction in spherical coordinates
//    (Explanatory Supplement to the Astronomical Almanac, solar eclipses) from ERFA's
//    apparent Sun and Moon, with ERFA's Greenwich apparent sidereal time and the library's
//    own ET - UT;
//  * the Besselian elements of the Five Millennium Canon of Solar Eclipses (Espenak and
//    Meeus, NASA/TP-2006-214141), read from the shared data folder. "Eclipse Predictions by
//    Fred Espenak, NASA's GSFC".
#include <erfa.h>
#include <erfam.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "ephemix.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMinute = 1.0 / 1440.0;    // day
constexpr double kAuKm = 149597870.66;      // km per AU, as the library takes it
constexpr double kEarthRadius = 6378.137;   // km, equatorial
constexpr double kSunRadius = 696000.0;     // km
constexpr double kMoonRadius = 1737.4;      // km
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- PossibilityOfEclipse -------------------------------------------------------------

struct Syzygy {
  int kind;       // 0 new moon, 1 full moon
  double jd;      // TT
  double angle;   // least angle, degrees
};

const std::vector<Syzygy>& Syzygies() {
  static const std::vector<Syzygy> rows = [] {
    std::vector<Syzygy> v;
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/eclipses_reference.txt");
    Syzygy s;
    while (in >> s.kind >> s.jd >> s.angle) v.push_back(s);
    return v;
  }();
  return rows;
}

// The reference syzygy of the kind nearest to jd (rows are sorted by time).
const Syzygy* Nearest(int kind, double jd) {
  const auto& rows = Syzygies();
  auto it = std::lower_bound(rows.begin(), rows.end(), jd, [](const Syzygy& s, double t) { return s.jd < t; });
  const Syzygy* best = nullptr;
  for (auto p = it - std::min<long>(4, it - rows.begin()); p != rows.end() && p < it + 4; ++p)
    if (p->kind == kind && (best == nullptr || std::fabs(p->jd - jd) < std::fabs(best->jd - jd))) best = &*p;
  return best;
}

// The method's time of greatest eclipse against the ERFA syzygy: 8 minutes. Its seven
// periodic terms are the leading ones of Meeus's eclipse method; the terms it leaves out
// (0.0023 sin(M' - 2F), 0.0012 sin(M' + 2F) and smaller, in days) add up to about 8
// minutes, and over 1600-2400 the largest difference found is 7.4 minutes (one syzygy in
// twenty beyond 5). ERFA's Moon98 adds well under a minute.
constexpr double kSyzygyTolerance = 8 * kMinute;
// Below this least angle the Moon is within |sin F| <= 0.36 of a node in every lunation
// (0.36 x 5.1 degrees of lunar inclination is 1.85 degrees; the margin covers the
// difference between the least angle and the latitude).
constexpr double kCertainlyNearNode = 1.5;

struct Outcome {
  bool ok;
  long day;
  double fraction;
  double u, gamma, radius;
  double jd() const { return double(day) + fraction; }
  bool nearNode() const { return !std::isnan(gamma); }
};

Outcome Possibility(short kind, long day, double fraction) {
  Outcome o{false, day, fraction, kNaN, kNaN, kNaN};
  o.ok = PossibilityOfEclipse(kind, &o.day, &o.fraction, o.u, o.gamma, o.radius);
  return o;
}

TEST(PossibilityOfEclipse, ReferenceTableIsComplete) {
  // 800 years of syzygies below 2.5 degrees: about a quarter of all 19,800.
  EXPECT_GT(Syzygies().size(), 6000u);
}

TEST(PossibilityOfEclipse, FromOneDayBeforeFindsThatSyzygy) {
  double worst = 0;
  for (const Syzygy& s : Syzygies()) {
    const double from = s.jd - 1.0;
    const long day = long(std::floor(from));
    const Outcome o = Possibility(short(s.kind), day, from - double(day));
    SCOPED_TRACE(testing::Message() << "kind " << s.kind << " syzygy " << s.jd);
    ASSERT_LT(std::fabs(o.jd() - s.jd), 1.0) << "another lunation was chosen";
    if (o.nearNode()) {
      EXPECT_LT(std::fabs(o.jd() - s.jd), kSyzygyTolerance);
      worst = std::max(worst, std::fabs(o.jd() - s.jd));
    } else {
      EXPECT_GE(s.angle, kCertainlyNearNode) << "an eclipse season syzygy was dismissed";
    }
  }
  RecordProperty("worst_minutes", std::to_string(worst / kMinute));
}

// Fed back as the eclipse search does it: from each syzygy found the next call must give the
// next lunation; after a syzygy without eclipse the search moves on 0.9 of a month first.
TEST(PossibilityOfEclipse, FedBackStepsThroughEveryLunation) {
  const double start = 2305447.5, end = 2597641.5;  // 1600 to 2400
  for (short kind : {0, 1}) {
    for (bool searchStep : {false, true}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << (searchStep ? ", search steps" : ", fed back"));
      long day = 2305447;
      double fraction = 0.5;
      double previous = kNaN;
      int lunations = 0, hits = 0, failures = 0;
      while (double(day) + fraction < end && failures < 5) {
        const double asked = double(day) + fraction;
        Outcome o = Possibility(kind, day, fraction);
        const double gap = o.jd() - previous;
        if (!(o.jd() > asked) || (lunations > 0 && (gap < 28.0 || gap > 31.0))) {
          ADD_FAILURE() << "from " << asked << " got " << o.jd() << " after " << previous;
          ++failures;
        }
        if (o.nearNode() && o.jd() < end) {
          const Syzygy* s = Nearest(kind, o.jd());
          if (s == nullptr || std::fabs(s->jd - o.jd()) >= kSyzygyTolerance) {
            ADD_FAILURE() << "syzygy " << o.jd() << " has no reference within 8 minutes";
            ++failures;
          }
          if (s != nullptr && s->angle < kCertainlyNearNode) ++hits;
        }
        previous = o.jd();
        ++lunations;
        day = o.day;
        fraction = o.fraction + (searchStep && !o.ok ? 26.577529812 : 0.0);
      }
      EXPECT_NEAR(lunations, (end - start) / 29.530588853, 2.0);
      const long wanted = std::count_if(Syzygies().begin(), Syzygies().end(), [&](const Syzygy& s) {
        return s.kind == kind && s.angle < kCertainlyNearNode;
      });
      EXPECT_EQ(hits, wanted) << "every syzygy close to a node is reported";
    }
  }
}

TEST(PossibilityOfEclipse, PublishedEclipses) {
  struct Case {
    const char* what;
    short kind;
    long day;
    double fraction;  // asked instant
    double wantJd;    // TD of greatest eclipse (or of the syzygy)
    double wantGamma, gammaTol;
    bool result;
  };
  const Case cases[] = {
      // No eclipse: gamma about 1.79, beyond 1.5432 + u.
      {"2000-01-06 new moon", 0, 2451544, 0.5, 2451550.2722, 1.79, 0.01, false},
      // Total solar eclipse, greatest 11:03:55 TD, gamma 0.5062.
      {"1999-08-11 solar", 0, 2451391, 0.5, 2451401.96105, 0.5062, 0.003, true},
      // Total lunar eclipse, greatest 04:44:34 TD, gamma -0.2957.
      {"2000-01-21 lunar", 1, 2451553, 0.5, 2451564.69762, -0.2957, 0.003, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome o = Possibility(c.kind, c.day, c.fraction);
    EXPECT_EQ(o.ok, c.result);
    EXPECT_NEAR(o.jd(), c.wantJd, kSyzygyTolerance);
    EXPECT_NEAR(o.gamma, c.wantGamma, c.gammaTol);
    EXPECT_TRUE(std::isfinite(o.u));
    EXPECT_EQ(std::isnan(o.radius), c.kind != 1) << "only the lunar kind writes the radius";
  }
  // The pair is not renormalised: the correction takes the fraction below zero.
  const Outcome o = Possibility(0, 2451391, 0.5);
  EXPECT_EQ(o.day, 2451402);
  EXPECT_NEAR(o.fraction, -0.0386, 0.002);
}

TEST(PossibilityOfEclipse, OtherKindsGiveTheNewMoonAtOrBefore) {
  for (double date = 2305447.5; date < 2597641.5; date += 7919.37) {
    for (double offset : {0.0, 0.3, 14.0, 29.0}) {
      const double asked = date + offset;
      const long day = long(std::floor(asked));
      const Outcome o = Possibility(2, day, asked - double(day));
      SCOPED_TRACE(testing::Message() << "asked " << asked << " got " << o.jd());
      EXPECT_TRUE(o.ok || !o.nearNode());
      EXPECT_LE(o.jd(), asked + 1e-6);
      EXPECT_LT(asked - o.jd(), 31.0);
      const Outcome next = Possibility(0, o.day, o.fraction);
      EXPECT_GT(next.jd(), asked) << "the new moon after it lies after the date";
      // A reported new moon asked again is its own answer.
      const Outcome again = Possibility(2, o.day, o.fraction);
      EXPECT_EQ(again.jd(), o.jd());
    }
  }
}

TEST(PossibilityOfEclipse, NonFiniteInstantIsRefusedUntouched) {
  long day = 2451545;
  double fraction = kNaN, u = 1, gamma = 1, radius = 1;
  EXPECT_FALSE(PossibilityOfEclipse(0, &day, &fraction, u, gamma, radius));
  EXPECT_EQ(day, 2451545);
  EXPECT_EQ(u, 1.0);
}

// ---- BessEl ---------------------------------------------------------------------------

// Besselian elements by the textbook construction: the axis (a, d) from the Sun-Moon
// vector, the Moon's coordinates from its right ascension and declination, the cones from
// the radii.
struct Textbook {
  double x, y, d, a, l1, l2, tanF1, tanF2;
};

Textbook Construct(const double* moon, double moonRadius, const double* sun, double sunRadius) {
  double g[3] = {sun[0] - moon[0], sun[1] - moon[1], sun[2] - moon[2]};
  const double G = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
  const double rm = std::sqrt(moon[0] * moon[0] + moon[1] * moon[1] + moon[2] * moon[2]);
  const double a = std::atan2(g[1], g[0]), d = std::asin(g[2] / G);
  const double am = std::atan2(moon[1], moon[0]), dm = std::asin(moon[2] / rm);
  const double r = rm * kAuKm / kEarthRadius;
  Textbook t{};
  t.a = a;
  t.d = d;
  t.x = r * std::cos(dm) * std::sin(am - a);
  t.y = r * (std::sin(dm) * std::cos(d) - std::cos(dm) * std::sin(d) * std::cos(am - a));
  const double z = r * (std::sin(dm) * std::sin(d) + std::cos(dm) * std::cos(d) * std::cos(am - a));
  const double sinF1 = (sunRadius + moonRadius) / (G * kAuKm);
  const double sinF2 = (sunRadius - moonRadius) / (G * kAuKm);
  t.tanF1 = std::tan(std::asin(sinF1));
  t.tanF2 = std::tan(std::asin(sinF2));
  const double k = moonRadius / kEarthRadius;
  t.l1 = (z + k / sinF1) * t.tanF1;
  t.l2 = (z - k / sinF2) * t.tanF2;
  return t;
}

// Apparent geocentric Moon and Sun (AU, true equator and equinox of date) at a TT instant
// from ERFA: Moon98; the Sun as the negated heliocentric Earth of Epv00 with annual
// aberration; the Moon with its light time; IAU 1976/1980 precession-nutation.
void ApparentSunMoon(double tt, double* moon, double* sun) {
  const double d1 = std::floor(tt), d2 = tt - d1;
  double pvm[2][3], pvh[2][3], pvb[2][3], rnp[3][3];
  eraMoon98(d1, d2, pvm);
  eraEpv00(d1, d2, pvh, pvb);
  eraPnm80(d1, d2, rnp);
  double m[3], s[3];
  const double rm = eraPm(pvm[0]), rs = eraPm(pvh[0]);
  for (int k = 0; k < 3; ++k) {
    m[k] = pvm[0][k] - pvm[1][k] * rm / ERFA_DC;                 // light time of the Moon
    s[k] = -pvh[0][k] + pvb[1][k] * rs / ERFA_DC;                // aberration of the Sun
  }
  eraRxp(rnp, m, moon);
  eraRxp(rnp, s, sun);
}

// UT instant of a TT Julian date with the library's ET - UT.
void UtOf(double tt, long* day, double* fraction) {
  double ut = tt - ET_UT::Get(long(std::floor(tt)), tt - std::floor(tt)) / 86400.0;
  ut = tt - ET_UT::Get(long(std::floor(ut)), ut - std::floor(ut)) / 86400.0;
  *day = long(std::floor(ut));
  *fraction = ut - double(*day);
}

double Wrap(double x) {
  x = std::fmod(x, 2 * kPi);
  return x < 0 ? x + 2 * kPi : x;
}

double AngleDiff(double a, double b) { return std::remainder(a - b, 2 * kPi); }

TEST(BessEl, MoonOnTheAxisGivesTheCentre) {
  // Sun and Moon on one line through the Earth's centre, in several directions; x = y = 0,
  // and the axis direction and cones as built by hand.
  const double directions[][3] = {{1, 2, 2}, {-3, 0.5, -1}, {0.2, -1, 0.1}};
  for (const auto& u : directions) {
    const double n = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    const double sun[3] = {u[0] / n, u[1] / n, u[2] / n};
    const double moon[3] = {0.00257 * sun[0], 0.00257 * sun[1], 0.00257 * sun[2]};
    BesselElems e{};
    BessEl(2451545, 0.0, moon, kMoonRadius, sun, kSunRadius, kEarthRadius, &e);
    EXPECT_NEAR(e.x, 0.0, 1e-12);
    EXPECT_NEAR(e.y, 0.0, 1e-12);
    const Textbook t = Construct(moon, kMoonRadius, sun, kSunRadius);
    EXPECT_NEAR(e.sinD, std::sin(t.d), 1e-15);
    EXPECT_NEAR(e.cosD, std::cos(t.d), 1e-15);
    EXPECT_NEAR(e.l1, t.l1, 1e-12);
    EXPECT_NEAR(e.l2, t.l2, 1e-12);
    EXPECT_NEAR(e.tanF1, t.tanF1, 1e-15);
    EXPECT_NEAR(e.tanF2, t.tanF2, 1e-15);
    EXPECT_GE(e.mu, 0.0);
    EXPECT_LT(e.mu, 2 * kPi);
  }
}

TEST(BessEl, DegenerateGeometryGivesFiniteElements) {
  struct Case {
    const char* what;
    double moon[3], sun[3];
    double moonRadius, sunRadius;
  };
  const Case cases[] = {
      {"axis towards the north pole", {0, 0, 0.0025}, {0, 0, 1}, kMoonRadius, kSunRadius},
      {"axis towards the south pole", {0, 0, -0.0025}, {0, 0, -1}, kMoonRadius, kSunRadius},
      {"Sun and Moon at one place", {0.3, 0.4, 0}, {0.3, 0.4, 0}, kMoonRadius, kSunRadius},
      {"cylindrical umbra", {0.0025, 0, 0}, {1, 0.001, 0}, kMoonRadius, kMoonRadius},
      {"all zero", {0, 0, 0}, {0, 0, 0}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BesselElems e{};
    BessEl(2451545, 0.0, c.moon, c.moonRadius, c.sun, c.sunRadius, kEarthRadius, &e);
    for (double v : {e.x, e.y, e.sinD, e.cosD, e.mu, e.l1, e.l2, e.tanF1, e.tanF2}) EXPECT_TRUE(std::isfinite(v));
  }
  // Input that places nothing leaves the elements as they were (it used to fill them with NaN).
  struct Bad {
    const char* what;
    double moonX, sunX, earthRadius;
    double fraction;
  };
  const Bad bad[] = {{"NaN Moon", kNaN, 1, kEarthRadius, 0.0},
                     {"infinite Sun", 0.0025, INFINITY, kEarthRadius, 0.0},
                     {"zero Earth radius", 0.0025, 1, 0.0, 0.0},
                     {"NaN instant", 0.0025, 1, kEarthRadius, kNaN}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    const double moon[3] = {b.moonX, 0.0001, 0}, sun[3] = {b.sunX, 0.001, 0};
    BesselElems e{7, 7, 7, 7, 7, 7, 7, 7, 7};
    BessEl(2451545, b.fraction, moon, kMoonRadius, sun, kSunRadius, b.earthRadius, &e);
    for (double v : {e.x, e.y, e.sinD, e.cosD, e.mu, e.l1, e.l2, e.tanF1, e.tanF2}) EXPECT_EQ(v, 7.0);
  }
  // A pole axis: the Moon's coordinates are still its projection on the plane.
  const double moon[3] = {0.0001, 0.0002, 0.0025}, sun[3] = {0.0001, 0.0002, 1};
  BesselElems e{};
  BessEl(2451545, 0.0, moon, kMoonRadius, sun, kSunRadius, kEarthRadius, &e);
  EXPECT_NEAR(std::hypot(e.x, e.y), std::hypot(0.0001, 0.0002) * kAuKm / kEarthRadius, 1e-9);
}

// The three eclipses around greatest eclipse: TT of the canon's reference hour t0 and the
// hours either side.
struct Eclipse {
  const char* name;
  int year, month, day;
};
const Eclipse kEclipses[] = {{"1999-08-11", 1999, 8, 11}, {"2006-03-29", 2006, 3, 29}, {"2017-08-21", 2017, 8, 21}};

struct CanonRow {
  double jdGreatest, t0, deltaT;
  double x[4], y[4], d[3], mu[3], l1[3], l2[3], tanF1, tanF2;
};

bool ReadCanon(const Eclipse& e, CanonRow* row) {
  std::ifstream in(QUORVANE_SHARED_DATA "/reference/eclipses/five_millennium_canon_besselian.csv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream s(line);
    int y, m, d;
    s >> y >> m >> d;
    if (y != e.year || m != e.month || d != e.day) continue;
    CanonRow& r = *row;
    s >> r.jdGreatest >> r.t0 >> r.deltaT;
    for (double& v : r.x) s >> v;
    for (double& v : r.y) s >> v;
    for (double& v : r.d) s >> v;
    for (double& v : r.mu) s >> v;
    for (double& v : r.l1) s >> v;
    for (double& v : r.l2) s >> v;
    s >> r.tanF1 >> r.tanF2;
    return bool(s);
  }
  return false;
}

double Poly(const double* c, int n, double t) {
  double v = 0;
  for (int k = n - 1; k >= 0; --k) v = v * t + c[k];
  return v;
}

// The three eclipses one hour before, at and one hour after the canon's reference hour t0:
// the canon's row, the hours from t0, the TT Julian date, ERFA's apparent Moon and Sun.
struct EclipseInstant {
  std::string label;
  CanonRow canon;
  double hours, tt;
  double moon[3], sun[3];
};

std::vector<EclipseInstant> EclipseInstants() {
  std::vector<EclipseInstant> out;
  for (const Eclipse& ecl : kEclipses) {
    CanonRow canon{};
    if (!ReadCanon(ecl, &canon)) {
      ADD_FAILURE() << "no canon row for " << ecl.name;
      continue;
    }
    const double midnight = std::floor(canon.jdGreatest - 0.5) + 0.5;
    for (double hours : {-1.0, 0.0, 1.0}) {
      EclipseInstant at{};
      at.label = std::string(ecl.name) + " t0 " + std::to_string(int(hours)) + " h";
      at.canon = canon;
      at.hours = hours;
      at.tt = midnight + (canon.t0 + hours) / 24.0;
      ApparentSunMoon(at.tt, at.moon, at.sun);
      out.push_back(at);
    }
  }
  return out;
}

TEST(BessEl, MatchesTheTextbookConstructionFromErfaPositions) {
  // Same positions on both sides: the geometry agrees to rounding. mu differs by the two
  // sidereal times: ERFA's IAU 1982 GMST with the IAU 1980 equation of the equinoxes, the
  // library's with its short nutation series (0.8" in the nutation in longitude): 1e-5 rad.
  for (const EclipseInstant& at : EclipseInstants()) {
    SCOPED_TRACE(at.label);
    long day;
    double fraction;
    UtOf(at.tt, &day, &fraction);
    BesselElems e{};
    BessEl(day, fraction, at.moon, kMoonRadius, at.sun, kSunRadius, kEarthRadius, &e);
    const Textbook t = Construct(at.moon, kMoonRadius, at.sun, kSunRadius);
    EXPECT_NEAR(e.x, t.x, 1e-10);
    EXPECT_NEAR(e.y, t.y, 1e-10);
    EXPECT_NEAR(e.sinD, std::sin(t.d), 1e-14);
    EXPECT_NEAR(e.cosD, std::cos(t.d), 1e-14);
    EXPECT_NEAR(e.l1, t.l1, 1e-12);
    EXPECT_NEAR(e.l2, t.l2, 1e-12);
    EXPECT_NEAR(e.tanF1, t.tanF1, 1e-15);
    EXPECT_NEAR(e.tanF2, t.tanF2, 1e-15);
    const double gast = eraGst94(double(day) + 0.5, fraction - 0.5);
    EXPECT_NEAR(AngleDiff(e.mu, Wrap(gast - t.a)), 0.0, 1e-5);
  }
}

TEST(BessEl, AgreesWithTheFiveMillenniumCanon) {
  // The canon tabulates its elements against dynamical time, with mu the ephemeris hour
  // angle (the sidereal time of the TD instant taken as universal time); the eclipse search
  // calls BessEl the same way, with the TD instant. The canon's elements come from other
  // ephemerides (VSOP87, ELP-2000/82); fed with ERFA's Moon98 (a few arcseconds) they agree
  // to: x, y 1e-3 Earth radii (1" of the Moon is 3e-4 Earth radii in the plane), d and mu
  // 2e-3 degree (mu also carries the short nutation series of the sidereal time), l1 and l2
  // 1e-4 Earth radii. The canon's Moon radii are 0.2724880 (penumbra) and 0.2722810
  // (umbra) Earth radii, its Sun 959.63" at 1 AU.
  const double sunRadius = 959.63 / 206264.80624709636 * 149597870.7;
  for (const EclipseInstant& at : EclipseInstants()) {
    SCOPED_TRACE(at.label);
    const long day = long(std::floor(at.tt));
    const double fraction = at.tt - double(day);
    const CanonRow& canon = at.canon;
    const double hours = at.hours;
    BesselElems penumbra{}, umbra{};
    BessEl(day, fraction, at.moon, 0.2724880 * kEarthRadius, at.sun, sunRadius, kEarthRadius, &penumbra);
    BessEl(day, fraction, at.moon, 0.2722810 * kEarthRadius, at.sun, sunRadius, kEarthRadius, &umbra);
    EXPECT_NEAR(penumbra.x, Poly(canon.x, 4, hours), 1e-3);
    EXPECT_NEAR(penumbra.y, Poly(canon.y, 4, hours), 1e-3);
    EXPECT_NEAR(std::atan2(penumbra.sinD, penumbra.cosD) * 180 / kPi, Poly(canon.d, 3, hours), 2e-3);
    EXPECT_NEAR(penumbra.l1, Poly(canon.l1, 3, hours), 1e-4);
    EXPECT_NEAR(umbra.l2, Poly(canon.l2, 3, hours), 1e-4);
    EXPECT_NEAR(penumbra.tanF1, canon.tanF1, 2e-7);
    EXPECT_NEAR(umbra.tanF2, canon.tanF2, 2e-7);
    EXPECT_NEAR(std::remainder(penumbra.mu * 180 / kPi - Poly(canon.mu, 3, hours), 360.0), 0.0, 2e-3);
  }
}

// ---- FundamentalCoor ------------------------------------------------------------------

TEST(FundamentalCoor, ProjectsOnTheEastNorthAndAxisDirections) {
  // out = (-(b . east), b . north, b . axis) for the unit vectors of the axis frame.
  struct Case {
    double axis[3], body[3];
  };
  const Case cases[] = {
      {{0, 1.0, 0.3}, {2.0, 1.0, 0.3}},   // body on the axis
      {{0, 4.0, -0.7}, {1.5, 4.2, -0.5}},
      {{0, 0.1, 1.2}, {0.7, 3.0, -0.2}},
      {{9, 2.0, 0.0}, {1.0, 2.5, 0.4}},   // the first value of the axis is not read
  };
  for (const Case& c : cases) {
    const double aA = c.axis[1], dA = c.axis[2], rho = c.body[0], aB = c.body[1], dB = c.body[2];
    const double b[3] = {rho * std::cos(dB) * std::cos(aB), rho * std::cos(dB) * std::sin(aB), rho * std::sin(dB)};
    const double east[3] = {-std::sin(aA), std::cos(aA), 0};
    const double north[3] = {-std::sin(dA) * std::cos(aA), -std::sin(dA) * std::sin(aA), std::cos(dA)};
    const double along[3] = {std::cos(dA) * std::cos(aA), std::cos(dA) * std::sin(aA), std::sin(dA)};
    auto dot = [&](const double* u) { return b[0] * u[0] + b[1] * u[1] + b[2] * u[2]; };
    double out[3];
    FundamentalCoor(c.axis, c.body, out);
    EXPECT_NEAR(out[0], -dot(east), 1e-14);
    EXPECT_NEAR(out[1], dot(north), 1e-14);
    EXPECT_NEAR(out[2], dot(along), 1e-14) << "distance along the axis";
  }
  double out[3];
  const double axis[3] = {0, 1.0, 0.3}, body[3] = {2.0, 1.0, 0.3};
  FundamentalCoor(axis, body, out);
  EXPECT_NEAR(out[0], 0.0, 1e-15);
  EXPECT_NEAR(out[1], 0.0, 1e-15);
  EXPECT_NEAR(out[2], 2.0, 1e-15);
}

}  // namespace
