// Facetra::EarthObserver: the observer record of a place on the Earth's surface, made in one
// place for every caller (the sky engine, object information, the rise and set tables and
// charts, the diary, the user objects, the satellites, Find).
//
// The user gives a place as east longitude, geographic (geodetic) latitude and height above
// the ellipsoid. The ephemeris library's surface mode takes the geocentric latitude of the
// foot point on its Earth ellipsoid (equatorial radius 6378.14 km, flattening 1/298.257) and
// finds the geodetic latitude again itself; a record that carried the geographic latitude
// unconverted would put the observer up to 21 km north (11.5' of latitude at 45 degrees).
#ifndef FACETRA_EARTHOBSERVER_H
#define FACETRA_EARTHOBSERVER_H

#include "FacetraApi.h"
#include "FacetraTypes.h"

namespace Facetra {

// The flattening of the Earth's ellipsoid the ephemeris library uses.
inline constexpr double kEarthFlattening = 1.0 / 298.257;

// GeocentricLatitude / GeographicLatitude: the latitude of a point on the ellipsoid's
// surface seen from the Earth's centre, from its geographic latitude, and back (radians;
// the poles and the equator map onto themselves).
FACETRA_API double GeocentricLatitude(double geographic);
FACETRA_API double GeographicLatitude(double geocentric);

// EarthObserver: the record of a place at east longitude and geographic latitude (radians)
// and heightAu above the ellipsoid (AU, the record's unit): mode 2 on body 'plnt' 3, place
// kind 0, latitude geocentric, geodeticLatitude the geographic latitude. A latitude outside
// -90..+90 degrees is clamped; a value that is not finite is taken as 0.
FACETRA_API ObserverRecord EarthObserver(double longitude, double latitude, double heightAu = 0.0);

// HomeObserver: the record of the home location (g_HomeLoc) at the ellipsoid's surface.
FACETRA_API ObserverRecord HomeObserver();

// The same as a record of the caller's observer type (the ephemeris library's OBSERVER).
template <typename Observer>
Observer EarthObserverAs(double longitude, double latitude, double heightAu = 0.0) {
    FULL_OBSERVER full;
    full.observer = EarthObserver(longitude, latitude, heightAu);
    return full.GetObserver<Observer>();
}
template <typename Observer>
Observer HomeObserverAs() {
    FULL_OBSERVER full;
    full.observer = HomeObserver();
    return full.GetObserver<Observer>();
}

// PlaceLatitude: the latitude a user reads for a record's place: the geographic latitude of
// a place on the Earth's surface (mode 2 on 'plnt' 3), the record's own latitude otherwise.
template <typename Observer>
double PlaceLatitude(const Observer& o) {
    const bool earth = o.mode == 2 && o.bodyKind == 0x706C6E74u && o.bodyNumber == 3;
    return earth ? GeographicLatitude(o.latitude) : o.latitude;
}

}  // namespace Facetra

#endif  // FACETRA_EARTHOBSERVER_H
