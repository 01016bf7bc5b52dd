// The computer's time zone (GetTimeZoneInformation) from the C library's zone (TZ over the
// tz database): the standard offset and this year's changes to and from daylight saving
// time, as rules of a month, a week (5: the last) and a weekday.
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "QuorvaneUnits.h"
#include "internal.h"
#include "win/timezone.h"

namespace {

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysIn(int year, int month) {  // month 1-12
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeap(year) ? 29 : kDays[month - 1];
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian calendar).
long long DaysFromCivil(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

struct Local {
  bool dst;
  long offset;  // seconds east of Greenwich
};

Local At(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_isdst > 0, tm.tm_gmtoff};
}

// The rule of the wall-clock time t + offset (seconds since 1970 read as universal time).
SYSTEMTIME RuleOf(std::time_t t, long offset) {
  const std::time_t wall = t + offset;
  std::tm tm{};
  gmtime_r(&wall, &tm);
  SYSTEMTIME s{};
  s.wYear = 0;
  s.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  const int year = tm.tm_year + 1900;
  s.wDay = static_cast<WORD>(tm.tm_mday + 7 > DaysIn(year, tm.tm_mon + 1) ? 5 : (tm.tm_mday - 1) / 7 + 1);
  s.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  s.wHour = static_cast<WORD>(tm.tm_hour);
  s.wMinute = static_cast<WORD>(tm.tm_min);
  return s;
}

void CopyName(char16_t* out, const char* name) {
  for (int i = 0; i < 31 && name != nullptr && name[i] != 0; ++i)
    out[i] = static_cast<unsigned char>(name[i]);
}

}  // namespace

DWORD GetTimeZoneInformationOfZone(const char* zoneName, TIME_ZONE_INFORMATION* info) {
  if (info == nullptr || zoneName == nullptr || zoneName[0] == '\0' || zoneName[0] == '/' ||
      std::strstr(zoneName, "..") != nullptr)
    return TIME_ZONE_ID_INVALID;
  // The C library takes a zone it does not find for UTC without a word: the zone's file must
  // exist in the database first.
  const char* folder = std::getenv("TZDIR");
  const std::string file = std::string(folder != nullptr && folder[0] != '\0' ? folder : "/usr/share/zoneinfo") + "/" + zoneName;
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return TIME_ZONE_ID_INVALID;
  const char* was = std::getenv("TZ");
  const std::string saved = was != nullptr ? was : "";
  ::setenv("TZ", (":" + std::string(zoneName)).c_str(), 1);
  const DWORD result = GetTimeZoneInformation(info);
  if (was != nullptr)
    ::setenv("TZ", saved.c_str(), 1);
  else
    ::unsetenv("TZ");
  tzset();
  return result;
}

DWORD GetTimeZoneInformation(TIME_ZONE_INFORMATION* info) {
  if (info == nullptr) return TIME_ZONE_ID_INVALID;
  std::memset(info, 0, sizeof *info);
  tzset();
  SYSTEMTIME now{};
  GetSystemTime(&now);
  const int year = now.wYear;
  // This year's hours (a day more on each side for the zones far from Greenwich).
  const std::time_t first = static_cast<std::time_t>(DaysFromCivil(year, 1, 1) - 1) * kSecondsPerDayWhole;
  const std::time_t last = static_cast<std::time_t>(DaysFromCivil(year + 1, 1, 1) + 1) * kSecondsPerDayWhole;
  long standard = At(first).offset, daylight = 0;
  bool haveStandard = false, haveDaylight = false;
  Local before = At(first);
  for (std::time_t t = first; t < last; t += 3600) {
    const Local here = At(t + 3600);
    if (!here.dst && !haveStandard) standard = here.offset, haveStandard = true;
    if (here.dst && !haveDaylight) daylight = here.offset, haveDaylight = true;
    if (here.dst != before.dst) {
      // The second of the change.
      std::time_t lo = t, hi = t + 3600;
      while (hi - lo > 1) {
        const std::time_t mid = lo + (hi - lo) / 2;
        (At(mid).dst == before.dst ? lo : hi) = mid;
      }
      // The change as the clock on the wall read it just before.
      const SYSTEMTIME rule = RuleOf(hi, before.offset);
      std::time_t wall = hi + before.offset;
      std::tm tm{};
      gmtime_r(&wall, &tm);
      if (tm.tm_year + 1900 == year) (here.dst ? info->DaylightDate : info->StandardDate) = rule;
    }
    before = here;
  }
  info->Bias = -standard / 60;
  if (haveDaylight && info->DaylightDate.wMonth != 0 && info->StandardDate.wMonth != 0) {
    info->DaylightBias = -(daylight - standard) / 60;
  } else {
    std::memset(&info->StandardDate, 0, sizeof info->StandardDate);
    std::memset(&info->DaylightDate, 0, sizeof info->DaylightDate);
  }
  CopyName(info->StandardName, tzname[0]);
  CopyName(info->DaylightName, tzname[1]);
  if (info->StandardDate.wMonth == 0) return TIME_ZONE_ID_UNKNOWN;
  return At(std::time(nullptr)).dst ? TIME_ZONE_ID_DAYLIGHT : TIME_ZONE_ID_STANDARD;
}
