// The place catalogues as the build installs them: every file reads, known places stand
// where the sources put them, and FindNearestFeature names a landing site. Counts are printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "Features.h"
#include "FoldingTable.h"
#include "QuorvanePath.h"

namespace {

// Reads the installed place catalogues through FeatureFilePath, IndexNames and Features, and
// checks them against each other and against known coordinates. The name list and the record file
// of a catalogue are tied by index: Find gives a position in the names, and ReadRecord takes the
// same position in the records. The last test asks the other way round, from a body and a place in
// radians to a name.
constexpr double kDegree = 0.01745329251994278;

class PlaceCatalogues : public ::testing::Test {
protected:
    void SetUp() override { QuorvanePath::SetInstallDir(QUORVANE_TREE_DIR); }
    // As a member it is constructed before SetUp and lives until the test body has ended.
    folding_test::UseTable table_;
};

TEST_F(PlaceCatalogues, EveryCatalogueReadsWhole) {
    for (int position = 0; position < 8; ++position) {
        const char* names = FeatureFilePath(position, "nms");
        const char* records = FeatureFilePath(position, "top");
        ASSERT_NE(names, nullptr) << kFeatureCatalogues[position];
        const std::string namesPath = names;
        ASSERT_NE(records, nullptr) << kFeatureCatalogues[position];
        std::string damage;
        IndexNames list(namesPath.c_str(), damage);  // checked whole, as the place finder reads it
        EXPECT_EQ(damage, "") << kFeatureCatalogues[position];
        Features places(records);
        std::printf("%-9s %6d places, type %d\n", kFeatureCatalogues[position], list.Count(), places.Type());
        EXPECT_GT(list.Count(), 0);
        // The two files are paired by index, so a differing count would leave names without
        // records or records without names.
        EXPECT_EQ(list.Count(), places.Count());
        int readable = 0;
        for (int i = 0; i < places.Count(); ++i) readable += places.ReadRecord(i) != nullptr;
        EXPECT_EQ(readable, places.Count()) << kFeatureCatalogues[position];
        // Every name finds itself.
        for (int i = 0; i < list.Count(); i += 97) {
            // Names 0, 97, 194 and so on are looked up. The names are compared and not the
            // indexes, because Find may return another entry that bears the same name.
            const std::string name = list.GetName(i);
            const int found = list.Find(name.c_str());
            EXPECT_EQ(std::string(list.GetName(found)), name) << kFeatureCatalogues[position];
        }
    }
}

TEST_F(PlaceCatalogues, KnownPlacesStandWhereTheSourcesPutThem) {
    struct Row {
        int position;
        const char* name;
        // Latitude, longitude and tolerance are in degrees, and a size is compared to within 1.0.
        double latitude, longitude, tolerance, size;  // size < 0: not checked
    };
    const Row rows[] = {
        {2, "Paris", 48.85, 2.35, 0.01, -1},
        {4, "Tycho", -43.4, -11.1, 0.1, 102},
        {5, "Apollo 11", 0.71, 23.63, 0.01, -1},  // marble's site, 0.16 degree from the published 0.674 N 23.473 E
        {6, "Olympus Mons", 18.4, -133.1, 0.01, -1},
        {7, "Viking 1 Lander", 22.27, -47.97, 0.01, -1},
    };
    for (const Row& row : rows) {
        const std::string names = FeatureFilePath(row.position, "nms");
        IndexNames list(names.c_str());
        const int at = list.Find(row.name);
        // Stops the test if Find settled on a different name, since the record at that index would
        // belong to another place.
        ASSERT_EQ(std::string(list.GetName(at)), row.name);
        Features places(FeatureFilePath(row.position, "top"));
        // ReadRecord must come before GetValue, which answers from the record read last.
        ASSERT_NE(places.ReadRecord(at), nullptr) << row.name;
        EXPECT_NEAR(places.GetValue(0), row.latitude, row.tolerance) << row.name;
        EXPECT_NEAR(places.GetValue(1), row.longitude, row.tolerance) << row.name;
        if (row.size >= 0) {
            EXPECT_NEAR(places.GetValue(2), row.size, 1.0) << row.name;
        }
        std::printf("%s: %s %s %s\n", row.name, places.FormatValue(0), places.FormatValue(1), places.FormatValue(3));
    }
}

TEST_F(PlaceCatalogues, NearestFeatureNamesApollo11AndTycho) {
    std::string name;
    // The same body 301 is asked with 1 and then with 0 as third argument. The answers are names
    // that the rows above find in catalogues 5 and 4.
    ASSERT_TRUE(FindNearestFeature(name, 301, 1, static_cast<float>(0.71 * kDegree), static_cast<float>(23.63 * kDegree)));
    EXPECT_EQ(name, "Apollo 11");
    // The longitude is given as 348.9 degrees where the catalogue row has -11.1, so the search
    // must treat the two as the same meridian.
    ASSERT_TRUE(FindNearestFeature(name, 301, 0, static_cast<float>(-43.4 * kDegree), static_cast<float>((360 - 11.1) * kDegree)));
    EXPECT_EQ(name, "Tycho");
    ASSERT_TRUE(FindNearestFeature(name, 3, 0, static_cast<float>(48.85 * kDegree), static_cast<float>(2.35 * kDegree)));
    EXPECT_EQ(name, "Paris");
    EXPECT_FALSE(FindNearestFeature(name, 5, 0, 0, 0));
}

}  // namespace
