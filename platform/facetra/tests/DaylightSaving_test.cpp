// The home location's summer-time rule against the tz database (dst_reference.txt, made by
// dst_reference.py beside it from Python's zoneinfo): the shift at noon of every change day
// and of one day a month in four years, and a minute either side of New York's changes; a
// zone's own rule and the home's rule at the hours of its changes against the C library's
// reading of the tz database.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DaylightSaving.h"
#include "HomeLocation.h"

namespace {

struct Rule {
    const char* zone;
    long startMonth, startWeek, endMonth, endWeek;  // weeks 0-3, 4 the last; Sundays
};
const Rule kRules[] = {{"newyork", 2, 1, 10, 0}, {"london", 2, 4, 9, 4}, {"sydney", 9, 0, 3, 0}};

void UseRule(const Rule& r) {
    g_HomeLoc.m_RuleFormat = 0;
    g_HomeLoc.m_StartMonth = r.startMonth;
    g_HomeLoc.m_StartWeek = r.startWeek;
    g_HomeLoc.m_StartWeekday = 0;
    g_HomeLoc.m_EndMonth = r.endMonth;
    g_HomeLoc.m_EndWeek = r.endWeek;
    g_HomeLoc.m_EndWeekday = 0;
}

TEST(DaylightSaving, WeekdayRulesAgainstTheTzDatabase) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/dst_reference.txt");
    ASSERT_TRUE(in);
    int compared = 0;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string zone;
        double standard = 0, jd = 0;
        int shift = -1;
        ASSERT_TRUE(row >> zone >> standard >> jd >> shift) << line;
        for (const Rule& r : kRules)
            if (zone == r.zone) {
                UseRule(r);
                EXPECT_EQ(Facetra::DaylightShift(jd, standard), shift) << line;
                ++compared;
            }
    }
    EXPECT_GT(compared, 200);
    g_HomeLoc = saved;
}

TEST(DaylightSaving, CalendarDatesHistoricalYearsAndBadInput) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    g_HomeLoc.m_RuleFormat = 1;  // 1 April to 1 October
    g_HomeLoc.m_StartMonth = 3;
    g_HomeLoc.m_StartDay = 1;
    g_HomeLoc.m_EndMonth = 9;
    g_HomeLoc.m_EndDay = 1;
    g_HomeLoc.m_ZoneOffset = 0;
    struct Case {
        double jd;
        short shift;
    };
    const Case cases[] = {
        {2460767.0, 1},   // 2025-04-01 12h
        {2460766.0, 0},   // 2025-03-31 12h
        {2460950.0, 0},   // 2025-10-02 12h
        {1705869.0, 1},   // 43 BC June 1 (Julian calendar) 12h, as ephem counts it
        {1705749.0, 0},   // 43 BC February 1
    };
    for (const Case& c : cases) {
        short shift = -1;
        Facetra::CalculateDST_Shift(static_cast<long>(c.jd), c.jd - static_cast<long>(c.jd), &shift);
        EXPECT_EQ(shift, c.shift) << c.jd;
    }
    // A day of month past the month's end is its last day; nothing that is not a number
    // has a shift.
    g_HomeLoc.m_StartDay = 31;
    EXPECT_EQ(Facetra::DaylightShift(2460797.0, 0), 1);  // 2025-05-01: after 30 April
    EXPECT_EQ(Facetra::DaylightShift(0.0 / 0.0, 0), 0);
    Facetra::CalculateDST_Shift(2460767, 0.0, nullptr);
    g_HomeLoc = saved;
}

constexpr double kUnixJd = 2440587.5;

// TZ for one test (the C library's zone); the one before comes back at the end.
class ScopedTz {
public:
    ScopedTz() {
        const char* was = std::getenv("TZ");
        had_ = was != nullptr;
        saved_ = had_ ? was : "";
    }
    ~ScopedTz() {
        if (had_)
            setenv("TZ", saved_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    void Use(const char* zone) {
        setenv("TZ", (std::string(":") + zone).c_str(), 1);
        tzset();
    }

private:
    bool had_ = false;
    std::string saved_;
};

// Compares local offsets (hours east at a Julian date, UT) with the C library's in the zone
// TZ names, a minute either side of every change of 2024-2030 and at noon UT on the 15th of
// every month. Returned: the number of changes met.
template <typename Offset>
int CompareWithTheCLibrary(Offset ours) {
    const std::time_t first = 1704067200;  // 2024-01-01 00:00 UT
    const std::time_t last = 1924992000;   // 2031-01-01 00:00 UT
    auto theirs = [](std::time_t t) {
        std::tm tm{};
        localtime_r(&t, &tm);
        return static_cast<double>(tm.tm_gmtoff) / 3600.0;
    };
    auto check = [&](std::time_t t) {
        EXPECT_EQ(ours(kUnixJd + static_cast<double>(t) / 86400.0), theirs(t)) << "at " << t;
    };
    int changes = 0;
    for (std::time_t t = first; t < last; t += 3600) {
        if (theirs(t) != theirs(t + 3600)) {
            check(t + 3600 - 60);
            check(t + 3600 + 60);
            ++changes;
        }
        std::tm tm{};
        gmtime_r(&t, &tm);
        if (tm.tm_mday == 15 && tm.tm_hour == 12)
            check(t);
    }
    return changes;
}

// Three rules as the tz database states them, with the clock readings of their changes:
// New York 2:00 both ways; Paris 2:00 standard time (01:00 UT) and 3:00 summer time (01:00
// UT); Sydney 2:00 standard time and 3:00 summer time.
struct ZoneRule {
    const char* tz;
    float offset;
    Facetra::DaylightRule rule;  // own, start month, week, weekday, end month, week, weekday, spare, minutes
};
const ZoneRule kZoneRules[] = {
    {"America/New_York", -5.0f, {1, 2, 1, 0, 10, 0, 0, 0, 120, 120}},
    {"Europe/Paris", 1.0f, {1, 2, 4, 0, 9, 4, 0, 0, 120, 180}},
    {"Australia/Sydney", 10.0f, {1, 9, 0, 0, 3, 0, 0, 0, 120, 180}},
};

// A window's zone that follows the home location's rule.
Facetra::TimeZone HomeRuleZone(float offset) {
    Facetra::TimeZone zone;
    zone.localTimeAvailable = 1;
    zone.offsetHours = offset;
    zone.daylightSaving = 1;
    zone.daylightShiftHours = 1;
    return zone;
}

void UseHomeRule(const ZoneRule& z) {
    g_HomeLoc.SetDefault();
    g_HomeLoc.m_ZoneOffset = z.offset;
    g_HomeLoc.m_DaylightSaving = 1;
    g_HomeLoc.m_StartMonth = z.rule.startMonth;
    g_HomeLoc.m_StartWeek = z.rule.startWeek;
    g_HomeLoc.m_StartWeekday = z.rule.startWeekday;
    g_HomeLoc.m_EndMonth = z.rule.endMonth;
    g_HomeLoc.m_EndWeek = z.rule.endWeek;
    g_HomeLoc.m_EndWeekday = z.rule.endWeekday;
    g_HomeLoc.m_StartMinute = z.rule.startMinute;
    g_HomeLoc.m_EndMinute = z.rule.endMinute;
}

// A window's zone with a rule of its own keeps that rule whatever the home location's, with
// the home location set to another rule (and once to none).
TEST(DaylightSaving, AZonesOwnRuleAgainstTheCLibrary) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    ScopedTz tz;
    for (const bool homeObserves : {true, false}) {
        g_HomeLoc.SetDefault();
        g_HomeLoc.m_DaylightSaving = homeObserves ? 1 : 0;
        g_HomeLoc.m_StartMonth = 5;  // a home rule unlike any of the zones': June to August
        g_HomeLoc.m_EndMonth = 7;
        for (const ZoneRule& r : kZoneRules) {
            SCOPED_TRACE(r.tz);
            tz.Use(r.tz);
            Facetra::TimeZone zone = HomeRuleZone(r.offset);
            zone.rule = r.rule;
            EXPECT_EQ(CompareWithTheCLibrary([&](double jd) { return Facetra::LocalOffsetHours(zone, jd); }), 14);
            // Without the switch nothing is summer time; a zone without a rule of its own
            // follows the home location's.
            zone.daylightSaving = 0;
            EXPECT_EQ(Facetra::DaylightHours(zone, 2460872.0), 0);  // 2025-07-15 12h
            zone.daylightSaving = 1;
            zone.rule.own = 0;
            EXPECT_EQ(Facetra::DaylightHours(zone, 2460872.0), 1);
            EXPECT_EQ(Facetra::DaylightHours(zone, 2460933.0), homeObserves ? 0 : 1);  // 2025-09-14 12h
        }
    }
    g_HomeLoc = saved;
}

// The home location's rule changes at the clock readings it keeps: a Paris home leaves summer
// time at 01:00 UT (3:00 summer time), a New York home at 2:00 local time both ways, a Sydney
// home at 2:00 standard and 3:00 summer time, a London home at 01:00 UT both ways; the local
// offset of a window that follows the home's rule, and the home's own shift, against the C
// library's.
TEST(DaylightSaving, TheHomesRuleAtItsOwnHoursAgainstTheCLibrary) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    ScopedTz tz;
    std::vector<ZoneRule> homes(std::begin(kZoneRules), std::end(kZoneRules));
    homes.push_back({"Europe/London", 0.0f, {1, 2, 4, 0, 9, 4, 0, 0, 60, 120}});
    for (const ZoneRule& home : homes) {
        SCOPED_TRACE(home.tz);
        tz.Use(home.tz);
        UseHomeRule(home);
        const Facetra::TimeZone zone = HomeRuleZone(home.offset);
        EXPECT_EQ(CompareWithTheCLibrary([&](double jd) {
                      short shift = -1;
                      Facetra::CalculateDST_Shift(static_cast<long>(jd), jd - std::floor(jd), &shift);
                      EXPECT_EQ(home.offset + shift, Facetra::LocalOffsetHours(zone, jd)) << jd;
                      return Facetra::LocalOffsetHours(zone, jd);
                  }),
                  14);
    }
    g_HomeLoc = saved;
}

// A home stored before the hours were kept (2:00 both ways) keeps those hours: a Paris home
// still leaves summer time at 00:00 UT; a clock reading outside the day is taken as 2:00.
TEST(DaylightSaving, AHomeWithoutItsHoursChangesAtTwo) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    UseHomeRule(kZoneRules[1]);
    const Facetra::TimeZone paris = HomeRuleZone(1.0f);
    const double endOf2024 = 2460610.5;  // 2024-10-27 00:00 UT
    const double startOf2025 = 2460764.5;  // 2025-03-30 00:00 UT
    const double minute = 1.0 / 1440.0;
    const struct {
        const char* what;
        long startMinute, endMinute;
        double offsets[4];  // a minute before and after 00:00 and 01:00 UT at the end of 2024
        double springOffsets[2];  // a minute before and after 01:00 UT at the start of 2025
    } cases[] = {
        {"its own hours", 120, 180, {2, 2, 2, 1}, {1, 2}},
        {"stored without them", 120, 120, {2, 1, 1, 1}, {1, 2}},
        {"damaged", -1, 1440, {2, 1, 1, 1}, {1, 2}},
        {"far out", 100000, -100000, {2, 1, 1, 1}, {1, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_HomeLoc.m_StartMinute = c.startMinute;
        g_HomeLoc.m_EndMinute = c.endMinute;
        const double at[4] = {endOf2024 - minute, endOf2024 + minute, endOf2024 + 60 * minute - minute,
                              endOf2024 + 61 * minute};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Facetra::LocalOffsetHours(paris, at[i]), c.offsets[i]) << i;
        EXPECT_EQ(Facetra::LocalOffsetHours(paris, startOf2025 + 59 * minute), c.springOffsets[0]);
        EXPECT_EQ(Facetra::LocalOffsetHours(paris, startOf2025 + 61 * minute), c.springOffsets[1]);
    }
    g_HomeLoc = saved;
}

}  // namespace
