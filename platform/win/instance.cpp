// One running copy of the program per user: a lock held for the life of the first process
// and a local socket on which later processes ask it to come forward and hand it the files
// they were started with.
//
// What a later process writes, then ends its side of the connection: "raise\n", or
// "open\n" followed by each file's path ended by a zero byte. The first answers "ok\n" and
// only then does what it was asked.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"
#include "win/single_instance.h"

namespace {

struct Claim {
  int lockFd = -1;
  int listenFd = -1;
  std::string socketPath;
  std::function<void()> raise;
  std::function<void(const std::vector<std::string>&)> open;
  std::string problem;  // why the last claim failed other than by a running copy that answered
};

// The most a later process may send: its command line is no larger.
constexpr size_t kMaxMessage = 1 << 20;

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

// Reads what a later process sent, up to the end of its side of the connection; waits at
// most a second in all, so that a connection that sends nothing (or a byte at a time) cannot
// hold the running copy. False when it sent nothing whole.
bool ReadMessage(int fd, std::string& out) {
  char buf[4096];
  using Clock = std::chrono::steady_clock;  // the real clock, whatever clock a test sets
  const Clock::time_point until = Clock::now() + std::chrono::seconds(1);
  for (;;) {
    const int left =
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return false;
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0) return false;
    if (n == 0) return true;
    out.append(buf, static_cast<size_t>(n));
    if (out.compare(0, 6, "raise\n") == 0) return true;  // all there is to it
    if (out.size() > kMaxMessage) return false;
  }
}

// A later process knocked: answer it, then let the first process come forward and open
// what it was handed.
void Accept() {
  int fd = accept4(C().listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;
  std::string message;
  const bool whole = ReadMessage(fd, message);
  std::vector<std::string> files;
  bool known = false;
  if (message.compare(0, 5, "raise") == 0) {
    known = true;
  } else if (whole && message.compare(0, 5, "open\n") == 0) {
    known = true;
    size_t start = 5;
    while (start < message.size()) {
      size_t end = message.find('\0', start);
      if (end == std::string::npos) break;  // a path without its end is dropped
      if (end > start) files.push_back(message.substr(start, end - start));
      start = end + 1;
    }
  }
  // The answer never raises SIGPIPE (the later process may have given up and closed its
  // end): a failed answer only ends this connection. A process that did not wait for the
  // answer was told that this copy did not answer, so nothing it asked for is done.
  const bool answered = known && send(fd, "ok\n", 3, MSG_NOSIGNAL) == 3;
  close(fd);
  if (!answered) return;
  // Copies: either may let the claim go.
  std::function<void()> raise = C().raise;
  std::function<void(const std::vector<std::string>&)> openFiles = C().open;
  if (raise) raise();
  if (openFiles && !files.empty()) openFiles(files);
}

// Asks the process holding the claim to come forward and open files; true when it
// answered.
bool Knock(const std::string& path, const std::vector<std::string>& files) {
  sockaddr_un a;
  if (!Address(path, a)) return false;
  std::string message = "raise\n";
  if (!files.empty()) {
    message = "open\n";
    for (const std::string& f : files) message.append(f.c_str(), std::strlen(f.c_str()) + 1);
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  bool answered = false;
  for (int attempt = 0; attempt < 20 && !answered; ++attempt) {
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
      size_t sent = 0;
      while (sent < message.size()) {
        ssize_t n = send(fd, message.data() + sent, message.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      if (sent == message.size()) {
        shutdown(fd, SHUT_WR);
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
  return ClaimSingleInstance(name, std::move(raise), {}, nullptr);
}

bool ClaimSingleInstance(const char* name, std::function<void()> raise, const std::vector<std::string>& files,
                         std::function<void(const std::vector<std::string>&)> openFiles) {
  if (C().lockFd >= 0) {
    C().raise = std::move(raise);
    C().open = std::move(openFiles);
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
    if (!Knock(base + ".sock", files))
      C().problem = "A running copy of the program holds " + lockPath +
                    " but does not answer. End that copy (or wait until it answers) and start the program again.";
    return false;
  }
  C().lockFd = fd;
  C().raise = std::move(raise);
  C().open = std::move(openFiles);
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
  c.open = nullptr;
}

}  // namespace qvwin
