// Calendar dates and clock times of the object information pages (one formatter for every
// list, header, axis and printed table), and the small angles of the curves' labels and
// read-outs.
#include <cmath>
#include <cstdlib>

#include "ObjInfoText.h"
#include "ephemix.h"
#include "mathvoro.h"
#include "QuorvaneUnits.h"

namespace QVGUI {

CivilTime CivilMinute(double jd) {
    CivilTime c;
    if (!std::isfinite(jd))
        return c;
    // Minutes since the epoch of Julian dates, rounded down (a hair of rounding error
    // below a whole minute counts as that minute): never "24:00" or ":60".
    const double minutes = std::floor(jd * 1440.0 + 1e-6);
    long long civil = static_cast<long long>(minutes) + 720;  // days begin at midnight
    long long minuteOfDay = civil % 1440;
    if (minuteOfDay < 0)
        minuteOfDay += 1440;
    c.hour = static_cast<int>(minuteOfDay / 60);
    c.minute = static_cast<int>(minuteOfDay % 60);
    // The date of the middle of that minute.
    const double middle = (minutes + 0.5) / 1440.0;
    const double whole = std::floor(middle);
    short hour, minute;
    double dayFraction, seconds;
    JD(static_cast<long>(whole), middle - whole, &c.year, &c.month, &c.day, &dayFraction, &hour, &minute, &seconds);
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
