// ZoneOfPlace: the time zone of a place on the Earth from the tz database (tzdata), for a
// place chosen from the catalogue, which gives its country but not its zone.
#ifndef QVPANELS_PLACEZONE_H
#define QVPANELS_PLACEZONE_H

#include <string>

#include "FacetraTypes.h"
#include "win/timezone.h"

namespace QVGUI {

// ZoneOfPlace: the name of the zone ("Europe/Paris") whose principal city lies nearest the
// place (latitude and east longitude in radians) among the zones of zone1970.tab (zone.tab
// where it is missing) that list the place's country, the country named as iso3166.tab names
// it ("France"); among every zone when the country is unknown or lists none. Returned: ""
// when the database is missing or holds no zone. The database is the folder TZDIR, else
// /usr/share/zoneinfo.
std::string ZoneOfPlace(double latitude, double longitude, const std::string& country);

// ZoneInformationOfPlace: the offset and this year's daylight-saving changes of the zone
// ZoneOfPlace gives the place, into *zone; false (zone untouched) when the database has none.
bool ZoneInformationOfPlace(double latitude, double longitude, const std::string& country,
                            TIME_ZONE_INFORMATION& zone);

// DaylightRuleOf: the zone's daylight-saving rule (own 0 when it does not change clocks):
// its changes' months, weeks (4 the last) and weekdays, and the clock readings they happen at.
Facetra::DaylightRule DaylightRuleOf(const TIME_ZONE_INFORMATION& zone);

// WindowZoneOf: the time zone of a sky window that keeps a zone's clock: its standard offset
// in hours east of Greenwich, daylight saving on with its shift and its rule when the zone
// changes clocks.
Facetra::TimeZone WindowZoneOf(const TIME_ZONE_INFORMATION& zone);

// ZoneInformationOfListEntry: the offset and this year's daylight-saving changes of the tz
// database's zone that an entry 0-51 of the zone list stands for (ZoneNameOfIndex), into
// *zone; false (zone untouched) for another index or when the database lacks the zone.
bool ZoneInformationOfListEntry(long index, TIME_ZONE_INFORMATION& zone);

// HomeTimeZone: the time zone of a window whose observer stands at home: the home
// location's offset and daylight-saving switch, summer time by the home location's own rule
// (a zone without a rule of its own follows it).
Facetra::TimeZone HomeTimeZone();

}  // namespace QVGUI

#endif  // QVPANELS_PLACEZONE_H
