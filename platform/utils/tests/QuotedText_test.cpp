// QuotedText: every byte survives a write and a read in both writers' styles, each style
// writes its own escapes (the registry keeps UTF-8 bytes, the layout sources stay ASCII),
// and a damaged quoted text gives its reason without reading past the line.
#include <gtest/gtest.h>

#include <string>

#include "QuotedText.h"

namespace {

using QuotedText::Style;

// Append adds to the string it is given, so the helper starts from an empty one and its result is
// the quoted text alone.
std::string Written(const std::string& text, Style style) {
    std::string out;
    QuotedText::Append(out, text, style);
    return out;
}

TEST(QuotedText, EveryByteSurvivesAWriteAndARead) {
    std::string all;
    // The counter is an int because a char could not hold 256 and the loop would not end.
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    for (Style style : {Style{}, Style{true, true}, Style{true, false}, Style{false, true}}) {
        // The tail after the closing quote shows where Read stops: pos must land just past the
        // quote, leaving " trailing" for the caller to go on with.
        const std::string line = Written(all, style) + " trailing";
        std::size_t pos = 0;
        std::string back, error;
        ASSERT_TRUE(QuotedText::Read(line, pos, back, error)) << error;
        EXPECT_EQ(back, all);
        EXPECT_EQ(line.substr(pos), " trailing");
    }
}

TEST(QuotedText, EachStyleWritesItsOwnEscapes) {
    const struct {
        const char* what;
        // A std::string with an explicit length is needed for the nul row: "a\0b" given as a plain
        // C string would end after the a.
        std::string text;
        Style style;
        std::string written;
    } cases[] = {
        {"letters, quote, backslash", "say \"hi\"\\", {}, "\"say \\\"hi\\\"\\\\\""},
        {"tab, newline, return", "a\tb\nc\r", {}, "\"a\\tb\\nc\\r\""},
        {"control byte, lower hex", std::string("\x01\x7f", 2), {}, "\"\\x01\\x7f\""},
        {"UTF-8 kept", "\xc3\xa9", {}, "\"\xc3\xa9\""},
        {"high bytes escaped, upper hex", "\xc3\xa9\x1f", {true, true}, "\"\\xC3\\xA9\\x1F\""},
        {"nul byte", std::string("a\0b", 3), {true, true}, "\"a\\x00b\""},
        {"empty", "", {}, "\"\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.text, c.style), c.written) << c.what;
}

TEST(QuotedText, DamagedTextsGiveTheirReason) {
    const struct {
        std::string line;
        const char* error;
    } cases[] = {
        {"no quote", "missing opening quote"},
        {"", "missing opening quote"},
        {"\"open", "missing closing quote"},
        {"\"ends in a backslash\\", "missing closing quote"},
        {"\"\\q\"", "unknown escape \\q"},
        {"\"\\x4\"", "\\x needs two hex digits"},
        {"\"\\x", "\\x needs two hex digits"},
        {"\"\\xg0\"", "\\x needs two hex digits"},
    };
    for (const auto& c : cases) {
        // Read starts at pos, so 0 must be where the opening quote stands; the empty line has
        // nothing there at all.
        std::size_t pos = 0;
        std::string out, error;
        EXPECT_FALSE(QuotedText::Read(c.line, pos, out, error)) << c.line;
        EXPECT_EQ(error, c.error) << c.line;
        // A failed Read may leave pos anywhere up to the line's end but not beyond. The row that
        // stops right after \x is the tightest case, as both hex digits would lie past the end.
        EXPECT_LE(pos, c.line.size()) << c.line;
    }
}

}  // namespace
