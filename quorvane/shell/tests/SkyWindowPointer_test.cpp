// A sky window on the sky engine under a still pointer and under the measuring tool: the
// status bar's read-out of the pointer's place follows a keyboard pan without a move of the
// mouse, and the measuring line, dragged while the sky is drawn again, leaves no pixel of
// itself on the sky after the release or after the next click.
#include <string>
#include <vector>

#include "ClassCreatorTable.h"
#include "ProgramWiring.h"
#include "SkyEngineFixture.h"
#include "ToolPanel.h"
#include "mfc/CStatusBarCtrl.h"

namespace {

using shell_test::SkyEngineTest;

class SkyWindowPointerTest : public SkyEngineTest {
protected:
    // The panels' controls are made from their layouts (the tool panel's buttons).
    // The computer's clock stands at 2026-03-20 21:00 UT, so that the sky keeps still.
    void SetUp() override {
        ClassCreatorTable::Clear();
        WireProgram();
        qvwin::SetWallClockSource([] { return 1774040400000LL; });
        SkyEngineTest::SetUp();
    }
    void TearDown() override {
        SkyEngineTest::TearDown();
        qvwin::SetWallClockSource(nullptr);
        ClassCreatorTable::Clear();
    }
    // A window of 640 x 480 with its sky drawn, the pointer held at client (x, y).
    QVGUI::QvWindow* OpenAt(int x, int y) {
        QVGUI::QvWindow* w = NewWindow();
        if (w == nullptr)
            return nullptr;
        w->MoveWindow(0, 60, 640, 480);
        Tick();
        PointerTo(w, x, y);
        return w;
    }
    void PointerTo(QVGUI::QvWindow* w, int x, int y) {
        POINT screen{x, y};
        w->ClientToScreen(&screen);
        qvwin::InjectMouseMove(screen.x, screen.y);
        qvwin::PumpMessages();
    }
    void Button(QVGUI::QvWindow* w, int x, int y, bool down) {
        POINT screen{x, y};
        w->ClientToScreen(&screen);
        qvwin::InjectMouseButton(screen.x, screen.y, 0, down);
        qvwin::PumpMessages();
    }
    static std::string Readout(QVGUI::QvWindow* w) {
        return static_cast<const char*>(w->GetStatusBar()->GetText(2));
    }
    // The sky's pixels (the client area above the status bar).
    static std::vector<COLORREF> Sky(QVGUI::QvWindow* w) {
        RECT client;
        w->GetClientRect(&client);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < client.bottom - 24; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(qvwin::WindowPixel(w->GetSafeHwnd(), x, y));
        return pixels;
    }
    static int Differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
    static std::string Png(const char* name) { return std::string(QUORVANE_TEST_BINARY_DIR) + "/" + name; }
};

TEST_F(SkyWindowPointerTest, TheReadoutFollowsAKeyboardPanWithTheMouseStill) {
    QVGUI::QvWindow* w = OpenAt(200, 150);
    ASSERT_NE(w, nullptr);
    w->SetFocus();
    qvwin::PumpMessages();
    const std::string before = Readout(w);
    ASSERT_FALSE(before.empty()) << "the pointer's place is shown";
    // The left arrow pans the view; the mouse does not move.
    qvwin::InjectKey(VK_LEFT);
    qvwin::PumpMessages();
    const std::string after = Readout(w);
    EXPECT_NE(after, before) << "the read-out of the sky now under the pointer";
    // It is what a move to the same place shows.
    PointerTo(w, 201, 150);
    PointerTo(w, 200, 150);
    EXPECT_EQ(Readout(w), after);
}

TEST_F(SkyWindowPointerTest, TheMeasuringLineLeavesNoPixelBehind) {
    QVGUI::QvWindow* w = OpenAt(100, 100);
    ASSERT_NE(w, nullptr);
    w->SelectTool(QVGUI::ToolPanel::kMeasure);
    ASSERT_EQ(w->GetCurrentTool(), QVGUI::ToolPanel::kMeasure);
    qvwin::PumpMessages();
    const std::vector<COLORREF> before = Sky(w);
    qvwin::SaveWindowPng(w->GetSafeHwnd(), Png("ruler_before.png"));
    // The double-click wait of a press passes on the held clock.
    qvwin::SetTickSource([this] { return now += 100; });
    Button(w, 100, 100, true);
    PointerTo(w, 250, 180);
    const std::vector<COLORREF> dragging = Sky(w);
    EXPECT_GT(Differing(dragging, before), 100) << "the line is shown while dragging";
    qvwin::SaveWindowPng(w->GetSafeHwnd(), Png("ruler_dragging.png"));
    // The sky is drawn again under the line (as the clock's ticks do), then the line moves.
    w->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    qvwin::PumpMessages();
    EXPECT_GT(Differing(Sky(w), before), 100) << "the line is shown on the new picture";
    PointerTo(w, 400, 300);
    PointerTo(w, 420, 200);
    Button(w, 420, 200, false);
    const std::vector<COLORREF> released = Sky(w);
    qvwin::SaveWindowPng(w->GetSafeHwnd(), Png("ruler_released.png"));
    EXPECT_EQ(Differing(released, before), 0) << "no pixel of the line after the release";
    // The next click leaves the sky as it was too.
    Button(w, 300, 250, true);
    Button(w, 300, 250, false);
    qvwin::SaveWindowPng(w->GetSafeHwnd(), Png("ruler_next_click.png"));
    EXPECT_EQ(Differing(Sky(w), before), 0) << "no pixel of the line after the next click";
    qvwin::SetTickSource([this] { return now; });
}

}  // namespace
