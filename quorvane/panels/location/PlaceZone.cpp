// ZoneOfPlace: the nearest principal city of the tz database's zones of a country.
#include "PlaceZone.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "HomeLocation.h"
#include "QuorvaneUnits.h"
#include "TimeData.h"

namespace QVGUI {

namespace {


// One usable row of a zone table: the countries it serves, the position of its principal city and
// the zone name.
struct ZoneCity {
    std::string countries;  // "FR,MC"
    double latitude = 0, longitude = 0;  // radians
    std::string name;
};

// TZDIR takes precedence when it is set and not empty, as in the usual tz tools.
std::string Folder() {
    const char* folder = std::getenv("TZDIR");
    return folder != nullptr && folder[0] != '\0' ? folder : "/usr/share/zoneinfo";
}

// One ISO 6709 angle of the tables: sign, degrees (degreeDigits), minutes and perhaps seconds.
bool ReadAngle(const std::string& text, std::size_t& pos, int degreeDigits, double& radians) {
    // pos moves on only after success, so the next call starts at the sign of the second angle. In
    // +4852+00220 the first call reads 48°52' and leaves pos at 5, and the second reads 2°20'.
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
        return false;
    const double sign = text[pos] == '-' ? -1.0 : 1.0;
    std::size_t end = pos + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    const std::string digits = text.substr(pos + 1, end - pos - 1);
    // Two or four digits must follow the degrees. Any other length would make the fixed-width cuts
    // below split the number wrongly.
    if (digits.size() != static_cast<std::size_t>(degreeDigits + 2) && digits.size() != static_cast<std::size_t>(degreeDigits + 4))
        return false;
    const double degrees = std::atof(digits.substr(0, degreeDigits).c_str());
    const double minutes = std::atof(digits.substr(degreeDigits, 2).c_str());
    const double seconds = digits.size() > static_cast<std::size_t>(degreeDigits + 2) ? std::atof(digits.substr(degreeDigits + 2).c_str()) : 0.0;
    // The sign is applied to the whole sum, so an angle such as -0013 stays negative although its
    // degrees are 0.
    radians = sign * (degrees + minutes / 60.0 + seconds / 3600.0) * kRadiansPerDegree;
    pos = end;
    return true;
}

std::vector<ZoneCity> ReadZones() {
    std::vector<ZoneCity> zones;
    // zone.tab is read only when the first table gives no usable row, which includes a file that
    // cannot be opened.
    for (const char* table : {"/zone1970.tab", "/zone.tab"}) {
        std::ifstream in(Folder() + table);
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            ZoneCity z;
            std::string place;
            // The third read ends at a tab or the end of the line, so an optional comment column
            // is ignored. Rows with fewer columns are skipped.
            if (!std::getline(fields, z.countries, '\t') || !std::getline(fields, place, '\t') ||
                !std::getline(fields, z.name, '\t'))
                continue;
            std::size_t pos = 0;
            // Latitude has to be read first, because both calls share pos.
            if (ReadAngle(place, pos, 2, z.latitude) && ReadAngle(place, pos, 3, z.longitude) && !z.name.empty())
                zones.push_back(z);
        }
        if (!zones.empty())
            break;
    }
    return zones;
}

// The two-letter code of a country named as iso3166.tab names it ("" when not found).
std::string CountryCode(const std::string& country) {
    if (country.empty())
        return std::string();
    std::ifstream in(Folder() + "/iso3166.tab");
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t tab = line.find('\t');
        if (line.empty() || line[0] == '#' || tab == std::string::npos)
            continue;
        // The whole rest of the line must equal the name, including case, so a partial name finds
        // nothing.
        if (line.compare(tab + 1, std::string::npos, country) == 0)
            return line.substr(0, tab);
    }
    return std::string();
}

// Compares whole list items: MC is found in FR,MC, but a part of a code is not.
bool Lists(const std::string& countries, const std::string& code) {
    std::istringstream list(countries);
    std::string one;
    while (std::getline(list, one, ','))
        if (one == code)
            return true;
    return false;
}

}  // namespace

// Latitude and longitude are in radians. The search keeps to the country's zones when it has some
// and otherwise covers all zones; with no tables the result is empty.
std::string ZoneOfPlace(double latitude, double longitude, const std::string& country) {
    const std::vector<ZoneCity> zones = ReadZones();
    const std::string code = CountryCode(country);
    bool countryListed = false;
    // Without this check a country that is unknown or in no row would filter out every zone.
    for (const ZoneCity& z : zones)
        countryListed = countryListed || (!code.empty() && Lists(z.countries, code));
    std::string best;
    // Larger than any result of acos, which is at most pi, so the first candidate is accepted.
    double nearest = 10.0;
    for (const ZoneCity& z : zones) {
        if (countryListed && !Lists(z.countries, code))
            continue;
        const double c = std::sin(latitude) * std::sin(z.latitude) +
                         std::cos(latitude) * std::cos(z.latitude) * std::cos(longitude - z.longitude);
        // Rounding can push the cosine slightly past 1 for a place at the city itself, and acos
        // would then give NaN.
        const double distance = std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
        if (distance < nearest) {
            nearest = distance;
            best = z.name;
        }
    }
    return best;
}

bool ZoneInformationOfPlace(double latitude, double longitude, const std::string& country,
                            TIME_ZONE_INFORMATION& zone) {
    const std::string name = ZoneOfPlace(latitude, longitude, country);
    // Filled apart from the caller's zone, which is therefore untouched when the method returns
    // false.
    TIME_ZONE_INFORMATION found{};
    if (name.empty() || ::GetTimeZoneInformationOfZone(name.c_str(), &found) == TIME_ZONE_ID_INVALID)
        return false;
    zone = found;
    return true;
}

bool ZoneInformationOfListEntry(long index, TIME_ZONE_INFORMATION& zone) {
    // An empty name means the entry has no zone, and false is returned. The pointer itself must
    // not be null, as its first character is read at once.
    const char* name = ZoneNameOfIndex(index);
    TIME_ZONE_INFORMATION found{};
    if (name[0] == '\0' || ::GetTimeZoneInformationOfZone(name, &found) == TIME_ZONE_ID_INVALID)
        return false;
    zone = found;
    return true;
}

Facetra::TimeZone HomeTimeZone() {
    Facetra::TimeZone zone;
    zone.localTimeAvailable = 1;
    const float hours = g_HomeLoc.m_ZoneOffset;
    // The finite test must come first: fmin returns its other operand for NaN, so an unset offset
    // would otherwise come out as 12.
    zone.offsetHours = std::isfinite(hours) ? std::fmax(-12.0f, std::fmin(12.0f, hours)) : 0.0f;
    zone.daylightSaving = g_HomeLoc.m_DaylightSaving != 0 ? 1 : 0;
    // The shift is one hour when daylight saving is on, otherwise 0.
    zone.daylightShiftHours = zone.daylightSaving;
    return zone;  // rule.own 0: the home location's rule
}

Facetra::DaylightRule DaylightRuleOf(const TIME_ZONE_INFORMATION& zone) {
    Facetra::DaylightRule rule;
    const SYSTEMTIME& start = zone.DaylightDate;
    const SYSTEMTIME& end = zone.StandardDate;
    // A StandardDate month of 0 is the Windows sign for a zone without clock changes. The default
    // rule is returned then, and also for months out of range, which the subtraction below would
    // turn into wrong numbers.
    if (zone.StandardDate.wMonth == 0 || start.wMonth < 1 || start.wMonth > 12 || end.wMonth < 1 || end.wMonth > 12)
        return rule;
    // Windows counts weeks from 1 to 5, with 5 as the last of the month; the rule counts from 0 to
    // 4. Day 3 becomes 2 and day 5 becomes 4.
    auto week = [](WORD day) { return static_cast<std::uint8_t>(day < 1 ? 0 : day > 5 ? 4 : day - 1); };
    rule.own = 1;
    rule.startMonth = static_cast<std::uint8_t>(start.wMonth - 1);
    rule.startWeek = week(start.wDay);
    rule.startWeekday = static_cast<std::uint8_t>(start.wDayOfWeek % 7);
    rule.endMonth = static_cast<std::uint8_t>(end.wMonth - 1);
    rule.endWeek = week(end.wDay);
    rule.endWeekday = static_cast<std::uint8_t>(end.wDayOfWeek % 7);
    // Minutes since midnight: 02:30 gives 150. The remainder keeps the value within one day.
    rule.startMinute = static_cast<std::int16_t>((start.wHour * 60 + start.wMinute) % kMinutesPerDayWhole);
    rule.endMinute = static_cast<std::int16_t>((end.wHour * 60 + end.wMinute) % kMinutesPerDayWhole);
    return rule;
}

Facetra::TimeZone WindowZoneOf(const TIME_ZONE_INFORMATION& zone) {
    Facetra::TimeZone out;
    out.localTimeAvailable = 1;
    // Windows defines Bias as UTC minus local time in minutes, hence the changed sign: -330 gives
    // 5.5 hours. Dividing as float keeps the half hour.
    out.offsetHours = static_cast<float>(-zone.Bias) / 60.0f;
    const bool changes = zone.StandardDate.wMonth != 0;
    out.daylightSaving = changes ? 1 : 0;
    // DaylightBias has the same sense, so -60 becomes a shift of 1 hour.
    out.daylightShiftHours = changes ? static_cast<std::int16_t>(-zone.DaylightBias / 60) : 0;
    out.rule = DaylightRuleOf(zone);
    return out;
}

}  // namespace QVGUI
