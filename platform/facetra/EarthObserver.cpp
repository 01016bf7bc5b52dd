// Facetra::EarthObserver: a place on the Earth's surface as the ephemeris library's observer.
#include "EarthObserver.h"

#include <algorithm>
#include <cmath>

#include "HomeLocation.h"
#include "QuorvaneUnits.h"

namespace Facetra {

namespace {

// Builds the observer record handed to the ephemeris library from a longitude and a geographic
// latitude in radians. EarthObserver stores the latitude in both its geocentric and geographic
// forms, converting through the squared axis ratio, and HomeObserver feeds it the shared home
// location at height zero.
constexpr double kAxisRatioSquared = (1.0 - kEarthFlattening) * (1.0 - kEarthFlattening);

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

double GeocentricLatitude(double geographic) {
    if (!std::isfinite(geographic))
        return 0.0;
    // tan(geocentric) = (b/a)^2 tan(geographic); at a pole the tangent has no value.
    if (std::fabs(std::cos(geographic)) < 1e-15)
        return geographic;
    return std::atan(kAxisRatioSquared * std::tan(geographic));
}

// Inverts GeocentricLatitude by dividing by the same ratio, and treats poles and non-finite input
// alike.
double GeographicLatitude(double geocentric) {
    if (!std::isfinite(geocentric))
        return 0.0;
    if (std::fabs(std::cos(geocentric)) < 1e-15)
        return geocentric;
    return std::atan(std::tan(geocentric) / kAxisRatioSquared);
}

ObserverRecord EarthObserver(double longitude, double latitude, double heightAu) {
    ObserverRecord o;
    o.placeKind = 0;
    o.mode = 2;
    o.bodyKind = 0x706C6E74;  // 'plnt'
    o.bodyNumber = 3;
    o.r = Finite(heightAu);
    o.longitude = Finite(longitude);
    // The clamp also absorbs the tiny excess over a right angle that a stored home latitude may
    // have.
    const double geographic = std::clamp(Finite(latitude), -kHalfPi, kHalfPi);
    o.latitude = GeocentricLatitude(geographic);
    o.geodeticLatitude = geographic;
    return o;
}

ObserverRecord HomeObserver() { return EarthObserver(g_HomeLoc.m_Longitude, g_HomeLoc.m_Latitude, 0.0); }

}  // namespace Facetra
