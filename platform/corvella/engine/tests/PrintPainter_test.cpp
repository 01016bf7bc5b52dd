// The printer's painter: Orion drawn into a PDF device context of our GDI, rasterised with
// pdftoppm and kept as PNG in the build folder; the legend's magnitude scale sizes the stars.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "PrintPainter.h"
#include "SceneFixture.h"
#include "win/display.h"

using namespace SceneTest;


// The scale of the legend (first 0.4, step 1, 10 rows): 76 page units for the stars
// brighter than 0.4, 8 for those past 8.4 (the last row, "<8.4"); a row's upper edge belongs
// to it ("7.5-8.4"), sizes truncated.
TEST(PrintScale, SymbolsFallFrom76To8) {
    const QvDoc::MagnitudeScale s;
    const struct {
        double m;
        int size;
    } rows[] = {{-1.5, 76}, {0.4, 76}, {0.5, 68}, {1.4, 68}, {1.5, 60}, {8.4, 15}, {8.5, 8}, {12.0, 8}};
    for (const auto& r : rows)
        EXPECT_EQ(s.Size(r.m), r.size) << r.m;
    const QvDoc::MagnitudeScale three{0.0, 1.0, 3};
    EXPECT_EQ(three.Size(0.5), 42);
}

// The legend's scale for a range, as the chart page lays it out: the bright end limited to
// −1.5 and brought to its half-magnitude step, whole-magnitude steps keeping the rows under
// 11, at least 3 rows; the chart's range is the key's bright end to the brighter of the
// camera's limit and the key's faint end (bytes 10 (m + 2): 0 is −2.0, 255 is 23.5).
TEST(PrintScale, TheRangeOfTheChartGivesTheLegendsRows) {
    const struct {
        double bright, faint;
        double first, step;
        int count;
    } ranges[] = {{-3.0, 6.0, -2.0, 1.0, 9}, {-1.0, 6.0, -1.5, 1.0, 9}, {-1.2, 6.0, -1.5, 1.0, 9},
                  {3.7, 8.0, 3.5, 1.0, 6},    {0.0, 1.0, 0.0, 1.0, 3},   {0.0, 20.0, 0.0, 3.0, 8},
                  {0.4, 8.0, 0.0, 1.0, 9},    {5.0, 5.0, 5.0, 1.0, 3}};
    for (const auto& r : ranges) {
        const auto s = QvDoc::MagnitudeScale::ForRange(r.bright, r.faint);
        EXPECT_DOUBLE_EQ(s.first, r.first) << r.bright << " " << r.faint;
        EXPECT_DOUBLE_EQ(s.step, r.step) << r.bright << " " << r.faint;
        EXPECT_EQ(s.count, r.count) << r.bright << " " << r.faint;
    }
    // Camera 6.0 (80), key 0 … 255: −2.0 … min(6.0, 23.5).
    const auto chart = QvDoc::MagnitudeScale::ForChart(80, 0, 255);
    EXPECT_DOUBLE_EQ(chart.first, -2.0);
    EXPECT_EQ(chart.count, 9);
    // A camera limit fainter than the key's faint end leaves the key's (4.0).
    EXPECT_EQ(QvDoc::MagnitudeScale::ForChart(100, 20, 60).count, 6);
}

TEST(PrintPainter, OrionOnWhitePaperInsideTheChartBox) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 160, 32, 1.6, 2800, 1900);
    Utc(in, 2000, 1, 1, 21, 0);
    in.options.atmosphere = false;  // paper has no daylight
    in.options.boundaries = true;
    in.options.altAzGrid = true;
    scene.Build(in, Resources(), eph);

    const std::string pdf = std::string(QUORVANE_BINARY_DIR) + "/scene_print.pdf";
    HDC dc = SceneTest::StartPdfPage(pdf);
    ASSERT_NE(dc, nullptr);
    // The scale the chart page's legend shows for this sky: from −2 to the limit in force.
    const QvDoc::MagnitudeScale scale = QvDoc::MagnitudeScale::ForRange(-2.0, scene.LimitingMagnitude());
    QvDoc::PrintPainter().Paint(scene, dc, 350, 300, scale);
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(qvwin::PdfPageCount(dc), 1);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // Star names clear of their printed symbols (76 units across for the brightest), and the
    // grid's degree signs printed as such (the painter's texts are UTF-8, our GDI's Windows-1252).
    int named = 0;
    for (const auto& l : scene.Labels()) {
        if (!l.placed || l.kind != QvDoc::LabelKind::Star)
            continue;
        ++named;
        const float r = scale.Size(l.magnitude) / 2.0f;
        const float nx = std::clamp(l.x, l.bx, l.bx + l.bw), ny = std::clamp(l.y, l.by, l.by + l.bh);
        EXPECT_GE(std::hypot(nx - l.x, ny - l.y), r) << l.text;
    }
    EXPECT_GT(named, 5);
    const std::string txt = std::string(QUORVANE_BINARY_DIR) + "/scene_print.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream t(txt);
    const std::string text((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("40\xC2\xB0"), std::string::npos) << "a degree sign";
    EXPECT_EQ(text.find("\xC3\x82"), std::string::npos) << "no UTF-8 read as Windows-1252";
    std::remove(txt.c_str());

    // 30 dots per inch: the 3508 × 2480 page becomes 351 × 248 pixels (a tenth).
    int pw = 0, ph = 0;
    const std::vector<unsigned char> g = GreyPage(pdf, "scene_print", pw, ph);
    ASSERT_NEAR(pw, 351, 1);
    int darkInside = 0, darkOutside = 0;
    for (int y = 0; y < ph; ++y)
        for (int x = 0; x < pw; ++x) {
            const bool inside = x >= 36 && x < 35 + 280 && y >= 31 && y < 30 + 190;
            if (g[static_cast<std::size_t>(y) * pw + x] < 128)
                (inside ? darkInside : darkOutside)++;
        }
    EXPECT_GT(darkInside, 300) << "stars, lines and texts in the chart box";
    EXPECT_LT(darkOutside, 1400) << "the frame's line only (about 940 pixels) outside";
}
