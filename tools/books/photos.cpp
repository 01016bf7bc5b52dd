// qvphotos: the pictures of the Photo Gallery, rendered by the program's own sky engine
// (the scene and the window's painter, without a window) from the star file and sky data of
// the installation tree.
//
// Usage: qvphotos <installation tree> <out folder>
//   writes one PNG per scene of the table below into the out folder.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "RasterPainter.h"
#include "Scene.h"
#include "ephemix.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

struct Shot {
    const char* file;
    double lonDeg, latDeg;        // the observer on the Earth
    int year, month, day, hour, minute;  // UT
    bool celestial;               // the view in RA/Dec of J2000 (else azimuth/altitude of date)
    double viewLonDeg, viewLatDeg;
    double zoom;
    bool figures, boundaries, grid;
};

// The named scenes of the gallery (their captions are the chapters' own, in
// quorvane/res/books/Photo).
const Shot kShots[] = {
    {"orion.png", 0, 52, 2000, 1, 1, 21, 0, false, 160, 32, 1.6, true, true, false},
    {"sagittarius.png", 150, -30, 2024, 7, 10, 13, 0, false, 100, 70, 1.2, true, false, false},
    {"andromeda.png", 0, 52, 2024, 10, 1, 22, 0, true, 10.6847, 41.2690, 20, false, false, false},
    {"plough.png", 0, 52, 2024, 4, 15, 21, 0, false, 0, 62, 1.2, true, false, false},
    {"noon.png", 0, 52, 2024, 6, 21, 12, 0, false, 180, 30, 0.8, false, false, true},
    {"twilight.png", 0, 52, 2024, 6, 21, 20, 50, false, 292, 15, 1.0, false, false, true},
    {"southern-cross.png", 150, -30, 2024, 5, 1, 10, 0, false, 180, 40, 1.4, true, false, false},
    {"winter-sky.png", 0, 52, 2024, 1, 15, 21, 0, false, 180, 40, 0.7, true, false, false},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: qvphotos <installation tree> <out folder>\n");
        return 2;
    }
    QvDoc::SkyResources resources;
    if (!resources.Load(argv[1])) {
        std::fprintf(stderr, "qvphotos: %s\n", resources.error.c_str());
        return 1;
    }
    std::filesystem::create_directories(argv[2]);
    constexpr int kWidth = 520, kHeight = 340;
    for (const Shot& s : kShots) {
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        QvDoc::SceneInput in;
        in.longitude = s.lonDeg * kDeg;
        in.latitude = s.latDeg * kDeg;
        in.frame = QvDoc::kFrameHorizon;
        in.viewLon = s.viewLonDeg * kDeg;
        in.viewLat = s.viewLatDeg * kDeg;
        in.zoom = s.zoom;
        in.width = kWidth;
        in.height = kHeight;
        in.options.figures = s.figures;
        in.options.boundaries = s.boundaries;
        in.options.altAzGrid = s.grid;
        DJ(&in.utDay, &in.utFraction, static_cast<short>(s.year), static_cast<short>(s.month), static_cast<short>(s.day),
           static_cast<short>(s.hour), static_cast<short>(s.minute), 0.0);
        if (s.celestial) {
            // Centred on the J2000 place, carried to the equator of date.
            in.frame = QvDoc::kFrameCelestial;
            scene.Build(in, resources, eph);
            const double ra = s.viewLonDeg * kDeg, dec = s.viewLatDeg * kDeg;
            const double j2000[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
            double date[3];
            for (int r = 0; r < 3; ++r)
                date[r] = eph.D[3 * r] * j2000[0] + eph.D[3 * r + 1] * j2000[1] + eph.D[3 * r + 2] * j2000[2];
            in.viewLon = std::atan2(date[1], date[0]);
            in.viewLat = std::asin(date[2]);
        }
        scene.Build(in, resources, eph);
        std::vector<std::uint32_t> bits(static_cast<std::size_t>(kWidth) * kHeight, 0);
        QvDoc::RasterPainter painter;
        painter.Paint(scene, bits.data(), kWidth, kHeight, kWidth * 4);
        const std::string path = std::string(argv[2]) + "/" + s.file;
        if (!QvDoc::RasterPainter::SavePng(bits.data(), kWidth, kHeight, kWidth * 4, path + ".part") ||
            std::rename((path + ".part").c_str(), path.c_str()) != 0) {
            std::fprintf(stderr, "qvphotos: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
