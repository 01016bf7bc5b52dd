// UserFile: opening and reading a file whose name the user or the user's folders give.
//
// Any path the program reads may hold something other than the file it expects: a named
// pipe (whose open and read wait for a writer for good), a folder, a device, a file nobody
// may read, or a file far too large. These functions open without waiting (O_NONBLOCK),
// look at what was opened (fstat) and keep it only when it is a regular file of at most
// maxBytes; then they read it whole, or hand the open file to the caller. When they
// refuse, error says which file and why ("<path>: not a regular file", "<path>: too large
// (N bytes, at most M)", "<path>: <system reason>").
//
// A file that does not exist (ENOENT, ENOTDIR) is told apart from one that exists but
// cannot be used: a caller may create the first; it must never write over the second.
#ifndef UTILS_USERFILE_H
#define UTILS_USERFILE_H

#include <cstdint>
#include <cstdio>
#include <string>

#define USERFILE_API __attribute__((visibility("default")))

namespace UserFile {

// What became of a read or an open.
enum class Status {
    Read,     // done: the whole file is in bytes (or the descriptor is open)
    Missing,  // nothing exists at path (or path is null or empty)
    Refused,  // something exists at path but it is not a readable regular file of a sane size
};

// The largest file read when a caller gives no bound of its own.
inline constexpr std::uint64_t kDefaultMaxBytes = 64ull << 20;

// Open: a read-only descriptor (close-on-exec, blocking again once checked) of the regular
// file at path; -1 otherwise, with *status (when given) Missing or Refused and *error
// (when given) saying why.
USERFILE_API int Open(const char* path, std::uint64_t maxBytes, std::string* error, Status* status = nullptr);

// OpenStream: the same as a stdio stream opened "rb"; null otherwise.
USERFILE_API std::FILE* OpenStream(const char* path, std::uint64_t maxBytes, std::string* error,
                                   Status* status = nullptr);

// Read: the whole file at path into bytes (cleared first). A read error after the checks
// (an I/O error, the file shrinking or growing past maxBytes) is Refused.
USERFILE_API Status Read(const char* path, std::uint64_t maxBytes, std::string& bytes, std::string* error);
inline Status Read(const std::string& path, std::uint64_t maxBytes, std::string& bytes, std::string* error) {
    return Read(path.c_str(), maxBytes, bytes, error);
}

// OpenStreamOrTell: OpenStream with the reason for a file that exists but is refused told
// through Report; null for a missing file too.
USERFILE_API std::FILE* OpenStreamOrTell(const char* path, std::uint64_t maxBytes = kDefaultMaxBytes);

// Report: writes "Quorvane: <error>" to the standard error stream, once per distinct text
// (the same refused file met again at every redraw is told only the first time).
USERFILE_API void Report(const std::string& error);

// Tell: what the user is to read on screen, once per distinct text: written to the standard
// error stream as Report writes, and queued for the program, which shows each queued text in
// a message box where a box breaks into nothing half done (its idle time, and before its
// first-start questions). A reader deep inside a redraw or a constructor tells; it never
// opens a box itself.
USERFILE_API void Tell(const std::string& text);

// TakeTold: the oldest queued text not yet shown; false when there is none.
USERFILE_API bool TakeTold(std::string& text);

// DamagedInstallationText: the sentence told for a file of the installation that cannot be
// used: it names the file, says why, and that reinstalling the program mends it (a why that
// begins with "<path>: ", as Open and Read give it, is named without the path).
USERFILE_API std::string DamagedInstallationText(const std::string& path, const std::string& why);

}  // namespace UserFile

#endif  // UTILS_USERFILE_H
