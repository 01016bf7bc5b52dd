// Facetra::HomeLocation and g_HomeLoc: the user's home, where observers stand at start and
// whose time zone the clocks show.
//
// The home location lives in the registry, under HKEY_CURRENT_USER in the key
// "SOFTWARE\Kelto Multimedia\Quorvane 4\HomeLocation", one text value per field (numbers in decimal,
// angles in radians with 17 significant digits). GetRegData reads it (false while none is
// stored: the first run); SetRegData stores it. Until something is stored, the fields hold
// the default home: the Royal Observatory at Greenwich, zone 0, daylight saving by the
// European rule (last Sunday of March to last Sunday of October). Values added in later
// versions (the clocks' formats, the hours of the changes) may be missing: a stored home
// without them, or with one of them damaged, takes that value's default.
#ifndef FACETRA_HOMELOCATION_H
#define FACETRA_HOMELOCATION_H

#include <cstdint>

#include "FacetraApi.h"

namespace Facetra {

class FACETRA_API HomeLocation {
public:
    HomeLocation();

    // GetRegData: reads the stored home location into the fields. Returned: true when one
    // is stored and every field read back; false (fields unchanged) otherwise.
    bool GetRegData();
    // SetRegData: stores the fields. Returned: false when the registry cannot be written.
    bool SetRegData() const;
    // ProcessTimeZone: with "use system zone" set, takes the zone offset (standard time,
    // hours east) and whether daylight saving applies from the computer's time zone.
    void ProcessTimeZone();
    // ConvertToString: fills m_Texts from the longitude and latitude: degrees, minutes,
    // seconds and the side letter (E/W, then N/S).
    void ConvertToString();
    // Resets every field to the default home.
    void SetDefault();

    double m_Longitude;      // radians, east positive, 0 .. 2 pi
    double m_Latitude;       // radians, north positive
    std::uint8_t m_UseSystemZone;
    long m_ZoneIndex;        // index in the zone list (52 entries)
    float m_ZoneOffset;      // hours east of Greenwich, -12 .. +12
    std::uint8_t m_DaylightSaving;
    long m_RuleYear;         // negative for years BC
    long m_RuleFormat;       // 0 weekday rule, 1 calendar date
    long m_StartMonth, m_StartWeek, m_StartWeekday;  // 0..11, 0..4 (4 last), 0..6 (Sunday first)
    long m_EndMonth, m_EndWeek, m_EndWeekday;
    std::uint8_t m_StartDay, m_EndDay;  // day of month, calendar-date rule
    // The clock readings of the changes, in minutes after midnight (0 .. 1439): summer time
    // begins at m_StartMinute on the standard clock and ends at m_EndMinute on the summer
    // clock. 120 and 120 (2:00 both ways, the US rule) for a home stored without them.
    long m_StartMinute, m_EndMinute;
    long m_StartChoice, m_EndChoice;
    char m_Texts[8][100];    // longitude: deg, min, sec, E/W; latitude: deg, min, sec, N/S
    std::uint8_t m_AtHome;   // the observer stands at home
    std::uint16_t m_Marker;  // 55536 after the home panel's OK
    std::uint8_t m_InUse;    // a panel is using the home location
    std::uint8_t m_Clock12;  // the clocks show 12 hours with a.m./p.m. (0: 24 hours)
    long m_DateOrder;        // 0 month-day-year, 1 day-month-year, 2 year-month-day
};

}  // namespace Facetra

// The program's home location.
FACETRA_API extern Facetra::HomeLocation g_HomeLoc;

#endif  // FACETRA_HOMELOCATION_H
