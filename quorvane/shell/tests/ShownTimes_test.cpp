// Times as the user reads them in a sky window: the sky's text (the label in its top left
// corner) and the time panel read one instant alike, rounded to the second and carried into
// the date; and Return Home brings the home's zone and summer-time rule into the window.
//
// References: ERFA's eraD2dtf for the rounded readings (platform/utils/tests/
// shown_time_erfa.txt, made by shown_time_erfa.py there); python3-skyfield on DE405 for the
// Sun's rising at New York (quorvane/objinfo/tests/local_days_skyfield.csv) and the C
// library's tz database for New York's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DocManager.h"
#include "HomeLocation.h"
#include "LocationPanel.h"
#include "QvWindow.h"
#include "Scene.h"
#include "SkyDocument.h"
#include "SkyEngineFixture.h"
#include "TimePanel.h"
#include "TimePanelIds.h"
#include "WndManager.h"
#include "ephemix.h"
#include "win/display.h"
#include "CmdIds.h"

namespace {

using shell_test::SkyEngineTest;

class ShownTimesTest : public SkyEngineTest {
protected:
    void SetUp() override {
        SkyEngineTest::SetUp();
        savedHome = g_HomeLoc;
        ASSERT_TRUE(resources.Load(QUORVANE_TREE_DIR)) << resources.error;
    }
    void TearDown() override {
        g_HomeLoc = savedHome;
        SkyEngineTest::TearDown();
    }
    // The window's zone: hours east, no daylight saving.
    static void Zone(QVGUI::QvWindow* w, double hours) {
        Facetra::TimeZone zone;
        zone.localTimeAvailable = 1;
        zone.offsetHours = static_cast<float>(hours);
        Send(w, CmdDisp::CmdSetTimeZone, new CmdDisp::TCmdData<Facetra::TimeZone>(zone));
        qvwin::PumpMessages();
    }
    static void Date(QVGUI::QvWindow* w, long day, double fraction, int mode) {
        Send(w, CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, mode, 0}));
        qvwin::PumpMessages();
    }
    // The first line of the sky's text as the window draws it.
    std::string Label(QVGUI::QvWindow* w) {
        QvDoc::SkyDocument* doc = engine->Document(static_cast<long>(w->GetWindowId()));
        if (doc == nullptr)
            return "<no document>";
        doc->Settings().SetSectionStatus(Facetra::FourCC("stif"), true);
        QvDoc::Scene scene;
        QvDoc::SceneEphemeris eph;
        scene.Build(doc->MakeSceneInput(), resources, eph);
        return scene.StatusLines().empty() ? "<none>" : scene.StatusLines()[0];
    }
    // The time panel's date and time: "YYYY-MM-DD HH:MM", local or universal fields.
    static std::string Panel(QVGUI::QvWindow* w, bool local) {
        const QVGUI::TimeData& t = w->GetTimePanel()->Current();
        const int first = local ? QVGUI::kLocDay : QVGUI::kUniDay;
        return t.texts[first + 2] + "-" + t.texts[first + 1] + "-" + t.texts[first] + " " + t.texts[first + 4] + ":" +
               t.texts[first + 5];
    }

    Facetra::HomeLocation savedHome;
    QvDoc::SkyResources resources;
};

// The time panel's 60-minute step running from 1999-08-12 21:00 UT (the step as the panel
// keeps it from the window's report, each tick of the running clock one step): on reaching
// 13 August the sky's label reads "1999-08-13 00:00:00 UT" and the time panel 1999-08-13
// 00:00, in its universal and its local fields (the zone is Greenwich's, no summer time),
// whether the stepped instant lies on midnight or a hair either side of it. Then the same
// three steps of exactly 60 minutes, which end a hair before midnight.
TEST_F(ShownTimesTest, ARunningSixtyMinuteStepReachesMidnightOnEveryDisplay) {
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    Tick();
    QVGUI::TimePanel* panel = w->GetTimePanel();
    ASSERT_NE(panel, nullptr);
    long midnightDay;
    double midnightFraction;
    DJ(&midnightDay, &midnightFraction, 1999, 8, 13, 0, 0, 0.0);
    const double midnight = static_cast<double>(midnightDay) + midnightFraction;
    for (const bool exact : {false, true}) {
        SCOPED_TRACE(exact ? "exactly 60 minutes" : "the panel's step");
        Zone(w, 0);
        AtGreenwich(w, 1999, 8, 12, 21, 0);
        qvwin::PumpMessages();
        Facetra::Step step;
        step.unit = QVGUI::kMinutes;
        step.value = 60.0 / 1440.0;
        CmdDisp::TCmdData<Facetra::Step> report(step);
        panel->CmdSetTimeStep(CmdDisp::CmdSetTimeStep, &report);
        qvwin::PumpMessages();
        ASSERT_NEAR(panel->Current().stepValue, 60.0, 1e-3);
        if (exact)
            panel->Current().stepValue = 60.0;
        for (int i = 0; i < 3; ++i) {
            panel->OnForwardTick(0, nullptr);
            qvwin::PumpMessages();
        }
        const QVGUI::TimeData& t = panel->Current();
        const double apart = (static_cast<double>(t.julianDay) + t.fraction - midnight) * 86400;
        ASSERT_LT(std::fabs(apart), 0.5) << "the steps ended " << apart << " s from midnight";
        EXPECT_EQ(Label(w), "1999-08-13 00:00:00 UT") << apart << " s from midnight";
        EXPECT_EQ(Panel(w, false), "1999-08-13 00:00") << apart << " s from midnight";
        EXPECT_EQ(Panel(w, true), "1999-08-13 00:00") << apart << " s from midnight";
    }
}

// Instants a hair before a second, a minute, midnight, a month's and a year's end, in UT and
// on local clocks east and west (the report's 11:44:59.9 reads 11:45 and 22:15:09.6 reads
// 22:15:10): the label reads ERFA's rounded second; the time panel reads the same date, hour
// and minute, in the fields of the clock shown.
TEST_F(ShownTimesTest, TheLabelAndTheTimePanelReadTheSameRoundedTime) {
    std::ifstream in(QUORVANE_SOURCE_DIR "/platform/utils/tests/shown_time_erfa.txt");
    std::string line;
    int compared = 0;
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    Tick();
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream row(line);
        long day = 0;
        double fraction = 0, offset = 0;
        std::string what, date, time;
        ASSERT_TRUE(static_cast<bool>(row >> day >> fraction >> offset >> what >> date >> time)) << line;
        if (fraction < -0.5 || fraction >= 0.5)
            continue;  // the engine keeps its fraction in a day; the table's day is the noon's
        SCOPED_TRACE(what);
        const bool local = offset != 0;
        Zone(w, offset);
        Date(w, day, fraction, local ? 0 : 1);
        EXPECT_EQ(Label(w), date + " " + time + (local ? " local" : " UT"));
        EXPECT_EQ(Panel(w, local), date + " " + time.substr(0, 5));
        ++compared;
    }
    EXPECT_GE(compared, 15);
}

// New York made the home (UT-5, the United States' rule) while the window stands in Paris
// with Paris's zone and the European rule; Location > Return Home brings the window New
// York's clock: zone -5 with summer time by the home's rule, whatever the computer's zone.
// On 2024-03-20 (summer time in New York, not yet in Europe) noon UT reads 08:00; before
// and after the November change 01:59 and 01:00. The Sun's rising at New York on
// 2024-04-16 by skyfield (10:14:57 UT) reads on the window's clock as on New York's in the
// tz database, within a minute.
TEST_F(ShownTimesTest, ReturnHomeBringsTheHomesZoneAndRule) {
    qvwin::SetWallClockSource([] { return 1710936000000LL; });  // 2024-03-20 12:00 UT
    setenv("TZ", ":Asia/Tokyo", 1);
    tzset();
    g_HomeLoc.SetDefault();  // Greenwich, the European rule
    QVGUI::QvWindow* w = NewWindow();
    ASSERT_NE(w, nullptr);
    Tick();
    w->GetLocationPanel()->TakeFoundPlace(48.8567 * M_PI / 180, 2.3508 * M_PI / 180, "Paris", "France");
    qvwin::PumpMessages();
    ASSERT_EQ(w->GetTimePanel()->Current().zoneHours, 1.0f);
    // Location > Set Home Location: New York with its rule; the window is not at home.
    g_HomeLoc.m_Longitude = 2 * M_PI - 74.0064 * M_PI / 180;
    g_HomeLoc.m_Latitude = 40.7142 * M_PI / 180;
    g_HomeLoc.m_UseSystemZone = 0;
    g_HomeLoc.m_ZoneOffset = -5;
    g_HomeLoc.m_DaylightSaving = 1;
    g_HomeLoc.m_StartMonth = 2, g_HomeLoc.m_StartWeek = 1, g_HomeLoc.m_StartWeekday = 0;
    g_HomeLoc.m_EndMonth = 10, g_HomeLoc.m_EndWeek = 0, g_HomeLoc.m_EndWeekday = 0;
    g_HomeLoc.m_StartMinute = g_HomeLoc.m_EndMinute = 120;
    manager->ApplyHomeLocationToAll();
    qvwin::PumpMessages();
    EXPECT_EQ(w->GetTimePanel()->Current().zoneHours, 1.0f) << "away from home the window keeps its place's zone";
    // Location > Return Home.
    manager->SendLocationCommand();
    qvwin::PumpMessages();
    Tick();
    const QVGUI::TimeData& t = w->GetTimePanel()->Current();
    EXPECT_EQ(t.zoneHours, -5.0f);
    EXPECT_EQ(t.dstOn, 1);
    EXPECT_EQ(t.dstRule.own, 0) << "the home's rule, not Paris's";
    const struct {
        int y, mo, d, h, mi;  // UT
        const char* shown;    // local
    } clocks[] = {
        {2024, 3, 20, 12, 0, "2024-03-20 08:00"},
        {2024, 1, 15, 12, 0, "2024-01-15 07:00"},
        {2024, 11, 3, 5, 59, "2024-11-03 01:59"},
        {2024, 11, 3, 6, 0, "2024-11-03 01:00"},
    };
    for (const auto& c : clocks) {
        long day;
        double fraction;
        DJ(&day, &fraction, static_cast<short>(c.y), static_cast<short>(c.mo), static_cast<short>(c.d),
           static_cast<short>(c.h), static_cast<short>(c.mi), 0.0);
        Date(w, day, fraction, 0);
        EXPECT_EQ(Panel(w, true), c.shown);
    }
    // skyfield's sunrise of 2024-04-16 at New York (local_days_skyfield.csv).
    const double sunrise = 2460416.92705053;
    Date(w, 2460416, sunrise - 2460416, 0);
    const std::string shown = Panel(w, true);
    setenv("TZ", ":America/New_York", 1);
    tzset();
    const std::time_t at = static_cast<std::time_t>(std::llround((sunrise - 2440587.5) * 86400));
    std::tm tm{};
    localtime_r(&at, &tm);
    const int theirs = tm.tm_hour * 60 + tm.tm_min + (tm.tm_sec >= 30 ? 1 : 0);
    int h = -1, m = -1;
    ASSERT_EQ(std::sscanf(shown.c_str() + 11, "%d:%d", &h, &m), 2) << shown;
    EXPECT_EQ(shown.substr(0, 10), "2024-04-16");
    EXPECT_LE(std::abs(h * 60 + m - theirs), 1) << shown << " against " << tm.tm_hour << ":" << tm.tm_min;
    unsetenv("TZ");
    tzset();
    qvwin::SetWallClockSource(nullptr);
}

}  // namespace
