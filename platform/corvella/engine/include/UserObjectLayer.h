// The user's own asteroids, comets and spacecraft in the sky engine (layer 9).
//
// The records come from the five catalogues of the user-data folder
// ("Catalogs\UserObjects\*.ctl", read through the record library). They are read on first
// use and again on command 100 (the user-objects dialog sends it when it closes), so a
// change shows at the next picture. Each asteroid, comet and spacecraft is handed to the
// document's ephemeris object (SetAdditionalObject for asteroids and comets, the locate slot
// for spacecraft, which the library serves from there) and its apparent place and magnitude
// join the bodies of the picture, as a pick-list entry of kind 'uAST', 'uCMT' or 'uSCO' and
// the object's id; comets draw a short tail pointing away from the Sun.
//
// Elements of asteroids and comets refer to the ecliptic and equinox J2000 about the Sun;
// a spacecraft's to the frame of its selector code (0 ecliptic J2000, 1 the Earth's
// equator J2000, 2 its central body's equator) about its central body, or are two-line
// elements about the Earth.
#ifndef QVENGINE_USEROBJECTLAYER_H
#define QVENGINE_USEROBJECTLAYER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UserObjectFiles.h"
#include "orbitane.h"

namespace Facetra {
class BaseDB;
}

namespace QvDoc {

// The catalogues as the engine last read them (shared by every document).
class UserObjectSource {
public:
    static UserObjectSource& Instance();
    // Reload: reads the catalogues of the user-data folder (or of folder, when not empty).
    void Reload(const std::string& folder = {});
    // Get: the catalogues, read on first use.
    const UOCatalog::Catalogues& Get();
    // Generation: grows with every reload, so cached pictures know to recompute.
    unsigned Generation() const { return m_generation; }
    // Set: uses these catalogues (tests).
    void Set(const UOCatalog::Catalogues& c);

private:
    std::unique_ptr<UOCatalog::Catalogues> m_catalogues;
    unsigned m_generation = 1;
};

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

// DesignateUserObject: puts the user object id ('uAST', 'uCMT', 'uSCO', 'uSTR', 'uDSO' and its
// number) of the catalogues as last read into the ephemeris object's aim slot, so that the
// ephemeris can place it (a view pointed at it, a view that follows it). false when the
// catalogues hold no such object.
bool DesignateUserObject(COrbitane& orb, const SSO_ID& id);

// UserObjectDatabase: the database of a user kind ('uAST', 'uCMT', 'uSCO', 'uSTR', 'uDSO')
// over the catalogues as last read, for commands 411 and 412 (null for other kinds). A
// record's number is the object's id; name 0 is its name. Fields, by index: the record's
// fields in the order of their offsets (UserObjectRecords.h), field 0 the name and field 1
// the id; bytes no field names are not fields.
Facetra::BaseDB* UserObjectDatabase(std::uint32_t kind);

// DrawCometTail: a short tail from a comet's point (x, y) pointing away from the Sun
// (sunAngle: the screen angle from the comet towards the Sun), fading with distance.
void DrawCometTail(struct _cairo* cr, float x, float y, double sunAngle, std::uint32_t rgb);

}  // namespace QvDoc

#endif  // QVENGINE_USEROBJECTLAYER_H
