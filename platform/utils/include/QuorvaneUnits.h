// The program's units: the libraries' factors of angle, time and distance (mathvoro_units.h),
// which the platform, the sky engine and the program compute with too, and the few the program
// adds, each named with its units.
#ifndef QUORVANE_UNITS_H
#define QUORVANE_UNITS_H

#include "mathvoro_units.h"

inline constexpr double kAUPerParsec = 206264.80624709636;                // the arc seconds in a radian
inline constexpr double kKilometresPerLightYear = 9460730472580.8;

// The day counted in whole units, for clocks, zone rules and workspace fields kept in integers.
inline constexpr int kMinutesPerDayWhole = static_cast<int>(kMinutesPerDay);
inline constexpr long long kSecondsPerDayWhole = static_cast<long long>(kSecondsPerDay);
inline constexpr long long kMillisecondsPerDay = 1000 * kSecondsPerDayWhole;

// Half a turn cut after 13 decimals (9.3e-14 short of π), beside 2π and π/2 cut alike
// (kTwoPiTruncated, kHalfPiTruncated): the view and location panels and the keys of the sky
// window have always set a direction of south and a turn of 180° to this value, and the
// workspaces and positions they save hold its bits.
inline constexpr double kPiTruncated = 3.1415926535897;

#endif
