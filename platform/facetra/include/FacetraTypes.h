// Facetra value records carried in commands (CmdDisp::TCmdData<T>).
#ifndef FACETRA_TYPES_H
#define FACETRA_TYPES_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "FacetraApi.h"

struct HDC__;

namespace Facetra {

// Objects of the settings, camera and catalogue services that commands carry by pointer
// (commands 9, 99, 411 and 412); their classes come with those services.
class SettingsData;
class Camera;
class BaseDB;

// An instant as the time panel and the engine exchange it (command 80).
struct FACETRA_API Date {
    long day = 0;          // Julian day number
    double fraction = 0;   // fraction of the day
    int timeMode = 0;      // 0 local time, 1 universal time, 2 Julian date
    int spare = 0;
};

// A zone's own daylight-saving rule, as the tz database states it for a place: summer time
// begins on the week-th weekday of a month at a reading of the standard clock and ends on
// another at a reading of the summer clock. A zone without a rule of its own (own 0)
// follows the home location's rule.
struct FACETRA_API DaylightRule {
    std::uint8_t own = 0;           // 1: the rule below is the zone's
    std::uint8_t startMonth = 0;    // 0-11
    std::uint8_t startWeek = 0;     // 0-3, 4 the last
    std::uint8_t startWeekday = 0;  // 0-6, Sunday first
    std::uint8_t endMonth = 0, endWeek = 0, endWeekday = 0;
    std::uint8_t spare = 0;
    std::int16_t startMinute = 120;  // minutes after midnight on the standard clock
    std::int16_t endMinute = 120;    // minutes after midnight on the summer clock
    bool operator==(const DaylightRule&) const = default;
};

// Time zone of a window (command 166). The first four fields are the zone as every panel
// exchanges it; the rule after them travels with a zone that has one of its own.
struct FACETRA_API TimeZone {
    std::uint8_t localTimeAvailable = 0;
    float offsetHours = 0;        // zone offset, -12.0 to +12.0 hours
    std::uint8_t daylightSaving = 0;
    std::int16_t daylightShiftHours = 0;
    DaylightRule rule;
    bool operator==(const TimeZone&) const = default;
};
static_assert(offsetof(TimeZone, rule) == 12, "the rule follows the zone's twelve bytes");

// A time or view step (commands 69, 70, 74, 76-78, 155).
struct FACETRA_API Step {
    std::uint8_t unit = 0;  // time-step unit of the time panel; the view panel uses only the value
    double value = 0;
};

// The observer's place as the ephemeris library's OBSERVER lays it out (48 bytes). This
// library does not depend on the ephemeris library, so it keeps a record of the same fields
// in the same order; FULL_OBSERVER::GetObserver and SetObserver copy it to and from an
// OBSERVER.
//   placeKind   set by the program (0 with body 'plnt' 3: on the Earth's surface)
//   mode        0 orbit frame, 1 body-equatorial frame, 2 point on the surface, 3 heliocentric
//   bodyKind, bodyNumber  the carrying body (four-character kind code, body number)
//   r, longitude, latitude, geodeticLatitude  the spherical position (AU, radians)
struct FACETRA_API ObserverRecord {
    std::uint8_t placeKind = 0;
    std::int8_t mode = 2;
    std::uint32_t bodyKind = 0x706C6E74;  // 'plnt'
    std::int32_t bodyNumber = 3;
    double r = 0.0;
    double longitude = 0.0;
    double latitude = 0.0;
    double geodeticLatitude = 0.0;
};
static_assert(sizeof(ObserverRecord) == 48, "the observer's place is 48 bytes");

// The observer as the engine reports it (command 600): it begins with the observer's place.
struct FACETRA_API FULL_OBSERVER {
    ObserverRecord observer;

    // The place as a record of the caller's observer type, which must have the layout of
    // ObserverRecord (the ephemeris library's OBSERVER has).
    template <typename Observer>
    Observer GetObserver() const {
        static_assert(sizeof(Observer) == sizeof(ObserverRecord) && std::is_trivially_copyable_v<Observer>,
                      "the observer type must have the layout of ObserverRecord");
        Observer out;
        std::memcpy(static_cast<void*>(&out), &observer, sizeof out);
        return out;
    }
    template <typename Observer>
    void SetObserver(const Observer& place) {
        static_assert(sizeof(Observer) == sizeof(ObserverRecord) && std::is_trivially_copyable_v<Observer>,
                      "the observer type must have the layout of ObserverRecord");
        std::memcpy(&observer, static_cast<const void*>(&place), sizeof observer);
    }
};

// What the printing view asks the engine for a printed chart (command 9, sent with type 52):
// eleven values, in this order.
struct FACETRA_API CameraRecalcStruct {
    Camera** camera = nullptr;           // where the engine stores the active window's camera
    SettingsData** settings = nullptr;   // where it stores that window's view settings
    std::uint32_t* printContext = nullptr;  // a word of the caller, 0 before sending
    long reserved4 = 0;                  // 0
    long reserved5 = 0;                  // 0
    long chartWidth = 0;                 // chart box's inner width, page units
    long chartHeight = 0;                // its height
    long reserved8 = -1;                 // -1
    HDC__* printerDC = nullptr;          // the printer device context, null when there is none
    long chartWidthFifth = 0;            // chartWidth / 5 (integer division)
    long chartHeightFifth = 0;           // chartHeight / 5
};

// The movie recorder's capture record, shared with the engine by address (command 801).
struct FACETRA_API _MovieRecInitStruct {
    std::uint16_t left = 0;       // capture area in client coordinates of the sky window,
    std::uint16_t top = 0;        // written by the recorder
    std::uint16_t right = 0;
    std::uint16_t bottom = 0;
    std::uint32_t pixelFormat = 0;  // written by the engine
    std::uint32_t engineWord = 0;   // not touched by the recorder
    void* frameBits = nullptr;      // pixels of the captured area, written by the engine
    std::uint32_t spare = 0;        // 0 at construction
};

}  // namespace Facetra

#endif  // FACETRA_TYPES_H
