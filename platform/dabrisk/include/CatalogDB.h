// Dabrisk::CatalogDB: a catalogue database read from a ".qdb" file (made at build time by
// tools/objinfo_catalogs; format in README.md beside this file).
//
// The records are kept sorted by number; GetRecord finds one by binary search. Each
// record names the field table of its catalogue (the top byte of the number selects the
// catalogue of most kinds) and marks which fields it holds; a field it does not hold, or
// one that runs past its bytes, reads as absent.
//
// Nothing read from a file is trusted: counts, lengths and offsets are checked against the
// file's size before use, and a damaged file is refused whole (Load returns false, the
// database stays empty).
#ifndef DABRISK_CATALOGDB_H
#define DABRISK_CATALOGDB_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "BaseDB.h"

#if defined(DABRISK_BUILDING)
#define DABRISK_API __attribute__((visibility("default")))
#else
#define DABRISK_API
#endif

namespace Dabrisk {

inline constexpr char kCatalogMagic[9] = "QVCATDB1";
inline constexpr std::uint32_t kMaxFields = 64;
inline constexpr std::uint32_t kMaxRecordBytes = 4096;
inline constexpr std::uint32_t kMaxNameBytes = 255;
inline constexpr int kNameCount = 5;

struct DABRISK_API CatalogField {
    std::uint32_t index = 0;
    Facetra::FieldInfo info;
};

struct DABRISK_API CatalogTable {
    std::vector<CatalogField> fields;
};

struct DABRISK_API CatalogRecord {
    std::int32_t number = 0;
    std::uint32_t table = 0;
    std::uint64_t present = 0;  // bit i: field index i is held
    std::array<std::string, kNameCount> names;
    std::vector<unsigned char> bytes;
};

class DABRISK_API CatalogDB : public Facetra::BaseDB {
public:
    CatalogDB() = default;
    // A database of kind made in memory (tests, fixtures); records need not be sorted.
    CatalogDB(std::uint32_t kind, std::vector<CatalogTable> tables, std::vector<CatalogRecord> records);

    // Load: reads the file. Returned: false (empty database, Error() says why) when it is
    // missing or damaged.
    bool Load(const char* path);
    // Parse: the same from bytes in memory.
    bool Parse(const unsigned char* data, std::size_t size);
    // Serialize: the bytes of the file that Parse reads back into this database.
    std::vector<unsigned char> Serialize() const;

    void GetName(char* buffer, long index) override;
    unsigned char* GetRecord(long number) override;
    const void* GetField(int index) override;
    std::uint32_t Kind() const override { return m_kind; }
    Facetra::FieldInfo FieldOf(int index) const override;
    std::size_t RecordLength() const override;
    long FindByName(const char* name) override;

    std::size_t Size() const { return m_records.size(); }
    const std::vector<CatalogRecord>& Records() const { return m_records; }
    const std::string& Error() const { return m_error; }

private:
    bool Fail(const char* why);
    void Sort();

    std::uint32_t m_kind = 0;
    std::vector<CatalogTable> m_tables;
    std::vector<CatalogRecord> m_records;
    CatalogRecord* m_current = nullptr;
    std::string m_error;
};

}  // namespace Dabrisk

#endif  // DABRISK_CATALOGDB_H
