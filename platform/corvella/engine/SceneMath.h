// Helpers shared by the files of QvDoc::Scene: the engine's constants, the product with a
// transposed matrix, normalising, the length tests of projected points and colour mixing.
#ifndef QVENGINE_SCENE_MATH_H
#define QVENGINE_SCENE_MATH_H

#include <cmath>
#include <cstdint>
#include <cstring>

#include "mathvoro.h"
#include "QuorvaneUnits.h"

namespace QvDoc::SceneMath {

constexpr double kLightAuPerDay = 173.1446326846693;
constexpr std::uint32_t kNoKind = 0xFFFFFFFFu;

// Mathvoro's 3-vector routines, in their inline forms: the scene runs them for every star
// and every point of its lines.
using mathvoro::MV3prod;
using mathvoro::SV3prod;
using mathvoro::V3Mprod;
using mathvoro::Vprod;

// ProductWithTranspose: C = A · transpose(B) of 3×3 matrices (as for a frame given from
// J2000, taken from the equator of date: its matrix times the transposed precession).
inline void ProductWithTranspose(const double* A, const double* B, double* C) {
    double T[9];
    Mtrans(B, T, 3, 3);
    M3prod(A, T, C);
}

inline void Normalise(double* v) {
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= r;
}

// Whether the length of (dx, dy) is below (LengthBelow) or above (LengthAbove) a limit,
// decided as std::hypot(dx, dy) < limit (> limit) decides it: the squares settle it unless
// they lie within rounding of each other, where the hypotenuse itself is taken.
inline bool LengthBelow(double dx, double dy, double limit) {
    const double d2 = dx * dx + dy * dy, l2 = limit * limit;
    if (d2 < l2 * (1 - 1e-12))
        return true;
    if (d2 > l2 * (1 + 1e-12))
        return false;
    return std::hypot(dx, dy) < limit;
}

inline bool LengthAbove(double dx, double dy, double limit) {
    const double d2 = dx * dx + dy * dy, l2 = limit * limit;
    if (d2 > l2 * (1 + 1e-12))
        return true;
    if (d2 < l2 * (1 - 1e-12))
        return false;
    return std::hypot(dx, dy) > limit;
}

inline void Spherical(double lon, double lat, double* v) {
    v[0] = std::cos(lat) * std::cos(lon);
    v[1] = std::cos(lat) * std::sin(lon);
    v[2] = std::sin(lat);
}

inline void Identity(double* M) {
    const double I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::memcpy(M, I, sizeof I);
}

inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, double t) {
    t = std::clamp(t, 0.0, 1.0);
    std::uint32_t out = 0;
    for (int s = 0; s < 24; s += 8) {
        const double ca = (a >> s) & 0xFF, cb = (b >> s) & 0xFF;
        out |= static_cast<std::uint32_t>(ca + (cb - ca) * t + 0.5) << s;  // rounded: the sum is 0…255
    }
    return out;
}

}  // namespace QvDoc::SceneMath

#endif  // QVENGINE_SCENE_MATH_H
