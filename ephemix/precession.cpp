// Precession and body frames: IAU 1976 precession, the orbital frame of a state vector,
// and the rotation of the Sun, planets and satellites from their poles and prime meridians.
#include "ephemix.h"

#include <cmath>

#include "mathvoro.h"
#include "mathvoro_units.h"

namespace {

constexpr long kJ2000 = 2451545;                          // Julian day of J2000.0
constexpr double kDaysToCenturies = 1.0 / 36525.0;         // Julian centuries per day

// Rotation elements of a body: pole (α0, δ0) and prime meridian W, degrees.
struct Rotation {
  double ra;
  double dec;
  double w;
};

// Uniform elements: α0 = ra0 + raT T, δ0 = dec0 + decT T, W = w0 + (wd d mod 360).
struct Uniform {
  short body;
  double ra0, raT, dec0, decT, w0, wd;
};

// IAU 1994 elements (Davies et al. 1996) of the bodies without periodic terms.
constexpr Uniform kUniform[] = {
    {1, 281.01, -0.033, 61.45, -0.005, 329.68, 6.1385025},
    {2, 272.76, 0, 67.16, 0, 160.20, -1.4813688},
    {4, 317.681, -0.108, 52.886, -0.061, 176.901, 350.891983},
    {5, 268.05, -0.009, 64.49, 0.003, 284.95, 870.536},
    {6, 40.589, -0.036, 83.537, -0.004, 38.90, 810.7939024},
    {7, 257.311, 0, -15.175, 0, 203.81, -501.1600928},
    {8, 299.36, 0, 43.46, 0, 253.18, 536.3128492},
    {9, 313.02, 0, 9.09, 0, 236.77, -56.3623195},
    {11, 286.13, 0, 63.87, 0, 84.10, 14.1844},
    {15, 268.08, -0.009, 64.51, 0.003, 35.67, 101.3747235},
    {16, 268.20, -0.009, 64.57, 0.003, 44.04, 50.3176081},
    {17, 268.72, -0.009, 64.83, 0.003, 259.73, 21.5710715},
    {18, 268.05, -0.009, 64.49, 0.003, 231.67, 722.631456},
    {27, 268.05, -0.009, 64.49, 0.003, 8.56, 533.70041},
    {28, 268.05, -0.009, 64.49, 0.003, 33.29, 1206.9986602},
    {29, 268.05, -0.009, 64.49, 0.003, 355.09, 1221.2547301},
    {30, 40.66, -0.036, 83.52, -0.004, 337.46, 381.994555},
    {31, 40.66, -0.036, 83.52, -0.004, 2.82, 262.7318996},
    {32, 40.66, -0.036, 83.52, -0.004, 10.45, 190.6979085},
    {33, 40.66, -0.036, 83.52, -0.004, 357.00, 131.5349316},
    {34, 40.38, -0.036, 83.55, -0.004, 235.16, 79.6900478},
    {35, 36.41, -0.036, 83.94, -0.004, 189.64, 22.5769768},
    {37, 318.16, -3.949, 75.03, -1.143, 350.20, 4.5379572},
    {38, 355.00, 0, 68.70, 0, 304.70, 930.833872},
    {39, 257.43, 0, -15.10, 0, 156.22, -142.8356681},
    {40, 257.43, 0, -15.10, 0, 108.05, -86.8688923},
    {41, 257.43, 0, -15.10, 0, 77.74, -41.3514316},
    {42, 257.43, 0, -15.10, 0, 6.77, -26.7394932},
    {43, 257.43, 0, -15.08, 0, 30.70, -254.6906892},
    {46, 313.02, 0, 9.09, 0, 56.77, -56.3623195},
};

double Sin(double deg) { return std::sin(deg * kRadiansPerDegree); }
double Cos(double deg) { return std::cos(deg * kRadiansPerDegree); }

// The Moon, IAU 1994, with the lunar arguments E1-E13 (degrees; d days, T centuries).
Rotation Moon(double d, double T) {
  const double E1 = 125.045 - 0.0529921 * d, E2 = 250.089 - 0.1059842 * d, E3 = 260.008 + 13.0120009 * d,
               E4 = 176.625 + 13.3407154 * d, E5 = 357.529 + 0.9856003 * d, E6 = 311.589 + 26.4057084 * d,
               E7 = 134.963 + 13.0649930 * d, E8 = 276.617 + 0.3287146 * d, E9 = 34.226 + 1.7484877 * d,
               E10 = 15.134 - 0.1589763 * d, E11 = 119.743 + 0.0036096 * d, E12 = 239.961 + 0.1643573 * d,
               E13 = 25.053 + 12.9590088 * d;
  Rotation r;
  r.ra = 269.9949 + 0.0031 * T - 3.8787 * Sin(E1) - 0.1204 * Sin(E2) + 0.0700 * Sin(E3) - 0.0172 * Sin(E4) +
         0.0072 * Sin(E6) - 0.0052 * Sin(E10) + 0.0043 * Sin(E13);
  r.dec = 66.5392 + 0.0130 * T + 1.5419 * Cos(E1) + 0.0239 * Cos(E2) - 0.0278 * Cos(E3) + 0.0068 * Cos(E4) -
          0.0029 * Cos(E6) + 0.0009 * Cos(E7) + 0.0008 * Cos(E10) - 0.0009 * Cos(E13);
  r.w = 38.3213 + std::fmod(13.17635815 * d, 360.0) - 1.4e-12 * d * d + 3.5610 * Sin(E1) + 0.1208 * Sin(E2) -
        0.0642 * Sin(E3) + 0.0158 * Sin(E4) + 0.0252 * Sin(E5) - 0.0066 * Sin(E6) - 0.0047 * Sin(E7) -
        0.0046 * Sin(E8) + 0.0028 * Sin(E9) + 0.0052 * Sin(E10) + 0.0040 * Sin(E11) + 0.0019 * Sin(E12) -
        0.0044 * Sin(E13);
  return r;
}

// Phobos, IAU 1994, with the Mars arguments M1, M2 (degrees).
Rotation Phobos(double d, double T) {
  const double M1 = 169.51 - 0.4357640 * d;
  const double M2 = 192.93 + 1128.4096700 * d + 8.864 * T * T;
  Rotation r;
  r.ra = 317.68 - 0.108 * T + 1.79 * Sin(M1);
  r.dec = 52.90 - 0.061 * T - 1.08 * Cos(M1);
  r.w = 35.06 + std::fmod(1128.8445850 * d, 360.0) + 8.864 * T * T - 1.42 * Sin(M1) - 0.78 * Sin(M2);
  return r;
}

// Deimos, IAU 1994, with the Mars argument M3 (degrees).
Rotation Deimos(double d, double T) {
  const double M3 = 53.47 - 0.0181510 * d;
  Rotation r;
  r.ra = 316.65 - 0.108 * T + 2.98 * Sin(M3);
  r.dec = 53.52 - 0.061 * T - 1.78 * Cos(M3);
  r.w = 79.41 + std::fmod(285.1618970 * d, 360.0) - 0.520 * T * T - 2.58 * Sin(M3) + 0.19 * Cos(M3);
  return r;
}

// Triton, IAU 1994, with the Neptune argument N (degrees).
Rotation Triton(double d, double T) {
  const double N = 177.85 + 52.316 * T;
  Rotation r;
  r.ra = 299.36 - 32.35 * Sin(N);
  r.dec = 41.17 + 22.55 * Cos(N);
  r.w = 296.53 + std::fmod(-61.2572637 * d, 360.0) + 22.25 * Sin(N);
  return r;
}

Rotation RotationOf(short body, double d, double T) {
  switch (body) {
    case 10: return Moon(d, T);
    case 12: return Phobos(d, T);
    case 13: return Deimos(d, T);
    case 44: return Triton(d, T);
    default: break;
  }
  for (const Uniform& u : kUniform)
    if (u.body == body) return {u.ra0 + u.raT * T, u.dec0 + u.decT * T, u.w0 + std::fmod(u.wd * d, 360.0)};
  return {0.0, 90.0, 0.0};  // a code without elements: the pole on the frame's pole
}

}  // namespace

void Precession(long day0, double fraction0, long day1, double fraction1, double* matrix, double* zeta, double* z,
                double* theta) {
  const double t = ((static_cast<double>(day1) - static_cast<double>(day0)) + (fraction1 - fraction0)) * kDaysToCenturies;
  const double T = ((static_cast<double>(day0) - static_cast<double>(kJ2000)) + fraction0) * kDaysToCenturies;
  const double w = 2306.2181 + T * (1.39656 - 0.000139 * T);
  const double zetaA = t * (w + t * ((0.30188 - 0.000344 * T) + 0.017998 * t)) * kExactRadiansPerArcsecond;
  const double zA = t * (w + t * ((1.09468 + 0.000066 * T) + 0.018203 * t)) * kExactRadiansPerArcsecond;
  const double thetaA =
      t * ((2004.3109 + T * (-0.85330 - 0.000217 * T)) + t * (-(0.42665 + 0.000217 * T) - 0.041833 * t)) *
      kExactRadiansPerArcsecond;
  if (zeta) *zeta = zetaA;
  if (z) *z = zA;
  if (theta) *theta = thetaA;
  // R3(−z) · R2(θ) · R3(−ζ)
  const double cz = std::cos(zetaA), sz = std::sin(zetaA);
  const double cZ = std::cos(zA), sZ = std::sin(zA);
  const double ct = std::cos(thetaA), st = std::sin(thetaA);
  matrix[0] = cz * cZ * ct - sz * sZ;
  matrix[1] = -sz * cZ * ct - cz * sZ;
  matrix[2] = -cZ * st;
  matrix[3] = cz * sZ * ct + sz * cZ;
  matrix[4] = cz * cZ - sz * sZ * ct;
  matrix[5] = -sZ * st;
  matrix[6] = cz * st;
  matrix[7] = -sz * st;
  matrix[8] = ct;
}

void RNB_matrix(double* position, double* velocity, double* matrix) {
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (Vmod(position, 3) == 0.0) {
    for (int i = 0; i < 9; ++i) matrix[i] = kIdentity[i];
    return;
  }
  double r1[3], r2[3], r3[3];
  Vnorm(position, r1, 3, nullptr);
  for (double& x : r1) x = -x;
  Vnorm(velocity, r2, 3, nullptr);
  Vprod(r2, r1, r3);
  // Parallel to the position, the velocity leaves the orbit plane undefined: the coordinate
  // axis least aligned with the position stands in for it.
  if (Vmod(r3, 3) < 1e-12) {
    int k = 0;
    for (int i = 1; i < 3; ++i)
      if (std::fabs(r1[i]) < std::fabs(r1[k])) k = i;
    r2[0] = r2[1] = r2[2] = 0.0;
    r2[k] = 1.0;
    Vprod(r2, r1, r3);
  }
  Vnorm(r3, r3, 3, nullptr);
  Vprod(r3, r1, r2);
  for (int i = 0; i < 3; ++i) {
    matrix[i] = r1[i];
    matrix[3 + i] = r2[i];
    matrix[6 + i] = r3[i];
  }
}

void PlanetographicalMatrix(long day, double fraction, short body, double* frame, double* transposed,
                            double* matrix) {
  const double d = (static_cast<double>(day) - static_cast<double>(kJ2000)) + fraction;
  const double T = d * kDaysToCenturies;
  if (body == 3) {
    const double theta = SiderialTime(true, day, fraction);
    const double c = std::cos(theta), s = std::sin(theta);
    const double m[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) matrix[i] = m[i];
    Mtrans(matrix, transposed, 3, 3);
    return;
  }
  const Rotation r = RotationOf(body, d, T);
  const double sa = Sin(r.ra), ca = Cos(r.ra);
  const double sd = Sin(r.dec), cd = Cos(r.dec);
  const double sw = Sin(r.w), cw = Cos(r.w);
  // B turns body-fixed coordinates into the equatorial frame of the pole elements.
  const double B[9] = {-sa * cw - ca * sd * sw, sa * sw - ca * sd * cw, ca * cd,
                       ca * cw - sa * sd * sw,  -ca * sw - sa * sd * cw, sa * cd,
                       cd * sw,                 cd * cw,                 sd};
  M3prod(frame, B, matrix);
  Mtrans(matrix, transposed, 3, 3);
}
