// The time panel's record: breaking instants down and building them back, every field and
// unit of a step (the era crossed astronomically, months carried into the year, calendar
// months and years in their own fields), the bounds, the local-time shift, the zone list.
// The Julian dates of the cases are the standard ones (J2000.0 = 2451545.0 is
// 2000-01-01 12:00 UT; 4713 BC January 1 12:00 is day 0).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "HomeLocation.h"
#include "TimeData.h"

using QVGUI::TimeData;

namespace {

TimeData At(int year, int month, int day, int hour = 12, int minute = 0) {
    TimeData r;
    r.year = year, r.month = month, r.day = day, r.hour = hour, r.minute = minute, r.seconds = 0;
    r.Rebuild();
    return r;
}

}  // namespace

TEST(TimeData, InstantsBreakDownAndBuildBack) {
    const struct {
        int year, month, day, hour, minute;
        double julian;
    } cases[] = {
        {2000, 1, 1, 12, 0, 2451545.0},
        {1999, 12, 31, 0, 0, 2451543.5},
        {1582, 10, 15, 0, 0, 2299160.5},   // the first Gregorian day
        {1582, 10, 4, 0, 0, 2299159.5},    // the last Julian one
        {-4713, 1, 1, 12, 0, 0.0},         // 4713 BC
        {-1, 12, 31, 0, 0, 1721422.5},     // 1 BC December 31 (Julian calendar)
        {1, 1, 1, 0, 0, 1721423.5},         // AD 1 January 1
        {9999, 12, 31, 12, 0, 5373484.0},
    };
    for (const auto& c : cases) {
        TimeData r = At(c.year, c.month, c.day, c.hour, c.minute);
        EXPECT_NEAR(r.Instant(), c.julian, 1e-9) << c.year << "-" << c.month << "-" << c.day;
        EXPECT_EQ(r.year, c.year);
        EXPECT_EQ(r.month, c.month);
        EXPECT_EQ(r.day, c.day);
        EXPECT_EQ(r.hour, c.hour);
        EXPECT_EQ(r.era, c.year >= 0 ? 1 : 0);
    }
}

TEST(TimeData, EveryFieldAndUnitOfAStep) {
    const struct {
        const char* what;
        long field, count;
        double step;
        int unit;
        int year, month, day, hour, minute;
    } cases[] = {
        {"day", 502, 1, 0, 0, 2000, 3, 1, 12, 0},           // from 2000-02-29
        {"local day", 1502, -29, 0, 0, 2000, 1, 31, 12, 0},
        {"month", 503, 1, 0, 0, 2000, 3, 29, 12, 0},
        {"month 11 + 5", 1503, 5, 0, 0, 2001, 4, 29, 12, 0},
        {"year", 504, -1, 0, 0, 1999, 3, 1, 12, 0},        // 1999 has no February 29
        {"hour", 506, 13, 0, 0, 2000, 3, 1, 1, 0},
        {"minute", 1507, -721, 0, 0, 2000, 2, 28, 23, 59},
        {"calendar years", 300, 2, 2.0, QVGUI::kCalendarYears, 2004, 2, 29, 12, 0},
        {"calendar months", 300, 1, 1.5, QVGUI::kCalendarMonths, 2000, 3, 29, 12, 0},
        {"days", 300, -1, 1.0, QVGUI::kSolarDays, 2000, 2, 28, 12, 0},
        {"hours", 300, 1, 36.0, QVGUI::kHours, 2000, 3, 2, 0, 0},
        {"minutes", 300, 1, 3.0, QVGUI::kMinutes, 2000, 2, 29, 12, 3},
        {"seconds", 300, 1, 120.0, QVGUI::kSeconds, 2000, 2, 29, 12, 2},
        {"tropical years", 300, 1, 1.0, QVGUI::kTropicalYears, 2001, 2, 28, 17, 48},
        {"synodic months", 300, 1, 1.0, QVGUI::kSynodicMonths, 2000, 3, 30, 0, 44},
        {"sidereal days", 300, 1, 1.0, QVGUI::kSiderealDays, 2000, 3, 1, 11, 56},
    };
    for (const auto& c : cases) {
        TimeData r = At(2000, c.field == 1503 ? 11 : 2, 29);
        r.stepValue = c.step;
        r.stepUnit = c.unit;
        ASSERT_TRUE(r.AddStep(c.field, c.count)) << c.what;
        EXPECT_EQ(r.year, c.year) << c.what;
        EXPECT_EQ(r.month, c.month) << c.what;
        EXPECT_EQ(r.day, c.day) << c.what;
        EXPECT_EQ(r.hour, c.hour) << c.what;
        EXPECT_EQ(r.minute, c.minute) << c.what;
    }
    TimeData r = At(2000, 1, 1);
    EXPECT_FALSE(r.AddStep(505, 1)) << "the era is no step target";
    EXPECT_FALSE(r.AddStep(999, 1));
    EXPECT_DOUBLE_EQ(r.Instant(), 2451545.0);
    ASSERT_TRUE(r.AddStep(0x53454353 /* SECS */, 30));
    EXPECT_NEAR(r.Instant(), 2451545.0 + 30 / 86400.0, 1e-9);
}

TEST(TimeData, YearsCrossTheEraAstronomically) {
    const struct {
        int from;
        long count;
        int to;
    } cases[] = {{1, -1, -1}, {-2, 2, 1}, {-1, 1, 1}, {2, -3, -2}, {-4712, -5, -4713}, {9998, 5, 9999}};
    for (const auto& c : cases) {
        TimeData r = At(c.from, 6, 1);
        r.stepUnit = QVGUI::kCalendarYears;
        r.stepValue = static_cast<double>(c.count);
        ASSERT_TRUE(r.AddStep(300, 1));
        EXPECT_EQ(r.year, c.to) << c.from << " + " << c.count;
        EXPECT_EQ(r.era, c.to > 0 ? 1 : 0);
    }
    // The era switch.
    TimeData r = At(44, 3, 15);
    r.AddStep(33012, 0);
    EXPECT_EQ(r.year, -44);
    EXPECT_EQ(r.era, 0);
    r.AddStep(33012, 0);
    EXPECT_EQ(r.year, 44);
}

TEST(TimeData, TheBoundsAndTheFirstDay) {
    TimeData r = At(-4713, 1, 1);
    EXPECT_EQ(r.julianDay, 0);
    EXPECT_EQ(r.fraction, 0.0);
    r.stepUnit = QVGUI::kSolarDays;
    r.stepValue = 1;
    r.AddStep(300, -1);
    EXPECT_EQ(r.julianDay, 0) << "a step back from day 0 stays there";
    EXPECT_EQ(r.fraction, 0.0);

    r.SetInstant(5373484, 0.5, 0);
    EXPECT_FALSE(r.ClampToRange());
    EXPECT_EQ(r.julianDay, 5373484);
    EXPECT_EQ(r.fraction, 0.0);
    r.SetInstant(5373484, 0.0, 0);
    EXPECT_TRUE(r.ClampToRange()) << "exactly the last day is allowed";
    r.SetInstant(-3, 0.25, 0);
    EXPECT_FALSE(r.ClampToRange());
    EXPECT_EQ(r.julianDay, 0);

    // Steps of calendar months and a step of 0 units per day do not reach infinity.
    TimeData m = At(2000, 1, 31);
    m.stepUnit = QVGUI::kCalendarMonths;
    m.stepValue = 1;
    EXPECT_NEAR(m.StepDays(), 365.2425 / 12, 1e-9);
    m.stepUnit = 42;  // out of range: calendar years
    EXPECT_EQ(m.Unit(), QVGUI::kCalendarYears);
}

TEST(TimeData, LocalTimeShiftsByTheZoneAndDaylightSaving) {
    // A home location without a summer-time rule: the shift is the one set by hand.
    const Facetra::HomeLocation saved = g_HomeLoc;
    g_HomeLoc.SetDefault();
    g_HomeLoc.m_DaylightSaving = 0;
    const struct {
        float zone;
        int dst;
        int hour, minute, day;
    } cases[] = {{1, 1, 14, 0, 1}, {-5, 0, 7, 0, 1}, {-3.5f, 0, 8, 30, 1}, {5.5f, 0, 17, 30, 1}, {12, 1, 1, 0, 2}};
    for (const auto& c : cases) {
        TimeData r = At(2000, 1, 1);
        r.zoneHours = c.zone;
        r.dstOn = static_cast<std::uint8_t>(c.dst);
        r.dstShift = static_cast<std::int16_t>(c.dst);
        EXPECT_EQ(r.DaylightInForce(), c.dst) << c.zone;
        long day = 0;
        double fraction = 0;
        r.LocalInstant(day, fraction);
        TimeData local;
        local.SetInstant(day, fraction, 0);
        EXPECT_EQ(local.hour, c.hour) << c.zone;
        EXPECT_EQ(local.minute, c.minute) << c.zone;
        EXPECT_EQ(local.day, c.day) << c.zone;
        // And back.
        TimeData back = r;
        back.SetFromLocal(local.year, local.month, local.day, local.hour, local.minute, 0);
        EXPECT_NEAR(back.Instant(), 2451545.0, 1e-9) << c.zone;
    }
    g_HomeLoc = saved;
}

// Paris, +01:00, with the default (European) rule of the home location and the switch on
// as the engine reports it (its shift 0): summer time is the rule's answer at the instant,
// for a local reading typed and for the local clock shown. The rule changes the clocks at
// 2:00 local time: in 2024 on 31 March at 1:00 UT and on 27 October at 0:00 UT.
TEST(TimeData, SummerTimeIsTheHomeRulesAnswerAtTheInstant) {
    const Facetra::HomeLocation saved = g_HomeLoc;
    g_HomeLoc.SetDefault();
    g_HomeLoc.m_ZoneOffset = 1;
    const struct {
        int year, month, day, hour, minute;  // typed on the local clock
        bool on;                             // the zone's daylight-saving switch
        int utDay, utHour, utMinute;         // the universal instant
        int inForce;
        int shownHour;                       // the local clock at that instant
    } cases[] = {
        {2024, 4, 8, 21, 30, true, 8, 19, 30, 1, 21},     // summer
        {2024, 1, 15, 21, 30, true, 15, 20, 30, 0, 21},   // winter
        {2024, 4, 8, 21, 30, false, 8, 20, 30, 0, 21},    // the switch off: standard time
        {2024, 3, 31, 1, 59, true, 31, 0, 59, 0, 1},      // the last minute of winter
        {2024, 3, 31, 3, 0, true, 31, 1, 0, 1, 3},        // the first of summer
        {2024, 3, 31, 2, 30, true, 31, 1, 30, 1, 3},      // the skipped hour: read as standard
        {2024, 10, 27, 0, 30, true, 26, 22, 30, 1, 0},    // summer time before the change
        {2024, 10, 27, 1, 30, true, 27, 0, 30, 0, 1},     // the repeated hour: its second pass
        {2024, 10, 27, 2, 30, true, 27, 1, 30, 0, 2},
    };
    for (const auto& c : cases) {
        TimeData r;
        r.zoneHours = 1;
        r.dstOn = c.on ? 1 : 0;
        r.dstShift = 0;
        r.SetFromLocal(c.year, c.month, c.day, c.hour, c.minute, 0);
        const std::string what = std::to_string(c.month) + "-" + std::to_string(c.day) + " " + std::to_string(c.hour) +
                                 ":" + std::to_string(c.minute) + (c.on ? "" : " off");
        EXPECT_EQ(r.day, c.utDay) << what;
        EXPECT_EQ(r.hour, c.utHour) << what;
        EXPECT_EQ(r.minute, c.utMinute) << what;
        EXPECT_EQ(r.DaylightInForce(), c.inForce) << what;
        long day = 0;
        double fraction = 0;
        r.LocalInstant(day, fraction);
        TimeData local;
        local.SetInstant(day, fraction, 0);
        EXPECT_EQ(local.hour, c.shownHour) << what;
        EXPECT_EQ(local.minute, c.minute) << what;
    }
    g_HomeLoc = saved;
}

TEST(TimeData, TheZoneList) {
    const struct {
        long index;
        float hours;
    } cases[] = {{0, -12}, {10, -5}, {15, -3.5f}, {20, 0}, {22, 1}, {33, 3.5f}, {37, 5.5f}, {44, 9.5f}, {51, 12},
                 {52, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(QVGUI::ZoneHoursOfIndex(c.index), c.hours) << c.index;
    EXPECT_EQ(QVGUI::ZoneIndexOfHours(1.0f), 22);
    EXPECT_EQ(QVGUI::ZoneIndexOfHours(-5.0f), 10);
    EXPECT_EQ(QVGUI::ZoneIndexOfHours(12.0f), 50);
    EXPECT_EQ(QVGUI::ZoneIndexOfHours(0.25f), -1);
    // Every index gives hours that lead back to an index with the same hours.
    for (long i = 0; i < 52; ++i)
        EXPECT_EQ(QVGUI::ZoneHoursOfIndex(QVGUI::ZoneIndexOfHours(QVGUI::ZoneHoursOfIndex(i))),
                  QVGUI::ZoneHoursOfIndex(i));
}

// Julian dates written from the day and fraction apart (rounded, carrying into the next
// day) and read back with every decimal; text that is not a date changes nothing.
TEST(TimeData, JulianDatesWrittenAndReadToTheLastDecimal) {
    const struct {
        long day;
        double fraction;
        int decimals;
        const char* text;
    } written[] = {{2461387, 0.836805556, 9, "2461387.836805556"}, {2461387, 0.836805556, 5, "2461387.83681"},
                   {2451544, 0.9999999999, 9, "2451545.000000000"}, {0, 0.25, 0, "0"}, {5373484, 0.0, 5, "5373484.00000"}};
    for (const auto& w : written)
        EXPECT_EQ(QVGUI::JulianDateText(w.day, w.fraction, w.decimals), w.text) << w.text;

    const struct {
        const char* text;
        bool ok;
        long day;
        double fraction;
    } read[] = {{"2461387.836805556", true, 2461387, 0.836805556}, {"2451545.000000011574", true, 2451545, 1.1574e-8},
                {"-20.25", true, -20, -0.25}, {"2.4515455e6", true, 2451545, 0.5}, {" 12", true, 12, 0.0},
                {"", false, 7, 0.5}, {"JD", false, 7, 0.5}, {"1e12", false, 7, 0.5}, {"nan", false, 7, 0.5}};
    for (const auto& r : read) {
        long day = 7;
        double fraction = 0.5;
        EXPECT_EQ(QVGUI::ParseJulianText(r.text, day, fraction), r.ok) << r.text;
        EXPECT_EQ(day, r.day) << r.text;
        EXPECT_NEAR(fraction, r.fraction, 1e-15) << r.text;
    }
}
