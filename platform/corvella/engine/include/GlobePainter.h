// QvDoc::GlobePainter: the globe view of the location panel: an orthographic globe of the
// body that carries the observer, centred on the observer's place, north up, with a
// graticule every 30°, the day and night sides parted by the terminator (the Sun's direction
// in the body's own frame, from the ephemeris library) and a red mark at the observer.
#ifndef QVENGINE_GLOBEPAINTER_H
#define QVENGINE_GLOBEPAINTER_H

#include <cstdint>

#include "orbitane.h"

namespace QvDoc {

struct GlobeInput {
    long ttDay = 2451545;       // TT instant
    double ttFraction = 0.0;
    SSO_ID body{SSO_Kind("plnt"), 3};
    double longitude = 0, latitude = 0;  // the observer's place on the body (east, radians)
    bool onSurface = true;               // false: no mark (the observer is off the body)
};

class GlobePainter {
public:
    // Paint: the globe into 32-bit pixels (0x00RRGGBB, rows of strideBytes, top row first).
    // False when the body or its frame is unknown at that instant (the area is left black).
    static bool Paint(const GlobeInput& in, COrbitane& orbitane, std::uint32_t* bits, int width, int height,
                      int strideBytes);
    // SunInBodyFrame: the unit direction of the Sun in the body-fixed frame.
    static bool SunInBodyFrame(const GlobeInput& in, COrbitane& orbitane, double* sun);
};

}  // namespace QvDoc

#endif  // QVENGINE_GLOBEPAINTER_H
