// The paged file: its cache sequences counted in page reads, its refusals of short and
// missing files, a failed page read, and the writer's round trip.
#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "PagedFile.h"
#include "PagedFileWriter.h"

namespace fs = std::filesystem;

namespace {

// Builds small files whose pages hold one known byte each, and drives PagedFile and
// PagedFileWriter over them in a folder made for the test. The cache cases feed a table of page
// requests to GetPage and compare the PageReads count, the returned bytes and the ring of slots
// after each step. Other tests cover files that Open must refuse, a last page cut short,
// reopening, and a write that is read back. Because every byte of a page is derived from its
// number, a page served from the wrong place shows up in its first or last byte.
constexpr int kPage = PagedFile::kPageSize;

// The byte every position of page n holds in the test files.
unsigned char Mark(uint32_t n) { return static_cast<unsigned char>(n * 7 + 1); }

// The process id in the folder name keeps two runs at the same time from writing over each other's
// files, and TearDown removes the whole folder with whatever a test left in it.
class PagedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(QUORVANE_TEST_BINARY_DIR) / ("pagedfile-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A file of `pages` whole pages (page n all Mark(n)) followed by `extra` bytes.
    std::string MakeFile(const std::string& name, uint32_t pages, size_t extra = 0) {
        // The stream is closed when the function returns, so the bytes are written out before the
        // caller opens the returned path. A name used twice truncates the earlier file, which the
        // cache cases rely on when each writes "cache.idx" anew.
        const fs::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary);
        for (uint32_t n = 0; n < pages; ++n) out << std::string(kPage, static_cast<char>(Mark(n)));
        // The trailing bytes carry the mark of the page they begin, so MakeFile(name, 3, 100) ends
        // in 100 bytes of Mark(3) = 22 that must still not count as page 3.
        out << std::string(extra, static_cast<char>(Mark(pages)));
        return path.string();
    }

    fs::path dir_;
};

// The ring of slots is whole: from the head, "next" visits every slot once and "previous"
// leads back.
void ExpectRing(const PagedFile& file) {
    const PagedFile::Slot* slots = file.Slots();
    // An ASSERT here leaves only this helper; the calling test goes on.
    ASSERT_NE(slots, nullptr);
    std::set<uint32_t> seen, buffers;
    uint32_t s = file.Head();
    for (int i = 0; i < file.SlotCount(); ++i) {
        // SlotCount distinct slots, each pointing back at the one before, and a return to the head
        // afterwards prove a single closed ring. A shorter loop would meet a slot twice.
        EXPECT_TRUE(seen.insert(s).second) << "slot " << s << " met twice";
        buffers.insert(slots[s].buffer);
        EXPECT_EQ(slots[slots[s].next].previous, s);
        s = slots[s].next;
    }
    EXPECT_EQ(s, file.Head());
    // No two slots may share a buffer, or reading one page would overwrite another that still
    // counts as cached.
    EXPECT_EQ(buffers.size(), static_cast<size_t>(file.SlotCount()));
}

// One page asked for: the page, whether it comes from the file, whether it is there at all.
struct Step {
    uint32_t page;
    // Counts attempts, not successes: a page past the end has read true and found false, since
    // PageReads is expected to rise for it too.
    bool read;
    bool found = true;
};

struct CacheCase {
    const char* name;
    int32_t slots;
    uint32_t filePages;
    std::vector<Step> steps;
};

// With four slots, pages 1 to 4 fill the cache and page 5 takes the slot of 1, so 2 to 5 then come
// without a read and 1 needs one. In the second case the extra request for 1 makes 2 the oldest,
// so 5 replaces 2 instead. After a failed page 9 the slot of 1 is left empty, and 5 fills it
// without pushing out 2, 3 or 4.
const CacheCase kCacheCases[] = {
    {"five pages through four slots replace the least recently used",
     4, 8, {{1, true}, {2, true}, {3, true}, {4, true}, {5, true},
            {2, false}, {3, false}, {4, false}, {5, false}, {1, true}}},
    {"a page used again is kept and the next one goes",
     4, 8, {{1, true}, {2, true}, {3, true}, {4, true}, {1, false}, {5, true},
            {1, false}, {3, false}, {4, false}, {5, false}, {2, true}}},
    {"the page just read comes again without a read",
     4, 8, {{3, true}, {3, false}, {3, false}}},
    {"page 0 never touches the file",
     4, 8, {{0, false}, {0, false}, {1, true}, {0, false}, {2, true}, {0, false}}},
    {"one slot holds one page",
     1, 8, {{1, true}, {1, false}, {2, true}, {1, true}, {1, false}}},
    {"a page past the end empties the least recently used slot only",
     4, 8, {{1, true}, {2, true}, {3, true}, {4, true}, {9, true, false},
            {2, false}, {3, false}, {4, false}, {5, true}, {2, false}, {3, false}, {4, false},
            {5, false}, {1, true}}},
    {"a page past the end in a cache not yet full leaves every page",
     4, 8, {{1, true}, {2, true}, {100000, true, false}, {1, false}, {2, false}, {3, true},
            {4, true}, {1, false}, {2, false}}},
    {"the largest page number fails quietly",
     2, 3, {{1, true}, {0xFFFFFFFFu, true, false}, {1, false}, {2, true}, {1, false}}},
};

TEST_F(PagedFileTest, CacheSequencesCountPageReads) {
    for (const CacheCase& c : kCacheCases) {
        SCOPED_TRACE(c.name);
        PagedFile file(c.slots);
        ASSERT_TRUE(file.Open(MakeFile("cache.idx", c.filePages).c_str()));
        // Open itself reads page 0, so the steps measure differences from this count rather than
        // totals.
        EXPECT_EQ(file.PageReads(), 1);  // page 0
        const unsigned char* page0 = file.GetPage(0);
        const unsigned char* last = nullptr;
        uint32_t lastPage = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            SCOPED_TRACE("step " + std::to_string(i) + ", page " + std::to_string(step.page));
            const long before = file.PageReads();
            const unsigned char* page = file.GetPage(step.page);
            EXPECT_EQ(file.PageReads() - before, step.read ? 1 : 0);
            if (!step.found) {
                EXPECT_EQ(page, nullptr);
            } else {
                ASSERT_NE(page, nullptr);
                EXPECT_EQ(page[0], Mark(step.page));
                EXPECT_EQ(page[kPage - 1], Mark(step.page));
                // A page asked for twice in a row must come back at the same address. A failed
                // step leaves last and lastPage alone, so in the 0xFFFFFFFF case page 1 is
                // compared across the failure in between.
                if (step.page == lastPage && last != nullptr) {
                    EXPECT_EQ(page, last);
                }
                if (step.page == 0) {
                    EXPECT_EQ(page, page0);
                }
                last = page;
                lastPage = step.page;
            }
            // A failed page must neither close the file nor break the ring, so both are checked
            // after each step, found or not.
            EXPECT_TRUE(file.IsOpen());
            ExpectRing(file);
        }
    }
}

TEST_F(PagedFileTest, FileOfOnePageOpensWithNoOtherPage) {
    PagedFile file(4);
    ASSERT_TRUE(file.Open(MakeFile("one.idx", 1).c_str()));
    ASSERT_NE(file.GetPage(0), nullptr);
    EXPECT_EQ(file.GetPage(0)[kPage - 1], Mark(0));
    EXPECT_EQ(file.GetPage(1), nullptr);
    EXPECT_EQ(file.GetPage(2), nullptr);
    // The slot used for the attempt is empty, at the back of the list.
    const PagedFile::Slot* slots = file.Slots();
    // The ring is closed, so the slot before the head is the least recently used one.
    const uint32_t tail = slots[file.Head()].previous;
    EXPECT_EQ(slots[tail].page, 0u);
    // Page number 0 in a slot stands for an empty slot; page 0 itself was fetched above and has
    // not taken one.
    for (int i = 0; i < file.SlotCount(); ++i) EXPECT_EQ(slots[i].page, 0u);
    ExpectRing(file);
    EXPECT_TRUE(file.IsOpen());
}

TEST_F(PagedFileTest, LastPageNotWholeIsNotRead) {
    PagedFile file(4);
    ASSERT_TRUE(file.Open(MakeFile("short-tail.idx", 3, 100).c_str()));
    ASSERT_NE(file.GetPage(2), nullptr);
    EXPECT_EQ(file.GetPage(3), nullptr);
    const PagedFile::Slot* slots = file.Slots();
    EXPECT_EQ(slots[slots[file.Head()].previous].page, 0u);
    // The failed slot goes to the back and the head stays with page 2, which is then served again
    // without a read.
    EXPECT_EQ(slots[file.Head()].page, 2u);
    const long reads = file.PageReads();
    ASSERT_NE(file.GetPage(2), nullptr);
    EXPECT_EQ(file.PageReads(), reads);
}

TEST_F(PagedFileTest, OpenRefusesWhatHasNoWholeFirstPage) {
    struct Case {
        const char* name;
        std::string path;
        int32_t slots;
    };
    // The last two cases use files of three good pages, so the slot count alone can cause the
    // refusal.
    const Case cases[] = {
        {"missing file", (dir_ / "absent.idx").string(), 4},
        {"empty file", MakeFile("empty.idx", 0), 4},
        {"one byte short of a page", MakeFile("short.idx", 0, kPage - 1), 4},
        {"a folder", dir_.string(), 4},
        {"no slot to cache pages in", MakeFile("fine.idx", 3), 0},
        {"a negative slot count", MakeFile("fine2.idx", 3), -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PagedFile file(c.slots);
        EXPECT_FALSE(file.Open(c.path.c_str()));
        EXPECT_FALSE(file.IsOpen());
        EXPECT_EQ(file.Slots(), nullptr);
        EXPECT_EQ(file.GetPage(0), nullptr);
        EXPECT_EQ(file.GetPage(1), nullptr);
    }
    PagedFile file(4);
    EXPECT_FALSE(file.Open(nullptr));
}

TEST_F(PagedFileTest, ClosedFileGivesNothingAndReopenReplacesTheFile) {
    PagedFile file(4);
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetPage(0), nullptr);
    EXPECT_EQ(file.GetPage(1), nullptr);
    file.Close();  // harmless when closed

    ASSERT_TRUE(file.Open(MakeFile("first.idx", 4).c_str()));
    ASSERT_NE(file.GetPage(3), nullptr);
    // A second file of other marks: page 0 and the cached page come from it.
    const std::string second = (dir_ / "second.idx").string();
    {
        std::ofstream out(second, std::ios::binary);
        // The marks 0xE0 to 0xE3 differ from the first file's 1, 8, 15 and 22, so a page left over
        // from the first file cannot pass.
        for (int n = 0; n < 4; ++n) out << std::string(kPage, static_cast<char>(0xE0 + n));
    }
    ASSERT_TRUE(file.Open(second.c_str()));
    // Opening over an open file starts the count again. It reaches 2 below: page 0 from Open and
    // one read of page 3, although page 3 is asked for twice.
    EXPECT_EQ(file.PageReads(), 1);
    EXPECT_EQ(file.GetPage(0)[0], 0xE0);
    ASSERT_NE(file.GetPage(3), nullptr);
    EXPECT_EQ(file.GetPage(3)[0], 0xE3);
    EXPECT_EQ(file.PageReads(), 2);

    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(file.GetPage(0), nullptr);
    EXPECT_EQ(file.GetPage(3), nullptr);
    file.Close();
}

TEST_F(PagedFileTest, WriterRoundTripAndSafeReplacement) {
    PagedFileWriter writer;
    EXPECT_EQ(writer.PageCount(), 0u);
    std::string error;
    // A writer without pages refuses before any file appears under the target name.
    EXPECT_FALSE(writer.Write((dir_ / "nothing.idx").string(), &error));
    EXPECT_NE(error.find("no page"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "nothing.idx"));

    // Pages asked for out of order; the gap (page 2) stays zero.
    std::memcpy(writer.Page(3), "third", 6);
    std::memcpy(writer.Page(0), "HEAD", 4);
    // Page(1) is called once per byte, so it must give the same page each time and not a fresh
    // one. The factor 31 is odd, so the byte values run through all 256 before repeating.
    for (int i = 0; i < kPage; ++i) writer.Page(1)[i] = static_cast<unsigned char>(i * 31);
    EXPECT_EQ(writer.PageCount(), 4u);

    // The older file is longer, nine pages against four, so the size check below would catch an
    // overwrite that left its tail.
    const std::string path = MakeFile("index.idx", 9);  // an older file to replace
    ASSERT_TRUE(writer.Write(path, &error)) << error;
    EXPECT_EQ(fs::file_size(path), 4u * kPage);
    EXPECT_FALSE(fs::exists(path + ".tmp"));

    // Two slots for pages 1 to 3 make the cache replace a page during the comparison.
    PagedFile file(2);
    ASSERT_TRUE(file.Open(path.c_str()));
    for (uint32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        const unsigned char* page = file.GetPage(n);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(std::memcmp(page, writer.Page(n), kPage), 0);
    }
    EXPECT_EQ(file.GetPage(4), nullptr);
    EXPECT_EQ(std::memcmp(file.GetPage(0), "HEAD", 4), 0);

    // A folder that does not exist: refused with a reason; nothing is left behind.
    const fs::path nowhere = dir_ / "missing" / "index.idx";
    // Cleared so that a text found afterwards must come from this call.
    error.clear();
    EXPECT_FALSE(writer.Write(nowhere.string(), &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
