// User objects for the tests: a two-line file of two satellites, and objects typed with
// published elements for the tests that place them: 4 Vesta
// (JPL small-body database, osculating at JD 2460600.5), 1P/Halley by its perihelion time
// of the 1986 apparition, the ISS from a two-line element set of CelesTrak's form, and
// 1 Ceres (object information and the find dialog place it).
// tools/scenerefs/user_objects.py computes their reference places from the same elements
// (platform/corvella/engine/tests/user_objects_ref.csv).
#ifndef USEROBJECTS_TESTS_PUBLISHEDUSEROBJECTS_H
#define USEROBJECTS_TESTS_PUBLISHEDUSEROBJECTS_H

#include <gtest/gtest.h>

#include "TwoLineElements.h"
#include "UserObjectFiles.h"

namespace UOCatalogTest {

// A two-line file of two satellites in CelesTrak's form (names, CR LF).
constexpr const char* kTwoSatellites =
    "ISS (ZARYA)\r\n"
    "1 25544U 98067A   24060.51041667  .00016717  00000-0  30327-3 0  9992\r\n"
    "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.49815069441028\r\n"
    "STARLINK-1007\r\n"
    "1 44713U 19074A   24060.91667824  .00002117  00000-0  16056-3 0  9997\r\n"
    "2 44713  53.0545 184.1234 0001428  86.1234 273.9876 15.06391216236787\r\n";

// An asteroid as a user types it: elements in degrees and AU, the mean anomaly at the epoch
// (ecliptic and equinox J2000).
inline UOCatalog::AsteroidRecord TypedAsteroid(const char* name, double a, double e, double inclination, double node,
                                               double perihelionArg, double meanAnomaly, std::int32_t epochDay,
                                               double epochFraction, double H, double G) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    UOCatalog::AsteroidRecord r = UOCatalog::DefaultAsteroid();
    UOCatalog::SetName(r, name);
    r.a = a;
    r.e = e;
    r.inclination = inclination * kDeg;
    r.node = node * kDeg;
    r.perihelionArg = perihelionArg * kDeg;
    r.anomalyMode = 1;
    r.anomaly = meanAnomaly * kDeg;
    r.epochDay = epochDay;
    r.epochFraction = epochFraction;
    r.H = H;
    r.G = G;
    UOCatalog::SetIdFromName(r);
    return r;
}

// 1 Ceres from its line of the Minor Planet Center's orbit list (epoch 2025 May 5.0 TT).
// tools/objinfo_refs/observer_skyfield.py reads the same line through skyfield.
inline UOCatalog::AsteroidRecord Ceres() {
    return TypedAsteroid("Ceres", 2.7660512, 0.0794013, 10.58780, 80.25221, 73.27343, 188.70269, 2460800, 0.5, 3.34,
                         0.15);
}

inline UOCatalog::Catalogues PublishedObjects() {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    UOCatalog::Catalogues c;
    // 4 Vesta, osculating at JD 2460600.5.
    const UOCatalog::AsteroidRecord v =
        TypedAsteroid("4 Vesta", 2.361545, 0.0901755, 7.143862, 103.70953, 151.66287, 26.8, 2460600, 0.5, 3.31, 0.32);
    c.asteroids.emplace(v.id, v);
    // 1P/Halley by its perihelion time (the record keeps a, the page shows q).
    UOCatalog::CometRecord h = UOCatalog::DefaultComet();
    UOCatalog::SetName(h, "1P/Halley");
    h.e = 0.96714291;
    h.a = 0.5859781 / (1 - h.e);
    h.distanceKind = 1;
    h.inclination = 162.262690 * kDeg;
    h.node = 58.420081 * kDeg;
    h.perihelionArg = 111.332485 * kDeg;
    h.anomalyMode = 2;
    h.anomaly = 2446467.3954;
    h.H = 5.5;
    UOCatalog::SetIdFromName(h);
    c.comets.emplace(h.id, h);
    const UOCatalog::TwoLineImport iss = UOCatalog::ReadTwoLineText(
        "ISS\n"
        "1 25544U 98067A   24060.51041667  .00016717  00000-0  30327-3 0  9992\n"
        "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.49815069441028\n");
    EXPECT_EQ(iss.records.size(), 1u);
    for (const auto& r : iss.records) c.crafts.emplace(r.id, r);
    return c;
}

}  // namespace UOCatalogTest

#endif  // USEROBJECTS_TESTS_PUBLISHEDUSEROBJECTS_H
