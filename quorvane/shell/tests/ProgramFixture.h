// The program started headless as main starts it, in a private set of XDG folders, for the
// tests of printing and of the movie recorder; stopped and its folders removed afterwards.
#ifndef QUORVANE_SHELL_TESTS_PROGRAMFIXTURE_H
#define QUORVANE_SHELL_TESTS_PROGRAMFIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "Command.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "WndManager.h"
#include "win/display.h"
#include "win/win32.h"

// Ends a program started by InitInstance as its exit would: the main window destroyed, its
// last messages handled, ExitInstance, and the quit message it left taken off the queue.
inline void EndProgram(std::unique_ptr<CQV_ClientApp>& app) {
    if (!app)
        return;
    if (app->m_pMainWnd && app->m_pMainWnd->m_hWnd)
        app->m_pMainWnd->DestroyWindow();
    qvwin::PumpMessages();
    app->ExitInstance();
    app.reset();
    MSG quit;
    while (::PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

// Sends a request to the engine as a panel of the window w does.
inline void ToEngine(QVGUI::QvWindow* w, unsigned long inner, CmdDisp::CmdData* payload) {
    CmdDisp::Command c(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(w->GetWindowId()), payload);
    w->Run(4, 4, &c, 0);
    qvwin::PumpMessages();
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("qvprogram-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        for (const char* d : {"config", "data", "runtime", "tmp", "work"})
            fs::create_directories(dir_ / d);
        fs::permissions(dir_ / "runtime", fs::perms::owner_all);
        setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", (dir_ / "runtime").c_str(), 1);
        setenv("TMPDIR", (dir_ / "tmp").c_str(), 1);
        qvwin::SelectDisplay(qvwin::Display::headless);
        // The start logo and the introduction play through on a clock that runs two seconds
        // a tick, not for half a minute of real time.
        CWndSoundView::SetClock([t = std::uint64_t(0)]() mutable { return t += 2000; });
        QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
        QuorvanePath::SetWorkDir((dir_ / "work").c_str());
        qvwin::SetResourceFolder(std::string(QUORVANE_TREE_DIR) + "/res");
        qvwin::SetMessageBoxHook([this](const qvwin::MessageBoxRecord& r) {
            boxes.push_back(r.text);
            return IDOK;
        });
        // A first start asks for the home location: its modal panel is left with Cancel.
        qvwin::SetIdleHook([] {
            HWND home = ::FindWindow(nullptr, "Home location");
            if (home == nullptr)
                return false;
            ::PostMessage(home, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        char* argv[] = {const_cast<char*>("quorvane"), nullptr};
        AfxSetCommandLine(1, argv);
        app_ = std::make_unique<CQV_ClientApp>();
        ASSERT_TRUE(app_->InitInstance());
        qvwin::PumpMessages();
        qvwin::SetIdleHook(nullptr);
        frame_ = dynamic_cast<CMainFrame*>(app_->m_pMainWnd);
        ASSERT_NE(frame_, nullptr);
    }
    void TearDown() override {
        qvwin::SetPrintDialogHook(nullptr);
        qvwin::SetFileDialogHook(nullptr);
        EndProgram(app_);
        qvwin::SetMessageBoxHook(nullptr);
        CWndSoundView::SetClock(nullptr);
        CMainFrame::GetServices() = CMainFrame::Services{};
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
            unsetenv(v);
        std::filesystem::remove_all(dir_);
    }
    // New Workspace: one sky window, the active one.
    QVGUI::QvWindow* NewSkyWindow() {
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32872, 0);
        qvwin::PumpMessages();
        return frame_->GetWndManager() != nullptr ? frame_->GetWndManager()->GetActiveWindow() : nullptr;
    }
    // Whether a menu command of the first menu is enabled.
    bool Enabled(UINT id) {
        HMENU menu = ::GetSubMenu(::GetMenu(frame_->m_hWnd), 0);
        ::SendMessage(frame_->m_hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
        return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) == 0;
    }

    std::filesystem::path dir_;
    std::unique_ptr<CQV_ClientApp> app_;
    CMainFrame* frame_ = nullptr;
    std::vector<std::string> boxes;
};

#endif  // QUORVANE_SHELL_TESTS_PROGRAMFIXTURE_H
