// The sky diary's data files: number lines and text blocks, star and shower entries, the
// generated lists as the program reads them, and the expansion of showers into events.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "DiaryData.h"
#include "DiaryStrings.h"
#include "QV4Strings.h"
#include "QuorvanePath.h"
#include "UserFile.h"
#include "ephemix.h"
#include "orbitane.h"

namespace fs = std::filesystem;
using namespace QVGUI;

namespace {

// Radians in one degree.
constexpr double kDeg = 0.017453292519943295;

// The folder carries the process id, so test processes running side by side do not overwrite each
// other's files. The stream is a temporary that closes at the end of its statement, so the text is
// on disk before the path is returned.
fs::path TempFile(const std::string& name, const std::string& text) {
    const fs::path dir = fs::path(QUORVANE_TEST_BINARY_DIR) / ("diarydata-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

// The Julian date of 0 h on a calendar day; DJ gives the day and the fraction apart, and the sum
// is what the interval arguments below take.
double Jd(int y, int m, int d) {
    long day;
    double f;
    DJ(&day, &f, static_cast<short>(y), static_cast<short>(m), static_cast<short>(d), 0, 0, 0.0);
    return static_cast<double>(day) + f;
}

// Stands in for the shared string table. The lookup holds the map by reference and returns
// pointers into its strings, so the map must outlive it; an id that is absent gives null, as a
// text missing from the table does.
DiaryStringLookup MapLookup(const std::map<unsigned long, std::string>& table) {
    return [&table](unsigned long id) -> const char* {
        auto it = table.find(id);
        return it == table.end() ? nullptr : it->second.c_str();
    };
}

}  // namespace

// -10 is the answer for "not a number line", so a line that really reads "-10" cannot be told from
// text. Leading zeros are accepted, a plus sign or an inner blank is not.
TEST(DiaryData, NumberLinesAreDigitsAndMinusHoldingOneInteger) {
    const struct {
        const char* line;
        int expected;
    } cases[] = {
        {"12", 12}, {"0", 0}, {"-3", -3}, {"007", 7}, {"", -10}, {"-", -10}, {"12a", -10},
        {"1 2", -10}, {"-10", -10}, {"--5", -10}, {"+5", -10}, {"Lyrids", -10},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseBlockNumber(c.line), c.expected) << '"' << c.line << '"';
    EXPECT_EQ(ParseBlockNumber(nullptr), -10);
}

TEST(DiaryData, TextBlocksRunToTheNextNumberLine) {
    // The digits start at offset 254 of a 269-character line, so a reader taking lines in pieces
    // of 254 characters would begin a new piece with them.
    const std::string longLine = std::string(253, 'x') + " 12345 continued";
    const fs::path p = TempFile("blocks.txt",
                                "intro text\n"
                                "  3  \n"
                                "first\n"
                                "\n"
                                "second\n"
                                "4\n"
                                "  word  \n"
                                "2024a is text\n"
                                "-7\n"
                                "after negative\n"
                                "3\n"
                                "the second block 3\n"
                                "5\n" +
                                    longLine + "\n" + "-10\n" + "still five\n");
    // Number 3 heads two blocks, and only the first is expected: reading stops at the "4" line and
    // does not resume at the later 3. Blanks around a number line or a text line are dropped, and
    // each text line is followed by one blank.
    const struct {
        int block;
        std::string expected;
    } cases[] = {
        {3, "first  second "},  // an empty line is a text line, followed by one blank too
        {4, "word 2024a is text "},  // a negative number ends the block
        {5, longLine + " -10 still five "},  // a long line is read whole; -10 is text
        {9, ""},
    };
    for (const auto& c : cases) {
        // The old content shows that the result replaces what out held, also when the block is not
        // found.
        std::string out = "stale";
        ReadTextBlock(p.c_str(), out, c.block);
        EXPECT_EQ(out, c.expected) << "block " << c.block;
    }
    std::string out = "stale";
    ReadTextBlock("/nonexistent/diary/texts.txt", out, 1);
    EXPECT_EQ(out, "");
}

TEST(DiaryData, TheEventTextsHaveABlockForEveryKindAndNoDigitOnlyTextLine) {
    const std::string path = std::string(QUORVANE_SOURCE_DIR) + "/quorvane/diary/data/DiaryTexts.txt";
    // Kinds run from 1 to 28; 28 is the code that the expanded meteor showers carry in the tests
    // below.
    for (int kind = 1; kind <= 28; ++kind) {
        std::string out;
        ReadTextBlock(path.c_str(), out, kind);
        EXPECT_GT(out.size(), 20u) << "kind " << kind;
    }
    // Every line is a block number 1-28 in order or a text line with a letter in it.
    std::ifstream in(path);
    // A text line of digits alone would be taken for a block number and end its block early, so
    // the file itself is held to the rule. An empty line fails as well, having no letter.
    std::string line;
    int expected = 1;
    while (std::getline(in, line)) {
        const int n = ParseBlockNumber(TrimBlanks(line).c_str());
        if (n != -10) {
            EXPECT_EQ(n, expected++);
            continue;
        }
        bool letter = false;
        // The cast is needed because isalpha is undefined for a negative char, which a byte above
        // 127 can be.
        for (char ch : line) letter = letter || std::isalpha(static_cast<unsigned char>(ch));
        EXPECT_TRUE(letter) << line;
    }
    // The counter moves on only at a number line, so 29 means that the last block, 28, was
    // reached.
    EXPECT_EQ(expected, 29);
}

// The installed event texts damaged in each way: no text is read from them, and the damage
// is told once, naming the file; the file stays as it was.
TEST(DiaryData, DamagedEventTextsGiveNoTextAndAreToldOnce) {
    std::string whole;
    {
        std::ifstream in(std::string(QUORVANE_SOURCE_DIR) + "/quorvane/diary/data/DiaryTexts.txt", std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        whole = bytes.str();
    }
    // The rows below cut the text at 700 bytes, which must lie well inside it for the cut to be
    // damage.
    ASSERT_GT(whole.size(), 1000u);
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(5);
    std::string noise(4000, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    // Each row makes one state of the file, and why is a piece of the expected message. An empty
    // why is found in any message, so the random bytes must be reported but the reason is left
    // open.
    struct Row {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* why;  // null: whole, block 2 read
    };
    // Opening a named pipe for reading normally waits for a writer, so a reader that did not look
    // at the file type first would hang here. The link names itself by its bare file name, which
    // resolves in its own folder and so never ends.
    const Row rows[] = {
        {"whole", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << whole; }, nullptr},
        {"cut in the first line", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << whole.substr(0, 1); },
         "cut short"},
        {"cut inside a block", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << whole.substr(0, 700); },
         "cut short"},
        {"random bytes", [&](const fs::path& p) { std::ofstream(p, std::ios::binary) << noise; }, ""},
        {"text without a block", [](const fs::path& p) { std::ofstream(p, std::ios::binary) << "just words\n"; },
         "no block number"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "folder"},
        {"a named pipe", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "not a regular file"},
        {"a link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); }, "symbolic links"},
    };
    int k = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // TempFile is called for the folder and the path only; its empty file is removed again
        // because mkfifo, create_directory and create_symlink need a free name.
        const fs::path path = TempFile("texts" + std::to_string(k++) + ".txt", "");
        fs::remove(path);
        row.make(path);
        // lstat looks at the link itself; stat would try to follow the link to itself and fail.
        struct stat before {};
        ASSERT_EQ(lstat(path.c_str(), &before), 0);
        std::string told;
        // Messages left by earlier rows or tests are taken out first, so that what is found
        // afterwards comes from this row's two reads.
        while (UserFile::TakeTold(told)) {
        }
        std::string out = "stale";
        ReadTextBlock(path.c_str(), out, 2);
        ReadTextBlock(path.c_str(), out, 2);  // read again, told no more
        if (row.why == nullptr) {
            EXPECT_NE(out.find("June solstice"), std::string::npos) << out;
            EXPECT_FALSE(UserFile::TakeTold(told)) << told;
        } else {
            EXPECT_EQ(out, "");
            ASSERT_TRUE(UserFile::TakeTold(told));
            // rfind from position 0 can match only at the start, so this checks how the message
            // begins.
            EXPECT_EQ(told.rfind("The installed file " + path.string() + " is damaged (", 0), 0u) << told;
            EXPECT_NE(told.find(row.why), std::string::npos) << told;
            EXPECT_NE(told.find("Reinstalling the program mends it."), std::string::npos) << told;
            EXPECT_FALSE(UserFile::TakeTold(told)) << "told once: " << told;
        }
        struct stat after {};
        ASSERT_EQ(lstat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtime, before.st_mtime);
    }
}

TEST(DiaryData, StarEntriesParseWithTheirUnits) {
    DiaryStar s;
    // The fields are name, kind, number, magnitude, right ascension (h, m, s), sign, declination
    // (d, m, s), the two proper motions, parallax and radial velocity. Here 10 h 8 m 22.3 s is
    // 10.13953 h, times 15 gives 152.0929 degrees, and +11 58 1.9 gives 11.9672 degrees.
    ASSERT_TRUE(ParseStarEntry("Regulus;1937006962;3982;1.35;10;8;22.3;+;11;58;1.9;-0.017;0.005;0.042;5.9", s));
    EXPECT_STREQ(s.name, "Regulus");
    EXPECT_EQ(s.kind, 1937006962);
    EXPECT_EQ(s.number, 3982);
    EXPECT_FLOAT_EQ(s.magnitude, 1.35f);
    EXPECT_NEAR(s.star.ra, (10 + 8 / 60.0 + 22.3 / 3600.0) * 15 * kDeg, 1e-9);
    EXPECT_NEAR(s.star.dec, (11 + 58 / 60.0 + 1.9 / 3600.0) * kDeg, 1e-9);
    // Yearly arc seconds become radians per Julian century; parallax radians; km/s kept.
    EXPECT_NEAR(s.star.pmRA, -0.017 * 4.848136811095216e-06 * 100.0, 1e-15);
    // 4.848e-06 is one arc second in radians, and the factor 100 turns a yearly motion into one
    // per century.
    EXPECT_NEAR(s.star.pmDec, 0.005 * 4.848136811095216e-06 * 100.0, 1e-15);
    EXPECT_NEAR(s.star.parallax, 0.042 * 4.848136811095216e-06, 1e-15);
    EXPECT_DOUBLE_EQ(s.star.radialVelocity, 5.9);

    // A southern star at 0 degrees keeps its sign; a long name is cut to 29 characters;
    // missing fields read as zero.
    ASSERT_TRUE(ParseStarEntry("A name that is much longer than thirty;1;2;4;0;0;0;-;0;30;0", s));
    EXPECT_EQ(std::string(s.name), std::string("A name that is much longer th"));
    // The sign is a field of its own because a degree field of 0 cannot carry it: "-;0;30;0" must
    // give -0.5 degrees, not +0.5.
    EXPECT_NEAR(s.star.dec, -0.5 * kDeg, 1e-9);
    // The same s held the motion of Regulus before, so zero here also shows that a missing field
    // does not keep the old value.
    EXPECT_EQ(s.star.pmRA, 0.0);
    EXPECT_FALSE(ParseStarEntry(nullptr, s));
}

// The Bright Star Catalogue's names of the list read as the rest of the program writes
// designations: the Flamsteed number, a space, the Greek letter spelled as the find lists
// spell it, the constellation.
TEST(DiaryData, StarNamesReadAsFlamsteedNumberAndSpelledGreekLetter) {
    // A number after the letter is joined to it ("Xi 2" becomes "Xi2"). In "17Tau Tau" the first
    // Tau is the letter and the second the constellation, and "5 Tau" has no letter at all. Proper
    // names stay whole, even "Al Kaff al Jidhmah", whose start resembles a letter's abbreviation.
    const struct {
        const char* listed;
        const char* shown;
    } cases[] = {
        {"47Rho Leo", "47 Rho Leo"},   {"77Sig Leo", "77 Sigma Leo"}, {"73Xi 2Cet", "73 Xi2 Cet"},
        {"106Nu Psc", "106 Nu Psc"},   {"71Eps Psc", "71 Epsilon Psc"}, {"Alp Tau", "Alpha Tau"},
        {"The1Tau", "Theta1 Tau"},     {"5 Tau", "5 Tau"},            {"17Tau Tau", "17 Tau Tau"},
        {"Regulus", "Regulus"},        {"Al Kaff al Jidhmah", "Al Kaff al Jidhmah"}, {"HR 1234", "HR 1234"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StarDesignation(c.listed), c.shown) << c.listed;
        DiaryStar s;
        // Each name also goes through the entry parser, which must store the spelled form. The
        // last row gives an entry that begins with ';', so an empty name has to be accepted.
        const std::string entry = std::string(c.listed) + ";1937006962;1;4.0;1;0;0;+;1;0;0";
        ASSERT_TRUE(ParseStarEntry(entry.c_str(), s));
        EXPECT_STREQ(s.name, c.shown) << c.listed;
    }
}

TEST(DiaryData, ShowerEntriesParseAndAMissingFirstEntryLoadsNothing) {
    // Showers are read from id 6101 upwards until one is missing, so 6104 is not reached. An entry
    // holds the short text, the name, seven numbers beginning with the day and month of the
    // maximum, then the radiant's right ascension in hours and minutes and its declination in
    // whole degrees.
    std::map<unsigned long, std::string> table = {
        {6101, "LYR ZHR 18;Lyrids;22;4;16;4;25;4;18;18;4;34"},
        {6102, "XYZ ZHR 2;Southern test;1;5;20;4;10;5;2;6;30;-45"},
        {6104, "not read: 6103 is missing"},
    };
    std::vector<DiaryShower> showers;
    ASSERT_TRUE(LoadMeteorShowers(showers, MapLookup(table)));
    ASSERT_EQ(showers.size(), 2u);
    EXPECT_STREQ(showers[0].text, "LYR ZHR 18");
    EXPECT_EQ(showers[0].name, "Lyrids");
    const std::int16_t lyr[7] = {22, 4, 16, 4, 25, 4, 18};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(showers[0].values[i], lyr[i]) << i;
    // 18 h 4 m is 18.0667 h, which times 15 gives 271 degrees.
    EXPECT_NEAR(showers[0].shower.radiantRA, (18 + 4 / 60.0) * 15 * kDeg, 1e-12);
    EXPECT_NEAR(showers[0].shower.radiantDec, 34 * kDeg, 1e-12);
    EXPECT_NEAR(showers[1].shower.radiantDec, -45 * kDeg, 1e-12);

    // The vector still holds the two showers of the first load, so finding it empty shows that a
    // failed load clears it.
    table.erase(6101);
    EXPECT_FALSE(LoadMeteorShowers(showers, MapLookup(table)));
    EXPECT_TRUE(showers.empty());
}

TEST(DiaryData, TheGeneratedListsReadBackFromTheInstallationTree) {
    // The folder is set first because the loaders below are given no path and have to find the
    // lists through the installation.
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Facetra::QV4Strings::Done();
    std::vector<DiaryShower> showers;
    ASSERT_TRUE(LoadMeteorShowers(showers));
    EXPECT_GE(showers.size(), 40u);
    // 49 showers fill the ids 6101 to 6149; 6150 is already another text of the diary, as the
    // range list further down shows.
    EXPECT_LE(showers.size(), 49u);
    bool lyrids = false;
    for (const DiaryShower& s : showers) {
        EXPECT_GE(s.values[1], 1);
        EXPECT_LE(s.values[1], 12);
        EXPECT_GE(s.values[0], 1);
        EXPECT_LE(s.values[0], 31);
        EXPECT_GE(s.shower.radiantRA, 0.0);
        EXPECT_LT(s.shower.radiantRA, 2 * M_PI);
        EXPECT_LE(std::fabs(s.shower.radiantDec), 90 * kDeg);
        EXPECT_FALSE(s.name.empty());
        lyrids = lyrids || (s.name == "Lyrids" && s.values[0] == 22 && s.values[1] == 4);
    }
    EXPECT_TRUE(lyrids);

    std::vector<DiaryStar> stars;
    ASSERT_TRUE(LoadOccultationStars(stars));
    EXPECT_GT(stars.size(), 60u);
    // The obliquity of the ecliptic at J2000, used to turn right ascension and declination into
    // ecliptic latitude.
    const double eps = 23.4392911 * kDeg;
    bool regulus = false, spica = false;
    for (const DiaryStar& s : stars) {
        // The Moon stays close to the ecliptic, so a star far from it can never be covered.
        // Sin(beta) = sin(dec) cos(eps) - cos(dec) sin(eps) sin(ra); for Regulus this is about
        // 0.1902 - 0.1821 = 0.0081, a latitude of about 0.46 degrees.
        const double beta = std::asin(std::sin(s.star.dec) * std::cos(eps) -
                                      std::cos(s.star.dec) * std::sin(eps) * std::sin(s.star.ra));
        EXPECT_LE(std::fabs(beta), 6.71 * kDeg) << s.name;
        EXPECT_LT(s.magnitude, 4.5f) << s.name;
        regulus = regulus || std::string(s.name) == "Regulus";
        spica = spica || std::string(s.name) == "Spica";
    }
    EXPECT_TRUE(regulus);
    EXPECT_TRUE(spica);
    // The shared table is still the program's own after the star list was read.
    EXPECT_NE(Facetra::QV4Strings().GetString(6101), nullptr);

    // A star path that does not resolve.
    std::map<unsigned long, std::string> table = {{6201, "catalogs:diary:missing.txt"}};
    EXPECT_FALSE(LoadOccultationStars(stars, MapLookup(table)));
}

// Gives each test a solar system, a searcher on it and an event list. The searcher is built on the
// address of sys_, so it must go before sys_ does; a test calls Place before it expands any
// showers.
class ShowerExpansion : public ::testing::Test {
protected:
    void SetUp() override {
        ET_UT::Init(const_cast<char*>(""));
        sys_.InitSys(const_cast<char*>(""));
        searcher_ = std::make_unique<CRozOvudaEvents>(&sys_);
    }
    void TearDown() override {
        // The events' details are released while the list still points to them, then the searcher
        // goes, and ET_UT, which SetUp started first, is finished last.
        ReleaseShowerEvents(events_);
        searcher_.reset();
        ET_UT::Finish();
    }
    // Takes degrees and passes radians, with west longitudes negative, as in -74.01 below.
    void Place(double latDeg, double lonDeg, double from, double to) {
        OBSERVER o;
        o.mode = 2;
        o.r = 0.0;
        o.longitude = lonDeg * kDeg;
        o.latitude = latDeg * kDeg;
        searcher_->InitSearch(&o, from, to);
    }
    // The parser's result is not checked, so the entries written in the tests must be well formed.
    static DiaryShower Shower(const char* entry) {
        DiaryShower s;
        ParseShowerEntry(entry, s);
        return s;
    }
    COrbitane sys_;
    std::unique_ptr<CRozOvudaEvents> searcher_;
    std::vector<ROZENTRY> events_;
};

TEST_F(ShowerExpansion, AMaximumOnTheFirstOfTheNextMonthBelongsToBothMonths) {
    const std::vector<DiaryShower> list = {Shower("A;First of May;1;5;20;4;10;5;2;6;30;10"),
                                           Shower("B;Mid April;15;4;10;4;20;4;2;6;30;10"),
                                           Shower("C;June;10;6;1;6;20;6;2;6;30;10")};
    Place(40.71, -74.01, Jd(2024, 4, 1), Jd(2024, 5, 1));
    // The end of the interval counts: 1 May at 0 h is the end of April's interval and the start of
    // May's, so "First of May" is found in both. The second call takes its month from its own
    // arguments, although the searcher was set on April.
    EXPECT_EQ(ExpandShowers(Jd(2024, 4, 1), Jd(2024, 5, 1), list, events_, searcher_.get()), 2);
    EXPECT_EQ(ExpandShowers(Jd(2024, 5, 1), Jd(2024, 6, 1), list, events_, searcher_.get()), 1);
    // The second call adds to the list instead of replacing it, giving 2 + 1 entries.
    ASSERT_EQ(events_.size(), 3u);
    for (const ROZENTRY& e : events_) EXPECT_EQ(e.code, 28);
    // Within one call the events follow the order of the shower list, not the date: 1 May stands
    // before 15 April.
    EXPECT_EQ(static_cast<DiaryShower*>(events_[0].detail)->name, "First of May");
    EXPECT_EQ(static_cast<DiaryShower*>(events_[1].detail)->name, "Mid April");
    EXPECT_EQ(static_cast<DiaryShower*>(events_[2].detail)->name, "First of May");
}

TEST_F(ShowerExpansion, AWindowOverTheYearEndTriesBothYearsAndFebruaryTheTwentyNinthFallsBack) {
    const std::vector<DiaryShower> list = {Shower("Q;Quadrantids;4;1;26;12;12;1;120;15;20;49"),
                                           Shower("U;Ursids;22;12;17;12;26;12;10;14;28;76"),
                                           Shower("L;Leap;29;2;20;2;5;3;1;10;0;0")};
    Place(51.5, 0.0, Jd(2023, 12, 15), Jd(2024, 1, 15));
    // The Ursids' 22 December falls into the window with the year 2023 and the Quadrantids' 4
    // January with 2024. The leap shower lies outside it in either year, which leaves 2.
    EXPECT_EQ(ExpandShowers(Jd(2023, 12, 15), Jd(2024, 1, 15), list, events_, searcher_.get()), 2);
    // Release comes before clear, since the entries hold the only pointers to their details; the
    // list must then be empty for the count of 1 below.
    ReleaseShowerEvents(events_);
    events_.clear();
    // 2023 has no 29 February: the maximum is taken on the 28th, inside February.
    EXPECT_EQ(ExpandShowers(Jd(2023, 2, 1), Jd(2023, 3, 1), list, events_, searcher_.get()), 1);
    ASSERT_EQ(events_.size(), 1u);
    // The date of the maximum is filled in for the event; the entry itself names only a day and a
    // month.
    EXPECT_DOUBLE_EQ(static_cast<DiaryShower*>(events_[0].detail)->shower.date, Jd(2023, 2, 28));
}

TEST_F(ShowerExpansion, TheEventIsTheRadiantsTransitInUniversalTimeAsEphemHasIt) {
    // Reference: tools/diarydata/ephem_showers.py (python3-ephem). The diary's culmination
    // and ephem's transit agree to seconds; a minute allows for the two sidereal times.
    std::ifstream in(std::string(QUORVANE_TEST_SOURCE_DIR) + "/data/shower_transits.txt");
    ASSERT_TRUE(in);
    std::string line;
    int cases = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        std::string name;
        int y, m, d, rh, rm, dec;
        double lat, lon, transit;
        // A data line holds a name without blanks, the date of the maximum, latitude and longitude
        // in degrees, the radiant as hours, minutes and degrees, and the expected transit as a
        // Julian date.
        s >> name >> y >> m >> d >> lat >> lon >> rh >> rm >> dec >> transit;
        // The five ones fill the numbers between the maximum and the radiant, which the expected
        // transit does not depend on.
        const std::string entry = "X;" + name + ";" + std::to_string(d) + ";" + std::to_string(m) + ";1;1;1;1;1;" +
                                  std::to_string(rh) + ";" + std::to_string(rm) + ";" + std::to_string(dec);
        const std::vector<DiaryShower> list = {Shower(entry.c_str())};
        ReleaseShowerEvents(events_);
        events_.clear();
        Place(lat, lon, Jd(y, m, 1), Jd(y, m + 1, 1));
        ASSERT_EQ(ExpandShowers(Jd(y, m, 1), Jd(y, m + 1, 1), list, events_, searcher_.get()), 1) << name;
        EXPECT_NEAR(events_[0].instant, transit, 60.0 / 86400.0) << name;
        ++cases;
    }
    // Without this count a file holding only comments would pass; it has to change when a line is
    // added to the data.
    EXPECT_EQ(cases, 3);
}

TEST(DiaryStrings, TheSharedTableHoldsEveryTextOfTheDiaryWithTheSameConversions) {
    QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR);
    Facetra::QV4Strings::Done();
    const Facetra::QV4Strings table;
    // Both ends of a range are included, so a single id is written twice.
    const unsigned long ranges[][2] = {{971, 982},   {985, 997},   {1743, 1744}, {6000, 6028}, {6050, 6076},
                                       {6091, 6098}, {6150, 6151}, {6200, 6203}, {6210, 6235}, {6300, 6332},
                                       {7048, 7048}, {11000, 11000}, {11003, 11004}};
    for (const auto& r : ranges) {
        for (unsigned long id = r[0]; id <= r[1]; ++id) {
            const char* ours = DiaryBuiltinText(id);
            const char* shared = table.GetString(id);
            // Both pointers are checked first because EXPECT_STREQ takes two null pointers as
            // equal and would pass an id missing on both sides.
            ASSERT_NE(ours, nullptr) << id;
            ASSERT_NE(shared, nullptr) << id;
            EXPECT_STREQ(shared, ours) << id;
        }
    }
}

TEST(DiaryStrings, AFormatThatDoesNotFitItsArgumentsFallsBackToTheProgramsText) {
    EXPECT_EQ(DiaryFormat(6217, "ii", 9, 5), "09:05");
    // "%s and %s" asks for two texts where two integers are given, so the fallback is used; the
    // next line's "%d-%d" fits and is kept.
    EXPECT_EQ(DiaryFormatWith("%s and %s", "%d:%d", "ii", 1, 2), "1:2");
    EXPECT_EQ(DiaryFormatWith("%d-%d", "%d:%d", "ii", 1, 2), "1-2");
    // Neither %n nor the single %s matches two integers, so the result is empty and no conversion
    // is carried out.
    EXPECT_EQ(DiaryFormatWith("%n", "%s", "ii", 1, 2), "");
    // This id is in neither table, so there is no format at all and the result is again empty.
    EXPECT_EQ(DiaryFormat(999999, "i", 1), "");
}
