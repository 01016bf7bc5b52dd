// Test fixture of sky windows on the sky engine: the headless display, the application's
// dispatcher with a main frame, the window manager and the engine, the platform's clock held
// still; NewWindow opens a sky window as the main frame's "New window" does.
#ifndef QVSHELL_TESTS_SKYENGINEFIXTURE_H
#define QVSHELL_TESTS_SKYENGINEFIXTURE_H

#include "DocManager.h"
#include "QvWindow.h"
#include "ShellTest.h"
#include "WndManager.h"

namespace shell_test {

class SkyEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        shell_test::PrepareHeadless();
        app = new CmdDisp::CmdDispatcher;
        frame = shell_test::MakeFrame();
        manager = new QVGUI::WndManager(app);
        engine = new QvDoc::DocManager(app);
        engine->InitGraphEngine(2, 40, 63456);
        CmdDisp::TCmdData<void*> setFrame(frame);
        app->Run(27, 4, &setFrame, 0);
        now = 50000;
        qvwin::SetTickSource([this] { return now; });
    }
    void TearDown() override {
        delete manager;
        delete engine;
        delete app;
        delete frame;
        qvwin::SetTickSource(nullptr);
        qvwin::SetMenuHook(nullptr);
        SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0);
        qvwin::PumpMessages();
    }
    QVGUI::QvWindow* NewWindow() {
        CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, frame});
        app->Run(0, 4, &create, 0);
        qvwin::PumpMessages();
        return manager->GetActiveWindow();
    }
    // Lets timer 1 tick once (its first tick asks the engine for the window's state).
    void Tick() {
        now += 600;
        qvwin::PumpMessages();
    }
    void Zoom(QVGUI::QvWindow* w, double value) {
        CmdDisp::Command envelope(65, 4, 0, new CmdDisp::TCmdData<double>(value));
        w->Run(4, 4, &envelope, 0);
    }

    DWORD now = 0;
    CmdDisp::CmdDispatcher* app = nullptr;
    CWnd* frame = nullptr;
    QVGUI::WndManager* manager = nullptr;
    QvDoc::DocManager* engine = nullptr;
};

}  // namespace shell_test

#endif  // QVSHELL_TESTS_SKYENGINEFIXTURE_H
