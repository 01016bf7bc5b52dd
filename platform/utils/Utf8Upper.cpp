// Upper-casing of UTF-8 names: the letters of the scripts the program's names are written in.
#include "Utf8Upper.h"

namespace QuorvaneText {

namespace {

// The capital of a letter written in two UTF-8 bytes (U+0080 .. U+07FF); the letter itself
// when it has none here.
unsigned Capital(unsigned c) {
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)  // à .. þ (not ÷)
        return c - 0x20;
    if (c == 0xFF)  // ÿ
        return 0x178;
    if (c >= 0x100 && c <= 0x17F) {  // Latin Extended-A: capital and small letter side by side
        if (c == 0x131)
            return 'I';  // dotless i
        if (c == 0x17F)
            return 'S';  // long s
        if (c == 0x138 || c == 0x149)
            return c;  // kra and 'n have no capital
        const bool oddSmall = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        const bool evenSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if ((oddSmall && (c & 1) != 0) || (evenSmall && (c & 1) == 0))
            return c - 1;
        return c;
    }
    if (c == 0x3C2)  // final sigma
        return 0x3A3;
    if ((c >= 0x3B1 && c <= 0x3C1) || (c >= 0x3C3 && c <= 0x3CB))  // α .. ω, ϊ, ϋ
        return c - 0x20;
    if (c == 0x3AC)  // ά
        return 0x386;
    if (c >= 0x3AD && c <= 0x3AF)  // έ ή ί
        return c - 0x25;
    if (c == 0x3CC)  // ό
        return 0x38C;
    if (c == 0x3CD || c == 0x3CE)  // ύ ώ
        return c - 0x3F;
    if (c >= 0x430 && c <= 0x44F)  // а .. я
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)  // ѐ .. џ
        return c - 0x50;
    return c;
}

void Append(std::string& out, unsigned c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string Utf8Upper(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 'a' && b <= 'z') {
            out += static_cast<char>(b - 0x20);
            continue;
        }
        // A two-byte character (lead C2..DF, then a continuation byte); anything else,
        // longer characters and stray bytes included, is copied unchanged.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0u;
        if (b >= 0xC2 && b <= 0xDF && (next & 0xC0) == 0x80) {
            Append(out, Capital(((b & 0x1Fu) << 6) | (next & 0x3Fu)));
            ++i;
            continue;
        }
        out += static_cast<char>(b);
    }
    return out;
}

}  // namespace QuorvaneText
