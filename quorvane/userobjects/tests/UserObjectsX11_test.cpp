// The user-objects dialog on a real X server, driven through XTest: the main frame's command
// 43 with 'astr' opens it on the asteroids; a name and elements typed and Apply put the
// object into the list; the kind selector's menu switches to the comets and back, and the
// values typed but not applied are still there; a deep-sky object's type is chosen in the
// grouped type menu; a two-line file is imported through the selection dialog (a
// double-click moves a satellite, OK takes it); Escape closes the dialog, and the catalogues
// written read back equal. The menus and the selection dialog run loops of their own inside
// the pumps of this test. The screenshot x11_user_objects.png is left in the build folder
// and checked on its pixels: list and page side by side, the new name drawn in the list;
// x11_user_objects_deepsky.png shows the deep-sky page with the chosen type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "FrameServices.h"
#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "ImgPopButton.h"
#include "PublishedUserObjects.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "UserObjectIds.h"
#include "UserObjectPanel.h"
#include "UserObjectsWork.h"
#include "win/display.h"
#include "win/win32.h"

#include "X11Fixture.h"  // Xlib after the test framework

using namespace x11_test;

namespace {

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

std::string TextOf(CWnd* w) {
    char text[256] = {};
    if (w) w->GetWindowText(text, sizeof text);
    return text;
}

std::string Caption(CWnd* selector) {
    char text[256] = {};
    std::uint32_t item = 0;
    if (auto* s = dynamic_cast<QVGUI::ImgPopButton*>(selector)) s->GetCaption(&item, text);
    return text;
}

}  // namespace

using UserObjectsX11 = OnX11<>;

TEST_F(UserObjectsX11, OpenTypeSwitchImportAndClose) {

    const UserObjectsWork files;
    ASSERT_FALSE(files.dir.empty());
    const std::string& work = files.dir;

    // The file chosen for the import (the file dialog's own test drives that dialog).
    const std::string tle = work + "/sats.tle";
    std::ofstream(tle) << UOCatalogTest::kTwoSatellites;
    qvwin::SetFileDialogHook([&](bool save, OPENFILENAME& ofn) {
        if (save) return false;
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", tle.c_str());
        return true;
    });
    // A failed check would show a message box: answered at once and recorded.
    qvwin::ClearMessageBoxLog();
    qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDOK; });
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr);
    QVGUI::CUserObjectPanel* dialog = nullptr;
    bool checkedList = false, imported = false, closed = false;
    int step = 0, depth = 0;
    // What to do in the loop of a menu or of the selection dialog, which open inside the
    // pumps of the steps below: the keys for the next menu, and whether a selection waits.
    std::vector<KeySym> menuKeys;
    bool selectionDone = false;
    auto inNestedLoop = [&]() -> bool {
        const HWND menu = ::FindWindow("#32768", nullptr);
        if (menu != nullptr && !menuKeys.empty()) {
            // Keys reach the X window under the pointer: wait until the server shows the menu
            // (its mapping wakes the loop).
            if (!ShownOnServer(dpy, menu))
                return false;
            Settle(dpy, 100);
            const std::vector<KeySym> keys = std::move(menuKeys);
            menuKeys.clear();
            for (KeySym k : keys) Key(dpy, k);
            return true;
        }
        QVGUI::CUserObjectExport* selection = QVGUI::CUserObjectExport::s_current;
        if (selection && !selectionDone) {
            selectionDone = true;
            Settle(dpy, 200);
            CWnd* available = selection->FindControl(102);
            EXPECT_EQ(available->SendMessage(LB_GETCOUNT, 0, 0), 2) << "both sets offered";
            const CRect r = ScreenRect(available);
            DoubleClick(dpy, r.left + 30, r.top + 8);  // the first row
            Settle(dpy, 100);
            EXPECT_EQ(available->SendMessage(LB_GETCOUNT, 0, 0), 1) << "the double-click moved one";
            EXPECT_EQ(selection->FindControl(103)->SendMessage(LB_GETCOUNT, 0, 0), 1);
            ClickOn(dpy, selection->FindControl(100));  // OK
            return false;  // nothing more: the selection's loop must end by itself
        }
        return false;
    };
    // Switches the list's kind through the selector's menu (one row down per kind).
    auto chooseKind = [&](int kind) {
        menuKeys.assign(static_cast<std::size_t>(kind + 1), XK_Down);
        menuKeys.push_back(XK_Return);
        ClickOn(dpy, dialog->List()->FindControl(91));
        Settle(dpy, 200);
        EXPECT_TRUE(menuKeys.empty()) << "the menu opened";
        EXPECT_EQ(dialog->Kind(), kind);
    };
    // Each step (with the menus and the selection it opens) has its time; a step that runs
    // out ends the loop it waits in, and the test fails naming the step.
    LoopDeadline deadline(std::chrono::seconds(25));
    deadline.Wait("the user objects dialog");
    qvwin::SetIdleHook([&]() -> bool {
        deadline.Looped();
        struct Depth {
            int& d;
            explicit Depth(int& x) : d(++x) {}
            ~Depth() { --d; }
        } nested(depth);
        if (depth > 1) return inNestedLoop();
        // The dialog opened by the service is the active window's object.
        if (!dialog) {
            dialog = QVGUI::CUserObjectPanel::s_current;
            if (!dialog || !dialog->Page()) return false;
        }
        if (deadline.Passed())
            return false;
        deadline.Wait("step " + std::to_string(step) + " of the user objects dialog");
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
            // Typed, not applied, then the comets and back: the values are still there.
            Retype(dpy, dialog->Page()->FindControl(102), "Rock Y");
            Retype(dpy, dialog->Page()->FindControl(134), "0.25");
            chooseKind(UOCatalog::kComet);
            EXPECT_EQ(dialog->Page()->KindOf(), UOCatalog::kComet);
            EXPECT_EQ(Caption(dialog->List()->FindControl(91)), "Comets");
            return true;
        }
        case 2: {
            chooseKind(UOCatalog::kAsteroid);
            EXPECT_EQ(dialog->Page()->KindOf(), UOCatalog::kAsteroid);
            EXPECT_EQ(TextOf(dialog->Page()->FindControl(102)), "Rock Y");
            EXPECT_EQ(TextOf(dialog->Page()->FindControl(134)), "0.250000");
            EXPECT_EQ(dialog->List()->FindControl(92)->SendMessage(LB_GETCOUNT, 0, 0), 1) << "nothing applied";
            return true;
        }
        case 3: {
            // A deep-sky object: its type from the grouped menu (Galaxies, then Spiral).
            chooseKind(UOCatalog::kDeepSky);
            CWnd* type = dialog->Page()->FindControl(131);
            EXPECT_EQ(Caption(type), "Star cluster: Globular") << "a new object's type";
            menuKeys = {XK_Down, XK_Down, XK_Right, XK_Down, XK_Return};  // Right opens on the first item
            ClickOn(dpy, type);
            Settle(dpy, 200);
            EXPECT_TRUE(menuKeys.empty()) << "the type menu opened";
            EXPECT_EQ(Caption(type), "Galaxies: Spiral");
            // The chosen type drawn on the selector (x11_user_objects_deepsky.png).
            Settle(dpy, 200);
            CRect all;
            dialog->GetWindowRect(&all);
            Screenshot shot;
            EXPECT_TRUE(shot.Take(dpy, all));
            EXPECT_TRUE(shot.SavePng(QUORVANE_TEST_BINARY_DIR "/x11_user_objects_deepsky.png"));
            const CRect face = ScreenRect(type);
            EXPECT_GT(shot.Count(CRect(face.left + 4, face.top + 4, face.right - 4, face.bottom - 4), RGB(0, 0, 0), 110),
                      40)
                << "the caption's text";
            Retype(dpy, dialog->Page()->FindControl(102), "My galaxy");
            ClickOn(dpy, dialog->Page()->FindControl(165));  // Apply
            Settle(dpy, 200);
            return true;
        }
        case 4: {
            // Import: the selection dialog runs inside the click's pump (inNestedLoop).
            ClickOn(dpy, dialog->List()->FindControl(94));
            Settle(dpy, 300);
            EXPECT_TRUE(selectionDone);
            EXPECT_EQ(QVGUI::CUserObjectExport::s_current, nullptr) << "the selection dialog ended";
            EXPECT_EQ(dialog->Kind(), UOCatalog::kCraft);
            CWnd* list = dialog->List()->FindControl(92);
            EXPECT_EQ(list->SendMessage(LB_GETCOUNT, 0, 0), 1);
            imported = true;
            return true;
        }
        case 5: {
            // Escape from the page's name field closes the dialog.
            ClickOn(dpy, dialog->Page()->FindControl(102));
            Key(dpy, XK_Escape);
            closed = QVGUI::CUserObjectPanel::s_current == nullptr || !::IsWindowVisible(dialog->m_hWnd);
            return false;
        }
        default: return false;
        }
    });
    // Command 43 with 'astr', as a panel sends it to the main frame.
    ASSERT_TRUE(static_cast<bool>(GetFrameServices().userObjects));
    CmdDisp::CmdDispatcher dispatcher;
    GetFrameServices().userObjects(nullptr, &dispatcher, 1, 0);
    qvwin::SetIdleHook(nullptr);
    deadline.Cancel();
    qvwin::SetMessageBoxHook(nullptr);
    qvwin::SetFileDialogHook(nullptr);
    EXPECT_TRUE(qvwin::MessageBoxLog().empty()) << qvwin::MessageBoxLog()[0].text;
    EXPECT_TRUE(checkedList);
    EXPECT_TRUE(imported);
    EXPECT_TRUE(closed) << "Escape ended the dialog";
    EXPECT_EQ(step, 6);

    UOCatalog::Catalogues back;
    UOCatalog::LoadReport reports[UOCatalog::kKindCount];
    UOCatalog::ReadAll(work, back, reports);
    ASSERT_EQ(back.asteroids.size(), 1u);
    EXPECT_EQ(UOCatalog::NameOf(back.asteroids.begin()->second), "Rock X");
    EXPECT_DOUBLE_EQ(back.asteroids.begin()->second.a, 3.0);
    ASSERT_EQ(back.deepSky.size(), 1u);
    EXPECT_EQ(UOCatalog::NameOf(back.deepSky.begin()->second), "My galaxy");
    EXPECT_EQ(back.deepSky.begin()->second.type, 21u) << "the command id of Spiral";
    ASSERT_EQ(back.crafts.size(), 1u);
    EXPECT_EQ(back.crafts.begin()->second.elementKind, UOCatalog::kElementsTwoLine);
}
