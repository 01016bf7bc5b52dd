// The home location's summer-time rule against the tz database (dst_reference.txt, made by
// dst_reference.py beside it from Python's zoneinfo): the shift at noon of every change day
// and of one day a month in four years, and a minute either side of New York's changes; a
// zone's own rule against the C library's reading of the tz database.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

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

// A window's zone with a rule of its own keeps that rule whatever the home location's: New
// York's, Paris's and Sydney's summers as the tz database states them (changes at their own
// hours), checked against the C library's local time in that zone a minute either side of
// every change of 2024-2030 and at noon on the 15th of every month, with the home location
// set to another rule (and once to none).
TEST(DaylightSaving, AZonesOwnRuleAgainstTheCLibrary) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    const char* savedTz = std::getenv("TZ");
    const std::string previousTz = savedTz != nullptr ? savedTz : "";
    struct OwnRule {
        const char* tz;
        float offset;
        Facetra::DaylightRule rule;  // own, start month, week, weekday, end month, week, weekday, spare, minutes
    };
    const OwnRule rules[] = {
        {"America/New_York", -5.0f, {1, 2, 1, 0, 10, 0, 0, 0, 120, 120}},
        {"Europe/Paris", 1.0f, {1, 2, 4, 0, 9, 4, 0, 0, 120, 180}},
        {"Australia/Sydney", 10.0f, {1, 9, 0, 0, 3, 0, 0, 0, 120, 180}},
    };
    constexpr double kUnixJd = 2440587.5;
    const std::time_t first = 1704067200;  // 2024-01-01 00:00 UT
    const std::time_t last = 1924992000;   // 2031-01-01 00:00 UT
    for (const bool homeObserves : {true, false}) {
        g_HomeLoc.SetDefault();
        g_HomeLoc.m_DaylightSaving = homeObserves ? 1 : 0;
        g_HomeLoc.m_StartMonth = 5;  // a home rule unlike any of the zones': June to August
        g_HomeLoc.m_EndMonth = 7;
        for (const OwnRule& r : rules) {
            SCOPED_TRACE(r.tz);
            setenv("TZ", (std::string(":") + r.tz).c_str(), 1);
            tzset();
            Facetra::TimeZone zone;
            zone.localTimeAvailable = 1;
            zone.offsetHours = r.offset;
            zone.daylightSaving = 1;
            zone.daylightShiftHours = 1;
            zone.rule = r.rule;
            auto summer = [](std::time_t t) {
                std::tm tm{};
                localtime_r(&t, &tm);
                return tm.tm_isdst > 0 ? 1 : 0;
            };
            auto check = [&](std::time_t t) {
                EXPECT_EQ(Facetra::DaylightHours(zone, kUnixJd + static_cast<double>(t) / 86400.0), summer(t))
                    << "at " << t;
            };
            int changes = 0;
            for (std::time_t t = first; t < last; t += 3600) {
                if (summer(t) != summer(t + 3600)) {
                    check(t + 3600 - 60);
                    check(t + 3600 + 60);
                    ++changes;
                }
                std::tm tm{};
                gmtime_r(&t, &tm);
                if (tm.tm_mday == 15 && tm.tm_hour == 12)
                    check(t);
            }
            EXPECT_EQ(changes, 14);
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
    if (savedTz != nullptr)
        setenv("TZ", previousTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    g_HomeLoc = saved;
}

}  // namespace
