// Damaged user files: the settings file, the favourites and each user-object catalogue, of
// random bytes or cut short, are each told once on screen naming the file, kept byte for
// byte as "<file>.damaged", and nothing of them is listed or written back; a program started
// with a damaged settings file shows that before its first-start questions.
#include <gtest/gtest.h>
#include <unistd.h>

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

// A user file: where it lives, a good file of its kind, and how the program meets it (read
// as often as the program reads it; true when nothing of it is listed, and nothing written
// back over it when the program saves its list).
struct UserFileKind {
    const char* name;
    std::function<fs::path(const fs::path& config, const fs::path& work)> path;
    std::string good;
    std::function<bool(const fs::path& work)> meet;
};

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
                     }});
    kinds.push_back({"favourites", [](const fs::path&, const fs::path& work) { return work / "Favorites.txt"; },
                     "# <kind code> <number> <name>, one object a line\nplnt 4 Mars\nmoon 501 Io\n",
                     [](const fs::path&) {
                         Facetra::FavouriteObjectsFile::Done();
                         std::vector<Facetra::ObjectDesc> listed;
                         for (int call = 0; call < 3; ++call) Facetra::FavouriteObjectsFile().GetObjects(listed, 0);
                         Facetra::FavouriteObjectsFile::Done();
                         return listed.empty();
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
                         }});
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
