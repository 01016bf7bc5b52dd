// SphCoor: a location in spherical coordinates in one of the observer frames.
//
// One record for both its users: the ephemeris library converts it between frames, and the
// program's commands carry it as a payload. A plain 32-byte record: three doubles, then the
// tag byte and the frame byte.
#ifndef MATHVORO_SPHCOOR_H
#define MATHVORO_SPHCOOR_H

#include <cstddef>
#include <cstdint>

// SphCoor: a location in one of the observer frames (commands 91, and the location panel).
//   r, lon, lat  distance (AU) and two angles (radians)
//   tag          set by the program (the location panel keeps its distance unit there);
//                the ephemeris library does not read it
//   frame        0 orbit frame, 1 body-equatorial frame, 2 surface, 3 heliocentric ecliptic of
//                date, 5 galactic
struct SphCoor {
  double r = 0.0;
  double lon = 0.0;
  double lat = 0.0;
  std::uint8_t tag = 0;
  std::uint8_t frame = 0;
};

static_assert(sizeof(SphCoor) == 32 && offsetof(SphCoor, lon) == 8 && offsetof(SphCoor, lat) == 16 &&
                  offsetof(SphCoor, tag) == 24 && offsetof(SphCoor, frame) == 25,
              "SphCoor: three doubles, the tag byte and the frame byte, 32 bytes");

#endif  // MATHVORO_SPHCOOR_H
