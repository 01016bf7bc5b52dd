// Tests of the sky diary: seasons, the Earth's apsides and the Moon's phases against the USNO
// tables (shared data, 1800-2100, read at run time); greatest elongations, oppositions and the
// transits of Venus against astronomy-engine (tools/almaventrefs/astronomy_refs.js, TT); the
// entry list's bookkeeping and the meteor-shower record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

#include "refs.h"

namespace {

const std::uint32_t kPlnt = SSO_Kind("plnt");
const std::uint32_t kMoon = SSO_Kind("moon");

OBSERVER Geocentre() {
  OBSERVER o;
  o.mode = 1;
  o.r = 0.0;
  return o;
}

struct Event {
  double ut;
  std::string kind;
};

std::vector<Event> UsnoEvents(const char* file, bool phases) {
  std::vector<Event> out;
  std::ifstream in(std::string(QUORVANE_SHARED_DATA) + "/reference/events/" + file);
  std::string a, b;
  while (in >> a >> b) {
    if (phases)
      out.push_back({refs::ParseIso(b), a});
    else
      out.push_back({refs::ParseIso(a), b});
  }
  return out;
}

// The tables are in UT with USNO's ET - UT, which after 2030 is a prediction that differs
// from ours by up to 100 s in 2100: a table event of those years counts in dynamical time
// only to within that difference.
double FutureSlack(double ut) { return ut > 2462502.5 ? (ut - 2462502.5) / (2488434.5 - 2462502.5) * 100.0 * refs::kSecond : 0.0; }

// Matches found entries to the table by time (within two days) and returns the worst error
// (days, less the slack of the predicted ET - UT) per table kind; every table event must be
// found and no found event may be extra.
std::map<std::string, double> Compare(const std::vector<ROZENTRY>& found, const std::vector<Event>& want,
                                      const std::map<std::int32_t, std::string>& names) {
  std::map<std::string, double> worst;
  std::vector<bool> used(want.size(), false);
  for (const ROZENTRY& e : found) {
    auto name = names.find(e.code);
    if (name == names.end()) continue;
    const auto it = std::lower_bound(want.begin(), want.end(), e.instant - 2.0,
                                     [](const Event& a, double t) { return a.ut < t; });
    std::size_t best = want.size();
    for (auto k = std::size_t(it - want.begin()); k < want.size() && want[k].ut < e.instant + 2.0; ++k)
      if (want[k].kind == name->second &&
          (best == want.size() || std::fabs(want[k].ut - e.instant) < std::fabs(want[best].ut - e.instant))) {
        best = k;
      }
    if (best == want.size()) {
      ADD_FAILURE() << "extra " << name->second << " at JD " << e.instant;
      continue;
    }
    EXPECT_FALSE(used[best]) << "twice: " << name->second << " at JD " << want[best].ut;
    used[best] = true;
    const double error = std::max(0.0, std::fabs(e.instant - want[best].ut) - FutureSlack(want[best].ut));
    worst[name->second] = std::max(worst[name->second], error);
  }
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_TRUE(used[k]) << "missing " << want[k].kind << " at JD " << want[k].ut;
  return worst;
}

const double k1800 = 2378496.5;  // 1800 January 1, 0h
const double k2101 = 2488434.5;  // 2101 January 1, 0h

TEST(DiaryEvents, SeasonsAndApsidesAgreeWithUsno) {
  auto want = UsnoEvents("seasons_1800-2100.txt", false);
  ASSERT_GT(want.size(), 1800u);
  CRozOvudaEvents diary(refs::Engine());
  OBSERVER place = Geocentre();
  diary.InitSearch(&place, k1800, want.back().ut + 1.0);
  diary.SearchEquinox();
  const auto worst = Compare(diary.Results(), want,
                             {{1, "Equinox"}, {2, "Solstice"}, {3, "Equinox"}, {4, "Solstice"}, {5, "Perihelion"},
                              {6, "Aphelion"}});
  // The table gives whole minutes.
  EXPECT_LT(worst.at("Equinox"), refs::kMinute);
  EXPECT_LT(worst.at("Solstice"), refs::kMinute);
  EXPECT_LT(worst.at("Perihelion"), 2 * refs::kMinute);
  EXPECT_LT(worst.at("Aphelion"), 2 * refs::kMinute);
  for (const auto& [kind, days] : worst) std::printf("%s: worst %.1f s\n", kind.c_str(), days * 86400.0);
  for (const ROZENTRY& e : diary.Results()) {
    ASSERT_NE(e.detail, nullptr);
    const auto* sun = static_cast<const SUNEVENT*>(e.detail);
    EXPECT_EQ(sun->instant, e.instant);
    EXPECT_NEAR(sun->distance, 1.0, 0.0175);
    EXPECT_NEAR(sun->angularRadius, 0.2666 * refs::kDegree, 0.0050 * refs::kDegree);
  }
}

// The equinoxes and solstices of 2024-2027 within a second of skyfield's almanac on DE405
// (tools/almaventrefs/skyfield_seasons.py), in dynamical time and in UT, on the series alone
// as the diary computes them.
TEST(DiaryEvents, SeasonsAgreeWithSkyfieldToTheSecond) {
  const auto rows = refs::Table("skyfield_seasons.txt", "season");
  ASSERT_EQ(rows.size(), 16u);
  CRozOvudaEvents diary(refs::Engine());
  OBSERVER place = Geocentre();
  diary.InitSearch(&place, refs::Date(2024, 1, 1), refs::Date(2028, 1, 1));
  diary.SearchEquinox();
  EXPECT_FALSE(diary.Failed());
  std::vector<ROZENTRY> seasons;
  for (const ROZENTRY& e : diary.Results())
    if (e.code >= 1 && e.code <= 4) seasons.push_back(e);
  ASSERT_EQ(seasons.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const double ut = std::stod(rows[k][2]), tt = std::stod(rows[k][3]);
    const std::string when = rows[k][4] + " " + rows[k][5];
    EXPECT_EQ(seasons[k].code, std::stoi(rows[k][1])) << when;
    const double et = seasons[k].instant + refs::DeltaT(seasons[k].instant);
    EXPECT_NEAR(et, tt, refs::kSecond) << "TT of " << when << ": " << (et - tt) * 86400.0 << " s";
    // In UT the two ET - UT add their difference (skyfield's prediction and our table part
    // by up to two seconds in 2027).
    const double deltaTs = std::fabs(refs::DeltaT(seasons[k].instant) - (tt - ut));
    EXPECT_NEAR(seasons[k].instant, ut, refs::kSecond + deltaTs)
        << "UT of " << when << ": " << (seasons[k].instant - ut) * 86400.0 << " s";
    std::printf("%s: %+.2f s TT, %+.2f s UT\n", when.c_str(), (et - tt) * 86400.0, (seasons[k].instant - ut) * 86400.0);
  }
}

// The Earth's apsides do not move with the search window: every perihelion and aphelion of
// 1800-2100, found from three different random cuttings of the years into windows, agree
// within a second, and lie within two minutes of the USNO table.
TEST(DiaryEvents, ApsidesDoNotDependOnTheSearchWindow) {
  std::vector<Event> want;
  for (const Event& e : UsnoEvents("seasons_1800-2100.txt", false))
    if (e.kind == "Perihelion" || e.kind == "Aphelion") want.push_back(e);
  ASSERT_GT(want.size(), 600u);
  std::vector<std::vector<ROZENTRY>> runs;
  std::uint64_t state = 20261212;
  for (int run = 0; run < 3; ++run) {
    CRozOvudaEvents diary(refs::Engine());
    std::vector<ROZENTRY> apsides;
    for (double start = k1800; start < want.back().ut + 1.0;) {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      const double length = 5.0 + double(state >> 11) / 9007199254740992.0 * 400.0;
      const double end = std::min(start + length, want.back().ut + 1.0);
      OBSERVER place = Geocentre();
      diary.InitSearch(&place, start, end);
      diary.SearchEquinox();
      for (const ROZENTRY& e : diary.Results())
        if (e.code == 5 || e.code == 6) apsides.push_back({e.instant, e.code, nullptr});
      start = end;
    }
    const auto worst = Compare(apsides, want, {{5, "Perihelion"}, {6, "Aphelion"}});
    EXPECT_LT(worst.at("Perihelion"), 2 * refs::kMinute);
    EXPECT_LT(worst.at("Aphelion"), 2 * refs::kMinute);
    runs.push_back(apsides);
  }
  for (int run = 1; run < 3; ++run) {
    ASSERT_EQ(runs[run].size(), runs[0].size());
    double spread = 0.0;
    for (std::size_t k = 0; k < runs[0].size(); ++k) {
      EXPECT_EQ(runs[run][k].code, runs[0][k].code);
      spread = std::max(spread, std::fabs(runs[run][k].instant - runs[0][k].instant));
    }
    EXPECT_LT(spread, refs::kSecond) << "run " << run;
    std::printf("apsides, run %d against run 0: largest difference %.3f s\n", run, spread * 86400.0);
  }
}

// The table holds one year in ten from 1800 to 2100.
TEST(DiaryEvents, MoonPhasesAgreeWithUsno) {
  auto all = UsnoEvents("moonphases_1800-2100.txt", true);
  ASSERT_GT(all.size(), 1500u);
  std::sort(all.begin(), all.end(), [](const Event& a, const Event& b) { return a.ut < b.ut; });
  std::map<std::string, double> worst;
  std::size_t first = 0;
  while (first < all.size()) {
    std::size_t last = first;
    while (last + 1 < all.size() && all[last + 1].ut - all[last].ut < 20.0) ++last;
    const std::vector<Event> want(all.begin() + long(first), all.begin() + long(last) + 1);
    CRozOvudaEvents diary(refs::Engine());
    OBSERVER place = Geocentre();
    diary.InitSearch(&place, want.front().ut - 0.5, want.back().ut + 0.5);
    // Phases only: the eclipse look-up at new and full moons is tested on a short interval.
    diary.SearchMoonPhases();
    std::vector<ROZENTRY> phases;
    for (const ROZENTRY& e : diary.Results())
      if (e.code >= 7 && e.code <= 10) phases.push_back(e);
    for (const auto& [kind, days] : Compare(phases, want, {{7, "0"}, {8, "1"}, {9, "2"}, {10, "3"}}))
      worst[kind] = std::max(worst[kind], days);
    first = last + 1;
  }
  for (const auto& [kind, days] : worst) {
    EXPECT_LT(days, refs::kMinute) << "phase " << kind;
    std::printf("phase %s: worst %.1f s\n", kind.c_str(), days * 86400.0);
  }
}

TEST(DiaryEvents, EclipsesAtSyzygiesAndReset) {
  // 2017 August: full moon with a partial lunar eclipse on the 7th, new moon with the total
  // solar eclipse on the 21st (seen from Nashville).
  CRozOvudaEvents diary(refs::Engine());
  OBSERVER place;
  place.mode = 2;
  place.longitude = -86.78 * refs::kDegree;
  place.latitude = 36.0 * refs::kDegree;
  diary.InitSearch(&place, refs::Date(2017, 8, 1), refs::Date(2017, 8, 31));
  EXPECT_EQ(diary.SearchNext(nullptr), false);
  const long n = diary.SearchMoonPhases();
  EXPECT_EQ(n, 6) << "four phases and two eclipses";
  int solar = 0, lunar = 0;
  for (const ROZENTRY& e : diary.Results()) {
    if (e.code == 20) {
      ++solar;
      const auto* ec = static_cast<const ECLIPSE*>(e.detail);
      EXPECT_EQ(ec->found, 1);
      EXPECT_EQ(ec->type, 1) << "total at Nashville";
      EXPECT_NEAR(e.instant, refs::ParseIso("2017-08-21T18:28:30Z"), 2 * refs::kMinute);
    }
    if (e.code == 21) {
      ++lunar;
      EXPECT_EQ(static_cast<const ECLIPSE*>(e.detail)->type, 4);
      EXPECT_NEAR(e.instant, refs::ParseIso("2017-08-07T18:20:00Z"), 2 * refs::kMinute);
    }
  }
  EXPECT_EQ(solar, 1);
  EXPECT_EQ(lunar, 1);
  EXPECT_TRUE(diary.ResListReset());
  EXPECT_TRUE(diary.Results().empty());
  // A new moon without an eclipse: only the phase.
  diary.InitSearch(&place, refs::Date(2017, 9, 15), refs::Date(2017, 9, 25));
  EXPECT_EQ(diary.SearchMoonPhases(), 1);
  EXPECT_EQ(diary.Results()[0].code, 7);
}

double TT(double ut) { return ut + refs::DeltaT(ut); }

// Greatest elongations of Mercury and Venus 2000-2030 against astronomy-engine (apparent
// elongation): within 12 minutes (measured 9), the elongation being stationary there, so
// that 1" between the two ephemerides moves the instant by minutes. Conjunctions with the
// Sun (Mercury to Neptune, inferior and superior told apart), oppositions and quadratures
// (Mars to Neptune) against python3-ephem's apparent geocentric longitudes
// (tools/almaventrefs/ephem_solar_events.py): within two minutes, every one found and none
// extra (measured worst 1.6 min, a quadrature of Mars, whose longitude parts from the Sun's
// by only ~0.3 deg a day there, so that the ~1" between the two ephemerides is over a
// minute; 0.6 min elsewhere). (astronomy-engine's oppositions are heliocentric and geometric, which puts them up
// to 19 minutes from the apparent ones: the Sun's and the planet's aberration together move
// the longitude difference by 41".)
TEST(DiaryEvents, ElongationsConjunctionsOppositionsQuadratures) {
  const double start = 2451544.5, end = 2462502.5;
  CRozOvudaEvents diary(refs::Engine());
  OBSERVER place = Geocentre();
  diary.InitSearch(&place, start, end);
  diary.SearchInner(SSO_ID(kPlnt, 1));
  diary.SearchInner(SSO_ID(kPlnt, 2));
  for (int p = 4; p <= 8; ++p) diary.SearchOuter(SSO_ID(kPlnt, p));
  const std::map<std::string, int> numbers = {{"mercury", 1}, {"venus", 2},  {"mars", 4},   {"jupiter", 5},
                                              {"saturn", 6},  {"uranus", 7}, {"neptune", 8}};
  // Reference rows by section: the diary codes that answer them.
  struct Section {
    const char* file;
    const char* name;
    std::vector<std::int32_t> codes;
    double tolerance;  // minutes
  };
  const Section sections[] = {
      {"astronomy_refs.txt", "elong", {14, 15}, 12.0},
      {"ephem_solar_events.txt", "opp", {18}, 2.0},
      {"ephem_solar_events.txt", "quad", {19}, 2.0},
      {"ephem_solar_events.txt", "sunconj", {11, 12, 16, 17}, 2.0},
  };
  std::map<std::string, double> worst;
  std::set<const ROZENTRY*> matched;
  for (const Section& sec : sections) {
    const auto rows = refs::Table(sec.file, sec.name);
    ASSERT_FALSE(rows.empty()) << sec.name;
    for (const auto& row : rows) {
      const int number = numbers.at(row[1]);
      const double tt = std::stod(row[2]);
      const ROZENTRY* best = nullptr;
      for (const ROZENTRY& e : diary.Results()) {
        if (std::find(sec.codes.begin(), sec.codes.end(), e.code) == sec.codes.end() ||
            static_cast<const ROZEVENT*>(e.detail)->object.number != number)
          continue;
        if (!best || std::fabs(TT(e.instant) - tt) < std::fabs(TT(best->instant) - tt)) best = &e;
      }
      ASSERT_NE(best, nullptr) << sec.name << " " << row[1] << " " << tt;
      matched.insert(best);
      const double error = std::fabs(TT(best->instant) - tt);
      EXPECT_LT(error, sec.tolerance * refs::kMinute) << sec.name << " " << row[1] << " " << tt;
      worst[std::string(sec.name) + " " + row[1]] = std::max(worst[std::string(sec.name) + " " + row[1]], error);
      if (std::string(sec.name) == "sunconj") {
        // Inferior (a transit where the disc crosses the Sun's) or superior; outer planets 17.
        const std::int32_t want = number > 2 ? 17 : row[3] == "1" ? 11 : 12;
        EXPECT_TRUE(best->code == want || (want == 11 && best->code == 16))
            << row[1] << " " << tt << " code " << best->code;
      }
    }
  }
  for (const ROZENTRY& e : diary.Results())
    EXPECT_TRUE(matched.count(&e)) << "extra event, code " << e.code << " at JD " << e.instant;
  // Mars's 2003 opposition in ecliptic longitude: August 28, 17:56 UT (not two days later).
  bool mars2003 = false;
  for (const ROZENTRY& e : diary.Results())
    if (e.code == 18 && std::fabs(e.instant - refs::ParseIso("2003-08-28T17:56:00Z")) < 10 * refs::kMinute)
      mars2003 = true;
  EXPECT_TRUE(mars2003);
  for (const auto& [what, days] : worst) std::printf("%s: worst %.1f min\n", what.c_str(), days / refs::kMinute);
}

// The transits of Venus (2004, 2012) and Mercury (2003, 2006, 2016, 2019) seen from the
// Earth's centre: outer contacts within one minute of astronomy-engine's for Venus, two for
// Mercury (its limb crosses the Sun's at an angle in 2003 and 2019; an arcsecond between the
// two ephemerides and solar radii moves a contact by a minute there; measured worst 61 s),
// and within 20 s of python3-ephem's for the same radii
// (tools/almaventrefs/ephem_solar_events.py; measured worst 10 s, Venus, which moves across
// the Sun at ~4' an hour, so that an arcsecond is some 15 s of its contacts). ephem and
// astronomy-engine differ from each other by up to 64 s.
TEST(DiaryEvents, Transits) {
  const auto rows = refs::Table("astronomy_refs.txt", "transit");
  ASSERT_EQ(rows.size(), 6u);
  const auto ephemRows = refs::Table("ephem_solar_events.txt", "transit");
  ASSERT_EQ(ephemRows.size(), 6u);
  for (const auto& row : rows) {
    const int planet = row[1] == "venus" ? 2 : 1;
    const double start = std::stod(row[2]), finish = std::stod(row[4]);
    CRozOvudaEvents diary(refs::Engine());
    OBSERVER place = Geocentre();
    diary.InitSearch(&place, start - 20.0, finish + 20.0);
    diary.SearchInner(SSO_ID(kPlnt, planet));
    const ROZENTRY* transit = nullptr;
    for (const ROZENTRY& e : diary.Results())
      if (e.code == 16) transit = &e;
    ASSERT_NE(transit, nullptr) << row[1] << " " << row[3];
    const auto* r = static_cast<const ROZEVENT*>(transit->detail);
    const double tolerance = (planet == 2 ? 1.0 : 2.0) * refs::kMinute;
    EXPECT_NEAR(TT(r->contactBegin), start, tolerance) << row[1] << " " << row[3];
    EXPECT_NEAR(TT(r->contactEnd), finish, tolerance) << row[1] << " " << row[3];
    int compared = 0;
    for (const auto& e : ephemRows) {
      if (e[1] != row[1] || std::fabs(std::stod(e[2]) - start) > 0.1) continue;
      EXPECT_NEAR(TT(r->contactBegin), std::stod(e[2]), 20 * refs::kSecond) << row[1] << " " << row[3];
      EXPECT_NEAR(TT(r->contactEnd), std::stod(e[3]), 20 * refs::kSecond) << row[1] << " " << row[3];
      ++compared;
    }
    EXPECT_EQ(compared, 1) << row[1] << " " << row[3] << ": one transit in ephem's list";
  }
}

TEST(DiaryEvents, ConjunctionsWithTheMoonAndStarsAndShower) {
  // 2000 January: the Moon passed Jupiter on the 14th and Saturn on the 15th.
  CRozOvudaEvents diary(refs::Engine());
  OBSERVER place = Geocentre();
  diary.InitSearch(&place, 2451550.5, 2451565.5);
  diary.SearchConjPlanetsIDMoon(SSO_ID(kPlnt, 5));
  ASSERT_EQ(diary.Results().size(), 1u);
  const auto* r = static_cast<const ROZEVENT*>(diary.Results()[0].detail);
  EXPECT_EQ(diary.Results()[0].code, 22);
  EXPECT_EQ(r->object.number, 301) << "the Moon is the event's object";
  EXPECT_EQ(r->second.number, 5);
  // Against python3-ephem's conjunction in right ascension (geocentric).
  const auto conj = refs::Table("ephem_conjunctions.txt", "conj");
  for (const auto& row : conj) {
    if (row[1] == "moon-jupiter") {
      EXPECT_NEAR(TT(diary.Results()[0].instant), std::stod(row[2]), refs::kMinute);
    }
  }

  // Regulus (RA 10h08m22.3s, Dec +11 58' 02", J2000) is occulted by the Moon in many months;
  // a star passed in right ascension once a month.
  StarObject regulus;
  regulus.ra = (10 + 8 / 60.0 + 22.3 / 3600.0) * 15.0 * refs::kDegree;
  regulus.dec = (11 + 58 / 60.0 + 2 / 3600.0) * refs::kDegree;
  diary.InitSearch(&place, 2451544.5, 2451544.5 + 60.0);
  diary.ConjStarSSO(SSO_ID(kMoon, 301), &regulus);
  EXPECT_EQ(diary.Results().size(), 2u) << "two passes of Regulus in two months";

  // A meteor shower: the radiant culminates within a day of the date, in dynamical time.
  SHOWER shower;
  shower.date = refs::Date(2025, 8, 12, 12.0);
  shower.radiantRA = 48.0 * refs::kDegree;  // Perseids
  shower.radiantDec = 58.0 * refs::kDegree;
  OBSERVER moscow;
  moscow.mode = 2;
  moscow.longitude = 37.0 * refs::kDegree;
  moscow.latitude = 54.8 * refs::kDegree;
  diary.InitSearch(&moscow, shower.date, shower.date + 1.0);
  diary.CalcShower(&shower);
  EXPECT_GT(shower.culmination, shower.date);
  EXPECT_LT(shower.culmination, shower.date + 1.0 + refs::DeltaT(shower.date));
  // Upper culmination of a radiant at +58 deg seen from 55 N: altitude 90 - |55 - 58|.
  EXPECT_NEAR(shower.culminationAltitude, 87.0 * refs::kDegree, 0.5 * refs::kDegree);
  EXPECT_GT(shower.moonPhase, 0.8) << "full moon on 2025 August 9";
  EXPECT_NE(shower.moonEvent1 + shower.moonEvent2, 0.0);
}

// Meteor showers of 2024-2026 at five places against python3-ephem
// (tools/almaventrefs/ephem_moon_local.py):
// - the radiant's culmination (dynamical time in the record) within 2 s of the instant at
//   which ephem's apparent local sidereal time equals the radiant's right ascension
//   (measured 0.06 s; the two sidereal times and the sidereal rate leave well under 1 s);
// - its altitude within 0.01 deg of 90 deg - |latitude - declination| on the geodetic
//   latitude (the geocentric one would be up to 0.19 deg off);
// - the Moon's rising and setting in the day after the maximum (dynamical time in the
//   record) within 30 s of ephem's for the same horizon (upper limb, 34' and the dip, no
//   refraction; the visibility tests' tolerance, measured 0.6 s), and 0 on the days ephem
//   finds none (an event within a minute of the day's ends may fall on either side);
// - the Moon's illuminated fraction at the culmination.
TEST(DiaryEvents, MeteorShowersAgainstEphem) {
  const std::map<std::string, std::array<double, 3>> places = {{"moscow", {55.0, 37.0, 100.0}},
                                                               {"equator", {0.0, 0.0, 0.0}},
                                                               {"south40", {-40.0, 0.0, 0.0}},
                                                               {"north69", {69.0, 0.0, 0.0}},
                                                               {"nashville", {36.16, -86.78, 0.0}}};
  const auto rows = refs::Table("ephem_moon_local.txt", "shower");
  ASSERT_EQ(rows.size(), 30u);
  int events = 0, none = 0;
  for (const auto& row : rows) {
    const auto& p = places.at(row[1]);
    OBSERVER place = refs::Place(p[0], p[1], p[2]);
    SHOWER shower;
    shower.date = std::stod(row[2]);
    shower.radiantRA = std::stod(row[3]) * refs::kDegree;
    shower.radiantDec = std::stod(row[4]) * refs::kDegree;
    CRozOvudaEvents diary(refs::Engine());
    diary.InitSearch(&place, shower.date, shower.date + 1.0);
    diary.CalcShower(&shower);
    const std::string what = row[1] + " JD " + row[2];
    const double dt = refs::DeltaT(shower.date);
    EXPECT_NEAR(shower.culmination - dt, std::stod(row[7]), 2 * refs::kSecond) << what;
    EXPECT_NEAR(shower.culminationAltitude, (90.0 - std::fabs(p[0] - std::stod(row[4]))) * refs::kDegree,
                0.01 * refs::kDegree)
        << what;
    const double got[2] = {shower.moonEvent1, shower.moonEvent2};
    for (int k = 0; k < 2; ++k) {
      const double want = std::stod(row[5 + k]);
      const auto edge = [&](double t) { return std::min(t - shower.date, shower.date + 1.0 - t) < refs::kMinute; };
      if ((want > 0.0 && edge(want)) || (got[k] != 0.0 && edge(got[k] - dt))) continue;
      if (want < 0.0) {
        EXPECT_EQ(got[k], 0.0) << what << (k == 0 ? " moonrise" : " moonset") << ": none expected";
        ++none;
        continue;
      }
      ASSERT_NE(got[k], 0.0) << what << (k == 0 ? " moonrise" : " moonset") << " missing";
      EXPECT_NEAR(got[k] - dt, want, 30 * refs::kSecond) << what << (k == 0 ? " moonrise" : " moonset");
      ++events;
    }
    // The Moon's illuminated fraction at the culmination: measured worst 0.0011 (ephem takes
    // the fraction from its geocentric Moon, the record from the place's: up to 1 deg of
    // parallax in the elongation moves it by ~0.001).
    EXPECT_NEAR(shower.moonPhase, std::stod(row[8]), 0.002) << what;
  }
  EXPECT_GT(events, 40);
}

// The Moon passing Venus, Mars, Jupiter and Saturn and four bright stars in 2020-2025, seen
// from four places, against python3-ephem's topocentric places
// (tools/almaventrefs/ephem_occultations.py; the stars fixed at their J2000 places): every
// conjunction in right ascension found, and none extra, within one minute (measured 9 s);
// an occultation (23, 25) where the least separation of the centres is below the sum of the
// two radii, a conjunction (22, 24) where it is above; outer contacts within 30 s (measured
// 22 s, a star near the Moon's edge: a grazing pass turns the arcsecond between the two
// lunar theories into many seconds); the Moon's altitude, azimuth and visibility code in the
// event record.
TEST(DiaryEvents, MoonPassesPlanetsAndStarsSeenFromPlaces) {
  const std::map<std::string, std::array<double, 3>> places = {{"moscow", {55.0, 37.0, 100.0}},
                                                               {"equator", {0.0, 0.0, 0.0}},
                                                               {"south40", {-40.0, 0.0, 0.0}},
                                                               {"north69", {69.0, 0.0, 0.0}}};
  const std::map<std::string, int> planets = {{"venus", 2}, {"mars", 4}, {"jupiter", 5}, {"saturn", 6}};
  // J2000 places: RA h, m, s; Dec sign, deg, ', ".
  struct Star {
    double h, m, s, sign, d, am, as;
  };
  const std::map<std::string, Star> stars = {{"regulus", {10, 8, 22.311, 1, 11, 58, 1.95}},
                                             {"spica", {13, 25, 11.579, -1, 11, 9, 40.75}},
                                             {"antares", {16, 29, 24.459, -1, 26, 25, 55.21}},
                                             {"alcyone", {3, 47, 29.077, 1, 24, 6, 18.49}}};
  const auto rows = refs::Table("ephem_occultations.txt", "moonpass");
  const auto starRows = refs::Table("ephem_occultations.txt", "starpass");
  ASSERT_GT(rows.size(), 1000u);
  ASSERT_GT(starRows.size(), 1000u);
  const double from = refs::Date(2020, 1, 1), to = refs::Date(2026, 1, 1);
  double worstPass = 0.0, worstContact = 0.0;
  int occultations[2] = {0, 0};

  // One search's entries against the reference rows of one place and body.
  auto check = [&](const std::vector<ROZENTRY>& found, const std::vector<const std::vector<std::string>*>& want,
                   std::int32_t conjunction, std::int32_t occultation, int* count) {
    std::set<const ROZENTRY*> matched;
    for (const auto* row : want) {
      const double when = std::stod((*row)[3]), ratio = std::stod((*row)[4]);
      const std::string what = (*row)[1] + " " + (*row)[2] + " JD " + (*row)[3];
      const ROZENTRY* hit = nullptr;
      for (const ROZENTRY& e : found)
        if (std::fabs(e.instant - when) < 0.5) hit = &e;
      if (hit == nullptr) {
        // The first stage finds geocentric conjunctions; one within a day of the interval's
        // ends may lie outside it.
        if (when - from > 1.0 && to - when > 1.0) ADD_FAILURE() << what << " missing";
        continue;
      }
      matched.insert(hit);
      const auto* r = static_cast<const ROZEVENT*>(hit->detail);
      EXPECT_EQ(r->object.number, 301) << what;
      EXPECT_NEAR(hit->instant, when, refs::kMinute) << what;
      worstPass = std::max(worstPass, std::fabs(hit->instant - when));
      // The Moon's place in the record (taken at the record's own instant, up to 9 s from
      // ephem's, in which the Moon's altitude changes by up to 0.04 deg) and the visibility
      // code from ephem's altitudes and elongation, away from its thresholds.
      const double alt = std::stod((*row)[7]), az = std::stod((*row)[8]), sunAlt = std::stod((*row)[9]),
                   elong = std::stod((*row)[10]);
      EXPECT_NEAR(r->altitude / refs::kDegree, alt, 0.05) << what;
      if (alt < 80.0) {
        EXPECT_NEAR(std::remainder(r->azimuth / refs::kDegree - az, 360.0), 0.0, 0.05 / std::cos(alt * refs::kDegree))
            << what;
      }
      if (std::fabs(alt - 5.0) > 0.1 && std::fabs(sunAlt + 6.0) > 0.1 && std::fabs(elong - 18.0) > 0.1) {
        const int want = alt < 5.0 ? 0 : (sunAlt > -6.0 || elong < 18.0) ? 1 : 2;
        EXPECT_EQ(r->visibility, want) << what;
      }
      if (ratio < 1.0) {
        EXPECT_EQ(hit->code, occultation) << what << " least separation " << ratio << " of the radii";
        if (hit->code != occultation) continue;
        ++*count;
        EXPECT_NEAR(r->contactBegin, std::stod((*row)[5]), 30 * refs::kSecond) << what;
        EXPECT_NEAR(r->contactEnd, std::stod((*row)[6]), 30 * refs::kSecond) << what;
        worstContact = std::max({worstContact, std::fabs(r->contactBegin - std::stod((*row)[5])),
                                 std::fabs(r->contactEnd - std::stod((*row)[6]))});
      } else {
        EXPECT_EQ(hit->code, conjunction) << what << " least separation " << ratio << " of the radii";
        EXPECT_EQ(r->contactBegin, 0.0) << what;
      }
    }
    for (const ROZENTRY& e : found)
      EXPECT_TRUE(matched.count(&e)) << "extra event, code " << e.code << " at JD " << e.instant;
  };
  auto select = [](const std::vector<std::vector<std::string>>& table, const std::string& place,
                   const std::string& body) {
    std::vector<const std::vector<std::string>*> out;
    for (const auto& row : table)
      if (row[1] == place && row[2] == body) out.push_back(&row);
    return out;
  };

  for (const auto& [name, p] : places) {
    OBSERVER place = refs::Place(p[0], p[1], p[2]);
    CRozOvudaEvents diary(refs::Engine());
    for (const auto& [planet, number] : planets) {
      diary.InitSearch(&place, from, to);
      diary.SearchConjPlanetsIDMoon(SSO_ID(kPlnt, number));
      for (const ROZENTRY& e : diary.Results()) EXPECT_EQ(static_cast<const ROZEVENT*>(e.detail)->second.number, number);
      check(diary.Results(), select(rows, name, planet), 22, 23, &occultations[0]);
    }
    for (const auto& [label, st] : stars) {
      StarObject star;
      star.ra = (st.h + st.m / 60.0 + st.s / 3600.0) * 15.0 * refs::kDegree;
      star.dec = st.sign * (st.d + st.am / 60.0 + st.as / 3600.0) * refs::kDegree;
      diary.InitSearch(&place, from, to);
      diary.ConjStarSSO(SSO_ID(kMoon, 301), &star);
      check(diary.Results(), select(starRows, name, label), 24, 25, &occultations[1]);
    }
  }
  EXPECT_GT(occultations[0], 30);
  EXPECT_GT(occultations[1], 30);
  std::printf("Moon passing planets and stars: worst %.1f s at conjunction, %.1f s at contact\n",
              worstPass * 86400.0, worstContact * 86400.0);
}

TEST(DiaryEvents, SearchAllCollectsEveryKind) {
  // 2020 December: the solstice, the four phases, the solar eclipse of the 14th, the great
  // conjunction of Jupiter and Saturn on the 21st (26), the Moon passing the planets (22).
  CRozOvudaEvents diary(refs::Engine());
  OBSERVER place = Geocentre();
  diary.InitSearch(&place, refs::Date(2020, 12, 1), refs::Date(2021, 1, 1));
  const long n = diary.SearchAll();
  EXPECT_EQ(n, long(diary.Results().size()));
  std::map<std::int32_t, int> count;
  for (const ROZENTRY& e : diary.Results()) ++count[e.code];
  EXPECT_EQ(count[4], 1) << "one December solstice";
  EXPECT_EQ(count[1] + count[2] + count[3], 0);
  for (int code = 7; code <= 10; ++code) EXPECT_GE(count[code], 1) << "phase " << code;
  EXPECT_EQ(count[20], 1) << "the eclipse of December 14";
  EXPECT_GE(count[22] + count[23], 5) << "the Moon passes the planets";
  bool great = false;
  for (const ROZENTRY& e : diary.Results()) {
    if (e.code != 26) continue;
    const auto* r = static_cast<const ROZEVENT*>(e.detail);
    if (r->object.number == 5 && r->second.number == 6)
      great = std::fabs(e.instant - refs::Date(2020, 12, 21, 13.5)) < 0.5;
  }
  EXPECT_TRUE(great) << "Jupiter and Saturn on 2020 December 21";
  diary.InitSearch(&place, refs::Date(2020, 12, 1), refs::Date(2020, 12, 2));
  EXPECT_TRUE(diary.Results().empty()) << "InitSearch empties the list";
}

}  // namespace
