// UserFile: opening and reading a file without waiting on what is not a regular file.
#include "UserFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>

namespace UserFile {

namespace {

// Either pointer may be null, so callers pass on their own optional arguments unchecked.
void Fail(std::string* error, Status* status, Status why, const std::string& text) {
    if (error != nullptr) *error = text;
    if (status != nullptr) *status = why;
}

std::string SystemReason(const char* path, int err) { return std::string(path) + ": " + std::strerror(err); }

}  // namespace

int Open(const char* path, std::uint64_t maxBytes, std::string* error, Status* status) {
    if (path == nullptr || *path == '\0') {
        Fail(error, status, Status::Missing, "no file named");
        return -1;
    }
    int fd;
    do {
        // O_NONBLOCK: opening a named pipe with no writer would otherwise wait for one.
        fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (fd == -1 && errno == EINTR);
    if (fd == -1) {
        // Kept at once, because it is used twice below and building the message may change errno.
        const int err = errno;
        Fail(error, status, err == ENOENT || err == ENOTDIR ? Status::Missing : Status::Refused,
             SystemReason(path, err));
        return -1;
    }
    struct stat st {};
    // Asked of the descriptor, not of the path, so the file checked is the one that will be read
    // even if the name is given to another file meanwhile.
    if (::fstat(fd, &st) != 0) {
        // The reason is built before close, which may set errno itself.
        Fail(error, status, Status::Refused, SystemReason(path, errno));
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        Fail(error, status, Status::Refused,
             std::string(path) + (S_ISDIR(st.st_mode) ? ": a folder, not a file" : ": not a regular file"));
        ::close(fd);
        return -1;
    }
    // The sign is tested first, since the cast would turn a negative size into a huge one. A file
    // of exactly maxBytes passes.
    if (st.st_size < 0 || static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        Fail(error, status, Status::Refused,
             std::string(path) + ": too large (" + std::to_string(static_cast<long long>(st.st_size)) +
                 " bytes, at most " + std::to_string(maxBytes) + ")");
        ::close(fd);
        return -1;
    }
    // The flag was needed only for the opening; the other flags are kept as they are.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (status != nullptr) *status = Status::Read;
    return fd;
}

std::FILE* OpenStream(const char* path, std::uint64_t maxBytes, std::string* error, Status* status) {
    const int fd = Open(path, maxBytes, error, status);
    // From fdopen on the stream owns the descriptor, and fclose closes both.
    if (fd == -1) return nullptr;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        // A failed fdopen leaves the descriptor with us, so it is closed here, and the Read status
        // that Open has set is replaced by Refused.
        Fail(error, status, Status::Refused, SystemReason(path, errno));
        ::close(fd);
    }
    return stream;
}

std::FILE* OpenStreamOrTell(const char* path, std::uint64_t maxBytes) {
    std::string error;
    Status status = Status::Missing;
    std::FILE* stream = OpenStream(path, maxBytes, &error, &status);
    // A missing file gives null without a word; only a refusal is reported.
    if (status == Status::Refused) Report(error);
    return stream;
}

Status Read(const char* path, std::uint64_t maxBytes, std::string& bytes, std::string* error) {
    bytes.clear();
    Status status = Status::Refused;
    const int fd = Open(path, maxBytes, error, &status);
    if (fd == -1) return status;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal before any byte arrived is no error: the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Fail(error, &status, Status::Refused, SystemReason(path, errno));
            break;
        }
        if (n == 0) break;
        // Tested before appending, so bytes never exceeds maxBytes: with a limit of 100 and 90
        // bytes held, a further 20 are refused.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {  // it grew while being read
            Fail(error, &status, Status::Refused,
                 std::string(path) + ": too large (more than " + std::to_string(maxBytes) + " bytes)");
            break;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    // A caller never sees part of a file: after a failure bytes is empty.
    if (status != Status::Read) bytes.clear();
    return status;
}

void Report(const std::string& error) {
    // The lock covers the set and the printing, so threads reporting the same text at once print
    // it one time.
    static std::mutex mutex;
    static std::set<std::string> told;
    std::lock_guard<std::mutex> lock(mutex);
    if (told.insert(error).second) std::fprintf(stderr, "Quorvane: %s\n", error.c_str());
}

namespace {

// Kept apart from Report's own set: a text that Report has already printed is still queued the
// first time it is told.
struct Told {
    std::mutex mutex;
    std::set<std::string> seen;
    std::deque<std::string> untaken;  // not yet shown, oldest first
};

// Built at the first call, so Tell also works from constructors that run before main.
Told& TheTold() {
    static Told told;
    return told;
}

}  // namespace

void Tell(const std::string& text) {
    Report(text);
    Told& t = TheTold();
    std::lock_guard<std::mutex> lock(t.mutex);
    // seen keeps a text after it is taken from the queue, so telling it again does not queue it
    // again.
    if (t.seen.insert(text).second) t.untaken.push_back(text);
}

bool TakeTold(std::string& text) {
    Told& t = TheTold();
    std::lock_guard<std::mutex> lock(t.mutex);
    // With nothing queued, text is left as it was.
    if (t.untaken.empty()) return false;
    text = std::move(t.untaken.front());
    t.untaken.pop_front();
    return true;
}

std::string DamagedInstallationText(const std::string& path, const std::string& why) {
    std::string text = "The installed file " + path + " is damaged";
    // A reason from Open or Read begins with the path itself: it is named once.
    const std::string prefix = path + ": ";
    // For path "/a/b" and why "/a/b: not a regular file" the reason is "not a regular file". A why
    // without that beginning is used whole, and an empty one adds no brackets.
    const std::string reason = why.compare(0, prefix.size(), prefix) == 0 ? why.substr(prefix.size()) : why;
    if (!reason.empty()) text += " (" + reason + ")";
    return text + ". Reinstalling the program mends it.";
}

}  // namespace UserFile
