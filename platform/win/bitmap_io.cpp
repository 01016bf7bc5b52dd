// Reading bitmap files: Windows BMP (read field by field, every size checked) and PNG.
#include <algorithm>
#include <cstring>
#include <sstream>
#include <iterator>
#include <vector>

#include "internal.h"
#include "UserFile.h"

namespace {

// The largest picture loaded: 8192 x 8192 pixels' worth (256 MB once decoded), the limit of
// the GDI's bitmaps. A 1-bit file of 65 MB could otherwise ask for 2 GB.
constexpr int64_t kMaxBitmapPixels = 8192ll * 8192ll;

// Each side is tested alone before the product, so the multiplication cannot overflow: both
// factors are then at most 2^26. A picture of 8192 x 8192 just passes, one of 8192 x 8193 is
// logged and refused.
bool TooLarge(const char* kind, int64_t width, int64_t height) {
  if (width <= kMaxBitmapPixels && height <= kMaxBitmapPixels && width * height <= kMaxBitmapPixels) return false;
  qvwin::detail::LogError("bitmap refused: its %lld x %lld pixels exceed the %lld allowed (%s)", static_cast<long long>(width),
           static_cast<long long>(height), static_cast<long long>(kMaxBitmapPixels), kind);
  return true;
}

// The copy by memcpy allows any address; BMP fields are often unaligned, such as the data offset
// at byte 10. The caller must have checked that four bytes are there.
uint32_t U32(const unsigned char* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;  // the file is little-endian, as is every machine this runs on
}
int32_t I32(const unsigned char* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
uint16_t U16(const unsigned char* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Decodes an uncompressed BMP of 1, 4, 8, 24 or 32 bits per pixel; null when malformed.
cairo_surface_t* DecodeBmp(const std::vector<unsigned char>& f) {
  // 26 bytes are the 14-byte file header and the smallest info header of 12, which covers the
  // fields read before the next size check.
  if (f.size() < 26 || f[0] != 'B' || f[1] != 'M') return nullptr;
  uint32_t dataOffset = U32(&f[10]);
  uint32_t headerSize = U32(&f[14]);
  // The sum is made in 64 bits, so a header size near 4 GB cannot wrap round and pass.
  if (headerSize < 12 || 14ull + headerSize > f.size()) return nullptr;
  int64_t width, height;
  uint16_t bpp;
  uint32_t compression = 0, colours = 0;
  if (headerSize == 12) {  // OS/2 core header
    width = U16(&f[18]);
    height = static_cast<int16_t>(U16(&f[20]));
    bpp = U16(&f[24]);
  } else {
    if (f.size() < 54) return nullptr;
    width = I32(&f[18]);
    height = I32(&f[22]);
    bpp = U16(&f[28]);
    compression = U32(&f[30]);
    colours = U32(&f[46]);
  }
  bool topDown = height < 0;
  // The height is held in 64 bits, so even the smallest 32-bit value can be negated.
  if (topDown) height = -height;
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  if (TooLarge("BMP", width, height)) return nullptr;
  if (compression != 0 && !(compression == 3 && (bpp == 32 || bpp == 16))) return nullptr;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return nullptr;
  size_t paletteEntry = headerSize == 12 ? 3 : 4;
  // A colour count of 0 means the full palette, for example 16 entries at 4 bits per pixel.
  size_t paletteCount = bpp <= 8 ? (colours ? colours : (1u << bpp)) : 0;
  if (paletteCount > 256) return nullptr;
  size_t paletteOffset = 14 + headerSize + (compression == 3 && headerSize == 40 ? 12 : 0);
  if (paletteOffset + paletteCount * paletteEntry > f.size()) return nullptr;
  // Rows are padded to 32 bits: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives 4 words,
  // so 16 bytes.
  uint64_t rowBytes = ((static_cast<uint64_t>(width) * bpp + 31) / 32) * 4;
  // The offset is tested first because the subtraction is unsigned and would wrap. After this
  // check the pixel loop can read its rows without further tests.
  if (dataOffset > f.size() || rowBytes * static_cast<uint64_t>(height) > f.size() - dataOffset) return nullptr;
  std::vector<uint32_t> palette(paletteCount);
  for (size_t i = 0; i < paletteCount; ++i) {
    const unsigned char* p = &f[paletteOffset + i * paletteEntry];
    palette[i] = (static_cast<uint32_t>(p[2]) << 16) | (p[1] << 8) | p[0];
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width), static_cast<int>(height));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  unsigned char* out = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  for (int64_t y = 0; y < height; ++y) {
    // Bottom-up files store the last row first, so output row 0 then comes from file row height -
    // 1.
    const unsigned char* row = &f[dataOffset + (topDown ? y : height - 1 - y) * rowBytes];
    for (int64_t x = 0; x < width; ++x) {
      uint32_t p = 0;
      switch (bpp) {
        // The leftmost pixel is in the highest bit: x = 10 reads byte 1 and shifts by 5. The 4-bit
        // case likewise takes the high half first.
        case 1: p = (row[x / 8] >> (7 - x % 8)) & 1; break;
        case 4: p = (row[x / 2] >> ((x % 2) ? 0 : 4)) & 0xF; break;
        case 8: p = row[x]; break;
        case 24: p = (static_cast<uint32_t>(row[x * 3 + 2]) << 16) | (row[x * 3 + 1] << 8) | row[x * 3]; break;
        case 32: p = (static_cast<uint32_t>(row[x * 4 + 2]) << 16) | (row[x * 4 + 1] << 8) | row[x * 4]; break;
      }
      // The file may declare fewer colours than the pixel width allows; an index past them becomes
      // black.
      if (bpp <= 8) p = p < palette.size() ? palette[p] : 0;
      p |= 0xFF000000u;
      std::memcpy(out + y * stride + x * 4, &p, 4);
    }
  }
  // Cairo must be told that the pixels were changed behind its back, or it may draw from stale
  // cached data.
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_surface_t* DecodePng(const std::string& path) {
  cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  // Bitmaps have no transparency: transparent parts become white.
  int w = cairo_image_surface_get_width(png), h = cairo_image_surface_get_height(png);
  if (TooLarge("PNG", w, h)) {
    cairo_surface_destroy(png);
    return nullptr;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_t* cr = cairo_create(s);
  // White is painted first and the picture over it, so half-transparent black comes out as mid
  // grey.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_surface(cr, png, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_destroy(png);
  return s;
}

}  // namespace

using namespace qvwin::detail;

namespace qvwin {

HBITMAP LoadBitmapFile(const std::string& path) {
  std::string whole, error;
  const UserFile::Status status = UserFile::Read(path, 256ull << 20, whole, &error);
  // Only a refused file is reported to the user; other failures just give null.
  if (status == UserFile::Status::Refused) UserFile::Report(error);
  if (status != UserFile::Status::Read) return nullptr;
  std::istringstream in(whole);
  unsigned char magic[24] = {};
  in.read(reinterpret_cast<char*>(magic), 24);
  const std::streamsize got = in.gcount();
  // A file shorter than 24 bytes leaves the stream in a failed state, and the seeks below would
  // not work without this reset.
  in.clear();
  cairo_surface_t* s = nullptr;
  if (got >= 2 && magic[0] == 'B' && magic[1] == 'M') {
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size <= 0 || size > (256ll << 20)) return nullptr;
    in.seekg(0);
    std::vector<unsigned char> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), size);
    if (in.gcount() != size) return nullptr;
    s = DecodeBmp(bytes);
  } else if (got == 24 && std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0) {
    // The size, from the header chunk (big-endian), is checked before anything is decoded.
    auto big = [&](int at) {
      return (int64_t(magic[at]) << 24) | (int64_t(magic[at + 1]) << 16) | (int64_t(magic[at + 2]) << 8) | magic[at + 3];
    };
    // The 24 bytes read hold the signature (8), the chunk length (4), the chunk name (4), then
    // width and height at 16 and 20. The sides are widened to 64 bits before shifting, so huge
    // values stay positive and are refused.
    if (std::memcmp(magic + 12, "IHDR", 4) != 0 || TooLarge("PNG", big(16), big(20))) return nullptr;
    s = DecodePng(path);
  }
  if (!s) return nullptr;
  auto* b = new Bitmap;
  b->surface = s;
  Register(b, static_cast<HBITMAP>(b));
  return b;
}

}  // namespace qvwin
