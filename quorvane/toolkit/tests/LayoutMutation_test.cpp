// Panels built from damaged layout files: every truncation of a layout and a fixed set of
// random mutations of all test layouts (counts, lengths, codes and bytes changed, pieces
// cut out or repeated). The panel must be built or refused without crashing, without
// reading past the damage and without taking more controls than the file holds records.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

#include "LayoutBytes.h"
#include "ToolkitTest.h"

using namespace toolkit_test;

namespace {

const std::string kLayouts = QUORVANE_TEST_BINARY_DIR "/testinstall/media/layouts/";
// The mutated files, apart from the compiled layouts (the fuzz run reads those as seeds).
const std::string kWritten = QUORVANE_TEST_BINARY_DIR "/testinstall/media/written/";
const char* const kFixtures[] = {"floating.ldf", "order.ldf", "frames.ldf", "fonts.ldf", "colours.ldf",
                                 "nested.ldf",   "modal.ldf", "folders.ldf"};

std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PutU32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4 && at + i < b.size(); ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// One random change of the bytes.
void Mutate(std::vector<unsigned char>& b, std::mt19937& rng) {
    static const std::uint32_t kWords[] = {0, 1, 9, 10, 11, 14, 2047, 2048, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    static const char* const kCodes[] = {"tpnl", "br3d", "tfld", "pbtn", "sttx", "zzzz"};
    if (b.empty())
        return;
    std::uniform_int_distribution<std::size_t> pos(0, b.size() - 1);
    switch (rng() % 5) {
    case 0:
        b[pos(rng)] = static_cast<unsigned char>(rng());
        break;
    case 1:
        PutU32(b, pos(rng) & ~std::size_t{3}, kWords[rng() % std::size(kWords)]);
        break;
    case 2: {
        const std::size_t at = pos(rng);
        const char* code = kCodes[rng() % std::size(kCodes)];
        for (int i = 0; i < 4 && at + i < b.size(); ++i)
            b[at + i] = static_cast<unsigned char>(code[i]);
        break;
    }
    case 3: {
        const std::size_t at = pos(rng);
        const std::size_t n = std::min<std::size_t>(rng() % 64 + 1, b.size() - at);
        b.erase(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        break;
    }
    default: {
        const std::size_t at = pos(rng);
        const std::size_t n = std::min<std::size_t>(rng() % 64 + 1, b.size() - at);
        std::vector<unsigned char> piece(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at + n));
        b.insert(b.begin() + static_cast<long>(pos(rng)), piece.begin(), piece.end());
        break;
    }
    }
}

class LayoutMutationTest : public ToolkitTest {
protected:
    // Builds a panel from the bytes and checks what can be checked of any outcome.
    void BuildFrom(const std::vector<unsigned char>& bytes, const std::string& what) {
        LayoutBytes file;
        file.bytes = bytes;
        // A file of each test's own: ctest may run the tests of this file at the same time.
        const std::string name = std::string("mutated-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
        mkdir(kWritten.c_str(), 0755);
        ASSERT_TRUE(file.Save(kWritten + name + ".ldf"));
        qvwin::ClearMessageBoxLog();
        {
            RecordingPanel panel(host, ("media:written:" + name + ".ldf").c_str());
            // Every control came from a record of at least 4 bytes after the header.
            EXPECT_LE(panel.GetControls().size() * 4, bytes.size()) << what;
            if (panel.GetSafeHwnd() == nullptr) {
                EXPECT_TRUE(panel.GetControls().empty()) << what;
            }
            panel.ParentControlsToFrames();
            panel.RaiseControls();
            qvwin::PumpMessages();
        }
        EXPECT_EQ(QVGUI::BasePanel::ms_pendingFields, nullptr) << what;
    }
};

}  // namespace

TEST_F(LayoutMutationTest, EveryTruncationOfALayout) {
    const auto whole = ReadAll(kLayouts + "floating.ldf");
    ASSERT_GT(whole.size(), 100u);
    for (std::size_t n = 0; n < whole.size(); ++n)
        BuildFrom(std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(n)),
                  "first " + std::to_string(n) + " bytes");
    std::remove((kWritten + "mutated-EveryTruncationOfALayout.ldf").c_str());
}

TEST_F(LayoutMutationTest, RandomMutationsOfEveryLayout) {
    std::mt19937 rng(20261212);
    for (const char* name : kFixtures) {
        const auto original = ReadAll(kLayouts + name);
        ASSERT_FALSE(original.empty()) << name;
        for (int i = 0; i < 150; ++i) {
            auto bytes = original;
            const int changes = 1 + static_cast<int>(rng() % 4);
            for (int c = 0; c < changes; ++c)
                Mutate(bytes, rng);
            BuildFrom(bytes, std::string(name) + " mutation " + std::to_string(i));
        }
    }
    std::remove((kWritten + "mutated-RandomMutationsOfEveryLayout.ldf").c_str());
}
