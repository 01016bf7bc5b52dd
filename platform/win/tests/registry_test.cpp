// The registry: keys and values kept in the user's configuration folder, a missing key or
// value told apart from an empty one, atomic replacement of the file, damaged lines kept
// aside, and the text reader on hostile input.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "UserFile.h"
#include "win/win32.h"

namespace {

namespace fs = std::filesystem;

const char* kSettings = "SOFTWARE\\Kelto Multimedia\\Quorvane 4\\Settings";

class Registry : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qvreg-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string FileText() {
    std::ifstream in(qvwin::RegistryFilePath());
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  HKEY Create(const char* path = kSettings) {
    HKEY k = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                            &disposition));
    return k;
  }
  void SetText(HKEY k, const char* name, const char* text) {
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                                           static_cast<DWORD>(std::strlen(text))));
  }
  fs::path dir_;
};

TEST_F(Registry, FileLivesInTheConfigurationFolder) {
  EXPECT_EQ((dir_ / "quorvane" / "registry").string(), qvwin::RegistryFilePath());
  setenv("XDG_CONFIG_HOME", "relative/not/allowed", 1);
  EXPECT_NE(std::string::npos, qvwin::RegistryFilePath().find("/.config/quorvane/registry"));
}

TEST_F(Registry, MissingKeyMissingValueAndEmptyValueAreThreeThings) {
  HKEY k = nullptr;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_ALL_ACCESS, &k));
  EXPECT_EQ(nullptr, k);

  DWORD disposition = 0;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k,
                                          &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_CREATED_NEW_KEY), disposition);
  RegCloseKey(k);

  // The empty key exists now, for this and for every later process.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_ALL_ACCESS, &k));
  char buf[8] = "xxxxxxx";
  DWORD size = sizeof buf, type = 0;
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(k, "StartupCheck", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
  EXPECT_STREQ("xxxxxxx", buf);

  SetText(k, "StartupCheck", "");
  size = sizeof buf;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(k, "StartupCheck", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size));
  EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
  EXPECT_EQ(1u, size);
  EXPECT_STREQ("", buf);
  RegCloseKey(k);

  // Keys above an existing key open too; the names ignore case.
  ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "software\\KELTO MULTIMEDIA", 0, KEY_READ, &k));
  RegCloseKey(k);
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Kelto Multimedia\\Quorvane 4\\SETTINGS\\", 0,
                                          nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disposition));
  EXPECT_EQ(static_cast<DWORD>(REG_OPENED_EXISTING_KEY), disposition);
  RegCloseKey(k);
}

TEST_F(Registry, TextsComeBackTerminatedAndSizesFollowTheWin32Rules) {
  HKEY k = Create();
  SetText(k, "LastWorkspace1", "/home/u/sky.ws");
  DWORD size = 0, type = 0;
  // Asking for the size alone.
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(k, "lastworkspace1", nullptr, &type, nullptr, &size));
  EXPECT_EQ(15u, size);
  // Too small a buffer: the size needed, the buffer untouched.
  char small[8] = "abcdefg";
  size = sizeof small;
  EXPECT_EQ(ERROR_MORE_DATA, RegQueryValueEx(k, "LastWorkspace1", nullptr, &type, reinterpret_cast<BYTE*>(small), &size));
  EXPECT_EQ(15u, size);
  EXPECT_STREQ("abcdefg", small);
  char big[64];
  size = sizeof big;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(k, "LastWorkspace1", nullptr, &type, reinterpret_cast<BYTE*>(big), &size));
  EXPECT_STREQ("/home/u/sky.ws", big);
  // A terminator passed with the text is not stored twice.
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(k, "WithZero", 0, REG_SZ, reinterpret_cast<const BYTE*>("ON"), 3));
  size = sizeof big;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(k, "WithZero", nullptr, &type, reinterpret_cast<BYTE*>(big), &size));
  EXPECT_EQ(3u, size);
  // Numbers and bytes keep their type and bytes.
  DWORD n = 0xDEADBEEF;
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(k, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4));
  const BYTE blob[] = {0, 1, 0xFF, '"', '\n'};
  ASSERT_EQ(ERROR_SUCCESS, RegSetValueEx(k, "Blob", 0, REG_BINARY, blob, sizeof blob));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegSetValueEx(k, "Bad", 0, REG_DWORD, blob, 3));
  RegCloseKey(k);

  k = Create();
  DWORD back = 0;
  size = 4;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(k, "Count", nullptr, &type, reinterpret_cast<BYTE*>(&back), &size));
  EXPECT_EQ(static_cast<DWORD>(REG_DWORD), type);
  EXPECT_EQ(0xDEADBEEFu, back);
  BYTE got[8] = {};
  size = sizeof got;
  ASSERT_EQ(ERROR_SUCCESS, RegQueryValueEx(k, "Blob", nullptr, &type, got, &size));
  EXPECT_EQ(static_cast<DWORD>(REG_BINARY), type);
  ASSERT_EQ(sizeof blob, size);
  EXPECT_EQ(0, std::memcmp(blob, got, sizeof blob));
  // Deleting a value leaves it missing; deleting it again says so.
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteValue(k, "Count"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegDeleteValue(k, "Count"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegQueryValueEx(k, "Count", nullptr, &type, nullptr, &size));
  RegCloseKey(k);
}

TEST_F(Registry, FileIsReplacedWholeAndReadableByAPerson) {
  HKEY k = Create();
  SetText(k, "StartupCheck", "ON");
  SetText(k, "Quote", "say \"hi\"\\\tnow\x01");
  RegCloseKey(k);
  std::string text = FileText();
  EXPECT_NE(std::string::npos, text.find("[SOFTWARE\\Kelto Multimedia\\Quorvane 4\\Settings]\n"));
  EXPECT_NE(std::string::npos, text.find("\"StartupCheck\" = sz \"ON\"\n"));
  EXPECT_NE(std::string::npos, text.find("\"Quote\" = sz \"say \\\"hi\\\"\\\\\\tnow\\x01\"\n"));
  // No temporary file is left beside it, and only the user may read it.
  EXPECT_FALSE(fs::exists(qvwin::RegistryFilePath() + ".tmp"));
  struct stat st {};
  ASSERT_EQ(0, stat(qvwin::RegistryFilePath().c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);

  // The text reads back as the same keys and values.
  qvwin::RegistryText parsed = qvwin::ParseRegistryText(text);
  EXPECT_TRUE(parsed.errors.empty());
  ASSERT_EQ(1u, parsed.keys.size());
  ASSERT_EQ(2u, parsed.keys[0].values.size());
  EXPECT_EQ("say \"hi\"\\\tnow\x01", parsed.keys[0].values[1].data);
  EXPECT_EQ(text, qvwin::FormatRegistryText(parsed.keys));

  // A file the registry cannot replace (its folder is read-only) keeps its old content.
  fs::permissions(dir_ / "quorvane", fs::perms::owner_read | fs::perms::owner_exec);
  k = Create();
  if (getuid() != 0) {
    EXPECT_EQ(ERROR_WRITE_FAULT, RegSetValueEx(k, "New", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 1));
    EXPECT_EQ(text, FileText());
  }
  RegCloseKey(k);
  fs::permissions(dir_ / "quorvane", fs::perms::owner_all);
}

// A damaged settings file (random bytes, a copy cut inside a line, one bad line among good
// ones) gives the defaults, not the half of it that reads: it is kept byte for byte as
// "registry.damaged", replaced by an empty file, and told once, naming the file, however
// many calls meet it.
TEST_F(Registry, ADamagedFileIsKeptAsideToldOnceAndTheDefaultsAreUsed) {
  std::string problem;
  while (UserFile::TakeTold(problem)) {
  }
  const std::string good = "# Quorvane settings.\n\n[SOFTWARE\\Kelto Multimedia\\Quorvane 4\\Settings]\n"
                           "\"StartupCheck\" = sz \"OFF\"\n\"Count\" = dword 12345\n";
  EXPECT_TRUE(qvwin::ParseRegistryText(good).errors.empty());
  std::string noise(4096, '\0');
  unsigned state = 20261213u;  // a fixed seed: the same bytes on every run
  for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"random bytes", noise},
      {"cut inside a number", good.substr(0, good.size() - 3)},
      {"cut inside a text", good.substr(0, good.find("OFF") + 2)},
      {"one bad line", good + "garbage line\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_ / "quorvane");
    fs::create_directories(dir_ / "quorvane");
    const std::string path = qvwin::RegistryFilePath();
    std::ofstream(path, std::ios::binary) << c.bytes;
    EXPECT_FALSE(qvwin::ParseRegistryText(c.bytes).errors.empty());

    for (int call = 0; call < 3; ++call) {  // nothing of the file is used, at any call
      HKEY k = nullptr;
      EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_READ, &k));
    }
    std::ifstream kept(path + ".damaged", std::ios::binary);
    std::stringstream s;
    s << kept.rdbuf();
    EXPECT_EQ(c.bytes, s.str());
    EXPECT_TRUE(qvwin::ParseRegistryText(FileText()).errors.empty());
    ASSERT_TRUE(UserFile::TakeTold(problem));
    EXPECT_EQ(0u, problem.find(path)) << problem;
    EXPECT_NE(std::string::npos, problem.find(path + ".damaged")) << problem;
    EXPECT_NE(std::string::npos, problem.find("default settings")) << problem;
    for (unsigned char ch : problem) EXPECT_GE(ch, 0x20) << "no damaged byte is quoted";
    EXPECT_FALSE(UserFile::TakeTold(problem)) << problem;

    // Settings made now are saved, and the copy stays as it was.
    HKEY k = Create();
    SetText(k, "StartupCheck", "ON");
    RegCloseKey(k);
    EXPECT_NE(std::string::npos, FileText().find("\"StartupCheck\" = sz \"ON\""));
    std::ifstream again(path + ".damaged", std::ios::binary);
    std::stringstream s2;
    s2 << again.rdbuf();
    EXPECT_EQ(c.bytes, s2.str());
  }
}

// A settings file that exists but cannot be read (no permission; for root, whose reads
// no mode stops, a link to a file whose reads fail), or that is a folder or a named pipe,
// is never written over: changes fail, nothing is written beside it, and the trouble is
// handed out once to be shown.
TEST_F(Registry, AFileThatCannotBeReadIsLeftAsItIsAndToldOnce) {
  std::string problem;
  while (UserFile::TakeTold(problem)) {
  }
  fs::create_directories(dir_ / "quorvane");
  const std::string path = qvwin::RegistryFilePath();
  const std::string text = "[SOFTWARE\\Kelto Multimedia\\Quorvane 4\\Settings]\n\"StartupCheck\" = sz \"OFF\"\n";
  struct Odd {
    const char* name;
    void (*make)(const std::string& path, const std::string& text);
  };
  const Odd odd[] = {
      {"unreadable", [](const std::string& p, const std::string& t) {
         if (getuid() != 0) {
           std::ofstream(p) << t;
           chmod(p.c_str(), 0);
         } else {
           ASSERT_EQ(0, symlink("/proc/self/mem", p.c_str()));
         }
       }},
      {"folder", [](const std::string& p, const std::string&) { fs::create_directory(p); }},
      {"named pipe", [](const std::string& p, const std::string&) { ASSERT_EQ(0, mkfifo(p.c_str(), 0600)); }},
  };
  for (const Odd& o : odd) {
    SCOPED_TRACE(o.name);
    o.make(path, text);
    struct stat before {};
    ASSERT_EQ(0, lstat(path.c_str(), &before));
    for (int attempt = 0; attempt < 2; ++attempt) {
      HKEY k = nullptr;
      DWORD d = 0;
      EXPECT_EQ(ERROR_WRITE_FAULT,
                RegCreateKeyEx(HKEY_CURRENT_USER, kSettings, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &d));
      EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, KEY_ALL_ACCESS, &k));
    }
    struct stat after {};
    ASSERT_EQ(0, lstat(path.c_str(), &after));
    EXPECT_EQ(before.st_mode, after.st_mode);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(before.st_mtime, after.st_mtime);
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    // Told once, naming the file, however many calls met it.
    ASSERT_TRUE(UserFile::TakeTold(problem));
    EXPECT_EQ(0u, problem.find(path)) << problem;
    EXPECT_FALSE(UserFile::TakeTold(problem)) << problem;
    if (S_ISREG(before.st_mode)) {
      chmod(path.c_str(), 0600);
      std::ifstream in(path);
      std::stringstream s;
      s << in.rdbuf();
      EXPECT_EQ(text, s.str());
    }
    fs::remove_all(path);
  }

  // A folder where nothing can be saved is told once too, however many changes fail.
  if (getuid() != 0) {
    fs::permissions(dir_ / "quorvane", fs::perms::owner_read | fs::perms::owner_exec);
    HKEY k = Create();
    EXPECT_EQ(ERROR_WRITE_FAULT, RegSetValueEx(k, "A", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 1));
    EXPECT_EQ(ERROR_WRITE_FAULT, RegSetValueEx(k, "B", 0, REG_SZ, reinterpret_cast<const BYTE*>("y"), 1));
    RegCloseKey(k);
    ASSERT_TRUE(UserFile::TakeTold(problem));
    EXPECT_NE(std::string::npos, problem.find("cannot be saved")) << problem;
    EXPECT_FALSE(UserFile::TakeTold(problem));
    fs::permissions(dir_ / "quorvane", fs::perms::owner_all);
  }
}

TEST_F(Registry, RefusedPathsAndHandles) {
  HKEY k = nullptr;
  DWORD d = 0;
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyEx(HKEY_CURRENT_USER, "A\\\\B", 0, nullptr, 0, 0, nullptr, &k, &d));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyEx(HKEY_CURRENT_USER, "A\nB", 0, nullptr, 0, 0, nullptr, &k, &d));
  EXPECT_EQ(ERROR_INVALID_PARAMETER, RegCreateKeyEx(HKEY_CURRENT_USER, "A]B", 0, nullptr, 0, 0, nullptr, &k, &d));
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegCreateKeyEx(HKEY_LOCAL_MACHINE, "A", 0, nullptr, 0, 0, nullptr, &k, &d));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_LOCAL_MACHINE, "A", 0, 0, &k));
  EXPECT_EQ(ERROR_INVALID_HANDLE, RegQueryValueEx(nullptr, "x", nullptr, nullptr, nullptr, nullptr));
  EXPECT_FALSE(fs::exists(qvwin::RegistryFilePath()));

  // A key opens relative to an open key, and a key with keys below it is not deleted.
  HKEY top = Create("SOFTWARE\\Kelto Multimedia");
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyEx(top, "Quorvane 4\\Settings", 0, nullptr, 0, 0, nullptr, &k, &d));
  SetText(k, "V", "1");
  RegCloseKey(k);
  EXPECT_EQ(ERROR_ACCESS_DENIED, RegDeleteKey(top, "Quorvane 4"));
  EXPECT_EQ(ERROR_SUCCESS, RegDeleteKey(top, "Quorvane 4\\Settings"));
  EXPECT_EQ(ERROR_FILE_NOT_FOUND, RegOpenKeyEx(HKEY_CURRENT_USER, kSettings, 0, 0, &k));
  RegCloseKey(top);
}

// Hostile texts: the reader lists errors, never crashes or keeps more than its bounds.
TEST(RegistryText, HostileInput) {
  const std::string cases[] = {
      std::string(1, '\0'),
      "[\\\\\\]",
      "\"a\" = sz \"\\x",
      "\"a\" = sz \"\\xZZ\"",
      "\"a\" = hex 99999999999 00",
      "\"a\" = dword -1",
      "[k]\n\"a\" = hex 1 0",
      std::string(2u << 20, 'x'),
      "[k]\r\n\"a\" = sz \"b\"\r\n",
  };
  for (const std::string& c : cases) {
    qvwin::RegistryText t = qvwin::ParseRegistryText(c);
    for (const auto& k : t.keys) EXPECT_FALSE(k.path.empty());
  }
  qvwin::RegistryText crlf = qvwin::ParseRegistryText(cases[8]);
  ASSERT_EQ(1u, crlf.keys.size());
  EXPECT_EQ("b", crlf.keys[0].values.at(0).data);
}

}  // namespace
