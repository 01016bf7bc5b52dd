// What the object information dialog shows for an observer at home, against python3-skyfield
// on JPL DE405 and python3-sgp4 (observer_skyfield.txt, made by
// tools/objinfo_refs/observer_skyfield.py): Mars, Jupiter, the Moon, Regulus, M 31, Ceres as a
// user asteroid typed from its published elements (the reference: skyfield's Kepler orbit of
// the same elements) and the ISS from a two-line set of 2004, at Greenwich, Paris (in summer
// time) and Tromso. The observer
// and the zone are the panel's own, made from the home location as it makes them without a
// sky window; the sheet's state (the current page and the five columns), its rise and set
// list and its five-day table are computed as the pages compute them.
//
// Tolerances: right ascension, declination, azimuth and altitude within 2" (the azimuth as
// an arc on the sky: its difference times the cosine of the altitude); rising, transit and
// setting within one minute, their azimuths within 0.1 degree (the program reads them from
// the place of its iteration's last step, seconds from the crossing) and the transit's
// altitude within 2"; the local clock of each event is the reference's at the place's own
// offset (Paris UT+2 in April, Tromso UT+2 in September). A star's or a galaxy's events are
// those of the place the dialog shows (with the aberration): within 2 s, the reference's
// Delta T and rounding apart.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogDB.h"
#include "EarthObserver.h"
#include "HomeLocation.h"
#include "ObjInfoReference.h"
#include "ObjInfoTestHelpers.h"
#include "PublishedUserObjects.h"
#include "TwoLineElements.h"
#include "UserObjectEphemeris.h"
#include "ephemix.h"
#include "CmdIds.h"

using namespace objinfo_test;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kArcsec = kDeg / 3600.0;
constexpr double kMinute = 1.0 / 1440.0;

// The two-line set of the reference (the ISS, 2004 August 23).
constexpr const char* kIss =
    "ISS (ZARYA)\n"
    "1 25544U 98067A   04236.56031392  .00020137  00000-0  16538-3 0  9993\n"
    "2 25544  51.6335 344.7760 0007976 126.2523 325.9359 15.70406856328906\n";

struct Place {
    const char* name;
    double lat, lon;  // geographic, degrees
    float zone;
    int year, month, day;  // the first day of the five-day table
};
const Place kPlaces[] = {{"greenwich", 51.4769, -0.0005, 0, 2026, 12, 13},
                         {"paris", 48.8566, 2.3522, 1, 2024, 4, 8},
                         {"tromso", 69.6496, 18.9560, 1, 2025, 9, 15}};

struct StateRow {
    std::string place, body;
    double jd, ra, dec, az, alt;
};
struct DayRow {
    std::string place, body;
    int day;
    double start, end, rise, riseAz, transit, transitAlt, set, setAz;
};

void ReadReference(std::vector<StateRow>& states, std::vector<DayRow>& days) {
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/observer_skyfield.txt");
    ASSERT_TRUE(in);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        std::string kind;
        row >> kind;
        if (kind == "state") {
            StateRow s;
            ASSERT_TRUE(row >> s.place >> s.body >> s.jd >> s.ra >> s.dec >> s.az >> s.alt) << line;
            states.push_back(s);
        } else {
            DayRow d;
            ASSERT_TRUE(row >> d.place >> d.body >> d.day >> d.start >> d.end >> d.rise >> d.riseAz >> d.transit >>
                        d.transitAlt >> d.set >> d.setAz)
                << line;
            days.push_back(d);
        }
    }
}

double Wrapped(double a) { return std::remainder(a, 2 * 3.14159265358979323846); }

class ObserverTest : public EngineSheetTest {
protected:
    void SetUp() override {
        EngineSheetTest::SetUp();
        saved = g_HomeLoc;
        // Regulus at its J2000 catalogue place and M 31 at the deep-sky list's, as the
        // reference has them.
        regulusStar = RefStar(7002, 10, 8, 22.311, 11, 58, 1.95, 1.4f);
        galaxy = RefStar(31, 0, 42, 44.328, 41, 16, 7.5, 3.44f);
        // The ISS as the user-object editor stores a two-line set.
        const UOCatalog::TwoLineImport iss = UOCatalog::ReadTwoLineText(kIss);
        ASSERT_EQ(iss.records.size(), 1u);
        issRecord = iss.records[0];
        issId = SSO_ID(SSO_Kind("uSCO"), issRecord.id, "");
        // Ceres as the user types its published elements.
        ceresRecord = UOCatalogTest::Ceres();
        ceresId = SSO_ID(SSO_Kind("uAST"), ceresRecord.id, "");
    }
    void TearDown() override {
        g_HomeLoc = saved;
        EngineSheetTest::TearDown();
    }
    // The sheet's object, its record handed to the ephemeris as the dialog hands it.
    void Select(const std::string& name) {
        if (name == "mars") {
            sheet->m_object = SSO_ID(SSO_Kind("plnt"), 4, "");
        } else if (name == "jupiter") {
            sheet->m_object = SSO_ID(SSO_Kind("plnt"), 5, "");
        } else if (name == "moon") {
            sheet->m_object = SSO_ID(SSO_Kind("moon"), 301, "");
        } else if (name == "regulus") {
            sheet->m_object = SSO_ID(SSO_Kind("star"), 7002, "");
            orbitane->SetAimObject(sheet->m_object, &regulusStar);
        } else if (name == "m31") {
            sheet->m_object = SSO_ID(SSO_Kind("gala"), 31, "");
            orbitane->SetAimObject(sheet->m_object, &galaxy);
        } else if (name == "ceres") {
            sheet->m_object = ceresId;
            UOCatalog::Designate(*orbitane, ceresId, ceresRecord, false);
        } else {
            ASSERT_EQ(name, "iss");
            sheet->m_object = issId;
            UOCatalog::Designate(*orbitane, issId, issRecord, false);
        }
    }
    // Home at the place, with the default summer-time rule; the panel takes its observer and
    // zone from the home location (no sky window) and the sheet shares them.
    void AtHome(const Place& p) {
        g_HomeLoc.SetDefault();
        g_HomeLoc.m_Longitude = p.lon * kDeg;
        g_HomeLoc.m_Latitude = p.lat * kDeg;
        g_HomeLoc.m_ZoneOffset = p.zone;
        MakePanel(SSO_ID(SSO_Kind("plnt"), 4, ""));
        ASSERT_NE(panel, nullptr);
        panel->AttachDispatcher(&dispatcher, 0);
        ASSERT_TRUE(panel->ObserverOnEarth());
        sheet->m_observer = panel->m_observer;
        zone = panel->m_timeZone;
        delete panel;
        panel = nullptr;
    }

    Facetra::HomeLocation saved;
    SSO_StarLike regulusStar, galaxy;
    UOCatalog::CraftRecord issRecord;
    UOCatalog::AsteroidRecord ceresRecord;
    SSO_ID issId, ceresId;
};

// Differences in arc seconds of one place against the reference's.
struct Miss {
    double ra, dec, az, alt;
};
Miss Compare(const tagCURVISIBILITY& r, const StateRow& s) {
    return {std::fabs(Wrapped(r.ra - s.ra)) * std::cos(s.dec) / kArcsec, std::fabs(r.dec - s.dec) / kArcsec,
            std::fabs(Wrapped(r.azimuth - s.az)) * std::cos(s.alt) / kArcsec, std::fabs(r.altitude - s.alt) / kArcsec};
}

TEST_F(ObserverTest, StateOfEachBodyAtEachPlace) {
    std::vector<StateRow> states;
    std::vector<DayRow> days;
    ReadReference(states, days);
    std::map<std::string, double> worst;
    int compared = 0;
    for (const Place& p : kPlaces) {
        AtHome(p);
        for (const StateRow& s : states) {
            if (s.place != p.name)
                continue;
            const std::string what = s.place + " " + s.body + " " + std::to_string(s.jd);
            Select(s.body);
            // The current page: the state at the dialog's instant.
            sheet->m_baseDate = DateOf(s.jd);
            sheet->GetCurrentVisibility(111);
            const tagCURVISIBILITY& r = sheet->m_briefPosition;
            ASSERT_EQ(r.horizontal, 1) << what;
            const Miss m = Compare(r, s);
            EXPECT_LE(m.ra, 2.0) << what;
            EXPECT_LE(m.dec, 2.0) << what;
            EXPECT_LE(m.az, 2.0) << what << " azimuth " << r.azimuth / kDeg << " / " << s.az / kDeg;
            EXPECT_LE(m.alt, 2.0) << what << " altitude " << r.altitude / kDeg << " / " << s.alt / kDeg;
            double& w = worst[s.body];
            w = std::max({w, m.ra, m.dec, m.az, m.alt});
            // The columns page: the same instant as the first of its five days.
            sheet->m_dateC = sheet->m_baseDate;
            sheet->GetCurrentVisibility(555);
            const Miss c = Compare(*sheet->m_weekPositions[0], s);
            EXPECT_LE(std::max({c.ra, c.dec, c.az, c.alt}), 2.0) << what << " (columns)";
            ++compared;
        }
    }
    EXPECT_GE(compared, 7 * 9);
    for (const auto& [body, arcsec] : worst)
        std::printf("%-8s largest difference %.2f\"\n", body.c_str(), arcsec);
}

TEST_F(ObserverTest, RiseTransitAndSetOfTheFiveDayTableAndTheList) {
    std::vector<StateRow> states;
    std::vector<DayRow> days;
    ReadReference(states, days);
    double worstTime = 0, worstStarTime = 0, worstAzimuth = 0, worstAltitude = 0;
    int events = 0;
    for (const Place& p : kPlaces) {
        AtHome(p);
        const bool highLatitude = p.lat > 66;
        long day0;
        double fraction0;
        DJ(&day0, &fraction0, static_cast<short>(p.year), static_cast<short>(p.month), static_cast<short>(p.day), 0, 0, 0);
        for (const char* body : {"mars", "jupiter", "moon", "regulus", "m31", "ceres"}) {
            Select(body);
            const bool fixed = std::string(body) == "regulus" || std::string(body) == "m31";
            // The five-day table from the place's first date (0h UT begins its day) ...
            sheet->m_dateA = Facetra::Date{day0, fraction0, 1, 0};
            sheet->ComputeVisibilityTable(555);
            // ... and the rise and set list of its first day.
            sheet->m_baseDate = sheet->m_dateA;
            sheet->ComputeVisibilityTable(111);
            for (const DayRow& d : days) {
                if (d.place != p.name || d.body != body)
                    continue;
                const VISIBILITY& row = *sheet->m_weekRows[static_cast<std::size_t>(d.day)];
                const std::string what = d.place + " " + d.body + " day " + std::to_string(d.day);
                auto event = [&](double ours, double want, const char* kind) {
                    // An event within a minute of the local day's bounds may fall either side.
                    const bool edge = std::fabs((want != 0 ? want : ours) - d.start) < kMinute ||
                                      std::fabs((want != 0 ? want : ours) - d.end) < kMinute;
                    if (edge)
                        return false;
                    if (want == 0 || ours == 0) {
                        EXPECT_EQ(ours == 0, want == 0) << what << " " << kind << " " << ours << " / " << want;
                        return false;
                    }
                    EXPECT_NEAR(ours, want, kMinute) << what << " " << kind;
                    worstTime = std::max(worstTime, std::fabs(ours - want) * 86400.0);
                    if (fixed) {
                        EXPECT_NEAR(ours, want, 2.0 / 86400.0) << what << " " << kind;
                        worstStarTime = std::max(worstStarTime, std::fabs(ours - want) * 86400.0);
                    }
                    // The clock shown: the reference's at the place's offset that day (its
                    // local day begins that many hours before 0h UT).
                    const double midnightUT = std::ceil(d.start - 0.5) + 0.5;
                    const double local = want + (midnightUT - d.start);
                    const double minutes = std::fmod((local + 0.5) * 1440.0, 1440.0);
                    char clock[32];
                    std::snprintf(clock, sizeof clock, "%02d:%02d", static_cast<int>(minutes) / 60,
                                  static_cast<int>(minutes) % 60);
                    const std::string shown = sheet->LocalClock(ours);
                    int h = 0, m = 0;
                    std::sscanf(shown.c_str(), "%d:%d", &h, &m);
                    double apart = std::fabs(h * 60 + m - std::floor(minutes));
                    apart = std::min(apart, 1440 - apart);
                    EXPECT_LE(apart, 1.0) << what << " " << kind << " shown " << shown << " / " << clock;
                    ++events;
                    return true;
                };
                if (event(row.rising, d.rise, "rise")) {
                    const double daz = std::fabs(Wrapped(row.risingAzimuth - d.riseAz)) / kDeg;
                    EXPECT_LE(daz, 0.1) << what << " rise azimuth " << row.risingAzimuth / kDeg;
                    worstAzimuth = std::max(worstAzimuth, daz);
                }
                if (event(row.setting, d.set, "set")) {
                    const double daz = std::fabs(Wrapped(row.settingAzimuth - d.setAz)) / kDeg;
                    EXPECT_LE(daz, 0.1) << what << " set azimuth " << row.settingAzimuth / kDeg;
                    worstAzimuth = std::max(worstAzimuth, daz);
                }
                if (event(row.transit, d.transit, "transit") && !highLatitude) {
                    const double dalt = std::fabs(row.transitAltitude - d.transitAlt) / kArcsec;
                    EXPECT_LE(dalt, 2.0) << what << " transit altitude " << row.transitAltitude / kDeg;
                    worstAltitude = std::max(worstAltitude, dalt);
                }
                // The list shows the first day as the table does.
                if (d.day == 0) {
                    EXPECT_EQ(sheet->m_briefRiseSet.rising, row.rising) << what;
                    EXPECT_EQ(sheet->m_briefRiseSet.setting, row.setting) << what;
                    EXPECT_EQ(sheet->m_briefRiseSet.settingAzimuth, row.settingAzimuth) << what;
                    EXPECT_EQ(sheet->m_briefRiseSet.transit, row.transit) << what;
                }
                // Every row's moonrise and moonset are the Moon's own.
                if (std::string(body) == "moon") {
                    EXPECT_EQ(row.moonRise, row.rising) << what;
                    EXPECT_EQ(row.moonSet, row.setting) << what;
                }
            }
        }
    }
    EXPECT_GT(events, 180);
    std::printf("%d events: times within %.1f s (stars and galaxies %.2f s), azimuths within %.3f deg, transit "
                "altitudes within %.2f\"\n",
                events, worstTime, worstStarTime, worstAzimuth, worstAltitude);
}

// M 31 and M 42 as the find dialog and the engine name them (their Messier numbers), read
// from the object information catalogues the build made from the deep-sky list: the
// magnitude shown is the catalogue's (3.44 and 4), the size its major and minor axes in arc
// minutes as atlases give them (189.1' x 61.7', 90' x 60'), and M 31 stands where the
// reference places it at Greenwich.
TEST_F(ObserverTest, DeepSkyObjectsShowTheirCatalogueMagnitudeAndAxes) {
    std::vector<StateRow> states;
    std::vector<DayRow> days;
    ReadReference(states, days);
    const struct {
        const char* body;
        std::uint32_t kind;
        std::int32_t messier;
        const char* catalogue;
        float magnitude;
        const char* axes;
    } cases[] = {{"m31", SSO_Kind("gala"), 31, "catalogs:objinfo:galaxies.qdb", 3.44f, " 189.1' x 61.7'"},
                 {"m42", SSO_Kind("nebu"), 42, "catalogs:objinfo:nebulae.qdb", 4.0f, " 90' x 60'"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        auto db = std::make_shared<Dabrisk::CatalogDB>();
        ASSERT_TRUE(db->Load(QuorvanePath::GetPath(c.catalogue))) << db->Error();
        MakePanel(SSO_ID(c.kind, c.messier, ""));
        panel->AttachDispatcher(&dispatcher, 7);
        CmdDisp::TCmdData<Facetra::BaseDB*> answer(db.get());
        dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
        DropMessages();
        EXPECT_EQ(panel->m_objectMissing, 0);
        EXPECT_EQ(panel->m_sizeText, c.axes);
        panel->m_observer = Facetra::EarthObserverAs<OBSERVER>(kPlaces[0].lon * kDeg, kPlaces[0].lat * kDeg);
        // At the instants of M 31's reference places (M 42 has none of its own).
        int compared = 0;
        for (const StateRow& s : states) {
            if (s.place != "greenwich" || s.body != "m31")
                continue;
            panel->m_date = DateOf(s.jd);
            QVGUI::CObjInfoSheet* page = Fill(33300, 200);
            ASSERT_NE(page, nullptr);
            const tagCURVISIBILITY& r = page->m_briefPosition;
            EXPECT_NEAR(r.magnitude, c.magnitude, 1e-4);
            EXPECT_NEAR(panel->m_currentMagnitude, c.magnitude, 1e-4);
            if (std::string(c.body) == "m31") {
                const Miss m = Compare(r, s);
                EXPECT_LE(std::max({m.ra, m.dec, m.az, m.alt}), 2.0) << s.jd;
            }
            ++compared;
        }
        EXPECT_EQ(compared, 3);
        delete panel;
        panel = nullptr;
    }
}

// Home Paris with the default summer-time rule: the dialog's clock reads UT+2 at 2024-04-08
// 19:30 UT, as the time panel does, and UT+1 in January.
TEST_F(ObserverTest, LocalTimeInParisInSummerIsUniversalTimePlusTwo) {
    AtHome(kPlaces[1]);
    EXPECT_DOUBLE_EQ(sheet->GetLocalTimeOffset(2460409, 0.3125), 2.0 / 24.0);
    EXPECT_EQ(sheet->LocalClock(2460409.3125), "21:30");
    EXPECT_TRUE(sheet->m_onEarth);
    EXPECT_DOUBLE_EQ(sheet->GetLocalTimeOffset(2460325, 0.3541666666666667), 1.0 / 24.0);
    EXPECT_EQ(sheet->LocalClock(2460325.3541666666666667), "21:30");
}

// The panel's home observer is the one record every consumer makes from the place, and it
// differs from the place's geographic latitude as the ellipsoid says.
TEST_F(ObserverTest, TheHomeObserverIsTheEarthObserverOfThePlace) {
    for (const Place& p : kPlaces) {
        AtHome(p);
        const OBSERVER o = Facetra::EarthObserverAs<OBSERVER>(p.lon * kDeg, p.lat * kDeg);
        EXPECT_EQ(sheet->m_observer.mode, 2);
        EXPECT_EQ(sheet->m_observer.placeKind, 0);
        EXPECT_DOUBLE_EQ(sheet->m_observer.latitude, o.latitude) << p.name;
        EXPECT_DOUBLE_EQ(sheet->m_observer.longitude, o.longitude) << p.name;
        // 11.2' to 11.5' at these latitudes: 21 km on the ground.
        const double shift = (p.lat * kDeg - sheet->m_observer.latitude) / kDeg * 60.0;
        EXPECT_GT(shift, 7.0) << p.name;
        EXPECT_LT(shift, 11.6) << p.name;
        // The ephemeris finds the geographic latitude again.
        OBSERVER copy = sheet->m_observer;
        orbitane->SetObserver(&copy);
        EXPECT_NEAR(copy.geodeticLatitude, p.lat * kDeg, 1e-12) << p.name;
    }
}

// The ISS of a two-line set of 2004 January 6 at Greenwich (UT) and Tromso (UT+1) on 2004
// January 7: the rise and set list and the first day of the five-day table show the day's
// first pass that rises in it, its rising, highest point and setting together, as
// python3-sgp4 through skyfield's find_events has them (skyfield_iss_passes.txt beside the
// visibility search's tests): the times within 1 s (the search finds them within 0.5 s), the
// azimuths within 0.05 deg and the highest altitude within 0.01 deg. At Greenwich that pass
// rises at 00:03:36 and peaks 0.26 deg above the horizon's limit for three minutes.
TEST_F(ObserverTest, TheDaysFirstPassOfAnEarthSatellite) {
    struct Event {
        std::string place, kind;
        double jd, azimuth, altitude;
    };
    std::vector<Event> events;
    std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/../../../almavent/tests/data/skyfield_iss_passes.txt");
    ASSERT_TRUE(in);
    for (std::string line; std::getline(in, line);) {
        std::istringstream row(line);
        std::string tag;
        Event e;
        if (row >> tag >> e.place >> e.kind >> e.jd >> e.azimuth >> e.altitude && tag == "pass")
            events.push_back(e);
    }
    const UOCatalog::TwoLineImport set = UOCatalog::ReadTwoLineText(
        "ISS 2004\n"
        "1 25544U 98067A   04006.54841435  .00012813  00000-0  10953-3 0  9990\n"
        "2 25544  51.6305  89.7317 0011429 103.6752 256.5589 15.68844312292531\n");
    ASSERT_EQ(set.records.size(), 1u);
    const SSO_ID iss(SSO_Kind("uSCO"), set.records[0].id, "");
    long day0;
    double fraction0;
    DJ(&day0, &fraction0, 2004, 1, 7, 0, 0, 0);
    for (const Place& p : {Place{"greenwich", 51.4769, -0.0005, 0, 2004, 1, 7}, Place{"tromso", 69.65, 18.96, 1, 2004, 1, 7}}) {
        SCOPED_TRACE(p.name);
        AtHome(p);
        sheet->m_object = iss;
        UOCatalog::Designate(*orbitane, iss, set.records[0], false);
        sheet->m_dateA = Facetra::Date{day0, fraction0, 1, 0};
        sheet->ComputeVisibilityTable(555);
        sheet->m_baseDate = sheet->m_dateA;
        sheet->ComputeVisibilityTable(111);
        // The reference's first rising in the local day, and the pass it begins.
        const double start = day0 + fraction0 - p.zone / 24.0;
        std::size_t first = events.size();
        for (std::size_t i = 0; i < events.size() && first == events.size(); ++i)
            if (events[i].place == p.name && events[i].kind == "rise" && events[i].jd >= start)
                first = i;
        ASSERT_LT(first + 2, events.size());
        const Event &rise = events[first], &culm = events[first + 1], &set2 = events[first + 2];
        ASSERT_EQ(culm.kind, "culm");
        ASSERT_EQ(set2.kind, "set");
        for (const VISIBILITY* row : {&sheet->m_briefRiseSet, sheet->m_weekRows[0]}) {
            EXPECT_NEAR((row->rising - rise.jd) * 86400.0, 0.0, 1.0);
            EXPECT_NEAR((row->transit - culm.jd) * 86400.0, 0.0, 1.0);
            EXPECT_NEAR((row->setting - set2.jd) * 86400.0, 0.0, 1.0);
            EXPECT_NEAR(std::remainder(row->risingAzimuth / kDeg - rise.azimuth, 360.0), 0.0, 0.05);
            EXPECT_NEAR(std::remainder(row->settingAzimuth / kDeg - set2.azimuth, 360.0), 0.0, 0.05);
            EXPECT_NEAR(row->transitAltitude / kDeg, culm.altitude, 0.01);
        }
        std::printf("%s: the first pass rises at %s (skyfield %s), peaks at %.2f deg, sets at %s\n", p.name,
                    sheet->LocalClock(sheet->m_briefRiseSet.rising).c_str(), sheet->LocalClock(rise.jd).c_str(),
                    sheet->m_briefRiseSet.transitAltitude / kDeg, sheet->LocalClock(sheet->m_briefRiseSet.setting).c_str());
    }
}

}  // namespace
