// One running copy of the program per user: a lock held for the life of the first process
// and a local socket on which later processes ask it to come forward and hand it the files
// they were started with.
//
// What a later process writes, then ends its side of the connection: "raise\n", or
// "open\n" followed by each file's path ended by a zero byte. The first answers "ok\n" and
// only then does what it was asked.
//
// The first process never waits on its socket: the listening socket and every connection
// are non-blocking and gathered with a timer in one epoll set, the one descriptor the
// message loop watches. A connection is read as its bytes come; one that has not said all
// within kTimeLimit is dropped by the timer, so connections that send nothing (or a byte at
// a time) hold up neither the interface nor the later starts that come after them.
#include <fcntl.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <list>
#include <string>
#include <vector>

#include "internal.h"
#include "win/single_instance.h"

namespace {

using Clock = std::chrono::steady_clock;  // the real clock, whatever clock a test sets

// A later process's connection while its message comes in.
struct Connection {
  int fd = -1;
  std::string message;
  Clock::time_point until;  // dropped when it has not said all by then
};

struct Claim {
  int lockFd = -1;
  int listenFd = -1;
  int pollFd = -1;   // the epoll set: the listening socket, the timer and the connections
  int timerFd = -1;  // readable once the earliest connection's time is up
  std::list<Connection> connections;  // oldest first
  std::string socketPath;
  std::function<void()> raise;
  std::function<void(const std::vector<std::string>&)> open;
  std::string problem;  // why the last claim failed other than by a running copy that answered
};

// The most a later process may send: its command line is no larger.
constexpr size_t kMaxMessage = 1 << 20;
// How long a later process has to say all, from its connection: it writes at once.
constexpr std::chrono::milliseconds kTimeLimit{1000};
// Connections open at once; past that the oldest is dropped (a later start that is waiting
// for its answer is the newest).
constexpr size_t kMaxConnections = 64;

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

bool AddToSet(int fd) {
  epoll_event e{};
  e.events = EPOLLIN;
  e.data.fd = fd;
  return epoll_ctl(C().pollFd, EPOLL_CTL_ADD, fd, &e) == 0;
}

// Sets the timer to the earliest time limit of the open connections (off when none is open).
void ArmTimer() {
  itimerspec t{};
  if (!C().connections.empty()) {
    Clock::time_point first = C().connections.front().until;
    for (const Connection& c : C().connections)
      if (c.until < first) first = c.until;
    const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(first - Clock::now()).count();
    const long long ns = left > 0 ? left : 1;  // zero would disarm it
    t.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
    t.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
  }
  timerfd_settime(C().timerFd, 0, &t, nullptr);
}

void Drop(std::list<Connection>::iterator it) {
  epoll_ctl(C().pollFd, EPOLL_CTL_DEL, it->fd, nullptr);
  close(it->fd);
  C().connections.erase(it);
}

// What a connection asked for, once its message is there: whole when its sender ended its
// side of the connection. Sets known for a message this copy answers.
void Understand(const std::string& message, bool whole, bool& known, std::vector<std::string>& files) {
  known = false;
  files.clear();
  if (message.compare(0, 6, "raise\n") == 0 || (whole && message == "raise")) {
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
}

std::list<Connection>::iterator Find(int fd) {
  auto it = C().connections.begin();
  while (it != C().connections.end() && it->fd != fd) ++it;
  return it;
}

// Reads what the connection fd has sent so far, without waiting. Once its message is known
// it is answered and dropped, then the first process comes forward and opens what it was
// handed; a connection that ended or failed without a message this copy knows is dropped.
void ReadFrom(int fd) {
  const auto it = Find(fd);
  if (it == C().connections.end()) return;  // dropped meanwhile
  char buf[4096];
  bool ended = false, failed = false;
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      it->message.append(buf, static_cast<size_t>(n));
      if (it->message.size() > kMaxMessage) {
        failed = true;
        break;
      }
      continue;
    }
    if (n == 0)
      ended = true;
    else if (errno == EINTR)
      continue;
    else if (errno != EAGAIN && errno != EWOULDBLOCK)
      failed = true;
    break;
  }
  bool known = false;
  std::vector<std::string> files;
  if (!failed) Understand(it->message, ended, known, files);
  if (!known) {
    if (ended || failed) Drop(it);
    return;  // more is to come, within its time
  }
  // The answer never raises SIGPIPE (the later process may have given up and closed its
  // end) and fits an empty socket buffer: a failed answer only ends this connection. A
  // process that did not wait for the answer was told that this copy did not answer, so
  // nothing it asked for is done.
  const bool answered = send(fd, "ok\n", 3, MSG_NOSIGNAL | MSG_DONTWAIT) == 3;
  Drop(it);
  if (!answered) return;
  // Copies: either may let the claim go.
  std::function<void()> raise = C().raise;
  std::function<void(const std::vector<std::string>&)> openFiles = C().open;
  if (raise) raise();
  if (openFiles && !files.empty()) openFiles(files);
}

// Takes every connection waiting on the listening socket; the descriptors taken.
std::vector<int> AcceptAll() {
  std::vector<int> taken;
  for (;;) {
    const int fd = accept4(C().listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return taken;  // none left (EAGAIN), or out of descriptors: they wait in the backlog
    }
    if (C().connections.size() >= kMaxConnections) Drop(C().connections.begin());
    if (!AddToSet(fd)) {
      close(fd);
      continue;
    }
    C().connections.push_back(Connection{fd, std::string(), Clock::now() + kTimeLimit});
    taken.push_back(fd);
  }
}

// Drops the connections whose time is up.
void DropExpired() {
  std::uint64_t expirations = 0;
  [[maybe_unused]] const ssize_t n = read(C().timerFd, &expirations, sizeof expirations);
  const Clock::time_point now = Clock::now();
  for (auto it = C().connections.begin(); it != C().connections.end();) {
    const auto next = std::next(it);
    if (it->until <= now) Drop(it);
    it = next;
  }
}

// The loop found the set readable: whatever is ready in it, without waiting. Connections
// are named by descriptor, never held across a call into the program (which may let the
// claim go, or drop connections).
void Serve() {
  if (C().pollFd < 0) return;
  epoll_event events[32];
  const int n = epoll_wait(C().pollFd, events, 32, 0);
  std::vector<int> ready;
  bool accept = false, expired = false;
  for (int i = 0; i < n; ++i) {
    const int fd = events[i].data.fd;
    if (fd == C().listenFd)
      accept = true;
    else if (fd == C().timerFd)
      expired = true;
    else
      ready.push_back(fd);
  }
  if (expired) DropExpired();
  // What came with a new connection is read at once: a later start has written it already.
  if (accept)
    for (int fd : AcceptAll()) ready.push_back(fd);
  for (int fd : ready) {
    if (C().pollFd < 0) return;  // the claim was let go
    ReadFrom(fd);
  }
  if (C().pollFd >= 0) ArmTimer();
}

// Closes the set, the timer, the connections and the listening socket.
void CloseServer() {
  Claim& c = C();
  if (c.pollFd >= 0) qvwin::UnwatchDescriptor(c.pollFd);
  for (Connection& k : c.connections) close(k.fd);
  c.connections.clear();
  for (int* fd : {&c.timerFd, &c.pollFd, &c.listenFd})
    if (*fd >= 0) {
      close(*fd);
      *fd = -1;
    }
}

// The listening socket, its timer and its set, watched by the message loop; false (nothing
// left open) when any of them cannot be made.
bool OpenServer(const sockaddr_un& a) {
  Claim& c = C();
  c.listenFd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  c.timerFd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
  c.pollFd = epoll_create1(EPOLL_CLOEXEC);
  if (c.listenFd < 0 || c.timerFd < 0 || c.pollFd < 0 ||
      bind(c.listenFd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 || listen(c.listenFd, SOMAXCONN) != 0 ||
      !AddToSet(c.listenFd) || !AddToSet(c.timerFd)) {
    CloseServer();
    return false;
  }
  qvwin::WatchDescriptor(c.pollFd, Serve);
  return true;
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
  if (!OpenServer(a)) return true;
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
  if (c.listenFd >= 0) unlink(c.socketPath.c_str());
  CloseServer();
  if (c.lockFd >= 0) {
    flock(c.lockFd, LOCK_UN);
    close(c.lockFd);
    c.lockFd = -1;
  }
  c.raise = nullptr;
  c.open = nullptr;
}

}  // namespace qvwin
