// The installation tree's DE406 file "ephemerides/binp1800.406", refitted from Debian's DE405
// by tools/de405 for 1960-2060 (JD 2436944.5 to 2473488.5): with it the Sun and the planets are DE405's, checked against
// python3-skyfield on DE405 (planets_de405_skyfield.csv, made by planets_de405_skyfield.py)
// at 300 random instants: geometric geocentric places within 0.01" (the refit keeps a
// position to about 1e-9 AU; the frames are the same, ICRF). Without the file the series
// answer, with the figures the README states (VSOP87 1.75" from DE405 for Uranus and 3.12"
// for Neptune); the file's header gives the span it holds, and outside it the series serve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "angular_separation.h"
#include "orbitane.h"

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
constexpr double kArcsec = M_PI / (180.0 * 3600.0);

struct Place {
  double jd;
  int body;
  double ra, dec, distance;
};

std::vector<Place> ReadPlaces() {
  std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/planets_de405_skyfield.csv");
  std::vector<Place> places;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line[0] == 'j') continue;
    for (char& c : line)
      if (c == ',') c = ' ';
    std::istringstream row(line);
    Place p;
    row >> p.jd >> p.body >> p.ra >> p.dec >> p.distance;
    places.push_back(p);
  }
  return places;
}

// The largest separation from skyfield per body, arcseconds, with the engine given `folder`.
std::map<int, double> WorstSeparations(const std::vector<Place>& places, std::string folder) {
  COrbitane sys;
  EXPECT_TRUE(sys.InitSys(folder.data()));
  OBSERVER geocentre;
  geocentre.mode = 1;
  geocentre.r = 0.0;
  sys.SetObserver(&geocentre);
  std::map<int, double> worst;
  for (const Place& p : places) {
    const long day = static_cast<long>(std::floor(p.jd));
    sys.UpdateSys(day, p.jd - static_cast<double>(day));
    double out[3];
    EXPECT_TRUE(sys.GetRADec(SSO_ID(PLNT, p.body), out, false)) << p.body << " at " << p.jd;
    const double miss = Separation(out[1], out[2], p.ra, p.dec) / kArcsec;
    worst[p.body] = std::max(worst[p.body], miss);
  }
  return worst;
}

TEST(DE405File, PlanetsAreDE405sWithTheFileAndTheSeriesWithout) {
  const std::vector<Place> places = ReadPlaces();
  ASSERT_EQ(places.size(), 2700u) << "planets_de405_skyfield.csv missing or short";
  const std::string folder = std::string(QUORVANE_TREE_DIR) + "/ephemerides";
  {
    std::ifstream file(folder + "/binp1800.406");
    ASSERT_TRUE(file) << "the build makes " << folder << "/binp1800.406 (tools/de405)";
  }
  const std::map<int, double> withFile = WorstSeparations(places, folder);
  const std::map<int, double> series = WorstSeparations(places, "");
  // What the series alone reach against DE405 over 1960-2060 (the Sun, Mercury to Saturn
  // from VSOP87 within an arcsecond; Uranus and Neptune 1.75" and 3.12"; Pluto from Meeus's
  // series within 1885-2099).
  const std::map<int, double> seriesBound = {{1, 1.0}, {2, 1.0}, {4, 1.0}, {5, 1.0}, {6, 1.0},
                                             {7, 2.0}, {8, 3.5}, {9, 1.0}, {10, 1.0}};
  std::printf("body  with the file  series alone (largest separation from skyfield on DE405)\n");
  for (const auto& [body, miss] : withFile) {
    std::printf("%4d  %10.5f\"  %10.3f\"\n", body, miss, series.at(body));
    EXPECT_LT(miss, 0.01) << "body " << body << " with the file";
    EXPECT_LT(series.at(body), seriesBound.at(body)) << "body " << body << " from the series";
    EXPECT_GT(series.at(body), miss) << "body " << body << ": the file was not used";
  }
}

// Outside the span its header gives (1960-2060) the file answers nothing and the series
// serve: the places equal those of an engine without the file.
TEST(DE405File, OutsideItsSpanTheSeriesServe) {
  std::string folder = std::string(QUORVANE_TREE_DIR) + "/ephemerides";
  COrbitane withFile, without;
  char empty[1] = {0};
  ASSERT_TRUE(withFile.InitSys(folder.data()));
  ASSERT_TRUE(without.InitSys(empty));
  for (const double jd : {2378500.25, 2436928.125, 2473500.5, 2488000.75}) {
    const long day = static_cast<long>(std::floor(jd));
    withFile.UpdateSys(day, jd - static_cast<double>(day));
    without.UpdateSys(day, jd - static_cast<double>(day));
    for (int body = 1; body <= 9; ++body) {
      double a[6], b[6];
      ASSERT_TRUE(withFile.GetHelVec2K(SSO_ID(PLNT, body), 1, a));
      ASSERT_TRUE(without.GetHelVec2K(SSO_ID(PLNT, body), 1, b));
      for (int k = 0; k < 6; ++k) EXPECT_EQ(a[k], b[k]) << "body " << body << " at " << jd;
    }
  }
}

}  // namespace
