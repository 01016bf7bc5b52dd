// Facetra text functions: id lists, string lists and element display texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "TextFunctions.h"

namespace {

// The numbers a control reads from a layout text with GetLong1 and RemoveTrail, as the
// spin-edit group and the master controls read their id lists.
std::vector<long> ReadIds(const char* text) {
    // The readers take a char*& cursor into writable text, so the literal is copied first; the
    // copy must outlive the loop.
    std::string copy(text);
    char* cursor = copy.data();
    std::vector<long> ids;
    long value = 0;
    // A zero return ends the loop, for the end of the text and for a word alike: "12 ab 3" yields
    // 12, stops at "ab" and never reaches 3.
    while (GetLong1(cursor, value)) {
        RemoveTrail(cursor);
        ids.push_back(value);
    }
    return ids;
}

// Drains a text through either string reader. The reader returns the length of the string it
// wrote, so zero means that nothing was left.
std::vector<std::string> ReadStrings(const char* text, long (*get)(char*&, char*)) {
    std::string copy(text);
    char* cursor = copy.data();
    std::vector<std::string> out;
    char buffer[Facetra::kStringOutSize];
    while (get(cursor, buffer) > 0)
        out.emplace_back(buffer);
    // For an empty text the first call is already the failing one, so this also shows that the
    // reader itself terminates a buffer nobody has initialised.
    EXPECT_STREQ(buffer, "") << "no string left leaves an empty output";
    return out;
}

}  // namespace

TEST(GetLong1, ReadsIdListsSeparatedByBlanksAndCommas) {
    // Covers signs, mixed separators, a lone sign that is no number, and a value too large for
    // long, which is held at LONG_MAX instead of wrapping.
    const struct {
        const char* text;
        std::vector<long> ids;
    } rows[] = {
        {"560", {560}},
        {"430 431 432", {430, 431, 432}},
        {" 430,431 ,\t432\r\n", {430, 431, 432}},
        {"-12 +7", {-12, 7}},
        {"", {}},
        {"  , ", {}},
        {"12 ab 3", {12}},  // a word ends the list
        {"-", {}},
        {"99999999999999999999", {LONG_MAX}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ReadIds(row.text), row.ids) << "text \"" << row.text << "\"";
}

TEST(GetLong1, LeavesCursorAndValueWhenNoNumberFollows) {
    char text[] = "  x1";
    char* cursor = text;
    long value = 42;
    EXPECT_EQ(GetLong1(cursor, value), 0);
    // The cursor stays even before the two leading blanks, so a caller can try another reader from
    // the same place.
    EXPECT_EQ(cursor, text);
    EXPECT_EQ(value, 42);
    char* null = nullptr;
    EXPECT_EQ(GetLong1(null, value), 0);
    RemoveTrail(null);  // no crash
}

TEST(GetString2, SplitsNamesAtBlanksAndCommasAndKeepsQuotedTexts) {
    // Runs of separators produce no empty strings. Inside quotes a blank belongs to the string,
    // and a missing closing quote lets the string run to the end of the text.
    const struct {
        const char* text;
        std::vector<std::string> strings;
    } rows[] = {
        {"Earth.ldf Moon.ldf", {"Earth.ldf", "Moon.ldf"}},
        {"  a,b ,, c\n", {"a", "b", "c"}},
        {"\"Local time\", \"Universal time\" JD", {"Local time", "Universal time", "JD"}},
        {"\"unclosed text", {"unclosed text"}},
        {"", {}},
        {" , ", {}},
    };
    for (const auto& row : rows) {
        // Both readers are held to the same table, so a change to one that alters its splitting
        // shows up here.
        EXPECT_EQ(ReadStrings(row.text, GetString2), row.strings) << "text \"" << row.text << "\"";
        EXPECT_EQ(ReadStrings(row.text, GetString1), row.strings) << "text \"" << row.text << "\"";
    }
}

TEST(GetString2, CutsAStringLongerThanItsBuffer) {
    std::string text(1000, 'a');
    text += " next";
    char* cursor = text.data();
    // The 16 extra bytes are a guard area; filled with 'z', they reveal a write beyond the size
    // the reader may use.
    char out[Facetra::kStringOutSize + 16];
    std::memset(out, 'z', sizeof out);
    EXPECT_EQ(GetString2(cursor, out), static_cast<long>(Facetra::kStringOutSize - 1));
    EXPECT_EQ(std::strlen(out), Facetra::kStringOutSize - 1);
    EXPECT_EQ(out[Facetra::kStringOutSize], 'z') << "nothing written past the buffer";
    // The tail of the cut string is skipped, not handed out as a further string: the following
    // call already gives "next", of length 4.
    EXPECT_EQ(GetString2(cursor, out), 4);
    EXPECT_STREQ(out, "next");
}

TEST(MakeCorrectString, RendersEveryElementType) {
    // Lays a value out in memory as an element stores it, padded with zeros to the full element
    // size.
    auto bytesOf = [](auto v) {
        std::vector<char> b(Facetra::kElementValueSize, 0);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    };
    // The text and the number are checked separately, because they can differ: 31.6227766 is shown
    // with six significant digits but returned in full, and "12ab" returns only its leading 12.
    // Type 5 would turn negative if read as signed. Type 262 is 0x106, whose low byte is 6, so the
    // row proves that the whole type value is compared.
    const struct {
        unsigned long type;
        std::vector<char> value;
        const char* text;
        float number;
    } rows[] = {
        {0, bytesOf(std::int8_t{-5}), "-5", -5.0f},
        {1, bytesOf(std::uint8_t{200}), "200", 200.0f},
        {2, bytesOf(std::int16_t{-300}), "-300", -300.0f},
        {3, bytesOf(std::uint16_t{65535}), "65535", 65535.0f},
        {4, bytesOf(std::int32_t{85}), "85", 85.0f},  // a stored magnitude limit
        {4, bytesOf(std::int32_t{-1}), "-1", -1.0f},
        {5, bytesOf(std::uint32_t{4000000000u}), "4000000000", 4e9f},
        {6, bytesOf(6.5f), "6.5", 6.5f},
        {6, bytesOf(31.6227766f), "31.6228", 31.6227766f},
        {7, bytesOf(-0.25), "-0.25", -0.25f},
        {8, {'1', '2', 'a', 'b', 0, 0, 0, 0}, "12ab", 12.0f},
        {8, {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'}, "abcdefgh", 0.0f},  // no terminator in 8 bytes
        {9, bytesOf(std::int32_t{85}), "", 0.0f},
        {262, bytesOf(6.5f), "", 0.0f},  // not type 6 in its low byte
    };
    for (const auto& row : rows) {
        char out[Facetra::kDisplayTextSize];
        // The rows are const, so each call gets a writable copy of the value bytes.
        std::vector<char> value = row.value;
        EXPECT_FLOAT_EQ(MakeCorrectString(out, row.type, value.data()), row.number) << "type " << row.type;
        EXPECT_STREQ(out, row.text) << "type " << row.type;
    }
}

TEST(MakeCorrectString, NullBuffersGiveZeroAndAnEmptyText) {
    // Starting from "old" proves that the text is actually cleared and not just left alone.
    char out[Facetra::kDisplayTextSize] = "old";
    EXPECT_EQ(MakeCorrectString(out, 4, nullptr), 0.0f);
    EXPECT_STREQ(out, "");
    float f = 2.5f;
    char value[8] = {};
    std::memcpy(value, &f, sizeof f);
    // Without an output buffer the number is still computed and returned.
    EXPECT_EQ(MakeCorrectString(nullptr, 6, value), 2.5f);
}
