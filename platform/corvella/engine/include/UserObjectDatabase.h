// The user's own catalogues as databases, for the commands that ask the engine for the
// database of a kind of object (411 and 412: object information, catalogue lists).
#ifndef QVENGINE_USEROBJECTDATABASE_H
#define QVENGINE_USEROBJECTDATABASE_H

#include <cstdint>

namespace Facetra {
class BaseDB;
}

namespace QvDoc {

// UserObjectDatabase: the database of a user kind ('uAST', 'uCMT', 'uSCO', 'uSTR', 'uDSO')
// over the catalogues as last read, for commands 411 and 412 (null for other kinds). A
// record's number is the object's id; name 0 is its name. Fields, by index: the record's
// fields in the order of their offsets (UserObjectRecords.h), field 0 the name and field 1
// the id; bytes no field names are not fields.
Facetra::BaseDB* UserObjectDatabase(std::uint32_t kind);

}  // namespace QvDoc

#endif  // QVENGINE_USEROBJECTDATABASE_H
