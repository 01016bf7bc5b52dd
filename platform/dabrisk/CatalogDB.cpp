// Dabrisk::CatalogDB: catalogue databases of the object information pages.
#include "CatalogDB.h"
#include "UserFile.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace Dabrisk {

namespace {

// Reads, holds and writes a catalogue: a table of field layouts and a list of records that each
// name one of those tables. Load hands the file's bytes to Parse, which walks them with a
// bounds-checked cursor and keeps nothing unless the whole input is valid; Serialize writes the
// same layout back. Records stay sorted by number, because GetRecord finds them by binary search.
// GetRecord also selects the current record, which GetName, GetField and RecordLength then read,
// so it has to be called before them.
class Cursor {
public:
    Cursor(const unsigned char* data, std::size_t size) : m_data(data), m_left(size) {}
    // A read is all or nothing: when fewer than n bytes are left, neither the output nor the
    // position changes.
    bool Bytes(void* out, std::size_t n) {
        if (n > m_left)
            return false;
        std::memcpy(out, m_data, n);
        m_data += n;
        m_left -= n;
        return true;
    }
    bool U32(std::uint32_t& v) {
        unsigned char b[4];
        if (!Bytes(b, 4))
            return false;
        // Built byte by byte, lowest first, so the result does not depend on the machine's byte
        // order: 01 02 00 00 gives 513.
        v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
        return true;
    }
    // The low half comes first. If only the high half is missing, the cursor has already moved
    // four bytes, so a caller must give up on false.
    bool U64(std::uint64_t& v) {
        std::uint32_t lo, hi;
        if (!U32(lo) || !U32(hi))
            return false;
        v = (std::uint64_t(hi) << 32) | lo;
        return true;
    }
    std::size_t Left() const { return m_left; }

private:
    const unsigned char* m_data;
    std::size_t m_left;
};

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

}  // namespace

CatalogDB::CatalogDB(std::uint32_t kind, std::vector<CatalogTable> tables, std::vector<CatalogRecord> records)
    : m_kind(kind), m_tables(std::move(tables)), m_records(std::move(records)) {
    Sort();
}

// The sort is stable, so records with equal numbers keep the order they were given in, and
// GetRecord finds the first of them.
void CatalogDB::Sort() {
    std::stable_sort(m_records.begin(), m_records.end(),
                     [](const CatalogRecord& a, const CatalogRecord& b) { return a.number < b.number; });
}

// Empties the database and always returns false, so a caller can write "return Fail(...)".
// m_current points into m_records and must be dropped along with them.
bool CatalogDB::Fail(const char* why) {
    m_tables.clear();
    m_records.clear();
    m_current = nullptr;
    m_kind = 0;
    m_error = why;
    return false;
}

bool CatalogDB::Load(const char* path) {
    // The largest catalogue the program ships is some megabytes.
    std::string bytes, error;
    if (UserFile::Read(path, UserFile::kDefaultMaxBytes, bytes, &error) != UserFile::Status::Read)
        return Fail(error.c_str());
    if (bytes.empty())
        return Fail("the file is empty");
    return Parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool CatalogDB::Parse(const unsigned char* data, std::size_t size) {
    // Resets the object first, so a failed parse leaves an empty database and not the previous
    // contents.
    Fail("");
    Cursor c(data, size);
    char magic[8];
    if (!c.Bytes(magic, 8) || std::memcmp(magic, kCatalogMagic, 8) != 0)
        return Fail("not a catalogue database");
    std::uint32_t kind, tableCount, recordCount;
    if (!c.U32(kind) || !c.U32(tableCount) || !c.U32(recordCount))
        return Fail("the header is cut short");
    if (tableCount == 0 || tableCount > 256)
        return Fail("impossible table count");
    // Every record takes at least 28 bytes: a count beyond what is left is damage.
    if (recordCount > c.Left() / 28)
        return Fail("impossible record count");
    std::vector<CatalogTable> tables(tableCount);
    for (CatalogTable& t : tables) {
        std::uint32_t fieldCount;
        if (!c.U32(fieldCount) || fieldCount > kMaxFields)
            return Fail("impossible field count");
        for (std::uint32_t i = 0; i < fieldCount; ++i) {
            std::uint32_t index, type, offset, width;
            if (!c.U32(index) || !c.U32(type) || !c.U32(offset) || !c.U32(width))
                return Fail("a field table is cut short");
            // The width is compared with the room left after offset because offset + width could
            // wrap around in 32 bits. The offset test comes first and keeps the subtraction from
            // going below zero.
            if (index >= kMaxFields || type == 0 || type > std::uint32_t(Facetra::FieldType::Text) ||
                offset >= kMaxRecordBytes || width == 0 || width > kMaxRecordBytes - offset)
                return Fail("impossible field");
            const auto ft = static_cast<Facetra::FieldType>(type);
            // Only text fields may choose their width; the other types must have exactly the size
            // of their type.
            if (ft != Facetra::FieldType::Text && width != Facetra::FieldTypeSize(ft))
                return Fail("a field's size does not match its type");
            t.fields.push_back({index, {ft, offset, width}});
        }
    }
    std::vector<CatalogRecord> records(recordCount);
    for (CatalogRecord& r : records) {
        std::uint32_t number, length;
        if (!c.U32(number) || !c.U32(r.table) || !c.U64(r.present))
            return Fail("a record is cut short");
        r.number = static_cast<std::int32_t>(number);
        if (r.table >= tableCount)
            return Fail("a record names no table");
        for (std::string& name : r.names) {
            unsigned char n;
            if (!c.Bytes(&n, 1))
                return Fail("a name is cut short");
            name.resize(n);
            if (!c.Bytes(name.data(), n))
                return Fail("a name is cut short");
            // GetName and FindByName treat names as C strings, so an embedded zero would silently
            // cut the name short.
            if (name.find('\0') != std::string::npos)
                return Fail("a name holds a zero byte");
        }
        // Checking the length against the remaining bytes before resizing bounds the allocation
        // and means the read below cannot run short, so its result needs no test.
        if (!c.U32(length) || length > kMaxRecordBytes || length > c.Left())
            return Fail("impossible record length");
        r.bytes.resize(length);
        c.Bytes(r.bytes.data(), length);
    }
    if (c.Left() != 0)
        return Fail("bytes after the last record");
    // Numbers must strictly rise, as the binary search in GetRecord expects: 3, 7, 9 passes, while
    // 3, 7, 7 is refused.
    for (std::size_t i = 1; i < records.size(); ++i)
        if (records[i - 1].number >= records[i].number)
            return Fail("records out of order or repeated");
    // The members are filled only here, after the last check, so no partly read catalogue becomes
    // visible.
    m_kind = kind;
    m_tables = std::move(tables);
    m_records = std::move(records);
    m_error.clear();
    return true;
}

std::vector<unsigned char> CatalogDB::Serialize() const {
    std::vector<unsigned char> out(kCatalogMagic, kCatalogMagic + 8);
    PutU32(out, m_kind);
    PutU32(out, static_cast<std::uint32_t>(m_tables.size()));
    PutU32(out, static_cast<std::uint32_t>(m_records.size()));
    for (const CatalogTable& t : m_tables) {
        PutU32(out, static_cast<std::uint32_t>(t.fields.size()));
        for (const CatalogField& f : t.fields) {
            PutU32(out, f.index);
            PutU32(out, static_cast<std::uint32_t>(f.info.type));
            PutU32(out, f.info.offset);
            PutU32(out, f.info.size);
        }
    }
    for (const CatalogRecord& r : m_records) {
        PutU32(out, static_cast<std::uint32_t>(r.number));
        PutU32(out, r.table);
        PutU32(out, static_cast<std::uint32_t>(r.present));
        PutU32(out, static_cast<std::uint32_t>(r.present >> 32));
        for (const std::string& name : r.names) {
            // The length byte holds the shortened length, so it agrees with the bytes that follow
            // even when a name is cut.
            const std::size_t n = std::min<std::size_t>(name.size(), kMaxNameBytes);
            out.push_back(static_cast<unsigned char>(n));
            out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(n));
        }
        PutU32(out, static_cast<std::uint32_t>(r.bytes.size()));
        out.insert(out.end(), r.bytes.begin(), r.bytes.end());
    }
    return out;
}

unsigned char* CatalogDB::GetRecord(long number) {
    // Cleared before the search, so after a failed lookup the other getters report nothing instead
    // of the previous record.
    m_current = nullptr;
    const auto it = std::lower_bound(m_records.begin(), m_records.end(), number,
                                     [](const CatalogRecord& r, long n) { return r.number < n; });
    if (it == m_records.end() || it->number != number)
        return nullptr;
    m_current = &*it;
    // A record of no bytes is still current; its fields all read as absent.
    static unsigned char none = 0;
    return m_current->bytes.empty() ? &none : m_current->bytes.data();
}

void CatalogDB::GetName(char* buffer, long index) {
    if (buffer == nullptr)
        return;
    buffer[0] = '\0';
    if (m_current == nullptr || index < 0 || index >= kNameCount)
        return;
    const std::string& name = m_current->names[static_cast<std::size_t>(index)];
    // The buffer must hold kNameSize bytes; a longer name is cut to leave room for the closing
    // zero.
    const std::size_t n = std::min(name.size(), kNameSize - 1);
    std::memcpy(buffer, name.data(), n);
    buffer[n] = '\0';
}

// A field exists only if its bit is set in the record's present mask and the record's table
// describes it; index 5, for example, tests the bit of value 32. Otherwise the empty FieldInfo
// comes back, which GetField recognises by its type None.
Facetra::FieldInfo CatalogDB::FieldOf(int index) const {
    if (m_current == nullptr || index < 0 || index >= int(kMaxFields) || m_current->table >= m_tables.size() ||
        (m_current->present & (std::uint64_t(1) << index)) == 0)
        return {};
    for (const CatalogField& f : m_tables[m_current->table].fields)
        if (f.index == std::uint32_t(index)) {
            // Records may be shorter than their table allows: a field at offset 16 with size 8
            // needs 24 bytes, so in a 20-byte record it reads as absent.
            if (std::size_t(f.info.offset) + f.info.size > m_current->bytes.size())
                return {};
            return f.info;
        }
    return {};
}

const void* CatalogDB::GetField(int index) {
    const Facetra::FieldInfo info = FieldOf(index);
    if (info.type == Facetra::FieldType::None)
        return nullptr;
    return m_current->bytes.data() + info.offset;
}

std::size_t CatalogDB::RecordLength() const { return m_current != nullptr ? m_current->bytes.size() : 0; }

// Compares whole names without regard to case. Records are scanned in number order, so the lowest
// number wins when several share a name. The current record stays as it was; pass the result to
// GetRecord to select it.
long CatalogDB::FindByName(const char* name) {
    if (name == nullptr || *name == '\0')
        return -1;
    for (const CatalogRecord& r : m_records)
        for (const std::string& n : r.names)
            if (!n.empty() && strcasecmp(n.c_str(), name) == 0)
                return r.number;
    return -1;
}

}  // namespace Dabrisk
