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

}  // namespace QVGUI

#endif  // QVPANELS_PLACEZONE_H
