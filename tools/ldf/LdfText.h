// The layout compiler's model: a layout file as a floating flag, a panel record and child
// records, with conversions to and from the text form (README.md) and the binary form.
#ifndef LDF_LDFTEXT_H
#define LDF_LDFTEXT_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ldf {

// Longest field text the layout readers accept (their field buffer is 2048 bytes with the
// terminator).
inline constexpr std::size_t kMaxFieldText = 2047;

struct Field {
    std::uint32_t kind = 10;  // 10 number, 13 string; any other value is kept as it stands
    std::string text;
};

using Record = std::vector<Field>;

struct Layout {
    std::uint32_t floating = 0;
    Record panel;
    std::vector<Record> controls;
    // The child count written to the file; unset: the number of controls.
    std::optional<std::uint32_t> childCount;
};

// ParseText: reads the text form. Returned: false with error = "line N: what" on bad input.
bool ParseText(const std::string& text, Layout& out, std::string& error);

// FormatText: writes the text form; ParseText of the result gives the same layout.
std::string FormatText(const Layout& layout);

// ToBinary: the bytes of the .ldf file.
std::vector<std::uint8_t> ToBinary(const Layout& layout);

// FromBinary: reads an .ldf file whose bytes end exactly after a record. Returned: false
// with error set for a file that ends inside a record, a negative field count or a field
// longer than kMaxFieldText.
bool FromBinary(const std::vector<std::uint8_t>& bytes, Layout& out, std::string& error);

}  // namespace ldf

#endif  // LDF_LDFTEXT_H
