// The program started headless as main starts it, in a private set of XDG folders, for the
// tests of printing and of the movie recorder; stopped and its folders removed afterwards.
#ifndef QUORVANE_SHELL_TESTS_PROGRAMFIXTURE_H
#define QUORVANE_SHELL_TESTS_PROGRAMFIXTURE_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "Command.h"
#include "FilterRadio.h"
#include "QuorvanePath.h"
#include "QvWindow.h"
#include "WndManager.h"
#include "win/display.h"
#include "win/win32.h"
#include "CmdIds.h"

// The filter radio titled text anywhere under root (the sheets and their pages included).
inline QVGUI::FilterRadio* FilterRadioTitled(CWnd* root, const std::string& text) {
    struct Search {
        std::string text;
        QVGUI::FilterRadio* found = nullptr;
    } search{text, nullptr};
    ::EnumChildWindows(
        root->GetSafeHwnd(),
        [](HWND h, LPARAM p) -> BOOL {
            auto* s = reinterpret_cast<Search*>(p);
            auto* radio = dynamic_cast<QVGUI::FilterRadio*>(CWnd::FromHandle(h));
            char title[64] = {};
            if (radio != nullptr && radio->GetWindowText(title, sizeof title) >= 0 && s->text == title) {
                s->found = radio;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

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

// The bytes of a file, empty when it cannot be read.
inline std::string FileBytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Sends a request to the engine as a panel of the window w does.
inline void ToEngine(QVGUI::QvWindow* w, unsigned long inner, CmdDisp::CmdData* payload) {
    CmdDisp::Command c(static_cast<std::uint32_t>(inner), 4, static_cast<std::uint32_t>(w->GetWindowId()), payload);
    w->Run(CmdDisp::CmdEngineRequest, 4, &c, 0);
    qvwin::PumpMessages();
}

// The folders of a program started by a test, all under dir (made afresh): its XDG folders
// (config, data, runtime, tmp) named by the environment and its work folder; its
// installation is the build's tree.
inline void UsePrivateFolders(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    fs::remove_all(dir);
    for (const char* d : {"config", "data", "runtime", "tmp", "work"})
        fs::create_directories(dir / d);
    fs::permissions(dir / "runtime", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (dir / "runtime").c_str(), 1);
    setenv("TMPDIR", (dir / "tmp").c_str(), 1);
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    QuorvanePath::SetWorkDir((dir / "work").c_str());
    qvwin::SetResourceFolder(std::string(QUORVANE_TREE_DIR) + "/res");
}

// An idle hook for a first start, which asks for the home location: its modal panel is left
// with Cancel.
inline bool CancelHomeLocation() {
    HWND home = ::FindWindow(nullptr, "Home location");
    if (home == nullptr)
        return false;
    ::PostMessage(home, WM_COMMAND, IDCANCEL, 0);
    return true;
}

// Starts the program as main does, on the display selected, the home location's question
// cancelled (idle: the idle hook that does it). The main frame, or null when it failed.
inline CMainFrame* StartProgram(std::unique_ptr<CQV_ClientApp>& app, qvwin::IdleHook idle = CancelHomeLocation) {
    qvwin::SetIdleHook(std::move(idle));
    char* argv[] = {const_cast<char*>("quorvane"), nullptr};
    AfxSetCommandLine(1, argv);
    app = std::make_unique<CQV_ClientApp>();
    const bool started = app->InitInstance();
    qvwin::PumpMessages();
    qvwin::SetIdleHook(nullptr);
    return started ? dynamic_cast<CMainFrame*>(app->m_pMainWnd) : nullptr;
}

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dir_ = fs::temp_directory_path() / ("qvprogram-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        UsePrivateFolders(dir_);
        qvwin::SelectDisplay(qvwin::Display::headless);
        // The start logo and the introduction play for real, on a clock that runs two seconds
        // a tick.
        CWndSoundView::SetClock([t = std::uint64_t(0)]() mutable { return t += 2000; });
        qvwin::SetMessageBoxHook([this](const qvwin::MessageBoxRecord& r) {
            boxes.push_back(r.text);
            return IDOK;
        });
        BeforeStart();
        StartProgram(QUORVANE_TREE_DIR);
    }
    // Starts the program on the installation tree installDir (main starts it on the tree it
    // lies in): the fixture's first start, or another one after EndProgram. The boxes shown
    // before the home question are counted.
    void StartProgram(const std::string& installDir) {
        QuorvanePath::SetInstallDir(installDir.c_str());
        qvwin::SetResourceFolder(installDir + "/res");
        frame_ = ::StartProgram(app_, [this] {
            if (boxesBeforeHome < 0 && ::FindWindow(nullptr, "Home location") != nullptr)
                boxesBeforeHome = static_cast<int>(boxes.size());
            return CancelHomeLocation();
        });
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
    // What a test puts in the private folders before the program starts.
    virtual void BeforeStart() {}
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
    int boxesBeforeHome = -1;  // boxes shown when the home question came; -1: it did not
};

#endif  // QUORVANE_SHELL_TESTS_PROGRAMFIXTURE_H
