// The user's own catalogues as the sky engine last read them (see UserObjectCatalogue.h).
#include "UserObjectCatalogue.h"

#include <cstdio>

#include "QuorvanePath.h"

namespace QvDoc {

// Keeps one set of the user's catalogues for the whole program, with a generation count that rises
// whenever the set is replaced. Get reads the files through Reload on first use, while Set puts in
// a copy of a ready-made set. A reference from Get lasts until the next Reload or Set.
UserObjectSource& UserObjectSource::Instance() {
    static UserObjectSource source;
    return source;
}

void UserObjectSource::Reload(const std::string& folder) {
    auto c = std::make_unique<UOCatalog::Catalogues>();
    const std::string dir = folder.empty() ? QuorvanePath::ms_WorkDir : folder;
    if (!dir.empty()) {
        UOCatalog::LoadReport reports[UOCatalog::kKindCount];
        UOCatalog::ReadAll(dir, *c, reports);
        for (int k = 0; k < UOCatalog::kKindCount; ++k)
            if (reports[k].damaged)
                std::fprintf(stderr, "Sky engine: user objects: %s: %s\n", UOCatalog::kCatalogueFile[k],
                             reports[k].reason.c_str());
    }
    // The new set is swapped in even when no folder is known, so Get can dereference it.
    m_catalogues = std::move(c);
    ++m_generation;
}

const UOCatalog::Catalogues& UserObjectSource::Get() {
    if (!m_catalogues) Reload();
    return *m_catalogues;
}

void UserObjectSource::Set(const UOCatalog::Catalogues& c) {
    m_catalogues = std::make_unique<UOCatalog::Catalogues>(c);
    ++m_generation;
}

}  // namespace QvDoc
