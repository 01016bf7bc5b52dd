// QuorvanePath: data paths with ':', '/' and '\\' resolve case-insensitively under the
// installation folder, then the media folder; the user-data folder gives paths for files
// that do not exist yet.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "QuorvanePath.h"

namespace {

// Makes an empty file. The assertion leaves only this function when it fails, so the calling SetUp
// goes on to its next line.
void Touch(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr) << path;
    std::fclose(f);
}

class QuorvanePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: ctest may run the tests of this file at the same time.
        root = std::string(QUORVANE_TEST_BINARY_DIR) + "/qpath-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, so that stray files cannot change a match; the quotes
        // keep a path with blanks in one piece.
        std::system(("rm -rf '" + root + "'").c_str());
        // Parents stand before their children, because mkdir makes one level at a time; the empty
        // entry is root itself.
        for (const char* d : {"", "/install", "/install/Media", "/install/Media/Layouts", "/cd", "/cd/catalogs",
                              "/cd/catalogs/stars", "/work", "/work/UserObjects"})
            mkdir((root + d).c_str(), 0755);
        Touch(root + "/install/Media/Layouts/Diary.LDF");
        Touch(root + "/install/Media/Layouts/welcome.ldf");
        // Differs from the file above only in case, so the file system must be one that keeps
        // both.
        Touch(root + "/install/Media/Layouts/WELCOME.ldf");
        Touch(root + "/cd/catalogs/stars/Tycho-2.sph");
        // SetInstallDir sets the media folder too, so SetCDPath has to follow it. These folders
        // are static and outlive a test, hence all three are set anew each time.
        QuorvanePath::SetInstallDir((root + "/install").c_str());
        QuorvanePath::SetCDPath((root + "/cd").c_str());
        QuorvanePath::SetWorkDir((root + "/work").c_str());
    }
    std::string root;
};

}  // namespace

TEST_F(QuorvanePathTest, GetPathResolvesEverySeparatorIgnoringCase) {
    struct Row {
        const char* dataPath;
        const char* want;  // relative to root; null: no path
    };
    // Empty components, as in ":media::layouts", are skipped. Trailing blanks and dots are dropped
    // from a component, so "... " becomes empty and the path names the folder before it, whereas
    // ".." gives no path at all.
    const Row rows[] = {
        {"media:layouts:Diary.ldf", "/install/Media/Layouts/Diary.LDF"},
        {"MEDIA/LAYOUTS/diary.ldf", "/install/Media/Layouts/Diary.LDF"},
        {"media\\Layouts\\DIARY.LDF", "/install/Media/Layouts/Diary.LDF"},
        {":media::layouts:diary.ldf", "/install/Media/Layouts/Diary.LDF"},
        {"media:layouts:welcome.ldf", "/install/Media/Layouts/welcome.ldf"},  // exact match preferred
        {"media:layouts:WELCOME.ldf", "/install/Media/Layouts/WELCOME.ldf"},
        {"catalogs:stars:tycho-2.sph", "/cd/catalogs/stars/Tycho-2.sph"},       // found in the media folder
        {"media:layouts", "/install/Media/Layouts"},
        {"media:layouts:Diary.ldf ", "/install/Media/Layouts/Diary.LDF"},     // trailing blanks and dots
        {"media. :layouts..:Diary.ldf. .", "/install/Media/Layouts/Diary.LDF"},  // are no part of a name
        {"media:layouts:Missing.ldf", nullptr},
        {"media:layouts:... ", "/install/Media/Layouts"},
        {"media:layouts:..:..:cd:catalogs", nullptr},
        {"", nullptr},
        {":", nullptr},
    };
    for (const Row& row : rows) {
        const char* got = QuorvanePath::GetPath(row.dataPath);
        // A null want is handled apart, since it cannot be appended to root.
        if (row.want == nullptr)
            EXPECT_EQ(got, nullptr) << row.dataPath;
        else
            EXPECT_STREQ(got, (root + row.want).c_str()) << row.dataPath;
    }
    EXPECT_EQ(QuorvanePath::GetPath(nullptr), nullptr);
    // The absolute path goes in with its exact spelling and must come back unchanged, not looked
    // up under the installation folder.
    const std::string absolute = root + "/install/Media/Layouts/Diary.LDF";
    EXPECT_STREQ(QuorvanePath::GetPath(absolute.c_str()), absolute.c_str());
}

TEST_F(QuorvanePathTest, ResultsStayValidAcrossLaterCalls) {
    // The first result is compared only after a second lookup, so an implementation that reused
    // one buffer for its answers would fail here.
    const char* first = QuorvanePath::GetPath("media:layouts:diary.ldf");
    const char* second = QuorvanePath::GetPath("catalogs:stars:tycho-2.sph");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(first, (root + "/install/Media/Layouts/Diary.LDF").c_str());
}

TEST_F(QuorvanePathTest, GetWorkPathKeepsMissingComponentsAsWritten) {
    // The existing folder is found as UserObjects although asked for in small letters, while
    // New.ctl, which does not exist, keeps its spelling.
    EXPECT_STREQ(QuorvanePath::GetWorkPath("userobjects:New.ctl"), (root + "/work/UserObjects/New.ctl").c_str());
    EXPECT_STREQ(QuorvanePath::GetWorkPath("Favorites.txt"), (root + "/work/Favorites.txt").c_str());
    // Missing components are allowed here, so it is the ".." that makes this null.
    EXPECT_EQ(QuorvanePath::GetWorkPath("a:..:b"), nullptr);
    // An empty folder means unknown; SetUp puts the real one back before the next test.
    QuorvanePath::SetWorkDir("");
    EXPECT_EQ(QuorvanePath::GetWorkPath("Favorites.txt"), nullptr) << "no user-data folder: no path";
}
