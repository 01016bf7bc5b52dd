// QvDoc::SkyDocument: the pixels of an area of the window's last picture, for the movie
// recorder (commands 801, 802).
#include "PlainPicture.h"
#include "SkyDocument.h"

namespace QvDoc {

// Copies a rectangle of the current picture into out as 24-bit pixels, bottom row first, with each
// row padded to a multiple of four bytes; when it returns false, out is untouched.
bool SkyDocument::CaptureArea(long left, long top, long right, long bottom, std::vector<std::uint8_t>& out) const {
    const PlainPicture* pic = m_picture.get();
    if (pic == nullptr || pic->Bits() == nullptr || !CanPaint() || pic->Width() != m_width ||
        pic->Height() != m_height)
        return false;
    if (left < 0 || top < 0 || right > pic->Width() || bottom > pic->Height() || right <= left || bottom <= top)
        return false;
    const long w = right - left, h = bottom - top;
    // A width of 5 needs 15 bytes, so the stride is 16; the zero fill below leaves the padding
    // byte 0.
    const long stride = (w * 3 + 3) / 4 * 4;
    out.assign(static_cast<std::size_t>(stride * h), 0);
    for (long row = 0; row < h; ++row) {
        // bottom is exclusive, so output row 0 reads picture row bottom - 1.
        const std::uint32_t* src = pic->Bits() + static_cast<std::size_t>(bottom - 1 - row) * pic->Width() + left;
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(row * stride);
        for (long x = 0; x < w; ++x) {
            const std::uint32_t p = src[x];
            // Lowest byte first: 0x00112233 is stored as 33, 22, 11, and the top byte is dropped.
            dst[3 * x] = static_cast<std::uint8_t>(p & 0xFF);
            dst[3 * x + 1] = static_cast<std::uint8_t>((p >> 8) & 0xFF);
            dst[3 * x + 2] = static_cast<std::uint8_t>((p >> 16) & 0xFF);
        }
    }
    return true;
}

}  // namespace QvDoc
