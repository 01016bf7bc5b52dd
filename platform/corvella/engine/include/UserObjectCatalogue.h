// QvDoc::UserObjectSource: the user's own catalogues as the sky engine last read them.
//
// The records come from the five catalogues of the user-data folder
// ("Catalogs\UserObjects\*.ctl", read through the record library). They are read on first
// use and again on command 100 (the user-objects dialog sends it when it closes), so a
// change shows at the next picture. What the engine does with them lives beside this file:
// UserObjectPlacement.h puts the asteroids, comets and spacecraft into the sky (layer 9),
// UserObjectAim.h lets a view point at any user object, UserObjectDatabase.h serves the
// records to the object-information and catalogue commands; the painters draw a comet's
// tail (SkySurface.h).
#ifndef QVENGINE_USEROBJECTCATALOGUE_H
#define QVENGINE_USEROBJECTCATALOGUE_H

#include <memory>
#include <string>

#include "UserObjectFiles.h"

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

}  // namespace QvDoc

#endif  // QVENGINE_USEROBJECTCATALOGUE_H
