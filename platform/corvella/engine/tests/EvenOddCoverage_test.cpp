// The coverage of even-odd filled polygons, pixel by pixel, against areas worked out by hand.
#include "EvenOddCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using QvDoc::EvenOddCoverage;
using QvDoc::ScenePoint;

namespace {

using Ring = std::vector<ScenePoint>;

Ring Box(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// Every pixel's coverage, rows from the top; checks on the way that each row's runs are in
// order, apart and within the picture.
std::vector<float> Cover(int w, int h, const std::vector<Ring>& rings) {
    EvenOddCoverage c(w, h);
    for (const Ring& r : rings)
        c.AddRing(r);
    std::vector<float> out(static_cast<std::size_t>(w) * h, 0.0f);
    for (int y = 0; y < h; ++y) {
        int end = 0;
        for (const EvenOddCoverage::Span& s : c.NextRow()) {
            EXPECT_GE(s.first, end) << "row " << y;
            EXPECT_LT(s.first, s.last) << "row " << y;
            EXPECT_LE(s.last, w) << "row " << y;
            EXPECT_GT(s.cover, 0.0f);
            EXPECT_LE(s.cover, 1.0f);
            for (int x = std::max(0, s.first); x < std::min(w, s.last); ++x)
                out[static_cast<std::size_t>(y) * w + x] = s.cover;
            end = s.last;
        }
    }
    EXPECT_TRUE(c.NextRow().empty()) << "a row past the last";
    return out;
}

// The part of pixel (x, y) inside the box, when its top and bottom lie on quarter pixels
// (there the four sample lines give the area exactly).
double BoxShare(int x, int y, double x0, double y0, double x1, double y1) {
    const double w = std::max(0.0, std::min<double>(x + 1, x1) - std::max<double>(x, x0));
    const double h = std::max(0.0, std::min<double>(y + 1, y1) - std::max<double>(y, y0));
    return w * h;
}

}  // namespace

// Boxes with edges on quarter pixels, each pixel against its share of the area: a box alone;
// a box with a hole (even-odd: the hole is empty whichever way its ring runs); a box round
// everything with a ring inside (a fill of all but the ring's inside, as the sky's band is
// filled when the point behind the viewer lies in it); a box reaching past every side.
TEST(EvenOddCoverage, PixelsHoldTheirShareOfTheArea) {
    constexpr int w = 40, h = 30;
    struct Case {
        const char* name;
        std::vector<Ring> rings;
        std::vector<std::array<double, 4>> boxes;  // filled boxes, the later cut from the earlier
    };
    Ring hole = Box(14.5f, 9.25f, 20.75f, 14.0f);
    std::reverse(hole.begin(), hole.end());
    const std::vector<Case> cases = {
        {"box", {Box(10.25f, 5.5f, 30.75f, 20.0f)}, {{10.25, 5.5, 30.75, 20.0}}},
        {"box with a hole", {Box(10.25f, 5.5f, 30.75f, 20.0f), hole}, {{10.25, 5.5, 30.75, 20.0}, {14.5, 9.25, 20.75, 14.0}}},
        {"all but a ring", {Box(-1e4f, -1e4f, 1e4f, 1e4f), Box(5.75f, 3.25f, 12.5f, 26.75f)},
         {{0, 0, w, h}, {5.75, 3.25, 12.5, 26.75}}},
        {"past every side", {Box(-3.5f, -7.0f, 45.0f, 31.5f)}, {{0, 0, w, h}}},
    };
    for (const Case& c : cases) {
        const std::vector<float> got = Cover(w, h, c.rings);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto& b = c.boxes;
                double want = BoxShare(x, y, b[0][0], b[0][1], b[0][2], b[0][3]);
                if (b.size() > 1)
                    want -= BoxShare(x, y, b[1][0], b[1][1], b[1][2], b[1][3]);
                ASSERT_NEAR(got[static_cast<std::size_t>(y) * w + x], want, 1e-5) << c.name << " at " << x << ", " << y;
            }
    }
}

// Slanted edges: a triangle's coverage sums to its area (each sample line's span is exact,
// and the lines sample the width, which is linear in y between vertices), pixels wholly
// inside are 1 and pixels far outside 0; a ring cut by the picture's edge covers what the
// whole ring does there; two crossing rings leave their common part empty; points that are
// not finite are passed over, never read as coordinates.
TEST(EvenOddCoverage, SlantedEdgesCrossingRingsAndBadPoints) {
    constexpr int w = 64, h = 48;
    const Ring triangle = {{3.3f, 2.1f}, {60.7f, 17.9f}, {21.2f, 45.6f}};
    const std::vector<float> t = Cover(w, h, {triangle});
    double sum = 0;
    for (float v : t)
        sum += v;
    const double area = 0.5 * std::fabs((60.7 - 3.3) * (45.6 - 2.1) - (21.2 - 3.3) * (17.9 - 2.1));
    EXPECT_NEAR(sum, area, 0.05);
    EXPECT_FLOAT_EQ(t[20 * w + 25], 1.0f);
    EXPECT_FLOAT_EQ(t[40 * w + 50], 0.0f);

    const std::vector<float> x = Cover(w, h, {Box(4, 4, 24, 24), Box(14, 14, 34, 34)});
    EXPECT_FLOAT_EQ(x[8 * w + 8], 1.0f);
    EXPECT_FLOAT_EQ(x[18 * w + 18], 0.0f);
    EXPECT_FLOAT_EQ(x[30 * w + 30], 1.0f);

    // A ring reaching far off the picture's left side, its slanted edges there wholly left
    // of the picture along whole rows: the picture holds what the same ring moved 300 pixels
    // right shows in a picture wide enough for all of it.
    const Ring wide = {{-250.3f, -30.2f}, {30.6f, 8.4f}, {12.1f, 44.7f}, {-180.9f, 60.3f}};
    Ring moved = wide;
    for (ScenePoint& p : moved)
        p.x += 300;
    const std::vector<float> clipped = Cover(w, h, {wide}), whole = Cover(w + 300, h, {moved});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_NEAR(clipped[static_cast<std::size_t>(y) * w + x],
                        whole[static_cast<std::size_t>(y) * (w + 300) + x + 300], 1e-4)
                << x << ", " << y;

    const float nan = std::nanf(""), inf = INFINITY;
    const std::vector<float> bad = Cover(w, h, {{{nan, 3}, {10, inf}, {20, 20}}, Box(1, 1, 3, 3)});
    EXPECT_FLOAT_EQ(bad[2 * w + 2], 1.0f);
}
