// The globe view: the Earth from 52° N, 0° E at the June solstice: the Sun over the Tropic
// of Cancer at Greenwich noon, the observer's mark at the centre, night at Greenwich at
// midnight while the Arctic keeps the Sun.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GlobePainter.h"
#include "RasterPainter.h"
#include "ephemix.h"

namespace {

constexpr double kDeg = 0.017453292519943295;

QvDoc::GlobeInput At(int hour) {
    QvDoc::GlobeInput in;
    long day;
    double fraction;
    DJ(&day, &fraction, 2024, 6, 21, static_cast<short>(hour), 0, 0.0);
    in.ttDay = day;
    in.ttFraction = fraction + 69.2 / 86400.0;
    in.longitude = 0;
    in.latitude = 52 * kDeg;
    return in;
}

double Luma(std::uint32_t c) { return 0.2126 * ((c >> 16) & 0xFF) + 0.7152 * ((c >> 8) & 0xFF) + 0.0722 * (c & 0xFF); }

}  // namespace

// The sub-solar point (the Sun's direction in the Earth's frame): latitude the solstice's
// 23.44° and longitude near 0° at 12:00 UT (the equation of time, −1.7 min, puts it 0.4°
// east), within 0.1°.
TEST(Globe, TheSunStandsOverTheTropicAtGreenwichNoon) {
    COrbitane orb;
    orb.InitSys(const_cast<char*>(""));
    double sun[3];
    ASSERT_TRUE(QvDoc::GlobePainter::SunInBodyFrame(At(12), orb, sun));
    EXPECT_NEAR(std::asin(sun[2]) / kDeg, 23.44, 0.1);
    EXPECT_NEAR(std::atan2(sun[1], sun[0]) / kDeg, 0.4, 0.1);
}

TEST(Globe, DayNightTerminatorAndTheObserversMark) {
    COrbitane orb;
    orb.InitSys(const_cast<char*>(""));
    const int w = 300, h = 300;
    std::vector<std::uint32_t> noon(w * h), midnight(w * h);
    ASSERT_TRUE(QvDoc::GlobePainter::Paint(At(12), orb, noon.data(), w, h, 4 * w));
    ASSERT_TRUE(QvDoc::GlobePainter::Paint(At(0), orb, midnight.data(), w, h, 4 * w));
    QvDoc::RasterPainter::SavePng(noon.data(), w, h, 4 * w, std::string(QUORVANE_BINARY_DIR) + "/globe_earth_noon.png");
    QvDoc::RasterPainter::SavePng(midnight.data(), w, h, 4 * w,
                                  std::string(QUORVANE_BINARY_DIR) + "/globe_earth_midnight.png");
    // The red mark at the centre.
    EXPECT_EQ(noon[150 * w + 150], 0xFF2020u);
    // South-east of the mark, off the graticule: day at noon, night at midnight.
    const double day = Luma(noon[172 * w + 166]), night = Luma(midnight[172 * w + 166]);
    EXPECT_GT(day, 3 * night);
    // Near the top of the disc, beyond the pole (the Arctic on the far side): lit at midnight
    // in June.
    EXPECT_GT(Luma(midnight[24 * w + 162]), 2 * night);
    // Outside the disc: black.
    EXPECT_EQ(noon[2 * w + 2], 0u);
}
