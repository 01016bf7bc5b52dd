// Helpers of the events library's tests: one engine per test program, reference tables read
// line by line, and conversions between UT records and dynamical time.
#ifndef ALMAVENT_TESTS_REFS_H
#define ALMAVENT_TESTS_REFS_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "almavent.h"

namespace refs {

constexpr double kMinute = 1.0 / 1440.0;  // days
constexpr double kSecond = 1.0 / 86400.0;
constexpr double kDegree = 0.017453292519943295;

// One engine for the whole program (building the series tables takes a moment).
inline COrbitane* Engine() {
  static COrbitane* engine = [] {
    auto* e = new COrbitane();
    char empty[1] = {0};
    e->InitSys(empty);
    ET_UT::Init(empty);
    return e;
  }();
  return engine;
}

// A place on the Earth in the engine's record (mode 2 on the Earth): the geocentric latitude
// of the geodetic one, the height in AU.
inline OBSERVER Place(double latDeg, double lonDeg, double heightM) {
  OBSERVER o;
  o.mode = 2;
  o.bodyKind = SSO_Kind("plnt");
  o.bodyNumber = 3;
  const double b = 1.0 - 1.0 / 298.257;
  o.latitude = std::atan(b * b * std::tan(latDeg * kDegree));
  o.longitude = lonDeg * kDegree;
  o.r = heightM / 1000.0 / 149597870.66;
  return o;
}

// ET - UT in days at a Julian date.
inline double DeltaT(double jd) {
  const long day = long(std::trunc(jd));
  return ET_UT::Get(day, jd - double(day)) / 86400.0;
}

// Lines of a committed table beside the tests whose first word is `section`.
inline std::vector<std::vector<std::string>> Table(const std::string& file, const std::string& section) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/data/" + file);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::vector<std::string> row;
    std::string w;
    while (words >> w) row.push_back(w);
    if (!row.empty() && row[0] == section) rows.push_back(row);
  }
  return rows;
}

// "YYYY-MM-DDTHH:MM[:SS[.sss]]Z" (UT, Gregorian) to a Julian date.
inline double ParseIso(const std::string& s) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  double sec = 0.0;
  if (std::sscanf(s.c_str(), "%d-%d-%dT%d:%d:%lf", &y, &mo, &d, &h, &mi, &sec) < 5) return 0.0;
  long day;
  double fraction;
  DJ(&day, &fraction, short(y), short(mo), short(d), short(h), short(mi), sec);
  return double(day) + fraction;
}

// A Julian date of 0h UT of a calendar date.
inline double Date(int y, int m, int d, double hours = 0.0) {
  long day;
  double fraction;
  DJ(&day, &fraction, short(y), short(m), short(d), 0, 0, 0.0);
  return double(day) + fraction + hours / 24.0;
}

// One event of a satellite's pass in a reference table of passes (place,event,ut_jd,
// azimuth_deg,altitude_deg; "#" comments and the header line skipped): 0 rising, 1 highest
// point, 2 setting; the azimuth of a rising or setting, the altitude of a highest point.
struct PassEvent {
  std::string place;
  int kind = 0;
  double ut = 0.0, value = 0.0;
};

inline std::vector<PassEvent> ReadPassEvents(const std::string& path) {
  std::vector<PassEvent> out;
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("place,", 0) == 0) continue;
    std::istringstream row(line);
    std::string place, kind, ut, azimuth, altitude;
    std::getline(row, place, ',');
    std::getline(row, kind, ',');
    std::getline(row, ut, ',');
    std::getline(row, azimuth, ',');
    std::getline(row, altitude, ',');
    const int k = kind == "rise" ? 0 : kind == "culm" ? 1 : 2;
    out.push_back({place, k, std::stod(ut), std::stod(k == 1 ? altitude : azimuth)});
  }
  return out;
}

}  // namespace refs

#endif  // ALMAVENT_TESTS_REFS_H
