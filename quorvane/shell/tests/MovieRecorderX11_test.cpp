// The movie recorder on a real X server, as a user meets it: the recorder panel and its area
// window over a sky window; the area window's caption and borders drawn on the screen, its
// caption dragged with the pointer through XTest moving the captured area (the size kept),
// a border dragged sizing it, a drag past the sky window's edge held inside, and a short
// recording of the moved area. The screenshot (movie_recorder_x11.png) and the movie
// (movie_recorder_x11.avi) are left in the build folder. Without DISPLAY (outside xvfb-run)
// the test is skipped.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "DocManager.h"
#include "ExternalTools.h"
#include "MovieRecorder.h"
#include "QvWindow.h"
#include "ShellTest.h"
#include "SkyWindowFixture.h"
#include "WndManager.h"
#include "win/frame.h"

#include "X11Fixture.h"
#include "CmdIds.h"

namespace {

// The area as the recorder captures it (in the sky window's client area).
RECT Area(const QVGUI::CMovieRecorder* r) {
    const auto& c = r->Capture();
    return RECT{c.left, c.top, c.right, c.bottom};
}

// A press at from, moves to to, a release there, queued at the server before our loop runs:
// a press on the frame starts the window's own move or size loop, which runs until the
// release arrives.
void FrameDrag(::Display* dpy, POINT from, POINT to) {
    XTestFakeMotionEvent(dpy, -1, from.x, from.y, 0);
    XTestFakeButtonEvent(dpy, 1, 1, 0);
    XTestFakeMotionEvent(dpy, -1, (from.x + to.x) / 2, (from.y + to.y) / 2, 30);
    XTestFakeMotionEvent(dpy, -1, to.x, to.y, 30);
    XTestFakeButtonEvent(dpy, 1, 0, 30);
    XFlush(dpy);
    x11_test::Settle(dpy, 500);
}

}  // namespace

// The sky engine draws antialiased, and the recorder's resources come from the tree.
class MovieRecorderOnTheXServer : public shell_test::SkyWindowTest<QvDoc::DocManager, x11_test::OnX11<>> {
protected:
    void SetUp() override {
        graphMode = 1;
        qvwin::SetResourceFolder(std::string(QUORVANE_TREE_DIR) + "/res");
        SkyWindowTest::SetUp();
    }
};

TEST_F(MovieRecorderOnTheXServer, TheAreaWindowIsMovedByItsCaptionAndSizedByItsBorders) {
    sky->MoveWindow(40, 60, 640, 520);
    x11_test::Settle(dpy, 300);
    sky->OpenMovieRecorder();
    QVGUI::CMovieRecorder* r = sky->GetMovieRecorder();
    ASSERT_NE(r, nullptr);
    x11_test::Settle(dpy, 500);
    QVGUI::CMovieRectWnd* area = r->AreaWindow();
    ASSERT_NE(area, nullptr);
    ASSERT_TRUE(::IsWindowVisible(area->GetSafeHwnd())) << "shown with the first frame";

    // The frame: a caption above the area and borders around it, the captured area exactly
    // the window's client area (200 x 200).
    const RECT before = Area(r);
    EXPECT_EQ(before.right - before.left, 200);
    EXPECT_EQ(before.bottom - before.top, 200);
    CRect client;
    area->GetClientRect(&client);
    EXPECT_EQ(client.Width(), 200);
    EXPECT_EQ(client.Height(), 200);
    const qvwin::FrameLayout f = qvwin::GetFrameLayout(area->GetSafeHwnd());
    ASSERT_FALSE(IsRectEmpty(&f.caption));
    ASSERT_GT(f.border, 0);
    CRect w = x11_test::ScreenRect(area);
    x11_test::Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy, w));
    const COLORREF caption = ::GetSysColor(COLOR_INACTIVECAPTION);
    const CRect bar(w.left + f.caption.left + 2, w.top + f.caption.top + 2, w.right - f.border - 2,
                    w.top + f.caption.bottom - 2);
    EXPECT_GT(shot.Count(bar, caption, 8), bar.Width() * bar.Height() / 2) << "the caption bar is drawn";
    const CRect leftBorder(w.left + 2, w.top + f.caption.bottom + 4, w.left + f.border - 1, w.bottom - 20);
    EXPECT_EQ(shot.Count(leftBorder, ::GetSysColor(COLOR_INACTIVEBORDER), 8), leftBorder.Width() * leftBorder.Height())
        << "the sizing border is drawn";

    // The caption dragged 40 to the right and 30 down moves the captured area.
    const POINT grab{w.left + f.caption.left + 60, w.top + f.caption.top + 6};
    FrameDrag(dpy, grab, POINT{grab.x + 40, grab.y + 30});
    RECT after = Area(r);
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(after.right - after.left, 200) << "the size is kept";
    EXPECT_EQ(after.bottom - after.top, 200);

    // The bottom-right corner dragged 30 right and 20 down sizes it.
    w = x11_test::ScreenRect(area);
    FrameDrag(dpy, POINT{w.right - 2, w.bottom - 2}, POINT{w.right + 28, w.bottom + 18});
    const RECT sized = Area(r);
    EXPECT_EQ(sized.left, after.left);
    EXPECT_EQ(sized.top, after.top);
    EXPECT_EQ(sized.right - sized.left, 230);
    EXPECT_EQ(sized.bottom - sized.top, 220);

    // Dragged far past the sky window's right edge, the area stays inside the client area.
    w = x11_test::ScreenRect(area);
    const POINT grab2{w.left + f.caption.left + 60, w.top + f.caption.top + 6};
    FrameDrag(dpy, grab2, POINT{grab2.x + 600, grab2.y});
    CRect skyClient;
    sky->GetClientRect(&skyClient);
    const RECT held = Area(r);
    EXPECT_LE(held.right, skyClient.right);
    EXPECT_GT(held.left, sized.left) << "moved as far as it can";
    EXPECT_EQ(held.right - held.left, 230);
    EXPECT_EQ(held.top, sized.top);

    // A short recording of the moved area.
    const std::string movie = std::string(QUORVANE_TEST_BINARY_DIR) + "/movie_recorder_x11.avi";
    qvwin::SetFileDialogHook([movie](bool, OPENFILENAME& ofn) {
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", movie.c_str());
        return true;
    });
    r->SendMessage(WM_COMMAND, 11, 0);
    ASSERT_TRUE(r->FileOpen());
    for (int k = 0; k < 12; ++k) {
        sky->Invalidate(FALSE);
        x11_test::Settle(dpy, 60);
    }
    ASSERT_TRUE(shot.Take(dpy, CRect(0, 0, qvwin::ScreenSize().cx, qvwin::ScreenSize().cy)));
    EXPECT_TRUE(shot.SavePng(QUORVANE_TEST_BINARY_DIR "/movie_recorder_x11.png"));
    const long frames = r->FrameCount();
    r->SendMessage(WM_COMMAND, 17, 0);
    qvwin::SetFileDialogHook(nullptr);
    EXPECT_GE(frames, 5);
    const std::string probe = testsupport::Output(
        "ffprobe -v error -count_frames -show_entries stream=width,height,nb_read_frames -of "
        "default=noprint_wrappers=1 '" + movie + "'");
    EXPECT_NE(probe.find("width=230"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=220"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(frames)), std::string::npos) << probe;

}
