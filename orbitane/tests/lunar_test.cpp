// Lunar series: the truncated ELP 2000-82B against the full series (the authors' Table H and
// the original program's monthly results 1900-2100) and against JPL Horizons (DE441).
#include "theories/lunar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kReferenceDir = std::string(QUORVANE_SHARED_DATA) + "/elp2000-82b/reference";
constexpr double kKmPerAu = 1.0 / 6.6845871240557935e-9;
constexpr double kRadToArcsec = 206264.80624709636;

// Runs first in this program, so the tables are prepared by whichever thread gets there first
// while the others evaluate: every thread must see the same, fully prepared series.
TEST(MoonSeries, ConcurrentFirstUseGivesOneResult) {
  constexpr int kThreads = 8;
  double results[kThreads][6];
  std::vector<std::thread> threads;
  for (int k = 0; k < kThreads; ++k)
    threads.emplace_back([k, &results] { MoonStateHook(2460000, 0.125, 301, true, results[k]); });
  for (std::thread& t : threads) t.join();
  double again[6];
  InitMoonSeries();  // a second preparation must not convert anything twice
  MoonStateHook(2460000, 0.125, 301, true, again);
  for (int k = 0; k < kThreads; ++k)
    for (int i = 0; i < 6; ++i) EXPECT_EQ(results[k][i], again[i]) << "thread " << k << " value " << i;
  EXPECT_NEAR(std::sqrt(again[0] * again[0] + again[1] * again[1] + again[2] * again[2]) * kKmPerAu,
              385000.0, 30000.0);
}

struct Reference {
  double jd;
  double km[3];  // geocentric Moon, inertial ecliptic and equinox J2000
};

// Longitude difference (arcsec, ours minus reference), latitude difference (arcsec) and
// distance difference (km) of two ecliptic vectors in km.
struct Difference {
  double longitude, latitude, distance;
};

Difference Compare(const double* ours, const double* ref) {
  const double r1 = std::sqrt(ours[0] * ours[0] + ours[1] * ours[1] + ours[2] * ours[2]);
  const double r2 = std::sqrt(ref[0] * ref[0] + ref[1] * ref[1] + ref[2] * ref[2]);
  const double dl = std::remainder(std::atan2(ours[1], ours[0]) - std::atan2(ref[1], ref[0]), 2 * std::numbers::pi);
  const double db = std::asin(ours[2] / r1) - std::asin(ref[2] / r2);
  return {dl * kRadToArcsec, db * kRadToArcsec, r1 - r2};
}

void MoonKm(double jd, double* km) {
  const long day = static_cast<long>(std::floor(jd));
  MoonEclipticJ2000(day, jd - day, km);
  for (int i = 0; i < 3; ++i) km[i] *= kKmPerAu;
}

std::vector<Reference> ReadCsv(const std::string& path, bool fullSeriesOnly) {
  std::vector<Reference> rows;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'j') continue;
    Reference r{};
    if (fullSeriesOnly) {
      // jd_tdb,gregorian,x_km,y_km,z_km,trunc_arcsec
      char date[32];
      double trunc = -1;
      if (std::sscanf(line.c_str(), "%lf,%31[^,],%lf,%lf,%lf,%lf", &r.jd, date, &r.km[0], &r.km[1],
                      &r.km[2], &trunc) == 6 &&
          trunc == 0.0)
        rows.push_back(r);
    } else if (std::sscanf(line.c_str(), "%lf,%lf,%lf,%lf", &r.jd, &r.km[0], &r.km[1], &r.km[2]) == 4) {
      rows.push_back(r);
    }
  }
  return rows;
}

// The mean longitude W1 used here has -6.87"T^2 where ELP 2000-82B has -5.8883"T^2 (the
// smaller tidal deceleration of 1982; the lunar-laser-ranging value is closer to -6.87, and it
// halves the distance to DE441 over 1900-2100, see below). The full series' longitude is moved
// by that known difference before the truncated series is compared with it.
double W1Difference(double jd) {
  const double T = (jd - 2451545.0) / 36525.0;
  return (-6.87 + 5.8883) * T * T;
}

// Against the full series of the original CDS files, all 1327 terms kept here against some
// 37,000 there. Bounds: longitude 0.5" and latitude 0.5"; distance 0.6 km: the distance series
// stop at 0.02 km, and the several hundred smaller terms left out add up to 0.53 km at worst
// (0.12 km r.m.s.), so 0.1 km is out of reach of these tables. Measured worst over 2401 months
// 1900-2100: longitude 0.49", latitude 0.32", distance 0.53 km.
TEST(MoonEclipticJ2000, AgreesWithTheFullSeries) {
  std::vector<Reference> rows = ReadCsv(kReferenceDir + "/elp82b_check_values_tableH.csv", true);
  ASSERT_EQ(rows.size(), 5u) << "Table H of the ELP 2000-82B notice";
  const std::vector<Reference> monthly =
      ReadCsv(kReferenceDir + "/elp82b_fortran_reference_monthly_1900-2100.csv", false);
  ASSERT_EQ(monthly.size(), 2401u);
  rows.insert(rows.end(), monthly.begin(), monthly.end());
  Difference worst{0, 0, 0};
  double sumSquares = 0.0;
  for (const Reference& r : rows) {
    double km[3];
    MoonKm(r.jd, km);
    Difference d = Compare(km, r.km);
    d.longitude -= W1Difference(r.jd);
    EXPECT_LT(std::fabs(d.longitude), 0.5) << "JD " << r.jd;
    EXPECT_LT(std::fabs(d.latitude), 0.5) << "JD " << r.jd;
    EXPECT_LT(std::fabs(d.distance), 0.6) << "JD " << r.jd;
    worst = {std::max(worst.longitude, std::fabs(d.longitude)),
             std::max(worst.latitude, std::fabs(d.latitude)), std::max(worst.distance, std::fabs(d.distance))};
    sumSquares += d.distance * d.distance;
  }
  EXPECT_LT(std::sqrt(sumSquares / rows.size()), 0.15) << "r.m.s. distance difference, km";
  std::printf("worst: longitude %.3f\", latitude %.3f\", distance %.3f km\n", worst.longitude,
              worst.latitude, worst.distance);
}

struct HorizonsState {
  double jd;
  double km[3];
  double kmPerS[3];
};

// JPL Horizons, DE441, geocentric Moon, ecliptic of J2000, monthly 1900-2100 (TDB).
std::vector<HorizonsState> ReadHorizons() {
  std::vector<HorizonsState> rows;
  const std::string command = "gzip -dc '" + kReferenceDir + "/horizons_results_monthly_1900-2100.txt.gz'";
  FILE* f = popen(command.c_str(), "r");
  if (!f) return rows;
  char buf[512];
  bool inside = false;
  HorizonsState s{};
  while (std::fgets(buf, sizeof buf, f)) {
    const std::string line(buf);
    if (line.rfind("$$SOE", 0) == 0) inside = true;
    else if (line.rfind("$$EOE", 0) == 0) break;
    else if (!inside) continue;
    else if (line.find("TDB") != std::string::npos) s.jd = std::atof(buf);
    else if (std::sscanf(buf, " X =%lf Y =%lf Z =%lf", &s.km[0], &s.km[1], &s.km[2]) == 3) continue;
    else if (std::sscanf(buf, " VX=%lf VY=%lf VZ=%lf", &s.kmPerS[0], &s.kmPerS[1], &s.kmPerS[2]) == 3)
      rows.push_back(s);
  }
  pclose(f);
  return rows;
}

// Against DE441 over 1900-2100. Measured worst: longitude 0.73", latitude 0.37", distance
// 0.52 km; bounds 1" and 0.75 km. The hook's velocity, the derivative of the same series,
// is compared with DE441's at the same instant: within 1e-5 of its size (the
// series' own errors; measured 4.6e-6, as for the earlier forward difference). The equatorial position is compared after
// turning Horizons' ecliptic into the ICRF equator with the J2000 obliquity 84381.448":
// within 1" (the series' J2000 frame is that of FK5 and ELP, 0.1" from the ICRF).
TEST(MoonSeries, AgreesWithDE441From1900To2100) {
  const std::vector<HorizonsState> rows = ReadHorizons();
  ASSERT_EQ(rows.size(), 2401u);
  const double eps = 84381.448 / kRadToArcsec;
  Difference worst{0, 0, 0};
  double worstVelocity = 0.0, worstEquator = 0.0;
  for (const HorizonsState& r : rows) {
    double km[3];
    MoonKm(r.jd, km);
    const Difference d = Compare(km, r.km);
    EXPECT_LT(std::fabs(d.longitude), 1.0) << "JD " << r.jd;
    EXPECT_LT(std::fabs(d.latitude), 1.0) << "JD " << r.jd;
    EXPECT_LT(std::fabs(d.distance), 0.75) << "JD " << r.jd;
    worst = {std::max(worst.longitude, std::fabs(d.longitude)),
             std::max(worst.latitude, std::fabs(d.latitude)), std::max(worst.distance, std::fabs(d.distance))};

    const long day = static_cast<long>(std::floor(r.jd));
    double state[6];
    ASSERT_EQ(MoonStateHook(day, r.jd - day, 301, true, state), 0);
    const double ce = std::cos(eps), se = std::sin(eps);
    const double eq[3] = {r.km[0], ce * r.km[1] - se * r.km[2], se * r.km[1] + ce * r.km[2]};
    double ourEq[3] = {state[0] * kKmPerAu, state[1] * kKmPerAu, state[2] * kKmPerAu};
    const double cross[3] = {ourEq[1] * eq[2] - ourEq[2] * eq[1], ourEq[2] * eq[0] - ourEq[0] * eq[2],
                             ourEq[0] * eq[1] - ourEq[1] * eq[0]};
    const double dot = ourEq[0] * eq[0] + ourEq[1] * eq[1] + ourEq[2] * eq[2];
    const double angle =
        std::atan2(std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]), dot) * kRadToArcsec;
    EXPECT_LT(angle, 1.0) << "JD " << r.jd;
    worstEquator = std::max(worstEquator, angle);

    // DE441 velocity (km/s, ecliptic) at the instant.
    const double* vRef = r.kmPerS;
    double vOurs[3], diff = 0.0, size = 0.0;
    const double vEq[3] = {vRef[0], ce * vRef[1] - se * vRef[2], se * vRef[1] + ce * vRef[2]};
    for (int i = 0; i < 3; ++i) {
      vOurs[i] = state[3 + i] * kKmPerAu / 86400.0;
      diff += (vOurs[i] - vEq[i]) * (vOurs[i] - vEq[i]);
      size += vEq[i] * vEq[i];
    }
    EXPECT_LT(std::sqrt(diff / size), 1e-5) << "JD " << r.jd;
    worstVelocity = std::max(worstVelocity, std::sqrt(diff / size));
  }
  std::printf("worst: longitude %.3f\", latitude %.3f\", distance %.3f km, equator %.3f\", velocity %.2e\n",
              worst.longitude, worst.latitude, worst.distance, worstEquator, worstVelocity);
}

// The hook's velocity is the derivative of its position: a five-point difference of positions
// 0.05 day apart agrees to 3e-9 of its size over 1800-2200 (the difference's own error,
// (n h)^4 / 30 for the Moon's n of 0.23 rad/day, is 6e-10, and the rounding of the instant in
// centuries another 5e-10 at two centuries from J2000). A part left out of the derivative
// shows: the perturbations' rates, or the curvature (T^2 to T^4) of the main problem's
// arguments, each break the bound. The position is the same with and without the velocity,
// and a velocity not asked for is not written.
TEST(MoonStateHook, VelocityIsTheDerivativeOfThePosition) {
  for (long day : {2378497L, 2415021L, 2433282L, 2451545L, 2460000L, 2488070L, 2524594L}) {
    double state[6], p[4][3], position[6] = {9, 9, 9, 9, 9, 9};
    constexpr double h = 0.05;
    ASSERT_EQ(MoonStateHook(day, 0.75, 301, true, state), 0);
    const double offsets[4] = {-2 * h, -h, h, 2 * h};
    for (int k = 0; k < 4; ++k) MoonEquatorialJ2000(day, 0.75 + offsets[k], p[k]);
    const double size = std::sqrt(state[3] * state[3] + state[4] * state[4] + state[5] * state[5]);
    for (int i = 0; i < 3; ++i) {
      const double difference = (8 * (p[2][i] - p[1][i]) - (p[3][i] - p[0][i])) / (12 * h);
      EXPECT_NEAR(state[3 + i], difference, 3e-9 * size) << "JD " << day << " axis " << i;
    }
    ASSERT_EQ(MoonStateHook(day, 0.75, 301, false, position), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(position[i], state[i]);
    for (int i = 3; i < 6; ++i) EXPECT_EQ(position[i], 9.0) << "velocity not asked for is not written";
  }
}

// An instant that is not a number is refused with 111 and zeros, not passed on as a NaN state.
TEST(MoonStateHook, RefusesNonFiniteInstants) {
  for (double fraction : {NAN, INFINITY, -INFINITY}) {
    double state[6] = {9, 9, 9, 9, 9, 9};
    EXPECT_EQ(MoonStateHook(2451545, fraction, 301, true, state), 111) << fraction;
    for (double v : state) EXPECT_EQ(v, 0.0) << fraction;
  }
}

// The longitude comes back reduced by a floating remainder, which keeps the sign: before J2000
// the mean longitude in arcseconds is negative, and so is the reduced longitude.
TEST(MoonSeriesPolar, LongitudeIsReducedKeepingItsSign) {
  struct Case {
    double T;
    bool negative;
  };
  for (const Case& c : {Case{-30.0, true}, Case{-1.0, true}, Case{-0.25, true}, Case{0.25, false},
                        Case{1.0, false}, Case{30.0, false}}) {
    double v, u, r;
    MoonSeriesPolar(c.T, &v, &u, &r);
    EXPECT_LT(std::fabs(v), 6.2831853071795) << "T " << c.T;
    EXPECT_EQ(v < 0.0, c.negative) << "T " << c.T;
    EXPECT_LT(std::fabs(u), 0.1) << "T " << c.T;
    EXPECT_NEAR(r * kKmPerAu, 385000.0, 30000.0) << "T " << c.T;
  }
}

}  // namespace
