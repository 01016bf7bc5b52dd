// Catalogue databases: typed field reads, absent fields, names, and damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include "CatalogDB.h"
#include "SettingsData.h"

namespace {

using Facetra::FieldType;

// A cluster catalogue in miniature: field 3 stored as 16 bits, 5 as a float, 6 as text,
// 10 as a character.
Dabrisk::CatalogDB Fixture() {
    Dabrisk::CatalogTable table;
    // Each entry is index, then type, offset and size. The fields lie end to end with no padding
    // (2 + 4 + 8 + 1 + 1 = 16 bytes), so the float at offset 2 is unaligned and the reads have to
    // cope with that.
    table.fields = {{3, {FieldType::I16, 0, 2}},
                    {5, {FieldType::F32, 2, 4}},
                    {6, {FieldType::Text, 6, 8}},
                    {10, {FieldType::Char, 14, 1}},
                    {12, {FieldType::U8, 15, 1}}};
    std::vector<unsigned char> bytes(16, 0);
    const std::int16_t distance = -1500;
    const float magnitude = 6.75f;
    std::memcpy(bytes.data(), &distance, 2);
    std::memcpy(bytes.data() + 2, &magnitude, 4);
    // Four bytes copy the closing NUL too; the text field is 8 wide, so its reader has to stop at
    // the NUL and not at the field's end.
    std::memcpy(bytes.data() + 6, "B5V", 4);
    bytes[14] = 'r';
    bytes[15] = 200;
    // With all presence bits set, a field of this record can be absent only because the table does
    // not list it.
    Dabrisk::CatalogRecord full{(40 << 24) | 7, 0, ~0ull, {"M 45", "Pleiades", "", "", ""}, bytes};
    // Here the bits claim every field but only three bytes exist: field 3 ends at byte 2 and fits,
    // while field 5 would end at byte 6.
    Dabrisk::CatalogRecord shortRecord{(40 << 24) | 3, 0, ~0ull, {"NGC 1", "", "", "", ""}, {1, 0, 0}};
    // The reverse case: the bytes are complete and only bit 5 is set, so what is absent is absent
    // by the mask alone.
    Dabrisk::CatalogRecord sparse{(40 << 24) | 9, 0, 1ull << 5, {"IC 9", "", "", "", ""}, bytes};
    // The records go in as 7, 9, 3 on purpose, since the binary search of GetRecord works only if
    // the constructor sorts them.
    return Dabrisk::CatalogDB(Facetra::FourCC("clst"), {table}, {full, sparse, shortRecord});
}

TEST(CatalogDB, TypedReadsConvertFromTheStoredType) {
    Dabrisk::CatalogDB db = Fixture();
    // GetRecord also makes the record current, and the reads below take their fields from it.
    ASSERT_NE(db.GetRecord((40 << 24) | 7), nullptr);
    double v;
    long long i;
    std::string text;
    char c;
    ASSERT_TRUE(db.ReadInteger(3, i));
    EXPECT_EQ(i, -1500);  // 16 bits read as a wider integer
    ASSERT_TRUE(db.ReadNumber(3, v));
    EXPECT_EQ(v, -1500.0);
    ASSERT_TRUE(db.ReadInteger(5, i));
    EXPECT_EQ(i, 6);  // a float read as an integer is truncated
    ASSERT_TRUE(db.ReadNumber(5, v));
    EXPECT_FLOAT_EQ(v, 6.75);
    ASSERT_TRUE(db.ReadText(6, text));
    EXPECT_EQ(text, "B5V");
    EXPECT_FALSE(db.ReadNumber(6, v));  // a text is no number
    ASSERT_TRUE(db.ReadChar(10, c));
    EXPECT_EQ(c, 'r');
    ASSERT_TRUE(db.ReadInteger(12, i));
    // Read as a signed byte, 200 would come out as -56.
    EXPECT_EQ(i, 200);  // unsigned byte
    EXPECT_EQ(db.GetField(4), nullptr);  // not in the table
    char name[Facetra::BaseDB::kNameSize];
    db.GetName(name, 1);
    EXPECT_STREQ(name, "Pleiades");
    // Index 7 lies past the kNameCount (5) names and must give an empty string, replacing the
    // "Pleiades" left in the buffer.
    db.GetName(name, 7);
    EXPECT_STREQ(name, "");
}

TEST(CatalogDB, AbsentAndShortFieldsReadAsNothing) {
    Dabrisk::CatalogDB db = Fixture();
    double v;
    ASSERT_NE(db.GetRecord((40 << 24) | 3), nullptr);  // three bytes: field 3 fits, 5 does not
    EXPECT_NE(db.GetField(3), nullptr);
    EXPECT_EQ(db.GetField(5), nullptr);
    EXPECT_FALSE(db.ReadNumber(5, v));
    ASSERT_NE(db.GetRecord((40 << 24) | 9), nullptr);  // only field 5 marked present
    EXPECT_EQ(db.GetField(3), nullptr);
    EXPECT_TRUE(db.ReadNumber(5, v));
    // The record current until now holds field 5, so the null on the next check shows that a
    // failed lookup drops the old record.
    EXPECT_EQ(db.GetRecord(12345), nullptr);  // no record: nothing current
    EXPECT_EQ(db.GetField(5), nullptr);
    // The buffer starts as "x" so that the test fails if GetName leaves it untouched when no
    // record is current.
    char name[Facetra::BaseDB::kNameSize] = "x";
    db.GetName(name, 0);
    EXPECT_STREQ(name, "");
}

TEST(CatalogDB, FindsRecordsByAnyName) {
    Dabrisk::CatalogDB db = Fixture();
    // The match ignores case and reaches the second name of the record as well as the first.
    EXPECT_EQ(db.FindByName("pleiades"), (40 << 24) | 7);
    EXPECT_EQ(db.FindByName("M 45"), (40 << 24) | 7);
    EXPECT_EQ(db.FindByName("Hyades"), -1);
    // The fixture's records have empty name slots, which an empty search must not match.
    EXPECT_EQ(db.FindByName(""), -1);
}

TEST(CatalogDB, FileRoundTripAndDamage) {
    Dabrisk::CatalogDB db = Fixture();
    const std::vector<unsigned char> bytes = db.Serialize();
    Dabrisk::CatalogDB back;
    ASSERT_TRUE(back.Parse(bytes.data(), bytes.size())) << back.Error();
    EXPECT_EQ(back.Size(), 3u);
    EXPECT_EQ(back.Kind(), db.Kind());
    ASSERT_NE(back.GetRecord((40 << 24) | 7), nullptr);
    std::string text;
    EXPECT_TRUE(back.ReadText(6, text));
    EXPECT_EQ(text, "B5V");

    // Every cut of the file is refused whole.
    for (std::size_t n = 0; n < bytes.size(); n += 3) {
        Dabrisk::CatalogDB cut;
        EXPECT_FALSE(cut.Parse(bytes.data(), n)) << n;
        EXPECT_EQ(cut.Size(), 0u);
    }
    struct Case {
        const char* what;
        std::size_t at;
        unsigned char value;
    };
    // Each case overwrites one byte of a fresh copy at a fixed position in the file, so these
    // positions must follow a change of the format or of the fixture's table.
    const Case cases[] = {{"magic", 0, 'X'}, {"table count", 12, 0}, {"field type", 28, 99}, {"field offset", 34, 0x7F}};
    for (const Case& c : cases) {
        std::vector<unsigned char> damaged = bytes;
        damaged[c.at] = c.value;
        Dabrisk::CatalogDB d;
        EXPECT_FALSE(d.Parse(damaged.data(), damaged.size())) << c.what;
    }
    // A single byte after the last record is damage too: the contents must account for the exact
    // size.
    std::vector<unsigned char> trailing = bytes;
    trailing.push_back(0);
    EXPECT_FALSE(back.Parse(trailing.data(), trailing.size()));
    EXPECT_FALSE(back.Load("/no/such/file.qdb"));
}

}  // namespace
