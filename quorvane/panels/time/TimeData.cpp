// QVGUI::TimeData: the time panel's record and its calendar arithmetic.
#include "TimeData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "DaylightSaving.h"
#include "QuorvaneUnits.h"
#include "ShownTime.h"
#include "ephemix.h"
#include "win/win32.h"
#include "TimePanelIds.h"

namespace QVGUI {

using namespace TimePanelIds;

namespace {

// Keeps one universal instant in two forms, a Julian day number with its fraction and the calendar
// fields read from it. SetInstant writes both forms together; edits change the calendar fields
// alone and need Rebuild to bring the day number back in step. Local time is not stored but worked
// out from the instant, the zone hours and the daylight-saving shift, and SetFromLocal goes the
// opposite way. The free functions at the end turn Julian dates into text and back and look up the
// zone list.
constexpr std::uint32_t kSecondsField = 0x53454353;  // "SECS"

// Units per day, by unit; calendar years and months step in their own fields, their
// factors only convert a step to days for the engine.
constexpr double kUnitsPerDay[kUnitCount] = {
    1.0 / 365.24219,  // calendar years
    1.0,              // solar days
    24.0,             // hours
    kMinutesPerDay,   // minutes
    kSecondsPerDay,   // seconds
    1.0 / 365.24219,  // tropical years
    1.0 / 365.25635,  // sidereal years
    1.0 / 29.53059,   // synodic months
    1.0 / 27.32166,   // sidereal months
    12.0 / 365.2425,  // calendar months
    1.0 / 0.99727,    // sidereal days
};

// The zone list's hours by index (52 entries).
constexpr float kZoneHours[52] = {
    -12, -11, -10, -9, -8, -7, -7, -6, -6, -6, -5, -5, -5, -4, -4, -3.5f, -3, -3, -2, -1, 0, 0, 1, 1, 1, 1,
    2,   2,   2,   2,  2,  3,  3,  3.5f, 4, 4.5f, 5, 5.5f, 6, 7, 8, 8, 9, 9.5f, 9.5f, 10, 10, 10, 10, 11, 12, 12,
};

// The tz database's zone of each entry of the zone list, whose daylight-saving rule an
// entry chosen brings (the first city the entry names, or one that keeps its clock).
constexpr const char* kZoneNames[52] = {
    "Etc/GMT+12",          "Pacific/Pago_Pago",   "Pacific/Honolulu",     "America/Anchorage",
    "America/Los_Angeles", "America/Phoenix",     "America/Denver",       "America/Guatemala",
    "America/Chicago",     "America/Mexico_City", "America/Bogota",       "America/New_York",
    "America/Indiana/Indianapolis", "America/Halifax", "America/La_Paz",  "America/St_Johns",
    "America/Sao_Paulo",   "America/Cayenne",     "Atlantic/South_Georgia", "Atlantic/Azores",
    "Atlantic/Reykjavik",  "Europe/London",       "Europe/Berlin",        "Europe/Prague",
    "Europe/Paris",        "Europe/Warsaw",       "Europe/Athens",        "Africa/Cairo",
    "Africa/Johannesburg", "Europe/Helsinki",     "Asia/Jerusalem",       "Asia/Riyadh",
    "Europe/Moscow",       "Asia/Tehran",         "Asia/Dubai",           "Asia/Kabul",
    "Asia/Karachi",        "Asia/Kolkata",        "Asia/Dhaka",           "Asia/Bangkok",
    "Asia/Shanghai",       "Australia/Perth",     "Asia/Tokyo",           "Australia/Adelaide",
    "Australia/Darwin",    "Australia/Brisbane",  "Australia/Sydney",     "Pacific/Guam",
    "Australia/Hobart",    "Pacific/Guadalcanal", "Pacific/Auckland",     "Pacific/Fiji",
};

// Holds the value at the ends of short before the cast, since converting a double that does not
// fit is undefined: 40000 gives 32767.
short ToShort(double v) {
    constexpr short kHighest = std::numeric_limits<short>::max(), kLowest = std::numeric_limits<short>::min();
    if (v > kHighest)
        return kHighest;
    if (v < kLowest)
        return kLowest;
    return static_cast<short>(v);
}

// DJ on ints, the year kept within its range first.
void Build(int year, int month, int day, int hour, int minute, double seconds, long& outDay, double& outFraction) {
    // The year is limited while still an int. The day, hour and minute are passed on as they are,
    // so carrying a day 32 or an hour 25 rests with DJ.
    if (year < kFirstYear)
        year = kFirstYear;
    if (year > kLastYear)
        year = kLastYear;
    DJ(&outDay, &outFraction, static_cast<short>(year), ToShort(month), ToShort(day), ToShort(hour), ToShort(minute),
       seconds);
}

// The same with the month brought into 1-12 (the rest carried into the year, counted
// astronomically so that the era is crossed right).
void BuildNormalised(int year, int month, int day, int hour, int minute, double seconds, long& outDay,
                     double& outFraction) {
    // Calendar years have no year 0, so -1 becomes 0 and -5 becomes -4, which lets years be added
    // across the era. A year 0 is taken as year 1.
    int astronomical = year < 0 ? year + 1 : (year == 0 ? 1 : year);
    int m = month - 1;
    // Division rounded down, because plain integer division rounds towards zero and would leave
    // negative months. Month 14 gives m = 13, a carry of 1 and month 2; month 0 gives m = -1, a
    // carry of -1 and month 12 of the year before.
    astronomical += m >= 0 ? m / 12 : -((11 - m) / 12);
    m -= 12 * (m >= 0 ? m / 12 : -((11 - m) / 12));
    Build(HistoricalYear(astronomical), m + 1, day, hour, minute, seconds, outDay, outFraction);
}

void Split(long dayNumber, double dayFraction, short& y, short& mo, short& d, short& h, short& mi, double& s) {
    int year, month, day, hour, minute;
    ShownFields(dayNumber, dayFraction, year, month, day, hour, minute, s);
    y = ToShort(year), mo = ToShort(month), d = ToShort(day), h = ToShort(hour), mi = ToShort(minute);
}

// Moves an instant by the zone through its calendar fields: split, displace hour and minute, build
// again. The sign is 1 towards local time and -1 towards universal time. The month is untouched,
// so Build is enough.
void Shift(long day, double fraction, float zoneHours, int dstShift, int sign, long& outDay, double& outFraction) {
    short y, mo, d, h, mi;
    double s;
    Split(day, fraction, y, mo, d, h, mi, s);
    const int wholeHours = static_cast<int>(zoneHours);
    // The cast above cuts towards zero, so hours and minutes share a sign: 5.5 gives 5 and 30,
    // -3.5 gives -3 and -30.
    const int minutes = static_cast<int>((zoneHours - static_cast<float>(wholeHours)) * 60.0f);
    Build(y, mo, d, h + sign * (wholeHours + dstShift), mi + sign * minutes, s, outDay, outFraction);
}

}  // namespace

void ShownFields(long dayNumber, double dayFraction, int& year, int& month, int& day, int& hour, int& minute,
                 double& seconds) {
    const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(dayNumber, dayFraction);
    year = t.year, month = t.month, day = t.day, hour = t.hour, minute = t.minute;
    // Takes the rounding back out, so that an instant rebuilt from these fields does not drift by
    // it.
    seconds = t.second - t.roundedBy;
}

TimeData::TimeData() {
    for (int u = 0; u < kUnitCount; ++u)
        unitsPerDay[u] = kUnitsPerDay[u];
}

double TimeData::UnitsPerDay(int unit) const {
    // An unknown unit falls back to calendar years, which keeps the index inside the table and the
    // divisor in StepDays above zero.
    return unit >= 0 && unit < kUnitCount ? unitsPerDay[unit] : unitsPerDay[kCalendarYears];
}

// A step of 36 hours is 36 / 24 = 1.5 days.
double TimeData::StepDays() const { return stepValue / UnitsPerDay(Unit()); }

// The only place that writes julianDay, and it refreshes the calendar fields and the era with it.
// It does not check the range; callers do that first. Years from eraFrom upwards get era 1.
void TimeData::SetInstant(long dayNumber, double dayFraction, int eraFrom) {
    julianDay = static_cast<std::int32_t>(dayNumber);
    fraction = dayFraction;
    short y, mo, d, h, mi;
    double s;
    Split(dayNumber, dayFraction, y, mo, d, h, mi, s);
    year = y, month = mo, day = d, hour = h, minute = mi, seconds = s;
    era = year >= eraFrom ? 1 : 0;
}

// Turns edited fields into an instant and reads them back through SetInstant, so that fields
// pushed past their range appear in normal form.
void TimeData::Rebuild() {
    long dayNumber = 0;
    double dayFraction = 0;
    BuildNormalised(year, month, day, hour, minute, seconds, dayNumber, dayFraction);
    // Nothing before Julian day 0 is kept; such dates become day 0 with fraction 0.
    if (dayNumber < 0 || (dayNumber == 0 && dayFraction < 0)) {
        dayNumber = 0;
        dayFraction = 0;
    }
    SetInstant(dayNumber, dayFraction, 0);
}

// Returns false if the instant had to be moved. Neither AddStep nor Rebuild calls it, so the upper
// end has to be checked by the caller.
bool TimeData::ClampToRange() {
    const double instant = Instant();
    if (instant < 0.0) {
        SetInstant(0, 0.0, 0);
        return false;
    }
    // The last day counts only at fraction 0; half a day later is already outside and is set back.
    if (instant > static_cast<double>(kLastDay)) {
        SetInstant(kLastDay, 0.0, 0);
        return false;
    }
    return true;
}

// Changes the year field alone, so Rebuild must follow. The sum is made on the astronomical scale:
// from -1, one year on is 0 + 1 = 1, with no year 0 between.
void TimeData::AddYears(long count) {
    const int astronomical = year < 0 ? year + 1 : (year == 0 ? 1 : year);
    long sum = static_cast<long>(astronomical) + count;
    // kFirstYear is a calendar year; adding 1 puts it on the astronomical scale of the sum.
    if (sum < kFirstYear + 1)
        sum = kFirstYear + 1;
    if (sum > kLastYear)
        sum = kLastYear;
    year = HistoricalYear(static_cast<int>(sum));
}

void TimeData::AddMonths(long count) {
    const long months = static_cast<long>(month) - 1 + count;
    // Rounded down as in BuildNormalised. November plus 3 gives months = 13, carry 1, month 2;
    // January minus 1 gives -1, carry -1, month 12. The day stays, so a 31 may land in a shorter
    // month until Rebuild.
    const long carry = months >= 0 ? months / 12 : -((11 - months) / 12);
    month = static_cast<std::int32_t>(months - 12 * carry + 1);
    AddYears(carry);
}

// Field 300 moves by the chosen step, the other ids by count in their own field. The ids of local
// edits act on the universal fields. False means the field is unknown and nothing has changed.
bool TimeData::AddStep(long field, long count) {
    switch (field) {
        case 300: {
            const int unit = Unit();
            if (unit == kCalendarYears) {
                // The product is cut to whole years, not the step itself: 3 times 0.5 adds 1 year,
                // 1 times 0.5 adds none.
                AddYears(static_cast<long>(static_cast<double>(count) * stepValue));
            } else if (unit == kCalendarMonths) {
                AddMonths(static_cast<long>(static_cast<double>(count) * stepValue));
            } else {
                // Units of fixed length go straight to the day count: 2 steps of 36 hours add 2 *
                // 36 / 24 = 3 days.
                const double sum = Instant() + static_cast<double>(count) * stepValue / UnitsPerDay(unit);
                // An infinite or undefined sum leaves the record as it was, but the field is still
                // a known one.
                if (!std::isfinite(sum))
                    return true;
                double whole = std::trunc(sum);
                // Bounds the value so that the cast below fits a 32-bit long.
                if (whole > 1e9)
                    whole = 1e9;
                if (whole < -1e9)
                    whole = -1e9;
                long dayNumber = static_cast<long>(whole);
                double dayFraction = sum - whole;
                // trunc cuts towards zero, so -0.3 arrives as day 0 with fraction -0.3; testing
                // the day alone would miss it.
                if (dayNumber < 0 || (dayNumber == 0 && dayFraction < 0)) {
                    dayNumber = 0;
                    dayFraction = 0;
                }
                SetInstant(dayNumber, dayFraction, 0);
                // SetInstant has already refreshed the fields, so Rebuild is skipped.
                return true;
            }
            break;
        }
        case kUniDayEdit: case kLocDayEdit: day += static_cast<std::int32_t>(count); break;
        case kUniMonthEdit: case kLocMonthEdit: AddMonths(count); break;
        case kUniYearEdit: case kLocYearEdit: AddYears(count); break;
        case kUniHourEdit: case kLocHourEdit: hour += static_cast<std::int32_t>(count); break;
        case kUniMinuteEdit: case kLocMinuteEdit: minute += static_cast<std::int32_t>(count); break;
        case kEraItem:
            // The year's sign has to change with the era, because Rebuild reads only the year and
            // SetInstant then derives the era from it again.
            if (era != 0) {
                era = 0;
                year = -std::abs(year);
            } else {
                era = 1;
                year = std::abs(year);
            }
            break;
        default:
            if (static_cast<std::uint32_t>(field) != kSecondsField)
                return false;
            seconds += static_cast<double>(count);
            break;
    }
    // Reached by the steps that only changed calendar fields; until here julianDay still holds the
    // old instant.
    Rebuild();
    return true;
}

void TimeData::SetFromSystemClock() {
    // GetSystemTime gives UTC, which is what the record stores, so no zone is applied.
    SYSTEMTIME now{};
    ::GetSystemTime(&now);
    long dayNumber = 0;
    double dayFraction = 0;
    Build(now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond + now.wMilliseconds / 1000.0,
          dayNumber, dayFraction);
    SetInstant(dayNumber, dayFraction, 0);
}

void TimeData::SetZoneHours(float hours) {
    // A rule belongs to its zone, so other hours drop it and equal hours keep it. The comparison
    // must come before the assignment, and a caller that sets both must set the hours first.
    if (hours != zoneHours)
        dstRule = Facetra::DaylightRule{};
    zoneHours = hours;
}

Facetra::TimeZone TimeData::Zone() const {
    Facetra::TimeZone zone;
    zone.localTimeAvailable = localTimeAvailable;
    zone.offsetHours = zoneHours;
    zone.daylightSaving = dstOn;
    zone.daylightShiftHours = dstShift;
    zone.rule = dstRule;
    return zone;
}

// Asks for the shift at the stored universal instant; SetFromLocal has to ask by local time
// instead.
int TimeData::DaylightInForce() const { return Facetra::DaylightHours(Zone(), Instant()); }

void TimeData::LocalInstant(long& dayNumber, double& dayFraction) const {
    UniversalToLocal(julianDay, fraction, zoneHours, DaylightInForce(), dayNumber, dayFraction);
}

void TimeData::SetFromLocal(int localYear, int localMonth, int localDay, int localHour, int localMinute,
                            double localSeconds) {
    long local = 0;
    double localFraction = 0;
    BuildNormalised(localYear, localMonth, localDay, localHour, localMinute, localSeconds, local, localFraction);
    // The universal instant is not known yet, so the shift is looked up from the local one. With
    // zone 1 and shift 1, local 12:00 becomes 10:00 universal.
    const int shift = Facetra::LocalDaylightHours(Zone(), static_cast<double>(local) + localFraction);
    long universal = 0;
    double universalFraction = 0;
    LocalToUniversal(local, localFraction, zoneHours, shift, universal, universalFraction);
    // Checked after the conversion, because a local time just after day 0 can lie before it once
    // an eastern zone is taken off.
    if (universal < 0 || (universal == 0 && universalFraction < 0)) {
        universal = 0;
        universalFraction = 0;
    }
    SetInstant(universal, universalFraction, 0);
}

// With zone 5.5 and shift 1, 12:00 becomes 18:30.
void UniversalToLocal(long day, double fraction, float zoneHours, int dstShift, long& outDay, double& outFraction) {
    Shift(day, fraction, zoneHours, dstShift, 1, outDay, outFraction);
}

// Undoes UniversalToLocal only if given the same zone hours and shift.
void LocalToUniversal(long day, double fraction, float zoneHours, int dstShift, long& outDay, double& outFraction) {
    Shift(day, fraction, zoneHours, dstShift, -1, outDay, outFraction);
}

std::string JulianDateText(long day, double fraction, int decimals) {
    // Nine decimals at most keep scale at 1e9 or below.
    decimals = std::clamp(decimals, 0, 9);
    long long scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    // The fraction is rounded as an integer, and the format pads it with leading zeros: 0.05 at 3
    // decimals is 50, printed as 050. With no decimals the scale is 1, so a fraction of 0.5 rounds
    // up to the next day.
    long long digits = std::llround(fraction * static_cast<double>(scale));
    if (digits >= scale) {  // 0.9999999999 at 9 decimals is the next day
        digits -= scale;
        day += 1;
    }
    char text[48];
    if (decimals == 0)
        std::snprintf(text, sizeof text, "%ld", day);
    else
        std::snprintf(text, sizeof text, "%ld.%0*lld", day, decimals, digits);
    return text;
}

// On failure day and fraction are left untouched. Text after the number is ignored.
bool ParseJulianText(const std::string& text, long& day, double& fraction) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double whole = std::strtod(begin, &end);
    // Refuses text without a number, and values too large for a 32-bit day.
    if (end == begin || !std::isfinite(whole) || std::fabs(whole) >= 1e9)
        return false;
    const std::size_t point = text.find('.');
    // An exponent after the point, as in 2.4e6, shifts the digits, so such text cannot be cut at
    // the point and takes its value from strtod as a whole.
    const bool plainDecimals = point != std::string::npos && text.find_first_of("eExX", point) == std::string::npos;
    if (!plainDecimals) {
        day = static_cast<long>(std::trunc(whole));
        fraction = whole - static_cast<double>(day);
        return true;
    }
    // The day from the digits before the point, the fraction from those after it.
    day = std::strtol(begin, nullptr, 10);
    // Read apart from the day, because a double holding millions of days has fewer digits left for
    // the fraction. For 2451545.25 this parses 0.25.
    const double decimals = std::strtod(("0" + text.substr(point)).c_str(), nullptr);
    // The sign comes from the whole number: for -0.5 the day is 0 and has lost it.
    fraction = std::signbit(whole) ? -decimals : decimals;
    return true;
}

// An index outside the list, such as the -1 of ZoneIndexOfHours, gives 0 hours.
float ZoneHoursOfIndex(long index) { return index >= 0 && index < 52 ? kZoneHours[index] : 0.0f; }

const char* ZoneNameOfIndex(long index) { return index >= 0 && index < 52 ? kZoneNames[index] : ""; }

// The first entry with these hours wins: -7 gives index 5, never 6, so an index turned into hours
// and back may change. Whole and half hours are exact in a float, so the plain comparison works.
long ZoneIndexOfHours(float hours) {
    for (long i = 0; i < 52; ++i)
        if (kZoneHours[i] == hours)
            return i;
    return -1;
}

}  // namespace QVGUI
