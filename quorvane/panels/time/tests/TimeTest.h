// Test helpers of the time and tool panels: the headless display with the build's
// installation tree, a sky window standing in for the real one (a dispatcher on a window
// that records every engine request and can answer like the engine: a date it is sent
// comes back as 80 when it differs from the last one), the application dispatcher with the
// main timer, and a settable computer clock.
#ifndef QVPANELS_TIME_TESTS_TIMETEST_H
#define QVPANELS_TIME_TESTS_TIMETEST_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../common/tests/SkyWindowStandIn.h"
#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FacetraTypes.h"
#include "HomeLocation.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "PanelStrings.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "TimePanel.h"
#include "win/display.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace time_test {

// One engine request of a window: the inner id and the payload's values in words.
struct Request {
    unsigned long window = 0;
    unsigned long inner = 0;
    Facetra::Date date{};
    Facetra::TimeZone zone{};
    Facetra::Step step{};
    int value = 0;  // 103, 165 (char), 102 (int)
};

// The request an envelope (command 4) carries; false for another payload.
inline bool Decode(CmdDisp::CmdData* data, Request& r) {
    auto* command = panel_test::Envelope(data, r);
    if (!command)
        return false;
    if (auto* d = dynamic_cast<CmdDisp::TCmdData<Facetra::Date>*>(command->m_payload))
        r.date = d->m_value;
    if (auto* z = dynamic_cast<CmdDisp::TCmdData<Facetra::TimeZone>*>(command->m_payload))
        r.zone = z->m_value;
    if (auto* s = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(command->m_payload))
        r.step = s->m_value;
    if (auto* c = dynamic_cast<CmdDisp::TCmdData<char>*>(command->m_payload))
        r.value = c->m_value;
    if (auto* i = dynamic_cast<CmdDisp::TCmdData<int>*>(command->m_payload))
        r.value = i->m_value;
    return true;
}

// A sky window for the panels: a top-level window and its dispatcher. Command 4 is taken
// here (as the sky window would forward it); with echo set a date it is sent comes back as
// 80 on this dispatcher when it differs from the last date the engine holds.
class SkyStandIn : public panel_test::SkyWindowStandIn<Request, &Decode> {
public:
    SkyStandIn(unsigned long id, int x) : SkyWindowStandIn(id, x, 100, 500, 400) {}
    bool echo = false;
    Facetra::Date held{};
    int echoes = 0;

protected:
    void Answer(const Request& r) override {
        if (echo && r.inner == 80 && !(r.date.day == held.day && r.date.fraction == held.fraction)) {
            held = r.date;
            ++echoes;
            CmdDisp::TCmdData<Facetra::Date> answer(held);
            Run(CmdDisp::CmdSetDate, 4, &answer, 0);
        }
    }
};

// The settable computer clock: milliseconds since 1970-01-01 00:00 UT.
inline long long g_wallClockMs = 946728000000LL;  // 2000-01-01 12:00 UT

class TimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
        qvwin::SetWallClockSource([] { return g_wallClockMs; });
        qvwin::ClearMessageBoxLog();
        g_wallClockMs = 946728000000LL;
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        app = std::make_unique<CmdDisp::CmdDispatcher>();
        frame = new CWnd;
        frame->CreateEx(0, nullptr, "Quorvane 4", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr);
        timer.Init(frame, app.get());
    }
    void TearDown() override {
        for (auto& w : windows)
            w.reset();  // their pads (and panels) go with their windows
        qvwin::PumpMessages();
        delete frame;
        qvwin::SetWallClockSource(nullptr);
        qvwin::SetMessageBoxHook(nullptr);
        g_HomeLoc.SetDefault();
        ClassCreatorTable::Clear();
        EXPECT_TRUE(QVGUI::TimePanel::Panels().empty());
    }
    // A sky window with a pad holding a time panel (given the application dispatcher).
    QVGUI::TimePanel* MakePanel(unsigned long id = 1) {
        windows.push_back(std::make_unique<SkyStandIn>(id, 100 + 150 * static_cast<int>(windows.size())));
        SkyStandIn* sky = windows.back().get();
        auto* pad = new QVGUI::NavigPadWnd(1, 2);
        EXPECT_TRUE(pad->Create(sky, 600, 100, 762, 125, 1, 2, 1));
        auto* panel = new QVGUI::TimePanel(id, sky, pad, "media:layouts:timepanel.ldf");
        pad->AddPage(panel, "", 0, 0, 0, 0, nullptr, 0, nullptr);
        pad->ShowCurrentPage();
        panel->SetAppDispatcher(app.get());
        qvwin::PumpMessages();
        sky->requests.clear();
        return panel;
    }
    SkyStandIn& Sky(std::size_t i = 0) { return *windows.at(i); }
    // The engine reports a value on a window's dispatcher (the first window's by default).
    template <class T>
    void Report(unsigned long id, const T& value, std::size_t window = 0) {
        CmdDisp::TCmdData<T> payload(value);
        windows.at(window)->Run(id, 4, &payload, 0);
    }
    static Facetra::Date DateOf(long day, double fraction, int mode = 1) {
        Facetra::Date d;
        d.day = day;
        d.fraction = fraction;
        d.timeMode = mode;
        return d;
    }
    static std::string Text(QVGUI::TimePanel* panel, long id) {
        char text[256] = {};
        if (CWnd* c = panel->FindControl(id))
            c->GetWindowText(text, sizeof text);
        return text;
    }
    static void Command(QVGUI::TimePanel* panel, WPARAM w, LPARAM l) {
        panel->SendMessage(WM_COMMAND, w, l);
        qvwin::PumpMessages();
    }

    std::unique_ptr<CmdDisp::CmdDispatcher> app;
    CWnd* frame = nullptr;
    MainTimer timer;
    std::vector<std::unique_ptr<SkyStandIn>> windows;
};

}  // namespace time_test

#endif  // QVPANELS_TIME_TESTS_TIMETEST_H
