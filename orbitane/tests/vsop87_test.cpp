// VSOP87 planetary series: the compiled tables against the VSOP87A files, the full series
// against the authors' check values, the truncated series against JPL DE405.
#include "theories/vsop87.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "planets_de405_reference.h"

namespace {

const std::string kDataDir = std::string(QUORVANE_SHARED_DATA) + "/vsop87";
const char* const kExtensions[9] = {"mer", "ven", "ear", "mar", "jup", "sat", "ura", "nep", "emb"};

// Series of one VSOP87A file read at run time, independently of the build's generator:
// whitespace-separated fields, header records recognised by their "VSOP87" tag.
struct FileSeries {
  std::vector<Vsop87Term> terms[3][6];
  long declared[3][6] = {};
  Vsop87Series series[3][6];
};

void ReadVsop87File(const std::string& ext, FileSeries& fs) {
  std::ifstream in(kDataDir + "/VSOP87A." + ext);
  ASSERT_TRUE(in) << "cannot open VSOP87A." << ext;
  std::string line;
  int coordinate = -1, power = -1;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    if (line.find("VSOP87") != std::string::npos) {
      // " VSOP87 VERSION A1    EARTH     VARIABLE 1 (XYZ)       *T**0    843 TERMS ..."
      const size_t v = line.find("VARIABLE"), p = line.find("*T**");
      ASSERT_NE(v, std::string::npos);
      ASSERT_NE(p, std::string::npos);
      coordinate = std::atoi(line.c_str() + v + 8) - 1;
      power = line[p + 4] - '0';
      fs.declared[coordinate][power] = std::atol(line.c_str() + p + 5);
      continue;
    }
    std::vector<std::string> w;
    for (std::string s; words >> s;) w.push_back(s);
    if (w.size() < 3) continue;
    ASSERT_GE(coordinate, 0);
    fs.terms[coordinate][power].push_back({std::strtod(w[w.size() - 3].c_str(), nullptr),
                                           std::strtod(w[w.size() - 2].c_str(), nullptr),
                                           std::strtod(w[w.size() - 1].c_str(), nullptr)});
  }
  for (int c = 0; c < 3; ++c)
    for (int a = 0; a < 6; ++a)
      fs.series[c][a] = {fs.terms[c][a].data(), static_cast<long>(fs.terms[c][a].size())};
}

// Terms per series, X0..X5 / Y0..Y5 / Z0..Z5, as the theory's documentation tabulates them.
const long kPublishedCounts[8][3][6] = {
    {{1449, 792, 299, 54, 15, 10}, {1438, 782, 299, 59, 15, 10}, {598, 351, 143, 28, 10, 7}},
    {{548, 338, 99, 5, 4, 3}, {565, 325, 99, 5, 4, 3}, {190, 108, 45, 10, 3, 3}},
    {{843, 491, 204, 18, 15, 6}, {854, 496, 202, 17, 15, 6}, {178, 120, 53, 12, 6, 2}},
    {{1584, 956, 387, 135, 41, 21}, {1612, 969, 384, 136, 44, 21}, {355, 232, 122, 51, 16, 7}},
    {{1055, 488, 255, 140, 58, 11}, {1037, 499, 259, 136, 60, 11}, {216, 104, 65, 27, 10, 3}},
    {{1652, 892, 481, 215, 87, 31}, {1658, 917, 465, 201, 88, 32}, {420, 217, 87, 44, 19, 6}},
    {{1464, 649, 249, 84, 12, 0}, {1447, 659, 255, 80, 12, 0}, {235, 98, 33, 12, 0, 0}},
    {{772, 330, 102, 33, 7, 0}, {746, 325, 97, 34, 7, 0}, {133, 37, 11, 2, 0, 0}},
};

TEST(Vsop87Tables, TermCountsOfTheFilesAndOfTheCompiledTables) {
  long total = 0;
  for (int b = 0; b < 8; ++b) {
    FileSeries fs;
    ReadVsop87File(kExtensions[b], fs);
    for (int c = 0; c < 3; ++c)
      for (int a = 0; a < 6; ++a) {
        SCOPED_TRACE(testing::Message() << "body " << b + 1 << " coordinate " << "XYZ"[c] << a);
        EXPECT_EQ(fs.declared[c][a], kPublishedCounts[b][c][a]) << "header of the file";
        EXPECT_EQ(static_cast<long>(fs.terms[c][a].size()), kPublishedCounts[b][c][a]) << "term records";
        ASSERT_EQ(kVsop87Series[b][c][a].count, kPublishedCounts[b][c][a]) << "compiled table";
        // Same terms, same order, same values as the file.
        for (long k = 0; k < kVsop87Series[b][c][a].count; ++k) {
          const Vsop87Term& got = kVsop87Series[b][c][a].terms[k];
          const Vsop87Term& want = fs.terms[c][a][k];
          ASSERT_TRUE(got.A == want.A && got.B == want.B && got.C == want.C) << "term " << k + 1;
        }
        total += kPublishedCounts[b][c][a];
      }
  }
  EXPECT_EQ(total, 39198);
  EXPECT_EQ(kVsop87TermCount, 39198);
}

TEST(Vsop87Tables, EarthSeriesAreTheEarthNotTheBarycentre) {
  const Vsop87Series& x0 = kVsop87Series[2][0][0];
  EXPECT_EQ(x0.terms[0].A, 0.99982928844);
  EXPECT_EQ(x0.terms[0].B, 1.75348568475);
  EXPECT_EQ(x0.terms[0].C, 6283.07584999140);
  // The Moon's monthly term (frequency of D) exists only in the Earth's series.
  bool lunarTerm = false;
  for (long k = 0; k < x0.count; ++k)
    if (std::fabs(x0.terms[k].C - 83996.84731811189) < 1e-6 && std::fabs(x0.terms[k].A - 3.110838e-05) < 1e-10)
      lunarTerm = true;
  EXPECT_TRUE(lunarTerm);
}

struct CheckValue {
  std::string body;
  double jd;
  double state[6];  // ecliptic J2000, AU and AU/day
};

std::vector<CheckValue> ReadVersionACheckValues() {
  std::vector<CheckValue> out;
  std::ifstream in(kDataDir + "/vsop87.chk");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream head(line);
    std::string tag, body, jd;
    head >> tag >> body >> jd;
    if (tag != "VSOP87A") continue;
    CheckValue v;
    v.body = body;
    v.jd = std::strtod(jd.c_str() + 2, nullptr);
    for (int row = 0; row < 2; ++row) {
      std::getline(in, line);
      std::istringstream words(line);
      std::string name, value, unit;
      for (int i = 0; i < 3; ++i) {
        words >> name >> value >> unit;
        v.state[row * 3 + i] = std::strtod(value.c_str(), nullptr);
      }
    }
    out.push_back(v);
  }
  return out;
}

// Every VSOP87A line of the authors' check file (nine bodies, ten dates from 2000 back to 1100)
// with the full series. The file prints ten decimals, so 1e-10 AU (AU/day) is one unit of its
// last digit. The Earth-Moon barycentre is not a body of the library; its series are read from
// VSOP87A.emb here and evaluated by the same summation.
TEST(Vsop87Series, FullSeriesReproduceTheCheckFile) {
  const std::vector<CheckValue> checks = ReadVersionACheckValues();
  ASSERT_EQ(checks.size(), 90u);
  const std::string names[9] = {"MERCURY", "VENUS", "EARTH", "MARS", "JUPITER",
                                "SATURN", "URANUS", "NEPTUNE", "EARTH-MOON"};
  FileSeries emb;
  ReadVsop87File("emb", emb);
  for (const CheckValue& c : checks) {
    int b = 0;
    while (b < 9 && names[b] != c.body) ++b;
    ASSERT_LT(b, 9) << c.body;
    const double t = (c.jd - 2451545.0) / 365250.0;
    double out[6];
    Vsop87Evaluate(b < 8 ? kVsop87Series[b] : emb.series, t, nullptr, true, out);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(out[i], c.state[i], 1e-10) << c.body << " JD" << c.jd << " component " << i;
  }
}

// Bodies outside Mercury to Neptune, and instants that are not numbers (which used to give a
// NaN state reported as success), are refused with 111 and six zeros.
TEST(PlanetVSOP87, RefusesOtherBodiesAndNonFiniteInstants) {
  struct Case {
    int body;
    double fraction;
  };
  const Case cases[] = {{0, 0.0}, {9, 0.0}, {10, 0.0}, {-1, 0.0},
                        {3, NAN}, {5, INFINITY}, {8, -INFINITY}};
  for (const Case& c : cases) {
    double out[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(PlanetVSOP87(2451545, c.fraction, c.body, true, out), 111) << "body " << c.body << " at " << c.fraction;
    for (double v : out) EXPECT_EQ(v, 0.0) << "body " << c.body << " at " << c.fraction;
  }
}

TEST(PlanetVSOP87, PositionOnlyLeavesTheVelocityZero) {
  double out[6] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(PlanetVSOP87(2455000, 0.25, 5, false, out), 0);
  EXPECT_GT(Norm3(out), 4.9);
  EXPECT_EQ(out[3], 0.0);
  EXPECT_EQ(out[4], 0.0);
  EXPECT_EQ(out[5], 0.0);
}

// The truncation keeps the series close to the full series, also far from J2000 where the
// higher powers of t come in: the difference, seen from the Sun, stays below 0.25 arcsecond
// (measured worst over 3000 BC to AD 5000: Saturn 0.18", Uranus 0.19", the inner planets
// below 0.01").
TEST(PlanetVSOP87, TruncationStaysNearTheFullSeries) {
  for (int body = 1; body <= 8; ++body)
    for (double years : {-3000.0, -2446.7, -1000.0, 0.0, 1000.0, 3000.0}) {
      const long day = 2451545 + std::lround(years * 365.25);
      double truncated[6], full[6];
      ASSERT_EQ(PlanetVSOP87(day, 0.375, body, false, truncated), 0);
      const double t = (static_cast<double>(day - 2451545) + 0.375) / 365250.0;
      Vsop87Evaluate(kVsop87Series[body - 1], t, nullptr, false, full);
      Vsop87EclipticToEquator(full, full);
      const double d[3] = {truncated[0] - full[0], truncated[1] - full[1], truncated[2] - full[2]};
      EXPECT_LT(Norm3(d) / Norm3(full) * 206264.8, 0.25) << "body " << body << " year " << years;
    }
}

// Against JPL DE405 (1960-2060, 200 instants), heliocentric. Mercury to Saturn: direction
// within 1 arcsecond and distance within one part in 206265 (1 arcsecond as a fraction of the
// distance). Uranus and Neptune: VSOP87 was fitted to DE200, whose outer planets differ from
// DE405; the full series itself is 1.66" (Uranus) and 3.12" (Neptune) from DE405 at worst here,
// so their bound is 2" and 3.5", and the truncation must not add more than 0.1" to the full
// series' own worst case. Velocities within 2e-5 of their size (Neptune 1.7e-5 measured).
TEST(PlanetVSOP87, TruncatedSeriesAgreeWithDE405From1960To2060) {
  const std::vector<De405State> rows = ReadPlanetsDe405Reference();
  ASSERT_EQ(rows.size(), 1800u);
  const double angleBound[9] = {0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.0, 3.5};
  const double distanceBound[9] = {0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 2.0, 3.5};  // arcsec equivalent
  double worstAngle[9] = {}, worstFullAngle[9] = {}, worstDistance[9] = {}, worstVelocity[9] = {};
  for (const De405State& r : rows) {
    if (r.body > 8) continue;
    const long day = static_cast<long>(std::floor(r.jd));
    double out[6], full[6];
    ASSERT_EQ(PlanetVSOP87(day, r.jd - day, r.body, true, out), 0);
    Vsop87Evaluate(kVsop87Series[r.body - 1], (r.jd - 2451545.0) / 365250.0, nullptr, false, full);
    Vsop87EclipticToEquator(full, full);
    const double dv[3] = {out[3] - r.state[3], out[4] - r.state[4], out[5] - r.state[5]};
    worstAngle[r.body] = std::max(worstAngle[r.body], AngleArcsec(out, r.state));
    worstFullAngle[r.body] = std::max(worstFullAngle[r.body], AngleArcsec(full, r.state));
    worstDistance[r.body] = std::max(
        worstDistance[r.body], std::fabs(Norm3(out) - Norm3(r.state)) / Norm3(r.state) * 206264.8);
    worstVelocity[r.body] = std::max(worstVelocity[r.body], Norm3(dv) / Norm3(r.state + 3));
  }
  for (int body = 1; body <= 8; ++body) {
    SCOPED_TRACE(testing::Message() << "body " << body << ": direction " << worstAngle[body]
                                    << "\" (full series " << worstFullAngle[body] << "\"), distance "
                                    << worstDistance[body] << "\", velocity " << worstVelocity[body]);
    EXPECT_LT(worstAngle[body], angleBound[body]);
    EXPECT_LT(worstAngle[body], worstFullAngle[body] + 0.1);
    EXPECT_LT(worstDistance[body], distanceBound[body]);
    EXPECT_LT(worstVelocity[body], 2e-5);
  }
}

}  // namespace
