// The location panel on a navigation pad of a stand-in sky window, on a real X server and
// driven through XTest: typed longitude with the west letter committed with Enter, the mode
// "above the surface" chosen in its menu on the screen, "Find location..." opening the
// place finder as a window of its own where "paris" and Enter give the catalogue's Paris;
// then the home panel as a modal window whose latitude is typed and taken with OK.
//
// The screenshots are left in the build folder as x11_location_panel.png,
// x11_find_location.png and x11_home_panel.png. Without DISPLAY (outside xvfb-run) the
// tests are skipped.
#include <gtest/gtest.h>

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

#include "CFindLocation.h"
#include "CLList.h"
#include "ClassCreatorTable.h"
#include "Features.h"
#include "HomeLocation.h"
#include "HomePanel.h"
#include "LocationSky.h"
#include "PanelStrings.h"
#include "QuorvanePath.h"
#include "mfc/CWinApp.h"
#include "win/display.h"

#include "X11Test.h"  // Xlib after the test framework
#include "CmdIds.h"

using namespace location_test;
using namespace x11_test;
namespace fs = std::filesystem;

namespace {

const char* const kPanelShot = QUORVANE_TEST_BINARY_DIR "/x11_location_panel.png";
const char* const kFindShot = QUORVANE_TEST_BINARY_DIR "/x11_find_location.png";
const char* const kHomeShot = QUORVANE_TEST_BINARY_DIR "/x11_home_panel.png";
constexpr double kDeg = 0.01745329251994278;
constexpr double kArcSecond = kDeg / 3600;

// Polls instead of sleeping a fixed time, since the server answers when it likes. The default 5000
// ms gives 100 checks 50 ms apart, and a last check follows the final wait. Time spent inside
// done() is not counted.
bool WaitFor(::Display* dpy, const std::function<bool()>& done, int ms = 5000) {
    for (int waited = 0; waited < ms; waited += 50) {
        if (done())
            return true;
        Settle(dpy, 50);
    }
    return done();
}

// Dark pixels (text) inside a control.
int Ink(const Screenshot& shot, CWnd* control) {
    CRect r = ScreenRect(control);
    // Takes one pixel off each side so that a dark border is not counted as text.
    r.DeflateRect(1, 1);
    return shot.Count(r, RGB(0, 0, 0), 90);
}

class LocationX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping leaves SetUp here, yet TearDown still runs; that is why the display and frame
        // pointers start out null.
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
        // The process id in the folder name keeps test runs going on at the same time apart.
        dir = fs::temp_directory_path() / ("qvlocx11-" + std::to_string(getpid()));
        fs::create_directories(dir);
        // Points the configuration folder at the temporary one, replacing any value already set,
        // so that a home location saved by a test stays out of the user's own settings.
        setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        QVGUI::HomePanel::Register();
        dpy = XOpenDisplay(nullptr);
        ASSERT_NE(dpy, nullptr);
        int eventBase = 0, errorBase = 0, major = 0, minor = 0;
        ASSERT_TRUE(XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor));
        app = std::make_unique<CmdDisp::CmdDispatcher>();
        frame = new CWnd;
        frame->CreateEx(0, nullptr, "Quorvane 4", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr);
        timer.Init(frame, app.get());
    }
    void TearDown() override {
        // Comes first because the hooks capture local variables of the test body by reference.
        // After a failed ASSERT the body has returned early and the hook would otherwise still be
        // installed.
        qvwin::SetIdleHook(nullptr);
        // The panel's window goes while the display connection is open and the dispatcher it was
        // given still exists.
        window.reset();
        if (dpy) {
            Settle(dpy, 50);
            XCloseDisplay(dpy);
        }
        delete frame;
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        fs::remove_all(dir);
    }
    ::Display* dpy = nullptr;
    fs::path dir;
    std::unique_ptr<CmdDisp::CmdDispatcher> app;
    CWnd* frame = nullptr;
    MainTimer timer;
    std::unique_ptr<PanelOnPad> window;
};

TEST_F(LocationX11Test, PanelTypedModeChosenAndPlaceFound) {
    window = std::make_unique<PanelOnPad>(app.get(), 700, 30);
    QVGUI::LocationPanel* panel = window->panel;
    ASSERT_TRUE(::IsWindow(panel->GetSafeHwnd()));
    Settle(dpy, 300);
    // The engine's report: on the Earth's surface at 20° E, 45° N.
    window->Report(CmdDisp::CmdSetLocationMode, tPoint<long>{0, 2});
    window->Report(CmdDisp::CmdSetLocationByte, char(2));
    window->Report(CmdDisp::CmdSetCentreObject, SSO_ID(kPlanet, 3, "Earth", 1));
    window->Report(CmdDisp::CmdSetPosition, Position(0.0, 20 * kDeg, 45 * kDeg, 0, 2));
    window->Report(CmdDisp::CmdSetDistance, 0.0);
    Facetra::Step angle{}, distance{};
    angle.value = kDeg;
    distance.unit = 1;
    distance.value = 1.0;
    window->Report(CmdDisp::CmdLocStepA, angle);
    window->Report(CmdDisp::CmdLocStepB, angle);
    window->Report(CmdDisp::CmdLocStepC, distance);
    // The degrees text "020" shows that the reported position has reached the control; clicks and
    // screenshots before that would meet an unfilled panel.
    ASSERT_TRUE(WaitFor(dpy, [&] { return window->Text(430) == "020"; }));
    // Raised so that no other window covers the panel in the screenshot or takes its clicks.
    if (const Window x = qvwin::NativeWindow(QVGUI::NavigPadWnd::PadOf(panel)->GetSafeHwnd()))
        XRaiseWindow(dpy, x);
    Settle(dpy, 300);

    Screenshot shot;
    const CRect area = ScreenRect(QVGUI::NavigPadWnd::PadOf(panel));
    ASSERT_TRUE(shot.Take(dpy, area));
    ASSERT_TRUE(shot.SavePng(kPanelShot));
    for (long id : {400L, 401L, 430L, 431L, 432L, 433L, 437L, 445L, 448L, 452L, 460L, 461L, 462L, 464L})
        EXPECT_GT(Ink(shot, panel->FindControl(id)), 5) << "text of control " << id;

    // 10 typed into the degrees, W into the side letter, Enter.
    window->sky->requests.clear();
    const CRect degrees = ScreenRect(panel->FindControl(430));
    // A click near the right edge puts the caret behind the last digit. Four backspaces are then
    // enough to clear the three digits.
    Click(dpy, degrees.right - 3, degrees.CenterPoint().y);
    for (int i = 0; i < 4; ++i)
        Key(dpy, XK_BackSpace);
    Key(dpy, XK_1);
    Key(dpy, XK_0);
    const CRect side = ScreenRect(panel->FindControl(433));
    Click(dpy, side.CenterPoint().x, side.CenterPoint().y);
    Key(dpy, XK_w);
    // The lower-case w typed must appear as the panel's own west letter.
    EXPECT_EQ(window->Text(433), QVGUI::SharedText(965));
    Key(dpy, XK_Return);
    ASSERT_TRUE(WaitFor(dpy, [&] { return !window->sky->Sent(91).empty(); }));
    // 10° W is sent as an eastward angle, 360 - 10 = 350°, written here as a full circle less 10°.
    EXPECT_NEAR(window->sky->Sent(91)[0].position.lon, 6.2831853071795 - 10 * kDeg, 1e-9);
    EXPECT_FALSE(window->sky->Sent(186).empty()) << "the caption goes with the position";

    // "Above the surface" chosen in the mode menu on the screen: its third row.
    window->sky->requests.clear();
    // Installed before the click so that it is in place when the menu opens. Rows count from 0, so
    // 2 is the third.
    qvwin::SetIdleHook(MenuClicker::Row(dpy, 2, 6));
    const CRect modeButton = ScreenRect(panel->FindControl(530));
    Click(dpy, modeButton.CenterPoint().x, modeButton.CenterPoint().y);
    // Waits for request 102 because it closes the sequence; once it is there, the order checked
    // below is complete. 89 with the new mode has to open it, and 91 and 64 must be among the
    // requests.
    ASSERT_TRUE(WaitFor(dpy, [&] { return !window->sky->Sent(102).empty(); }));
    const std::vector<unsigned long> order = window->sky->Inner();
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), 89u);
    EXPECT_EQ(window->sky->Sent(89)[0].mode.x, 1);
    EXPECT_EQ(window->sky->Sent(89)[0].mode.y, 2);
    EXPECT_EQ(order.back(), 102u);
    EXPECT_FALSE(window->sky->Sent(91).empty());
    EXPECT_FALSE(window->sky->Sent(64).empty());

    // Back on the surface (as the engine would report), then "Find location...".
    window->Report(CmdDisp::CmdSetLocationMode, tPoint<long>{0, 2});
    Settle(dpy, 200);
    window->sky->requests.clear();
    bool found = false;
    Screenshot findShot;
    CRect listRect, editRect;
    std::chrono::steady_clock::time_point typedAt;
    // Menu 152: eight rows of text and two separators (8 pixels each); its second row.
    const MenuClicker findRow(dpy, [](const CRect& r) {
        // Takes off 6 pixels of border and the two separators, then divides by the eight rows. A
        // menu 182 pixels high gives (182 - 6 - 16) / 8 = 20 per row, and the click lands 3 + 20 +
        // 10 = 33 pixels down, in the middle of the second row.
        const int row = (r.Height() - 6 - 2 * 8) / 8;
        return CPoint(r.left + 30, r.top + 3 + row + row / 2);
    });
    qvwin::SetIdleHook([&] {
        if (findRow())
            return true;
        const HWND dialog = ::FindWindow(nullptr, "Find location");
        // A window can exist before the server shows it, and keys sent that early would go
        // elsewhere, so the hook waits until it is really on the screen.
        if (dialog == nullptr || !::IsWindowVisible(dialog) || !ShownOnServer(dpy, dialog))
            return false;
        CWnd* finder = CWnd::FromHandle(dialog);
        CWnd* listWnd = finder->GetDlgItem(CFindLocation::kListId);
        // The search text typed into the field (clicked first: keys go to the window under
        // the pointer), again when the keys came before the dialog took them.
        CWnd* edit = finder->GetDlgItem(1001);
        char text[64] = {};
        finder->GetDlgItemText(1001, text, sizeof text);
        const auto now = std::chrono::steady_clock::now();
        // Types on first sight of the dialog, and again only if the field still lacks "paris"
        // after two seconds. The pause gives the earlier keys time to arrive before they are
        // wiped.
        if (!found || (std::string(text) != "paris" && now - typedAt > std::chrono::seconds(2))) {
            if (!found)
                XRaiseWindow(dpy, qvwin::NativeWindow(dialog));
            found = true;
            typedAt = now;
            CRect e;
            edit->GetWindowRect(&e);
            RawClick(dpy, e.right - 4, e.CenterPoint().y);
            // End followed by more backspaces than the text needs empties the field, so a repeated
            // attempt does not append to a partial one.
            RawKeys(dpy, {XK_End});
            for (int i = 0; i < 64; ++i)
                RawKeys(dpy, {XK_BackSpace});
            RawKeys(dpy, {XK_p, XK_a, XK_r, XK_i, XK_s});
            return true;
        }
        if (std::string(text) != "paris" || listWnd == nullptr)
            return false;
        // A taken screenshot also marks the end: Enter has been sent by then and must not be sent
        // twice.
        if (findShot.width != 0)
            return false;
        XSync(dpy, 0);
        // Leaves the list time to follow the search text and repaint before the picture is taken.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        qvwin::PumpMessages();
        XSync(dpy, 0);
        CRect r;
        ::GetWindowRect(dialog, &r);
        // The rectangles and the picture are taken before Enter, because choosing the place closes
        // the dialog.
        listWnd->GetWindowRect(&listRect);
        finder->GetDlgItem(1001)->GetWindowRect(&editRect);
        findShot.Take(dpy, r);
        RawKeys(dpy, {XK_Return});
        return true;
    });
    const CRect posButton = ScreenRect(panel->FindControl(532));
    Click(dpy, posButton.CenterPoint().x, posButton.CenterPoint().y);
    ASSERT_TRUE(WaitFor(dpy, [&] { return !window->sky->Sent(91).empty(); }, 15000));
    qvwin::SetIdleHook(nullptr);
    EXPECT_TRUE(found) << "the place finder was a window of its own";
    ASSERT_NE(findShot.width, 0);
    ASSERT_TRUE(findShot.SavePng(kFindShot));
    EXPECT_GT(findShot.Count(listRect, ::GetSysColor(COLOR_HIGHLIGHT), 20), 100) << "the selected row is highlighted";
    EXPECT_GT(findShot.Count(editRect, RGB(0, 0, 0), 90), 5) << "the search text";

    // The catalogue's Paris, read here from the place files.
    IndexNames names(FeatureFilePath(2, "nms"));
    Features records(FeatureFilePath(2, "top"));
    const int index = names.Find("Paris");
    // Makes sure that the index belongs to the exact name before its record serves as the expected
    // value.
    ASSERT_STREQ(names.GetName(index), "Paris");
    ASSERT_NE(records.ReadRecord(index), nullptr);
    const double lat = records.GetValue(0) * kDeg, lon = records.GetValue(1) * kDeg;
    const SphCoor sent = window->sky->Sent(91)[0].position;
    EXPECT_NEAR(sent.lat, lat, kArcSecond);
    // The place file has signed longitudes in degrees, while the panel sends 0 to 360, so a
    // western place gets a full circle added: -10° would be expected as 350°.
    EXPECT_NEAR(sent.lon, lon < 0 ? lon + 6.2831853071795 : lon, kArcSecond);
    ASSERT_FALSE(window->sky->Sent(186).empty());
    EXPECT_EQ(window->sky->Sent(186).back().caption, "Paris");
}

TEST_F(LocationX11Test, HomePanelTakesTheTypedLatitude) {
    g_HomeLoc.m_UseSystemZone = 0;
    g_HomeLoc.m_DaylightSaving = 0;
    g_HomeLoc.m_Longitude = 2.35 * kDeg;
    // 48.5° is 48° 30'. The test replaces only the degrees with 12, so the untouched 30 minutes
    // make the expected result 12.5°.
    g_HomeLoc.m_Latitude = 48.5 * kDeg;
    CWnd host;
    host.CreateEx(0, nullptr, "home host", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr, nullptr);
    CWinApp theApp{"location test"};
    theApp.m_pMainWnd = &host;
    Screenshot shot;
    int phase = 0;
    CRect latRect, okRect;
    // RunModal returns only when the dialog closes, so the typing and the OK click have to happen
    // in this hook, in phases: 0 photographs and types, 1 waits for the text and clicks, 2 has
    // nothing left to do.
    qvwin::SetIdleHook([&] {
        const HWND dialog = ::FindWindow(nullptr, "Home location");
        if (dialog == nullptr || !::IsWindowVisible(dialog) || !ShownOnServer(dpy, dialog))
            return false;
        QVGUI::HomePanel* home = nullptr;
        // The panel is a child of the titled dialog window, so it is found by trying the type of
        // each child.
        for (HWND c = ::GetWindow(dialog, GW_CHILD); c != nullptr && !home; c = ::GetWindow(c, GW_HWNDNEXT))
            home = dynamic_cast<QVGUI::HomePanel*>(CWnd::FromHandle(c));
        if (!home)
            return false;
        if (phase == 0) {
            XRaiseWindow(dpy, qvwin::NativeWindow(dialog));
            XSync(dpy, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            CRect r;
            ::GetWindowRect(dialog, &r);
            shot.Take(dpy, r);
            home->FindControl(445)->GetWindowRect(&latRect);
            home->FindControl(2001)->GetWindowRect(&okRect);
            RawClick(dpy, latRect.right - 3, latRect.CenterPoint().y);
            RawKeys(dpy, {XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_1, XK_2});
            phase = 1;
            return true;
        }
        if (phase == 1) {
            char text[16] = {};
            home->FindControl(445)->GetWindowText(text, sizeof text);
            // OK is clicked only once the field shows the typed digits; an earlier click could
            // take the old latitude.
            if (std::string(text) != "12")
                return false;
            RawClick(dpy, okRect.CenterPoint().x, okRect.CenterPoint().y);
            phase = 2;
            return true;
        }
        return false;
    });
    const int result = QVGUI::HomePanel::RunModal(&host);
    qvwin::SetIdleHook(nullptr);
    theApp.m_pMainWnd = nullptr;
    // The result is the id of the OK button, the control clicked in phase 1.
    EXPECT_EQ(result, 2001);
    ASSERT_NE(shot.width, 0);
    ASSERT_TRUE(shot.SavePng(kHomeShot));
    EXPECT_GT(shot.Count(latRect, RGB(0, 0, 0), 90), 5) << "the latitude's text";
    EXPECT_NEAR(g_HomeLoc.m_Latitude, 12.5 * kDeg, 1e-12);
    EXPECT_EQ(g_HomeLoc.m_Marker, 55536);
    // Reads the home back into a fresh object, which shows that OK stored it and did not just
    // change the global in memory.
    Facetra::HomeLocation stored;
    ASSERT_TRUE(stored.GetRegData());
    EXPECT_NEAR(stored.m_Latitude, 12.5 * kDeg, 1e-12);
}

}  // namespace
