// Keyword index files: writer -> reader round trips over many pages (each keyword finds its
// own place, accents, ß, quotes and numbers included), the natural order, the item copies,
// and damaged trees failing quietly.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "FoldingTable.h"
#include "KWDIndex.h"
#include "Keyword.h"
#include "PagedFileWriter.h"

namespace fs = std::filesystem;

namespace {

// Pages are 2048 bytes, so the size check below asks for more than 40 * 2048 = 81920 bytes.
constexpr int kPage = PagedFile::kPageSize;

// Each test gets its own folder, named with the process id so that test programs running side by
// side do not share files. The folding table is a member, so it is constructed before SetUp runs
// and lasts until after TearDown, covering both the writing and the reading of an index.
class KWDIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / ("kwdindex-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // Gives the keyword at place i, or "(none)" when GetText copies nothing, so a missing text
    // shows up plainly in a failed comparison. The 300 bytes hold the longest keyword the writer
    // takes, 255 bytes, with its NUL.
    static std::string Text(KWDIndexQuery& index, long i) {
        char buffer[300] = "";
        return index.GetText(buffer, sizeof buffer, i) > 0 ? buffer : "(none)";
    }

    folding_test::UseTable table_;
    fs::path dir_;
};

TEST_F(KWDIndexTest, EveryKeywordFindsItsOwnPlace) {
    for (const bool natural : {false, true}) {
        // The order chosen here must also be given to Open: Find searches by the same comparison
        // the writer sorted by.
        KWDIndexWriter writer(natural);
        std::vector<std::string> keywords;
        for (int k = 0; k < 6000; ++k) {
            // Multiplying by 7 modulo 6001 scatters the numbers without repeating one, since 7 and
            // 6001 share no factor: k = 0, 1, 2 give 0, 7, 14 and k = 858 gives 6006 % 6001 = 5.
            // The keywords thus arrive unsorted and without duplicates, which the exact Find check
            // needs. The literal is split after \xDF because the e would otherwise be read as
            // another hex digit.
            std::string keyword = (k % 3 == 0 ? "NGC " : k % 3 == 1 ? "\xC9toile " : "Stra\xDF" "e \"") + std::to_string(k * 7 % 6001);
            keywords.push_back(keyword);
            // The items carry k itself, so the reader can later prove that a keyword kept its own
            // items through the sorting.
            ASSERT_TRUE(writer.Add(keyword, {static_cast<uint32_t>(k), static_cast<uint32_t>(k) + 1}));
        }
        const std::string path = Path(natural ? "natural.kwd" : "plain.kwd");
        ASSERT_TRUE(writer.Write(path));
        EXPECT_GT(fs::file_size(path), static_cast<uintmax_t>(40 * kPage)) << "several levels of pages";
        KWDIndexQuery index;
        ASSERT_TRUE(index.Open(path.c_str(), natural));
        ASSERT_EQ(index.GetCount(), 6000);
        // In order, and each keyword's Find gives the place of its text.
        std::string previous;
        for (long i = 0; i < index.GetCount(); ++i) {
            const std::string text = Text(index, i);
            if (i > 0) {
                EXPECT_LE(KeywordCompare(previous.c_str(), text.c_str(), natural), 0) << previous << " / " << text;
            }
            EXPECT_EQ(index.Find(text.c_str()), i) << text;
            previous = text;
        }
        // A step of 97 leaves remainder 1 when divided by 3, so the samples take turns among the
        // three prefixes.
        for (int k = 0; k < 6000; k += 97) {
            const long at = index.Find(keywords[static_cast<std::size_t>(k)].c_str());
            EXPECT_EQ(Text(index, at), keywords[static_cast<std::size_t>(k)]);
            uint32_t items[4] = {};
            // Room for four yields the two items stored.
            ASSERT_EQ(index.GetItem(items, 4, at), 2);
            EXPECT_EQ(items[0], static_cast<uint32_t>(k));
        }
        // Folded and upper-cased keys find the same places.
        EXPECT_EQ(index.Find("etoile 5"), index.Find("\xC9toile 5"));
        // k = 2 wrote this keyword with a quote before 14. Both keys reach it, because ß folds to
        // ss, quotes are dropped and blanks do not count. The "toile 5" pair above has no keyword
        // of its own (number 5 went to "NGC 5"), so there only the place where the key would stand
        // is compared.
        EXPECT_EQ(index.Find("STRASSE \"14"), index.Find("Stra\xDF" "e 14"));
        // Find returns the first place whose keyword is not below the key. When every keyword is
        // below it, that is the count, which is no valid place for GetText.
        EXPECT_EQ(index.Find("\xFF"), 6000) << "past every keyword";
        EXPECT_EQ(index.Find(""), 0);
    }
}

TEST_F(KWDIndexTest, NaturalOrderPutsNGC9BeforeNGC10) {
    // The same three keywords are written in both orders. By value they run 9, 10, 100; character
    // by character they run 10, 100, 9, because 1 sorts before 9.
    for (const bool natural : {true, false}) {
        KWDIndexWriter writer(natural);
        for (const char* k : {"NGC 10", "NGC 9", "NGC 100"}) ASSERT_TRUE(writer.Add(k, {1}));
        ASSERT_TRUE(writer.Write(Path("ngc.kwd")));
        KWDIndexQuery index;
        ASSERT_TRUE(index.Open(Path("ngc.kwd").c_str(), natural));
        EXPECT_EQ(Text(index, 0), natural ? "NGC 9" : "NGC 10");
        EXPECT_EQ(Text(index, 2), natural ? "NGC 100" : "NGC 9");
    }
}

// The writer sorts, so Altair takes place 0 and Vega place 1 although Vega was added first.
TEST_F(KWDIndexTest, TextsAndItemsAtTheEdges) {
    KWDIndexWriter writer(false);
    std::vector<uint32_t> twelve;
    for (uint32_t k = 1; k <= 12; ++k) twelve.push_back(k * 100);
    ASSERT_TRUE(writer.Add("Vega", twelve));
    ASSERT_TRUE(writer.Add("Altair", {7}));
    ASSERT_TRUE(writer.Write(Path("small.kwd")));
    KWDIndexQuery index;
    EXPECT_EQ(index.GetCount(), 0) << "closed";
    EXPECT_EQ(index.Find("Vega"), 0);
    ASSERT_TRUE(index.Open(Path("small.kwd").c_str(), 0));
    // Without a buffer GetText only reports the length, here the 4 letters of Vega.
    EXPECT_EQ(index.GetText(nullptr, 0, 1), 4);
    char buffer[8] = "keep";
    // Place 2 is one past the last keyword. The result is 0 and the buffer keeps its old content,
    // so callers must look at the result before using the text.
    EXPECT_EQ(index.GetText(buffer, sizeof buffer, 2), 0);
    EXPECT_STREQ(buffer, "keep");
    EXPECT_EQ(index.GetText(buffer, sizeof buffer, -1), 0);
    // The size includes the NUL: three bytes hold "Al" and its end, and the result is the 2
    // characters copied, not the full length of 6.
    EXPECT_EQ(index.GetText(buffer, 3, 0), 2);
    EXPECT_STREQ(buffer, "Al");
    uint32_t items[12] = {};
    EXPECT_EQ(index.GetItem(nullptr, 0, 1), 12);
    // The room given is one more than the items delivered: 10 yields nine, and the ninth is 9 *
    // 100 = 900.
    EXPECT_EQ(index.GetItem(items, 10, 1), 9);
    EXPECT_EQ(items[8], 900u);
    EXPECT_EQ(index.GetItem(items, 13, 1), 12);
    EXPECT_EQ(index.GetItem(items, 10, 0), 1);
    EXPECT_EQ(index.Find("VEGA"), 1);
    // Deneb is absent and sorts between Altair and Vega, so Find gives the place of Vega. A caller
    // that wants an exact match has to compare the text found there.
    EXPECT_EQ(index.Find("Deneb"), 1);
    EXPECT_EQ(index.Find("Zeta"), 2);
}

TEST_F(KWDIndexTest, WriterRefusals) {
    KWDIndexWriter writer(false);
    std::string error;
    EXPECT_FALSE(writer.Add("", {1}, &error));
    EXPECT_FALSE(writer.Add(std::string(256, 'k'), {1}, &error));
    // The length is passed explicitly, as a string built from the bare literal would stop at the
    // NUL and become a valid "a".
    EXPECT_FALSE(writer.Add(std::string("a\0b", 3), {1}, &error));
    EXPECT_FALSE(writer.Add("none", {}, &error));
    // A leaf entry takes 4 bytes, 4 for each item, then the keyword and its NUL: 4 + 511 * 4 + 5 =
    // 2053, more than a page of 2048.
    EXPECT_FALSE(writer.Add("many", std::vector<uint32_t>(511, 1), &error));
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
    // The longest keyword still fits with 446 items: 4 + 446 * 4 + 256 = 2044 bytes.
    EXPECT_TRUE(writer.Add(std::string(255, 'k'), std::vector<uint32_t>(446, 1), &error)) << error;
    // Only the accepted keyword counts; the refused ones left nothing behind in the writer.
    EXPECT_EQ(writer.Count(), 1u);
    ASSERT_TRUE(writer.Write(Path("full.kwd")));
    KWDIndexQuery index;
    ASSERT_TRUE(index.Open(Path("full.kwd").c_str(), 0));
    EXPECT_EQ(index.GetItem(nullptr, 0, 0), 446);
}

// Hand-made trees: page 0's root is a branch of one entry over the child page given.
class DamagedKWDIndex : public KWDIndexTest {
protected:
    static void Put16(unsigned char* p, uint32_t v) {
        p[0] = static_cast<unsigned char>(v);
        p[1] = static_cast<unsigned char>(v >> 8);
    }
    static void Put32(unsigned char* p, uint32_t v) {
        for (int k = 0; k < 4; ++k) p[k] = static_cast<unsigned char>(v >> (8 * k));
    }
    // Lays out a branch entry: its length in 2 bytes, the number of keywords below at 4, the child
    // page at 8, and the separator with its NUL from 12. For "zzz" the length is 12 + 3 + 1 = 16.
    // Bytes 2 and 3, where a leaf has its item count, are not written.
    static void Branch(unsigned char* at, uint32_t below, uint32_t child, const char* separator) {
        const auto length = static_cast<uint32_t>(12 + std::strlen(separator) + 1);
        Put16(at, length);
        Put32(at + 4, below);
        Put32(at + 8, child);
        std::memcpy(at + 12, separator, std::strlen(separator) + 1);
    }
    // Lays out a leaf entry with the single item 42 and the keyword from byte 8. A length of 0
    // means the true one, 8 + 5 + 1 = 14 for "alpha", which is why the rows put a second entry at
    // 14; any other value is stored as given, to fake a damaged entry. The NUL is counted but not
    // written.
    static void Leaf(unsigned char* at, const char* keyword, uint32_t length = 0) {
        Put16(at, length != 0 ? length : static_cast<uint32_t>(8 + std::strlen(keyword) + 1));
        Put16(at + 2, 1);
        Put32(at + 4, 42);
        std::memcpy(at + 8, keyword, std::strlen(keyword));
    }
    // Builds a file of three pages. The header holds the keyword count at 12 and the root's offset
    // at 16, and the root follows at 20. The callback runs last so that it can overwrite the
    // header too, as the row with a count of 3 does.
    std::string Make(uint32_t rootChild, const std::function<void(PagedFileWriter&)>& pages1) {
        PagedFileWriter pages;
        pages.Page(2);
        unsigned char* header = pages.Page(0);
        std::memcpy(header, "INKW", 4);
        Put32(header + 12, 2);
        Put32(header + 16, 20);
        Branch(header + 20, 2, rootChild, "zzz");
        pages1(pages);
        const std::string path = Path("damaged.kwd");
        EXPECT_TRUE(pages.Write(path));
        return path;
    }
};

// Each damage fails quietly in the lenient reader, and the checked open refuses the file
// saying which fault it met (an empty why: the file is whole and taken).
TEST_F(DamagedKWDIndex, EachDamageFailsQuietly) {
    // text0 and find are what the lenient reader gives for place 0 and for the key "b"; why is a
    // part of the checked reader's message.
    struct Row {
        const char* what;
        uint32_t child;
        std::function<void(PagedFileWriter&)> pages;
        const char* text0;
        long find;
        const char* why;
    };
    // The faulty lengths are picked against the layout: 3000 runs over the 2048-byte page, 6 ends
    // before the keyword at byte 8, and 13 is one short of the NUL of "alpha". In that last case
    // 2040 x also fill the page from byte 8 to its end, so no NUL turns up further on.
    const Row rows[] = {
        {"whole", 1, [](PagedFileWriter& p) { Leaf(p.Page(1), "alpha"); Leaf(p.Page(1) + 14, "beta"); }, "alpha", 1, ""},
        {"child page 0", 0, [](PagedFileWriter& p) { Leaf(p.Page(1), "alpha"); }, "(none)", 0,
         "a child page outside the file"},
        {"child past the file", 9, [](PagedFileWriter&) {}, "(none)", 0, "a child page outside the file"},
        {"a branch that leads to itself", 1, [](PagedFileWriter& p) { Branch(p.Page(1), 2, 1, "zzz"); }, "(none)", 0,
         "a child page reached twice"},
        {"entry past its page", 1, [](PagedFileWriter& p) { Leaf(p.Page(1), "alpha", 3000); }, "(none)", 0,
         "an entry off its page"},
        {"keyword without NUL", 1,
         [](PagedFileWriter& p) { Leaf(p.Page(1), "alpha", 13); std::memset(p.Page(1) + 8, 'x', 2040); }, "(none)", 0,
         "a keyword that is not a text"},
        {"entry shorter than its items", 1, [](PagedFileWriter& p) { Leaf(p.Page(1), "alpha", 6); }, "(none)", 0,
         "a keyword that is not a text"},
        {"a keyword with a control character", 1,
         [](PagedFileWriter& p) { Leaf(p.Page(1), "al\x01pha"); Leaf(p.Page(1) + 15, "beta"); }, "al\x01pha", 1,
         "a keyword that is not a text"},
        {"a branch counting more than lies below", 1, [](PagedFileWriter& p) { Leaf(p.Page(1), "alpha"); }, "alpha", 1,
         "a branch counting 2 keywords over 1"},
        {"a header counting more than the tree", 1,
         [](PagedFileWriter& p) {
             Put32(p.Page(0) + 12, 3);
             Leaf(p.Page(1), "alpha");
             Leaf(p.Page(1) + 14, "beta");
         },
         "alpha", 1, "it counts 3 keywords but holds 2"},
    };
    for (const Row& row : rows) {
        const std::string path = Make(row.child, row.pages);
        KWDIndexQuery index;
        // The plain open succeeds for all these rows; the damage shows only when a lookup reaches
        // it.
        ASSERT_TRUE(index.Open(path.c_str(), 0)) << row.what;
        EXPECT_EQ(Text(index, 0), row.text0) << row.what;
        EXPECT_EQ(index.Find("b"), row.find) << row.what;
        uint32_t items[2];
        EXPECT_EQ(index.GetItem(items, 2, 0), std::string(row.text0) == "(none)" ? 0 : 1) << row.what;

        KWDIndexQuery checked;
        std::string why;
        EXPECT_EQ(checked.OpenChecked(path.c_str(), 0, why), *row.why == '\0') << row.what << ": " << why;
        // An empty why is found in any string, so for the whole file the check above is the one
        // that counts.
        EXPECT_NE(why.find(row.why), std::string::npos) << row.what << ": " << why;
        if (*row.why != '\0') {
            EXPECT_EQ(checked.GetCount(), 0) << row.what << ": refused files stay closed";
        }
    }
    // A file without "INKW", a root offset off page 0, a copy cut inside its last page.
    PagedFileWriter pages;
    std::memcpy(pages.Page(0), "INKX", 4);
    ASSERT_TRUE(pages.Write(Path("bad.kwd")));
    KWDIndexQuery index;
    std::string why;
    EXPECT_FALSE(index.Open(Path("bad.kwd").c_str(), 0));
    EXPECT_EQ(index.GetCount(), 0);
    EXPECT_FALSE(index.OpenChecked(Path("bad.kwd").c_str(), 0, why));
    EXPECT_EQ(why, "its first bytes are not \"INKW\"");
    std::memcpy(pages.Page(0), "INKW", 4);
    // The count of 5 makes place 0 look valid, so the missing text below comes from the bad root
    // and not from an empty index.
    Put32(pages.Page(0) + 12, 5);
    // So close to the top of 32 bits that adding 256 wraps to 0, which a bounds check done by a
    // 32-bit sum would miss.
    Put32(pages.Page(0) + 16, 0xFFFFFF00);
    ASSERT_TRUE(pages.Write(Path("offset.kwd")));
    ASSERT_TRUE(index.Open(Path("offset.kwd").c_str(), 0));
    EXPECT_EQ(Text(index, 0), "(none)");
    EXPECT_EQ(index.Find("a"), 0);
    EXPECT_FALSE(index.OpenChecked(Path("offset.kwd").c_str(), 0, why));
    EXPECT_EQ(why, "its root lies off the first page");
    const std::string whole = Make(1, [](PagedFileWriter& p) { Leaf(p.Page(1), "alpha"); Leaf(p.Page(1) + 14, "beta"); });
    // The cut falls in page 2 and leaves the root and both keywords on pages 0 and 1 intact, so
    // the length alone is the reason for refusal.
    std::filesystem::resize_file(whole, 2 * 2048 + 100);
    EXPECT_FALSE(index.OpenChecked(whole.c_str(), 0, why));
    EXPECT_EQ(why, "cut short: 4196 bytes are not whole pages of 2048");
}

}  // namespace
