// Device-independent bitmaps: copying rows between DIB bits and bitmaps, and drawing them.
#include <algorithm>
#include <cstring>

#include "internal.h"

namespace {

using qvwin::detail::AsBitmap;
using qvwin::detail::Bitmap;

// Bytes per row of a DIB, padded to 4; 0 for a header this layer cannot read.
size_t RowBytes(const BITMAPINFOHEADER& h) {
  // Height may have either sign, negative meaning top-down, but zero and magnitudes over 32767 are
  // refused, so callers can negate it without overflow. Width must be positive before it is cast
  // to size_t.
  if (h.biCompression != BI_RGB || (h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth <= 0 ||
      h.biWidth > 32767 || h.biHeight == 0 || h.biHeight > 32767 || h.biHeight < -32767)
    return 0;
  // A 24-bit row of 3 pixels has 9 bytes and is padded to 12; 32-bit rows are already a multiple
  // of 4.
  return ((static_cast<size_t>(h.biWidth) * h.biBitCount / 8) + 3) / 4 * 4;
}

}  // namespace

// Stores rows in the bitmap and returns how many landed in it; rows outside its height are skipped
// and not counted. The buffer begins at row start, not at row 0 of the DIB, so it is indexed by k
// alone.
int SetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info, UINT) {
  Bitmap* b = AsBitmap(bitmap);
  if (!b || !bits || !info) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  size_t rowBytes = RowBytes(h);
  if (!rowBytes) return 0;
  int width = cairo_image_surface_get_width(b->surface), height = cairo_image_surface_get_height(b->surface);
  bool topDown = h.biHeight < 0;
  LONG rows = topDown ? -h.biHeight : h.biHeight;
  cairo_surface_flush(b->surface);
  unsigned char* out = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  const auto* src = static_cast<const unsigned char*>(bits);
  int copied = 0;
  for (UINT k = 0; k < lines; ++k) {
    LONG dibRow = static_cast<LONG>(start + k);  // counted from the bottom, as the scan lines of a DIB are
    if (dibRow >= rows) break;
    // With 10 rows, start 2 and k 0, a bottom-up DIB gives y = 7 and a top-down one y = 2.
    LONG y = topDown ? dibRow : rows - 1 - dibRow;
    const unsigned char* row = src + static_cast<size_t>(k) * rowBytes;
    if (y < 0 || y >= height) continue;
    for (LONG x = 0; x < std::min<LONG>(h.biWidth, width); ++x) {
      const unsigned char* px = row + x * (h.biBitCount / 8);
      // DIB pixels are stored blue, green, red: bytes 10, 20, 30 (hex) become 0xFF302010. The
      // fourth byte of a 32-bit pixel is ignored and the alpha set opaque.
      uint32_t p = 0xFF000000u | (static_cast<uint32_t>(px[2]) << 16) | (px[1] << 8) | px[0];
      std::memcpy(out + y * stride + x * 4, &p, 4);
    }
    ++copied;
  }
  // Cairo must be told of pixels written behind its back, just as it is flushed before they are
  // touched.
  cairo_surface_mark_dirty(b->surface);
  return copied;
}

int GetDIBits(HDC, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info, UINT) {
  Bitmap* b = AsBitmap(bitmap);
  if (!b || !info) return 0;
  BITMAPINFOHEADER& h = info->bmiHeader;
  int width = cairo_image_surface_get_width(b->surface), height = cairo_image_surface_get_height(b->surface);
  // Without a buffer this is a query: the header is filled in for a bottom-up DIB of the bitmap's
  // size, keeping 24 bits if asked for and using 32 otherwise.
  if (!bits) {
    if (h.biBitCount != 24) h.biBitCount = 32;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biCompression = BI_RGB;
    h.biSizeImage = static_cast<DWORD>(RowBytes(h) * static_cast<size_t>(height));
    return height;
  }
  size_t rowBytes = RowBytes(h);
  if (!rowBytes) return 0;
  bool topDown = h.biHeight < 0;
  LONG rows = topDown ? -h.biHeight : h.biHeight;
  cairo_surface_flush(b->surface);
  const unsigned char* in = cairo_image_surface_get_data(b->surface);
  int stride = cairo_image_surface_get_stride(b->surface);
  auto* dst = static_cast<unsigned char*>(bits);
  int copied = 0;
  for (UINT k = 0; k < lines; ++k) {
    LONG dibRow = static_cast<LONG>(start + k);
    if (dibRow >= rows) break;
    LONG y = topDown ? dibRow : rows - 1 - dibRow;
    unsigned char* row = dst + static_cast<size_t>(k) * rowBytes;
    // Clearing first leaves zeros in the padding, in the fourth byte of 32-bit pixels and wherever
    // the DIB reaches beyond the bitmap.
    std::memset(row, 0, rowBytes);
    if (y >= 0 && y < height) {
      for (LONG x = 0; x < std::min<LONG>(h.biWidth, width); ++x) {
        uint32_t p;
        std::memcpy(&p, in + y * stride + x * 4, 4);
        unsigned char* px = row + x * (h.biBitCount / 8);
        px[0] = static_cast<unsigned char>(p & 0xFF);
        px[1] = static_cast<unsigned char>((p >> 8) & 0xFF);
        px[2] = static_cast<unsigned char>((p >> 16) & 0xFF);
      }
    }
    // Unlike in SetDIBits, a row outside the bitmap counts too, since its zeros were written to
    // the buffer.
    ++copied;
  }
  return copied;
}

// The pointer handed back is the surface's own pixel memory, so it is valid only as long as the
// bitmap's surface. It is nulled first, so that a refused request leaves no stale address.
HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  if (bits) *bits = nullptr;
  if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biCompression != BI_RGB || h.biBitCount != 32 || h.biPlanes != 1 || h.biWidth <= 0 || h.biWidth > 32767 ||
      h.biHeight >= 0 || h.biHeight < -32767)
    return nullptr;
  const int width = static_cast<int>(h.biWidth), height = static_cast<int>(-h.biHeight);
  Bitmap* b = qvwin::detail::NewBitmap(width, height);
  b->bitsPixel = 32;
  // An RGB24 image surface keeps 32-bit pixels 0x00RRGGBB in rows of 4 × width bytes: the
  // layout of a top-down 32-bit DIB, so the caller writes straight into it.
  if (cairo_image_surface_get_stride(b->surface) != width * 4) {
    DeleteObject(static_cast<HBITMAP>(b));
    return nullptr;
  }
  cairo_surface_flush(b->surface);
  // The cast comes first so that the product is computed in size_t: at 32767 by 32767 it exceeds
  // an int.
  std::memset(cairo_image_surface_get_data(b->surface), 0, static_cast<size_t>(width) * 4 * height);
  cairo_surface_mark_dirty(b->surface);
  if (bits) *bits = cairo_image_surface_get_data(b->surface);
  return b;
}

int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  if (!info || !bits || !RowBytes(info->bmiHeader)) return 0;
  const BITMAPINFOHEADER& h = info->bmiHeader;
  LONG rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  // Through a bitmap of the DIB's size; source coordinates are top-down in it.
  HBITMAP tmp = CreateCompatibleBitmap(hdc, static_cast<int>(h.biWidth), static_cast<int>(rows));
  if (!tmp) return 0;
  // The whole DIB is converted, however small the source rectangle.
  SetDIBits(hdc, tmp, 0, static_cast<UINT>(rows), bits, info, usage);
  HDC mem = CreateCompatibleDC(hdc);
  HGDIOBJ old = SelectObject(mem, tmp);
  // A bottom-up DIB counts srcY from the bottom.
  int top = h.biHeight < 0 ? srcY : static_cast<int>(rows) - srcY - srcHeight;
  // For a bottom-up DIB of 10 rows, srcY 2 and srcHeight 3 give top = 5.
  BOOL ok = StretchBlt(hdc, x, y, width, height, mem, srcX, top, srcWidth, srcHeight, rop);
  // The bitmap is deselected before it is deleted, as GDI expects.
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(tmp);
  return ok ? srcHeight : 0;
}
