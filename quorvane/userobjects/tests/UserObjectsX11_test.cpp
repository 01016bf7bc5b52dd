// The user-objects dialog on a real X server, driven through XTest: the main frame's command
// 43 with 'astr' opens it on the asteroids; a name and elements typed and Apply put the
// object into the list; the dialog's cancel closes it, and the catalogues written read back equal (the
// import through the selection dialog is driven in UserObjectDialog_test). The
// screenshot x11_user_objects.png is left in the build folder and checked on its pixels:
// list and page side by side, the new name drawn in the list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "CMainFrame.h"
#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "UserObjectIds.h"
#include "UserObjectPanel.h"
#include "win/display.h"
#include "win/win32.h"

#include "X11Test.h"  // Xlib after the test framework

using namespace x11_test;

namespace {

namespace fs = std::filesystem;

void ClickOn(::Display* dpy, CWnd* control) {
    const CRect r = ScreenRect(control);
    Click(dpy, r.left + r.Width() / 2, r.top + r.Height() / 2);
    Settle(dpy, 100);
}

// Replaces a field's text: emptied, a click into it, then typing.
void Retype(::Display* dpy, CWnd* edit, const char* text) {
    edit->SetWindowText("");
    ClickOn(dpy, edit);
    TypeText(dpy, text);
}

}  // namespace

TEST(UserObjectsX11, OpenTypeApplyAndClose) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no X server (run under xvfb-run)";
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);

    char pattern[] = "/tmp/qvuserobjects_x11_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string work = pattern;
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    QuorvanePath::SetWorkDir(work.c_str());
    ClassCreatorTable::Clear();
    QVGUI::RegisterUserObjects();
    ClassCreatorTable::RegisterAll();

    // A failed check would show a message box: answered at once and recorded.
    qvwin::ClearMessageBoxLog();
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDOK; });
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    QVGUI::CUserObjectPanel* dialog = nullptr;
    bool checkedList = false;
    int step = 0;
    qvwin::SetIdleHook([&]() -> bool {
        // The dialog opened by the service is the active window's object.
        if (!dialog) {
            dialog = QVGUI::CUserObjectPanel::s_current;
            if (!dialog || !dialog->Page()) return false;
        }
        switch (step++) {
        case 0: {
            Settle(dpy, 300);
            EXPECT_EQ(dialog->Kind(), UOCatalog::kAsteroid) << "'astr' opens on the asteroids";
            Retype(dpy, dialog->Page()->FindControl(102), "Rock X");
            Retype(dpy, dialog->Page()->FindControl(129), "3");
            ClickOn(dpy, dialog->Page()->FindControl(165));  // Apply
            Settle(dpy, 300);
            return true;
        }
        case 1: {
            CWnd* list = dialog->List()->FindControl(92);
            EXPECT_EQ(list->SendMessage(LB_GETCOUNT, 0, 0), 1);
            char text[64] = {};
            list->SendMessage(LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
            EXPECT_STREQ(text, "Rock X");
            CRect all;
            dialog->GetWindowRect(&all);
            Screenshot shot;
            for (int i = 0; i < 30; ++i) {
                EXPECT_TRUE(shot.Take(dpy, all));
                const CRect item = ScreenRect(list);
                if (shot.Count(CRect(item.left + 2, item.top + 2, item.left + 80, item.top + 18), RGB(255, 255, 255), 30) <
                    16 * 78)
                    break;
                Settle(dpy, 100);
            }
            EXPECT_TRUE(shot.SavePng(QUORVANE_TEST_BINARY_DIR "/x11_user_objects.png"));
            // List on the left, page on the right, side by side.
            const CRect l = ScreenRect(dialog->List()), p = ScreenRect(dialog->Page());
            EXPECT_LE(l.right, p.left + 1);
            EXPECT_NEAR(l.top, p.top, 2);
            // The name drawn in the list: text pixels (dark, or light on the selection) in the first row.
            const CRect item = ScreenRect(list);
            const CRect row(item.left + 3, item.top + 2, item.left + 70, item.top + 17);
            const int white = shot.Count(row, RGB(255, 255, 255), 40);
            EXPECT_LT(white, row.Width() * row.Height()) << "something is drawn in the first row";
            EXPECT_GT(shot.Count(row, RGB(0, 0, 0), 110) + shot.Count(row, ::GetSysColor(COLOR_HIGHLIGHT), 40), 20);
            checkedList = true;
            dialog->OnCancel();  // what the Close button and Escape do
            return false;
        }
        default: return false;
        }
    });
    // Command 43 with 'astr', as a panel sends it to the main frame.
    ASSERT_TRUE(static_cast<bool>(CMainFrame::GetServices().userObjects));
    CmdDisp::CmdDispatcher dispatcher;
    CMainFrame::GetServices().userObjects(nullptr, &dispatcher, 1, 0);
    qvwin::SetIdleHook(nullptr);
    qvwin::SetMessageBoxHook(nullptr);
    EXPECT_TRUE(qvwin::MessageBoxLog().empty()) << qvwin::MessageBoxLog()[0].text;
    EXPECT_TRUE(checkedList);

    UOCatalog::Catalogues back;
    UOCatalog::LoadReport reports[UOCatalog::kKindCount];
    UOCatalog::ReadAll(work, back, reports);
    ASSERT_EQ(back.asteroids.size(), 1u);
    EXPECT_EQ(UOCatalog::NameOf(back.asteroids.begin()->second), "Rock X");
    EXPECT_DOUBLE_EQ(back.asteroids.begin()->second.a, 3.0);
    XCloseDisplay(dpy);
    ClassCreatorTable::Clear();
    fs::remove_all(work);
}
