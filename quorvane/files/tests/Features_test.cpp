// Place catalogues: the writers' files read back (names sorted as Find searches, records
// with their texts), the nearest name of Find, places found at a point, coordinates
// formatted, FindNearestFeature over an installation folder, and damaged files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "Features.h"
#include "FileReplace.h"
#include "FoldingTable.h"
#include "ProgramStrings.h"
#include "QuorvanePath.h"

namespace fs = std::filesystem;

namespace {

// Radians in a degree: the tables below are in degrees, while FindNearestFeature takes radians.
constexpr double kDegree = 0.01745329251994278;

// Gives a test a folder of its own, named by process id so that test programs running side by side
// do not overwrite each other's files. Tests write catalogues there with Write, then read them
// back by the same Path.
class FeaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / ("features-" + std::to_string(::getpid()));
        // FindNearestFeature looks in these two levels below the installation folder, so dir_
        // itself can be handed to SetInstallDir.
        fs::create_directories(dir_ / "catalogs" / "features");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / "catalogs" / "features" / name).string(); }
    // A failed ASSERT returns from this helper only: the calling test is marked failed but runs
    // on.
    void Write(const char* base, uint16_t type, const std::vector<FeatureRecord>& places) {
        std::string error;
        ASSERT_TRUE(WriteFeatureFiles(Path(std::string(base) + ".nms"), Path(std::string(base) + ".top"), type, places, &error))
            << error;
    }

    folding_test::UseTable table_;
    fs::path dir_;
};

// Deliberately out of name order. The files hold them sorted, and the tests rely on those indexes:
// Ångström 0, Clavius 1, Copernicus 2, Plato 3, Tycho 4. Only Tycho has a second text.
std::vector<FeatureRecord> Moon() {
    return {
        {"Tycho", -43.4f, -11.1f, 102.0f, {"Tycho Brahe, Danish astronomer (1546-1601).", "crater"}},
        {"Copernicus", 9.6f, -20.1f, 96.0f, {"Nicolaus Copernicus, Polish astronomer (1473-1543)."}},
        {"\xC5ngstr\xF6m", 29.9f, -41.6f, 9.0f, {"Anders \xC5ngstr\xF6m, Swedish physicist."}},
        {"Plato", 51.6f, -9.4f, 101.0f, {"Plato, Greek philosopher."}},
        {"Clavius", -58.8f, -14.1f, 231.0f, {"Christopher Clavius, German mathematician."}},
    };
}

TEST_F(FeaturesTest, FilesReadBackInNameOrder) {
    Write("moon", 3, Moon());
    IndexNames names(Path("moon.nms").c_str());
    ASSERT_EQ(names.Count(), 5);
    std::vector<std::string> order;
    for (int i = 0; i < names.Count(); ++i) order.push_back(names.GetName(i));
    // Ångström comes first because its initial sorts as an A; by plain byte value 0xC5 it would
    // come last.
    EXPECT_EQ(order, (std::vector<std::string>{"\xC5ngstr\xF6m", "Clavius", "Copernicus", "Plato", "Tycho"}));
    // The cursor: an index out of range gives the name after the one last given.
    EXPECT_STREQ(names.GetName(1), "Clavius");
    // The call before gave name 1, so the index out of range moves on to name 2.
    EXPECT_STREQ(names.GetName(99), "Copernicus");
    EXPECT_STREQ(names.GetName(4), "Tycho");
    // Name 4 was the last, so there is no following name to give.
    EXPECT_EQ(names.GetName(-1), nullptr);

    Features records(Path("moon.top").c_str());
    ASSERT_EQ(records.Count(), 5);
    // Records stand in the order of the sorted names, so index 4 is Tycho in both files.
    // ReadRecord also makes it the record that the value, text and format calls below answer from.
    ASSERT_NE(records.ReadRecord(4), nullptr);
    EXPECT_FLOAT_EQ(records.GetValue(0), -43.4f);
    EXPECT_FLOAT_EQ(records.GetValue(1), -11.1f);
    EXPECT_FLOAT_EQ(records.GetValue(2), 102.0f);
    // A type 3 record has three numbers, latitude, longitude and size; an index past them gives
    // -1.
    EXPECT_EQ(records.GetValue(3), -1);
    EXPECT_STREQ(records.GetText(1), "crater");
    EXPECT_EQ(records.GetText(2), nullptr);
    // The fraction becomes minutes, 0.4 * 60 = 24, and the sign becomes the hemisphere letter.
    // Degrees and minutes are padded with spaces, as the 6 of the next line shows.
    EXPECT_STREQ(records.FormatValue(0), " 43\xB0 24' S ");
    EXPECT_STREQ(records.FormatValue(1), " 11\xB0  6' W ");
    EXPECT_STREQ(records.FormatValue(2), "102");
    // Formatted values run on from the three numbers into the texts, so value 4 is text 1.
    EXPECT_STREQ(records.FormatValue(4), "crater");
    EXPECT_EQ(records.ReadRecord(5), nullptr);
    ASSERT_TRUE(records.LoadAll());
    // GetLoadedRecord changes the current record too: GetText now answers for record 0 instead of
    // Tycho.
    ASSERT_NE(records.GetLoadedRecord(0), nullptr);
    EXPECT_STREQ(records.GetText(0), "Anders \xC5ngstr\xF6m, Swedish physicist.");
}

TEST_F(FeaturesTest, FindGivesTheNearestName) {
    Write("moon", 3, Moon());
    IndexNames names(Path("moon.nms").c_str());
    struct Row {
        const char* key;
        int index;
    };
    // Find gives the first name not below the key, held to the last index when every name is below
    // it. Case, accents and quotes around the key make no difference.
    const Row rows[] = {
        {"Tycho", 4}, {"tycho", 4}, {"TYCHO", 4}, {"Angstrom", 0}, {"\"Plato\"", 3}, {"Copernicus", 2},
        {"Clb", 2},       // between Clavius and Copernicus: the search ends on Clavius, below the key
        {"Ca", 1},        // before Clavius: the search ends on Angstrom, below the key
        {"Zzz", 4},       // past the end: n - 1
        {"A", 0},         // before the first
        {"", 0},
    };
    for (const Row& row : rows) EXPECT_EQ(names.Find(row.key), row.index) << row.key;
    IndexNames none(Path("absent.nms").c_str());
    EXPECT_EQ(none.Count(), 0);
    // An empty list still answers 0, which is no valid index there, so a caller has to look at
    // Count before using the result.
    EXPECT_EQ(none.Find("Tycho"), 0);
    EXPECT_EQ(none.GetName(0), nullptr);
    IndexQueryForFeatures query(&names);
    char text[6];
    EXPECT_EQ(query.GetCount(), 5);
    // Six bytes hold five characters and the NUL. The result is the length written, 5, not the
    // full length of the name.
    EXPECT_EQ(query.GetText(text, sizeof text, 2), 5);
    EXPECT_STREQ(text, "Coper");
    EXPECT_EQ(query.GetItem(nullptr, 0, 0), 0);
    EXPECT_EQ(query.Find("plato"), 3);
}

TEST_F(FeaturesTest, PlacesAreFoundWithinATenthOfADegree) {
    Write("moon", 3, Moon());
    Features records(Path("moon.top").c_str());
    struct Row {
        float latitude, longitude;
        int index;
    };
    // Tycho is still found when 0.05 off in latitude or 0.06 off in longitude, and missed when 0.2
    // off in either.
    const Row rows[] = {
        {-43.4f, -11.1f, 4}, {-43.45f, -11.1f, 4}, {-43.4f, -11.16f, 4}, {-43.6f, -11.1f, -1},
        {-43.4f, -11.3f, -1}, {51.6f, -9.4f, 3},    {0, 0, -1},
    };
    for (const Row& row : rows) EXPECT_EQ(records.FindAt(row.latitude, row.longitude), row.index) << row.latitude;
    // Two places closer together than the tenth of a degree: the nearer wins.
    Write("crowd", 3, {{"A", 10.0f, 10.0f, 1, {"a"}}, {"B", 10.04f, 10.03f, 1, {"b"}}, {"C", 9.97f, 10.05f, 1, {"c"}}});
    Features crowd(Path("crowd.top").c_str());
    // All three places are within reach of this point: A is off by 0.035 and 0.03, B by 0.005 and
    // 0, C by 0.065 and 0.02. The two searches want the middle and the last record, so taking
    // simply the first or the last match would fail one of them.
    EXPECT_EQ(crowd.FindAt(10.035f, 10.03f), 1);
    EXPECT_EQ(crowd.FindAt(9.975f, 10.04f), 2);
    // Near the pole, across the date line.
    Write("pole", 1, {{"Edge", 0.0f, 179.98f, 0, {"x"}}});
    Features pole(Path("pole.top").c_str());
    // As numbers the longitudes differ by 359.96, but across the 180 degree meridian they are only
    // 0.04 apart.
    EXPECT_EQ(pole.FindAt(0.0f, -179.98f), 0);
}

TEST_F(FeaturesTest, MinutesThatRoundTo60CarryAndHemispheresComeFromString2) {
    Write("round", 1, {{"Round", 9.9999f, -0.0001f, 0, {"x"}}});
    Features records(Path("round.top").c_str());
    ASSERT_NE(records.ReadRecord(0), nullptr);
    // 0.9999 * 60 is 59.994 minutes, which rounds to 60 and must carry into the degrees instead of
    // showing 9 degrees 60'.
    EXPECT_STREQ(records.FormatCoordinate(0), " 10\xB0  0' N ");
    // The letter follows the sign of the stored value, even though the rounded value is zero.
    EXPECT_STREQ(records.FormatCoordinate(1), "  0\xB0  0' W ");
    // Index 2 is the size, not a coordinate.
    EXPECT_EQ(records.FormatCoordinate(2), nullptr);
    EXPECT_FLOAT_EQ(records.GetValue(2), 0) << "type 1 carries no size";
    // The letters stand in the order north, south, east, west. West and north look the same as
    // before, so it takes the eastern longitude below to show that this table is used. The lambda
    // captures nothing, as it must to become a plain function pointer.
    SetSharedStringLoader([](unsigned id, std::string& text) {
        if (id != 2) return false;
        text = "NSOW";  // a localised table
        return true;
    });
    EXPECT_STREQ(records.FormatCoordinate(1), "  0\xB0  0' W ");
    EXPECT_STREQ(records.FormatCoordinate(0), " 10\xB0  0' N ");
    Write("east", 1, {{"East", -1.5f, 2.5f, 0, {"x"}}});
    Features east(Path("east.top").c_str());
    ASSERT_NE(east.ReadRecord(0), nullptr);
    EXPECT_STREQ(east.FormatCoordinate(1), "  2\xB0 30' O ");
    EXPECT_STREQ(east.FormatCoordinate(0), "  1\xB0 30' S ");
    // The loader is global to the process, so it is taken away again for the tests that follow.
    SetSharedStringLoader(nullptr);
}

TEST_F(FeaturesTest, NearestFeatureOfABody) {
    QuorvanePath::SetInstallDir(dir_.c_str());
    Write("moon", 3, Moon());
    // These longitudes count down from 0 towards -360, so a search at 133.8 has to match the
    // stored -226.2.
    Write("mars", 3, {{"Olympus Mons", 18.65f, -226.2f, 648, {"x"}}, {"Ten East", 0.0f, -350.0f, 1, {"y"}}});
    Write("cities", 1, {{"Paris", 48.85f, 2.35f, 0, {"France", "\xCEle-de-France"}}, {"Lima", -12.05f, -77.05f, 0, {"Peru", "Lima"}}});
    struct Row {
        long body;
        int variant;
        double latitude, longitude;  // degrees
        const char* name;            // null: false
    };
    // Body 301 is answered from the moon files, 4 from mars and 3 with variant 0 from cities.
    // Longitudes are also given from 0 to 360: 348.9 must find Tycho, stored at -11.1.
    const Row rows[] = {
        {301, 0, -43.4, -11.1, "Tycho"},
        {301, 0, -43.4, 360 - 11.1, "Tycho"},
        {301, 0, -43.4 + 0.05, -11.1, "Tycho"},
        {301, 0, -43.4 + 0.2, -11.1, nullptr},
        {4, 0, 0.0, 10.0, "Ten East"},        // searched as -350
        {4, 0, 18.65, 360 - 226.2, "Olympus Mons"},
        {3, 0, 48.85, 2.35, "Paris"},
        {3, 0, -12.05, 360 - 77.05, "Lima"},
        {3, 1, 48.85, 2.35, nullptr},           // no observatories file
        {5, 0, 0, 0, nullptr},
        {301, 2, -43.4, -11.1, nullptr},
    };
    for (const Row& row : rows) {
        // A search that finds nothing must leave the caller's string as it was.
        std::string name = "unchanged";
        const bool found = FindNearestFeature(name, row.body, row.variant, static_cast<float>(row.latitude * kDegree),
                                              static_cast<float>(row.longitude * kDegree));
        EXPECT_EQ(found, row.name != nullptr) << row.body << " " << row.latitude;
        EXPECT_EQ(name, row.name != nullptr ? row.name : "unchanged") << row.body << " " << row.latitude;
    }
}

TEST_F(FeaturesTest, DamagedRecordsFailAlone) {
    Write("moon", 3, Moon());
    std::string bytes;
    {
        std::ifstream in(Path("moon.top"), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The directory follows a header of 6 bytes, with 6 bytes per record: a 32-bit offset, then a
    // 16-bit length, both little-endian.
    auto entry = [&](int i) { return 6 + 6 * i; };
    auto put32 = [&](std::size_t at, uint32_t v) {
        for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k));
    };
    auto put16 = [&](std::size_t at, uint32_t v) {
        bytes[at] = static_cast<char>(v & 0xFF);
        bytes[at + 1] = static_cast<char>(v >> 8);
    };
    // The record is longer than 16 bytes, so offset plus length would wrap round to a small number
    // in 32 bits; a bounds check by such a sum would let it through.
    put32(static_cast<std::size_t>(entry(0)), 0xFFFFFFF0);    // record 0 past the file
    put16(static_cast<std::size_t>(entry(1)) + 4, 300);        // record 1 over 268 bytes
    put16(static_cast<std::size_t>(entry(2)) + 4, 8);          // record 2 shorter than its numbers
    // The low two bytes of the offset and the low byte of the length are enough for a file and a
    // record this small.
    const uint32_t at3 = static_cast<uint8_t>(bytes[static_cast<std::size_t>(entry(3))]) |
                         static_cast<uint8_t>(bytes[static_cast<std::size_t>(entry(3)) + 1]) << 8;
    const uint32_t length3 = static_cast<uint8_t>(bytes[static_cast<std::size_t>(entry(3)) + 4]);
    bytes[at3 + length3 - 1] = 'x';                            // record 3's text loses its NUL
    {
        // The enclosing block closes the stream, so the bytes are written out before the reader
        // opens the file.
        std::ofstream out(Path("moon.top"), std::ios::binary);
        out << bytes;
    }
    Features records(Path("moon.top").c_str());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(records.ReadRecord(i), nullptr) << i;
    ASSERT_NE(records.ReadRecord(4), nullptr);
    EXPECT_STREQ(records.GetText(0), "Tycho Brahe, Danish astronomer (1546-1601).");
    // The search passes over the four unreadable records and still reaches the last one.
    EXPECT_EQ(records.FindAt(-43.4f, -11.1f), 4);
    EXPECT_EQ(records.FindAt(51.6f, -9.4f), -1) << "Plato's record lost its NUL";

    // A directory counting past the file keeps its whole entries; a record size of 0 reads no names.
    {
        std::ofstream out(Path("short.top"), std::ios::binary);
        // The header claims 9 records, but only two entries follow. They come from the damaged
        // bytes, so both count as entries while record 0 still cannot be read.
        out << std::string("\x03\x00\x00\x00\x09\x00", 6) << bytes.substr(6, 6 * 2);
    }
    Features shortFile(Path("short.top").c_str());
    EXPECT_EQ(shortFile.Count(), 2);
    EXPECT_EQ(shortFile.ReadRecord(0), nullptr);
    {
        std::ofstream out(Path("zero.nms"), std::ios::binary);
        // The header of a names file is a 16-bit count and a 16-bit name size: 5 names of 0 bytes.
        // The size divides the bytes that are left, so 0 needs a case of its own.
        out << std::string("\x05\x00\x00\x00", 4) << "abcdefgh";
    }
    IndexNames zero(Path("zero.nms").c_str());
    EXPECT_EQ(zero.Count(), 0);
    {
        std::ofstream out(Path("cut.nms"), std::ios::binary);
        // 9 names of 4 bytes are claimed, and the 10 bytes present hold 10 / 4 = 2 whole ones.
        out << std::string("\x09\x00\x04\x00", 4) << "abcdefghij";  // 2 whole names, no NULs
    }
    IndexNames cut(Path("cut.nms").c_str());
    ASSERT_EQ(cut.Count(), 2);
    // The field holds "efgh"; its last byte gives way to the NUL.
    EXPECT_STREQ(cut.GetName(1), "efg");
    // The same names files read checked, as the place finder reads an installed one: each
    // is refused whole, saying why.
    for (const char* name : {"zero.nms", "cut.nms"}) {
        std::string damage;
        IndexNames checked(Path(name).c_str(), damage);
        EXPECT_EQ(checked.Count(), 0) << name;
        EXPECT_NE(damage.find("cut short or not a names file"), std::string::npos) << name << ": " << damage;
    }
    Features none(Path("absent.top").c_str());
    EXPECT_EQ(none.Count(), 0);
    EXPECT_FALSE(none.LoadAll());
    EXPECT_EQ(none.FindAt(0, 0), -1);
}

// A names file of the installation read checked: the whole file is taken; cut in its header
// or in a name, with a name without its NUL or with a control character, or random bytes of
// its size, it is refused, saying why, and gives no name.
TEST_F(FeaturesTest, CheckedNamesTakeWholeFilesOnly) {
    Write("moon", 1, Moon());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(Path("moon.nms"), bytes));
    const std::size_t size = static_cast<unsigned char>(bytes[2]) | static_cast<unsigned char>(bytes[3]) << 8;
    // The fixed seed gives the same noise in every run, so a failure can be repeated.
    std::mt19937 random(3);
    std::string noise(bytes.size(), '\0');
    for (char& c : noise) c = static_cast<char>(random());
    std::string noNul = bytes, control = bytes;
    // Fills the whole field of the first name, just after the 4-byte header, including the byte
    // that held its NUL.
    std::fill(noNul.begin() + 4, noNul.begin() + 4 + static_cast<long>(size), 'x');
    // The second character of the first name. The messages count names from 1, so both kinds of
    // damage are reported for name 1.
    control[5] = '\x07';
    struct Row {
        const char* what;
        std::string bytes;
        const char* why;  // null: taken
    };
    // Which check random bytes fail first is not fixed here, so their reason is empty and matches
    // any message; the test for a non-empty damage text is what counts for that row.
    const Row rows[] = {
        {"whole", bytes, nullptr},
        {"cut in the header", bytes.substr(0, 3), "cut short or not a names file: 3 bytes"},
        {"cut in a name", bytes.substr(0, 4 + size + size / 2), "cut short or not a names file"},
        {"a name without its NUL", noNul, "name 1 is not a text"},
        {"a control character", control, "name 1 is not a text"},
        {"random bytes", noise, ""},
    };
    for (const Row& row : rows) {
        // The temporary stream closes at the end of this statement, before the file is read.
        std::ofstream(Path("checked.nms"), std::ios::binary | std::ios::trunc) << row.bytes;
        std::string damage;
        IndexNames names(Path("checked.nms").c_str(), damage);
        if (row.why == nullptr) {
            EXPECT_EQ(damage, "");
            EXPECT_EQ(names.Count(), 5);
            continue;
        }
        EXPECT_NE(damage, "") << row.what;
        EXPECT_NE(damage.find(row.why), std::string::npos) << row.what << ": " << damage;
        EXPECT_EQ(names.Count(), 0) << row.what;
        EXPECT_EQ(names.GetName(0), nullptr) << row.what;
    }
    // Starts non-empty to show that the constructor clears what an earlier call left in it.
    std::string damage = "stale";
    IndexNames absent(Path("absent.nms").c_str(), damage);
    EXPECT_EQ(damage, "") << "a missing file is no damage of its own";
}

TEST_F(FeaturesTest, WriterRefusals) {
    std::string error;
    // One fault per row: no name, no text, a text of 256 bytes, a name of 256 bytes, and 65536
    // places, one more than a 16-bit count holds.
    const std::vector<std::vector<FeatureRecord>> bad = {
        {{"", 0, 0, 0, {"x"}}},
        {{"No text", 0, 0, 0, {}}},
        {{"Long", 0, 0, 0, {std::string(256, 't')}}},
        {{std::string(256, 'n'), 0, 0, 0, {"x"}}},
        std::vector<FeatureRecord>(65536, FeatureRecord{"Same", 0, 0, 0, {"x"}}),
    };
    for (const auto& places : bad) {
        EXPECT_FALSE(WriteFeatureFiles(Path("bad.nms"), Path("bad.top"), 1, places, &error));
        EXPECT_FALSE(fs::exists(Path("bad.nms")));
    }
    // The other side of the limit: a text of 255 bytes is still accepted.
    EXPECT_TRUE(WriteFeatureFiles(Path("edge.nms"), Path("edge.top"), 1, {{"Edge", 0, 0, 0, {std::string(255, 't')}}}, &error))
        << error;
}

}  // namespace
