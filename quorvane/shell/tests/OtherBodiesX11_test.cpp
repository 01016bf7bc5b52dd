// Going to Jupiter as a user does, in the program started on an X server of the test's own,
// without a window manager and under openbox, through XTest: in a new workspace's sky window
// the sky filters' Planets, Jupiter and "Go there" put the observer in Jupiter's orbit at four
// equatorial radii (the location panel shows 285968.000 km). The window's state changes and it
// builds its filter panel again; the new panel still has Jupiter picked and selected in its
// list, so "Look at", clicked without picking again, turns the view to Jupiter, drawn as a
// round disc about 29° across in the middle of the sky. The screen is left in the build
// folder as other_bodies_x11_openbox.png and other_bodies_x11_no_wm.png, the rebuilt panel as
// other_bodies_panel_x11_openbox.png and other_bodies_panel_x11_no_wm.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CmdIds.h"
#include "FilterPanel.h"
#include "FilterRadio.h"
#include "LocationPanel.h"
#include "ProgramFixture.h"
#include "QvWindow.h"
#include "TabControl.h"
#include "WndManager.h"
#include "ephemix.h"
#include "win/win32.h"

#include "ProgramOnX11.h"  // Xlib after the test framework

namespace {

class OtherBodiesX11 : public ProgramOnX11 {
protected:
    void SetUp() override {
        StartProgramOn(1280, 1024, "qvotherbodies");
        if (IsSkipped() || HasFatalFailure())
            return;
        sky_ = NewSkyWindow();
        ASSERT_NE(sky_, nullptr);
    }
    // Our loop and the server run until done() holds or ten seconds pass.
    bool WaitFor(const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (Clock::now() > end)
                return false;
            Settle(20);
        }
        return true;
    }
    void ClickOn(CWnd* control) {
        const CPoint c = x11_test::ScreenRect(control).CenterPoint();
        x11_test::Click(dpy_, c.x, c.y);
    }
    // The window's filter panel as it is now, once shown on the server (the panel is built
    // again for the window's state when the location mode changes it); null when it did not
    // come.
    QVGUI::FilterPanel* ShownPanel() {
        QVGUI::FilterPanel* panel = nullptr;
        return WaitFor([&] {
            panel = sky_->GetFilterPanel();
            return panel != nullptr && x11_test::ShownOnServer(dpy_, panel->GetSafeHwnd());
        })
                   ? panel
                   : nullptr;
    }
    // The planets' category and Jupiter on its sheet clicked in the window's filter panel; the
    // panel, or null when a step did not come.
    QVGUI::FilterPanel* PickJupiter() {
        QVGUI::FilterPanel* panel = ShownPanel();
        if (panel == nullptr)
            return nullptr;
        XRaiseWindow(dpy_, qvwin::NativeWindow(panel->GetSafeHwnd()));
        Settle(200);
        auto* tabs = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(QVGUI::FilterPanel::kTabs));
        auto* objects = tabs ? dynamic_cast<QVGUI::BasePanel*>(tabs->FindPageById(QVGUI::FilterPanel::kFirstTab)) : nullptr;
        CWnd* planets = objects ? objects->FindControl(QVGUI::FilterPanel::kPlanetsCategory) : nullptr;
        if (planets == nullptr || !WaitFor([&] { return planets->IsWindowVisible() != FALSE; }))
            return nullptr;
        ClickOn(planets);
        QVGUI::FilterRadio* jupiter = nullptr;
        if (!WaitFor([&] {
                jupiter = panel->Sheet() ? FilterRadioTitled(panel->Sheet(), "Jupiter") : nullptr;
                return jupiter != nullptr && jupiter->IsWindowVisible();
            }))
            return nullptr;
        Settle(200);
        ClickOn(jupiter);
        return WaitFor([&] { return panel->CurrentObject() == 5; }) ? panel : nullptr;
    }

    QVGUI::QvWindow* sky_ = nullptr;
};

TEST_P(OtherBodiesX11, GoThereAndLookAtJupiterShowItsDiscFromItsOrbit) {
    SCOPED_TRACE(manager_ ? "under openbox" : "without a window manager");
    // 2026-12-13 03:00 UT, whatever the hour the test runs at.
    long day;
    double fraction;
    DJ(&day, &fraction, 2026, 12, 13, 3, 0, 0.0);
    CmdDisp::Command date(CmdDisp::CmdSetDate, 4, 0, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    sky_->Run(CmdDisp::CmdEngineRequest, 4, &date, 0);
    sky_->CloseFilterPanel(true);  // the menu's "Sky filters" opens the panel
    Activate(sky_->GetSafeHwnd());

    QVGUI::FilterPanel* panel = PickJupiter();
    ASSERT_NE(panel, nullptr);
    // The panel's window, to tell the rebuilt panel by (its object may take the old one's
    // place in memory).
    const HWND before = panel->GetSafeHwnd();
    CWnd* goThere = panel->FindControl(QVGUI::FilterPanel::kGoThere);
    ASSERT_NE(goThere, nullptr);
    ASSERT_TRUE(WaitFor([&] { return goThere->IsWindowEnabled() != FALSE; }));
    ClickOn(goThere);
    QVGUI::LocationPanel* location = sky_->GetLocationPanel();
    ASSERT_NE(location, nullptr);
    EXPECT_TRUE(WaitFor([&] {
        const QVGUI::LocationData& loc = location->Loc();
        return loc.m_Mode == 3 && loc.m_CentreNumber == 5 && std::fabs(loc.m_Pos.r - 4 * 71492.0) < 1e-3;
    })) << "mode " << location->Loc().m_Mode << ", centre " << location->Loc().m_CentreNumber << ", "
        << location->Loc().m_Pos.r << " km";
    char distance[32] = {};
    location->FindControl(460)->GetWindowText(distance, sizeof distance);
    EXPECT_STREQ(distance, "285968.000");

    // The rebuilt panel: Jupiter still picked and selected in its list, Look at enabled; no
    // new pick.
    EXPECT_TRUE(WaitFor([&] {
        return sky_->GetFilterPanel() != nullptr && sky_->GetFilterPanel()->GetSafeHwnd() != before;
    })) << "the panel is built again";
    panel = ShownPanel();
    ASSERT_NE(panel, nullptr);
    CWnd* lookAt = panel->FindControl(QVGUI::FilterPanel::kLookAt);
    ASSERT_NE(lookAt, nullptr);
    ASSERT_TRUE(WaitFor([&] { return panel->Sheet() != nullptr && lookAt->IsWindowEnabled() != FALSE; }))
        << "Look at greyed on the rebuilt panel";
    EXPECT_EQ(panel->CurrentObject(), 5);
    QVGUI::FilterRadio* jupiter = FilterRadioTitled(panel->Sheet(), "Jupiter");
    ASSERT_NE(jupiter, nullptr);
    EXPECT_EQ(jupiter->m_state, 1) << "Jupiter selected in the list";
    XRaiseWindow(dpy_, qvwin::NativeWindow(panel->GetSafeHwnd()));
    Settle(300);
    {
        x11_test::Screenshot list;
        ASSERT_TRUE(list.Take(dpy_, x11_test::ScreenRect(panel->Sheet())));
        EXPECT_TRUE(list.SavePng((std::string(QUORVANE_TEST_BINARY_DIR) + "/other_bodies_panel_x11_" +
                                  (manager_ ? "openbox" : "no_wm") + ".png").c_str()));
        // Jupiter's band mostly in the selected colour, Saturn's below it in the unselected one
        // (the names' letters take the rest).
        QVGUI::FilterRadio* saturn = FilterRadioTitled(panel->Sheet(), "Saturn");
        ASSERT_NE(saturn, nullptr);
        const CRect band = x11_test::ScreenRect(jupiter), other = x11_test::ScreenRect(saturn);
        EXPECT_GT(list.Count(band, ::GetSysColor(COLOR_ACTIVECAPTION), 8), band.Width() * band.Height() * 3 / 4);
        EXPECT_GT(list.Count(other, ::GetSysColor(COLOR_3DLIGHT), 8), other.Width() * other.Height() * 3 / 4);
    }
    ClickOn(lookAt);
    Settle(1500);

    // The sky window's picture: the disc is the run of non-black pixels through the middle of
    // the sky (the status bar below it aside), as wide as it is high, centred there.
    RECT client{};
    ::GetClientRect(sky_->GetSafeHwnd(), &client);
    ::MapWindowPoints(sky_->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    x11_test::Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy_, CRect(client)));
    EXPECT_TRUE(shot.SavePng((std::string(QUORVANE_TEST_BINARY_DIR) + "/other_bodies_x11_" +
                              (manager_ ? "openbox" : "no_wm") + ".png").c_str()));
    const int cx = (client.left + client.right) / 2, cy = client.top + (client.bottom - client.top - 24) / 2;
    auto dark = [&](int x, int y) {
        const COLORREF c = shot.At(x, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c) < 24;
    };
    ASSERT_FALSE(dark(cx, cy)) << "the middle of the sky is black, not Jupiter";
    auto edge = [&](int dx, int dy) {
        int x = cx, y = cy;
        while (x > client.left && x < client.right - 1 && y > client.top && y < client.bottom - 1 &&
               !(dark(x, y) && dark(x + dx, y + dy)))
            x += dx, y += dy;
        return CPoint(x, y);
    };
    const CPoint left = edge(-1, 0), right = edge(1, 0), top = edge(0, -1), bottom = edge(0, 1);
    const double width = right.x - left.x, height = bottom.y - top.y;
    EXPECT_NEAR(width, height, 4.0) << "round";
    EXPECT_NEAR((left.x + right.x) / 2.0, cx, 3.0) << "centred";
    EXPECT_GT(width, 150) << "a wide disc, not a dot";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, OtherBodiesX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

}  // namespace
