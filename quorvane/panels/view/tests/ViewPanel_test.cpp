// The view panel on a navigation pad (headless display): the engine's reports and the one
// refresh of a burst, the texts of the edits in both coordinate states, typed, spun and
// committed values with their corrections, the menus with their tables and "Previous"
// histories, the view-mode question, single steps and movements on the real main timer,
// the object menu with favourites and user objects, the control groups and the saved state.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "NPMenu_b.h"
#include "ObjectFiles.h"
#include "ViewTest.h"
#include "CmdIds.h"

namespace {

using QVGUI::ViewPanel;
using view_test::ViewTest;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The texts of a menu's "Previous" submenu, oldest first (separators left out).
std::vector<std::string> HistoryOf(CMenu* menu) {
    std::vector<std::string> texts;
    CMenu* previous = menu ? QVGUI::NPMenu_b::FindSubMenu(menu, "Previous", false) : nullptr;
    if (!previous)
        return texts;
    for (UINT i = 0; i < previous->GetMenuItemCount(); ++i) {
        if (previous->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        char text[256] = {};
        previous->GetMenuString(i, text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

// The item texts of a submenu of the object menu.
std::vector<std::string> ItemsOf(CMenu* menu, const char* path) {
    std::vector<std::string> texts;
    CMenu* sub = QVGUI::NPMenu_b::FindSubMenu(menu, path, false);
    if (!sub)
        return texts;
    for (UINT i = 0; i < sub->GetMenuItemCount(); ++i) {
        if (sub->GetMenuState(i, MF_BYPOSITION) & MF_SEPARATOR)
            continue;
        char text[256] = {};
        sub->GetMenuString(i, text, sizeof text, MF_BYPOSITION);
        texts.push_back(text);
    }
    return texts;
}

Facetra::Step StepOf(double value) {
    Facetra::Step step;
    step.value = value;
    step.unit = 0;
    return step;
}

SphViewCoor Direction(double lon, double lat) {
    SphViewCoor d;
    d.lon = lon;
    d.lat = lat;
    return d;
}

// ------------------------------------------------------------------ reports

TEST_F(ViewTest, EveryHandlerStoresItsPayloadAndRefusesAnother) {
    ViewPanel* panel = MakePanel();
    // Registered in the panel's order, each answering 1 for a payload of another type.
    for (unsigned long id : {153UL, 64UL, 82UL, 154UL, 70UL, 69UL, 156UL, 85UL, 155UL, 65UL, 75UL, 152UL, 410UL, 175UL})
        EXPECT_EQ(Report<int>(id, 7), 1) << id;
    EXPECT_EQ(Report<int>(CmdDisp::CmdViewNotify157, 7), 1);  // a notice the panel does not use
    EXPECT_EQ(panel->Values().mask, 0u);

    struct Case {
        const char* what;
        std::function<long()> report;
        unsigned bits;
    };
    const std::vector<Case> cases = {
        {"152 frame 2", [&] { return Report<char>(CmdDisp::CmdViewByteA, 2); }, 0x40},
        {"153 frame 1", [&] { return Report<char>(CmdDisp::CmdViewByteB, 1); }, 0x680},
        {"153 the same code", [&] { return Report<char>(CmdDisp::CmdViewByteB, 1); }, 0x80},
        {"153 another code", [&] { return Report<char>(CmdDisp::CmdViewByteB, 3); }, 0x680},
        {"156 plane 1", [&] { return Report<char>(CmdDisp::CmdViewByteC, 1); }, 0x100},
        {"82 on", [&] { return Report<char>(CmdDisp::CmdSetViewMode, 1); }, 0x01},
        {"154", [&] { return Report(CmdDisp::CmdSetViewDirection, Direction(0.5, -0.25)); }, 0x18},
        {"70", [&] { return Report(CmdDisp::CmdViewStepB, StepOf(0.01)); }, 0x200},
        {"69", [&] { return Report(CmdDisp::CmdViewStepA, StepOf(0.02)); }, 0x400},
        {"85", [&] { return Report<double>(CmdDisp::CmdViewValueC, 0.3); }, 0x20},
        {"155", [&] { return Report(CmdDisp::CmdViewStepC, StepOf(0.04)); }, 0x800},
        {"65", [&] { return Report<double>(CmdDisp::CmdViewValueA, 2.5); }, 0x04},
        {"75", [&] { return Report<double>(CmdDisp::CmdViewValueB, 3.0); }, 0x1000},
        {"64", [&] { return Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 4, "Mars")); }, 0x02},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.report(), 0) << c.what;
        EXPECT_EQ(panel->Values().mask, c.bits) << c.what;
        qvwin::PumpMessages();
        EXPECT_EQ(panel->Values().mask, 0u) << c.what;
    }
    const QVGUI::ViewValues& v = panel->Values();
    EXPECT_EQ(v.directionFrame.code, 2);
    EXPECT_EQ(v.coordinateFrame.code, 3);
    EXPECT_FALSE(v.basePlane.main);  // 156 with 1: the flag cleared
    EXPECT_TRUE(v.viewMode);
    EXPECT_DOUBLE_EQ(v.longitude.reported, 0.5);
    EXPECT_DOUBLE_EQ(v.latitude.working, -0.25);
    EXPECT_DOUBLE_EQ(v.longitudeStep.reported, 0.01);
    EXPECT_DOUBLE_EQ(v.latitudeStep.reported, 0.02);
    EXPECT_DOUBLE_EQ(v.roll.reported, 0.3);
    EXPECT_DOUBLE_EQ(v.rollStep.reported, 0.04);
    EXPECT_DOUBLE_EQ(v.zoom.reported, 2.5);
    EXPECT_DOUBLE_EQ(v.zoomStep.reported, 3.0);
    EXPECT_EQ(panel->Centre().name, "Mars");
    EXPECT_EQ(Text(panel, 512), "Mars");
    EXPECT_EQ(Text(panel, 541), "2.500");
    EXPECT_EQ(Text(panel, 542), "3.000");
    EXPECT_EQ(Text(panel, 517), "Geoequator");  // base-plane flag clear
    // Nothing was sent back: reports only store.
    EXPECT_TRUE(sky->Sent(154).empty() && sky->Sent(65).empty() && sky->Sent(82).empty());
}

TEST_F(ViewTest, ABurstOfReportsGivesOneRefreshOfEveryQuantity) {
    ViewPanel* panel = MakePanel();
    const int before = panel->RefreshCount();
    Report<char>(CmdDisp::CmdViewByteB, 0);  // celestial coordinates
    Report(CmdDisp::CmdSetViewDirection, Direction(1.5 * 15 * kDeg, -0.5 * kDeg));
    Report<double>(CmdDisp::CmdViewValueA, 12.0);
    Report<double>(CmdDisp::CmdViewValueC, 90 * kDeg);
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 5, "Jupiter"));
    EXPECT_EQ(panel->RefreshCount(), before);  // nothing shown inside the dispatcher's call
    qvwin::PumpMessages();
    EXPECT_EQ(panel->RefreshCount(), before + 1);
    // Celestial: hours, the hour units and the right-ascension caption.
    EXPECT_EQ(Text(panel, 521), "01");
    EXPECT_EQ(Text(panel, 522), "30");
    EXPECT_EQ(Text(panel, 523), "0.0");
    EXPECT_EQ(Text(panel, 524), "h");
    EXPECT_EQ(Text(panel, 514), "Right ascension");
    EXPECT_EQ(Text(panel, 513), "Celestial");
    // Minus half a degree: a minus sign and 00 degrees.
    EXPECT_EQ(Text(panel, 527), "-00");
    EXPECT_EQ(Text(panel, 528), "30");
    EXPECT_EQ(Text(panel, 529), "0.0");
    EXPECT_EQ(Text(panel, 533), "090");
    EXPECT_EQ(Text(panel, 541), "12.000");
    EXPECT_EQ(Text(panel, 512), "Jupiter");
    // The main frame (horizon, code 1): degrees and the azimuth caption; the frame's name on
    // the frame texts and on the "Main" items of the frame menus.
    Report<char>(CmdDisp::CmdViewByteA, 1);
    Report<char>(CmdDisp::CmdViewByteB, 1);
    Report(CmdDisp::CmdSetViewDirection, Direction(200 * kDeg, 10 * kDeg));
    qvwin::PumpMessages();
    EXPECT_EQ(panel->RefreshCount(), before + 2);
    EXPECT_EQ(Text(panel, 521), "200");
    EXPECT_EQ(Text(panel, 524), "\xB0");
    EXPECT_EQ(Text(panel, 514), "Azimuth");
    EXPECT_EQ(Text(panel, 515), "Altitude");
    EXPECT_EQ(Text(panel, 610), "Azimuth step");
    EXPECT_EQ(Text(panel, 510), "Horizon");
    char item[64] = {};
    panel->GetFrameMenu(553)->GetMenuString(32960, item, sizeof item, MF_BYCOMMAND);
    EXPECT_STREQ(item, "Horizon");
    panel->GetFrameMenu(556)->GetMenuString(33039, item, sizeof item, MF_BYCOMMAND);
    EXPECT_STREQ(item, "Horizon");
}

TEST_F(ViewTest, CentreObjectRecordAndItsHistory) {
    ViewPanel* panel = MakePanel();
    // 410 with an empty name (and with none at all): two blanks.
    const tPoint3D<long> unnamed{reinterpret_cast<std::intptr_t>(""), static_cast<long>(QVGUI::KindCode("astr")), 433};
    EXPECT_EQ(Report(CmdDisp::CmdObjectRecord, unnamed), 0);
    qvwin::PumpMessages();
    EXPECT_EQ(panel->Centre().name, "  ");
    EXPECT_EQ(panel->Centre().number, 433);
    EXPECT_EQ(Text(panel, 512), "  ");
    const tPoint3D<long> none{0, static_cast<long>(QVGUI::KindCode("comt")), 1};
    EXPECT_EQ(Report(CmdDisp::CmdObjectRecord, none), 0);
    EXPECT_EQ(panel->Centre().name, "  ");
    const std::string name = "Halley";
    const tPoint3D<long> named{reinterpret_cast<std::intptr_t>(name.c_str()), static_cast<long>(QVGUI::KindCode("comt")), 1};
    Report(CmdDisp::CmdObjectRecord, named);
    qvwin::PumpMessages();
    EXPECT_EQ(Text(panel, 512), "Halley");

    // 64: the previous centre goes into "Previous" when another comes, not when it repeats.
    CMenu* menu = panel->GetObjectMenu();
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 4, "Mars"));
    EXPECT_TRUE(HistoryOf(menu).empty());  // no named previous centre yet
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 5, "Jupiter"));
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 5, "Jupiter"));
    EXPECT_EQ(HistoryOf(menu), std::vector<std::string>({"Mars"}));
    Report(CmdDisp::CmdSetTarget, SSO_ID(QVGUI::KindCode("plnt"), 4, "Mars"));
    EXPECT_EQ(HistoryOf(menu), std::vector<std::string>({"Mars", "Jupiter"}));
}

// ------------------------------------------------------------------ edits

TEST_F(ViewTest, CommittedEditsAreParsedCorrectedAndSent) {
    ViewPanel* panel = MakePanel();
    Report<char>(CmdDisp::CmdViewByteB, 0);
    qvwin::PumpMessages();
    // Zoom above its maximum: corrected in the edit and sent as 9999.
    SetText(panel, 541, "12345");
    Commit(panel, 541);
    EXPECT_EQ(Text(panel, 541), "9999.000");
    ASSERT_EQ(sky->Sent(65).size(), 1u);
    EXPECT_DOUBLE_EQ(sky->Sent(65)[0].number, 9999.0);
    SetText(panel, 542, "0.5");
    Commit(panel, 542);
    EXPECT_EQ(Text(panel, 542), "1.000");
    EXPECT_DOUBLE_EQ(sky->Sent(75).back().number, 1.0);
    // A direction typed in hours (celestial) and in signed degrees.
    SetText(panel, 521, "06");
    SetText(panel, 522, "00");
    SetText(panel, 523, "0.0");
    SetText(panel, 527, "-00");
    SetText(panel, 528, "30");
    Commit(panel, 527);
    ASSERT_EQ(sky->Sent(154).size(), 1u);
    const SphViewCoor sent = sky->Sent(154)[0].direction;
    EXPECT_NEAR(sent.lon, 90 * kDeg, 1e-12);
    EXPECT_NEAR(sent.lat, -0.5 * kDeg, 1e-12);
    EXPECT_EQ(sent.third, -9999.0);
    EXPECT_EQ(sent.frame, 0);  // the coordinate flag is clear
    // A group committed untouched sends nothing.
    Commit(panel, 522);
    EXPECT_EQ(sky->Sent(154).size(), 1u);
    // Roll and the steps: roll as a double, the steps as steps of unit 0.
    SetText(panel, 533, "045");
    Commit(panel, 533);
    EXPECT_NEAR(sky->Sent(85).back().number, 45 * kDeg, 1e-12);
    SetText(panel, 633, "002");
    Commit(panel, 633);
    ASSERT_FALSE(sky->Sent(155).empty());
    EXPECT_TRUE(sky->Sent(155).back().isStep);
    EXPECT_NEAR(sky->Sent(155).back().number, 2 * kDeg, 1e-12);
    SetText(panel, 627, "05");
    Commit(panel, 627);
    EXPECT_TRUE(sky->Sent(69).back().isStep);
    EXPECT_EQ(sky->Sent(69).back().unit, 0);
    EXPECT_NEAR(sky->Sent(69).back().number, 5 * kDeg, 1e-12);
}

TEST_F(ViewTest, TypingChecksAndSpins) {
    ViewPanel* panel = MakePanel();
    auto type = [&](long id, const char* text) {
        SetText(panel, id, text);
        Command(panel, MAKEWPARAM(id, EN_CHANGE), 0);
    };
    // 24 hours: corrected when celestial, kept in degrees.
    Report<char>(CmdDisp::CmdViewByteB, 0);
    qvwin::PumpMessages();
    type(521, "24");
    EXPECT_EQ(Text(panel, 521), "23");
    Report<char>(CmdDisp::CmdViewByteB, 1);
    qvwin::PumpMessages();
    type(521, "24");
    EXPECT_EQ(Text(panel, 521), "24");
    // Non-zero seconds at -90: the degrees become -89.
    type(527, "-90");
    EXPECT_EQ(Text(panel, 528), "00");
    type(529, "5");
    EXPECT_EQ(Text(panel, 527), "-89");
    // The latitude spin from -5 up one gives -6; from 5 it gives 6.
    SetText(panel, 528, "00");
    SetText(panel, 529, "0.0");
    SetText(panel, 527, "-5");
    Command(panel, MAKEWPARAM(561, 527), 1);
    EXPECT_EQ(Text(panel, 527), "-6");
    SetText(panel, 527, "5");
    Command(panel, MAKEWPARAM(561, 527), 1);
    EXPECT_EQ(Text(panel, 527), "6");
    EXPECT_NEAR(panel->Values().latitude.working, 6 * kDeg, 1e-9);
    // The spin's end sends the direction.
    Command(panel, MAKEWPARAM(561, 527), 0);
    ASSERT_FALSE(sky->Sent(154).empty());
    EXPECT_NEAR(sky->Sent(154).back().direction.lat, 6 * kDeg, 1e-9);
    // The zoom spin takes a value within the limits only; the zoom-step spin clamps.
    Report<double>(CmdDisp::CmdViewValueA, 0.5);
    Report<double>(CmdDisp::CmdViewValueB, 19.5);
    qvwin::PumpMessages();
    Command(panel, 564, -1);
    EXPECT_DOUBLE_EQ(panel->Values().zoom.working, 0.5);
    Command(panel, 564, 2);
    EXPECT_EQ(Text(panel, 541), "2.500");
    Command(panel, 565, 5);
    EXPECT_EQ(Text(panel, 542), "20.000");
    Command(panel, 565, 0);
    EXPECT_DOUBLE_EQ(sky->Sent(75).back().number, 20.0);
}

// ------------------------------------------------------------------ menus

TEST_F(ViewTest, MenusTakeTheirTablesAndKeepThePreviousValues) {
    ViewPanel* panel = MakePanel();
    Report<char>(CmdDisp::CmdViewByteB, 1);
    Report<double>(CmdDisp::CmdViewValueA, 3.0);
    Report(CmdDisp::CmdSetViewDirection, Direction(10 * kDeg, 20 * kDeg));
    qvwin::PumpMessages();
    // "Maximum", then *2: 9999 stays (nothing more is sent).
    Command(panel, 558, 33097);
    ASSERT_EQ(sky->Sent(65).size(), 1u);
    EXPECT_DOUBLE_EQ(sky->Sent(65)[0].number, 9999.0);
    EXPECT_EQ(HistoryOf(panel->GetNumberMenu(558)), std::vector<std::string>({"3.000"}));
    Command(panel, 558, 33004);
    EXPECT_EQ(sky->Sent(65).size(), 1u);
    // The history entry brings its value back.
    CMenu* previous = QVGUI::NPMenu_b::FindSubMenu(panel->GetNumberMenu(558), "Previous", false);
    ASSERT_NE(previous, nullptr);
    const UINT entry = previous->GetMenuItemID(static_cast<int>(previous->GetMenuItemCount()) - 1);
    Command(panel, 558, static_cast<LPARAM>(entry));
    EXPECT_DOUBLE_EQ(sky->Sent(65).back().number, 3.0);
    // 90 degrees is never a latitude step; 1 degree is.
    Command(panel, 651, 33053);
    EXPECT_TRUE(sky->Sent(69).empty());
    Command(panel, 651, 33057);
    EXPECT_NEAR(sky->Sent(69).back().number, kDeg, 1e-15);
    // The longitude menu: 270 degrees; the replaced longitude goes into its history.
    Command(panel, 554, 33055);
    EXPECT_NEAR(sky->Sent(154).back().direction.lon, 4.7123889803845, 1e-13);
    EXPECT_NEAR(sky->Sent(154).back().direction.lat, 20 * kDeg, 1e-12);
    EXPECT_EQ(HistoryOf(panel->GetNumberMenu(554)), std::vector<std::string>({"10\xB0 00' 0.0''"}));
    // History thresholds: a change of the longitude below 1/500000 radian keeps no entry.
    Report(CmdDisp::CmdSetViewDirection, Direction(1.0, 20 * kDeg));
    qvwin::PumpMessages();
    double lon = 1.0 + 1e-6, lat = 20 * kDeg;
    panel->SetPositionPair(&lon, &lat, 1);
    EXPECT_EQ(HistoryOf(panel->GetNumberMenu(554)).size(), 1u);
    lon = 1.0 + 1e-5;
    panel->SetPositionPair(&lon, &lat, 1);
    EXPECT_EQ(HistoryOf(panel->GetNumberMenu(554)).size(), 2u);
    EXPECT_NEAR(sky->Sent(154).back().direction.lon, 1.0 + 1e-5, 1e-15);
    EXPECT_TRUE(HistoryOf(panel->GetNumberMenu(555)).empty());
    // The frame menu: "Celestial" clears the three flags (base plane then sent as 1).
    sky->requests.clear();
    Command(panel, 550, 32961);
    ASSERT_EQ(sky->requests.size(), 3u);
    EXPECT_EQ(sky->requests[0].inner, 153u);
    EXPECT_EQ(sky->requests[1].inner, 152u);
    EXPECT_EQ(sky->requests[2].inner, 156u);
    EXPECT_EQ(sky->requests[0].value, 0);
    EXPECT_EQ(sky->requests[2].value, 1);
    EXPECT_EQ(Text(panel, 510), "Celestial");
}

// ------------------------------------------------------------------ the view mode

TEST_F(ViewTest, LeavingTheViewModeIsAsked) {
    ViewPanel* panel = MakePanel();
    Report<char>(CmdDisp::CmdViewByteB, 1);
    Report(CmdDisp::CmdViewStepB, StepOf(kDeg));
    Report(CmdDisp::CmdSetViewDirection, Direction(10 * kDeg, 0));
    Report<char>(CmdDisp::CmdSetViewMode, 1);
    qvwin::PumpMessages();
    ASSERT_TRUE(panel->IsViewModeOn());
    sky->requests.clear();
    // No: nothing is sent, the longitude stays.
    AnswerQuestions(IDNO);
    Command(panel, 694, 0);
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(sky->requests.empty());
    EXPECT_EQ(Text(panel, 521), "10");
    ASSERT_EQ(qvwin::MessageBoxLog().size(), 1u);
    EXPECT_EQ(qvwin::MessageBoxLog()[0].caption, "Object information");
    EXPECT_EQ(qvwin::MessageBoxLog()[0].type & MB_YESNO, static_cast<UINT>(MB_YESNO));
    // A typed direction answered No goes back to the reported one.
    SetText(panel, 521, "50");
    Commit(panel, 521);
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(sky->requests.empty());
    EXPECT_EQ(Text(panel, 521), "10");
    // Yes: the view mode is left (82 with 0), then the step is sent.
    AnswerQuestions(IDYES);
    Command(panel, 694, 0);
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(sky->requests.size(), 2u);
    EXPECT_EQ(sky->requests[0].inner, 82u);
    EXPECT_EQ(sky->requests[0].value, 0);
    EXPECT_EQ(sky->requests[1].inner, 154u);
    EXPECT_NEAR(sky->requests[1].direction.lon, 11 * kDeg, 1e-12);
    EXPECT_FALSE(panel->IsViewModeOn());
    // Without the view mode nothing is asked.
    Command(panel, 692, 0);
    EXPECT_EQ(questions, 1);
    // The view-mode button toggles and sends.
    Command(panel, 590, 0);
    EXPECT_TRUE(panel->IsViewModeOn());
    EXPECT_EQ(sky->Sent(82).back().value, 1);
}

// ------------------------------------------------------------------ movements

TEST_F(ViewTest, MovementsTickOnTheMainTimerAndStop) {
    ViewPanel* panel = MakePanel();
    Report<char>(CmdDisp::CmdViewByteB, 1);
    Report<double>(CmdDisp::CmdViewValueA, 2.0);
    Report<double>(CmdDisp::CmdViewValueB, 1.0);
    Report(CmdDisp::CmdSetViewDirection, Direction(0, 1.5));
    Report(CmdDisp::CmdViewStepA, StepOf(0.03));
    Report(CmdDisp::CmdViewStepB, StepOf(0.1));
    qvwin::PumpMessages();
    // A zoom step of exactly 1.0 stops at the first tick.
    Command(panel, 595, 0);
    EXPECT_TRUE(panel->IsMoving(ViewPanel::kZoomIn));
    EXPECT_TRUE(timer.IsRunning());
    TickOnce();
    EXPECT_FALSE(panel->IsMoving(ViewPanel::kZoomIn));
    EXPECT_EQ(sky->Sent(65).size(), 1u);
    // The zoom by 2 each tick; stop: no more.
    Report<double>(CmdDisp::CmdViewValueB, 2.0);
    qvwin::PumpMessages();
    Command(panel, 595, 0);
    TickOnce();
    TickOnce();
    ASSERT_EQ(sky->Sent(65).size(), 3u);
    EXPECT_DOUBLE_EQ(sky->Sent(65)[1].number, 4.0);
    EXPECT_DOUBLE_EQ(sky->Sent(65)[2].number, 8.0);
    Command(panel, 593, 0);
    EXPECT_FALSE(panel->IsMoving(ViewPanel::kZoomIn));
    TickOnce();
    EXPECT_EQ(sky->Sent(65).size(), 3u);
    // The latitude stops exactly at the pole.
    Command(panel, 795, 0);
    for (int i = 0; i < 5 && panel->IsMoving(ViewPanel::kLatUp); ++i)
        TickOnce();
    EXPECT_FALSE(panel->IsMoving(ViewPanel::kLatUp));
    EXPECT_EQ(sky->Sent(154).back().direction.lat, 1.5707963267948);
    // Pressing 695 while 691 runs stops 691 and starts 695.
    Command(panel, 691, 0);
    EXPECT_TRUE(panel->IsMoving(ViewPanel::kLonDown));
    Command(panel, 695, 0);
    EXPECT_FALSE(panel->IsMoving(ViewPanel::kLonDown));
    EXPECT_TRUE(panel->IsMoving(ViewPanel::kLonUp));
    // A single step of the same quantity stops it.
    Command(panel, 692, 0);
    EXPECT_FALSE(panel->IsMoving(ViewPanel::kLonUp));
    EXPECT_FALSE(timer.IsRunning());
}

TEST_F(ViewTest, TheDestructorStopsEveryMovement) {
    ViewPanel* panel = MakePanel();
    Report(CmdDisp::CmdViewStepC, StepOf(0.1));
    Report<double>(CmdDisp::CmdViewValueB, 2.0);
    qvwin::PumpMessages();
    Command(panel, 891, 0);
    Command(panel, 595, 0);
    ASSERT_TRUE(timer.IsRunning());
    sky.reset();  // the pad and its panel go with the window
    qvwin::PumpMessages();
    EXPECT_FALSE(timer.IsRunning());
    timer.Tick();  // no tick reaches a deleted panel
}

// ------------------------------------------------------------------ the object menu

TEST_F(ViewTest, ObjectMenuChoices) {
    ViewPanel* panel = MakePanel();
    Command(panel, 552, 1003);  // "Sun"
    ASSERT_EQ(sky->Sent(64).size(), 1u);
    EXPECT_EQ(sky->Sent(64)[0].object.kind, QVGUI::KindCode("plnt"));
    EXPECT_EQ(sky->Sent(64)[0].object.number, 10);
    EXPECT_EQ(Text(panel, 512), "Sun");
    Command(panel, 552, 1003);  // the current centre object again: nothing
    EXPECT_EQ(sky->Sent(64).size(), 1u);
    Command(panel, 552, 1002);
    EXPECT_EQ(sky->Sent(64).back().object.number, 301);
    // The north pole without an object: none is sent, the direction is left to the engine.
    Command(panel, 552, 32911);
    EXPECT_EQ(sky->Sent(64).back().object.number, -1);
    EXPECT_EQ(panel->Values().latitude.working, 1.5707963267948);
    EXPECT_TRUE(sky->Sent(154).empty());
    Command(panel, 552, 33033);
    EXPECT_EQ(finder.finds, std::vector<long>({0}));
    // Items of the menu files carry their objects.
    const std::vector<std::string> planets = ItemsOf(panel->GetObjectMenu(), "Planets");
    ASSERT_FALSE(planets.empty());
    CMenu* sub = QVGUI::NPMenu_b::FindSubMenu(panel->GetObjectMenu(), "Planets", false);
    const UINT mars = sub->GetMenuItemID(3);
    Command(panel, 552, static_cast<LPARAM>(mars));
    EXPECT_EQ(sky->Sent(64).back().object.kind, QVGUI::KindCode("plnt"));
    EXPECT_EQ(sky->Sent(64).back().object.name, planets[3]);
}

// The fixed entries head the object menu in the order of its layout, each with its caption,
// and picking one sends its body as the centre object under that caption.
TEST_F(ViewTest, TheFixedEntriesHeadTheObjectMenuAndSendTheirBodies) {
    ViewPanel* panel = MakePanel();
    CMenu* menu = panel->GetObjectMenu();
    ASSERT_NE(menu, nullptr);
    const struct {
        UINT item;
        const char* caption;
        char kind[5];
        std::int32_t number;
    } kHead[] = {{1003, "Sun", "plnt", 10},       {1001, "Earth", "plnt", 3},   {1002, "The Moon", "moon", 301},
                 {1005, "Phobos", "moon", 401},   {1006, "Deimos", "moon", 402}, {1004, "Charon", "moon", 901},
                 {33033, "Find object...", "", 0}};
    ASSERT_GT(menu->GetMenuItemCount(), std::size(kHead));
    for (UINT k = 0; k < std::size(kHead); ++k) {
        const auto& e = kHead[k];
        SCOPED_TRACE(e.caption);
        EXPECT_EQ(menu->GetMenuItemID(static_cast<int>(k)), e.item);
        char text[64] = {};
        menu->GetMenuString(k, text, sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, e.caption);
        if (e.item == 33033)
            continue;
        Command(panel, 552, static_cast<LPARAM>(e.item));
        ASSERT_FALSE(sky->Sent(64).empty());
        EXPECT_EQ(sky->Sent(64).back().object.kind, QVGUI::KindCode(e.kind));
        EXPECT_EQ(sky->Sent(64).back().object.number, e.number);
        EXPECT_EQ(sky->Sent(64).back().object.name, e.caption);
    }
}

TEST_F(ViewTest, FavouritesAndUserObjectsAreReadEachTimeTheMenuOpens) {
    const std::filesystem::path work = std::filesystem::path(QUORVANE_TEST_BINARY_DIR) / "view-user";
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work / "catalogs" / "UserObjects");
    QuorvanePath::SetWorkDir(work.string().c_str());
    std::ofstream(work / "Favorites.txt") << "gala 31 Andromeda Galaxy\nnebu 42 Orion Nebula\nstar 32349 Sirius\n"
                                             "dsnv 1 Crab remnant\nclst 45 Pleiades\nastr 433 Eros\n";
    std::ofstream(work / "catalogs" / "UserObjects" / "UserObjects.txt") << "uCMT 2 My comet\n";
    Facetra::FavouriteObjectsFile::Done();
    Facetra::UserObjectsFile::Done();
    ViewPanel* panel = MakePanel();
    CMenu* menu = panel->GetObjectMenu();
    panel->PreparePopupMenu(552);
    EXPECT_EQ(ItemsOf(menu, "User favorites:Deep Sky"),
              std::vector<std::string>({"Pleiades", "Orion Nebula", "Andromeda Galaxy", "Crab remnant"}));
    EXPECT_EQ(ItemsOf(menu, "User favorites:Stars"), std::vector<std::string>({"Sirius"}));
    EXPECT_EQ(ItemsOf(menu, "User favorites:Asteroids"), std::vector<std::string>({"Eros"}));
    EXPECT_TRUE(ItemsOf(menu, "User favorites:Comets").empty());
    EXPECT_EQ(ItemsOf(menu, "User objects:Comets"), std::vector<std::string>({"My comet"}));
    // A favourite added meanwhile appears the next time.
    {
        Facetra::FavouriteObjectsFile favourites;
        favourites.AddObject("Halley", static_cast<long>(QVGUI::KindCode("comt")), 1);
    }
    panel->PreparePopupMenu(552);
    EXPECT_EQ(ItemsOf(menu, "User favorites:Comets"), std::vector<std::string>({"Halley"}));
    // Choosing a favourite sends its object.
    CMenu* comets = QVGUI::NPMenu_b::FindSubMenu(menu, "User favorites:Comets", false);
    Command(panel, 552, static_cast<LPARAM>(comets->GetMenuItemID(0)));
    EXPECT_EQ(sky->Sent(64).back().object.kind, QVGUI::KindCode("comt"));
    EXPECT_EQ(sky->Sent(64).back().object.number, 1);
    Facetra::FavouriteObjectsFile::Done();
    Facetra::UserObjectsFile::Done();
}

// ------------------------------------------------------------------ groups, folders, state

TEST_F(ViewTest, GroupStatesHideGroupsWithTheirFolders) {
    ViewPanel* panel = MakePanel();
    auto visible = [&](long id) {
        CWnd* c = panel->FindControl(id);
        return c && (c->GetStyle() & WS_VISIBLE) != 0;
    };
    std::int32_t states[13] = {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1};
    EXPECT_EQ(panel->SetGroupStates(states, 14), 0);
    EXPECT_EQ(panel->SetGroupStates(states, 13), 1);
    EXPECT_FALSE(visible(511));  // "CenterObj" hidden inside the shown direction folder
    EXPECT_TRUE(visible(521));
    EXPECT_FALSE(visible(505));  // "ZoomFldr" hidden with all it holds
    EXPECT_FALSE(visible(541));
    std::int32_t back[13] = {};
    EXPECT_EQ(panel->GetGroupStates(back, 13), 1);
    EXPECT_EQ(std::vector<std::int32_t>(back, back + 13), std::vector<std::int32_t>(states, states + 13));
    EXPECT_EQ(panel->GetGroupStates(back, 14), 0);
    // All shown again: the inner group of the hidden folder comes back whole.
    std::int32_t all[13] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    panel->SetGroupStates(all, 13);
    for (long id : {511L, 505L, 541L, 542L, 587L})
        EXPECT_TRUE(visible(id)) << id;
    // The folders keep their open states through it.
    std::int32_t folders[9] = {1, 1, 0, 1, 1, 0, 1, 0, 1};
    EXPECT_TRUE(panel->ApplyFolderList(folders, 9));
    panel->SetGroupStates(states, 13);
    std::int32_t now[9] = {};
    EXPECT_EQ(panel->GetFolderStates(now, 9), 9);
    EXPECT_EQ(std::vector<std::int32_t>(now, now + 9), std::vector<std::int32_t>(folders, folders + 9));
}

// Fitting the panel to a height closes one folder at a time: those inside sections first,
// the lowest first, then the sections from the bottom up; a folder hidden with its group is
// left alone; opening them all again gives back the full height.
TEST_F(ViewTest, FoldersCloseInsideSectionsFirstAndFromTheBottomUntilThePanelFits) {
    ViewPanel* panel = MakePanel();
    auto height = [&] {
        CRect r;
        panel->GetWindowRect(&r);
        return static_cast<long>(r.Height());
    };
    const long folderIds[9] = {501, 503, 506, 502, 509, 507, 504, 508, 505};  // the states' order
    auto closed = [&] {
        std::int32_t states[9] = {};
        panel->GetFolderStates(states, 9);
        std::set<long> ids;
        for (int i = 0; i < 9; ++i)
            if (states[i] == 0)
                ids.insert(folderIds[i]);
        return ids;
    };
    const long full = height();
    EXPECT_TRUE(panel->CloseFoldersToFit(full));
    EXPECT_TRUE(closed().empty());
    const std::vector<long> order = {508, 507, 506, 503, 505, 504, 509, 502, 501};
    std::set<long> expected;
    for (long id : order) {
        const long before = height();
        EXPECT_TRUE(panel->CloseFoldersToFit(before - 1)) << id;
        expected.insert(id);
        EXPECT_EQ(closed(), expected) << "one pixel less closes " << id;
        EXPECT_LT(height(), before);
    }
    EXPECT_FALSE(panel->CloseFoldersToFit(height() - 1)) << "nothing is left to close";
    std::int32_t open[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    panel->ApplyFolderList(open, 9);
    EXPECT_EQ(height(), full);

    std::int32_t groups[13] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1};  // "ZoomFldr" hidden
    panel->SetGroupStates(groups, 13);
    EXPECT_TRUE(panel->CloseFoldersToFit(height() - 1));
    EXPECT_EQ(closed(), std::set<long>{507});
}

TEST_F(ViewTest, TheFirstPaintAppliesTheViewOnce) {
    MakePanel();
    EXPECT_EQ(sky->Sent(102).size(), 1u);
    qvwin::PumpMessages();
    EXPECT_EQ(sky->Sent(102).size(), 1u);
}

}  // namespace
