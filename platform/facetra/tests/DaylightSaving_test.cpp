// The home location's summer-time rule against the tz database (dst_reference.txt, made by
// dst_reference.py beside it from Python's zoneinfo): the shift at noon of every change day
// and of one day a month in four years, and a minute either side of New York's changes.
#include <gtest/gtest.h>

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

}  // namespace
