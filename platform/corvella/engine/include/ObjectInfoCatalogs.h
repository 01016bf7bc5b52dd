// The catalogue databases that the engine hands out for commands 411 and 412 (a request
// {kind, number} is answered with the database of that kind).
//
// Each kind's database is loaded once, on its first request, from "catalogs:objinfo:":
// 'star' stars.qdb, 'gala' galaxies.qdb, 'clst' clusters.qdb, 'nebu' nebulae.qdb. A kind
// without a catalogue, or one whose file is missing or damaged (reported once on standard
// error), is answered with null.
#ifndef QVENGINE_OBJECTINFOCATALOGS_H
#define QVENGINE_OBJECTINFOCATALOGS_H

#include <cstdint>
#include <memory>

namespace Facetra {
class BaseDB;
}

namespace QvDoc {

// ObjectInfoCatalog: the database of kind, or null. It lives to the end of the program.
Facetra::BaseDB* ObjectInfoCatalog(std::uint32_t kind);
// SetObjectInfoCatalog: the database of kind from now on (null: none; tests).
void SetObjectInfoCatalog(std::uint32_t kind, std::shared_ptr<Facetra::BaseDB> db);

}  // namespace QvDoc

#endif  // QVENGINE_OBJECTINFOCATALOGS_H
