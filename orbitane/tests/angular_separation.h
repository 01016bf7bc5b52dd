// The angle between two directions given as right ascension and declination (radians), for
// the tests that compare places with a reference table.
#ifndef ORBITANE_TESTS_ANGULAR_SEPARATION_H
#define ORBITANE_TESTS_ANGULAR_SEPARATION_H

#include <cmath>

inline double Separation(double ra1, double dec1, double ra2, double dec2) {
  const double a[3] = {std::cos(dec1) * std::cos(ra1), std::cos(dec1) * std::sin(ra1), std::sin(dec1)};
  const double b[3] = {std::cos(dec2) * std::cos(ra2), std::cos(dec2) * std::sin(ra2), std::sin(dec2)};
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  return std::atan2(std::hypot(c[0], c[1], c[2]), a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

#endif  // ORBITANE_TESTS_ANGULAR_SEPARATION_H
