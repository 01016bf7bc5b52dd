// Apparent places seen from the surface of the Earth, of Mars and of the Moon, with the
// installation tree's DE406 file "ephemerides/binp1800.406" (refitted from Debian's DE405) and
// with the series alone, against python3-skyfield on DE405 (observers_de405_skyfield.csv, made
// by observers_de405_skyfield.py): the Sun and the planets at three instants (2019-2025), on
// the equator of date that GetRADecVis gives (true for an observer on the Earth, mean for one
// on another body).
//
// Every state must come from one origin: an observer on Mars or on the Moon is placed from
// its body's heliocentric state and the target from its own, whichever source served each
// (with the file the planets are DE405's, the Moon's planetocentric state too; the Sun's
// offset from the barycentre, 0.008 AU, must cancel out or it shows as up to 13' on the Earth
// seen from Mars).
//
// Tolerances: from the Earth 1", from Mars and the Moon 2" (the reference takes the IAU
// rotation of pck00008 for the surface point; skyfield's Delta T is not quite the engine's).
// With the file every body is within them; with the series Uranus and Neptune are left out
// (VSOP87 is 1.7" and 3.1" from DE405 there), the others hold the same bounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "angular_separation.h"
#include "orbitane.h"

namespace {

constexpr double kArcsec = M_PI / (180.0 * 3600.0);
constexpr double kDeg = M_PI / 180.0;

struct Place {
  int observer = 0;
  double longitude = 0, latitude = 0;  // degrees; geodetic on the Earth
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, target = 0;
  double ra = 0, dec = 0, distance = 0;
  std::string line;
};

std::vector<Place> ReadPlaces() {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/observers_de405_skyfield.csv");
  std::vector<Place> places;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    Place p;
    p.line = line;
    if (std::sscanf(line.c_str(), "%d,%lf,%lf,%d,%d,%d,%d,%d,%d,%lf,%lf,%lf", &p.observer, &p.longitude,
                    &p.latitude, &p.year, &p.month, &p.day, &p.hour, &p.minute, &p.target, &p.ra, &p.dec,
                    &p.distance) != 12)
      return {};
    places.push_back(p);
  }
  return places;
}

// The largest miss per observer (arcseconds) of an engine given `folder`, over the rows whose
// target `use` accepts; every row is checked against its observer's tolerance.
std::map<int, double> Misses(const std::vector<Place>& places, std::string folder, bool (*use)(int)) {
  COrbitane sys;
  EXPECT_TRUE(sys.InitSys(folder.data()));
  std::map<int, double> worst;
  for (const Place& p : places) {
    if (!use(p.target)) continue;
    SCOPED_TRACE(p.line);
    OBSERVER o;
    o.mode = 2;
    o.bodyKind = SSO_Kind(p.observer == 301 ? "moon" : "plnt");
    o.bodyNumber = p.observer;
    o.r = 0.0;
    o.longitude = p.longitude * kDeg;
    // The record takes the geocentric latitude of the foot point: on the Earth the table's is
    // geodetic (WGS84).
    const double f = p.observer == 3 ? 1.0 / 298.257223563 : 0.0;
    o.latitude = std::atan((1.0 - f) * (1.0 - f) * std::tan(p.latitude * kDeg));
    long day;
    double fraction;
    DJ(&day, &fraction, static_cast<short>(p.year), static_cast<short>(p.month), static_cast<short>(p.day),
       static_cast<short>(p.hour), static_cast<short>(p.minute), 0.0);
    fraction += ET_UT::Get(day, fraction) / 86400.0;
    sys.SetObserver(&o);
    sys.UpdateSys(day, fraction);
    double out[3];
    if (!sys.GetRADecVis(SSO_ID(SSO_Kind("plnt"), p.target), out, 0.0)) {
      ADD_FAILURE() << "no place";
      continue;
    }
    const double miss = Separation(out[1], out[2], p.ra, p.dec) / kArcsec;
    EXPECT_LT(miss, p.observer == 3 ? 1.0 : 2.0);
    EXPECT_NEAR(out[0], p.distance, 1e-5);  // the series' truncation reaches some 5e-6 AU (Saturn)
    worst[p.observer] = std::max(worst[p.observer], miss);
  }
  return worst;
}

TEST(ObserversDE405, FromTheEarthMarsAndTheMoonWithTheFileAndWithTheSeries) {
  const std::vector<Place> places = ReadPlaces();
  ASSERT_EQ(places.size(), 99u) << "observers_de405_skyfield.csv missing or short";
  const std::string folder = std::string(QUORVANE_TREE_DIR) + "/ephemerides";
  ASSERT_TRUE(std::ifstream(folder + "/binp1800.406")) << "the build makes " << folder << "/binp1800.406";
  const std::map<int, double> withFile = Misses(places, folder, [](int) { return true; });
  const std::map<int, double> series = Misses(places, "", [](int target) { return target != 7 && target != 8; });
  std::printf("observer  worst with the file  with the series (Uranus, Neptune left out)\n");
  for (const auto& [observer, miss] : withFile)
    std::printf("%8d  %10.3f\"  %10.3f\"\n", observer, miss, series.at(observer));
}

}  // namespace
