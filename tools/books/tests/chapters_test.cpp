// Every chapter of every book in the installation tree, laid out and drawn by the
// encyclopaedia's HTML view: the text that reaches the text layer holds every character of
// the page's text (none turned into '?' or lost), each drawn run has a face for all its
// characters, and the numbers of the books show their exponents and primes. The chapter
// "Astronomical unit" is left drawn in chapter_astronomical_unit.png (and at the largest
// text size in chapter_astronomical_unit_large.png) beside the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "BrowserBook.h"
#include "MHtmlView.h"
#include "QuorvanePath.h"
#include "win/display.h"
#include "win/win32.h"

namespace fs = std::filesystem;

namespace {

struct Book {
    const char* name;
    const char* whole;  // the whole-book file
    const char* index;  // its chapter index
};
const Book kBooks[] = {{"dict", "media/Dictionary/dict.htm", "media/Browser/dict.dat"},
                       {"photo", "media/Photo/photo.htm", "media/Browser/photo.dat"},
                       {"recbrk", "media/RecBreak/recbrk.htm", "media/Browser/recbrk.dat"},
                       {"help", "media/Help/help.htm", "media/Browser/help.dat"},
                       {"about", "media/About/about.htm", "media/Browser/about.dat"}};

constexpr int kPageWidth = 600;

// The characters of UTF-8 text other than blanks and line ends, each as its UTF-8 bytes,
// sorted: two texts with the same characters, in whatever order drawn, give the same.
std::vector<std::string> Characters(const std::string& text) {
    std::vector<std::string> out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        const bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
        if (continuation && !out.empty())
            out.back() += c;
        else
            out.emplace_back(1, c);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The characters of a that b lacks, as text.
std::string Lacking(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::string> lacking;
    std::set_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(lacking));
    std::string out;
    for (const std::string& c : lacking) out += c;
    return out;
}

// A chapter as the view drew it.
struct Drawn {
    std::string title;
    std::string pageText;           // the page's text as read
    std::vector<std::string> runs;  // the pieces handed to the text layer
    std::vector<std::string> faceless;  // runs with characters no face can draw
};

class Chapters : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        pages = fs::path(QUORVANE_TEST_BINARY_DIR) / ("chapters-" + std::to_string(getpid()));
        fs::create_directories(pages);
        BrowserBook::ForgetPages();
        view.SetTextRunObserver([this](HDC dc, const char* utf8) {
            drawn.runs.push_back(utf8);
            if (::CountMissingGlyphsUtf8(dc, utf8, -1) != 0) drawn.faceless.push_back(utf8);
        });
    }
    void TearDown() override { fs::remove_all(pages); }

    // Cuts the chapter out of its book, shows it in the view and draws the whole page into
    // dc (the page's own height; what lies past the surface is drawn all the same).
    bool Draw(const Book& book, std::uint32_t number, const BrowserBook::Chapter& chapter, HDC dc) {
        const std::string page = (pages / (std::string(book.name) + "-" + std::to_string(number) + ".htm")).string();
        std::string error;
        const BrowserBook::PageResult result =
            BrowserBook::WritePage((fs::path(QUORVANE_TREE_DIR) / book.whole).c_str(), chapter, page, error);
        EXPECT_TRUE(result == BrowserBook::PageResult::Written || result == BrowserBook::PageResult::Reused)
            << book.name << " " << number << ": " << error;
        drawn = Drawn{};
        if (!view.ShowPage(page)) return false;
        drawn.title = view.GetTitle();
        drawn.pageText = view.GetText();
        view.DrawPage(dc, kPageWidth, std::max(1, view.GetDocumentHeight()));
        return true;
    }

    fs::path pages;
    MHtmlView view;
    Drawn drawn;
};

TEST_F(Chapters, EveryCharacterOfEveryChapterIsDrawnAsThePageHoldsIt) {
    HDC dc = qvwin::CreateImageDC(kPageWidth, 400);
    ASSERT_NE(dc, nullptr);
    for (const Book& book : kBooks) {
        BrowserBook::ChapterMap index;
        std::string error;
        ASSERT_TRUE(BrowserBook::ReadChapterIndex((fs::path(QUORVANE_TREE_DIR) / book.index).c_str(), index, error))
            << error;
        EXPECT_FALSE(index.empty()) << book.index;
        for (const auto& [number, chapter] : index) {
            ASSERT_TRUE(Draw(book, number, chapter, dc)) << book.name << " " << number;
            const std::string where = std::string(book.name) + " " + std::to_string(number) + " \"" + drawn.title + "\"";
            std::string all;
            for (const std::string& run : drawn.runs) all += run;
            const std::vector<std::string> want = Characters(drawn.pageText), got = Characters(all);
            EXPECT_FALSE(want.empty()) << where << " has text";
            EXPECT_EQ(std::count(got.begin(), got.end(), "?"), std::count(want.begin(), want.end(), "?"))
                << where << ": a '?' drawn where the page holds another character";
            EXPECT_TRUE(got == want) << where << ": the page's characters not drawn: \"" << Lacking(want, got)
                                     << "\"; drawn but not in the page: \"" << Lacking(got, want) << "\"";
            for (const std::string& run : drawn.faceless) ADD_FAILURE() << where << ": no face draws all of \"" << run << "\"";
        }
    }
    ::DeleteDC(dc);
}

TEST_F(Chapters, NumbersShowTheirExponentsAndPrimes) {
    struct Row {
        const char* title;
        const char* word;  // a word of the chapter, drawn as one run
    };
    const Row rows[] = {{"Astronomical unit", "10\u207B\u2079"},
                        {"Jupiter", "10\u2078"},
                        {"Jupiter", "km\u00B3/s\u00B2"},
                        {"Ecliptic", "26\u2032"}};
    BrowserBook::ChapterMap index;
    std::string error;
    ASSERT_TRUE(BrowserBook::ReadChapterIndex((fs::path(QUORVANE_TREE_DIR) / kBooks[0].index).c_str(), index, error));
    HDC dc = qvwin::CreateImageDC(kPageWidth, 400);
    for (const Row& r : rows) {
        bool found = false;
        for (const auto& [number, chapter] : index) {
            if (!Draw(kBooks[0], number, chapter, dc) || drawn.title != r.title) continue;
            found = true;
            const bool drawnWhole = std::any_of(drawn.runs.begin(), drawn.runs.end(), [&](const std::string& run) {
                return run.find(r.word) != std::string::npos;
            });
            EXPECT_TRUE(drawnWhole) << r.title << ": \"" << r.word << "\" is drawn as it is written";
            break;
        }
        EXPECT_TRUE(found) << "the Dictionary has the chapter \"" << r.title << "\"";
    }
    ::DeleteDC(dc);
}

// The chapter as a person sees it, left as a picture: the page at its normal and its
// largest text size.
TEST_F(Chapters, AstronomicalUnitIsLeftAsAPicture) {
    BrowserBook::ChapterMap index;
    std::string error;
    ASSERT_TRUE(BrowserBook::ReadChapterIndex((fs::path(QUORVANE_TREE_DIR) / kBooks[0].index).c_str(), index, error));
    HDC probe = qvwin::CreateImageDC(kPageWidth, 400);
    bool found = false;
    for (const auto& [number, chapter] : index)
        if (!found && Draw(kBooks[0], number, chapter, probe)) found = drawn.title == "Astronomical unit";
    ::DeleteDC(probe);
    ASSERT_TRUE(found);
    struct Size {
        int level;
        const char* file;
    };
    for (const Size& size : {Size{1, "chapter_astronomical_unit.png"}, Size{4, "chapter_astronomical_unit_large.png"}}) {
        view.SetFontSize(size.level);  // the page on show, laid out again
        ASSERT_EQ(view.GetTitle(), "Astronomical unit");
        const int height = std::max(1, view.GetDocumentHeight());
        HDC dc = qvwin::CreateImageDC(kPageWidth, height);
        view.DrawPage(dc, kPageWidth, height);
        const std::string png = std::string(QUORVANE_TEST_BINARY_DIR) + "/" + size.file;
        EXPECT_TRUE(qvwin::SaveDCPng(dc, png)) << png;
        ::DeleteDC(dc);
    }
}

}  // namespace
