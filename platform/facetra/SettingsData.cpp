// Facetra::SettingsData: settings records of keyed values, their schema and their file.
#include "SettingsData.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <sstream>

#include "LittleEndian.h"
#include "QuorvanePath.h"
#include "UserFile.h"

namespace Facetra {

namespace {

// Keeps settings as typed, named values grouped in sections, laid out by a text schema and stored
// as records in one binary file. A parsed SettingsSchema gives each SettingsData its sections,
// keys and default bytes; Read lays the matching record over those defaults, and Write puts the
// record back among the others in the file. Key access goes through FindValue, which looks only in
// the section chosen by SetCurSection, so that choice must come first. A record is identified by
// its number and kind together. Loaded schemas are shared through a cache under a mutex, while the
// SettingsData methods take no lock of their own.
constexpr char kFileMagic[8] = {'Q', 'V', 'S', 'E', 'T', 'S', '1', '\0'};
// This and the next limits bound counts and sizes taken from a file before they drive a loop or an
// allocation.
constexpr std::uint32_t kMaxRecords = 1u << 16;
constexpr std::uint32_t kMaxSections = 1024;
constexpr std::uint32_t kMaxKeys = 4096;
// The largest value a schema can declare, 65536 elements of f64, takes 524288 bytes and so stays
// below this limit.
constexpr std::uint32_t kMaxValueSize = 1u << 20;
constexpr std::size_t kMaxFileSize = std::size_t{16} << 20;  // a workspace of many windows is some kilobytes
// Leaves room for the closing zero in the 64-byte name buffer of Deserialise, and lets the length
// fit the single byte that Serialise writes for it.
constexpr std::size_t kMaxKeyName = 63;

struct TypeInfo {
    const char* name;
    SettingsType type;
    std::uint32_t size;
};
// The schema's type word is looked up here by name. For bytes the element size is 1, so the count
// of such a key is its length in bytes.
constexpr TypeInfo kTypes[] = {
    {"i8", SettingsType::i8, 1},   {"u8", SettingsType::u8, 1},   {"i16", SettingsType::i16, 2},
    {"u16", SettingsType::u16, 2}, {"i32", SettingsType::i32, 4}, {"u32", SettingsType::u32, 4},
    {"f32", SettingsType::f32, 4}, {"f64", SettingsType::f64, 8}, {"bytes", SettingsType::bytes, 1},
};

// Packs the characters with the first one in the highest byte: WNDS becomes 0x574E4453. A word of
// any other length is refused and leaves code as it was.
bool ParseCode(const std::string& word, std::uint32_t& code) {
    if (word.size() != 4)
        return false;
    code = 0;
    for (char c : word)
        code = (code << 8) | static_cast<unsigned char>(c);
    return true;
}

// Writes the number of text as one element of type t at out (little-endian).
bool EncodeNumber(const std::string& text, SettingsType t, unsigned char* out) {
    char* end = nullptr;
    LittleEndianWriter w;
    if (t == SettingsType::f32 || t == SettingsType::f64) {
        const double v = std::strtod(text.c_str(), &end);
        // The whole word must be a number, so 12px fails at the p. The finite test also turns away
        // inf, nan and a literal too large for a double, such as 1e999.
        if (*end != '\0' || !std::isfinite(v))
            return false;
        if (t == SettingsType::f32)
            w.F32(static_cast<float>(v));
        else
            w.F64(v);
    } else {
        // Base 0 lets the prefix choose the notation: 0x10 is 16, and a leading zero means octal,
        // so 010 is 8.
        const long long v = std::strtoll(text.c_str(), &end, 0);
        if (*end != '\0')
            return false;
        // Signed and unsigned types of one width share a branch because their low bytes are the
        // same: -1 as i8 is stored as 0xFF.
        switch (t) {
            case SettingsType::i8:
            case SettingsType::u8:
            case SettingsType::bytes: w.U8(static_cast<std::uint8_t>(v)); break;
            case SettingsType::i16:
            case SettingsType::u16: w.U16(static_cast<std::uint16_t>(v)); break;
            default: w.U32(static_cast<std::uint32_t>(v)); break;
        }
    }
    // Writes exactly one element, 1 to 8 bytes, so out needs that much room and no particular
    // alignment.
    std::memcpy(out, w.Data().data(), w.Size());
    return true;
}

// Splits a schema line into words; a double-quoted text is one word (quotes removed).
std::vector<std::string> Words(const std::string& line, bool& quotedLast) {
    // quotedLast describes only the last word of the line, which lets Parse tell a quoted default
    // text from a bare word after the quotes are gone.
    std::vector<std::string> out;
    quotedLast = false;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // A # starts a comment only where a word would begin; inside a word or a quoted text it is
        // an ordinary character.
        if (line[i] == '#')
            break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            while (i < line.size() && line[i] != '"')
                w.push_back(line[i++]);
            // Steps over the closing quote. If the line ended without one, i goes one past the
            // size, which still ends the outer loop.
            ++i;
            quotedLast = true;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t')
                w.push_back(line[i++]);
            quotedLast = false;
        }
        out.push_back(w);
    }
    return out;
}

std::mutex g_schemaMutex;
// Keyed by the resolved path, not the name given to Load. A null entry records a file that failed
// to load.
std::map<std::string, std::shared_ptr<const SettingsSchema>> g_schemas;

}  // namespace

// ---- Schema ----

// Text format of the schema, one statement per line ('#' starts a comment):
//   kind WNDS                         the following sections belong to this kind
//   section wrks [on|off]             a section and its default status (on)
//   key Name type count [on|off] [= v1 v2 ...]
//       type: i8 u8 i16 u16 i32 u32 f32 f64 bytes; the values fill the elements in
//       order (the rest are 0); for bytes a quoted text fills them.
bool SettingsSchema::Parse(const std::string& text, std::string* error) {
    // Everything is gathered in this local list and moved into the member only at the end, so a
    // failed Parse leaves the previous schema as it was.
    std::vector<SettingsKindSchema> kinds;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Returns false so that a caller can report and leave in one statement. It reads lineNo by
    // reference, which gives the number of the line being parsed, counted from 1 with blank lines
    // included.
    auto fail = [&](const char* why) {
        if (error)
            *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // Drops the carriage return of a CRLF file, which would otherwise stick to the last word
        // and make a status such as on unknown.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        bool quoted = false;
        const std::vector<std::string> w = Words(line, quoted);
        if (w.empty())
            continue;
        if (w[0] == "kind") {
            SettingsKindSchema k;
            if (w.size() != 2 || !ParseCode(w[1], k.kind))
                return fail("kind needs a four-character code");
            kinds.push_back(k);
        } else if (w[0] == "section") {
            // A section joins the latest kind and a key the latest section, so the order of
            // statements carries the nesting.
            if (kinds.empty())
                return fail("section before any kind");
            SettingsSectionSchema s;
            if (w.size() < 2 || w.size() > 3 || !ParseCode(w[1], s.code))
                return fail("section needs a four-character code");
            if (w.size() == 3 && w[2] != "on" && w[2] != "off")
                return fail("section status is on or off");
            s.status = w.size() < 3 || w[2] == "on";
            kinds.back().sections.push_back(s);
        } else if (w[0] == "key") {
            if (kinds.empty() || kinds.back().sections.empty())
                return fail("key before any section");
            if (w.size() < 4)
                return fail("key needs a name, a type and a count");
            SettingsKeySchema k;
            k.name = w[1];
            if (k.name.empty() || k.name.size() > kMaxKeyName)
                return fail("key name of 1 to 63 characters");
            const TypeInfo* type = nullptr;
            for (const TypeInfo& t : kTypes)
                if (w[2] == t.name)
                    type = &t;
            if (type == nullptr)
                return fail("unknown element type");
            k.type = type->type;
            k.elementSize = type->size;
            char* end = nullptr;
            const long count = std::strtol(w[3].c_str(), &end, 10);
            if (*end != '\0' || count < 1 || count > 65536)
                return fail("element count of 1 to 65536");
            k.count = static_cast<std::uint32_t>(count);
            // Zeroes all elements first, so a short list of defaults leaves the rest at 0: i32 4 =
            // 1 2 gives 1, 2, 0, 0.
            k.defaults.assign(k.Size(), 0);
            std::size_t i = 4;
            if (i < w.size() && (w[i] == "on" || w[i] == "off"))
                k.status = w[i++] == "on";
            if (i < w.size()) {
                if (w[i++] != "=")
                    return fail("default values follow '='");
                // Text is taken as such only when it is the sole default value. Otherwise each
                // word must be a number, one for each byte.
                if (k.type == SettingsType::bytes && quoted && i + 1 == w.size()) {
                    // Equal length is refused too, which keeps at least one zero after the text: a
                    // key of bytes 16 takes up to 15 characters.
                    if (w[i].size() >= k.Size())
                        return fail("default text longer than the key");
                    std::memcpy(k.defaults.data(), w[i].data(), w[i].size());
                } else {
                    if (w.size() - i > k.count)
                        return fail("more default values than elements");
                    for (std::size_t e = 0; i < w.size(); ++i, ++e)
                        if (!EncodeNumber(w[i], k.type, k.defaults.data() + e * k.elementSize))
                            return fail("bad default value");
                }
            }
            // FindValue returns the first key with a matching name, so a second one of that name
            // in the section could never be reached.
            for (const SettingsKeySchema& other : kinds.back().sections.back().keys)
                if (other.name == k.name)
                    return fail("key named twice in a section");
            kinds.back().sections.back().keys.push_back(std::move(k));
        } else {
            return fail("unknown statement");
        }
    }
    this->kinds = std::move(kinds);
    return true;
}

const SettingsKindSchema* SettingsSchema::Find(std::uint32_t kind) const {
    for (const SettingsKindSchema& k : kinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// Returns null when the schema can't be found, read or parsed. A SettingsData built on null has no
// sections, so its key calls report failure.
std::shared_ptr<const SettingsSchema> SettingsSchema::Load(const char* name) {
    const char* path = QuorvanePath::GetPath(name);
    if (path == nullptr) {
        std::fprintf(stderr, "Facetra: settings schema \"%s\" not found\n", name ? name : "");
        return nullptr;
    }
    // Held through reading and parsing as well, so two threads asking for the same schema don't
    // both load it; the second waits and gets the cached one.
    std::lock_guard<std::mutex> lock(g_schemaMutex);
    auto it = g_schemas.find(path);
    if (it != g_schemas.end())
        return it->second;
    std::shared_ptr<SettingsSchema> schema;
    std::string text, error;
    if (UserFile::Read(path, std::size_t{1} << 22, text, &error) != UserFile::Status::Read) {
        std::fprintf(stderr, "Facetra: %s\n", error.c_str());
    } else {
        schema = std::make_shared<SettingsSchema>();
        if (!schema->Parse(text, &error)) {
            std::fprintf(stderr, "Facetra: %s: %s\n", path, error.c_str());
            schema.reset();
        }
    }
    // Failures are stored too, as null. Later calls for the same path then return null without
    // reading the file or printing the message again.
    g_schemas[path] = schema;
    return schema;
}

// ---- Settings file ----

bool ParseSettingsFile(const unsigned char* data, std::size_t size, std::vector<SettingsRecord>& records) {
    // The layout is 8 magic bytes and a record count, then for each record its number, kind,
    // length and bytes, so a file without records is 12 bytes long. Use records only when the
    // result is true, since a failure part way can leave the earlier ones in it.
    records.clear();
    LittleEndianReader in(data, size);
    char magic[8];
    std::uint32_t count = 0;
    if (!in.Bytes(magic, 8) || std::memcmp(magic, kFileMagic, 8) != 0 || !in.U32(count) || count > kMaxRecords)
        return false;
    for (std::uint32_t r = 0; r < count; ++r) {
        SettingsRecord rec;
        std::uint32_t length = 0;
        // Comparing the length with the bytes left comes before the resize, so a damaged length
        // can't ask for up to 4 GiB.
        if (!in.U32(rec.number) || !in.U32(rec.kind) || !in.U32(length) || length > in.Left())
            return false;
        rec.bytes.resize(length);
        in.Bytes(rec.bytes.data(), length);
        records.push_back(std::move(rec));
    }
    if (in.Left() != 0) {  // trailing bytes: not a file this service wrote
        records.clear();
        return false;
    }
    return true;
}

// A file that exists but is not a regular file of a sane size, or cannot be read, counts as
// existing (so that Write never replaces it) and is told once on the standard error stream.
bool ReadSettingsFile(const char* path, std::vector<SettingsRecord>& records, bool& exists) {
    records.clear();
    std::string bytes, error;
    const UserFile::Status status = UserFile::Read(path, kMaxFileSize, bytes, &error);
    // Kept apart from the result so that Write can tell a missing file, which it may create, from
    // one it must leave alone. A file that reads but doesn't parse gives exists true and a false
    // result.
    exists = status != UserFile::Status::Missing;
    if (status == UserFile::Status::Refused)
        UserFile::Report(error);
    if (status != UserFile::Status::Read)
        return false;
    return ParseSettingsFile(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), records);
}

// ---- SettingsData ----

SettingsData::SettingsData(unsigned long number, unsigned long kind, const char* schemaName)
    : SettingsData(number, kind, SettingsSchema::Load(schemaName)) {}

SettingsData::SettingsData(unsigned long number, unsigned long kind, std::shared_ptr<const SettingsSchema> schema)
    : m_schema(std::move(schema)), m_number(number), m_kind(kind) {
    ResetToDefaults();
}

SettingsData::~SettingsData() = default;

// Rebuilds all values from the schema, which also invalidates every Section and Value pointer
// handed out before. The current section code is not touched, so the same section stays chosen
// across a Read.
void SettingsData::ResetToDefaults() {
    m_sections.clear();
    const SettingsKindSchema* kind = m_schema ? m_schema->Find(static_cast<std::uint32_t>(m_kind)) : nullptr;
    if (kind == nullptr)
        return;
    for (const SettingsSectionSchema& s : kind->sections) {
        // Sections and values point into the schema instead of copying it, so m_schema has to keep
        // it alive as long as they exist.
        Section section{&s, s.status, {}};
        for (const SettingsKeySchema& k : s.keys)
            section.values.push_back(Value{&k, k.defaults, k.status});
        m_sections.push_back(std::move(section));
    }
}

SettingsData::Section* SettingsData::FindSection(std::uint32_t code) {
    for (Section& s : m_sections)
        if (s.schema->code == code)
            return &s;
    return nullptr;
}

// Null means a null key, a key that isn't in the current section, or a current section that the
// schema lacks; callers can't tell these apart.
SettingsData::Value* SettingsData::FindValue(const char* key) {
    Section* s = FindSection(m_curSection);
    if (s == nullptr || key == nullptr)
        return nullptr;
    for (Value& v : s->values)
        if (v.schema->name == key)
            return &v;
    return nullptr;
}

// Writes names and sizes along with the values, which lets Deserialise match keys by name after
// the schema has changed. A single section with one u8 key named Flag takes 24 bytes: 4 for the
// section count, 9 for the section header and 11 for the key.
std::string SettingsData::Serialise() const {
    LittleEndianWriter w;
    w.U32(static_cast<std::uint32_t>(m_sections.size()));
    for (const Section& s : m_sections) {
        w.U32(s.schema->code);
        w.U8(s.status ? 1 : 0);
        w.U32(static_cast<std::uint32_t>(s.values.size()));
        for (const Value& v : s.values) {
            w.U8(static_cast<std::uint8_t>(v.schema->name.size()));
            w.Bytes(v.schema->name.data(), v.schema->name.size());
            w.U8(v.status ? 1 : 0);
            w.U32(static_cast<std::uint32_t>(v.bytes.size()));
            w.Bytes(v.bytes.data(), v.bytes.size());
        }
    }
    return w.Data();
}

// Overlays the record on the values already present, so whatever it doesn't mention keeps its
// default. Values are stored as they are met, and a false result can leave some of them changed;
// ReadRecord resets in that case.
bool SettingsData::Deserialise(const unsigned char* data, std::size_t size) {
    LittleEndianReader in(data, size);
    std::uint32_t sectionCount = 0;
    if (!in.U32(sectionCount) || sectionCount > kMaxSections)
        return false;
    for (std::uint32_t si = 0; si < sectionCount; ++si) {
        std::uint32_t code = 0, keyCount = 0;
        std::uint8_t status = 0;
        if (!in.U32(code) || !in.U8(status) || !in.U32(keyCount) || keyCount > kMaxKeys)
            return false;
        Section* section = FindSection(code);
        if (section != nullptr)
            section->status = status != 0;
        for (std::uint32_t ki = 0; ki < keyCount; ++ki) {
            std::uint8_t nameLength = 0, keyStatus = 0;
            // One byte longer than the longest accepted name and zero-filled, so the name is
            // always terminated for the comparison below.
            char name[kMaxKeyName + 1] = {};
            std::uint32_t valueSize = 0;
            if (!in.U8(nameLength) || nameLength == 0 || nameLength > kMaxKeyName || !in.Bytes(name, nameLength) ||
                !in.U8(keyStatus) || !in.U32(valueSize) || valueSize > kMaxValueSize || valueSize > in.Left())
                return false;
            const std::size_t at = in.Offset();
            // Moves past the value before any matching, so an unknown section or key is skipped
            // and the reader stands at the next key.
            in.Seek(at + valueSize);
            if (section == nullptr)
                continue;  // a section this schema does not know
            // A stored value is taken only if its size equals the schema's. When a key has changed
            // from 4 to 8 bytes, the old value is ignored and the default stays.
            for (Value& v : section->values)
                if (v.schema->name == name && v.bytes.size() == valueSize) {
                    std::memcpy(v.bytes.data(), data + at, valueSize);
                    v.status = keyStatus != 0;
                }
        }
    }
    return in.Ok();
}

// A null path means defaults only and counts as success. On false, for instance with a missing
// file or no matching record, the object holds the defaults and can still be used.
bool SettingsData::Read(const char* path) {
    ResetToDefaults();
    if (path == nullptr)
        return true;
    std::vector<SettingsRecord> records;
    bool exists = false;
    if (!ReadSettingsFile(path, records, exists))
        return false;
    return ReadRecord(records);
}

bool SettingsData::ReadBytes(const unsigned char* data, std::size_t size) {
    ResetToDefaults();
    std::vector<SettingsRecord> records;
    return ParseSettingsFile(data, size, records) && ReadRecord(records);
}

// Only the first record with this number and kind is tried; if it is damaged, no later one is
// looked at. Both are compared as 32-bit values, the width the file stores.
bool SettingsData::ReadRecord(const std::vector<SettingsRecord>& records) {
    for (const SettingsRecord& r : records)
        if (r.number == static_cast<std::uint32_t>(m_number) && r.kind == static_cast<std::uint32_t>(m_kind)) {
            if (Deserialise(reinterpret_cast<const unsigned char*>(r.bytes.data()), r.bytes.size()))
                return true;
            ResetToDefaults();  // a damaged record gives the defaults, not half of it
            return false;
        }
    return false;
}

// Reads the whole file and writes it anew, so the records of other numbers and kinds are carried
// over byte for byte.
bool SettingsData::Write(const char* path) {
    if (path == nullptr || *path == '\0')
        return false;
    std::vector<SettingsRecord> records;
    bool exists = false;
    if (!ReadSettingsFile(path, records, exists) && exists)
        return false;  // something else lives there: never overwrite it
    SettingsRecord own{static_cast<std::uint32_t>(m_number), static_cast<std::uint32_t>(m_kind), Serialise()};
    bool replaced = false;
    // The loop runs on after a match, so duplicates of this record all get the new bytes and none
    // keeps an old state.
    for (SettingsRecord& r : records)
        if (r.number == own.number && r.kind == own.kind) {
            r.bytes = own.bytes;
            replaced = true;
        }
    if (!replaced)
        records.push_back(own);

    LittleEndianWriter w;
    w.Bytes(kFileMagic, 8);
    w.U32(static_cast<std::uint32_t>(records.size()));
    for (const SettingsRecord& r : records) {
        w.U32(r.number);
        w.U32(r.kind);
        w.U32(static_cast<std::uint32_t>(r.bytes.size()));
        w.Bytes(r.bytes.data(), r.bytes.size());
    }
    // The temporary file lies beside the target, since rename can't cross file systems and
    // replaces the target in one step. The process id keeps two processes from writing to the same
    // temporary name.
    const std::string temp = std::string(path) + ".tmp" + std::to_string(static_cast<long>(getpid()));
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(w.Data().data(), 1, w.Size(), f) == w.Size();
    // Buffered data may reach the disk only in fclose, so its result counts as much as that of
    // fwrite.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// Returns the previous code so a caller can restore it. The code isn't checked here; with an
// unknown one the key calls fail until another is set.
unsigned long SettingsData::SetCurSection(unsigned long code) {
    const unsigned long previous = m_curSection;
    m_curSection = static_cast<std::uint32_t>(code);
    return previous;
}

unsigned long SettingsData::GetCurSection() { return m_curSection; }

// Copies the whole value without knowing the size of the caller's buffer, which must hold
// GetFieldSize bytes. SetField reads the same number from its source.
bool SettingsData::GetField(const char* key, void* value) {
    Value* v = FindValue(key);
    if (v == nullptr || value == nullptr)
        return false;
    std::memcpy(value, v->bytes.data(), v->bytes.size());
    return true;
}

bool SettingsData::SetField(const char* key, const void* value) {
    Value* v = FindValue(key);
    if (v == nullptr || value == nullptr)
        return false;
    std::memcpy(v->bytes.data(), value, v->bytes.size());
    return true;
}

bool SettingsData::IsSectionEnabled(unsigned long code) {
    Section* s = FindSection(static_cast<std::uint32_t>(code));
    return s != nullptr && s->status;
}

// Looks at the first element only and takes any non-zero byte as true. A key whose status is off
// gives false whatever its value.
bool SettingsData::GetFlag(const char* key) {
    Value* v = FindValue(key);
    if (v == nullptr || !v->status)
        return false;
    for (std::uint32_t k = 0; k < v->schema->elementSize; ++k)
        if (v->bytes[k] != 0)
            return true;
    return false;
}

bool SettingsData::GetFieldItem(const char* key, void* out, int index) {
    Value* v = FindValue(key);
    if (v == nullptr || out == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= v->schema->count)
        return false;
    // Index counts elements, not bytes: item 1 of an f64 key starts at byte 8, and 8 bytes are
    // copied.
    std::memcpy(out, v->bytes.data() + static_cast<std::size_t>(index) * v->schema->elementSize, v->schema->elementSize);
    return true;
}

bool SettingsData::SetFieldItem(const char* key, const void* in, int index) {
    Value* v = FindValue(key);
    if (v == nullptr || in == nullptr || index < 0 || static_cast<std::uint32_t>(index) >= v->schema->count)
        return false;
    std::memcpy(v->bytes.data() + static_cast<std::size_t>(index) * v->schema->elementSize, in, v->schema->elementSize);
    return true;
}

// Gives the size of the whole value in bytes, not its element count; an i32 key of count 4 gives
// 16. An unknown key gives -1.
long SettingsData::GetFieldSize(const char* key) {
    Value* v = FindValue(key);
    return v == nullptr ? -1 : static_cast<long>(v->bytes.size());
}

bool SettingsData::GetKeyStatus(const char* key) {
    Value* v = FindValue(key);
    return v != nullptr && v->status;
}

bool SettingsData::SetKeyStatus(const char* key, bool on) {
    Value* v = FindValue(key);
    if (v == nullptr)
        return false;
    v->status = on;
    return true;
}

bool SettingsData::SetSectionStatus(unsigned long code, bool on) {
    Section* s = FindSection(static_cast<std::uint32_t>(code));
    if (s == nullptr)
        return false;
    s->status = on;
    return true;
}

// The result points into the schema, not into the values, so it outlasts a Read or a reset but not
// the schema itself.
const SettingsKeySchema* SettingsData::FindKeySchema(const char* key) {
    Value* v = FindValue(key);
    return v == nullptr ? nullptr : v->schema;
}

std::vector<std::uint32_t> SettingsData::SectionCodes() const {
    std::vector<std::uint32_t> out;
    for (const Section& s : m_sections)
        out.push_back(s.schema->code);
    return out;
}

// Pairs sections and values by position and compares raw bytes, so 0.0 and -0.0 differ. Key names,
// the record number and the current section play no part.
bool SettingsData::SameValues(const SettingsData& other) const {
    if (m_sections.size() != other.m_sections.size())
        return false;
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        const Section& a = m_sections[i];
        const Section& b = other.m_sections[i];
        if (a.schema->code != b.schema->code || a.status != b.status || a.values.size() != b.values.size())
            return false;
        for (std::size_t k = 0; k < a.values.size(); ++k)
            if (a.values[k].status != b.values[k].status || a.values[k].bytes != b.values[k].bytes)
                return false;
    }
    return true;
}

}  // namespace Facetra
