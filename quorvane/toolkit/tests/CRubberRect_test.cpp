// QVGUI::CRubberRect on a memory device context: the figure of each tool, the shape kept
// from the bounds, XOR drawing that leaves no trace, the painting forms that draw the figure
// only on what the window draws again, and the results of End.
#include <gtest/gtest.h>

#include <vector>

#include "CRubberRect.h"
#include "win/display.h"
#include "win/win32.h"

namespace {

constexpr int kW = 400;
constexpr int kH = 200;
constexpr COLORREF kSky = RGB(16, 32, 96);

class RubberTest : public ::testing::Test {
protected:
    void SetUp() override {
        hdc = CreateCompatibleDC(nullptr);
        bitmap = CreateCompatibleBitmap(hdc, kW, kH);
        SelectObject(hdc, bitmap);
        RECT all{0, 0, kW, kH};
        HBRUSH sky = CreateSolidBrush(kSky);
        FillRect(hdc, &all, sky);
        DeleteObject(sky);
        RECT star{10, 10, 30, 30};  // something that is not the sky
        FillRect(hdc, &star, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        dc.Attach(hdc);
        band.m_toolSource = &tool;
        before = Pixels();
    }
    void TearDown() override {
        qvwin::InjectKeyEvent(VK_MENU, false);
        qvwin::PumpMessages();
        dc.Detach();
        DeleteDC(hdc);
        DeleteObject(bitmap);
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> p;
        p.reserve(kW * kH);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                p.push_back(GetPixel(hdc, x, y));
        return p;
    }
    bool Changed(int x, int y) const { return GetPixel(hdc, x, y) != before[y * kW + x]; }

    HDC hdc = nullptr;
    HBITMAP bitmap = nullptr;
    CDC dc;
    long tool = QVGUI::CRubberRect::kToolRectangle;
    QVGUI::CRubberRect band;
    std::vector<COLORREF> before;
    const RECT bounds{0, 0, kW, kH};
    const POINT centre{200, 100};
};

}  // namespace

TEST_F(RubberTest, RectangleKeepsTheWindowShapeAndLeavesNoTrace) {
    ASSERT_TRUE(band.Begin(&centre, &dc, &bounds));
    EXPECT_EQ(Pixels(), before) << "Begin draws nothing";
    POINT p{250, 110};  // dx 50 > dy 10 x ratio 2
    ASSERT_TRUE(band.Track(&p, &dc, true));
    EXPECT_EQ(band.m_rect.left, 150);
    EXPECT_EQ(band.m_rect.top, 75);
    EXPECT_EQ(band.m_rect.right, 250);
    EXPECT_EQ(band.m_rect.bottom, 125);
    std::uint16_t w = 0, h = 0;
    band.GetSize(&w, &h);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 50);
    // The outline with its corners, and the inward marks, each mixed once.
    for (POINT q : {POINT{150, 75}, POINT{250, 75}, POINT{250, 125}, POINT{150, 125}, POINT{170, 75},
                    POINT{150, 90}, POINT{200, 76}, POINT{200, 89}, POINT{151, 100}, POINT{249, 100}})
        EXPECT_TRUE(Changed(q.x, q.y)) << q.x << "," << q.y;
    for (POINT q : {POINT{200, 74}, POINT{200, 91}, POINT{149, 100}, POINT{200, 100}})
        EXPECT_FALSE(Changed(q.x, q.y)) << q.x << "," << q.y;

    POINT p2{200, 150};  // dy 50: half width 100, half height 50
    ASSERT_TRUE(band.Track(&p2, &dc, true));
    EXPECT_EQ(band.m_rect.left, 100);
    EXPECT_EQ(band.m_rect.top, 50);
    EXPECT_FALSE(Changed(150, 75)) << "the old figure is erased before the new one is drawn";

    POINT start{};
    RECT rect{};
    EXPECT_EQ(band.End(&start, &dc, &rect), QVGUI::CRubberRect::kFigureZoomIn);
    EXPECT_EQ(start.x, 200);
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(Pixels(), before) << "erasing restores every pixel";
    EXPECT_EQ(band.End(&start, &dc, &rect), 0) << "End a second time has nothing to erase";
}

TEST_F(RubberTest, AltTurnsTheMarksOutwardsAtTheNextMove) {
    ASSERT_TRUE(band.Begin(&centre, &dc, &bounds));
    POINT p{250, 110};
    band.Track(&p, &dc, true);
    qvwin::InjectKeyEvent(VK_MENU, true);
    qvwin::PumpMessages();
    ASSERT_LT(GetKeyState(VK_MENU), 0);
    POINT p2{250, 111};
    band.Track(&p2, &dc, true);
    EXPECT_EQ(band.m_figure, QVGUI::CRubberRect::kFigureZoomOut);
    EXPECT_TRUE(Changed(200, 74)) << "outward mark above the top side";
    EXPECT_FALSE(Changed(200, 80)) << "the inward mark is erased";
    EXPECT_EQ(band.End(nullptr, &dc, nullptr), QVGUI::CRubberRect::kFigureZoomOut);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(RubberTest, LineToolDrawsALineAndKeepsTheLastRectangle) {
    ASSERT_TRUE(band.Begin(&centre, &dc, &bounds));
    POINT p{250, 110};
    band.Track(&p, &dc, true);
    band.Track(&p, &dc, false);  // hidden: erased, nothing on the screen
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(band.End(nullptr, &dc, nullptr), 0);

    tool = QVGUI::CRubberRect::kToolLine;
    ASSERT_TRUE(band.Begin(&centre, &dc, &bounds));
    POINT q{300, 100};
    band.Track(&q, &dc, true);
    EXPECT_TRUE(Changed(250, 100));
    EXPECT_FALSE(Changed(250, 75)) << "no rectangle";
    RECT rect{};
    EXPECT_EQ(band.End(nullptr, &dc, &rect), QVGUI::CRubberRect::kFigureLine);
    EXPECT_EQ(rect.left, 150) << "line drags leave the rectangle of the last rectangle figure";
    EXPECT_EQ(Pixels(), before);
}

TEST_F(RubberTest, OtherToolsNullArgumentsAndEmptyBoundsDrawNothing) {
    tool = 7001;
    EXPECT_FALSE(band.Begin(&centre, &dc, &bounds));
    POINT p{250, 110};
    EXPECT_FALSE(band.Track(&p, &dc, true));
    EXPECT_EQ(band.End(nullptr, &dc, nullptr), 0);
    band.m_toolSource = nullptr;
    EXPECT_FALSE(band.Begin(&centre, &dc, &bounds));
    band.m_toolSource = &tool;
    tool = QVGUI::CRubberRect::kToolRectangle;
    const RECT empty{10, 10, 10, 50};
    EXPECT_FALSE(band.Begin(&centre, &dc, &empty));
    EXPECT_FALSE(band.Begin(&centre, nullptr, &bounds));
    EXPECT_FALSE(band.Track(&p, nullptr, true));
    EXPECT_EQ(Pixels(), before);
}

// The painting forms: a line moved and finished without drawing, painted on each picture
// the window draws again over what it covers; a picture drawn again only in part keeps the
// line whole, and after Finish the picture drawn again has no pixel of it.
TEST_F(RubberTest, PaintedLineIsDrawnOnlyOnThePictureDrawnAgain) {
    tool = QVGUI::CRubberRect::kToolLine;
    ASSERT_TRUE(band.Begin(&centre, &dc, &bounds));
    EXPECT_EQ(band.Covered().right, 0) << "nothing shown yet";
    POINT p{320, 40};
    ASSERT_TRUE(band.Move(&p, true));
    EXPECT_EQ(Pixels(), before) << "Move draws nothing";
    const RECT covered = band.Covered();
    EXPECT_LE(covered.left, 200);
    EXPECT_LE(covered.top, 40);
    EXPECT_GE(covered.right, 321);
    EXPECT_GE(covered.bottom, 101);
    // The window draws the covered part again and paints the line on it.
    auto redraw = [&](const RECT& area) {
        HRGN clip = CreateRectRgnIndirect(&area);
        SelectClipRgn(hdc, clip);
        RECT all{0, 0, kW, kH};
        HBRUSH sky = CreateSolidBrush(kSky);
        FillRect(hdc, &all, sky);  // the sky, where the clip lets it
        DeleteObject(sky);
        RECT star{10, 10, 30, 30};
        FillRect(hdc, &star, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        band.Paint(&dc);
        SelectClipRgn(hdc, nullptr);
        DeleteObject(clip);
    };
    redraw(covered);
    EXPECT_TRUE(Changed(260, 70)) << "the line through (260, 70)";
    const std::vector<COLORREF> shown = Pixels();
    // Part of the picture drawn again: the line stays whole, not dashed (its pixels in the
    // part drawn again may fall a pixel apart from the first drawing's).
    auto linePixels = [&](const std::vector<COLORREF>& picture) {
        int n = 0;
        for (int i = 0; i < kW * kH; ++i)
            n += picture[i] != before[i];
        return n;
    };
    redraw(RECT{0, 0, 250, kH});
    EXPECT_NEAR(linePixels(Pixels()), linePixels(shown), 4);
    EXPECT_TRUE(Changed(260, 70));
    // Moved: both places drawn again, the old line gone.
    const RECT old = covered;
    POINT q{100, 180};
    ASSERT_TRUE(band.Move(&q, true));
    RECT both;
    const RECT now = band.Covered();
    UnionRect(&both, &old, &now);
    redraw(both);
    EXPECT_FALSE(Changed(260, 70)) << "the old line is gone";
    EXPECT_TRUE(Changed(150, 140)) << "the new line through (150, 140)";
    // Finished: the figure's pixels drawn again are the sky's.
    const RECT last = band.Covered();
    EXPECT_EQ(band.Finish(nullptr, nullptr), QVGUI::CRubberRect::kFigureLine);
    EXPECT_EQ(band.Covered().right, 0);
    redraw(last);
    EXPECT_EQ(Pixels(), before) << "no pixel of the line is left";
    EXPECT_EQ(band.Finish(nullptr, nullptr), 0) << "nothing left to finish";
}
