// The ".pic" picture files: written and read back, damaged files refused, and the picture
// class drawing one into a device context.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CMQTBitmap.h"
#include "PicFile.h"
#include "win/win32.h"

namespace {

// Colours depend on the position, so shifted or swapped rows and columns show up: pixel (2, 1) is
// 0x000E0503. The top byte stays 0, since encoding and decoding clear it and a round trip could
// not return anything else.
Clipvane::PicImage Gradient(std::uint32_t w, std::uint32_t h) {
    Clipvane::PicImage image;
    image.width = w;
    image.height = h;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            image.pixels.push_back(((x * 7) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x + y) & 0xFF));
    return image;
}

std::string TempPath(const char* name) { return std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name; }

// Overwrites four bytes in place, lowest first, to forge a header field: width at 8, height at 12,
// PNG length at 16. The vector must already reach at + 4.
void PutU32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

TEST(PicFile, RoundTripKeepsEveryPixel) {
    // Unequal sides, so that exchanging width and height would fail.
    const Clipvane::PicImage image = Gradient(37, 23);
    const std::string path = TempPath("roundtrip.pic");
    ASSERT_TRUE(Clipvane::WritePicFile(path, image));
    Clipvane::PicImage back;
    ASSERT_TRUE(Clipvane::ReadPicFile(path, back));
    EXPECT_EQ(back.width, 37u);
    EXPECT_EQ(back.height, 23u);
    EXPECT_EQ(back.pixels, image.pixels);
    // Reads the magic straight from the disk and compares it with a literal, because a changed
    // kPicMagic would still survive the round trip through both functions.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char magic[8];
    ASSERT_EQ(std::fread(magic, 1, 8, f), 8u);
    std::fclose(f);
    EXPECT_EQ(std::string(magic, 8), "QVPIC1\r\n");
}

TEST(PicFile, DamagedFilesAreRefusedWhole) {
    std::vector<unsigned char> good;
    ASSERT_TRUE(Clipvane::EncodePic(Gradient(8, 6), good));
    struct Case {
        const char* what;
        void (*damage)(std::vector<unsigned char>&);
    };
    // The cases stop at different checks of DecodePic. Width 9 is in range and fails only against
    // the PNG's own 8. The cut inside the PNG rewrites the length to match, so the header agrees
    // and the decoder must notice. Byte 21 is the second byte of the PNG signature. The last case
    // starts behind the IHDR chunk, which ends at byte 53, and spares the final 12 bytes.
    const Case cases[] = {
        {"magic", [](std::vector<unsigned char>& b) { b[5] = '2'; }},
        {"width differs from the PNG", [](std::vector<unsigned char>& b) { PutU32(b, 8, 9); }},
        {"height differs from the PNG", [](std::vector<unsigned char>& b) { PutU32(b, 12, 5); }},
        {"zero width", [](std::vector<unsigned char>& b) { PutU32(b, 8, 0); }},
        {"huge size", [](std::vector<unsigned char>& b) { PutU32(b, 8, 100000); PutU32(b, 12, 100000); }},
        {"length longer than the file", [](std::vector<unsigned char>& b) { PutU32(b, 16, static_cast<std::uint32_t>(b.size())); }},
        {"length shorter than the file", [](std::vector<unsigned char>& b) { b.push_back(0); }},
        {"cut inside the PNG", [](std::vector<unsigned char>& b) { b.resize(b.size() - 10); PutU32(b, 16, static_cast<std::uint32_t>(b.size() - 20)); }},
        {"cut inside the header", [](std::vector<unsigned char>& b) { b.resize(12); }},
        {"not a PNG", [](std::vector<unsigned char>& b) { b[21] = 'X'; }},
        {"PNG data damaged", [](std::vector<unsigned char>& b) { for (std::size_t i = 60; i < b.size() - 12; ++i) b[i] ^= 0x5A; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so damage does not add up.
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        Clipvane::PicImage out;
        EXPECT_FALSE(Clipvane::DecodePic(bytes.data(), bytes.size(), out)) << c.what;
        EXPECT_TRUE(out.pixels.empty()) << c.what;
    }
    Clipvane::PicImage out;
    // The undamaged bytes still decode, which shows that the refusals above come from the damage.
    EXPECT_TRUE(Clipvane::DecodePic(good.data(), good.size(), out));
    EXPECT_FALSE(Clipvane::ReadPicFile(TempPath("no-such-file.pic"), out));
}

TEST(PicFile, EncoderRefusesImpossibleImages) {
    std::vector<unsigned char> bytes;
    Clipvane::PicImage empty;
    EXPECT_FALSE(Clipvane::EncodePic(empty, bytes));
    Clipvane::PicImage wrong = Gradient(4, 4);
    // Leaves 15 pixels for a 4 x 4 image.
    wrong.pixels.pop_back();
    EXPECT_FALSE(Clipvane::EncodePic(wrong, bytes));
    // This image is valid; the failure comes from opening the temporary file in a folder that does
    // not exist.
    EXPECT_FALSE(Clipvane::WritePicFile(TempPath("no-such-folder/x.pic"), Gradient(2, 2)));
}

TEST(CMQTBitmap, LoadsAndDrawsAtItsPlace) {
    const std::string path = TempPath("draw.pic");
    Clipvane::PicImage image = Gradient(5, 4);
    // Index 7 is the point (2, 1). Its red, green and blue all differ, so exchanged channels would
    // be noticed.
    image.pixels[1 * 5 + 2] = 0x00FF8000;
    ASSERT_TRUE(Clipvane::WritePicFile(path, image));
    CMQTBitmap picture;
    picture.SetName(path.c_str());
    ASSERT_TRUE(picture.Load());
    EXPECT_EQ(picture.Width(), 5);
    EXPECT_EQ(picture.Height(), 4);
    EXPECT_EQ(picture.Pixel(2, 1), 0x00FF8000ul);

    HDC screen = ::GetDC(nullptr);
    HDC memory = ::CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds only a 1 x 1 monochrome
    // bitmap.
    HBITMAP target = ::CreateCompatibleBitmap(screen, 20, 20);
    HGDIOBJ old = ::SelectObject(memory, target);
    RECT all{0, 0, 20, 20};
    HBRUSH black = ::CreateSolidBrush(RGB(0, 0, 0));
    ::FillRect(memory, &all, black);
    CDC dc;
    dc.Attach(memory);
    picture.Draw(&dc, 10, 10, picture.Width(), picture.Height(), 0, 0);
    // Drawn at (10, 10), the marked point (2, 1) lands on (12, 11). GetPixel returns a COLORREF
    // with red in the lowest byte, hence RGB() here and 0x00FF8000 for Pixel above. The point (9,
    // 9), just outside the corner, must keep the black fill.
    EXPECT_EQ(::GetPixel(memory, 12, 11), RGB(255, 128, 0));
    EXPECT_EQ(::GetPixel(memory, 9, 9), RGB(0, 0, 0));
    // Detached before the raw handle is deleted, so that dc no longer refers to it.
    dc.Detach();
    ::SelectObject(memory, old);
    ::DeleteObject(black);
    ::DeleteObject(target);
    ::DeleteDC(memory);
    ::ReleaseDC(nullptr, screen);

    picture.Unload();
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.Width(), 0);
    // Mode "r+b" keeps the rest of the file: the six letters replace just "QVPIC1", so the magic
    // alone is wrong. Load runs without a new SetName, as Unload keeps the name.
    std::FILE* f = std::fopen(path.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fputs("BROKEN", f);
    std::fclose(f);
    EXPECT_FALSE(picture.Load());
    EXPECT_FALSE(picture.IsLoaded());
}

}  // namespace
