// The program's picture files (".pic"): a small header before a PNG picture.
//
//   bytes 0-7    magic "QVPIC1\r\n"
//   bytes 8-11   width in pixels (u32 little-endian)
//   bytes 12-15  height in pixels (u32 little-endian)
//   bytes 16-19  length L of the PNG that follows (u32 little-endian)
//   bytes 20-    the PNG, exactly L bytes, of exactly width x height pixels
//
// A file is taken only when every part agrees: the magic, a size of 1 to 4096 pixels a
// side, a length that matches the bytes present, a PNG signature and header whose size
// equals the header's, and a PNG that decodes. Anything else is refused whole.
#ifndef CLIPVANE_PICFILE_H
#define CLIPVANE_PICFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if defined(CLIPVANE_BUILDING)
#define CLIPVANE_API __attribute__((visibility("default")))
#else
#define CLIPVANE_API
#endif

namespace Clipvane {

inline constexpr char kPicMagic[9] = "QVPIC1\r\n";
inline constexpr std::size_t kPicHeaderSize = 20;
inline constexpr std::uint32_t kPicMaxSide = 4096;

// A decoded picture: rows top to bottom, each pixel 0x00RRGGBB (opaque; a transparent
// part of the PNG is laid over black).
struct CLIPVANE_API PicImage {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return pixels[std::size_t(y) * width + x]; }
};

// DecodePic: reads the bytes of a ".pic" file. Returned: false (out empty) when they are
// not one (see above).
CLIPVANE_API bool DecodePic(const unsigned char* data, std::size_t size, PicImage& out);
// ReadPicFile: DecodePic of the file's bytes; false when the file does not open or is
// larger than a picture can be.
CLIPVANE_API bool ReadPicFile(const std::string& path, PicImage& out);
// EncodePic: the bytes of a ".pic" file holding image. Returned: false for an image of no
// pixels, larger than 4096 a side, or whose pixel count does not match its size.
CLIPVANE_API bool EncodePic(const PicImage& image, std::vector<unsigned char>& out);
// WritePicFile: EncodePic into a temporary file beside path, renamed over path.
CLIPVANE_API bool WritePicFile(const std::string& path, const PicImage& image);

}  // namespace Clipvane

#endif  // CLIPVANE_PICFILE_H
