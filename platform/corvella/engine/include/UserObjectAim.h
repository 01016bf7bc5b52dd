// The aim slot of the ephemeris object for the user's own objects: a view pointed at a user
// object, or following it, has the ephemeris place it there.
#ifndef QVENGINE_USEROBJECTAIM_H
#define QVENGINE_USEROBJECTAIM_H

#include "orbitane.h"

namespace QvDoc {

// DesignateUserObject: puts the user object id ('uAST', 'uCMT', 'uSCO', 'uSTR', 'uDSO' and its
// number) of the catalogues as last read into the ephemeris object's aim slot, so that the
// ephemeris can place it (a view pointed at it, a view that follows it). false when the
// catalogues hold no such object.
bool DesignateUserObject(COrbitane& orb, const SSO_ID& id);

}  // namespace QvDoc

#endif  // QVENGINE_USEROBJECTAIM_H
