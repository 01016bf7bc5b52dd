// Object menu files: the reader on whole, damaged and cut files, the writer's refusals and
// its round trip through the reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "FileReplace.h"
#include "OmnFile.h"

namespace fs = std::filesystem;

namespace {

// The bytes of each item's value. The file does not record this size, so reader and writer must be
// given the same one.
constexpr std::size_t kPayload = 8;

// Little helpers that lay out bytes as the file holds them.
std::string Word(std::uint32_t v) {
    std::string s(4, '\0');
    for (int k = 0; k < 4; ++k) s[static_cast<std::size_t>(k)] = static_cast<char>(v >> (8 * k) & 0xFF);
    return s;
}
std::string Name(const std::string& text) { return text + std::string(1, '\0'); }
// An empty name, just its NUL, tells the reader that a four-byte id follows in place of a text.
std::string Id(std::uint32_t id) { return std::string(1, '\0') + Word(id); }
std::string Value(char fill) { return std::string(kPayload, fill); }

OmnText T(const std::string& name) { return OmnText{name, OmnText::kNoText}; }
OmnText I(std::uint32_t id) { return OmnText{"", id}; }

// Gathers the awkward cases that are still valid: an id of kNoText, a group without items, a name
// of the full 255 bytes, and a value made of NULs, which must be taken by its size and not as
// ended text.
std::vector<OmnGroup> Sample() {
    return {
        OmnGroup{T("Planets"), {OmnItem{T("Mars"), T("Mars"), Value('m')}, OmnItem{I(1200), I(OmnText::kNoText), Value('s')}}},
        OmnGroup{I(1210), {}},
        OmnGroup{T("Moons:Jupiter's moons"), {OmnItem{T(std::string(255, 'x')), T("\xE9t\xE9 \"q\""), Value('\0')}}},
    };
}

// The order in the file is the group count, then for each group its path, its item count and its
// items, each item being two texts and a value. Either text may be a name or an id, independently
// of the other.
TEST(OmnFile, ReadsTheFieldsAsLaidOut) {
    const std::string bytes = Word(2) + Name("Planets") + Word(2) + Name("Mars") + Id(0xFFFFFFFF) + Value('a') +
                              Id(1212) + Name("The Moon") + Value('b') + Id(1210) + Word(0);
    std::vector<OmnGroup> groups;
    ASSERT_TRUE(ParseOmn(bytes.data(), bytes.size(), kPayload, groups));
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].path, T("Planets"));
    ASSERT_EQ(groups[0].items.size(), 2u);
    EXPECT_EQ(groups[0].items[0], (OmnItem{T("Mars"), I(OmnText::kNoText), Value('a')}));
    EXPECT_EQ(groups[0].items[1], (OmnItem{I(1212), T("The Moon"), Value('b')}));
    EXPECT_EQ(groups[1].path, I(1210));
    EXPECT_TRUE(groups[1].items.empty());
}

TEST(OmnFile, NameOf255BytesEndsWithoutItsNul) {
    // 255 bytes and no NUL: the next field starts right after them.
    const std::string bytes = Word(1) + std::string(255, 'p') + Word(1) + std::string(255, 'a') + Name("b") + Value('v');
    std::vector<OmnGroup> groups;
    // A reader that skipped a NUL after the 255 bytes would lose the first byte of the item count
    // 01 00 00 00 and take in the next 'a', reading 0x61000000 instead of 1.
    ASSERT_TRUE(ParseOmn(bytes.data(), bytes.size(), kPayload, groups));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].path.name, std::string(255, 'p'));
    ASSERT_EQ(groups[0].items.size(), 1u);
    EXPECT_EQ(groups[0].items[0].text1.name, std::string(255, 'a'));
    EXPECT_EQ(groups[0].items[0].text2.name, "b");
}

// ParseOmn returns false for a cut file but still hands over the groups and items completed before
// the cut. A group stays even when its first item is cut.
TEST(OmnFile, EmptyAndDamagedFilesKeepWhatWasWhole) {
    const std::string group = Name("G") + Word(2) + Name("alpha") + Name("A") + Value('1') + Name("b") + Name("B") + Value('2');
    struct Row {
        const char* what;
        std::string bytes;
        bool whole;
        std::size_t groups;
        std::size_t itemsOfLast;
    };
    // Counts are signed, and negative ones mean none. A count too large for the remaining bytes is
    // refused before its group is kept, whereas "second group missing" keeps the first group. The
    // rows cut inside a name or an id leave 14 bytes, more than the smallest item of 2 + 2 + 8 =
    // 12, so they fail at the field itself and not at the count.
    const Row rows[] = {
        {"no bytes", "", false, 0, 0},
        {"three bytes", std::string(3, '\0'), false, 0, 0},
        {"group count 0", Word(0) + "trailing", true, 0, 0},
        {"negative group count", Word(0xFFFFFFFF), true, 0, 0},
        {"negative item count", Word(1) + Name("G") + Word(0x80000000), true, 1, 0},
        {"one whole group", Word(1) + group, true, 1, 2},
        {"second group missing", Word(2) + group, false, 1, 2},
        {"cut inside the second item's value", Word(1) + group.substr(0, group.size() - 3), false, 1, 1},
        {"cut inside a name", Word(1) + Name("G") + Word(1) + "abcdefghijklmn", false, 1, 0},
        {"cut inside an id", Word(1) + Name("G") + Word(1) + Name("abcdefghij") + std::string(1, '\0') + "\x01\x02", false, 1, 0},
        {"group count the bytes cannot hold", Word(1000000) + group, false, 0, 0},
        {"item count the bytes cannot hold", Word(1) + Name("G") + Word(0x7FFFFFFF) + Name("a"), false, 0, 0},
    };
    for (const Row& row : rows) {
        std::vector<OmnGroup> groups;
        EXPECT_EQ(ParseOmn(row.bytes.data(), row.bytes.size(), kPayload, groups), row.whole) << row.what;
        ASSERT_EQ(groups.size(), row.groups) << row.what;
        // back() may not be called on an empty vector, and several rows expect no groups.
        if (!groups.empty()) {
            EXPECT_EQ(groups.back().items.size(), row.itemsOfLast) << row.what;
        }
    }
}

// The sample's last byte belongs to the last item's value, so every shorter length has to fail, 0
// included. Whatever was read by then must equal the start of the sample; the last group may have
// fewer items but no altered ones.
TEST(OmnFile, EveryCutOfAWrittenFileReadsAPrefix) {
    std::string bytes;
    ASSERT_TRUE(FormatOmn(Sample(), kPayload, bytes, nullptr));
    const std::vector<OmnGroup> whole = Sample();
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        std::vector<OmnGroup> groups;
        EXPECT_FALSE(ParseOmn(bytes.data(), size, kPayload, groups)) << size;
        ASSERT_LE(groups.size(), whole.size()) << size;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(groups[g].path, whole[g].path) << size;
            ASSERT_LE(groups[g].items.size(), whole[g].items.size()) << size;
            for (std::size_t i = 0; i < groups[g].items.size(); ++i) EXPECT_EQ(groups[g].items[i], whole[g].items[i]) << size;
        }
    }
}

TEST(OmnFile, WriterRoundTripsAndRefusesWhatCannotBeReadBack) {
    std::string bytes;
    ASSERT_TRUE(FormatOmn(Sample(), kPayload, bytes, nullptr));
    std::vector<OmnGroup> back;
    ASSERT_TRUE(ParseOmn(bytes.data(), bytes.size(), kPayload, back));
    EXPECT_EQ(back, Sample());

    // Each row breaks a rule the format cannot express: a name has at most 255 bytes and ends at
    // its first NUL, so "a\0b" would come back as "a" with the rest misread, and a value of 7
    // bytes would shift all that follows.
    struct Row {
        const char* what;
        std::vector<OmnGroup> groups;
        const char* reason;
    };
    const Row rows[] = {
        {"name of 256 bytes", {OmnGroup{T(std::string(256, 'n')), {}}}, "longer than 255"},
        {"NUL inside a name", {OmnGroup{T("G"), {OmnItem{T(std::string("a\0b", 3)), T("b"), Value('v')}}}}, "NUL"},
        {"value of another size", {OmnGroup{T("G"), {OmnItem{T("a"), T("b"), std::string(7, 'v')}}}}, "7 bytes"},
    };
    for (const Row& row : rows) {
        std::string error;
        EXPECT_FALSE(FormatOmn(row.groups, kPayload, bytes, &error)) << row.what;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
    }
}

// A refused write must leave the old menu byte for byte and no ".tmp" file beside it. A missing
// folder is an error and not something to create.
TEST(OmnFile, WriteReplacesTheFileAndKeepsTheOldOneOnRefusal) {
    const fs::path dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("omnfile-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string path = (dir / "menu.omn").string();
    ASSERT_TRUE(WriteOmn(path, Sample(), kPayload, nullptr));
    std::string first;
    ASSERT_TRUE(ReadWholeFile(path, first));
    std::string error;
    EXPECT_FALSE(WriteOmn(path, {OmnGroup{T(std::string(300, 'n')), {}}}, kPayload, &error));
    std::string after;
    ASSERT_TRUE(ReadWholeFile(path, after));
    EXPECT_EQ(after, first);
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    EXPECT_FALSE(WriteOmn((dir / "missing" / "menu.omn").string(), Sample(), kPayload, &error));
    fs::remove_all(dir);
}

}  // namespace
