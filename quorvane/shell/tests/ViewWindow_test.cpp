// The view panel in the sky window: built from a workspace's "ViewPos", "ViewFold" and
// "ViewState" (on the time panel's pad at the same place, else on a pad of its own, shown
// or hidden), written back by the window's save, and asked about the view mode by the
// window's direction tool.
#include <filesystem>

#include "LocationPanel.h"
#include "NavigPadWnd.h"
#include "QvWindow.h"
#include "SettingsData.h"
#include "TimePanel.h"
#include "ShellTest.h"
#include "ViewPanel.h"
#include "win/placement.h"
#include "CmdIds.h"

namespace {

using shell_test::ShellTest;
constexpr std::uint32_t kWindow = Facetra::FourCC("WNDS");
constexpr std::uint32_t kSection = Facetra::FourCC("wrks");

class ViewWindowTest : public ShellTest {
protected:
    std::vector<std::int32_t> Field(const std::string& path, const char* key, std::size_t count) {
        Facetra::SettingsData window(1, kWindow, "Filters.data");
        window.Read(path.c_str());
        window.SetCurSection(kSection);
        std::vector<std::int32_t> value(count);
        EXPECT_TRUE(window.GetField(key, value.data())) << key;
        return value;
    }
};

// A new window on the 1024 x 768 screen: every group shown, the sections open and the lower
// folders inside them closed, so that the pad with the view page fits the work area.
TEST_F(ViewWindowTest, ANewWindowPutsThePanelOnTheTimePanelsPadWithEverythingShown) {
    auto* window = new QVGUI::QvWindow(3, app, frame, nullptr, 1);
    qvwin::PumpMessages();
    QVGUI::ViewPanel* panel = window->GetViewPanel();
    ASSERT_NE(panel, nullptr);
    QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(panel);
    EXPECT_EQ(pad, QVGUI::NavigPadWnd::PadOf(window->GetTimePanel()));
    std::int32_t states[13] = {}, folders[9] = {};
    panel->GetGroupStates(states, 13);
    panel->GetFolderStates(folders, 9);
    EXPECT_EQ(std::vector<std::int32_t>(states, states + 13), std::vector<std::int32_t>(13, 1));
    // 501, 503, 506, 502, 509, 507, 504, 508, 505: the sections (501, 502, 509, 504, 505)
    // and the coordinates (503) open; the step folders closed from the bottom up as far as
    // needed, at least the roll and zoom steps (507, 508).
    for (int section : {0, 1, 3, 4, 6, 8})
        EXPECT_EQ(folders[section], 1) << section;
    for (int inner : {5, 7})
        EXPECT_EQ(folders[inner], 0) << inner;
    ASSERT_TRUE(pad->Select(pad->FindTab(panel)));
    pad->ShowCurrentPage();
    qvwin::PumpMessages();
    const RECT work = qvwin::WorkArea();
    CRect r;
    pad->GetWindowRect(&r);
    EXPECT_GE(r.top, work.top);
    EXPECT_LE(r.bottom, work.bottom) << "the pad " << r.top << "-" << r.bottom << " fits the work area";
    EXPECT_EQ(window->ViewPanelCheck(), 2);
    // The menu's toggle hides and shows the page.
    window->ToggleViewPanel();
    EXPECT_EQ(window->ViewPanelCheck(), 1);
    window->ToggleViewPanel();
    EXPECT_EQ(window->ViewPanelCheck(), 2);
    // The direction tool asks the panel about the view mode, and lets it go through it.
    EXPECT_FALSE(window->IsViewModeOn());
    CmdDisp::TCmdData<char> held(1);
    window->Run(CmdDisp::CmdSetViewMode, 4, &held, 0);
    EXPECT_TRUE(window->IsViewModeOn());
    engine->log.clear();
    window->SetViewModeOff();
    EXPECT_FALSE(window->IsViewModeOn());
    const std::vector<shell_test::Received> sent = engine->Requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].inner, 82u);
    delete window;
}

TEST_F(ViewWindowTest, TheWorkspacePlacesThePanelAndTheSaveWritesItBack) {
    const std::string path = TempPath("view-panel.ws");
    WriteOneWindow(path, {{"WndRect", {10, 100, 510, 400}},
                          {"TimePos", {700, 40, 1, 0}},
                          {"ViewPos", {420, 60, 1, 0}},
                          {"ViewState", {1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}},
                          {"ViewFold", {1, 1, 0, 1, 1, 1, 1, 1, 1}}});
    auto* window = new QVGUI::QvWindow(4, app, frame, path.c_str(), 1);
    qvwin::PumpMessages();
    QVGUI::ViewPanel* panel = window->GetViewPanel();
    ASSERT_NE(panel, nullptr);
    QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(panel);
    ASSERT_NE(pad, nullptr);
    EXPECT_NE(pad, QVGUI::NavigPadWnd::PadOf(window->GetTimePanel()));
    RECT r;
    pad->GetWindowRect(&r);
    EXPECT_EQ(r.left, 420);
    EXPECT_EQ(r.top, 60);
    std::int32_t states[13] = {};
    panel->GetGroupStates(states, 13);
    EXPECT_EQ(states[2], 0);
    EXPECT_EQ(states[10], 0);
    const std::string saved = TempPath("view-panel-saved.ws");
    std::filesystem::remove(saved);
    ASSERT_TRUE(window->SaveSettings(1, saved.c_str()));
    const std::vector<std::int32_t> pos = Field(saved, "ViewPos", 4);
    EXPECT_EQ(pos[0], 420);
    EXPECT_EQ(pos[1], 60);
    EXPECT_EQ(pos[2], 1);
    EXPECT_EQ(pos[3], 420);
    EXPECT_EQ(Field(saved, "ViewState", 13), std::vector<std::int32_t>({1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1}));
    EXPECT_EQ(Field(saved, "ViewFold", 9), std::vector<std::int32_t>({1, 1, 0, 1, 1, 1, 1, 1, 1}));
    delete window;
}

// Folders saved open in a workspace stay open on a screen too small for them: the pad keeps
// its caption on the panels' area (below the main frame), moved up from its saved place.
TEST_F(ViewWindowTest, SavedFoldersStayAsSavedAndThePadMovesInside) {
    const std::string path = TempPath("view-folders.ws");
    WriteOneWindow(path, {{"WndRect", {10, 100, 510, 400}},
                          {"TimePos", {700, 40, 1, 0}},
                          {"ViewPos", {420, 500, 1, 0}},
                          {"ViewFold", {1, 1, 1, 1, 1, 1, 1, 1, 1}}});
    auto* window = new QVGUI::QvWindow(5, app, frame, path.c_str(), 1);
    qvwin::PumpMessages();
    QVGUI::ViewPanel* panel = window->GetViewPanel();
    ASSERT_NE(panel, nullptr);
    std::int32_t folders[9] = {};
    panel->GetFolderStates(folders, 9);
    EXPECT_EQ(std::vector<std::int32_t>(folders, folders + 9), std::vector<std::int32_t>(9, 1));
    QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(panel);
    ASSERT_NE(pad, nullptr);
    pad->Invalidate();
    pad->UpdateWindow();
    const RECT work = qvwin::WorkArea();
    CRect r;
    pad->GetWindowRect(&r);
    EXPECT_EQ(r.left, 420);
    const RECT area = window->PanelArea();
    EXPECT_GT(area.top, work.top) << "below the main frame";
    EXPECT_EQ(r.top, area.top) << "taller than the panels' area, the pad keeps its caption on it";
    EXPECT_GT(r.bottom, work.bottom);
    delete window;
}

TEST_F(ViewWindowTest, AHiddenPanelStaysOffItsPadsTabs) {
    const std::string path = TempPath("view-hidden.ws");
    WriteOneWindow(path, {{"WndRect", {10, 100, 510, 400}}, {"ViewPos", {300, 50, 0, 0}}});
    auto* window = new QVGUI::QvWindow(6, app, frame, path.c_str(), 1);
    qvwin::PumpMessages();
    ASSERT_NE(window->GetViewPanel(), nullptr);
    EXPECT_TRUE(window->GetViewPanel()->IsPageHidden());
    EXPECT_EQ(window->ViewPanelCheck(), 1);
    const std::string saved = TempPath("view-hidden-saved.ws");
    std::filesystem::remove(saved);
    ASSERT_TRUE(window->SaveSettings(1, saved.c_str()));
    EXPECT_EQ(Field(saved, "ViewPos", 4)[2], 0);
    delete window;
}

// The pad holding the three panels, saved with each of its pages current (its height
// fitted to that page), opens again on that page at that height; a workspace saved before
// pads kept their page opens on the first one.
TEST_F(ViewWindowTest, AReopenedWorkspaceShowsThePadOnItsSavedPageAtItsSavedHeight) {
    const std::string path = TempPath("pad-page.ws");
    WriteOneWindow(path, {{"WndRect", {10, 100, 510, 400}},
                          {"TimePos", {600, 40, 1, 0}},
                          {"LocPos", {600, 40, 1, 0}},
                          {"ViewPos", {600, 40, 1, 0}},
                          {"ViewFold", {1, 1, 0, 1, 0, 0, 0, 0, 0}}});
    auto pageOf = [](QVGUI::QvWindow* window, int which) -> CWnd* {
        if (which == 0)
            return window->GetTimePanel();
        if (which == 1)
            return window->GetLocationPanel();
        return window->GetViewPanel();
    };
    auto heightOf = [](QVGUI::NavigPadWnd* pad) {
        pad->UpdateWindow();
        qvwin::PumpMessages();
        RECT r;
        pad->GetWindowRect(&r);
        return r.bottom - r.top;
    };
    int heights[3] = {};
    for (int which : {2, 1, 0}) {
        SCOPED_TRACE(which);
        auto* window = new QVGUI::QvWindow(7, app, frame, path.c_str(), 1);
        qvwin::PumpMessages();
        QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(window->GetTimePanel());
        ASSERT_NE(pad, nullptr);
        ASSERT_EQ(pad->ItemCount(), 3);
        ASSERT_TRUE(pad->SelectAndNotify(pad->FindTab(pageOf(window, which))));
        pad->ShowCurrentPage();
        heights[which] = heightOf(pad);
        const std::string saved = TempPath("pad-page-saved.ws");
        std::filesystem::remove(saved);
        ASSERT_TRUE(window->SaveSettings(1, saved.c_str()));
        delete window;
        qvwin::PumpMessages();

        window = new QVGUI::QvWindow(8, app, frame, saved.c_str(), 1);
        qvwin::PumpMessages();
        pad = QVGUI::NavigPadWnd::PadOf(window->GetTimePanel());
        ASSERT_NE(pad, nullptr);
        EXPECT_EQ(pad->GetCurrentPage(), pageOf(window, which));
        EXPECT_TRUE(pageOf(window, which)->IsWindowVisible());
        EXPECT_EQ(heightOf(pad), heights[which]);
        delete window;
        qvwin::PumpMessages();
    }
    EXPECT_NE(heights[2], heights[0]) << "the view page and the time page are of other heights";
    auto* window = new QVGUI::QvWindow(9, app, frame, path.c_str(), 1);
    qvwin::PumpMessages();
    QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(window->GetTimePanel());
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->GetCurrentPage(), window->GetTimePanel());
    EXPECT_EQ(heightOf(pad), heights[0]);
    delete window;
}

}  // namespace
