// The days of the object information dialog are the local days of the home: at five homes
// (Greenwich, where the dates agree; Paris in summer time; Tokyo; New York in summer time;
// Honolulu) a quarter of an hour before and after local midnight, and at the instant of a
// user's report (Paris, 2024-04-15 22:15:10 UT, a quarter past midnight on the 16th), the
// rise and set list names the local date and holds that date's events of the Sun, the Moon,
// Mars and Regulus; the five-day table holds the four dates after it; the one-day chart
// begins at that date's local midnight and the multi-day chart's days are those dates.
//
// Reference: python3-skyfield on JPL DE405 (local_days_skyfield.csv, made by
// local_days_skyfield.py beside this file). Each time within a minute of skyfield's (the
// horizon and the limbs as the events library takes them; the dialog's own agreement, some
// seconds, is shown by the observer test); an event within a minute of a day's bound may fall
// on either side and is not compared. The charts are compared in pixels: a pixel is three
// minutes of a day, so one pixel of slack.
//
// Also: the magnitude page of a deep-sky object shows the catalogue's magnitude, as its
// other pages do, whichever page the user opens first, and the missing-value text where the
// catalogue has none.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "CmdIds.h"
#include "HomeLocation.h"
#include "ObjInfoCatalogControls.h"
#include "ObjInfoControls.h"
#include "ObjInfoReference.h"
#include "ObjInfoTestHelpers.h"
#include "ObjInfoText.h"
#include "ephemix.h"
#include "mfc/CButton.h"

using namespace objinfo_test;
using QVGUI::CObjInfoSheet;
using QVGUI::MPaintBox;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;
constexpr double kMinute = 1.0 / 1440.0;

enum class Rule { None, Europe, UnitedStates };
struct Home {
    const char* name;
    double lat, lon;  // geographic, degrees
    float zone;
    Rule rule;
};
const Home kHomes[] = {{"greenwich", 51.4769, -0.0005, 0, Rule::None},
                       {"paris", 48.8566, 2.3522, 1, Rule::Europe},
                       {"tokyo", 35.6895, 139.6917, 9, Rule::None},
                       {"newyork", 40.7128, -74.0060, -5, Rule::UnitedStates},
                       {"honolulu", 21.3069, -157.8583, -10, Rule::None}};

// One local day of one body at one home: its bounds and its first rise, transit and set (UT
// Julian dates, 0 none).
struct RefDay {
    double start = 0, end = 0, t[3] = {};
};

const std::map<std::string, RefDay>& Reference() {
    static const std::map<std::string, RefDay> table = [] {
        std::map<std::string, RefDay> t;
        std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/local_days_skyfield.csv");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            for (char& c : line)
                if (c == ',')
                    c = ' ';
            std::istringstream row(line);
            std::string place, body, date;
            RefDay d;
            if (row >> place >> body >> date >> d.start >> d.end >> d.t[0] >> d.t[1] >> d.t[2])
                t[place + " " + body + " " + date] = d;
        }
        return t;
    }();
    return table;
}

// "2024-04-dd" of the date `days` after the one named.
std::string DateAfter(const std::string& date, int days) {
    int y = 0, m = 0, d = 0;
    std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d);
    long day;
    double fraction;
    DJ(&day, &fraction, static_cast<short>(y), static_cast<short>(m), static_cast<short>(d), 12, 0, 0.0);
    short year, month, dom, hour, minute;
    double f, seconds;
    JD(day + days, fraction, &year, &month, &dom, &f, &hour, &minute, &seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, dom);
    return text;
}

const RefDay& Ref(const std::string& place, const std::string& body, const std::string& date) {
    static const RefDay none;
    const auto& t = Reference();
    auto it = t.find(place + " " + body + " " + date);
    EXPECT_NE(it, t.end()) << place << " " << body << " " << date;
    return it != t.end() ? it->second : none;
}

// An instant of a home and the local date the dialog must name at it.
struct Moment {
    const Home* home;
    double jd;  // UT
    std::string date;
    std::string what;
};

class LocalDayTest : public ObjInfoTest {
protected:
    void SetUp() override {
        ObjInfoTest::SetUp();
        saved = g_HomeLoc;
        regulus = RefStar(7002, 10, 8, 22.311, 11, 58, 1.95, 1.4f);
    }
    void TearDown() override {
        g_HomeLoc = saved;
        ObjInfoTest::TearDown();
    }
    // The home as the user sets it: place, zone and summer-time rule.
    static void AtHome(const Home& h) {
        g_HomeLoc.SetDefault();  // the European rule
        g_HomeLoc.m_Longitude = h.lon * kDeg;
        g_HomeLoc.m_Latitude = h.lat * kDeg;
        g_HomeLoc.m_ZoneOffset = h.zone;
        g_HomeLoc.m_DaylightSaving = h.rule != Rule::None;
        if (h.rule == Rule::UnitedStates) {
            g_HomeLoc.m_StartMonth = 2, g_HomeLoc.m_StartWeek = 1, g_HomeLoc.m_StartWeekday = 0;
            g_HomeLoc.m_EndMonth = 10, g_HomeLoc.m_EndWeek = 0, g_HomeLoc.m_EndWeekday = 0;
        }
    }
    static SSO_ID Body(const std::string& body) {
        if (body == "sun")
            return SSO_ID(SSO_Kind("plnt"), 10, "Sun");
        if (body == "moon")
            return SSO_ID(SSO_Kind("moon"), 301, "Moon");
        if (body == "mars")
            return SSO_ID(SSO_Kind("plnt"), 4, "Mars");
        return SSO_ID(SSO_Kind("star"), 7002, "Regulus");
    }
    // The detailed dialog of body at the home's place and zone (the panel makes them from the
    // home location) at the instant; its page 110 filled, the sub-pages attached.
    CObjInfoSheet* Open(const Moment& m, const std::string& body) {
        AtHome(*m.home);
        MakePanel(Body(body), "media:layouts:OBI_More_PLN.ldf");
        if (panel == nullptr)
            return nullptr;
        panel->AttachDispatcher(&dispatcher, 0);
        if (body == "regulus")
            panel->m_orbitane->SetAimObject(Body(body), &regulus);
        panel->m_date = DateOf(m.jd);
        CObjInfoSheet* s = Fill(33302, 110);
        if (s != nullptr)
            s->AttachSubPanels();
        return s;
    }
    // The instants: 23:45 and 00:15 around the local midnight that begins April 16, and the
    // report's instant.
    static std::vector<Moment> Moments() {
        std::vector<Moment> out;
        for (const Home& h : kHomes) {
            const double midnight = Ref(h.name, "sun", "2024-04-16").start;
            out.push_back({&h, midnight - 15 * kMinute, "2024-04-15", std::string(h.name) + " 23:45"});
            out.push_back({&h, midnight + 15 * kMinute, "2024-04-16", std::string(h.name) + " 00:15"});
        }
        long day;
        double fraction;
        DJ(&day, &fraction, 2024, 4, 15, 22, 15, 10.0);
        out.push_back({&kHomes[1], day + fraction, "2024-04-16", "paris 22:15:10 UT"});
        return out;
    }
    // One time of a table against skyfield's of the local day ref: both absent or within a
    // minute, and on that local date as the dialog shows it.
    void ExpectEvent(CObjInfoSheet* s, double ours, double want, const RefDay& ref, const std::string& date,
                     const std::string& what) {
        const double t = want != 0 ? want : ours;
        if (std::fabs(t - ref.start) < kMinute || std::fabs(t - ref.end) < kMinute)
            return;
        if (want == 0 || ours == 0) {
            EXPECT_EQ(ours == 0, want == 0) << what << ": " << std::fixed << ours << " / " << want;
            return;
        }
        EXPECT_NEAR(ours, want, kMinute) << what << ": " << s->LocalDate(static_cast<long>(std::floor(ours)), ours - std::floor(ours))
                                         << " " << s->LocalClock(ours) << ", skyfield " << s->LocalClock(want);
        EXPECT_EQ(s->LocalDate(static_cast<long>(std::floor(ours)), ours - std::floor(ours)), " " + date) << what;
    }
    // A row of the rise and set tables against the local date's references.
    void ExpectRow(CObjInfoSheet* s, const VISIBILITY& row, const Moment& m, const std::string& body,
                   const std::string& date, const std::string& what) {
        const char* place = m.home->name;
        const RefDay& object = Ref(place, body, date);
        const RefDay& sun = Ref(place, "sun", date);
        const RefDay& moon = Ref(place, "moon", date);
        ExpectEvent(s, row.rising, object.t[0], object, date, what + " rise");
        ExpectEvent(s, row.transit, object.t[1], object, date, what + " transit");
        ExpectEvent(s, row.setting, object.t[2], object, date, what + " set");
        ExpectEvent(s, row.sunrise, sun.t[0], sun, date, what + " sunrise");
        ExpectEvent(s, row.sunset, sun.t[2], sun, date, what + " sunset");
        ExpectEvent(s, row.moonRise, moon.t[0], moon, date, what + " moonrise");
        ExpectEvent(s, row.moonSet, moon.t[2], moon, date, what + " moonset");
    }

    Facetra::HomeLocation saved;
    SSO_StarLike regulus;
};

const char* const kBodies[] = {"sun", "moon", "mars", "regulus"};

// The rise and set list of page 100 and the five-day table of page 2000.
TEST_F(LocalDayTest, RiseAndSetTablesHoldTheLocalDateTheyName) {
    for (const Moment& m : Moments()) {
        for (const char* body : kBodies) {
            const std::string what = m.what + " " + body;
            CObjInfoSheet* s = Open(m, body);
            ASSERT_NE(s, nullptr) << what;
            // The list: its header names the local date; its row holds that date's events.
            EXPECT_NE(ListLine(s, 405).find(m.date), std::string::npos) << what << ": " << ListLine(s, 405);
            ExpectRow(s, s->m_briefRiseSet, m, body, m.date, what);
            // The five-day table from the same instant: each row's date and its events.
            ASSERT_NE(s->m_page2000, nullptr);
            s->m_dirtyTableA = 1;
            s->RefillRiseSetTable();
            for (int i = 0; i < 5; ++i) {
                const std::string date = DateAfter(m.date, i);
                const std::string row = what + " row " + std::to_string(i);
                EXPECT_EQ(ItemText(s->m_page2000, QVGUI::ObjInfoControls::kFirstRiseSetDate + i), " " + date) << row;
                const VISIBILITY& v = *s->m_weekRows[static_cast<std::size_t>(i)];
                EXPECT_EQ(s->LocalDate(v.rowDay, v.rowFraction), " " + date) << row;
                ExpectRow(s, v, m, body, date, row);
            }
            delete panel;
            panel = nullptr;
        }
    }
}

// Across a change of summer time (Paris, 2024): half an hour before midnight on the day before
// the clocks go forward, and half an hour after midnight on the day they go back. The rows of
// the five-day table are five consecutive local dates, each keeping the clock reading of the
// first (whole days on, the second row would be a day too far in spring and the first date
// again in autumn), and every event of a row is on that row's date.
TEST_F(LocalDayTest, FiveDayTableAcrossAChangeOfSummerTime) {
    const struct {
        const char* what;
        int year, month, day, hour, minute;  // UT
        const char* first;                   // the local date named
        const char* clock;                   // the local clock reading of every row
    } cases[] = {{"spring", 2024, 3, 30, 22, 30, "2024-03-30", "23:30"},
                 {"autumn", 2024, 10, 26, 22, 30, "2024-10-27", "00:30"}};
    for (const auto& c : cases) {
        for (const char* body : {"sun", "moon"}) {
            const std::string what = std::string(c.what) + " " + body;
            long day;
            double fraction;
            DJ(&day, &fraction, static_cast<short>(c.year), static_cast<short>(c.month), static_cast<short>(c.day),
               static_cast<short>(c.hour), static_cast<short>(c.minute), 0.0);
            const Moment m{&kHomes[1], day + fraction, c.first, what};
            CObjInfoSheet* s = Open(m, body);
            ASSERT_NE(s, nullptr) << what;
            s->m_dirtyTableA = 1;
            s->RefillRiseSetTable();
            for (int i = 0; i < 5; ++i) {
                const std::string date = " " + DateAfter(c.first, i);
                const std::string row = what + " row " + std::to_string(i);
                const VISIBILITY& v = *s->m_weekRows[static_cast<std::size_t>(i)];
                EXPECT_EQ(s->LocalDate(v.rowDay, v.rowFraction), date) << row;
                EXPECT_EQ(s->LocalClock(v.rowDay + v.rowFraction), c.clock) << row;
                EXPECT_EQ(ItemText(s->m_page2000, QVGUI::ObjInfoControls::kFirstRiseSetDate + i), date) << row;
                int events = 0;
                for (double t : {v.rising, v.transit, v.setting, v.sunrise, v.sunset, v.moonRise, v.moonSet}) {
                    if (t == 0)
                        continue;
                    ++events;
                    EXPECT_EQ(s->LocalDate(static_cast<long>(std::floor(t)), t - std::floor(t)), date)
                        << row << " " << s->LocalClock(t);
                }
                EXPECT_GE(events, 5) << row;
            }
            delete panel;
            panel = nullptr;
        }
    }
}

// The one-day chart (its origin, the Sun's rise and set, the object's events in its polyline)
// and five days of the ten-day chart (the Sun's rise and set, the object's transit marks).
TEST_F(LocalDayTest, ChartsBeginAtTheLocalMidnightOfTheDateTheyName) {
    for (const Moment& m : Moments()) {
        for (const char* body : {"moon", "mars", "regulus"}) {
            const std::string what = m.what + " " + body;
            CObjInfoSheet* s = Open(m, body);
            ASSERT_NE(s, nullptr) << what;
            ASSERT_NE(s->m_page4000, nullptr);
            MPaintBox* box = s->m_page4000->PaintBox(QVGUI::ObjInfoControls::kChartBox);
            ASSERT_NE(box, nullptr);
            const char* place = m.home->name;
            s->m_page4000->OnCommand(QVGUI::ObjInfoControls::kChartPeriodButton, 0);  // one day
            EXPECT_EQ(ItemText(s->m_page4000, QVGUI::ObjInfoControls::kChartStartText), " " + m.date) << what;
            const RefDay& sun = Ref(place, "sun", m.date);
            const RefDay& object = Ref(place, body, m.date);
            EXPECT_NEAR(box->m_dayOrigin, sun.start, 1e-6) << what;
            const int W2 = box->m_clientWidth + 2;
            auto x2 = [&](double t) { return std::trunc((t - sun.start) * W2); };
            EXPECT_NEAR(box->m_dayLimits[0], x2(sun.t[0]), 1) << what << " sunrise";
            EXPECT_NEAR(box->m_dayLimits[1], x2(sun.t[2]), 1) << what << " sunset";
            for (int k = 0; k < 3; ++k) {
                if (object.t[k] == 0)
                    continue;
                bool found = false;
                for (const auto& point : box->m_points)
                    found = found || std::fabs(point.first - x2(object.t[k])) <= 1;
                EXPECT_TRUE(found) << what << " event " << k << " at x " << x2(object.t[k]);
            }
            s->m_page4000->OnCommand(QVGUI::ObjInfoControls::kChartPeriodButton, 1);  // ten days
            ASSERT_EQ(box->m_layers.size(), 10u) << what;
            EXPECT_EQ(ItemText(s->m_page4000, 3710), m.date) << what;
            const int W = box->m_clientWidth - 2;
            for (int i = 0; i < 5; ++i) {
                const std::string date = DateAfter(m.date, i);
                const QVGUI::DayLayer& layer = box->m_layers[static_cast<std::size_t>(i)];
                const RefDay& sunDay = Ref(place, "sun", date);
                const RefDay& objectDay = Ref(place, body, date);
                auto x = [&](double t) { return std::trunc((t - sunDay.start) * W); };
                const std::string day = what + " layer " + std::to_string(i);
                EXPECT_NEAR(layer.sunX[0], x(sunDay.t[0]), 1) << day << " sunrise";
                EXPECT_NEAR(layer.sunX[1], x(sunDay.t[2]), 1) << day << " sunset";
                const double transit = objectDay.t[1];
                if (transit != 0 && transit - objectDay.start > kMinute && objectDay.end - transit > kMinute) {
                    ASSERT_EQ(layer.transitCount, 1) << day;
                    EXPECT_NEAR(layer.transitX[0], x(transit), 1) << day << " transit";
                }
            }
            delete panel;
            panel = nullptr;
        }
    }
}

// M 31 from the catalogue the build made from the deep-sky list, and a galaxy whose record has
// no magnitude: the magnitude page, opened first or after the current state, shows what the
// galaxy page and the state list show.
TEST_F(LocalDayTest, MagnitudePageShowsTheCatalogueMagnitude) {
    auto m31 = std::make_shared<Dabrisk::CatalogDB>();
    ASSERT_TRUE(m31->Load(QuorvanePath::GetPath("catalogs:objinfo:galaxies.qdb"))) << m31->Error();
    const std::int32_t bare = (60 << 24) | 77;
    auto noMagnitude = RecordBuilder()
                           .Put(1, FieldType::F64, 10.6847 * kDeg)
                           .Put(2, FieldType::F64, 41.26875 * kDeg)
                           .Put(4, FieldType::F32, 8.0f)
                           .Put(5, FieldType::F32, 2.0f)
                           .Make("gala", bare);
    const struct {
        const char* what;
        SSO_ID id;
        Facetra::BaseDB* db;
        std::string magnitude;
    } cases[] = {{"M 31", SSO_ID(SSO_Kind("gala"), 31, ""), m31.get(), " 3.440"},
                 {"galaxy without a magnitude", SSO_ID(SSO_Kind("gala"), bare, ""), noMagnitude.get(),
                  CObjInfoSheet::MissingText()}};
    using namespace QVGUI::ObjInfoCatalogControls;
    AtHome(kHomes[0]);
    for (const auto& c : cases) {
        for (bool stateFirst : {false, true}) {
            const std::string what = std::string(c.what) + (stateFirst ? " (state page first)" : "");
            MakePanel(c.id);
            ASSERT_NE(panel, nullptr);
            panel->AttachDispatcher(&dispatcher, 7);
            CmdDisp::TCmdData<Facetra::BaseDB*> answer(c.db);
            dispatcher.Run(CmdDisp::CmdObjInfoRecordA, 4, &answer, 0);
            DropMessages();
            ASSERT_EQ(panel->m_objectMissing, 0) << what;
            panel->m_date = DateOf(2461388.25);
            if (stateFirst) {
                ASSERT_NE(Fill(33300, 200), nullptr);
            }
            Detailed();
            CObjInfoSheet* page = Fill(panel->m_morePageId, 722);
            ASSERT_NE(page, nullptr) << what;
            EXPECT_EQ(ItemText(page, kApparentText), c.magnitude) << what << ": the magnitude page";
            CObjInfoSheet* galaxy = Fill(panel->m_morePageId, 711);
            ASSERT_NE(galaxy, nullptr) << what;
            EXPECT_EQ(ItemText(galaxy, kApparentText), c.magnitude) << what << ": the galaxy page";
            delete panel;
            panel = nullptr;
        }
    }
}

}  // namespace
