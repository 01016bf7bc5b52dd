// The one rule by which the program shows an instant: rounded to the nearest whole second,
// the second carried into the minute, hour, date, month and year. Instants a hair before a
// second, a minute, midnight, a month's and a year's end (UT and local clocks), checked
// against ERFA's eraD2dtf with no decimals on the same day and fraction
// (shown_time_erfa.txt, made by shown_time_erfa.py beside this file); the rounding is to
// the second, so the texts must agree exactly.
//
// Also the upper-casing of UTF-8 names (the constellations' on screen and in print).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "ShownTime.h"
#include "Utf8Upper.h"

namespace {

struct ErfaCase {
    long day = 0;
    double fraction = 0, offset = 0;
    std::string what, shown;
};

std::vector<ErfaCase> ErfaCases() {
    std::vector<ErfaCase> out;
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/shown_time_erfa.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        ErfaCase c;
        std::string date, time;
        if (row >> c.day >> c.fraction >> c.offset >> c.what >> date >> time) {
            c.shown = date + " " + time;
            out.push_back(c);
        }
    }
    return out;
}

TEST(ShownTime, RoundsToTheSecondAndCarriesIntoTheCalendarAsErfaDoes) {
    const std::vector<ErfaCase> cases = ErfaCases();
    ASSERT_GE(cases.size(), 17u) << "shown_time_erfa.txt unread";
    for (const ErfaCase& c : cases) {
        const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(c.day, c.fraction, c.offset);
        EXPECT_EQ(QuorvaneTime::IsoText(t), c.shown) << c.what;
        // The instant is the shown second less what it was rounded by.
        const double instant = (c.day - 0.5) * 86400.0 + c.fraction * 86400.0 + c.offset * 3600.0;
        const double shown = (t.dayNumber - 1.0) * 86400.0 + t.hour * 3600.0 + t.minute * 60.0 + t.second;
        EXPECT_NEAR(shown - t.roundedBy, instant, 1e-4) << c.what;
        EXPECT_LE(std::fabs(t.roundedBy), 0.5) << c.what;
    }
}

// The calendar itself, where ERFA's proleptic Gregorian calendar is not the program's: the
// Julian calendar before 1582 October 15 (the day after October 4), historical years (1 BC
// before 1 AD), weekdays, a day given with a fraction beyond a whole day either way, and
// values that are not numbers.
TEST(ShownTime, JulianCalendarBeforeTheReformAndOddInputs) {
    const struct {
        long day;
        double fraction, offset;
        const char* shown;
        int weekday;  // 0 Sunday
    } cases[] = {
        {2299160, 0.5 - 0.2 / 86400, 0, "1582-10-15 00:00:00", 5},  // Thursday 4th, a hair before midnight: Friday 15th
        {2299160, 0.0, 0, "1582-10-04 12:00:00", 4},
        {1721424, 0.0, 0, "0001-01-01 12:00:00", 6},   // 1 AD, Julian calendar
        {1721423, 0.0, 0, "-001-12-31 12:00:00", 5},   // 1 BC
        {0, 0.0, 0, "-4713-01-01 12:00:00", 1},        // the era's first day
        {2451545, 3.25, 0, "2000-01-04 18:00:00", 2},  // fraction over a day
        {2451545, -1.75, 0, "1999-12-30 18:00:00", 4},
        {2451545, std::nan(""), 0, "2000-01-01 12:00:00", 6},
        {2451545, 0.0, std::numeric_limits<double>::infinity(), "2000-01-01 12:00:00", 6},
        {2451545, 1e300, 0, "2000-01-01 12:00:00", 6},  // held, not overflowed: only the year may differ
    };
    for (const auto& c : cases) {
        const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(c.day, c.fraction, c.offset);
        if (c.fraction > 1e9) {
            EXPECT_GT(t.year, 2000) << "far future";
            continue;
        }
        EXPECT_EQ(QuorvaneTime::IsoText(t), c.shown) << c.day << " " << c.fraction;
        EXPECT_EQ(t.weekday, c.weekday) << c.shown;
    }
}

TEST(Utf8Upper, UpperCasesLettersOfEveryScriptAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* upper;
    } cases[] = {
        {"Bo\xC3\xB6tes", "BO\xC3\x96TES"},                      // Boötes
        {"Boo", "BOO"},
        {"\xC3\xA0\xC3\xA9\xC3\xBE\xC3\xB7\xC3\xBF\xC3\x9F", "\xC3\x80\xC3\x89\xC3\x9E\xC3\xB7\xC5\xB8\xC3\x9F"},  // àéþ÷ÿß
        {"\xC5\x82\xC3\xB3" "d\xC5\xBA", "\xC5\x81\xC3\x93" "D\xC5\xB9"},  // łódź
        {"\xC4\xB1\xC5\xBF", "IS"},                              // dotless i, long s
        {"\xCE\xB1\xCF\x82\xCE\xAC", "\xCE\x91\xCE\xA3\xCE\x86"},  // ας ά
        {"\xD0\xBB\xD0\xB5\xD0\xB2 \xD1\x91", "\xD0\x9B\xD0\x95\xD0\x92 \xD0\x81"},  // лев ё
        {"\xE2\x82\xAC 3 \xC2\xB0", "\xE2\x82\xAC 3 \xC2\xB0"},  // euro, digit, degree: kept
        {"a\xC3", "A\xC3"},                                      // a cut character kept as it is
        {"\xB6x\xFF", "\xB6X\xFF"},                              // stray bytes kept
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuorvaneText::Utf8Upper(c.text), c.upper) << c.text;
}

}  // namespace
