// Facetra::SettingsData: schema sizes and defaults, fields and statuses, records kept per
// (number, kind) in one file, writes that replace only their own record and never damage
// what is there, and a reader that survives damaged files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "QuorvanePath.h"
#include "SettingsData.h"

using Facetra::FourCC;
using Facetra::SettingsData;
using Facetra::SettingsSchema;

namespace {

const char* kSchemaText = R"(
kind TEST
section abcd
key Rect i32 4 = 1 2 3 4
key State u8 1 off = 7
key Name bytes 16 = "Vega"
key Pair f64 2 = 0.5
section offs off
kind OTHR
section abcd
key Rect i32 4 = 9 9 9 9
)";

std::shared_ptr<const SettingsSchema> TestSchema() {
    auto s = std::make_shared<SettingsSchema>();
    std::string error;
    EXPECT_TRUE(s->Parse(kSchemaText, &error)) << error;
    return s;
}

std::string TempPath(const char* name) {
    return std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

TEST(SettingsSchema, RefusesMalformedTextNamingTheLine) {
    const struct {
        const char* text;
        const char* line;
    } rows[] = {
        {"section abcd\n", "line 1"},                             // section before kind
        {"kind TOOLONG\n", "line 1"},                             // code not of four characters
        {"kind TEST\nsection abcd\nkey X q32 1\n", "line 3"},     // unknown type
        {"kind TEST\nsection abcd\nkey X u8 0\n", "line 3"},      // no element
        {"kind TEST\nsection abcd\nkey X u8 1 = 1 2\n", "line 3"},  // more values than elements
        {"kind TEST\nsection abcd\nkey X u8 1\nkey X u8 1\n", "line 4"},  // a key twice
        {"kind TEST\nbogus\n", "line 2"},
    };
    for (const auto& r : rows) {
        SettingsSchema s;
        std::string error;
        EXPECT_FALSE(s.Parse(r.text, &error)) << r.text;
        EXPECT_EQ(error.rfind(r.line, 0), 0u) << error;
    }
}

TEST(SettingsData, DefaultsSizesAndStatusesComeFromTheSchema) {
    SettingsData s(0, FourCC("TEST"), TestSchema());
    EXPECT_TRUE(s.Read(nullptr));
    EXPECT_EQ(s.SetCurSection(FourCC("abcd")), 0u);
    EXPECT_EQ(s.GetCurSection(), FourCC("abcd"));

    std::int32_t rect[4] = {};
    ASSERT_TRUE(s.GetField("Rect", rect));
    EXPECT_EQ(rect[0], 1);
    EXPECT_EQ(rect[3], 4);
    EXPECT_EQ(s.GetFieldSize("Rect"), 16);
    EXPECT_EQ(s.GetFieldSize("Name"), 16);
    EXPECT_EQ(s.GetFieldSize("Pair"), 16);

    // GetField copies exactly the schema size: the byte after a 1-byte key is untouched.
    unsigned char state[2] = {0, 0xEE};
    ASSERT_TRUE(s.GetField("State", state));
    EXPECT_EQ(state[0], 7);
    EXPECT_EQ(state[1], 0xEE);
    EXPECT_FALSE(s.GetKeyStatus("State"));
    EXPECT_FALSE(s.GetFlag("State")) << "a key that is off is no flag";

    char name[16];
    ASSERT_TRUE(s.GetField("Name", name));
    EXPECT_STREQ(name, "Vega");
    double second = -1;
    ASSERT_TRUE(s.GetFieldItem("Pair", &second, 1));
    EXPECT_EQ(second, 0.0) << "values not given are 0";
    EXPECT_FALSE(s.GetFieldItem("Pair", &second, 2)) << "element out of range";

    EXPECT_TRUE(s.IsSectionEnabled(FourCC("abcd")));
    EXPECT_FALSE(s.IsSectionEnabled(FourCC("offs")));
    EXPECT_FALSE(s.IsSectionEnabled(FourCC("none")));

    // Unknown keys and sections are refused and touch nothing.
    std::int32_t untouched = 42;
    EXPECT_FALSE(s.GetField("Nope", &untouched));
    EXPECT_FALSE(s.SetField("Nope", &untouched));
    EXPECT_EQ(untouched, 42);
    s.SetCurSection(FourCC("none"));
    EXPECT_FALSE(s.GetField("Rect", rect));
    // A kind the schema does not know has no section at all.
    SettingsData unknown(0, FourCC("ZZZZ"), TestSchema());
    unknown.SetCurSection(FourCC("abcd"));
    EXPECT_FALSE(unknown.GetField("Rect", rect));
}

TEST(SettingsData, RecordsOfOneFileAreKeptByNumberAndKind) {
    const std::string path = TempPath("settings_records.bin");
    std::remove(path.c_str());
    auto schema = TestSchema();
    for (unsigned long number : {0ul, 1ul, 2ul}) {
        SettingsData s(number, FourCC("TEST"), schema);
        s.SetCurSection(FourCC("abcd"));
        const std::int32_t rect[4] = {static_cast<std::int32_t>(number), 10, 20, 30};
        ASSERT_TRUE(s.SetField("Rect", rect));
        s.SetSectionStatus(FourCC("offs"), number == 1);
        ASSERT_TRUE(s.Write(path.c_str()));
    }
    SettingsData other(1, FourCC("OTHR"), schema);
    ASSERT_TRUE(other.Write(path.c_str()));

    // Rewriting record 1 replaces it alone; the others stay byte for byte.
    SettingsData again(1, FourCC("TEST"), schema);
    ASSERT_TRUE(again.Read(path.c_str()));
    again.SetCurSection(FourCC("abcd"));
    const char name[16] = "Deneb";
    again.SetField("Name", name);
    again.SetKeyStatus("State", true);
    ASSERT_TRUE(again.Write(path.c_str()));

    for (unsigned long number : {0ul, 1ul, 2ul}) {
        SettingsData s(number, FourCC("TEST"), schema);
        ASSERT_TRUE(s.Read(path.c_str())) << number;
        s.SetCurSection(FourCC("abcd"));
        std::int32_t rect[4];
        s.GetField("Rect", rect);
        EXPECT_EQ(rect[0], static_cast<std::int32_t>(number));
        EXPECT_EQ(rect[3], 30);
        EXPECT_EQ(s.IsSectionEnabled(FourCC("offs")), number == 1);
        char got[16];
        s.GetField("Name", got);
        EXPECT_STREQ(got, number == 1 ? "Deneb" : "Vega");
        EXPECT_EQ(s.GetKeyStatus("State"), number == 1);
    }
    SettingsData missing(3, FourCC("TEST"), schema);
    EXPECT_FALSE(missing.Read(path.c_str())) << "no record 3";
    EXPECT_TRUE(missing.SameValues(SettingsData(3, FourCC("TEST"), schema))) << "defaults when missing";

    std::vector<Facetra::SettingsRecord> records;
    bool exists = false;
    ASSERT_TRUE(Facetra::ReadSettingsFile(path.c_str(), records, exists));
    EXPECT_EQ(records.size(), 4u);
    std::remove(path.c_str());
}

TEST(SettingsData, AWriteNeverDamagesAFileItCannotRead) {
    const std::string path = TempPath("settings_foreign.bin");
    const std::vector<unsigned char> foreign = {'n', 'o', 't', ' ', 'a', ' ', 's', 'e', 't', 't', 'i', 'n', 'g', 's'};
    WriteBytes(path, foreign);
    SettingsData s(1, FourCC("TEST"), TestSchema());
    EXPECT_FALSE(s.Write(path.c_str()));
    EXPECT_EQ(FileBytes(path), foreign);
    EXPECT_FALSE(s.Read(path.c_str()));
    EXPECT_FALSE(s.Write("/nonexistent-folder/settings.bin"));
    std::remove(path.c_str());
}

// Damaged files: cut at every length, bytes flipped at random, lengths and counts made
// huge. Reading must give false or a record, never crash or read out of bounds (the test
// runs under the sanitizers of the fuzz target too); a damaged record gives the defaults.
TEST(SettingsData, ReaderSurvivesDamagedFiles) {
    const std::string path = TempPath("settings_fuzz.bin");
    std::remove(path.c_str());
    auto schema = TestSchema();
    SettingsData good(1, FourCC("TEST"), schema);
    good.SetCurSection(FourCC("abcd"));
    const std::int32_t rect[4] = {5, 6, 7, 8};
    good.SetField("Rect", rect);
    ASSERT_TRUE(good.Write(path.c_str()));
    const std::vector<unsigned char> bytes = FileBytes(path);
    const SettingsData defaults(1, FourCC("TEST"), schema);
    // The valid file also seeds the corpus of the libFuzzer target beside this test.
    WriteBytes(std::string(QUORVANE_TEST_BINARY_DIR) + "/fuzz-corpus/seed-valid-record", bytes);

    auto check = [&](const std::vector<unsigned char>& d) {
        WriteBytes(path, d);
        SettingsData s(1, FourCC("TEST"), schema);
        if (!s.Read(path.c_str())) {
            EXPECT_TRUE(s.SameValues(defaults)) << "a failed read leaves the defaults";
        }
    };
    for (std::size_t n = 0; n < bytes.size(); ++n)
        check(std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<long>(n)));
    std::mt19937 random(12);
    for (int k = 0; k < 3000; ++k) {
        std::vector<unsigned char> d = bytes;
        const int flips = 1 + static_cast<int>(random() % 4);
        for (int f = 0; f < flips; ++f)
            d[random() % d.size()] = static_cast<unsigned char>(random());
        check(d);
    }
    std::remove(path.c_str());
}

// The installed schema: the kinds the program reads, with the sizes the sky window and
// the window manager read and write.
TEST(SettingsData, InstalledSchemaGivesTheProgramsKeysAndSizes) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    const struct {
        const char* kind;
        const char* section;
        const char* key;
        long size;
    } rows[] = {
        {"WRKS", "wrks", "NumberOfWindows", 4}, {"WNDS", "wrks", "WndRect", 16},     {"WNDS", "wrks", "WndState", 1},
        {"WNDS", "wrks", "FilterState", 16},    {"WNDS", "wrks", "ActiveObjects", 12}, {"WNDS", "wrks", "TimePos", 16},
        {"WNDS", "wrks", "ToolState", 16},      {"QDOC", "star", "Magnitude", 2},    {"QDOC", "cnst", "PatternsAnd", 1},
        {"QDOC", "scft", "Favourite", 28},      {"QDOC", "plnt", "PlutoDraw", 12},
    };
    for (const auto& r : rows) {
        SettingsData s(0, FourCC(*reinterpret_cast<const char(*)[5]>(r.kind)), "Filters.data");
        s.SetCurSection(FourCC(*reinterpret_cast<const char(*)[5]>(r.section)));
        EXPECT_EQ(s.GetFieldSize(r.key), r.size) << r.kind << " " << r.key;
    }
    SettingsData view(1, FourCC("QDOC"), "Filters.data");
    view.SetCurSection(FourCC("star"));
    unsigned char faint = 0;
    ASSERT_TRUE(view.GetFieldItem("Magnitude", &faint, 1));
    EXPECT_EQ(faint, 80) << "magnitude 6.0 is kept as 10 (m + 2)";
    EXPECT_FALSE(view.IsSectionEnabled(FourCC("fovi")));
    EXPECT_TRUE(view.IsSectionEnabled(FourCC("gulc")));
}
