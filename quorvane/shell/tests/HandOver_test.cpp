// A workspace handed over by a later start while a dialog of the running copy is open waits
// until the dialog has ended: the dialog still closes by its button and by Escape, then the
// handed file opens. The later start is played by a thread of the test that writes to the
// running copy's socket as a second process does.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "ProgramFixture.h"
#include "win/modal.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Writes "open\n<path>\0" to the socket as a later start does; true when the running copy
// answered "ok".
bool KnockWithFile(const fs::path& socket, const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socket.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool answered = false;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
        std::string message = "open\n" + path;
        message.push_back('\0');
        if (::send(fd, message.data(), message.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(message.size())) {
            ::shutdown(fd, SHUT_WR);
            char buf[4] = {};
            answered = ::read(fd, buf, sizeof buf) == 3 && std::memcmp(buf, "ok\n", 3) == 0;
        }
    }
    ::close(fd);
    return answered;
}

// The button that ends a dialog: the one that reads "Close" or "Cancel" anywhere inside it,
// else the one of id IDCANCEL.
HWND EndingButton(HWND dialog) {
    HWND found = nullptr;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM out) {
            char text[64] = {};
            ::GetWindowText(child, text, sizeof text);
            if (std::strcmp(text, "Close") != 0 && std::strcmp(text, "Cancel") != 0) return TRUE;
            *reinterpret_cast<HWND*>(out) = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found ? found : ::GetDlgItem(dialog, IDCANCEL);
}

struct Case {
    const char* dialog;
    UINT command;  // the menu command that opens it
    bool byButton;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.dialog << (c.byButton ? " by its button" : " by Escape"); }

class HandedWorkspace : public ProgramFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(HandedWorkspace, OpensOnceTheDialogEnds) {
    const Case c = GetParam();
    // A saved workspace to hand over, then a new one (unchanged: it closes without a question).
    const std::string handed = (dir_ / "work" / "handed.ws").string();
    ASSERT_NE(NewSkyWindow(), nullptr);
    qvwin::SetFileDialogHook([handed](bool, OPENFILENAME& ofn) {
        std::snprintf(ofn.lpstrFile, ofn.nMaxFile, "%s", handed.c_str());
        return true;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, 32863, 0);
    ASSERT_TRUE(fs::exists(handed));
    ASSERT_NE(NewSkyWindow(), nullptr);
    ASSERT_NE(handed, frame_->GetWorkspacePath());

    // Inside the dialog's loop: once it runs, a later start hands the file over; once that
    // was answered and is waiting, the dialog is ended by its button or by Escape. Every step
    // has a deadline: a step that never comes ends the dialog and fails the test.
    std::atomic<int> answered{-1};
    std::thread later;
    // The later start's answer comes on another thread, which no message announces: the
    // thread writes a byte to a pipe the loop watches, so that an idle loop wakes to look
    // (without it the loop may sleep until its next timer, a minute away).
    int wake[2] = {-1, -1};
    ASSERT_EQ(0, ::pipe2(wake, O_CLOEXEC | O_NONBLOCK));
    qvwin::WatchDescriptor(wake[0], [fd = wake[0]] {
        char drain[16];
        while (::read(fd, drain, sizeof drain) > 0) {
        }
    });
    int step = 0;
    bool openedUnderTheDialog = false, raisedOverTheDialog = false, dialogSeen = false;
    std::string missed;
    // Each step is given 30 s from the one before.
    auto deadline = Clock::now() + std::chrono::seconds(30);
    auto next = [&](int n) {
        step = n;
        deadline = Clock::now() + std::chrono::seconds(30);
    };
    qvwin::SetIdleHook([&] {
        const HWND dialog = qvwin::InnermostModalWindow();
        const bool modal = dialog != nullptr && dialog != frame_->m_hWnd;
        if (Clock::now() > deadline) {
            if (modal) ::PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
            if (modal) ::PostMessage(dialog, WM_CLOSE, 0, 0);
            missed = step == 0 ? "the dialog to run" : step == 1 ? "the hand-over to be answered" : "the dialog to end";
            return modal;
        }
        if (step == 0 && modal) {
            dialogSeen = true;
            later = std::thread([&] {
                answered = KnockWithFile(dir_ / "runtime" / "quorvane.sock", handed) ? 1 : 0;
                const char byte = 1;
                [[maybe_unused]] const ssize_t n = ::write(wake[1], &byte, 1);
            });
            next(1);
            return true;
        }
        if (step == 1 && answered >= 0 && !g_pendingWorkspaces.empty()) {
            openedUnderTheDialog = frame_->GetWorkspacePath() == handed;
            raisedOverTheDialog = ::GetActiveWindow() != ::GetAncestor(dialog, GA_ROOT);
            next(2);
            if (c.byButton) {
                const HWND button = EndingButton(dialog);
                if (button == nullptr) {
                    missed = "a Cancel, Close or OK button";
                    ::PostMessage(dialog, WM_CLOSE, 0, 0);
                } else {
                    ::PostMessage(button, BM_CLICK, 0, 0);
                }
            } else {
                qvwin::InjectKeyEvent(VK_ESCAPE, true);
                qvwin::InjectKeyEvent(VK_ESCAPE, false);
            }
            return true;
        }
        return false;
    });
    ::SendMessage(frame_->m_hWnd, WM_COMMAND, c.command, 0);
    qvwin::SetIdleHook(nullptr);
    if (later.joinable()) later.join();
    qvwin::UnwatchDescriptor(wake[0]);
    ::close(wake[0]);
    ::close(wake[1]);
    ASSERT_EQ("", missed) << "waited in vain for " << missed;
    ASSERT_TRUE(dialogSeen);
    EXPECT_EQ(1, answered.load()) << "the running copy answered the later start";
    EXPECT_FALSE(openedUnderTheDialog) << "the handed file opened while the dialog ran";
    EXPECT_FALSE(raisedOverTheDialog) << "coming forward took the activation from the dialog";
    EXPECT_FALSE(qvwin::ModalLoopRuns());
    // Back in the program's own loop: the handed file opens now.
    for (auto until = Clock::now() + std::chrono::seconds(10);
         frame_->GetWorkspacePath() != handed && Clock::now() < until;)
        qvwin::PumpMessages();
    EXPECT_EQ(handed, frame_->GetWorkspacePath());
    EXPECT_TRUE(g_pendingWorkspaces.empty());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, HandedWorkspace,
                         ::testing::Values(Case{"find", 32869, false}, Case{"find", 32869, true},
                                           Case{"diary", 32962, false}, Case{"diary", 32962, true},
                                           Case{"object information", 32980, false},
                                           Case{"object information", 32980, true}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name = info.param.dialog;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name + (info.param.byButton ? "_button" : "_escape");
                         });

}  // namespace
