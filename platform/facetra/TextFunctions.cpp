// Facetra text functions (see TextFunctions.h).
#include "TextFunctions.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LittleEndian.h"
#include "SettingsData.h"

namespace Facetra {

namespace {

// Reads numbers and words from a text through a cursor that each call moves on, and turns a stored
// settings element into display text. Blanks, line ends and commas all separate, so a run of them
// counts as one gap. GetLong1 and GetString2 both skip leading separators with RemoveTrail and can
// be mixed on one line.
bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ',';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void RemoveTrail(char*& cursor) {
    if (cursor == nullptr)
        return;
    while (IsSeparator(*cursor))
        ++cursor;
}

long GetLong1(char*& cursor, long& value) {
    if (cursor == nullptr)
        return 0;
    // Works on a copy, so on failure both cursor and value stay as they were and the same text can
    // be tried as a string.
    char* p = cursor;
    RemoveTrail(p);
    char* digits = p + ((*p == '-' || *p == '+') ? 1 : 0);
    if (!IsDigit(*digits))
        return 0;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);  // saturates at LONG_MIN/LONG_MAX
    value = v;
    cursor = end;
    return 1;
}

long GetString2(char*& cursor, char* out) {
    if (out != nullptr)
        out[0] = 0;
    if (cursor == nullptr)
        return 0;
    RemoveTrail(cursor);
    if (*cursor == 0)
        return 0;
    const bool quoted = *cursor == '"';
    if (quoted)
        ++cursor;
    // Counts the characters stored, not those read: a word too long for out is cut but still
    // consumed whole. From "Deep Sky", 3 it stores Deep Sky, returns 8 and leaves the cursor on
    // the 3.
    std::size_t n = 0;
    for (; *cursor != 0; ++cursor) {
        if (quoted ? *cursor == '"' : IsSeparator(*cursor))
            break;
        if (out != nullptr && n + 1 < kStringOutSize)
            out[n++] = *cursor;
    }
    if (quoted && *cursor == '"')
        ++cursor;
    if (out != nullptr)
        out[n] = 0;
    RemoveTrail(cursor);
    return static_cast<long>(n);
}

long GetString1(char*& cursor, char* out) {
    return GetString2(cursor, out);
}

// The text can be more exact than the result: a u32 of 16777217 prints in full but returns
// 16777216 as a float.
float MakeCorrectString(char* out, unsigned long type, char* value) {
    if (out != nullptr)
        out[0] = 0;
    if (value == nullptr || type > static_cast<unsigned long>(SettingsType::bytes))
        return 0.0f;
    LittleEndianReader r(reinterpret_cast<const unsigned char*>(value), kElementValueSize);
    double number = 0.0;
    bool integral = true;
    switch (static_cast<SettingsType>(type)) {
        case SettingsType::i8: { std::uint8_t v; r.U8(v); number = static_cast<std::int8_t>(v); break; }
        case SettingsType::u8: { std::uint8_t v; r.U8(v); number = v; break; }
        case SettingsType::i16: { std::int16_t v; r.I16(v); number = v; break; }
        case SettingsType::u16: { std::uint16_t v; r.U16(v); number = v; break; }
        case SettingsType::i32: { std::int32_t v; r.I32(v); number = v; break; }
        case SettingsType::u32: { std::uint32_t v; r.U32(v); number = v; break; }
        case SettingsType::f32: { float v; r.F32(v); number = v; integral = false; break; }
        case SettingsType::f64: { double v; r.F64(v); number = v; integral = false; break; }
        case SettingsType::bytes: {
            // The extra zero byte ends the text even when all the copied bytes are in use.
            char text[kElementValueSize + 1] = {};
            std::memcpy(text, value, kElementValueSize);
            if (out != nullptr)
                std::snprintf(out, kDisplayTextSize, "%s", text);
            return static_cast<float>(std::atof(text));
        }
    }
    if (out != nullptr) {
        if (integral)
            std::snprintf(out, kDisplayTextSize, "%.0f", number);
        else
            std::snprintf(out, kDisplayTextSize, "%g", number);
    }
    return static_cast<float>(number);
}

}  // namespace Facetra
