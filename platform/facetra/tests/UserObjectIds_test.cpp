// User-object ids and distance units.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "UserObjectIds.h"

namespace {

// The ids are stored in files: they must stay the published FNV-1a 32 values (the
// reference values are those of the algorithm's authors' test suite, read as signed).
TEST(UserObjectIds, UniqueIdIsFnv1a32OfTheName) {
    // Published FNV-1a 32 test vectors.
    EXPECT_EQ(Facetra::GetUniqueID("a"), static_cast<std::int32_t>(0xe40c292cu));
    EXPECT_EQ(Facetra::GetUniqueID("foobar"), static_cast<std::int32_t>(0xbf9cf968u));
    // The empty name is the offset basis.
    EXPECT_EQ(Facetra::GetUniqueID(""), static_cast<std::int32_t>(2166136261u));
    EXPECT_EQ(Facetra::GetUniqueID(nullptr), static_cast<std::int32_t>(2166136261u));
}

TEST(UserObjectIds, EqualNamesEqualIdsAndNeverTheNoObjectValues) {
    EXPECT_EQ(Facetra::GetUniqueID("4 Vesta"), Facetra::GetUniqueID(std::string("4 Vesta").c_str()));
    EXPECT_NE(Facetra::GetUniqueID("4 Vesta"), Facetra::GetUniqueID("4 vesta"));
    // Bytes after the NUL take no part.
    const char buffer[16] = "Ceres\0garbage";
    EXPECT_EQ(Facetra::GetUniqueID(buffer), Facetra::GetUniqueID("Ceres"));
    // Many names: never 0 or -1, and (nearly) all distinct.
    std::set<long> seen;
    for (int k = 0; k < 5000; ++k) {
        const long id = Facetra::GetUniqueID(("SAT " + std::to_string(k)).c_str());
        EXPECT_NE(id, 0);
        EXPECT_NE(id, -1);
        seen.insert(id);
    }
    EXPECT_GT(seen.size(), 4990u);
}

TEST(UserObjectIds, UnitConversions) {
    struct Case {
        char unit;
        double value;
        double au;
    };
    const Case cases[] = {
        {1, 149597870.66, 1.0},
        {2, 7.0, 7.0e3 / 149597870.66},
        {3, 149.59787066, 1.0},
        {4, 2.5, 2.5},
        {9, 3.0, 3.0},  // unknown unit: unchanged
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Facetra::ConvertUnitToAU(c.value, c.unit), c.au, 1e-15) << int(c.unit);
        EXPECT_NEAR(Facetra::ConvertUnitFromAU(c.au, c.unit), c.value, 1e-9 * c.value) << int(c.unit);
    }
}

}  // namespace
