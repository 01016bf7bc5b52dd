// An antialiased line writer that blends straight into a picture's bits (0x00RRGGBB).
#ifndef QVENGINE_LINE_WRITER_H
#define QVENGINE_LINE_WRITER_H

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PixelBlend.h"
#include "Scene.h"

namespace QvDoc {

// Lines: an antialiased stroke written straight into the bits (cairo's stroker fills a
// mask the size of the path's bounding box, which for figures and grids across a wide field
// is the whole picture). Each segment is walked along its major axis; across it the pixels
// within half the width (plus half a pixel) of the line are blended by their coverage. A
// polyline's segments are half-open, so a joint is blended once. Dashes follow the length
// along the polyline (4 on, 3 off). Plain drawing: full coverage or none.
class LineWriter {
public:
    // Whether a point `run` pixels along a dashed polyline falls in a gap (4 on, 3 off):
    // fmod(run, 7) ≥ 4, decided without the division loop of fmod. For run < 2^24, 7·⌊run/7⌋
    // and the difference are exact; where run/7 rounds up to the next whole number the
    // difference comes out just below 0, and fmod's just below 7: a gap either way.
    static bool DashOff(float run) {
        if (!(run >= 0.0f && run < 16777216.0f))
            return std::fmod(run, 7.0f) >= 4.0f;
        const float r = run - 7.0f * std::floor(run / 7.0f);
        return r < 0.0f || r >= 4.0f;
    }

    // smooth: antialiased; fourAtATime: thin smooth lines walked four steps at a time (the
    // same pixels as the step-by-step walk, which the tests compare it with).
    LineWriter(std::uint32_t* bits, int w, int h, int stride, bool smooth, bool fourAtATime = true)
        : m_bits(bits), m_w(w), m_h(h), m_stride(stride), m_smooth(smooth), m_fourAtATime(fourAtATime) {}

    void Polyline(const std::vector<ScenePoint>& pts, bool close, std::uint32_t rgb, double alpha, double width,
                  bool dashed) {
        if (pts.size() < 2)
            return;
        m_colour = BlendColour(rgb);
        m_alpha = static_cast<float>(alpha);
        m_half = static_cast<float>(0.5 * width);
        m_dashed = dashed;
        m_run = 0;
        const std::size_t n = pts.size() + (close ? 1 : 0);
        for (std::size_t k = 1; k < n; ++k)
            Segment(pts[k - 1], pts[k % pts.size()]);
    }

private:
    std::uint32_t* Row(int y) const {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(m_bits) +
                                                static_cast<std::size_t>(y) * m_stride);
    }

    void Segment(ScenePoint a, ScenePoint b);
#if defined(__SSE2__)
    // The steps of a smooth line no wider than three pixels across, four at a time. The
    // pixels a step covers lie within 1.5 of v (outer ≤ 1.5), so they are among the nearest
    // whole number to v and its two neighbours; each one's coverage is worked out with the
    // same float operations as the step-by-step walk of Segment, four steps side by side, and a
    // pixel is blended when it is in the picture and covered. The pixels of one step are
    // blended in the walk's order, and the steps follow each other as in the walk, so every
    // pixel comes out the same.
    void ThinSteps(int u, int end, int step, bool steep, float u0, float v0, float slope, float reach, float outer,
                   float run0, float perPixel, int vLimit);
#endif

    std::uint32_t* m_bits;
    int m_w, m_h, m_stride;
    bool m_smooth;
    bool m_fourAtATime;
    BlendColour m_colour;
    float m_alpha = 1, m_half = 0.5f;
    bool m_dashed = false;
    float m_run = 0;
};

}  // namespace QvDoc

#endif  // QVENGINE_LINE_WRITER_H
