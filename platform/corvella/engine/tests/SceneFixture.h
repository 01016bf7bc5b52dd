// Shared by the scene tests: the installed star file and sky data (loaded once), an
// ephemeris, instants from calendar dates, and rendering a scene into pixels and a PNG in
// the build folder.
#ifndef QVENGINE_TESTS_SCENEFIXTURE_H
#define QVENGINE_TESTS_SCENEFIXTURE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RasterPainter.h"
#include "Scene.h"
#include "ephemix.h"
#include "win/display.h"
#include "win/win32.h"

namespace SceneTest {

constexpr double kDeg = 0.017453292519943295;

inline const QvDoc::SkyResources& Resources() {
    static QvDoc::SkyResources r;
    static const bool ok = r.Load(QUORVANE_TREE_DIR);
    EXPECT_TRUE(ok) << r.error;
    return r;
}

// Instant of a UT calendar date and time.
inline void Utc(QvDoc::SceneInput& in, int y, int mo, int d, int h, int mi, double s = 0) {
    DJ(&in.utDay, &in.utFraction, static_cast<short>(y), static_cast<short>(mo), static_cast<short>(d),
       static_cast<short>(h), static_cast<short>(mi), s);
}

// A place and a view in the horizon frame (azimuth from north through east), degrees.
inline QvDoc::SceneInput Input(double lonDeg, double latDeg, double azDeg, double altDeg, double zoom, int w = 1000,
                               int h = 700) {
    QvDoc::SceneInput in;
    in.longitude = lonDeg * kDeg;
    in.latitude = latDeg * kDeg;
    in.frame = QvDoc::kFrameHorizon;
    in.viewLon = azDeg * kDeg;
    in.viewLat = altDeg * kDeg;
    in.zoom = zoom;
    in.width = w;
    in.height = h;
    return in;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> bits;
    std::uint32_t At(int x, int y) const { return bits[static_cast<std::size_t>(y) * width + x]; }
    static double Luma(std::uint32_t c) {
        return 0.2126 * ((c >> 16) & 0xFF) + 0.7152 * ((c >> 8) & 0xFF) + 0.0722 * (c & 0xFF);
    }
};

// Render: builds and paints a scene; with a name the picture is kept as <name>.png in the
// build folder of the tests.
inline Picture Render(QvDoc::Scene& scene, QvDoc::SceneEphemeris& eph, const QvDoc::SceneInput& in,
                      const std::string& name = "") {
    scene.Build(in, Resources(), eph);
    Picture p;
    p.width = in.width;
    p.height = in.height;
    p.bits.assign(static_cast<std::size_t>(in.width) * in.height, 0);
    QvDoc::RasterPainter painter;
    painter.Paint(scene, p.bits.data(), in.width, in.height, in.width * 4);
    if (!name.empty()) {
        EXPECT_TRUE(QvDoc::RasterPainter::SavePng(p.bits.data(), in.width, in.height, in.width * 4,
                                                  std::string(QUORVANE_BINARY_DIR) + "/" + name + ".png"));
    }
    return p;
}

// ReadCsv: the rows of a committed reference table beside the tests (header skipped).
inline std::vector<std::vector<std::string>> ReadCsv(const std::string& name) {
    std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/" + name);
    EXPECT_TRUE(in.good()) << name;
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> cells;
        std::stringstream s(line);
        std::string cell;
        while (std::getline(s, cell, ','))
            cells.push_back(cell);
        rows.push_back(cells);
    }
    return rows;
}

// A view with nothing but stars (no lines, labels, bodies or deep-sky objects) on black.
inline void StarsOnly(QvDoc::SceneInput& in) {
    QvDoc::SceneOptions& o = in.options;
    o.atmosphere = o.figures = o.constellationNames = o.milkyWay = o.starNames = false;
    o.clusters = o.nebulae = o.galaxies = o.nonOptical = false;
    o.sun = o.planets = o.moons = false;
}

// StartPdfPage: a landscape A4 PDF device context of our GDI at path (300 dots per inch,
// 3508 × 2480 page units) with its document and first page started.
inline HDC StartPdfPage(const std::string& path) {
    qvwin::PdfSetup setup;
    setup.path = path;
    setup.landscape = true;
    setup.marginMm = 0;  // the page's units from the paper's corner, as the tests measure it
    HDC dc = qvwin::CreatePdfDC(setup);
    EXPECT_NE(dc, nullptr);
    DOCINFO di{sizeof(DOCINFO), "chart", nullptr, nullptr, 0};
    if (dc == nullptr || StartDoc(dc, &di) <= 0 || StartPage(dc) <= 0) {
        ADD_FAILURE() << "no PDF page at " << path;
        if (dc != nullptr)
            DeleteDC(dc);
        return nullptr;
    }
    return dc;
}

// GreyPage: the first page of a PDF at 30 dots per inch (a tenth of the 300 dots per inch
// page units), kept as <name>.png in the build folder; its grey pixels row by row.
inline std::vector<unsigned char> GreyPage(const std::string& pdf, const std::string& name, int& width, int& height) {
    const std::string png = std::string(QUORVANE_BINARY_DIR) + "/" + name;
    EXPECT_EQ(std::system(("pdftoppm -r 30 -singlefile -gray -png '" + pdf + "' '" + png + "'").c_str()), 0);
    const std::string pgm = std::string(QUORVANE_BINARY_DIR) + "/" + name + "_check";
    EXPECT_EQ(std::system(("pdftoppm -r 30 -singlefile -gray '" + pdf + "' '" + pgm + "'").c_str()), 0);
    std::ifstream f(pgm + ".pgm", std::ios::binary);
    std::string magic;
    int maxv = 0;
    width = height = 0;
    f >> magic >> width >> height >> maxv;
    f.get();
    std::vector<unsigned char> g(static_cast<std::size_t>(std::max(0, width)) * std::max(0, height));
    f.read(reinterpret_cast<char*>(g.data()), static_cast<std::streamsize>(g.size()));
    EXPECT_EQ(magic, "P5");
    std::remove((pgm + ".pgm").c_str());
    return g;
}

}  // namespace SceneTest

#endif  // QVENGINE_TESTS_SCENEFIXTURE_H
