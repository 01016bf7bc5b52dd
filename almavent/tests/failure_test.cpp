// A diary search that stops on an error half way says so: the body 'scft' 78 of the plug-in
// beside this program (tests/plugins/failing_plugin.cpp) throws for instants after JD
// 2461000.5. The search keeps what it found before, and Failed and FailedSearch tell the
// caller the list is incomplete; a search that stays before that instant, or a new interval,
// is complete again; SearchEquinox after the failure does not clear it.
#include <gtest/gtest.h>

#include <string>

#include "almavent.h"

namespace {

const SSO_ID kFailingBody(SSO_Kind("scft"), 78);

OBSERVER Geocentre() {
  OBSERVER o;
  o.mode = 1;
  o.r = 0.0;
  return o;
}

TEST(DiarySearchFailure, ABodyThatThrowsFailsTheSearchAndItsCaller) {
  COrbitane engine;
  char path[] = "";
  ASSERT_TRUE(engine.InitSys(path));
  SSO_ID body = kFailingBody;
  ASSERT_TRUE(engine.CheckSSO(&body)) << "the plug-in is built into EXT_DLL beside this program";
  CRozOvudaEvents diary(&engine);
  OBSERVER place = Geocentre();

  const struct {
    const char* what;
    double start, end;
    bool failed;
  } cases[] = {
      {"before the body fails", 2459000.5, 2460990.5, false},
      {"across the instant it fails", 2459000.5, 2462000.5, true},
      {"after it, on a new interval", 2461100.5, 2461400.5, true},
      {"the first interval again", 2459000.5, 2460990.5, false},
  };
  std::size_t complete = 0;
  for (const auto& c : cases) {
    diary.InitSearch(&place, c.start, c.end);
    diary.SearchOuter(kFailingBody);
    EXPECT_EQ(diary.Failed(), c.failed) << c.what;
    EXPECT_EQ(std::string(diary.FailedSearch()), c.failed ? "SearchOuter" : "") << c.what;
    if (!c.failed) complete = diary.Results().size();
    for (const ROZENTRY& e : diary.Results()) EXPECT_LE(e.instant, 2461000.5) << c.what;
  }
  EXPECT_GT(complete, 2u) << "events of the body before it fails";

  // A failure lasts until the list is reset: a later search that succeeds does not clear it.
  diary.InitSearch(&place, 2459000.5, 2462000.5);
  diary.SearchOuter(kFailingBody);
  diary.SearchEquinox();
  EXPECT_TRUE(diary.Failed());
  EXPECT_STREQ(diary.FailedSearch(), "SearchOuter");
  diary.ResListReset();
  EXPECT_FALSE(diary.Failed());
}

}  // namespace
