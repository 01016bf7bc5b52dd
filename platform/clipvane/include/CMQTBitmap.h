// Clipvane: the media player library's picture classes, as far as the object information
// pages use them.
//
// CMMedia names a media file; CMQTBitmap is a picture of the program's ".pic" format
// (PicFile.h) that loads from that name and draws itself into a device context.
#ifndef CLIPVANE_CMQTBITMAP_H
#define CLIPVANE_CMQTBITMAP_H

#include <string>

#include "PicFile.h"
#include "mfc/CDC.h"

class CLIPVANE_API CMMedia {
public:
    virtual ~CMMedia();
    // SetName: the file path of the media (already resolved from a data path).
    void SetName(const char* path);
    const std::string& GetName() const { return m_name; }

protected:
    std::string m_name;
};

class CLIPVANE_API CMQTBitmap : public CMMedia {
public:
    CMQTBitmap();
    ~CMQTBitmap() override;
    CMQTBitmap(const CMQTBitmap&) = delete;
    CMQTBitmap& operator=(const CMQTBitmap&) = delete;

    // Load: reads the named file. Returned: false when it is missing or not a picture of
    // the format (the picture is then empty).
    bool Load();
    // Unload: frees the picture.
    void Unload();
    bool IsLoaded() const { return m_bitmap != nullptr; }
    // Width, Height: of the picture in pixels; 0 without one.
    int Width() const { return m_loaded ? static_cast<int>(m_image.width) : 0; }
    int Height() const { return m_loaded ? static_cast<int>(m_image.height) : 0; }
    // Draw: the picture with its top-left corner at (x, y), w x h pixels of it (clipped to
    // the picture) from its point (sx, sy); nothing without a picture.
    void Draw(CDC* dc, int x, int y, int w, int h, int sx, int sy);
    // Pixel: 0x00RRGGBB of the picture at (x, y); 0 outside it.
    unsigned long Pixel(int x, int y) const;

private:
    Clipvane::PicImage m_image;
    bool m_loaded = false;
    HBITMAP m_bitmap = nullptr;
};

#endif  // CLIPVANE_CMQTBITMAP_H
