// Test support: a print server of the test's own. A private cupsd (Debian's cups-daemon)
// runs with its ServerRoot, spool, state and socket under a temporary folder, with the
// printers the test names in a printers.conf it writes. Each printer's device is a small
// backend of ours that copies the job's document, unfiltered, into "<folder>/out/<name>.pdf",
// so that a test reads what a printer would have been sent. While it runs CUPS_SERVER names
// its socket; the variable is given back as it was when the server stops.
#ifndef QUORVANE_TESTSUPPORT_PRIVATECUPSD_H
#define QUORVANE_TESTSUPPORT_PRIVATECUPSD_H

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace testsupport {

class PrivateCupsd {
public:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";

    struct Printer {
        std::string name;
        std::string info;
        bool isDefault = false;
        // A stopped printer that refuses jobs, saying stateMessage.
        bool stopped = false;
        std::string stateMessage;
        // The PPD file of the printer, for the papers it says it takes; none: a queue
        // without a driver.
        std::string ppdFile;
    };

    // Whether the server can be had here at all; a test without it skips saying why.
    static bool Installed() { return access(kCupsd, X_OK) == 0; }
    static std::string NotInstalled() { return std::string(kCupsd) + " is missing: install the cups-daemon package"; }

    // Starts the server with the printers and waits (at most 20 s) until it answers.
    explicit PrivateCupsd(const std::vector<Printer>& printers) {
        if (const char* old = std::getenv("CUPS_SERVER"))
            oldServer_ = old;
        // A short folder: the socket's path must fit a socket address (108 bytes).
        char dir[] = "/tmp/qvcups-XXXXXX";
        if (!mkdtemp(dir))
            return;
        root_ = dir;
        // The backend runs as the server's user (lp when it runs as root): it must reach
        // its script and write the output.
        chmod(dir, 0755);
        // Modes set whatever the umask: the backend's user reads bin/ and writes out/.
        for (const char* sub : {"conf", "conf/ppd", "spool", "cache", "state", "tmp", "log", "bin", "bin/backend", "out"}) {
            std::filesystem::create_directories(root_ / sub);
            chmod((root_ / sub).c_str(), 0755);
        }
        chmod((root_ / "out").c_str(), 0777);
        chmod((root_ / "tmp").c_str(), 0777);
        // The scheduler runs its helpers from ServerBin: the system's, but for the backend.
        for (const char* sub : {"daemon", "filter", "driver"})
            std::filesystem::create_symlink(std::string("/usr/lib/cups/") + sub, root_ / "bin" / sub);
        Write("bin/backend/capture",
              "#!/bin/sh\n"
              "# Copies the job's document into the file the device names (capture:/path).\n"
              "[ $# -eq 0 ] && { echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; }\n"
              "out=${DEVICE_URI#capture:}\n"
              "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$out.part\" && mv \"$out.part\" \"$out\"\n");
        chmod((root_ / "bin/backend/capture").c_str(), 0755);
        const std::string r = root_.string();
        Write("conf/cups-files.conf", "ServerRoot " + r + "/conf\nServerBin " + r + "/bin\nRequestRoot " + r +
                                          "/spool\nCacheDir " + r + "/cache\nStateDir " + r + "/state\nTempDir " +
                                          r + "/tmp\nErrorLog " + r + "/log/error_log\nAccessLog " + r +
                                          "/log/access_log\nPageLog " + r + "/log/page_log\nPrintcap " + r +
                                          "/state/printcap\n");
        Write("conf/cupsd.conf", "Listen " + Socket() +
                                     "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                     "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                     "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
        std::string conf;
        for (const Printer& p : printers) {
            conf += std::string(p.isDefault ? "<DefaultPrinter " : "<Printer ") + p.name + ">\n";
            conf += "Info " + p.info + "\nDeviceURI capture:" + Output(p.name) + "\n";
            conf += p.stopped ? "State Stopped\nAccepting No\n" : "State Idle\nAccepting Yes\n";
            if (!p.stateMessage.empty())
                conf += "StateMessage " + p.stateMessage + "\n";
            conf += std::string("Shared No\n") + (p.isDefault ? "</DefaultPrinter>\n" : "</Printer>\n");
            std::error_code ec;
            if (!p.ppdFile.empty())
                std::filesystem::copy_file(p.ppdFile, root_ / "conf/ppd" / (p.name + ".ppd"), ec);
        }
        Write("conf/printers.conf", conf);
        const std::string confArg = r + "/conf/cupsd.conf", filesArg = r + "/conf/cups-files.conf";
        std::vector<std::string> args = {kCupsd, "-f", "-c", confArg, "-s", filesArg};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, (r + "/log/stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, kCupsd, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0)
            return;
        pid_ = pid;
        setenv("CUPS_SERVER", Socket().c_str(), 1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!Answers() && std::chrono::steady_clock::now() < deadline && Alive())
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        running_ = Answers();
    }

    ~PrivateCupsd() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            int status = 0;
            while (waitpid(pid_, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() > deadline) {
                    kill(pid_, SIGKILL);
                    waitpid(pid_, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        if (oldServer_)
            setenv("CUPS_SERVER", oldServer_->c_str(), 1);
        else
            unsetenv("CUPS_SERVER");
        std::error_code ec;
        if (!root_.empty())
            std::filesystem::remove_all(root_, ec);
    }

    PrivateCupsd(const PrivateCupsd&) = delete;
    PrivateCupsd& operator=(const PrivateCupsd&) = delete;

    bool Running() const { return running_; }
    std::string Socket() const { return (root_ / "cups.sock").string(); }
    // The file a printer's jobs arrive in.
    std::string Output(const std::string& printer) const { return (root_ / "out" / (printer + ".pdf")).string(); }

    // Waits (at most 20 s) for a job's document to arrive at the printer.
    bool WaitForOutput(const std::string& printer) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(Output(printer))) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // The server's own account of what went wrong, for a failure message.
    std::string Log() const {
        std::string out;
        for (const char* f : {"log/stdout", "log/error_log"}) {
            std::ifstream in(root_ / f);
            out += std::string(f) + ":\n" + std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }

private:
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(root_ / relative, std::ios::binary) << text;
    }
    bool Alive() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Whether the server takes a connection on its socket.
    bool Answers() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return false;
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, Socket().c_str(), sizeof addr.sun_path - 1);
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }

    std::filesystem::path root_;
    pid_t pid_ = -1;
    bool running_ = false;
    std::optional<std::string> oldServer_;
};

}  // namespace testsupport

#endif
