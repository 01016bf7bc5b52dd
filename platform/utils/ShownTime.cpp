// The instant as the user reads it: rounded to the second, then split into the calendar.
#include "ShownTime.h"

#include <cmath>
#include <cstdio>

#include "QuorvaneUnits.h"

namespace QuorvaneTime {

namespace {

// The calendar date of a Julian day number (Meeus, Astronomical Algorithms, ch. 7), Julian
// before day 2299161 (1582 October 15), Gregorian from it; floors throughout, so that days
// before the era's start come out right too.
void CalendarOf(long z, int& year, int& month, int& day) {
    using Real = long double;
    Real a = static_cast<Real>(z);
    if (z >= 2299161) {
        const Real alpha = std::floor((a - 1867216.25L) / 36524.25L);
        a = a + 1 + alpha - std::floor(alpha / 4);
    }
    const Real b = a + 1524;
    const Real c = std::floor((b - 122.1L) / 365.25L);
    const Real d = std::floor(365.25L * c);
    const Real e = std::floor((b - d) / 30.6001L);
    day = static_cast<int>(b - d - std::floor(30.6001L * e));
    month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    long y = static_cast<long>(month > 2 ? c - 4716 : c - 4715);
    if (y <= 0)
        y -= 1;  // no year 0: the year before 1 AD is 1 BC
    year = static_cast<int>(y);
}

}  // namespace

ShownTime ShownTimeOf(long day, double fraction, double offsetHours) {
    // Held to a span the calendar can take (about 2.7 million years either way) so that no
    // conversion below overflows.
    constexpr long double kMostDays = 1e9L;
    long double f = std::isfinite(fraction) ? fraction : 0.0;
    if (std::isfinite(offsetHours))
        f += static_cast<long double>(offsetHours) / 24;
    f = f < -kMostDays ? -kMostDays : f > kMostDays ? kMostDays : f;
    // Days since the civil midnight before day's noon: the Julian date's days begin at noon.
    f += 0.5L;
    const long double whole = std::floor(f);
    long z = day + static_cast<long>(whole);
    const long double secondsOfDay = (f - whole) * kSecondsPerDay;
    long seconds = std::lround(static_cast<double>(secondsOfDay));
    ShownTime t;
    t.roundedBy = static_cast<double>(static_cast<long double>(seconds) - secondsOfDay);
    if (seconds >= kSecondsPerDayWhole) {  // a hair before midnight is midnight of the next day
        seconds -= kSecondsPerDayWhole;
        ++z;
    }
    CalendarOf(z, t.year, t.month, t.day);
    t.hour = static_cast<int>(seconds / 3600);
    t.minute = static_cast<int>(seconds / 60 % 60);
    t.second = static_cast<int>(seconds % 60);
    t.weekday = static_cast<int>(((z + 1) % 7 + 7) % 7);
    t.dayNumber = z;
    return t;
}

std::string IsoText(const ShownTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second);
    return text;
}

}  // namespace QuorvaneTime
