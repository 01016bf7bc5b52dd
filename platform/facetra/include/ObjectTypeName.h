// Facetra::GetObjectTypeName: the name of an object's type, for menus and printed headers.
#ifndef FACETRA_OBJECTTYPENAME_H
#define FACETRA_OBJECTTYPENAME_H

#include "FacetraApi.h"

namespace Facetra {

// GetObjectTypeName: the English name of the type of an object.
// Given:    kind    four-character kind code ('plnt', 'moon', 'astr', ...; the first letter
//                   in the most significant byte)
//           number  the object's number within its kind ('plnt' 10 is the Sun)
// Returned: a static text ("Planet", "Satellite", "Asteroid", ...); the empty text for a
//           kind without a name. Never null.
FACETRA_API const char* GetObjectTypeName(long kind, long number);

}  // namespace Facetra

#endif  // FACETRA_OBJECTTYPENAME_H
