// Facetra camera texts of a printed chart.
#include "CameraTexts.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "CheckedFormat.h"
#include "DaylightSaving.h"
#include "QuorvaneUnits.h"
#include "QV4Strings.h"
#include "ShownTime.h"

namespace Facetra {

namespace {

// Items count from 0, in step with month - 1 and with the weekday of CalendarDate, where 0 is
// Sunday.
constexpr const char* kMonths = "January|February|March|April|May|June|July|August|September|October|November|December";
constexpr const char* kWeekdays = "Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday";

// A null result is allowed for: Item passes on to its fallback, and FormatChecked uses its own
// format.
const char* Table(unsigned long id) { return QV4Strings().GetString(id); }

// The n-th item of a list separated by '|' (the table's when it has enough items).
std::string Item(unsigned long id, const char* fallback, int n) {
    // The table's list comes first; one that is missing or has too few items is passed over. With
    // n = 11, a table list of ten months gives "December" from the fallback.
    for (const char* list : {Table(id), fallback}) {
        if (list == nullptr)
            continue;
        const char* p = list;
        // Stepping over n separators leaves p at the start of item n, or null when the list ends
        // sooner: n = 2 in "a|b|c" stops at "c".
        for (int k = 0; k < n && p != nullptr; ++k) {
            p = std::strchr(p, '|');
            if (p != nullptr)
                ++p;
        }
        if (p == nullptr)
            continue;
        const char* end = std::strchr(p, '|');
        return end != nullptr ? std::string(p, end) : std::string(p);
    }
    return "";
}

// The public functions call this before their checks, so an early return leaves an empty text and
// not the caller's old bytes.
void Clear(char* out) {
    if (out != nullptr)
        out[0] = '\0';
}

// Degrees and minutes of an angle in radians, without sign ("51°28'"; ° in Windows-1252).
std::string DegMin(double radians) {
    double deg = std::fabs(radians) * kDegreesPerRadian;
    // Rounding to whole minutes before the split lets the carry reach the degrees: 51.9999 degrees
    // is 3120 minutes and prints as 52 degrees 00, never as 51 degrees 60.
    long minutes = std::lround(deg * 60.0);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld\xB0%02ld'", minutes / 60, minutes % 60);
    return buf;
}

std::string SignedDegMin(double radians) { return (radians < 0 ? "-" : "+") + DegMin(radians); }

// Hours and minutes of an angle in radians ("5h35m").
std::string HourMin(double radians) {
    double h = std::fmod(radians * 12.0 / kPi, 24.0);
    // fmod keeps the sign of its argument, so a negative angle is brought into the day here: -1h
    // becomes 23h.
    if (h < 0)
        h += 24.0;
    // The remainder is taken after rounding, since 23.9999 h rounds to 1440 minutes and has to
    // show as 0h00m, not 24h00m.
    long minutes = std::lround(h * 60.0) % kMinutesPerDayWhole;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ldh%02ldm", minutes / 60, minutes % 60);
    return buf;
}

// The instant in the time the camera shows, rounded to the second as every display shows
// it, and whether that is local time (with the offset from UT).
QuorvaneTime::ShownTime ShownInstant(const Camera& c, bool& local, double& offset) {
    // Local time needs both timeMode 0 and a zone that offers it; otherwise the offset stays 0 and
    // the result is UT.
    local = c.instant.timeMode == 0 && c.zone.localTimeAvailable != 0;
    offset = 0.0;
    // The offset includes the daylight-saving hours in force at this instant, so it can change
    // through the year for one zone.
    if (local)
        offset = LocalOffsetHours(c.zone, static_cast<double>(c.instant.day) + c.instant.fraction);
    return QuorvaneTime::ShownTimeOf(c.instant.day, c.instant.fraction, offset);
}

// Null stands for a body without a name, and the callers then leave their text empty.
const char* BodyName(const CameraObject& o) { return o.name[0] != '\0' ? o.name : nullptr; }

}  // namespace

// Turns a Julian day number into a calendar date with an astronomical year, where 0 is 1 BC. For
// 2451545: alpha = 15, a = 2451558, b = 2453082, c = 6715, d = 2452653, e = 14, which gives day 1,
// month 1, year 2000 and weekday 6, a Saturday.
void CalendarDate(long jd, int& year, int& month, int& day, int& weekday) {
    long a = jd;
    // 2299161 is 15 October 1582, the first Gregorian day. Earlier numbers skip the century
    // correction and give Julian dates, so 2299160 is 4 October.
    if (jd >= 2299161) {
        const long alpha = static_cast<long>(std::floor((jd - 1867216.25) / 36524.25));
        a = jd + 1 + alpha - static_cast<long>(std::floor(alpha / 4.0));
    }
    const long b = a + 1524;
    const long c = static_cast<long>(std::floor((b - 122.1) / 365.25));
    const long d = static_cast<long>(std::floor(365.25 * c));
    const long e = static_cast<long>(std::floor((b - d) / 30.6001));
    day = static_cast<int>(b - d - static_cast<long>(std::floor(30.6001 * e)));
    // The count of months runs from March, so January and February come out as e = 14 and 15 and
    // belong to the year after the one c stands for.
    month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    year = static_cast<int>(month > 2 ? c - 4716 : c - 4715);
    // The second remainder keeps the weekday within 0 to 6 for negative day numbers.
    weekday = static_cast<int>(((jd + 1) % 7 + 7) % 7);
}

void GetDateString(const Camera* camera, char* first, char* second) {
    Clear(first);
    Clear(second);
    if (camera == nullptr || first == nullptr || second == nullptr)
        return;
    double offset;
    bool local;
    // Day and clock both come from ShownInstant, here and in GetTimeString, so a time that rounds
    // up to midnight moves the date along with it.
    const QuorvaneTime::ShownTime shown = ShownInstant(*camera, local, offset);
    int y, m, d, wd;
    CalendarDate(shown.dayNumber, y, m, d, wd);
    const std::string month = Item(1754, kMonths, m - 1);
    // There is no year 0 in the printed form: 0 shows as 1 BC and -43 as 44 BC.
    const int shownYear = y > 0 ? y : 1 - y;
    // A table format is used only if it takes int, text, int, text in this order; a translation
    // that reorders them falls back to the English format.
    FormatChecked(first, kCameraTextSize, Table(1753), "%d %s %d%s", "isis", d, month.c_str(), shownYear,
                  y > 0 ? "" : " BC");
    const std::string weekday = Item(1755, kWeekdays, wd);
    std::snprintf(second, kCameraTextSize, "%s", weekday.c_str());
}

void GetTimeString(const Camera* camera, char* first, char* second) {
    Clear(first);
    Clear(second);
    if (camera == nullptr || first == nullptr || second == nullptr)
        return;
    const double jd = camera->instant.day + camera->instant.fraction;
    // The Julian date is written before the mode is looked at, because timeMode 2 copies it into
    // first in place of a clock time.
    FormatChecked(second, kCameraTextSize, Table(1758), "JD %.5f", "f", jd);
    if (camera->instant.timeMode == 2) {
        std::snprintf(first, kCameraTextSize, "%s", second);
        return;
    }
    double offset;
    bool local;
    const QuorvaneTime::ShownTime shown = ShownInstant(*camera, local, offset);
    const int h = shown.hour, mi = shown.minute, s = shown.second;
    if (local)
        FormatChecked(first, kCameraTextSize, Table(1757), "%02d:%02d:%02d local time (UT%+.1f h)", "iiif", h, mi, s,
                      offset);
    else
        FormatChecked(first, kCameraTextSize, Table(1756), "%02d:%02d:%02d UT", "iii", h, mi, s);
}

void GetLocationString(const Camera* camera, char* out) {
    Clear(out);
    if (camera == nullptr || out == nullptr)
        return;
    // The precision stops the read at the end of the placeName array, even if no NUL is in it.
    std::snprintf(out, kCameraTextSize, "%.*s", static_cast<int>(sizeof camera->placeName), camera->placeName);
}

void GetPositionPointString(const Camera* camera, char* out) {
    Clear(out);
    if (camera == nullptr || out == nullptr)
        return;
    const char* body = BodyName(camera->centre);
    if (body == nullptr)
        return;
    if (camera->locationMode == 0)
        FormatChecked(out, kCameraTextSize, Table(1759), "On the surface of %s", "s", body);
    else
        FormatChecked(out, kCameraTextSize, Table(1760), "In space near %s", "s", body);
}

void GetPositionCoordString(const Camera* camera, char* out) {
    Clear(out);
    // Coordinates are given for locationMode 0 only and GetDistanceString covers the other modes,
    // so at most one of the two texts is filled.
    if (camera == nullptr || out == nullptr || camera->locationMode != 0)
        return;
    // A geodetic latitude of exactly 0 is taken as not set, and the plain latitude stands in for
    // it.
    const double lat = camera->observer.geodeticLatitude != 0.0 ? camera->observer.geodeticLatitude
                                                                 : camera->observer.latitude;
    const double lon = camera->observer.longitude;
    // The letter carries the sign that DegMin drops; exactly 0 reads as N, and as E for the
    // longitude.
    const std::string la = DegMin(lat) + (lat < 0 ? " S" : " N");
    const std::string lo = DegMin(lon) + (lon < 0 ? " W" : " E");
    FormatChecked(out, kCameraTextSize, Table(1761), "Latitude %s, longitude %s", "ss", la.c_str(), lo.c_str());
}

void GetDistanceString(const Camera* camera, char* out) {
    Clear(out);
    if (camera == nullptr || out == nullptr || camera->locationMode == 0)
        return;
    const char* body = BodyName(camera->centre);
    // A radius of zero or less gives no distance text.
    if (body == nullptr || camera->observer.r <= 0.0)
        return;
    FormatChecked(out, kCameraTextSize, Table(1762), "%.6g AU from the centre of %s", "fs", camera->observer.r, body);
}

void GetCenterOnString(const Camera* camera, char* out) {
    Clear(out);
    if (camera == nullptr || out == nullptr)
        return;
    if (const char* target = BodyName(camera->target))
        FormatChecked(out, kCameraTextSize, Table(1763), "Centred on %s", "s", target);
}

void GetDirectionString(const Camera* camera, char* out) {
    Clear(out);
    if (camera == nullptr || out == nullptr)
        return;
    const double lon = camera->directionLon, lat = camera->directionLat;
    switch (camera->directionFrame) {
    case 0:
        // The strings made here live until the call has returned, so their c_str() pointers are
        // valid inside it; keeping such a pointer in a variable first would leave it dangling.
        FormatChecked(out, kCameraTextSize, Table(1765), "RA %s, Dec %s", "ss", HourMin(lon).c_str(),
                      SignedDegMin(lat).c_str());
        break;
    case 1: {
        double az = std::fmod(lon, kTwoPi);
        // Without the wrap DegMin would drop the sign, and an azimuth of -90 degrees would read as
        // 90 instead of 270.
        if (az < 0)
            az += kTwoPi;
        FormatChecked(out, kCameraTextSize, Table(1764), "Azimuth %s, altitude %s", "ss", DegMin(az).c_str(),
                      SignedDegMin(lat).c_str());
        break;
    }
    // Frames other than 0 and 1 are shown as longitude and latitude, with the longitude wrapped
    // like the azimuth.
    default: {
        double l = std::fmod(lon, kTwoPi);
        if (l < 0)
            l += kTwoPi;
        FormatChecked(out, kCameraTextSize, Table(1766), "Longitude %s, latitude %s", "ss", DegMin(l).c_str(),
                      SignedDegMin(lat).c_str());
        break;
    }
    }
}

void GetSlopeString(const Camera* camera, char* out) {
    Clear(out);
    if (camera == nullptr || out == nullptr)
        return;
    // The test rounds as DegMin does, so a slope that would print as zero is left out: 0.4 minutes
    // gives no text, 0.6 gives one minute.
    if (std::lround(std::fabs(camera->roll) * kDegreesPerRadian * 60.0) == 0)
        return;
    FormatChecked(out, kCameraTextSize, Table(1767), "Slope %s", "s", SignedDegMin(camera->roll).c_str());
}

void GetZoomString(const Camera* camera, char* out) {
    Clear(out);
    if (camera == nullptr || out == nullptr)
        return;
    FormatChecked(out, kCameraTextSize, Table(1768), "Zoom %.3g, field %s", "fs", camera->zoom,
                  DegMin(camera->field).c_str());
}

}  // namespace Facetra
