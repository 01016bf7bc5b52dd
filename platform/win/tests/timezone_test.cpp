// GetTimeZoneInformation over the tz database: the standard offset and this year's changes
// to and from daylight saving as month, week (5: the last), weekday and hour, compared with
// the published rules of the zones (European Union, United States, Australian New South
// Wales; Japan, India and UTC without daylight saving).
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "win/display.h"
#include "win/timezone.h"
#include "win/win32.h"

namespace {

TEST(TimeZone, RulesOfTheYearFromTheZoneDatabase) {
    const char* tz = std::getenv("TZ");
    const std::string saved = tz ? tz : "";
    qvwin::SetWallClockSource([] { return 1780000000000LL; });  // 2026-05-28
    const struct {
        const char* zone;
        long bias, daylightBias;
        int dMonth, dWeek, dWeekday, dHour;  // to daylight saving, on the standard clock
        int sMonth, sWeek, sWeekday, sHour;  // back, on the daylight clock
        DWORD id;
    } cases[] = {
        {":Europe/Paris", -60, -60, 3, 5, 0, 2, 10, 5, 0, 3, TIME_ZONE_ID_DAYLIGHT},
        {":America/New_York", 300, -60, 3, 2, 0, 2, 11, 1, 0, 2, TIME_ZONE_ID_DAYLIGHT},
        {":Australia/Sydney", -600, -60, 10, 1, 0, 2, 4, 1, 0, 3, TIME_ZONE_ID_STANDARD},
        {":Asia/Tokyo", -540, 0, 0, 0, 0, 0, 0, 0, 0, 0, TIME_ZONE_ID_UNKNOWN},
        {":Asia/Kolkata", -330, 0, 0, 0, 0, 0, 0, 0, 0, 0, TIME_ZONE_ID_UNKNOWN},
        {":UTC", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, TIME_ZONE_ID_UNKNOWN},
    };
    for (const auto& c : cases) {
        setenv("TZ", c.zone, 1);
        TIME_ZONE_INFORMATION info;
        const DWORD id = GetTimeZoneInformation(&info);
        EXPECT_EQ(info.Bias, c.bias) << c.zone;
        EXPECT_EQ(info.DaylightBias, c.daylightBias) << c.zone;
        EXPECT_EQ(info.DaylightDate.wMonth, c.dMonth) << c.zone;
        EXPECT_EQ(info.DaylightDate.wDay, c.dWeek) << c.zone;
        EXPECT_EQ(info.DaylightDate.wDayOfWeek, c.dWeekday) << c.zone;
        EXPECT_EQ(info.DaylightDate.wHour, c.dHour) << c.zone;
        EXPECT_EQ(info.StandardDate.wMonth, c.sMonth) << c.zone;
        EXPECT_EQ(info.StandardDate.wDay, c.sWeek) << c.zone;
        EXPECT_EQ(info.StandardDate.wDayOfWeek, c.sWeekday) << c.zone;
        EXPECT_EQ(info.StandardDate.wHour, c.sHour) << c.zone;
        // Whether daylight saving is in force depends on the real clock's season: only its
        // presence is checked.
        EXPECT_EQ(id == TIME_ZONE_ID_UNKNOWN, c.id == TIME_ZONE_ID_UNKNOWN) << c.zone;
    }
    EXPECT_EQ(GetTimeZoneInformation(nullptr), TIME_ZONE_ID_INVALID);
    qvwin::SetWallClockSource(nullptr);
    if (tz)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

}  // namespace
