// qvskypictures: the sky window painter's pictures of 360 views, to show that a change to
// the engine leaves every pixel as it was.
//
//   qvskypictures write DIR      draws the views and writes each picture as DIR/N.raw
//                                (1920 x 1080 pixels, 0x00RRGGBB, rows top down)
//   qvskypictures compare DIR    draws them again and compares each with DIR/N.raw,
//                                printing the views that differ (pixels, largest channel
//                                difference); exit status 1 when any differs
//
// The views: plain and antialiased drawing; the horizon, equatorial and galactic frames;
// zooms 0.26 to 10; a night and a twilight sky over 52° N on 2024-01-15; six directions a
// pan apart; every grid, the ecliptic and galactic equators, the figures, boundaries on
// every other view, double and variable stars marked. The sky data are those of the build
// tree.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RasterPainter.h"
#include "Scene.h"
#include "ephemix.h"

namespace {

constexpr double kDeg = 0.017453292519943295;
constexpr int kWidth = 1920, kHeight = 1080;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "write") != 0 && std::strcmp(argv[1], "compare") != 0)) {
        std::fprintf(stderr, "usage: qvskypictures write|compare DIR\n");
        return 2;
    }
    const bool compare = std::strcmp(argv[1], "compare") == 0;
    const std::string dir = argv[2];
    QvDoc::SkyResources resources;
    if (!resources.Load(QUORVANE_TREE_DIR)) {
        std::fprintf(stderr, "sky data: %s\n", resources.error.c_str());
        return 2;
    }
    QvDoc::SceneEphemeris ephemeris;
    QvDoc::Scene scene;
    QvDoc::RasterPainter painter;
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth) * kHeight), old(bits.size());
    int n = 0, differing = 0;
    for (const bool smooth : {false, true})
        for (const int frame : {QvDoc::kFrameHorizon, QvDoc::kFrameCelestial, QvDoc::kFrameGalactic})
            for (const double zoom : {0.26, 0.6, 1.0, 3.0, 10.0})
                for (const int hour : {21, 17})
                    for (int k = 0; k < 6; ++k, ++n) {
                        QvDoc::SceneInput in;
                        DJ(&in.utDay, &in.utFraction, 2024, 1, 15, hour, 0, 0);
                        in.latitude = 52 * kDeg;
                        in.frame = frame;
                        in.viewLon = (160 + 6.5 * k / zoom) * kDeg;
                        in.viewLat = (frame == QvDoc::kFrameHorizon ? (k % 3) * 20 : 10 * k - 20) * kDeg;
                        in.zoom = zoom;
                        in.width = kWidth;
                        in.height = kHeight;
                        QvDoc::SceneOptions& o = in.options;
                        o.smooth = smooth;
                        o.altAzGrid = o.raDecGrid = o.ecliptic = o.galactic = true;
                        o.boundaries = k % 2 != 0;
                        o.showVariable = o.showBinary = true;
                        scene.Build(in, resources, ephemeris);
                        painter.Paint(scene, bits.data(), kWidth, kHeight, kWidth * 4);
                        const std::string path = dir + "/" + std::to_string(n) + ".raw";
                        const std::size_t bytes = bits.size() * sizeof bits[0];
                        if (!compare) {
                            FILE* f = std::fopen(path.c_str(), "wb");
                            const bool ok = f && std::fwrite(bits.data(), 1, bytes, f) == bytes;
                            if (!f || std::fclose(f) != 0 || !ok) {
                                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                                return 2;
                            }
                            continue;
                        }
                        FILE* f = std::fopen(path.c_str(), "rb");
                        const bool ok = f && std::fread(old.data(), 1, bytes, f) == bytes;
                        if (f)
                            std::fclose(f);
                        if (!ok) {
                            std::fprintf(stderr, "cannot read %s\n", path.c_str());
                            return 2;
                        }
                        long pixels = 0;
                        int largest = 0;
                        for (std::size_t i = 0; i < bits.size(); ++i)
                            if (((bits[i] ^ old[i]) & 0xFFFFFFu) != 0) {  // the top byte holds no colour
                                ++pixels;
                                for (int s = 0; s < 24; s += 8)
                                    largest = std::max(largest, std::abs(static_cast<int>((bits[i] >> s) & 0xFF) -
                                                                         static_cast<int>((old[i] >> s) & 0xFF)));
                            }
                        if (pixels > 0) {
                            ++differing;
                            std::printf("view %d (%s, frame %d, zoom %g, %02d h, direction %d): %ld pixels differ, by up to %d\n",
                                        n, smooth ? "antialiased" : "plain", frame, zoom, hour, k, pixels, largest);
                        }
                    }
    if (compare)
        std::printf("%d views, %d differ\n", n, differing);
    else
        std::printf("%d views written to %s\n", n, dir.c_str());
    return differing > 0 ? 1 : 0;
}
