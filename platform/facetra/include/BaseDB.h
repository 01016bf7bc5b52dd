// Facetra::BaseDB: a catalogue database as the object information pages read it.
//
// A database holds the records of one object kind ('star', 'gala', 'clst', 'nebu', ...).
// GetRecord makes a record current; GetField and GetName then read that record. Each
// field has a stored type, and the typed reads convert from it, so a page may read a
// field stored as 16 bits as a 32-bit value or a float, and the other way round: a
// number converts to any numeric type (a float is truncated toward zero for an integer
// read, and a value out of the target's range is refused), a text field reads as text
// or its first character.
//
// A field the current record does not hold (past its length, or marked absent) reads as
// nothing: GetField gives null and the typed reads return false.
#ifndef FACETRA_BASEDB_H
#define FACETRA_BASEDB_H

#include <cstdint>
#include <string>

#include "FacetraApi.h"

namespace Facetra {

enum class FieldType : std::uint8_t {
    None = 0,
    U8 = 1,
    I8 = 2,
    U16 = 3,
    I16 = 4,
    U32 = 5,
    I32 = 6,
    F32 = 7,
    F64 = 8,
    Char = 9,  // one character
    Text = 10, // NUL-terminated text of at most size - 1 characters
};

// Where a field lies in a record: its stored type, offset and size in bytes.
struct FACETRA_API FieldInfo {
    FieldType type = FieldType::None;
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// Bytes a field of the type takes (Text: 0, its size is the field's own).
FACETRA_API std::uint32_t FieldTypeSize(FieldType type);

class FACETRA_API BaseDB {
public:
    static constexpr std::size_t kNameSize = 256;

    virtual ~BaseDB();

    // ---- operations, in their order
    // GetName: the current record's name of index 0 to 4 into a buffer of kNameSize bytes
    // (empty when there is none or no record is current). Name 0 is the object's display
    // name.
    virtual void GetName(char* buffer, long index) = 0;
    // GetRecord: makes the record of number current and returns its bytes; null (and no
    // current record) when there is none.
    virtual unsigned char* GetRecord(long number) = 0;
    // GetField: the bytes of field index in the current record, or null.
    virtual const void* GetField(int index) = 0;

    // ---- the catalogue's description
    // Kind: the object kind code of the records.
    virtual std::uint32_t Kind() const = 0;
    // FieldOf: the stored type and place of field index in the current record (None when
    // it has no such field).
    virtual FieldInfo FieldOf(int index) const = 0;
    // RecordLength: bytes of the current record, 0 when none is current.
    virtual std::size_t RecordLength() const = 0;
    // FindByName: the number of the first record one of whose names equals name (case
    // ignored); -1 when there is none.
    virtual long FindByName(const char* name);

    // ---- typed reads of the current record, converting from the stored type
    bool ReadNumber(int index, double& out);
    bool ReadInteger(int index, long long& out);
    bool ReadText(int index, std::string& out);
    bool ReadChar(int index, char& out);
};

}  // namespace Facetra

#endif  // FACETRA_BASEDB_H
