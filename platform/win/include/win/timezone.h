// The computer's time zone: GetTimeZoneInformation (not part of win32.h; include it where
// the zone is wanted).
#pragma once

#include "win/types.h"
#include "win/window.h"

// ---- the computer's time zone (the C library's zone: TZ over the tz database)
// Bias: minutes to add to local standard time for universal time. StandardDate and
// DaylightDate: this year's changes as a rule read on the wall clock just before the
// change: month 1-12, wDay the week 1-5 (5: the last), wDayOfWeek (0 Sunday), wHour,
// wMinute, wYear 0; StandardDate.wMonth 0 when the zone has no daylight saving.
// DaylightBias: minutes added to Bias during daylight saving (-60 for one hour ahead).
struct TIME_ZONE_INFORMATION {
  LONG Bias;
  char16_t StandardName[32];
  SYSTEMTIME StandardDate;
  LONG StandardBias;
  char16_t DaylightName[32];
  SYSTEMTIME DaylightDate;
  LONG DaylightBias;
};
using LPTIME_ZONE_INFORMATION = TIME_ZONE_INFORMATION*;
#define TIME_ZONE_ID_UNKNOWN 0
#define TIME_ZONE_ID_STANDARD 1
#define TIME_ZONE_ID_DAYLIGHT 2
#define TIME_ZONE_ID_INVALID 0xFFFFFFFFu
// GetTimeZoneInformation: the zone of the computer for the year of GetSystemTime.
// Returned: TIME_ZONE_ID_UNKNOWN without daylight saving, else whether it is in force now.
QVWIN_API DWORD GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info);
// GetTimeZoneInformationOfZone: the same for a zone of the tz database by its name
// ("Europe/Paris"), the computer's own zone left as it was. Returned: TIME_ZONE_ID_INVALID
// for a name the database does not hold.
QVWIN_API DWORD GetTimeZoneInformationOfZone(const char* zoneName, LPTIME_ZONE_INFORMATION info);
