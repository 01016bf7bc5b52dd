// Tests of the search cycle (owned engine, InitSearch, SearchNext, SearchAll) and of the
// conjunction search, against the geocentric apparent right ascensions of date of
// python3-ephem (tools/almaventrefs/ephem_conjunctions.py; instants in TT).
#include <gtest/gtest.h>

#include <cstdlib>

#include "refs.h"

namespace {

const std::uint32_t kPlnt = SSO_Kind("plnt");
const std::uint32_t kMoon = SSO_Kind("moon");

TEST(SearchCycle, OwnedEngineIsReleasedWithTraceLines) {
  setenv("QUORVANE_TRACE", "1", 1);  // a release build writes them only when asked
  testing::internal::CaptureStderr();
  {
    CQVConjunc search;  // creates and owns its engine
    std::vector<SSO_ID> pair = {SSO_ID(kPlnt, 10), SSO_ID(kPlnt, 2)};
    search.InitSearch(2453150.5, 2453170.5, &pair, 0.1);
    EXPECT_EQ(search.SearchAll(), 1) << "the owned engine computes: one inferior conjunction of Venus";
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "~CQVConjunc\nET_UT::Finish\ndelete m_SolSys\nResListReset\n~CQVConjunc return\n");
  unsetenv("QUORVANE_TRACE");
}

TEST(SearchCycle, CallersEngineIsNeverReleased) {
  setenv("QUORVANE_TRACE", "1", 1);
  testing::internal::CaptureStderr();
  { CQVConjunc search(refs::Engine()); }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "~CQVConjunc\nResListReset\n~CQVConjunc return\n");
  unsetenv("QUORVANE_TRACE");
#ifdef NDEBUG
  // Normal use of a release build: nothing on stderr.
  testing::internal::CaptureStderr();
  { CQVConjunc search(refs::Engine()); }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
#endif
  // The engine still works afterwards.
  double p[3] = {};
  refs::Engine()->UpdateSys(2451545, 0.0);
  EXPECT_TRUE(refs::Engine()->GetRADecVis(SSO_ID(kPlnt, 10), p, 0.0));
  EXPECT_NEAR(p[0], 0.9833, 0.001);
}

TEST(SearchCycle, EmptyIntervalAndRestart) {
  CQVConjunc search(refs::Engine());
  std::vector<SSO_ID> pair = {SSO_ID(kPlnt, 5), SSO_ID(kPlnt, 6)};
  CONJUN c;
  search.InitSearch(2459210.0, 2459200.0, &pair, 0.1);
  EXPECT_FALSE(search.SearchNext(&c)) << "start after end finds nothing";
  EXPECT_EQ(search.SearchAll(), 0);
  search.InitSearch(2459190.5, 2459220.5, &pair, 0.1);
  EXPECT_EQ(search.SearchAll(), 1);
  search.InitSearch(2459190.5, 2459220.5, &pair, 0.1);
  EXPECT_EQ(search.SearchAll(), 1) << "a new InitSearch empties the earlier results";
  EXPECT_FALSE(search.SearchNext(&c)) << "exhausted";
}

TEST(SearchCycle, IntervalsThatAreNotNumbersFindNothing) {
  const double nan = std::nan("");
  std::vector<SSO_ID> pair = {SSO_ID(kPlnt, 5), SSO_ID(kPlnt, 6)};
  CQVConjunc conj(refs::Engine());
  CONJUN c;
  conj.InitSearch(nan, 2459220.5, &pair, 0.1);
  EXPECT_FALSE(conj.SearchNext(&c));
  conj.InitSearch(2459190.5, 1e300, &pair, 0.1);
  EXPECT_EQ(conj.SearchAll(), 0) << "an end beyond any ephemeris is an empty interval";
  CQVEclipses eclipses(refs::Engine());
  ECLIPSE e;
  eclipses.InitSearch(nan, nan);
  EXPECT_FALSE(eclipses.SearchNext(&e, 0));
  CQVVisibility visibility(refs::Engine());
  OBSERVER place;
  visibility.InitSearch(nan, 2459220.5, SSO_ID(kPlnt, 10), &place);
  VISIBILITY v;
  EXPECT_FALSE(visibility.SearchNext(&v));
  CRozOvudaEvents diary(refs::Engine());
  diary.InitSearch(&place, nan, nan);
  EXPECT_EQ(diary.SearchAll(), 0);
}

struct PairCase {
  const char* name;   // name in the reference table
  SSO_ID a, b;        // as the caller lists them
  double start, end;  // TT Julian dates
  double tolerance;   // days
};

// Every conjunction found in the interval matches python3-ephem's, and none is missing.
// Within one minute; the triple conjunction of 1981 within three: its passes fall near the
// planets' stationary points, where the right ascensions part by only ~0.05" a minute, so
// the ~0.1" between the two planetary theories moves the instant by minutes.
// (astronomy-engine was tried too: its Jupiter and Saturn lie ~2" from DE405 and from both
// ephem and this engine, which shifts these slow conjunctions by 15-30 minutes.)
TEST(Conjunctions, AgreeWithEphem) {
  const PairCase cases[] = {
      {"sun-venus", SSO_ID(kPlnt, 2), SSO_ID(kPlnt, 10), 2453150.5, 2453170.5, refs::kMinute},  // 2004-06-08
      {"sun-venus", SSO_ID(kPlnt, 10), SSO_ID(kPlnt, 2), 2453445.5, 2453470.5, refs::kMinute},  // 2005-03-28
      {"jupiter-saturn", SSO_ID(kPlnt, 6), SSO_ID(kPlnt, 5), 2451680.5, 2451720.5, refs::kMinute},  // 2000-05-31
      {"jupiter-saturn", SSO_ID(kPlnt, 5), SSO_ID(kPlnt, 6), 2459190.5, 2459220.5, refs::kMinute},  // 2020-12-21
      {"jupiter-saturn", SSO_ID(kPlnt, 5), SSO_ID(kPlnt, 6), 2444550.5, 2444850.5, 3 * refs::kMinute},  // 1981
      {"moon-jupiter", SSO_ID(kPlnt, 5), SSO_ID(kMoon, 301), 2451550.5, 2451565.5, refs::kMinute},  // 2000-01-14
  };
  const auto table = refs::Table("ephem_conjunctions.txt", "conj");
  for (const PairCase& c : cases) {
    std::vector<double> want;
    for (const auto& row : table)
      if (row[1] == c.name && std::stod(row[2]) >= c.start && std::stod(row[2]) <= c.end)
        want.push_back(std::stod(row[2]));
    CQVConjunc search(refs::Engine());
    std::vector<SSO_ID> pair = {c.a, c.b};
    search.InitSearch(c.start, c.end, &pair, 0.1);
    ASSERT_EQ(search.SearchAll(), long(want.size())) << c.name << " from " << c.start;
    for (std::size_t k = 0; k < want.size(); ++k) {
      const double tt = search.Results()[k].instant + refs::DeltaT(search.Results()[k].instant);
      EXPECT_NEAR(tt, want[k], c.tolerance) << c.name << " event " << k;
    }
  }
}

TEST(Conjunctions, AngleIsSecondMinusFirstDeclination) {
  // Given as (Jupiter, Moon), searched as (Moon, Jupiter): the angle is Jupiter's
  // declination minus the Moon's at the event.
  CQVConjunc search(refs::Engine());
  std::vector<SSO_ID> pair = {SSO_ID(kPlnt, 5), SSO_ID(kMoon, 301)};
  search.InitSearch(2451550.5, 2451565.5, &pair, 0.1);
  CONJUN c;
  ASSERT_TRUE(search.SearchNext(&c));
  const double t = c.instant + refs::DeltaT(c.instant);
  refs::Engine()->UpdateSys(long(t), t - long(t));
  double pm[3], pj[3];
  refs::Engine()->GetRADecVis(SSO_ID(kMoon, 301), pm, 0.0);
  refs::Engine()->GetRADecVis(SSO_ID(kPlnt, 5), pj, 0.0);
  EXPECT_NEAR(c.angle, pj[2] - pm[2], 1e-6);
  EXPECT_NEAR(pm[1], pj[1], 20 * 4.848e-6) << "the right ascensions meet";
}

TEST(Conjunctions, GroupReportsOncePerClosingRun) {
  // Jupiter, Saturn and Mars in 2000: the three closed up in spring. A radius of 30 deg
  // gives one report per closing run; a radius too small for them gives none.
  std::vector<SSO_ID> group = {SSO_ID(kPlnt, 4), SSO_ID(kPlnt, 5), SSO_ID(kPlnt, 6)};
  CQVConjunc search(refs::Engine());
  testing::internal::CaptureStdout();
  search.InitSearch(2451545.0, 2451545.0 + 200.0, &group, 0.5);
  const long n = search.SearchAll();
  search.InitSearch(2451545.0, 2451545.0 + 200.0, &group, 0.001);
  const long none = search.SearchAll();
  const std::string trace = testing::internal::GetCapturedStdout();
  EXPECT_EQ(none, 0);
  EXPECT_EQ(n, 1) << "one closing run in the interval, reported once";
  EXPECT_NE(trace.find(" <=> "), std::string::npos) << "each grid step writes its trace line";
}

}  // namespace
