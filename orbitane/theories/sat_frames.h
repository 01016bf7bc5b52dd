// Frames of the natural-satellite theories: the small rotation and precession helpers
// that carry each theory's own frame (planet equator, ecliptic J2000, B1950 equator,
// ecliptic of date) into the output frame of every theory, the mean equator and equinox
// of J2000. Matrices are 3x3 by rows; M·v turns a vector of the source frame into the
// target frame.
#ifndef ORBITANE_SAT_FRAMES_H
#define ORBITANE_SAT_FRAMES_H

#include <cmath>

#include "mathvoro_units.h"

namespace orbitane::sat {

// km^3/s^2 to AU^3/day^2.
constexpr double kKm3s2ToAu3d2 = 2.229724722335328e-15;
// Obliquity of the ecliptic at J2000 (IAU 1976), radians.
constexpr double kObliquityJ2000 = 84381.448 * kRadiansPerArcsecond;

using Mat3 = double[3][3];

// A matrix held as a value, for the constant frames that a theory makes once (a static
// initialised by a lambda) instead of taking their sines and cosines at every evaluation.
struct FixedFrame {
  Mat3 m;
};

inline void MatIdentity(Mat3 m) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = i == j ? 1.0 : 0.0;
}

// out = a·b (out may not alias a or b).
inline void MatMul(const Mat3 a, const Mat3 b, Mat3 out) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
}

// out = m·v; out may alias v.
inline void MatVec(const Mat3 m, const double* v, double* out) {
  const double x = v[0], y = v[1], z = v[2];
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * x + m[i][1] * y + m[i][2] * z;
}

// Rotation of a vector by +angle about the x axis (frame rotated by -angle): a vector of a
// plane inclined by `angle` about the x axis into the base frame.
inline void RotX(double angle, Mat3 m) {
  const double c = std::cos(angle), s = std::sin(angle);
  m[0][0] = 1; m[0][1] = 0; m[0][2] = 0;
  m[1][0] = 0; m[1][1] = c; m[1][2] = -s;
  m[2][0] = 0; m[2][1] = s; m[2][2] = c;
}

// Rotation of a vector by +angle about the z axis.
inline void RotZ(double angle, Mat3 m) {
  const double c = std::cos(angle), s = std::sin(angle);
  m[0][0] = c; m[0][1] = -s; m[0][2] = 0;
  m[1][0] = s; m[1][1] = c; m[1][2] = 0;
  m[2][0] = 0; m[2][1] = 0; m[2][2] = 1;
}

// Plane to base frame: the plane's x axis points at its ascending node on the base
// frame's xy plane (longitude `node`), its inclination on that plane is `incl`.
// Radians. Result = Rz(node)·Rx(incl).
inline void PlaneToBase(double node, double incl, Mat3 m) {
  Mat3 rz, rx;
  RotZ(node, rz);
  RotX(incl, rx);
  MatMul(rz, rx, m);
}

// The plane whose pole has right ascension ra and declination dec (J2000 equator,
// radians) to the J2000 equator: node at ra + 90 degrees, inclination 90 degrees - dec.
inline void PoleToEquatorJ2000(double ra, double dec, Mat3 m) {
  PlaneToBase(ra + kTwoPi / 4.0, kTwoPi / 4.0 - dec, m);
}

// Ecliptic J2000 to the J2000 equator (rotation by the J2000 obliquity about x).
inline void EclipticJ2000ToEquator(Mat3 m) { RotX(kObliquityJ2000, m); }

// FK4 B1950 equator and equinox to FK5 J2000 (no E-terms): the IAU 1976 precession from
// B1950.0 combined with the 0.525" equinox correction (Standish 1982, the matrix of JPL's
// B1950 to J2000 frame change).
inline void B1950ToJ2000(Mat3 m) {
  static const double k[3][3] = {{0.9999256794956877, -0.0111814832204662, -0.0048590038153592},
                                 {0.0111814832391717, 0.9999374848933135, -0.0000271625947142},
                                 {0.0048590037723143, -0.0000271702937440, 0.9999881946023742}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = k[i][j];
}

// Mean equator and equinox of the date (tdbJd) to the J2000 equator: the transpose of the
// IAU 1976 precession matrix (Lieske et al. 1977) from J2000.
inline void EquatorOfDateToJ2000(double tdbJd, Mat3 m) {
  const double t = (tdbJd - 2451545.0) / 36525.0;
  const double zeta = ((0.017998 * t + 0.30188) * t + 2306.2181) * t * kRadiansPerArcsecond;
  const double z = ((0.018203 * t + 1.09468) * t + 2306.2181) * t * kRadiansPerArcsecond;
  const double theta = ((-0.041833 * t - 0.42665) * t + 2004.3109) * t * kRadiansPerArcsecond;
  // P = Rz(-z)·Ry(theta)·Rz(-zeta) takes J2000 to the date; its transpose the way back.
  const double cz = std::cos(z), sz = std::sin(z), ct = std::cos(theta), st = std::sin(theta),
               cZ = std::cos(zeta), sZ = std::sin(zeta);
  double p[3][3];
  p[0][0] = cz * ct * cZ - sz * sZ;
  p[0][1] = -cz * ct * sZ - sz * cZ;
  p[0][2] = -cz * st;
  p[1][0] = sz * ct * cZ + cz * sZ;
  p[1][1] = -sz * ct * sZ + cz * cZ;
  p[1][2] = -sz * st;
  p[2][0] = st * cZ;
  p[2][1] = -st * sZ;
  p[2][2] = ct;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) m[i][j] = p[j][i];
}

// Mean obliquity of the ecliptic of the date (IAU 1976), radians.
inline double MeanObliquity(double tdbJd) {
  const double t = (tdbJd - 2451545.0) / 36525.0;
  return (84381.448 + t * (-46.8150 + t * (-0.00059 + t * 0.001813))) * kRadiansPerArcsecond;
}

}  // namespace orbitane::sat

#endif
