// A floating panel from a compiled layout on a real X server: it appears as a top-level
// window, a screenshot taken from the X server shows its face, texts and buttons where
// the layout puts them, and a click injected through the X server (XTest) on a push
// button reaches the panel as WM_COMMAND with the button's id.
//
// A modal panel on the X server: it opens as a window of its own, its print view writes
// the content's page into a PDF file, and Escape pressed through the X server closes it.
//
// The screenshot is left in the build folder as x11_floating_panel.png, the printed page
// as x11_modal_print.pdf. Without DISPLAY (outside xvfb-run) the tests are skipped.
#include "CModalPanel.h"
#include "CmdDispatcher.h"
#include "PdfPages.h"
#include "ToolkitTest.h"
#include "mfc/CWinApp.h"
#include "X11Test.h"  // Xlib after the test framework

using namespace toolkit_test;
using namespace x11_test;

namespace {

const char* const kScreenshot = QUORVANE_TEST_BINARY_DIR "/x11_floating_panel.png";
const char* const kModalPdf = QUORVANE_TEST_BINARY_DIR "/x11_modal_print.pdf";

}  // namespace

TEST_F(ToolkitTest, FloatingPanelOnTheXServer) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;  // made before the display was chosen
    host = nullptr;
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor));

    RecordingPanel panel(nullptr, "media:layouts:floating.ldf");
    ASSERT_TRUE(::IsWindow(panel.GetSafeHwnd()));
    Settle(dpy, 300);
    // Other tests may show windows on the same server at the same time: ours goes on top.
    const Window x = FindNamed(dpy, DefaultRootWindow(dpy), "Test panel");
    EXPECT_NE(x, 0u) << "the panel is a top-level X window with its caption as name";
    if (x != 0)
        XRaiseWindow(dpy, x);
    Settle(dpy, 300);

    const CRect window = ScreenRect(&panel);
    EXPECT_EQ(window.left, 640) << "at the layout's place on the screen";
    EXPECT_EQ(window.top, 480);
    // Wait (up to 5 s on a busy machine) until the server shows the yellow label.
    const CRect yellow = ScreenRect(panel.FindControl(102));
    Screenshot shot;
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(shot.Take(dpy, window));
        if (shot.At(yellow.left + 1, yellow.top + 1) == RGB(255, 255, 0))
            break;
        Settle(dpy, 100);
    }
    ASSERT_TRUE(shot.SavePng(kScreenshot));

    // The panel face: a client point that no control covers.
    CRect client;
    panel.GetClientRect(&client);
    CPoint face(client.right - 10, client.bottom - 10);
    panel.ClientToScreen(&face);
    EXPECT_EQ(shot.At(face.x, face.y), ::GetSysColor(COLOR_BTNFACE)) << "the panel face";

    // The first label: black text on the face; the second: blue text on yellow.
    const CRect hello = ScreenRect(panel.FindControl(101));
    EXPECT_GT(shot.Count(hello, RGB(0, 0, 0), 70), 20) << "text of the first label";
    EXPECT_GT(shot.Count(hello, ::GetSysColor(COLOR_BTNFACE), 0), hello.Width() * hello.Height() / 2);
    const CRect blue = ScreenRect(panel.FindControl(102));
    EXPECT_GT(shot.Count(blue, RGB(255, 255, 0), 0), blue.Width() * blue.Height() / 2) << "yellow background";
    EXPECT_GT(shot.Count(blue, RGB(0, 0, 255), 90), 10) << "blue text";
    EXPECT_EQ(shot.At(blue.left, blue.top), RGB(255, 255, 0)) << "the label starts where the layout puts it";
    EXPECT_EQ(shot.At(blue.left - 1, blue.top), ::GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(shot.At(blue.right - 1, blue.bottom - 1), RGB(255, 255, 0));
    EXPECT_EQ(shot.At(blue.right, blue.bottom), ::GetSysColor(COLOR_BTNFACE));
    CPoint layoutCorner(10, 40);  // the label's left and top in the layout
    panel.ClientToScreen(&layoutCorner);
    EXPECT_EQ(CPoint(blue.left, blue.top), layoutCorner);

    // The buttons: a frame darker than the face around a face-coloured middle with text.
    for (long id : {201L, 202L}) {
        const CRect button = ScreenRect(panel.FindControl(id));
        const CRect inner(button.left + 4, button.top + 4, button.right - 4, button.bottom - 4);
        EXPECT_GT(shot.Count(inner, ::GetSysColor(COLOR_BTNFACE), 0), inner.Width() * inner.Height() / 2) << id;
        EXPECT_GT(shot.Count(inner, RGB(0, 0, 0), 100), 3) << "caption of button " << id;
        const CRect bottomEdge(button.left + 2, button.bottom - 2, button.right - 2, button.bottom);
        EXPECT_GT(shot.Count(bottomEdge, ::GetSysColor(COLOR_BTNSHADOW), 40) + shot.Count(bottomEdge, RGB(0, 0, 0), 40),
                  bottomEdge.Width()) << "shadowed edge of button " << id;
    }

    // A click through the X server on the OK button.
    const CRect ok = ScreenRect(panel.FindControl(201));
    XTestFakeMotionEvent(dpy, -1, ok.left + ok.Width() / 2, ok.top + ok.Height() / 2, 0);
    XTestFakeButtonEvent(dpy, 1, 1, 0);
    XTestFakeButtonEvent(dpy, 1, 0, 0);
    XFlush(dpy);
    for (int i = 0; i < 500 && panel.commands.empty(); ++i)
        Settle(dpy, 10);
    EXPECT_EQ(panel.commands, std::vector<int>{201}) << "WM_COMMAND with the button's id";
    XCloseDisplay(dpy);
}

namespace {

// Ends a modal panel that Escape failed to close, so that a fault fails the test instead
// of hanging it.
QVGUI::CModalPanel* g_modal = nullptr;
void EndStuckModal(HWND, UINT, UINT_PTR, DWORD) {
    if (g_modal != nullptr)
        g_modal->EndDialog(IDABORT);
}

}  // namespace

TEST_F(ToolkitTest, ModalPanelOnTheXServerPrintsAndClosesOnEscape) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    delete host;  // made before the display was chosen
    host = nullptr;
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    host = new CWnd;
    host->CreateEx(0, nullptr, "modal host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 320, 240, nullptr, nullptr);
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    CWinApp app{"toolkit test"};
    app.m_pMainWnd = host;
    std::remove(kModalPdf);
    qvwin::SetPrintDialogHook([](PRINTDLG& pd) {
        pd.setup.outputPath = kModalPdf;
        return true;
    });

    CmdDisp::CmdDispatcher dispatcher;
    QVGUI::CModalPanel dialog(host, "media:layouts:modal.ldf", &dispatcher, 5, 145);
    bool shown = false;
    bool printed = false;
    qvwin::SetIdleHook([&]() {
        const HWND h = dialog.GetSafeHwnd();
        if (shown || !::IsWindow(h) || !::IsWindowVisible(h) || qvwin::NativeWindow(h) == 0)
            return false;
        shown = true;
        g_modal = &dialog;
        ::SetTimer(h, 77, 10000, &EndStuckModal);
        printed = dialog.PrintContent(dialog.GetContent());
        // Keys go to the X window under the pointer (no window manager gives the focus).
        XRaiseWindow(dpy, qvwin::NativeWindow(h));
        CRect r;
        dialog.GetWindowRect(&r);
        XTestFakeMotionEvent(dpy, -1, r.left + r.Width() / 2, r.top + r.Height() / 2, 0);
        XSync(dpy, 0);
        const KeyCode escape = XKeysymToKeycode(dpy, XK_Escape);
        XTestFakeKeyEvent(dpy, escape, 1, 0);
        XTestFakeKeyEvent(dpy, escape, 0, 0);
        XFlush(dpy);
        return false;
    });
    const INT_PTR result = dialog.DoModal();
    qvwin::SetIdleHook(nullptr);
    qvwin::SetPrintDialogHook(nullptr);
    g_modal = nullptr;
    app.m_pMainWnd = nullptr;
    XCloseDisplay(dpy);

    EXPECT_TRUE(shown) << "the modal panel was an X window of its own";
    EXPECT_EQ(result, IDCANCEL) << "Escape through the X server closes it";
    ASSERT_NE(dialog.GetContent(), nullptr);
    EXPECT_EQ(dialog.GetContent()->m_dispatcher, &dispatcher);
    EXPECT_TRUE(printed);
    EXPECT_EQ(PdfPageCount(kModalPdf), 1) << "the content's one page";
    EXPECT_TRUE(host->IsWindowEnabled());
}
