// Facetra::SettingsData: a settings record of keyed values, kept in a settings file.
//
// A settings file holds records keyed by (number, kind): a workspace keeps its own record
// (0, 'WRKS'), one (k, 'WNDS') per sky window and one (k, 'QDOC') per engine document.
// A record is a list of sections named by four-character codes (first character in the
// most significant byte: 'wrks' is 0x77726B73); a section has an on/off status and keyed
// values; a value is `count` elements of one element type, and has an on/off status of
// its own.
//
// What a kind holds (sections, keys, element types and counts, default values and
// statuses) is described by a schema, the text file "Filters.data" of the installation
// (format at the head of that file). GetField and SetField take no size: they copy the
// schema's size of the key, and refuse keys the schema does not name.
//
// Settings file format (little-endian, read field by field; nothing in it is trusted):
//   char[8]  "QVSETS1\0"
//   u32      record count
//   records: u32 number, u32 kind, u32 byte length L, then L bytes:
//              u32 section count; per section: u32 code, u8 status, u32 key count;
//              per key: u8 name length n (1-63), n bytes of name, u8 status,
//              u32 value size s, s bytes of value.
// Reading takes from a record only the keys the schema names with their schema's size;
// a missing, unknown or wrongly sized key keeps its default.
#ifndef FACETRA_SETTINGSDATA_H
#define FACETRA_SETTINGSDATA_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FacetraApi.h"

namespace Facetra {

// FourCC: the code of four characters, the first in the most significant byte.
constexpr std::uint32_t FourCC(const char (&s)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(s[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(s[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(s[3]));
}

// Element types of the schema ("i8", "u8", ... "bytes").
enum class SettingsType : std::uint8_t { i8, u8, i16, u16, i32, u32, f32, f64, bytes };

// The schema of one key: its element type, element size in bytes, element count, default
// value bytes and default status.
struct SettingsKeySchema {
    std::string name;
    SettingsType type = SettingsType::bytes;
    std::uint32_t elementSize = 1;
    std::uint32_t count = 1;
    std::vector<unsigned char> defaults;  // elementSize × count bytes
    bool status = true;
    std::uint32_t Size() const { return elementSize * count; }
};

struct SettingsSectionSchema {
    std::uint32_t code = 0;
    bool status = true;
    std::vector<SettingsKeySchema> keys;
};

struct SettingsKindSchema {
    std::uint32_t kind = 0;
    std::vector<SettingsSectionSchema> sections;
};

// SettingsSchema: the parsed text of "Filters.data".
struct FACETRA_API SettingsSchema {
    std::vector<SettingsKindSchema> kinds;

    // Parse: reads the schema text. Returned: false, with error naming the line, for a
    // text that does not follow the format (nothing of it is kept then).
    bool Parse(const std::string& text, std::string* error);
    const SettingsKindSchema* Find(std::uint32_t kind) const;

    // Load: the schema of the installed file of that name (found through QuorvanePath),
    // read once per process; null when it is missing or unreadable (reported on stderr).
    static std::shared_ptr<const SettingsSchema> Load(const char* name);
};

struct SettingsRecord;

class FACETRA_API SettingsData {
public:
    // number: the record number (0 for the workspace's own record, k for window k); kind:
    // a four-character kind of the schema; schemaName: "Filters.data". The object starts
    // with the defaults, as after Read(nullptr); an unknown kind has no section.
    SettingsData(unsigned long number, unsigned long kind, const char* schemaName);
    // The same over a schema already parsed (tests, the engine).
    SettingsData(unsigned long number, unsigned long kind, std::shared_ptr<const SettingsSchema> schema);
    virtual ~SettingsData();
    SettingsData(const SettingsData&) = default;
    SettingsData& operator=(const SettingsData&) = default;

    // Read: the defaults, then record (number, kind) of the file at path. Null path: the
    // defaults alone (true). Returned: false for a missing or damaged file or a file
    // without the record; the object then holds the defaults.
    virtual bool Read(const char* path);
    // ReadBytes: Read from the bytes of a whole settings file in memory.
    bool ReadBytes(const unsigned char* data, std::size_t size);
    // Write: replaces the record (number, kind) of the file at path (or adds it), keeping
    // every other record, through a complete temporary file renamed over the target. A
    // path that holds something other than a settings file is left as it is (false).
    virtual bool Write(const char* path);

    // SetCurSection: selects a section; returns the previous one. GetCurSection: the
    // selected section (0 when none).
    virtual unsigned long SetCurSection(unsigned long code);
    virtual unsigned long GetCurSection();

    // GetField: copies the key's value (its schema size) of the current section into value.
    // SetField: sets it from value. Both false, touching nothing, for a key the current
    // section does not have.
    virtual bool GetField(const char* key, void* value);
    virtual bool SetField(const char* key, const void* value);

    // IsSectionEnabled: the status of a section (the option state of a view-option tag).
    virtual bool IsSectionEnabled(unsigned long code);
    // GetFlag: a yes/no key of the current section: its status and its first element not 0.
    virtual bool GetFlag(const char* key);
    // GetFieldItem: element index of a key of the current section (its element size).
    virtual bool GetFieldItem(const char* key, void* out, int index);

    // Sizes and statuses.
    long GetFieldSize(const char* key);  // bytes; -1 for an unknown key
    bool SetFieldItem(const char* key, const void* in, int index);
    bool GetKeyStatus(const char* key);
    bool SetKeyStatus(const char* key, bool on);
    bool SetSectionStatus(unsigned long code, bool on);
    const SettingsKeySchema* FindKeySchema(const char* key);  // of the current section
    std::vector<std::uint32_t> SectionCodes() const;

    unsigned long Number() const { return m_number; }
    unsigned long Kind() const { return m_kind; }
    // Equal: the same sections, statuses and values (the current section aside).
    bool SameValues(const SettingsData& other) const;

protected:
    struct Value {
        const SettingsKeySchema* schema;
        std::vector<unsigned char> bytes;
        bool status;
    };
    struct Section {
        const SettingsSectionSchema* schema;
        bool status;
        std::vector<Value> values;
    };

    void ResetToDefaults();
    bool ReadRecord(const std::vector<SettingsRecord>& records);
    Section* FindSection(std::uint32_t code);
    Value* FindValue(const char* key);  // in the current section
    std::string Serialise() const;
    bool Deserialise(const unsigned char* data, std::size_t size);

    std::shared_ptr<const SettingsSchema> m_schema;
    unsigned long m_number;
    unsigned long m_kind;
    std::uint32_t m_curSection = 0;
    std::vector<Section> m_sections;
};

// SettingsFileRecords: the records of a settings file as (number, kind, bytes); false for
// a file that is missing or not a settings file. Exposed for the engine's and the tests'
// checks of whole files.
struct SettingsRecord {
    std::uint32_t number = 0;
    std::uint32_t kind = 0;
    std::string bytes;
};
FACETRA_API bool ReadSettingsFile(const char* path, std::vector<SettingsRecord>& records, bool& exists);
FACETRA_API bool ParseSettingsFile(const unsigned char* data, std::size_t size, std::vector<SettingsRecord>& records);

}  // namespace Facetra

#endif  // FACETRA_SETTINGSDATA_H
