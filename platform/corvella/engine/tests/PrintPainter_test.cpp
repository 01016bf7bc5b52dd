// The printer's painter: Orion drawn into a PDF device context of our GDI, rasterised with
// pdftoppm and kept as PNG in the build folder; the legend's magnitude scale sizes the stars.
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

TEST(PrintPainter, OrionOnWhitePaperInsideTheChartBox) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    auto in = Input(0, 52, 160, 32, 1.6, 2800, 1900);
    Utc(in, 2000, 1, 1, 21, 0);
    in.options.atmosphere = false;  // paper has no daylight
    in.options.boundaries = true;
    scene.Build(in, Resources(), eph);

    const std::string pdf = std::string(QUORVANE_BINARY_DIR) + "/scene_print.pdf";
    qvwin::PdfSetup setup;
    setup.path = pdf;
    setup.landscape = true;
    HDC dc = qvwin::CreatePdfDC(setup);
    ASSERT_NE(dc, nullptr);
    DOCINFO di{sizeof(DOCINFO), "chart", nullptr, nullptr, 0};
    ASSERT_GT(StartDoc(dc, &di), 0);
    ASSERT_GT(StartPage(dc), 0);
    QvDoc::PrintPainter().Paint(scene, dc, 350, 300, QvDoc::MagnitudeScale());
    ASSERT_GT(EndPage(dc), 0);
    EXPECT_EQ(qvwin::PdfPageCount(dc), 1);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // 30 dots per inch: the 3508 × 2480 page becomes 351 × 248 pixels (a tenth).
    const std::string png = std::string(QUORVANE_BINARY_DIR) + "/scene_print";
    ASSERT_EQ(std::system(("pdftoppm -r 30 -singlefile -gray -png '" + pdf + "' '" + png + "'").c_str()), 0);
    const std::string pgm = std::string(QUORVANE_BINARY_DIR) + "/scene_print_check";
    ASSERT_EQ(std::system(("pdftoppm -r 30 -singlefile -gray '" + pdf + "' '" + pgm + "'").c_str()), 0);
    std::ifstream f(pgm + ".pgm", std::ios::binary);
    std::string magic;
    int pw = 0, ph = 0, maxv = 0;
    f >> magic >> pw >> ph >> maxv;
    f.get();
    std::vector<unsigned char> g(static_cast<std::size_t>(pw) * ph);
    f.read(reinterpret_cast<char*>(g.data()), static_cast<std::streamsize>(g.size()));
    ASSERT_EQ(magic, "P5");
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
    std::remove((pgm + ".pgm").c_str());
}
