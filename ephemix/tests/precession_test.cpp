// Precession against ERFA (eraPrec76, eraPmat76); the orbital frame of a state vector,
// also for degenerate input; body rotation matrices against the NAIF text kernel
// pck00008.tpc of the shared data (the Moon, Phobos and Deimos, whose IAU elements it
// carries), the rows of the uniformly rotating bodies against the kernel's linear elements,
// and the frame conventions for the Earth and codes without elements.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <fstream>
#include <cctype>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ephemix.h"

namespace {

constexpr double kDeg = M_PI / 180.0;

void ExpectRotation(const double* m, const char* what) {
  // Orthonormal and right-handed: M·Mᵀ = I and det M = +1.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += m[3 * i + k] * m[3 * j + k];
      EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14) << what << " row " << i << "·row " << j;
    }
  const double det = m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
                     m[2] * (m[3] * m[7] - m[4] * m[6]);
  EXPECT_NEAR(det, 1.0, 1e-14) << what;
}

TEST(Precession, MatchesErfaPrec76AndPmat76) {
  // Between any two epochs of 1600-2400 (angles), and from J2000 to each (matrix): 1e-15.
  for (double jd0 = 2305447.5; jd0 <= 2597641.5; jd0 += 14609.7) {
    for (double jd1 = 2305447.5; jd1 <= 2597641.5; jd1 += 3652.43) {
      const long d0 = static_cast<long>(jd0), d1 = static_cast<long>(jd1);
      double m[9], zeta, z, theta, ezeta, ez, etheta;
      Precession(d0, jd0 - d0, d1, jd1 - d1, m, &zeta, &z, &theta);
      eraPrec76(d0, jd0 - d0, d1, jd1 - d1, &ezeta, &ez, &etheta);
      ASSERT_NEAR(zeta, ezeta, 1e-15) << jd0 << " " << jd1;
      ASSERT_NEAR(z, ez, 1e-15) << jd0 << " " << jd1;
      ASSERT_NEAR(theta, etheta, 1e-15) << jd0 << " " << jd1;
    }
  }
  for (double jd = 2305447.5; jd <= 2597641.5; jd += 365.25) {
    const long d = static_cast<long>(jd);
    double m[9], r[3][3];
    Precession(2451545, 0.0, d, jd - d, m, nullptr, nullptr, nullptr);
    eraPmat76(d, jd - d, r);
    for (int i = 0; i < 9; ++i) ASSERT_NEAR(m[i], r[i / 3][i % 3], 1e-15) << jd << " element " << i;
  }
}

TEST(Precession, WorkedValues) {
  double m[9], zeta, z, theta;
  Precession(2451545, 0.25, 2451545, 0.25, m, &zeta, &z, &theta);
  EXPECT_EQ(zeta, 0);
  EXPECT_EQ(z, 0);
  EXPECT_EQ(theta, 0);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], i % 4 == 0 ? 1.0 : 0.0);
  Precession(2451545, 0.0, 2451545 + 36525, 0.0, m, &zeta, &z, &theta);
  EXPECT_NEAR(theta, (2004.3109 - 0.42665 - 0.041833) * M_PI / 648000, 1e-15);
  ExpectRotation(m, "one century");
}

TEST(RnbMatrix, OrbitalFrame) {
  double p[3] = {1, 0, 0}, v[3] = {0, 1, 0}, m[9];
  RNB_matrix(p, v, m);
  const double want[9] = {-1, 0, 0, 0, -1, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], want[i]) << i;

  // A general state: row 1 towards the origin, row 3 along p × v, row 2 against the
  // transverse motion.
  double p2[3] = {0.3, -1.2, 0.5}, v2[3] = {0.01, 0.004, -0.002};
  RNB_matrix(p2, v2, m);
  ExpectRotation(m, "general");
  const double r = std::sqrt(0.09 + 1.44 + 0.25);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[i], -p2[i] / r, 1e-15);
  const double h[3] = {p2[1] * v2[2] - p2[2] * v2[1], p2[2] * v2[0] - p2[0] * v2[2], p2[0] * v2[1] - p2[1] * v2[0]};
  const double hn = std::sqrt(h[0] * h[0] + h[1] * h[1] + h[2] * h[2]);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[6 + i], h[i] / hn, 1e-15);
  EXPECT_LT(m[3] * v2[0] + m[4] * v2[1] + m[5] * v2[2], 0) << "row 2 points against the motion";
}

// Degenerate states give a defined right-handed frame, never NaN.
TEST(RnbMatrix, DegenerateStatesGiveAFrame) {
  struct {
    double p[3], v[3];
    const char* what;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, "both zero"},
      {{0, 0, 0}, {1, 2, 3}, "zero position"},
      {{1, 2, 3}, {0, 0, 0}, "zero velocity"},
      {{1, 2, 3}, {2, 4, 6}, "parallel"},
      {{1, 2, 3}, {-1, -2, -3}, "anti-parallel"},
      {{0, 0, 5}, {0, 0, 0}, "on an axis, at rest"},
  };
  for (const auto& k : cases) {
    double p[3] = {k.p[0], k.p[1], k.p[2]}, v[3] = {k.v[0], k.v[1], k.v[2]}, m[9];
    RNB_matrix(p, v, m);
    for (double x : m) ASSERT_FALSE(std::isnan(x)) << k.what;
    ExpectRotation(m, k.what);
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    if (r == 0) continue;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(m[i], -p[i] / r, 1e-15) << k.what;
  }
  double zero[3] = {0, 0, 0}, v[3] = {1, 2, 3}, m[9];
  RNB_matrix(zero, v, m);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], i % 4 == 0 ? 1.0 : 0.0) << "zero position: identity";
}

// Assignments of the data blocks of a NAIF text kernel: NAME = ( v1 v2 ... ) or NAME = v;
// exponents may be written with D. A later assignment replaces an earlier one.
std::map<std::string, std::vector<double>> ReadKernel(const std::string& path) {
  std::ifstream f(path);
  std::string line, text;
  bool data = false;
  while (std::getline(f, line)) {
    if (line.find("\\begindata") != std::string::npos) data = true;
    else if (line.find("\\begintext") != std::string::npos) data = false;
    else if (data) text += line + "\n";
  }
  for (char& c : text)
    if (c == 'D' && &c != text.data() && (std::isdigit(static_cast<unsigned char>(*(&c - 1))) || *(&c - 1) == '.'))
      c = 'E';
  std::map<std::string, std::vector<double>> out;
  std::istringstream in(text);
  std::string name, tok;
  while (in >> name) {
    if (!(in >> tok) || tok != "=") continue;
    std::vector<double> values;
    in >> tok;
    if (tok.front() == '(') {
      std::string rest = tok.substr(1);
      while (true) {
        if (!rest.empty() && rest != ")") {
          const bool last = rest.back() == ')';
          if (last) rest.pop_back();
          if (!rest.empty()) values.push_back(std::stod(rest));
          if (last) break;
        } else if (rest == ")") {
          break;
        }
        if (!(in >> rest)) break;
      }
    } else {
      values.push_back(std::stod(tok));
    }
    out[name] = values;
  }
  return out;
}

// Pole (α0, δ0) and prime meridian W in degrees of body naif from the kernel, at d days
// and T centuries from J2000; the periodic terms use the planet's angles.
void KernelElements(const std::map<std::string, std::vector<double>>& k, int naif, double d, double* ra,
                    double* dec, double* w) {
  const std::string b = "BODY" + std::to_string(naif) + "_";
  const double T = d / 36525;
  const auto& pra = k.at(b + "POLE_RA");
  const auto& pdec = k.at(b + "POLE_DEC");
  const auto& pm = k.at(b + "PM");
  *ra = pra[0] + pra[1] * T + pra[2] * T * T;
  *dec = pdec[0] + pdec[1] * T + pdec[2] * T * T;
  *w = pm[0] + pm[1] * d + pm[2] * d * d;
  const auto& angles = k.at("BODY" + std::to_string(naif / 100) + "_NUT_PREC_ANGLES");
  auto sum = [&](const char* key, bool cosine) {
    const auto it = k.find(b + key);
    double s = 0;
    if (it == k.end()) return s;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
      const double arg = (angles[2 * i] + angles[2 * i + 1] * T) * kDeg;
      s += it->second[i] * (cosine ? std::cos(arg) : std::sin(arg));
    }
    return s;
  };
  *ra += sum("NUT_PREC_RA", false);
  *dec += sum("NUT_PREC_DEC", true);
  *w += sum("NUT_PREC_PM", false);
}

// The body's pole and prime meridian read back from its matrix (frame = identity): the
// third column is the pole, the third row (cos δ0 sin W, cos δ0 cos W, sin δ0).
void MatrixElements(long day, double fraction, short body, double* ra, double* dec, double* w) {
  const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double m[9], t[9];
  PlanetographicalMatrix(day, fraction, body, const_cast<double*>(I), t, m);
  *ra = std::atan2(m[5], m[2]) / kDeg;
  *dec = std::asin(m[8]) / kDeg;
  *w = std::atan2(m[6], m[7]) / kDeg;
}

double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// The Moon (code 10), Phobos (12) and Deimos (13) against the kernel's IAU elements
// (pck00008.tpc; its Moon, Phobos and Deimos elements are those of the 1994 report, with
// the quadratic terms per day²). Tolerances: 1e-6° for the Moon and Deimos; for Phobos
// 0.01°, since the kernel's M2 argument lacks its 8.864 T² term (0.78 sin M2 changes by
// < 0.008° within 1975-2025).
TEST(PlanetographicalMatrix, MoonAndMarsSatellitesMatchIauElements) {
  const auto kernel = ReadKernel(QUORVANE_SHARED_DATA "/rotation/pck00008.tpc");
  ASSERT_TRUE(kernel.count("BODY301_PM")) << "pck00008.tpc not read";
  struct {
    short body;
    int naif;
    double tolerance;
  } bodies[] = {{10, 301, 1e-6}, {12, 401, 0.01}, {13, 402, 1e-6}};
  for (const auto& b : bodies) {
    for (double jd = 2442413.5; jd <= 2460676.5; jd += 97.3) {  // 1975 .. 2025
      const long day = static_cast<long>(jd);
      double ra, dec, w, kra, kdec, kw;
      MatrixElements(day, jd - day, b.body, &ra, &dec, &w);
      KernelElements(kernel, b.naif, jd - 2451545.0, &kra, &kdec, &kw);
      ASSERT_NEAR(AngleDiff(ra, kra), 0, b.tolerance) << b.naif << " α0 at " << jd;
      ASSERT_NEAR(dec, kdec, b.tolerance) << b.naif << " δ0 at " << jd;
      ASSERT_NEAR(AngleDiff(w, kw), 0, b.tolerance) << b.naif << " W at " << jd;
    }
  }
  // Far from J2000 the quadratic terms dominate: in 2500 (T = 5) Phobos's 8.864 T² is
  // 221.6°, a tenth of it would be 22.2°.
  const double jd = 2451545.0 + 5 * 36525.0;
  double ra, dec, w, kra, kdec, kw;
  MatrixElements(static_cast<long>(jd), 0, 13, &ra, &dec, &w);
  KernelElements(kernel, 402, jd - 2451545.0, &kra, &kdec, &kw);
  EXPECT_NEAR(AngleDiff(w, kw), 0, 1e-6) << "Deimos in 2500";
  MatrixElements(static_cast<long>(jd), 0, 12, &ra, &dec, &w);
  KernelElements(kernel, 401, jd - 2451545.0, &kra, &kdec, &kw);
  EXPECT_NEAR(AngleDiff(w, kw), 0, 1.0) << "Phobos in 2500 (kernel M2 without its T² term)";
}

// The rows of uniformly rotating bodies against the linear part of the kernel's elements:
// the kernel holds the same rows, with periodic terms added for some bodies (Neptune and
// several satellites), which these rows leave out. Rows that the kernel's edition revised
// (Mercury, Mars, Jupiter, Europa, Ganymede, Callisto, Metis) are not compared. 1e-6°, as
// above.
TEST(PlanetographicalMatrix, UniformRowsMatchTheKernelsLinearElements) {
  const auto kernel = ReadKernel(QUORVANE_SHARED_DATA "/rotation/pck00008.tpc");
  ASSERT_TRUE(kernel.count("BODY699_PM")) << "pck00008.tpc not read";
  const struct {
    short body;
    int naif;
  } rows[] = {{2, 299},  {6, 699},  {7, 799},  {8, 899},  {9, 999},  {11, 10},  {18, 505}, {27, 514},
              {28, 515}, {30, 601}, {31, 602}, {32, 603}, {33, 604}, {34, 605}, {35, 606}, {37, 608},
              {38, 609}, {39, 701}, {40, 702}, {41, 703}, {42, 704}, {43, 705}, {46, 901}};
  auto linear = [&](const std::string& key, double x) {
    const std::vector<double>& c = kernel.at(key);
    return c[0] + c[1] * x + (c.size() > 2 ? c[2] * x * x : 0.0);
  };
  for (const auto& r : rows) {
    const std::string b = "BODY" + std::to_string(r.naif) + "_";
    for (double jd : {2415020.0, 2451545.0, 2488070.25}) {
      const long day = static_cast<long>(jd);
      const double d = jd - 2451545.0;
      double ra, dec, w;
      MatrixElements(day, jd - day, r.body, &ra, &dec, &w);
      ASSERT_NEAR(AngleDiff(ra, linear(b + "POLE_RA", d / 36525)), 0, 1e-6) << r.naif << " α0 at " << jd;
      ASSERT_NEAR(dec, linear(b + "POLE_DEC", d / 36525), 1e-6) << r.naif << " δ0 at " << jd;
      ASSERT_NEAR(AngleDiff(w, linear(b + "PM", d)), 0, 1e-6) << r.naif << " W at " << jd;
    }
  }
}

TEST(PlanetographicalMatrix, FrameConventions) {
  const double ce = std::cos(0.4090928), se = std::sin(0.4090928);
  const double frame[9] = {1, 0, 0, 0, ce, se, 0, -se, ce};  // equator to ecliptic
  double m[9], t[9];
  // Codes without elements (and 14) give B = rows (0, −1, 0), (1, 0, 0), (0, 0, 1).
  const double B[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (short code : {0, 14, 19, 36, 45, 47, 999, -3}) {
    PlanetographicalMatrix(2451545, 0.0, code, const_cast<double*>(frame), t, m);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double want = 0;
        for (int k = 0; k < 3; ++k) want += frame[3 * i + k] * B[3 * k + j];
        // 1e-13: the library's degree factor is 2e-16 short, so cos 90° is 5e-14, not 0.
        EXPECT_NEAR(m[3 * i + j], want, 1e-13) << "code " << code;
        EXPECT_EQ(t[3 * j + i], m[3 * i + j]) << "code " << code;
      }
  }
  // The Earth: R3(−θ) with θ the apparent sidereal time; the frame is not used.
  PlanetographicalMatrix(2451545, 0.25, 3, const_cast<double*>(frame), t, m);
  const double theta = SiderialTime(true, 2451545, 0.25);
  const double want[9] = {std::cos(theta), -std::sin(theta), 0, std::sin(theta), std::cos(theta), 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m[i], want[i], 1e-15) << i;
  // Every body of the table gives a rotation.
  for (short code = 1; code <= 46; ++code) {
    PlanetographicalMatrix(2460000, 0.3, code, const_cast<double*>(frame), t, m);
    ExpectRotation(m, std::to_string(code).c_str());
  }
}

}  // namespace
