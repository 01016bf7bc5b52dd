// Identity and distance units of the user's own objects.
//
// GetUniqueID: the id of a user object, derived from its name alone. Catalogue files, the
// user-objects list file and the sky engine's pick list all keep this value, so it is fixed
// for good: the 32-bit FNV-1a hash of the name's bytes up to its NUL (offset basis
// 2166136261, prime 16777619), read as a signed value; 0 and -1 (values that callers read
// as "no object") are given as 1. Equal names give equal ids; different names may collide.
//
// ConvertUnitToAU / ConvertUnitFromAU: a distance between astronomical units and the unit
// of a code: 1 kilometres, 2 thousands of kilometres, 3 millions of kilometres, 4 AU. An
// unknown code leaves the value as it is. 1 AU = kKilometresPerAU (QuorvaneUnits.h).
#ifndef FACETRA_USEROBJECTIDS_H
#define FACETRA_USEROBJECTIDS_H

#include "FacetraApi.h"
#include "QuorvaneUnits.h"

namespace Facetra {

FACETRA_API long GetUniqueID(const char* name);

FACETRA_API double ConvertUnitToAU(double value, char unit);
FACETRA_API double ConvertUnitFromAU(double value, char unit);

}  // namespace Facetra

#endif  // FACETRA_USEROBJECTIDS_H
