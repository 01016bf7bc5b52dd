// Formatting of the find files' texts, expanding only the conversions that arguments are
// given for.
#include "FindFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Appends length bytes of text to out within size - 1 bytes.
void Append(char* out, int size, int& used, const char* text, std::size_t length) {
    // Callers must keep used at or below size - 1, or this difference turns negative and the cast
    // makes it huge. Their loops test used before each call, and the byte held back takes the
    // terminator.
    const std::size_t room = static_cast<std::size_t>(size - 1 - used);
    const std::size_t n = std::min(length, room);
    std::memcpy(out + used, text, n);
    used += static_cast<int>(n);
}

}  // namespace

// The words are used up in order, one per expanded conversion: "64 %d %d" with 5 and 7 gives "64 5
// 7".
void FormatIdentifiers(char* out, int size, const char* format, long word0, long word1) {
    if (!out || size < 1) return;
    int used = 0;
    const long words[2] = {word0, word1};
    int next = 0;
    const char* p = format ? format : "";
    while (*p && used < size - 1) {
        if (*p != '%') {
            Append(out, size, used, p, 1);
            ++p;
            continue;
        }
        if (p[1] == '%') {
            Append(out, size, used, "%", 1);
            p += 2;
            continue;
        }
        // %[flags][width]conversion
        const char* q = p + 1;
        std::string spec = "%";
        while (*q && std::strchr("-0+ #", *q)) spec += *q++;
        // Zeros at the front were already taken as flags, so "%08X" has one width digit. Reading
        // stops at a third digit, which makes the test below refuse the width: "%100d" stays as
        // text.
        int digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*q)) && digits < 3) {
            spec += *q++;
            ++digits;
        }
        const char conversion = *q;
        // The end of the format is tested before strchr, which would also find the terminating
        // null in its set. A third conversion has no word left and is copied as text too.
        if (digits > 2 || !conversion || !std::strchr("diuxX", conversion) || next >= 2) {
            Append(out, size, used, p, 1);  // not ours: the '%' as text, the rest follows
            ++p;
            continue;
        }
        char piece[64];
        // Only the low 32 bits count, whatever the size of long: a word of 0xFFFFFFFF prints as -1
        // with %d and as ffffffff with %x.
        const uint32_t bits = static_cast<uint32_t>(words[next++]);
        if (conversion == 'd' || conversion == 'i')
            std::snprintf(piece, sizeof piece, (spec + "d").c_str(), static_cast<int32_t>(bits));
        else
            std::snprintf(piece, sizeof piece, (spec + conversion).c_str(), static_cast<unsigned>(bits));
        Append(out, size, used, piece, std::strlen(piece));
        p = q + 1;
    }
    out[used] = '\0';
}

void FormatWithTexts(char* out, int size, const char* format, const char* const* texts, int count) {
    if (!out || size < 1) return;
    int used = 0;
    int next = 0;
    const char* p = format ? format : "";
    while (*p && used < size - 1) {
        if (p[0] == '%' && p[1] == '%') {
            Append(out, size, used, "%", 1);
            p += 2;
        } else if (p[0] == '%' && p[1] == 's' && next < count) {
            // A null text uses up its %s and adds nothing. An inserted text is not scanned again,
            // so a percent sign in it stays as it is.
            const char* t = texts[next++];
            if (t) Append(out, size, used, t, std::strlen(t));
            p += 2;
        } else {
            Append(out, size, used, p, 1);
            ++p;
        }
    }
    out[used] = '\0';
}

void FormatWithName(char* out, int size, const char* caption, const char* name) {
    // With a single text, a second %s in the caption is copied unchanged.
    const char* texts[1] = {name};
    FormatWithTexts(out, size, caption, texts, 1);
}
