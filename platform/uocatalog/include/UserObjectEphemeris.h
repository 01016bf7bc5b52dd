// The user's own objects as the ephemeris library takes them.
//
// A catalogue record (UserObjectRecords.h) becomes the record that COrbitane's designated
// slots hold (SetAimObject, SetLocateObject, SetAdditionalObject): asteroids and comets
// their elements about the Sun, spacecraft their elements about the central body or their
// two-line elements, stars and deep-sky objects a star-like place. The sky engine places
// the user objects with these records, and the object information dialog computes the
// object it shows with them.
#ifndef USEROBJECTS_USEROBJECTEPHEMERIS_H
#define USEROBJECTS_USEROBJECTEPHEMERIS_H

#include <cstdint>

#include "UserObjectRecords.h"
#include "orbitane.h"

namespace UOCatalog {

// Elements of asteroids and comets refer to the ecliptic and equinox J2000 about the Sun
// (sunGM: the Sun's GM, AU³/day²); a spacecraft's to the frame of its selector code (0
// ecliptic J2000, 1 the Earth's equator J2000, 2 its central body's equator) about its
// central body (centralGM), or are two-line elements about the Earth.
SSO_UserAsteroid ToEphemeris(const AsteroidRecord& r, double sunGM);
SSO_UserComet ToEphemeris(const CometRecord& r, double sunGM);
SSO_UserSpacecraft ToEphemeris(const CraftRecord& r, double centralGM);
// The planet number (1-9, 10 the Sun) a spacecraft moves about.
std::int32_t CentralBodyOf(const CraftRecord& r);

// Stars and deep-sky objects: the place on the equator of J2000 (a place typed for B1950,
// selector state 1, is precessed to J2000), the magnitude; a star's proper motion (the
// record's right-ascension motion is μα·cos δ, radians per year) and radial velocity. No
// parallax: the distance is unknown.
SSO_StarLike ToEphemeris(const StarRecord& r);
SSO_StarLike ToEphemeris(const DeepSkyRecord& r);

// Designate: hands a record to the ephemeris object as the object id (kind and number the
// record's): the aim slot, or the locate slot with locate (the observer's body). Asteroids and
// comets use the Sun's GM, spacecraft their central body's, as orb gives them.
void Designate(COrbitane& orb, const SSO_ID& id, const AsteroidRecord& r, bool locate);
void Designate(COrbitane& orb, const SSO_ID& id, const CometRecord& r, bool locate);
void Designate(COrbitane& orb, const SSO_ID& id, const CraftRecord& r, bool locate);
void Designate(COrbitane& orb, const SSO_ID& id, const StarRecord& r, bool locate);
void Designate(COrbitane& orb, const SSO_ID& id, const DeepSkyRecord& r, bool locate);

}  // namespace UOCatalog

#endif  // USEROBJECTS_USEROBJECTEPHEMERIS_H
