// LumaCentroid: where a drawn object's light is, for the tests that find stars in pictures.
#ifndef QVENGINE_TESTS_CENTROID_H
#define QVENGINE_TESTS_CENTROID_H

#include <cmath>

// The luminance-weighted centroid (cx, cy) of the pixels whose centres (at + 0.5) lie within
// radius of (x, y); luma(px, py) gives a pixel's luminance (0 outside the picture). False when
// all of them are black.
template <typename Luma>
bool LumaCentroid(const Luma& luma, double x, double y, double radius, double& cx, double& cy) {
    double sw = 0, sx = 0, sy = 0;
    const int reach = static_cast<int>(std::ceil(radius));
    for (int py = static_cast<int>(y) - reach; py <= static_cast<int>(y) + reach; ++py)
        for (int px = static_cast<int>(x) - reach; px <= static_cast<int>(x) + reach; ++px) {
            if (std::hypot(px + 0.5 - x, py + 0.5 - y) > radius)
                continue;
            const double w = luma(px, py);
            sw += w;
            sx += w * (px + 0.5);
            sy += w * (py + 0.5);
        }
    if (sw <= 0)
        return false;
    cx = sx / sw;
    cy = sy / sw;
    return true;
}

#endif  // QVENGINE_TESTS_CENTROID_H
