// QVGUI::TimeData: the time panel's record of the window's instant, time zone and time
// step, and the calendar arithmetic on it (formatting aside).
//
// The instant is kept twice: as the Julian day number and fraction the engine exchanges
// (day + fraction is the Julian date; 0.5 is midnight), and broken down into the universal
// calendar date and time (years counted historically: 1 BC is -1, there is no year 0). The
// calendar fields are what the user steps and types; the pair is what is sent.
//
// Dates are kept within 4713 BC January 1 12:00 (day 0) and AD 9999 December 31 12:00
// (day 5373484); the conversions to and from the calendar are Ephemix DJ and JD.
#ifndef QVPANELS_TIMEDATA_H
#define QVPANELS_TIMEDATA_H

#include <cstdint>
#include <string>

#include "FacetraTypes.h"

namespace QVGUI {

// The step units, by index.
enum StepUnit : std::int32_t {
    kCalendarYears = 0,
    kSolarDays = 1,
    kHours = 2,
    kMinutes = 3,
    kSeconds = 4,
    kTropicalYears = 5,
    kSiderealYears = 6,
    kSynodicMonths = 7,
    kSiderealMonths = 8,
    kCalendarMonths = 9,
    kSiderealDays = 10,
    kUnitCount = 11,
};

// The field texts of the record, by index.
enum TimeText : int {
    kUniDay = 0, kUniMonth, kUniYear, kUniEra, kUniHour, kUniMinute, kEmptyText,
    kLocDay, kLocMonth, kLocYear, kLocEra, kLocHour, kLocMinute, kSpareText,
    kAmPmText, kStepText, kUnitText, kJulianText, kModeText, kZoneText,
    kTextCount
};

constexpr long kLastDay = 5373484;  // AD 9999 December 31 12:00 universal time
constexpr int kFirstYear = -4713;   // 4713 BC
constexpr int kLastYear = 9999;

struct TimeData {
    TimeData();

    std::int32_t day = 1, month = 1, year = 2000;
    std::int32_t era = 1;  // 1 AD, 0 BC
    std::int32_t hour = 0, minute = 0;
    double seconds = 0;
    std::int32_t spare = 0;
    std::string unitNames[kUnitCount];
    double unitsPerDay[kUnitCount];
    std::string texts[kTextCount];
    double stepValue = 3.0;
    std::int32_t stepUnit = kMinutes;
    double previousStepValue = 3.0;
    std::int32_t previousStepUnit = kMinutes;
    std::int32_t julianDay = 0;
    double fraction = 0;
    std::int32_t timeMode = 0;  // 0 local, 1 universal, 2 Julian date
    std::int32_t dateSpare = 0;
    float zoneHours = 1.0f;
    std::int16_t dstShift = 1;
    std::int32_t zoneIndex = 22;
    std::uint8_t localTimeAvailable = 1;
    std::uint8_t dstOn = 0;
    std::uint8_t followSystemTime = 0;
    Facetra::DaylightRule dstRule;  // the zone's own daylight-saving rule (own 0: the home location's)

    // Unit: the step unit, any value outside 0-10 read as calendar years.
    int Unit() const { return stepUnit >= 0 && stepUnit < kUnitCount ? stepUnit : kCalendarYears; }
    // UnitsPerDay of a unit (calendar months: 12 / 365.2425).
    double UnitsPerDay(int unit) const;
    // StepDays: the step in days (step value / units per day of the unit).
    double StepDays() const;
    double Instant() const { return static_cast<double>(julianDay) + fraction; }

    // SetInstant: takes the day number and fraction and breaks them down (JD); the era is
    // AD for years at or above eraFrom (0 or 1), else BC.
    void SetInstant(long dayNumber, double dayFraction, int eraFrom);
    // Rebuild: day number and fraction from the calendar fields (DJ): months outside 1-12
    // carry into the year, the year is kept within 4713 BC - AD 9999; an instant before
    // day 0 becomes day 0, fraction 0; then the fields are broken down again (era AD from
    // year 0 on).
    void Rebuild();
    // ClampToRange: the instant within day 0 .. day 5373484 fraction 0 (the fields broken
    // down again when it moves). Returned: false when it had to move.
    bool ClampToRange();
    // AddYears, AddMonths: count years or months in the calendar fields, counting years
    // astronomically across the era (AD 1 - 1 year is 1 BC).
    void AddYears(long count);
    void AddMonths(long count);
    // AddStep: count steps to the field (the panel's stepping): 300 one time step
    // (calendar years and months in their fields, other units in days); 502/1502 day,
    // 503/1503 month, 504/1504 year, 506/1506 hour, 507/1507 minute, "SECS" seconds,
    // 33012 (the date menu's kEraItem) the era switched. Returned: false (nothing changes)
    // for any other field.
    bool AddStep(long field, long count);
    // SetFromSystemClock: the instant from the computer's universal clock.
    void SetFromSystemClock();
    // SetZoneHours: the zone's offset set by hand; another offset than the present one is
    // another zone, which follows the home location's rule.
    void SetZoneHours(float hours);
    // Zone: the record's time zone (offset, daylight-saving switch, shift and rule).
    Facetra::TimeZone Zone() const;
    // DaylightInForce: the daylight-saving hours in force at the instant, by the rule every
    // panel follows (Facetra::DaylightHours): while the switch is on, the zone's own rule, else
    // the home location's.
    int DaylightInForce() const;
    // LocalInstant: the instant shifted by the zone and the daylight-saving hours in force.
    void LocalInstant(long& dayNumber, double& dayFraction) const;
    // SetFromLocal: the universal instant of a local calendar date and time, with the
    // daylight-saving hours in force at that local reading (Facetra::LocalDaylightHours).
    void SetFromLocal(int localYear, int localMonth, int localDay, int localHour, int localMinute, double localSeconds);
};

// Conversions between the local and universal instant by a zone (hours) and a daylight
// shift (hours): the whole hours go to the hour field, the rest of an hour, in whole
// minutes, to the minute field; DJ and JD do the rest.
void UniversalToLocal(long day, double fraction, float zoneHours, int dstShift, long& outDay, double& outFraction);
void LocalToUniversal(long day, double fraction, float zoneHours, int dstShift, long& outDay, double& outFraction);

// ShownFields: the calendar date and time of the Julian date dayNumber + dayFraction as the
// panel shows it: rounded to the nearest second as every display of the program rounds
// (QuorvaneTime::ShownTimeOf), so that 23:59:59.7 is the next day's 00:00. seconds are
// those after the shown minute that give back the instant itself (-0.5 up to 59.5), so the
// fields rebuild it exactly.
void ShownFields(long dayNumber, double dayFraction, int& year, int& month, int& day, int& hour, int& minute,
                 double& seconds);

// JulianDateText: the Julian date day + fraction (fraction in 0..1) with decimals (0-9)
// decimals, rounded, written from the day and the fraction apart so that no decimal is lost
// to the size of the day number ("2461387.836805556").
std::string JulianDateText(long day, double fraction, int decimals);
// ParseJulianText: a typed Julian date into day (truncated toward zero) and fraction (of
// the day's sign), every decimal typed kept: the digits after the point are read on their
// own. Returned: false (day and fraction untouched) for a text that is not a finite number
// within 1e9 days.
bool ParseJulianText(const std::string& text, long& day, double& fraction);

// The zone list: the hours of an index 0-51 (0 for any other index), and the first index
// with the given hours (-1 when none has them).
float ZoneHoursOfIndex(long index);
long ZoneIndexOfHours(float hours);
// ZoneNameOfIndex: the tz database's zone ("America/New_York") of an entry 0-51 of the list,
// whose daylight-saving rule the entry stands for; "" for any other index.
const char* ZoneNameOfIndex(long index);

// Historical year (1 BC = -1) to astronomical (1 BC = 0) and back.
inline int AstronomicalYear(int year) { return year < 0 ? year + 1 : year; }
inline int HistoricalYear(int astronomical) { return astronomical <= 0 ? astronomical - 1 : astronomical; }

}  // namespace QVGUI

#endif  // QVPANELS_TIMEDATA_H
