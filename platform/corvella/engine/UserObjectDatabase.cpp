// The user's own catalogues as databases (see UserObjectDatabase.h).
#include "UserObjectDatabase.h"

#include <cstring>
#include <vector>

#include "BaseDB.h"
#include "UserObjectCatalogue.h"
#include "UserObjectIds.h"

namespace QvDoc {

namespace {

using Facetra::FieldInfo;
using Facetra::FieldType;

// The fields of each kind's record, in offset order.
const std::vector<FieldInfo>& FieldsOf(int kind) {
    // Each entry is type, offset and size, and its place in the list is the index that GetField
    // takes. The offsets must agree with what UOCatalog::Encode writes, and the five lists must
    // stand in the order of the kind numbers. Some bytes belong to no field: an asteroid's list
    // goes from 88, which ends at 96, straight to 104.
    static const std::vector<FieldInfo> kFields[UOCatalog::kKindCount] = {
        // asteroid
        {{FieldType::Text, 0, 16}, {FieldType::I32, 16, 4}, {FieldType::U32, 20, 4}, {FieldType::U32, 24, 4},
         {FieldType::U32, 28, 4}, {FieldType::U32, 32, 4}, {FieldType::U32, 36, 4}, {FieldType::U32, 40, 4},
         {FieldType::I32, 44, 4}, {FieldType::F64, 48, 8}, {FieldType::F64, 56, 8}, {FieldType::F64, 64, 8},
         {FieldType::F64, 72, 8}, {FieldType::F64, 80, 8}, {FieldType::F64, 88, 8}, {FieldType::F64, 104, 8},
         {FieldType::F64, 112, 8}, {FieldType::F64, 120, 8}, {FieldType::F64, 128, 8}},
        // comet
        {{FieldType::Text, 0, 16}, {FieldType::I32, 16, 4}, {FieldType::U32, 20, 4}, {FieldType::U32, 24, 4},
         {FieldType::U32, 28, 4}, {FieldType::U32, 32, 4}, {FieldType::U32, 36, 4}, {FieldType::U32, 40, 4},
         {FieldType::I32, 44, 4}, {FieldType::I32, 48, 4}, {FieldType::I32, 52, 4}, {FieldType::F64, 56, 8},
         {FieldType::F64, 64, 8}, {FieldType::F64, 72, 8}, {FieldType::F64, 80, 8}, {FieldType::F64, 88, 8},
         {FieldType::F64, 96, 8}, {FieldType::F64, 112, 8}, {FieldType::F64, 120, 8}, {FieldType::F64, 128, 8},
         {FieldType::F64, 136, 8}},
        // spacecraft
        {{FieldType::Text, 0, 100}, {FieldType::I32, 100, 4}, {FieldType::U16, 104, 2}, {FieldType::U32, 106, 4},
         {FieldType::U32, 110, 4}, {FieldType::U32, 114, 4}, {FieldType::U32, 118, 4}, {FieldType::U32, 122, 4},
         {FieldType::U32, 126, 4}, {FieldType::U32, 130, 4}, {FieldType::U32, 134, 4}, {FieldType::I32, 138, 4},
         {FieldType::F64, 142, 8}, {FieldType::F64, 150, 8}, {FieldType::F64, 158, 8}, {FieldType::F64, 166, 8},
         {FieldType::F64, 174, 8}, {FieldType::F64, 182, 8}, {FieldType::F64, 190, 8}, {FieldType::F64, 198, 8},
         {FieldType::F64, 206, 8}, {FieldType::F64, 214, 8}, {FieldType::F64, 222, 8}, {FieldType::I32, 230, 4},
         {FieldType::F64, 240, 8}, {FieldType::F64, 248, 8}, {FieldType::F64, 256, 8}, {FieldType::F64, 274, 8},
         {FieldType::F64, 284, 8}},
        // star
        {{FieldType::Text, 0, 16}, {FieldType::I32, 16, 4}, {FieldType::U32, 20, 4}, {FieldType::U32, 24, 4},
         {FieldType::I32, 32, 4}, {FieldType::F64, 36, 8}, {FieldType::F64, 44, 8}, {FieldType::F64, 52, 8},
         {FieldType::F64, 60, 8}, {FieldType::F64, 68, 8}, {FieldType::F64, 76, 8}, {FieldType::F64, 84, 8},
         {FieldType::F64, 92, 8}},
        // deep-sky object
        {{FieldType::Text, 0, 36}, {FieldType::I32, 36, 4}, {FieldType::U32, 40, 4}, {FieldType::U32, 44, 4},
         {FieldType::F64, 52, 8}, {FieldType::F64, 76, 8}, {FieldType::F64, 84, 8}, {FieldType::F64, 92, 8}},
    };
    return kFields[kind];
}

// Holds one encoded record at a time. GetRecord or FindByName loads it, and the name, field and
// length calls then answer from that buffer.
class UserRecordDB : public Facetra::BaseDB {
public:
    explicit UserRecordDB(int kind) : m_kind(kind) {}
    // The buffer needs room for kNameSize bytes of this kind. An index other than 0, or no loaded
    // record, gives an empty name.
    void GetName(char* buffer, long index) override {
        buffer[0] = 0;
        if (index != 0 || m_bytes.empty()) return;
        // The name stands at the start of the record. Stopping one byte short of its field leaves
        // room for the closing zero.
        const std::size_t n = strnlen(reinterpret_cast<const char*>(m_bytes.data()), UOCatalog::kNameSize[m_kind] - 1);
        std::memcpy(buffer, m_bytes.data(), n);
        buffer[n] = 0;
    }
    unsigned char* GetRecord(long number) override {
        // Clearing first means that a number not found leaves no record loaded, rather than the
        // previous one.
        m_bytes.clear();
        const UOCatalog::Catalogues& c = UserObjectSource::Instance().Get();
        const auto id = static_cast<std::int32_t>(number);
        auto encode = [&](const auto& map) {
            auto it = map.find(id);
            if (it == map.end()) return;
            // Zero filling gives a definite value to bytes that Encode does not write.
            m_bytes.assign(UOCatalog::kRecordSize[m_kind], 0);
            UOCatalog::Encode(it->second, m_bytes.data());
        };
        switch (m_kind) {
        case UOCatalog::kAsteroid: encode(c.asteroids); break;
        case UOCatalog::kComet: encode(c.comets); break;
        case UOCatalog::kCraft: encode(c.crafts); break;
        case UOCatalog::kStar: encode(c.stars); break;
        default: encode(c.deepSky); break;
        }
        // The pointer is into this object's buffer and holds until the next GetRecord or
        // FindByName.
        return m_bytes.empty() ? nullptr : m_bytes.data();
    }
    const void* GetField(int index) override {
        const FieldInfo f = FieldOf(index);
        // Relies on an empty FieldInfo having the type None. The address may be unaligned, as with
        // a spacecraft's F64 at offset 142, so copy the bytes out instead of reading through a
        // double pointer.
        return f.type == FieldType::None ? nullptr : m_bytes.data() + f.offset;
    }
    std::uint32_t Kind() const override { return UOCatalog::kEngineCode[m_kind]; }
    FieldInfo FieldOf(int index) const override {
        const auto& fields = FieldsOf(m_kind);
        // Without a loaded record even a valid index gives an empty description, which keeps
        // GetField from pointing into an empty buffer.
        if (m_bytes.empty() || index < 0 || static_cast<std::size_t>(index) >= fields.size()) return {};
        return fields[static_cast<std::size_t>(index)];
    }
    std::size_t RecordLength() const override { return m_bytes.size(); }
    long FindByName(const char* name) override {
        if (!name) return -1;
        // The number worked out from the name is only a candidate; the stored name must match
        // exactly before it is returned. On a mismatch the result is -1, but the record that was
        // fetched stays loaded.
        const long id = Facetra::GetUniqueID(name);
        return GetRecord(id) && std::strcmp(reinterpret_cast<const char*>(m_bytes.data()), name) == 0 ? id : -1;
    }

private:
    int m_kind;
    std::vector<unsigned char> m_bytes;
};

}  // namespace

Facetra::BaseDB* UserObjectDatabase(std::uint32_t kind) {
    // One database per kind lives as long as the program, so callers must not delete it. Callers
    // asking for the same kind share its loaded record. The constructor numbers must follow the
    // order of kEngineCode, which the search below uses as the index.
    static UserRecordDB databases[UOCatalog::kKindCount] = {UserRecordDB(0), UserRecordDB(1), UserRecordDB(2),
                                                             UserRecordDB(3), UserRecordDB(4)};
    for (int k = 0; k < UOCatalog::kKindCount; ++k)
        if (UOCatalog::kEngineCode[k] == kind) return &databases[k];
    return nullptr;
}

}  // namespace QvDoc
