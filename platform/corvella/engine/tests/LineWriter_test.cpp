// The line writer walks thin smooth lines four steps at a time; every pixel must come out as
// the step-by-step walk leaves it, for lines of every direction, width and dash, crossing the
// picture's edges, over a picture that is not blank.
#include "LineWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

using QvDoc::LineWriter;
using QvDoc::ScenePoint;

namespace {

constexpr int kWidth = 157, kHeight = 93;  // odd sizes: rows of a width that is no multiple of four

struct Stroke {
    std::vector<ScenePoint> points;
    bool closed, dashed;
    std::uint32_t rgb;
    double alpha, width;
};

std::vector<std::uint32_t> Draw(const std::vector<Stroke>& strokes, bool fourAtATime, bool smooth) {
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth) * kHeight);
    std::mt19937 noise(7);
    for (std::uint32_t& p : bits)
        p = noise() & 0xFFFFFF;
    LineWriter writer(bits.data(), kWidth, kHeight, kWidth * 4, smooth, fourAtATime);
    for (const Stroke& s : strokes)
        writer.Polyline(s.points, s.closed, s.rgb, s.alpha, s.width, s.dashed);
    return bits;
}

std::vector<Stroke> RandomStrokes(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> x(-40.0f, kWidth + 40.0f), y(-40.0f, kHeight + 40.0f), nudge(-3.0f, 3.0f);
    // The widths the sky draws with (0.8 to 1.3), a thin one, and wider ones the four-step
    // walk leaves to the step-by-step one.
    const double widths[] = {0.3, 0.8, 1.0, 1.1, 1.2, 1.3, 1.9, 2.2, 4.0};
    std::vector<Stroke> strokes;
    for (int k = 0; k < 200; ++k) {
        Stroke s;
        const int n = 2 + static_cast<int>(random() % 6);
        s.points.push_back({x(random), y(random)});
        for (int p = 1; p < n; ++p) {
            // Now and then a short segment, a vertical or horizontal one, or one exactly on
            // a pixel row.
            const ScenePoint last = s.points.back();
            switch (random() % 5) {
            case 0: s.points.push_back({last.x + nudge(random), last.y + nudge(random)}); break;
            case 1: s.points.push_back({last.x, y(random)}); break;
            case 2: s.points.push_back({x(random), std::round(last.y)}); break;
            default: s.points.push_back({x(random), y(random)});
            }
        }
        s.closed = random() % 4 == 0;
        s.dashed = random() % 3 == 0;
        s.rgb = random() & 0xFFFFFF;
        s.alpha = 0.3 + 0.7 * (random() % 100) / 99.0;
        s.width = widths[random() % (sizeof widths / sizeof widths[0])];
        strokes.push_back(s);
    }
    return strokes;
}

TEST(LineWriter, FourStepsAtATimeLeaveEveryPixelAsTheStepByStepWalk) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        const std::vector<Stroke> strokes = RandomStrokes(seed);
        for (const bool smooth : {true, false}) {
            const auto fast = Draw(strokes, true, smooth), walked = Draw(strokes, false, smooth);
            std::size_t differ = 0, first = 0;
            for (std::size_t i = 0; i < fast.size(); ++i)
                if (fast[i] != walked[i] && differ++ == 0)
                    first = i;
            EXPECT_EQ(differ, 0u) << "seed " << seed << (smooth ? " smooth" : " plain") << ": first at (" << first % kWidth
                                  << ", " << first / kWidth << ")";
        }
    }
}

// A line of width 1 along a pixel row covers that row wholly and leaves its neighbours; a
// diagonal one at 45° covers each column's two nearest pixels in part, their coverages
// adding up to its width across the column (√2).
TEST(LineWriter, CoverageOfLinesAlongARowAndAtFortyFiveDegrees) {
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth) * kHeight, 0);
    LineWriter writer(bits.data(), kWidth, kHeight, kWidth * 4, true);
    writer.Polyline({{10, 20}, {100, 20}}, false, 0xFFFFFF, 1.0, 1.0, false);
    for (int x = 10; x < 100; ++x) {
        EXPECT_EQ(bits[20 * kWidth + x], 0xFFFFFFu) << x;
        EXPECT_EQ(bits[19 * kWidth + x], 0u) << x;
        EXPECT_EQ(bits[21 * kWidth + x], 0u) << x;
    }
    std::fill(bits.begin(), bits.end(), 0);
    writer.Polyline({{10.0f, 30.0f}, {60.0f, 80.0f}}, false, 0x0000FF, 1.0, 1.0, false);
    for (int x = 15; x < 55; ++x) {
        int sum = 0;
        for (int y = 0; y < kHeight; ++y)
            sum += static_cast<int>(bits[static_cast<std::size_t>(y) * kWidth + x] & 0xFF);
        EXPECT_NEAR(sum / 255.0, std::sqrt(2.0), 0.02) << x;
    }
}

}  // namespace
