// The user's asteroids, comets and spacecraft placed in the sky (layer 9 of the picture).
//
// Each asteroid, comet and spacecraft of the catalogues (UserObjectCatalogue.h) is handed to
// the document's ephemeris object (SetAdditionalObject for asteroids and comets, the locate
// slot for spacecraft, which the library serves from there) and its apparent place and
// magnitude join the bodies of the picture: every scene's ephemerides add them after the
// built-in bodies (SceneEphemeris::AddLayer, registered in UserObjectPlacement.cpp) and place
// them again when the catalogues are read anew. They enter the pick list with kind 'uAST',
// 'uCMT' or 'uSCO' and the object's id.
//
// Elements of asteroids and comets refer to the ecliptic and equinox J2000 about the Sun;
// a spacecraft's to the frame of its selector code (0 ecliptic J2000, 1 the Earth's
// equator J2000, 2 its central body's equator) about its central body, or are two-line
// elements about the Earth.
#ifndef QVENGINE_USEROBJECTPLACEMENT_H
#define QVENGINE_USEROBJECTPLACEMENT_H

#include <cstdint>
#include <vector>

#include "UserObjectFiles.h"
#include "orbitane.h"

namespace QvDoc {

// IsUserObjectKind: true for the kinds this layer places among the bodies ('uAST', 'uCMT',
// 'uSCO').
bool IsUserObjectKind(std::uint32_t kind);

// One user object placed for the ephemeris object's current instant and observer.
struct UserObjectPlace {
    SSO_ID id;             // kind 'uAST', 'uCMT', 'uSCO', number the object's id, its name
    double ra = 0, dec = 0;// apparent, true equator of date, radians
    double distance = 0;   // AU (light-time distance)
    float magnitude = 20;
};
// PlaceUserObjects: every asteroid, comet and spacecraft of the catalogues that the
// ephemeris object can place at its current instant (UpdateSys done by the caller).
std::vector<UserObjectPlace> PlaceUserObjects(COrbitane& orb, const UOCatalog::Catalogues& c);

}  // namespace QvDoc

#endif  // QVENGINE_USEROBJECTPLACEMENT_H
