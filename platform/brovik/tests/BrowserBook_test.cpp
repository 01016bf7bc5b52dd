// The book files of the encyclopaedia window: chapter indexes, chapter pages and the
// rewriting of resource paths, over a small installation folder of the test's own.
#include "BrowserBook.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "QuorvanePath.h"

namespace fs = std::filesystem;
using namespace BrowserBook;

namespace {

// Checks the chapter index reader, the chapter range test, the page writer and the path rewriting
// on small books made of bytes the tests put together themselves. Before each test SetUp builds a
// new installation folder, makes it the one QuorvanePath uses and forgets the pages written so
// far, and TearDown removes it again. Index files are built from 32-bit numbers stored low byte
// first, so 12 becomes 0C 00 00 00. Most tests write a book, call one BrowserBook function and
// compare its result, its error text and the files left on disk.
void PutLe32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Each record is 12 bytes: the chapter's number, its offset and its length, in that order. {12,
// 100, 50} is read back as chapter 12 with offset 100 and length 50.
std::string Records(std::initializer_list<std::array<std::uint32_t, 3>> records) {
    std::string s;
    for (const auto& r : records)
        for (std::uint32_t v : r) PutLe32(s, v);
    return s;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and the
// code under test can open it at once.
void Write(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened gives an empty string, not an error.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class BrowserBookTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root = fs::path(QUORVANE_TEST_BINARY_DIR) / ("browserbook-" + std::to_string(getpid()));
        // A run that was stopped early may have left a folder under the same process id.
        fs::remove_all(root);
        Write(root / "install/media/Dictionary/pics/sun.png", "png");
        Write(root / "install/media/Dictionary/book.css", "css");
        QuorvanePath::SetInstallDir((root / "install").c_str());
        // WritePage reuses a page it has already written in this run, and one process can run
        // several tests. Without this call a page of an earlier test could turn an expected
        // Written into Reused.
        ForgetPages();
    }
    void TearDown() override { fs::remove_all(root); }

    // RewriteHtmlPaths writes to a stdio stream, so its output is caught in a temporary file,
    // which disappears when it is closed.
    std::string Rewrite(const std::string& text) {
        std::FILE* f = std::tmpfile();
        RewriteHtmlPaths(f, text.data(), text.size());
        // Besides going back to the start, this is the repositioning that C requires between
        // writing to a stream and reading from it.
        std::rewind(f);
        std::string out;
        // c is an int so that a byte of 0xFF is not mistaken for EOF.
        for (int c; (c = std::fgetc(f)) != EOF;) out += static_cast<char>(c);
        std::fclose(f);
        return out;
    }
    // The canonical path has links resolved and must exist, otherwise this throws; use it only for
    // files that SetUp has written.
    std::string Installed(const char* rel) { return fs::canonical(root / "install" / rel).string(); }

    fs::path root;
};

TEST_F(BrowserBookTest, ChapterIndexKeepsWholeRecordsAndRefusesHugeFiles) {
    ChapterMap map;
    std::string error;
    // Two records, then a piece of a third: the piece is no record.
    Write(root / "a.dat", Records({{12, 100, 50}, {3, 0, 100}}) + std::string("\x07\x00\x00", 3));
    // The file has 27 bytes: two records of 12 and 3 bytes left over.
    ASSERT_TRUE(ReadChapterIndex((root / "a.dat").c_str(), map, error));
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(12).offset, 100u);
    EXPECT_EQ(map.at(12).length, 50u);
    EXPECT_EQ(map.at(3).length, 100u);
    // 7 is the first byte of the piece, and would be its chapter number if the piece were filled
    // up with zeros.
    EXPECT_EQ(map.count(7), 0u);

    // The map still holds the two chapters read above, so finding it empty afterwards shows that a
    // failed read clears it.
    EXPECT_FALSE(ReadChapterIndex((root / "missing.dat").c_str(), map, error));
    EXPECT_NE(error.find("missing.dat"), std::string::npos) << error;
    EXPECT_TRUE(map.empty());

    // Larger than any book's index: refused before a byte is read.
    Write(root / "huge.dat", std::string(kMaxIndexBytes + kRecordSize, '\x01'));
    EXPECT_FALSE(ReadChapterIndex((root / "huge.dat").c_str(), map, error));
    EXPECT_NE(error.find("too large"), std::string::npos) << error;
    EXPECT_TRUE(map.empty());
}

TEST_F(BrowserBookTest, ChapterMustLieInsideTheBook) {
    struct Case {
        Chapter chapter;
        // Wider than 32 bits, so that the last two cases can have a book of 2^40 bytes, where only
        // the limit on the chapter's length decides. In the wrapping case 0xFFFFFFF0 + 0x20 would
        // come out as 0x10, which is less than 100.
        long long bookSize;
        bool fits;
    } cases[] = {
        {{0, 100}, 100, true},
        {{50, 50}, 100, true},
        {{50, 51}, 100, false},                      // runs past the end
        {{101, 0}, 100, false},                      // begins past the end
        {{0xFFFFFFF0u, 0x20}, 100, false},           // offset + length wraps in 32 bits
        {{0, kMaxChapterLength + 1}, 1LL << 40, false},  // longer than any chapter
        {{0, kMaxChapterLength}, 1LL << 40, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChapterFits(c.chapter, c.bookSize), c.fits) << c.chapter.offset << "+" << c.chapter.length;
}

TEST_F(BrowserBookTest, PageIsWrittenOnceAndReusedWithinTheRun) {
    const std::string book = "<p>one</p><IMG SRC=\"/media/Dictionary/pics/sun.png\"><p>two</p>";
    Write(root / "book.htm", book);
    const std::string page = (root / "tmp/dict12.htm").string();
    fs::create_directories(root / "tmp");
    // A page left by another run is not this run's: it is written anew.
    Write(page, "stale page of an older book");
    std::string error;
    // The first paragraph takes 10 bytes, so the chapter begins exactly at the IMG tag and runs to
    // the end of the book.
    const Chapter chapter{10, static_cast<std::uint32_t>(book.size() - 10)};
    ASSERT_EQ(WritePage((root / "book.htm").c_str(), chapter, page, error), PageResult::Written) << error;
    const std::string written = Read(page);
    EXPECT_EQ(written, "<IMG SRC=\"" + Installed("media/Dictionary/pics/sun.png") + "\"><p>two</p>");
    // No file with the .part suffix may remain beside a finished page.
    EXPECT_FALSE(fs::exists(page + ".part"));

    // The second time the page is used as it stands, even when the book has changed.
    Write(root / "book.htm", std::string(book.size(), 'x'));
    // The changed book is as long as the old one, so the chapter still fits; a page written anew
    // would be nothing but x's.
    EXPECT_EQ(WritePage((root / "book.htm").c_str(), chapter, page, error), PageResult::Reused);
    EXPECT_EQ(Read(page), written);
}

TEST_F(BrowserBookTest, DamagedBooksGiveErrorsAndNoPage) {
    Write(root / "book.htm", "0123456789");
    const std::string page = (root / "tmp/dict1.htm").string();
    // With the page's folder in place, the failures that follow come from the chapter's range or
    // the book, not from the page.
    fs::create_directories(root / "tmp");
    std::string error;
    // The book has 10 bytes, and a chapter of 10 from offset 5 would end at 15.
    EXPECT_EQ(WritePage((root / "book.htm").c_str(), {5, 10}, page, error), PageResult::OutOfRange);
    EXPECT_EQ(WritePage((root / "book.htm").c_str(), {0, 0xFFFFFFFFu}, page, error), PageResult::OutOfRange);
    EXPECT_EQ(WritePage((root / "nobook.htm").c_str(), {0, 1}, page, error), PageResult::BookError);
    EXPECT_NE(error.find("nobook.htm"), std::string::npos) << error;
    // Book and chapter are both good here, so only the page's folder, which does not exist, can
    // make this fail. The error then names the page, not the book.
    EXPECT_EQ(WritePage((root / "book.htm").c_str(), {0, 1}, (root / "no/such/folder/p.htm").string(), error),
              PageResult::PageError);
    EXPECT_NE(error.find("p.htm"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(page));
}

TEST_F(BrowserBookTest, RewritesResourcePathsOfTheTags) {
    const std::string sun = Installed("media/Dictionary/pics/sun.png");
    const std::string css = Installed("media/Dictionary/book.css");
    const std::string longValue(300, 'a');
    // The table fixes these rules: tag names match in upper case only, while the path is found in
    // any case and with either slash. An anchor is rewritten only when its value starts with a
    // slash, which leaves "dict:" links alone; BODY and LINK values need none. A path that is not
    // found becomes an empty value and the rest of the tag stays. A value that is unclosed or
    // longer than 255 characters is copied unchanged.
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    } cases[] = {
        {"upper-case image with a slash", "<IMG SRC=\"/media/Dictionary/pics/sun.png\" ALT=\"x\">",
         "<IMG SRC=\"" + sun + "\" ALT=\"x\">"},
        {"backslash and other case of the path", "<IMG SRC=\"\\MEDIA/dictionary/PICS/sun.png\">",
         "<IMG SRC=\"" + sun + "\">"},
        {"lower-case image is copied", "<img src=\"/media/Dictionary/pics/sun.png\">",
         "<img src=\"/media/Dictionary/pics/sun.png\">"},
        {"anchor with a slash", "<A HREF=\"/media/Dictionary/book.css\">x</A>", "<A HREF=\"" + css + "\">x</A>"},
        {"anchor without a slash is copied", "<A HREF=\"dict:12\">Sun</A>", "<A HREF=\"dict:12\">Sun</A>"},
        {"body background", "<BODY BACKGROUND=\"media/Dictionary/pics/sun.png\" TEXT=\"#000000\">",
         "<BODY BACKGROUND=\"" + sun + "\" TEXT=\"#000000\">"},
        {"body without background", "<BODY TEXT=\"#000000\">", "<BODY TEXT=\"#000000\">"},
        {"table cell", "<TD BACKGROUND=\"/media/Dictionary/pics/sun.png\">", "<TD BACKGROUND=\"" + sun + "\">"},
        {"style sheet", "<LINK REL=\"stylesheet\" HREF=\"media/Dictionary/book.css\">",
         "<LINK REL=\"stylesheet\" HREF=\"" + css + "\">"},
        {"embedded object", "<EMBED SRC=\"/media/Dictionary/pics/sun.png\">", "<EMBED SRC=\"" + sun + "\">"},
        {"path that does not resolve", "<IMG SRC=\"/media/none.png\" WIDTH=4>", "<IMG SRC=\"\" WIDTH=4>"},
        {"value without its closing quote", "<IMG SRC=\"/media/Dictionary/pics/sun.png>text</p>",
         "<IMG SRC=\"/media/Dictionary/pics/sun.png>text</p>"},
        {"value of more than 255 characters", "<IMG SRC=\"" + longValue + "\">", "<IMG SRC=\"" + longValue + "\">"},
        {"no tag at all", "plain text", "plain text"},
        {"tag at the very end", "text <IMG", "text <IMG"},
        {"text after the last tag", "<TD>cell & more", "<TD>cell & more"},
        {"several tags", "a<IMG SRC=\"/none\">b<TD BACKGROUND=\"/media/Dictionary/pics/sun.png\">c",
         "a<IMG SRC=\"\">b<TD BACKGROUND=\"" + sun + "\">c"},
    };
    for (const Case& c : cases) EXPECT_EQ(Rewrite(c.in), c.out) << c.what;
}

}  // namespace
