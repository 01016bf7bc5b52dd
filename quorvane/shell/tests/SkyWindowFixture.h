// SkyWindowTest: the opening and closing of the shell's tests of one sky window among the
// program's parts, on a screen given as the fixture's base (x11_test::OnX11 for the X server
// of DISPLAY, Headless for the headless display). After the screen's SetUp: the program
// wired as at start-up (the installation tree of the build; the class registry and the main
// frame's services filled anew by WireProgram), the application's dispatcher with a main
// frame, the window manager, the engine (Engine: FakeEngine, which records what reaches it,
// or QvDoc::DocManager, the sky engine in graphMode), the main timer on the frame when
// withMainTimer, and sky window 1 made as the main frame's "New window" makes it (commands 27
// and 0). TearDown takes them down in the reverse
// order, empties the registry and hands over to the screen's TearDown.
#ifndef QVSHELL_TESTS_SKYWINDOWFIXTURE_H
#define QVSHELL_TESTS_SKYWINDOWFIXTURE_H

#include <type_traits>

#include "CmdIds.h"
#include "ClassCreatorTable.h"
#include "DocManager.h"
#include "MainTimer.h"
#include "ProgramWiring.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "ShellTest.h"
#include "WndManager.h"

namespace shell_test {

// The headless display with the work area of PrepareHeadless, the whole screen again after.
class Headless : public ::testing::Test {
protected:
    void SetUp() override { PrepareHeadless(); }
    void TearDown() override { SystemParametersInfo(SPI_SETWORKAREA, 0, nullptr, 0); }
};

template <class Engine, class Screen>
class SkyWindowTest : public Screen {
protected:
    void SetUp() override {
        Screen::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure())
            return;
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        ClassCreatorTable::Clear();
        WireProgram();
        app = new CmdDisp::CmdDispatcher;
        frame = MakeFrame();
        if (withMainTimer) {
            timer = new MainTimer;
            timer->Init(frame, app);
        }
        manager = new QVGUI::WndManager(app);
        engine = new Engine(app);
        if constexpr (std::is_same_v<Engine, QvDoc::DocManager>)
            engine->InitGraphEngine(graphMode, 40, 63456);
        CmdDisp::TCmdData<void*> setFrame(frame);
        app->Run(CmdDisp::CmdSetMainFrame, 4, &setFrame, 0);
        CmdDisp::TCmdData<CmdDisp::IOData> create(CmdDisp::IOData{nullptr, 1, frame});
        app->Run(CmdDisp::CmdCreateDocument, 4, &create, 0);
        sky = manager->FindWindow(1);
        ASSERT_NE(sky, nullptr) << "sky window 1";
    }
    void TearDown() override {
        delete manager;  // the sky windows with their panels
        manager = nullptr;
        sky = nullptr;
        qvwin::PumpMessages();
        delete engine;
        engine = nullptr;
        delete timer;
        timer = nullptr;
        delete app;
        app = nullptr;
        if (frame != nullptr)
            frame->DestroyWindow();
        delete frame;
        frame = nullptr;
        qvwin::PumpMessages();
        ClassCreatorTable::Clear();
        Screen::TearDown();
    }

    unsigned long graphMode = 2;  // the sky engine's drawing mode (InitGraphEngine)
    bool withMainTimer = false;   // the panels' shared clock on the frame
    CmdDisp::CmdDispatcher* app = nullptr;
    CWnd* frame = nullptr;
    MainTimer* timer = nullptr;
    QVGUI::WndManager* manager = nullptr;
    Engine* engine = nullptr;
    QVGUI::QvWindow* sky = nullptr;
};

}  // namespace shell_test

#endif  // QVSHELL_TESTS_SKYWINDOWFIXTURE_H
