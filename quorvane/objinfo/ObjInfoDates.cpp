// Calendar dates and clock times of the object information pages (one formatter for every
// list, header, axis and printed table), and the small angles of the curves' labels and
// read-outs.
#include <cmath>
#include <cstdlib>

#include "ObjInfoText.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "QuorvaneUnits.h"
#include "ShownTime.h"

namespace QVGUI {

CivilTime CivilMinute(double jd) {
    CivilTime c;
    if (!UsableJulianDate(jd))  // NaN too
        return c;
    // The date and time of the instant rounded to its second, as every display of the
    // program reads it: the minute shown is that of the rounded second, and a hair before
    // midnight is the next day at 00:00.
    const double whole = std::floor(jd);
    const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(static_cast<long>(whole), jd - whole);
    c.year = static_cast<short>(t.year);
    c.month = static_cast<short>(t.month);
    c.day = static_cast<short>(t.day);
    c.hour = t.hour;
    c.minute = t.minute;
    return c;
}

const char* EraText(short year) { return Str(year > 0 ? 969 : 970); }

std::string FormatDate(short year, short month, short day) {
    std::string text = Format(" %4.4d-%2.2d-%2.2d", std::abs(static_cast<int>(year)), month, day);
    if (year <= 0)
        text += std::string(" ") + EraText(year);
    return text;
}

std::string FormatDate(const CivilTime& c) { return FormatDate(c.year, c.month, c.day); }

std::string FormatClock(const CivilTime& c) { return Format("%2.2d:%2.2d", c.hour, c.minute); }

std::string FormatDistanceText(double au) {
    if (au > 0.1)
        return Format("%4.3f %s", au, Str(7109));
    return Format("%.0f %s", au * kKilometresPerAU, Str(7112));
}

std::string FormatSmallAngle(double radians) {
    GMS g{};
    Rad2GMS(radians, &g, 1);
    const int seconds = static_cast<int>(std::trunc(g.seconds));
    const char sign = g.sign != '\0' ? g.sign : '+';
    if (g.degrees > 0)
        return Format("%c%d" "\xB0" "%d'%d\"", sign, g.degrees, g.minutes, seconds);
    if (g.minutes > 0)
        return Format("%c%d'%d\"", sign, g.minutes, seconds);
    if (seconds > 0)
        return Format("%c%d\"", sign, seconds);
    return "";
}

}  // namespace QVGUI
