// Tests of the visibility search: daily rising, transit, setting and astronomical twilight of
// the Sun and the Moon against python3-ephem (tools/almaventrefs/ephem_visibility.py, the
// same horizon, no refraction in ephem), against the USNO rise and set tables (shared data,
// read at run time), and the horizon, zenith and culmination operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "refs.h"

namespace {

const std::uint32_t kPlnt = SSO_Kind("plnt");
const std::uint32_t kMoon = SSO_Kind("moon");
constexpr double kAuKm = 149597870.66;

OBSERVER Place(double latDeg, double lonDeg, double heightM) { return refs::Place(latDeg, lonDeg, heightM); }

struct PlaceRow {
  const char* name;
  double lat, lon, height;
};
const PlaceRow kPlaces[] = {
    {"moscow", 55.0, 37.0, 100.0}, {"equator", 0.0, 0.0, 0.0}, {"south40", -40.0, 0.0, 0.0}, {"north69", 69.0, 0.0, 0.0}};

// Whether the body's upper limb crosses the sea-level horizon limit (34') near the UT
// instant: rising, below two minutes before and above two minutes after; setting, the other
// way. Altitudes straight from the engine (no refraction).
bool Crosses(const SSO_ID& id, OBSERVER place, double ut, bool rising) {
  COrbitane* e = refs::Engine();
  e->SetObserver(&place);
  double side[2];
  for (int k = 0; k < 2; ++k) {
    const double t = ut + (k == 0 ? -2.0 : 2.0) * refs::kMinute + refs::DeltaT(ut);
    e->UpdateSys(long(t), t - long(t));
    double p[3] = {}, az = 0.0, alt = 0.0;
    e->GetRADecVis(id, p, 0.0);
    e->FromRAToAzm(false, &p[1], &p[2], &az, &alt);
    const double radius = std::atan(e->GetRadiEq(id) / (p[0] * kAuKm));
    side[k] = alt + radius + (34.0 / 60.0) * refs::kDegree;
  }
  return rising ? side[0] < 0.0 && side[1] > 0.0 : side[0] > 0.0 && side[1] < 0.0;
}

// Seconds after 0h UT of a record time, or -1 for none.
double Seconds(double t, double day0) { return t == 0.0 ? -1.0 : (t - day0) * 86400.0; }

// Every day of 2000 and 2025 at four places (including polar day and night at 69 deg N):
// each event within 30 s of ephem's, and the same days without an event. An event within a
// minute of 0h UT may fall on either side of the day boundary and is not compared.
TEST(Visibility, DailyEventsAgreeWithEphem) {
  const auto rows = refs::Table("ephem_visibility.txt", "vis");
  ASSERT_GT(rows.size(), 5000u);
  std::map<std::string, std::vector<const std::vector<std::string>*>> runs;
  for (const auto& row : rows) runs[row[1] + " " + row[2]].push_back(&row);
  double worst = 0.0;
  int compared = 0;
  for (const PlaceRow& p : kPlaces) {
    for (const char* body : {"sun", "moon"}) {
      const SSO_ID id = std::string(body) == "sun" ? SSO_ID(kPlnt, 10) : SSO_ID(kMoon, 301);
      const auto& days = runs[std::string(p.name) + " " + body];
      ASSERT_FALSE(days.empty()) << p.name << " " << body;
      CQVVisibility search(refs::Engine());
      OBSERVER place = Place(p.lat, p.lon, p.height);
      // One search over each year's days, one SearchNext per day.
      double expectedDay = -1.0;
      for (const auto* row : days) {
        const double day0 = std::stod((*row)[3]);
        if (day0 != expectedDay) search.InitSearch(day0, day0 + 366.0, id, &place);
        expectedDay = day0 + 1.0;
        VISIBILITY v;
        ASSERT_TRUE(search.SearchNext(&v)) << p.name << " " << body << " " << day0;
        const double got[5] = {Seconds(v.rising, day0), Seconds(v.transit, day0), Seconds(v.setting, day0),
                               Seconds(v.twilightBegins, day0), Seconds(v.twilightEnds, day0)};
        const char* what[5] = {"rise", "transit", "set", "twilight begins", "twilight ends"};
        for (int k = 0; k < (id.number == 10 ? 5 : 3); ++k) {
          const double want = std::stod((*row)[4 + k]);
          if (want == -2.0) continue;  // ephem's search did not end there
          const bool edge = (want >= 0.0 && (want < 60.0 || want > 86340.0)) ||
                            (got[k] >= 0.0 && (got[k] < 60.0 || got[k] > 86340.0));
          if (edge) continue;
          if (want < 0.0) {
            // ephem's next_rising and next_setting judge a grazing body by its nearest
            // culmination: at 69 N they call the Sun or the Moon circumpolar on days whose
            // last hours see it cross. Such a crossing is accepted when the engine's own
            // altitudes two minutes either side of it lie on the two sides of the limit.
            const bool crossing = (k == 0 || k == 2) && got[k] >= 0.0 &&
                                  Crosses(id, place, day0 + got[k] / 86400.0, k == 0);
            if (!crossing) {
              EXPECT_LT(got[k], 0.0) << p.name << " " << body << " JD " << day0 << " " << what[k] << ": none expected";
            }
            continue;
          }
          if (got[k] < 0.0) {
            ADD_FAILURE() << p.name << " " << body << " JD " << day0 << " " << what[k] << " missing";
            continue;
          }
          EXPECT_NEAR(got[k], want, 30.0) << p.name << " " << body << " JD " << day0 << " " << what[k];
          worst = std::max(worst, std::fabs(got[k] - want));
          ++compared;
        }
      }
    }
  }
  std::printf("%d events compared with ephem, worst %.1f s\n", compared, worst);
}

// Where the days of a search meet: every rising, transit and setting of a star (Betelgeuse at
// its J2000 place) and of the Moon over 2025 at 55.75 N and 69.65 N from python3-ephem's
// places (the object information's reference, quorvane/objinfo/tests/chart_events.txt, made
// by tools/objinfo_refs/chart_events.py; the same horizon) against the records of one search
// over the year, with its days beginning at 0h UT, 3h, 6h and noon. Each event is found once,
// within 3 minutes (the Moon grazing the horizon at 69 N moves by minutes for arcseconds),
// and none is found that ephem does not have; the only events a record leaves out are the
// second of their kind in its day (a record holds one of each: once a year the star rises,
// culminates and sets twice in a day, and at 69 N the Moon sometimes rises or sets twice).
TEST(Visibility, DaysMeetWithoutLosingOrDoublingAnEvent) {
  std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/../../quorvane/objinfo/tests/chart_events.txt");
  std::map<std::string, std::vector<std::pair<double, int>>> ref;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string place, body, kind;
    double t = 0.0, rate = 0.0;
    if (line.empty() || line[0] == '#' || !(words >> place >> body >> kind >> t >> rate)) continue;
    ref[place + " " + body].push_back({t, kind == "rise" ? 0 : kind == "transit" ? 1 : 2});
  }
  ASSERT_EQ(ref.size(), 4u);
  SSO_StarLike star;
  star.number = 7002;
  star.ra = (5 + 55 / 60.0 + 10.305 / 3600) * 15 * refs::kDegree;
  star.dec = (7 + 24 / 60.0 + 25.43 / 3600) * refs::kDegree;
  star.magnitude = 0.42f;
  const SSO_ID starId(SSO_Kind("star"), star.number);
  refs::Engine()->SetAimObject(starId, &star);
  struct Where {
    const char* name;
    double lat, lon;
  };
  for (const Where& w : {Where{"moscow", 55.75, 37.62}, Where{"tromso", 69.65, 18.96}}) {
    for (const char* body : {"betelgeuse", "moon"}) {
      const SSO_ID id = std::string(body) == "moon" ? SSO_ID(kMoon, 301) : starId;
      const auto& events = ref[std::string(w.name) + " " + body];
      for (double shift : {0.0, 0.125, 0.25, 0.5}) {
        const std::string what = std::string(w.name) + " " + body + " days from " + std::to_string(shift);
        const double start = 2460676.5 + shift, end = start + 366.0;
        CQVVisibility search(refs::Engine());
        OBSERVER place = Place(w.lat, w.lon, 0.0);
        search.InitSearch(start, end, id, &place);
        std::vector<std::pair<double, int>> found;
        VISIBILITY v;
        while (search.SearchNext(&(v = VISIBILITY()))) {
          const double t[3] = {v.rising, v.transit, v.setting};
          for (int k = 0; k < 3; ++k)
            if (t[k] != 0.0) found.push_back({t[k], k});
        }
        auto matches = [](const std::vector<std::pair<double, int>>& list, double t, int k) {
          return std::count_if(list.begin(), list.end(), [&](const auto& e) {
            return e.second == k && std::fabs(e.first - t) < 3.0 * refs::kMinute;
          });
        };
        int seconds = 0;
        for (const auto& [t, k] : events) {
          if (t < start + refs::kMinute || t > end - refs::kMinute) continue;
          const long n = matches(found, t, k);
          EXPECT_LE(n, 1) << what << ": event " << k << " at " << std::fixed << t << " found twice";
          if (n > 0) continue;
          // Not found: only as the second of its kind in a day of the search.
          const double day = std::floor(t - start);
          const bool second = std::any_of(found.begin(), found.end(), [&](const auto& e) {
            return e.second == k && std::floor(e.first - start) == day && e.first < t;
          });
          EXPECT_TRUE(second) << what << ": event " << k << " at " << std::fixed << t << " lost";
          seconds += second;
        }
        for (const auto& [t, k] : found)
          EXPECT_EQ(matches(events, t, k), 1) << what << ": event " << k << " at " << std::fixed << t << " not ephem's";
        if (std::string(body) == "betelgeuse") {
          EXPECT_EQ(seconds, 3) << what;  // a rising, a transit and a setting
        }
      }
    }
  }
}

// Venus, Mars and Jupiter at 55 N 37 E, every day of 2025: their centres at the same
// horizon as ephem's (no refraction there), within 30 s.
TEST(Visibility, PlanetsAgreeWithEphem) {
  const auto rows = refs::Table("ephem_visibility.txt", "vis");
  const std::map<std::string, int> planets = {{"venus", 2}, {"mars", 4}, {"jupiter", 5}};
  double worst = 0.0;
  int compared = 0;
  for (const auto& [name, number] : planets) {
    CQVVisibility search(refs::Engine());
    OBSERVER place = Place(55.0, 37.0, 100.0);
    bool started = false;
    for (const auto& row : rows) {
      if (row[1] != "moscow" || row[2] != name) continue;
      const double day0 = std::stod(row[3]);
      if (!started) search.InitSearch(day0, day0 + 366.0, SSO_ID(kPlnt, number), &place);
      started = true;
      VISIBILITY v;
      ASSERT_TRUE(search.SearchNext(&v)) << name << " " << day0;
      const double got[3] = {Seconds(v.rising, day0), Seconds(v.transit, day0), Seconds(v.setting, day0)};
      for (int k = 0; k < 3; ++k) {
        const double want = std::stod(row[4 + k]);
        if (want < 60.0 || want > 86340.0 || (got[k] >= 0.0 && (got[k] < 60.0 || got[k] > 86340.0))) continue;
        ASSERT_GE(got[k], 0.0) << name << " JD " << day0 << " event " << k << " missing";
        EXPECT_NEAR(got[k], want, 30.0) << name << " JD " << day0 << " event " << k;
        worst = std::max(worst, std::fabs(got[k] - want));
        ++compared;
      }
    }
    EXPECT_TRUE(started) << name;
  }
  std::printf("%d planet events compared with ephem, worst %.1f s\n", compared, worst);
}

// USNO's one-year rise and set tables (upper limb, 34' refraction, sea-level horizon,
// topocentric Moon), given to the minute, from 29 S to 85 N and both poles: within one
// minute.
TEST(Visibility, RiseSetAgreeWithUsno) {
  std::ifstream in(std::string(QUORVANE_SHARED_DATA) + "/reference/events/riseset_riseset.txt");
  std::string body, when, kind;
  double lon = 0, lat = 0, worst = 0;
  int compared = 0;
  CQVVisibility search(refs::Engine());
  while (in >> body >> lon >> lat >> when >> kind) {
    // A day centred on the event: the tables go by local dates, so a UT day can hold two
    // settings of which the table lists one.
    const double t = refs::ParseIso(when);
    const double day0 = t - 0.5;
    const SSO_ID id = body == "Sun" ? SSO_ID(kPlnt, 10) : SSO_ID(kMoon, 301);
    OBSERVER place = Place(lat, lon, 0.0);
    search.InitSearch(day0, day0 + 1.0, id, &place);
    VISIBILITY v;
    ASSERT_TRUE(search.SearchNext(&v));
    const double got = kind == "r" ? v.rising : v.setting;
    if (got == 0.0) {
      ADD_FAILURE() << body << " " << lon << " " << lat << " " << when << " " << kind << " missing";
      continue;
    }
    // At a pole the Sun's altitude changes by only ~0.4 deg a day, so a hundredth of an
    // arcsecond between the two computations moves its rising by a minute: 5 minutes there.
    const double tolerance = std::fabs(lat) > 89.5 ? 5 * refs::kMinute : refs::kMinute;
    EXPECT_NEAR(got, t, tolerance) << body << " " << lon << " " << lat << " " << when << " " << kind;
    worst = std::max(worst, std::fabs(got - t));
    ++compared;
  }
  EXPECT_GT(compared, 5000);
  std::printf("%d USNO events compared, worst %.1f s\n", compared, worst * 86400.0);
}

TEST(Visibility, PolarNightDoesNotEndTheSearch) {
  // 69 deg N in late December: the Sun's transit stays below the horizon (and above -18
  // deg), so days have no sunrise but keep the transit and twilight; every day is reported.
  CQVVisibility search(refs::Engine());
  OBSERVER place = Place(69.0, 0.0, 0.0);
  const double start = refs::Date(2025, 12, 15);
  search.InitSearch(start, start + 10.0, SSO_ID(kPlnt, 10), &place);
  EXPECT_EQ(search.SearchVisibility(), 10);
  for (const VISIBILITY& v : search.Results()) {
    EXPECT_EQ(v.rising, 0.0);
    EXPECT_EQ(v.setting, 0.0);
    EXPECT_NE(v.transit, 0.0);
    EXPECT_LT(v.transitAltitude, 0.0);
    EXPECT_NE(v.twilightBegins, 0.0);
    EXPECT_EQ(v.kind, kPlnt);
    EXPECT_EQ(v.number, 10);
  }
}

// Days at 69 N on which the Sun does not cross a limit keep the culmination the search
// reached, as the chart draws it: its time within 20 s (the iteration's last step is at most
// 10 s) and its altitude. In polar day both limits' searches end at the lower culmination, in
// polar night the horizon's at the transit, in a white night the twilight's at the lower
// culmination while the Sun rises and sets.
TEST(Visibility, DaysWithoutACrossingKeepTheCulminationReached) {
  struct Case {
    const char* what;
    double day;
    bool rises, darkens;  // sunrise and sunset; the twilight's ends
    double offset;        // of the culmination reached: 0 upper, pi lower
  };
  const Case cases[] = {{"polar day", refs::Date(2025, 6, 21), false, false, M_PI},
                        {"polar night", refs::Date(2025, 12, 20), false, true, 0.0},
                        {"white night", refs::Date(2025, 5, 10), true, false, M_PI}};
  SSO_ID sun(kPlnt, 10);
  for (const Case& c : cases) {
    CQVVisibility search(refs::Engine());
    OBSERVER place = Place(69.0, 0.0, 0.0);
    search.InitSearch(c.day, c.day + 1.0, sun, &place);
    VISIBILITY v;
    ASSERT_TRUE(search.SearchNext(&v)) << c.what;
    EXPECT_EQ(v.rising != 0.0, c.rises) << c.what;
    EXPECT_EQ(v.setting != 0.0, c.rises) << c.what;
    EXPECT_EQ(v.twilightBegins != 0.0, c.darkens) << c.what;
    EXPECT_EQ(v.twilightEnds != 0.0, c.darkens) << c.what;
    const double dt = refs::DeltaT(c.day);
    for (const auto& [time, value] : {std::pair{v.firstMissTime, v.firstMissValue}, {v.secondMissTime, v.secondMissValue}}) {
      double when = 0.0, alt = 0.0;
      ASSERT_TRUE(search.GetCulmination(&sun, time + dt - 0.3, time + dt + 0.3, &when, &alt, c.offset)) << c.what;
      EXPECT_NEAR(when - dt, time, 20 * refs::kSecond) << c.what;
      EXPECT_NEAR(alt, value, 0.01 * refs::kDegree) << c.what;
    }
  }
}

// A search of the same object and place again from another start (the object information's
// second search, its days beginning at noon) takes the altitudes the first one's scans took:
// it finds what a search of its own finds. The Moon and Mars at Tromso, where their days are
// scanned, for two months: the same events, within half a second, at the same azimuths.
TEST(Visibility, ASecondSearchOfTheSameDaysFindsTheSame) {
  const double start = refs::Date(2025, 1, 1), end = start + 60.0;
  OBSERVER place = Place(69.65, 18.96, 0.0);
  for (const SSO_ID& id : {SSO_ID(kMoon, 301), SSO_ID(kPlnt, 4)}) {
    CQVVisibility fresh(refs::Engine()), again(refs::Engine());
    OBSERVER copy = place;
    fresh.InitSearch(start + 0.5, end, id, &copy);
    fresh.SearchVisibility();
    copy = place;
    again.InitSearch(start, end, id, &copy);
    again.SearchVisibility();
    again.SearchAgain(start + 0.5, end);
    again.SearchVisibility();
    ASSERT_EQ(again.Results().size(), fresh.Results().size()) << id.number;
    ASSERT_GT(fresh.Results().size(), 50u) << id.number;
    for (std::size_t i = 0; i < fresh.Results().size(); ++i) {
      const VISIBILITY &a = again.Results()[i], &f = fresh.Results()[i];
      const double times[][2] = {{a.rising, f.rising}, {a.transit, f.transit}, {a.setting, f.setting}};
      for (const auto& t : times) {
        EXPECT_EQ(t[0] == 0.0, t[1] == 0.0) << id.number << " record " << i;
        EXPECT_NEAR(t[0], t[1], 0.5 * refs::kSecond) << id.number << " record " << i;
      }
      EXPECT_NEAR(a.risingAzimuth, f.risingAzimuth, 1e-5) << id.number << " record " << i;
      EXPECT_NEAR(a.settingAzimuth, f.settingAzimuth, 1e-5) << id.number << " record " << i;
    }
  }
}

TEST(Visibility, HorizonZenithCulmination) {
  CQVVisibility search(refs::Engine());
  OBSERVER place = Place(55.0, 37.0, 100.0);
  std::vector<SpherePoint>* horizon = search.GetHorizon(2451545, 0.0, &place, 360);
  ASSERT_EQ(horizon->size(), 360u);
  EXPECT_TRUE(std::is_sorted(horizon->begin(), horizon->end(),
                             [](const SpherePoint& a, const SpherePoint& b) { return a.ra > b.ra; }));
  // The north point of the horizon lies at declination 90 - 55 = 35 deg.
  double maxDec = -10.0;
  for (const SpherePoint& p : *horizon) maxDec = std::max(maxDec, p.dec);
  EXPECT_NEAR(maxDec, 35.0 * refs::kDegree, 0.2 * refs::kDegree);

  // Zenith: declination = the geodetic latitude (to the deflection between the two
  // latitudes, < 0.2 deg); 1000 where the event does not occur (polar day at 69 N).
  double first[4], second[4];
  search.GetZenith(2451545, 0.5, &place, first, second);
  EXPECT_NEAR(first[3], 55.0 * refs::kDegree, 0.2 * refs::kDegree);
  EXPECT_NEAR(second[3], 55.0 * refs::kDegree, 0.2 * refs::kDegree);
  EXPECT_NEAR(first[0] == 1000.0 ? 0.0 : first[1], 55.0 * refs::kDegree, 0.2 * refs::kDegree);
  OBSERVER north = Place(69.0, 0.0, 0.0);
  search.GetZenith(long(refs::Date(2025, 6, 21)), 0.5, &north, first, second);
  EXPECT_EQ(first[2], 1000.0) << "no sunrise in polar day";
  EXPECT_EQ(second[2], 1000.0) << "no sunset in polar day";
  EXPECT_NE(first[0], 1000.0) << "no twilight: the zenith at transit";
  EXPECT_EQ(first[0], second[0]);

  // The Sun's upper culmination is its transit.
  SSO_ID sun(kPlnt, 10);
  search.InitSearch(2451544.5, 2451545.5, sun, &place);
  VISIBILITY v;
  ASSERT_TRUE(search.SearchNext(&v));
  double when = 0, alt = 0;
  const double dt = refs::DeltaT(2451545.0);
  ASSERT_TRUE(search.GetCulmination(&sun, 2451544.5 + dt, 2451545.5 + dt, &when, &alt, 0.0));
  EXPECT_NEAR(when - dt, v.transit, 20 * refs::kSecond);
  EXPECT_NEAR(alt, v.transitAltitude, 0.01 * refs::kDegree);
  EXPECT_FALSE(search.GetCulmination(&sun, 2451544.5 + dt, 2451544.6 + dt, &when, &alt, 0.0))
      << "a culmination outside the interval";
}

TEST(Visibility, EventsForElevationAndRiseSetRecords) {
  CQVVisibility search(refs::Engine());
  OBSERVER place = Place(55.0, 37.0, 100.0);
  SSO_ID sun(kPlnt, 10);
  search.InitSearch(2451544.5, 2451545.5, sun, &place);
  VISIBILITY v;
  ASSERT_TRUE(search.SearchNext(&v));
  // The crossing of the day's limit altitude is the sunrise and sunset of the day search.
  const double h0 = (-34.0 / 60.0 - 0.0353 * std::sqrt(100.0)) * refs::kDegree - 0.2717 * refs::kDegree;
  double t = 0.0;
  ASSERT_TRUE(search.GetEventsTimeForElevation(&sun, 2451544.5, 2451545.5, h0, &t, 1));
  EXPECT_NEAR(t, v.rising, 20 * refs::kSecond);
  ASSERT_TRUE(search.GetEventsTimeForElevation(&sun, 2451544.5, 2451545.5, h0, &t, -1));
  EXPECT_NEAR(t, v.setting, 20 * refs::kSecond);
  EXPECT_FALSE(search.GetEventsTimeForElevation(&sun, 2451544.5, 2451545.5, 60 * refs::kDegree, &t, 1))
      << "the Sun never reaches 60 deg in January at 55 N";

  RISESETVIS request;
  request.kind = kPlnt;
  request.number = 10;
  request.start = 2451544.5;
  request.end = 2451547.5;
  EXPECT_FALSE(search.SearchRiseSet(&request));
  ASSERT_EQ(request.events.size(), 3u) << "one culmination a day";
  EXPECT_NEAR(request.events[0].culmination, v.transit, 20 * refs::kSecond);
  EXPECT_NEAR(request.events[0].rising, v.rising, 20 * refs::kSecond);
  EXPECT_NEAR(request.events[0].setting, v.setting, 20 * refs::kSecond);
  EXPECT_NEAR(request.rising, v.rising, 20 * refs::kSecond);
  EXPECT_NEAR(request.twilightBegins, v.twilightBegins, 20 * refs::kSecond);
}

// SearchRiseSet's crossing times of the Sun and the Moon over one-day windows, every other
// day of 2025 at 55 N and 69 N (the Sun grazing -18 deg at 55 N in May and July included), against python3-ephem's first events of the day (the table of the
// daily test): within 30 s, and 0 where ephem finds none (an event within a minute of the
// window's ends, or where ephem's search hung, is not judged). Each upper culmination above
// the horizon in the window is one record, its time ephem's transit.
TEST(Visibility, RiseSetWindowsAgreeWithEphem) {
  const auto rows = refs::Table("ephem_visibility.txt", "vis");
  CQVVisibility search(refs::Engine());
  double worst = 0.0;
  int compared = 0;
  for (const PlaceRow& p : kPlaces) {
    if (std::string(p.name) != "moscow" && std::string(p.name) != "north69") continue;
    OBSERVER place = Place(p.lat, p.lon, p.height);
    for (const char* body : {"sun", "moon"}) {
      const bool sun = std::string(body) == "sun";
      search.InitSearch(refs::Date(2025, 1, 1), refs::Date(2025, 1, 2), sun ? SSO_ID(kPlnt, 10) : SSO_ID(kMoon, 301),
                        &place);
      for (const auto& row : rows) {
        if (row[1] != p.name || row[2] != body || std::stod(row[3]) < refs::Date(2025, 1, 1)) continue;
        const double day0 = std::stod(row[3]);
        if (long(day0) % 2 != 0) continue;  // every other day keeps the test quick
        RISESETVIS request;
        request.kind = sun ? kPlnt : kMoon;
        request.number = sun ? 10 : 301;
        request.start = day0;
        request.end = day0 + 1.0;
        EXPECT_FALSE(search.SearchRiseSet(&request));
        const double got[4] = {request.rising, request.setting, request.twilightBegins, request.twilightEnds};
        const int column[4] = {4, 6, 7, 8};
        for (int k = 0; k < (sun ? 4 : 2); ++k) {
          const double want = std::stod(row[column[k]]);
          const double seconds = got[k] == 0.0 ? -1.0 : (got[k] - day0) * 86400.0;
          const std::string what = std::string(p.name) + " " + body + " JD " + row[3] + " event " + std::to_string(k);
          if (want == -2.0 || (want >= 0.0 && (want < 60.0 || want > 86340.0)) ||
              (seconds >= 0.0 && (seconds < 60.0 || seconds > 86340.0)))
            continue;
          if (want < 0.0) {
            // As in the daily test: ephem calls a grazing body circumpolar on some days
            // whose last hours see it cross; such a crossing is checked on the engine's
            // altitudes either side of it.
            if (k < 2 && got[k] != 0.0 && Crosses(request.kind == kPlnt ? SSO_ID(kPlnt, 10) : SSO_ID(kMoon, 301),
                                                  place, got[k], k == 0))
              continue;
            EXPECT_EQ(got[k], 0.0) << what << ": none expected";
            continue;
          }
          if (got[k] == 0.0) {
            ADD_FAILURE() << what << " missing";
            continue;
          }
          EXPECT_NEAR(seconds, want, 30.0) << what;
          worst = std::max(worst, std::fabs(seconds - want));
          ++compared;
        }
        const double transit = std::stod(row[5]);
        for (const RISESET_EVENT& e : request.events) {
          EXPECT_GE(e.culminationAltitude, 0.0);
          if (transit >= 60.0 && transit < 86340.0) {
            EXPECT_NEAR((e.culmination - day0) * 86400.0, transit, 30.0) << p.name << " " << body << " " << row[3];
          }
        }
      }
    }
  }
  EXPECT_GT(compared, 750);
  std::printf("%d window crossings compared with ephem, worst %.1f s\n", compared, worst);
}

TEST(Visibility, CurrentStateAndMatrix) {
  CQVVisibility search(refs::Engine());
  OBSERVER place = Place(55.0, 37.0, 100.0);
  tagCURVISIBILITY state;
  state.kind = kPlnt;
  state.number = 10;
  state.day = 2451544;
  state.fraction = 0.5;  // 2000 January 1, 0h UT
  search.GetCurVisibility(&place, &state);
  EXPECT_EQ(state.horizontal, 1);
  // python3-ephem, same place and instant, no refraction: RA 280.72707, Dec -23.07252,
  // altitude -48.30099 deg, distance 0.98336 AU; tolerances: the two ephemerides (~1").
  EXPECT_NEAR(state.distance, 0.98336, 0.00002);
  EXPECT_NEAR(state.ra, 280.72707 * refs::kDegree, 0.0005 * refs::kDegree);
  EXPECT_NEAR(state.dec, -23.07252 * refs::kDegree, 0.0005 * refs::kDegree);
  EXPECT_NEAR(state.altitude, -48.30099 * refs::kDegree, 0.001 * refs::kDegree);
  EXPECT_NEAR(state.angularRadius, 0.2711 * refs::kDegree, 0.001 * refs::kDegree);
  EXPECT_NEAR(state.magnitude, -26.7, 0.2);
  // A body the engine cannot rate has no magnitude: 255, not a plausible-looking 20.
  tagCURVISIBILITY unknown;
  unknown.kind = SSO_Kind("moon");
  unknown.number = 999;
  unknown.day = 2451544;
  unknown.fraction = 0.5;
  search.GetCurVisibility(&place, &unknown);
  EXPECT_EQ(unknown.magnitude, 255.0f);
  double m[9];
  search.GetMtrxEq_Ec(2451545, 0.0, m);
  // True obliquity at J2000: 84381.448" (IAU 1976) and the IAU 1980 nutation -5.577"; the
  // engine's short nutation series is good to ~0.3" in obliquity.
  const double eps = (84381.448 - 5.577) / 3600.0 * refs::kDegree;
  EXPECT_NEAR(m[0], 1.0, 1e-12);
  EXPECT_NEAR(m[4], std::cos(eps), 2e-6);
  EXPECT_NEAR(std::fabs(m[5]), std::sin(eps), 2e-6);
}


// An Earth satellite seen from the Earth: a record a pass. The ISS (two-line set of 2004
// January 6) over Greenwich, Quito and Tromsø for two days against python3-sgp4 through
// skyfield's find_events (tools/almaventrefs/skyfield_iss_passes.py, its events refined on its
// own altitude), which include passes three minutes long that peak 0.26 deg above the limit
// and one through the zenith. The same passes, none missed or added. Each rising and setting
// within 0.2 s plus the time the altitude takes to move 0.005 deg there (the places differ by
// up to 20" of aberration and light time, skyfield's being geometric, and by the propagation's
// 0.003 deg): 0.3 s in a pass 60 deg high, 0.5 s in the grazing one. The highest point within
// 1 s (the search brackets it to 0.86 s on a flat peak) and 0.01 deg; azimuths within 0.05 deg.
TEST(Visibility, PassesOfAnEarthSatelliteAgreeWithSkyfield) {
  const std::uint32_t kCraft = SSO_Kind("uSCO");
  SSO_UserSpacecraft iss;
  iss.number = 25544;
  iss.centralKind = kPlnt;
  iss.centralNumber = 3;
  iss.frame = SSO_Kind("TLE_");
  const double deg = refs::kDegree;
  iss.tle = TLE_Vector{2453011.04841435, 51.6305 * deg, 89.7317 * deg, 0.0011429, 103.6752 * deg,
                       256.5589 * deg,   15.68844312 * 2.0 * M_PI / 1440.0, 0.0, 0.0, 1.0953e-4};
  iss.tleEpochDay = 2453011;
  iss.tleEpochFraction = 0.04841435;
  refs::Engine()->SetLocateObject(SSO_ID(kCraft, iss.number), &iss);

  struct Event {
    int kind;  // 0 rising, 1 highest point, 2 setting
    double ut, value, rate;
  };
  std::map<std::string, std::vector<Event>> expected;
  for (const auto& row : refs::Table("skyfield_iss_passes.txt", "pass")) {
    const int kind = row[2] == "rise" ? 0 : row[2] == "culm" ? 1 : 2;
    expected[row[1]].push_back({kind, std::stod(row[3]), std::stod(row[kind == 1 ? 5 : 4]), std::stod(row[6])});
  }
  ASSERT_EQ(expected.size(), 3u);
  const std::map<std::string, OBSERVER> places = {{"greenwich", Place(51.4769, -0.0005, 0.0)},
                                                   {"quito", Place(-0.22, -78.51, 0.0)},
                                                   {"tromso", Place(69.65, 18.96, 0.0)}};
  const double start = refs::Date(2004, 1, 6, 12.0), end = start + 2.0;
  for (const auto& [name, events] : expected) {
    SCOPED_TRACE(name);
    OBSERVER place = places.at(name);
    CQVVisibility search(refs::Engine());
    search.InitSearch(start, end, SSO_ID(kCraft, iss.number), &place);
    std::vector<Event> found;
    search.SearchVisibility();
    for (const VISIBILITY& v : search.Results()) {
      EXPECT_EQ(v.kind, kCraft);
      const double t[3] = {v.rising, v.transit, v.setting};
      const double values[3] = {v.risingAzimuth, v.transitAltitude, v.settingAzimuth};
      for (int k = 0; k < 3; ++k)
        if (t[k] >= start && t[k] < end) found.push_back({k, t[k], values[k] / deg, 0.0});
    }
    ASSERT_EQ(found.size(), events.size());
    double worst[3] = {};
    for (std::size_t i = 0; i < events.size(); ++i) {
      const Event& want = events[i];
      const Event& got = found[i];
      ASSERT_EQ(got.kind, want.kind) << "event " << i;
      const double seconds = (got.ut - want.ut) * 86400.0;
      const double tolerance = want.kind == 1 ? 1.0 : 0.2 + 0.005 / std::fabs(want.rate);
      EXPECT_LT(std::fabs(seconds), tolerance) << "event " << i << " of kind " << want.kind;
      const double dv = want.kind == 1 ? got.value - want.value : std::remainder(got.value - want.value, 360.0);
      EXPECT_LT(std::fabs(dv), want.kind == 1 ? 0.01 : 0.05) << "event " << i << " of kind " << want.kind;
      worst[want.kind] = std::max(worst[want.kind], std::fabs(seconds));
    }
    std::printf("%s: %zu passes; worst rising %.2f s, highest point %.2f s, setting %.2f s\n", name.c_str(),
                events.size() / 3, worst[0], worst[1], worst[2]);
  }
}

}  // namespace
