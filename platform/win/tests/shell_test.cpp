// The shell and the process: the private temporary folder, ShellExecute's verbs, resource
// libraries laid over the program's resources, icons, and the asynchronous key state with
// its pressed-since-last-asked bit.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win/single_instance.h"
#include "win/win32.h"

namespace {

namespace fs = std::filesystem;

fs::path Scratch(const char* name) {
  fs::path p = fs::temp_directory_path() / ("qvshell-" + std::to_string(getpid()) + "-" + name);
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::string TempPath() {
  char buf[512];
  DWORD n = GetTempPath(sizeof buf, buf);
  return n && n < sizeof buf ? std::string(buf, n) : std::string();
}

TEST(TempPath, PrivateFolderOfTheUserMadeWithMode0700) {
  fs::path base = Scratch("tmp");
  setenv("TMPDIR", base.c_str(), 1);
  std::string path = TempPath();
  EXPECT_EQ((base / ("quorvane-" + std::to_string(getuid()))).string() + "/", path);
  struct stat st {};
  ASSERT_EQ(0, stat(path.c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  // Too small a buffer: the size needed with the terminator, the buffer untouched.
  char small[4] = "abc";
  EXPECT_EQ(path.size() + 1, GetTempPath(sizeof small, small));
  EXPECT_STREQ("abc", small);

  // A folder of that name that others may write into is not used.
  fs::remove_all(path);
  fs::create_directories(path);
  fs::permissions(path, fs::perms::all);
  std::string other = TempPath();
  EXPECT_NE(path, other);
  EXPECT_EQ(0u, other.find(path.substr(0, path.size() - 1) + "-"));
  ASSERT_EQ(0, stat(other.c_str(), &st));
  EXPECT_EQ(0700u, st.st_mode & 0777);
  // A symbolic link in its place is not followed either.
  fs::remove_all(path);
  fs::create_directory_symlink(base, path.substr(0, path.size() - 1));
  EXPECT_NE(path, TempPath());
  unsetenv("TMPDIR");
  fs::remove_all(base);
}

TEST(ShellExecute, OpenGoesToTheDesktopOtherVerbsAreRefused) {
  std::vector<std::string> opened;
  qvwin::SetShellHook([&](const std::string& verb, const std::string& file) {
    opened.push_back(verb + " " + file);
    return file != "refused";
  });
  auto code = [](HINSTANCE h) { return static_cast<long>(reinterpret_cast<ULONG_PTR>(h)); };
  EXPECT_GT(code(ShellExecute(nullptr, "open", "https://example.org/", nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_GT(code(ShellExecute(nullptr, nullptr, "/tmp/page.htm", nullptr, nullptr, SW_SHOWNORMAL)), 32);
  EXPECT_EQ(SE_ERR_NOASSOC, code(ShellExecute(nullptr, "open", "refused", nullptr, nullptr, SW_SHOWNORMAL)));
  EXPECT_EQ(SE_ERR_NOASSOC, code(ShellExecute(nullptr, "print", "/tmp/a", nullptr, nullptr, SW_SHOWNORMAL)));
  EXPECT_EQ(SE_ERR_FNF, code(ShellExecute(nullptr, "open", "", nullptr, nullptr, SW_SHOWNORMAL)));
  EXPECT_EQ((std::vector<std::string>{"open https://example.org/", "open /tmp/page.htm", "open refused"}), opened);
  qvwin::SetShellHook(nullptr);
}

TEST(LoadLibrary, ResourceFolderBesideTheProgramReplacesResourcesIdById) {
  fs::path home = Scratch("home");
  fs::path res = home / "res";
  fs::create_directories(res);
  std::ofstream(res / "a.qrc") << "STRING 7 \"Own seven\"\nSTRING 8 \"Own eight\"\nICON 128 \"icon.png\"\n"
                                  "MENU 5\n  POPUP \"&File\"\n    ITEM 1 \"Own\"\n  END\nEND\n";
  // A folder without scripts is no library.
  fs::create_directories(home / "Empty");
  setenv("QUORVANE_HOME", home.c_str(), 1);
  EXPECT_EQ(nullptr, LoadLibrary("Empty.dll"));
  EXPECT_EQ(nullptr, LoadLibrary("Missing.dll"));
  EXPECT_EQ(nullptr, LoadLibrary("../res"));

  fs::create_directories(home / "TESMO");
  std::ofstream(home / "TESMO" / "strings.qrc") << "STRING 8 \"Localised eight\"\n"
                                                   "MENU 5\n  POPUP \"&Datei\"\n    ITEM 1 \"Eigen\"\n  END\nEND\n";
  qvwin::SetResourceFolder(res.string());
  HMODULE tesmo = LoadLibrary("Tesmo.dll");
  ASSERT_NE(nullptr, tesmo);
  EXPECT_EQ((home / "TESMO").string(), qvwin::ModuleFolder(tesmo));
  char buf[64];
  EXPECT_STREQ("Own eight", (LoadString(nullptr, 8, buf, sizeof buf), buf));  // not laid over yet

  qvwin::UseResourceModule(tesmo);
  EXPECT_STREQ("Own seven", (LoadString(nullptr, 7, buf, sizeof buf), buf));
  EXPECT_STREQ("Localised eight", (LoadString(nullptr, 8, buf, sizeof buf), buf));
  ASSERT_NE(nullptr, qvwin::FindMenuTemplate(5));
  EXPECT_EQ("&Datei", qvwin::FindMenuTemplate(5)->items.at(0).text);
  EXPECT_EQ((res / "icon.png").string(), qvwin::FindIconPath(128));
  EXPECT_EQ("", qvwin::FindIconPath(129));

  EXPECT_TRUE(FreeLibrary(tesmo));
  EXPECT_FALSE(FreeLibrary(tesmo));
  EXPECT_STREQ("Own eight", (LoadString(nullptr, 8, buf, sizeof buf), buf));
  unsetenv("QUORVANE_HOME");
  qvwin::SetResourceFolder(std::string());
  fs::remove_all(home);

  // The program's own path.
  char self[4096];
  DWORD n = GetModuleFileName(nullptr, self, sizeof self);
  ASSERT_GT(n, 0u);
  EXPECT_TRUE(fs::equivalent(fs::path(self), fs::read_symlink("/proc/self/exe")));
}

TEST(AsyncKeyState, LowBitTellsOfAPressSinceTheLastQuery) {
  // Nothing pressed: 0.
  EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT));
  // A fresh press: down and pressed since the last query (0x8001); asked again: 0x8000.
  qvwin::InjectKeyEvent(VK_SHIFT, true);
  EXPECT_EQ(static_cast<SHORT>(0x8001), GetAsyncKeyState(VK_SHIFT));
  EXPECT_EQ(static_cast<SHORT>(0x8000), GetAsyncKeyState(VK_SHIFT));
  // Released: the bit of a press not yet asked about stays after the release.
  qvwin::InjectKeyEvent(VK_SHIFT, false);
  EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT));
  qvwin::InjectKeyEvent(VK_SHIFT, true);
  qvwin::InjectKeyEvent(VK_SHIFT, false);
  EXPECT_EQ(1, GetAsyncKeyState(VK_SHIFT));
  EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT));
  // Keys are apart, and out-of-range keys are 0.
  qvwin::InjectKeyEvent('A', true);
  EXPECT_EQ(0, GetAsyncKeyState(VK_SHIFT));
  EXPECT_EQ(static_cast<SHORT>(0x8001), GetAsyncKeyState('A'));
  qvwin::InjectKeyEvent('A', false);
  EXPECT_EQ(0, GetAsyncKeyState(-1));
  EXPECT_EQ(0, GetAsyncKeyState(256));
  qvwin::PumpMessages();
}

TEST(FileDialogs, StartInTheDocumentsFolderElseTheHomeFolder) {
  fs::path home = Scratch("home");
  fs::create_directories(home / ".config");
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("HOME", home.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  // No documents folder named: the home folder.
  EXPECT_EQ(home.string(), qvwin::FileDialogStartFolder());
  // Named in user-dirs.dirs but not made yet: still home.
  std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                     << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                     << "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n";
  EXPECT_EQ(home.string(), qvwin::FileDialogStartFolder());
  fs::create_directories(home / "Papers");
  EXPECT_EQ((home / "Papers").string(), qvwin::FileDialogStartFolder());
  // The environment's name comes first.
  fs::create_directories(home / "Env");
  setenv("XDG_DOCUMENTS_DIR", (home / "Env").c_str(), 1);
  EXPECT_EQ((home / "Env").string(), qvwin::FileDialogStartFolder());
  unsetenv("XDG_DOCUMENTS_DIR");
  setenv("HOME", oldHome.c_str(), 1);
  fs::remove_all(home);
}

// A later copy of a program: once the first holds the claim it claims too, with files to
// hand over or none, and ends with 0 when told it is not the first.
pid_t LaterProcess(const std::vector<std::string>& files) {
  pid_t child = fork();
  if (child == 0) {
    usleep(300000);
    bool first = files.empty() ? qvwin::ClaimSingleInstance("qvtest", [] {})
                               : qvwin::ClaimSingleInstance("qvtest", [] {}, files, nullptr);
    _exit(first ? 1 : 0);
  }
  return child;
}

// The first process's loop runs while the later one waits; the later one's exit code, or
// -1 when it did not end within five seconds.
int ExitCodeWhilePumping(pid_t child) {
  int status = 0;
  for (int i = 0; i < 500 && waitpid(child, &status, WNOHANG) == 0; ++i) {
    qvwin::PumpMessages();
    usleep(10000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SingleInstance, ALaterProcessRaisesTheFirstOrHandsItItsFilesAndIsToldToEnd) {
  fs::path runtime = Scratch("runtime");
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::vector<std::string> handed, order;
  auto claim = [&] {
    return qvwin::ClaimSingleInstance(
        "qvtest", [&] { order.push_back("raise"); }, {},
        [&](const std::vector<std::string>& files) {
          handed = files;
          order.push_back("open");
        });
  };
  // Forked before the claim, so that the later process does not inherit it.
  pid_t child = LaterProcess({});
  ASSERT_GE(child, 0);
  ASSERT_TRUE(claim());
  EXPECT_TRUE(fs::exists(runtime / "qvtest.lock"));
  EXPECT_EQ(0, ExitCodeWhilePumping(child));
  EXPECT_EQ((std::vector<std::string>{"raise"}), order);

  // Released, the claim passes to the next process.
  qvwin::ReleaseSingleInstance();
  EXPECT_FALSE(fs::exists(runtime / "qvtest.sock"));
  child = fork();
  if (child == 0) _exit(qvwin::ClaimSingleInstance("qvtest", [] {}) ? 0 : 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(0, WEXITSTATUS(status));

  // With files: the first comes forward, then opens them.
  order.clear();
  child = LaterProcess({"/sky/one.ws", "/sky/two words.ws"});
  ASSERT_GE(child, 0);
  ASSERT_TRUE(claim());
  EXPECT_EQ(0, ExitCodeWhilePumping(child));
  EXPECT_EQ((std::vector<std::string>{"/sky/one.ws", "/sky/two words.ws"}), handed);
  EXPECT_EQ((std::vector<std::string>{"raise", "open"}), order);
  qvwin::ReleaseSingleInstance();
  unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(runtime);
}

// A connection to the socket of the running copy, from the test: -1 when it cannot be made.
int ConnectTo(const fs::path& socket) {
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", socket.c_str());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // A copy that does not take its connections fails the test instead of holding it.
  const timeval limit{2, 0};
  if (fd >= 0) setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return fd;
  if (fd >= 0) close(fd);
  return -1;
}

// Whether the running copy has closed its end of the connection (the test's read sees the
// end) by now, without waiting.
bool ClosedByTheOtherEnd(int fd) {
  pollfd p{fd, POLLIN, 0};
  char c;
  return poll(&p, 1, 0) == 1 && recv(fd, &c, 1, MSG_DONTWAIT) == 0;
}

// Connections that send nothing, one that stops half-way through its message and one that
// sends its message in two parts: none of them holds the loop of the running copy, a later
// process that comes meanwhile is answered and hands its files over, the message sent in
// parts is understood, and the connections that never said all are closed once their time
// (a second) is up, their half message never carried out.
TEST(SingleInstance, ConnectionsThatSayNothingOrStallHoldNobodyAndAreDroppedInTime) {
  using Clock = std::chrono::steady_clock;
  fs::path runtime = Scratch("runtime-silent");
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  std::vector<std::vector<std::string>> handed;
  int raised = 0;
  // Forked before the claim, so that the later process does not inherit it; it knocks 0.3 s
  // after, while the silent connections are open.
  pid_t later = LaterProcess({"/sky/later.ws"});
  ASSERT_GE(later, 0);
  ASSERT_TRUE(qvwin::ClaimSingleInstance(
      "qvtest", [&] { ++raised; }, {}, [&](const std::vector<std::string>& files) { handed.push_back(files); }));
  const fs::path socket = runtime / "qvtest.sock";
  std::vector<int> silent;
  for (int i = 0; i < 20; ++i) {
    silent.push_back(ConnectTo(socket));
    ASSERT_GE(silent.back(), 0) << "connection " << i;
  }
  const int stalled = ConnectTo(socket), inParts = ConnectTo(socket);
  ASSERT_GE(stalled, 0);
  ASSERT_GE(inParts, 0);
  const std::string half = std::string("open\n/sky/half.ws\0/sky/cut", 26);
  ASSERT_EQ(static_cast<ssize_t>(half.size()), send(stalled, half.data(), half.size(), MSG_NOSIGNAL));
  ASSERT_EQ(12, send(inParts, "open\n/sky/sl", 12, MSG_NOSIGNAL));

  // The loop looks at everything that is there and goes on: the old reader waited a second
  // for each connection (twenty seconds in all); a bound of half a second is far from both.
  const Clock::time_point before = Clock::now();
  qvwin::PumpMessages();
  EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(500)) << "a connection held the loop";
  EXPECT_TRUE(handed.empty());

  // The rest of the message in parts, within its time: understood as a whole.
  ASSERT_EQ(7, send(inParts, "ow.ws\0", 7, MSG_NOSIGNAL));
  shutdown(inParts, SHUT_WR);
  EXPECT_EQ(0, ExitCodeWhilePumping(later)) << "the later process was not answered";
  for (const Clock::time_point until = Clock::now() + std::chrono::seconds(5);
       handed.size() < 2 && Clock::now() < until;) {
    qvwin::PumpMessages();
    usleep(10000);
  }
  char answer[4] = {};
  EXPECT_EQ(3, recv(inParts, answer, sizeof answer, MSG_DONTWAIT));
  EXPECT_STREQ("ok\n", answer);
  EXPECT_EQ(2, raised);
  std::vector<std::vector<std::string>> expected{{"/sky/later.ws"}, {"/sky/slow.ws"}};
  std::sort(handed.begin(), handed.end());
  EXPECT_EQ(expected, handed);

  // Once their time is up the connections that never said all are closed by the running
  // copy, whose loop has only its own timer to go by (five seconds at most for a limit of
  // one: a bound, not a measure).
  std::vector<int> open = silent;
  open.push_back(stalled);
  for (const Clock::time_point until = Clock::now() + std::chrono::seconds(5); !open.empty() && Clock::now() < until;) {
    WaitMessage();
    qvwin::PumpMessages();
    std::erase_if(open, ClosedByTheOtherEnd);
  }
  EXPECT_TRUE(open.empty()) << open.size() << " connections still open after their time";
  EXPECT_EQ(2u, handed.size()) << "the stalled half message was carried out";
  for (int fd : silent) close(fd);
  close(stalled);
  close(inParts);
  qvwin::ReleaseSingleInstance();
  unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(runtime);
}

TEST(SingleInstance, ALockPathThatIsNotARegularFileIsRefusedAndAStoppedFirstCopyIsTold) {
  fs::path runtime = Scratch("runtime-odd");
  fs::permissions(runtime, fs::perms::owner_all);
  setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);

  // A folder, then a named pipe, where the lock should be: no copy may run on it.
  fs::create_directory(runtime / "qvodd.lock");
  EXPECT_FALSE(qvwin::ClaimSingleInstance("qvodd", [] {}));
  EXPECT_NE(qvwin::SingleInstanceProblem().find((runtime / "qvodd.lock").string()), std::string::npos)
      << qvwin::SingleInstanceProblem();
  EXPECT_TRUE(fs::is_directory(runtime / "qvodd.lock"));
  fs::remove(runtime / "qvodd.lock");
  ASSERT_EQ(mkfifo((runtime / "qvodd.lock").c_str(), 0600), 0);
  EXPECT_FALSE(qvwin::ClaimSingleInstance("qvodd", [] {}));
  EXPECT_NE(qvwin::SingleInstanceProblem().find("not a regular file"), std::string::npos);
  fs::remove(runtime / "qvodd.lock");

  // The first copy holds the claim, then stops: a later one says that it does not answer
  // instead of ending without a word.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const bool claimed = qvwin::ClaimSingleInstance("qvodd", [] {});
    if (write(ready[1], claimed ? "y" : "n", 1) != 1) _exit(2);
    raise(SIGSTOP);
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, WUNTRACED), first);
  ASSERT_TRUE(WIFSTOPPED(status));
  EXPECT_FALSE(qvwin::ClaimSingleInstance("qvodd", [] {}));
  EXPECT_NE(qvwin::SingleInstanceProblem().find("does not answer"), std::string::npos)
      << qvwin::SingleInstanceProblem();
  kill(first, SIGKILL);
  waitpid(first, &status, 0);
  close(ready[0]);
  close(ready[1]);

  // Once it is gone, the claim is taken over.
  EXPECT_TRUE(qvwin::ClaimSingleInstance("qvodd", [] {}));
  EXPECT_TRUE(qvwin::SingleInstanceProblem().empty());
  qvwin::ReleaseSingleInstance();
  unsetenv("XDG_RUNTIME_DIR");
  fs::remove_all(runtime);
}

}  // namespace
