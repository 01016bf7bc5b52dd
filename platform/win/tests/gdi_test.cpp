// Drawing: where shapes land, mixing modes and raster operations, bitmaps, regions,
// clipping, coordinate mapping, window painting saved as PNG, and PDF documents. Text and
// fonts are in gdi_text_test.cpp.
#include <gtest/gtest.h>

#include <cairo.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "internal.h"
#include "win/win32.h"

#include "GdiTestFixture.h"

namespace {

using namespace gditest;

TEST_F(GdiTest, ShapesCoverTheirPixelsAndNoMore) {
  // Rectangles are half-open: the left and top edges belong to the shape, the right and bottom
  // ones do not. Here that means columns 2 to 5 and rows 3 to 7, so the probes sit on both sides
  // of those limits.
  Fill(2, 3, 6, 8, kRed);
  struct Probe {
    int x, y;
    COLORREF want;
    const char* why;
  };
  const Probe fill[] = {{2, 3, kRed, "top-left corner is inside"},
                        {5, 7, kRed, "right-1, bottom-1 is inside"},
                        {6, 7, kWhite, "right edge is outside"},
                        {5, 8, kWhite, "bottom edge is outside"},
                        {1, 3, kWhite, "left of the rectangle"}};
  for (const Probe& p : fill) EXPECT_EQ(GetPixel(dc_, p.x, p.y), p.want) << p.why;

  HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
  // The previous pen is kept so it can be selected again at the end; a pen must not be deleted
  // while a device context still holds it.
  HGDIOBJ oldPen = SelectObject(dc_, pen);
  MoveToEx(dc_, 10, 20, nullptr);
  LineTo(dc_, 15, 20);
  EXPECT_EQ(GetPixel(dc_, 10, 20), kBlack);
  EXPECT_EQ(GetPixel(dc_, 14, 20), kBlack);
  EXPECT_EQ(GetPixel(dc_, 15, 20), kWhite) << "LineTo stops one pixel short of its end";
  POINT pos;
  GetCurrentPositionEx(dc_, &pos);
  EXPECT_EQ(pos.x, 15);

  // With a null brush Rectangle draws its frame alone. The frame obeys the same half-open rule, so
  // its last column is 39 and its last row is 35.
  HGDIOBJ oldBrush = SelectObject(dc_, GetStockObject(NULL_BRUSH));
  Rectangle(dc_, 30, 30, 40, 36);
  EXPECT_EQ(GetPixel(dc_, 30, 30), kBlack);
  EXPECT_EQ(GetPixel(dc_, 39, 35), kBlack) << "the frame is inside the rectangle";
  EXPECT_EQ(GetPixel(dc_, 40, 35), kWhite);
  EXPECT_EQ(GetPixel(dc_, 35, 33), kWhite) << "a null brush leaves the inside alone";
  SelectObject(dc_, oldBrush);
  SelectObject(dc_, oldPen);
  DeleteObject(pen);
}

TEST_F(GdiTest, XorPenDrawnTwiceLeavesNoTrace) {
  Fill(0, 0, 200, 100, kRed);
  HPEN pen = CreatePen(PS_SOLID, 1, kWhite);
  HGDIOBJ old = SelectObject(dc_, pen);
  SelectObject(dc_, GetStockObject(NULL_BRUSH));
  // XOR acts on each colour channel: red (255, 0, 0) against the white pen gives (0, 255, 255),
  // and the same pen over that gives red again. It works without saving the pixels underneath.
  SetROP2(dc_, R2_XORPEN);
  Rectangle(dc_, 10, 10, 60, 40);
  EXPECT_EQ(GetPixel(dc_, 10, 10), RGB(0, 255, 255)) << "red XOR white is cyan";
  EXPECT_EQ(GetPixel(dc_, 30, 25), kRed) << "inside untouched";
  Rectangle(dc_, 10, 10, 60, 40);
  EXPECT_EQ(GetPixel(dc_, 10, 10), kRed) << "the second XOR restores the picture";
  EXPECT_EQ(GetPixel(dc_, 59, 39), kRed);
  // R2_NOT ignores the pen's colour and inverts what is there. Row 50 lies below the rectangle,
  // whose last row is 39, so the line starts from plain red.
  SetROP2(dc_, R2_NOT);
  MoveToEx(dc_, 0, 50, nullptr);
  LineTo(dc_, 5, 50);
  EXPECT_EQ(GetPixel(dc_, 2, 50), RGB(0, 255, 255)) << "R2_NOT inverts the destination";
  SelectObject(dc_, old);
  DeleteObject(pen);
}

TEST_F(GdiTest, RasterOperationsCombinePixelsBitwise) {
  HDC src = qvwin::CreateImageDC(4, 1);
  struct Row {
    DWORD rop;
    COLORREF dst, src, want;
    const char* name;
  };
  // Truth tables of the raster operations (Win32 documentation of BitBlt).
  const Row rows[] = {
      {SRCCOPY, RGB(10, 20, 30), RGB(200, 100, 50), RGB(200, 100, 50), "SRCCOPY"},
      {SRCINVERT, RGB(0xF0, 0x0F, 0xAA), RGB(0xFF, 0xFF, 0x0F), RGB(0x0F, 0xF0, 0xA5), "SRCINVERT"},
      {SRCAND, RGB(0xF0, 0x0F, 0xAA), RGB(0x3C, 0xFF, 0x0F), RGB(0x30, 0x0F, 0x0A), "SRCAND"},
      {SRCPAINT, RGB(0xF0, 0x0F, 0xAA), RGB(0x0C, 0x30, 0x05), RGB(0xFC, 0x3F, 0xAF), "SRCPAINT"},
      {NOTSRCCOPY, RGB(1, 2, 3), RGB(0, 0xFF, 0x0F), RGB(0xFF, 0, 0xF0), "NOTSRCCOPY"},
      {DSTINVERT, RGB(0, 0xFF, 0x0F), RGB(9, 9, 9), RGB(0xFF, 0, 0xF0), "DSTINVERT"},
      {BLACKNESS, RGB(5, 5, 5), RGB(9, 9, 9), kBlack, "BLACKNESS"},
      {WHITENESS, RGB(5, 5, 5), RGB(9, 9, 9), kWhite, "WHITENESS"},
  };
  for (const Row& r : rows) {
    // Both pixels are set again for each row, because the previous transfer overwrote the
    // destination. Blue in the SRCINVERT row, for instance, is 0xAA ^ 0x0F = 0xA5.
    SetPixel(dc_, 7, 7, r.dst);
    SetPixel(src, 2, 0, r.src);
    ASSERT_TRUE(BitBlt(dc_, 7, 7, 1, 1, src, 2, 0, r.rop)) << r.name;
    EXPECT_EQ(GetPixel(dc_, 7, 7), r.want) << r.name;
  }
  // SRCINVERT twice is the identity: the rubber-band idiom.
  SetPixel(dc_, 8, 8, RGB(12, 34, 56));
  // The source pixel still holds (9, 9, 9) from the last table row. For the red channel, 12 ^ 9 =
  // 5 and then 5 ^ 9 = 12.
  BitBlt(dc_, 8, 8, 1, 1, src, 2, 0, SRCINVERT);
  BitBlt(dc_, 8, 8, 1, 1, src, 2, 0, SRCINVERT);
  EXPECT_EQ(GetPixel(dc_, 8, 8), RGB(12, 34, 56));
  DeleteDC(src);
}

// Every truth table through BitBlt over a clip of several rectangles, against a pixel-by-pixel
// reference that reads the pattern, source and destination as they were before the call:
// a separate source reaching past its surface's edges, and sources in the target's own
// surface shifted up, down and along the row (the copy reads the source before it is written).
TEST_F(GdiTest, RasterOperationsOverClipRegionsMatchAPixelByPixelReference) {
  using qvwin::detail::AsDc;
  const int w = 40, h = 30;
  HDC target = qvwin::CreateImageDC(w, h), other = qvwin::CreateImageDC(w, h);
  // Cairo must finish pending drawing before its pixel memory is read directly, hence the flush on
  // each access. Rows are found through the stride, which need not be taken from the width.
  auto pixels = [](HDC dc) {
    cairo_surface_t* s = AsDc(dc)->surface;
    cairo_surface_flush(s);
    return std::make_pair(cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s));
  };
  auto at = [&](HDC dc, int x, int y) -> uint32_t& {
    auto [data, stride] = pixels(dc);
    return *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
  };
  uint32_t seed = 12345;
  // Fills a surface with repeatable noise. The seed runs on between calls, so target and source
  // differ and each table meets new pixels, while a failure comes back identically on the next
  // run. The top byte is forced to 0xFF, and cairo is told about the writes made behind its back.
  auto scramble = [&](HDC dc) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) at(dc, x, y) = ((seed = seed * 1664525u + 1013904223u) >> 8) | 0xFF000000u;
    cairo_surface_mark_dirty(AsDc(dc)->surface);
  };
  // Pattern: an 8 x 8 bitmap of distinct colours.
  HDC patDc = qvwin::CreateImageDC(1, 1);
  // The bitmap is made compatible with the image device context, not with a fresh memory one,
  // which in Win32 would start out monochrome and lose the colours.
  HBITMAP patBits = CreateCompatibleBitmap(patDc, 8, 8);
  HDC patMem = CreateCompatibleDC(nullptr);
  HGDIOBJ patOld = SelectObject(patMem, patBits);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(patMem, x, y, RGB(x * 31, y * 29, (x * y * 7) & 0xFF));
  // The bitmap is taken out of the memory device context before that is deleted and before a brush
  // is made from it.
  SelectObject(patMem, patOld);
  DeleteDC(patMem);
  HBRUSH patternBrush = CreatePatternBrush(patBits), solidBrush = CreateSolidBrush(RGB(0x5A, 0xC3, 0x96));
  // The reference needs the solid brush's colour as a value, so this must stay equal to the one
  // passed to CreateSolidBrush.
  const COLORREF solid = RGB(0x5A, 0xC3, 0x96);
  // Clip: four rectangles, two of them on the same rows.
  HRGN clip = CreateRectRgn(2, 1, 15, 9);
  // The first of these shares rows 3 to 8 with the starting rectangle, so those rows have a gap
  // between two clipped spans. CombineRgn stores the union in clip, and the part can be deleted
  // straight away.
  for (RECT r : {RECT{20, 3, 38, 12}, RECT{5, 14, 30, 22}, RECT{0, 25, 8, 30}}) {
    HRGN part = CreateRectRgn(static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
                              static_cast<int>(r.bottom));
    CombineRgn(clip, clip, part, RGN_OR);
    DeleteObject(part);
  }
  // The device context works with a copy of the region, so clip stays available for the PtInRegion
  // checks below and is deleted separately.
  SelectClipRgn(target, clip);
  struct Case {
    const char* name;
    // sameSurface makes the target its own source, which brings in the overlap cases; pattern
    // chooses the 8 x 8 brush over the solid one.
    bool sameSurface, pattern;
    int x, y, width, height, srcX, srcY;
  };
  // The second case reads source columns 10 to 47 and rows 8 to 35 of a 40 x 30 surface, so
  // destination columns from 30 and rows from 22 have no source pixel. The last three cases
  // overlap themselves, and a copy in the wrong order would read pixels it had already written.
  const Case cases[] = {
      {"separate source, solid brush", false, false, 1, 2, 36, 25, 4, 1},
      {"source past its edges, pattern brush", false, true, 0, 0, 38, 28, 10, 8},
      {"own surface, source below", true, false, 1, 1, 36, 26, 3, 4},
      {"own surface, source above, pattern brush", true, true, 3, 4, 36, 26, 1, 1},
      {"own surface, source to the left on the same rows", true, false, 4, 0, 36, 30, 0, 0},
  };
  // The reference: each output bit from the table at (pattern bit, source bit, destination bit).
  auto reference = [](uint8_t table, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t out = 0;
    for (int bit = 0; bit < 24; ++bit) {
      // The three bits form a number from 0 to 7 that picks one bit of the table. With SRCINVERT's
      // table, 0x66, source 1 over destination 0 without pattern is index 2, which is set; source
      // 1 over destination 1 is index 3, which is clear.
      const int index = (((p >> bit) & 1) << 2) | (((s >> bit) & 1) << 1) | ((d >> bit) & 1);
      out |= static_cast<uint32_t>((table >> index) & 1) << bit;
    }
    return out;
  };
  for (const Case& c : cases) {
    SelectObject(target, c.pattern ? patternBrush : solidBrush);
    HDC source = c.sameSurface ? target : other;
    for (int table = 0; table < 256; ++table) {
      // The previous transfer changed the target, so both surfaces are refilled for each of the
      // 256 tables.
      scramble(target);
      scramble(other);
      // The snapshots are taken before the call because the transfer overwrites the target, which
      // in the same-surface cases is also the source. The top byte is masked off, as the
      // comparison covers the 24 colour bits.
      std::vector<uint32_t> before(static_cast<size_t>(w * h)), sourceBefore(static_cast<size_t>(w * h));
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          before[static_cast<size_t>(y * w + x)] = at(target, x, y) & 0xFFFFFF;
          sourceBefore[static_cast<size_t>(y * w + x)] = at(source, x, y) & 0xFFFFFF;
        }
      // A raster operation code carries its truth table in bits 16 to 23. The low word, which the
      // named codes also fill, is left at zero here.
      const DWORD rop = static_cast<DWORD>(table) << 16;
      ASSERT_TRUE(BitBlt(target, c.x, c.y, c.width, c.height, source, c.srcX, c.srcY, rop)) << c.name;
      // Table bits 2, 3, 6 and 7 are the outcomes with source bit 1, and bits 0, 1, 4 and 5 those
      // with source bit 0. If both groups agree, the source has no influence. For PATCOPY's 0xF0
      // both sides are 0x30, so it is not read; for 0x66 they are 0x11 and 0x22, so it is.
      const bool readsSource = ((table >> 2) & 0x33) != (table & 0x33);
      int wrong = 0;
      // One wrong pixel ends the check of this table, so a broken operation reports one failure
      // rather than hundreds.
      for (int y = 0; y < h && wrong == 0; ++y)
        for (int x = 0; x < w; ++x) {
          uint32_t want = before[static_cast<size_t>(y * w + x)];
          // Maps a target pixel back to its source: with the blit at (3, 4) reading from (1, 1),
          // target (10, 10) comes from (8, 7).
          const int sx = c.srcX + x - c.x, sy = c.srcY + y - c.y;
          const bool inBlit = x >= c.x && x < c.x + c.width && y >= c.y && y < c.y + c.height;
          // Where the operation needs a source pixel that lies off the surface, the target must
          // keep its old value. Operations that ignore the source still draw there.
          const bool sourceThere = !readsSource || (sx >= 0 && sy >= 0 && sx < w && sy < h);
          if (inBlit && PtInRegion(clip, x, y) && sourceThere) {
            // The pattern repeats from the surface's origin, not from the corner of the blit, so
            // the tile position is simply x and y modulo 8. The formula must match the one that
            // filled the bitmap.
            const uint32_t p = c.pattern ? qvwin::detail::ToPixel(RGB((x % 8) * 31, (y % 8) * 29, ((x % 8) * (y % 8) * 7) & 0xFF))
                                         : qvwin::detail::ToPixel(solid);
            // sx and sy may lie outside the snapshot when the source is not read, so it must not
            // be indexed then. Any value would do, as the table gives the same result for both
            // source bits.
            const uint32_t s = readsSource ? sourceBefore[static_cast<size_t>(sy * w + sx)] : 0;
            want = reference(static_cast<uint8_t>(table), p, s, want);
          }
          const uint32_t got = at(target, x, y) & 0xFFFFFF;
          if (got != want) {
            ADD_FAILURE() << c.name << ", table 0x" << std::hex << table << ": pixel (" << std::dec << x << ", " << y
                          << ") is 0x" << std::hex << got << ", want 0x" << want;
            ++wrong;
            break;
          }
        }
    }
  }
  // A stock brush replaces the one selected by the last case, so that neither test brush is in use
  // when it is deleted.
  SelectObject(target, GetStockObject(WHITE_BRUSH));
  DeleteObject(patternBrush);
  DeleteObject(solidBrush);
  DeleteObject(patBits);
  DeleteObject(clip);
  DeleteDC(patDc);
  DeleteDC(other);
  DeleteDC(target);
}

TEST_F(GdiTest, MemoryBitmapsCopyAndStretch) {
  HDC mem = CreateCompatibleDC(dc_);
  HBITMAP bm = CreateCompatibleBitmap(dc_, 4, 4);
  HGDIOBJ old = SelectObject(mem, bm);
  HBRUSH red = CreateSolidBrush(kRed);
  RECT all{0, 0, 4, 4};
  FillRect(mem, &all, red);
  // One black corner in a red bitmap shows where the origin lands and how far a single pixel
  // spreads when stretched.
  SetPixel(mem, 0, 0, kBlack);
  BitBlt(dc_, 100, 50, 4, 4, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dc_, 100, 50), kBlack);
  EXPECT_EQ(GetPixel(dc_, 103, 53), kRed);
  EXPECT_EQ(GetPixel(dc_, 104, 53), kWhite);
  // Doubling sends source pixel (0, 0) to columns 0 and 1 of rows 60 and 61. Column 2 already
  // belongs to source pixel (1, 0), which is red.
  StretchBlt(dc_, 0, 60, 8, 8, mem, 0, 0, 4, 4, SRCCOPY);
  EXPECT_EQ(GetPixel(dc_, 1, 61), kBlack) << "a source pixel covers two by two when doubled";
  EXPECT_EQ(GetPixel(dc_, 2, 61), kRed);
  BITMAP info{};
  ASSERT_EQ(GetObject(bm, sizeof info, &info), static_cast<int>(sizeof info));
  EXPECT_EQ(info.bmWidth, 4);
  // SelectObject hands back what was selected, which confirms that bm was in use until now, and it
  // releases the bitmap for deletion.
  EXPECT_EQ(SelectObject(mem, old), bm);
  DeleteObject(red);
  DeleteObject(bm);
  DeleteDC(mem);
}

TEST_F(GdiTest, DeviceIndependentBitmapsRoundTrip) {
  // 3 x 2, 24 bits, bottom row first, rows padded to 12 bytes: bottom red green blue, top white black grey.
  const unsigned char bits[24] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,
                                  255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
  BITMAPINFO info{};
  // A positive height means bottom row first. Three pixels of 3 bytes make 9, and DIB rows are
  // padded to a multiple of 4, hence 12. Each pixel is stored blue, green, red.
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 3, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  HBITMAP bm = CreateCompatibleBitmap(dc_, 3, 2);
  EXPECT_EQ(SetDIBits(dc_, bm, 0, 2, bits, &info, DIB_RGB_COLORS), 2);
  HDC mem = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(mem, bm);
  EXPECT_EQ(GetPixel(mem, 0, 1), kRed) << "the first row of the bits is the bottom row";
  EXPECT_EQ(GetPixel(mem, 2, 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(mem, 0, 0), kWhite);
  // The bitmap is deselected before GetDIBits, which in Win32 requires that it not be selected
  // into a device context.
  SelectObject(mem, old);
  DeleteDC(mem);
  BITMAPINFO query{};
  // With a bit count of zero and no buffer, GetDIBits describes the bitmap in the header and
  // copies no pixels. biSize must be set beforehand, since it tells the call which header it was
  // given.
  query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  EXPECT_EQ(GetDIBits(dc_, bm, 0, 0, nullptr, &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(query.bmiHeader.biWidth, 3);
  EXPECT_EQ(query.bmiHeader.biSizeImage, 24u) << "3 pixels of 4 bytes, 2 rows";
  query.bmiHeader.biHeight = -2;  // ask for the top row first
  // The buffer is exactly the 24 bytes reported above. Rows are now 12 bytes of 4-byte pixels, so
  // the bottom row starts at offset 12.
  unsigned char back[24] = {};
  EXPECT_EQ(GetDIBits(dc_, bm, 0, 2, back, &query, DIB_RGB_COLORS), 2);
  EXPECT_EQ(back[0], 255) << "top-left white";
  EXPECT_EQ(back[12 + 2], 255) << "bottom-left red (red is the third byte)";
  // The result counts source rows, 2, not the 4 rows drawn. The image covers columns 10 to 15 and
  // rows 10 to 13, so (15, 10) is the grey top-right pixel.
  EXPECT_EQ(StretchDIBits(dc_, 10, 10, 6, 4, 0, 0, 3, 2, bits, &info, DIB_RGB_COLORS, SRCCOPY), 2);
  EXPECT_EQ(GetPixel(dc_, 11, 13), kRed) << "doubled: the bottom-left red covers two by two";
  EXPECT_EQ(GetPixel(dc_, 15, 10), RGB(128, 128, 128));
  info.bmiHeader.biBitCount = 8;
  EXPECT_EQ(SetDIBits(dc_, bm, 0, 2, bits, &info, DIB_RGB_COLORS), 0) << "only 24 and 32 bits are read";
  DeleteObject(bm);
}

// A monochrome bitmap copied to a colour device context takes the destination's colours:
// its 0 bits the text colour, its 1 bits the background colour.
TEST_F(GdiTest, MonochromeBitmapsTakeTheDestinationsColours) {
  const unsigned char bits[4] = {0x5F, 0xFF, 0xFF, 0xFF};  // 2 rows of one word: 0101 1111 ..., all 1
  // The highest bit is the leftmost pixel, and each row is padded to 16 bits. Of 0x5F the first
  // four bits, 0101, are the four pixels of the top row.
  HBITMAP mono = CreateBitmap(4, 2, 1, 1, bits);
  ASSERT_NE(mono, nullptr);
  HDC mem = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(mem, mono);
  // The colours are set on the destination, not on the memory device context that holds the
  // bitmap, since the destination's are the ones used in the conversion.
  SetTextColor(dc_, kRed);
  SetBkColor(dc_, RGB(0, 0, 255));
  BitBlt(dc_, 20, 20, 4, 2, mem, 0, 0, SRCCOPY);
  const COLORREF want[2][4] = {{kRed, RGB(0, 0, 255), kRed, RGB(0, 0, 255)},
                               {RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255), RGB(0, 0, 255)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(GetPixel(dc_, 20 + x, 20 + y), want[y][x]) << "pixel " << x << "," << y;
  EXPECT_EQ(GetPixel(mem, 0, 0), kBlack) << "the bitmap itself keeps its two colours";
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(mono);
}

// A polygon region holds the pixels whose centres lie inside the outline: the down arrow
// (0,0) (4,4) (8,0) is four rows of 7, 5, 3 and 1 pixels. PaintRgn fills a region with
// the selected brush.
TEST_F(GdiTest, PolygonRegionsHoldThePixelsInsideTheOutline) {
  const POINT arrow[3] = {{10, 10}, {14, 14}, {18, 10}};
  HRGN region = CreatePolygonRgn(arrow, 3, ALTERNATE);
  ASSERT_NE(region, nullptr);
  RECT box;
  // At row 10 the centres are at y 10.5, where the outline runs from x 10.5 to 17.5. Seven pixels,
  // 10 to 16, are taken, and the box's right edge is 17 because it is exclusive.
  GetRgnBox(region, &box);
  EXPECT_EQ(box.left, 10);
  EXPECT_EQ(box.top, 10);
  EXPECT_EQ(box.right, 17);
  EXPECT_EQ(box.bottom, 14);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ oldBrush = SelectObject(dc_, red);
  EXPECT_TRUE(PaintRgn(dc_, region));
  SelectObject(dc_, oldBrush);
  // Each row down moves both edges in by one pixel, so row r starts at 10 + r and holds 7 - 2r
  // pixels.
  const int want[4] = {7, 5, 3, 1};
  for (int row = 0; row < 4; ++row) {
    int count = 0, first = -1;
    for (int x = 0; x < 30; ++x)
      if (GetPixel(dc_, x, 10 + row) == kRed) {
        ++count;
        if (first < 0) first = x;
      }
    EXPECT_EQ(count, want[row]) << "row " << row;
    EXPECT_EQ(first, 10 + row) << "row " << row << " is centred";
  }
  EXPECT_EQ(Ink(dc_, RECT{0, 14, 200, 100}, kWhite).right, 0) << "nothing below the tip";

  // The star reaches up to y -6, off the drawing surface. That does not matter, as the regions are
  // queried with PtInRegion and not painted.
  const POINT star[5] = {{0, 0}, {20, 0}, {4, 16}, {10, -6}, {16, 16}};  // a five-pointed star
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  EXPECT_FALSE(PtInRegion(alternate, 10, 5)) << "the star's centre is crossed twice: outside with ALTERNATE";
  EXPECT_TRUE(PtInRegion(winding, 10, 5)) << "and wound around: inside with WINDING";
  EXPECT_TRUE(PtInRegion(alternate, 10, -3)) << "a point of the star";
  EXPECT_EQ(CreatePolygonRgn(arrow, 2, ALTERNATE), nullptr) << "fewer than three points";
  EXPECT_EQ(CreatePolygonRgn(arrow, 3, 7), nullptr) << "an unknown fill mode";
  DeleteObject(alternate);
  DeleteObject(winding);
  DeleteObject(region);
  DeleteObject(red);
}

TEST_F(GdiTest, ClippingLimitsDrawing) {
  IntersectClipRect(dc_, 10, 10, 20, 20);
  // The clip is now columns and rows 10 to 19 with a two by two hole at 12 and 13.
  ExcludeClipRect(dc_, 12, 12, 14, 14);
  Fill(0, 0, 200, 100, kRed);
  EXPECT_EQ(GetPixel(dc_, 10, 10), kRed);
  EXPECT_EQ(GetPixel(dc_, 12, 12), CLR_INVALID) << "excluded: outside the clip";
  // GetPixel answers CLR_INVALID outside the clip, so the clip has to be removed before the
  // untouched pixels can be read as white.
  SelectClipRgn(dc_, nullptr);
  EXPECT_EQ(GetPixel(dc_, 12, 12), kWhite);
  EXPECT_EQ(GetPixel(dc_, 9, 10), kWhite);
  // CombineRgn writes into an existing region, so x is created empty first. The XOR leaves two
  // L-shaped pieces, which is why the result is COMPLEXREGION.
  HRGN a = CreateRectRgn(30, 30, 50, 50), b = CreateRectRgn(40, 40, 60, 60), x = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(x, a, b, RGN_XOR), COMPLEXREGION);
  SelectClipRgn(dc_, x);
  Fill(0, 0, 200, 100, kBlack);
  SelectClipRgn(dc_, nullptr);
  EXPECT_EQ(GetPixel(dc_, 35, 35), kBlack);
  EXPECT_EQ(GetPixel(dc_, 45, 45), kWhite) << "the overlap of an XOR region is out";
  EXPECT_EQ(GetPixel(dc_, 55, 55), kBlack);
  EXPECT_TRUE(PtInRegion(x, 55, 55));
  EXPECT_FALSE(PtInRegion(x, 45, 45));
  for (HRGN r : {a, b, x}) DeleteObject(r);
}

TEST_F(GdiTest, MappingModesScaleAndFlip) {
  // The mode comes first because extents set under MM_TEXT are ignored. A unit is then 2 pixels
  // wide and 3 high, and logical (5, 5) lands at 10 + 10 = 20 and 10 + 15 = 25, both exclusive.
  SetMapMode(dc_, MM_ANISOTROPIC);
  SetWindowExtEx(dc_, 1, 1, nullptr);
  SetViewportExtEx(dc_, 2, 3, nullptr);
  SetViewportOrgEx(dc_, 10, 10, nullptr);
  Fill(0, 0, 5, 5, kRed);
  // Back to one unit per pixel with no offset, so the GetPixel coordinates below are device
  // pixels.
  SetMapMode(dc_, MM_TEXT);
  SetViewportOrgEx(dc_, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(dc_, 10, 10), kRed);
  EXPECT_EQ(GetPixel(dc_, 19, 24), kRed) << "5 logical units are 10 by 15 pixels";
  EXPECT_EQ(GetPixel(dc_, 20, 24), kWhite);
  EXPECT_EQ(GetPixel(dc_, 19, 25), kWhite);
  SetMapMode(dc_, MM_LOMETRIC);  // 0.1 mm units, y up; 96 pixels per inch
  POINT p{254, -254};
  LPtoDP(dc_, &p, 1);
  EXPECT_EQ(p.x, 96) << "25.4 mm is one inch";
  EXPECT_EQ(p.y, 96) << "y grows upwards in metric modes";
}

// Serves both the top window and the child. Each paints blue over columns 10 to 39 and rows 10 to
// 29 of its own client area; erasing is left to DefWindowProc, which uses the class brush.
LRESULT CALLBACK PaintedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    // BeginPaint and EndPaint must enclose the drawing: BeginPaint marks the area as valid, and
    // without it WM_PAINT would keep coming.
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT r{10, 10, 40, 30};
    FillRect(dc, &r, blue);
    DeleteObject(blue);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, m, w, l);
}

TEST(WindowPaint, WindowsPaintIntoTheirSurfaceAndSaveAsPng) {
  qvwin::SelectDisplay(qvwin::Display::headless);
  WNDCLASS wc{};
  wc.lpfnWndProc = PaintedProc;
  // Win32 takes a system colour index plus one in place of a brush handle, so that index 0 is not
  // mistaken for no brush.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = "PaintedWindow";
  RegisterClass(&wc);
  // A popup without border styles has no frame, so its client area starts at its corner and client
  // coordinates equal PNG coordinates.
  HWND top = CreateWindowEx(0, "PaintedWindow", "", WS_POPUP | WS_VISIBLE, 200, 100, 120, 80, nullptr, nullptr,
                            nullptr, nullptr);
  // The client edge is 2 pixels wide, so the child's client area begins at (62, 22) in the parent.
  // The menu argument of a child window is its identifier, here 1.
  HWND child = CreateWindowEx(WS_EX_CLIENTEDGE, "PaintedWindow", "", WS_CHILD | WS_VISIBLE, 60, 20, 50, 50, top,
                              reinterpret_cast<HMENU>(1), nullptr, nullptr);
  ASSERT_TRUE(top && child);
  std::string path = Out("window_paint.png");
  ASSERT_TRUE(qvwin::SaveWindowPng(top, path));
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(png), 120);
  auto pixel = [&](int x, int y) {
    const unsigned char* d = cairo_image_surface_get_data(png);
    const unsigned char* p = d + y * cairo_image_surface_get_stride(png) + x * 4;
    // In the picture's memory the bytes run blue, green, red, so they are swapped to build a
    // COLORREF.
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(pixel(5, 5), GetSysColor(COLOR_BTNFACE)) << "the class brush erased the background";
  EXPECT_EQ(pixel(10, 10), RGB(0, 0, 255));
  EXPECT_EQ(pixel(39, 29), RGB(0, 0, 255));
  EXPECT_EQ(pixel(40, 29), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pixel(60, 20), GetSysColor(COLOR_BTNSHADOW)) << "the child's sunken edge, outer ring";
  EXPECT_EQ(pixel(62 + 10, 22 + 10), RGB(0, 0, 255)) << "the child paints in its client area, inside the edge";
  cairo_surface_destroy(png);
  // These are client coordinates of the child, the same point as (72, 32) in the PNG.
  EXPECT_EQ(qvwin::WindowPixel(child, 10, 10), RGB(0, 0, 255));
  // A window that another covers is drawn again where it repaints, and the one above too.
  InvalidateRect(top, nullptr, TRUE);
  // Sends WM_PAINT at once rather than when messages are next fetched. The parent's own blue ends
  // at column 39, so blue at the child's position afterwards must come from the child.
  UpdateWindow(top);
  EXPECT_EQ(qvwin::WindowPixel(child, 10, 10), RGB(0, 0, 255)) << "the child is drawn again over its parent";
  // Destroying the parent destroys the child with it.
  DestroyWindow(top);
}

TEST(WindowPaint, HugeWindowsDrawOnlyWhatTheirSurfaceHolds) {
  // A child far larger than any surface: XOR drawing and block transfers visit only the
  // pixels of the top-level surface (a damaged layout can ask for such sizes).
  qvwin::SelectDisplay(qvwin::Display::headless);
  HWND top = CreateWindowEx(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  HWND huge = CreateWindowEx(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 1000000000, 1000000000, top, nullptr, nullptr,
                             nullptr);
  ASSERT_TRUE(top && huge);
  HDC dc = GetDC(huge);
  // XOR with white inverts a pixel, so the line is sure to change whatever colour the background
  // has.
  HGDIOBJ old = SelectObject(dc, GetStockObject(WHITE_PEN));
  SetROP2(dc, R2_XORPEN);
  COLORREF before = GetPixel(dc, 5, 5);
  MoveToEx(dc, 0, 5, nullptr);
  // The end point is close to the largest 32-bit int, yet at most 100 of these pixels are on the
  // surface. Stepping through the whole length, or adding to the coordinates carelessly, would
  // hang or overflow.
  LineTo(dc, 2000000000, 5);
  EXPECT_NE(GetPixel(dc, 5, 5), before);
  // The area is 10^18 pixels, too many to visit and too large for a 32-bit product. The call must
  // still report success, although most of the rectangle is cut away.
  EXPECT_TRUE(PatBlt(dc, 0, 0, 1000000000, 1000000000, DSTINVERT));
  SelectObject(dc, old);
  ReleaseDC(huge, dc);
  DestroyWindow(top);
}

// ---------------------------------------------------------------- PDF

int PdfPages(const std::string& path) {
  // Counts page objects by searching the raw bytes, so it depends on the page dictionaries being
  // uncompressed and spaced this way. A file that cannot be opened reads as empty and gives 0.
  std::ifstream in(path, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int n = 0;
  for (size_t p = s.find("/Type /Page"); p != std::string::npos; p = s.find("/Type /Page", p + 1))
    if (s.compare(p, 12, "/Type /Pages") != 0) ++n;
  return n;
}

TEST(Pdf, PagesAreWrittenOnEndPage) {
  qvwin::PdfSetup setup;
  setup.path = Out("three_pages.pdf");
  setup.landscape = true;
  HDC dc = qvwin::CreatePdfDC(setup);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  // 297 by 210 mm at 300 dots per inch, landscape; the page a printer prints on is that
  // less its unprinted margin of 5 mm (60 dots, the whole dots that cover it) on each side.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 3508);
  // 210 mm is 210 / 25.4 * 300 = 2480.3 dots, rounded to 2480; the width of 297 mm is 3507.9,
  // rounded to 3508.
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 2480);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 60);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 60);
  // The printable size is the physical size less both margins: 3508 - 120 = 3388 and 2480 - 120 =
  // 2360. In millimetres the width is 297 - 10 = 287.
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 3388);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 2360);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 287);
  DOCINFO di{sizeof(DOCINFO), "test", nullptr, nullptr, 0};
  // The calls have to nest: StartDoc, then a StartPage and EndPage pair for each page, then
  // EndDoc.
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int page = 0; page < 3; ++page) {
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 300, 300, "Page", 4);
    // The rectangle leaves 100 dots on all sides of the 3388 by 2360 printable area.
    Rectangle(dc, 100, 100, 3288, 2260);
    ASSERT_GT(EndPage(dc), 0);
  }
  EXPECT_EQ(qvwin::PdfPageCount(dc), 3);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);
  // The file is examined after EndDoc and DeleteDC, when the document has been completed on disk.
  // Its page count is checked independently of the device context's own counter.
  EXPECT_EQ(PdfPages(setup.path), 3);
  EXPECT_EQ(StartPage(nullptr), 0);
}

}  // namespace
