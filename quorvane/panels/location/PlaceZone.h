// ZoneOfPlace: the time zone of a place on the Earth from the tz database (tzdata), for a
// place chosen from the catalogue, which gives its country but not its zone.
#ifndef QVPANELS_PLACEZONE_H
#define QVPANELS_PLACEZONE_H

#include <string>

namespace QVGUI {

// ZoneOfPlace: the name of the zone ("Europe/Paris") whose principal city lies nearest the
// place (latitude and east longitude in radians) among the zones of zone1970.tab (zone.tab
// where it is missing) that list the place's country, the country named as iso3166.tab names
// it ("France"); among every zone when the country is unknown or lists none. Returned: ""
// when the database is missing or holds no zone. The database is the folder TZDIR, else
// /usr/share/zoneinfo.
std::string ZoneOfPlace(double latitude, double longitude, const std::string& country);

}  // namespace QVGUI

#endif  // QVPANELS_PLACEZONE_H
