// The spacecraft page of the user-objects dialog takes a two-line set that another program
// put on the X clipboard (xclip, as a text editor copies it: a name line, LF line ends):
// Ctrl+V typed into the name field through XTest fills the page's fields. On an X server
// of the test's own; skipped without Xvfb or xclip.
#include <gtest/gtest.h>
#include <unistd.h>

#include "CmdDispatcher.h"
#include "PublishedUserObjects.h"
#include "UserObjectIds.h"
#include "UserObjectPanel.h"
#include "UserObjectsWork.h"
#include "win/display.h"
#include "win/win32.h"

#include "X11Test.h"  // Xlib after the test framework

using namespace x11_test;

namespace {

std::string TextOf(CWnd* w) {
    char text[256] = {};
    if (w) w->GetWindowText(text, sizeof text);
    return text;
}

}  // namespace

TEST(UserObjectsClipboardX11, TwoLineSetFromAnotherProgramFillsTheSpacecraftPage) {
    if (!qvwin_test::OnPath("Xvfb")) GTEST_SKIP() << "no Xvfb to start an X server of the test's own";
    if (!qvwin_test::OnPath("xclip")) GTEST_SKIP() << "no xclip, the other X program of the test (scripts/setup installs it)";
    PrivateServer server(1024, 768);
    if (!server.Started()) GTEST_SKIP() << "Xvfb cannot be started";
    ::Display* dpy = OpenServer();
    ASSERT_NE(dpy, nullptr);

    const UserObjectsWork files;
    ASSERT_FALSE(files.dir.empty());
    qvwin::ClearMessageBoxLog();
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDOK; });

    const auto pump = [] { qvwin::PumpMessages(); };
    const std::string set = "STARLINK-1007\n"
                            "1 44713U 19074A   24060.91667824  .00002117  00000-0  16056-3 0  9997\n"
                            "2 44713  53.0545 184.1234 0001428  86.1234 273.9876 15.06391216236787\n";
    const UOCatalog::CraftRecord iss = UOCatalog::ReadTwoLineText(UOCatalogTest::kTwoSatellites).records.at(0);
    {
        CWnd host;
        host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
        CmdDisp::CmdDispatcher dispatcher;
        QVGUI::CUserObjectPanel dialog(&host, &dispatcher, 1, QVGUI::kUserObjectsTemplate, UOCatalog::kCraft);
        bool checked = false;
        qvwin::SetIdleHook([&]() -> bool {
            if (checked || !dialog.Page()) return false;
            checked = true;
            dialog.OnEditObject(&iss);
            for (int i = 0; i < 500 && !ShownOnServer(dpy, dialog.m_hWnd); ++i) Settle(dpy, 20);
            EXPECT_TRUE(ShownOnServer(dpy, dialog.m_hWnd));
            // The other program takes the clipboard (serving it from a child in the background).
            const Atom clipboard = XInternAtom(dpy, "CLIPBOARD", 0);
            EXPECT_TRUE(qvwin_test::RunProgram({"xclip", "-i", "-selection", "clipboard"}, set, pump).has_value());
            for (int i = 0; i < 500 && XGetSelectionOwner(dpy, clipboard) == 0; ++i) Settle(dpy, 20);
            CWnd* name = dialog.Page()->FindControl(102);
            const CRect r = ScreenRect(name);
            Click(dpy, r.left + 10, r.top + r.Height() / 2);
            const KeyCode control = XKeysymToKeycode(dpy, XK_Control_L), v = XKeysymToKeycode(dpy, XK_v);
            XTestFakeKeyEvent(dpy, control, 1, 0);
            XTestFakeKeyEvent(dpy, v, 1, 0);
            XTestFakeKeyEvent(dpy, v, 0, 0);
            XTestFakeKeyEvent(dpy, control, 0, 0);
            Settle(dpy, 300);
            EXPECT_EQ(TextOf(name), "STARLINK-1007");
            EXPECT_EQ(TextOf(dialog.Page()->FindControl(129)), "15.063912") << "mean motion";
            EXPECT_EQ(TextOf(dialog.Page()->FindControl(134)), "0.000143") << "eccentricity";
            EXPECT_EQ(TextOf(dialog.Page()->FindControl(144)), "184.123400") << "node";
            EXPECT_EQ(TextOf(dialog.Page()->FindControl(119)), "22") << "epoch hour";
            dialog.EndDialog(IDCANCEL);
            return false;
        });
        dialog.DoModal();
        qvwin::SetIdleHook(nullptr);
        EXPECT_TRUE(checked);
    }
    qvwin::SetMessageBoxHook(nullptr);
    EXPECT_TRUE(qvwin::MessageBoxLog().empty()) << qvwin::MessageBoxLog()[0].text;
    XCloseDisplay(dpy);
    // The back end lets go of the server before the server ends.
    qvwin::SelectDisplay(qvwin::Display::headless);
}
