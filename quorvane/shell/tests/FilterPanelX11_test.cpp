// The sky filters panel floating beside a sky window on a real X server, driven through
// XTest as a user would (the engine stands in by recording the window's requests): the
// planets category clicked shows its sheet in the widened panel with the caption "Sky
// filters : Planets", Mars picked and "Look at" clicked sends command 4 carrying 64 with
// ('plnt', 4); the sky tab clicked shows its default category, and the constellations show
// their 88 boxes with nothing to look at. The panel is left in the build folder as
// filter_panel_x11.png, filter_panel_stars_x11.png (the stars' sheet with its variable-star
// classes) and filter_panel_sky_x11.png and checked on its pixels: the category
// icons, the chosen category's and planet's bands, the sheets' boxes.
// Without DISPLAY (outside xvfb-run) the test is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "CmdDispatcher.h"
#include "FilterPanel.h"
#include "FilterRadio.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "ShellTest.h"
#include "SkyWindowFixture.h"
#include "TabControl.h"
#include "ViewSettings.h"
#include "WndManager.h"
#include "win/display.h"

#include "X11Fixture.h"
#include "CmdIds.h"

namespace {

using namespace x11_test;

const char* const kScreenshot = QUORVANE_TEST_BINARY_DIR "/filter_panel_x11.png";
const char* const kSkyScreenshot = QUORVANE_TEST_BINARY_DIR "/filter_panel_sky_x11.png";

// Our loop and the server run until done() holds or ten seconds pass.
bool WaitFor(::Display* dpy, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        Settle(dpy, 20);
    }
    return true;
}

// The server's width of the window.
int ServerWidth(::Display* dpy, HWND hwnd) {
    XWindowAttributes a{};
    return XGetWindowAttributes(dpy, qvwin::NativeWindow(hwnd), &a) ? a.width : 0;
}

std::string Text(CWnd* w) {
    char text[128] = {};
    w->GetWindowText(text, sizeof text);
    return text;
}

void ClickAt(::Display* dpy, CWnd* control) {
    const CPoint c = ScreenRect(control).CenterPoint();
    Click(dpy, c.x, c.y);
}

}  // namespace

using FilterPanelOnTheXServer = shell_test::SkyWindowTest<shell_test::FakeEngine, x11_test::OnX11<>>;

TEST_F(FilterPanelOnTheXServer, PlanetsSheetAndLookingAtMars) {
    sky->MoveWindow(10, 80, 560, 440);
    // The engine's view settings, with the schema's defaults.
    auto settings = std::make_unique<QvDoc::ViewSettings>(1, Facetra::SettingsSchema::Load("Filters.data"));
    CmdDisp::TCmdData<Facetra::SettingsData*> give(settings.get());
    sky->Run(CmdDisp::CmdSetViewSettings, 4, &give, 0);

    // The menu's toggle opens the panel; it floats at the window's right.
    sky->CloseFilterPanel(true);
    QVGUI::FilterPanel* panel = sky->GetFilterPanel();
    ASSERT_NE(panel, nullptr);
    panel->SetWindowPos(nullptr, 580, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitFor(dpy, [&] { return ShownOnServer(dpy, panel->GetSafeHwnd()); }));
    XRaiseWindow(dpy, qvwin::NativeWindow(panel->GetSafeHwnd()));
    const int narrow = ServerWidth(dpy, panel->GetSafeHwnd());
    auto* tabs = dynamic_cast<QVGUI::TabControl*>(panel->FindControl(QVGUI::FilterPanel::kTabs));
    ASSERT_NE(tabs, nullptr);
    auto* objects = dynamic_cast<QVGUI::BasePanel*>(tabs->FindPageById(397));
    ASSERT_NE(objects, nullptr);
    ASSERT_TRUE(WaitFor(dpy, [&] { return objects->IsWindowVisible() != FALSE; }));

    // The planets category: its item clicked, the sheet shows in the widened panel.
    CWnd* planets = nullptr;
    for (CWnd* c : objects->GetControls())
        if (dynamic_cast<QVGUI::FilterRadio*>(c) && c->GetDlgCtrlID() == 19)
            planets = c;
    ASSERT_NE(planets, nullptr);
    EXPECT_EQ(Text(planets), "Planets");
    panel->SelectCategory(12);  // another category first, so the click changes the caption
    ASSERT_EQ(Text(panel).substr(Text(panel).rfind(": ") + 2), "Stars");  // the narrow panel's prefix shortened
    ClickAt(dpy, planets);
    ASSERT_TRUE(WaitFor(dpy, [&] { return Text(panel) == "Sky filters : Planets" && panel->Sheet() != nullptr; }))
        << Text(panel);
    ASSERT_TRUE(WaitFor(dpy, [&] { return ServerWidth(dpy, panel->GetSafeHwnd()) > narrow; }));
    auto* sheet = dynamic_cast<QVGUI::BasePanel*>(panel->Sheet());
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(WaitFor(dpy, [&] { return sheet->IsWindowVisible() != FALSE; }));

    // Mars picked, then "Look at".
    CWnd* mars = nullptr;
    for (CWnd* c : sheet->GetControls())
        if (dynamic_cast<QVGUI::FilterRadio*>(c) && Text(c) == "Mars")
            mars = c;
    ASSERT_NE(mars, nullptr);
    ClickAt(dpy, mars);
    ASSERT_TRUE(WaitFor(dpy, [&] { return panel->CurrentObject() == 4; }));
    CWnd* lookAt = panel->FindControl(QVGUI::FilterPanel::kLookAt);
    ASSERT_TRUE(WaitFor(dpy, [&] { return lookAt->IsWindowEnabled() != FALSE; }));
    engine->log.clear();
    ClickAt(dpy, lookAt);
    // The window's own requests (its pointer timer) may come between; the target is one.
    std::vector<shell_test::Received> targets;
    ASSERT_TRUE(WaitFor(dpy, [&] {
        targets.clear();
        for (const shell_test::Received& r : engine->Requests())
            if (r.inner == 64)
                targets.push_back(r);
        return !targets.empty();
    }));
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_EQ(targets[0].id, 4u);
    EXPECT_EQ(targets[0].window, 1u);
    EXPECT_EQ(targets[0].payload, "sso 706c6e74 4");  // 'plnt', Mars
    for (const shell_test::Received& r : engine->Requests())
        EXPECT_NE(r.inner, 82u) << "looked at, not followed";

    // The picture: the panel as the server shows it.
    Settle(dpy, 100);
    const CRect box = ScreenRect(panel);
    Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy, box));
    EXPECT_TRUE(shot.SavePng(kScreenshot));
    // The category icons: dark sky squares down the left of the page.
    const CRect icons(ScreenRect(objects).left, ScreenRect(objects).top, ScreenRect(objects).left + 30,
                      ScreenRect(objects).bottom);
    EXPECT_GT(shot.Count(icons, RGB(16, 24, 64), 8), 12 * 60) << "twelve icons of the objects page";
    // The chosen category and planet lie on the active caption's colour.
    const COLORREF selected = ::GetSysColor(COLOR_ACTIVECAPTION);
    for (CWnd* item : {planets, mars}) {
        const CRect r = ScreenRect(item);
        EXPECT_GT(shot.Count(r, selected, 24), r.Width() * r.Height() / 3) << Text(item);
    }
    // Another planet's band stays light.
    const COLORREF light = ::GetSysColor(COLOR_3DLIGHT);
    for (CWnd* c : sheet->GetControls())
        if (dynamic_cast<QVGUI::FilterRadio*>(c) && Text(c) == "Venus") {
            const CRect r = ScreenRect(c);
            EXPECT_GT(shot.Count(r, light, 8), r.Width() * r.Height() / 3);
        }
    // The sheet's boxes are drawn: white check-box faces beside the planets.
    const CRect boxes = ScreenRect(sheet->FindControl(510));
    EXPECT_GT(shot.Count(CRect(boxes.left, boxes.top, boxes.right, boxes.top + 9 * 26), RGB(255, 255, 255), 0), 9 * 40);


    // The stars' sheet with the six variable-star classes (82-87), each showing how it is
    // marked, and the names' faintest magnitude (513, "NameLimit" 40 is 2.00).
    panel->SelectCategory(12);
    ASSERT_TRUE(WaitFor(dpy, [&] {
        return Text(panel) == "Sky filters : Stars" && panel->Sheet() != nullptr && panel->Sheet()->IsWindowVisible();
    })) << Text(panel);
    auto* stars = dynamic_cast<QVGUI::BasePanel*>(panel->Sheet());
    ASSERT_NE(stars, nullptr);
    for (long id = 82; id <= 87; ++id) {
        CWnd* pop = stars->FindControl(id);
        ASSERT_NE(pop, nullptr) << id;
        EXPECT_TRUE(pop->IsWindowVisible()) << id;
    }
    ASSERT_NE(stars->FindControl(513), nullptr);
    EXPECT_EQ(Text(stars->FindControl(513)), "2.00");
    Settle(dpy, 200);
    Screenshot starShot;
    ASSERT_TRUE(starShot.Take(dpy, ScreenRect(panel)));
    EXPECT_TRUE(starShot.SavePng(QUORVANE_TEST_BINARY_DIR "/filter_panel_stars_x11.png"));
    // The six buttons are drawn: their faces in the button colour.
    const CRect pops(ScreenRect(stars->FindControl(82)).TopLeft(), ScreenRect(stars->FindControl(87)).BottomRight());
    EXPECT_GT(starShot.Count(pops, ::GetSysColor(COLOR_BTNFACE), 8), pops.Width() * pops.Height() / 4);

    // The sky page: its tab clicked shows the page's default category, the equatorial grid;
    // the constellations chosen there show their 88 boxes, and nothing to look at.
    ASSERT_GE(tabs->TabRects().size(), 2u);
    CPoint skyTab = CRect(tabs->TabRects()[1]).CenterPoint();
    tabs->ClientToScreen(&skyTab);
    Click(dpy, skyTab.x, skyTab.y);
    ASSERT_TRUE(WaitFor(dpy, [&] {
        return panel->CurrentTab() == 398 && Text(panel) == "Sky filters : Equatorial grid";
    })) << Text(panel);
    auto* skyPage = dynamic_cast<QVGUI::BasePanel*>(tabs->FindPageById(398));
    ASSERT_NE(skyPage, nullptr);
    ASSERT_TRUE(WaitFor(dpy, [&] { return skyPage->IsWindowVisible() != FALSE; }));
    CWnd* constellations = nullptr;
    for (CWnd* c : skyPage->GetControls())
        if (dynamic_cast<QVGUI::FilterRadio*>(c) && c->GetDlgCtrlID() == 30)
            constellations = c;
    ASSERT_NE(constellations, nullptr);
    ClickAt(dpy, constellations);
    ASSERT_TRUE(WaitFor(dpy, [&] {
        return Text(panel) == "Sky filters : Constellations" && panel->Sheet() != nullptr &&
               panel->Sheet()->IsWindowVisible();
    })) << Text(panel);
    EXPECT_FALSE(lookAt->IsWindowEnabled());
    auto* boxes88 = dynamic_cast<QVGUI::BasePanel*>(panel->Sheet());
    ASSERT_NE(boxes88, nullptr);
    CWnd* first = boxes88->FindControl(200);
    CWnd* last = boxes88->FindControl(287);
    ASSERT_TRUE(first && last);
    EXPECT_EQ(Text(first), "And");
    EXPECT_EQ(Text(last), "Vul");
    Screenshot skyShot;
    ASSERT_TRUE(skyShot.Take(dpy, ScreenRect(panel)));
    EXPECT_TRUE(skyShot.SavePng(kSkyScreenshot));
    const CRect grid(ScreenRect(first).TopLeft(), ScreenRect(last).BottomRight());
    EXPECT_GT(skyShot.Count(grid, RGB(255, 255, 255), 0), 88 * 40) << "the boxes' white faces";
    EXPECT_GT(skyShot.Count(ScreenRect(constellations), selected, 24), ScreenRect(constellations).Width() * 6);

}
