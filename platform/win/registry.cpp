// The registry calls over the registry file: each call reads the file under a lock, a
// change writes a temporary file beside it and renames it over the old one.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "UserFile.h"
#include "internal.h"
#include "win/registry.h"

struct HKEY__ {
  std::string path;  // below HKEY_CURRENT_USER, without leading or trailing '\\'
};

namespace {

using qvwin::RegistryKey;
using qvwin::RegistryValue;

constexpr size_t kMaxFileSize = 16u << 20;

std::string ConfigFolder() {
  const char* x = std::getenv("XDG_CONFIG_HOME");
  if (x && *x == '/') return std::string(x) + "/quorvane";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.config/quorvane";
}

// Every registry call reads the file again: the same trouble is told once per run (UserFile
// keeps each distinct text once) and queued for the program to show.
void TellOnce(const std::string& text) { UserFile::Tell(text); }

bool MakeFolders(const std::string& path) {
  for (size_t i = 1; i <= path.size(); ++i) {
    if (i != path.size() && path[i] != '/') continue;
    std::string part = path.substr(0, i);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Same(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// "a\\b\\" -> "a\\b"; false for an empty component or a control character.
bool NormalisePath(const char* sub, std::string& out) {
  out = sub ? sub : "";
  while (!out.empty() && out.front() == '\\') out.erase(out.begin());
  while (!out.empty() && out.back() == '\\') out.pop_back();
  if (out.find("\\\\") != std::string::npos) return false;
  for (unsigned char c : out)
    if (c < 0x20 || c == ']' || c == 0x7F) return false;
  return true;
}

// The file under an exclusive lock for the life of the object.
class Session {
 public:
  Session() {
    folder_ = ConfigFolder();
    path_ = folder_ + "/registry";
    if (MakeFolders(folder_)) lockFd_ = open((path_ + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ >= 0) flock(lockFd_, LOCK_EX);
    Read();
  }
  ~Session() {
    if (lockFd_ >= 0) {
      flock(lockFd_, LOCK_UN);
      close(lockFd_);
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::vector<RegistryKey>& keys() { return keys_; }

  RegistryKey* Find(const std::string& path) {
    for (RegistryKey& k : keys_)
      if (Same(k.path, path)) return &k;
    return nullptr;
  }
  // A key exists when it is listed or a key below it is.
  bool Exists(const std::string& path) {
    if (path.empty()) return true;
    for (RegistryKey& k : keys_)
      if (Same(k.path, path) || (k.path.size() > path.size() && k.path[path.size()] == '\\' &&
                                 Same(k.path.substr(0, path.size()), path)))
        return true;
    return false;
  }

  // Writes the keys back; false (the old file untouched) when that fails. A settings file
  // that exists but could not be read, or whose damaged bytes could not be kept aside, is
  // never written over.
  bool Write() {
    if (refused_) return false;
    return WriteWhole(path_, qvwin::FormatRegistryText(keys_));
  }

 private:
  // Writes text to a temporary file beside path and renames it over path; says once per
  // run when the settings cannot be saved (a read-only or full folder).
  bool WriteWhole(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int err = errno;
    bool ok = fd >= 0;
    if (ok) {
      size_t done = 0;
      while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      ok = done == text.size() && fsync(fd) == 0;
      err = errno;
      ok = close(fd) == 0 && ok;
      ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
      if (!ok) {
        err = errno;
        unlink(tmp.c_str());
      }
    }
    if (!ok) TellOnce(path + ": the settings cannot be saved (" + std::strerror(err) + ")");
    return ok;
  }

  // A damaged file (a line that cannot be read, or the last line cut short) gives no keys at
  // all: what was taken from its readable part could be half a setting. Its bytes are kept
  // whole as "registry.damaged" and the file is replaced by an empty one, so the defaults
  // are used from here on and the damage is met, and told, once.
  void Read() {
    std::string error, bytes;
    const UserFile::Status status = UserFile::Read(path_.c_str(), kMaxFileSize, bytes, &error);
    if (status == UserFile::Status::Missing) return;  // no file yet: no keys
    if (status == UserFile::Status::Refused) {
      TellOnce(error + "; the settings file is left as it is and changes are not saved");
      refused_ = true;
      return;
    }
    qvwin::RegistryText parsed = qvwin::ParseRegistryText(bytes);
    if (parsed.errors.empty()) {
      keys_ = std::move(parsed.keys);
      return;
    }
    const std::string copy = path_ + ".damaged";
    // Where the damage starts ("line N"): the rest of the reason may quote the damaged bytes.
    const std::string& first = parsed.errors.front();
    const std::string why = " (from " + first.substr(0, first.find(':')) + ")";
    if (!WriteWhole(copy, bytes)) {
      refused_ = true;
      TellOnce(path_ + ": the settings file is damaged" + why +
               " and cannot be kept aside; it is left as it is, the default settings are used and changes are not saved");
      return;
    }
    TellOnce(path_ + ": the settings file was damaged" + why + ". It is kept as " + copy +
             " and the default settings are used.");
    WriteWhole(path_, qvwin::FormatRegistryText(keys_));
  }

  std::string folder_, path_;
  int lockFd_ = -1;
  bool refused_ = false;
  std::vector<RegistryKey> keys_;
};

// The path of an open key, or of a predefined root; false for a handle we do not serve.
bool PathOf(HKEY key, std::string& out) {
  if (key == HKEY_CURRENT_USER) {
    out.clear();
    return true;
  }
  auto raw = reinterpret_cast<ULONG_PTR>(key);
  if (!key || (raw >= 0x80000000u && raw <= 0x800000FFu)) return false;
  out = key->path;
  return true;
}

std::string Join(const std::string& base, const std::string& sub) {
  if (base.empty()) return sub;
  if (sub.empty()) return base;
  return base + "\\" + sub;
}

LONG Resolve(HKEY key, LPCSTR subKey, std::string& path) {
  std::string base, sub;
  if (!PathOf(key, base)) return key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT ? ERROR_FILE_NOT_FOUND : ERROR_INVALID_HANDLE;
  if (!NormalisePath(subKey, sub)) return ERROR_INVALID_PARAMETER;
  path = Join(base, sub);
  return ERROR_SUCCESS;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

}  // namespace

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD, LPSTR, DWORD, REGSAM, void*, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) return ERROR_ACCESS_DENIED;
  std::string path;
  if (LONG e = Resolve(key, subKey, path); e != ERROR_SUCCESS) return e;
  if (path.empty()) return ERROR_INVALID_PARAMETER;
  Session s;
  bool existed = s.Exists(path);
  if (!existed) {
    s.keys().push_back(RegistryKey{path, {}});
    if (!s.Write()) return ERROR_WRITE_FAULT;
  }
  if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *result = new HKEY__{path};
  return ERROR_SUCCESS;
}

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD, REGSAM, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  std::string path;
  if (LONG e = Resolve(key, subKey, path); e != ERROR_SUCCESS) return e;
  Session s;
  if (path.empty() || !s.Exists(path)) return ERROR_FILE_NOT_FOUND;
  *result = new HKEY__{path};
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  auto raw = reinterpret_cast<ULONG_PTR>(key);
  if (!key || (raw >= 0x80000000u && raw <= 0x800000FFu)) return key ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
  std::string path;
  if (!PathOf(key, path)) return ERROR_INVALID_HANDLE;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  Session s;
  RegistryKey* k = s.Find(path);
  std::string want = name ? name : "";
  const RegistryValue* v = nullptr;
  if (k)
    for (const RegistryValue& x : k->values)
      if (Same(x.name, want)) v = &x;
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  DWORD needed = static_cast<DWORD>(v->data.size() + (IsText(v->type) ? 1 : 0));
  if (!data) {
    if (size) *size = needed;
    return ERROR_SUCCESS;
  }
  if (*size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  std::memcpy(data, v->data.data(), v->data.size());
  if (IsText(v->type)) data[v->data.size()] = 0;
  *size = needed;
  return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY key, LPCSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  std::string path;
  if (!PathOf(key, path) || path.empty()) return ERROR_INVALID_HANDLE;
  if (!data && size) return ERROR_INVALID_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
  if (IsText(type)) bytes = bytes.substr(0, bytes.find('\0'));
  if (type == REG_DWORD && bytes.size() != 4) return ERROR_INVALID_PARAMETER;
  Session s;
  if (!s.Exists(path)) return ERROR_FILE_NOT_FOUND;  // the key was deleted meanwhile
  RegistryKey* k = s.Find(path);
  if (!k) {
    s.keys().push_back(RegistryKey{path, {}});
    k = &s.keys().back();
  }
  std::string want = name ? name : "";
  RegistryValue* v = nullptr;
  for (RegistryValue& x : k->values)
    if (Same(x.name, want)) v = &x;
  if (!v) {
    k->values.push_back(RegistryValue{want, type, {}});
    v = &k->values.back();
  }
  v->type = type;
  v->data = bytes;
  return s.Write() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegDeleteValue(HKEY key, LPCSTR name) {
  std::string path;
  if (!PathOf(key, path)) return ERROR_INVALID_HANDLE;
  Session s;
  RegistryKey* k = s.Find(path);
  std::string want = name ? name : "";
  if (!k) return ERROR_FILE_NOT_FOUND;
  auto it = std::find_if(k->values.begin(), k->values.end(), [&](const RegistryValue& v) { return Same(v.name, want); });
  if (it == k->values.end()) return ERROR_FILE_NOT_FOUND;
  k->values.erase(it);
  return s.Write() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey) {
  std::string path;
  if (LONG e = Resolve(key, subKey, path); e != ERROR_SUCCESS) return e;
  if (path.empty()) return ERROR_ACCESS_DENIED;
  Session s;
  if (!s.Exists(path)) return ERROR_FILE_NOT_FOUND;
  for (const RegistryKey& k : s.keys())
    if (!Same(k.path, path)) {
      if (k.path.size() > path.size() && k.path[path.size()] == '\\' && Same(k.path.substr(0, path.size()), path))
        return ERROR_ACCESS_DENIED;  // keys below it
    }
  auto& keys = s.keys();
  keys.erase(std::remove_if(keys.begin(), keys.end(), [&](const RegistryKey& k) { return Same(k.path, path); }), keys.end());
  return s.Write() ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

namespace qvwin {

std::string RegistryFilePath() { return ConfigFolder() + "/registry"; }


}  // namespace qvwin
