// Helpers shared by the files of QvDoc::Scene: the engine's constants, small vector and
// matrix routines, the length tests of projected points and colour mixing.
#ifndef QVENGINE_SCENE_MATH_H
#define QVENGINE_SCENE_MATH_H

#include <cmath>
#include <cstdint>
#include <cstring>

namespace QvDoc::SceneMath {

constexpr double kDeg = 0.017453292519943295;
constexpr double kTwoPi = 2.0 * M_PI;
constexpr double kLightAuPerDay = 173.1446326846693;
constexpr double kKmPerAu = 149597870.7;
constexpr double kMasToRad = kDeg / 3.6e6;
constexpr std::uint32_t kNoKind = 0xFFFFFFFFu;

inline void Mul(const double* M, const double* v, double* out) {
    const double x = v[0], y = v[1], z = v[2];
    out[0] = M[0] * x + M[1] * y + M[2] * z;
    out[1] = M[3] * x + M[4] * y + M[5] * z;
    out[2] = M[6] * x + M[7] * y + M[8] * z;
}

inline void MulT(const double* M, const double* v, double* out) {  // transpose(M) · v
    const double x = v[0], y = v[1], z = v[2];
    out[0] = M[0] * x + M[3] * y + M[6] * z;
    out[1] = M[1] * x + M[4] * y + M[7] * z;
    out[2] = M[2] * x + M[5] * y + M[8] * z;
}

inline void MatMul(const double* A, const double* B, double* C) {
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = A[3 * i] * B[j] + A[3 * i + 1] * B[3 + j] + A[3 * i + 2] * B[6 + j];
    std::memcpy(C, r, sizeof r);
}

inline void MatMulT(const double* A, const double* B, double* C) {  // A · transpose(B)
    double r[9];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[3 * i + j] = A[3 * i] * B[3 * j] + A[3 * i + 1] * B[3 * j + 1] + A[3 * i + 2] * B[3 * j + 2];
    std::memcpy(C, r, sizeof r);
}

inline void Normalise(double* v) {
    const double r = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (r > 0)
        for (int k = 0; k < 3; ++k)
            v[k] /= r;
}

inline double Dot(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void Cross(const double* a, const double* b, double* c) {
    c[0] = a[1] * b[2] - a[2] * b[1];
    c[1] = a[2] * b[0] - a[0] * b[2];
    c[2] = a[0] * b[1] - a[1] * b[0];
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
        out |= static_cast<std::uint32_t>(std::lround(ca + (cb - ca) * t)) << s;
    }
    return out;
}

}  // namespace QvDoc::SceneMath

#endif  // QVENGINE_SCENE_MATH_H
