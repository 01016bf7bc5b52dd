// Compiled into the layout test program: the command payloads' header before the ephemeris
// library's, the other order of the two headers that bring in SphCoor (the test itself has
// the library's first).
#include "SphCoor.h"
#include "orbitane.h"

static_assert(sizeof(SphCoor) == 32, "one SphCoor, whichever header comes first");
