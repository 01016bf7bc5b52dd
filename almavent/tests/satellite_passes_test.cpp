// The passes of an Earth satellite over three local days at two places, west and east of
// Greenwich, against python3-sgp4 through skyfield (data/iss_passes_2004_jan.csv, made by
// data/iss_passes_2004_jan.py). The ISS's set of 2004 January 6 over 82 deg 10' W,
// 34 deg 12' N (zone UT-5), whose object information once listed for 2004-01-05 a pass at
// 12:11 local that belongs to the 6th (17:11 UT), and over Tokyo (UT+9). Both sides use the
// same convention: rising and setting where the geometric altitude crosses -34' at sea level
// (refraction folded into the limit, none applied to the places), the satellite propagated
// at the instant's UT.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "refs.h"

namespace {

struct Event {
  int kind = 0;  // 0 rising, 1 highest point, 2 setting
  double ut = 0.0, value = 0.0;  // the azimuth of a rising or setting, the altitude of a highest point
};

// The reference's events by place.
std::map<std::string, std::vector<Event>> ReadReference() {
  std::map<std::string, std::vector<Event>> out;
  for (const refs::PassEvent& e : refs::ReadPassEvents(std::string(QUORVANE_TEST_SOURCE_DIR) + "/data/iss_passes_2004_jan.csv"))
    out[e.place].push_back({e.kind, e.ut, e.value});
  return out;
}

// Every pass of three local days at each place: the same passes, none missed or added, each
// rising, highest point and setting within 2 s (the search finds them to a fraction of a
// second; skyfield's places are geometric, the engine's apparent, which moves a crossing by
// under a second), azimuths within 0.1 deg and the highest altitude within 0.05 deg.
TEST(SatellitePasses, ThreeLocalDaysAtTwoPlacesAgreeWithSgp4AndSkyfield) {
  const std::uint32_t kCraft = SSO_Kind("uSCO");
  const double deg = refs::kDegree;
  SSO_UserSpacecraft iss;
  iss.number = 25544;
  iss.centralKind = SSO_Kind("plnt");
  iss.centralNumber = 3;
  iss.frame = SSO_Kind("TLE_");
  // 2004 January 0.0 is JD 2453004.5; the epoch is day 6.15396207 of the year.
  iss.tle = TLE_Vector{2453010.65396207, 51.6451 * deg, 263.9434 * deg, 0.0004898, 136.2003 * deg,
                       300.5838 * deg,   15.71066837 * 2.0 * M_PI / 1440.0, 0.0, 0.0, 0.99998e-4};
  iss.tleEpochDay = 2453010;
  iss.tleEpochFraction = 0.65396207;
  refs::Engine()->SetLocateObject(SSO_ID(kCraft, iss.number), &iss);

  const struct {
    const char* name;
    double lat, lon;
    int zone;
  } places[] = {{"anderson", 34.2, -(82.0 + 10.0 / 60.0), -5}, {"tokyo", 35.6895, 139.6917, 9}};
  const auto reference = ReadReference();
  ASSERT_EQ(reference.size(), 2u);
  for (const auto& p : places) {
    SCOPED_TRACE(p.name);
    // The three local days, 2004-01-05 to 2004-01-07 at the place's clock.
    const double start = refs::Date(2004, 1, 5, -p.zone), end = start + 3.0;
    std::vector<Event> want;
    for (const Event& e : reference.at(p.name))
      if (e.ut >= start && e.ut < end) want.push_back(e);
    // A pass cut by the window's edges is no whole pass of it.
    while (!want.empty() && want.front().kind != 0) want.erase(want.begin());
    while (!want.empty() && want.back().kind != 2) want.pop_back();
    ASSERT_GE(want.size(), 3u * 12u) << "about five passes a day";

    OBSERVER place = refs::Place(p.lat, p.lon, 0.0);
    CQVVisibility search(refs::Engine());
    search.InitSearch(start, end, SSO_ID(kCraft, iss.number), &place);
    search.SearchVisibility();
    std::vector<Event> got;
    for (const VISIBILITY& v : search.Results()) {
      if (v.rising < start || v.setting >= end || v.rising == 0.0 || v.setting == 0.0) continue;
      got.push_back({0, v.rising, v.risingAzimuth / deg});
      got.push_back({1, v.transit, v.transitAltitude / deg});
      got.push_back({2, v.setting, v.settingAzimuth / deg});
    }
    ASSERT_EQ(got.size(), want.size());
    double worst = 0.0;
    for (std::size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(got[i].kind, want[i].kind) << "event " << i;
      const double seconds = (got[i].ut - want[i].ut) * 86400.0;
      EXPECT_LT(std::fabs(seconds), 2.0) << "event " << i << " of kind " << want[i].kind;
      const double dv = want[i].kind == 1 ? got[i].value - want[i].value : std::remainder(got[i].value - want[i].value, 360.0);
      EXPECT_LT(std::fabs(dv), want[i].kind == 1 ? 0.05 : 0.1) << "event " << i << " of kind " << want[i].kind;
      worst = std::max(worst, std::fabs(seconds));
    }
    std::printf("%s: %zu passes in three local days, worst time %.2f s\n", p.name, want.size() / 3, worst);
  }
}

}  // namespace
