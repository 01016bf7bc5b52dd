// Test helpers of the view panel: the headless display with the build's installation tree,
// a sky window standing in for the real one (its dispatcher records every engine request
// sent through command 4), the application dispatcher with the main timer and a recorder
// of command 42, and a message-box hook that answers the view-mode question.
#ifndef QVPANELS_VIEW_TESTS_VIEWTEST_H
#define QVPANELS_VIEW_TESTS_VIEWTEST_H

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../common/tests/SkyWindowStandIn.h"
#include "ClassCreatorTable.h"
#include "CmdDispatcher.h"
#include "Command.h"
#include "FacetraTypes.h"
#include "MainTimer.h"
#include "NavigPadWnd.h"
#include "PayloadTypes.h"
#include "QuorvanePath.h"
#include "SphCoor.h"
#include "TCmdData.h"
#include "THandlesrItem.h"
#include "ViewPanel.h"
#include "win/display.h"
#include "win/win32.h"
#include "CmdIds.h"

namespace view_test {

// One engine request of a window: the inner id and the payload's value.
struct Request {
    unsigned long window = 0;
    unsigned long inner = 0;
    double number = 0;       // 65, 75, 85 (double); 69, 70, 155 (the step's value)
    int unit = -1;           // the step's unit
    int value = 0;           // 82, 152, 153, 156 (char), 102 (int)
    SphViewCoor direction{};  // 154
    SSO_ID object;           // 64
    bool isStep = false;
};

// Decode: the request an envelope (command 4) carries; false for another payload.
inline bool Decode(CmdDisp::CmdData* data, Request& r) {
    auto* command = panel_test::Envelope(data, r);
    if (!command)
        return false;
    CmdDisp::CmdData* p = command->m_payload;
    if (auto* d = dynamic_cast<CmdDisp::TCmdData<double>*>(p))
        r.number = d->m_value;
    if (auto* s = dynamic_cast<CmdDisp::TCmdData<Facetra::Step>*>(p)) {
        r.number = s->m_value.value;
        r.unit = s->m_value.unit;
        r.isStep = true;
    }
    if (auto* c = dynamic_cast<CmdDisp::TCmdData<char>*>(p))
        r.value = c->m_value;
    if (auto* i = dynamic_cast<CmdDisp::TCmdData<int>*>(p))
        r.value = i->m_value;
    if (auto* v = dynamic_cast<CmdDisp::TCmdData<SphViewCoor>*>(p))
        r.direction = v->m_value;
    if (auto* o = dynamic_cast<CmdDisp::TCmdData<SSO_ID>*>(p))
        r.object = o->m_value;
    return true;
}

// A sky window for the panel: a top-level window and its dispatcher. Command 4 is taken
// here, as the sky window would forward it to the engine.
class SkyStandIn : public panel_test::SkyWindowStandIn<Request, &Decode> {
public:
    explicit SkyStandIn(unsigned long id) : SkyWindowStandIn(id, 100, 100, 500, 400) {}
};

// The application dispatcher's command 42 (find), recorded.
struct FindRecorder {
    long OnFind(unsigned long, CmdDisp::CmdData* data) {
        if (auto* p = dynamic_cast<CmdDisp::TCmdData<long>*>(data))
            finds.push_back(p->m_value);
        return 0;
    }
    std::vector<long> finds;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        qvwin::SelectDisplay(qvwin::Display::headless);
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        qvwin::SetResourceFolder(QUORVANE_SOURCE_DIR "/quorvane/res");
        qvwin::ClearMessageBoxLog();
        ClassCreatorTable::Clear();
        ClassCreatorTable::RegisterAll();
        app = std::make_unique<CmdDisp::CmdDispatcher>();
        app->Insert(CmdDisp::CmdFind,
                    new CmdDisp::THandlesrItem<FindRecorder>(CmdDisp::CmdFind, &finder, &FindRecorder::OnFind));
        frame = new CWnd;
        frame->CreateEx(0, nullptr, "Quorvane 4", WS_POPUP, 0, 0, 100, 20, nullptr, nullptr);
        timer.Init(frame, app.get());
    }
    void TearDown() override {
        sky.reset();  // the pad (and the panel) go with the window
        qvwin::PumpMessages();
        delete frame;
        qvwin::SetMessageBoxHook(nullptr);
        ClassCreatorTable::Clear();
    }
    // A sky window with a pad holding a view panel (given the application dispatcher).
    QVGUI::ViewPanel* MakePanel(unsigned long id = 1) {
        sky = std::make_unique<SkyStandIn>(id);
        auto* pad = new QVGUI::NavigPadWnd(1, 2);
        EXPECT_TRUE(pad->Create(sky.get(), 600, 40, 762, 65, 1, 2, 1));
        auto* panel = new QVGUI::ViewPanel(id, sky.get(), pad, "media:layouts:viewpanel.ldf");
        pad->AddPage(panel, "", 0, 0, 0, 0, nullptr, 0, nullptr);
        pad->ShowCurrentPage();
        panel->SetAppDispatcher(app.get());
        qvwin::PumpMessages();
        return panel;
    }
    // The engine reports a value on the window's dispatcher; the result of the run.
    template <class T>
    long Report(unsigned long id, const T& value) {
        CmdDisp::TCmdData<T> payload(value);
        return sky->Run(id, 4, &payload, 0);
    }
    static std::string Text(QVGUI::ViewPanel* panel, long id) {
        char text[256] = {};
        if (CWnd* c = panel->FindControl(id))
            c->GetWindowText(text, sizeof text);
        return text;
    }
    static void SetText(QVGUI::ViewPanel* panel, long id, const char* text) {
        if (CWnd* c = panel->FindControl(id))
            c->SetWindowText(text);
    }
    static void Command(QVGUI::ViewPanel* panel, WPARAM w, LPARAM l) {
        panel->SendMessage(WM_COMMAND, w, l);
        qvwin::PumpMessages();
    }
    // The value-complete notice of an edit (as on Enter or leaving it).
    static void Commit(QVGUI::ViewPanel* panel, long id) { Command(panel, static_cast<WPARAM>(id), -id); }
    // Answers every message box with answer, counting them.
    void AnswerQuestions(int answer) {
        questions = 0;
        qvwin::SetMessageBoxHook([this, answer](const qvwin::MessageBoxRecord&) {
            ++questions;
            return answer;
        });
    }
    // One delivered tick of the main timer.
    void TickOnce() {
        timer.Tick();
        qvwin::PumpMessages();
    }

    std::unique_ptr<CmdDisp::CmdDispatcher> app;
    FindRecorder finder;
    CWnd* frame = nullptr;
    MainTimer timer;
    std::unique_ptr<SkyStandIn> sky;
    int questions = 0;
};

}  // namespace view_test

#endif  // QVPANELS_VIEW_TESTS_VIEWTEST_H
