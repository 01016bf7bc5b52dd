/*
 * Builds a file in memory as fixed-size pages and puts it on disk in one step. Page hands out
 * memory to fill in; Write sends the whole buffer to a temporary file beside the target, flushes
 * it and renames it over the target, so a failed write leaves the old file as it was.
 */
#include "PagedFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Asking for page n also creates the pages below it, zeroed. Growth may move the buffer, so a
// pointer from an earlier call must not be used after it.
unsigned char* PagedFileWriter::Page(uint32_t n) {
    const size_t end = (static_cast<size_t>(n) + 1) * kPageSize;
    if (m_bytes.size() < end) m_bytes.resize(end, 0);
    return m_bytes.data() + static_cast<size_t>(n) * kPageSize;
}

bool PagedFileWriter::Write(const std::string& path, std::string* error) const {
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    if (m_bytes.empty()) return fail(path + ": no page to write");
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd == -1) return fail(temporary + ": " + std::strerror(errno));
    size_t done = 0;
    while (done < m_bytes.size()) {
        const ssize_t w = ::write(fd, m_bytes.data() + done, m_bytes.size() - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const std::string why = temporary + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(why);
        }
        done += static_cast<size_t>(w);
    }
    const bool synced = ::fsync(fd) == 0;
    // Saved now because close may overwrite errno.
    const int syncError = errno;
    if (::close(fd) != 0 || !synced) {
        const std::string why = temporary + ": " + std::strerror(synced ? errno : syncError);
        ::unlink(temporary.c_str());
        return fail(why);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string why = path + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return fail(why);
    }
    return true;
}
