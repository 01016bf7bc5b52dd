// QuorvanePath: turns the program's data paths into file paths.
#include "QuorvanePath.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <set>
#include <vector>

std::string QuorvanePath::ms_InstallDir;
std::string QuorvanePath::ms_CDPath;
std::string QuorvanePath::ms_WorkDir;

namespace {

bool g_defaultsTaken = false;

std::string ProgramFolder() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<std::size_t>(n));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Fills the folders that nobody has set, once.
void TakeDefaults() {
    if (g_defaultsTaken)
        return;
    g_defaultsTaken = true;
    if (QuorvanePath::ms_InstallDir.empty()) {
        const char* home = std::getenv("QUORVANE_HOME");
        QuorvanePath::ms_InstallDir = (home != nullptr && *home != '\0') ? home : ProgramFolder();
    }
    if (QuorvanePath::ms_CDPath.empty())
        QuorvanePath::ms_CDPath = QuorvanePath::ms_InstallDir;
    if (QuorvanePath::ms_WorkDir.empty()) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (data != nullptr && *data == '/')
            QuorvanePath::ms_WorkDir = std::string(data) + "/quorvane";
        else if (home != nullptr && *home == '/')
            QuorvanePath::ms_WorkDir = std::string(home) + "/.local/share/quorvane";
    }
}

// Results are kept for the life of the program so that callers may hold the pointer.
const char* Intern(const std::string& path) {
    static std::set<std::string> pool;
    return pool.insert(path).first->c_str();
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool IsSeparator(char c) { return c == ':' || c == '/' || c == '\\'; }

// Splits a data path into its components; false for a ".." component. A component's
// trailing blanks and dots are no part of its name, as with the program's Windows paths
// ("media:layouts:UsrObjCraftChoose.ldf " names the file without the blank).
bool Split(const char* dataPath, std::vector<std::string>& parts) {
    std::string current;
    for (const char* p = dataPath;; ++p) {
        if (*p == '\0' || IsSeparator(*p)) {
            if (current == "..")
                return false;
            if (current != ".")
                while (!current.empty() && (current.back() == ' ' || current.back() == '.'))
                    current.pop_back();
            if (!current.empty() && current != ".")
                parts.push_back(current);
            current.clear();
            if (*p == '\0')
                break;
        } else {
            current += *p;
        }
    }
    return !parts.empty();
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualNoCase(const std::string& a, const char* b) {
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return i == a.size() && b[i] == '\0';
}

// The entry of folder dir that matches name: exactly if it exists, else ignoring case.
bool FindEntry(const std::string& dir, const std::string& name, std::string& found) {
    if (Exists(dir + "/" + name)) {
        found = name;
        return true;
    }
    DIR* d = opendir(dir.c_str());
    if (d == nullptr)
        return false;
    bool ok = false;
    while (const dirent* e = readdir(d)) {
        if (EqualNoCase(name, e->d_name)) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    closedir(d);
    return ok;
}

// Resolves parts under root; with keepMissing the components from the first missing one
// on are kept as written.
bool Resolve(const std::string& root, const std::vector<std::string>& parts, bool keepMissing, std::string& out) {
    if (root.empty())
        return false;
    out = root;
    bool missing = false;
    for (const std::string& part : parts) {
        std::string entry;
        if (!missing && FindEntry(out, part, entry)) {
            out += "/" + entry;
            continue;
        }
        if (!keepMissing)
            return false;
        missing = true;
        out += "/" + part;
    }
    return true;
}

}  // namespace

const char* QuorvanePath::GetPath(const char* dataPath) {
    if (dataPath == nullptr || *dataPath == '\0')
        return nullptr;
    TakeDefaults();
    if (dataPath[0] == '/' && Exists(dataPath))
        return Intern(dataPath);
    std::vector<std::string> parts;
    if (!Split(dataPath, parts))
        return nullptr;
    std::string path;
    if (Resolve(ms_InstallDir, parts, false, path))
        return Intern(path);
    if (ms_CDPath != ms_InstallDir && Resolve(ms_CDPath, parts, false, path))
        return Intern(path);
    return nullptr;
}

const char* QuorvanePath::GetWorkPath(const char* dataPath) {
    if (dataPath == nullptr || *dataPath == '\0')
        return nullptr;
    TakeDefaults();
    std::vector<std::string> parts;
    if (!Split(dataPath, parts))
        return nullptr;
    std::string path;
    if (!Resolve(ms_WorkDir, parts, true, path))
        return nullptr;
    return Intern(path);
}

void QuorvanePath::SetInstallDir(const char* dir) {
    TakeDefaults();
    ms_InstallDir = dir != nullptr ? dir : "";
    ms_CDPath = ms_InstallDir;
}

void QuorvanePath::SetCDPath(const char* dir) {
    TakeDefaults();
    ms_CDPath = dir != nullptr ? dir : "";
}

void QuorvanePath::SetWorkDir(const char* dir) {
    TakeDefaults();
    ms_WorkDir = dir != nullptr ? dir : "";
}
