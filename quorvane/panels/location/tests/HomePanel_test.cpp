// The home panel in its modal panel, headless: the place filled and read back (90° W, and
// the seconds of an unchanged place kept), the day of a calendar-date rule checked against
// its month (29 February in leap and common years), the year limits, the offset texts, the
// computer's zone greying the zone and rule controls, OK storing and Cancel leaving the
// home location.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "CMenuListBox.h"
#include "CModalPanel.h"
#include "ClassCreatorTable.h"
#include "DaylightSaving.h"
#include "HomeLocation.h"
#include "HomePanel.h"
#include "HomePanelFixture.h"
#include "ImgPopButton.h"
#include "PanelStrings.h"
#include "PlaceZone.h"
#include "TimeData.h"
#include "QuorvanePath.h"
#include "Static.h"
#include "../../common/tests/TextFit.h"
#include "win/display.h"
#include "win/win32.h"

namespace fs = std::filesystem;
using QVGUI::HomePanel;

namespace {

TEST_F(HomePanelTest, NinetyDegreesWestIsFilledAndReadBack) {
    g_HomeLoc.m_Longitude = 4.71238898038469;
    g_HomeLoc.m_Latitude = -(33.5 + 20.0 / 3600) * 0.01745329251994278;
    HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel, 430), "090");
    EXPECT_EQ(Text(panel, 431), "00");
    EXPECT_EQ(Text(panel, 433), QVGUI::SharedText(965));
    EXPECT_EQ(Text(panel, 445), "33");
    EXPECT_EQ(Text(panel, 446), "30");
    EXPECT_EQ(Text(panel, 448), QVGUI::SharedText(968));
    // Unchanged fields keep the stored place, seconds and all.
    ASSERT_TRUE(panel->ReadFields());
    EXPECT_EQ(panel->Home().m_Longitude, 4.71238898038469);
    EXPECT_EQ(panel->Home().m_Latitude, g_HomeLoc.m_Latitude);
    // Typed fields are read in degrees and minutes; south is the text of 968 in any case.
    Type(panel, 446, "15");
    Type(panel, 448, "s");
    ASSERT_TRUE(panel->ReadFields());
    EXPECT_NEAR(panel->Home().m_Longitude, 4.71238898038469, 1e-12);
    EXPECT_NEAR(panel->Home().m_Latitude, -33.25 * 0.01745329251994278, 1e-12);
    // Typing checks of the degrees and minutes.
    Type(panel, 430, "181");
    EXPECT_EQ(Text(panel, 430), "180");
    Type(panel, 431, "7");
    EXPECT_EQ(Text(panel, 430), "179");
    Type(panel, 446, "75");
    EXPECT_EQ(Text(panel, 446), "59");
    Command(panel, 433, 'e');
    EXPECT_EQ(Text(panel, 433), QVGUI::SharedText(966));
}

// The place is shown in whole degrees and minutes rounded to the nearest minute, as the place
// finder shows it: a stored 2 deg 20' 55" E reads 2 deg 21', not 2 deg 20'.
TEST_F(HomePanelTest, ShownAnglesAreRoundedToTheMinute) {
    constexpr double kArcsecond = 4.84813681109536e-06;
    const struct {
        double lonSeconds, latSeconds;  // east and north positive
        const char *lonDeg, *lonMin, *latDeg, *latMin;
        unsigned long east, north;
    } cases[] = {
        {2 * 3600 + 20 * 60 + 55, 48 * 3600 + 51 * 60 + 24, "002", "21", "48", "51", 966, 967},
        {2 * 3600 + 20 * 60 + 29, 48 * 3600 + 51 * 60 + 31, "002", "20", "48", "52", 966, 967},
        {59 * 60 + 40, -(33 * 3600 + 59 * 60 + 31), "001", "00", "34", "00", 966, 968},
        {-(179 * 3600 + 59 * 60 + 45), -20, "180", "00", "00", "00", 965, 968},
    };
    for (const auto& c : cases) {
        const double lon = c.lonSeconds * kArcsecond;
        g_HomeLoc.m_Longitude = lon < 0 ? lon + 2 * M_PI : lon;
        g_HomeLoc.m_Latitude = c.latSeconds * kArcsecond;
        HomePanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(Text(panel, 430), c.lonDeg) << c.lonSeconds;
        EXPECT_EQ(Text(panel, 431), c.lonMin) << c.lonSeconds;
        EXPECT_EQ(Text(panel, 433), QVGUI::SharedText(c.east)) << c.lonSeconds;
        EXPECT_EQ(Text(panel, 445), c.latDeg) << c.latSeconds;
        EXPECT_EQ(Text(panel, 446), c.latMin) << c.latSeconds;
        EXPECT_EQ(Text(panel, 448), QVGUI::SharedText(c.north)) << c.latSeconds;
        // The place found in the finder is shown by the same rule.
        panel->TakeFoundPlace(g_HomeLoc.m_Latitude, lon, "");
        EXPECT_EQ(Text(panel, 430), c.lonDeg) << c.lonSeconds;
        EXPECT_EQ(Text(panel, 431), c.lonMin) << c.lonSeconds;
        EXPECT_EQ(Text(panel, 446), c.latMin) << c.latSeconds;
        // Read back unchanged, the stored seconds stay.
        ASSERT_TRUE(panel->ReadFields());
        EXPECT_NEAR(panel->Home().m_Latitude, g_HomeLoc.m_Latitude, 1e-12);
        delete dialog;
        dialog = nullptr;
    }
}

TEST_F(HomePanelTest, CalendarDaysAreCheckedAgainstTheirMonthAndYear) {
    g_HomeLoc.m_UseSystemZone = 0;
    g_HomeLoc.m_DaylightSaving = 1;
    g_HomeLoc.m_RuleFormat = 1;
    g_HomeLoc.m_StartMonth = 1;  // February
    g_HomeLoc.m_EndMonth = 3;    // April
    g_HomeLoc.m_StartDay = 29;
    g_HomeLoc.m_EndDay = 30;
    HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Text(panel, 701), "29");
    EXPECT_EQ(Text(panel, 703), QVGUI::SharedText(987));
    const struct {
        const char* year;
        const char* era;
        const char* startDay;
        const char* endDay;
        bool passes;
        long selected;  // the field selected when it fails
    } cases[] = {
        {"2024", "AD", "29", "30", true, 0},  {"2023", "AD", "29", "30", false, 701},
        {"2000", "AD", "29", "30", true, 0},
        {"2024", "AD", "29", "31", false, 801}, {"2023", "AD", "28", "30", true, 0},
    };
    for (const auto& c : cases) {
        Type(panel, 600, c.year);
        Type(panel, 601, c.era);
        Type(panel, 701, c.startDay);
        Type(panel, 801, c.endDay);
        qvwin::ClearMessageBoxLog();
        EXPECT_EQ(panel->ReadFields(), c.passes) << c.year << " " << c.startDay << " " << c.endDay;
        if (!c.passes) {
            ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
            EXPECT_EQ(qvwin::MessageBoxLog()[0].text, QVGUI::SharedText(3003));
            EXPECT_EQ(qvwin::MessageBoxLog()[0].caption, QVGUI::SharedText(3002));
            EXPECT_EQ(::GetFocus(), panel->FindControl(c.selected)->GetSafeHwnd());
        } else {
            EXPECT_TRUE(qvwin::MessageBoxLog().empty());
        }
    }
    EXPECT_EQ(HomePanel::DaysInMonth(1900, 1), 28);
    EXPECT_EQ(HomePanel::DaysInMonth(2000, 1), 29);
    EXPECT_EQ(HomePanel::DaysInMonth(2023, 11), 31);
    // OK with a bad day keeps the dialog and the home location.
    Type(panel, 600, "2023");
    Type(panel, 701, "29");
    Command(panel, 2001);
    EXPECT_EQ(g_HomeLoc.m_Marker, 0);
}

TEST_F(HomePanelTest, YearLimitsAndOffsetTexts) {
    g_HomeLoc.m_UseSystemZone = 0;
    g_HomeLoc.m_DaylightSaving = 1;
    HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Command(panel, 610, 1);
    EXPECT_EQ(Text(panel, 601), QVGUI::SharedText(970));
    Type(panel, 600, "4714");
    EXPECT_EQ(Text(panel, 600), "4713");
    Command(panel, 610, 0);
    Type(panel, 600, "10000");
    EXPECT_EQ(Text(panel, 600), "9999");
    const struct {
        float hours;
        const char* text;
    } offsets[] = {{5.5f, "+05:30"}, {-3.5f, "-03:30"}, {0.0f, "+00:00"}, {5.75f, "+05:45"}, {-0.5f, "-00:30"},
                   {-12.0f, "-12:00"}};
    for (const auto& o : offsets)
        EXPECT_EQ(HomePanel::OffsetText(o.hours), o.text) << o.hours;
    // A zone of the list sets the offset shown.
    Command(panel, 510, 10);
    EXPECT_EQ(Text(panel, 500), HomePanel::OffsetText(panel->Home().m_ZoneOffset));
}

// Every label holds its text in its font, and the offset box its widest texts; "+00:00" is
// drawn clear of the box's left edge and stands on the line of its label "Hours from UT".
TEST_F(HomePanelTest, TextsFitTheirBoxesAndTheOffsetStandsLevelWithItsLabel) {
    g_HomeLoc.m_UseSystemZone = 0;
    g_HomeLoc.m_ZoneOffset = 0.0f;
    HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_THAT(panel_test::Misfits(*panel), ::testing::IsEmpty());
    EXPECT_THAT(panel_test::Crowded(*panel, 4), ::testing::IsEmpty());
    auto* box = dynamic_cast<QVGUI::Static*>(panel->FindControl(500));
    auto* label = dynamic_cast<QVGUI::Static*>(panel->FindControl(1500));
    ASSERT_TRUE(box && label);
    for (float hours : {-12.75f, 13.75f, -9.5f})
        EXPECT_EQ(panel_test::Misfit(*box, HomePanel::OffsetText(hours)), "") << hours;
    ASSERT_EQ(Text(panel, 500), "+00:00");
    dialog->ShowWindow(SW_SHOW);
    dialog->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    qvwin::PumpMessages();
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const RECT ink = panel_test::Ink(box->GetSafeHwnd(), face);
    const RECT words = panel_test::Ink(label->GetSafeHwnd(), face);
    ASSERT_LT(ink.left, ink.right) << "the offset is drawn";
    ASSERT_LT(words.left, words.right) << "the label is drawn";
    RECT client;
    box->GetClientRect(&client);
    EXPECT_GE(ink.left, QVGUI::Static::kEdgeMargin) << "clear of the left edge";
    EXPECT_LE(ink.right, client.right - QVGUI::Static::kEdgeMargin + 1);
    EXPECT_GE(ink.top, 1) << "clear of the top edge";
    EXPECT_LE(ink.bottom, client.bottom - 1) << "clear of the bottom edge";
    // The digits and the label's letters stand on one line (neither has a descender).
    POINT boxBase{0, ink.bottom}, labelBase{0, words.bottom};
    ::ClientToScreen(box->GetSafeHwnd(), &boxBase);
    ::ClientToScreen(label->GetSafeHwnd(), &labelBase);
    EXPECT_NEAR(boxBase.y, labelBase.y, 1);
    qvwin::SaveWindowPng(dialog->GetSafeHwnd(), std::string(QUORVANE_TEST_BINARY_DIR) + "/home_offset.png");
}

TEST_F(HomePanelTest, TheComputersZoneGreysTheZoneAndRuleControls) {
    setenv("TZ", ":Europe/Paris", 1);
    tzset();
    g_HomeLoc.m_UseSystemZone = 0;
    g_HomeLoc.m_DaylightSaving = 1;
    HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    const long zone[] = {500, 510, 1500, 1510};
    const long rule[] = {600, 601, 610, 700, 701, 703, 710, 800, 801, 803, 810, 910, 911};
    for (long id : zone)
        EXPECT_TRUE(Enabled(panel, id)) << id;
    for (long id : rule)
        EXPECT_TRUE(Enabled(panel, id)) << id;
    Command(panel, 1000);
    EXPECT_EQ(panel->Home().m_UseSystemZone, 1);
    for (long id : zone)
        EXPECT_FALSE(Enabled(panel, id)) << id;
    for (long id : rule)
        EXPECT_FALSE(Enabled(panel, id)) << id;
    EXPECT_TRUE(Enabled(panel, 1000));
    EXPECT_TRUE(Enabled(panel, 1100));
    // Paris: one hour east, summer time from the last Sunday of March to the last of October.
    EXPECT_EQ(Text(panel, 500), "+01:00");
    EXPECT_EQ(panel->Home().m_DaylightSaving, 1);
    EXPECT_EQ(panel->Home().m_StartMonth, 2);
    EXPECT_EQ(panel->Home().m_StartWeek, 4);
    EXPECT_EQ(panel->Home().m_StartWeekday, 0);
    EXPECT_EQ(panel->Home().m_EndMonth, 9);
    EXPECT_EQ(panel->Home().m_EndWeek, 4);
    EXPECT_EQ(Text(panel, 703), QVGUI::SharedText(988));
    Command(panel, 1000);
    for (long id : zone)
        EXPECT_TRUE(Enabled(panel, id)) << id;
    Command(panel, 1100);  // daylight saving off: the rule greys, the zone stays
    for (long id : rule)
        EXPECT_FALSE(Enabled(panel, id)) << id;
    EXPECT_TRUE(Enabled(panel, 510));
}

// A place chosen in the place finder brings the zone that the tz database gives its country
// and place, with this year's daylight-saving rule (in 2026) and the clock readings of its
// changes, whatever the computer's zone;
// the zone list then opens on that zone's entry.
TEST_F(HomePanelTest, AFoundPlaceBringsItsZoneAndRule) {
    qvwin::SetWallClockSource([] { return 1782864000000LL; });  // 2026-07-01 00:00 UT
    setenv("TZ", ":Asia/Tokyo", 1);
    tzset();
    g_HomeLoc.m_UseSystemZone = 1;
    HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    constexpr double kDeg = 0.017453292519943295;
    const struct {
        const char* place;
        double latDeg, lonDeg;
        const char* country;
        const char* offset;
        long zoneIndex;  // the first entry of the list with the zone's hours
        bool summer;
        long startMonth, startWeek, endMonth, endWeek;  // 0-11; 0-4 (4 the last); Sundays
        long startMinute, endMinute;  // on the standard clock, on the summer clock
    } cases[] = {
        {"Paris", 48.8567, 2.3508, "France", "+01:00", 22, true, 2, 4, 9, 4, 120, 180},           // the EU rule: 01:00 UT
        {"New York", 40.7142, -74.0064, "United States", "-05:00", 10, true, 2, 1, 10, 0, 120, 120},  // the US rule
        {"Strasbourg", 48.5833, 7.75, "France", "+01:00", 22, true, 2, 4, 9, 4, 120, 180},        // the country's zone, not nearer Zurich's
        {"London", 51.5072, -0.1275, "Britain (UK)", "+00:00", 20, true, 2, 4, 9, 4, 60, 120},    // the EU rule: 01:00 UT
        {"Sydney", -33.8678, 151.2073, "Australia", "+10:00", 45, true, 9, 0, 3, 0, 120, 180},
        {"Reykjavik", 64.15, -21.95, "Iceland", "+00:00", 20, false, 0, 0, 0, 0, 0, 0},
        {"Tokyo", 35.6895, 139.6917, "", "+09:00", 42, false, 0, 0, 0, 0, 0, 0},            // no country: the nearest zone
    };
    for (const auto& c : cases) {
        panel->TakeFoundPlace(c.latDeg * kDeg, c.lonDeg * kDeg, c.country);
        const Facetra::HomeLocation& h = panel->Home();
        EXPECT_EQ(Text(panel, 500), c.offset) << c.place;
        EXPECT_EQ(h.m_UseSystemZone, 0) << c.place;
        EXPECT_EQ(h.m_ZoneIndex, c.zoneIndex) << c.place;
        EXPECT_EQ(h.m_DaylightSaving != 0, c.summer) << c.place;
        EXPECT_NEAR(h.m_Latitude, c.latDeg * kDeg, 1e-12) << c.place;
        if (!c.summer)
            continue;
        EXPECT_EQ(h.m_RuleFormat, 0) << c.place;
        EXPECT_EQ(h.m_StartMonth, c.startMonth) << c.place;
        EXPECT_EQ(h.m_StartWeek, c.startWeek) << c.place;
        EXPECT_EQ(h.m_StartWeekday, 0) << c.place;
        EXPECT_EQ(h.m_EndMonth, c.endMonth) << c.place;
        EXPECT_EQ(h.m_EndWeek, c.endWeek) << c.place;
        EXPECT_EQ(h.m_EndWeekday, 0) << c.place;
        EXPECT_EQ(h.m_StartMinute, c.startMinute) << c.place;
        EXPECT_EQ(h.m_EndMinute, c.endMinute) << c.place;
        // The "Changes at" choices show those clock readings (1:00, 2:00, 3:00; 2:00, 3:00).
        auto* start = dynamic_cast<QVGUI::ImgPopButton*>(panel->FindControl(910));
        auto* end = dynamic_cast<QVGUI::ImgPopButton*>(panel->FindControl(911));
        ASSERT_TRUE(start != nullptr && end != nullptr);
        EXPECT_EQ(start->GetCurrentItem(), c.startMinute / 60 - 1) << c.place;
        EXPECT_EQ(end->GetCurrentItem(), c.endMinute / 60 - 2) << c.place;
        EXPECT_EQ(Text(panel, 703), QVGUI::SharedText(986 + static_cast<unsigned long>(c.startMonth))) << c.place;
    }
    // A choice made by hand is the clock reading the rule changes at.
    panel->SendMessage(WM_COMMAND, 910, 2);
    panel->SendMessage(WM_COMMAND, 911, 0);
    EXPECT_EQ(panel->Home().m_StartMinute, 180);
    EXPECT_EQ(panel->Home().m_EndMinute, 120);
    EXPECT_STREQ(std::getenv("TZ"), ":Asia/Tokyo") << "the computer's zone stays";
    // The zone list opens on the zone in use (Tokyo's +09:00), also when the index stored
    // is another zone's.
    panel->Home().m_ZoneIndex = 0;
    auto* list = new QVGUI::CMenuListBox;  // it deletes itself with its window
    CRect button;
    panel->FindControl(510)->GetWindowRect(&button);
    ASSERT_TRUE(panel->FillDropList(list, 510, button));
    EXPECT_EQ(list->GetCount(), 52);
    EXPECT_EQ(list->GetCurSel(), 42);
    EXPECT_GT(list->GetTopIndex(), 0) << "scrolled to the zone, not on UTC-12:00";
    list->DestroyWindow();
    qvwin::PumpMessages();
    qvwin::SetWallClockSource(nullptr);
}

// A place chosen in the finder and kept with OK gives the home's clocks its zone's changes
// at their own hours: the home's local offset (zone hours and CalculateDST_Shift, as the
// panels that show home time take it) a minute either side of each change of 2026 against
// the C library's in that zone (Paris and London at 01:00 UT both ways, New York at 2:00
// local time, Sydney at 2:00 standard and 3:00 summer time), also once read back from the
// registry.
TEST_F(HomePanelTest, AFoundPlaceKeptWithOkChangesTheHomesClocksAtItsHours) {
    qvwin::SetWallClockSource([] { return 1782864000000LL; });  // 2026-07-01 00:00 UT
    constexpr double kDeg = 0.017453292519943295;
    const struct {
        const char* tz;
        double latDeg, lonDeg;
        const char* country;
    } places[] = {
        {"Europe/Paris", 48.8567, 2.3508, "France"},
        {"Europe/London", 51.5072, -0.1275, "Britain (UK)"},
        {"America/New_York", 40.7142, -74.0064, "United States"},
        {"Australia/Sydney", -33.8678, 151.2073, "Australia"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.tz);
        setenv("TZ", ":Asia/Tokyo", 1);  // the computer's zone is none of them
        tzset();
        g_HomeLoc.SetDefault();
        HomePanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        panel->TakeFoundPlace(p.latDeg * kDeg, p.lonDeg * kDeg, p.country);
        Command(panel, 2001);
        ASSERT_EQ(g_HomeLoc.m_Marker, 55536);
        delete dialog;
        dialog = nullptr;
        setenv("TZ", (std::string(":") + p.tz).c_str(), 1);
        tzset();
        for (const bool reread : {false, true}) {
            if (reread) {
                g_HomeLoc.SetDefault();
                ASSERT_TRUE(g_HomeLoc.GetRegData());
            }
            int changes = 0;
            const std::time_t first = 1767225600;  // 2026-01-01 00:00 UT
            for (std::time_t t = first; t < first + 365 * 86400; t += 3600) {
                auto theirs = [](std::time_t at) {
                    std::tm tm{};
                    localtime_r(&at, &tm);
                    return static_cast<double>(tm.tm_gmtoff) / 3600.0;
                };
                if (theirs(t) == theirs(t + 3600))
                    continue;
                ++changes;
                for (const std::time_t at : {t + 3600 - 60, t + 3600 + 60}) {
                    const double jd = 2440587.5 + static_cast<double>(at) / 86400.0;
                    short shift = -1;
                    Facetra::CalculateDST_Shift(static_cast<long>(jd), jd - std::floor(jd), &shift);
                    EXPECT_EQ(g_HomeLoc.m_ZoneOffset + shift, theirs(at)) << "at " << at << (reread ? " read back" : "");
                }
            }
            EXPECT_EQ(changes, 2);
        }
    }
    qvwin::SetWallClockSource(nullptr);
}

// An entry of the zone list brings its own rule, as a found place does: "(UTC-05:00)
// Eastern Time" the United States' (second Sunday of March, first of November, at 2:00),
// not the European rule the home had. Kept with OK, the home's clock (zone hours and
// CalculateDST_Shift) reads as the C library's in the entry's zone at every hour of 2024
// (on 2024-03-20, between the US and EU changes, New York is on summer time and Paris is
// not); an entry whose zone keeps one clock turns daylight saving off. The computer's zone
// is Tokyo's, to show that nothing comes from it.
TEST_F(HomePanelTest, AZoneFromTheListBringsItsRule) {
    qvwin::SetWallClockSource([] { return 1710936000000LL; });  // 2024-03-20 12:00 UT
    const struct {
        long index;
        const char* tz;
        const char* offset;
        bool summer;
        int onMarch20;  // summer hours at 2024-03-20 12:00 UT
    } cases[] = {
        {11, "America/New_York", "-05:00", true, 1},  // (UTC-05:00) Eastern Time (US & Canada)
        {24, "Europe/Paris", "+01:00", true, 0},
        {21, "Europe/London", "+00:00", true, 0},
        {46, "Australia/Sydney", "+10:00", true, 1},
        {20, "Atlantic/Reykjavik", "+00:00", false, 0},
        {5, "America/Phoenix", "-07:00", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tz);
        setenv("TZ", ":Asia/Tokyo", 1);
        tzset();
        g_HomeLoc.SetDefault();  // the European rule
        g_HomeLoc.m_UseSystemZone = 0;
        HomePanel* panel = Open();
        ASSERT_NE(panel, nullptr);
        Command(panel, 510, c.index);
        EXPECT_EQ(Text(panel, 500), c.offset);
        EXPECT_EQ(panel->Home().m_ZoneIndex, c.index);
        EXPECT_EQ(panel->Home().m_DaylightSaving != 0, c.summer);
        Command(panel, 2001);
        ASSERT_EQ(g_HomeLoc.m_Marker, 55536);
        delete dialog;
        dialog = nullptr;
        short march20 = -1;
        Facetra::CalculateDST_Shift(2460390, 0.0, &march20);  // 2024-03-20 12:00 UT
        EXPECT_EQ(g_HomeLoc.m_DaylightSaving ? march20 : 0, c.onMarch20);
        setenv("TZ", (std::string(":") + c.tz).c_str(), 1);
        tzset();
        auto theirs = [](std::time_t at) {
            std::tm tm{};
            localtime_r(&at, &tm);
            return static_cast<double>(tm.tm_gmtoff) / 3600.0;
        };
        int wrong = 0;
        const std::time_t first = 1704067200;  // 2024-01-01 00:00 UT
        for (std::time_t at = first + 1800; at < first + 366 * 86400; at += 3600) {
            const double jd = 2440587.5 + static_cast<double>(at) / 86400.0;
            short shift = 0;
            Facetra::CalculateDST_Shift(static_cast<long>(jd), jd - std::floor(jd), &shift);
            const double ours = g_HomeLoc.m_ZoneOffset + (g_HomeLoc.m_DaylightSaving ? shift : 0);
            if (ours != theirs(at) && ++wrong <= 3)
                ADD_FAILURE() << "at " << at << ": " << ours << " against " << theirs(at);
        }
        EXPECT_EQ(wrong, 0);
    }
    unsetenv("TZ");
    tzset();
    qvwin::SetWallClockSource(nullptr);
}

// Every entry of the zone list stands for a zone the tz database holds, whose standard
// offset is the entry's hours (checked in 2024 and 2026).
TEST_F(HomePanelTest, EveryZoneListEntryHasItsZoneInTheDatabase) {
    for (const long long clock : {1710936000000LL, 1782864000000LL}) {
        qvwin::SetWallClockSource([clock] { return clock; });
        for (long i = 0; i < 52; ++i) {
            TIME_ZONE_INFORMATION zone{};
            ASSERT_TRUE(QVGUI::ZoneInformationOfListEntry(i, zone)) << i << " " << QVGUI::ZoneNameOfIndex(i);
            EXPECT_EQ(static_cast<float>(-zone.Bias) / 60.0f, QVGUI::ZoneHoursOfIndex(i))
                << i << " " << QVGUI::ZoneNameOfIndex(i) << " " << QVGUI::SharedText(61585 + static_cast<unsigned long>(i));
        }
    }
    TIME_ZONE_INFORMATION untouched{};
    untouched.Bias = 7;
    EXPECT_FALSE(QVGUI::ZoneInformationOfListEntry(52, untouched));
    EXPECT_FALSE(QVGUI::ZoneInformationOfListEntry(-1, untouched));
    EXPECT_EQ(untouched.Bias, 7);
    qvwin::SetWallClockSource(nullptr);
}

TEST_F(HomePanelTest, OkStoresTheHomeLocationAndCancelLeavesIt) {
    g_HomeLoc.m_UseSystemZone = 0;
    g_HomeLoc.m_DaylightSaving = 0;
    g_HomeLoc.m_Latitude = 0.5;
    HomePanel* panel = Open();
    ASSERT_NE(panel, nullptr);
    Type(panel, 445, "12");
    Command(panel, 2002);
    EXPECT_EQ(g_HomeLoc.m_Latitude, 0.5);
    EXPECT_EQ(g_HomeLoc.m_Marker, 0);
    delete dialog;
    dialog = nullptr;
    panel = Open();
    ASSERT_NE(panel, nullptr);
    Type(panel, 445, "12");
    Type(panel, 446, "00");
    Command(panel, 2001);
    EXPECT_NEAR(g_HomeLoc.m_Latitude, 12 * 0.01745329251994278, 1e-12);
    EXPECT_EQ(g_HomeLoc.m_Marker, 55536);
    Facetra::HomeLocation stored;
    ASSERT_TRUE(stored.GetRegData());
    EXPECT_NEAR(stored.m_Latitude, 12 * 0.01745329251994278, 1e-12);
}

}  // namespace
