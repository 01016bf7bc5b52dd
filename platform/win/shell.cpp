// The shell and the process: ShellExecute through xdg-open, the private temporary folder,
// resource libraries as folders of resource scripts, the program's own path.
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "internal.h"

extern char** environ;

struct HINSTANCE__ {
  std::string folder;  // the resource folder of a library from LoadLibrary
};

namespace {

qvwin::ShellHook& Hook() {
  static qvwin::ShellHook hook;
  return hook;
}

std::vector<std::unique_ptr<HINSTANCE__>>& Modules() {
  static std::vector<std::unique_ptr<HINSTANCE__>> modules;
  return modules;
}

HINSTANCE__* FindModule(HMODULE m) {
  for (auto& p : Modules())
    if (p.get() == m) return p.get();
  return nullptr;
}

// Starts argv apart from the program: a child starts it from a grandchild and ends at
// once, so nothing is left to be waited for.
bool StartDetached(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    setsid();
    // The program ignores SIGPIPE for itself; what it starts gets the usual default back.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &dfl, nullptr);
    pid_t grandchild = 0;
    int rc = posix_spawnp(&grandchild, argv[0], nullptr, nullptr, argv.data(), environ);
    _exit(rc == 0 ? 0 : 1);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool IsPrivateFolder(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

std::string PrivateTempFolder() {
  const char* t = std::getenv("TMPDIR");
  std::string base = t && *t == '/' ? t : "/tmp";
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  std::string path = base + "/quorvane-" + std::to_string(getuid());
  if (mkdir(path.c_str(), 0700) == 0 || IsPrivateFolder(path)) return IsPrivateFolder(path) ? path : std::string();
  // Someone else's folder, or one others may write into: one of our own instead.
  std::string pattern = path + "-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back(0);
  if (!mkdtemp(buf.data())) return std::string();
  return std::string(buf.data());
}

std::string ProgramPath() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return std::string();
  buf[n] = 0;
  return buf;
}

// The entry of folder whose name equals name without regard to case (exact preferred).
std::string FindEntry(const std::string& folder, const std::string& name) {
  std::string found;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, name.c_str()) == 0) {
        found = e->d_name;
        break;
      }
      if (found.empty() && strcasecmp(e->d_name, name.c_str()) == 0) found = e->d_name;
    }
    closedir(d);
  }
  return found.empty() ? std::string() : folder + "/" + found;
}

bool HoldsScripts(const std::string& folder) {
  bool any = false;
  if (DIR* d = opendir(folder.c_str())) {
    while (dirent* e = readdir(d)) {
      size_t n = std::strlen(e->d_name);
      if (n > 4 && strcasecmp(e->d_name + n - 4, ".qrc") == 0) any = true;
    }
    closedir(d);
  }
  return any;
}

DWORD CopyOut(const std::string& s, LPSTR buffer, DWORD size) {
  if (!buffer || size < s.size() + 1) return static_cast<DWORD>(s.size() + 1);
  std::memcpy(buffer, s.c_str(), s.size() + 1);
  return static_cast<DWORD>(s.size());
}

}  // namespace

HINSTANCE ShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, int) {
  if (!file || !*file) return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(SE_ERR_FNF));
  std::string v = verb ? verb : "open";
  if (strcasecmp(v.c_str(), "open") != 0) return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(SE_ERR_NOASSOC));
  bool started = Hook() ? Hook()(v, file) : StartDetached({"xdg-open", file});
  return reinterpret_cast<HINSTANCE>(static_cast<ULONG_PTR>(started ? 42 : SE_ERR_NOASSOC));
}

DWORD GetTempPath(DWORD size, LPSTR buffer) {
  std::string path = PrivateTempFolder();
  if (path.empty()) return 0;
  return CopyOut(path + "/", buffer, size);
}

HMODULE LoadLibrary(LPCSTR name) {
  if (!name || !*name) return nullptr;
  std::string base = name;
  if (base.find('/') != std::string::npos || base.find('\\') != std::string::npos) return nullptr;
  if (base.size() > 4 && strcasecmp(base.c_str() + base.size() - 4, ".dll") == 0) base.resize(base.size() - 4);
  std::vector<std::string> places;
  if (const char* home = std::getenv("QUORVANE_HOME"); home && *home) places.push_back(home);
  std::string program = ProgramPath();
  if (!program.empty()) places.push_back(program.substr(0, program.rfind('/')));
  for (const std::string& place : places) {
    std::string folder = FindEntry(place, base);
    if (folder.empty() || !HoldsScripts(folder)) continue;
    Modules().push_back(std::make_unique<HINSTANCE__>(HINSTANCE__{folder}));
    return Modules().back().get();
  }
  return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
  auto& m = Modules();
  for (auto it = m.begin(); it != m.end(); ++it) {
    if (it->get() != module) continue;
    if (qvwin::GetResourceOverride() == (*it)->folder) qvwin::SetResourceOverride(std::string());
    m.erase(it);
    return TRUE;
  }
  return FALSE;
}

DWORD GetModuleFileName(HMODULE module, LPSTR buffer, DWORD size) {
  std::string path = FindModule(module) ? qvwin::ModuleFolder(module) : ProgramPath();
  if (path.empty() || !buffer || size == 0) return 0;
  // As Windows does: a path that does not fit is cut and the whole size is returned.
  DWORD n = std::min<DWORD>(size - 1, static_cast<DWORD>(path.size()));
  std::memcpy(buffer, path.data(), n);
  buffer[n] = 0;
  return n == path.size() ? n : size;
}

namespace qvwin {

std::string ModuleFolder(HMODULE module) {
  HINSTANCE__* m = FindModule(module);
  return m ? m->folder : std::string();
}

void SetShellHook(ShellHook hook) { Hook() = std::move(hook); }

void UseResourceModule(HMODULE module) { SetResourceOverride(ModuleFolder(module)); }

}  // namespace qvwin
