// A sky window of the program as the user meets it, on an X server of the test's own without
// a window manager and under openbox: at 2000-05-15 21:59:59.7 UT the sky's label reads
// "2000-05-15 22:00:00 UT" and the time panel's fields 22:00 (the instant rounded to the
// second on every display), and Boötes, high in the south over Greenwich's latitude, is
// named "BOÖTES" on the screen: the label's topmost ink on the server lies over its third
// letter alone (the capital Ö's dots). The window is kept as shown_times_<wm>.png.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "../../../platform/corvella/engine/tests/Centroid.h"
#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "CameraMath.h"
#include "DocManager.h"
#include "ProgramFixture.h"
#include "QvWindow.h"
#include "RasterPainter.h"
#include "Scene.h"
#include "SkyDocument.h"
#include "SphCoor.h"
#include "TimePanel.h"
#include "TimePanelIds.h"
#include "WndManager.h"
#include "ephemix.h"
#include "win/win32.h"

#include "ProgramOnX11.h"  // Xlib after the test framework

namespace {

constexpr int kWidth = 1280, kHeight = 1024;

class ShownTimesX11 : public ProgramOnX11 {
protected:
    void SetUp() override {
        StartProgramOn(kWidth, kHeight, "qvtimes");
        if (IsSkipped() || HasFatalFailure())
            return;
        sky_ = NewSkyWindow();
        ASSERT_NE(sky_, nullptr);
    }
    std::string Manager() const { return manager_ ? "openbox" : "no_wm"; }

    QVGUI::QvWindow* sky_ = nullptr;
};

TEST_P(ShownTimesX11, TheLabelRoundsTheInstantAndBootesIsInCapitals) {
    QvDoc::SkyDocument* doc = frame_->GetDocManager()->Document(static_cast<long>(sky_->GetWindowId()));
    ASSERT_NE(doc, nullptr);
    doc->Settings().SetSectionStatus(Facetra::FourCC("stif"), true);
    Facetra::TimeZone zone;
    zone.localTimeAvailable = 1;  // Greenwich, no summer time
    ToEngine(sky_, CmdDisp::CmdSetTimeZone, new CmdDisp::TCmdData<Facetra::TimeZone>(zone));
    SphCoor place;
    place.lat = 52 * M_PI / 180;
    place.frame = 2;
    ToEngine(sky_, CmdDisp::CmdSetPosition, new CmdDisp::TCmdData<SphCoor>(place));
    long day;
    double fraction;
    DJ(&day, &fraction, 2000, 5, 15, 21, 59, 59.7);
    ToEngine(sky_, CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, 1, 0}));
    SphViewCoor towards;  // Boötes: 14h 42m, +30°
    towards.lon = 14.7 * 15 * M_PI / 180;
    towards.lat = 30 * M_PI / 180;
    towards.frame = QvDoc::kFrameCelestial;
    ToEngine(sky_, CmdDisp::CmdSetViewDirection, new CmdDisp::TCmdData<SphViewCoor>(towards));
    ToEngine(sky_, CmdDisp::CmdViewValueA, new CmdDisp::TCmdData<double>(1.0));
    sky_->Invalidate(TRUE);
    Settle(1500);

    // The time panel's fields and the sky's label.
    QVGUI::TimePanel* panel = sky_->GetTimePanel();
    ASSERT_NE(panel, nullptr);
    char hour[8] = {}, minute[8] = {};
    ASSERT_NE(panel->GetDlgItem(506), nullptr);
    panel->GetDlgItem(506)->GetWindowText(hour, sizeof hour);
    panel->GetDlgItem(507)->GetWindowText(minute, sizeof minute);
    EXPECT_EQ(std::string(hour) + ":" + minute, "22:00");
    QvDoc::SkyResources resources;
    ASSERT_TRUE(resources.Load(QUORVANE_TREE_DIR)) << resources.error;
    QvDoc::Scene scene;
    QvDoc::SceneEphemeris eph;
    const QvDoc::SceneInput in = doc->MakeSceneInput();
    scene.Build(in, resources, eph);
    ASSERT_FALSE(scene.StatusLines().empty());
    EXPECT_EQ(scene.StatusLines()[0], "2000-05-15 22:00:00 UT");
    // The window's painter places the labels: where it puts Boötes's.
    std::vector<std::uint32_t> bits(static_cast<std::size_t>(in.width) * in.height);
    QvDoc::RasterPainter().Paint(scene, bits.data(), in.width, in.height, in.width * 4);
    const QvDoc::SceneLabel* bootes = nullptr;
    for (const auto& l : scene.Labels())
        if (l.kind == QvDoc::LabelKind::Constellation && l.text == "BO\xC3\x96TES" && l.placed)
            bootes = &l;
    ASSERT_NE(bootes, nullptr) << "BOÖTES is not among the placed labels";

    // The window on the server.
    RECT client{};
    ::GetClientRect(sky_->GetSafeHwnd(), &client);
    ::MapWindowPoints(sky_->GetSafeHwnd(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    ASSERT_EQ(client.right - client.left, in.width);
    XSync(dpy_, 0);
    x11_test::Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy_, CRect(client)));
    ASSERT_TRUE(shot.SavePng((std::string(QUORVANE_TEST_BINARY_DIR) + "/shown_times_" + Manager() + ".png").c_str()));
    auto isInk = [&](int x, int y) {
        const COLORREF c = shot.At(client.left + x, client.top + y);
        return GetBValue(c) > 60 && GetBValue(c) > GetRValue(c) + 30;
    };
    const int left = static_cast<int>(bootes->bx), right = static_cast<int>(bootes->bx + bootes->bw);
    const int top = static_cast<int>(bootes->by) - 3, bottom = static_cast<int>(bootes->by + bootes->bh) + 1;
    const InkExtent ink = LabelInk(isInk, left, top, right, bottom, in.width, in.height);
    ASSERT_TRUE(ink.found) << "the label is on the screen";
    const double width = ink.right - ink.left + 1;
    EXPECT_GT((ink.topLeft - ink.left) / width, 0.25) << "topmost ink from x " << ink.topLeft;
    EXPECT_LT((ink.topRight - ink.left) / width, 0.6) << "topmost ink to x " << ink.topRight;
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, ShownTimesX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "openbox" : "no_wm"; });

}  // namespace
