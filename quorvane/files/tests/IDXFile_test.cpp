// Index files of commands: writer -> reader round trips, the records spread over pages,
// captions by action kind, the sorted set, damaged files failing record by record, and the
// writer's refusals.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "FileReplace.h"
#include "IDXFile.h"
#include "PagedFileWriter.h"
#include "ProgramStrings.h"
#include "ActionCaptions.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPage = PagedFile::kPageSize;

// Gives each test a scratch directory and installs the caption strings that Search and
// GetActionCaption fetch through the program string loader. The loader is global state, so
// TearDown clears it for whatever runs next in the same process.
class IDXFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetProgramStringLoader(action_captions::Captions);
        // The process id keeps test processes running side by side out of each other's directory,
        // which TearDown removes whole.
        dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / ("idxfile-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        SetProgramStringLoader(nullptr);
        fs::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a void function. The
    // path comes back even after a failed write, so callers still assert on Open.
    std::string Write(const IDXFileWriter& writer, const char* name = "find.idx") {
        std::string error;
        EXPECT_TRUE(writer.Write(Path(name), &error)) << error;
        return Path(name);
    }
    // Reads name n, counted from 1, through a buffer of the given size. "(false)" stands for a
    // refused read, which keeps it apart from a name that reads as empty.
    static std::string Entry(IDXFile& file, uint32_t n, int size = 1100) {
        // Filled with '#' so that the terminator found below is one GetEntry wrote, not a zero
        // left by the vector.
        std::vector<char> buffer(static_cast<std::size_t>(size), '#');
        if (!file.GetEntry(n, buffer.data(), size)) return "(false)";
        return buffer.data();
    }

    fs::path dir_;
};

// Five records hold 1, 1, 2, 0 and 1 names, which makes five names in all. Records and names are
// numbered from 1, but the first name a record reports is counted from 0, so a caller passes first
// + 1 to GetEntry.
TEST_F(IDXFileTest, RecordsAndNamesRoundTrip) {
    IDXFileWriter writer;
    ASSERT_TRUE(writer.AddRecord(3, {"64 1886154356 4"}));
    ASSERT_TRUE(writer.AddRecord(4, {"64 1886154356 4;82"}));
    ASSERT_TRUE(writer.AddRecord(0, {"89 0 2;90 1886154356 4", "89 0 2;90 1886154356 4;82"}));
    ASSERT_TRUE(writer.AddRecord(9, {}));
    ASSERT_TRUE(writer.AddRecord(7, {"Show \"caf\xE9\" photo"}));
    IDXFile file;
    ASSERT_TRUE(file.Open(Write(writer).c_str()));
    EXPECT_EQ(file.RecordCount(), 5u);
    EXPECT_EQ(file.NameCount(), 5u);

    struct Row {
        uint32_t record;
        int result;
        const char* caption;
        long names, first;
    };
    // Record 4 has no names, yet reports first = 4: the names before it number 1 + 1 + 2. It uses
    // none up, so record 5 starts at 4 too.
    const Row rows[] = {{1, 3, "Center on %s", 1, 0}, {2, 4, "Lock on %s", 1, 1}, {3, 0, "Stay on surface %s", 2, 2},
                        {4, 9, "Delete %s from Favorites", 0, 4}, {5, 7, "Show photo on %s", 1, 4}};
    for (const Row& row : rows) {
        char text[64] = "untouched";
        // Set to -1 so that a value Search failed to store cannot pass for a real 0.
        long names = -1, first = -1;
        EXPECT_EQ(file.Search(row.record, text, sizeof text, &names, &first), row.result) << row.record;
        EXPECT_STREQ(text, row.caption);
        EXPECT_EQ(names, row.names);
        EXPECT_EQ(first, row.first);
    }
    const char* names[] = {"64 1886154356 4", "64 1886154356 4;82", "89 0 2;90 1886154356 4",
                           "89 0 2;90 1886154356 4;82", "Show \"caf\xE9\" photo"};
    for (uint32_t n = 1; n <= 5; ++n) EXPECT_EQ(Entry(file, n), names[n - 1]);

    // Ends of the ranges, a null text, a short caption buffer.
    char text[8] = "keep";
    // The -1 must survive both failed searches: a record number outside 1..5 leaves the outputs as
    // they were.
    long names0 = -1, first0 = -1;
    EXPECT_EQ(file.Search(0, text, sizeof text, &names0, &first0), 0);
    EXPECT_EQ(file.Search(6, text, sizeof text, &names0, &first0), 0);
    EXPECT_EQ(names0, -1);
    // With a null text Search answers 1 for a record it found, not the action kind. Record 3 is of
    // kind 0, so with a text buffer its answer would look the same as a failure.
    EXPECT_EQ(file.Search(3, nullptr, 0, &names0, &first0), 1);
    EXPECT_EQ(names0, 2);
    EXPECT_EQ(first0, 2);
    // The 8-byte buffer keeps seven characters and the terminator, so "Center on %s" is cut after
    // its blank. The two output pointers may be null.
    EXPECT_EQ(file.Search(1, text, sizeof text, nullptr, nullptr), 3);
    EXPECT_STREQ(text, "Center ");
    EXPECT_EQ(Entry(file, 0), "(false)");
    EXPECT_EQ(Entry(file, 6), "(false)");
    // Names are split at their last blank: a buffer of 4 bytes cuts the prefix "64 1886154356".
    // With a two-letter prefix, 4 bytes take the prefix alone; 5 add the blank and one letter.
    EXPECT_EQ(Entry(file, 1, 4), "64 ");
    IDXFileWriter shortPrefix;
    ASSERT_TRUE(shortPrefix.AddRecord(3, {"ab cdef"}));
    IDXFile small;
    ASSERT_TRUE(small.Open(Write(shortPrefix, "small.idx").c_str()));
    // "ab " and its terminator would fit in 4 bytes, but the blank is written only when at least
    // one letter can follow it.
    EXPECT_EQ(Entry(small, 1, 4), "ab");
    EXPECT_EQ(Entry(small, 1, 5), "ab c");
    EXPECT_EQ(Entry(small, 1, 6), "ab cd");
}

TEST_F(IDXFileTest, ManyRecordsSpreadOverPagesOfAtMost255) {
    IDXFileWriter writer;
    // Each record brings two names, so record k + 1 owns names 2k + 1 and 2k + 2, counted from 1.
    for (int k = 0; k < 700; ++k)
        ASSERT_TRUE(writer.AddRecord(k % 10, {"64 " + std::to_string(k), "64 " + std::to_string(k) + ";82"}));
    PagedFileWriter pages;
    ASSERT_TRUE(writer.Layout(pages));
    const unsigned char* header = pages.Page(0);
    uint32_t total = 0;
    // From byte 16 the header keeps one count per data page, records and names alike. This layout
    // is far from filling the header, so a zero count ends the list.
    for (int at = 16; header[at] != 0; ++at) {
        EXPECT_LE(header[at], 255);
        total += header[at];
    }
    EXPECT_EQ(total, 700u + 1400u);
    IDXFile file;
    ASSERT_TRUE(file.Open(Write(writer).c_str()));
    // A step of 37 reaches all ten action kinds as well as distant pages. For k = 38 the kind is
    // 37 % 10 = 7 and first is 74, so first + 2 = 76 is the record's second name, "64 37;82".
    for (uint32_t k = 1; k <= 700; k += 37) {
        char text[64];
        long names = 0, first = 0;
        EXPECT_EQ(file.Search(k, text, sizeof text, &names, &first), static_cast<int>((k - 1) % 10));
        EXPECT_EQ(Entry(file, static_cast<uint32_t>(first) + 2), "64 " + std::to_string(k - 1) + ";82");
    }
    EXPECT_EQ(file.Paged().SlotCount(), IDXFile::kSlots);
}

// Records 1 to 4 get kinds 7, 3, 5 and 0, out of order on purpose. Sort takes record numbers and
// arranges them by rising kind, so records 1, 2, 3 come back as 2, 3, 1 behind the unreadable 99.
TEST_F(IDXFileTest, SortedSetFollowsTheActionKinds) {
    IDXFileWriter writer;
    for (const int kind : {7, 3, 5, 0}) ASSERT_TRUE(writer.AddRecord(kind, {"64 " + std::to_string(kind)}));
    IDXFileWithSort file;
    ASSERT_TRUE(file.Open(Write(writer).c_str()));
    const uint32_t chosen[] = {1, 2, 3, 99};
    file.Sort(chosen, 4);
    ASSERT_EQ(file.SortedCount(), 4);
    std::vector<std::string> order;
    for (int k = 0; k < 4; ++k) {
        // Emptied on each turn, so an entry without a caption shows as "" and not as the caption
        // of the turn before.
        char text[64] = "";
        EXPECT_EQ(file.GetSorted(k, text, sizeof text, nullptr, nullptr), 1);
        order.push_back(text);
    }
    // Record 99 cannot be read: its key is 0 and GetSorted still answers 1.
    EXPECT_EQ(order, (std::vector<std::string>{"", "Center on %s", "Information on %s", "Show photo on %s"}));
    EXPECT_EQ(file.GetSorted(4, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(file.GetSorted(-1, nullptr, 0, nullptr, nullptr), 0);
    // A list longer than the set can hold is cut to kMaxSorted, not refused.
    const uint32_t many[12] = {1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4};
    file.Sort(many, 12);
    EXPECT_EQ(file.SortedCount(), IDXFileWithSort::kMaxSorted);
}

// The answer is the kind itself, or -1 outside 0..9 with the buffer left alone. The buffer size
// limits only what is written: with 5 bytes kind 8 gives "Add " and still answers 8.
TEST_F(IDXFileTest, GetActionCaptionRange) {
    char text[32] = "keep";
    EXPECT_EQ(GetActionCaption(text, sizeof text, -1), -1);
    EXPECT_EQ(GetActionCaption(text, sizeof text, 10), -1);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(GetActionCaption(text, 5, 8), 8);
    EXPECT_STREQ(text, "Add ");
    EXPECT_EQ(GetActionCaption(text, 0, 8), 8) << "nothing written";
    // Takes away the loader SetUp installed. The kind is still valid and is answered, but the old
    // text must be cleared, not left standing.
    SetProgramStringLoader(nullptr);
    EXPECT_EQ(GetActionCaption(text, sizeof text, 1), 1);
    EXPECT_STREQ(text, "") << "no string table: an empty caption";
}

// Damaged files, made by hand page by page: every damage fails its own record quietly
// and leaves the others readable.
class DamagedIDXFile : public IDXFileTest {
protected:
    // Page 1: command record 1 (kind "3", one name, first name 0), then record 2 as given;
    // page 2: name 1 (prefix 1, "4"), name 2 as given; page 3: prefixes "64", "89".
    std::string Make(const std::string& record2, const std::string& name2, std::string prefixPage = "",
                     uint32_t prefixPageNumber = 3) {
        PagedFileWriter pages;
        // After the magic come the record count at 4, the name count at 8, the prefix page number
        // at 12 and the per-page counts from 16. Only low bytes are set, which relies on a new
        // page being zeroed.
        unsigned char* header = pages.Page(0);
        std::memcpy(header, "IDXR", 4);
        header[4] = 2;
        header[8] = 2;
        header[12] = static_cast<unsigned char>(prefixPageNumber);
        header[16] = 2;
        header[17] = 2;
        // The length 10 covers the 8-byte header and "3" with its NUL. The literal is split
        // because "\x00" followed by 3 would be read as one longer hex escape, and the explicit
        // size keeps the embedded zeros.
        const std::string record1("\x0A\x00\x01\x00\x00\x00\x00\x00" "3\0", 10);
        std::memcpy(pages.Page(1), (record1 + record2).data(), record1.size() + record2.size());
        const std::string name1("\x06\x00\x01\x00" "4\0", 6);
        std::memcpy(pages.Page(2), (name1 + name2).data(), name1.size() + name2.size());
        // The page opens with 2-byte offsets: 4 for "64" and 7 for "89". The first offset also
        // gives the table's size, 4 / 2 = 2 prefixes.
        if (prefixPage.empty()) prefixPage = std::string("\x04\x00\x07\x00" "64\0" "89\0", 10);
        // The prefixes go to page 3 whatever prefixPageNumber says, so a different number makes
        // the header point elsewhere.
        std::memcpy(pages.Page(3), prefixPage.data(), prefixPage.size());
        const std::string path = Path("damaged.idx");
        EXPECT_TRUE(pages.Write(path));
        return path;
    }
    // Builds a command record with one name and first name 0. The length is stored as given, low
    // byte first, and not computed from the text, so a row can make it lie.
    static std::string Record(uint16_t length, const std::string& kind) {
        std::string r(8, '\0');
        r[0] = static_cast<char>(length & 0xFF);
        r[1] = static_cast<char>(length >> 8);
        r[2] = 1;
        return r + kind;
    }
    // Builds a name: length, prefix number counted from 1, then the text after the blank. Length
    // and prefix are stored unchecked, low byte first.
    static std::string Name(uint16_t length, uint16_t prefix, const std::string& text) {
        std::string r(4, '\0');
        r[0] = static_cast<char>(length & 0xFF);
        r[1] = static_cast<char>(length >> 8);
        r[2] = static_cast<char>(prefix & 0xFF);
        r[3] = static_cast<char>(prefix >> 8);
        return r + text;
    }
};

// Open accepts each of these files, and the damage shows only when the damaged item is read.
// OpenChecked walks the whole file and must refuse it with a reason. Each row pins both
// behaviours.
TEST_F(DamagedIDXFile, EachDamageFailsItsOwnRecord) {
    // Whole items for comparison: 8 + 2 = 10 bytes for kind 5, and 4 + 2 = 6 bytes for prefix 2
    // with "1", which reads "89 1".
    const std::string goodRecord = Record(10, std::string("5\0", 2));
    const std::string goodName = Name(6, 2, std::string("1\0", 2));
    struct Row {
        const char* what;
        std::string record2, name2, prefixes;
        // Here 0 may mean a failed read or kind 0, since Search with a text buffer answers the
        // kind. The reason from the checked open tells what was wrong.
        int search2;        // Search (2, ...)
        std::string entry2; // GetEntry (2)
        const char* why;    // what the checked open says; empty: the file is whole
    };
    // Record 2 starts at byte 10 of its page, so a length of 2040 ends at 2050, past the 2048
    // bytes. Among the prefix tables, \x00\x09 is offset 2304, off the page; \xFF\xFF is an odd
    // first offset; and \xFF\x07 is 2047, the last byte, with 'p' filling the page from 4 on so
    // that no NUL ends either prefix.
    const Row rows[] = {
        {"whole", goodRecord, goodName, "", 5, "89 1", ""},
        {"kind text 12", Record(11, std::string("12\0", 3)), goodName, "", -1, "89 1", "record 2 has no action kind"},
        {"kind text not a number", Record(10, std::string("x\0", 2)), goodName, "", 0, "89 1",
         "record 2 has no action kind"},
        {"record length 0", Record(0, ""), goodName, "", 0, "89 1", "record 2 lies off its page"},
        {"record length below its header", Record(6, ""), goodName, "", 0, "89 1", "record 2 lies off its page"},
        {"record past its page", Record(2040, std::string("5\0", 2)), goodName, "", 0, "89 1",
         "record 2 lies off its page"},
        {"kind text without NUL", Record(9, "5"), goodName, "", 0, "89 1", "record 2 holds no text"},
        {"name of prefix 0", goodRecord, Name(6, 0, std::string("1\0", 2)), "", 5, "(false)", "name 2 has no prefix"},
        {"name of a prefix past the table", goodRecord, Name(6, 3, std::string("1\0", 2)), "", 5, "(false)",
         "name 2 has no prefix"},
        {"name text without NUL", goodRecord, Name(5, 2, "1"), "", 5, "(false)", "name 2 holds no text"},
        {"name text with a control character", goodRecord, Name(7, 2, std::string("\x7F" "1\0", 3)), "", 5, "89 \x7F" "1",
         "name 2 holds no text"},
        {"prefix offset off the page", goodRecord, goodName, std::string("\x04\x00\x00\x09", 4), 5, "(false)",
         "prefix 2 is not a text on its page"},
        {"prefix number past the page in a table that claims more", goodRecord, Name(6, 2000, std::string("1\0", 2)),
         std::string("\xFF\xFF\x08\x08", 4), 5, "(false)", "a prefix table of odd size"},
        {"prefix offset inside the table", goodRecord, goodName, std::string("\x04\x00\x01\x00", 4), 5, "(false)",
         "prefix 2 is not a text on its page"},
        {"prefix without NUL at the page's end", goodRecord, goodName,
         std::string("\x04\x00\xFF\x07", 4) + std::string(2044, 'p'), 5, "(false)", "prefix 1 is not a text"},
    };
    for (const Row& row : rows) {
        const std::string path = Make(row.record2, row.name2, row.prefixes);
        IDXFile file;
        ASSERT_TRUE(file.Open(path.c_str())) << row.what;
        char text[64] = "";
        EXPECT_EQ(file.Search(1, text, sizeof text, nullptr, nullptr), 3) << row.what;
        // A row with its own prefix page also replaces the "64" that name 1 needs, so no fixed
        // text is expected there; the two reads only have to agree.
        EXPECT_EQ(Entry(file, 1), row.prefixes.empty() ? "64 4" : Entry(file, 1)) << row.what;
        EXPECT_EQ(file.Search(2, text, sizeof text, nullptr, nullptr), row.search2) << row.what;
        EXPECT_EQ(Entry(file, 2), row.entry2) << row.what;

        IDXFile checked;
        std::string why;
        EXPECT_EQ(checked.OpenChecked(path.c_str(), why), *row.why == '\0') << row.what << ": " << why;
        // For the whole file row.why is empty, and find then answers 0, so the same check serves
        // both outcomes.
        EXPECT_NE(why.find(row.why), std::string::npos) << row.what << ": " << why;
        if (*row.why != '\0') {
            EXPECT_FALSE(checked.Paged().IsOpen()) << row.what << ": refused files stay closed";
        }
    }
    // A prefix page past the end of the file; the header's counts above what the pages hold.
    IDXFile file;
    // The file has pages 0 to 3, so prefix page 9 does not exist. Names need it and fail; command
    // records do not, so record 2 is still found.
    ASSERT_TRUE(file.Open(Make(goodRecord, goodName, "", 9).c_str()));
    EXPECT_EQ(Entry(file, 1), "(false)");
    EXPECT_EQ(file.Search(2, nullptr, 0, nullptr, nullptr), 1);
    std::string why;
    EXPECT_FALSE(file.OpenChecked(Make(goodRecord, goodName, "", 9).c_str(), why));
    EXPECT_EQ(why, "its prefix page lies off the file's pages");
    // Counts the pages do not hold; a data page past the end; a copy cut inside a page.
    const std::string path = Make(goodRecord, goodName);
    // The good file's bytes, kept so that each cut below starts from an undamaged copy.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    struct Cut {
        const char* what;
        std::function<void(std::string&)> change;
        const char* why;
    };
    // Three names and two records make 5 against 4 held. Byte 18 is the count of data page 3, so a
    // 1 there makes the pages hold 5. Byte 21 belongs to page 6: its 4 entries are matched by a
    // name count of 6 (2 + 6 = 2 + 2 + 4), so the totals agree and only the page's position is
    // wrong. The cut in the prefix page leaves 3 * 2048 + 7 = 6151 bytes.
    const Cut cuts[] = {
        {"three names counted", [](std::string& b) { b[8] = 3; }, "it counts 5 records and names but its pages hold 4"},
        {"a third data page", [](std::string& b) { b[18] = 1; }, "it counts 4 records and names but its pages hold 5"},
        {"data past the file", [](std::string& b) { b[16 + 5] = 4; b[8] = 6; }, "data page 6 lies past the end of the file"},
        {"cut inside its prefix page", [](std::string& b) { b.resize(3 * 2048 + 7); }, "cut short: 6151 bytes"},
        {"cut inside the header", [](std::string& b) { b.resize(11); }, "cut short: 11 bytes, less than one page"},
    };
    for (const Cut& cut : cuts) {
        std::string changed = bytes;
        cut.change(changed);
        std::FILE* f = std::fopen(Path("cut.idx").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(changed.data(), 1, changed.size(), f);
        std::fclose(f);
        IDXFile cutFile;
        EXPECT_FALSE(cutFile.OpenChecked(Path("cut.idx").c_str(), why)) << cut.what;
        EXPECT_NE(why.find(cut.why), std::string::npos) << cut.what << ": " << why;
    }
}

// After a refused open the object must stay closed and answer 0 or false to reads instead of
// touching pages it does not have.
TEST_F(DamagedIDXFile, OpenRefusesAFileWithoutTheMagic) {
    PagedFileWriter pages;
    std::memcpy(pages.Page(0), "IDXW", 4);
    ASSERT_TRUE(pages.Write(Path("bad.idx")));
    IDXFile file;
    EXPECT_FALSE(file.Open(Path("bad.idx").c_str()));
    EXPECT_FALSE(file.Paged().IsOpen());
    EXPECT_EQ(file.Search(1, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(Entry(file, 1), "(false)");
    EXPECT_FALSE(file.Open(Path("absent.idx").c_str()));
    // Both opens have failed by now, so SetRange is asked of a file that is still closed.
    BaseIDXFile* base = &file;
    EXPECT_EQ(base->SetRange(1, 2), 0);
}

// A refused record must leave nothing behind, hence the record count of 0 after each row. Limits
// that depend on the whole set, the prefix page and the number of data pages, show only when the
// file is laid out or written.
TEST_F(IDXFileTest, WriterRefusesWhatTheReaderCannotGiveBack) {
    struct Row {
        const char* what;
        int kind;
        std::vector<std::string> names;
        const char* reason;
    };
    const Row rows[] = {
        {"kind 10", 10, {"64 1"}, "not 0..9"},
        {"kind -1", -1, {"64 1"}, "not 0..9"},
        {"256 names", 3, std::vector<std::string>(256, "64 1"), "at most 255"},
        {"no blank", 3, {"64"}, "no blank"},
        {"NUL", 3, {std::string("64 1\0", 5)}, "NUL"},
        {"text of 1024 bytes", 3, {"64 " + std::string(1024, 'x')}, "longer than 1023"},
    };
    for (const Row& row : rows) {
        IDXFileWriter writer;
        std::string error;
        EXPECT_FALSE(writer.AddRecord(row.kind, row.names, &error)) << row.what;
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
        EXPECT_EQ(writer.RecordCount(), 0u);
    }
    // Prefixes that cannot share one page, split at either blank.
    IDXFileWriter wide;
    // Each record is acceptable alone. Together the 200 distinct prefixes, with a NUL and a 2-byte
    // offset each, need 3890 bytes, more than one page of 2048.
    for (int k = 0; k < 200; ++k) ASSERT_TRUE(wide.AddRecord(3, {"prefix-number-" + std::to_string(k) + " x"}));
    std::string error;
    EXPECT_FALSE(wide.Write(Path("wide.idx"), &error));
    EXPECT_NE(error.find("prefixes"), std::string::npos) << error;
    // The refusal has to come before a file is created, so that no partial index is left under the
    // name.
    EXPECT_FALSE(fs::exists(Path("wide.idx")));
    // More than 2032 data pages.
    IDXFileWriter huge;
    // A record without names takes 10 bytes, so 204 fit on a page (2040 of 2048) and these fill
    // 2033 pages. The header has 2048 - 16 = 2032 bytes for page counts, one too few.
    for (int k = 0; k < 204 * 2033; ++k) huge.AddRecord(1, {});
    PagedFileWriter pages;
    EXPECT_FALSE(huge.Layout(pages, &error));
    EXPECT_NE(error.find("2032"), std::string::npos) << error;
}

}  // namespace
