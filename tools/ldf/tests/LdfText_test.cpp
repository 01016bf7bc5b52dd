// The layout compiler: the bytes it writes for a known text, text -> binary -> text round
// trips, and refusals of bad text and of damaged binary files.
#include <gtest/gtest.h>

#include <cstring>

#include "LdfText.h"

namespace {

// Takes int so that values such as 0xFF can stand in a braced list without a narrowing error; each
// is cut to its low 8 bits.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<std::uint8_t> out;
    for (int b : list)
        out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

// Shifts the low byte out first, so 11 becomes 0B 00 00 00 whatever the byte order of the machine
// running the test.
void AppendU32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}

// A field is its kind, its text length and then the bare text with no terminator: 8 bytes plus the
// text, so "tpnl" takes 12.
void AppendField(std::vector<std::uint8_t>& v, std::uint32_t kind, const std::string& text) {
    AppendU32(v, kind);
    AppendU32(v, static_cast<std::uint32_t>(text.size()));
    v.insert(v.end(), text.begin(), text.end());
}

}  // namespace

// The expected bytes are put together by the helpers above, not by the library, so a mistake
// shared by ToBinary and FromBinary would still show here.
TEST(LdfCompile, WritesTheDocumentedByteLayout) {
    ldf::Layout layout;
    std::string error;
    // The text also exercises a trailing comment, an escaped quote and a statement continued by a
    // backslash; none of the three may leave a trace in the bytes.
    ASSERT_TRUE(ldf::ParseText("floating 1\n"
                               "panel \"tpnl\" 0 100 0 0 240 120 \"Demo\" 1 1 0  # border flag\n"
                               "control \"pbtn\" 0 201 10 10 80 24 \"O\\\"K\" 1 1 \\\n"
                               "        0 1\n",
                               layout, error))
        << error;
    std::vector<std::uint8_t> want;
    AppendU32(want, 1);
    // The panel's field count: eleven fields, which is the smallest panel that is followed by a
    // child count.
    AppendU32(want, 11);
    for (auto [k, t] : std::vector<std::pair<int, std::string>>{{13, "tpnl"}, {10, "0"}, {10, "100"}, {10, "0"},
                                                                 {10, "0"}, {10, "240"}, {10, "120"}, {13, "Demo"},
                                                                 {10, "1"}, {10, "1"}, {10, "0"}})
        AppendField(want, k, t);
    // The child count stands between the panel's last field and the first child's own field count.
    AppendU32(want, 1);
    // Twelve fields, counting the two on the continued line, so a lost continuation would already
    // fail here.
    AppendU32(want, 12);
    for (auto [k, t] : std::vector<std::pair<int, std::string>>{{13, "pbtn"}, {10, "0"}, {10, "201"}, {10, "10"},
                                                                 {10, "10"}, {10, "80"}, {10, "24"}, {13, "O\"K"},
                                                                 {10, "1"}, {10, "1"}, {10, "0"}, {10, "1"}})
        AppendField(want, k, t);
    EXPECT_EQ(ldf::ToBinary(layout), want);
}

// Each source goes text, a, bytes, b, text, c. The bytes of a and c are compared, not the texts,
// because FormatText need not repeat the spelling of the source. The rows cover a stated child
// count of 3 with only two controls, an empty control, an unusual kind, a number written 007 and
// escaped bytes including zero.
TEST(LdfCompile, DecompileThenCompileGivesTheSameBytes) {
    const char* sources[] = {
        "floating 0\npanel \"a\" 1 2 3 4 5 6 \"x\" 1 1\n",                      // 10 fields: no child count
        "floating 7\npanel \"tpnl\" 0 1 0 0 9 9 \"\" 1 1 0\n",                   // no children
        "panel \"tpnl\" 0 1 0 0 9 9 \"\" 1 1 0\nchildren 3\ncontrol\ncontrol 5:\"odd kind\" 10:\"12abc\"\n",
        "panel \"tpnl\" 0 1 0 0 9 9 \"tab\\there\\x00\\xFFend\\\\\" 1 1 0\ncontrol \"sttx\" -5 007\n",
    };
    for (const char* src : sources) {
        ldf::Layout a, b;
        std::string error;
        ASSERT_TRUE(ldf::ParseText(src, a, error)) << src << ": " << error;
        const auto bytes = ldf::ToBinary(a);
        ASSERT_TRUE(ldf::FromBinary(bytes, b, error)) << src << ": " << error;
        const std::string text = ldf::FormatText(b);
        ldf::Layout c;
        ASSERT_TRUE(ldf::ParseText(text, c, error)) << text << ": " << error;
        EXPECT_EQ(ldf::ToBinary(c), bytes) << "round trip of:\n" << src << "gave:\n" << text;
    }
}

// Whole messages are compared, since ldfc prints them to the user. The messages without a line
// number concern the layout as a whole, not one statement.
TEST(LdfCompile, RefusesBadTextWithTheLine) {
    struct Row {
        const char* text;
        const char* error;
    };
    const Row rows[] = {
        {"", "no panel record"},
        {"panel 1\npanel 2\n", "line 2: a layout has one panel record"},
        {"control 1\n", "line 1: control before panel"},
        {"panel \"abc\n", "line 1: missing closing quote"},
        {"panel abc\n", "line 1: bad field 'abc' (a number, \"text\" or K:\"text\")"},
        {"panel \"\\q\"\n", "line 1: unknown escape \\q"},
        {"panel \"\\x4\"\n", "line 1: \\x needs two hex digits"},
        {"panel 1\nfloating 1\n", "line 2: floating must come once, before panel"},
        {"floating -1\n", "line 1: floating takes one unsigned number"},
        {"button 1\n", "line 1: unknown statement 'button'"},
        {"panel 1 2 3\ncontrol 1\n", "a panel record of 10 fields or fewer has no child count, so it cannot have children"},
    };
    for (const Row& row : rows) {
        ldf::Layout layout;
        std::string error;
        EXPECT_FALSE(ldf::ParseText(row.text, layout, error)) << row.text;
        EXPECT_EQ(error, row.error) << row.text;
    }
    ldf::Layout layout;
    std::string error;
    // The two sides of kMaxFieldText: 2048 bytes are refused and 2047 accepted. Fields are
    // numbered from 0 in the message.
    EXPECT_FALSE(ldf::ParseText("panel \"" + std::string(2048, 'x') + "\"\n", layout, error));
    EXPECT_EQ(error, "line 1: field 0 is longer than 2047 bytes");
    EXPECT_TRUE(ldf::ParseText("panel \"" + std::string(2047, 'x') + "\"\n", layout, error)) << error;
}

TEST(LdfDecompile, RefusesDamagedFiles) {
    // The good file holds the flag (bytes 0 to 3), the panel's field count (4 to 7), eleven number
    // fields from byte 8 on, the child count 1 and one child with a single field.
    std::vector<std::uint8_t> good;
    AppendU32(good, 0);
    AppendU32(good, 11);
    for (int i = 0; i < 11; ++i)
        AppendField(good, 10, std::to_string(i));
    AppendU32(good, 1);
    AppendU32(good, 1);
    AppendField(good, 13, "pbtn");

    struct Row {
        std::size_t keep;  // bytes of the good file kept
        const char* error;
    };
    // Each length cuts a different part. 2 falls in the flag, 6 in the panel's count, and 14 in
    // the length of field 0, whose kind fills bytes 8 to 11 and length 12 to 15. One byte short of
    // the end loses the last letter of "pbtn".
    const Row rows[] = {
        {2, "the file ends inside the floating flag"},
        {6, "panel record: the file ends inside a field count"},
        {14, "panel record: the file ends inside field 0"},
        {good.size() - 1, "child record 0: the file ends inside the text of field 0"},
    };
    for (const Row& row : rows) {
        std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(row.keep));
        ldf::Layout layout;
        std::string error;
        EXPECT_FALSE(ldf::FromBinary(cut, layout, error)) << row.keep;
        EXPECT_EQ(error, row.error) << row.keep;
    }
    // The uncut file must load, which shows that the refusals above come from the cuts and not
    // from the file they were made from.
    ldf::Layout layout;
    std::string error;
    EXPECT_TRUE(ldf::FromBinary(good, layout, error)) << error;

    // A zero flag, then a count with all bits set, which is -1 when read as a signed 32-bit
    // number.
    auto negative = Bytes({0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    EXPECT_FALSE(ldf::FromBinary(negative, layout, error));
    EXPECT_EQ(error, "panel record: negative field count");

    // No text follows the length, yet the expected message is about the limit and not about the
    // end of the file. The length must therefore be checked before the text is looked for, and
    // before it enters a sum that could wrap.
    std::vector<std::uint8_t> huge;
    AppendU32(huge, 0);
    AppendU32(huge, 1);
    AppendU32(huge, 13);
    AppendU32(huge, 0xFFFFFFF0u);
    EXPECT_FALSE(ldf::FromBinary(huge, layout, error));
    EXPECT_EQ(error, "panel record: field 0 is longer than 2047 bytes");
}
