// Constellation names are shown and printed in capitals as UTF-8 text: Boötes reads
// "BOÖTES" (a byte-by-byte toupper made it "BOöTES"). On screen the label's text, and its
// pixels: the capital Ö's dots stand above the other capitals, so the label's topmost row of
// ink lies over its third letter alone (constellation_names.png); in print the PDF's text
// (pdftotext) holds "BOÖTES" and no "BOöTES".
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "Centroid.h"
#include "PrintPainter.h"
#include "SceneFixture.h"
#include "win/display.h"

using namespace SceneTest;

namespace {

// Boötes high in the south over Greenwich's latitude on a May night, nothing but stars and
// the constellations' names on a black sky.
QvDoc::SceneInput BootesHigh() {
    auto in = Input(0, 52, 180, 62, 1.0, 900, 700);
    Utc(in, 2000, 5, 15, 22, 0);
    in.options.atmosphere = false;
    in.options.figures = false;
    in.options.milkyWay = false;
    in.options.starNames = false;
    in.options.clusters = in.options.nebulae = in.options.galaxies = false;
    in.options.sun = in.options.planets = in.options.moons = false;
    return in;
}

const QvDoc::SceneLabel* Named(const QvDoc::Scene& scene, const std::string& text) {
    for (const auto& l : scene.Labels())
        if (l.kind == QvDoc::LabelKind::Constellation && l.text == text)
            return &l;
    return nullptr;
}

TEST(ConstellationNames, BootesIsUpperCasedAsUtf8OnScreen) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const Picture p = Render(scene, eph, BootesHigh(), "constellation_names");
    const QvDoc::SceneLabel* bootes = Named(scene, "BO\xC3\x96TES");
    ASSERT_NE(bootes, nullptr) << "no BOÖTES among the constellations' labels";
    EXPECT_EQ(Named(scene, "BO\xC3\xB6TES"), nullptr);
    ASSERT_TRUE(bootes->placed);
    EXPECT_NE(Named(scene, "URSA MAJOR"), nullptr) << "the other names in capitals too";
    // The label's ink: the names' blue (110, 140, 200) over the black sky, stars (white) apart.
    auto isInk = [&](int x, int y) {
        const std::uint32_t c = p.At(x, y);
        const int r = (c >> 16) & 0xFF, b = c & 0xFF;
        return b > 60 && b > r + 30;
    };
    const int left = static_cast<int>(bootes->bx), right = static_cast<int>(bootes->bx + bootes->bw);
    const int top = static_cast<int>(bootes->by) - 3, bottom = static_cast<int>(bootes->by + bootes->bh) + 1;
    const InkExtent ink = LabelInk(isInk, left, top, right, bottom, p.width, p.height);
    ASSERT_TRUE(ink.found) << "the label is drawn";
    const double width = ink.right - ink.left + 1;
    // "BOÖTES": the Ö is the third of six capitals of about one width each.
    EXPECT_GT((ink.topLeft - ink.left) / width, 0.25) << "topmost ink from x " << ink.topLeft;
    EXPECT_LT((ink.topRight - ink.left) / width, 0.6) << "topmost ink to x " << ink.topRight;
}

TEST(ConstellationNames, BootesIsUpperCasedAsUtf8InPrint) {
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    scene.Build(BootesHigh(), Resources(), eph);
    const std::string pdf = std::string(QUORVANE_BINARY_DIR) + "/constellation_names.pdf";
    HDC dc = StartPdfPage(pdf);
    ASSERT_NE(dc, nullptr);
    QvDoc::PrintPainter().Paint(scene, dc, 350, 300, QvDoc::MagnitudeScale::ForRange(-2.0, scene.LimitingMagnitude()));
    ASSERT_GT(EndPage(dc), 0);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const std::string txt = std::string(QUORVANE_BINARY_DIR) + "/constellation_names.txt";
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream t(txt);
    const std::string text((std::istreambuf_iterator<char>(t)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("BO\xC3\x96TES"), std::string::npos) << text;
    EXPECT_EQ(text.find("BO\xC3\xB6TES"), std::string::npos);
    std::remove(txt.c_str());
}

}  // namespace
