// The program's picture files: a checked header before a PNG, decoded and encoded with cairo.
#include "PicFile.h"
#include "UserFile.h"

#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <fstream>

namespace Clipvane {

namespace {

// Built byte by byte, so the result depends neither on the host's byte order nor on p's alignment:
// 25 00 00 00 (hex) gives 37. The caller must have checked that four bytes are there.
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
// A PNG stores its integers highest byte first, so the size inside its IHDR chunk needs this
// reader while the fields before the PNG need U32.
std::uint32_t BigU32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}
// The inverse of U32: lowest byte first, so 0x0125 is appended as 25 01 00 00.
void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// The PNG bytes cairo has not taken yet. It borrows the caller's buffer, which must outlive the
// decoding.
struct ReadCursor {
    const unsigned char* data;
    std::size_t left;
};

cairo_status_t ReadChunk(void* closure, unsigned char* out, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    // Cairo wants exactly length bytes or an error. A PNG that ends early thus becomes an error
    // status on the surface, and nothing past the buffer is read.
    if (length > c->left)
        return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, c->data, length);
    c->data += length;
    c->left -= length;
    return CAIRO_STATUS_SUCCESS;
}

// Cairo delivers the PNG in consecutive pieces, so appending each one rebuilds the stream in
// order.
cairo_status_t WriteChunk(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<unsigned char>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool DecodePic(const unsigned char* data, std::size_t size, PicImage& out) {
    // Cleared first, so that each refusal below leaves an empty picture.
    out = PicImage{};
    if (data == nullptr || size < kPicHeaderSize || std::memcmp(data, kPicMagic, 8) != 0)
        return false;
    const std::uint32_t width = U32(data + 8), height = U32(data + 12), length = U32(data + 16);
    if (width == 0 || height == 0 || width > kPicMaxSide || height > kPicMaxSide)
        return false;
    // Cannot wrap, because size is at least kPicHeaderSize here. Equality also refuses extra bytes
    // after the PNG.
    if (length != size - kPicHeaderSize)
        return false;
    const unsigned char* png = data + kPicHeaderSize;
    // The PNG's signature and header chunk: its size must be the header's before anything
    // is decoded.
    if (length < 33 || std::memcmp(png, "\x89PNG\r\n\x1a\n", 8) != 0 || std::memcmp(png + 12, "IHDR", 4) != 0)
        return false;
    // The signature takes 8 bytes, the chunk's length and type 4 each, so the width lies at 16 and
    // the height at 20, within the 33 bytes required above.
    if (BigU32(png + 16) != width || BigU32(png + 20) != height)
        return false;
    ReadCursor cursor{png, length};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadChunk, &cursor);
    // On failure cairo returns an error surface rather than null, so the status decides, and the
    // surface is still destroyed.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        static_cast<std::uint32_t>(cairo_image_surface_get_width(s)) != width ||
        static_cast<std::uint32_t>(cairo_image_surface_get_height(s)) != height) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    const cairo_format_t format = cairo_image_surface_get_format(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* bits = cairo_image_surface_get_data(s);
    // Both accepted formats hold one 32-bit word a pixel, as the copy below assumes; other formats
    // would be misread.
    if (bits == nullptr || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)) {
        cairo_surface_destroy(s);
        return false;
    }
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * height);
    for (std::uint32_t y = 0; y < height; ++y) {
        // The stride counts bytes and may exceed width * 4, so the row is found on the byte
        // pointer before the cast.
        const auto* row = reinterpret_cast<const std::uint32_t*>(bits + std::size_t(y) * stride);
        for (std::uint32_t x = 0; x < width; ++x)
            out.pixels[std::size_t(y) * width + x] = row[x] & 0x00FFFFFFu;  // premultiplied: over black
    }
    cairo_surface_destroy(s);
    return true;
}

bool ReadPicFile(const std::string& path, PicImage& out) {
    out = PicImage{};
    // A 4096 x 4096 picture's PNG stays far below 128 MB.
    std::string whole, error;
    const UserFile::Status status = UserFile::Read(path, 128ull << 20, whole, &error);
    // Only a refusal is reported; other failures to read just return false.
    if (status == UserFile::Status::Refused)
        UserFile::Report(error);
    if (status != UserFile::Status::Read || whole.empty())
        return false;
    return DecodePic(reinterpret_cast<const unsigned char*>(whole.data()), whole.size(), out);
}

bool EncodePic(const PicImage& image, std::vector<unsigned char>& out) {
    out.clear();
    // The pixel count must match exactly, or the copy loop would read past the vector.
    if (image.width == 0 || image.height == 0 || image.width > kPicMaxSide || image.height > kPicMaxSide ||
        image.pixels.size() != std::size_t(image.width) * image.height)
        return false;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(image.width), int(image.height));
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    unsigned char* bits = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (std::uint32_t y = 0; y < image.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(bits + std::size_t(y) * stride);
        for (std::uint32_t x = 0; x < image.width; ++x)
            row[x] = image.pixels[std::size_t(y) * image.width + x] & 0x00FFFFFFu;
    }
    // Pixels were written behind cairo's back; this tells it to drop anything cached before the
    // PNG is written.
    cairo_surface_mark_dirty(s);
    std::vector<unsigned char> png;
    const cairo_status_t status = cairo_surface_write_to_png_stream(s, WriteChunk, &png);
    cairo_surface_destroy(s);
    // The length field has 32 bits. Until this check passes, out stays empty.
    if (status != CAIRO_STATUS_SUCCESS || png.size() > 0xFFFFFFFFu)
        return false;
    out.assign(kPicMagic, kPicMagic + 8);
    PutU32(out, image.width);
    PutU32(out, image.height);
    PutU32(out, static_cast<std::uint32_t>(png.size()));
    out.insert(out.end(), png.begin(), png.end());
    return true;
}

bool WritePicFile(const std::string& path, const PicImage& image) {
    std::vector<unsigned char> bytes;
    if (!EncodePic(image, bytes))
        return false;
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose runs first, so the file is closed even after a short write, and buffered data that
    // fails to reach the disk is noticed here. Only a complete file is renamed; otherwise the
    // temporary one is removed and an existing file at path stays as it was.
    if (std::fclose(f) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace Clipvane
