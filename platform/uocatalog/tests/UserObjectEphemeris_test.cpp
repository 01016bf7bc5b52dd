// User objects as the ephemeris takes them: star and deep-sky places typed for B1950
// against astropy's precession to J2000 (user_star_b1950.csv, made by user_star_b1950.py),
// a star's proper motion as the ephemeris' rates, a spacecraft's central body.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "UserObjectEphemeris.h"

namespace {

using namespace UOCatalog;

constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kArcsec = kDeg / 3600.0;

double Separation(double ra1, double dec1, double ra2, double dec2) {
    const double c = std::sin(dec1) * std::sin(dec2) + std::cos(dec1) * std::cos(dec2) * std::cos(ra1 - ra2);
    return std::acos(std::fmax(-1.0, std::fmin(1.0, c)));
}

// Ephemix's IAU 1976 precession and astropy's FK5 precession agree within 0.15″ over these
// fifty years (the equinox B1950.0 is JD 2433282.4235 here, 2433282.42346 in astropy: under
// 0.0001″ of it); 0.2″ still catches a precession left out or turned the wrong way (about
// 0.7° here).
TEST(UserObjectEphemeris, PlacesTypedForB1950ArePrecessedToJ2000) {
    std::ifstream in(UOCATALOG_TEST_DATA "/user_star_b1950.csv");
    ASSERT_TRUE(in.good());
    std::string line;
    std::getline(in, line);
    int rows = 0;
    while (std::getline(in, line)) {
        double v[4];
        std::stringstream s(line);
        char comma;
        s >> v[0] >> comma >> v[1] >> comma >> v[2] >> comma >> v[3];
        StarRecord star = DefaultStar();
        star.selector = 1;
        star.ra = v[0] * kDeg;
        star.dec = v[1] * kDeg;
        DeepSkyRecord dso = DefaultDeepSky();
        dso.selector = 1;
        dso.ra = star.ra;
        dso.dec = star.dec;
        for (const SSO_StarLike& p : {ToEphemeris(star), ToEphemeris(dso)})
            EXPECT_LT(Separation(p.ra, p.dec, v[2] * kDeg, v[3] * kDeg), 0.2 * kArcsec) << line;
        // Selector 0: the place is J2000 already.
        star.selector = 0;
        const SSO_StarLike same = ToEphemeris(star);
        EXPECT_DOUBLE_EQ(same.ra, star.ra);
        EXPECT_DOUBLE_EQ(same.dec, star.dec);
        ++rows;
    }
    EXPECT_EQ(rows, 3);
}

// The record's motions are radians per year, μα·cos δ and μδ; the ephemeris moves a place by
// 100 × years × rate, in α itself.
TEST(UserObjectEphemeris, AStarsMotionMagnitudeAndVelocity) {
    StarRecord r = DefaultStar();
    r.id = 77;
    r.dec = 60 * kDeg;
    r.pmRA = 1000e-3 * kArcsec;
    r.pmDec = -500e-3 * kArcsec;
    r.radialVelocity = -21;
    r.magnitude = 4.25;
    const SSO_StarLike s = ToEphemeris(r);
    EXPECT_EQ(s.number, 77);
    EXPECT_NEAR(s.pmRA * 100, 2.0 * kArcsec, 1e-15);
    EXPECT_NEAR(s.pmDec * 100, -0.5 * kArcsec, 1e-15);
    EXPECT_DOUBLE_EQ(s.radialVelocity, -21);
    EXPECT_FLOAT_EQ(s.magnitude, 4.25f);
    EXPECT_EQ(s.parallax, 0.0);  // no distance is known
}

TEST(UserObjectEphemeris, ASpacecraftsCentralBody) {
    CraftRecord r = DefaultCraft();
    const struct {
        std::uint16_t elementKind;
        std::uint32_t centralBody;
        std::int32_t planet;
    } cases[] = {{kElementsOrbit, 0, 1}, {kElementsOrbit, 2, 3}, {kElementsOrbit, 8, 9}, {kElementsOrbit, 10, 10},
                 {kElementsOrbit, 9, 10}, {kElementsTwoLine, 5, 3}};
    for (const auto& c : cases) {
        r.elementKind = c.elementKind;
        r.centralBody = c.centralBody;
        EXPECT_EQ(CentralBodyOf(r), c.planet) << c.centralBody;
        EXPECT_EQ(ToEphemeris(r, 1e-9).centralNumber, c.planet);
    }
}

}  // namespace
