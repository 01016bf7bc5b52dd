// The location panel's unit letters, spin ranges, menu picks, movement ticks and the names
// of known positions.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocationData.h"
#include "LocationFixture.h"

namespace {

using QVGUI::LocationData;

// Checks the location panel's record without a window: each test writes fields of a LocationData
// directly, calls one or two of its methods and compares the return value and the fields left
// behind. Most tests run a table whose rows hold the state to set, the input and the expected
// result. The record is shared by the rows of one test, so a row must set every field its result
// depends on. Angles are in radians, and commands are given as plain numbers.
constexpr double kDeg = M_PI / 180.0;

class LocationPicksTest : public ::testing::Test {
protected:
    // A test that wants a spot off the surface calls this first and then changes m_SubModeShown.
    void Surface(std::uint32_t kind, long body) { PutOnSurface(loc, kind, body); }
    // gtest builds a new fixture object for each TEST_F, so nothing set here in one test reaches
    // the next.
    LocationData loc{nullptr};
};

// The unit letters each mode accepts: exactly the units its menus offer (mode 9 as 8).
TEST_F(LocationPicksTest, UnitFromKeyPerMode) {
    // units[i] belongs to keys[i], and -1 marks a refused letter. A letter's unit depends on the
    // mode: M is 0 in mode 1 but 3 in mode 2, and K is 1 in mode 5 but 7 in mode 8. Slots without
    // an initialiser are 0, so a key added without its unit would be expected to give unit 0.
    const struct { long mode; const char* keys; int units[12]; } cases[] = {
        {0, "MmKkTAxLPp", {0, 0, 1, 1, -1, -1, -1, -1, -1, -1}},
        {1, "MKTtAL", {0, 1, 2, 2, -1, -1}},
        {2, "MKTAaLP", {3, 1, 2, 4, 4, -1, -1}},
        {4, "mktal", {3, 1, 2, 4, -1}},
        {5, "MKTALPlp", {3, 1, 2, 4, 5, 6, 5, 6}},
        {6, "KLPMA", {-1, 5, 6, -1, -1}},
        {7, "KkLP", {7, 7, 5, 6}},
        {8, "KLPM", {7, -1, -1, -1}},
        {9, "kLP", {7, -1, -1}},
        {10, "KMLP", {-1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        loc.m_Mode = c.mode;
        // The length of keys bounds the loop, which keeps the zero-filled tail of units out of the
        // comparison.
        for (std::size_t i = 0; i < std::strlen(c.keys); ++i)
            EXPECT_EQ(loc.UnitFromKey(c.keys[i]), c.units[i]) << "mode " << c.mode << " key " << c.keys[i];
        // The letters given to the unit edits are exactly the accepted ones.
        for (const char* p = LocationData::UnitLetters(c.mode); *p; ++p)
            EXPECT_GE(loc.UnitFromKey(*p), 0) << "mode " << c.mode << " letter " << *p;
    }
}

TEST_F(LocationPicksTest, TypedUnitConvertsTheValue) {
    // Mode 5 accepts both letters typed below, K as unit 1 and L as unit 5.
    loc.m_Mode = 5;
    loc.m_Pos.r = 1.0;
    loc.m_Pos.tag = QVGUI::kUnitAU;
    EXPECT_TRUE(loc.TypeUnit('k', false));
    // One astronomical unit in kilometres; the tolerance of 1e-3 is one metre.
    EXPECT_NEAR(loc.m_Pos.r, 149597870.66, 1e-3);
    EXPECT_EQ(loc.m_Pos.tag, QVGUI::kUnitKilometers);
    loc.m_DistStep = {QVGUI::kUnitParsecs, 1.0};
    // With true as second argument the letter goes to the distance step instead of the position: 1
    // parsec becomes 3.26156 light years.
    EXPECT_TRUE(loc.TypeUnit('L', true));
    EXPECT_NEAR(loc.m_DistStep.value, 3.26156, 1e-5);
    // A refused letter must leave the step's unit as the previous call set it.
    EXPECT_FALSE(loc.TypeUnit('x', true));
    EXPECT_EQ(loc.m_DistStep.unit, QVGUI::kUnitLightYears);
}

// Ranges of the fields the spin controls step.
TEST_F(LocationPicksTest, SpinFieldRanges) {
    // shown goes to m_SubModeShown, field is the control's id, text is what the edit holds and
    // step is the signed count of the spin.
    struct Case {
        std::uint32_t kind;
        long body, shown;
        int field;
        const char* text;
        long step, expect;
    };
    // Results are held at the end of the range and do not wrap or carry: 58 + 3 in field 431 gives
    // 59. With signed degrees the step acts on the size and the sign is put back, so -88 with 5
    // becomes 93, held at 90, then -90, while -3 with -5 ends at 0. Field 433 is not stepped, so
    // its 7 comes back.
    const Case cases[] = {
        {QVGUI::kKindPlanet, 3, 2, 430, "179", 5, 180},    // east/west half circle on the Earth
        {QVGUI::kKindPlanet, 4, 2, 430, "358", 5, 359},    // full circle elsewhere
        {QVGUI::kKindPlanet, 3, 2, 430, "2", -5, 0},
        {QVGUI::kKindPlanet, 3, 2, 437, "358", 1, 359},
        {QVGUI::kKindPlanet, 3, 2, 431, "58", 3, 59},
        {QVGUI::kKindPlanet, 3, 2, 454, "1", -3, 0},
        {QVGUI::kKindPlanet, 3, 2, 445, "89", 3, 90},      // N/S letter carries the sign
        {QVGUI::kKindPlanet, 3, 2, 445, "-5", 1, 0},
        {QVGUI::kKindPlanet, 3, 0, 445, "-88", 5, -90},    // signed degrees: away from the equator
        {QVGUI::kKindPlanet, 3, 0, 445, "-3", -5, 0},
        {QVGUI::kKindPlanet, 3, 0, 445, "88", 5, 90},
        {QVGUI::kKindPlanet, 3, 2, 452, "88", 5, 89},
        {QVGUI::kKindPlanet, 3, 2, 433, "7", 5, 7},
    };
    for (const Case& c : cases) {
        loc.m_CentreKind = c.kind;
        loc.m_CentreNumber = c.body;
        loc.m_SubModeShown = c.shown;
        EXPECT_EQ(loc.StepFieldValue(c.field, c.text, c.step), c.expect) << c.field << " " << c.text;
    }
    loc.m_DistStep.value = 9998.0;
    // 9998 + 5 is 10003, held at the upper limit 9999.
    EXPECT_EQ(loc.StepDistStep(5.0), 9999.0);
    // Whether the step is now 9998 or 9999, taking off 20000 falls below zero, so the expected 0
    // does not depend on the previous call storing its result.
    EXPECT_EQ(loc.StepDistStep(-20000.0), 0.0);
}

TEST_F(LocationPicksTest, LongitudeAndLatitudePicks) {
    // Commands 33052 to 33055 stand for 0, 90, 180 and 270 degrees. Planet 4 and moon 501 get the
    // negated angle, which stays negative and is not brought into 0 to 2π; planet 3 and moon 801
    // keep it positive.
    const struct { std::uint32_t kind; long body; unsigned command; double expect; } cases[] = {
        {QVGUI::kKindPlanet, 4, 33053, -1.5707963267948},  {QVGUI::kKindPlanet, 3, 33053, 1.5707963267948},
        {QVGUI::kKindMoon, 801, 33053, 1.5707963267948},   {QVGUI::kKindMoon, 501, 33054, -3.1415926535897},
        {QVGUI::kKindPlanet, 3, 33055, 4.71238898038469},  {QVGUI::kKindPlanet, 4, 33052, 0.0}};
    for (const auto& c : cases) {
        Surface(c.kind, c.body);
        EXPECT_TRUE(loc.PickLongitude(c.command));
        // The comparison is exact, so the literals must have the same 13 decimals as the record's
        // constants; M_PI / 2 would not be equal.
        EXPECT_EQ(loc.m_Pos.lon, c.expect) << c.body << " " << c.command;
    }
    // Off the surface Mars's longitudes are not turned.
    Surface(QVGUI::kKindPlanet, 4);
    // Must follow Surface, and is the only change from the planet 4 row above that gave the
    // negative angle.
    loc.m_SubModeShown = 1;
    loc.PickLongitude(33053);
    EXPECT_EQ(loc.m_Pos.lon, 1.5707963267948);
    EXPECT_FALSE(loc.PickLongitude(33051));
    // The same command that means 270 degrees of longitude means the south pole here.
    EXPECT_TRUE(loc.PickLatitude(33055));
    EXPECT_EQ(loc.m_Pos.lat, -1.5707963267948);
    // 33054 is a longitude item only; PickLatitude has to refuse it.
    EXPECT_FALSE(loc.PickLatitude(33054));
}

// The opposite point of the globe: half a turn in longitude, the latitude negated.
TEST_F(LocationPicksTest, InverseCurrent) {
    loc.m_Pos.lon = 0.5;
    loc.m_Pos.lat = 0.25;
    loc.m_PosNameId = 4711;
    loc.InverseCurrent();
    EXPECT_DOUBLE_EQ(loc.m_Pos.lon, 3.6415926535897);
    EXPECT_EQ(loc.m_Pos.lat, -0.25);
    // The name belonged to the old place, so its id has to be dropped.
    EXPECT_EQ(loc.m_PosNameId, 0);
    // From 4.0 another half turn would give 7.14, beyond the full circle of 6.28, so π is
    // subtracted and 0.858 is left.
    loc.m_Pos.lon = 4.0;
    loc.InverseCurrent();
    EXPECT_DOUBLE_EQ(loc.m_Pos.lon, 4.0 - 3.1415926535897);
}

TEST_F(LocationPicksTest, AngleStepPresetsAndMultipliers) {
    // A preset replaces the step and a multiplier scales it, but only if the result stays within
    // the limit: 33007 would make 0.5 into 5.0, above 1.5708. When the answer is false the step
    // must be unchanged.
    const struct { unsigned command; double start, limit; bool taken; double expect; } cases[] = {
        {33061, 0.1, 1.5707963267948, true, 0.17453292519942779},   // 10° latitude step
        {33074, 0.1, 6.2831853071795, true, 4.848136811095604e-6},
        {33061, 0.1, 0.1, false, 0.1},                              // not below the limit
        {33007, 0.5, 1.5707963267948, false, 0.5},                  // ×10 would pass the limit
        {33004, 0.5, 1.5707963267948, true, 1.0},
        {33011, 0.5, 1.5707963267948, true, 0.05},
        {40000, 0.5, 1.5707963267948, false, 0.5}};
    for (const auto& c : cases) {
        // A copy for each row, because PickAngleStep changes the value it is given.
        double value = c.start;
        EXPECT_EQ(LocationData::PickAngleStep(c.command, value, c.limit), c.taken) << c.command;
        EXPECT_DOUBLE_EQ(value, c.expect) << c.command;
    }
}

// Distance picks: units convert; the radius items only in their mode and with a radius.
TEST_F(LocationPicksTest, DistancePicks) {
    // The radius is in kilometres, and -1 means there is none. A radius item replaces distance and
    // unit together, so 500 m becomes 3396 km. Items of another mode leave 500 as it was: 33066
    // works in mode 1 but not in 3, and 33065 sets zero in mode 0 but not in 1.
    const struct { long mode; double radius; unsigned command; double r; int unit; double expectR; int expectUnit; } cases[] = {
        {1, 3396.0, 33066, 500.0, QVGUI::kUnitMeters, 3396.0, QVGUI::kUnitKilometers},
        {1, 3396.0, 33146, 500.0, QVGUI::kUnitKilometers, 0.4 * 3396.0, QVGUI::kUnitKilometers},
        {3, 3396.0, 33066, 500.0, QVGUI::kUnitKilometers, 500.0, QVGUI::kUnitKilometers},
        {1, 3396.0, 33069, 500.0, QVGUI::kUnitKilometers, 500.0, QVGUI::kUnitKilometers},
        {3, 3396.0, 33071, 500.0, QVGUI::kUnitKilometers, 8 * 3396.0, QVGUI::kUnitKilometers},
        {1, -1.0, 33066, 500.0, QVGUI::kUnitKilometers, 500.0, QVGUI::kUnitKilometers},
        {0, -1.0, 33065, 500.0, QVGUI::kUnitMeters, 0.0, QVGUI::kUnitMeters},
        {1, 3396.0, 33065, 500.0, QVGUI::kUnitMeters, 500.0, QVGUI::kUnitMeters},
        {1, -1.0, 32854, 500.0, QVGUI::kUnitMeters, 0.5, QVGUI::kUnitKilometers},
        {7, -1.0, 32862, 1000.0, QVGUI::kUnitParsecs, 1.0, QVGUI::kUnitKiloparsecs},
        {1, -1.0, 33007, 500.0, QVGUI::kUnitMeters, 5000.0, QVGUI::kUnitMeters},
    };
    for (const auto& c : cases) {
        loc.m_Mode = c.mode;
        loc.m_Pos.r = c.r;
        loc.m_Pos.tag = static_cast<std::uint8_t>(c.unit);
        // True says the command is a distance item, not that something changed; rows that keep
        // their 500 expect it too.
        EXPECT_TRUE(loc.PickDistance(c.command, c.radius));
        // The tolerance is relative, so for the expected 0.0 it shrinks to nothing and the match
        // must be exact.
        EXPECT_NEAR(loc.m_Pos.r, c.expectR, 1e-9 * c.expectR) << c.mode << " " << c.command;
        EXPECT_EQ(loc.m_Pos.tag, c.expectUnit) << c.mode << " " << c.command;
    }
    EXPECT_FALSE(loc.PickDistance(2000, 3396.0));
    loc.m_DistStep = {QVGUI::kUnitKilometers, 1500.0};
    // The step keeps its length while the unit grows a thousandfold: 1500 becomes 1.5. Command
    // 33008 then halves it to 0.75.
    EXPECT_TRUE(loc.PickDistStepUnit(32855));
    EXPECT_NEAR(loc.m_DistStep.value, 1.5, 1e-12);
    EXPECT_TRUE(loc.PickDistStepUnit(33008));
    EXPECT_NEAR(loc.m_DistStep.value, 0.75, 1e-12);
    EXPECT_FALSE(loc.PickDistStepUnit(2000));
}

TEST_F(LocationPicksTest, MovementTicks) {
    // Longitude wraps past the full circle; a zero step asks for the stop (502).
    loc.m_Pos.lon = 359.0 * kDeg;
    // 359 + 2 = 361 degrees, which has to come back as 1.
    loc.m_LonStep.value = 2.0 * kDeg;
    EXPECT_EQ(loc.TickLongitude(+1), 0u);
    EXPECT_NEAR(loc.m_Pos.lon, 1.0 * kDeg, 1e-9);
    loc.m_LonStep.value = 0.0;
    EXPECT_EQ(loc.TickLongitude(-1), 502u);
    // Latitude stops at the pole (508).
    loc.m_Pos.lat = 89.0 * kDeg;
    loc.m_LatStep.value = 0.5 * kDeg;
    EXPECT_EQ(loc.TickLatitude(+1), 0u);
    EXPECT_NEAR(loc.m_Pos.lat, 89.5 * kDeg, 1e-12);
    // 89.5 + 0.5 reaches the pole itself, which already counts as the end.
    EXPECT_EQ(loc.TickLatitude(+1), 508u);
    EXPECT_EQ(loc.m_Pos.lat, 1.5707963267948);
    loc.m_Pos.lat = -89.9 * kDeg;
    EXPECT_EQ(loc.TickLatitude(-1), 508u);
    EXPECT_EQ(loc.m_Pos.lat, -1.5707963267948);
    loc.m_Pos.lat = 0.0;
    loc.m_LatStep.value = 0.0;
    // A zero step asks for the stop even at the equator, far from either pole.
    EXPECT_EQ(loc.TickLatitude(+1), 508u);
    // Distance: the step in its own unit; below zero, or clamped, asks for the stop (513).
    loc.m_Mode = 5;
    loc.m_Pos = {2.0, 0, 0, QVGUI::kUnitKilometers, 1};
    // 500 m is converted to the position's kilometres before it is added: 2.0 + 0.5 = 2.5.
    loc.m_DistStep = {QVGUI::kUnitMeters, 500.0};
    EXPECT_EQ(loc.TickDistance(+1, 6378.0), 0u);
    EXPECT_NEAR(loc.m_Pos.r, 2.5, 1e-12);
    // 2.5 - 3.0 would be -0.5, so the distance is held at 0.
    loc.m_DistStep = {QVGUI::kUnitKilometers, 3.0};
    EXPECT_EQ(loc.TickDistance(-1, 6378.0), 513u);
    EXPECT_EQ(loc.m_Pos.r, 0.0);
    loc.m_Mode = 1;
    // Mode 1 ends at three radii, 19134 km here. The 3 km step still set from above would lead
    // from 19133 to 19136.
    loc.m_Pos = {3 * 6378.0 - 1.0, 0, 0, QVGUI::kUnitKilometers, 2};
    EXPECT_EQ(loc.TickDistance(+1, 6378.0), 513u);
    EXPECT_NEAR(loc.m_Pos.r, 3 * 6378.0, 1e-9);
    loc.m_DistStep.value = 0.0;
    // Well inside the range, so only the zero step can cause the stop.
    loc.m_Pos.r = 7000.0;
    EXPECT_EQ(loc.TickDistance(+1, 6378.0), 513u);
}

// Builds a record as the list stores it: degrees as floats whose bits are copied into the first
// two words, then flag and body.
PositionRecord Place(float lonDeg, float latDeg, std::uint32_t flag, std::uint32_t body, const char* name) {
    PositionRecord r;
    std::memcpy(&r.words[0], &lonDeg, 4);
    std::memcpy(&r.words[1], &latDeg, 4);
    r.words[2] = flag;
    r.words[3] = body;
    r.text = name;
    return r;
}

// Known positions within 5 arc seconds, also a full turn away; any body for 0xFFFFFFFF.
TEST_F(LocationPicksTest, PositionNames) {
    const std::vector<PositionRecord> list = {Place(2.35f, 48.85f, 2, 3, "Paris"),
                                              Place(359.99f, 10.0f, 2, 3, "Near the meridian"),
                                              Place(0.0f, 90.0f, 2, 0xFFFFFFFFu, "North Pole")};
    const double sec = kDeg / 3600.0;
    // Goes through float as the stored record does, so that the offsets below are measured from
    // the very value that is compared.
    const double parisLon = static_cast<double>(2.35f) * kDeg, parisLat = static_cast<double>(48.85f) * kDeg;
    // 4 arc seconds match and 6 do not, on either axis. The longitude difference is not shortened
    // by the latitude: 6 seconds at 48.85 degrees span only about 4 on the ground, yet must fail.
    // A different flag or body also gives the empty name.
    const struct { double lon, lat; std::uint32_t flag; long body; const char* name; } cases[] = {
        {parisLon, parisLat, 2, 3, "Paris"},
        {parisLon + 4 * sec, parisLat, 2, 3, "Paris"},
        {parisLon, parisLat - 4 * sec, 2, 3, "Paris"},
        {parisLon + 6 * sec, parisLat, 2, 3, ""},
        {parisLon, parisLat + 6 * sec, 2, 3, ""},
        {parisLon, parisLat, 1, 3, ""},
        {parisLon, parisLat, 2, 4, ""},
        {parisLon + 2 * M_PI, parisLat, 2, 3, "Paris"},
        {static_cast<double>(359.99f) * kDeg - 2 * M_PI, 10.0 * kDeg, 2, 3, "Near the meridian"},
        {0.0, M_PI / 2, 2, 499, "North Pole"}};
    for (const auto& c : cases)
        EXPECT_EQ(LocationData::FindPositionName(c.lon, c.lat, c.flag, c.body, list), c.name)
            << c.lon / kDeg << " " << c.lat / kDeg << " " << c.flag << " " << c.body;
}

}  // namespace
