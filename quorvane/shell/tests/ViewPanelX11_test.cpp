// The view panel in a sky window on a real X server, driven through XTest as a user would
// (the engine stands in by recording the window's requests):
// a zoom typed out of range and left for the next field, the Sun chosen from the object menu
// (and its "Stars: Variables" submenu opened from the keyboard, left as
// view_variables_menu_x11.png), the zoom
// movement on the main timer, and the question before a direction step while the view is
// held on its object, answered No with a click. The panel is left in the build folder as
// view_panel_x11.png (the view-mode button released) and view_panel_held_x11.png (pressed),
// the question as view_question_x11.png. Without DISPLAY (outside xvfb-run) the test is skipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CmdDispatcher.h"
#include "Command.h"
#include "MainTimer.h"
#include "MenuValues.h"
#include "NavigPadWnd.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "ShellTest.h"
#include "SkyWindowFixture.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ViewPanel.h"
#include "ViewTest.h"
#include "WndManager.h"
#include "orbitane.h"
#include "win/display.h"

#include "X11Fixture.h"
#include "CmdIds.h"

namespace {

using namespace x11_test;

// The requests the sky window passes to the engine (command 4), as seen beside it.
struct Recorder {
    using Request = view_test::Request;
    long On(unsigned long, CmdDisp::CmdData* data) {
        Request r;
        if (!view_test::Decode(data, r))
            return 1;
        requests.push_back(r);
        return 0;
    }
    std::vector<Request> Sent(unsigned long inner) const {
        std::vector<Request> out;
        for (const Request& r : requests)
            if (r.inner == inner)
                out.push_back(r);
        return out;
    }
    std::vector<Request> requests;
};

// Saves the screen under a rectangle (kept on the screen) as a picture of the build folder.
Screenshot SaveShot(::Display* dpy, CRect box, const char* png) {
    box.left = std::max(0L, static_cast<long>(box.left));
    box.top = std::max(0L, static_cast<long>(box.top));
    box.right = std::min(static_cast<long>(DisplayWidth(dpy, DefaultScreen(dpy))), static_cast<long>(box.right));
    box.bottom = std::min(static_cast<long>(DisplayHeight(dpy, DefaultScreen(dpy))), static_cast<long>(box.bottom));
    Screenshot shot;
    if (shot.Take(dpy, box))
        shot.SavePng(png);
    return shot;
}

// Raw key events, one level of the menus at a time: the loop of a menu takes them.
void RawKeyList(::Display* dpy, const std::vector<KeySym>& keys) {
    for (KeySym k : keys)
        RawKeys(dpy, {k});
}

// The position of the item with the text among a menu's selectable items (what the arrow
// keys count), or -1.
int KeyPosition(HMENU menu, const char* text) {
    int selectable = 0;
    for (int k = 0; k < GetMenuItemCount(menu); ++k) {
        // (A pop-up item's state carries its item count in the high byte, not flags.)
        if (GetSubMenu(menu, k) == nullptr && (GetMenuState(menu, static_cast<UINT>(k), MF_BYPOSITION) & MF_SEPARATOR))
            continue;
        char item[128] = {};
        GetMenuString(menu, static_cast<UINT>(k), item, sizeof item, MF_BYPOSITION);
        if (std::string(item) == text)
            return selectable;
        ++selectable;
    }
    return -1;
}

std::string Text(QVGUI::ViewPanel* panel, long id) {
    char text[256] = {};
    if (CWnd* c = panel->FindControl(id))
        c->GetWindowText(text, sizeof text);
    return text;
}

CRect Rect(QVGUI::ViewPanel* panel, long id) { return ScreenRect(panel->FindControl(id)); }

void ClickControl(::Display* dpy, QVGUI::ViewPanel* panel, long id) {
    const CPoint c = Rect(panel, id).CenterPoint();
    Click(dpy, c.x, c.y);
}

// Replaces an edit's text by typing, then leaves it for the edit away.
void TypeInto(::Display* dpy, QVGUI::ViewPanel* panel, long id, const char* digits, long away) {
    ClickControl(dpy, panel, id);
    Key(dpy, XK_End);
    for (int i = 0; i < 9; ++i)
        Key(dpy, XK_BackSpace);
    for (const char* d = digits; *d; ++d)
        Key(dpy, *d == '.' ? XK_period : static_cast<KeySym>(XK_0 + (*d - '0')));
    ClickControl(dpy, panel, away);
    Settle(dpy, 200);
}

// Pixels of a screen rectangle darker than a grey: text drawn there.
int DarkPixels(const Screenshot& shot, const CRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            const COLORREF p = shot.At(x, y);
            if (GetRValue(p) + GetGValue(p) + GetBValue(p) < 3 * 80)
                ++n;
        }
    return n;
}

}  // namespace

// The engine records what reaches it and answers nothing: the panel shows its own values.
// The zoom movement runs on the main timer.
class ViewPanelOnTheXServer : public shell_test::SkyWindowTest<shell_test::FakeEngine, x11_test::OnX11<>> {
protected:
    ViewPanelOnTheXServer() { withMainTimer = true; }
};

TEST_F(ViewPanelOnTheXServer, ZoomObjectMovementAndTheQuestion) {
    sky->MoveWindow(10, 80, 600, 480);
    QVGUI::ViewPanel* panel = sky->GetViewPanel();
    ASSERT_NE(panel, nullptr);
    QVGUI::NavigPadWnd* pad = QVGUI::NavigPadWnd::PadOf(panel);
    ASSERT_NE(pad, nullptr);
    QVGUI::NavigPadWnd::SelectPage(sky, panel);
    CRect padRect = ScreenRect(pad);
    pad->MoveWindow(760, 4, padRect.Width(), padRect.Height());
    pad->ShowWindow(SW_SHOW);
    if (qvwin::NativeWindow(pad->GetSafeHwnd()) != 0)
        XRaiseWindow(dpy, qvwin::NativeWindow(pad->GetSafeHwnd()));
    Recorder recorder;
    sky->Insert(CmdDisp::CmdEngineRequest,
                new CmdDisp::THandlesrItem<Recorder>(CmdDisp::CmdEngineRequest, &recorder, &Recorder::On));
    Settle(dpy, 600);
    ASSERT_TRUE(panel->IsWindowVisible());

    // Zoom 12345 typed and the field left: the edit shows the maximum, and 4 carries 65 with it.
    TypeInto(dpy, panel, 541, "12345", 542);
    EXPECT_EQ(Text(panel, 541), "9999.000");
    ASSERT_FALSE(recorder.Sent(65).empty());
    EXPECT_EQ(recorder.Sent(65).back().number, 9999.0);

    // The Sun from the object menu: its first item, under the button's left edge.
    {
        const CRect button = Rect(panel, 552);
        const CPoint first(button.left + 30, button.bottom + 12);
        ModalScript choose(dpy);
        choose.OnNewMenu("the object menu", [&](HWND) {
            SaveShot(dpy, CRect(first.x - 20, first.y - 20, first.x + 200, first.y + 300),
                     QUORVANE_TEST_BINARY_DIR "/view_object_menu_x11.png");
            RawClick(dpy, first.x, first.y);
        });
        choose.Start();
        ClickControl(dpy, panel, 552);
        choose.Stop();
        EXPECT_TRUE(choose.Finished()) << choose.Failure();
        Settle(dpy, 400);
    }
    ASSERT_FALSE(recorder.Sent(64).empty());
    EXPECT_EQ(recorder.Sent(64).back().object.kind, QVGUI::KindCode("plnt"));
    EXPECT_EQ(recorder.Sent(64).back().object.number, 10);
    Settle(dpy, 300);
    EXPECT_EQ(Text(panel, 512), "Sun");

    // The object menu opened again and walked with the keys to "Stars", "Variables": the
    // third level shows the seven classes; Escape closes all and nothing is chosen.
    {
        const HMENU top = panel->GetObjectMenu()->GetSafeHmenu();
        const int stars = KeyPosition(top, "Stars");
        ASSERT_GE(stars, 0);
        HMENU starMenu = nullptr;
        for (int k = 0; k < GetMenuItemCount(top) && !starMenu; ++k) {
            char item[64] = {};
            GetMenuString(top, static_cast<UINT>(k), item, sizeof item, MF_BYPOSITION);
            if (std::string(item) == "Stars")
                starMenu = GetSubMenu(top, k);
        }
        ASSERT_NE(starMenu, nullptr);
        const int variables = KeyPosition(starMenu, "Variables");
        ASSERT_GE(variables, 0);
        // Down to "Stars" (the menu opens with no item lit) and Right into it; down to
        // "Variables" (a submenu opened by a key lights its first item) and Right into it.
        std::vector<KeySym> toStars(static_cast<std::size_t>(stars + 1), XK_Down);
        toStars.push_back(XK_Right);
        std::vector<KeySym> toVariables(static_cast<std::size_t>(variables), XK_Down);
        toVariables.push_back(XK_Right);
        const CRect button = Rect(panel, 552);
        const std::size_t sent = recorder.Sent(64).size();
        Screenshot shot;
        ModalScript walk(dpy);
        walk.OnNewMenu("the object menu", [&](HWND) { RawKeyList(dpy, toStars); })
            .OnNewMenu("the \"Stars\" submenu", [&](HWND) { RawKeyList(dpy, toVariables); })
            .OnNewMenu("the \"Variables\" submenu", [&](HWND) {
                shot = SaveShot(dpy,
                                CRect(button.left - 10, button.bottom - 4, std::min<long>(button.left + 640, 1279),
                                      button.bottom + 500),
                                QUORVANE_TEST_BINARY_DIR "/view_variables_menu_x11.png");
                RawKeyList(dpy, {XK_Escape, XK_Escape, XK_Escape});
            });
        walk.Start();
        ClickControl(dpy, panel, 552);
        walk.Stop();
        EXPECT_TRUE(walk.Finished()) << walk.Failure();
        // Three levels side by side: the menu face reaches past the second level's right.
        ASSERT_GT(shot.width, 380);
        // The levels open level with the highlighted "Stars" row of the first.
        int row = shot.top;
        while (row < shot.top + shot.height - 1 &&
               shot.Count(CRect(shot.left + 100, row, shot.left + 101, row + 1), ::GetSysColor(COLOR_HIGHLIGHT), 8) == 0)
            ++row;
        ASSERT_LT(row, shot.top + shot.height - 120) << "no highlighted row in the first level";
        const CRect third(shot.left + 280, row + 10, shot.left + 380, row + 120);
        EXPECT_GT(shot.Count(third, ::GetSysColor(COLOR_MENU), 8), third.Width() * third.Height() / 2)
            << "the classes' submenu";
        // Seven rows, not the brightest stars' long list: no menu face below them (counted
        // from the highlighted "Stars" row, wherever the object menu's fixed entries put it).
        const CRect below(shot.left + 280, row + 140, shot.left + 380, std::min(row + 260, shot.top + shot.height - 1));
        EXPECT_LT(shot.Count(below, ::GetSysColor(COLOR_MENU), 8), below.Width() * below.Height() / 10)
            << "the third level is the seven classes of \"Variables\"";
        Settle(dpy, 300);
        EXPECT_EQ(recorder.Sent(64).size(), sent) << "Escape chose nothing";
    }

    // The zoom movement: each 65 is the previous one times the zoom step; after the stop, no more.
    TypeInto(dpy, panel, 541, "1", 542);
    const double step = panel->Values().zoomStep.working;
    ASSERT_GT(step, 1.0);
    const std::size_t before = recorder.Sent(65).size();
    ClickControl(dpy, panel, 595);
    ASSERT_TRUE(panel->IsMoving(QVGUI::ViewPanel::kZoomIn));
    for (int i = 0; i < 3; ++i) {
        timer->Tick();
        Settle(dpy, 100);
    }
    const std::vector<Recorder::Request> zooms = recorder.Sent(65);
    ASSERT_EQ(zooms.size(), before + 3);
    for (std::size_t k = before; k < zooms.size(); ++k)
        EXPECT_NEAR(zooms[k].number, zooms[k - 1].number * step, 1e-9 * zooms[k].number) << k;
    ClickControl(dpy, panel, 593);
    EXPECT_FALSE(panel->IsMoving(QVGUI::ViewPanel::kZoomIn));
    timer->Tick();
    Settle(dpy, 100);
    EXPECT_EQ(recorder.Sent(65).size(), before + 3);

    // The panel with the view-mode button released, then pressed.
    const CRect page = ScreenRect(panel);
    const CRect hold = Rect(panel, 590);
    Screenshot released;
    ASSERT_TRUE(released.Take(dpy, page));
    EXPECT_TRUE(released.SavePng(QUORVANE_TEST_BINARY_DIR "/view_panel_x11.png"));
    ClickControl(dpy, panel, 590);
    Settle(dpy, 300);
    ASSERT_TRUE(panel->IsViewModeOn());
    ASSERT_FALSE(recorder.Sent(82).empty());
    EXPECT_EQ(recorder.Sent(82).back().value, 1);
    Screenshot held;
    ASSERT_TRUE(held.Take(dpy, page));
    EXPECT_TRUE(held.SavePng(QUORVANE_TEST_BINARY_DIR "/view_panel_held_x11.png"));
    int differ = 0;
    for (int y = hold.top; y < hold.bottom; ++y)
        for (int x = hold.left; x < hold.right; ++x)
            differ += released.At(x, y) != held.At(x, y) ? 1 : 0;
    EXPECT_GT(differ, hold.Width() * hold.Height() / 10) << "the pressed face looks like the released one";
    // The edits show their texts.
    for (long id : {521L, 527L, 533L, 541L, 542L, 512L})
        EXPECT_GT(DarkPixels(held, Rect(panel, id)), 8) << id;

    // With the view held, a longitude step asks first; No sends nothing.
    const std::size_t directions = recorder.Sent(154).size();
    const std::size_t all = recorder.requests.size();
    {
        // No: the second of the buttons along the bottom, right of the centre.
        ModalScript no(dpy);
        no.OnWindow(
            "the question \"Object information\"", [] { return ::FindWindow(nullptr, "Object information"); },
            [&](HWND box) {
                CRect r;
                ::GetWindowRect(box, &r);
                SaveShot(dpy, r, QUORVANE_TEST_BINARY_DIR "/view_question_x11.png");
                RawClick(dpy, r.CenterPoint().x + 40, r.bottom - 27);
            });
        no.Start();
        ClickControl(dpy, panel, 694);
        no.Stop();
        EXPECT_TRUE(no.Finished()) << no.Failure();
        Settle(dpy, 300);
    }
    EXPECT_EQ(recorder.Sent(154).size(), directions);
    EXPECT_EQ(recorder.requests.size(), all);
    EXPECT_TRUE(panel->IsViewModeOn());

}
