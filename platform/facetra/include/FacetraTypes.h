// Facetra value records carried in commands (CmdDisp::TCmdData<T>).
#ifndef FACETRA_TYPES_H
#define FACETRA_TYPES_H

#include <cstdint>

#include "FacetraApi.h"

namespace Facetra {

// An instant as the time panel and the engine exchange it (command 80).
struct FACETRA_API Date {
    long day = 0;          // Julian day number
    double fraction = 0;   // fraction of the day
    int timeMode = 0;      // 0 local time, 1 universal time, 2 Julian date
    int spare = 0;
};

// Time zone of a window (command 166).
struct FACETRA_API TimeZone {
    std::uint8_t localTimeAvailable = 0;
    float offsetHours = 0;        // zone offset, -12.0 to +12.0 hours
    std::uint8_t daylightSaving = 0;
    std::int16_t daylightShiftHours = 0;
};

// A time or view step (commands 69, 70, 74, 76-78, 155).
struct FACETRA_API Step {
    std::uint8_t unit = 0;  // time-step unit of the time panel; the view panel uses only the value
    double value = 0;
};

}  // namespace Facetra

#endif  // FACETRA_TYPES_H
