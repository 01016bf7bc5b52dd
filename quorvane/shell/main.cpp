// The program quorvane: finds its installation tree beside the executable, chooses the
// display, and runs the application object.
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CQV_ClientApp.h"
#include "QuorvanePath.h"

namespace {

CQV_ClientApp theApp;

std::string ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string path = buf;
    return path.substr(0, path.rfind('/'));
}

// What the program takes on its command line.
void PrintUsage(std::FILE* to) {
    std::fprintf(to,
                 "Usage: quorvane [WORKSPACE.ws]\n"
                 "A desktop planetarium. With a workspace file, its sky windows are opened.\n"
                 "\n"
                 "Options:\n"
                 "  -h, --help   show this text and end\n"
                 "  --version    show the program's name and version and end\n"
                 "\n"
                 "Environment:\n"
                 "  DISPLAY            the X server to show the windows on (needed)\n"
                 "  QUORVANE_HOME      another installation folder (data beside the program)\n"
                 "  QUORVANE_DISPLAY   \"x11\" or \"headless\" (windows in memory only, for tests)\n");
}

}  // namespace

int main(int argc, char** argv) {
    // A write to a pipe or socket whose reader has gone (a later start that gave up waiting,
    // a closed standard error pipe) fails with EPIPE instead of ending the program and its
    // unsaved work. Programs it starts get the default back (ShellExecute).
    std::signal(SIGPIPE, SIG_IGN);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            PrintUsage(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Quorvane %s\n", QUORVANE_VERSION);
            return 0;
        }
        if (argv[i][0] == '-' && argv[i][1] == '-') {
            std::fprintf(stderr, "quorvane: unknown option \"%s\"\n", argv[i]);
            PrintUsage(stderr);
            return 2;
        }
    }
    const std::string folder = ProgramFolder();
    // Data beside the program (media/, catalogs/, the string table), unless QUORVANE_HOME
    // names another installation; the resource scripts in its res/ folder.
    const char* home = std::getenv("QUORVANE_HOME");
    const std::string install = home && *home ? home : folder;
    QuorvanePath::SetInstallDir(install.c_str());
    if (!std::getenv("QUORVANE_RES")) qvwin::SetResourceFolder(install + "/res");
    // The windows go to the X server unless the environment asks for another display; a
    // program with no screen to show itself on says so and ends, instead of running unseen.
    const char* chosen = std::getenv("QUORVANE_DISPLAY");
    if (!chosen || !*chosen) {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            std::fprintf(stderr, "quorvane: no display: DISPLAY is not set (run it in an X session)\n");
            return 1;
        }
        if (!qvwin::SelectDisplay(qvwin::Display::x11)) {
            std::fprintf(stderr, "quorvane: cannot open the display \"%s\"\n", display);
            return 1;
        }
    } else if (std::strcmp(chosen, "x11") == 0 && qvwin::CurrentDisplay() != qvwin::Display::x11) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr, "quorvane: cannot open the display \"%s\"\n", display ? display : "");
        return 1;
    }
    return AfxWinMain(argc, argv);
}
