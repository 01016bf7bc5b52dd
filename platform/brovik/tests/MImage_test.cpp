// MImage: pictures written by the test in each format load with their size and draw their
// pixels where they are asked to; damaged and foreign files are refused.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "MImage.h"
#include "win/win32.h"

namespace {

// Writes small BMP and JPEG pictures, loads them with MImage, draws them into a white bitmap in
// memory and compares single pixels. The pictures are red on the left and blue on the right in
// every row, so the top left and bottom right pixels are enough to tell whether a picture is in
// place and its colours are in the right order. A second test gives Load files it must refuse and
// expects an empty picture afterwards. The files are kept in the test binary folder under fixed
// names.
const std::string kDir = QUORVANE_TEST_BINARY_DIR;

// A w x h picture: red left half, blue right half (as 0xRRGGBB).
std::uint32_t PixelAt(int x, int w) { return x < w / 2 ? 0xFF0000u : 0x0000FFu; }

void WriteBmp(const std::string& path, int w, int h) {
    // BMP rows are padded to a multiple of 4 bytes: 41 pixels take 123 bytes, so a row is 124
    // long.
    const int row = ((w * 3 + 3) / 4) * 4;
    // 54 is the 14-byte file header plus the 40-byte info header. The vector starts as zeros, so
    // fields not set below, such as the compression, stay 0.
    std::vector<unsigned char> f(54 + static_cast<std::size_t>(row * h));
    auto u32 = [&](int at, std::uint32_t v) { for (int i = 0; i < 4; ++i) f[at + i] = static_cast<unsigned char>(v >> (8 * i)); };
    f[0] = 'B'; f[1] = 'M';
    u32(2, static_cast<std::uint32_t>(f.size())); u32(10, 54); u32(14, 40); u32(18, static_cast<std::uint32_t>(w));
    // A positive height means the rows are stored bottom row first, which makes no difference here
    // because all rows are alike.
    u32(22, static_cast<std::uint32_t>(h)); f[26] = 1; f[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = PixelAt(x, w);
            unsigned char* q = &f[54 + static_cast<std::size_t>(y * row + x * 3)];
            // BMP stores a pixel as blue, green, red.
            q[0] = p & 0xFF; q[1] = (p >> 8) & 0xFF; q[2] = (p >> 16) & 0xFF;
        }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
}

void WriteJpeg(const std::string& path, int w, int h) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    // The error handler must be set before the compressor is created, since creating it can
    // already report an error. The standard handler ends the process on a fatal one.
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(w);
    info.image_height = static_cast<JDIMENSION>(h);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that has to be set first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
    for (int x = 0; x < w; ++x) {
        const std::uint32_t p = PixelAt(x, w);
        row[x * 3] = (p >> 16) & 0xFF; row[x * 3 + 1] = (p >> 8) & 0xFF; row[x * 3 + 2] = p & 0xFF;
    }
    // libjpeg advances next_scanline itself; the same row buffer serves for every line.
    while (info.next_scanline < info.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // This writes out the last buffered data, so it must come before the file is closed.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

// Draws the whole picture at (10, 10) of a 200 x 100 white memory DC and reads pixels back.
struct Canvas {
    HDC dc = ::CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(200, 100, 1, 32, nullptr);
    Canvas() {
        ::SelectObject(dc, bitmap);
        RECT all{0, 0, 200, 100};
        HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
        ::FillRect(dc, &all, white);
        ::DeleteObject(white);
    }
    // The DC goes first, because a bitmap cannot be deleted while it is selected into a DC.
    ~Canvas() { ::DeleteDC(dc); ::DeleteObject(bitmap); }
};

// Compares channel by channel; a tol of 0 asks for the exact colour.
bool Near(COLORREF a, COLORREF b, int tol) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tol && std::abs(GetGValue(a) - GetGValue(b)) <= tol &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tol;
}

TEST(MImage, LoadsEachFormatWithItsSizeAndDrawsItsPixels) {
    const std::string bmp = kDir + "/mimage.bmp", jpg = kDir + "/mimage.jpg";
    WriteBmp(bmp, 41, 7);
    WriteJpeg(jpg, 40, 8);
    // BMP keeps its colours exactly, JPEG is lossy and gets a tolerance of 24. The width of 41
    // also makes the reader deal with row padding.
    struct Case { std::string path; int w, h, tol; } cases[] = {{bmp, 41, 7, 0}, {jpg, 40, 8, 24}};
    for (const Case& c : cases) {
        MImage image;
        ASSERT_TRUE(image.Load(c.path.c_str())) << c.path;
        EXPECT_EQ(image.GetSize(), CSize(c.w, c.h)) << c.path;
        Canvas canvas;
        CDC dc;
        dc.Attach(canvas.dc);
        image.Draw(&dc, RECT{10, 10, 10 + c.w, 10 + c.h}, RECT{0, 0, c.w, c.h});
        EXPECT_TRUE(Near(::GetPixel(canvas.dc, 10, 10), RGB(255, 0, 0), c.tol)) << c.path;
        EXPECT_TRUE(Near(::GetPixel(canvas.dc, 10 + c.w - 1, 10 + c.h - 1), RGB(0, 0, 255), c.tol)) << c.path;
        EXPECT_EQ(::GetPixel(canvas.dc, 9, 10), RGB(255, 255, 255)) << "nothing left of dest";
        EXPECT_EQ(::GetPixel(canvas.dc, 10 + c.w, 10), RGB(255, 255, 255)) << "nothing right of dest";
        // Stretched to twice the size.
        image.Draw(&dc, RECT{100, 0, 100 + 2 * c.w, 2 * c.h}, RECT{0, 0, c.w, c.h});
        // For the BMP the stretched picture covers x 100 to 181 and y 0 to 13, and the pixel read
        // is (180, 12), one in from the corner.
        EXPECT_TRUE(Near(::GetPixel(canvas.dc, 100 + 2 * c.w - 2, 2 * c.h - 2), RGB(0, 0, 255), c.tol + 10));
        // The Canvas owns the DC and deletes it; without this the CDC would delete it too.
        dc.Detach();
    }
}

TEST(MImage, RefusesMissingDamagedAndForeignFiles) {
    const std::string cut = kDir + "/mimage_cut.jpg", text = kDir + "/mimage.txt";
    WriteJpeg(cut, 40, 40);
    std::FILE* f = std::fopen(cut.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fclose(f);
    // The first third is kept, so the file still begins like a JPEG but its data breaks off.
    ASSERT_EQ(::truncate(cut.c_str(), size / 3), 0);
    f = std::fopen(text.c_str(), "wb");
    std::fputs("not a picture", f);
    std::fclose(f);
    for (const std::string& path : {kDir + "/no-such-file.png", cut, text}) {
        MImage image;
        image.Load((kDir + "/mimage.bmp").c_str());
        EXPECT_FALSE(image.Load(path.c_str())) << path;
        EXPECT_TRUE(image.IsEmpty()) << "a failed load leaves no picture: " << path;
        EXPECT_EQ(image.GetSize(), CSize(0, 0));
    }
    MImage none;
    // A null path is refused like a file that cannot be read.
    EXPECT_FALSE(none.Load(nullptr));
}

}  // namespace
