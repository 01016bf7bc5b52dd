// SphCoor and SphViewCoor: the spherical payloads of commands (CmdDisp::TCmdData<T>).
//
// Both are plain 32-byte records: three doubles and the bytes after them.
//
// SphCoor is the record of mathvoro_sphcoor.h, the one the ephemeris library also converts
// between frames; it is declared there once, with its layout checks.
#ifndef CORVELLA_SPHCOOR_H
#define CORVELLA_SPHCOOR_H

#include <cstddef>
#include <cstdint>

#include "mathvoro_sphcoor.h"

// SphViewCoor: a view direction (commands 50, 154 and 167).
//   lon, lat  the first and second angle of the direction (radians)
//   third     a third value: 0, or -9999.0 from the view panel
//   frame     the coordinate-system byte: the view panel's coordinate frame code (0 when
//             none), 1 in the compass command 50
struct SphViewCoor {
    double lon = 0.0;
    double lat = 0.0;
    double third = 0.0;
    std::uint8_t frame = 0;
};

static_assert(sizeof(SphViewCoor) == 32 && offsetof(SphViewCoor, third) == 16 && offsetof(SphViewCoor, frame) == 24,
              "SphViewCoor: three doubles and the coordinate-system byte, 32 bytes");

#endif  // CORVELLA_SPHCOOR_H
