// Reader of planets_de405_reference.csv: heliocentric states of Mercury to Pluto from JPL DE405
// (1960-2060), written by planets_de405_reference.py beside it.
#ifndef ORBITANE_TESTS_PLANETS_DE405_REFERENCE_H
#define ORBITANE_TESTS_PLANETS_DE405_REFERENCE_H

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct De405State {
  double jd;
  int body;         // 1 Mercury ... 8 Neptune (3 the Earth), 9 Pluto
  double state[6];  // AU, AU/day, ICRF equator J2000
};

inline std::vector<De405State> ReadPlanetsDe405Reference() {
  std::vector<De405State> rows;
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/planets_de405_reference.csv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'j') continue;
    De405State s{};
    if (std::sscanf(line.c_str(), "%lf,%d,%lf,%lf,%lf,%lf,%lf,%lf", &s.jd, &s.body, &s.state[0],
                    &s.state[1], &s.state[2], &s.state[3], &s.state[4], &s.state[5]) == 8)
      rows.push_back(s);
  }
  return rows;
}

// Angle between two vectors, arcseconds.
inline double AngleArcsec(const double* a, const double* b) {
  const double c[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  const double cross = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  const double dot = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
  return std::atan2(cross, dot) * 206264.80624709636;
}

inline double Norm3(const double* a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

#endif  // ORBITANE_TESTS_PLANETS_DE405_REFERENCE_H
