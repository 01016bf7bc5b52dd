// MImage: a picture loaded from a file and drawn into a device context.
//
// Load reads PNG and BMP files through the windowing layer's bitmap reader and JPEG files
// through libjpeg; the kind is told by the file's first bytes, not by its name. A file
// that is missing, damaged, of another kind or larger than 8192 x 8192 pixels' worth is
// refused and leaves the picture empty. Draw copies a source rectangle of the picture to a
// destination rectangle of the device context, stretched when the two differ in size.
#ifndef BROVIK_MIMAGE_H
#define BROVIK_MIMAGE_H

#include "mfc/CDC.h"
#include "mfc/geometry.h"

#if defined(BROVIK_BUILDING)
#define BROVIK_API __attribute__((visibility("default")))
#else
#define BROVIK_API
#endif

class BROVIK_API MImage {
public:
    MImage();
    // Draw: copies src of the picture to dest of dc; nothing without a picture.
    virtual void Draw(CDC* dc, const RECT& dest, const RECT& src);
    virtual ~MImage();
    MImage(const MImage&) = delete;
    MImage& operator=(const MImage&) = delete;

    // Load: reads the picture of path (PNG, BMP or JPEG), replacing the current one.
    // Returned: false when the file cannot be read as a picture (the picture is then empty).
    bool Load(const char* path);
    // GetSize: width and height in pixels; (0, 0) without a picture.
    CSize GetSize() const;
    bool IsEmpty() const { return m_bitmap == nullptr; }
    HBITMAP GetBitmap() const { return m_bitmap; }

private:
    void Free();
    HBITMAP m_bitmap = nullptr;
    CSize m_size{0, 0};
};

#endif  // BROVIK_MIMAGE_H
