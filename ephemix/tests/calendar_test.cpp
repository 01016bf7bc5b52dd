// Instants and calendar: DJ, JD, BJ and Adjust_JD against ERFA (eraCal2jd, eraJd2cal,
// eraEpb2jd, eraEpj2jd) for the Gregorian calendar and against the integer Julian-calendar
// day count for dates before the reform, plus the worked dates of the calendar reform,
// 4713 BC, year 0 and the carry of a rounding error into the minute and hour.
#include <gtest/gtest.h>

#include <erfa.h>

#include <cmath>
#include <limits>

#include "ephemix.h"

namespace {

struct Civil {
  short year, month, day, hour, minute;
  double second;
  double dayFraction;
};

Civil Split(long day, double fraction) {
  Civil c{};
  JD(day, fraction, &c.year, &c.month, &c.day, &c.dayFraction, &c.hour, &c.minute, &c.second);
  return c;
}

// Julian-calendar date (astronomical year) of a Julian day number, by integer arithmetic
// (E. G. Richards, "Mapping Time", 1998): a day count independent of the floating-point
// algorithm under test.
void JulianCalendarDate(long J, long* Y, long* M, long* D) {
  const long f = J + 1401;
  const long e = 4 * f + 3;
  const long g = (e % 1461) / 4;
  const long h = 5 * g + 2;
  *D = (h % 153) / 5 + 1;
  *M = (h / 153 + 2) % 12 + 1;
  *Y = e / 1461 - 4716 + (14 - *M) / 12;
}

// Every Gregorian day from the reform to the end of the program's range, both ways, exact.
// Catches the extended-precision truncation that turned 1900 March 1 (and 20 other
// century days) into February 29 when JD multiplied by the reciprocal of 36524.25.
TEST(Calendar, EveryGregorianDayMatchesErfa) {
  double djm0, djm;
  ASSERT_EQ(eraCal2jd(1582, 10, 15, &djm0, &djm), 0);
  long firstDay = static_cast<long>(djm0 + djm);  // 1582-10-15 0:00 is (firstDay, 0.5)
  ASSERT_EQ(eraCal2jd(9999, 12, 31, &djm0, &djm), 0);
  const long lastDay = static_cast<long>(djm0 + djm);
  int failures = 0;
  for (long n = firstDay; n <= lastDay && failures < 5; ++n) {
    int iy, im, id;
    double fd;
    ASSERT_EQ(eraJd2cal(static_cast<double>(n), 0.5, &iy, &im, &id, &fd), 0);
    long day;
    double fraction;
    DJ(&day, &fraction, static_cast<short>(iy), static_cast<short>(im), static_cast<short>(id), 0, 0, 0);
    const Civil c = Split(n, 0.5);
    if (day != n || fraction != 0.5 || c.year != iy || c.month != im || c.day != id || c.dayFraction != 0 ||
        c.hour != 0 || c.minute != 0 || c.second != 0) {
      ADD_FAILURE() << "JD " << n << ".5: ERFA " << iy << "-" << im << "-" << id << ", DJ gives (" << day << ", "
                    << fraction << "), JD gives " << c.year << "-" << c.month << "-" << c.day << " "
                    << c.dayFraction;
      ++failures;
    }
  }
}

// Every day of the Julian calendar from 4713 BC January 1 to 1582 October 4, at noon.
TEST(Calendar, EveryJulianCalendarDayMatchesDayCount) {
  int failures = 0;
  for (long n = 0; n <= 2299159 && failures < 5; ++n) {
    long Y, m, d;
    JulianCalendarDate(n, &Y, &m, &d);
    const short historical = static_cast<short>(Y <= 0 ? Y - 1 : Y);
    long day;
    double fraction;
    DJ(&day, &fraction, historical, static_cast<short>(m), static_cast<short>(d), 12, 0, 0);
    const Civil c = Split(n, 0);
    if (day != n || fraction != 0 || c.year != historical || c.month != m || c.day != d || c.hour != 12) {
      ADD_FAILURE() << historical << "-" << m << "-" << d << ": want " << n << ", DJ (" << day << ", " << fraction
                    << "), JD " << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
      ++failures;
    }
  }
}

// Worked dates of the calendar: the reform, 4713 BC, year 0, the end of the range.
TEST(Calendar, WorkedDates) {
  struct {
    short y, mo, d, h, mi;
    double s;
    long day;
    double fraction;
    const char* what;
  } cases[] = {
      {2000, 1, 1, 12, 0, 0, 2451545, 0.0, "J2000"},
      {2000, 1, 1, 0, 0, 0, 2451544, 0.5, "civil midnight"},
      {1999, 12, 31, 24, 0, 0, 2451544, 0.5, "hour 24 is the next midnight"},
      {1582, 10, 4, 0, 0, 0, 2299159, 0.5, "last Julian day"},
      {1582, 10, 15, 0, 0, 0, 2299160, 0.5, "first Gregorian day"},
      {1582, 10, 10, 0, 0, 0, 2299165, 0.5, "a dropped day is read as a Julian date"},
      {1582, 10, 20, 0, 0, 0, 2299165, 0.5, "the Gregorian date it lands on"},
      {-4713, 1, 1, 12, 0, 0, 0, 0.0, "Julian day 0"},
      {0, 1, 1, 12, 0, 0, 1721424, 0.0, "year 0 counts as AD 1"},
      {1, 1, 1, 12, 0, 0, 1721424, 0.0, "AD 1"},
      {9999, 12, 31, 24, 0, 0, 5373484, 0.5, "end of the range"},
      {1957, 10, 4, 19, 26, 24, 2436116, 0.31, "Sputnik 1 (Meeus, Astronomical Algorithms, ex. 7.a)"},
      {333, 1, 27, 12, 0, 0, 1842713, 0.0, "Meeus ex. 7.b"},
      {2000, 1, 32, 12, 0, 0, 2451576, 0.0, "day 32 is the first of the next month"},
      {2000, 1, 1, 10, 90, 0, 2451544, 23.5 / 24, "minute 90 is an hour and a half"},
  };
  for (const auto& k : cases) {
    long day;
    double fraction;
    DJ(&day, &fraction, k.y, k.mo, k.d, k.h, k.mi, k.s);
    EXPECT_EQ(day, k.day) << k.what;
    EXPECT_NEAR(fraction, k.fraction, 1e-9) << k.what;
  }
}

TEST(Calendar, SplitOfWorkedInstants) {
  struct {
    long day;
    double fraction;
    short y, mo, d, h, mi;
    double s, dayFraction;
    const char* what;
  } cases[] = {
      {0, 0.0, -4713, 1, 1, 12, 0, 0, 0.5, "Julian day 0 is 4713 BC"},
      {5373484, 0.0, 9999, 12, 31, 12, 0, 0, 0.5, "end of the range"},
      {2451545, -0.25, 2000, 1, 1, 6, 0, 0, 0.25, "a negative fraction"},
      {2451544, 0.75, 2000, 1, 1, 6, 0, 0, 0.25, "the same instant"},
      {2299160, 0.5, 1582, 10, 15, 0, 0, 0, 0, "first Gregorian day"},
      {2299160, 0.4999, 1582, 10, 4, 23, 59, 51.36, 0.9999, "last Julian day"},
      {1721422, 0.5, -1, 12, 31, 0, 0, 0, 0, "1 BC December 31"},
      {1721423, 0.5, 1, 1, 1, 0, 0, 0, 0, "AD 1 January 1"},
  };
  for (const auto& k : cases) {
    const Civil c = Split(k.day, k.fraction);
    EXPECT_EQ(c.year, k.y) << k.what;
    EXPECT_EQ(c.month, k.mo) << k.what;
    EXPECT_EQ(c.day, k.d) << k.what;
    EXPECT_EQ(c.hour, k.h) << k.what;
    EXPECT_EQ(c.minute, k.mi) << k.what;
    EXPECT_NEAR(c.second, k.s, 1e-5) << k.what;
    EXPECT_NEAR(c.dayFraction, k.dayFraction, 1e-9) << k.what;
  }
}

// A second a hair short of a whole minute carries into the minute, and at the end of the
// day into hour 24 of the same date.
TEST(Calendar, RoundingCarryStopsAtTheHour) {
  const double hair = 0.00005 / 86400;
  Civil c = Split(2451545, 0.25 + 60.0 / 86400 - hair);  // 2000-01-01 18:00:59.99995
  EXPECT_EQ(c.hour, 18);
  EXPECT_EQ(c.minute, 1);
  EXPECT_EQ(c.second, 0);
  c = Split(2451545, 0.5 - hair);  // 2000-01-01 23:59:59.99995
  EXPECT_EQ(c.day, 1);
  EXPECT_EQ(c.hour, 24);
  EXPECT_EQ(c.minute, 0);
  EXPECT_EQ(c.second, 0);
}

// Whole hours and seconds of a day survive DJ then JD.
TEST(Calendar, TimeOfDayRoundTrip) {
  for (int s = 0; s < 86400; s += 997) {
    long day;
    double fraction;
    DJ(&day, &fraction, 2024, 2, 29, static_cast<short>(s / 3600), static_cast<short>(s / 60 % 60), s % 60 + 0.25);
    const Civil c = Split(day, fraction);
    EXPECT_EQ(c.month, 2);
    EXPECT_EQ(c.day, 29);
    EXPECT_EQ(c.hour * 3600 + c.minute * 60, s - s % 60) << s;
    EXPECT_NEAR(c.second, s % 60 + 0.25, 1e-4) << s;
  }
}

// Julian and Besselian epochs against eraEpj2jd and eraEpb2jd.
TEST(Calendar, EpochsMatchErfa) {
  for (short year = 1600; year <= 2400; year += 7) {
    double d1, d2;
    long day;
    double fraction;
    eraEpj2jd(year, &d1, &d2);
    BJ('J', year, &day, &fraction);
    EXPECT_NEAR(static_cast<double>(day - 2400000) + fraction, d1 - 2400000 + d2, 1e-9) << "J" << year;
    BJ('j', year, &day, &fraction);
    EXPECT_NEAR(static_cast<double>(day - 2400000) + fraction, d1 - 2400000 + d2, 1e-9) << "j" << year;
    eraEpb2jd(year, &d1, &d2);
    BJ('B', year, &day, &fraction);
    EXPECT_NEAR(static_cast<double>(day - 2400000) + fraction, d1 - 2400000 + d2, 1e-9) << "B" << year;
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
  }
  long day;
  double fraction;
  BJ('B', 1950, &day, &fraction);
  EXPECT_EQ(day, 2433282);
  EXPECT_NEAR(fraction, 0.42345905, 1e-9);
  BJ('J', 2000, &day, &fraction);
  EXPECT_EQ(day, 2451545);
  EXPECT_EQ(fraction, 0.0);
}

TEST(Calendar, AdjustMovesWholeDays) {
  struct {
    long day;
    double fraction;
    long wantDay;
    double wantFraction;
  } cases[] = {
      {2451545, 1.25, 2451546, 0.25},
      {2451545, -0.25, 2451544, 0.75},
      {2451545, 3.0, 2451548, 0.0},
      {2399999, 0.3, 2400000, -0.7},  // before the pivot the fraction stays in (−1, 0]
  };
  for (const auto& k : cases) {
    long day = k.day;
    double fraction = k.fraction;
    Adjust_JD(&day, &fraction);
    EXPECT_EQ(day, k.wantDay) << k.day << " " << k.fraction;
    EXPECT_NEAR(fraction, k.wantFraction, 1e-12) << k.day << " " << k.fraction;
  }
}

// Arguments are not checked, but non-finite or absurd ones give some defined output
// rather than undefined conversions (NaN whole values read as 0).
TEST(Calendar, NonFiniteInputGivesDefinedOutput) {
  long day = 7;
  double fraction = 7;
  DJ(&day, &fraction, 2000, 1, 1, 0, 0, std::nan(""));
  EXPECT_EQ(day, 0);
  const Civil c = Split(2451545, std::nan(""));
  EXPECT_EQ(c.year, 0);
  EXPECT_EQ(c.month, 0);
  const Civil far = Split(2000000000L, 0.0);  // beyond any 16-bit year
  EXPECT_EQ(far.year, 32767);
  day = 2451545;
  fraction = std::numeric_limits<double>::infinity();
  Adjust_JD(&day, &fraction);
  EXPECT_EQ(day, std::numeric_limits<long>::max());
}

}  // namespace
