// Damaged user files: the settings file, the favourites, the list of user objects and each
// user-object catalogue, of random bytes or cut short, are each told once on screen naming
// the file, kept byte for byte as "<file>.damaged", and nothing of them is listed or written
// back; in place of each, a named pipe, a file of 200 MB, a file nobody may read, a folder or
// a link that loops is told once on screen naming it, without waiting on the pipe, and is
// left as it is; a program started with a damaged settings file shows that before its
// first-start questions.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ObjectFiles.h"
#include "ProgramFixture.h"
#include "QuorvanePath.h"
#include "UserFile.h"
#include "UserObjectFiles.h"
#include "win/registry.h"

namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes of a fixed seed: the same on every run.
std::string RandomBytes(std::size_t n, unsigned seed) {
    std::string out(n, '\0');
    for (char& c : out) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 24);
    return out;
}

// A user file: where it lives, a good file of its kind, how the program meets it (read as
// often as the program reads it; true when nothing of it is listed, and nothing written back
// over it when the program saves its list), and a change the program saves into it (none
// where meeting it saves already).
struct UserFileKind {
    const char* name;
    std::function<fs::path(const fs::path& config, const fs::path& work)> path;
    std::string good;
    std::function<bool(const fs::path& work)> meet;
    std::function<void()> save;
};

// What a list of objects gives after Done, read three times as the program reads it again.
template <typename List>
bool ListsNothing() {
    List::Done();
    std::vector<Facetra::ObjectDesc> listed;
    for (int call = 0; call < 3; ++call) List().GetObjects(listed, 0);
    List::Done();
    return listed.empty();
}

std::string Catalogue(int kind) {
    std::string bytes;
    UOCatalog::WithKind(kind, [&](auto prototype) {
        using R = decltype(prototype);
        for (const char* name : {"Sound A", "Sound B"}) {
            R r = UOCatalog::DefaultRecord<R>();
            UOCatalog::SetName(r, name);
            UOCatalog::SetIdFromName(r);
            std::string record(UOCatalog::kRecordSize[kind], '\0');
            UOCatalog::Encode(r, reinterpret_cast<unsigned char*>(record.data()));
            bytes += record;
        }
    });
    return bytes;
}

std::vector<UserFileKind> Kinds() {
    std::vector<UserFileKind> kinds;
    kinds.push_back({"settings", [](const fs::path& config, const fs::path&) { return config / "quorvane" / "registry"; },
                     "# Quorvane settings.\n\n[SOFTWARE\\Kelto Multimedia\\Quorvane 4\\Settings]\n"
                     "\"StartupCheck\" = sz \"OFF\"\n\"Count\" = dword 12345\n",
                     [](const fs::path&) {
                         bool none = true;
                         for (int call = 0; call < 3; ++call) {
                             HKEY k = nullptr;
                             none = none && RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Kelto Multimedia", 0, KEY_READ,
                                                         &k) == ERROR_FILE_NOT_FOUND;
                         }
                         return none;
                     },
                     [] {
                         HKEY k = nullptr;
                         if (RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Kelto Multimedia\\Quorvane 4\\Settings", 0,
                                            nullptr, 0, KEY_WRITE, nullptr, &k, nullptr) != ERROR_SUCCESS)
                             return;
                         const DWORD count = 7;
                         RegSetValueEx(k, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
                         RegCloseKey(k);
                     }});
    kinds.push_back({"favourites", [](const fs::path&, const fs::path& work) { return work / "Favorites.txt"; },
                     "# <kind code> <number> <name>, one object a line\nplnt 4 Mars\nmoon 501 Io\n",
                     [](const fs::path&) { return ListsNothing<Facetra::FavouriteObjectsFile>(); },
                     [] {
                         Facetra::FavouriteObjectsFile favourites;
                         favourites.AddObject("Mars", Facetra::FavouriteObjectsFile::m_FavoTypes[0], 4);
                         favourites.Write();
                         Facetra::FavouriteObjectsFile::Done();
                     }});
    kinds.push_back({"UserObjects.txt",
                     [](const fs::path&, const fs::path& work) {
                         return work / "catalogs" / "UserObjects" / "UserObjects.txt";
                     },
                     "# <kind code> <number> <name>, one object a line\nuAST 1000001 Sound A\nuCMT 1000002 Sound B\n",
                     [](const fs::path&) { return ListsNothing<Facetra::UserObjectsFile>(); },
                     [] {
                         Facetra::UserObjectsFile objects;
                         objects.AddObject("Sound C", Facetra::FavouriteObjectsFile::m_FavoTypes[8], 1000003);
                         objects.Write();
                         Facetra::UserObjectsFile::Done();
                     }});
    for (int k = 0; k < UOCatalog::kKindCount; ++k)
        kinds.push_back({UOCatalog::kCatalogueFile[k],
                         [k](const fs::path&, const fs::path& work) { return fs::path(UOCatalog::CataloguePath(work, k)); },
                         Catalogue(k), [k](const fs::path& work) {
                             UOCatalog::Catalogues read;
                             UOCatalog::LoadReport reports[UOCatalog::kKindCount];
                             bool refused[UOCatalog::kKindCount] = {};
                             for (int call = 0; call < 2; ++call) {
                                 UOCatalog::ReadAll(work, read, reports);
                                 for (int j = 0; j < UOCatalog::kKindCount; ++j) refused[j] = reports[j].refused;
                             }
                             std::string error;
                             return read.Count(k) == 0 && refused[k] && UOCatalog::WriteAll(work, read, &error, refused);
                         },
                         nullptr});
    return kinds;
}

class DamagedUserFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("qvdamaged-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        std::string told;
        while (UserFile::TakeTold(told)) {
        }
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir_);
    }
    fs::path dir_;
};

TEST_F(DamagedUserFiles, EachIsToldOnceKeptAsItWasAndNothingOfItIsUsed) {
    int n = 0;
    for (const UserFileKind& kind : Kinds()) {
        const struct {
            const char* what;
            std::string bytes;
        } damages[] = {
            {"random bytes", RandomBytes(30 * 136 + 16, 1234u + static_cast<unsigned>(n))},
            {"cut short", kind.good.substr(0, kind.good.size() - 7)},
        };
        for (const auto& d : damages) {
            SCOPED_TRACE(std::string(kind.name) + ", " + d.what);
            const fs::path config = dir_ / std::to_string(++n) / "config", work = dir_ / std::to_string(n) / "work";
            fs::create_directories(config);
            fs::create_directories(work);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            QuorvanePath::SetWorkDir(work.c_str());
            const fs::path path = kind.path(config, work);
            Put(path, d.bytes);

            EXPECT_TRUE(kind.meet(work)) << "something of the damaged file was used";
            EXPECT_EQ(FileBytesOf(path.string() + ".damaged"), d.bytes);
            if (std::string(kind.name) != "settings") {
                EXPECT_EQ(FileBytesOf(path), d.bytes) << "written over";
            }
            std::string told;
            ASSERT_TRUE(UserFile::TakeTold(told));
            EXPECT_EQ(told.find(path.string()), 0u) << told;
            EXPECT_NE(told.find(path.string() + ".damaged"), std::string::npos) << told;
            for (unsigned char c : told) EXPECT_GE(c, 0x20) << "no damaged byte is shown";
            EXPECT_FALSE(UserFile::TakeTold(told)) << "told twice: " << told;
        }
    }
}

// Takes from this thread the power of root to read and search any file (a file nobody may
// read is then refused to it as to any user), and gives it back at the end of its scope.
class WithoutReadingAnyFile {
public:
    WithoutReadingAnyFile() {
        if (syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~WithoutReadingAnyFile() {
        if (dropped_) syscall(SYS_capset, &header_, saved_);
    }
    WithoutReadingAnyFile(const WithoutReadingAnyFile&) = delete;
    WithoutReadingAnyFile& operator=(const WithoutReadingAnyFile&) = delete;

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

// Something in place of a user file that cannot be read at all: how it is made at the path,
// how it is seen to be left as it was, and the reason the box gives.
struct Refusal {
    const char* what;
    std::function<void(const fs::path& path, const std::string& good)> make;
    std::function<bool(const fs::path& path)> leftAsItWas;
    std::string reason;
};

constexpr std::uintmax_t kHugeFile = 200ull << 20;

std::vector<Refusal> Refusals() {
    return {
        {"a named pipe",
         [](const fs::path& path, const std::string&) { ASSERT_EQ(0, mkfifo(path.c_str(), 0600)); },
         [](const fs::path& path) { return fs::is_fifo(fs::symlink_status(path)); }, "not a regular file"},
        {"a file of 200 MB",
         [](const fs::path& path, const std::string& good) {
             Put(path, good);
             fs::resize_file(path, kHugeFile);  // sparse: no 200 MB written
         },
         [](const fs::path& path) { return fs::is_regular_file(path) && fs::file_size(path) == kHugeFile; },
         "too large"},
        {"a file nobody may read",
         [](const fs::path& path, const std::string& good) {
             Put(path, good);
             fs::permissions(path, fs::perms::none);
         },
         [](const fs::path& path) {
             return fs::is_regular_file(path) && fs::status(path).permissions() == fs::perms::none;
         },
         std::strerror(EACCES)},
        {"a folder", [](const fs::path& path, const std::string&) { fs::create_directories(path); },
         [](const fs::path& path) { return fs::is_directory(fs::symlink_status(path)) && fs::is_empty(path); },
         "a folder, not a file"},
        {"a link that loops",
         [](const fs::path& path, const std::string&) {
             fs::create_symlink(path.filename().string() + ".loop", path);
             fs::create_symlink(path.filename(), path.string() + ".loop");
         },
         [](const fs::path& path) {
             return fs::is_symlink(fs::symlink_status(path)) && fs::read_symlink(path) == path.filename().string() + ".loop";
         },
         std::strerror(ELOOP)},
    };
}

TEST_F(DamagedUserFiles, WhatCannotBeReadAtAllIsToldOnceAndLeftAsItWas) {
    int n = 0;
    for (const UserFileKind& kind : Kinds()) {
        for (const Refusal& r : Refusals()) {
            SCOPED_TRACE(std::string(kind.name) + ", " + r.what);
            const fs::path config = dir_ / std::to_string(++n) / "config", work = dir_ / std::to_string(n) / "work";
            fs::create_directories(config);
            fs::create_directories(work);
            setenv("XDG_CONFIG_HOME", config.c_str(), 1);
            QuorvanePath::SetWorkDir(work.c_str());
            const fs::path path = kind.path(config, work);
            fs::create_directories(path.parent_path());
            r.make(path, kind.good);
            ASSERT_TRUE(r.leftAsItWas(path)) << "not made";
            {
                WithoutReadingAnyFile asAUser;
                // (Tried by opening it: access() as root asks the powers root may take back.)
                if (std::string(r.what) == "a file nobody may read") {
                    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
                    if (fd >= 0) {
                        ::close(fd);
                        ADD_FAILURE() << "this test cannot take the power to read any file: the case is not checked";
                        continue;
                    }
                }
                // A pipe is opened without waiting for a writer: a read that waited would hang
                // here, and the test with it.
                EXPECT_TRUE(kind.meet(work)) << "something was listed";
                if (kind.save) kind.save();
            }
            EXPECT_TRUE(r.leftAsItWas(path)) << "changed or replaced";
            EXPECT_FALSE(fs::exists(fs::symlink_status(path.string() + ".damaged"))) << "kept as damaged";
            std::string told;
            ASSERT_TRUE(UserFile::TakeTold(told)) << "not told on screen";
            EXPECT_EQ(told.find(path.string()), 0u) << "the box does not begin with the file: " << told;
            EXPECT_NE(told.find(r.reason), std::string::npos) << told;
            EXPECT_FALSE(UserFile::TakeTold(told)) << "told twice: " << told;
            std::error_code ignored;
            fs::permissions(path, fs::perms::owner_all, ignored);
        }
    }
}

// The program started with a settings file of random bytes: the box naming it (and its copy)
// comes before the first-start home question, and is the only one naming it.
class DamagedSettingsAtStart : public ProgramFixture {
protected:
    void BeforeStart() override {
        bytes_ = RandomBytes(4096, 99u);
        Put(dir_ / "config" / "quorvane" / "registry", bytes_);
    }
    std::string bytes_;
};

TEST_F(DamagedSettingsAtStart, IsShownBeforeTheHomeQuestion) {
    const std::string path = (dir_ / "config" / "quorvane" / "registry").string();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes[0].find(path), 0u) << boxes[0];
    EXPECT_NE(boxes[0].find(path + ".damaged"), std::string::npos) << boxes[0];
    EXPECT_NE(boxes[0].find("default settings"), std::string::npos) << boxes[0];
    EXPECT_GE(boxesBeforeHome, 1) << "the home question came first, or not at all";
    int naming = 0;
    for (const std::string& b : boxes) naming += b.find(path) != std::string::npos ? 1 : 0;
    EXPECT_EQ(naming, 1);
    EXPECT_EQ(FileBytesOf(path + ".damaged"), bytes_);
}

}  // namespace
