// The time panel on a pad of a stand-in sky window: the engine's reports and the deferred
// refresh (one per burst), the fields in the three forms and with the 12-hour clock, typed
// dates within their bounds, the step menu with its units, multipliers and "Previous"
// history, the zone list, the time-limit message, running and stepping on the main timer
// (both bounds), following the computer clock, and linked panels against an engine that
// answers every new date.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "CmdIds.h"
#include "Edit.h"
#include "ImageButton.h"
#include "PopupMenus.h"
#include "TimeTest.h"

using namespace time_test;
using QVGUI::TimePanel;

namespace {

// Counts the deferred refreshes a panel handles.
int CountRefreshes(TimePanel* panel, const std::function<void()>& burst) {
    int count = 0;
    burst();
    // The refresh is posted: count the WM_COMMAND 1799 messages waiting.
    MSG msg;
    while (::PeekMessage(&msg, panel->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        if (LOWORD(msg.wParam) == TimePanel::kRefresh)
            ++count;
        ::DispatchMessage(&msg);
    }
    return count;
}

void Type(TimePanel* panel, long id, const char* text) {
    g_bEditNotify = 0;
    panel->FindControl(id)->SetWindowText(text);
    g_bEditNotify = 1;
}

// Whether the daylight-saving button shows summer time in force.
bool DaylightPressed(TimePanel* panel) {
    auto* button = dynamic_cast<QVGUI::ImageButton*>(panel->FindControl(3000));
    return button != nullptr && button->m_state == 1;
}

// The id of the item of menu that shows text (0 when there is none): the menus' items are
// chosen as the menu resource numbers them.
UINT ItemOf(const CMenu* menu, const char* text) {
    for (UINT k = 0; menu && k < menu->GetMenuItemCount(); ++k) {
        CString shown;
        menu->GetMenuString(k, shown, MF_BYPOSITION);
        if (std::strcmp(shown, text) == 0)
            return menu->GetMenuItemID(static_cast<int>(k));
    }
    return 0;
}

bool Grayed(const CMenu* menu, const char* text) {
    return (menu->GetMenuState(ItemOf(menu, text), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

void Commit(TimePanel* panel, long id) {
    panel->SendMessage(WM_COMMAND, static_cast<WPARAM>(id), static_cast<LPARAM>(-id));
    qvwin::PumpMessages();
}

}  // namespace

TEST_F(TimeTest, ReportsAreShownAtOneRefreshPerBurst) {
    TimePanel* panel = MakePanel();
    const int refreshes = CountRefreshes(panel, [&] {
        Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 1));
        Facetra::TimeZone zone;
        zone.localTimeAvailable = 1;
        zone.offsetHours = -5;
        zone.daylightSaving = 1;
        zone.daylightShiftHours = 1;
        Report(CmdDisp::CmdSetTimeZone, zone);
        Facetra::Step step;
        step.unit = QVGUI::kHours;
        step.value = 0.25;  // 6 hours
        Report(CmdDisp::CmdSetTimeStep, step);
        Report(CmdDisp::CmdTimeByte, char(0));
        EXPECT_NE(panel->GetChangedMask(), 0u);
    });
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(panel->GetChangedMask(), 0u);
    const QVGUI::TimeData& r = panel->Current();
    EXPECT_EQ(r.timeMode, 1);
    EXPECT_EQ(r.zoneHours, -5.0f);
    EXPECT_EQ(r.zoneIndex, 10) << "the first entry with -5 hours";
    EXPECT_EQ(r.dstShift, 1);
    EXPECT_EQ(r.stepUnit, QVGUI::kHours);
    EXPECT_NEAR(r.stepValue, 6.00001, 1e-9);
    EXPECT_EQ(Text(panel, 502), "01");
    EXPECT_EQ(Text(panel, 503), "01");
    EXPECT_EQ(Text(panel, 504), "2000");
    EXPECT_EQ(Text(panel, 506), "12");
    EXPECT_EQ(Text(panel, 507), "00");
    EXPECT_EQ(Text(panel, 1506), "07") << "local: -5 hours; the home location's rule has no summer time in January";
    EXPECT_EQ(Text(panel, 2502), "2451545.00000");
    EXPECT_EQ(Text(panel, 202), "6.000");
    EXPECT_EQ(Text(panel, 521), "-5.0");

    // A foreign payload is left to other handlers.
    CmdDisp::TCmdData<int> wrong(3);
    EXPECT_EQ(panel->CmdSetDate(80, &wrong), 1);
    EXPECT_EQ(panel->CmdSetTimeZone(166, &wrong), 1);
    EXPECT_EQ(panel->CmdSetTimeStep(74, &wrong), 1);
    EXPECT_EQ(panel->CmdTimeByte(165, &wrong), 1);
}

TEST_F(TimeTest, FieldsReadBackAsTheyWereWrittenInEveryForm) {
    TimePanel* panel = MakePanel();
    const struct {
        int mode;
        bool clock12;
        long day;
        double fraction;
    } cases[] = {{0, false, 2451545, 0.0}, {1, false, 2451545, 0.25}, {2, false, 2451545, 0.75},
                 {0, true, 2451545, 0.5},  {0, true, 2451544, 0.0},   {0, true, 2451545, 1.0 / 24}};
    for (const auto& c : cases) {
        g_HomeLoc.m_Clock12 = c.clock12 ? 1 : 0;
        Report(CmdDisp::CmdSetDate, DateOf(c.day, c.fraction, c.mode));
        qvwin::PumpMessages();
        Sky().requests.clear();
        EXPECT_EQ(panel->ParseDateInput(), 0) << "mode " << c.mode << " clock12 " << c.clock12 << " fraction " << c.fraction;
        EXPECT_EQ(panel->Current().julianDay, c.day);
        EXPECT_NEAR(panel->Current().fraction, c.fraction, 1e-6);
    }
    // 12-hour clock: "12" a.m. is midnight, "12" p.m. noon, "1" p.m. 13 h (zone +1, no
    // summer time in January).
    g_HomeLoc.m_Clock12 = 1;
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 0));
    qvwin::PumpMessages();
    const struct {
        const char* hour;
        unsigned long ampm;
        int universalHour;
    } hours[] = {{"12", 960, 23}, {"12", 961, 11}, {"01", 961, 12}};
    for (const auto& h : hours) {
        Type(panel, 1506, h.hour);
        Type(panel, 1513, QVGUI::SharedText(h.ampm));
        Commit(panel, 1506);
        EXPECT_EQ(panel->Current().hour, h.universalHour) << h.hour << " " << QVGUI::SharedText(h.ampm);
    }
}

// Home Paris, +01:00, with the default summer-time rule, and the zone as the engine reports
// it for such a home (switch on, shift 0): a local 2024-04-08 21:30 typed is 19:30 UT and the
// daylight-saving button is pressed; a January evening is UT+1 with the button up; the button
// switches summer time off and the same instant reads UT+1.
TEST_F(TimeTest, LocalTimeInSummerFollowsTheHomeRule) {
    g_HomeLoc.m_ZoneOffset = 1;
    TimePanel* panel = MakePanel();
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 0));
    Facetra::TimeZone zone;
    zone.localTimeAvailable = 1;
    zone.offsetHours = 1;
    zone.daylightSaving = 1;
    zone.daylightShiftHours = 0;
    Report(CmdDisp::CmdSetTimeZone, zone);
    qvwin::PumpMessages();
    const struct {
        const char *day, *month, *hour;
        long utDay;
        double utFraction;
        bool summer;
    } cases[] = {{"08", "04", "21", 2460409, 0.3125, true}, {"15", "01", "21", 2460325, 0.3541666666666667, false}};
    for (const auto& c : cases) {
        Type(panel, 1502, c.day);
        Type(panel, 1503, c.month);
        Type(panel, 1504, "2024");
        Type(panel, 1506, c.hour);
        Type(panel, 1507, "30");
        Sky().requests.clear();
        Commit(panel, 1507);
        const auto sent = Sky().Sent(80);
        ASSERT_EQ(sent.size(), 1u) << c.month;
        EXPECT_EQ(sent[0].date.day, c.utDay) << c.month;
        EXPECT_NEAR(sent[0].date.fraction, c.utFraction, 1e-8) << c.month;
        // The engine answers with the instant; the fields and the button follow it.
        Report(CmdDisp::CmdSetDate, sent[0].date);
        qvwin::PumpMessages();
        EXPECT_EQ(Text(panel, 506), c.summer ? "19" : "20") << c.month;
        EXPECT_EQ(Text(panel, 1506), "21") << c.month;
        EXPECT_EQ(DaylightPressed(panel), c.summer) << c.month;
    }
    // Back in April, the button switches summer time off: the same instant is 20:30 local.
    Report(CmdDisp::CmdSetDate, DateOf(2460409, 0.3125, 0));
    qvwin::PumpMessages();
    ASSERT_TRUE(DaylightPressed(panel));
    Sky().requests.clear();
    panel->SendMessage(WM_COMMAND, 3000, 0);
    qvwin::PumpMessages();
    const auto zones = Sky().Sent(166);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].zone.daylightSaving, 0);
    EXPECT_FALSE(DaylightPressed(panel));
    EXPECT_EQ(Text(panel, 1506), "20");
}

// A zone with a rule of its own (New York's, second Sunday of March to first Sunday of
// November at 2:00 local time) keeps that rule under a home that follows another (Paris's,
// the European Union's): typed local times of 2026 around both changes, on 20 March (summer
// time in New York, not yet in Paris) and in July and January are the UT instants of the
// US rule, the daylight-saving button shows summer time by it, and the zone the panel sends
// back after a commit still carries the rule; a zone of other hours picked from the list
// drops it.
TEST_F(TimeTest, AZoneWithItsOwnRuleIsShownByThatRule) {
    g_HomeLoc.m_ZoneOffset = 1;  // the default home's rule: last Sundays of March and October
    TimePanel* panel = MakePanel();
    Report(CmdDisp::CmdSetDate, DateOf(2461056, 0.0, 0));
    Facetra::TimeZone zone;
    zone.localTimeAvailable = 1;
    zone.offsetHours = -5;
    zone.daylightSaving = 1;
    zone.daylightShiftHours = 1;
    zone.rule = {1, 2, 1, 0, 10, 0, 0, 0, 120, 120};
    Report(CmdDisp::CmdSetTimeZone, zone);
    qvwin::PumpMessages();
    const struct {
        const char *day, *month, *hour, *minute;
        long utDay;
        double utFraction;
        const char* utHour;
        bool summer;
    } cases[] = {
        {"08", "03", "01", "59", 2461107, 0.7909722222222, "06", false},  // a minute before the change
        {"08", "03", "03", "30", 2461107, 0.8125, "07", true},
        {"20", "03", "12", "00", 2461120, 0.1666666666667, "16", true},
        {"01", "11", "00", "30", 2461345, 0.6875, "04", true},
        {"01", "11", "02", "00", 2461345, 0.7916666666667, "07", false},  // after the change back
        {"15", "07", "08", "00", 2461237, 0.0, "12", true},
        {"15", "01", "07", "00", 2461056, 0.0, "12", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.month) + "-" + c.day + " " + c.hour + ":" + c.minute);
        Type(panel, 1502, c.day);
        Type(panel, 1503, c.month);
        Type(panel, 1504, "2026");
        Type(panel, 1506, c.hour);
        Type(panel, 1507, c.minute);
        Sky().requests.clear();
        Commit(panel, 1507);
        const auto sent = Sky().Sent(80);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].date.day, c.utDay);
        EXPECT_NEAR(sent[0].date.fraction, c.utFraction, 1e-8);
        const auto zones = Sky().Sent(166);
        ASSERT_FALSE(zones.empty());
        EXPECT_TRUE(zones.back().zone == zone) << "the rule goes back to the engine with the zone";
        Report(CmdDisp::CmdSetDate, sent[0].date);
        qvwin::PumpMessages();
        EXPECT_EQ(Text(panel, 506), c.utHour);
        EXPECT_EQ(Text(panel, 1506), c.hour);
        EXPECT_EQ(DaylightPressed(panel), c.summer);
    }
    // Another zone picked from the list is not New York's: it follows the home's rule.
    Sky().requests.clear();
    panel->SendMessage(WM_COMMAND, 657, static_cast<LPARAM>(QVGUI::ZoneIndexOfHours(1.0f)));
    qvwin::PumpMessages();
    const auto zones = Sky().Sent(166);
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].zone.offsetHours, 1.0f);
    EXPECT_EQ(zones[0].zone.rule.own, 0);
}

TEST_F(TimeTest, TypedDatesAreSentWithinTheirBounds) {
    TimePanel* panel = MakePanel();
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 2));
    qvwin::PumpMessages();
    Sky().requests.clear();
    Type(panel, 2502, "5373484.5");
    Commit(panel, 2502);
    auto sent = Sky().Sent(80);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].date.day, 5373484);
    EXPECT_EQ(sent[0].date.fraction, 0.0);
    EXPECT_EQ(sent[0].window, 1u);
    EXPECT_EQ(Text(panel, 2502), "5373484.00000") << "the field shows the bound";

    Sky().requests.clear();
    Type(panel, 2502, "-20.25");
    Commit(panel, 2502);
    sent = Sky().Sent(80);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].date.day, 0);
    EXPECT_EQ(sent[0].date.fraction, 0.0);

    // Universal fields: an hour typed over 23 is replaced at once; the era text makes BC.
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 1));
    qvwin::PumpMessages();
    Type(panel, 506, "47");
    Command(panel, 506, 0);
    EXPECT_EQ(Text(panel, 506), "23");
    Type(panel, 504, "44");
    Type(panel, 505, QVGUI::SharedText(984));
    Sky().requests.clear();
    Commit(panel, 504);
    EXPECT_EQ(panel->Current().year, -44);
    EXPECT_EQ(panel->Current().hour, 23);
    EXPECT_EQ(Sky().Sent(80).size(), 1u);
}

// A Julian date typed keeps every decimal (to the millisecond and better), whatever the
// field then shows of it, and the field read back unchanged moves nothing; an hour and
// minute typed without seconds are on the minute, a date typed alone keeps the time.
TEST_F(TimeTest, TypedInstantsKeepTheirDecimalsAndATimeWithoutSecondsIsOnTheMinute) {
    TimePanel* panel = MakePanel();
    // UT from midnight (a Julian day begins at noon).
    auto secondsOfDay = [](const Facetra::Date& d) { return std::fmod(d.fraction + 0.5, 1.0) * 86400.0; };
    const struct {
        const char* typed;
        long midnight;   // the Julian date of the UT date's midnight, less one half
        double seconds;  // UT from that midnight
    } julian[] = {
        {"2461387.836805556", 2461387, 8 * 3600 + 5 * 60 + 0.000},  // 2026-12-13 08:05:00.000
        {"2461387.836815972", 2461387, 8 * 3600 + 5 * 60 + 0.900},  // 08:05:00.900
        {"2451545.000000011574", 2451544, 12 * 3600 + 0.001},        // 2000-01-01 12:00:00.001
        {"2451544.5", 2451544, 0.0},                                 // 2000-01-01 00:00
    };
    for (const auto& j : julian) {
        Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 2));
        qvwin::PumpMessages();
        Sky().requests.clear();
        Type(panel, 2502, j.typed);
        Commit(panel, 2502);
        const auto sent = Sky().Sent(80);
        ASSERT_EQ(sent.size(), 1u) << j.typed;
        const double seconds =
            (static_cast<double>(sent[0].date.day - j.midnight) + sent[0].date.fraction - 0.5) * 86400.0;
        EXPECT_NEAR(seconds, j.seconds, 1e-4) << j.typed;
        // The engine answers; the field shows the date as its width allows and, read back as
        // shown, leaves the instant as typed.
        Report(CmdDisp::CmdSetDate, sent[0].date);
        qvwin::PumpMessages();
        const std::string shown = Text(panel, 2502);
        EXPECT_NEAR(std::atof(shown.c_str()), std::atof(j.typed), 0.5e-5) << j.typed << " shown " << shown;
        EXPECT_GE(shown.size() - shown.find('.') - 1, 5u) << shown;
        Sky().requests.clear();
        Commit(panel, 2502);
        EXPECT_TRUE(Sky().Sent(80).empty()) << j.typed << " shown " << shown;
        EXPECT_NEAR(static_cast<double>(panel->Current().julianDay - sent[0].date.day) + panel->Current().fraction -
                        sent[0].date.fraction,
                    0.0, 1e-12)
            << j.typed;
    }

    // Universal and local time: 17:45:53 UT (18:45:53 at the home's +01:00 in January).
    const struct {
        int mode;
        long hourField, minuteField, dayField;
        const char *hour, *minute, *day;
        double seconds;  // UT of the day sent
    } typed[] = {
        {1, 506, 507, 502, "17", "32", "01", 17 * 3600 + 32 * 60},          // time typed: second 0
        {1, 506, 507, 502, "17", "45", "02", 17 * 3600 + 45 * 60 + 53},     // the date alone: seconds kept
        {0, 1506, 1507, 1502, "18", "32", "01", 17 * 3600 + 32 * 60},
        {0, 1506, 1507, 1502, "18", "45", "02", 17 * 3600 + 45 * 60 + 53},
    };
    g_HomeLoc.m_ZoneOffset = 1;
    for (const auto& t : typed) {
        Report(CmdDisp::CmdSetDate, DateOf(2451545, (5 * 3600 + 45 * 60 + 53) / 86400.0, t.mode));
        qvwin::PumpMessages();
        Sky().requests.clear();
        Type(panel, t.dayField, t.day);
        Type(panel, t.hourField, t.hour);
        Type(panel, t.minuteField, t.minute);
        Commit(panel, t.minuteField);
        const auto sent = Sky().Sent(80);
        ASSERT_EQ(sent.size(), 1u) << t.mode << " " << t.hour << ":" << t.minute;
        EXPECT_NEAR(secondsOfDay(sent[0].date), t.seconds, 1e-3) << t.mode << " " << t.hour << ":" << t.minute;
    }
}

TEST_F(TimeTest, StepMenuUnitsMultipliersPeriodsAndPrevious) {
    TimePanel* panel = MakePanel();
    Command(panel, 660, 33001);  // hours
    EXPECT_EQ(panel->Current().stepUnit, QVGUI::kHours);
    EXPECT_EQ(panel->Current().stepValue, 3.0) << "a unit keeps the value";
    auto steps = Sky().Sent(74);
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].step.unit, QVGUI::kHours);
    EXPECT_DOUBLE_EQ(steps[0].step.value, 3.0 / 24.0);

    Command(panel, 660, 33009);  // /3
    EXPECT_EQ(Text(panel, 202), "1.000");
    Command(panel, 660, 33009);
    EXPECT_EQ(Text(panel, 202), "0.333");

    Command(panel, 660, 3026);  // Phobos: its orbital period from the pad's ephemeris object
    EXPECT_EQ(panel->Current().stepUnit, QVGUI::kSolarDays);
    EXPECT_NEAR(panel->Current().stepValue, 0.319, 0.002);

    // "Previous": one entry per change, none twice in a row, at most ten.
    CMenu* previous = QVGUI::NPMenu_b::FindSubMenu(panel->GetStepMenu(), "Previous", false);
    ASSERT_NE(previous, nullptr);
    const int before = static_cast<int>(previous->GetMenuItemCount());
    for (UINT unit : {33002u, 33001u, 33002u, 33001u, 33002u, 33001u, 33002u, 33001u, 33002u, 33001u, 33002u, 33001u})
        Command(panel, 660, unit);
    EXPECT_GE(before, 1);
    EXPECT_EQ(previous->GetMenuItemCount(), 10u);
    CString last, beforeLast;
    previous->GetMenuString(9, last, MF_BYPOSITION);
    previous->GetMenuString(8, beforeLast, MF_BYPOSITION);
    EXPECT_NE(std::string(last), std::string(beforeLast));
    // Choosing an entry of the history sets its value and unit.
    const UINT id = previous->GetMenuItemID(9);
    Command(panel, 660, id);
    EXPECT_EQ(panel->Current().stepUnit, QVGUI::kMinutes);
}

// The 12-hour clock's time menu (button 655) on 2000-01-01 12:00 UT shown in local time
// (zone +1, no summer time in January): each hour item sets that local hour on the local day,
// an id past the last hour changes nothing, "a.m./p.m." moves 21:00 to 09:00, and "System
// time" takes the computer's clock.
TEST_F(TimeTest, TheTwelveHourTimeMenuSetsTheLocalHour) {
    g_HomeLoc.m_Clock12 = 1;
    TimePanel* panel = MakePanel();
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 0));
    qvwin::PumpMessages();
    const std::unique_ptr<CMenu> menu = QVGUI::LoadPopupMenu(179);
    ASSERT_NE(menu, nullptr);
    const char* hours[] = {"Midnight", "03:00 a.m.", "06:00 a.m.", "09:00 a.m.",
                           "Midday",   "03:00 p.m.", "06:00 p.m.", "09:00 p.m."};
    const double localDayStart = 2451544.5;  // 2000-01-01 00:00 UT
    for (int k = 0; k < 8; ++k) {
        const UINT id = ItemOf(menu.get(), hours[k]);
        ASSERT_NE(id, 0u) << hours[k];
        Command(panel, 655, static_cast<LPARAM>(id));
        EXPECT_NEAR(panel->Current().Instant(), localDayStart + (3 * k - 1) / 24.0, 1e-6) << hours[k];
        EXPECT_EQ(panel->Current().timeMode, 0) << hours[k];
        const auto sent = Sky().Sent(80);
        ASSERT_FALSE(sent.empty()) << hours[k];
        EXPECT_NEAR(sent.back().date.day + sent.back().date.fraction, panel->Current().Instant(), 1e-6) << hours[k];
    }
    const double at21 = panel->Current().Instant();
    Command(panel, 655, static_cast<LPARAM>(ItemOf(menu.get(), "09:00 p.m.") + 1));
    EXPECT_NEAR(panel->Current().Instant(), at21, 1e-9) << "no hour past 21:00";
    Command(panel, 655, static_cast<LPARAM>(ItemOf(menu.get(), "a.m./p.m.")));
    EXPECT_NEAR(panel->Current().Instant(), localDayStart + 8 / 24.0, 1e-6) << "09:00 a.m. local";
    Command(panel, 655, static_cast<LPARAM>(ItemOf(menu.get(), "System time")));
    EXPECT_NEAR(panel->Current().Instant(), 2451545.0, 1e-6) << "the computer's clock: 2000-01-01 12:00 UT";
}

// The date menu (buttons 652, 654, 656) switches the era and takes the first and the last
// date and the computer's clock; the time-switch menu (button 651) chooses the form shown,
// the era greyed while the Julian date shows and "Local" greyed (and the universal form
// shown) while the zone has no local time.
TEST_F(TimeTest, TheDateAndTimeSwitchMenus) {
    TimePanel* panel = MakePanel();
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 1));
    qvwin::PumpMessages();
    CMenu* date = panel->GetDateMenu();
    CMenu* modes = panel->GetSwitchMenu();
    ASSERT_NE(date, nullptr);
    ASSERT_NE(modes, nullptr);

    Command(panel, 652, static_cast<LPARAM>(ItemOf(date, "AD/BC")));
    EXPECT_EQ(panel->Current().era, 0);
    EXPECT_LT(panel->Current().year, 0);
    Command(panel, 652, static_cast<LPARAM>(ItemOf(date, "AD/BC")));
    EXPECT_EQ(panel->Current().era, 1);
    EXPECT_NEAR(panel->Current().Instant(), 2451545.0, 1e-6) << "switched twice: back to AD 2000";
    Command(panel, 652, static_cast<LPARAM>(ItemOf(date, "4713 BC")));
    EXPECT_EQ(panel->Current().Instant(), 0.0);
    Command(panel, 652, static_cast<LPARAM>(ItemOf(date, "9999 AD")));
    EXPECT_EQ(panel->Current().year, 9999);
    EXPECT_EQ(panel->Current().month, 12);
    EXPECT_EQ(panel->Current().day, 31);
    Command(panel, 652, static_cast<LPARAM>(ItemOf(date, "System time")));
    EXPECT_NEAR(panel->Current().Instant(), 2451545.0, 1e-6);

    const struct {
        const char* item;
        int mode;
        bool eraGrayed;
    } forms[] = {{"Julian Date", 2, true}, {"Local", 0, false}, {"Universal", 1, false}};
    for (const auto& f : forms) {
        Command(panel, 651, static_cast<LPARAM>(ItemOf(modes, f.item)));
        EXPECT_EQ(panel->Current().timeMode, f.mode) << f.item;
        EXPECT_EQ(Grayed(date, "AD/BC"), f.eraGrayed) << f.item;
    }

    Facetra::TimeZone zone;
    zone.localTimeAvailable = 0;
    zone.offsetHours = 0;
    Report(CmdDisp::CmdSetTimeZone, zone);
    qvwin::PumpMessages();
    EXPECT_TRUE(Grayed(modes, "Local"));
    Command(panel, 651, static_cast<LPARAM>(ItemOf(modes, "Local")));
    EXPECT_EQ(panel->Current().timeMode, 1) << "no local time: the universal form";
}

TEST_F(TimeTest, TheTimeLimitMessageNamesTheObjectAndItsPeriod) {
    MakePanel();
    std::string shown;
    qvwin::SetMessageBoxHook([&](const qvwin::MessageBoxRecord& r) {
        shown = r.text;
        return IDOK;
    });
    CmdDisp::ValidityPeriod period{};
    period.first = 2451545.0;
    period.last = 2488070.0;
    std::strcpy(period.name, "Halley");
    Report(CmdDisp::CmdTimeValidity, period);
    qvwin::PumpMessages();
    EXPECT_NE(shown.find("within which Halley exists"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Valid time period for Halley"), std::string::npos) << shown;
    EXPECT_NE(shown.find("from 01/01/2000"), std::string::npos) << shown;
    EXPECT_NE(shown.find("to 01/01/2100"), std::string::npos) << shown;
}

TEST_F(TimeTest, RunningStopsAtBothBoundsAndAStepOfZero) {
    TimePanel* panel = MakePanel();
    Sky().echo = true;
    // Forward from AD 9999 December 31 0:00 by 6 hours: two steps reach noon, the third stops.
    Report(CmdDisp::CmdSetDate, DateOf(5373483, 0.5, 1));
    Facetra::Step step;
    step.unit = QVGUI::kHours;
    step.value = 0.25;
    Report(CmdDisp::CmdSetTimeStep, step);
    qvwin::PumpMessages();
    Command(panel, 355, 0);
    ASSERT_TRUE(panel->IsRunningForward());
    EXPECT_TRUE(timer.IsRunning());
    timer.Tick();
    timer.Tick();
    qvwin::PumpMessages();
    EXPECT_EQ(panel->Current().julianDay, 5373484);
    EXPECT_NEAR(panel->Current().fraction, 0.0, 1e-4);
    timer.Tick();
    qvwin::PumpMessages();
    EXPECT_FALSE(panel->IsRunningForward()) << "the bound stops the clock";
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_EQ(Sky().Sent(103).back().value, 0);

    // Backward from day 0 stops at once.
    Report(CmdDisp::CmdSetDate, DateOf(0, 0.0, 2));
    qvwin::PumpMessages();
    Command(panel, 351, 0);
    ASSERT_TRUE(panel->IsRunningBackward());
    timer.Tick();
    qvwin::PumpMessages();
    EXPECT_FALSE(panel->IsRunningBackward());

    // Pressing run forward twice stops the clock.
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 1));
    qvwin::PumpMessages();
    Command(panel, 355, 0);
    Command(panel, 355, 0);
    EXPECT_FALSE(panel->IsRunningForward());

    // A step of 0 stops at the first tick.
    Type(panel, 202, "0");
    Command(panel, 355, 0);
    timer.Tick();
    qvwin::PumpMessages();
    EXPECT_FALSE(panel->IsRunningForward());
}

TEST_F(TimeTest, FollowingTheComputerClock) {
    TimePanel* panel = MakePanel();
    Sky().echo = true;
    Report(CmdDisp::CmdSetDate, DateOf(2400000, 0.0, 1));
    qvwin::PumpMessages();
    Command(panel, 355, 0);
    ASSERT_TRUE(panel->IsRunningForward());
    Sky().requests.clear();
    Command(panel, 801, 0);
    EXPECT_EQ(panel->GetFollowSystemTimeCheck(), 2);
    EXPECT_FALSE(panel->IsRunningForward()) << "following stops a running clock";
    auto dates = Sky().Sent(80);
    ASSERT_FALSE(dates.empty());
    EXPECT_EQ(dates.back().date.day, 2451545);
    EXPECT_NEAR(dates.back().date.fraction, 0.0, 1e-8);
    ASSERT_EQ(Sky().Sent(165).size(), 1u);
    EXPECT_EQ(Sky().Sent(165)[0].value, 1);

    // A minute later the timer brings the new time; the echo keeps following.
    g_wallClockMs += 60000;
    panel->SendMessage(WM_TIMER, TimePanel::kMinuteTimer, 0);
    qvwin::PumpMessages();
    EXPECT_NEAR(panel->Current().fraction, 60.0 / 86400.0, 1e-8);
    EXPECT_EQ(panel->GetFollowSystemTimeCheck(), 2);

    // A date from elsewhere ends it.
    Report(CmdDisp::CmdSetDate, DateOf(2451000, 0.0, 1));
    qvwin::PumpMessages();
    EXPECT_EQ(panel->GetFollowSystemTimeCheck(), 1);
}

TEST_F(TimeTest, TheLinkRuleWithOneTwoAndThreePanels) {
    TimePanel* a = MakePanel(1);
    EXPECT_FALSE(a->SetLinked(true)) << "alone there is nothing to link with";
    EXPECT_FALSE(a->IsLinked());
    TimePanel* b = MakePanel(2);
    TimePanel* c = MakePanel(3);
    ASSERT_TRUE(a->SetLinked(true));
    EXPECT_TRUE(a->IsLinked() && b->IsLinked() && c->IsLinked());
    ASSERT_TRUE(b->SetLinked(false));
    EXPECT_TRUE(a->IsLinked() && !b->IsLinked() && c->IsLinked()) << "three: only the one leaves";
    ASSERT_TRUE(b->SetLinked(true));
    EXPECT_TRUE(b->IsLinked()) << "joins the link";
    ASSERT_TRUE(a->SetLinked(false));
    ASSERT_TRUE(c->SetLinked(false));
    EXPECT_FALSE(a->IsLinked() || b->IsLinked() || c->IsLinked()) << "a link of two dissolves";
}

TEST_F(TimeTest, LinkedPanelsShareTimeWithoutEndlessExchange) {
    TimePanel* a = MakePanel(1);
    TimePanel* b = MakePanel(2);
    TimePanel* c = MakePanel(3);
    for (std::size_t i = 0; i < 3; ++i)
        Sky(i).echo = true;
    Command(a, 802, 0);
    ASSERT_TRUE(a->IsLinked() && b->IsLinked() && c->IsLinked());
    for (std::size_t i = 0; i < 3; ++i) {
        Sky(i).requests.clear();
        Sky(i).echoes = 0;
    }
    // A date typed in one panel reaches the others once each.
    Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, 1));
    qvwin::PumpMessages();
    Type(a, 2502, "2451600.25");
    a->Current().timeMode = 2;
    Commit(a, 2502);
    for (std::size_t i = 0; i < 3; ++i) {
        qvwin::PumpMessages();
        const auto sent = Sky(i).Sent(80);
        ASSERT_FALSE(sent.empty()) << i;
        EXPECT_EQ(sent.back().date.day, 2451600) << i;
        EXPECT_LE(Sky(i).echoes, 2) << "window " << i << " answered a bounded number of times";
    }
    EXPECT_EQ(b->Current().julianDay, 2451600);
    EXPECT_NEAR(c->Current().fraction, 0.25, 1e-9);

    // The step goes to all; running one clock runs all; stopping one stops all.
    Command(a, 660, 33001);
    EXPECT_EQ(b->Current().stepUnit, QVGUI::kHours);
    EXPECT_EQ(c->Current().stepUnit, QVGUI::kHours);
    Command(b, 355, 0);
    EXPECT_TRUE(a->IsRunningForward() && b->IsRunningForward() && c->IsRunningForward());
    EXPECT_TRUE(TimePanel::LinkedClocksRunning());
    timer.Tick();
    qvwin::PumpMessages();
    EXPECT_NEAR(a->Current().Instant(), 2451600.25 + 3.0 / 24, 1e-6);
    EXPECT_NEAR(c->Current().Instant(), 2451600.25 + 3.0 / 24, 1e-6);
    Command(c, 353, 0);
    EXPECT_FALSE(a->IsRunningForward() || b->IsRunningForward() || c->IsRunningForward());
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(TimeTest, ThePadShowsTheDateInEachForm) {
    TimePanel* panel = MakePanel();
    QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(panel);
    ASSERT_NE(pad, nullptr);
    const struct {
        int mode;
        const char* file;
    } forms[] = {{1, "time_panel_universal.png"}, {0, "time_panel_local.png"}, {2, "time_panel_julian.png"}};
    for (const auto& f : forms) {
        Report(CmdDisp::CmdSetDate, DateOf(2451545, 0.0, f.mode));
        qvwin::PumpMessages();
        pad->UpdateWindow();
        qvwin::PumpMessages();
        const std::string path = std::string(QUORVANE_TEST_BINARY_DIR) + "/" + f.file;
        ASSERT_TRUE(qvwin::SaveWindowPng(pad->GetSafeHwnd(), path));
        // The field of the form shows dark text on its light face.
        const long field = f.mode == 1 ? 504 : f.mode == 0 ? 1504 : 2502;
        CWnd* edit = panel->FindControl(field);
        ASSERT_TRUE(edit && edit->IsWindowVisible()) << f.file;
        RECT r;
        edit->GetClientRect(&r);
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const COLORREF c = qvwin::WindowPixel(edit->GetSafeHwnd(), x, y);
                if (c != CLR_INVALID && GetRValue(c) + GetGValue(c) + GetBValue(c) < 200)
                    ++dark;
            }
        EXPECT_GT(dark, 10) << f.file << ": text in the field";
    }
}
