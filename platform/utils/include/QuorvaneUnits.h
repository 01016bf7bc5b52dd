// The program's units: the libraries' factors of angle and distance (mathvoro_units.h), which
// the platform, the sky engine and the program compute with too, and the few the program adds,
// each named with its units.
#ifndef QUORVANE_UNITS_H
#define QUORVANE_UNITS_H

#include "mathvoro_units.h"

inline constexpr double kAUPerParsec = 206264.80624709636;                // the arc seconds in a radian
inline constexpr double kKilometresPerLightYear = 9460730472580.8;

#endif
