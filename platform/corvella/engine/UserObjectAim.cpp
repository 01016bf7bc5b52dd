// The aim slot for the user's own objects (see UserObjectAim.h).
#include "UserObjectAim.h"

#include "UserObjectCatalogue.h"
#include "UserObjectEphemeris.h"

namespace QvDoc {

// Points the engine at one of the user's objects, found by kind and number in the shared
// catalogues. The kind picks one of five maps, and a record found there goes to
// UOCatalog::Designate. An unknown kind or a missing number returns false and leaves orb
// untouched.
bool DesignateUserObject(COrbitane& orb, const SSO_ID& id) {
    const UOCatalog::Catalogues& c = UserObjectSource::Instance().Get();
    bool found = false;
    auto designate = [&](const auto& map) {
        auto it = map.find(id.number);
        if (it == map.end()) return;
        UOCatalog::Designate(orb, id, it->second, false);
        found = true;
    };
    if (id.kind == UOCatalog::kEngineCode[UOCatalog::kAsteroid]) designate(c.asteroids);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kComet]) designate(c.comets);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kCraft]) designate(c.crafts);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kStar]) designate(c.stars);
    else if (id.kind == UOCatalog::kEngineCode[UOCatalog::kDeepSky]) designate(c.deepSky);
    return found;
}

}  // namespace QvDoc
