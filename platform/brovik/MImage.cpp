// MImage: a picture loaded from a file and drawn into a device context.
#include "MImage.h"

#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "win/win32.h"
#include "UserFile.h"

namespace {

// The largest picture taken, as the windowing layer's bitmaps allow.
constexpr long long kMaxPixels = 8192LL * 8192LL;

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool cut = false;  // the file ended before the picture did
};

void OnJpegError(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    std::longjmp(err->jump, 1);
}

// Warnings are not printed; a file that ends inside the picture is noted (the decoder would
// fill the missing rows with grey).
void OnJpegMessage(j_common_ptr info, int level) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    if (level < 0 && err->mgr.msg_code == JWRN_JPEG_EOF)
        err->cut = true;
}

// Decodes a JPEG file into a 32-bit bitmap; null when it cannot or the file is cut short. The decoder's state lives
// in plain structures so that the jump of its error handler skips no destructor.
HBITMAP DecodeJpeg(std::FILE* file) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = OnJpegError;
    err.mgr.emit_message = OnJpegMessage;
    unsigned char* pixels = nullptr;
    unsigned char* row = nullptr;
    if (setjmp(err.jump) != 0) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        std::free(row);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    const long long w = info.image_width;
    const long long h = info.image_height;
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || w * h > kMaxPixels) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    pixels = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(w * h), 4));
    row = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(w) * 3));
    if (pixels == nullptr || row == nullptr || info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        std::free(pixels);
        std::free(row);
        return nullptr;
    }
    while (info.output_scanline < info.output_height) {
        const long long y = info.output_scanline;
        JSAMPROW rows[1] = {row};
        jpeg_read_scanlines(&info, rows, 1);
        unsigned char* out = pixels + y * w * 4;
        for (long long x = 0; x < w; ++x) {
            out[x * 4 + 0] = row[x * 3 + 2];  // blue, green, red, unused
            out[x * 4 + 1] = row[x * 3 + 1];
            out[x * 4 + 2] = row[x * 3 + 0];
        }
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    HBITMAP bitmap = err.cut ? nullptr : ::CreateBitmap(static_cast<int>(w), static_cast<int>(h), 1, 32, pixels);
    std::free(pixels);
    std::free(row);
    return bitmap;
}

}  // namespace

MImage::MImage() = default;

MImage::~MImage() { Free(); }

void MImage::Free() {
    if (m_bitmap != nullptr)
        ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_size = CSize(0, 0);
}

bool MImage::Load(const char* path) {
    Free();
    if (path == nullptr)
        return false;
    std::FILE* file = UserFile::OpenStreamOrTell(path);
    if (file == nullptr)
        return false;
    unsigned char magic[3] = {};
    const std::size_t got = std::fread(magic, 1, 3, file);
    HBITMAP bitmap = nullptr;
    if (got == 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        std::rewind(file);
        bitmap = DecodeJpeg(file);
        std::fclose(file);
    } else {
        std::fclose(file);
        bitmap = qvwin::LoadBitmapFile(path);  // PNG and BMP; anything else gives null
    }
    if (bitmap == nullptr)
        return false;
    BITMAP info{};
    if (::GetObject(bitmap, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) {
        ::DeleteObject(bitmap);
        return false;
    }
    m_bitmap = bitmap;
    m_size = CSize(info.bmWidth, info.bmHeight);
    return true;
}

CSize MImage::GetSize() const { return m_size; }

void MImage::Draw(CDC* dc, const RECT& dest, const RECT& src) {
    if (m_bitmap == nullptr || dc == nullptr)
        return;
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    if (memory == nullptr)
        return;
    HGDIOBJ old = ::SelectObject(memory, m_bitmap);
    const int dw = dest.right - dest.left, dh = dest.bottom - dest.top;
    const int sw = src.right - src.left, sh = src.bottom - src.top;
    if (dw == sw && dh == sh)
        ::BitBlt(dc->GetSafeHdc(), dest.left, dest.top, dw, dh, memory, src.left, src.top, SRCCOPY);
    else
        ::StretchBlt(dc->GetSafeHdc(), dest.left, dest.top, dw, dh, memory, src.left, src.top, sw, sh, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}
