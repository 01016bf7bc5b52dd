// Catalogue, exchange and address files: nothing lost on failed writes, damaged files kept,
// duplicate names and colliding ids set aside, exchange files recognised.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "UserObjectChecks.h"
#include "UserObjectEphemeris.h"
#include "UserObjectFiles.h"
#include "UserObjectIds.h"

namespace {

using namespace UOCatalog;
namespace fs = std::filesystem;

class UserObjectFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/uocatalog_XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { fs::remove_all(m_dir); }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void Put(const std::string& path, const std::string& bytes) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static AsteroidRecord Asteroid(const char* name, double a = 2.0) {
        AsteroidRecord r = DefaultAsteroid();
        SetName(r, name);
        r.a = a;
        SetIdFromName(r);
        return r;
    }
    std::string m_dir;
};

TEST_F(UserObjectFilesTest, CataloguesWrittenAndReadBackEqual) {
    Catalogues c;
    for (const char* n : {"Vesta", "Ceres", "Pallas"}) {
        AsteroidRecord r = Asteroid(n);
        c.asteroids.emplace(r.id, r);
    }
    StarRecord s = DefaultStar();
    SetName(s, "My star");
    SetIdFromName(s);
    c.stars.emplace(s.id, s);
    std::string error;
    ASSERT_TRUE(WriteAll(m_dir + "/work", c, &error)) << error;
    // Every kind has its file, an empty kind an empty one.
    EXPECT_EQ(fs::file_size(CataloguePath(m_dir + "/work", kAsteroid)), 3 * 136u);
    EXPECT_EQ(fs::file_size(CataloguePath(m_dir + "/work", kComet)), 0u);
    EXPECT_EQ(fs::file_size(CataloguePath(m_dir + "/work", kStar)), 100u);
    // Ascending signed id order in the file.
    const std::string bytes = Slurp(CataloguePath(m_dir + "/work", kAsteroid));
    std::int32_t previous = INT32_MIN;
    for (int k = 0; k < 3; ++k) {
        AsteroidRecord r;
        Decode(reinterpret_cast<const unsigned char*>(bytes.data()) + 136 * k, r);
        EXPECT_GT(r.id, previous);
        previous = r.id;
    }
    Catalogues back;
    LoadReport reports[kKindCount];
    ReadAll(m_dir + "/work", back, reports);
    for (int k = 0; k < kKindCount; ++k) EXPECT_FALSE(reports[k].damaged) << k;
    EXPECT_EQ(FormatCatalogue(back.asteroids), FormatCatalogue(c.asteroids));
    EXPECT_EQ(FormatCatalogue(back.stars), FormatCatalogue(c.stars));
    // A missing catalogue is an empty kind, silently.
    Catalogues none;
    ReadAll(m_dir + "/nowhere", none, reports);
    EXPECT_TRUE(reports[kAsteroid].missing);
    EXPECT_FALSE(reports[kAsteroid].damaged);
}

// The write fails midway (a file-size limit smaller than the new catalogue, in a child
// process): the old catalogue stays byte for byte and no temporary file is left.
TEST_F(UserObjectFilesTest, FailedWriteLeavesTheOldCatalogue) {
    const std::string path = m_dir + "/aster.ctl";
    RecordMap<AsteroidRecord> old;
    AsteroidRecord first = Asteroid("Old one");
    old.emplace(first.id, first);
    ASSERT_TRUE(WriteCatalogue(path, old, nullptr));
    const std::string before = Slurp(path);

    RecordMap<AsteroidRecord> big;
    for (int k = 0; k < 200; ++k) {
        AsteroidRecord r = Asteroid(("Big " + std::to_string(k)).c_str());
        big.emplace(r.id, r);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool written = WriteCatalogue(path, big, &error);
        std::_Exit(written ? 1 : (error.find("cannot write") != std::string::npos ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should fail and say so";
    EXPECT_EQ(Slurp(path), before);
    int files = 0;
    for (const auto& e : fs::directory_iterator(m_dir)) {
        (void)e;
        ++files;
    }
    EXPECT_EQ(files, 1) << "no temporary file left";
    // A folder that cannot be written: false, nothing else touched.
    EXPECT_FALSE(WriteCatalogue("/proc/uocatalog/aster.ctl", big, nullptr));
}

TEST_F(UserObjectFilesTest, DamagedTailIsKeptAsideWithOneReport) {
    const std::string path = CataloguePath(m_dir, kCraft);
    CraftRecord a = DefaultCraft(), b = DefaultCraft();
    SetName(a, "Probe A");
    SetName(b, "Probe B");
    std::string bytes(314 * 2, '\0');
    Encode(a, reinterpret_cast<unsigned char*>(bytes.data()));
    Encode(b, reinterpret_cast<unsigned char*>(bytes.data()) + 314);
    bytes += std::string(100, 'x');  // a record cut short
    Put(path, bytes);
    RecordMap<CraftRecord> map;
    const LoadReport r = ReadCatalogue(path, map);
    EXPECT_TRUE(r.damaged);
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(map.empty()) << "a damaged catalogue gives no objects";
    EXPECT_EQ(r.trailingBytes, 100u);
    EXPECT_EQ(r.damagedCopy, path + ".damaged");
    EXPECT_EQ(Slurp(path + ".damaged"), bytes);
    // The whole records before the cut read, their ids from the names whatever the file held.
    RecordMap<CraftRecord> whole;
    EXPECT_EQ(ParseRecords(bytes, whole).kept, 2u);
    EXPECT_EQ(whole.count(static_cast<std::int32_t>(Facetra::GetUniqueID("Probe A"))), 1u);
    // Reading the same damaged file again keeps no second copy.
    RecordMap<CraftRecord> again;
    EXPECT_EQ(ReadCatalogue(path, again).damagedCopy, path + ".damaged");
    EXPECT_FALSE(fs::exists(path + ".damaged.2"));
}

TEST_F(UserObjectFilesTest, DuplicateNamesAndCollidingIdsLoseNothing) {
    // "SAT 112789" and "SAT 349192" share their FNV-1a hash.
    ASSERT_EQ(Facetra::GetUniqueID("SAT 112789"), Facetra::GetUniqueID("SAT 349192"));
    const std::string path = CataloguePath(m_dir, kAsteroid);
    std::string bytes;
    for (auto [name, a] : {std::pair{"SAT 112789", 1.0}, std::pair{"SAT 349192", 2.0}, std::pair{"Twice", 3.0},
                           std::pair{"Twice", 4.0}}) {
        AsteroidRecord r = Asteroid(name, a);
        r.id = 12345;  // whatever the file says
        unsigned char buffer[136];
        Encode(r, buffer);
        bytes.append(reinterpret_cast<char*>(buffer), 136);
    }
    Put(path, bytes);
    RecordMap<AsteroidRecord> map;
    const LoadReport parsed = ParseRecords(bytes, map);
    EXPECT_EQ(parsed.kept, 2u);
    EXPECT_EQ(parsed.setAside, 2u);
    EXPECT_TRUE(parsed.damaged);
    EXPECT_NE(parsed.reason.find("SAT 349192"), std::string::npos) << parsed.reason;
    // The first of each stays; the whole file, with the others, is kept aside and refused.
    EXPECT_EQ(map.at(static_cast<std::int32_t>(Facetra::GetUniqueID("SAT 112789"))).a, 1.0);
    EXPECT_EQ(map.at(static_cast<std::int32_t>(Facetra::GetUniqueID("Twice"))).a, 3.0);
    RecordMap<AsteroidRecord> read;
    const LoadReport r = ReadCatalogue(path, read);
    EXPECT_TRUE(r.refused);
    EXPECT_TRUE(read.empty());
    EXPECT_EQ(Slurp(r.damagedCopy), bytes);
}

// A catalogue that exists but cannot be read (no permission; for root a link to a file
// whose every read fails), a folder or a named pipe in its place, or one too large: the
// kind starts empty, nothing is copied as damaged, and writing every catalogue leaves it
// exactly as it was, saying why when the session added objects to it.
TEST_F(UserObjectFilesTest, ACatalogueThatCannotBeReadIsNeverWrittenOver) {
    const std::string path = CataloguePath(m_dir, kAsteroid);
    std::string bytes(136, '\0');
    Encode(Asteroid("Vesta"), reinterpret_cast<unsigned char*>(bytes.data()));
    struct Odd {
        const char* name;
        void (*make)(const std::string& path, const std::string& bytes);
    };
    const Odd odd[] = {
        {"unreadable",
         [](const std::string& p, const std::string& b) {
             Put(p, b);
             if (geteuid() != 0) fs::permissions(p, fs::perms::none);
             else fs::remove(p), fs::create_symlink("/proc/self/mem", p);
         }},
        {"folder", [](const std::string& p, const std::string&) { fs::create_directories(p); }},
        {"named pipe",
         [](const std::string& p, const std::string&) {
             fs::create_directories(fs::path(p).parent_path());
             ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
         }},
        {"200 MB", [](const std::string& p, const std::string& b) {
             Put(p, b);
             fs::resize_file(p, 200u << 20);
         }},
    };
    for (const Odd& o : odd) {
        SCOPED_TRACE(o.name);
        o.make(path, bytes);
        const fs::file_status before = fs::symlink_status(path);
        struct stat st0 {};
        ::lstat(path.c_str(), &st0);

        Catalogues c;
        LoadReport reports[kKindCount];
        ReadAll(m_dir, c, reports);
        EXPECT_TRUE(reports[kAsteroid].refused);
        EXPECT_TRUE(reports[kAsteroid].damaged);
        EXPECT_TRUE(reports[kAsteroid].damagedCopy.empty());
        EXPECT_EQ(reports[kAsteroid].reason.find(path), 0u) << reports[kAsteroid].reason;
        EXPECT_TRUE(c.asteroids.empty());
        EXPECT_FALSE(fs::exists(path + ".damaged"));

        const bool leaveAlone[kKindCount] = {true, false, false, false, false};
        std::string error;
        EXPECT_TRUE(WriteAll(m_dir, c, &error, leaveAlone)) << error;  // nothing of its kind to save
        const AsteroidRecord added = Asteroid("Ceres");
        c.asteroids.emplace(added.id, added);
        EXPECT_FALSE(WriteAll(m_dir, c, &error, leaveAlone));
        EXPECT_EQ(error.find(path), 0u) << error;

        struct stat st1 {};
        ::lstat(path.c_str(), &st1);
        EXPECT_EQ(fs::symlink_status(path).type(), before.type());
        EXPECT_EQ(st1.st_ino, st0.st_ino);
        EXPECT_EQ(st1.st_size, st0.st_size);
        EXPECT_EQ(st1.st_mtime, st0.st_mtime);
        if (std::string(o.name) == "unreadable" && geteuid() != 0) {
            fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(Slurp(path), bytes);
        }
        fs::remove_all(path);
    }
}

// A record is held to the ranges of the editor pages: each kind's default record and the
// editor's limits pass; a name missing or holding control bytes, a value that is not a
// number or lies outside its range is set aside, and the file then kept as damaged.
TEST_F(UserObjectFilesTest, RecordsFailingTheirChecksAreSetAside) {
    constexpr double kDeg = 3.14159265358979323846 / 180.0;
    struct Case {
        const char* what;
        int kind;
        bool passes;
        std::function<void(void*)> change;  // on the kind's default record, named "Sound"
    };
    auto asteroid = [](auto f) { return [f](void* r) { f(*static_cast<AsteroidRecord*>(r)); }; };
    auto comet = [](auto f) { return [f](void* r) { f(*static_cast<CometRecord*>(r)); }; };
    auto craft = [](auto f) { return [f](void* r) { f(*static_cast<CraftRecord*>(r)); }; };
    auto star = [](auto f) { return [f](void* r) { f(*static_cast<StarRecord*>(r)); }; };
    auto deepSky = [](auto f) { return [f](void* r) { f(*static_cast<DeepSkyRecord*>(r)); }; };
    const Case cases[] = {
        {"default asteroid", kAsteroid, true, asteroid([](AsteroidRecord&) {})},
        {"asteroid on the editor's limits", kAsteroid, true, asteroid([&](AsteroidRecord& r) {
             r.e = 0.99999, r.inclination = 180 * kDeg, r.node = 360 * kDeg, r.a = 150, r.G = 0.5, r.H = -2;
         })},
        {"perihelion distance below 0.1 AU", kAsteroid, false, asteroid([](AsteroidRecord& r) { r.distanceKind = 1, r.a = 0.11, r.e = 0.5; })},
        {"control byte in a name", kAsteroid, false, asteroid([](AsteroidRecord& r) { r.name[2] = '\x07'; })},
        {"no name", kAsteroid, false, asteroid([](AsteroidRecord& r) { r.name[0] = 0; })},
        {"eccentricity NaN", kAsteroid, false, asteroid([](AsteroidRecord& r) { r.e = std::nan(""); })},
        {"anomaly infinite", kAsteroid, false, asteroid([](AsteroidRecord& r) { r.anomaly = -HUGE_VAL; })},
        {"absolute magnitude 1.9e279", kAsteroid, false, asteroid([](AsteroidRecord& r) { r.H = 1.9e279; })},
        {"default comet", kComet, true, comet([](CometRecord&) {})},
        {"comet A2 beyond 9.9999", kComet, false, comet([](CometRecord& r) { r.A2 = 10; })},
        {"comet open orbit on a semi-major axis", kComet, false, comet([](CometRecord& r) { r.e = 1.5; })},
        {"default spacecraft", kCraft, true, craft([](CraftRecord&) {})},
        {"spacecraft about an unknown body", kCraft, false, craft([](CraftRecord& r) { r.centralBody = 42; })},
        {"spacecraft inside the smallest planet", kCraft, false, craft([](CraftRecord& r) { r.a = 50 / 149597870.66; })},
        {"equatorial two-line set", kCraft, true, craft([](CraftRecord& r) {
             r.elementKind = kElementsTwoLine, r.inclination = 0, r.meanMotion = 1.0027 * 2 * 3.14159265358979 / 1440;
         })},
        {"two-line set with a mean motion of 40 a day", kCraft, false, craft([](CraftRecord& r) {
             r.elementKind = kElementsTwoLine, r.meanMotion = 40 * 2 * 3.14159265358979 / 1440;
         })},
        {"default star", kStar, true, star([](StarRecord&) {})},
        {"star radial velocity 501 km/s", kStar, false, star([](StarRecord& r) { r.radialVelocity = 501; })},
        {"star right ascension 7 rad", kStar, false, star([](StarRecord& r) { r.ra = 7; })},
        {"default deep-sky object", kDeepSky, true, deepSky([](DeepSkyRecord&) {})},
        {"deep-sky size 0", kDeepSky, false, deepSky([](DeepSkyRecord& r) { r.size = 0; })},
        {"deep-sky magnitude 26", kDeepSky, false, deepSky([](DeepSkyRecord& r) { r.magnitude = 26; })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WithKind(c.kind, [&](auto prototype) {
            using R = decltype(prototype);
            R r = DefaultRecord<R>();
            SetName(r, "Sound");
            c.change(&r);
            EXPECT_EQ(RecordProblem(r).empty(), c.passes) << RecordProblem(r);
            std::string bytes(kRecordSize[c.kind], '\0');
            Encode(r, reinterpret_cast<unsigned char*>(bytes.data()));
            RecordMap<R> map;
            const LoadReport report = ParseRecords(bytes, map);
            EXPECT_EQ(map.size(), c.passes ? 1u : 0u);
            EXPECT_EQ(report.damaged, !c.passes);
            if (!c.passes) {
                EXPECT_EQ(report.reason.find("record 1"), 0u) << report.reason;
            }
        });
    }
}

TEST_F(UserObjectFilesTest, ExchangeFilesRoundTripAndAreRecognised) {
    Catalogues c;
    for (const char* n : {"Aldebaran B", "Zeta X"}) {
        StarRecord s = DefaultStar();
        SetName(s, n);
        SetIdFromName(s);
        c.stars.emplace(s.id, s);
    }
    std::vector<std::int32_t> ids;
    for (const auto& e : c.stars) ids.push_back(e.first);
    const std::string path = m_dir + "/export.tle";  // an export saved under another extension
    ASSERT_TRUE(WriteExchange(path, c, kStar, ids, nullptr));
    const std::string bytes = Slurp(path);
    ASSERT_EQ(bytes.size(), 4 + 200u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x05\0\0\0", 4));
    EXPECT_EQ(ExchangeKind(path, bytes), kStar);
    Catalogues back;
    EXPECT_EQ(ReadExchange(bytes, kStar, back).kept, 2u);
    EXPECT_EQ(FormatCatalogue(back.stars), FormatCatalogue(c.stars));

    struct Case {
        const char* file;
        std::string bytes;
        int kind;
    };
    const Case cases[] = {
        {"a.CTL", std::string("\x02\0\0\0", 4), kAsteroid},       // .ctl: header decides
        {"a.ctl", std::string("\x07\0\0\0", 4), -2},               // kind out of range
        {"a.ctl", std::string("\x02\0", 2), -2},                   // no whole header
        {"a.tle", "1 25544U 98067A   24060.51041667", -1},         // text
        {"a.tle", std::string("\x05\0\0\0", 4) + std::string(99, 'x'), -1},  // not whole records
        {"a.txt", std::string("\x03\0\0\0", 4) + std::string(144, 'x'), kComet},
    };
    for (const Case& k : cases) EXPECT_EQ(ExchangeKind(k.file, k.bytes), k.kind) << k.file;
}

TEST(UserObjectAddressFile, EntriesCommentsAndTheLineThatEndsReading) {
    const auto map = ParseAddressFile(
        "! kind  name  id\r\n"
        "uAST\t0\t1\n"
        "\n"
        "uCMT 0 1\n"
        "uAST 5 6\n"      // repeated: the first stays
        "uSCO 0\n"        // one number: reading ends here
        "uSTR 0 1\n");
    ASSERT_EQ(map.size(), 2u);
    EXPECT_EQ(map.at(kEngineCode[kAsteroid]).nameField, 0);
    EXPECT_EQ(map.at(kEngineCode[kAsteroid]).idField, 1);
    EXPECT_EQ(map.count(kEngineCode[kComet]), 1u);
    EXPECT_EQ(map.count(kEngineCode[kStar]), 0u);
    EXPECT_EQ(CodeText(kEngineCode[kDeepSky]), "uDSO");
}

// Field numbers beyond an int end the reading as a missing number does, instead of wrapping
// round to some other field.
TEST(UserObjectAddressFile, FieldNumbersBeyondAnIntEndTheReading) {
    const char* const lines[] = {
        "uCMT 2147483648 1\n",           // INT_MAX + 1
        "uCMT 0 -2147483649\n",          // INT_MIN - 1
        "uCMT 99999999999999999999 1\n", // beyond a long
    };
    for (const char* line : lines) {
        const auto map = ParseAddressFile(std::string("uAST 0 1\n") + line + "uSTR 3 4\n");
        EXPECT_EQ(map.size(), 1u) << line;
        EXPECT_EQ(map.count(kEngineCode[kComet]), 0u) << line;
        EXPECT_EQ(map.count(kEngineCode[kStar]), 0u) << line;
    }
    const auto edge = ParseAddressFile("uAST 2147483647 -2147483648\n");
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_EQ(edge.at(kEngineCode[kAsteroid]).nameField, 2147483647);
    EXPECT_EQ(edge.at(kEngineCode[kAsteroid]).idField, -2147483647 - 1);
}

}  // namespace
