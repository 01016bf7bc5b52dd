// The line writer's walks: step by step, and four steps at a time for thin smooth lines.
#include "LineWriter.h"

#include <algorithm>
#include <cmath>

namespace QvDoc {

void LineWriter::Segment(ScenePoint a, ScenePoint b) {
    float dx = b.x - a.x, dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 1e-4f) || !std::isfinite(len))
        return;
    // Clipped to the picture with a margin (Liang-Barsky); the dash keeps its phase.
    const float m = m_half + 2.0f;
    float t0 = 0, t1 = 1;
    const float p[4] = {-dx, dx, -dy, dy};
    const float q[4] = {a.x + m, m_w - 1 + m - a.x, a.y + m, m_h - 1 + m - a.y};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) {
                m_run += len;
                return;
            }
        } else {
            const float t = q[k] / p[k];
            if (p[k] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
    }
    if (t0 >= t1) {
        m_run += len;
        return;
    }
    const float run0 = m_run + t0 * len;
    m_run += len;
    const ScenePoint c{a.x + t0 * dx, a.y + t0 * dy}, e{a.x + t1 * dx, a.y + t1 * dy};
    dx = e.x - c.x;
    dy = e.y - c.y;
    const bool steep = std::fabs(dy) > std::fabs(dx);
    // Walk u along the major axis, v across it; the line's width across is half / cos.
    const float u0 = steep ? c.y : c.x, v0 = steep ? c.x : c.y;
    const float du = steep ? dy : dx, dv = steep ? dx : dy;
    if (std::fabs(du) < 1e-6f)
        return;
    const float slope = dv / du;
    const float cosine = std::fabs(du) / std::sqrt(du * du + dv * dv);
    const float reach = m_half / cosine;  // half the width along the minor axis
    const float perPixel = 1.0f / cosine;  // length along the line per major step
    const int first = static_cast<int>(std::lround(u0)), last = static_cast<int>(std::lround(u0 + du));
    const int step = last >= first ? 1 : -1;
    // Steps and pixels outside the picture are passed over before any coverage is taken.
    const int uLimit = steep ? m_h : m_w, vLimit = steep ? m_w : m_h;
    const float edge = m_smooth ? 0.0f : std::max(0.5f, reach);
    const float outer = reach + 0.5f, thin = 2.0f * reach;
    // Only the steps inside the picture are walked.
    int u = first, end = last;
    if (step > 0) {
        u = std::max(u, 0);
        end = std::max(u, std::min(end, uLimit));
    } else {
        u = std::min(u, uLimit - 1);
        end = std::min(u, std::max(end, -1));
    }
#if defined(__SSE2__)
    if (m_fourAtATime && m_smooth && outer <= 1.5f) {
        ThinSteps(u, end, step, steep, u0, v0, slope, reach, outer, run0, perPixel, vLimit);
        return;
    }
#endif
    const std::size_t stride = static_cast<std::size_t>(m_stride);
    const bool smooth = m_smooth;
    const float alpha = m_alpha;
    const BlendColour colour = m_colour;
    for (; u != end; u += step) {
        const float along = (static_cast<float>(u) - u0) * static_cast<float>(step);
        if (along < -0.5f)
            continue;
        if (m_dashed && DashOff(run0 + std::max(0.0f, along) * perPixel))
            continue;
        const float v = v0 + (static_cast<float>(u) - u0) * slope;
        int lo = std::max(0, static_cast<int>(std::floor(v - reach - 0.5f)));
        int hi = std::min(vLimit - 1, static_cast<int>(std::ceil(v + reach + 0.5f)));
        // Coverage of the pixel q across by the band |v' − v| ≤ reach, in a box filter;
        // plain drawing: full or none. The covered pixels are one run, the middle of
        // lo…hi: its ends are found first, so the run is walked without a branch that
        // depends on where the line crosses the pixels.
        auto cover = [&](int q) {
            const float d = std::fabs(static_cast<float>(q) - v);
            if (!smooth)
                return d <= edge ? 1.0f : 0.0f;
            const float c = std::clamp(outer - d, 0.0f, 1.0f);
            return reach < 0.5f ? std::min(c, thin) : c;
        };
        while (lo <= hi && !(cover(lo) > 0))
            ++lo;
        while (hi >= lo && !(cover(hi) > 0))
            --hi;
        if (lo > hi)
            continue;
        // The pixels across: along a row (steep) or down a column. The memory a few steps
        // ahead is fetched early: the next rows of a steep line, the next cache line of
        // each row a shallow line crosses.
        std::uint32_t* pixel;
        std::size_t next;
        if (steep) {
            const int ahead = u + 24 * step;
            if (ahead >= 0 && ahead < uLimit) {
                __builtin_prefetch(Row(ahead) + lo, 1);
                __builtin_prefetch(Row(ahead) + hi, 1);
            }
            pixel = Row(u) + lo;
            next = sizeof(std::uint32_t);
        } else {
            const int ahead = u + 40 * step;
            if ((u & 7) == 0 && ahead >= 0 && ahead < uLimit)
                for (int q = lo; q <= hi; ++q)
                    __builtin_prefetch(Row(q) + ahead, 1);
            pixel = Row(lo) + u;
            next = stride;
        }
        for (int q = lo; q <= hi; ++q) {
            const float a = cover(q) * alpha;
            if (a > 0)
                colour.Blend(*pixel, a);
            pixel = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(pixel) + next);
        }
    }
}

#if defined(__SSE2__)
void LineWriter::ThinSteps(int u, int end, int step, bool steep, float u0, float v0, float slope, float reach,
                           float outer, float run0, float perPixel, int vLimit) {
    const int count = (end - u) * step;
    if (count <= 0)
        return;
    const __m128 vu0 = _mm_set1_ps(u0), vv0 = _mm_set1_ps(v0), vslope = _mm_set1_ps(slope);
    const __m128 vouter = _mm_set1_ps(outer), vthin = _mm_set1_ps(2.0f * reach), vstep = _mm_set1_ps(static_cast<float>(step));
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f), valpha = _mm_set1_ps(m_alpha), sign = _mm_set1_ps(-0.0f);
    const __m128i lowest = _mm_set1_epi32(-1), highest = _mm_set1_epi32(vLimit);
    const __m128i lanes = _mm_setr_epi32(0, step, 2 * step, 3 * step);
    const bool thin = reach < 0.5f;
    const BlendColour colour = m_colour;
    alignas(16) float cover[3][4];
    alignas(16) int across[3][4];
    alignas(16) float along[4];
    for (int i = 0; i < count; i += 4) {
        const int first = u + i * step;
        const __m128 uf = _mm_cvtepi32_ps(_mm_add_epi32(_mm_set1_epi32(first), lanes));
        const __m128 du = _mm_sub_ps(uf, vu0);
        const __m128 v = _mm_add_ps(vv0, _mm_mul_ps(du, vslope));
        _mm_store_ps(along, _mm_mul_ps(du, vstep));
        const __m128i nearest = _mm_cvtps_epi32(v);
        for (int k = 0; k < 3; ++k) {
            const __m128i q = _mm_add_epi32(nearest, _mm_set1_epi32(k - 1));
            const __m128 d = _mm_andnot_ps(sign, _mm_sub_ps(_mm_cvtepi32_ps(q), v));
            __m128 c = _mm_min_ps(_mm_max_ps(_mm_sub_ps(vouter, d), zero), one);
            if (thin)
                c = _mm_min_ps(c, vthin);
            // Off the picture across: no coverage.
            const __m128i inside = _mm_and_si128(_mm_cmpgt_epi32(q, lowest), _mm_cmplt_epi32(q, highest));
            _mm_store_ps(cover[k], _mm_and_ps(_mm_mul_ps(c, valpha), _mm_castsi128_ps(inside)));
            _mm_store_si128(reinterpret_cast<__m128i*>(across[k]), q);
        }
        const int n = std::min(4, count - i);
        for (int lane = 0; lane < n; ++lane) {
            if (along[lane] < -0.5f)
                continue;
            if (m_dashed && DashOff(run0 + std::max(0.0f, along[lane]) * perPixel))
                continue;
            const int at = first + lane * step;
            if (steep) {
                std::uint32_t* row = Row(at);
                for (int k = 0; k < 3; ++k)
                    if (cover[k][lane] > 0)
                        colour.Blend(row[across[k][lane]], cover[k][lane]);
            } else {
                for (int k = 0; k < 3; ++k)
                    if (cover[k][lane] > 0)
                        colour.Blend(Row(across[k][lane])[at], cover[k][lane]);
            }
        }
    }
}
#endif

}  // namespace QvDoc
