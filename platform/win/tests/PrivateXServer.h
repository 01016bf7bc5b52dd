// Tests on an X server of their own: Xvfb started for the test, and other X programs run
// beside the test's windows.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvwin_test {

// An X server of the test's own (Xvfb) with one screen of the given size, for tests that
// need a particular screen rather than the one xvfb-run gives, or a server no other test
// uses at the same time; DISPLAY names it while the object lives and is put back
// afterwards. Started() is false when Xvfb could not be run.
class PrivateServer {
public:
    PrivateServer(int width, int height) {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        const std::string fd = std::to_string(fds[1]);
        pid_ = fork();
        if (pid_ == 0) {
            // The server ends with the test, whatever becomes of the test.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 1);
            dup2(quiet, 2);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
                   static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // The server writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && poll(&p, 1, 15000) > 0) {
            char c = 0;
            if (read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        close(fds[0]);
        if (number.empty())
            return;
        if (const char* previous = std::getenv("DISPLAY"))
            previous_ = previous;
        name_ = ":" + number;
        setenv("DISPLAY", name_.c_str(), 1);
    }
    ~PrivateServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (!name_.empty()) {
            if (previous_.empty())
                unsetenv("DISPLAY");
            else
                setenv("DISPLAY", previous_.c_str(), 1);
        }
    }
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;
    bool Started() const { return !name_.empty(); }
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_, previous_;
};

// Whether a program of that name is on the PATH.
inline bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos)
            end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// Runs a program (argv[0] found on the PATH) with input on its standard input, calling idle()
// while it runs (the test's windows answer it meanwhile). Returned: what it wrote on its
// standard output when it ended with status 0 within timeoutMs; nothing when it failed or
// was stopped for taking longer. A program that leaves a child of its own behind (xclip
// serving a selection) has ended when its own process has.
inline std::optional<std::string> RunProgram(const std::vector<std::string>& argv, const std::string& input,
                                             const std::function<void()>& idle, int timeoutMs = 10000) {
    int in[2], out[2];
    if (pipe(in) != 0)
        return std::nullopt;
    if (pipe(out) != 0) {
        close(in[0]);
        close(in[1]);
        return std::nullopt;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        close(in[0]);
        close(in[1]);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // The input first, in pieces as the program takes them, the test's loop running between.
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);
    size_t written = 0;
    std::string output;
    int status = -1;
    bool ended = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!ended && std::chrono::steady_clock::now() < end) {
        if (in[1] >= 0 && written < input.size()) {
            const ssize_t n = write(in[1], input.data() + written, input.size() - written);
            if (n > 0)
                written += static_cast<size_t>(n);
            else if (n < 0 && errno != EAGAIN)
                written = input.size();
        }
        if (in[1] >= 0 && written >= input.size()) {
            close(in[1]);
            in[1] = -1;
        }
        pollfd p{out[0], POLLIN, 0};
        poll(&p, 1, 5);
        char buffer[65536];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
            output.append(buffer, static_cast<size_t>(n));
        if (idle)
            idle();
        ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    char buffer[65536];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    if (in[1] >= 0)
        close(in[1]);
    close(out[0]);
    if (!ended || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return output;
}

}  // namespace qvwin_test
