// Connections to the running copy's socket that send nothing, or stop half-way, on a real X
// server with and without a window manager (openbox): the program goes on as if they were
// not there. Another thread of the test keeps twenty connections that say nothing open (one
// the program drops after its time limit is opened again at once). Meanwhile Ctrl+N pressed
// through XTest shows a new, painted sky window within a second; a later start of the
// program's own binary, named a saved workspace, is answered and the workspace opens; the
// connection that stopped half-way through its message is closed by the running copy once
// its time is up, and its half message is not carried out. Screenshots go to the build
// folder (silent_*.png).
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CMainFrame.h"
#include "ProgramFixture.h"
#include "ProgramOnX11.h"
#include "QvWindow.h"
#include "WndManager.h"
#include "win/win32.h"

#include "X11Test.h"  // Xlib after the test framework

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 1024;

// A connection to the socket that says nothing yet; -1 when the running copy does not take
// it within two seconds.
int Connect(const fs::path& socket) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socket.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// Whether the running copy has closed its end of the connection, without waiting.
bool ClosedByTheProgram(int fd) {
    pollfd p{fd, POLLIN, 0};
    char c;
    return ::poll(&p, 1, 0) == 1 && ::recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// Keeps a number of connections that say nothing open to the socket, from a thread of its
// own, until Stop: each one the program closes is opened again at once. Counts the ones the
// program closed and the connections it did not take (within two seconds each).
class Flood {
public:
    Flood(fs::path socket, int count) : socket_(std::move(socket)), count_(count) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Flood() { Stop(); }
    // Whether all of them are open, waiting 500 ms at most.
    bool AllOpen() {
        for (const auto end = Clock::now() + std::chrono::milliseconds(500); Clock::now() < end;) {
            if (open_ >= count_)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return open_ >= count_;
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    int Dropped() const { return dropped_; }
    int NotTaken() const { return notTaken_; }

private:
    using Clock = std::chrono::steady_clock;
    void Run() {
        std::vector<int> fds;
        while (!stop_) {
            std::erase_if(fds, [this](int fd) {
                if (!ClosedByTheProgram(fd))
                    return false;
                ::close(fd);
                ++dropped_;
                return true;
            });
            while (!stop_ && static_cast<int>(fds.size()) < count_) {
                const int fd = Connect(socket_);
                if (fd < 0) {
                    ++notTaken_;
                    break;
                }
                fds.push_back(fd);
            }
            open_ = static_cast<int>(fds.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        for (int fd : fds)
            ::close(fd);
    }
    fs::path socket_;
    int count_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> open_{0}, dropped_{0}, notTaken_{0};
};

class SilentConnectionsX11 : public ProgramOnX11 {
protected:
    void SetUp() override {
        // The computer's clock stands at 2026 December 14, 12:00 UT: day at the default home
        // place, a sky of many blues.
        setenv("TZ", "UTC", 1);
        tzset();
        qvwin::SetWallClockSource([] { return 1797249600000LL; });
        StartProgramOn(kWidth, kHeight, "qvsilent");
        if (IsSkipped() || HasFatalFailure())
            return;
        // A question about saving (there should be none: the workspace is as it was made) is
        // answered "No".
        qvwin::SetMessageBoxHook([](const qvwin::MessageBoxRecord&) { return IDNO; });
        Settle(800);
        ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32872, 0);  // New Workspace: a sky window
        RunAsProgram(2500);
        ASSERT_NE(frame_->GetWndManager(), nullptr);
        sky_ = frame_->GetWndManager()->GetActiveWindow();
        ASSERT_NE(sky_, nullptr);
        socket_ = dir_ / "runtime" / "quorvane.sock";
        ASSERT_TRUE(fs::exists(socket_));
    }
    void TearDown() override {
        flood_.reset();
        if (stalled_ >= 0)
            ::close(stalled_);
        if (later_ > 0) {
            kill(later_, SIGKILL);
            waitpid(later_, nullptr, 0);
        }
        qvwin::SetMessageBoxHook(nullptr);
        qvwin::SetFileDialogHook(nullptr);
        ProgramOnX11::TearDown();
        qvwin::SetWallClockSource(nullptr);
        unsetenv("TZ");
        tzset();
    }

    // Runs the program's own loop for ms (keys through its accelerators); stops early once
    // done() holds. Whether done() held.
    bool RunAsProgram(int ms, const std::function<bool()>& done = [] { return false; }) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            MSG msg;
            // The time is looked at after every message too: a loop that is held up does not
            // hold the test beyond its time.
            while (Clock::now() < end && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                if (!app_->PreTranslateMessage(&msg)) {
                    ::TranslateMessage(&msg);
                    ::DispatchMessage(&msg);
                }
            if (done())
                return true;
            XSync(dpy_, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    std::string Manager() const { return manager_ ? "openbox" : "nowm"; }

    x11_test::Screenshot Shot(const std::string& name) {
        XSync(dpy_, 0);
        x11_test::Screenshot shot;
        if (shot.Take(dpy_, CRect(0, 0, kWidth, kHeight)))
            shot.SavePng((std::string(QUORVANE_TEST_BINARY_DIR) + "/silent_" + Manager() + "_" + name + ".png").c_str());
        return shot;
    }

    // The colours of a window's client area seen on the screen, in a grid of 8-pixel steps
    // inside a 40-pixel margin: one colour for an unpainted window.
    static int Colours(const x11_test::Screenshot& shot, HWND h) {
        CRect c;
        ::GetClientRect(h, &c);
        ::MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&c), 2);
        c.IntersectRect(c, CRect(0, 0, shot.width, shot.height));
        std::vector<COLORREF> seen;
        for (int y = c.top + 40; y < c.bottom - 40; y += 8)
            for (int x = c.left + 40; x < c.right - 40; x += 8) {
                const COLORREF p = shot.At(x, y);
                if (std::find(seen.begin(), seen.end(), p) == seen.end())
                    seen.push_back(p);
            }
        return static_cast<int>(seen.size());
    }

    QVGUI::QvWindow* sky_ = nullptr;
    fs::path socket_;
    std::unique_ptr<Flood> flood_;
    int stalled_ = -1;
    pid_t later_ = -1;
};

TEST_P(SilentConnectionsX11, CtrlNShowsANewSkyWindowWithinASecond) {
    Activate(sky_->m_hWnd);
    RunAsProgram(300);
    flood_ = std::make_unique<Flood>(socket_, 20);
    EXPECT_TRUE(flood_->AllOpen()) << "the socket does not take twenty connections at once";
    HWND before = sky_->m_hWnd;
    const KeyCode control = XKeysymToKeycode(dpy_, XK_Control_L), n = XKeysymToKeycode(dpy_, XK_n);
    XTestFakeKeyEvent(dpy_, control, 1, 0);
    XTestFakeKeyEvent(dpy_, n, 1, 0);
    XTestFakeKeyEvent(dpy_, n, 0, 0);
    XTestFakeKeyEvent(dpy_, control, 0, 0);
    XFlush(dpy_);
    // A bound on correctness, not a measure of speed: a copy that waited on each silent
    // connection took twenty seconds and more. A second; under the address sanitizer, which
    // makes building and drawing a sky window several times slower, four.
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kBoundMs = 4000;
#else
    constexpr int kBoundMs = 1000;
#endif
    HWND fresh = nullptr;
    const bool shown = RunAsProgram(kBoundMs, [&] {
        QVGUI::QvWindow* active = frame_->GetWndManager()->GetActiveWindow();
        fresh = active != nullptr && active->m_hWnd != before ? active->m_hWnd : nullptr;
        return fresh != nullptr && x11_test::ShownOnServer(dpy_, fresh);
    });
    ASSERT_TRUE(shown) << "no new sky window within " << kBoundMs << " ms of Ctrl+N";
    // Its sky drawn: many colours, not one fill.
    int colours = 0;
    RunAsProgram(5000, [&] { return (colours = Colours(Shot("new_sky"), fresh)) > 8; });
    EXPECT_GT(colours, 8) << "the new sky window stays unpainted";
    flood_->Stop();
    EXPECT_EQ(0, flood_->NotTaken()) << "connections were not taken";
}

TEST_P(SilentConnectionsX11, ALaterStartHandsItsWorkspaceAndAStalledMessageIsDropped) {
    // A saved workspace to hand over, then a new one.
    const fs::path handed = dir_ / "work" / "handed.ws";
    qvwin::SetFileDialogHook([handed](bool, OPENFILENAME& ofn) {
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", handed.c_str());
        return true;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32863, 0);  // Save Workspace As
    ASSERT_TRUE(fs::exists(handed));
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32872, 0);
    RunAsProgram(1000);
    ASSERT_NE(handed.string(), frame_->GetWorkspacePath());
    // Twenty connections that say nothing, and one that stops half-way through its message:
    // a workspace named without the end of its name.
    flood_ = std::make_unique<Flood>(socket_, 20);
    EXPECT_TRUE(flood_->AllOpen()) << "the socket does not take twenty connections at once";
    stalled_ = Connect(socket_);
    ASSERT_GE(stalled_, 0);
    const std::string half = "open\n" + (dir_ / "work" / "stalled.ws").string();
    ASSERT_EQ(static_cast<ssize_t>(half.size()), ::send(stalled_, half.data(), half.size(), MSG_NOSIGNAL));

    // The program's own binary started again with the workspace, as a user or the desktop
    // does, on the same server and folders.
    const std::string program = std::string(QUORVANE_TREE_DIR) + "/quorvane";
    const std::string errors = (dir_ / "later-stderr.txt").string();
    later_ = fork();
    ASSERT_GE(later_, 0);
    if (later_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        setenv("DISPLAY", server_->Name().c_str(), 1);
        setenv("QUORVANE_DISPLAY", "x11", 1);
        const int log = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (log >= 0)
            dup2(log, 2);
        execl(program.c_str(), program.c_str(), handed.c_str(), static_cast<char*>(nullptr));
        std::fprintf(stderr, "%s cannot be started: %s\n", program.c_str(), std::strerror(errno));
        _exit(127);
    }
    int status = -1;
    const bool ended = RunAsProgram(20000, [&] { return waitpid(later_, &status, WNOHANG) == later_; });
    ASSERT_TRUE(ended) << "the later start did not end";
    later_ = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status)) << "the later start was not answered; it wrote:\n" << FileBytesOf(errors);
    EXPECT_TRUE(RunAsProgram(10000, [&] { return frame_->GetWorkspacePath() == handed.string(); }))
        << "the handed workspace did not open: " << frame_->GetWorkspacePath();

    // The stalled connection is closed once its time is up (a second; ten at most: a bound,
    // not a measure), as the silent ones were, and nothing of the half message is done.
    EXPECT_TRUE(RunAsProgram(10000, [&] { return ClosedByTheProgram(stalled_); }))
        << "the stalled connection is still open after its time";
    EXPECT_TRUE(RunAsProgram(10000, [&] { return flood_->Dropped() >= 20; }))
        << "only " << flood_->Dropped() << " silent connections were dropped after their time";
    flood_->Stop();
    EXPECT_EQ(0, flood_->NotTaken()) << "connections were not taken";
    EXPECT_EQ(handed.string(), frame_->GetWorkspacePath());
    RunAsProgram(1500);
    const x11_test::Screenshot shot = Shot("handed");
    QVGUI::QvWindow* sky = frame_->GetWndManager()->GetActiveWindow();
    ASSERT_NE(sky, nullptr);
    EXPECT_GT(Colours(shot, sky->m_hWnd), 8) << "the handed workspace's sky window stays unpainted";
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, SilentConnectionsX11, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("NoWindowManager");
                         });

}  // namespace
