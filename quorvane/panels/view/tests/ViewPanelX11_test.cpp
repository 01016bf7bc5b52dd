// The view panel in a sky window on a real X server, driven through XTest as a user would
// (the engine stands in by recording the window's requests):
// a zoom typed out of range and left for the next field, the Sun chosen from the object menu, the zoom
// movement on the main timer, and the question before a direction step while the view is
// held on its object, answered No with a click. The panel is left in the build folder as
// view_panel_x11.png (the view-mode button released) and view_panel_held_x11.png (pressed),
// the question as view_question_x11.png. Without DISPLAY (outside xvfb-run) the test is skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "MainTimer.h"
#include "MenuValues.h"
#include "NavigPadWnd.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "ShellTest.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ViewPanel.h"
#include "ViewTest.h"
#include "WndManager.h"
#include "orbitane.h"
#include "win/display.h"

#include "X11Test.h"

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

// A click made from a second connection while our own thread waits in a modal loop (a menu
// or a message box): once the window named name shows, a screenshot of it goes to png and
// the point (dx, dy) from its centre (dy from its bottom edge when fromBottom) is clicked;
// with no name, once the screen around (x, y) changes (the menu opened), (x, y) is clicked.
class LaterClick {
public:
    LaterClick(const char* name, int dx, int dy, bool fromBottom, int x, int y, const std::string& png) {
        // The connection and the picture before the click are taken here, before the click.
        ::Display* dpy = XOpenDisplay(nullptr);
        if (!dpy)
            return;
        Screenshot before;
        if (!name)
            before.Take(dpy, CRect(x - 20, y - 20, x + 200, y + 300));
        m_thread = std::thread([=, this] {
            int cx = x, cy = y;
            CRect box;
            for (int i = 0; i < 300 && name; ++i) {
                const Window w = FindNamed(dpy, DefaultRootWindow(dpy), name);
                XWindowAttributes a{};
                Window child = 0;
                int rx = 0, ry = 0;
                if (w && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable &&
                    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &rx, &ry, &child)) {
                    box = CRect(rx, ry, rx + a.width, ry + a.height);
                    cx = box.CenterPoint().x + dx;
                    cy = fromBottom ? box.bottom - dy : box.CenterPoint().y + dy;
                    m_found = true;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!name) {
                // No name (a pop-up menu): the pixels around the point change when it opens.
                box = CRect(x - 20, y - 20, x + 200, y + 300);
                Screenshot now;
                for (int i = 0; i < 200 && !m_found; ++i) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    m_found = now.Take(dpy, box) && now.rgb != before.rgb;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            Screenshot shot;
            if (m_found && shot.Take(dpy, box))
                shot.SavePng(png.c_str());
            XTestFakeMotionEvent(dpy, -1, cx, cy, 0);
            XFlush(dpy);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            XTestFakeButtonEvent(dpy, 1, 1, 0);
            XFlush(dpy);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            XTestFakeButtonEvent(dpy, 1, 0, 0);
            XFlush(dpy);
            XCloseDisplay(dpy);
        });
    }
    ~LaterClick() { Join(); }
    void Join() {
        if (m_thread.joinable())
            m_thread.join();
    }
    bool Found() const { return m_found; }

private:
    std::thread m_thread;
    std::atomic<bool> m_found{false};
};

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

TEST(ViewPanelOnTheXServer, ZoomObjectMovementAndTheQuestion) {
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X server (run under xvfb-run)";
    ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
    ::Display* dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    ASSERT_TRUE(XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor));
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    ClassCreatorTable::Clear();
    ClassCreatorTable::RegisterAll();

    auto* app = new CmdDisp::CmdDispatcher;
    auto* frame = new CWnd;
    frame->CreateEx(0, nullptr, "Quorvane 4", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 1024, 60, nullptr, nullptr);
    auto* timer = new MainTimer;
    timer->Init(frame, app);
    auto* manager = new QVGUI::WndManager(app);
    // The engine records what reaches it and answers nothing: the panel shows its own values.
    auto* engine = new shell_test::FakeEngine(app);
    CmdDisp::TCmdData<void*> setFrame(frame);
    app->Run(27, 4, &setFrame, 0);
    CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, frame});
    app->Run(0, 4, &create, 0);
    QVGUI::QvWindow* sky = manager->FindWindow(1);
    ASSERT_NE(sky, nullptr);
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
    sky->Insert(4, new CmdDisp::THandlesrItem<Recorder>(4, &recorder, &Recorder::On));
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
        LaterClick choose(nullptr, 0, 0, false, button.left + 30, button.bottom + 12,
                          QUORVANE_TEST_BINARY_DIR "/view_object_menu_x11.png");
        ClickControl(dpy, panel, 552);
        choose.Join();
        EXPECT_TRUE(choose.Found()) << "the object menu did not open";
        Settle(dpy, 400);
    }
    ASSERT_FALSE(recorder.Sent(64).empty());
    EXPECT_EQ(recorder.Sent(64).back().object.kind, QVGUI::KindCode("plnt"));
    EXPECT_EQ(recorder.Sent(64).back().object.number, 10);
    Settle(dpy, 300);
    EXPECT_EQ(Text(panel, 512), "Sun");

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
        LaterClick no("Object information", 40, 27, true, 0, 0, QUORVANE_TEST_BINARY_DIR "/view_question_x11.png");
        ClickControl(dpy, panel, 694);
        no.Join();
        EXPECT_TRUE(no.Found()) << "the question did not appear as a window";
        Settle(dpy, 300);
    }
    EXPECT_EQ(recorder.Sent(154).size(), directions);
    EXPECT_EQ(recorder.requests.size(), all);
    EXPECT_TRUE(panel->IsViewModeOn());

    delete manager;  // the windows with their pads and panels
    Settle(dpy, 200);
    delete engine;
    delete timer;
    delete app;
    delete frame;
    XCloseDisplay(dpy);
    ClassCreatorTable::Clear();
}
