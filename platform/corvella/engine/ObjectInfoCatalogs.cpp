// The catalogue databases of commands 411 and 412, loaded on first use.
#include "ObjectInfoCatalogs.h"

#include <cstdio>
#include <map>
#include <string>

#include "CatalogDB.h"
#include "QuorvanePath.h"

namespace QvDoc {

namespace {

// One entry per kind. "tried" is set by the first lookup or by an explicit assignment, so a failed
// load is remembered as a null db and not repeated.
struct Entry {
    bool tried = false;
    std::shared_ptr<Facetra::BaseDB> db;
};

std::map<std::uint32_t, Entry>& Catalogs() {
    static std::map<std::uint32_t, Entry> catalogs;
    return catalogs;
}

// Packs four characters with the first in the highest byte: Code("star") is 0x73746172. The
// uint8_t casts stop a negative char from spreading its sign bits over the other bytes.
constexpr std::uint32_t Code(const char (&s)[5]) {
    return (std::uint32_t(std::uint8_t(s[0])) << 24) | (std::uint32_t(std::uint8_t(s[1])) << 16) |
           (std::uint32_t(std::uint8_t(s[2])) << 8) | std::uint32_t(std::uint8_t(s[3]));
}

const char* FileOf(std::uint32_t kind) {
    switch (kind) {
    case Code("star"): return "catalogs:objinfo:stars.qdb";
    case Code("gala"): return "catalogs:objinfo:galaxies.qdb";
    case Code("clst"): return "catalogs:objinfo:clusters.qdb";
    case Code("nebu"): return "catalogs:objinfo:nebulae.qdb";
    default: return nullptr;
    }
}

}  // namespace

Facetra::BaseDB* ObjectInfoCatalog(std::uint32_t kind) {
    Entry& e = Catalogs()[kind];
    if (!e.tried) {
        e.tried = true;
        if (const char* dataPath = FileOf(kind)) {
            auto db = std::make_shared<Dabrisk::CatalogDB>();
            const char* path = QuorvanePath::GetPath(dataPath);
            if (path != nullptr && db->Load(path))
                e.db = db;
            else
                std::fprintf(stderr, "Sky engine: the catalogue %s cannot be read (%s)\n", dataPath,
                             path == nullptr ? "no such file" : db->Error().c_str());
        }
    }
    // The map keeps ownership and the caller only borrows the pointer. It is null for an unknown
    // kind or a failed load.
    return e.db.get();
}

// Also sets "tried", so a later lookup returns this db, even a null one, and does not load the
// file.
void SetObjectInfoCatalog(std::uint32_t kind, std::shared_ptr<Facetra::BaseDB> db) {
    Entry& e = Catalogs()[kind];
    e.tried = true;
    e.db = std::move(db);
}

}  // namespace QvDoc
