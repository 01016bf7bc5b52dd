// Facetra camera texts: what a printed chart says about its instant, observer and view,
// written from a Facetra::Camera into caller buffers of kCameraTextSize bytes. A text that
// does not apply (no place name, an observer on a surface has no distance, no roll) is
// empty. The formats are texts 1753-1769 of the shared string table; a damaged format is
// replaced by the built-in one.
#ifndef FACETRA_CAMERATEXTS_H
#define FACETRA_CAMERATEXTS_H

#include <cstddef>

#include "Camera.h"
#include "FacetraApi.h"

namespace Facetra {

inline constexpr std::size_t kCameraTextSize = 256;

// The calendar date of a Julian day number: Gregorian from 15 October 1582 on, Julian
// before; year 0 is 1 BC. weekday 0 is Sunday.
FACETRA_API void CalendarDate(long julianDay, int& year, int& month, int& day, int& weekday);

// first: the date ("12 December 2026"); second: the weekday ("Saturday"). In local time
// when the camera's time mode is 0 and its zone has local time.
FACETRA_API void GetDateString(const Camera* camera, char* first, char* second);
// first: the time of day ("21:00:00 UT", "22:00:00 local time (UT+1.0 h)", or the Julian
// date in time mode 2); second: the Julian date.
FACETRA_API void GetTimeString(const Camera* camera, char* first, char* second);
// The place name.
FACETRA_API void GetLocationString(const Camera* camera, char* out);
// Where the observer is: on the surface of the centre body, or in space near it.
FACETRA_API void GetPositionPointString(const Camera* camera, char* out);
// Latitude and longitude on the centre body (surface observers only).
FACETRA_API void GetPositionCoordString(const Camera* camera, char* out);
// Distance from the centre body's centre (observers in space only).
FACETRA_API void GetDistanceString(const Camera* camera, char* out);
// The target the view is centred on.
FACETRA_API void GetCenterOnString(const Camera* camera, char* out);
// The view direction in the direction frame (azimuth and altitude, RA and Dec, or
// longitude and latitude).
FACETRA_API void GetDirectionString(const Camera* camera, char* out);
// The roll of the view ("Slope 15°00'"); empty when there is none.
FACETRA_API void GetSlopeString(const Camera* camera, char* out);
// Zoom and the field across the diagonal.
FACETRA_API void GetZoomString(const Camera* camera, char* out);

}  // namespace Facetra

#endif  // FACETRA_CAMERATEXTS_H
