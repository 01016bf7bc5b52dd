// LayoutField: one field of a layout record and the conversions of its text.
#include "LayoutField.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "LayoutMessage.h"

// Turns the text of a layout field into numbers, strings and colours, and writes values back as
// text. The text buffer is the only store, so each reader parses it afresh and kind plays no part
// in reading. Here strtoll reads 64 bits and the result is clamped, so 3000000000 gives 2147483647
// whatever the width of long.
long LayoutField::AsLong() const {
    const long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<long>(v);
}

double LayoutField::AsDouble() const { return std::strtod(text, nullptr); }

// Four characters or more fill out completely, leaving no terminator, so out is not a C string.
void LayoutField::CopyText4(char out[4]) const {
    std::size_t i = 0;
    for (; i < 4 && text[i] != '\0'; ++i)
        out[i] = text[i];
    for (; i < 4; ++i)
        out[i] = '\0';
}

void LayoutField::GetText(char* dest, std::size_t destSize) const {
    if (dest == nullptr || destSize == 0)
        return;
    const std::size_t n = strnlen(text, kTextSize - 1);
    const std::size_t copy = n < destSize - 1 ? n : destSize - 1;
    std::memcpy(dest, text, copy);
    dest[copy] = '\0';
}

bool LayoutField::AsColour(std::uint16_t* r, std::uint16_t* g, std::uint16_t* b) const {
    // Only the leading number counts, so "-1,5,5" is also taken as -1.
    const long whole = AsLong();
    if (whole == -1 || whole == -2)
        return false;

    const std::size_t length = strnlen(text, kTextSize - 1);
    long components[3] = {0, 0, 0};
    int count = 0;
    std::size_t pos = 0;
    while (pos < length) {
        char gathered[4] = {};
        int n = 0;
        // "1234,5,6" gathers 123, skips the 4, then reads an empty component before the comma.
        // That makes four components, so the text is refused. A trailing comma, as in "1,2,3,",
        // adds none.
        while (pos < length && text[pos] != ',' && n < 3)
            gathered[n++] = text[pos++];
        long value = std::strtol(gathered, nullptr, 10);
        if (value > 255) {
            Reanimation::ShowLayoutMessage("Component can't be greater 255 !!");
            value = 255;
        }
        if (value < 0)
            value = 0;  // a negative component would spill into its neighbours
        if (count < 3)
            components[count] = value;
        // Counting goes on past three so that surplus components are noticed, while the array is
        // left alone.
        ++count;
        ++pos;  // the comma
    }
    if (count != 3) {
        Reanimation::ShowLayoutMessage("Too many color components !!");
        *r = *g = *b = 65535;
        return false;
    }
    *r = static_cast<std::uint16_t>(components[0]);
    *g = static_cast<std::uint16_t>(components[1]);
    *b = static_cast<std::uint16_t>(components[2]);
    return true;
}

void LayoutField::SetLong(long value) {
    kind = kNumber;
    std::snprintf(text, kTextSize, "%ld", value);
}

void LayoutField::SetChars4(const char four[4]) {
    std::memcpy(text, four, 4);
    text[4] = '\0';
}

void LayoutField::SetString(const char* s) {
    kind = kString;
    if (s == nullptr)
        s = "";
    const std::size_t n = strnlen(s, kTextSize - 1);
    std::memcpy(text, s, n);
    text[n] = '\0';
}
