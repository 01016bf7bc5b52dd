// QvDoc::PlainPicture: the picture of a document and the plain drawing of the sky.
#include "PlainPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include "CameraMath.h"
#include "QuorvanePath.h"
#include "StarCatalog.h"
#include "mathvoro.h"
#include "win/win32.h"
#include "QuorvaneUnits.h"

namespace QvDoc {

namespace {

// The star file, read once per process on first use; empty when it is missing.
const StarCatalog& Stars() {
    static StarCatalog catalog;
    static std::once_flag once;
    // A failed load also completes the call_once, so the message appears once and later calls get
    // the same catalogue without another attempt.
    std::call_once(once, [] {
        const char* path = QuorvanePath::GetPath("catalogs/stars/tycho-2.sph");
        if (path == nullptr || !catalog.Load(path))
            std::fprintf(stderr, "Sky engine: star file catalogs/stars/tycho-2.sph %s\n",
                         path == nullptr ? "not found" : catalog.Error().c_str());
    });
    return catalog;
}

// Blends colour c with coverage a (0…1) into the pixel.
void Plot(const PlainPicture& pic, int x, int y, std::uint32_t c, double a) {
    // Clipping happens here for each pixel, so Line and the star discs may pass coordinates beyond
    // the edges.
    if (x < 0 || y < 0 || x >= pic.Width() || y >= pic.Height() || a <= 0)
        return;
    std::uint32_t& p = pic.Bits()[static_cast<std::size_t>(y) * pic.Width() + x];
    if (a >= 1) {
        p = c;
        return;
    }
    std::uint32_t out = 0;
    // Blends the three low bytes separately and leaves the top byte 0. For example, 255 over 0 at
    // a = 0.5 gives lround(127.5) = 128.
    for (int shift = 0; shift < 24; shift += 8) {
        const double o = (p >> shift) & 0xFF, n = (c >> shift) & 0xFF;
        out |= static_cast<std::uint32_t>(std::lround(o + (n - o) * a)) << shift;
    }
    p = out;
}

// A line of one pixel's width (Xiaolin Wu's when antialiased, else Bresenham's steps).
void Line(const PlainPicture& pic, double x0, double y0, double x1, double y1, std::uint32_t c, bool aa) {
    // Swapping the axes of a steep line makes the loop run along its longer side, so the other
    // coordinate moves by at most one pixel per step and no gaps appear. Plot gets the pair
    // swapped back.
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    // After the steep swap dx is 0 only when both ends coincide, and the fixed gradient then
    // avoids 0/0.
    const double dx = x1 - x0, gradient = dx == 0 ? 1 : (y1 - y0) / dx;
    // Lines far outside the picture are cut to it first (in the running coordinate).
    const double limit = steep ? pic.Height() : pic.Width();
    // Only the running coordinate is cut. y is still computed from the original x0, so the cut
    // does not shift the line.
    double start = std::max(x0, -1.0), end = std::min(x1, limit + 1);
    for (double x = std::floor(start); x <= end; x += 1) {
        const double y = y0 + gradient * (x - x0);
        const int xi = static_cast<int>(x);
        if (aa) {
            const int yi = static_cast<int>(std::floor(y));
            // The two pixels straddling the line share its coverage: y = 10.25 gives row 10 a
            // weight of 0.75 and row 11 a weight of 0.25.
            const double f = y - yi;
            steep ? Plot(pic, yi, xi, c, 1 - f) : Plot(pic, xi, yi, c, 1 - f);
            steep ? Plot(pic, yi + 1, xi, c, f) : Plot(pic, xi, yi + 1, c, f);
        } else {
            const int yi = static_cast<int>(std::lround(y));
            steep ? Plot(pic, yi, xi, c, 1) : Plot(pic, xi, yi, c, 1);
        }
    }
}

// Draws the great or small circle given as points of a frame: each point (lon, lat) of the
// frame is turned to J2000 by transpose(FD), then to the camera and projected; segments
// whose ends are both in view or near it are drawn.
template <typename PointOf>
void Curve(const SkyView& v, const PlainPicture& pic, const double* FD, int steps, PointOf pointOf, std::uint32_t colour) {
    double px = 0, py = 0;
    bool have = false;
    // Bounds how far off the picture an end may lie. At 800 x 600 the margin is 1600, so x must
    // lie between -1200 and 2000.
    const double margin = 2.0 * std::max(v.width, v.height);
    for (int k = 0; k <= steps; ++k) {
        double f[3], j[3], c[3];
        pointOf(k, f);
        V3Mprod(f, FD, j);
        MV3prod(v.M, j, c);
        double x, y;
        const bool ok = v.projection.Project(c, x, y) && std::fabs(x - v.width / 2.0) < margin &&
                        std::fabs(y - v.height / 2.0) < margin;
        if (ok && have)
            Line(pic, px, py, x, y, colour, v.antialias);
        // A rejected point breaks the curve: the next accepted point only starts a new run, so no
        // line is drawn across the gap.
        have = ok;
        px = x;
        py = y;
    }
}

// The spacing of grid lines for the field: about 4-8 lines across.
double GridSpacing(double fieldDegrees) {
    static const double steps[] = {0.01, 0.02, 0.05, 0.1, 0.25, 0.5, 1, 2, 5, 10, 15, 30};
    // Takes the first step that gives at most 8 intervals. A field of 60 degrees rejects 5 (12
    // intervals) and takes 10 (6 intervals).
    for (double s : steps)
        if (fieldDegrees / s <= 8)
            return s;
    return 30;
}

void Grid(const SkyView& v, const PlainPicture& pic) {
    const std::uint32_t colour = 0x00304A70;
    const double field = 2 * v.projection.cornerAngle / kRadiansPerDegree;
    // Above 60 degrees meridians are at least 15 degrees apart: a field of 70 gives parallels
    // every 10 degrees and meridians every 15.
    const double latStep = GridSpacing(field), lonStep = std::max(latStep, field > 60 ? 15.0 : latStep);
    // Parallels and meridians, subdivided by at most 1° (finer for small fields).
    const double sub = std::min(1.0, latStep / 8);
    // A latStep of 10 gives sub = 1 and 360 segments per parallel; a latStep of 0.5 gives sub =
    // 0.0625 and 5760.
    const int n = static_cast<int>(std::ceil(360.0 / sub));
    // Starts one step above the pole, where a parallel would shrink to a point. The 1e-9 keeps
    // accumulated rounding from adding one at +90; the meridian loop uses it to avoid drawing 0
    // again as 360.
    for (double lat = -90 + latStep; lat < 90 - 1e-9; lat += latStep)
        Curve(v, pic, v.gridFD, n, [&](int k, double* f) {
            CameraMath::FrameAnglesToVector(v.gridFrame, k * 360.0 / n * kRadiansPerDegree, lat * kRadiansPerDegree, f);
        }, colour);
    const int m = static_cast<int>(std::ceil(180.0 / sub));
    for (double lon = 0; lon < 360 - 1e-9; lon += lonStep)
        Curve(v, pic, v.gridFD, m, [&](int k, double* f) {
            CameraMath::FrameAnglesToVector(v.gridFrame, lon * kRadiansPerDegree, (-90 + k * 180.0 / m) * kRadiansPerDegree, f);
        }, colour);
}

void Horizon(const SkyView& v, const PlainPicture& pic) {
    const int n = 1440;
    Curve(v, pic, v.horizonFD, n, [&](int k, double* f) {
        CameraMath::FrameAnglesToVector(kFrameHorizon, k * 360.0 / n * kRadiansPerDegree, 0.0, f);
    }, 0x0030A040);
}

void StarsLayer(const SkyView& v, PlainPicture& pic) {
    const StarCatalog& cat = Stars();
    const double corner = v.projection.cornerAngle;
    double centre[3] = {v.M[6], v.M[7], v.M[8]};  // the view axis in J2000 (third row)
    for (const StarZone& zone : cat.Zones()) {
        // Cull zones whose cap lies wholly outside the view's cone.
        const double angle = std::acos(std::clamp(SV3prod(zone.centre, centre), -1.0, 1.0));
        // angle - radius is the least distance a star of the zone can have from the view axis.
        // With angle 0.9, radius 0.2 and corner 0.6, 0.7 exceeds 0.601 and the zone is skipped.
        if (angle - zone.radius > corner + 1e-3)
            continue;
        for (std::uint32_t i = zone.first; i < zone.first + zone.count && i < cat.Stars().size(); ++i) {
            const StarRecord& s = cat.Stars()[i];
            const double mag = s.Magnitude();
            if (mag > v.starLimit)
                break;  // sorted by magnitude inside a zone
            const double j[3] = {s.x, s.y, s.z};
            double c[3], x, y;
            MV3prod(v.M, j, c);
            // The 4 pixel border equals the largest star radius, so a disc centred just outside
            // the picture still shows its visible part.
            if (!v.projection.Project(c, x, y) || x < -4 || y < -4 || x > v.width + 4 || y > v.height + 4)
                continue;
            // A star at the limit gets radius 0.8, one 2 magnitudes brighter about 2.0, and one 5
            // brighter would get 8 but is held at 4.
            const double r = std::clamp(1.6 * std::pow(10.0, 0.2 * (v.starLimit - mag)) * 0.5, 0.6, 4.0);
            const int x0 = static_cast<int>(std::floor(x - r - 1)), x1 = static_cast<int>(std::ceil(x + r + 1));
            const int y0 = static_cast<int>(std::floor(y - r - 1)), y1 = static_cast<int>(std::ceil(y + r + 1));
            for (int py = y0; py <= y1; ++py)
                for (int px = x0; px <= x1; ++px) {
                    const double d = std::hypot(px + 0.5 - x, py + 0.5 - y);
                    // Antialiased coverage falls from 1 at r - 0.5 to 0 at r + 0.5. Otherwise the
                    // 0.71 minimum, just over half a pixel's diagonal, ensures that even the
                    // smallest star covers a pixel centre.
                    const double a = v.antialias ? std::clamp(r + 0.5 - d, 0.0, 1.0) : (d <= std::max(r, 0.71) ? 1 : 0);
                    Plot(pic, px, py, 0x00FFFFFF, a);
                }
            // Recorded in the same pass as the drawing, so Pick tests the position and radius
            // actually used on screen.
            PlainPicture::PickEntry e;
            e.x = x;
            e.y = y;
            e.radius = r;
            e.magnitude = mag;
            e.id = SSO_ID(SSO_Kind("star"), static_cast<std::int32_t>(s.hip), "", 0);
            pic.Picks().push_back(e);
        }
    }
}

void TextBlock(const SkyView& v, PlainPicture& pic) {
    HDC dc = pic.MemoryDC();
    if (dc == nullptr || v.text.empty())
        return;
    HFONT font = CreateFont(-13, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, v.antialias ? 4 : 3, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(200, 200, 140));
    int y = 6;
    for (const std::string& line : v.text) {
        TextOut(dc, 8, y, line.c_str(), static_cast<int>(line.size()));
        y += 16;
    }
    // GDI objects must not be deleted while selected, so the old font goes back into the DC first.
    SelectObject(dc, old);
    DeleteObject(font);
}

}  // namespace

PlainPicture::PlainPicture() = default;

PlainPicture::~PlainPicture() { Free(); }

void PlainPicture::Free() {
    if (m_dc != nullptr) {
        // The original bitmap is put back before the DC goes, which leaves m_bitmap unselected and
        // free to be deleted below.
        SelectObject(m_dc, static_cast<HGDIOBJ>(m_oldBitmap));
        DeleteDC(m_dc);
    }
    if (m_bitmap != nullptr)
        DeleteObject(m_bitmap);
    // Clearing the handles makes a repeated Free harmless, as when the destructor runs after a
    // failed Ensure.
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_oldBitmap = nullptr;
    m_bits = nullptr;
    m_width = m_height = 0;
    m_picks.clear();
}

bool PlainPicture::Ensure(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    // An unchanged size keeps the bitmap with its pixels and picks; DrawSky clears both before
    // drawing.
    if (m_bitmap != nullptr && width == m_width && height == m_height)
        return true;
    Free();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits per pixel rows have no padding, which lets Plot address a pixel as y * width + x.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (m_bitmap == nullptr)
        return false;
    m_dc = CreateCompatibleDC(nullptr);
    m_oldBitmap = SelectObject(m_dc, m_bitmap);
    // The pixel memory belongs to the DIB section, so this pointer is valid only until Free
    // deletes the bitmap.
    m_bits = static_cast<std::uint32_t*>(bits);
    m_width = width;
    m_height = height;
    return true;
}

bool PlainPicture::Blit(HDC__* dc) const {
    if (dc == nullptr || m_dc == nullptr)
        return false;
    return BitBlt(dc, 0, 0, m_width, m_height, m_dc, 0, 0, SRCCOPY) != FALSE;
}

void PlainPicture::Pick(long x, long y, SsoIdList& out) const {
    std::vector<std::pair<double, const PickEntry*>> hits;
    for (const PickEntry& e : m_picks) {
        const double d = std::hypot(e.x - static_cast<double>(x), e.y - static_cast<double>(y));
        // The reach is the drawn radius plus 3 pixels, but at least 5: a radius of 0.8 gives 5, a
        // radius of 4 gives 7.
        if (d <= std::max(e.radius + 3, 5.0))
            hits.emplace_back(d, &e);
    }
    // Bodies (Sun, planets, moons) first, then by distance, then by magnitude; an object
    // listed once (a star and its label).
    auto body = [](const PickEntry* e) { return e->id.kind == SSO_Kind("plnt") || e->id.kind == SSO_Kind("moon"); };
    // A body within reach precedes a star even if the star is nearer. Full ties keep the order in
    // which they were drawn.
    std::stable_sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) {
        if (body(a.second) != body(b.second))
            return body(a.second);
        return a.first < b.first || (a.first == b.first && a.second->magnitude < b.second->magnitude);
    });
    long listed = 0;
    for (std::size_t k = 0; k < hits.size() && listed < 30; ++k) {
        bool seen = false;
        // Compares with all earlier hits, so the best-ranked entry of an object is the one listed.
        // Duplicates do not count towards the limit of 30.
        for (std::size_t j = 0; j < k && !seen; ++j)
            seen = hits[j].second->id.kind == hits[k].second->id.kind && hits[j].second->id.number == hits[k].second->id.number;
        if (seen)
            continue;
        // Appends to out without clearing it, so entries already there stay in front.
        out.Add(hits[k].second->id);
        ++listed;
    }
}

void DrawSky(const SkyView& v, PlainPicture& pic) {
    // Needs a successful Ensure beforehand; without a bitmap nothing is drawn and the old picks
    // remain.
    if (pic.Bits() == nullptr)
        return;
    pic.Picks().clear();
    std::fill(pic.Bits(), pic.Bits() + static_cast<std::size_t>(pic.Width()) * pic.Height(), 0u);
    if (v.grid)
        Grid(v, pic);
    if (v.horizon)
        Horizon(v, pic);
    if (v.stars)
        StarsLayer(v, pic);
    // Later layers paint over earlier ones, so stars cover grid and horizon lines, and the text
    // comes last to stay readable.
    TextBlock(v, pic);
}

}  // namespace QvDoc
