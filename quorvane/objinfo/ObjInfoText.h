// Texts of the object information pages: printf-style formatting with the program's own
// formats, and the localised string table.
#ifndef QUORVANE_OBJINFO_OBJINFOTEXT_H
#define QUORVANE_OBJINFO_OBJINFOTEXT_H

#include <string>

#include "QV4Strings.h"

namespace QVGUI {

// Format: the text of a format of the program (never a table text) and its arguments.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Str: string id of the localised table; empty when the table has none.
const char* Str(unsigned long id);

// A calendar date and clock time (historical years: -1 is 1 BC).
struct CivilTime {
    short year = 0, month = 0, day = 0;
    int hour = 0, minute = 0;
};
// CivilMinute: the date, hour and minute of a Julian date as the program shows an instant
// (ShownTimeOf: rounded to the second, the minute that of the rounded second, carried into
// the date, never 24:00 or :60); all zero for an instant out of the usable range.
CivilTime CivilMinute(double jd);
// EraText: string 969 (common era) or 970 (before it) for a historical year.
const char* EraText(short year);
// FormatDate: " yyyy-mm-dd" with the absolute year, followed by the era text for a year
// before the common era.
std::string FormatDate(short year, short month, short day);
std::string FormatDate(const CivilTime& c);
// FormatClock: "hh:mm".
std::string FormatClock(const CivilTime& c);
// FormatDistanceText: a distance in AU from 0.1 AU up ("5.200 AU"), below that in whole
// kilometres ("406712 km", as the sky diary gives the Sun's distance).
std::string FormatDistanceText(double au);
// FormatSmallAngle: degrees, minutes and whole seconds ("+1\xB02'3\"", "+2'3\"", "+3\"") from the
// largest unit that is not zero; empty for an angle below a second.
std::string FormatSmallAngle(double radians);

}  // namespace QVGUI

#endif  // QUORVANE_OBJINFO_OBJINFOTEXT_H
