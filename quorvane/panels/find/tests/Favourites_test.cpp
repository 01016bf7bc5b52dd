// The favourites as a find category: the formatting of the command texts, the reading of
// "FindCommands.txt", the actions and command texts by kind, and the favourites listed by
// name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "Favourites.h"
#include "FindFormat.h"
#include "ProgramStrings.h"
#include "../../../files/tests/ActionCaptions.h"

namespace fs = std::filesystem;

namespace {

// Packs four letters with the first in the highest byte: "plnt" is 0x706c6e74. The array size 5
// includes the NUL, so a literal of another length does not compile; the unsigned char casts keep
// a high byte from spreading its sign.
constexpr long Code(const char (&c)[5]) {
    return (static_cast<long>(static_cast<unsigned char>(c[0])) << 24) | (static_cast<unsigned char>(c[1]) << 16) |
           (static_cast<unsigned char>(c[2]) << 8) | static_cast<unsigned char>(c[3]);
}
constexpr long kPlnt = Code("plnt");  // 1886154356
constexpr long kAstr = Code("astr");
constexpr long kComt = Code("comt");

// Gives each test the captions and a directory of its own process, so test programs running side
// by side do not overwrite each other's files.
class FavouritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramStringLoader(action_captions::Captions);
        dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / ("favourites-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // The loader is set for the whole program, so it is taken back here; later tests would
        // otherwise run with these captions.
        SetProgramStringLoader(nullptr);
        Facetra::FavouriteObjectsFile::Done();
        fs::remove_all(dir_);
    }
    // The stream is a temporary, so the file is flushed and closed before the path is returned and
    // can be read at once. Binary mode keeps the line ends exactly as the test spells them.
    std::string Write(const char* name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path dir_;
};

std::string Identifiers(const char* format, long w0, long w1, int size = 256) {
    std::vector<char> out(static_cast<std::size_t>(size) + 1, '#');
    FormatIdentifiers(out.data(), size, format, w0, w1);
    return out.data();
}

// The widths are minimums: "%05d" leaves the ten digits of 1886154356 alone, while "%-3d" pads 4
// to "4  ". Size 8 leaves room for seven characters, "64 1886". A conversion copied as text uses
// up no word, so the "%d" after "%s" still gets the first.
TEST(FindFormat, IdentifiersExpandOnlyTheirOwnConversions) {
    struct Case {
        const char* format;
        int size;
        const char* expected;
    } cases[] = {
        {"64 %d %d", 256, "64 1886154356 4"},
        {"64 %d %d;82", 256, "64 1886154356 4;82"},
        {"%x %X %u %i", 256, "706c6e74 4 %u %i"},  // a third conversion stays text
        {"%s %d %n %d", 256, "%s 1886154356 %n 4"},  // %s and %n never read anything
        {"%ld %p %*d %d", 256, "%ld %p %*d 1886154356"},
        {"100%% %05d", 256, "100% 1886154356"},
        {"%3d|%-3d|", 256, "1886154356|4  |"},
        {"%100d %d", 256, "%100d 1886154356"},  // a width past two digits is not ours
        {"end %", 256, "end %"},
        {"64 %d %d", 8, "64 1886"},  // cut to size - 1
        {"64 %d %d", 1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Identifiers(c.format, kPlnt, 4, c.size), c.expected) << c.format << " size " << c.size;
    // The words are formatted as 32-bit values even where long is wider, so -1 under "%u" gives
    // 4294967295.
    EXPECT_EQ(Identifiers("%d", -1, 0), "-1");
    EXPECT_EQ(Identifiers("%u", -1, 0), "4294967295");
}

// Size 12 leaves eleven characters: the ten of "Center on " and one letter of the name.
TEST(FindFormat, CaptionTakesTheNameOnce) {
    struct Case {
        const char* caption;
        const char* name;
        int size;
        const char* expected;
    } cases[] = {
        {"Center on %s", "Mars", 256, "Center on Mars"},
        {"%s and %s", "Mars", 256, "Mars and %s"},
        {"%d%n 100%% %s", "Mars", 256, "%d%n 100% Mars"},
        {"Center on %s", "Mars", 12, "Center on M"},
        {"no name", "Mars", 256, "no name"},
    };
    for (const Case& c : cases) {
        std::vector<char> out(static_cast<std::size_t>(c.size), '#');
        FormatWithName(out.data(), c.size, c.caption, c.name);
        EXPECT_EQ(std::string(out.data()), c.expected) << c.caption;
    }
}

// Covers what the reader drops as well as what it keeps: names before a section or before a
// record, comments, blank lines, a second section of the same kind and a section whose name is not
// four letters.
TEST(FindCommandsText, SectionsRecordsAndNames) {
    const std::string text =
        "! comment [plnt]\r\n"
        "\tnot in a section\r\n"
        "[plnt]\r\n"
        "\t99 before any record\r\n"
        "3\r\n"
        "\t64 %d %d  \r\n"
        "4 lock\r\n"
        "\t64 %d %d\r\n"
        "\r\n"
        "\t82\r\n"
        "! a comment inside\r\n"
        "x\r\n"
        "\tunread kind\r\n"
        "5\r\n"
        "[astr]\n"
        "0\n"
        "\t89 0 2\n"
        "[plnt]\n"
        "7\n"
        "\tsecond plnt section\n"
        "[long name]\n"
        "3\n"
        "\t64\n";
    const auto types = IDXFileForFavourites::Parse(text);
    ASSERT_EQ(types.size(), 2u);
    const auto& plnt = types.at(kPlnt);
    ASSERT_EQ(plnt.records.size(), 4u);
    // "4 lock" reads as 4, the text after the number being ignored. "x" is no number and gives -1,
    // yet keeps its record and name, and 5 is a record without names.
    const int kinds[] = {3, 4, -1, 5};
    // Each first name is the sum of the counts before it: 0, 0 + 1 = 1, 1 + 2 = 3, 3 + 1 = 4.
    const uint32_t first[] = {0, 1, 3, 4};
    const uint32_t count[] = {1, 2, 1, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(plnt.records[i].kind, kinds[i]) << i;
        EXPECT_EQ(plnt.records[i].firstName, first[i]) << i;
        EXPECT_EQ(plnt.records[i].nameCount, count[i]) << i;
    }
    EXPECT_EQ(plnt.names, (std::vector<std::string>{"64 %d %d", "64 %d %d", "82", "unread kind"}));
    ASSERT_EQ(types.at(kAstr).records.size(), 1u);
    EXPECT_EQ(types.at(kAstr).records[0].kind, 0);
}

TEST(FindCommandsText, RecordsTheDialogCannotCarryAreLeftOut) {
    std::string text = "[comt]\n3\n";
    // 256 names are one more than a record may have, so the whole record goes, names included, and
    // the next one starts at name 0.
    for (int i = 0; i < 256; ++i) text += "\t64 %d " + std::to_string(i) + "\n";
    text += "5\n\t39 %d %d\n";
    // Here the overlong line alone is dropped; its record stays with "82" as its single name.
    text += "4\n\t" + std::string(300, 'x') + "\n\t82\n";  // a line past 255 characters
    const auto types = IDXFileForFavourites::Parse(text);
    const auto& comt = types.at(kComt);
    ASSERT_EQ(comt.records.size(), 2u);
    EXPECT_EQ(comt.records[0].kind, 5);
    EXPECT_EQ(comt.records[0].firstName, 0u);
    EXPECT_EQ(comt.records[1].kind, 4);
    EXPECT_EQ(comt.records[1].firstName, 1u);
    EXPECT_EQ(comt.records[1].nameCount, 1u);
    EXPECT_EQ(comt.names, (std::vector<std::string>{"39 %d %d", "82"}));
}

TEST_F(FavouritesTest, ActionsAndCommandsOfAKind) {
    const std::string path = Write("FindCommands.txt",
                                   "! actions\r\n[plnt]\r\n3\r\n\t64 %d %d\r\n4\r\n\t64 %d %d\r\n\t82\r\n12\r\n\t1\r\n"
                                   "[astr]\r\n0\r\n\t89 0 2\r\n\t90 %d %d\r\n"
                                   "[xxxx]\r\n3\r\n\t1\r\n");
    IDXFileForFavourites index(path.c_str());
    // The file does have a section [xxxx], but a section cannot make a kind selectable: SetRange
    // refuses it and Search then finds nothing.
    EXPECT_EQ(index.SetRange(Code("xxxx"), 1), 0);  // not a favourite kind
    EXPECT_EQ(index.Search(0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(index.SetRange(Code("star"), 1), 1);  // a favourite kind without a section
    EXPECT_EQ(index.RecordCount(), 0u);

    // The kind and number given here are the two words GetEntry later puts into the command texts.
    ASSERT_EQ(index.SetRange(kPlnt, 4), 1);
    EXPECT_EQ(index.RecordCount(), 3u);
    char text[64];
    long count = -1, first = -1;
    EXPECT_EQ(index.Search(0, text, sizeof text, &count, &first), 3);
    EXPECT_STREQ(text, "Center on %s");
    EXPECT_EQ(count, 1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(index.Search(1, text, sizeof text, &count, &first), 4);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, 1);
    // A marker, to show that Search leaves the buffer untouched when the record's kind has no
    // caption.
    std::strcpy(text, "kept");
    EXPECT_EQ(index.Search(2, text, sizeof text, &count, &first), -1);  // kind 12
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(index.Search(3, text, sizeof text, &count, &first), 0);
    // Without a text buffer Search answers 1 for a record that exists, not its kind, which is 4
    // here.
    EXPECT_EQ(index.Search(1, nullptr, 0, nullptr, nullptr), 1);
    // The room shrinks twice: 7 becomes 6 for the caption, whose NUL leaves five characters.
    EXPECT_EQ(index.Search(0, text, 7, nullptr, nullptr), 3);
    EXPECT_STREQ(text, "Cente");  // size - 1 given to the caption

    char name[32];
    // Entries count from 1 across all records of the kind: entry 1 is the name at firstName 0, and
    // with four names both 0 and 5 fail.
    ASSERT_TRUE(index.GetEntry(1, name, sizeof name));
    EXPECT_STREQ(name, "64 1886154356 4");
    ASSERT_TRUE(index.GetEntry(3, name, 6));
    EXPECT_STREQ(name, "82");
    ASSERT_TRUE(index.GetEntry(2, name, 6));
    EXPECT_STREQ(name, "64 18");
    EXPECT_FALSE(index.GetEntry(0, name, sizeof name));
    EXPECT_FALSE(index.GetEntry(5, name, sizeof name));

    // A section starting with kind 0: Search gives 0 for it as for a missing record; the
    // record count tells them apart.
    ASSERT_EQ(index.SetRange(kAstr, 433), 1);
    EXPECT_EQ(index.RecordCount(), 1u);
    EXPECT_EQ(index.Search(0, text, sizeof text, &count, &first), 0);
    EXPECT_STREQ(text, "Stay on surface %s");
    EXPECT_EQ(count, 2);
    // Choosing another kind changes what the entry numbers mean: entry 2 is now the second name of
    // the astr section, filled with the new words.
    ASSERT_TRUE(index.GetEntry(2, name, sizeof name));
    EXPECT_EQ(std::string(name), "90 " + std::to_string(kAstr) + " 433");
}

// A missing file acts like one without sections: the kind is still accepted, but it has no records
// and no entries.
TEST_F(FavouritesTest, MissingCommandsFileGivesNoActions) {
    IDXFileForFavourites index((dir_ / "none.txt").string().c_str());
    EXPECT_EQ(index.SetRange(kPlnt, 4), 1);
    EXPECT_EQ(index.RecordCount(), 0u);
    char text[64];
    EXPECT_EQ(index.Search(0, text, sizeof text, nullptr, nullptr), 0);
    EXPECT_FALSE(index.GetEntry(1, text, sizeof text));
}

// Six objects are written and five listed, as "zzzz" is not a favourite kind. The order ignores
// case: "apollo" comes before "Ceres" and "mars" before "Venus".
TEST_F(FavouritesTest, FavouritesListedByName) {
    const std::string path = Write("Favorites.txt",
                                   Facetra::ObjectListFile::Format({{"mars", kPlnt, 4},
                                                                    {"Ceres", kAstr, 1},
                                                                    {"Not kept", Code("zzzz"), 1},
                                                                    {"Halley", kComt, 1},
                                                                    {"Venus", kPlnt, 2},
                                                                    {"apollo", kAstr, 1862}}));
    IndexQueryForFavourites query(path.c_str());
    ASSERT_EQ(query.GetCount(), 5);
    const char* order[] = {"apollo", "Ceres", "Halley", "mars", "Venus"};
    char text[64];
    for (long i = 0; i < 5; ++i) {
        EXPECT_EQ(query.GetText(text, sizeof text, i), static_cast<long>(std::strlen(order[i])));
        EXPECT_STREQ(text, order[i]);
    }
    // Returns the length copied, 3, and not the full length of "mars".
    EXPECT_EQ(query.GetText(text, 4, 3), 3);
    EXPECT_STREQ(text, "mar");
    std::strcpy(text, "kept");
    // A row past the end empties the buffer, unlike Search above, which leaves it as it was.
    EXPECT_EQ(query.GetText(text, sizeof text, 5), -1);
    EXPECT_STREQ(text, "");

    long words[2] = {0, 0};
    EXPECT_EQ(query.GetItem(words, 2, 3), 2);
    EXPECT_EQ(words[0], kPlnt);
    EXPECT_EQ(words[1], 4);
    EXPECT_EQ(query.GetItem(words, 2, 5), 0);
    // With room for a single word nothing is given, rather than half an identifier.
    EXPECT_EQ(query.GetItem(words, 1, 0), 0);

    // Find gives the first row whose name does not sort before the key, whether or not it matches:
    // "Ma" stops at "mars" (3), "Halleyx" falls just after "Halley" (also 3), and "zz" gives the
    // count, 5, which is no row.
    struct Case {
        const char* key;
        long position;
    } cases[] = {{"MARS", 3}, {"mars", 3}, {"Ma", 3}, {"ceres", 1}, {"", 0}, {"a", 0}, {"zz", 5}, {"Halleyx", 3}};
    for (const Case& c : cases) EXPECT_EQ(query.Find(c.key), c.position) << c.key;
}

TEST_F(FavouritesTest, EmptyOrMissingFavouritesFile) {
    IndexQueryForFavourites missing((dir_ / "missing.txt").string().c_str());
    EXPECT_EQ(missing.GetCount(), 0);
    EXPECT_EQ(missing.Find("Mars"), 0);
    IndexQueryForFavourites empty(Write("empty.txt", "# nothing\n").c_str());
    EXPECT_EQ(empty.GetCount(), 0);
}

}  // namespace
