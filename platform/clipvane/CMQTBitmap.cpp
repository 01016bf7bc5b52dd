// Clipvane's picture: a ".pic" file drawn through a bitmap of the windowing layer.
#include "CMQTBitmap.h"

#include <algorithm>

#include "win/win32.h"

// Reads a picture file into memory, makes a windowing bitmap from its pixels, and then copies
// parts of it to a device context or returns single pixels. The name must be set before loading.
// Pixels and bitmap are replaced and dropped together, and m_loaded guards both drawing and pixel
// reads.
CMMedia::~CMMedia() = default;

void CMMedia::SetName(const char* path) { m_name = path != nullptr ? path : ""; }

CMQTBitmap::CMQTBitmap() = default;

CMQTBitmap::~CMQTBitmap() { Unload(); }

bool CMQTBitmap::Load() {
    // Frees the bitmap of an earlier load, which would otherwise leak when m_bitmap is
    // overwritten.
    Unload();
    if (m_name.empty() || !Clipvane::ReadPicFile(m_name, m_image))
        return false;
    // The windowing layer's 32-bit bitmaps take blue, green, red, unused bytes: the pixel
    // words as they lie in memory.
    m_bitmap = ::CreateBitmap(static_cast<int>(m_image.width), static_cast<int>(m_image.height), 1, 32,
                              m_image.pixels.data());
    if (m_bitmap == nullptr) {
        m_image = Clipvane::PicImage{};
        return false;
    }
    m_loaded = true;
    return true;
}

void CMQTBitmap::Unload() {
    if (m_bitmap != nullptr)
        ::DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_loaded = false;
    m_image = Clipvane::PicImage{};
}

void CMQTBitmap::Draw(CDC* dc, int x, int y, int w, int h, int sx, int sy) {
    if (!m_loaded || dc == nullptr || sx < 0 || sy < 0)
        return;
    // Cuts the copy at the picture's edge: 50 columns from sx 80 of a picture 100 wide become 20.
    w = std::min(w, Width() - sx);
    h = std::min(h, Height() - sy);
    if (w <= 0 || h <= 0)
        return;
    HDC memory = ::CreateCompatibleDC(dc->GetSafeHdc());
    if (memory == nullptr)
        return;
    // The old object goes back before the context is deleted, so that m_bitmap is free for
    // DeleteObject later.
    HGDIOBJ old = ::SelectObject(memory, m_bitmap);
    ::BitBlt(dc->GetSafeHdc(), x, y, w, h, memory, sx, sy, SRCCOPY);
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
}

unsigned long CMQTBitmap::Pixel(int x, int y) const {
    if (!m_loaded || x < 0 || y < 0 || x >= Width() || y >= Height())
        return 0;
    return m_image.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
}
