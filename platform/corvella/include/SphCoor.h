// SphCoor and SphViewCoor: the spherical payloads of commands (CmdDisp::TCmdData<T>).
//
// Both are plain 32-byte records: three doubles and the bytes after them.
//
// SphCoor is also declared by the ephemeris library (orbitane.h), which converts it between
// frames. The two declarations are the same, token for token; whichever header comes first
// declares it and defines QUORVANE_SPHCOOR_DEFINED, so that the other skips it. The layout
// checks at the end apply to whichever declaration the translation unit sees.
#ifndef CORVELLA_SPHCOOR_H
#define CORVELLA_SPHCOOR_H

#include <cstddef>
#include <cstdint>

#ifndef QUORVANE_SPHCOOR_DEFINED
#define QUORVANE_SPHCOOR_DEFINED
// SphCoor: a location in one of the observer frames (commands 91, and the location panel).
//   r, lon, lat  distance (AU in commands) and two angles (radians)
//   tag          set by the program (the location panel keeps its distance unit there)
//   frame        0 orbit frame, 1 body-equatorial frame, 2 surface, 3 heliocentric ecliptic of
//                date, 5 galactic
struct SphCoor {
    double r = 0.0;
    double lon = 0.0;
    double lat = 0.0;
    std::uint8_t tag = 0;
    std::uint8_t frame = 0;
};
#endif

#ifndef QUORVANE_SPHVIEWCOOR_DEFINED
#define QUORVANE_SPHVIEWCOOR_DEFINED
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
#endif

static_assert(sizeof(SphCoor) == 32 && offsetof(SphCoor, lon) == 8 && offsetof(SphCoor, lat) == 16 &&
                  offsetof(SphCoor, tag) == 24 && offsetof(SphCoor, frame) == 25,
              "SphCoor: three doubles, the tag byte and the frame byte, 32 bytes");
static_assert(sizeof(SphViewCoor) == 32 && offsetof(SphViewCoor, third) == 16 && offsetof(SphViewCoor, frame) == 24,
              "SphViewCoor: three doubles and the coordinate-system byte, 32 bytes");

#endif  // CORVELLA_SPHCOOR_H
