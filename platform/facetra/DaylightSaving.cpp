// Facetra::DaylightShift and CalculateDST_Shift: the home location's summer-time rule, and the
// daylight-saving hours of a window's zone by its own rule or the home location's.
#include "DaylightSaving.h"

#include <cmath>

#include "HomeLocation.h"
#include "QuorvaneUnits.h"

namespace Facetra {

namespace {

// Julian day number (the day that begins at noon) of a historical calendar date.
long DayNumber(long year, int month, int day) {
    const long astronomical = year < 0 ? year + 1 : year;  // no year 0
    const long a = (14 - month) / 12;
    const long y = astronomical + 4800 - a;
    const long m = month + 12 * a - 3;
    const long common = day + (153 * m + 2) / 5 + 365 * y + y / 4;
    const bool gregorian = astronomical > 1582 || (astronomical == 1582 && (month > 10 || (month == 10 && day >= 15)));
    return gregorian ? common - y / 100 + y / 400 - 32045 : common - 32083;
}

// Historical year of a Julian day number (-1 is 1 BC).
long YearOf(long jdn) {
    long b = 0, c = jdn + 32082;
    if (jdn >= 2299161) {
        const long a = jdn + 32044;
        b = (4 * a + 3) / 146097;
        c = a - 146097 * b / 4;
    }
    const long d = (4 * c + 3) / 1461;
    const long e = c - 1461 * d / 4;
    const long m = (5 * e + 2) / 153;
    const long year = 100 * b + d - 4800 + m / 10;
    return year <= 0 ? year - 1 : year;
}

int MonthLength(long year, int month) {
    const int next = month == 12 ? 1 : month + 1;
    const long nextYear = month == 12 ? (year == -1 ? 1 : year + 1) : year;
    return static_cast<int>(DayNumber(nextYear, next, 1) - DayNumber(year, month, 1));
}

// The day of month of the week-th (0-3, 4: the last) weekday (0 Sunday) of a month.
int RuleDay(long year, int month, long week, long weekday) {
    const long first = DayNumber(year, month, 1);
    const int firstWeekday = static_cast<int>(((first + 1) % 7 + 7) % 7);  // 0 Sunday
    int day = 1 + static_cast<int>(((weekday - firstWeekday) % 7 + 7) % 7);
    const int length = MonthLength(year, month);
    if (week >= 4) {
        while (day + 7 <= length)
            day += 7;
    } else {
        day += 7 * static_cast<int>(week < 0 ? 0 : week);
        while (day > length)
            day -= 7;
    }
    return day;
}

// The changes of a rule: the weekday rules or calendar dates of its start and end, and the
// hours of the standard clock at which summer time begins and ends.
struct Changes {
    long format = 0;  // 0 weekday rule, 1 calendar date
    long startMonth = 0, startWeek = 0, startWeekday = 0;
    long endMonth = 0, endWeek = 0, endWeekday = 0;
    unsigned char startDay = 1, endDay = 1;
    double startHours = 0.0, endHours = 0.0;
};

// Whether summer time is in force at the Julian date jd (UT) in a zone zoneHours east of
// Greenwich (standard time) by the changes c.
bool InSummer(double jd, double zoneHours, const Changes& c) {
    if (!std::isfinite(jd) || !std::isfinite(zoneHours))
        return false;
    // The instant in local standard time, counted from the midnight that begins day
    // number n at n - 0.5.
    const double local = jd + zoneHours / 24.0;
    const long year = YearOf(static_cast<long>(std::floor(local + 0.5)));
    auto change = [&](long month0, long week, long weekday, unsigned char date, double hours) {
        const int month = static_cast<int>(month0 < 0 ? 0 : month0 > 11 ? 11 : month0) + 1;
        int day = c.format == 1 ? static_cast<int>(date) : RuleDay(year, month, week, weekday);
        const int length = MonthLength(year, month);
        if (day < 1)
            day = 1;
        if (day > length)
            day = length;
        return static_cast<double>(DayNumber(year, month, day)) - 0.5 + hours / 24.0;
    };
    const double start = change(c.startMonth, c.startWeek, c.startWeekday, c.startDay, c.startHours);
    const double end = change(c.endMonth, c.endWeek, c.endWeekday, c.endDay, c.endHours);
    // An instant built from the clock reading of a change (3:00 summer time typed) lands on
    // it within a rounding error of the calendar arithmetic: half a millisecond counts as on.
    const double at = local + 5e-9;
    if (start <= end)
        return at >= start && at < end;
    return at >= start || at < end;
}

// The hours of the standard clock of a rule's changes: summer time begins at startMinute on
// the standard clock and ends at endMinute on the summer clock, shiftHours ahead. A reading
// outside the day (a damaged value) is taken as 2:00.
void SetChangeHours(Changes& c, long startMinute, long endMinute, double shiftHours) {
    auto valid = [](long minute) { return minute >= 0 && minute < kMinutesPerDayWhole ? minute : 120L; };
    c.startHours = static_cast<double>(valid(startMinute)) / 60.0;
    c.endHours = static_cast<double>(valid(endMinute)) / 60.0 - shiftHours;
}

// The home location's rule, its shift one hour.
Changes HomeChanges() {
    const HomeLocation& h = g_HomeLoc;
    Changes c{.format = h.m_RuleFormat,
              .startMonth = h.m_StartMonth, .startWeek = h.m_StartWeek, .startWeekday = h.m_StartWeekday,
              .endMonth = h.m_EndMonth, .endWeek = h.m_EndWeek, .endWeekday = h.m_EndWeekday,
              .startDay = h.m_StartDay, .endDay = h.m_EndDay};
    SetChangeHours(c, h.m_StartMinute, h.m_EndMinute, 1.0);
    return c;
}

// A zone's own rule, its shift shiftHours.
Changes ZoneChanges(const DaylightRule& r, short shiftHours) {
    Changes c{.startMonth = r.startMonth, .startWeek = r.startWeek, .startWeekday = r.startWeekday,
              .endMonth = r.endMonth, .endWeek = r.endWeek, .endWeekday = r.endWeekday};
    SetChangeHours(c, r.startMinute, r.endMinute, shiftHours);
    return c;
}

}  // namespace

short DaylightShift(double jd, double zoneHours) { return InSummer(jd, zoneHours, HomeChanges()) ? 1 : 0; }

void CalculateDST_Shift(long day, double fraction, short* shift) {
    if (shift != nullptr)
        *shift = DaylightShift(static_cast<double>(day) + fraction, g_HomeLoc.m_ZoneOffset);
}

short DaylightHours(const TimeZone& zone, double jd) {
    if (zone.daylightSaving == 0)
        return 0;
    if (zone.rule.own != 0)
        return InSummer(jd, zone.offsetHours, ZoneChanges(zone.rule, zone.daylightShiftHours)) ? zone.daylightShiftHours : 0;
    if (g_HomeLoc.m_DaylightSaving != 0)
        return DaylightShift(jd, zone.offsetHours);
    return zone.daylightShiftHours;
}

double LocalOffsetHours(const TimeZone& zone, double jd) {
    return static_cast<double>(zone.offsetHours) + DaylightHours(zone, jd);
}

short LocalDaylightHours(const TimeZone& zone, double localJd) {
    const double standard = localJd - zone.offsetHours / 24.0;
    const short assumed = DaylightHours(zone, standard);
    if (assumed == 0)
        return 0;
    // Summer time only when the instant the shift puts the reading at keeps it.
    return DaylightHours(zone, standard - assumed / 24.0) == assumed ? assumed : 0;
}

}  // namespace Facetra
