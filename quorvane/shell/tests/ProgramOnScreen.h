// The program on an X server of the test's own, for the cases run with a window manager
// (openbox: the parameter true) and without one: the screen started, the test's own
// connection to it opened, the x11 back end chosen, the program's folders private and its
// start logo and introduction on a clock of two seconds a tick. The test starts the
// program itself (StartProgram); all is ended and removed afterwards.
#ifndef QUORVANE_SHELL_TESTS_PROGRAMONSCREEN_H
#define QUORVANE_SHELL_TESTS_PROGRAMONSCREEN_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "ProgramFixture.h"
#include "win/win32.h"

#include "X11Test.h"  // Xlib after the test framework

class ProgramOnScreen : public ::testing::TestWithParam<bool> {
protected:
    // The screen for the case; name: the private folders' name under the temporary folder.
    // A skip or a failure ends the case's SetUp (see IsSkipped, HasFatalFailure).
    void StartScreen(const std::string& name) {
        manager_ = GetParam();
        const x11_test::TestScreen::Trouble trouble = screen_.Start(manager_);
        if (!trouble.skip.empty())
            GTEST_SKIP() << trouble.skip;
        ASSERT_EQ(trouble.failure, "");
        dpy_ = XOpenDisplay(nullptr);
        ASSERT_NE(dpy_, nullptr);
        ASSERT_TRUE(qvwin::SelectDisplay(qvwin::Display::x11));
        dir_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + (manager_ ? "-wm" : ""));
        UsePrivateFolders(dir_);
        CWndSoundView::SetClock([t = std::uint64_t(0)]() mutable { return t += 2000; });
    }
    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        EndProgram(app_);
        CWndSoundView::SetClock(nullptr);
        qvwin::SelectDisplay(qvwin::Display::headless);
        if (dpy_ != nullptr)
            XCloseDisplay(dpy_);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
            unsetenv(v);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        screen_.Stop();
    }

    bool manager_ = false;
    x11_test::TestScreen screen_;
    ::Display* dpy_ = nullptr;
    std::filesystem::path dir_;
    std::unique_ptr<CQV_ClientApp> app_;
    CMainFrame* frame_ = nullptr;
};

#endif  // QUORVANE_SHELL_TESTS_PROGRAMONSCREEN_H
