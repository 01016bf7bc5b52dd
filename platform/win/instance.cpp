// One running copy of the program per user: a lock held for the life of the first process
// and a local socket on which later processes ask it to come forward.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "internal.h"
#include "win/single_instance.h"

namespace {

struct Claim {
  int lockFd = -1;
  int listenFd = -1;
  std::string socketPath;
  std::function<void()> raise;
  std::string problem;  // why the last claim failed other than by a running copy that answered
};

Claim& C() {
  static Claim c;
  return c;
}

// The folder of the lock and the socket: the user's runtime folder, else the private
// temporary folder.
std::string Folder() {
  const char* r = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (r && *r == '/' && stat(r, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid()) return r;
  char buf[4096];
  DWORD n = GetTempPath(sizeof buf, buf);
  if (n == 0 || n >= sizeof buf) return std::string();
  std::string f(buf, n);
  if (!f.empty() && f.back() == '/') f.pop_back();
  return f;
}

bool Address(const std::string& path, sockaddr_un& a) {
  std::memset(&a, 0, sizeof a);
  a.sun_family = AF_UNIX;
  if (path.size() >= sizeof a.sun_path) return false;
  std::memcpy(a.sun_path, path.c_str(), path.size());
  return true;
}

// A later process knocked: answer it, then let the first process come forward.
void Accept() {
  int fd = accept4(C().listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  pollfd p{fd, POLLIN, 0};
  char buf[16] = {};
  if (poll(&p, 1, 1000) > 0 && read(fd, buf, sizeof buf - 1) > 0 && std::strncmp(buf, "raise", 5) == 0) {
    if (C().raise) C().raise();
    ssize_t ignored = write(fd, "ok\n", 3);
    (void)ignored;
  }
  close(fd);
}

// Asks the process holding the claim to come forward; true when it answered.
bool Knock(const std::string& path) {
  sockaddr_un a;
  if (!Address(path, a)) return false;
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answered = false;
  for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      if (write(fd, "raise\n", 6) == 6) {
        pollfd p{fd, POLLIN, 0};
        char buf[4];
        answered = poll(&p, 1, 2000) > 0 && read(fd, buf, sizeof buf) > 0;
      }
      break;
    }
    usleep(100000);  // the first process may still be setting up its socket
  }
  close(fd);
  return answered;
}

}  // namespace

namespace qvwin {

bool ClaimSingleInstance(const char* name, std::function<void()> raise) {
  if (C().lockFd >= 0) {
    C().raise = std::move(raise);
    return true;
  }
  std::string folder = Folder();
  if (folder.empty() || !name || !*name) return true;  // nowhere to keep a claim: run
  std::string base = folder + "/" + name;
  C().problem.clear();
  // Opened without waiting and kept only as a regular file: a folder, a pipe or a device
  // under the lock's name would let two copies run side by side, both writing the settings.
  const std::string lockPath = base + ".lock";
  int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0600);
  struct stat st {};
  if (fd < 0 ? errno == EISDIR || errno == ENXIO : fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (fd >= 0) close(fd);
    C().problem = lockPath + " is not a regular file, so this copy cannot tell whether another one runs. "
                             "Remove it and start the program again.";
    return false;
  }
  if (fd < 0) return true;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    if (!Knock(base + ".sock"))
      C().problem = "A running copy of the program holds " + lockPath +
                    " but does not answer. End that copy (or wait until it answers) and start the program again.";
    return false;
  }
  C().lockFd = fd;
  C().raise = std::move(raise);
  C().socketPath = base + ".sock";
  sockaddr_un a;
  if (!Address(C().socketPath, a)) return true;
  unlink(C().socketPath.c_str());  // left by a process that ended without cleaning up
  int s = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s < 0) return true;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 4) != 0) {
    close(s);
    return true;
  }
  C().listenFd = s;
  WatchDescriptor(s, Accept);
  static bool registered = false;
  if (!registered) {
    registered = true;
    std::atexit(ReleaseSingleInstance);
  }
  return true;
}

const std::string& SingleInstanceProblem() { return C().problem; }

void ReleaseSingleInstance() {
  Claim& c = C();
  if (c.listenFd >= 0) {
    UnwatchDescriptor(c.listenFd);
    close(c.listenFd);
    unlink(c.socketPath.c_str());
    c.listenFd = -1;
  }
  if (c.lockFd >= 0) {
    flock(c.lockFd, LOCK_UN);
    close(c.lockFd);
    c.lockFd = -1;
  }
  c.raise = nullptr;
}

}  // namespace qvwin
