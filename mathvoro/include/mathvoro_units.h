// Mathvoro units: the factors of angle, time and distance that Mathvoro, Ephemix, Orbitane and
// Almavent compute with, each named with its units. One degree is 0.01745329251994278 rad
// (slightly short of π/180) and the factors in degrees and arc seconds follow from it; the
// astronomical unit is 149597870.66 km; the turn is 2π to the last bit, and a day has 86400
// seconds and 1440 minutes.
#ifndef MATHVORO_UNITS_H
#define MATHVORO_UNITS_H

#include <numbers>

// The turn and its parts, radians.
inline constexpr double kPi = std::numbers::pi;            // half a turn
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;   // one turn
inline constexpr double kHalfPi = 0.5 * std::numbers::pi;  // a quarter of a turn

// 2π and π/2 cut after 13 decimals, short of the true values by 8.6e-14 and 9.7e-14. The
// libraries' answers have always been formed with them: sidereal time, the rotation models,
// the Moon's series, the two-line-element model and Orbitane's angles and rates reduce or form
// their angles with the first, and the Moon's distance series turns its cosines into sines with
// the second. The reference tables beside their tests hold those answers (sidereal time in
// [0, kTwoPiTruncated), a rotation angle as its remainder over it), and the true values move
// them: over the Moon's 1336 turns a century its longitude by 1e-10 rad, a rotation angle by
// up to 1e-8 rad, a two-line-element orbit after a year by 0.2 m.
inline constexpr double kTwoPiTruncated = 6.2831853071795;
inline constexpr double kHalfPiTruncated = 1.5707963267948;

inline constexpr double kRadiansPerDegree = 0.01745329251994278;
inline constexpr double kDegreesPerRadian = 57.29577951308402;            // 1 / kRadiansPerDegree
inline constexpr double kRadiansPerArcsecond = 4.848136811095216e-6;      // kRadiansPerDegree / 3600
inline constexpr double kRadiansPerMilliarcsecond = 4.848136811095216e-9;
// π / 648000 and π / 180 to the last bit: the nutation and precession series take their arc
// seconds into radians with the first; the galactic pole's published angles and two-line
// elements (read as the published SGP4 reader reads them) their degrees with the second.
inline constexpr double kExactRadiansPerArcsecond = 4.84813681109536e-6;
inline constexpr double kExactRadiansPerDegree = 0.017453292519943295;

// The day.
inline constexpr double kSecondsPerDay = 86400.0;
inline constexpr double kMinutesPerDay = 1440.0;
inline constexpr double kDaysPerSecond = 1.0 / kSecondsPerDay;  // 1.1574074074074073e-05

inline constexpr double kKilometresPerAU = 149597870.66;
inline constexpr double kAUPerKilometre = 6.6845871240557935e-9;          // 1 / kKilometresPerAU

#endif
