// The location panel's state and texts: formatting per body, typed fields read back, the
// distance limits, the mode defaults, the engine's distance and position notices, at home.
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "LocationData.h"
#include "LocationFixture.h"

namespace {

using QVGUI::LocationData;

// Checks the location panel's state object on its own, with no window, sky or engine behind it.
// Tests set the public fields (body, mode, position, name id) directly, call one of the Format,
// Parse, Clamp, default or notice methods, and compare the fields it leaves. Texts come from a
// small string table handed to the object, names from table lookups that also record what they
// were asked. Angles are held in radians and Format rebuilds the texts whose flag bits are passed.
// Table rows share one object, so what a row leaves behind is still there for the next.
constexpr double kDeg = M_PI / 180.0;

// Handed to LocationData as its source of texts. An id missing from the table gives an empty
// string, so a test that needs another text has to add its id here first.
std::string StringOf(unsigned long id) {
    static const std::map<unsigned long, std::string> table = {
        {200, "User's Home"}, {965, "W"}, {966, "E"}, {967, "N"}, {968, "S"},
        {1110, "Distance from centre"}, {1111, "Altitude"}, {1122, "On the surface"},
        {1160, "m"}, {1161, "km"}, {1162, "thousand km"}, {1163, "million km"}, {1164, "AU"},
        {1165, "ly"}, {1166, "pc"}, {1167, "kpc"},
        {1491, "Longitude"}, {1492, "Latitude"}, {1493, "Orbit longitude"}, {1494, "Orbit latitude"},
        {1495, "Ecliptic longitude"}, {1496, "Ecliptic latitude"}};
    const auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

// Lookups answered from small tables, recording the feature questions asked.
class TableLookups : public QVGUI::LocationLookups {
public:
    // Knows a single pair, sub-mode 4 with mode 5. The empty answer for any other pair is what
    // ModeTextKeptWhenTheMenuHasNone relies on.
    std::string ModeMenuText(long subMode, long mode) const override {
        return subMode == 4 && mode == 5 ? "Above the orbit" : "";
    }
    // Compares floats exactly, so a test must build its position from the same float literals
    // 2.35f and 48.85f; a position computed from the doubles 2.35 and 48.85 need not match.
    std::string PositionListName(float lonDeg, float latDeg, long kind, long body) const override {
        return lonDeg == 2.35f && latDeg == 48.85f && kind == 2 && body == 3 ? "Paris" : "";
    }
    std::string PositionMenuText(long mode, long id) const override {
        lastMenuMode = mode;
        return id == 4711 ? "Menu place" : "";
    }
    // Appends each variant asked for, so the recorded text gives both the number of questions and
    // their order: "01" means variant 0 was tried first and variant 1 after it.
    std::string NearestFeature(long body, int variant, float, float) const override {
        askedVariants += std::to_string(variant);
        return body == 499 && variant == 1 ? "Olympus Mons" : "";
    }
    // Mutable because the lookups are const methods and still have to record their arguments. It
    // stays -1 until the position menu is asked.
    mutable long lastMenuMode = -1;
    mutable std::string askedVariants;
};

// The test framework builds a new fixture for each test, so the position, mode and recorded
// lookups start afresh; only the global g_HomeLoc lies outside it.
class LocationDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        home.m_Longitude = 2.0 * kDeg;
        home.m_Latitude = 50.0 * kDeg;
    }
    void Surface(std::uint32_t kind, long body) { PutOnSurface(loc, kind, body); }
    LocationData loc{StringOf};
    TableLookups lookups;
    Facetra::HomeLocation home;
};

TEST_F(LocationDataTest, StartsAsTheEngineHasNotSpokenYet) {
    EXPECT_EQ(loc.m_PosNameId, 32847);
    EXPECT_EQ(loc.m_SubMode, 1);
    EXPECT_EQ(loc.m_CentreKind, QVGUI::kKindPlanet);
    EXPECT_EQ(loc.m_CentreNumber, 3);
    // A negative distance and a longitude of -1000 rad lie outside what a real position holds, so
    // the first position reported differs from them.
    EXPECT_EQ(loc.m_Pos.r, -1.0);
    EXPECT_EQ(loc.m_Pos.lon, -1000.0);
    EXPECT_EQ(loc.m_ModeText, "On the surface");
    EXPECT_EQ(loc.m_UnitName[7], "kpc");
    // Kilometres per light year over kilometres per AU.
    EXPECT_NEAR(loc.m_UnitFactor[QVGUI::kUnitLightYears], 63241.08, 0.01);
    // The source unit comes before the target unit: one parsec is about 3.26 light years. Swapped
    // arguments would give about 0.307.
    EXPECT_NEAR(loc.ConvertUnit(1.0, QVGUI::kUnitParsecs, QVGUI::kUnitLightYears), 3.26156, 1e-5);
}

// Hemisphere rules of the longitude and latitude on bodies that count their longitudes
// eastward, westward or neither.
TEST_F(LocationDataTest, HemisphereRulesPerBody) {
    // The four expected texts are degrees, minutes, seconds and side letter. Longitude degrees are
    // padded to three digits, latitude degrees to two.
    struct Case {
        std::uint32_t kind;
        long body;
        double lonDeg, latDeg;
        const char* lon[4];
        const char* lat[4];
    };
    // In the first row 350.5° lies past 180°, so it is shown from the other side: 360 - 350.5 =
    // 9.5, giving 009 30 00 W. The latitude -33.25° loses its sign to the letter S and becomes 33
    // 15 00.
    const Case cases[] = {
        // Earth: signed longitude, W for the west half.
        {QVGUI::kKindPlanet, 3, 350.5, -33.25, {"009", "30", "00", "W"}, {"33", "15", "00", "S"}},
        {QVGUI::kKindPlanet, 3, 2.0, 48.5, {"002", "00", "00", "E"}, {"48", "30", "00", "N"}},
        // Moon: as the Earth.
        {QVGUI::kKindMoon, 301, 200.0, 10.0, {"160", "00", "00", "W"}, {"10", "00", "00", "N"}},
        // Mars: westward longitudes shown as 360 - east longitude.
        {QVGUI::kKindPlanet, 4, 90.0, 0.0, {"270", "00", "00", "W"}, {"00", "00", "00", "N"}},
        // Jupiter: westward too.
        {QVGUI::kKindPlanet, 5, 10.0, -1.0, {"350", "00", "00", "W"}, {"01", "00", "00", "S"}},
        // Triton: eastward, with E.
        {QVGUI::kKindMoon, 801, 90.0, 5.0, {"090", "00", "00", "E"}, {"05", "00", "00", "N"}},
        // Io (501) follows its planet Jupiter.
        {QVGUI::kKindMoon, 501, 90.0, 5.0, {"270", "00", "00", "W"}, {"05", "00", "00", "N"}},
        // Venus: eastward with E.
        {QVGUI::kKindPlanet, 2, 45.0, 0.0, {"045", "00", "00", "E"}, {"00", "00", "00", "N"}},
        // The Sun (10): no side letter for the longitude.
        {QVGUI::kKindPlanet, 10, 45.0, 0.0, {"045", "00", "00", ""}, {"00", "00", "00", "N"}},
    };
    for (const Case& c : cases) {
        // Adds the body number to a failure message, since the expectations in the inner loop
        // print only the index of the text.
        SCOPED_TRACE(c.body);
        Surface(c.kind, c.body);
        loc.m_Pos.lon = c.lonDeg * kDeg;
        loc.m_Pos.lat = c.latDeg * kDeg;
        loc.Format(lookups, QVGUI::kTextLongitude | QVGUI::kTextLatitude);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(loc.m_LonText[i], c.lon[i]) << i;
            EXPECT_EQ(loc.m_LatText[i], c.lat[i]) << i;
        }
        EXPECT_EQ(loc.m_LonLabel, "Longitude");
    }
}

// Off the surface: a full-circle longitude and the latitude's sign in the degrees.
TEST_F(LocationDataTest, SignedLatitudeAndLabelsOffTheSurface) {
    struct Case {
        long shown;
        double latDeg;
        const char* deg;
        const char* lonLabel;
    };
    // For -0.5° the whole degrees are 0, and a plain integer would lose the sign; the text has to
    // be "-00" because no S letter stands beside it here. The sub-mode shown also selects the
    // label: 0 the orbit, 3 the ecliptic, 1 the plain longitude.
    const Case cases[] = {{0, -0.5, "-00", "Orbit longitude"},
                          {3, -12.0, "-12", "Ecliptic longitude"},
                          {1, 7.0, "07", "Longitude"}};
    for (const Case& c : cases) {
        loc.m_SubModeShown = c.shown;
        // -10° must be brought into the full circle, -10 + 360 = 350, and shown without a side
        // letter.
        loc.m_Pos.lon = -10.0 * kDeg;
        loc.m_Pos.lat = c.latDeg * kDeg;
        loc.Format(lookups, QVGUI::kTextLongitude | QVGUI::kTextLatitude);
        EXPECT_EQ(loc.m_LonText[0], "350");
        EXPECT_EQ(loc.m_LonText[3], "");
        EXPECT_EQ(loc.m_LatText[0], c.deg);
        EXPECT_EQ(loc.m_LatText[3], "");
        EXPECT_EQ(loc.m_LonLabel, c.lonLabel);
    }
}

TEST_F(LocationDataTest, StepAndDistanceTexts) {
    // This is 1° 2' 3.9". Rounding would show 04 seconds, so the value tells truncation from
    // rounding.
    loc.m_LonStep.value = (1.0 + 2.0 / 60.0 + 3.9 / 3600.0) * kDeg;
    loc.m_LatStep.value = (10.0 + 30.0 / 60.0) * kDeg;
    // Distances are rounded to three decimals, unlike the seconds above: 1234.56789 becomes
    // 1234.568.
    loc.m_Pos.r = 1234.56789;
    loc.m_Pos.tag = QVGUI::kUnitKilometers;
    loc.m_DistStep = {QVGUI::kUnitAU, 0.5};
    loc.m_Mode = 1;
    loc.Format(lookups, QVGUI::kTextLonStep | QVGUI::kTextLatStep | QVGUI::kTextDistance | QVGUI::kTextDistStep);
    EXPECT_EQ(loc.m_LonStepText[0], "001");
    EXPECT_EQ(loc.m_LonStepText[1], "02");
    EXPECT_EQ(loc.m_LonStepText[2], "03");  // seconds truncated
    EXPECT_EQ(loc.m_LatStepText[0], "10");
    EXPECT_EQ(loc.m_LatStepText[1], "30");
    EXPECT_EQ(loc.m_DistText, "1234.568");
    EXPECT_EQ(loc.m_DistUnitText, "km");
    EXPECT_EQ(loc.m_DistNote, "Altitude");
    EXPECT_EQ(loc.m_DistStepText, "0.500");
    EXPECT_EQ(loc.m_DistStepUnitText, "AU");
    // The same distance gets another note once the mode changes: mode 1 measures from the surface,
    // mode 4 from the centre.
    loc.m_Mode = 4;
    loc.Format(lookups, QVGUI::kTextDistance);
    EXPECT_EQ(loc.m_DistNote, "Distance from centre");
}

TEST_F(LocationDataTest, ModeTextKeptWhenTheMenuHasNone) {
    loc.m_Mode = 5;
    loc.m_SubMode = 4;
    loc.Format(lookups, QVGUI::kTextMode);
    EXPECT_EQ(loc.m_ModeText, "Above the orbit");
    // The lookup has no text for mode 6, so Format must leave the earlier text standing instead of
    // blanking it.
    loc.m_Mode = 6;
    loc.Format(lookups, QVGUI::kTextMode);
    EXPECT_EQ(loc.m_ModeText, "Above the orbit");
}

TEST_F(LocationDataTest, PositionCaptionSources) {
    // Named by the shared position list.
    Surface(QVGUI::kKindPlanet, 3);
    // Widening the float literals before scaling lets the value come back as the very same float,
    // which the exact comparison in PositionListName needs.
    loc.m_Pos.lon = static_cast<double>(2.35f) * kDeg;
    loc.m_Pos.lat = static_cast<double>(48.85f) * kDeg;
    loc.m_Pos.frame = 2;
    loc.m_PosNameId = 0;
    loc.Format(lookups, QVGUI::kTextCaption);
    EXPECT_EQ(loc.m_PosCaption, "Paris");
    // Named by the position menu; mode 9 reads mode 8's menu.
    loc.m_PosNameId = 4711;
    loc.m_Mode = 9;
    loc.m_SubMode = 6;
    loc.Format(lookups, QVGUI::kTextCaption);
    EXPECT_EQ(loc.m_PosCaption, "Menu place");
    EXPECT_EQ(lookups.lastMenuMode, 8);
    // A place of the place finder keeps its caption.
    loc.m_PosCaption = "Found";
    loc.m_PosNameId = QVGUI::kPosNameFound;
    loc.Format(lookups, QVGUI::kTextCaption);
    EXPECT_EQ(loc.m_PosCaption, "Found");
    // Nothing named on Mars's surface: the nearest feature, variant 0 then 1.
    Surface(QVGUI::kKindPlanet, 499);
    // The coordinates are still those of the first part, but the list names them for body 3 only,
    // and the menu knows no id 0. Both give an empty text, which leaves the feature lookup to
    // supply the caption.
    loc.m_PosNameId = 0;
    loc.Format(lookups, QVGUI::kTextCaption);
    EXPECT_EQ(loc.m_PosCaption, "Olympus Mons");
    EXPECT_EQ(lookups.askedVariants, "01");
}

TEST_F(LocationDataTest, AtHomeWithinFiveArcSecondsAlsoAFullCircleAway) {
    struct Case {
        double dLon, dLat;
        long mode, body;
        bool at;
    };
    const double sec = kDeg / 3600.0;
    // The limit is five arc seconds on either angle: 4" still counts as home and 6" does not. A
    // longitude one full circle off is the same place. Mode 1 and body 301 fail even with
    // identical angles.
    const Case cases[] = {
        {0, 0, 0, 3, true},          {4 * sec, 0, 0, 3, true},   {0, -4 * sec, 0, 3, true},
        {6 * sec, 0, 0, 3, false},   {0, 6 * sec, 0, 3, false},  {QVGUI::kLocFullCircle, 0, 0, 3, true},
        {-QVGUI::kLocFullCircle, 0, 0, 3, true}, {0, 0, 1, 3, false}, {0, 0, 0, 301, false}};
    for (const Case& c : cases) {
        Surface(QVGUI::kKindPlanet, c.body);
        // Has to follow Surface, which sets the mode to 0 and would otherwise undo the row's
        // value.
        loc.m_Mode = c.mode;
        loc.m_Pos.lon = home.m_Longitude + c.dLon;
        loc.m_Pos.lat = home.m_Latitude + c.dLat;
        // Starts the flag at the opposite of the expected value, so the check below passes only if
        // IsAtHome really wrote it.
        home.m_AtHome = c.at ? 0 : 1;
        EXPECT_EQ(loc.IsAtHome(home), c.at) << c.dLon << " " << c.dLat << " " << c.mode;
        EXPECT_EQ(home.m_AtHome, c.at ? 1 : 0);
    }
    // The caption at home is the home's name.
    Surface(QVGUI::kKindPlanet, 3);
    // Format takes no home argument, so the caption is compared with the global home; the
    // fixture's own home would not be recognised here.
    loc.m_Pos.lon = g_HomeLoc.m_Longitude;
    loc.m_Pos.lat = g_HomeLoc.m_Latitude;
    loc.Format(lookups, QVGUI::kTextCaption);
    EXPECT_EQ(loc.m_PosCaption, "User's Home");
}

// Distances reported by the engine (AU) are shown in kilometres times the mode's factor.
TEST_F(LocationDataTest, EngineDistanceByMode) {
    // One AU is 149597870.66 km. In mode 1 the factor 3 makes it 448793611.98 km, in mode 5 the
    // factor 10 makes it 1495978706.6 km.
    const struct { long mode; double factor; } cases[] = {
        {0, 1}, {1, 3}, {2, 4}, {3, 4}, {4, 1}, {5, 10}, {7, 1}, {9, 1}};
    for (const auto& c : cases) {
        loc.m_Mode = c.mode;
        loc.SetDistanceFromAU(1.0);
        EXPECT_NEAR(loc.m_Pos.r, 149597870.66 * c.factor, 1e-6) << c.mode;
        EXPECT_EQ(loc.m_Pos.tag, QVGUI::kUnitKilometers);
    }
}

TEST_F(LocationDataTest, ClampDistanceBounds) {
    struct Case {
        long mode;
        double radius, r;
        int unit;
        double expectR;
        int expectUnit;
        bool changed;
    };
    // The radius is in kilometres, while the limit is applied in the position's own unit. In mode
    // 0 the ceiling is 0.003 * 6378 = 19.134 km, so 30 km is cut but 10000 m stays. In mode 1 the
    // floor is 0.02 * 6378 = 127.56 km and the ceiling 3 * 6378 = 19134 km, so 0.1 million km
    // becomes 0.019134 million km.
    const Case cases[] = {
        {0, 6378.0, 30.0, QVGUI::kUnitKilometers, 0.003 * 6378.0, QVGUI::kUnitKilometers, true},
        {0, 6378.0, 10000.0, QVGUI::kUnitMeters, 10000.0, QVGUI::kUnitMeters, false},
        {1, 6378.0, 1.0, QVGUI::kUnitKilometers, 0.02 * 6378.0, QVGUI::kUnitKilometers, true},
        {1, 6378.0, 0.1, QVGUI::kUnitMillionKm, 3 * 6378.0 / 1e6, QVGUI::kUnitMillionKm, true},
        // Unknown radius: no radius bounds, only the sign and the 100 AU limit (modes 0-4).
        {0, -1.0, 30.0, QVGUI::kUnitKilometers, 30.0, QVGUI::kUnitKilometers, false},
        {1, -1.0, 1.0, QVGUI::kUnitKilometers, 1.0, QVGUI::kUnitKilometers, false},
        {4, -1.0, -2.0, QVGUI::kUnitAU, 0.0, QVGUI::kUnitAU, true},
        {3, -1.0, 150.0, QVGUI::kUnitAU, 100.0, QVGUI::kUnitAU, true},
        {2, -1.0, 20.0, QVGUI::kUnitMillionKm, 20.0, QVGUI::kUnitMillionKm, false},
        // Beyond the solar system the 100 AU bound would undo every distance.
        {7, -1.0, 1.0, QVGUI::kUnitLightYears, 1.0, QVGUI::kUnitLightYears, false},
        {5, -1.0, 2.0, QVGUI::kUnitParsecs, 2.0, QVGUI::kUnitParsecs, false},
        {4, 6378.0, 99.0, QVGUI::kUnitAU, 99.0, QVGUI::kUnitAU, false},
    };
    for (const Case& c : cases) {
        loc.m_Mode = c.mode;
        loc.m_Pos.r = c.r;
        loc.m_Pos.tag = static_cast<std::uint8_t>(c.unit);
        EXPECT_EQ(loc.ClampDistance(c.radius), c.changed) << c.mode << " " << c.r;
        // The tolerance grows with the expected value because the rows span many magnitudes; the
        // small constant keeps it above zero for the row that expects 0.
        EXPECT_NEAR(loc.m_Pos.r, c.expectR, 1e-9 * std::fabs(c.expectR) + 1e-12) << c.mode << " " << c.r;
        EXPECT_EQ(loc.m_Pos.tag, c.expectUnit);
    }
}

TEST_F(LocationDataTest, ModeDefaults) {
    struct Case {
        long mode;
        double radius;
        double r;
        int unit, frame;
    };
    // Near modes start at a multiple of the body's radius, for example 3 * 3396 = 10188 km in mode
    // 1. With an unknown radius of -1 mode 5 falls back to 100 km, and modes 4, 7, 8 and 9 have
    // fixed distances.
    const Case cases[] = {
        {1, 3396.0, 3 * 3396.0, QVGUI::kUnitKilometers, 2}, {2, 3396.0, 4 * 3396.0, QVGUI::kUnitKilometers, 2},
        {3, 3396.0, 4 * 3396.0, QVGUI::kUnitKilometers, 0}, {5, 3396.0, 10 * 3396.0, QVGUI::kUnitKilometers, 1},
        {5, -1.0, 100.0, QVGUI::kUnitKilometers, 1},        {4, 3396.0, 5.0, QVGUI::kUnitAU, 3},
        {7, 3396.0, 100.0, QVGUI::kUnitLightYears, 1},      {8, 3396.0, 1.0, QVGUI::kUnitKiloparsecs, 1},
        {9, 3396.0, 1000.0, QVGUI::kUnitKiloparsecs, 1}};
    for (const Case& c : cases) {
        loc.m_CentreNumber = 4;
        loc.m_Mode = c.mode;
        // Starts from angles that are no default, so the zeros expected below show that they were
        // reset.
        loc.m_Pos.lon = loc.m_Pos.lat = 0.3;
        loc.SetModeDefaults(false, c.radius, home);
        EXPECT_NEAR(loc.m_Pos.r, c.r, 1e-9) << c.mode;
        EXPECT_EQ(loc.m_Pos.tag, c.unit) << c.mode;
        EXPECT_EQ(loc.m_DistStep.unit, c.unit) << c.mode;
        EXPECT_EQ(loc.m_Pos.frame, c.frame) << c.mode;
        EXPECT_EQ(loc.m_Pos.lon, 0.0);
        // Mode 4 starts at latitude 90°, looking from straight above; the other modes listed start
        // at latitude 0.
        EXPECT_NEAR(loc.m_Pos.lat, c.mode == 4 ? M_PI / 2 : 0.0, 1e-12);
    }
    // Mode 0 on the Earth starts at home on the surface.
    loc.m_CentreNumber = 3;
    loc.m_Mode = 0;
    loc.SetModeDefaults(false, 6378.0, home);
    EXPECT_EQ(loc.m_Pos.lon, home.m_Longitude);
    EXPECT_EQ(loc.m_Pos.lat, home.m_Latitude);
    EXPECT_EQ(loc.m_Pos.r, 0.0);
    EXPECT_EQ(loc.m_SubMode, 2);
    EXPECT_EQ(loc.m_SubModeShown, 2);
    EXPECT_TRUE(loc.IsAtHome(home));
    // Keeping the position keeps the angles; mode 6 changes nothing.
    loc.m_Mode = 6;
    // The fields run distance, longitude, latitude, unit, frame.
    loc.m_Pos = {7.0, 0.1, 0.2, QVGUI::kUnitAU, 1};
    loc.SetModeDefaults(true, 6378.0, home);
    EXPECT_EQ(loc.m_Pos.r, 7.0);
    EXPECT_EQ(loc.m_Pos.lon, 0.1);
    EXPECT_EQ(loc.m_Pos.tag, QVGUI::kUnitAU);
}

TEST_F(LocationDataTest, TypedLongitudeAndLatitude) {
    struct Case {
        std::uint32_t kind;
        long body;
        const char *deg, *side;
        double expectDeg;
    };
    // The stored longitude counts eastward from 0 to 360: 10 W on the Earth becomes 360 - 10 =
    // 350, and 90 W on Mars becomes 270. The side letter may be typed in either case.
    const Case cases[] = {
        {QVGUI::kKindPlanet, 3, "10", "W", 350.0}, {QVGUI::kKindPlanet, 3, "10", "w", 350.0},
        {QVGUI::kKindPlanet, 3, "10", "E", 10.0},  {QVGUI::kKindMoon, 301, "20", "W", 340.0},
        {QVGUI::kKindPlanet, 4, "90", "W", 270.0}, {QVGUI::kKindMoon, 801, "90", "E", 90.0},
        {QVGUI::kKindPlanet, 10, "90", "", 90.0}};
    for (const Case& c : cases) {
        Surface(c.kind, c.body);
        // ParseLongitude reports whether the angle changed. Without this reset the second row,
        // which gives 350° again, would return false.
        loc.m_Pos.lon = 0.0;
        EXPECT_TRUE(loc.ParseLongitude(c.deg, "00", "00", c.side));
        EXPECT_NEAR(loc.m_Pos.lon, c.expectDeg * kDeg, 1e-12) << c.body << " " << c.side;
        // Formatting it again gives the typed texts back.
        loc.Format(lookups, QVGUI::kTextLongitude);
        // Compared as numbers, because the formatted text is padded ("010") and the typed one is
        // not.
        EXPECT_EQ(std::atoi(loc.m_LonText[0].c_str()), std::atoi(c.deg)) << c.body;
    }
    // The same angle again is no change; a change under 1/500000 rad is none either.
    Surface(QVGUI::kKindPlanet, 3);
    loc.ParseLongitude("10", "0", "0", "E");
    EXPECT_FALSE(loc.ParseLongitude("10", "0", "0", "E"));
    // 0.1" is about 4.8e-7 rad, below the threshold of 2e-6 rad; the full second on the next line
    // is about 4.8e-6 rad and counts.
    EXPECT_FALSE(loc.ParseLongitude("10", "0", "0.1", "E"));
    EXPECT_TRUE(loc.ParseLongitude("10", "0", "1", "E"));

    // S turns the value negative, while a typed minus sign holds even beside N: -5 with N stays
    // -5°.
    const struct { const char *deg, *min, *side; double expectDeg; } lats[] = {
        {"33", "30", "S", -33.5}, {"33", "30", "s", -33.5}, {"33", "30", "N", 33.5}, {"-5", "0", "N", -5.0}};
    for (const auto& c : lats) {
        loc.m_Pos.lat = 1.0;
        EXPECT_TRUE(loc.ParseLatitude(c.deg, c.min, "0", c.side));
        EXPECT_NEAR(loc.m_Pos.lat, c.expectDeg * kDeg, 1e-12) << c.deg << c.side;
    }
    // Off the surface the side letter is not read; "-0" keeps its sign.
    loc.m_SubModeShown = 0;
    // The sign has to be taken from the text, because -0 read as an integer is plain 0 and the 30
    // minutes would then count northward.
    loc.ParseLatitude("-0", "30", "0", "S");
    EXPECT_NEAR(loc.m_Pos.lat, -0.5 * kDeg, 1e-12);
}

TEST_F(LocationDataTest, TypedDistanceAndSteps) {
    loc.m_Mode = 1;
    loc.m_Pos = {500.0, 0, 0, QVGUI::kUnitKilometers, 2};
    // Starts as true so that the first call must clear it, not merely leave it alone.
    bool clamped = true;
    // The typed text differs from 500 km by 0.0004, less than the three decimals shown, so it
    // counts as no change.
    EXPECT_FALSE(loc.ParseDistance("500.0004", 6378.0, &clamped));
    EXPECT_FALSE(clamped);
    // In mode 1 the floor is 0.02 * 6378 = 127.56 km, so the typed 1 km is raised to it and
    // reported as clamped.
    EXPECT_TRUE(loc.ParseDistance("1", 6378.0, &clamped));
    EXPECT_TRUE(clamped);
    EXPECT_NEAR(loc.m_Pos.r, 127.56, 1e-9);
    loc.ParseDistStep("2.5");
    EXPECT_EQ(loc.m_DistStep.value, 2.5);
    loc.ParseLonStep("1", "30", "0");
    EXPECT_NEAR(loc.m_LonStep.value, 1.5 * kDeg, 1e-12);
    loc.ParseLatStep("0", "0", "36");
    EXPECT_NEAR(loc.m_LatStep.value, 0.01 * kDeg, 1e-12);
}

// Notice 91: the changed parts' bits; a repeat sets only the caption bit.
TEST_F(LocationDataTest, PositionNoticeBits) {
    loc.m_Pos.tag = QVGUI::kUnitKilometers;
    loc.m_PosNameId = 4711;
    const SphCoor first{1.0, 0.5, 0.25, QVGUI::kUnitKilometers, 2};
    // The later calls isolate the bits: 0x004 is the caption, 0x020 the longitude, 0x008 the
    // latitude and 0x080 the distance. The first notice changes them all.
    EXPECT_EQ(loc.TakePosition(first), 0x004u | 0x020u | 0x008u | 0x080u);
    // A new position drops the name id of the old place, here 4711, so the caption is looked up
    // afresh.
    EXPECT_EQ(loc.m_PosNameId, 0);
    EXPECT_NEAR(loc.m_Pos.r, 149597870.66, 1e-3);
    EXPECT_EQ(loc.TakePosition(first), 0x004u);
    SphCoor lonOnly = first;
    lonOnly.lon = 0.6;
    EXPECT_EQ(loc.TakePosition(lonOnly), 0x024u);
    SphCoor latOnly = lonOnly;
    latOnly.lat = 0.1;
    EXPECT_EQ(loc.TakePosition(latOnly), 0x00cu);
    // A notice in another unit than the one shown: the distance is read in the notice's unit
    // (2 km, not 2000 km).
    loc.m_Pos.tag = QVGUI::kUnitMeters;
    // Notices carry the distance in AU, and the factor is the AU in one kilometre, so this is 2
    // km. The angles repeat the previous notice, which leaves only the distance and caption bits.
    const SphCoor inKm{2.0 * 6.6845871240557935e-09, 0.6, 0.1, QVGUI::kUnitKilometers, 2};
    EXPECT_EQ(loc.TakePosition(inKm), 0x084u);
    EXPECT_NEAR(loc.m_Pos.r, 2.0, 1e-9);
    EXPECT_EQ(loc.m_Pos.tag, QVGUI::kUnitKilometers);
}

}  // namespace
