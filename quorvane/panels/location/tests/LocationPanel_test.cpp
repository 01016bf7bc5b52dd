// The location panel on a pad of a stand-in sky window, headless: the engine's notices and
// the deferred refresh (each bit once per burst, in its order), typing checks of the angle
// fields, committed fields and menu choices with the commands they send and their order,
// going home and following the home location, a place found in the finder with its zone, the
// "Previous" histories, the shown items and the saved state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "ClassCreatorTable.h"
#include "DaylightSaving.h"
#include "Edit.h"
#include "HomeLocation.h"
#include "LocationSky.h"
#include "NPMenu_b.h"
#include "ObjectFiles.h"
#include "PanelStrings.h"
#include "QuorvanePath.h"
#include "SettingsData.h"
#include "win/display.h"
#include "CmdIds.h"

using namespace location_test;
using QVGUI::LocationPanel;

namespace {

constexpr double kTwoPi = 6.2831853071795;
constexpr double kDeg = 0.01745329251994278;

class LocationPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        app = std::make_unique<CmdDisp::CmdDispatcher>();
        frame = new CWnd;
        frame->CreateEx(0, nullptr, "Quorvane 4", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr);
        timer.Init(frame, app.get());
        window = std::make_unique<PanelOnPad>(app.get(), 500, 40);
        qvwin::PumpMessages();
        // What the engine reports when the panel first shows: on the Earth's surface.
        Burst(0, 2, kPlanet, 3, Position(0.0, 0.5, 0.25, 0, 2));
        Sky().requests.clear();
    }
    void TearDown() override {
        window.reset();
        qvwin::PumpMessages();
        delete frame;
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
    }
    LocationPanel* Panel() { return window->panel; }
    SkyStandIn& Sky() { return *window->sky; }
    void Burst(long mode, long subMode, std::uint32_t kind, long number, const SphCoor& where) {
        window->Report(CmdDisp::CmdSetLocationMode, tPoint<long>{mode, subMode});
        window->Report(CmdDisp::CmdSetLocationByte, static_cast<char>(where.frame));
        window->Report(CmdDisp::CmdSetCentreObject, SSO_ID(kind, static_cast<std::int32_t>(number), "Centre", 1));
        window->Report(CmdDisp::CmdSetPosition, where);
        qvwin::PumpMessages();
    }
    // The user types text into a field: the text changes, then the field's change notice.
    void Type(long id, const char* text) {
        CWnd* edit = Panel()->FindControl(id);
        ASSERT_NE(edit, nullptr) << id;
        Panel()->m_bNotify = 0;
        edit->SetWindowText(text);
        Panel()->m_bNotify = 1;
        Panel()->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_CHANGE), reinterpret_cast<LPARAM>(edit->GetSafeHwnd()));
    }
    void Command(WPARAM w, LPARAM l) {
        Panel()->SendMessage(WM_COMMAND, w, l);
        qvwin::PumpMessages();
    }
    void Commit(long id) { Command(static_cast<WPARAM>(id), static_cast<LPARAM>(-id)); }
    std::string Text(long id) const { return window->Text(id); }
    int HistoryCount(CMenu* menu) {
        CMenu* previous = QVGUI::NPMenu_b::FindSubMenu(menu, "Previous", false);
        if (!previous)
            return -1;
        int items = 0;
        for (UINT i = 0; i < previous->GetMenuItemCount(); ++i)
            if (previous->GetMenuItemID(static_cast<int>(i)) != 0)
                ++items;
        return items;
    }

    std::unique_ptr<CmdDisp::CmdDispatcher> app;
    CWnd* frame = nullptr;
    MainTimer timer;
    std::unique_ptr<PanelOnPad> window;
};

TEST_F(LocationPanelTest, BurstRefreshesEachBitOnceInItsOrder) {
    int refreshes = 0;
    window->Report(CmdDisp::CmdSetLocationMode, tPoint<long>{1, 2});
    window->Report(CmdDisp::CmdSetCentreObject, SSO_ID(kMoon, 301, "The Moon", 1));
    window->Report(CmdDisp::CmdSetPosition, Position(2.0 * 6.6845871240557935e-09, 1.0, -0.5, 1, 2));
    EXPECT_EQ(Panel()->GetChangedMask(), 0x001u | 0x002u | 0x004u | 0x008u | 0x020u | 0x080u);
    MSG msg;
    while (::PeekMessage(&msg, Panel()->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
        if (LOWORD(msg.wParam) == LocationPanel::kRefresh) {
            ++refreshes;
            if (refreshes == 1) {
                EXPECT_EQ(Panel()->RefreshedBits(), (std::vector<std::uint32_t>{}));
            }
        }
        ::DispatchMessage(&msg);
        if (refreshes == 1) {
            EXPECT_EQ(Panel()->RefreshedBits(), (std::vector<std::uint32_t>{0x001, 0x002, 0x004, 0x020, 0x008, 0x080}));
        }
    }
    EXPECT_EQ(refreshes, 3) << "one posted refresh per notice";
    EXPECT_TRUE(Panel()->RefreshedBits().empty()) << "the later refreshes find nothing left";
    EXPECT_EQ(Panel()->GetChangedMask(), 0u);
    EXPECT_EQ(Text(400), QVGUI::SharedText(1154));
    EXPECT_EQ(Text(401), "The Moon");
    EXPECT_EQ(Text(430), "057");
    EXPECT_EQ(Text(433), QVGUI::SharedText(966));
    EXPECT_EQ(Text(445), "28");
    EXPECT_EQ(Text(448), QVGUI::SharedText(968));
    EXPECT_EQ(Text(460), "2.000");

    // Foreign payloads are left to other handlers; 150 always passes on.
    CmdDisp::TCmdData<long> wrong(3);
    using Handler = long (LocationPanel::*)(unsigned long, CmdDisp::CmdData*);
    for (Handler h : {&LocationPanel::OnLocationMode, &LocationPanel::OnCentreObject, &LocationPanel::OnPosition,
                      &LocationPanel::OnLonStep, &LocationPanel::OnLatStep, &LocationPanel::OnDistStep,
                      &LocationPanel::OnDistance, &LocationPanel::OnModeByte, &LocationPanel::OnLocationFlag})
        EXPECT_EQ((Panel()->*h)(0, &wrong), 1);
    EXPECT_EQ(Panel()->GetChangedMask(), 0u);
    // A centre reported with flag 1 does not reset the position: only the caption went out.
    EXPECT_TRUE(Sky().Sent(91).empty());
    EXPECT_EQ(Sky().Sent(186).size(), 1u);
}

TEST_F(LocationPanelTest, CentreNoticeWithoutFlagResetsThePosition) {
    window->Report(CmdDisp::CmdSetCentreObject, SSO_ID(kPlanet, 4, "Mars", 0));
    qvwin::PumpMessages();
    // Mode 0 on Mars: the angles start at 0, the distance at the surface.
    const auto sent = Sky().Sent(91);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].position.lon, 0.0);
    EXPECT_EQ(sent[0].position.lat, 0.0);
    EXPECT_TRUE(Sky().Sent(64).empty()) << "mode 0 sends no target";
}

// A body chosen from elsewhere (the sky filters' Go there): the engine echoes the mode and the
// new centre (flag 0), then at once reports its whole state, the centre flagged 1, before the
// panel refreshes. The new centre still takes its mode's defaults: in Jupiter's orbit, four
// equatorial radii (71492 km) from its centre, in kilometres. A flagged report of another
// centre alone keeps the position.
TEST_F(LocationPanelTest, ANewCentreTakesItsDefaultsThroughTheStateReportThatFollowsIt) {
    window->Report(CmdDisp::CmdSetLocationMode, tPoint<long>{3, 0});
    window->Report(CmdDisp::CmdSetCentreObject, SSO_ID(kPlanet, 5, "Jupiter", 0));
    Burst(3, 0, kPlanet, 5, Position(0.0, 0.0, 0.0, 1, 0));
    const auto sent = Sky().Sent(91);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].position.r / 6.6845871240557935e-09, 4 * 71492.0, 1e-3);
    EXPECT_EQ(sent[0].position.tag, 1);
    EXPECT_EQ(Panel()->Loc().m_Pos.r, 4 * 71492.0);
    EXPECT_EQ(Text(460), "285968.000");

    Sky().requests.clear();
    Burst(3, 0, kPlanet, 4, Position(2.0e-5, 0.0, 0.0, 1, 0));
    EXPECT_TRUE(Sky().Sent(91).empty()) << "the engine's own report keeps its position";
}

TEST_F(LocationPanelTest, TypingChecksOfTheAngleFields) {
    const struct {
        long field;
        const char* typed;
        const char* shown;
        long other;           // a field the check also writes, or 0
        const char* otherText;
        bool surface;         // on the Earth's surface, else above the ecliptic (sub-mode 3)
    } cases[] = {
        {431, "65", "59", 0, nullptr, true},
        {430, "181", "180", 0, nullptr, true},
        {430, "180", "180", 431, "00", true},
        {430, "360", "359", 0, nullptr, false},
        {445, "95", "90", 0, nullptr, true},
        {445, "-5", "00", 0, nullptr, true},
        {445, "-95", "-90", 0, nullptr, false},
        {453, "61", "59", 0, nullptr, true},
    };
    for (const auto& c : cases) {
        if (c.surface)
            Burst(0, 2, kPlanet, 3, Position(0.0, 0.5, 0.25, 0, 2));
        else
            Burst(4, 3, kPlanet, 10, Position(5.0, 0.5, 0.25, 4, 3));
        if (c.other)
            Type(c.other, "33");
        Type(c.field, c.typed);
        EXPECT_EQ(Text(c.field), c.shown) << c.field << " " << c.typed;
        if (c.other) {
            EXPECT_EQ(Text(c.other), c.otherText) << c.field << " " << c.typed;
        }
    }
    // A rejected value is selected whole, ready to be typed over.
    Type(431, "65");
    DWORD from = 1, to = 0;
    Panel()->FindControl(431)->SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 0u);
    EXPECT_EQ(to, 2u);
    // Minutes typed while the degrees show the top: the degrees step down.
    Burst(4, 3, kPlanet, 10, Position(5.0, 0.5, 0.25, 4, 3));
    Panel()->m_bNotify = 0;
    Panel()->FindControl(430)->SetWindowText("360");
    Panel()->m_bNotify = 1;
    Type(431, "1");
    EXPECT_EQ(Text(430), "359");
    Burst(0, 2, kPlanet, 3, Position(0.0, 0.5, 0.25, 0, 2));
    Type(445, "90");
    Type(446, "1");
    EXPECT_EQ(Text(445), "89");
    // East/west and north/south letters.
    Command(433, 'w');
    EXPECT_EQ(Text(433), QVGUI::SharedText(965));
    Command(448, 's');
    EXPECT_EQ(Text(448), QVGUI::SharedText(968));
}

TEST_F(LocationPanelTest, CommittedWestLongitudeSendsTheMirroredAngleAfterTheCaption) {
    Type(430, "10");
    Type(431, "0");
    Type(432, "0");
    Command(433, 'W');
    Commit(433);
    const std::vector<unsigned long> order = Sky().Inner();
    ASSERT_EQ(order, (std::vector<unsigned long>{186, 91}));
    EXPECT_NEAR(Sky().requests[1].position.lon, kTwoPi - 10 * kDeg, 1e-9);
    EXPECT_NEAR(Sky().requests[1].position.lat, 0.25, 1e-5);
    // An unchanged field sends nothing.
    Sky().requests.clear();
    Commit(430);
    EXPECT_TRUE(Sky().requests.empty());
}

TEST_F(LocationPanelTest, ChosenModeSendsItFirstAndTheViewLast) {
    Command(530, 2824);  // above the surface
    const std::vector<unsigned long> order = Sky().Inner();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), 89u);
    EXPECT_EQ(order.back(), 102u);
    const auto modes = Sky().Sent(89);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].mode.x, 1);
    EXPECT_EQ(modes[0].mode.y, 2);
    const auto at = [&](unsigned long id) {
        return std::find(order.begin(), order.end(), id) - order.begin();
    };
    EXPECT_LT(at(89), at(91));
    EXPECT_LT(at(91), at(64));
    EXPECT_LT(at(64), at(102));
    // The new mode's distance: the Earth's radius times 3, in kilometres (the pad's
    // ephemeris gives the radius).
    const SphCoor sent = Sky().Sent(91).back().position;
    EXPECT_NEAR(sent.r / 6.6845871240557935e-09, 3 * 6378.14, 1.0);
    EXPECT_EQ(Panel()->Loc().m_Mode, 1);
    // The same mode again sends nothing.
    Sky().requests.clear();
    Command(530, 2824);
    EXPECT_TRUE(Sky().requests.empty());
}

TEST_F(LocationPanelTest, GoHomeFromMode5OnMarsSendsCentreModeThenPosition) {
    g_HomeLoc.m_Longitude = 0.4;
    g_HomeLoc.m_Latitude = 0.9;
    Burst(5, 4, kPlanet, 4, Position(1.0, 0.1, 0.2, 4, 1));
    Sky().requests.clear();
    Command(532, 33135);
    EXPECT_EQ(Sky().Inner(), (std::vector<unsigned long>{90, 89, 186, 186, 91, 166, 102}));
    const auto& r = Sky().requests;
    EXPECT_EQ(r[0].object.kind, kPlanet);
    EXPECT_EQ(r[0].object.number, 3);
    EXPECT_EQ(r[0].object.flag, 1u) << "the home position's centre";
    EXPECT_EQ(r[1].mode.x, 0);
    EXPECT_EQ(r[1].mode.y, 2);
    EXPECT_EQ(r[2].caption, QVGUI::SharedText(200));
    EXPECT_EQ(r[4].position.lon, 0.4);
    EXPECT_EQ(r[4].position.lat, 0.9);
    EXPECT_EQ(r[4].position.r, 0.0);
    EXPECT_EQ(r[4].position.frame, 2);
    EXPECT_EQ(g_HomeLoc.m_AtHome, 1);
}

// Going home (Return Home, or a home moved under an observer standing there) brings the
// home's clock: after a found place gave the window Paris's zone and the European rule, a
// home in New York (UT-5, the United States' rule, kept as the home location keeps it)
// gives the window zone -5 with daylight saving by the home's rule, no rule of its own:
// summer time on 2024-03-20 (between the US and EU changes) and on 2024-11-02, not on
// 2024-11-04.
TEST_F(LocationPanelTest, GoingHomeBringsTheHomesZoneAndRule) {
    qvwin::SetWallClockSource([] { return 1710936000000LL; });  // 2024-03-20 12:00 UT
    Panel()->TakeFoundPlace(48.8567 * kDeg, 2.3508 * kDeg, "Paris", "France");
    qvwin::PumpMessages();
    ASSERT_EQ(Sky().Sent(166).size(), 1u);
    ASSERT_EQ(Sky().Sent(166).back().zone.rule.own, 1);
    g_HomeLoc.SetDefault();
    g_HomeLoc.m_Longitude = kTwoPi - 74.0064 * kDeg;
    g_HomeLoc.m_Latitude = 40.7142 * kDeg;
    g_HomeLoc.m_ZoneOffset = -5;
    g_HomeLoc.m_DaylightSaving = 1;
    g_HomeLoc.m_StartMonth = 2, g_HomeLoc.m_StartWeek = 1, g_HomeLoc.m_StartWeekday = 0;
    g_HomeLoc.m_EndMonth = 10, g_HomeLoc.m_EndWeek = 0, g_HomeLoc.m_EndWeekday = 0;
    g_HomeLoc.m_StartMinute = g_HomeLoc.m_EndMinute = 120;
    Sky().requests.clear();
    Command(532, 33135);  // the position menu's "User's Home", as Return Home
    const std::vector<unsigned long> order = Sky().Inner();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<unsigned long>(order.end() - 3, order.end()), (std::vector<unsigned long>{91, 166, 102}));
    ASSERT_EQ(Sky().Sent(166).size(), 1u);
    const Facetra::TimeZone zone = Sky().Sent(166).back().zone;
    EXPECT_EQ(zone.localTimeAvailable, 1);
    EXPECT_EQ(zone.offsetHours, -5.0f);
    EXPECT_EQ(zone.daylightSaving, 1);
    EXPECT_EQ(zone.daylightShiftHours, 1);
    EXPECT_EQ(zone.rule.own, 0) << "the home's rule, not the found place's";
    const struct {
        double jd;  // UT
        double offset;
    } clocks[] = {{2460390.0, -4}, {2460617.0, -4}, {2460619.0, -5}, {2460330.0, -5}};
    for (const auto& c : clocks)
        EXPECT_EQ(Facetra::LocalOffsetHours(zone, c.jd), c.offset) << std::fixed << c.jd;
    qvwin::SetWallClockSource(nullptr);
}

TEST_F(LocationPanelTest, FollowHomeMovesOnlyAnObserverAtHome) {
    const struct {
        bool atHome;
        std::size_t sent;
    } cases[] = {{true, 1}, {false, 0}};
    for (const auto& c : cases) {
        g_HomeLoc.m_Longitude = 1.0;
        g_HomeLoc.m_Latitude = 0.5;
        const double lon = c.atHome ? 1.0 + kTwoPi : 2.0;
        Burst(0, 2, kPlanet, 3, Position(0.0, lon, 0.5, 0, 2));
        EXPECT_EQ(g_HomeLoc.m_AtHome, c.atHome ? 1 : 0);
        Sky().requests.clear();
        g_HomeLoc.m_Longitude = 1.2;  // the user moved his home
        Panel()->FollowHome();
        const auto sent = Sky().Sent(91);
        ASSERT_EQ(sent.size(), c.sent);
        if (c.sent) {
            EXPECT_EQ(sent[0].position.lon, 1.2);
        }
    }
}

TEST_F(LocationPanelTest, HistoryEntriesOnlyForRealChangesAndNotWhileASpinRepeats) {
    CMenu* lon = Panel()->GetLonMenu();
    const int before = HistoryCount(lon);
    ASSERT_GE(before, 0);
    // Less than 1/500000 rad is no change.
    Panel()->Loc().m_Pos.lon = 0.5 + 1e-7;
    Panel()->SendPosition();
    EXPECT_EQ(HistoryCount(lon), before);
    // A spin that repeats adds nothing; its release adds the place it started from.
    Command(MAKEWPARAM(470, 430), 1);
    Command(MAKEWPARAM(470, 430), 1);
    EXPECT_TRUE(Panel()->SpinHeld(0));
    EXPECT_EQ(HistoryCount(lon), before);
    EXPECT_EQ(Text(430), "030") << "0.5 rad is 28 degrees, two steps up";
    Command(MAKEWPARAM(470, 430), 0);
    EXPECT_FALSE(Panel()->SpinHeld(0));
    EXPECT_EQ(HistoryCount(lon), before + 1);
    const auto sent = Sky().Sent(91);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NEAR(sent.back().position.lon, 30 * kDeg + (0.5 - 28 * kDeg), 1e-4);
}

TEST_F(LocationPanelTest, ShownItemsCollapseTheirGroups) {
    auto visible = [&](long id) { return Panel()->FindControl(id)->IsWindowVisible() != FALSE; };
    ASSERT_TRUE(visible(402));
    ASSERT_TRUE(visible(430));
    // Item 3 off hides the whole position group, whatever items 4-6 say.
    std::int32_t items[11] = {1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(Panel()->ApplyShownItems(items, 11), 1);
    EXPECT_FALSE(visible(402));
    EXPECT_FALSE(visible(430));
    EXPECT_TRUE(visible(460));
    // Item 9 off hides the distance values only.
    std::int32_t distance[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1};
    EXPECT_EQ(Panel()->ApplyShownItems(distance, 11), 1);
    EXPECT_TRUE(visible(402));
    EXPECT_FALSE(visible(460));
    EXPECT_TRUE(visible(462));
    std::int32_t out[12] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    EXPECT_EQ(Panel()->GetShownItems(out, 12), 0);
    EXPECT_EQ(out[0], 7) << "nothing written";
    EXPECT_EQ(Panel()->GetShownItems(out, 11), 1);
    EXPECT_EQ(out[9], 0);
    EXPECT_EQ(Panel()->ApplyShownItems(out, 12), 0);
}

TEST_F(LocationPanelTest, SavedStateHoldsThePadPlaceFoldersAndItems) {
    std::int32_t folders[7] = {1, 0, 1, 1, 1, 0, 1};
    EXPECT_TRUE(Panel()->ApplyFolderList(folders, 7));
    std::int32_t items[11] = {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1};
    Panel()->ApplyShownItems(items, 11);
    Facetra::SettingsData settings(1, Facetra::FourCC("WNDS"), "Filters.data");
    settings.Read(nullptr);
    settings.SetCurSection(Facetra::FourCC("wrks"));
    Panel()->SaveState(settings);
    std::int32_t pos[4] = {-1, -1, -1, -1};
    ASSERT_TRUE(settings.GetField("LocPos", pos));
    RECT pad;
    QVGUI::NavigPadWnd::PadOf(Panel())->GetWindowRect(&pad);
    EXPECT_EQ(pos[0], pad.left);
    EXPECT_EQ(pos[1], pad.top);
    EXPECT_EQ(pos[2], 1) << "shown";
    EXPECT_EQ(pos[3], 0);
    std::int32_t fold[7] = {};
    ASSERT_TRUE(settings.GetField("LocFold", fold));
    EXPECT_EQ(std::vector<std::int32_t>(fold, fold + 7), std::vector<std::int32_t>(folders, folders + 7));
    std::int32_t state[11] = {};
    ASSERT_TRUE(settings.GetField("LocState", state));
    EXPECT_EQ(std::vector<std::int32_t>(state, state + 11), std::vector<std::int32_t>(items, items + 11));
}

TEST_F(LocationPanelTest, PositionMenuPicksAndDistanceUnits) {
    // "Inverse current" from longitude 0.5.
    Command(532, 33050);
    auto sent = Sky().Sent(91);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NEAR(sent[0].position.lon, 0.5 + 3.1415926535897, 1e-12);
    EXPECT_NEAR(sent[0].position.lat, -0.25, 1e-12);
    // "Find location..." with the Sun as centre does nothing.
    Burst(4, 3, kPlanet, 10, Position(5.0, 0.5, 0.25, 4, 3));
    Sky().requests.clear();
    Command(532, 33033);
    EXPECT_TRUE(Sky().requests.empty());
    // Switching to mode 6 leaves light years and parsecs in both distance menus.
    window->Report(CmdDisp::CmdSetLocationMode, tPoint<long>{6, 5});
    qvwin::PumpMessages();
    for (CMenu* menu : {static_cast<CMenu*>(Panel()->GetDistMenu()), static_cast<CMenu*>(Panel()->GetDistStepMenu())}) {
        std::vector<UINT> units;
        for (UINT id : {32853u, 32854u, 32855u, 32856u, 32857u, 32858u, 32859u, 32862u})
            if (menu->GetMenuState(id, MF_BYCOMMAND) != static_cast<UINT>(-1))
                units.push_back(id);
        EXPECT_EQ(units, (std::vector<UINT>{32858, 32859}));
    }
    // A unit letter the mode offers converts the distance; one it does not is refused.
    Panel()->Loc().m_Pos.r = 1.0;
    Panel()->Loc().m_Pos.tag = 5;
    Sky().requests.clear();
    Command(461, 'k');
    EXPECT_TRUE(Sky().requests.empty());
    Command(461, 'p');
    ASSERT_EQ(Sky().Sent(91).size(), 1u);
    EXPECT_EQ(Panel()->Loc().m_Pos.tag, 6);
    EXPECT_NEAR(Panel()->Loc().m_Pos.r, 0.306601, 1e-6);
}

}  // namespace

namespace {

// A place chosen in the place finder on the Earth: the position goes first, then the window
// takes the zone that the tz database gives the place's country and place (standard offset,
// daylight saving with its hour and its own rule: Paris the European Union's, last Sundays
// of March and October at 1:00 UT; New York the United States', second Sunday of March and
// first of November at 2:00 local time), whatever the computer's zone and the home's rule.
// Off the Earth no zone is sent.
TEST_F(LocationPanelTest, AFoundPlaceOnTheEarthSetsTheWindowsZone) {
    qvwin::SetWallClockSource([] { return 1782864000000LL; });  // 2026-07-01 00:00 UT
    setenv("TZ", ":Asia/Tokyo", 1);
    tzset();
    const struct {
        const char* name;
        double latitude, longitude;  // degrees, east
        const char* country;
        float offset;
        bool summer;
        Facetra::DaylightRule rule;  // own, start month, week, weekday, end month, week, weekday, spare, minutes
    } cases[] = {
        {"Paris", 48.8567, 2.3508, "France", 1.0f, true, {1, 2, 4, 0, 9, 4, 0, 0, 120, 180}},
        {"New York", 40.7142, -74.0064, "United States", -5.0f, true, {1, 2, 1, 0, 10, 0, 0, 0, 120, 120}},
        {"Reykjavik", 64.15, -21.95, "Iceland", 0.0f, false, {}},
        {"Tokyo", 35.6895, 139.6917, "", 9.0f, false, {}},  // no country: the nearest zone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sky().requests.clear();
        Panel()->TakeFoundPlace(c.latitude * kDeg, c.longitude * kDeg, c.name, c.country);
        qvwin::PumpMessages();
        const std::vector<unsigned long> order = Sky().Inner();
        ASSERT_GE(order.size(), 2u);
        ASSERT_EQ(std::vector<unsigned long>(order.end() - 2, order.end()), (std::vector<unsigned long>{91, 166}));
        ASSERT_EQ(Sky().Sent(166).size(), 1u);
        const Request& place = Sky().Sent(91).back();
        EXPECT_NEAR(place.position.lon, c.longitude < 0 ? kTwoPi + c.longitude * kDeg : c.longitude * kDeg, 1e-9);
        EXPECT_NEAR(place.position.lat, c.latitude * kDeg, 1e-12);
        const Facetra::TimeZone zone = Sky().Sent(166).back().zone;
        EXPECT_EQ(zone.localTimeAvailable, 1);
        EXPECT_EQ(zone.offsetHours, c.offset);
        EXPECT_EQ(zone.daylightSaving, c.summer ? 1 : 0);
        EXPECT_EQ(zone.daylightShiftHours, c.summer ? 1 : 0);
        auto text = [](const Facetra::DaylightRule& r) {
            return std::to_string(r.own) + ": " + std::to_string(r.startMonth) + "/" + std::to_string(r.startWeek) +
                   "/" + std::to_string(r.startWeekday) + " " + std::to_string(r.startMinute) + " min - " +
                   std::to_string(r.endMonth) + "/" + std::to_string(r.endWeek) + "/" +
                   std::to_string(r.endWeekday) + " " + std::to_string(r.endMinute) + " min";
        };
        EXPECT_EQ(text(zone.rule), text(c.rule));
    }
    // On Mars a found place is only a place.
    Burst(0, 0, kPlanet, 4, Position(0.0, 0.0, 0.0, 0, 2));
    Sky().requests.clear();
    Panel()->TakeFoundPlace(-4.5 * kDeg, 137.4 * kDeg, "Gale", "");
    qvwin::PumpMessages();
    EXPECT_EQ(Sky().Sent(166).size(), 0u);
    EXPECT_EQ(Sky().Sent(91).size(), 1u);
    qvwin::SetWallClockSource(nullptr);
    unsetenv("TZ");
    tzset();
}

}  // namespace

namespace {

// The centre-object menu: a group with nothing to choose in it is greyed when the menu
// opens, one with objects enabled. There are no built-in spacecraft; the user's own come
// and go with the user-objects file.
TEST_F(LocationPanelTest, EmptyGroupsOfTheObjectMenuAreGreyed) {
    const std::filesystem::path work = std::filesystem::path(QUORVANE_TEST_BINARY_DIR) / "location-user-objects";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "catalogs" / "UserObjects");
    QuorvanePath::SetWorkDir(work.string().c_str());
    struct Case {
        const char* what;
        const char* userObjects;  // the file's text
        const char* group;        // its path in the menu
        bool enabled;
    };
    const Case cases[] = {
        {"no user objects", "", "Spacecraft", false},
        {"no user objects", "", "User objects:Spacecraft", false},
        {"no user objects", "", "User objects", false},
        {"one user spacecraft", "uSCO 7 My probe\n", "User objects:Spacecraft", true},
        {"one user spacecraft", "uSCO 7 My probe\n", "User objects", true},
        {"one user spacecraft", "uSCO 7 My probe\n", "User objects:Comets", false},
        {"one user spacecraft", "uSCO 7 My probe\n", "Spacecraft", false},
        {"built-in groups", "", "Asteroids", true},
        {"built-in groups", "", "Planets", true},
    };
    CMenu* menu = Panel()->GetObjectMenu();
    ASSERT_NE(menu, nullptr);
    for (const Case& c : cases) {
        std::ofstream(work / "catalogs" / "UserObjects" / "UserObjects.txt") << c.userObjects;
        Facetra::UserObjectsFile::Done();
        Panel()->PreparePopupMenu(531);
        // The group's item in the menu one level up.
        std::string path = c.group;
        const std::size_t colon = path.rfind(':');
        CMenu* parent = colon == std::string::npos ? menu
                                                   : QVGUI::NPMenu_b::FindSubMenu(menu, path.substr(0, colon).c_str(), false);
        ASSERT_NE(parent, nullptr) << c.group;
        const std::string name = colon == std::string::npos ? path : path.substr(colon + 1);
        int found = -1;
        for (UINT i = 0; i < parent->GetMenuItemCount(); ++i) {
            char text[128] = {};
            parent->GetMenuString(i, text, sizeof text, MF_BYPOSITION);
            if (name == text)
                found = static_cast<int>(i);
        }
        ASSERT_GE(found, 0) << c.group;
        const UINT state = parent->GetMenuState(static_cast<UINT>(found), MF_BYPOSITION);
        EXPECT_EQ((state & MF_GRAYED) == 0, c.enabled) << c.what << ": \"" << c.group << "\"";
    }
    Facetra::UserObjectsFile::Done();
    std::filesystem::remove_all(work);
}

}  // namespace
