// LumaCentroid: where a drawn object's light is, for the tests that find stars in pictures;
// LabelInk: where a label's ink lies, for the tests that look at drawn names.
#ifndef QVENGINE_TESTS_CENTROID_H
#define QVENGINE_TESTS_CENTROID_H

#include <algorithm>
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

// The columns of a label's ink in a picture of width x height, searched within the box
// (left, top)-(right, bottom) (clipped to the picture): those of its topmost row of ink and
// those of all of it. ink(x, y) says whether a pixel is the label's; found is false when the
// box holds none.
struct InkExtent {
    bool found = false;
    int topLeft = 0, topRight = 0;  // the topmost row's
    int left = 0, right = 0;        // the whole label's
};

template <typename Ink>
InkExtent LabelInk(const Ink& ink, int left, int top, int right, int bottom, int width, int height) {
    int first = -1, inkLeft = width, inkRight = -1, wholeLeft = width, wholeRight = -1;
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(width, right); ++x)
            if (ink(x, y)) {
                if (first < 0)
                    first = y;
                if (y == first)
                    inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
                wholeLeft = std::min(wholeLeft, x), wholeRight = std::max(wholeRight, x);
            }
    return InkExtent{first >= 0, inkLeft, inkRight, wholeLeft, wholeRight};
}

#endif  // QVENGINE_TESTS_CENTROID_H
