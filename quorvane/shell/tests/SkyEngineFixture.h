// Test fixture of sky windows on the sky engine: the headless display, the application's
// dispatcher with a main frame, the window manager and the engine, the platform's clock held
// still; NewWindow opens a sky window as the main frame's "New window" does.
#ifndef QVSHELL_TESTS_SKYENGINEFIXTURE_H
#define QVSHELL_TESTS_SKYENGINEFIXTURE_H

#include <cmath>

#include "DocManager.h"
#include "QvWindow.h"
#include "ShellTest.h"
#include "WndManager.h"
#include "CmdIds.h"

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
        app->Run(CmdDisp::CmdSetMainFrame, 4, &setFrame, 0);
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
        app->Run(CmdDisp::CmdCreateDocument, 4, &create, 0);
        qvwin::PumpMessages();
        return manager->GetActiveWindow();
    }
    // Lets timer 1 tick once (its first tick asks the engine for the window's state).
    void Tick() {
        now += 600;
        qvwin::PumpMessages();
    }
    // An engine request through the window's envelope (command 4).
    static void Send(QVGUI::QvWindow* w, unsigned long inner, CmdDisp::CmdData* payload) {
        CmdDisp::Command envelope(inner, 4, 0, payload);
        w->Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
    }
    // The window's sky at Greenwich (51.48° N, on the ground) at a UT instant.
    static void AtGreenwich(QVGUI::QvWindow* w, int y, int mo, int d, int h, int mi) {
        long day;
        double fraction;
        DJ(&day, &fraction, static_cast<short>(y), static_cast<short>(mo), static_cast<short>(d),
           static_cast<short>(h), static_cast<short>(mi), 0.0);
        Send(w, CmdDisp::CmdSetDate, new CmdDisp::TCmdData<Facetra::Date>({day, fraction, 1, 0}));
        SphCoor place;
        place.r = 0;
        place.lon = 0;
        place.lat = 51.48 * M_PI / 180;
        place.frame = 2;
        Send(w, CmdDisp::CmdSetPosition, new CmdDisp::TCmdData<SphCoor>(place));
    }
    void Zoom(QVGUI::QvWindow* w, double value) {
        CmdDisp::Command envelope(CmdDisp::CmdViewValueA, 4, 0, new CmdDisp::TCmdData<double>(value));
        w->Run(CmdDisp::CmdEngineRequest, 4, &envelope, 0);
    }

    DWORD now = 0;
    CmdDisp::CmdDispatcher* app = nullptr;
    CWnd* frame = nullptr;
    QVGUI::WndManager* manager = nullptr;
    QvDoc::DocManager* engine = nullptr;
};

}  // namespace shell_test

#endif  // QVSHELL_TESTS_SKYENGINEFIXTURE_H
