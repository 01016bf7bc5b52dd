// The altitude-azimuth grid keeps only the parts of its lines within reach of the view's
// centre: every point of a grid line that shows on the screen is still on a drawn line, at
// wide and narrow fields, low, high and near the zenith.
#include <algorithm>
#include <cmath>
#include <vector>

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

// The grid's lines are lines of the true (unrefracted) horizon frame drawn where refraction
// raises them: a parallel's vertices, taken back through the picture and refraction, share
// one true altitude, a whole number of the grid's steps; a meridian's share one azimuth.
// Near the horizon refraction is about half a degree, so drawing a line unraised, or raised
// by the wrong altitude's refraction, moves it by many steps of the check.
TEST(SceneGrids, AltAzGridLinesAreTrueParallelsAndMeridiansRaisedByRefraction) {
    for (const double zoom : {0.6, 1.0, 3.0}) {
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        auto in = Input(0, 52, 160, 8, zoom);
        Utc(in, 2024, 1, 15, 21, 0);
        in.options.altAzGrid = true;
        scene.Build(in, Resources(), eph);
        std::vector<double> parallels;
        int meridians = 0;
        for (const QvDoc::SceneLine& line : scene.Lines()) {
            if (line.style != QvDoc::LineStyle::AltAzGrid)
                continue;
            std::vector<double> alts, azs;
            for (const auto& p : line.points) {
                double ra, dec, az, alt;
                scene.PointerDirection(p.x, p.y, ra, dec, az, alt);
                const double apparent[3] = {std::cos(alt), 0, std::sin(alt)};
                double truth[3];
                QvDoc::Scene::Unrefract(apparent, truth);
                alts.push_back(std::atan2(truth[2], truth[0]) / kDeg);
                azs.push_back(az / kDeg);
            }
            const auto [altLo, altHi] = std::minmax_element(alts.begin(), alts.end());
            const auto [azLo, azHi] = std::minmax_element(azs.begin(), azs.end());
            if (*altHi - *altLo < 2e-4) {
                parallels.push_back(0.5 * (*altLo + *altHi));
            } else {
                ++meridians;
                EXPECT_LT(std::min(*azHi - *azLo, 360 - (*azHi - *azLo)), 2e-4) << "zoom " << zoom;
            }
        }
        ASSERT_GE(parallels.size(), 3u) << "zoom " << zoom;
        EXPECT_GE(meridians, 3) << "zoom " << zoom;
        std::sort(parallels.begin(), parallels.end());
        double step = 90;
        for (std::size_t k = 1; k < parallels.size(); ++k)
            if (parallels[k] - parallels[k - 1] > 1e-3)
                step = std::min(step, parallels[k] - parallels[k - 1]);
        for (const double alt : parallels)
            EXPECT_NEAR(alt / step, std::round(alt / step), 1e-3) << "zoom " << zoom << ", parallel at " << alt << "°";
    }
}

}  // namespace
