// Facetra::Camera: what a sky window shows, as one record: the instant, the zone, the
// observer, the target, the frames, the view direction, the field and zoom, and the
// limiting magnitude. The engine fills it for a printed chart (command 9); the chart page
// reads it for its captions and legend.
//
// Plain data: copied by value. Angles in radians, distances in AU.
#ifndef FACETRA_CAMERA_H
#define FACETRA_CAMERA_H

#include <cstdint>

#include "FacetraApi.h"
#include "FacetraTypes.h"

namespace Facetra {

// An object named in a camera: four-character kind, number and name ({'plnt', 3, "Earth"});
// kind 0xFFFFFFFF and number -1 when there is none.
struct FACETRA_API CameraObject {
    std::uint32_t kind = 0xFFFFFFFFu;
    std::int32_t number = -1;
    char name[64] = {};
};

class FACETRA_API Camera {
public:
    Date instant;             // UT instant and the time mode it is shown in
    TimeZone zone;
    ObserverRecord observer;  // the observer as the ephemeris library places it
    std::int32_t locationMode = 0;  // 0-9 (location panel), and its sub-mode
    std::int32_t locationSubMode = 0;
    CameraObject centre;      // the body that carries the observer
    CameraObject target;      // the target of the view
    char placeName[256] = {};
    std::uint8_t directionFrame = 1;   // frame codes of the view (0-7)
    std::uint8_t coordinateFrame = 1;
    std::uint8_t basePlane = 0;
    std::uint8_t viewMode = 0;         // not 0: the view follows the target
    double directionLon = 0.0;         // view direction in the direction frame (azimuth from
    double directionLat = 0.0;         // north through east in the horizon frame)
    double roll = 0.0;
    double field = 0.0;                // angle across the window's diagonal
    double zoom = 1.0;
    std::uint8_t limitingMagnitude = 80;  // 10 (m + 2): the faintest magnitude drawn

    // LimitingMagnitude: the byte as a magnitude (80 → 6.0).
    double LimitingMagnitude() const { return limitingMagnitude * 0.1 - 2.0; }
};

}  // namespace Facetra

#endif  // FACETRA_CAMERA_H
