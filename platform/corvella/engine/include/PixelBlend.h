// Blending of pixels (0x00RRGGBB) with their three channels side by side, shared by the
// painters that write straight into a picture's bits.
#ifndef QVENGINE_PIXEL_BLEND_H
#define QVENGINE_PIXEL_BLEND_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QvDoc {

#if defined(__SSE2__)
// A pixel's blue, green, red and top bytes as four floats, and back: each lane truncated
// (values 0…255.5), the top byte left 0. Blends that work the channels side by side with
// these do the same float operations in the same order as one channel at a time.
inline __m128 Channels(std::uint32_t p) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_cvtsi32_si128(static_cast<int>(p));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(bytes, zero), zero));
}

inline std::uint32_t Packed(__m128 v) {
    const __m128i q = _mm_cvttps_epi32(v);
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(q, q), _mm_setzero_si128());
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes)) & 0xFFFFFFu;
}
#endif

// A colour to blend pixels towards: Blend moves the pixel p towards it by a (0 < a ≤ 1),
// channel by channel, the three channels worked side by side (Channels, Packed).
struct BlendColour {
    explicit BlendColour(std::uint32_t rgb = 0) {
        for (int c = 0; c < 3; ++c)
            channel[c] = static_cast<float>((rgb >> (8 * c)) & 0xFF);
#if defined(__SSE2__)
        side = _mm_setr_ps(channel[0], channel[1], channel[2], 0.0f);
#endif
    }
    void Blend(std::uint32_t& p, float a) const {
#if defined(__SSE2__)
        const __m128 d = Channels(p);
        p = Packed(_mm_add_ps(_mm_add_ps(d, _mm_mul_ps(_mm_sub_ps(side, d), _mm_set1_ps(a))), _mm_set1_ps(0.5f)));
#else
        std::uint32_t out = 0;
        for (int s = 0; s < 3; ++s) {
            const float d = static_cast<float>((p >> (8 * s)) & 0xFF);
            out |= static_cast<std::uint32_t>(d + (channel[s] - d) * a + 0.5f) << (8 * s);
        }
        p = out;
#endif
    }

    float channel[3];  // blue, green and red, 0…255
#if defined(__SSE2__)
    __m128 side;  // the same, side by side
#endif
};

}  // namespace QvDoc

#endif  // QVENGINE_PIXEL_BLEND_H
