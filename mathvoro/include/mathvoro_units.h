// Mathvoro units: the factors of angle and distance that Mathvoro, Ephemix, Orbitane and
// Almavent compute with, each named with its units. One degree is 0.01745329251994278 rad
// (slightly short of π/180) and the factors in degrees and arc seconds follow from it; the
// astronomical unit is 149597870.66 km.
#ifndef MATHVORO_UNITS_H
#define MATHVORO_UNITS_H

inline constexpr double kRadiansPerDegree = 0.01745329251994278;
inline constexpr double kDegreesPerRadian = 57.29577951308402;            // 1 / kRadiansPerDegree
inline constexpr double kRadiansPerArcsecond = 4.848136811095216e-6;      // kRadiansPerDegree / 3600
inline constexpr double kRadiansPerMilliarcsecond = 4.848136811095216e-9;
// π / 648000 and π / 180 to the last bit: the nutation and precession series take their arc
// seconds into radians with the first; the galactic pole's published angles and two-line
// elements (read as the published SGP4 reader reads them) their degrees with the second.
inline constexpr double kExactRadiansPerArcsecond = 4.84813681109536e-6;
inline constexpr double kExactRadiansPerDegree = 0.017453292519943295;

inline constexpr double kKilometresPerAU = 149597870.66;
inline constexpr double kAUPerKilometre = 6.6845871240557935e-9;          // 1 / kKilometresPerAU

#endif
