// The natural-satellite theories against their authors' published results and against
// independent places seen from the Earth.
//
// Published results (shared data folder satellites/):
//   MarsSat V1.0  14 README examples, AU and AU/day, J2000 equator: 1e-12 (the printed
//                 precision; half a unit of the last digit is 5e-13).
//   TASS 1.7      24 EXAMP7.res results, AU and AU per Julian year, J2000 ecliptic: 1e-12 AU,
//                 velocities 2e-9 AU/yr (printed to 9 decimals).
//   GUST86        the authors' example run (1995-07-10, 10 hourly rows for each of the five
//                 satellites), B1950 equator, km and km/s: 1 m, 5e-8 km/s.
//   L1.2          the authors' test positions (1932-2076), J2000 equator: the Galilean method
//                 (Meeus chapter 44, an abridgement of E5) within 1" seen from the Earth at
//                 its closest approach to Jupiter (3.95 AU).
// Seen from the Earth (satellites_reference.txt, made by satellites_reference.py):
//   JPL Horizons places of Phobos, Europa, Hyperion and Oberon: 1" for MarsSat, TASS and
//   GUST86, 5" for the Galilean method.
//   python3-ephem's own satellites: offsets from the planet within the tolerances of the
//   table below, which state ephem's accuracy for each family.
#include <erfa.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "theories/sat_frames.h"
#include "theories/sat_jupiter.h"
#include "theories/sat_mars.h"
#include "theories/sat_neptune.h"
#include "theories/sat_pluto.h"
#include "theories/sat_saturn.h"
#include "theories/sat_uranus.h"

#include "satellites_objects.h"

namespace {

using orbitane::SatTheory;

constexpr double kArcsec = 3.14159265358979323846 / 180.0 / 3600.0;
constexpr double kAuKm = 149597870.691;

std::string DataPath(const std::string& rel) { return std::string(QUORVANE_SHARED_DATA) + "/satellites/" + rel; }

// Rows of a CSV file without comments and header, fields split.
std::vector<std::vector<std::string>> CsvRows(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<std::vector<std::string>> rows;
  std::string line;
  bool header = true;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (header) {
      header = false;
      continue;
    }
    std::vector<std::string> f;
    std::stringstream s(line);
    std::string field;
    while (std::getline(s, field, ',')) f.push_back(field);
    rows.push_back(f);
  }
  return rows;
}

void Split(double jd, long* day, double* fraction) {
  *day = static_cast<long>(std::floor(jd));
  *fraction = jd - static_cast<double>(*day);
}

// The frames the theories rotate through: IAU 1976 precession and obliquity as ERFA has
// them (eraPmat76, eraObl80), to 1e-12.
TEST(SatelliteTheories, FramesOfTheDateMatchErfa) {
  for (double jd : {2415020.0, 2443000.5, 2451545.0, 2469807.5}) {
    double p[3][3];
    eraPmat76(jd, 0.0, p);
    orbitane::sat::Mat3 back;
    orbitane::sat::EquatorOfDateToJ2000(jd, back);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(back[i][j], p[j][i], 1e-12) << "JD " << jd;
    EXPECT_NEAR(orbitane::sat::MeanObliquity(jd), eraObl80(jd, 0.0), 1e-12) << "JD " << jd;
  }
}

TEST(SatelliteTheories, MarsSatReproducesTheReadmeExamples) {
  orbitane::MarsSatTheory mars;
  auto rows = CsvRows(DataPath("mars_lainey2007/marssat_v1_0_reference_results.csv"));
  ASSERT_EQ(rows.size(), 14u);
  for (const auto& r : rows) {
    long day;
    double fraction, out[6];
    Split(std::stod(r[2]), &day, &fraction);
    ASSERT_EQ(mars.Evaluate(day, fraction, std::stoi(r[0]), true, out), 0);
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(out[k], std::stod(r[4 + k]), 1e-12) << r[1] << " JD " << r[2] << " component " << k;
  }
}

TEST(SatelliteTheories, Tass17ReproducesThePublishedResults) {
  auto rows = CsvRows(DataPath("tass17/tass17_reference_results.csv"));
  ASSERT_EQ(rows.size(), 24u);
  orbitane::SaturnSatTheory saturn;
  double eclToEq[3][3];
  eraIr(eclToEq);
  eraRx(-orbitane::sat::kObliquityJ2000, eclToEq);  // ERFA rotates the frame: -eps turns ecliptic into equator
  for (const auto& r : rows) {
    const int n = std::stoi(r[0]);
    const double jd = std::stod(r[1]);
    double ref[6];
    for (int k = 0; k < 6; ++k) ref[k] = std::stod(r[2 + k]);
    double ecl[6];
    orbitane::sat::TassState(n, jd, ecl);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(ecl[k], ref[k], 1e-12) << "satellite " << n << " JD " << r[1];
      // Velocities to 2e-9 AU/yr: the printed 1e-9 plus the rounding of the authors' run.
      EXPECT_NEAR(ecl[3 + k], ref[3 + k], 2e-9) << "satellite " << n << " JD " << r[1];
    }
    // The theory object answers in the J2000 equator, per day.
    long day;
    double fraction, out[6], refEq[3], refVelEq[3];
    Split(jd, &day, &fraction);
    ASSERT_EQ(saturn.Evaluate(day, fraction, n, true, out), 0);
    eraRxp(eclToEq, ref, refEq);
    eraRxp(eclToEq, ref + 3, refVelEq);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(out[k], refEq[k], 1e-12) << "satellite " << n << " JD " << r[1];
      EXPECT_NEAR(out[3 + k], refVelEq[k] / 365.25, 1e-11) << "satellite " << n << " JD " << r[1];
    }
  }
}

TEST(SatelliteTheories, Gust86ReproducesTheAuthorsExample) {
  std::ifstream in(DataPath("gust86/gust86.exemple"));
  ASSERT_TRUE(in);
  // FK4 B1950 to J2000: the IAU 1976 precession from B1950.0 and the 0.525" equinox
  // correction of the FK5 (the frame change of JPL's B1950 ephemerides).
  double precession[3][3], fk4ToFk5[3][3];
  eraPmat76(2400000.5, 33281.92345905, precession);  // J2000 to B1950
  eraTr(precession, fk4ToFk5);
  double equinox[3][3];
  eraIr(equinox);
  eraRz(-0.525 * kArcsec, equinox);
  eraRxr(fk4ToFk5, equinox, fk4ToFk5);
  orbitane::UranusSatTheory uranus;
  const char* names[] = {"MIRANDA", "ARIEL", "UMBRIEL", "TITANIA", "OBERON"};
  const int bodyIndex[] = {5, 1, 2, 3, 4};  // GUST86's order to the body table's
  int g = 0, rows = 0;
  std::string line;
  while (std::getline(in, line)) {
    for (int k = 0; k < 5; ++k)
      if (line.find(names[k]) != std::string::npos && line.find("COORDONNEES") != std::string::npos) g = k + 1;
    if (g == 0 || line.rfind(" 1995", 0) != 0) continue;
    std::istringstream s(line);
    std::string date;
    int hour, minute, second;
    double ref[6];
    s >> date >> hour >> minute >> second;
    for (double& v : ref) s >> v;
    ASSERT_TRUE(s) << line;
    const double jd = 2449908.5 + hour / 24.0;  // 1995-07-10
    double out[6];
    orbitane::sat::Gust86StateEme50(g, jd, out);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(out[k], ref[k], 1e-3) << names[g - 1] << " " << hour << "h";
      // Velocities to 5e-8 km/s (0.05 mm/s, 1e-8 relative): a few units of the printed digit.
      EXPECT_NEAR(out[3 + k], ref[3 + k], 5e-8) << names[g - 1] << " " << hour << "h";
    }
    // The theory object: J2000 equator, AU and AU/day.
    long day;
    double fraction, eq[6], refPos[3], refVel[3];
    Split(jd, &day, &fraction);
    ASSERT_EQ(uranus.Evaluate(day, fraction, bodyIndex[g - 1], true, eq), 0);
    eraRxp(fk4ToFk5, ref, refPos);
    eraRxp(fk4ToFk5, ref + 3, refVel);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(eq[k] * kAuKm, refPos[k], 2e-3) << names[g - 1] << " " << hour << "h";
      EXPECT_NEAR(eq[3 + k] * kAuKm / 86400.0, refVel[k], 5e-8) << names[g - 1] << " " << hour << "h";
    }
    ++rows;
  }
  EXPECT_EQ(rows, 50);
}

TEST(SatelliteTheories, GalileanMethodAgreesWithL12) {
  std::ifstream in(DataPath("l1.2/TestL1.2.res"));
  ASSERT_TRUE(in);
  orbitane::JupiterSatTheory jupiter;
  // 1" at the Earth's closest approach to Jupiter (3.95 AU), in AU.
  const double tolerance = 1.0 * kArcsec * 3.95;
  int sat = 0, rows = 0;
  std::string line;
  bool positions = false;
  while (std::getline(in, line)) {
    if (line.find("positions velocities") != std::string::npos) positions = true;
    if (line.find("differences") != std::string::npos) break;
    if (!positions) continue;
    if (auto at = line.find("satellite"); at != std::string::npos) {
      sat = std::stoi(line.substr(at + 9));
      continue;
    }
    for (char& c : line)
      if (c == 'D') c = 'E';
    std::istringstream s(line);
    double jd, ref[6];
    if (!(s >> jd)) continue;
    for (double& v : ref) s >> v;
    long day;
    double fraction, out[6];
    Split(jd, &day, &fraction);
    ASSERT_EQ(jupiter.Evaluate(day, fraction, sat, true, out), 0);
    const double dx = out[0] - ref[0], dy = out[1] - ref[1], dz = out[2] - ref[2];
    EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), tolerance) << "satellite " << sat << " JD " << jd;
    // Velocity: the same accuracy over the satellite's orbit (1 km/s is 5.8e-4 AU/day).
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(out[3 + k], ref[3 + k], 3e-5) << "satellite " << sat << " JD " << jd;
    ++rows;
  }
  EXPECT_EQ(rows, 44);
}

// ---- Seen from the Earth ----

struct EarthRow {
  char kind;
  int body;
  double jd;
  double planet[3];
  double a, b;  // H: RA, Dec (degrees); E: offsets (arcsec)
};

std::vector<EarthRow> EarthRows() {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/satellites_reference.txt");
  EXPECT_TRUE(in);
  std::vector<EarthRow> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream s(line);
    EarthRow r;
    s >> r.kind >> r.body >> r.jd >> r.planet[0] >> r.planet[1] >> r.planet[2] >> r.a >> r.b;
    EXPECT_TRUE(s) << line;
    rows.push_back(r);
  }
  return rows;
}

// Geocentric right ascension and declination (radians) of the planet plus the satellite.
void Place(const double* planet, const double* sat, double* ra, double* dec) {
  double q[3] = {planet[0], planet[1], planet[2]};
  if (sat)
    for (int k = 0; k < 3; ++k) q[k] += sat[k];
  eraC2s(q, ra, dec);
}

TEST(SatelliteTheories, AgreeWithJplHorizonsSeenFromTheEarth) {
  Theories theories;
  int counted[10] = {};
  for (const auto& r : EarthRows()) {
    if (r.kind != 'H') continue;
    long day;
    double fraction, v[6], ra, dec;
    Split(r.jd, &day, &fraction);
    ASSERT_EQ(theories.Of(r.body / 100)->Evaluate(day, fraction, r.body % 100, false, v), 0);
    Place(r.planet, v, &ra, &dec);
    const double sep = eraSeps(ra, dec, r.a * kArcsec * 3600.0, r.b * kArcsec * 3600.0) / kArcsec;
    const double tolerance = r.body / 100 == 5 ? 5.0 : 1.0;
    EXPECT_LT(sep, tolerance) << "body " << r.body << " JD(TT) " << r.jd;
    ++counted[r.body / 100];
  }
  for (int p : {4, 5, 6, 7}) EXPECT_GT(counted[p], 0) << "no Horizons rows for planet " << p;
}

TEST(SatelliteTheories, AgreeWithEphemSatellitesSeenFromTheEarth) {
  // Tolerances (arcsec) stating python3-ephem's own accuracy for each family of moons
  // over 2000-2030, the span of its current tables (before 2000 its Saturnian moons drift
  // by tens of arcseconds). Our theories agree with JPL Horizons to 1" (test above), so
  // the residuals are ephem's: 0.1" for the Martian moons, up to 0.9" for the Galilean
  // ones (Callisto), 1.3" for the Saturnian (Hyperion) and 2.8" for the Uranian (Oberon).
  struct Family {
    int planet;
    double toleranceArcsec;
  };
  const Family families[] = {{4, 0.2}, {5, 1.5}, {6, 2.0}, {7, 4.0}};
  Theories theories;
  for (const auto& r : EarthRows()) {
    if (r.kind != 'E') continue;
    long day;
    double fraction, v[6], ra0, dec0, ra, dec;
    Split(r.jd, &day, &fraction);
    ASSERT_EQ(theories.Of(r.body / 100)->Evaluate(day, fraction, r.body % 100, false, v), 0);
    Place(r.planet, nullptr, &ra0, &dec0);
    Place(r.planet, v, &ra, &dec);
    const double dra = eraAnpm(ra - ra0) * std::cos(dec0) / kArcsec, ddec = (dec - dec0) / kArcsec;
    for (const auto& f : families)
      if (f.planet == r.body / 100) {
        EXPECT_NEAR(dra, r.a, f.toleranceArcsec) << "body " << r.body << " JD(TT) " << r.jd;
        EXPECT_NEAR(ddec, r.b, f.toleranceArcsec) << "body " << r.body << " JD(TT) " << r.jd;
      }
  }
}

}  // namespace
