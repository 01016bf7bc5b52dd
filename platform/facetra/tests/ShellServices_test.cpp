// The services the main frame takes from Facetra: the home location kept in the registry,
// the favourites and user-object lists in the user-data folder, and fatal errors reported
// through the program's reporter.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "HomeLocation.h"
#include "ObjectFiles.h"
#include "QuorvanePath.h"
#include "SysError.h"
#include "UserFile.h"
#include "win/registry.h"

namespace {

namespace fs = std::filesystem;

long Code(const char* s) {
    return static_cast<long>((static_cast<unsigned long>(static_cast<unsigned char>(s[0])) << 24) |
                             (static_cast<unsigned long>(static_cast<unsigned char>(s[1])) << 16) |
                             (static_cast<unsigned long>(static_cast<unsigned char>(s[2])) << 8) |
                             static_cast<unsigned char>(s[3]));
}

class ShellServices : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("qvfacetra-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "work");
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        QuorvanePath::SetWorkDir((dir_ / "work").c_str());
    }
    void TearDown() override {
        Facetra::FavouriteObjectsFile::Done();
        fs::remove_all(dir_);
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir_;
};

TEST_F(ShellServices, HomeLocationIsMissingOnTheFirstRunThenStoredWhole) {
    Facetra::HomeLocation home;
    EXPECT_FALSE(home.GetRegData());
    // The default home: Greenwich.
    EXPECT_DOUBLE_EQ(0.0, home.m_Longitude);
    EXPECT_NEAR(51.4772, home.m_Latitude * 180 / M_PI, 1e-4);
    EXPECT_STREQ("51", home.m_Texts[4]);
    EXPECT_STREQ("28", home.m_Texts[5]);
    EXPECT_STREQ("38", home.m_Texts[6]);
    EXPECT_STREQ("N", home.m_Texts[7]);
    ASSERT_TRUE(home.SetRegData());

    // Every field comes back as stored.
    home.m_Longitude = 2 * M_PI - 0.5;  // 28.6 degrees west
    home.m_Latitude = -0.6;
    home.m_ZoneOffset = -3.5f;
    home.m_DaylightSaving = 0;
    home.m_RuleYear = -44;
    home.m_EndWeekday = 6;
    home.m_Marker = 55536;
    ASSERT_TRUE(home.SetRegData());
    Facetra::HomeLocation back;
    ASSERT_TRUE(back.GetRegData());
    EXPECT_EQ(home.m_Longitude, back.m_Longitude);
    EXPECT_EQ(home.m_Latitude, back.m_Latitude);
    EXPECT_EQ(-3.5f, back.m_ZoneOffset);
    EXPECT_EQ(0, back.m_DaylightSaving);
    EXPECT_EQ(-44, back.m_RuleYear);
    EXPECT_EQ(6, back.m_EndWeekday);
    EXPECT_EQ(55536, back.m_Marker);
    EXPECT_STREQ("28", back.m_Texts[0]);
    EXPECT_STREQ("38", back.m_Texts[1]);
    EXPECT_STREQ("52", back.m_Texts[2]);
    EXPECT_STREQ("W", back.m_Texts[3]);
    EXPECT_STREQ("S", back.m_Texts[7]);

    // A damaged value is refused as a whole: the fields stay as they were.
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Kelto Multimedia\\Quorvane 4\\HomeLocation", 0,
                                          KEY_ALL_ACCESS, &key));
    const char* bad[] = {"12x", "1e999", "99", ""};
    for (const char* text : bad) {
        RegSetValueEx(key, "Latitude", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text)));
        Facetra::HomeLocation h;
        EXPECT_FALSE(h.GetRegData()) << text;
        EXPECT_NEAR(51.4772, h.m_Latitude * 180 / M_PI, 1e-4);
    }
    RegCloseKey(key);
}

// The clock readings of the rule's changes come back as stored; a home stored without them
// (an older version's) or with one of them damaged reads whole, with 2:00 for that change.
TEST_F(ShellServices, TheHoursOfTheChangesAreStoredBesideTheRule) {
    Facetra::HomeLocation paris;
    paris.m_ZoneOffset = 1.0f;
    paris.m_StartMinute = 120;  // 2:00 standard time
    paris.m_EndMinute = 180;    // 3:00 summer time
    ASSERT_TRUE(paris.SetRegData());
    Facetra::HomeLocation back;
    ASSERT_TRUE(back.GetRegData());
    EXPECT_EQ(120, back.m_StartMinute);
    EXPECT_EQ(180, back.m_EndMinute);

    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Kelto Multimedia\\Quorvane 4\\HomeLocation", 0,
                                          KEY_ALL_ACCESS, &key));
    const struct {
        const char* start;  // nullptr: the value is missing
        const char* end;
        long startMinute, endMinute;
    } cases[] = {
        {"60", "120", 60, 120},         // London's
        {nullptr, nullptr, 120, 120},   // an older version's home
        {"1440", "-1", 120, 120},       // out of the day
        {"2x", "", 120, 120},           // no number
        {"0", "99999999999999", 0, 120},  // one good, one damaged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start != nullptr ? c.start : "missing");
        for (auto [name, text] : {std::pair{"StartMinute", c.start}, std::pair{"EndMinute", c.end}}) {
            if (text != nullptr)
                RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(std::strlen(text)));
            else
                RegDeleteValue(key, name);
        }
        Facetra::HomeLocation h;
        h.m_StartMinute = 7;  // what the reader held before
        h.m_EndMinute = 7;
        ASSERT_TRUE(h.GetRegData());
        EXPECT_EQ(1.0f, h.m_ZoneOffset);
        EXPECT_EQ(c.startMinute, h.m_StartMinute);
        EXPECT_EQ(c.endMinute, h.m_EndMinute);
    }
    RegCloseKey(key);
}

TEST_F(ShellServices, SystemZoneGivesStandardOffsetAndDaylightSaving) {
    setenv("TZ", "America/New_York", 1);
    tzset();
    Facetra::HomeLocation home;
    home.m_UseSystemZone = 1;
    home.ProcessTimeZone();
    EXPECT_EQ(-5.0f, home.m_ZoneOffset);
    EXPECT_EQ(1, home.m_DaylightSaving);
    setenv("TZ", "Asia/Kolkata", 1);
    tzset();
    home.ProcessTimeZone();
    EXPECT_EQ(5.5f, home.m_ZoneOffset);
    EXPECT_EQ(0, home.m_DaylightSaving);
    // Without the system zone nothing changes.
    home.m_UseSystemZone = 0;
    home.m_ZoneOffset = 2.0f;
    home.ProcessTimeZone();
    EXPECT_EQ(2.0f, home.m_ZoneOffset);
    unsetenv("TZ");
    tzset();
}

TEST_F(ShellServices, FavouritesAreAddedDeletedAndWrittenThroughATemporaryFile) {
    {
        Facetra::FavouriteObjectsFile f("Favorites.txt");
        EXPECT_EQ(0, f.GetSize());
        EXPECT_EQ(0, f.AddObject("Mars", Code("plnt"), 4));
        EXPECT_EQ(1, f.AddObject("Io", Code("moon"), 501));
        EXPECT_EQ(0, f.AddObject("Mars (red)", Code("plnt"), 4));  // same object: renamed
        EXPECT_EQ(2, f.AddObject("Ceres\tdwarf\nplanet", Code("astr"), 1));
        ASSERT_TRUE(f.Write());
    }
    fs::path file = dir_ / "work" / "Favorites.txt";
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    EXPECT_EQ("# <kind code> <number> <name>, one object a line\n"
              "plnt 4 Mars (red)\nmoon 501 Io\nastr 1 Ceres dwarf planet\n",
              Read(file));

    // Another reader sees the list after Done() frees the shared one.
    Facetra::FavouriteObjectsFile::Done();
    Facetra::FavouriteObjectsFile again;
    std::vector<Facetra::ObjectDesc> moons, all;
    EXPECT_TRUE(again.GetObjects(moons, Code("moon")));
    ASSERT_EQ(1u, moons.size());
    EXPECT_EQ("Io", moons[0].name);
    EXPECT_TRUE(again.GetObjects(all, 0));
    EXPECT_EQ(3u, all.size());
    EXPECT_FALSE(again.GetObjects(moons, Code("comt")));
    EXPECT_TRUE(again.DeleteObject(Code("moon"), 501));
    EXPECT_FALSE(again.DeleteObject(Code("moon"), 501));
    EXPECT_EQ(2, again.GetSize());
    EXPECT_EQ(12, Facetra::FavouriteObjectsFile::m_NumberTypes);
}

TEST_F(ShellServices, ListReaderSkipsDamagedLines) {
    std::vector<std::string> errors;
    auto list = Facetra::ObjectListFile::Parse(
        "# comment\nplnt 4 Mars\r\nbad\nplnt x Mars\nmoon 99999999999 Far\nuAST -3 Mine\nplnt 5\n" + std::string("astr 1 ") +
            std::string(300, 'n') + "\n" + "pl\x01t 6 Saturn\nplnt 7 Ura\x02us\n" + "moon 502 Euro",
        &errors);
    // Bad lines: a short one, numbers that are no 32-bit value, a name too long, control
    // bytes in a code or a name, and the last line without its end (cut short).
    ASSERT_EQ(7u, errors.size());
    EXPECT_EQ("line 11: cut short", errors.back());
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ("Mars", list[0].name);
    EXPECT_EQ(-3, list[1].number);
    EXPECT_EQ(Code("uAST"), list[1].type);
    EXPECT_EQ("", list[2].name);
}

// A damaged favourites file (random bytes, a copy cut inside a line, one bad line) is kept
// whole as "Favorites.txt.damaged" as soon as it is read and told once, naming both files;
// its list starts empty, and "Add to Favorites" then replaces it. One that exists but cannot
// be read at all (no permission; for root a link to a file whose reads fail), a folder or a
// named pipe is never written over.
TEST_F(ShellServices, FavouritesThatCannotBeReadAreNeverLost) {
    const fs::path file = dir_ / "work" / "Favorites.txt";
    std::string problem;
    while (UserFile::TakeTold(problem)) {
    }
    const std::string good = "plnt 4 Mars\nmoon 501 Io\n";
    std::string noise(2048, '\0');
    unsigned state = 7u;  // a fixed seed
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    const struct {
        const char* name;
        std::string bytes;
    } damaged[] = {{"random bytes", noise}, {"cut short", good.substr(0, 15)}, {"a bad line", good + "not a favourite\n"}};
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.name);
        std::ofstream(file, std::ios::binary) << d.bytes;
        {
            Facetra::FavouriteObjectsFile f;
            EXPECT_EQ(0, f.GetSize());
            EXPECT_EQ(d.bytes, Read(file.string() + ".damaged"));  // kept at once
            EXPECT_EQ(d.bytes, Read(file));
            f.AddObject("Ceres", Code("astr"), 1);
            ASSERT_TRUE(f.Write());
        }
        ASSERT_TRUE(UserFile::TakeTold(problem));
        EXPECT_EQ(0u, problem.find(file.string() + " is damaged")) << problem;
        EXPECT_NE(std::string::npos, problem.find(file.string() + ".damaged")) << problem;
        EXPECT_FALSE(UserFile::TakeTold(problem)) << problem;
        EXPECT_EQ(d.bytes, Read(file.string() + ".damaged"));
        EXPECT_EQ("# <kind code> <number> <name>, one object a line\nastr 1 Ceres\n", Read(file));
        Facetra::FavouriteObjectsFile::Done();
        fs::remove(file);
        fs::remove(file.string() + ".damaged");
    }

    const std::string kept = "plnt 4 Mars\n";
    struct Odd {
        const char* name;
        void (*make)(const fs::path& path, const std::string& text);
    };
    const Odd odd[] = {
        {"unreadable",
         [](const fs::path& p, const std::string& t) {
             if (geteuid() != 0) {
                 std::ofstream(p) << t;
                 fs::permissions(p, fs::perms::none);
             } else {
                 fs::create_symlink("/proc/self/mem", p);
             }
         }},
        {"folder", [](const fs::path& p, const std::string&) { fs::create_directory(p); }},
        {"named pipe", [](const fs::path& p, const std::string&) { ASSERT_EQ(0, mkfifo(p.c_str(), 0600)); }},
    };
    for (const Odd& o : odd) {
        SCOPED_TRACE(o.name);
        o.make(file, kept);
        struct stat before {};
        ASSERT_EQ(0, lstat(file.c_str(), &before));
        {
            Facetra::FavouriteObjectsFile f;
            EXPECT_EQ(0, f.GetSize());
            f.AddObject("Ceres", Code("astr"), 1);
            EXPECT_FALSE(f.Write());
        }
        Facetra::FavouriteObjectsFile::Done();
        struct stat after {};
        ASSERT_EQ(0, lstat(file.c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ(before.st_mode, after.st_mode);
        EXPECT_EQ(before.st_mtime, after.st_mtime);
        EXPECT_FALSE(fs::exists(file.string() + ".damaged"));
        if (S_ISREG(before.st_mode)) {
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(kept, Read(file));
        }
        fs::remove_all(file);
    }
}

TEST_F(ShellServices, UserObjectsListIsClearedByKind) {
    Facetra::UserObjectsFile u;
    EXPECT_EQ((dir_ / "work" / "catalogs" / "UserObjects" / "UserObjects.txt").string(), u.GetPath());
    u.AddObject("Comet A", Code("uCMT"), 10);
    u.AddObject("Rock", Code("uAST"), 11);
    u.AddObject("Comet B", Code("uCMT"), 12);
    u.ClearType(Code("uCMT"));
    ASSERT_TRUE(u.Write());  // the folders are made
    Facetra::UserObjectsFile::Done();
    Facetra::UserObjectsFile back;
    std::vector<Facetra::ObjectDesc> all;
    ASSERT_TRUE(back.GetObjects(all, 0));
    ASSERT_EQ(1u, all.size());
    EXPECT_EQ("Rock", all[0].name);
}

void ThrowVanished() { throw std::runtime_error("star catalogue vanished"); }
void (*volatile g_thrower)() = nullptr;
void CallWithoutThrowing(void (*f)()) noexcept {
    g_thrower = f;
    g_thrower();
}

TEST(SysError, AnUncaughtExceptionIsReportedThroughTheReporterBeforeTheEnd) {
    EXPECT_EXIT(
        {
            sys::Error::install();
            sys::Error::setReporter([](const char* text) {
                std::fprintf(stderr, "[box] %s\n", text);
            });
            // An exception leaving a function that may not throw ends the program.
            CallWithoutThrowing(ThrowVanished);
        },
        ::testing::KilledBySignal(SIGABRT), "\\[box\\] Fatal error: unhandled exception: star catalogue vanished");
    EXPECT_EQ("Fatal error: x", sys::Error::describe("x"));
}

}  // namespace
