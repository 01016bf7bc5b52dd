// Facetra::BaseDB: typed reads of catalogue fields, converting from the stored type.
#include "BaseDB.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Facetra {

// Bytes a value of the type takes. Text and None give 0, as a text's length comes from its
// FieldInfo and not from its type.
std::uint32_t FieldTypeSize(FieldType type) {
    switch (type) {
    case FieldType::U8:
    case FieldType::I8:
    case FieldType::Char:
        return 1;
    case FieldType::U16:
    case FieldType::I16:
        return 2;
    case FieldType::U32:
    case FieldType::I32:
    case FieldType::F32:
        return 4;
    case FieldType::F64:
        return 8;
    case FieldType::None:
    case FieldType::Text:
        break;
    }
    return 0;
}

BaseDB::~BaseDB() = default;

// The default for a database without name search; -1 means not found, as in the overrides.
long BaseDB::FindByName(const char*) { return -1; }

namespace {

template <typename T>
T Load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);  // records are little-endian and unaligned
    return v;
}

}  // namespace

// Presence is settled by GetField, then the stored type picks the conversion. Integers up to 32
// bits fit a double exactly. Characters and texts are refused.
bool BaseDB::ReadNumber(int index, double& out) {
    const void* p = GetField(index);
    if (p == nullptr)
        return false;
    switch (FieldOf(index).type) {
    case FieldType::U8: out = Load<std::uint8_t>(p); return true;
    case FieldType::I8: out = Load<std::int8_t>(p); return true;
    case FieldType::U16: out = Load<std::uint16_t>(p); return true;
    case FieldType::I16: out = Load<std::int16_t>(p); return true;
    case FieldType::U32: out = Load<std::uint32_t>(p); return true;
    case FieldType::I32: out = Load<std::int32_t>(p); return true;
    // A stored NaN or infinity counts as no number, but out has been written by then, so callers
    // must go by the result.
    case FieldType::F32: out = Load<float>(p); return std::isfinite(out);
    case FieldType::F64: out = Load<double>(p); return std::isfinite(out);
    case FieldType::Char:
    case FieldType::Text:
    case FieldType::None:
        break;
    }
    return false;
}

// Goes through ReadNumber, so it accepts the same types and refuses the same values; fractions are
// cut towards zero (6.75 gives 6, -6.75 gives -6).
bool BaseDB::ReadInteger(int index, long long& out) {
    double v;
    if (!ReadNumber(index, v))
        return false;
    v = std::trunc(v);
    // Converting a double outside the range of long long is undefined, and that range ends near
    // 9.22e18, so the limit stays just inside it.
    if (v < -9.0e18 || v > 9.0e18)
        return false;
    out = static_cast<long long>(v);
    return true;
}

bool BaseDB::ReadText(int index, std::string& out) {
    const void* p = GetField(index);
    const FieldInfo info = FieldOf(index);
    if (p == nullptr)
        return false;
    // A character becomes a text of length one even when its byte is 0, so ReadChar succeeds on
    // it, whereas an empty Text makes ReadChar fail.
    if (info.type == FieldType::Char) {
        out.assign(1, *static_cast<const char*>(p));
        return true;
    }
    if (info.type != FieldType::Text)
        return false;
    const char* text = static_cast<const char*>(p);
    // A text that fills its field has no closing NUL; the field size bounds the search.
    out.assign(text, strnlen(text, info.size));
    return true;
}

bool BaseDB::ReadChar(int index, char& out) {
    std::string text;
    if (!ReadText(index, text) || text.empty())
        return false;
    out = text[0];
    return true;
}

}  // namespace Facetra
