// Sky windows on a real X server, as a user meets them: two windows with captions of their
// own (the active window's colours on the window manager's active one only, wherever the
// keyboard focus is), keys typed through XTest reaching the engine, and a caption dragged
// with the pointer moving its window. The screenshot is left in the build folder as
// sky_windows_x11.png. Without DISPLAY (outside xvfb-run) the test is skipped.
#include <cmath>
#include <cstdlib>

#include "DocManager.h"
#include "QvWindow.h"
#include "SkyDocument.h"
#include "ShellTest.h"
#include "WndManager.h"

#include "X11Test.h"  // Xlib after the test framework
#include "CmdIds.h"

namespace {

const char* const kScreenshot = QUORVANE_TEST_BINARY_DIR "/sky_windows_x11.png";

using x11_test::Screenshot;
using x11_test::Settle;

void Key(::Display* dpy, KeySym sym, bool down) {
    XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, sym), down ? 1 : 0, 0);
    XFlush(dpy);
}

void Type(::Display* dpy, KeySym sym) {
    Key(dpy, sym, true);
    Key(dpy, sym, false);
}

// The screen point of a caption pixel at x from the caption's left end, on its second row.
POINT CaptionPoint(QVGUI::QvWindow* w, int x) {
    const qvwin::FrameLayout f = qvwin::GetFrameLayout(w->GetSafeHwnd());
    RECT r;
    w->GetWindowRect(&r);
    return POINT{r.left + f.caption.left + x, r.top + f.caption.top + 1};
}

}  // namespace

TEST(SkyWindowsOnTheXServer, CaptionsKeysAndACaptionDrag) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    ::Display* dpy = x11_test::OpenServer();
    ASSERT_NE(dpy, nullptr);
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    // The tree's resources: the program's icon is drawn into them at build time.
    qvwin::SetResourceFolder(std::string(QUORVANE_TREE_DIR) + "/res");
    const SIZE screen = qvwin::ScreenSize();

    auto* app = new CmdDisp::CmdDispatcher;
    CWnd* frame = shell_test::MakeFrame();
    auto* manager = new QVGUI::WndManager(app);
    auto* engine = new QvDoc::DocManager(app);
    engine->InitGraphEngine(1, 40, 63456);
    CmdDisp::TCmdData<void*> setFrame(frame);
    app->Run(CmdDisp::CmdSetMainFrame, 4, &setFrame, 0);
    for (int i = 0; i < 2; ++i) {
        CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, frame});
        app->Run(CmdDisp::CmdCreateDocument, 4, &create, 0);
    }
    QVGUI::QvWindow* one = manager->FindWindow(1);
    QVGUI::QvWindow* two = manager->FindWindow(2);
    ASSERT_TRUE(one && two);
    one->MoveWindow(20, 80, 560, 360);
    two->MoveWindow(440, 300, 560, 380);
    Settle(dpy, 300);
    for (QVGUI::QvWindow* w : {one, two})
        if (qvwin::NativeWindow(w->GetSafeHwnd()) != 0)
            XRaiseWindow(dpy, qvwin::NativeWindow(w->GetSafeHwnd()));
    // The keyboard focus goes elsewhere: the captions stay as the window manager chose.
    frame->SetActiveWindow();
    frame->SetFocus();
    Settle(dpy, 400);

    BOOL gradient = FALSE;
    SystemParametersInfo(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy, CRect(0, 0, screen.cx, screen.cy)));
    const POINT activeLeft = CaptionPoint(two, 2), inactiveLeft = CaptionPoint(one, 2);
    EXPECT_EQ(shot.At(activeLeft.x, activeLeft.y), GetSysColor(COLOR_ACTIVECAPTION)) << "window 2 is active";
    EXPECT_EQ(shot.At(inactiveLeft.x, inactiveLeft.y), GetSysColor(COLOR_INACTIVECAPTION)) << "window 1 is not";
    if (gradient) {
        const int sixth = (560 - 2 * GetSystemMetrics(SM_CXFRAME)) * 5 / 6 + 3;
        const POINT a = CaptionPoint(two, sixth), b = CaptionPoint(one, sixth);
        EXPECT_EQ(shot.At(a.x, a.y), GetSysColor(COLOR_GRADIENTACTIVECAPTION));
        EXPECT_EQ(shot.At(b.x, b.y), GetSysColor(COLOR_GRADIENTINACTIVECAPTION));
    }
    // The window icon in the space the caption keeps for it: the program's icon (a dark
    // blue disc) where the caption colour would be.
    for (QVGUI::QvWindow* w : {one, two}) {
        const qvwin::FrameLayout f = qvwin::GetFrameLayout(w->GetSafeHwnd());
        ASSERT_FALSE(IsRectEmpty(&f.icon));
        RECT wr;
        w->GetWindowRect(&wr);
        const COLORREF bar = GetSysColor(w == two ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        int icon = 0;
        for (int y = f.icon.top; y < f.icon.bottom; ++y)
            for (int x = f.icon.left; x < f.icon.right; ++x) {
                const COLORREF c = shot.At(wr.left + x, wr.top + y);
                icon += std::abs(GetRValue(c) - GetRValue(bar)) + std::abs(GetGValue(c) - GetGValue(bar)) +
                            std::abs(GetBValue(c) - GetBValue(bar)) > 60;
            }
        EXPECT_GT(icon, 60) << "the icon in the caption of window " << w->GetWindowId();
    }
    // The status bar along the bottom of the client area, in the face colour.
    RECT client;
    two->GetClientRect(&client);
    POINT bar{4, client.bottom - 4};
    two->ClientToScreen(&bar);
    EXPECT_EQ(shot.At(bar.x, bar.y), GetSysColor(COLOR_BTNFACE));

    // Keys over the active window: '5', Shift then 'S', keypad +.
    RECT r;
    two->GetWindowRect(&r);
    XTestFakeMotionEvent(dpy, -1, (r.left + r.right) / 2, (r.top + r.bottom) / 2, 0);
    XFlush(dpy);
    two->SetFocus();
    Settle(dpy, 100);
    const QvDoc::DocState before = engine->Document(2)->State();
    Type(dpy, XK_5);
    for (int i = 0; i < 300 && engine->Document(2)->State().target.number != 5; ++i)
        Settle(dpy, 10);
    const QvDoc::DocState targeted = engine->Document(2)->State();
    EXPECT_EQ(targeted.target.kind, 0x706C6E74u) << "'5' targets a planet";
    EXPECT_EQ(targeted.target.number, 5) << "Jupiter";
    Key(dpy, XK_Shift_L, true);
    Type(dpy, XK_s);
    Key(dpy, XK_Shift_L, false);
    Type(dpy, XK_KP_Add);
    for (int i = 0; i < 300 && engine->Document(2)->State().zoom == before.zoom; ++i)
        Settle(dpy, 10);
    const QvDoc::DocState& after = engine->Document(2)->State();
    EXPECT_NEAR(after.zoom, before.zoom * before.zoomStep, 1e-9) << "keypad + zooms one step";
    EXPECT_NEAR(after.dirLon, 3.14159265358979, 1e-6) << "Shift+S turns the view south";
    EXPECT_GT(std::abs(targeted.dirLon - 3.14159265358979), 1e-3) << "Jupiter was elsewhere";
    EXPECT_EQ(engine->Document(1)->State().target.number, before.target.number) << "the other window is untouched";
    Settle(dpy, 300);
    ASSERT_TRUE(shot.Take(dpy, CRect(0, 0, screen.cx, screen.cy)));
    ASSERT_TRUE(shot.SavePng(kScreenshot));
    // The engine's drawing fills the client area: the sky is not the face colour.
    POINT sky{40, 40};
    two->ClientToScreen(&sky);
    EXPECT_NE(shot.At(sky.x, sky.y), GetSysColor(COLOR_BTNFACE));

    // A caption drag moves the window.
    one->GetWindowRect(&r);
    const POINT grab = CaptionPoint(one, 60);
    // The whole gesture is queued at the server first: the window moves itself in a loop
    // of its own while the button is down.
    XTestFakeMotionEvent(dpy, -1, grab.x, grab.y, 0);
    XTestFakeButtonEvent(dpy, 1, 1, 0);
    XTestFakeMotionEvent(dpy, -1, grab.x + 20, grab.y + 15, 30);
    XTestFakeMotionEvent(dpy, -1, grab.x + 40, grab.y + 30, 30);
    XTestFakeButtonEvent(dpy, 1, 0, 30);
    XFlush(dpy);
    Settle(dpy, 400);
    RECT moved;
    one->GetWindowRect(&moved);
    EXPECT_EQ(moved.left - r.left, 40);
    EXPECT_EQ(moved.top - r.top, 30);
    EXPECT_EQ(one->GetWndRect().left, moved.left) << "the normal rectangle follows";

    delete manager;
    delete engine;
    delete app;
    delete frame;
    XCloseDisplay(dpy);
}
