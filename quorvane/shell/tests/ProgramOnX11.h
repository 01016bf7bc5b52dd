// The program started as a user meets it (fresh XDG folders, a first start with the home
// location's question cancelled) on an X server of the test's own, under openbox when the
// test's parameter is true and without a window manager when it is false; what tests of its
// windows on the server ask of it (their stacking there, activation as the user makes it).
// Include after the test framework and the program's headers (Xlib comes with X11Test.h).
#ifndef QUORVANE_SHELL_TESTS_PROGRAMONX11_H
#define QUORVANE_SHELL_TESTS_PROGRAMONX11_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CMainFrame.h"
#include "CQV_ClientApp.h"
#include "CWndSoundView.h"
#include "ProgramFixture.h"
#include "QvWindow.h"
#include "WndManager.h"
#include "win/win32.h"

#include "X11Test.h"

// The child of the root that holds an X window: itself, or the window manager's frame.
inline Window RootChild(::Display* dpy, Window w) {
    for (int depth = 0; w != 0 && depth < 16; ++depth) {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(dpy, w, &root, &parent, &children, &count))
            return 0;
        if (children != nullptr)
            XFree(children);
        if (parent == root)
            return w;
        w = parent;
    }
    return 0;
}

// The top-level windows of the screen (children of the root), bottom first.
inline std::vector<Window> RootStacking(::Display* dpy) {
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &count);
    std::vector<Window> order(children, children + count);
    if (children != nullptr)
        XFree(children);
    return order;
}

// A window's title.
inline std::string Title(HWND h) {
    char text[256] = {};
    ::GetWindowText(h, text, sizeof text);
    return text;
}

// The program's visible top-level windows with an X window of their own, top first.
inline std::vector<HWND> ShownTopLevels() {
    std::vector<HWND> out;
    for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
        if (::IsWindowVisible(h) && qvwin::NativeWindow(h) != 0)
            out.push_back(h);
    return out;
}

// Keys through XTest: the modifiers held around the key.
inline void Chord(::Display* dpy, std::initializer_list<KeySym> held, KeySym key) {
    for (KeySym m : held)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, m), 1, 0);
    const KeyCode code = XKeysymToKeycode(dpy, key);
    XTestFakeKeyEvent(dpy, code, 1, 0);
    XTestFakeKeyEvent(dpy, code, 0, 0);
    for (KeySym m : held)
        XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, m), 0, 0);
    XFlush(dpy);
}

class ProgramOnX11 : public ::testing::TestWithParam<bool> {
protected:
    using Clock = std::chrono::steady_clock;

    // A width x height server, openbox on it when the parameter asks, the x11 back end on it
    // and the program's folders private, named after name; the test then starts the program
    // itself (StartProgram). The test is skipped when Xvfb or openbox is not there.
    void StartScreenOn(int width, int height, const std::string& name) {
        manager_ = GetParam();
        server_ = std::make_unique<x11_test::PrivateServer>(width, height);
        if (!server_->Started())
            GTEST_SKIP() << "Xvfb cannot be started";
        if (manager_) {
            if (x11_test::OnPath("openbox").empty())
                GTEST_SKIP() << "openbox is not installed";
            wm_ = std::make_unique<x11_test::WindowManager>(server_->Name());
            ASSERT_TRUE(wm_->Started()) << "openbox did not take the screen of " << server_->Name();
        }
        dpy_ = x11_test::OpenServer();
        ASSERT_NE(dpy_, nullptr) << "the x11 back end and XTest on " << server_->Name();
        dir_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + (manager_ ? "-wm" : ""));
        UsePrivateFolders(dir_);
        // The start logo and the introduction play through on a clock of two seconds a tick.
        CWndSoundView::SetClock([t = std::uint64_t(0)]() mutable { return t += 2000; });
    }
    // The same screen with the program started there (idle: the start's idle hook).
    void StartProgramOn(int width, int height, const std::string& name, qvwin::IdleHook idle = CancelHomeLocation) {
        StartScreenOn(width, height, name);
        if (IsSkipped() || HasFatalFailure())
            return;
        frame_ = StartProgram(app_, std::move(idle));
        ASSERT_NE(frame_, nullptr);
    }

    void TearDown() override {
        qvwin::SetIdleHook(nullptr);
        qvwin::SetMessageBoxHook(nullptr);
        EndProgram(app_);
        CWndSoundView::SetClock(nullptr);
        qvwin::SelectDisplay(qvwin::Display::headless);
        if (dpy_ != nullptr)
            XCloseDisplay(dpy_);
        for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR", "TMPDIR"})
            unsetenv(v);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        wm_.reset();
        server_.reset();
    }

    void Settle(int ms) { x11_test::Settle(dpy_, ms); }

    // The sky window of a new workspace (the frame's New Workspace command), opened once the
    // started program has settled; null when none came. From here to the test's end, questions
    // (whether to save the workspace) are answered "No".
    QVGUI::QvWindow* NewSkyWindow() {
        qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
        Settle(800);
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32872, 0);  // New Workspace
        Settle(2500);
        EXPECT_NE(frame_->GetWndManager(), nullptr) << "no window manager after New Workspace";
        return frame_->GetWndManager() != nullptr ? frame_->GetWndManager()->GetActiveWindow() : nullptr;
    }

    // The program's own loop (the application's PreTranslateMessage first) and the server,
    // until ready() or ms have passed. Returned: ready() at the end.
    bool Pump(int ms, const std::function<bool()>& ready = [] { return false; }) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            MSG msg;
            while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (msg.message == WM_QUIT)
                    return ready();
                if (!app_->PreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessage(&msg);
                }
            }
            XSync(dpy_, 0);
            if (ready() || Clock::now() >= end)
                return ready();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    // Whether the server stacks window a above window b.
    bool AboveOnServer(HWND a, HWND b) {
        XSync(dpy_, 0);
        const std::vector<Window> order = RootStacking(dpy_);
        const auto place = [&](HWND h) {
            return std::find(order.begin(), order.end(), RootChild(dpy_, qvwin::NativeWindow(h))) - order.begin();
        };
        return place(a) > place(b);
    }

    // Makes a window of the program the active one, as the user would: through the window
    // manager when one runs, waiting (5 s at most) until it is active there; without one the
    // keys go where the pointer is, so the pointer is put on it (near the top-left corner of
    // its client area).
    void Activate(HWND h) {
        ::SetActiveWindow(h);
        if (!manager_) {
            RECT c{};
            ::GetClientRect(h, &c);
            ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&c), 2);
            XTestFakeMotionEvent(dpy_, -1, static_cast<int>(c.left) + 8, static_cast<int>(c.top) + 8, 0);
            XFlush(dpy_);
        } else {
            RequestActivation(h);
            WaitActiveOnServer(h);
        }
        Settle(300);
    }

    // Asks the window manager to activate a window as the user's pager does (always honoured).
    void RequestActivation(HWND h) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = qvwin::NativeWindow(h);
        e.xclient.message_type = XInternAtom(dpy_, "_NET_ACTIVE_WINDOW", 0);
        e.xclient.format = 32;
        e.xclient.data.l[0] = 2;  // from the user
        XSendEvent(dpy_, DefaultRootWindow(dpy_), 0, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(dpy_);
    }

    // Whether the window manager names h its active window within 5 s.
    bool WaitActiveOnServer(HWND h) {
        const auto end = Clock::now() + std::chrono::seconds(5);
        while (Clock::now() < end) {
            const std::vector<unsigned long> active =
                x11_test::Property32(dpy_, DefaultRootWindow(dpy_), "_NET_ACTIVE_WINDOW");
            if (active.size() == 1 && active[0] == qvwin::NativeWindow(h))
                return true;
            Settle(20);
        }
        return false;
    }

    bool manager_ = false;
    std::unique_ptr<x11_test::PrivateServer> server_;
    std::unique_ptr<x11_test::WindowManager> wm_;
    ::Display* dpy_ = nullptr;
    std::filesystem::path dir_;
    std::unique_ptr<CQV_ClientApp> app_;
    CMainFrame* frame_ = nullptr;
};

#endif  // QUORVANE_SHELL_TESTS_PROGRAMONX11_H
