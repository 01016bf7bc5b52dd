// FillSkyAndBand: the sky's rows, and the Milky Way's band over them.
#include "SkyFill.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "EvenOddCoverage.h"
#include "PixelBlend.h"

namespace QvDoc {

namespace {

// BandBlend: a faint fill's colour laid over pixels as cairo lays it, so that a fill written
// straight into the bits leaves the pixels cairo's fill would: exactly where a pixel is
// wholly covered, and in proportion to the coverage at the edges.
//   cairo's result for each channel value is taken once, from a fill of every grey. It is
//   the 8-bit "over" of the premultiplied colour s (alpha sa): s·m + d·(1 − sa·m) with
//   coverage m, each product rounded as x·y/255; when that sum gives every value of the
//   table, runs of pixels are worked eight channels at a time by it (Span). Otherwise each
//   pixel is looked up in the table.
class BandBlend {
public:
    BandBlend(std::uint32_t rgb, double alpha) {
        std::uint32_t px[4 * 256];
        for (int k = 0; k < 4; ++k)
            for (int v = 0; v < 256; ++v)
                px[k * 256 + v] = static_cast<std::uint32_t>(v) * 0x010101u;
        cairo_surface_t* s =
            cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(px), CAIRO_FORMAT_RGB24, 256, 4, 1024);
        cairo_t* cr = cairo_create(s);
        cairo_move_to(cr, -10, -10);
        cairo_line_to(cr, 1000, -10);
        cairo_line_to(cr, -10, 1000);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
        cairo_fill(cr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        cairo_surface_destroy(s);
        for (int c = 0; c < 3; ++c)
            for (int v = 0; v < 256; ++v)
                m_over[c][v] = static_cast<std::uint8_t>(px[256 + v] >> (8 * c));
        for (int sa = 0; sa < 256 && !m_exact; ++sa) {
            bool all = true;
            for (int c = 0; c < 3 && all; ++c)
                for (unsigned v = 0; v < 256 && all; ++v)
                    all = m_over[c][v] == m_over[c][0] + Mul(v, 255 - static_cast<unsigned>(sa));
            if (all) {
                m_exact = true;
                m_alpha = static_cast<unsigned>(sa);
            }
        }
    }

    // The pixels row[0…n), each under the coverage cover.
    void Span(std::uint32_t* row, float cover, int n) const {
        int x = 0;
#if defined(__SSE2__)
        if (m_exact && cover > 0) {
            // s·m and 1 − sa·m are the run's own; only d·(1 − sa·m) is taken pixel by pixel.
            const unsigned m = static_cast<unsigned>(std::min(cover, 1.0f) * 255.0f + 0.5f);
            const auto sm = [&](int c) { return static_cast<short>(Mul(m_over[c][0], m)); };
            const __m128i src = _mm_setr_epi16(sm(0), sm(1), sm(2), 0, sm(0), sm(1), sm(2), 0);
            const __m128i inv = _mm_set1_epi16(static_cast<short>(255 - Mul(m_alpha, m)));
            const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi16(0x80);
            const __m128i colours = _mm_set1_epi32(0xFFFFFF);
            auto two = [&](__m128i d) {  // two pixels: s·m + d·(1 − sa·m), the product rounded
                const __m128i t = _mm_add_epi16(_mm_mullo_epi16(d, inv), round);
                return _mm_add_epi16(src, _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8));
            };
            for (; x + 4 <= n; x += 4) {
                const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                const __m128i out = _mm_packus_epi16(two(_mm_unpacklo_epi8(d, zero)), two(_mm_unpackhi_epi8(d, zero)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), _mm_and_si128(out, colours));
            }
        }
#endif
        for (; x < n; ++x)
            Blend(row[x], cover);
    }

    void Blend(std::uint32_t& p, float cover) const {
        if (!(cover > 0))
            return;
        std::uint32_t out = 0;
        const unsigned m = static_cast<unsigned>(std::min(cover, 1.0f) * 255.0f + 0.5f);
        for (int c = 0; c < 3; ++c) {
            const unsigned d = (p >> (8 * c)) & 0xFF, o = m_over[c][d];
            unsigned v;
            if (m_exact)
                v = Mul(m_over[c][0], m) + Mul(d, 255 - Mul(m_alpha, m));
            else
                v = cover >= 1 ? o
                               : static_cast<unsigned>(static_cast<float>(d) +
                                                       (static_cast<float>(o) - static_cast<float>(d)) * cover + 0.5f);
            out |= v << (8 * c);
        }
        p = out;
    }

private:
    static unsigned Mul(unsigned a, unsigned b) {
        const unsigned t = a * b + 0x80;
        return (t + (t >> 8)) >> 8;
    }

    std::uint8_t m_over[3][256];  // channel, value under the fill → value with it
    bool m_exact = false;         // the table is the 8-bit "over" of m_over[·][0] and m_alpha
    unsigned m_alpha = 0;
};

// One pixel of a smooth row's cell: each channel's value at the cell's left node column plus
// its span to the right one times fx, rounded to the nearest value.
inline std::uint32_t CellPixel(const float* left, const float* span, float fx) {
    std::uint32_t out = 0;
    for (int k = 0; k < 3; ++k)
        out |= static_cast<std::uint32_t>(left[k] + span[k] * fx + 0.5f) << (8 * k);
    return out;
}

}  // namespace

// FillColour: n pixels of one colour, eight at a time.
inline void FillColour(std::uint32_t* row, int n, std::uint32_t colour) {
    typedef std::uint32_t Pixels __attribute__((vector_size(32)));
    const Pixels eight = Pixels{} + colour;
    int x = 0;
    for (; x + 8 <= n; x += 8)
        std::memcpy(row + x, &eight, sizeof eight);
    for (; x < n; ++x)
        row[x] = colour;
}

// The row's vector functions: a copy for processors with AVX2 beside the default one, chosen
// at load time; both do the same float operations lane by lane (no fused multiply-add).
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define SKY_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef SKY_ROW_CLONES
#define SKY_ROW_CLONES
#endif
typedef float Floats __attribute__((vector_size(32)));      // eight floats
typedef std::int32_t Ints __attribute__((vector_size(32)));  // eight 32-bit integers

// CellPixels: the n pixels of a smooth row's cell from their places fx, each as CellPixel
// gives it: eight at a time with one channel in a vector (two SSE registers, or one AVX
// register), the rest one by one.
SKY_ROW_CLONES
void CellPixels(std::uint32_t* row, const float* fx, int n, const float* left, const float* span) {
    int x = 0;
    for (; x + 8 <= n; x += 8) {
        Floats f;
        std::memcpy(&f, fx + x, sizeof f);
        Ints out = {};
        for (int k = 0; k < 3; ++k) {
            const Floats v = (left[k] + span[k] * f) + 0.5f;
            out |= __builtin_convertvector(v, Ints) << (8 * k);
        }
        std::memcpy(row + x, &out, sizeof out);
    }
    for (; x < n; ++x)
        row[x] = CellPixel(left, span, fx[x]);
}

// CellEnds: the first and last pixels of each of a smooth row's cells, as CellPixel gives
// them: cell c runs from node column c (fx 0) to its last pixel at lastFx[c], with column
// values column[k][c] and column[k][c + 1]; eight cells at a time as in CellPixels.
SKY_ROW_CLONES
void CellEnds(const float* const column[3], const float* lastFx, int cells, std::uint32_t* first, std::uint32_t* last) {
    int c = 0;
    for (; c + 8 <= cells; c += 8) {
        Floats g;
        std::memcpy(&g, lastFx + c, sizeof g);
        Ints a = {}, b = {};
        for (int k = 0; k < 3; ++k) {
            Floats left, right;
            std::memcpy(&left, column[k] + c, sizeof left);
            std::memcpy(&right, column[k] + c + 1, sizeof right);
            const Floats span = right - left;
            a |= __builtin_convertvector((left + span * 0.0f) + 0.5f, Ints) << (8 * k);
            b |= __builtin_convertvector((left + span * g) + 0.5f, Ints) << (8 * k);
        }
        std::memcpy(first + c, &a, sizeof a);
        std::memcpy(last + c, &b, sizeof b);
    }
    for (; c < cells; ++c) {
        float left[3], span[3];
        for (int k = 0; k < 3; ++k) {
            left[k] = column[k][c];
            span[k] = column[k][c + 1] - left[k];
        }
        first[c] = CellPixel(left, span, 0.0f);
        last[c] = CellPixel(left, span, lastFx[c]);
    }
}

namespace {

// SkyRows: the sky's colour row by row (Fill), from the scene's grid of colours: each cell in
// its node's colour when plain; bilinear between the nodes when smooth, each row first
// between the node rows above and below it for every node column, then each pixel between
// the two columns round it, in floats, rounded to the nearest value (CellPixel), runs of one
// colour filled at once; black without a sky colour, and one colour where every node has it.
class SkyRows {
public:
    SkyRows(const SceneBackground& bg, int w, bool smooth)
        : m_bg(bg), m_w(w), m_coloured(bg.skyColour && bg.cols > 1 && bg.rows > 1), m_smooth(smooth) {
        if (!m_coloured)
            return;
        // A sky of one colour (a narrow field, where the colour moves by less than a level) is
        // that colour in every pixel, smooth or plain.
        m_one = std::all_of(bg.colours.begin(), bg.colours.end(), [&](std::uint32_t c) { return c == bg.colours[0]; });
        if (m_one)
            return;
        const int step = bg.gridStep;
        if (!smooth) {
            m_node.resize(static_cast<std::size_t>(w));
            for (int x = 0; x < w; ++x)
                m_node[static_cast<std::size_t>(x)] = std::min(bg.cols - 1, (x + step / 2) / step);
            return;
        }
        m_fx.resize(static_cast<std::size_t>(w));
        for (int x = 0; x < w; ++x) {
            const int c = std::min(bg.cols - 2, x / step);
            m_fx[static_cast<std::size_t>(x)] = static_cast<float>(x - c * step) / step;
        }
        // Each cell's last pixel: the next cell's first less one, the picture's last for the
        // last cell.
        const std::size_t cells = static_cast<std::size_t>(bg.cols - 1);
        m_lastFx.resize(cells);
        for (std::size_t c = 0; c < cells; ++c)
            m_lastFx[c] = m_fx[c + 1 == cells ? static_cast<std::size_t>(w - 1) : (c + 1) * step - 1];
        m_first.resize(cells);
        m_last.resize(cells);
        // The nodes' channels as floats, one plane a channel, and a row's values at the node
        // columns likewise (taken four columns at a time).
        const std::size_t nodes = static_cast<std::size_t>(bg.cols) * bg.rows;
        for (int k = 0; k < 3; ++k) {
            m_node3[k].resize(nodes);
            for (std::size_t i = 0; i < nodes; ++i)
                m_node3[k][i] = static_cast<float>((bg.colours[i] >> (8 * k)) & 0xFF);
            m_column[k].resize(static_cast<std::size_t>(bg.cols));
        }
    }

    void Fill(int y, std::uint32_t* row) {
        const SceneBackground& bg = m_bg;
        const int w = m_w, step = bg.gridStep;
        if (!m_coloured) {
            std::fill(row, row + w, 0u);
            return;
        }
        if (m_one) {
            FillColour(row, w, bg.colours[0]);
            return;
        }
        if (!m_smooth) {
            const std::uint32_t* g =
                &bg.colours[static_cast<std::size_t>(std::min(bg.rows - 1, (y + step / 2) / step)) * bg.cols];
            for (int x = 0; x < w; ++x)
                row[x] = g[m_node[static_cast<std::size_t>(x)]];
            return;
        }
        const int r = std::min(bg.rows - 2, y / step);
        const float fy = static_cast<float>(y - r * step) / step;
        // Between two node rows of the same colours every row is the same (a small field's
        // sky in twilight is one colour nearly everywhere): the band's first row is worked
        // out, the others are copies of it.
        if (r != m_band) {
            const std::size_t cols = static_cast<std::size_t>(bg.cols), at = static_cast<std::size_t>(r) * cols;
            m_band = r;
            m_flat = true;
            for (int k = 0; k < 3 && m_flat; ++k)
                m_flat = std::memcmp(&m_node3[k][at], &m_node3[k][at + cols], cols * sizeof(float)) == 0;
            m_flatRow.clear();
        }
        if (m_flat && !m_flatRow.empty()) {
            std::copy(m_flatRow.begin(), m_flatRow.end(), row);
            return;
        }
        for (int k = 0; k < 3; ++k) {
            const float* above = &m_node3[k][static_cast<std::size_t>(r) * bg.cols];
            const float* below = above + bg.cols;
            float* column = m_column[k].data();
            int c = 0;
#if defined(__SSE2__)
            const __m128 f = _mm_set1_ps(fy);
            for (; c + 4 <= bg.cols; c += 4) {
                const __m128 a = _mm_loadu_ps(above + c), b = _mm_loadu_ps(below + c);
                _mm_storeu_ps(column + c, _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), f)));
            }
#endif
            for (; c < bg.cols; ++c)
                column[c] = above[c] + (below[c] - above[c]) * fy;
        }

        // Across a cell each channel's sum moves one way only (fx rises, and rounding keeps
        // the order): a cell whose first and last pixels agree is one colour, and a run of
        // such cells of the same colour is filled at once.
        const int cells = bg.cols - 1;
        const float* const column[3] = {m_column[0].data(), m_column[1].data(), m_column[2].data()};
        CellEnds(column, m_lastFx.data(), cells, m_first.data(), m_last.data());
        for (int c = 0; c < cells;) {
            const int x = c * step;
            const std::uint32_t colour = m_first[static_cast<std::size_t>(c)];
            if (colour != m_last[static_cast<std::size_t>(c)]) {
                const int end = c == cells - 1 ? w : (c + 1) * step;
                float left[3], span[3];
                for (int k = 0; k < 3; ++k) {
                    left[k] = column[k][c];
                    span[k] = column[k][c + 1] - left[k];
                }
                CellPixels(row + x, &m_fx[static_cast<std::size_t>(x)], end - x, left, span);
                ++c;
                continue;
            }
            int d = c + 1;
            while (d < cells && m_first[static_cast<std::size_t>(d)] == colour && m_last[static_cast<std::size_t>(d)] == colour)
                ++d;
            FillColour(row + x, (d == cells ? w : d * step) - x, colour);
            c = d;
        }
        if (m_flat)
            m_flatRow.assign(row, row + w);
    }

private:
    const SceneBackground& m_bg;
    int m_w;
    bool m_coloured, m_smooth;
    bool m_one = false;            // every node of one colour
    std::vector<int> m_node;       // plain: each column's node
    std::vector<float> m_fx;       // smooth: each column's place between its two nodes, 0…1
    std::vector<float> m_lastFx;   // smooth: the place of each cell's last pixel
    std::vector<std::uint32_t> m_first, m_last;  // smooth: each cell's first and last pixel in the row
    std::vector<float> m_node3[3];   // smooth: the nodes' blue, green and red as floats
    std::vector<float> m_column[3];  // smooth: the row's value at each node column, by channel
    int m_band = -1;                       // smooth: the node row above the last row filled
    bool m_flat = false;                   //   whose colours are those of the node row below
    std::vector<std::uint32_t> m_flatRow;  //   and then its first row (before the band)
};

}  // namespace

void FillSkyAndBand(const Scene& scene, std::uint32_t* bits, int w, int h, int stride, bool smooth) {
    SkyRows sky(scene.Background(), w, smooth);
    // The band's levels, each an even-odd fill: the polygons of one level do not overlap
    // (only their holes lie inside them); the levels in ascending order.
    std::vector<EvenOddCoverage> levels;
    const auto& milkyWay = scene.MilkyWay();
    for (std::size_t k = 0; smooth && k < milkyWay.size();) {
        levels.emplace_back(w, h);
        const std::uint8_t level = milkyWay[k].level;
        for (; k < milkyWay.size() && milkyWay[k].level == level; ++k)
            for (const auto& ring : milkyWay[k].rings)
                if (ring.size() >= 3)
                    levels.back().AddRing(ring);
    }
    auto rowOf = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(bits) + static_cast<std::size_t>(y) * stride);
    };
    if (levels.empty()) {
        for (int y = 0; y < h; ++y)
            sky.Fill(y, rowOf(y));
        return;
    }
    // The blend's table comes from a fill by cairo: taken once per thread and opacity.
    thread_local std::vector<std::pair<double, BandBlend>> blends;
    const double alpha = BandAlpha(scene.Background());
    auto known = std::find_if(blends.begin(), blends.end(), [&](const auto& b) { return b.first == alpha; });
    if (known == blends.end())
        known = blends.insert(blends.end(), {alpha, BandBlend(kBandColour, alpha)});
    const BandBlend& band = known->second;
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = rowOf(y);
        sky.Fill(y, row);
        for (EvenOddCoverage& level : levels)
            for (const EvenOddCoverage::Span& span : level.NextRow())
                band.Span(row + span.first, span.cover, span.last - span.first);
    }
}

}  // namespace QvDoc
