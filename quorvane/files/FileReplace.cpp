// ReplaceFile: a file written whole through a temporary file renamed over the old one.
#include "FileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "UserFile.h"

bool ReplaceFile(const std::string& path, const unsigned char* bytes, std::size_t size, std::string* error) {
    auto fail = [error](const std::string& why) {
        if (error != nullptr) *error = why;
        return false;
    };
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd == -1) return fail(temporary + ": " + std::strerror(errno));
    std::size_t done = 0;
    while (done < size) {
        const ssize_t w = ::write(fd, bytes + done, size - done);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            const std::string why = temporary + ": " + std::strerror(errno);
            ::close(fd);
            ::unlink(temporary.c_str());
            return fail(why);
        }
        done += static_cast<std::size_t>(w);
    }
    const bool synced = ::fsync(fd) == 0;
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

// Only a regular file of a sane size is read; the reason a file that exists is refused goes
// once to the standard error stream.
bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::string error;
    const UserFile::Status status = UserFile::Read(path, UserFile::kDefaultMaxBytes, bytes, &error);
    if (status == UserFile::Status::Refused) UserFile::Report(error);
    return status == UserFile::Status::Read;
}
