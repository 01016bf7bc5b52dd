// The program quorvane: finds its installation tree beside the executable, chooses the
// display, and runs the application object.
#include <unistd.h>

#include <climits>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = ProgramFolder();
    // Data beside the program (media/, catalogs/, the string table), unless QUORVANE_HOME
    // names another installation; the resource scripts in its res/ folder.
    const char* home = std::getenv("QUORVANE_HOME");
    const std::string install = home && *home ? home : folder;
    QuorvanePath::SetInstallDir(install.c_str());
    if (!std::getenv("QUORVANE_RES")) qvwin::SetResourceFolder(install + "/res");
    // A real screen when there is one, unless the environment asks otherwise.
    if (!std::getenv("QUORVANE_DISPLAY") && std::getenv("DISPLAY")) qvwin::SelectDisplay(qvwin::Display::x11);
    return AfxWinMain(argc, argv);
}
