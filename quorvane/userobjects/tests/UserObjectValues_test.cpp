// The editor pages' working values: show/store round trips and the checks in their order.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "TwoLineElements.h"
#include "UserObjectIds.h"
#include "UserObjectValues.h"
#include "ephemix.h"

namespace {

using namespace UOPages;
using namespace UOCatalog;

constexpr double kSunGM = 2.9591220828559093e-4;  // AU³/day²
constexpr double kDeg = std::numbers::pi / 180.0;

TEST(UserObjectValues, DistanceUnitsAndPerihelionDistance) {
    // a = 2 AU, e = 0.5 shown as the perihelion distance: 1 AU; stored back: a = 2 AU.
    AsteroidRecord r = DefaultAsteroid();
    r.a = 2.0;
    r.e = 0.5;
    r.distanceKind = 1;
    AsteroidValues v = Show(r, kSunGM);
    EXPECT_DOUBLE_EQ(v.distance, 1.0);
    AsteroidRecord back = r;
    back.a = 0;
    Store(v, "Test", back);
    EXPECT_DOUBLE_EQ(back.a, 2.0);
    // The same in millions of km, and changed between units.
    r.unit = 1;
    v = Show(r, kSunGM);
    EXPECT_NEAR(v.distance, 149.59787066, 1e-9);
    EXPECT_NEAR(ChangeUnit(v.distance, 1, 0), 149597.87066, 1e-6);
    EXPECT_NEAR(ChangeUnit(v.distance, 1, 2), 1.0, 1e-15);
    Store(v, "Test", back);
    EXPECT_NEAR(back.a, 2.0, 1e-15);
    // Near-parabolic orbits keep q in the record.
    CometRecord c = DefaultComet();
    c.e = 1.0;
    c.a = 0.587;
    c.distanceKind = 1;
    CometValues cv = Show(c, kSunGM);
    EXPECT_DOUBLE_EQ(cv.distance, 0.587);
    c.a = 0;
    Store(cv, "Comet", c);
    EXPECT_DOUBLE_EQ(c.a, 0.587);
}

TEST(UserObjectValues, AnomalyAndPerihelionTime) {
    struct Case {
        double e, a;
        double meanMotion;  // radians a day
    };
    // An ellipse, and a parabola whose mean motion has the doubled denominator.
    for (Case k : {Case{0.3, 1.0, std::sqrt(kSunGM)}, Case{1.0, 0.5, std::sqrt(kSunGM / (2 * 0.125))}}) {
        CometRecord r = DefaultComet();
        r.e = k.e;
        r.a = k.a;
        r.epochDay = 2460000;
        r.epochFraction = 0.25;
        r.anomalyMode = 0;
        r.anomaly = 10 * kDeg;
        CometValues v = Show(r, kSunGM);
        EXPECT_NEAR(v.anomaly, 10.0, 1e-12);
        const double T = 2460000.25 - 10 * kDeg / k.meanMotion;
        EXPECT_NEAR(v.periDay + v.periFraction, T, 1e-9) << k.e;
        // The perihelion time shown as the record gives it in mode 2.
        r.anomalyMode = 2;
        r.anomaly = T;
        v = Show(r, kSunGM);
        EXPECT_NEAR(v.anomaly, 10.0, 1e-8) << k.e;
        CometRecord back = r;
        back.anomaly = 0;
        Store(v, "Comet", back);
        EXPECT_NEAR(back.anomaly, T, 1e-9);
        // Mode 0 stores the angle in radians.
        v.anomalyMode = 0;
        Store(v, "Comet", back);
        EXPECT_NEAR(back.anomaly, 10 * kDeg, 1e-9);
    }
    // No GM or no distance: shown as stored.
    AsteroidRecord r = DefaultAsteroid();
    r.anomaly = 0.5;
    AsteroidValues v = Show(r, 0.0);
    EXPECT_NEAR(v.anomaly, 0.5 / kDeg, 1e-12);
    EXPECT_EQ(v.periDay, r.epochDay);
}

TEST(UserObjectValues, DatesAndEras) {
    // Year -44 is shown as 44 with BC, and read back.
    long day = 0;
    double fraction = 0;
    FromFields(DateFields{44, 3, 15, 12, 0, 0, true}, day, fraction);
    const DateFields f = ToFields(day, fraction);
    EXPECT_EQ(f.year, 44);
    EXPECT_TRUE(f.bc);
    EXPECT_EQ(f.month, 3);
    EXPECT_EQ(f.day, 15);
    EXPECT_EQ(f.hour, 12);
    // A perihelion day of 3.5 is day 4 less half a day.
    long pd = 0;
    double pf = 0;
    PerihelionFromFields(2024, 3, 3.5, false, pd, pf);
    long d4 = 0;
    double f4 = 0;
    FromFields(DateFields{2024, 3, 4, 0, 0, 0, false}, d4, f4);
    EXPECT_NEAR((pd + pf) - (d4 + f4), -0.5, 1e-9);
    int y = 0, m = 0;
    double dom = 0;
    bool bc = true;
    PerihelionToFields(pd, pf, y, m, dom, bc);
    EXPECT_EQ(y, 2024);
    EXPECT_EQ(m, 3);
    EXPECT_NEAR(dom, 3.5, 1e-9);
    EXPECT_FALSE(bc);
}

// The pages show an instant rounded to the second and carried into the date, as every
// display of the program does: a hair before a minute, midnight, a leap day's end, a year's
// end and the end of 1 BC read as the next one, a hair after stays.
TEST(UserObjectValues, ShownDatesAreTheInstantRoundedToTheSecond) {
    struct Case {
        const char* what;
        short year, month, day, hour, minute;  // the instant, historical year (-1: 1 BC)
        double second;
        DateFields shown;
    };
    const Case cases[] = {
        {"11:44:59.9", 2024, 4, 15, 11, 44, 59.9, {2024, 4, 15, 11, 45, 0, false}},
        {"22:15:09.4", 2024, 4, 15, 22, 15, 9.4, {2024, 4, 15, 22, 15, 9, false}},
        {"leap day's end", 2024, 2, 29, 23, 59, 59.6, {2024, 3, 1, 0, 0, 0, false}},
        {"year's end", 2004, 12, 31, 23, 59, 59.7, {2005, 1, 1, 0, 0, 0, false}},
        {"a hair after midnight", 2005, 1, 1, 0, 0, 0.3, {2005, 1, 1, 0, 0, 0, false}},
        {"Ides of March, 44 BC", -44, 3, 15, 23, 59, 59.8, {44, 3, 16, 0, 0, 0, true}},
        {"end of 1 BC", -1, 12, 31, 23, 59, 59.9, {1, 1, 1, 0, 0, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long day = 0;
        double fraction = 0;
        DJ(&day, &fraction, c.year, c.month, c.day, c.hour, c.minute, c.second);
        const DateFields f = ToFields(day, fraction);
        EXPECT_EQ(f.year, c.shown.year);
        EXPECT_EQ(f.bc, c.shown.bc);
        EXPECT_EQ(f.month, c.shown.month);
        EXPECT_EQ(f.day, c.shown.day);
        EXPECT_EQ(f.hour, c.shown.hour);
        EXPECT_EQ(f.minute, c.shown.minute);
        EXPECT_EQ(f.second, c.shown.second);
        // The perihelion date of the same instant: its month and day with the day's part.
        int y = 0, m = 0;
        double dom = 0;
        bool bc = false;
        PerihelionToFields(day, fraction, y, m, dom, bc);
        EXPECT_EQ(y, c.shown.year);
        EXPECT_EQ(bc, c.shown.bc);
        EXPECT_EQ(m, c.shown.month);
        EXPECT_NEAR(dom, c.shown.day + (c.shown.hour * 3600 + c.shown.minute * 60 + c.shown.second) / 86400.0, 1e-9);
    }
}

TEST(UserObjectValues, TwoLineAndStarConversions) {
    CraftRecord r = DefaultCraft();
    r.elementKind = kElementsTwoLine;
    r.const206 = 5.0;
    r.block264[1] = 3;
    UOPages::TwoLineValues v = ShowTwoLine(r);
    v.meanMotion = 15.5;
    v.inclination = 51.6;
    StoreTwoLine(v, "SAT", r);
    EXPECT_NEAR(r.meanMotion, 0.067632, 1e-6);  // 15.5 × 2π / 1440
    EXPECT_NEAR(ShowTwoLine(r).meanMotion, 15.5, 1e-12);
    EXPECT_EQ(r.const206, 5.0);  // the block's constants stay
    EXPECT_EQ(r.block264[1], 3);
    EXPECT_EQ(r.elementKind, kElementsTwoLine);

    // A set of epoch 2004-01-05 03:41:53 UT is valid to 0 h of the calendar date 30 days on,
    // 2004-02-04: the page shows that date, and the epoch's date as the start.
    UOCatalog::TwoLineValues set;
    set.meanMotion = 15.5;
    DJ(&set.epochDay, &set.epochFraction, 2004, 1, 5, 3, 41, 53.0);
    const CraftRecord imported = UOCatalog::MakeCraftRecord("ISS", set);
    const UOPages::TwoLineValues shown = ShowTwoLine(imported);
    const DateFields from = ToFields(shown.validFrom, 0.0), to = ToFields(shown.validTo, 0.0);
    EXPECT_EQ(std::vector<int>({from.year, from.month, from.day}), std::vector<int>({2004, 1, 5}));
    EXPECT_EQ(std::vector<int>({to.year, to.month, to.day}), std::vector<int>({2004, 2, 4}));

    StarRecord s = DefaultStar();
    StarValues sv = Show(s);
    sv.pmRA = 1000;
    sv.size = 0;  // left at 0: not given
    Store(sv, "Star", s);
    EXPECT_NEAR(s.pmRA, 0.0000048481, 1e-10);
    EXPECT_NEAR(Show(s).pmRA, 1000.0, 1e-9);
    EXPECT_EQ(s.diameter, -1.0);

    // The spacecraft's selector code and central body.
    CraftRecord c = DefaultCraft();
    c.selectorCode = 0;
    c.centralBody = 10;
    CraftValues cv = Show(c, 0.0);
    EXPECT_EQ(cv.selector, 2u);
    EXPECT_EQ(cv.central, 9u);
    cv.selector = 0;
    Store(cv, "Probe", c);
    EXPECT_EQ(c.selectorCode, 1u);
    EXPECT_EQ(c.centralBody, 10u);
    c.centralBody = 44;  // out of range: the Sun
    EXPECT_EQ(Show(c, 0.0).central, 9u);
}

struct CheckCase {
    const char* what;
    Check expected;
};

void ExpectCheck(const Check& got, const CheckCase& c) {
    EXPECT_EQ(got.stringId, c.expected.stringId) << c.what;
    EXPECT_NEAR(got.low, c.expected.low, 1e-12 + 1e-9 * std::fabs(c.expected.low)) << c.what;
    EXPECT_NEAR(got.high, c.expected.high, 1e-12 + 1e-9 * std::fabs(c.expected.high)) << c.what;
}

TEST(UserObjectValues, AsteroidChecksInTheirOrder) {
    auto base = [] {
        AsteroidValues v;
        v.distance = 2.0;
        v.e = 0.1;
        v.inclination = 5;
        return v;
    };
    ExpectCheck(Validate(base(), "Vesta"), {"valid", {}});
    auto v = base();
    v.e = 0.99999;
    ExpectCheck(Validate(v, "Vesta"), {"e = 0.99999 passes", {}});
    v.e = 0.999991;
    ExpectCheck(Validate(v, "Vesta"), {"e = 0.999991", {343, 0, 0.99999}});
    v = base();
    v.unit = 1;  // millions of km: 2 is far too close
    ExpectCheck(Validate(v, "Vesta"), {"distance", {344, 14.95978707, 22439.680605}});
    v = base();
    v.anomaly = 361;
    ExpectCheck(Validate(v, "Vesta"), {"anomaly", {345, 0, 360}});
    v.anomalyMode = 2;
    ExpectCheck(Validate(v, "Vesta"), {"anomaly not checked in mode 2", {}});
    v = base();
    v.diameter = -1.0;
    ExpectCheck(Validate(v, "Vesta"), {"diameter not given", {}});
    v.diameter = 0.001;
    ExpectCheck(Validate(v, "Vesta"), {"diameter", {346, 0.01, 1000}});
    v = base();
    v.G = 0.6;
    ExpectCheck(Validate(v, "Vesta"), {"G", {347, 0, 0.5}});
    v = base();
    v.H = 26;
    ExpectCheck(Validate(v, "Vesta"), {"H", {348, -2, 25}});
    ExpectCheck(Validate(base(), "A name of sixteen"), {"name length", {359, 15, 0}});
    v = base();
    v.inclination = 0;
    ExpectCheck(Validate(v, "Vesta"), {"inclination", {340, 1e-06, 180}});
    v = base();
    v.node = 400;
    ExpectCheck(Validate(v, "Vesta"), {"node", {341, 0, 360}});
    v = base();
    v.perihelionArg = -1;
    ExpectCheck(Validate(v, "Vesta"), {"argument", {342, 0, 360}});
    // The name comes last: an invalid value is reported before it.
    ExpectCheck(Validate(base(), ""), {"empty name", {167}});
    v.G = 0.9;
    ExpectCheck(Validate(v, ""), {"value before the name", {347, 0, 0.5}});
}

TEST(UserObjectValues, CometCraftTwoLineAndStellarChecks) {
    CometValues c;
    c.distance = 0.6;
    c.e = 0.8;
    c.inclination = 10;
    ExpectCheck(Validate(c, "Comet"), {"comet valid", {}});
    c.A1 = 10;
    ExpectCheck(Validate(c, "Comet"), {"A1", {349, -9.99, 9.99}});
    c.A1 = 0;
    c.A2 = -10;
    ExpectCheck(Validate(c, "Comet"), {"A2", {350, -9.9999, 9.9999}});
    c.A2 = 0;
    c.e = 1.0;
    ExpectCheck(Validate(c, "Comet"), {"e = 1 with a semi-major axis", {185}});
    c.distanceKind = 1;
    ExpectCheck(Validate(c, "Comet"), {"e = 1 with q", {}});
    c.e = 3.5;
    ExpectCheck(Validate(c, "Comet"), {"e", {343, 0, 3}});

    // A spacecraft about the Earth (6378.137 km) at 0.05 Earth radii.
    CraftValues s;
    s.central = 2;
    s.unit = 0;
    s.distance = 0.05 * 6378.137 / 1000;
    s.e = 0.001;
    s.inclination = 51;
    ExpectCheck(Validate(s, "Probe", 6378.137), {"too close", {344, 0.6378137, 956.72055}});
    s.distance = 7.0;
    ExpectCheck(Validate(s, "Probe", 6378.137), {"craft valid", {}});
    s.e = 6;
    ExpectCheck(Validate(s, "Probe", 6378.137), {"craft e", {343, 0, 5}});
    ExpectCheck(Validate(CraftValues{}, std::string(100, 'x'), 0), {"craft name", {359, 99, 0}});

    UOPages::TwoLineValues t;
    t.meanMotion = 15.5;
    t.inclination = 180;
    ExpectCheck(Validate(t, "SAT"), {"inclination 180 passes", {}});
    t.inclination = 0;
    ExpectCheck(Validate(t, "SAT"), {"inclination 0", {340, 0, 180}});
    t.inclination = 50;
    t.meanMotion = 18.5;
    ExpectCheck(Validate(t, "SAT"), {"mean motion", {351, 0.1, 18}});
    t.meanMotion = 15;
    t.e = 1;
    ExpectCheck(Validate(t, "SAT"), {"two-line e", {343, 0, 0.999999}});
    t.e = std::nan("");
    ExpectCheck(Validate(t, "SAT"), {"two-line e not a number", {343, 0, 0.999999}});
    t.e = 0.0006;
    // The derivatives and B* as the set holds them: below 1 in magnitude; 1e300 and values
    // that are no number are refused.
    for (double bad : {1e300, -1.5, std::nan("")}) {
        UOPages::TwoLineValues d = t;
        d.ndot = bad;
        ExpectCheck(Validate(d, "SAT"), {"ndot", {330, -1, 1}});
        d = t;
        d.nddot = bad;
        ExpectCheck(Validate(d, "SAT"), {"nddot", {331, -1, 1}});
        d = t;
        d.bstar = bad;
        ExpectCheck(Validate(d, "SAT"), {"B*", {332, -1, 1}});
    }
    t.ndot = 0.00002182;
    t.nddot = 0;
    t.bstar = -0.11606e-4;
    ExpectCheck(Validate(t, "SAT"), {"the ISS's set", {}});

    StarValues st;
    ExpectCheck(Validate(st, "Star"), {"star valid", {}});
    st.radialVelocity = 500;
    ExpectCheck(Validate(st, "Star"), {"500 km/s passes", {}});
    st.radialVelocity = 501;
    ExpectCheck(Validate(st, "Star"), {"radial velocity", {356, -500, 500}});
    st.radialVelocity = 0;
    st.pmDec = -10001;
    ExpectCheck(Validate(st, "Star"), {"pm Dec", {355, -10000, 10000}});
    st.pmDec = 0;
    st.BV = 6;
    ExpectCheck(Validate(st, "Star"), {"B-V", {358, -5, 5}});
    st.BV = 0;
    st.size = -1.0;
    ExpectCheck(Validate(st, "Star"), {"size not given passes", {}});
    st.size = 0.005;
    ExpectCheck(Validate(st, "Star"), {"size", {346, 0.01, 1000}});
    DeepSkyValues d;
    d.magnitude = -3;
    ExpectCheck(Validate(d, "M 31"), {"magnitude", {348, -2, 25}});
    d.magnitude = 4;
    ExpectCheck(Validate(d, std::string(36, 'g')), {"deep-sky name", {359, 35, 0}});
}

}  // namespace

// A two-line set shown on its page and stored again, as Apply after a paste stores it, keeps
// its validity: from its epoch itself (not the epoch date's noon, which put the set's first
// hours outside it: the ISS's set of 2004-01-06 03:41:42 UT read "not reliable" at 03:41:53)
// to 0 h UT of its last date; a date changed on the page is taken at its 0 h UT.
TEST(UserObjectValues, ATwoLineSetKeepsItsValidityThroughThePage) {
    const TwoLineImport set = ReadTwoLineText(
        "ISS (ZARYA)\n"
        "1 25544U 98067A   04006.15396207  .00011497  00000-0  99998-4 0  9993\n"
        "2 25544  51.6451 263.9434 0004898 136.2003 300.5838 15.71066837291811\n");
    ASSERT_EQ(set.records.size(), 1u);
    const CraftRecord& imported = set.records[0];
    auto jd = [](int y, int m, int d, int h, int mi, double s) {
        long day = 0;
        double fraction = 0;
        DJ(&day, &fraction, static_cast<short>(y), static_cast<short>(m), static_cast<short>(d),
           static_cast<short>(h), static_cast<short>(mi), s);
        return static_cast<double>(day) + fraction;
    };
    const double issue = jd(2004, 1, 6, 3, 41, 53.0), second = 1.0 / 86400.0;
    const struct {
        const char* what;
        int fromShift, toShift;  // days added to the shown dates
        double from, to;         // the stored validity
    } cases[] = {
        {"the dates as shown", 0, 0, imported.validFrom, jd(2004, 2, 5, 0, 0, 0.0)},
        {"a first date a day later", 1, 0, jd(2004, 1, 7, 0, 0, 0.0), jd(2004, 2, 5, 0, 0, 0.0)},
        {"a last date ten days later", 0, 10, imported.validFrom, jd(2004, 2, 15, 0, 0, 0.0)},
    };
    for (const auto& c : cases) {
        CraftRecord r = DefaultCraft();
        UOPages::TwoLineValues v = ShowTwoLine(imported);
        v.validFrom += c.fromShift;
        v.validTo += c.toShift;
        StoreTwoLine(v, "ISS (ZARYA)", r);
        EXPECT_NEAR((r.validFrom - c.from) * 86400.0, 0.0, 1e-3) << c.what;
        EXPECT_NEAR((r.validTo - c.to) * 86400.0, 0.0, 1e-3) << c.what;
        // Shown again, the same dates.
        const UOPages::TwoLineValues again = ShowTwoLine(r);
        EXPECT_EQ(again.validFrom, v.validFrom) << c.what;
        EXPECT_EQ(again.validTo, v.validTo) << c.what;
    }
    // The stored set at the edges of its validity.
    CraftRecord r = DefaultCraft();
    StoreTwoLine(ShowTwoLine(imported), "ISS (ZARYA)", r);
    EXPECT_FALSE(OutsideValidity(r, issue));
    EXPECT_TRUE(OutsideValidity(r, imported.validFrom - second));
    EXPECT_FALSE(OutsideValidity(r, jd(2004, 2, 5, 0, 0, 0.0)));
    EXPECT_TRUE(OutsideValidity(r, jd(2004, 2, 5, 0, 0, 1.0)));
}
