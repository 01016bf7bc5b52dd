// The altitude-azimuth grid keeps only the parts of its lines within reach of the view's
// centre: every point of a grid line that shows on the screen is still on a drawn line, at
// wide and narrow fields, low, high and near the zenith.
#include <cmath>

#include "SceneFixture.h"

using namespace SceneTest;

namespace {

// Distance from (x, y) to the nearest segment of the scene's altitude-azimuth grid lines.
double DistanceToGrid(const QvDoc::Scene& scene, double x, double y) {
    double best = 1e9;
    for (const QvDoc::SceneLine& line : scene.Lines()) {
        if (line.style != QvDoc::LineStyle::AltAzGrid && line.style != QvDoc::LineStyle::Horizon)
            continue;
        for (std::size_t k = 1; k < line.points.size(); ++k) {
            const double ax = line.points[k - 1].x, ay = line.points[k - 1].y;
            const double dx = line.points[k].x - ax, dy = line.points[k].y - ay;
            const double len2 = dx * dx + dy * dy;
            const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(ax + t * dx - x, ay + t * dy - y));
        }
    }
    return best;
}

TEST(SceneGrids, EveryShownPointOfTheAltAzGridIsDrawn) {
    struct View {
        double alt, zoom;
    };
    // Fields from about 200° to 30°; the view low, in the middle, high and at the zenith.
    const View views[] = {{5, 0.26}, {40, 0.26}, {40, 0.6}, {40, 1.0}, {40, 2.0}, {80, 0.6}, {89.5, 1.0}, {60, 0.4}};
    int checked = 0;
    for (const View& v : views) {
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        auto in = Input(0, 52, 160, v.alt, v.zoom);
        Utc(in, 2024, 1, 15, 21, 0);
        in.options.altAzGrid = true;
        scene.Build(in, Resources(), eph);
        // Parallels and meridians at multiples of 30° are lines of the grid at every field here.
        auto check = [&](double az, double alt) {
            double x, y;
            if (!scene.ProjectHorizon(az * kDeg, alt * kDeg, x, y) || x < 3 || y < 3 || x > in.width - 3 ||
                y > in.height - 3)
                return;
            ++checked;
            EXPECT_LT(DistanceToGrid(scene, x, y), 1.5)
                << "view at " << v.alt << "°, zoom " << v.zoom << ": grid point az " << az << "° alt " << alt << "°";
        };
        for (double az = 0; az < 360; az += 0.5)
            for (double alt : {0.0, 30.0, 60.0})
                check(az, alt);
        for (double az = 0; az < 360; az += 30)
            for (double alt = -60; alt <= 60; alt += 0.5)
                check(az, alt);
    }
    EXPECT_GT(checked, 2000);
}

}  // namespace
