// Facetra::ConvertDBRecord: makes a catalogue object known to an ephemeris object.
//
// The record is read by the kind of the object: a star-like catalogue object ('star',
// 'gala', 'clst', 'nebu', 'dsnv') becomes the ephemeris' star-like record (place,
// proper motion, parallax, radial velocity, magnitude), an asteroid or comet record of the
// catalogue is the ephemeris' own record, a user object's catalogue record (136, 144, 314
// or 100 bytes, as the user-object library reads it) becomes the ephemeris' record of its
// kind: 'uAST', 'uCMT', 'uSCO' their elements, 'uSTR' and 'uDSO' a star-like place. A
// star-system record (no database: the 29-byte record of a star-system list) gives a
// star-like record too:
//   0 u32 star number (bits 14-15: membership), 4 f64 RA, 12 f64 Dec (J2000, radians),
//   20 f32 parallax (mas), 24 f32 V magnitude, 28 u8 spectral class code.
// flag 0 designates the shown object (SetAimObject), 1 the observer's body
// (SetLocateObject). Returned: 1 when the object was handed over, 0 otherwise (no
// ephemeris, no record, a kind without a conversion).
#ifndef QUORVANE_OBJINFO_CONVERTDBRECORD_H
#define QUORVANE_OBJINFO_CONVERTDBRECORD_H

#include <cstdint>

#include "orbitane.h"

namespace Facetra {

class BaseDB;

long ConvertDBRecord(SSO_ID id, BaseDB* db, unsigned char* record, COrbitane* orbitane, short flag);

// The magnitude a deep-sky object gets when its catalogue has none: above the 25 past which
// the pages show dashes.
constexpr float kNoMagnitude = 99.0f;

// DeepSkyMagnitudeField: the catalogue field of a deep-sky object's visual magnitude, by its
// kind and the catalogue byte of its number (bits 24-31); -1 for a catalogue without one.
int DeepSkyMagnitudeField(std::uint32_t kind, std::int32_t number);

}  // namespace Facetra

#endif  // QUORVANE_OBJINFO_CONVERTDBRECORD_H
