// QvDoc::PlainPicture: a document's picture, a 32-bit DIB section of the client size, and
// the plain drawing of the sky into it.
//
// The document gathers what a picture shows into a SkyView and calls DrawSky, the one
// drawing routine; the picture keeps the bits until the next change, and a paint only copies
// them (Blit). The plain drawing: a black sky, the grid of the direction frame (every 15° in
// longitude, 10° in latitude, finer when zoomed in), the horizon line on a surface, the
// stars of the star file to magnitude 4.5 as white dots, and a text block (instant, place,
// direction, zoom). The view options switch the stars ('star'), the horizon line ('gulc')
// and the text block ('stif').
#ifndef QVENGINE_PLAINPICTURE_H
#define QVENGINE_PLAINPICTURE_H

#include <cstdint>
#include <string>
#include <vector>

#include "ObjectList.h"
#include "Projection.h"
#include "QvEngineApi.h"

struct HBITMAP__;
struct HDC__;

namespace QvDoc {

// SkyView: everything a picture of the sky depends on.
struct SkyView {
    int width = 0, height = 0;
    Projection projection;
    double M[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};     // J2000 → camera
    int gridFrame = 1;                             // the direction frame
    double gridFD[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // J2000 → direction frame
    bool grid = true;                              // the direction frame's grid
    bool stars = true;                             // 'star' on
    bool horizon = false;                          // on a surface with 'gulc' on: horizon line
    double horizonFD[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};  // J2000 → horizon frame
    double starLimit = 4.5;                        // faintest magnitude drawn
    bool antialias = true;                         // graphics mode 1; mode 2 is plain
    std::vector<std::string> text;                 // the text block, top left ('stif'); may be empty
};

class QVENGINE_API PlainPicture {
public:
    PlainPicture();
    ~PlainPicture();
    PlainPicture(const PlainPicture&) = delete;
    PlainPicture& operator=(const PlainPicture&) = delete;

    // Ensure: a DIB section of width × height (made again when the size differs). False when
    // the size is 0 or the bitmap cannot be made.
    bool Ensure(int width, int height);
    void Free();
    // Blit: copies the picture into the device context at (0, 0).
    bool Blit(HDC__* dc) const;

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Pixels, top row first, 0x00RRGGBB; null before Ensure.
    std::uint32_t* Bits() const { return m_bits; }
    HDC__* MemoryDC() const { return m_dc; }

    // The pick list: objects drawn with their client position (filled by the drawing).
    struct PickEntry {
        double x = 0, y = 0, radius = 0, magnitude = 0;
        SSO_ID id;
    };
    std::vector<PickEntry>& Picks() { return m_picks; }
    // Pick: the objects drawn within max(r + 3, 5) pixels of (x, y), nearest first, at most 30.
    void Pick(long x, long y, SsoIdList& out) const;

private:
    HBITMAP__* m_bitmap = nullptr;
    HDC__* m_dc = nullptr;
    void* m_oldBitmap = nullptr;
    std::uint32_t* m_bits = nullptr;
    int m_width = 0, m_height = 0;
    std::vector<PickEntry> m_picks;
};

// DrawSky: draws the view into the picture (which has the view's size).
QVENGINE_API void DrawSky(const SkyView& view, PlainPicture& picture);

}  // namespace QvDoc

#endif  // QVENGINE_PLAINPICTURE_H
