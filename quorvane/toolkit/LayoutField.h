// LayoutField: one field of a layout record (a kind and a text), with the conversions
// that panels and controls use to read their values from it.
//
// Every value of a layout is stored as text; the kind (10 number, 13 string) is kept and
// written back, but readers parse the text by the field's position in the record.
#ifndef QVTOOLKIT_LAYOUTFIELD_H
#define QVTOOLKIT_LAYOUTFIELD_H

#include <cstddef>
#include <cstdint>

struct LayoutField {
    static constexpr std::size_t kTextSize = 2048;  // buffer, terminator included
    static constexpr std::uint32_t kNumber = 10;
    static constexpr std::uint32_t kString = 13;

    std::uint32_t kind = kNumber;
    char text[kTextSize] = {};

    // AsLong: the text as a decimal long: leading white space and a sign allowed, reading
    // stops at the first other character; no digits gives 0. A layout's numbers are 32-bit,
    // so the value is held to the 32-bit range.
    long AsLong() const;
    // AsDouble: the text as a double, in the same manner.
    double AsDouble() const;
    // CopyText4: the first four bytes of the text into out, fewer when the text is
    // shorter, the rest zero.
    void CopyText4(char out[4]) const;
    // GetText: copies the text with its terminator into dest of destSize bytes, cut to
    // destSize - 1 characters when longer.
    void GetText(char* dest, std::size_t destSize) const;
    // AsColour: parses "r,g,b" into three 16-bit components.
    // Returned: false with r, g, b unchanged and no message when the whole text reads as
    //           -1 or -2 (the callers' "system default" and "transparent"); false with
    //           r = g = b = 65535 and the message "Too many color components !!" when
    //           there are not exactly three components (an empty text included); true
    //           otherwise. A component above 255 shows "Component can't be greater 255 !!"
    //           and becomes 255; a negative one becomes 0.
    // Notes:    a component is gathered up to a comma or three characters; the character
    //           after it is passed over. Callers build the colour as r + 256 g + 65536 b.
    bool AsColour(std::uint16_t* r, std::uint16_t* g, std::uint16_t* b) const;

    // SetLong: kind 10, text = value in decimal.
    void SetLong(long value);
    // SetChars4: text = the four bytes given and a terminator; the kind is not changed.
    void SetChars4(const char four[4]);
    // SetString: kind 13, text = s, cut to 2047 bytes.
    void SetString(const char* s);
};

#endif  // QVTOOLKIT_LAYOUTFIELD_H
