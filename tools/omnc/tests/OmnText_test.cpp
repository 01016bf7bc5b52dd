// The text form of object menu files: every value type, texts with escapes and ids, the
// byte-exact round trip text -> .omn -> text -> .omn, and the errors a bad text reports.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "OmnFile.h"
#include "OmnText.h"

namespace {

// Compiles a text; fails the test on errors.
std::string Compile(const std::string& text) {
    omnc::MenuText menu;
    std::string errors, bytes;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. After a failure the caller still gets whatever bytes were made.
    EXPECT_TRUE(omnc::Parse(text, "t.omt", menu, errors)) << errors;
    EXPECT_TRUE(FormatOmn(menu.groups, menu.payloadSize, bytes, nullptr));
    return bytes;
}

// The caller must name the type and size, as ParseOmn learns the length of a value only from its
// argument. A wrong size would shift each later read.
std::string Decompile(omnc::ValueType type, std::size_t size, const std::string& bytes) {
    omnc::MenuText menu;
    menu.type = type;
    menu.payloadSize = omnc::PayloadSize(type, size);
    EXPECT_TRUE(ParseOmn(bytes.data(), bytes.size(), menu.payloadSize, menu.groups));
    return omnc::Format(menu);
}

// Each row checks one value's bytes against a record built by hand, then sends the file through
// text and back. The hand-built records pin the layout, which a round trip alone would not: a
// mistake made alike in both directions would cancel out.
TEST(OmnText, EveryTypeCompilesToItsRecordAndBack) {
    struct Row {
        omnc::ValueType type;
        const char* text;
        std::size_t payloadOffset;  // of the first item's value in the file
        std::string value;          // its bytes
    };
    // Builds the string byte by byte so that zeros stay in it; a plain literal turned into a
    // string would end at its first zero.
    auto bytes = [](std::initializer_list<unsigned> list) {
        std::string s;
        for (unsigned b : list) s += static_cast<char>(b);
        return s;
    };
    // Floats, not doubles: the record holds four bytes for each, and 2.35 must round to the same
    // float here as in the parser.
    const float lon = 2.35f, lat = 48.85f;
    std::string pos(16, '\0');
    std::memcpy(&pos[0], &lon, 4);
    std::memcpy(&pos[4], &lat, 4);
    // The low byte of a little-endian 1; the four 0xFF bytes below are -1. With the two floats
    // this makes 4 + 4 + 4 + 4 = 16 bytes.
    pos[8] = 1;
    std::memset(&pos[12], 0xFF, 4);
    // Byte 0 holds the 2, bytes 1 to 7 are zero padding and the double starts at 8.
    std::string step(16, '\0');
    step[0] = 2;
    const double three = 3.0;
    std::memcpy(&step[8], &three, 8);
    // The row spells this with 17 significant digits, enough to get the same double back; fewer
    // could land on a neighbour.
    const double third = 1.0 / 3.0;
    std::string number(8, '\0');
    std::memcpy(&number[0], &third, 8);
    std::string ts(20, '\0');
    ts[0] = 1;
    // A four-letter word is a 32-bit number with its first letter in the high byte, so in the file
    // "moon" reads backwards.
    ts[4] = 'n', ts[5] = 'o', ts[6] = 'o', ts[7] = 'm';
    // 501 is 0x1F5, stored as F5 01. The 0 of the row stays in bytes 12 to 15, and the last 1 is
    // at 16.
    ts[8] = static_cast<char>(501 & 0xFF), ts[9] = static_cast<char>(501 >> 8);
    ts[16] = 1;
    // group count, path "G", item count: 4 + 2 + 4; texts "a" "b": 4.
    const Row rows[] = {
        {omnc::ValueType::lo, "type lo\ngroup \"G\"\n\"a\" \"b\" plnt 4\n", 14, bytes({0x74, 0x6E, 0x6C, 0x70, 4, 0, 0, 0})},
        {omnc::ValueType::lo, "type lo\ngroup \"G\"\n\"a\" \"b\" 1886154356 -1\n", 14,
         bytes({0x74, 0x6E, 0x6C, 0x70, 0xFF, 0xFF, 0xFF, 0xFF})},
        {omnc::ValueType::pos, "type pos\ngroup \"G\"\n\"a\" \"b\" 2.35 48.85 1 -1\n", 14, pos},
        {omnc::ValueType::ts, "type ts\ngroup \"G\"\n\"a\" \"b\" 1 moon 501 0 1\n", 14, ts},
        {omnc::ValueType::number, "type double\ngroup \"G\"\n\"a\" \"b\" 0.33333333333333331\n", 14, number},
        {omnc::ValueType::step, "type step\ngroup \"G\"\n\"a\" \"b\" 2 3\n", 14, step},
        {omnc::ValueType::bytes, "type bytes 3\ngroup \"G\"\n\"a\" \"b\" hex 0A0b0C\n", 14, bytes({10, 11, 12})},
    };
    for (const Row& row : rows) {
        const std::string file = Compile(row.text);
        // ASSERT, since substr throws if the file is shorter than the offset.
        ASSERT_EQ(file.size(), row.payloadOffset + row.value.size()) << row.text;
        EXPECT_EQ(file.substr(row.payloadOffset), row.value) << row.text;
        const std::string text = Decompile(row.type, row.value.size(), file);
        // Files are compared, not texts: "plnt" and 1886154356 give the same bytes, so the first
        // spelling cannot always come back.
        EXPECT_EQ(Compile(text), file) << text;
    }
}

TEST(OmnText, TextsWithEscapesIdsAndLongNamesRoundTrip) {
    // The longest name accepted; 256 letters are refused in BadTextsReportTheirLine.
    const std::string name255(255, 'z');
    // Besides escapes, this covers a comment, a blank line, indented items, "-" for no text, ids
    // by "@" and a last group without items. The id 4294967294 is one below the largest 32-bit
    // number, so it fails if ids pass through a signed type.
    const std::string text = "# a comment\ntype lo\n\ngroup @1210\n"
                             "  \"Caf\\xE9 \\\"Noir\\\" \\\\ \\t\" - plnt 1\n"
                             "@1200 @4294967294 moon 301\n"
                             "group \"Moons:Jupiter's moons\"\n\"" + name255 + "\" \"x\" scft 7\n"
                             "group -\n";
    const std::string file = Compile(text);
    std::vector<OmnGroup> groups;
    // Both ASSERTs guard the indexing below; the 8 is the size of a lo value.
    ASSERT_TRUE(ParseOmn(file.data(), file.size(), 8, groups));
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].path, (OmnText{"", 1210}));
    EXPECT_EQ(groups[0].items[0].text1.name, "Caf\xE9 \"Noir\" \\ \t");
    EXPECT_EQ(groups[0].items[0].text2, (OmnText{"", OmnText::kNoText}));
    EXPECT_EQ(groups[0].items[1].text1, (OmnText{"", 1200}));
    EXPECT_EQ(groups[1].items[0].text1.name, name255);
    EXPECT_EQ(groups[2].path, (OmnText{"", OmnText::kNoText}));
    EXPECT_EQ(Compile(Decompile(omnc::ValueType::lo, 8, file)), file);
}

TEST(OmnText, ValuesTheWordsCannotGiveBackAreWrittenAsHex) {
    // A NaN with a payload of its own and a step whose padding bytes are not zero.
    std::string nanValue(8, '\0');
    const std::uint64_t bits = 0x7FF8DEADBEEF0001ull;
    // Copied as raw bits, so that no floating-point step can alter the NaN.
    std::memcpy(&nanValue[0], &bits, 8);
    // The length 14 is needed because the literal holds zeros: 4 for the group count, 2 for "G", 4
    // for the item count and 4 for "a" and "b".
    std::string file = std::string("\x01\0\0\0G\0\x01\0\0\0a\0b\0", 14) + nanValue;
    std::string text = Decompile(omnc::ValueType::number, 8, file);
    // The round trip below shows that no bits are lost; this line shows that hex was the form
    // used.
    EXPECT_NE(text.find("hex "), std::string::npos) << text;
    EXPECT_EQ(Compile(text), file);

    std::string step(16, '\0');
    // Byte 5 lies in the padding, so the words "3 0" would bring it back as zero.
    step[0] = 3, step[5] = 9;
    file = std::string("\x01\0\0\0G\0\x01\0\0\0a\0b\0", 14) + step;
    text = Decompile(omnc::ValueType::step, 16, file);
    EXPECT_NE(text.find("hex "), std::string::npos) << text;
    EXPECT_EQ(Compile(text), file);
}

TEST(OmnText, BadTextsReportTheirLine) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"group \"G\"\n", "t.omt:1: the type line comes first"},
        {"type lo\ntype lo\n", "t.omt:2: a second type line"},
        {"type planet\n", "t.omt:1: type is one of"},
        {"type bytes 0\n", "t.omt:1: bytes needs a size"},
        {"type lo\n\"a\" \"b\" plnt 1\n", "t.omt:2: an item before the first group"},
        {"type lo\ngroup \"G\"\n\"a\" \"b\" plnt\n", "t.omt:3: a value of type lo is written"},
        {"type lo\ngroup \"G\"\n\"\" \"b\" plnt 1\n", "t.omt:3: an empty text is written"},
        {"type lo\ngroup \"G\"\n\"a\" b plnt 1\n", "t.omt:3: \"b\" is no text"},
        {"type lo\ngroup \"G\"\n\"a\" \"b\" pl!t 1\n", "t.omt:3: \"pl!t\" is not a value here"},
        {"type lo\ngroup \"G\"\n\"a\" \"b\" plnt 4294967296\n", "t.omt:3: \"4294967296\" is not a value here"},
        {"type lo\ngroup \"G\n", "t.omt:2: text without its closing quote"},
        {"type lo\ngroup \"\\q\"\n", "t.omt:2: unknown escape \\q"},
        {"type lo\ngroup \"\\x4\"\n", "t.omt:2: \\x needs two hexadecimal digits"},
        {"type pos\ngroup \"G\"\n\"a\" \"b\" hex 00\n", "t.omt:3: hex needs 32 hexadecimal digits"},
        {"type step\ngroup \"G\"\n\"a\" \"b\" 256 1\n", "t.omt:3: \"256\" is not a value here"},
        {"# only a comment\n", "t.omt:0: no type line"},
    };
    for (const Row& row : rows) {
        omnc::MenuText menu;
        std::string errors;
        EXPECT_FALSE(omnc::Parse(row.text, "t.omt", menu, errors)) << row.text;
        // rfind from position 0 can match only at the start, so the message must come first, while
        // more text may follow it.
        EXPECT_EQ(errors.rfind(row.message, 0), 0u) << row.text << " gave " << errors;
    }
    std::string longName = "type lo\ngroup \"" + std::string(256, 'n') + "\"\n";
    omnc::MenuText menu;
    std::string errors;
    EXPECT_FALSE(omnc::Parse(longName, "t.omt", menu, errors));
    EXPECT_NE(errors.find("longer than 255"), std::string::npos);
}

}  // namespace
