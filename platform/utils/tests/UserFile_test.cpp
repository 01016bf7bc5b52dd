// UserFile: whatever stands where a file is expected (a named pipe with no writer, a
// folder, a file nobody may read, random bytes, a cut-short copy, a 200 MB file), the
// reader returns at once with a reason that names the path, and the thing itself is left
// as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "UserFile.h"

namespace {

std::string TestFolder() {
    const std::string root = std::string(QUORVANE_TEST_BINARY_DIR) + "/userfile-" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::system(("chmod -R u+rwx '" + root + "' 2>/dev/null; rm -rf '" + root + "'").c_str());
    mkdir(root.c_str(), 0755);
    return root;
}

void Write(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// What a path holds, to show that reading it changed nothing.
struct Snapshot {
    mode_t mode = 0;
    off_t size = 0;
    bool operator==(const Snapshot&) const = default;
};
Snapshot Look(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return {st.st_mode, S_ISREG(st.st_mode) ? st.st_size : 0};
}

// A file that exists but cannot be read: mode 000, or (root reads any mode) a link to a
// regular file whose every read fails.
void MakeUnreadable(const std::string& path, const std::string& bytes) {
    if (geteuid() != 0) {
        Write(path, bytes);
        chmod(path.c_str(), 0);
    } else {
        ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0);
    }
}

enum class Expect { Read, Refused };
struct Case {
    const char* name;
    Expect expect;
    const char* reason;  // part of the error text when refused
    void (*make)(const std::string& path);
};

const std::string kGood = "line one\nline two\n";

const Case kCases[] = {
    {"regular file", Expect::Read, "", [](const std::string& p) { Write(p, kGood); }},
    {"empty file", Expect::Read, "", [](const std::string& p) { Write(p, ""); }},
    {"random bytes", Expect::Read, "",
     [](const std::string& p) {
         std::mt19937 random(41);
         std::string bytes(4096, '\0');
         for (char& c : bytes) c = static_cast<char>(random());
         Write(p, bytes);
     }},
    {"cut-short copy", Expect::Read, "", [](const std::string& p) { Write(p, kGood.substr(0, 7)); }},
    {"named pipe with no writer", Expect::Refused, "not a regular file",
     [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
    {"folder", Expect::Refused, "a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0700), 0); }},
    {"unreadable file", Expect::Refused, "", [](const std::string& p) { MakeUnreadable(p, kGood); }},
    {"200 MB file", Expect::Refused, "too large",
     [](const std::string& p) {
         Write(p, "");
         ASSERT_EQ(truncate(p.c_str(), 200ll << 20), 0);  // sparse: no disk space taken
     }},
    {"device", Expect::Refused, "not a regular file", [](const std::string& p) { symlink("/dev/zero", p.c_str()); }},
};

TEST(UserFile, EveryKindOfPathReturnsAtOnceWithAReasonNamingItAndStaysAsItWas) {
    const std::string folder = TestFolder();
    int k = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + "/file" + std::to_string(k++);
        c.make(path);
        const Snapshot before = Look(path);

        const auto started = std::chrono::steady_clock::now();
        std::string bytes = "left over", error;
        const UserFile::Status status = UserFile::Read(path, 64u << 20, bytes, &error);
        std::string streamError;
        UserFile::Status streamStatus = UserFile::Status::Missing;
        std::FILE* stream = UserFile::OpenStream(path.c_str(), 64u << 20, &streamError, &streamStatus);
        if (stream) std::fclose(stream);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

        EXPECT_LT(seconds, 5.0);
        EXPECT_EQ(Look(path), before);
        // A file that opens but fails only when read is found out by reading it.
        const bool failsOnRead = std::string(c.name) == "unreadable file" && geteuid() == 0;
        if (failsOnRead) {
            EXPECT_EQ(status, UserFile::Status::Refused);
            continue;
        }
        EXPECT_EQ(streamStatus, status);
        if (c.expect == Expect::Read) {
            EXPECT_EQ(status, UserFile::Status::Read) << error;
            EXPECT_EQ(static_cast<off_t>(bytes.size()), before.size);
            EXPECT_NE(stream, nullptr);
        } else {
            EXPECT_EQ(status, UserFile::Status::Refused);
            EXPECT_TRUE(bytes.empty());
            EXPECT_EQ(error.find(path), 0u) << error;
            EXPECT_NE(error.find(c.reason), std::string::npos) << error;
            EXPECT_EQ(streamError, error);
            EXPECT_EQ(stream, nullptr);
        }
    }
    std::system(("chmod -R u+rwx '" + folder + "'").c_str());
}

TEST(UserFile, AMissingFileIsToldApartFromOneThatCannotBeRead) {
    const std::string folder = TestFolder();
    std::string bytes, error;
    EXPECT_EQ(UserFile::Read(folder + "/none", 100, bytes, &error), UserFile::Status::Missing);
    EXPECT_EQ(UserFile::Read(folder + "/none/below", 100, bytes, &error), UserFile::Status::Missing);
    EXPECT_EQ(UserFile::Read(nullptr, 100, bytes, &error), UserFile::Status::Missing);
    EXPECT_EQ(UserFile::Read("", 100, bytes, &error), UserFile::Status::Missing);
    UserFile::Status status = UserFile::Status::Read;
    EXPECT_EQ(UserFile::Open((folder + "/none").c_str(), 100, nullptr, &status), -1);
    EXPECT_EQ(status, UserFile::Status::Missing);

    // The bound is inclusive: a file of exactly maxBytes is read, one byte more is not.
    Write(folder + "/ten", "0123456789");
    EXPECT_EQ(UserFile::Read(folder + "/ten", 10, bytes, &error), UserFile::Status::Read);
    EXPECT_EQ(bytes, "0123456789");
    EXPECT_EQ(UserFile::Read(folder + "/ten", 9, bytes, &error), UserFile::Status::Refused);
    EXPECT_NE(error.find("too large"), std::string::npos);
}

TEST(UserFile, AnOpenedFileReadsWithoutWaitingFlags) {
    // The descriptor handed out blocks again (O_NONBLOCK only guards the open).
    const std::string folder = TestFolder();
    Write(folder + "/f", kGood);
    const int fd = UserFile::Open((folder + "/f").c_str(), 100, nullptr);
    ASSERT_NE(fd, -1);
    EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    close(fd);
}

}  // namespace
