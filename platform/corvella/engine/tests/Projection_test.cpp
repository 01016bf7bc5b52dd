// Stereographic projection of the sky window: the field across a centred extent, and the
// round trip between client points and directions.
#include <gtest/gtest.h>

#include <cmath>

#include "CameraMath.h"
#include "Projection.h"
#include "mathvoro.h"

using QvDoc::Projection;

namespace {

struct Client {
    double width, height;
};

const double kZooms[] = {0.26, 1.0, 10.0, 9999.0};
const Client kClients[] = {{1280, 720}, {400, 300}, {333, 1001}};

// Angle from the view centre (0, 0, 1) to a camera direction.
double FromCentre(const double* c) {
    const double z[3] = {0, 0, 1};
    return VectorsAngle(z, c);
}

}  // namespace

// The status bar shows 4·atan(e/d·tan(v/2)) as the field across 2e pixels: for the
// stereographic projection that is exact, at every zoom, also beyond 180° (fish-eye), where
// the arc is measured through the view centre.
TEST(Projection, FieldBetweenOppositeEdgeMidpointsIsTheStatusFormula) {
    for (double zoom : kZooms)
        for (const Client& c : kClients) {
            SCOPED_TRACE(::testing::Message() << "zoom " << zoom << ", client " << c.width << " x " << c.height);
            const Projection p = Projection::Make(c.width, c.height, zoom);
            const double d = p.HalfDiagonal();
            const double tanHalfV = std::tan(std::atan(std::tan(M_PI / 6) / zoom));
            struct Edge {
                double x1, y1, x2, y2, e;
            } edges[] = {{0, c.height / 2, c.width, c.height / 2, c.width / 2},
                         {c.width / 2, 0, c.width / 2, c.height, c.height / 2}};
            for (const Edge& e : edges) {
                double a[3], b[3];
                p.Unproject(e.x1, e.y1, a);
                p.Unproject(e.x2, e.y2, b);
                const double want = 4.0 * std::atan(e.e / d * tanHalfV);
                EXPECT_NEAR(FromCentre(a) + FromCentre(b), want, 1e-9);
                EXPECT_NEAR(p.FieldAcross(e.e), want, 1e-12);
                if (want < M_PI - 1e-6) {
                    EXPECT_NEAR(VectorsAngle(a, b), want, 1e-9);
                }
            }
            // The corner lies v from the centre.
            double corner[3];
            p.Unproject(0, 0, corner);
            EXPECT_NEAR(FromCentre(corner), p.cornerAngle, 1e-9);
        }
}

TEST(Projection, ForwardAndInverseRoundTrip) {
    const Projection p = Projection::Make(800, 600, 0.5);
    for (double x = -200; x <= 1000; x += 97.5)
        for (double y = -150; y <= 750; y += 83.25) {
            double c[3], bx, by;
            p.Unproject(x, y, c);
            EXPECT_NEAR(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), 1.0, 1e-12);
            ASSERT_TRUE(p.Project(c, bx, by));
            EXPECT_NEAR(bx, x, 1e-7);
            EXPECT_NEAR(by, y, 1e-7);
        }
    const double behind[3] = {0, 0, -1};
    double x = -1, y = -1;
    EXPECT_FALSE(p.Project(behind, x, y)) << "straight behind the viewer has no image";
}

TEST(Projection, ZoomIsKeptInItsRange) {
    EXPECT_DOUBLE_EQ(Projection::Make(100, 100, 12345).zoom, 9999.0);
    EXPECT_DOUBLE_EQ(Projection::Make(100, 100, 0.01).zoom, 0.26);
    // Zoom 1: 120° across the diagonal.
    EXPECT_NEAR(Projection::CornerAngle(1.0) * 2, 2 * M_PI / 3, 1e-15);
}

// The view matrix puts the direction on the view centre with the frame's pole up, and its
// angles come back from it.
TEST(CameraMath, ViewMatrixCentresTheDirectionAndGivesItsAnglesBack) {
    using namespace QvDoc;
    const struct {
        int frame;
        double lon, lat, roll;
    } rows[] = {{kFrameHorizon, M_PI, M_PI / 6, 0},  {kFrameHorizon, 0.3, -0.4, 0.7}, {kFrameCelestial, 1.0, 0.2, -1.0},
                {kFrameGalactic, 5.0, 1.5, 2.0},     {kFrameEquator, 0, 0, 0}};
    for (const auto& r : rows) {
        double V[9], v[3], cam[3];
        CameraMath::ViewMatrix(r.frame, r.lon, r.lat, r.roll, V);
        CameraMath::FrameAnglesToVector(r.frame, r.lon, r.lat, v);
        MV3prod(V, v, cam);
        EXPECT_NEAR(cam[2], 1.0, 1e-12);
        double lon, lat, roll;
        CameraMath::ViewAngles(r.frame, V, lon, lat, roll);
        EXPECT_NEAR(lon, r.lon, 1e-12);
        EXPECT_NEAR(lat, r.lat, 1e-12);
        EXPECT_NEAR(roll, r.roll, 1e-12);
    }
    // Looking south at the horizon with roll 0: the zenith is up, the west to the right.
    double V[9], zenith[3] = {0, 0, 1}, cam[3], west[3];
    CameraMath::ViewMatrix(kFrameHorizon, M_PI, 0, 0, V);
    MV3prod(V, zenith, cam);
    EXPECT_NEAR(cam[1], 1.0, 1e-12);
    CameraMath::FrameAnglesToVector(kFrameHorizon, 1.5 * M_PI, 0, west);  // azimuth 270°
    MV3prod(V, west, cam);
    EXPECT_NEAR(cam[0], 1.0, 1e-12);
}
