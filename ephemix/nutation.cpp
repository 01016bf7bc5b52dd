// Nutation, obliquity and sidereal time.
//
// Two nutation models: a short two-term series with a fifth-degree obliquity (Bretagnon's
// expressions, good to about 0.8" in Δψ) for the everyday path, and the full IAU 1980
// theory (106 terms; Seidelmann 1982, Explanatory Supplement 1992, 3.222) in two
// evaluations. Greenwich sidereal time follows the IAU 1982 expression (Aoki et al. 1982).
#include "ephemix.h"

#include <cmath>

#include "nutation_series.h"
#include "mathvoro_units.h"

namespace {

constexpr long kJ2000 = 2451545;                              // Julian day of J2000.0
constexpr double kDaysToMyriads = 2.737850787132101e-07;       // 1/3652500: units of 10000 Julian years per day
constexpr double kDaysToCenturies = 2.7378507871321012e-05;    // 1/36525: Julian centuries per day
constexpr double kTenthMasToRad = kExactRadiansPerArcsecond * 1e-4;  // radians per 0.1 mas (0.0001")
constexpr double kSiderealRatio = 1.00273790935;               // sidereal to solar time
constexpr double kSiderealRate = kTwoPiTruncated * kSiderealRatio;      // radians of sidereal time per solar day

double Myriads(long day, double fraction) { return ((static_cast<double>(day) - static_cast<double>(kJ2000)) + fraction) * kDaysToMyriads; }
double Centuries(long day, double fraction) {
  return ((static_cast<double>(day) - static_cast<double>(kJ2000)) + fraction) * kDaysToCenturies;
}

// Fundamental arguments l, l', F, D, Ω of the IAU 1980 theory, radians (not reduced).
void FundamentalArguments(double T, double a[5]) {
  a[0] = (485866.733 + T * (1717915922.633 + T * (31.310 + T * 0.064))) * kExactRadiansPerArcsecond;
  a[1] = (1287099.804 + T * (129596581.224 + T * (-0.577 + T * -0.012))) * kExactRadiansPerArcsecond;
  a[2] = (335778.877 + T * (1739527263.137 + T * (-13.257 + T * 0.011))) * kExactRadiansPerArcsecond;
  a[3] = (1072261.307 + T * (1602961601.328 + T * (-6.891 + T * 0.019))) * kExactRadiansPerArcsecond;
  a[4] = (450160.280 + T * (-6962890.539 + T * (7.455 + T * 0.008))) * kExactRadiansPerArcsecond;
}

// IAU 1980 mean obliquity, radians.
double MeanObliquity1980(double T) {
  return (84381.448 + T * (-46.815 + T * (-0.00059 + T * 0.001813))) * kExactRadiansPerArcsecond;
}

}  // namespace

void NutBretagnon(long day, double fraction, double* meanObliquity, double* nutationInLongitude,
                  double* nutationInObliquity) {
  const double t = Myriads(day, fraction);
  const double eps0 = 0.4090928 + 1e-7 * t * (-226938 + t * (-75 + t * (96926 + t * (-2491 + t * -12104))));
  const double om = 2.18 + t * (-3375.7 + t * 0.36);
  const double l2 = 3.51 + t * (125666.39 + t * 0.1);
  *meanObliquity = eps0;
  *nutationInLongitude = 1e-7 * (-834 * std::sin(om) - 64 * std::sin(l2));
  *nutationInObliquity = 1e-7 * (446 * std::cos(om) + 28 * std::cos(l2));
}

double EclipseAngle(long day, double fraction) {
  double eps0, dpsi, deps;
  NutBretagnon(day, fraction, &eps0, &dpsi, &deps);
  return eps0 + deps;
}

void Nutation(long day, double fraction, double* matrix, double* meanObliquity, double* nutationInObliquity,
              double* nutationInLongitude) {
  double eps0, dpsi, deps;
  NutBretagnon(day, fraction, &eps0, &dpsi, &deps);
  *meanObliquity = eps0;
  *nutationInObliquity = deps;
  *nutationInLongitude = dpsi;
  // N = R1(−ε') · R3(−Δψ) · R1(ε0), ε' = ε0 + Δε: mean equator of date to true equator.
  const double se = std::sin(eps0), ce = std::cos(eps0);
  const double st = std::sin(eps0 + deps), ct = std::cos(eps0 + deps);
  const double sp = std::sin(dpsi), cp = std::cos(dpsi);
  matrix[0] = cp;
  matrix[1] = -sp * ce;
  matrix[2] = -sp * se;
  matrix[3] = sp * ct;
  matrix[4] = cp * ce * ct + se * st;
  matrix[5] = cp * se * ct - ce * st;
  matrix[6] = sp * st;
  matrix[7] = cp * ce * st - se * ct;
  matrix[8] = cp * se * st + ce * ct;
}

void NutationSeidelman(long day, double fraction, double& meanObliquity, double& nutationInLongitude,
                       double& nutationInObliquity) {
  const double T = Centuries(day, fraction);
  double a[5];
  FundamentalArguments(T, a);
  double dpsi = 0.0, deps = 0.0;
  // Smallest terms first, so that they are not lost against the largest.
  for (int j = nutation::kIau1980Terms - 1; j >= 0; --j) {
    const nutation::Term& term = nutation::kIau1980[j];
    const double arg = term.n[0] * a[0] + term.n[1] * a[1] + term.n[2] * a[2] + term.n[3] * a[3] + term.n[4] * a[4];
    dpsi += (term.A + term.A1 * T) * std::sin(arg);
    deps += (term.B + term.B1 * T) * std::cos(arg);
  }
  meanObliquity = MeanObliquity1980(T);
  nutationInLongitude = dpsi * kTenthMasToRad;
  nutationInObliquity = deps * kTenthMasToRad;
}

void NutationSeidelmanBest(long day, double fraction, double& meanObliquity, double& nutationInLongitude,
                           double& nutationInObliquity) {
  const double T = Centuries(day, fraction);
  double a[5];
  FundamentalArguments(T, a);
  // powers[k][m + 4] = (cos, sin) of m·a[k] for m in −4..4, from one sine and one cosine
  // per argument: multiples by the addition theorems, negatives by symmetry.
  double pc[5][9], ps[5][9];
  for (int k = 0; k < 5; ++k) {
    const double c1 = std::cos(a[k]), s1 = std::sin(a[k]);
    pc[k][4] = 1.0;
    ps[k][4] = 0.0;
    pc[k][5] = c1;
    ps[k][5] = s1;
    for (int m = 2; m <= 4; ++m) {
      pc[k][4 + m] = pc[k][3 + m] * c1 - ps[k][3 + m] * s1;
      ps[k][4 + m] = ps[k][3 + m] * c1 + pc[k][3 + m] * s1;
    }
    for (int m = 1; m <= 4; ++m) {
      pc[k][4 - m] = pc[k][4 + m];
      ps[k][4 - m] = -ps[k][4 + m];
    }
  }
  double dpsi = 0.0, deps = 0.0;
  for (int j = nutation::kIau1980Terms - 1; j >= 0; --j) {
    const nutation::Term& term = nutation::kIau1980[j];
    double c = pc[0][term.n[0] + 4], s = ps[0][term.n[0] + 4];
    for (int k = 1; k < 5; ++k) {
      const double ck = pc[k][term.n[k] + 4], sk = ps[k][term.n[k] + 4];
      const double cn = c * ck - s * sk;
      s = s * ck + c * sk;
      c = cn;
    }
    dpsi += (term.A + term.A1 * T) * s;
    deps += (term.B + term.B1 * T) * c;
  }
  meanObliquity = MeanObliquity1980(T);
  nutationInLongitude = dpsi * kTenthMasToRad;
  nutationInObliquity = deps * kTenthMasToRad;
}

double SiderialTime(bool apparent, long day, double fraction) {
  // UT fraction of the day counted from the civil midnight of the day number's date;
  // negative when ΔT reaches back over that midnight.
  const double u = fraction - 0.5 - ET_UT::Get(day, fraction) * kDaysPerSecond;
  const double wholeU = std::trunc(u);
  const double T = (wholeU + (static_cast<double>(day) - static_cast<double>(kJ2000)) + 0.5) * kDaysToCenturies;  // 0h UT
  // IAU 1982 GMST at 0h UT in revolutions (seconds of the expression divided by 86400).
  const double s0 = 0.2790572732638889 + T * (100.00213903780093 + T * (1.0775925925925926e-06 + T * -7.175925925925926e-11));
  double theta = ((s0 - std::trunc(s0)) * kTwoPiTruncated + (u - wholeU) * kSiderealRate) / kTwoPiTruncated;
  theta -= std::trunc(theta);
  double st = kTwoPiTruncated * theta;
  if (apparent) {
    double eps0, dpsi, deps;
    NutBretagnon(day, fraction, &eps0, &dpsi, &deps);
    st += dpsi * std::cos(eps0 + deps);  // equation of the equinoxes
  }
  if (st < 0.0) st += kTwoPiTruncated;
  if (st >= kTwoPiTruncated) st -= kTwoPiTruncated;
  return st;
}
