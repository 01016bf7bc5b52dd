// The time panel in real sky windows on an X server, driven as a user drives it: an hour
// typed and tabbed away from, a step, the clock run on the real main timer and stopped, two
// windows linked, the panel's tab dragged out to empty screen, and the zoom tool picked on
// the tool panel. Every request that reaches the engine is recorded on its way (command 4 on
// the application dispatcher); the engine is the real one and echoes what changes. The pad
// (2000-01-01 12:00 UT shown) and the tool panel are left as PNGs in the build folder.
// Without DISPLAY (outside xvfb-run) the tests are skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ClassCreatorTable.h"
#include "ProgramWiring.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "DocManager.h"
#include "FacetraTypes.h"
#include "HomeLocation.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "SkyDocument.h"
#include "TCmdData.h"
#include "TimePanel.h"
#include "ToolPanel.h"
#include "WndManager.h"
#include "win/display.h"
#include "win/frame.h"
#include "win/win32.h"

#include "X11Test.h"
#include "CmdIds.h"

namespace {

using QVGUI::NavigPadWnd;
using QVGUI::TimePanel;

// One engine request as it left a sky window.
struct Sent {
    unsigned long inner = 0;
    unsigned long window = 0;
    Facetra::Date date{};
    int value = 0;
};

// The application dispatcher, recording every envelope (4) before the engine takes it.
class RecordingApp : public CmdDisp::CmdDispatcher {
public:
    long Run(unsigned long id, long type, CmdDisp::CmdData* data, long address) override {
        if (id == 4)
            if (auto* c = dynamic_cast<CmdDisp::Command*>(data)) {
                Sent s;
                s.inner = c->m_innerId;
                s.window = c->m_windowId;
                if (auto* d = dynamic_cast<CmdDisp::TCmdData<Facetra::Date>*>(c->m_payload))
                    s.date = d->m_value;
                if (auto* ch = dynamic_cast<CmdDisp::TCmdData<char>*>(c->m_payload))
                    s.value = ch->m_value;
                log.push_back(s);
            }
        return CmdDispatcher::Run(id, type, data, address);
    }
    std::vector<Sent> Of(unsigned long inner, unsigned long window) const {
        std::vector<Sent> out;
        for (const Sent& s : log)
            if (s.inner == inner && s.window == window)
                out.push_back(s);
        return out;
    }
    std::vector<Sent> log;
};

// The main frame's part here: the main timer, ticking on the frame's window timer.
class TimerFrame : public CWnd {
public:
    MainTimer timer;

protected:
    void OnTimer(UINT_PTR id) override {
        if (id == MainTimer::kTimerId)
            timer.Tick();
    }
};

double Instant(const Facetra::Date& d) { return static_cast<double>(d.day) + d.fraction; }

class TimePanelOnX : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server (run under xvfb-run)";
        dpy = x11_test::OpenServer();
        ASSERT_NE(dpy, nullptr);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        qvwin::SetResourceFolder(QUORVANE_TREE_DIR "/res");
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        WireProgram();

        app = std::make_unique<RecordingApp>();
        frame = new TimerFrame;
        frame->CreateEx(0, nullptr, "Quorvane 4", WS_POPUP | WS_VISIBLE | WS_BORDER, 0, 0, 1024, 40, nullptr,
                        nullptr);
        frame->timer.Init(frame, app.get());
        manager = new QVGUI::WndManager(app.get());
        engine = new QvDoc::DocManager(app.get());
        engine->InitGraphEngine(1, 40, 63456);
        CmdDisp::TCmdData<void*> setFrame(frame);
        app->Run(CmdDisp::CmdSetMainFrame, 4, &setFrame, 0);
    }
    void TearDown() override {
        if (dpy == nullptr)
            return;
        delete manager;
        delete engine;
        delete frame;  // its timer leaves the application dispatcher
        app.reset();
        qvwin::PumpMessages();
        ClassCreatorTable::Clear();
        EXPECT_TRUE(TimePanel::Panels().empty());
        EXPECT_TRUE(NavigPadWnd::Pads().empty());
        XCloseDisplay(dpy);
    }

    // Sky window id (made through the engine), its window at rect, its pad at pad.
    QVGUI::QvWindow* OpenWindow(unsigned long id, RECT rect, POINT pad) {
        CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, frame});
        app->Run(CmdDisp::CmdCreateDocument, 4, &create, 0);
        QVGUI::QvWindow* w = manager->FindWindow(id);
        if (!w)
            return nullptr;
        w->MoveWindow(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        RECT r;
        w->GetFirstPad()->GetWindowRect(&r);
        w->GetFirstPad()->MoveWindow(pad.x, pad.y, r.right - r.left, r.bottom - r.top);
        x11_test::Settle(dpy, 200);
        return w;
    }
    // The engine sets the window's instant (as a workspace would), no longer following the
    // computer clock: the panel shows it.
    void SetInstant(unsigned long window, long day, double fraction, int mode) {
        CmdDisp::Command follow(CmdDisp::CmdTimeByte, 4, static_cast<std::uint32_t>(window),
                                new CmdDisp::TCmdData<char>(0));
        app->Run(CmdDisp::CmdEngineRequest, 4, &follow, 0);
        Facetra::Date d;
        d.day = day;
        d.fraction = fraction;
        d.timeMode = mode;
        CmdDisp::Command envelope(CmdDisp::CmdSetDate, 4, static_cast<std::uint32_t>(window),
                                  new CmdDisp::TCmdData<Facetra::Date>(d));
        app->Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
        x11_test::Settle(dpy, 150);
    }
    // The screen centre of a control of a panel.
    static POINT Centre(CWnd* panel, long id) {
        CWnd* control = panel->GetDlgItem(static_cast<int>(id));
        RECT r{0, 0, 0, 0};
        if (control)
            control->GetWindowRect(&r);
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    void ClickControl(CWnd* panel, long id) {
        const POINT p = Centre(panel, id);
        x11_test::Click(dpy, p.x, p.y);
        x11_test::Settle(dpy, 100);
    }
    // Activates a sky window as a user does: a click on its caption.
    void Activate(QVGUI::QvWindow* w) {
        const qvwin::FrameLayout f = qvwin::GetFrameLayout(w->GetSafeHwnd());
        const CRect r = x11_test::ScreenRect(w);
        // Press and release are queued at the server together: a press on a caption starts
        // the window's own move loop, which runs until the release arrives.
        XTestFakeMotionEvent(dpy, -1, r.left + f.caption.left + 80, r.top + f.caption.top + 4, 0);
        XTestFakeButtonEvent(dpy, 1, 1, 0);
        XTestFakeButtonEvent(dpy, 1, 0, 20);
        XFlush(dpy);
        x11_test::Settle(dpy, 300);
    }
    // Waits (at most 2 s) until pred holds.
    template <class Pred>
    bool WaitFor(Pred pred) {
        for (int i = 0; i < 100 && !pred(); ++i)
            x11_test::Settle(dpy, 20);
        return pred();
    }

    ::Display* dpy = nullptr;
    std::unique_ptr<RecordingApp> app;
    TimerFrame* frame = nullptr;
    QVGUI::WndManager* manager = nullptr;
    QvDoc::DocManager* engine = nullptr;
};

constexpr long kNoon2000 = 2451545;  // JD 2451545.0: 2000-01-01 12:00 UT
constexpr double kMinute = 1.0 / 1440.0;

TEST_F(TimePanelOnX, TypingStepsAndRunningOnTheMainTimer) {
    QVGUI::QvWindow* sky = OpenWindow(1, RECT{20, 80, 620, 520}, POINT{700, 80});
    ASSERT_NE(sky, nullptr);
    TimePanel* panel = sky->GetTimePanel();
    ASSERT_NE(panel, nullptr);
    NavigPadWnd* pad = NavigPadWnd::PadOf(panel);
    ASSERT_NE(pad, nullptr);
    ASSERT_TRUE(pad->IsWindowVisible());
    ASSERT_GT(x11_test::ScreenRect(panel).Height(), 200) << "a new window's panel shows its four folders";
    SetInstant(1, kNoon2000, 0.0, 1);
    ASSERT_EQ(panel->Current().julianDay, kNoon2000);
    ASSERT_EQ(panel->Current().hour, 12);

    // The pad as the user sees it: the universal date in its fields.
    x11_test::Settle(dpy, 200);
    x11_test::Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy, x11_test::ScreenRect(pad)));
    ASSERT_TRUE(shot.SavePng(QUORVANE_TEST_BINARY_DIR "/x11_time_panel.png"));
    for (long field : {502L, 503L, 504L, 506L, 507L}) {
        CRect r = x11_test::ScreenRect(panel->GetDlgItem(static_cast<int>(field)));
        r.DeflateRect(1, 1);
        EXPECT_GT(shot.Count(r, RGB(0, 0, 0), 90), 6) << "text in field " << field;
    }

    // The linking folder's caption, no longer "(on)" since the window stopped following the
    // computer clock: nothing of the longer text is left right of the shorter one.
    {
        const CRect folder = x11_test::ScreenRect(panel->GetDlgItem(601));
        const CRect rest(folder.left + 85, folder.top, folder.right - 4, folder.top + 12);
        EXPECT_EQ(shot.Count(rest, RGB(0, 0, 0), 90), 0) << "stale caption text";
    }

    // An hour typed over the old one. Tab goes on to the minutes (the date and time fields
    // are one focus ring: nothing is sent while the user moves between them); Enter sends.
    app->log.clear();
    const POINT hour = Centre(panel, 506);
    x11_test::Click(dpy, hour.x, hour.y);
    x11_test::Key(dpy, XK_End);
    for (int i = 0; i < 3; ++i)
        x11_test::Key(dpy, XK_BackSpace);
    x11_test::Key(dpy, XK_1);
    x11_test::Key(dpy, XK_5);
    char typed[16] = {};
    panel->GetDlgItem(506)->GetWindowText(typed, sizeof typed);
    EXPECT_STREQ(typed, "15");
    x11_test::Key(dpy, XK_Tab);
    EXPECT_EQ(::GetFocus(), panel->GetDlgItem(507)->GetSafeHwnd()) << "on to the minutes";
    EXPECT_TRUE(app->Of(80, 1).empty());
    x11_test::Key(dpy, XK_Return);
    ASSERT_TRUE(WaitFor([&] { return !app->Of(80, 1).empty(); })) << "no date sent";
    std::vector<Sent> dates = app->Of(80, 1);
    EXPECT_EQ(dates.back().date.day, kNoon2000);
    EXPECT_NEAR(dates.back().date.fraction, 3.0 / 24.0, 1e-9) << "15:00 UT";
    EXPECT_EQ(engine->Document(1)->State().date.day, kNoon2000);
    EXPECT_NEAR(engine->Document(1)->State().date.fraction, 3.0 / 24.0, 1e-9);

    // One step forward: the default step of three minutes.
    app->log.clear();
    ClickControl(panel, 354);
    dates = app->Of(80, 1);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_NEAR(Instant(dates[0].date) - (kNoon2000 + 3.0 / 24.0), 3 * kMinute, 1e-9);

    // Run forward on the real main timer for a second, then stop.
    app->log.clear();
    ClickControl(panel, 355);
    EXPECT_TRUE(panel->IsRunningForward());
    EXPECT_TRUE(frame->timer.IsRunning());
    x11_test::Settle(dpy, 1000);
    ClickControl(panel, 353);
    EXPECT_FALSE(panel->IsRunningForward());
    EXPECT_FALSE(frame->timer.IsRunning());
    dates = app->Of(80, 1);
    ASSERT_GE(dates.size(), 3u) << "a tick every 200 ms";
    EXPECT_LE(dates.size(), 8u);
    for (std::size_t i = 1; i < dates.size(); ++i)
        EXPECT_NEAR(Instant(dates[i].date) - Instant(dates[i - 1].date), 3 * kMinute, 1e-9) << i;
    const std::vector<Sent> flags = app->Of(103, 1);
    ASSERT_GE(flags.size(), 2u);
    EXPECT_EQ(flags.front().value, 1) << "running";
    EXPECT_EQ(flags.back().value, 0) << "stopped";
    EXPECT_NEAR(Instant(engine->Document(1)->State().date), Instant(dates.back().date), 1e-9);
}

TEST_F(TimePanelOnX, TwoLinkedWindowsShareTheInstant) {
    QVGUI::QvWindow* one = OpenWindow(1, RECT{20, 80, 520, 420}, POINT{700, 80});
    QVGUI::QvWindow* two = OpenWindow(2, RECT{20, 500, 520, 840}, POINT{900, 80});
    ASSERT_TRUE(one && two);
    TimePanel* first = one->GetTimePanel();
    TimePanel* second = two->GetTimePanel();
    ASSERT_TRUE(first && second);
    SetInstant(1, kNoon2000, 0.0, 1);
    SetInstant(2, kNoon2000 + 100, 0.25, 1);

    // The pads of the active window are shown: each window is activated by its caption
    // before its panel is used. Synchronising in one window links every window, and the
    // others take its instant.
    Activate(two);
    ASSERT_TRUE(NavigPadWnd::PadOf(second)->IsWindowVisible());
    ASSERT_FALSE(NavigPadWnd::PadOf(first)->IsWindowVisible()) << "an inactive window's pad is hidden";
    app->log.clear();
    ClickControl(second, 802);
    ASSERT_TRUE(first->IsLinked());
    ASSERT_TRUE(second->IsLinked());
    ASSERT_FALSE(app->Of(80, 1).empty());
    EXPECT_EQ(app->Of(80, 1).back().date.day, kNoon2000 + 100);
    EXPECT_EQ(app->Of(80, 1).back().date.fraction, 0.25);
    Activate(one);
    ASSERT_TRUE(NavigPadWnd::PadOf(first)->IsWindowVisible());

    app->log.clear();
    ClickControl(first, 354);
    const std::vector<Sent> own = app->Of(80, 1), other = app->Of(80, 2);
    ASSERT_FALSE(own.empty());
    ASSERT_FALSE(other.empty()) << "the linked window follows";
    EXPECT_EQ(other.back().date.day, own.back().date.day);
    EXPECT_EQ(other.back().date.fraction, own.back().date.fraction);
    EXPECT_EQ(engine->Document(2)->State().date.day, engine->Document(1)->State().date.day);
    EXPECT_EQ(engine->Document(2)->State().date.fraction, engine->Document(1)->State().date.fraction);
    EXPECT_EQ(second->Current().julianDay, first->Current().julianDay) << "the other panel shows it";
    EXPECT_LE(app->log.size(), 8u) << "no endless exchange";

    // Unlinked again, a step in the first leaves the second alone.
    ClickControl(first, 802);
    ASSERT_FALSE(first->IsLinked());
    app->log.clear();
    ClickControl(first, 354);
    EXPECT_FALSE(app->Of(80, 1).empty());
    EXPECT_TRUE(app->Of(80, 2).empty());
}

TEST_F(TimePanelOnX, TheTabDraggedToEmptyScreenMakesASecondPad) {
    QVGUI::QvWindow* sky = OpenWindow(1, RECT{20, 80, 620, 520}, POINT{700, 80});
    ASSERT_NE(sky, nullptr);
    TimePanel* panel = sky->GetTimePanel();
    NavigPadWnd* pad = sky->GetFirstPad();
    x11_test::Settle(dpy, 200);
    ASSERT_EQ(pad->ItemCount(), 3) << "the time, location and view panels";
    ASSERT_EQ(pad->FindTab(panel), 0);

    const RECT before = x11_test::ScreenRect(pad);
    const RECT& tab = pad->TabRects().at(0);
    POINT from{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
    pad->ClientToScreen(&from);
    const CPoint to(400, 650);
    x11_test::Drag(dpy, CPoint(from.x, from.y), to);
    x11_test::Settle(dpy, 200);

    ASSERT_EQ(NavigPadWnd::Pads().size(), 2u);
    NavigPadWnd* made = NavigPadWnd::PadOf(panel);
    ASSERT_NE(made, pad);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pad->ItemCount(), 2);
    EXPECT_TRUE(made->IsWindowVisible());
    EXPECT_EQ(made->GetOwnerWindow(), sky);
    const RECT r = x11_test::ScreenRect(made);
    EXPECT_EQ(r.left, to.x - (from.x - before.left)) << "the pointer holds its place on the pad";
    EXPECT_EQ(r.top, to.y - (from.y - before.top));
    EXPECT_EQ(::GetCapture(), nullptr);

    // The panel on its new pad still steers its window.
    SetInstant(1, kNoon2000, 0.0, 1);
    app->log.clear();
    ClickControl(panel, 354);
    const std::vector<Sent> dates = app->Of(80, 1);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_NEAR(Instant(dates[0].date), kNoon2000 + 3 * kMinute, 1e-9);
}

TEST_F(TimePanelOnX, ClickingTheZoomToolMakesItCurrent) {
    QVGUI::QvWindow* sky = OpenWindow(1, RECT{20, 80, 620, 520}, POINT{700, 80});
    ASSERT_NE(sky, nullptr);
    QVGUI::ToolPanel* tools = sky->GetToolPanel();
    ASSERT_NE(tools, nullptr);
    tools->MoveWindow(700, 600, x11_test::ScreenRect(tools).Width(), x11_test::ScreenRect(tools).Height());
    if (!tools->IsWindowVisible())
        tools->ShowPanel(true, false);
    x11_test::Settle(dpy, 200);
    ASSERT_EQ(sky->GetCurrentTool(), QVGUI::ToolPanel::kSelect);
    const HCURSOR selectCursor = tools->GetToolCursor();

    ClickControl(tools, QVGUI::ToolPanel::kZoom);
    EXPECT_EQ(sky->GetCurrentTool(), QVGUI::ToolPanel::kZoom);
    EXPECT_EQ(tools->GetCurrentTool(), QVGUI::ToolPanel::kZoom);
    x11_test::Settle(dpy, 200);

    x11_test::Screenshot shot;
    ASSERT_TRUE(shot.Take(dpy, x11_test::ScreenRect(tools)));
    ASSERT_TRUE(shot.SavePng(QUORVANE_TEST_BINARY_DIR "/x11_tool_panel.png"));
    // The pressed button's face differs from the released ones, which look alike.
    auto face = [&](long id) {
        std::vector<COLORREF> pixels;
        const CRect r = x11_test::ScreenRect(tools->GetDlgItem(static_cast<int>(id)));
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                pixels.push_back(shot.At(x, y));
        return pixels;
    };
    auto differing = [](const std::vector<COLORREF>& a, const std::vector<COLORREF>& b) {
        int n = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    };
    const auto select = face(QVGUI::ToolPanel::kSelect), direction = face(QVGUI::ToolPanel::kDirection),
               zoom = face(QVGUI::ToolPanel::kZoom), measure = face(QVGUI::ToolPanel::kMeasure);
    // Released faces: the same frame and background, only the emblems differ.
    const auto frameOf = [](const std::vector<COLORREF>& f) {
        std::vector<COLORREF> edge;
        for (int i = 0; i < 24; ++i)
            edge.push_back(f[static_cast<std::size_t>(i)]);  // the top row
        return edge;
    };
    EXPECT_EQ(frameOf(select), frameOf(measure)) << "released faces share their top edge";
    EXPECT_NE(frameOf(zoom), frameOf(select)) << "the pressed face is sunk";
    EXPECT_GT(differing(zoom, direction), 40);

    // Over the sky the window shows the zoom tool's cursor.
    EXPECT_NE(tools->GetToolCursor(), nullptr);
    EXPECT_NE(tools->GetToolCursor(), selectCursor);
}

}  // namespace
