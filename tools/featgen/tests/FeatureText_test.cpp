// The text form of place catalogues: places with their texts, and the errors of bad lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FeatureText.h"

namespace {

// One text brings together a comment, a blank line, a line ending in CR LF and a line ending in a
// tab. Were the CR kept, the second text of Tycho would be "crater" with a CR after it.
TEST(FeatureText, PlacesAndTheirTexts) {
    uint16_t type = 0;
    std::vector<FeatureRecord> places;
    std::string errors;
    ASSERT_TRUE(featgen::Parse("# moon\ntype 3\nTycho\t-43.4\t-11.1\t102\tTycho Brahe\tcrater\r\n\nPlato\t51.6\t-9.4\t101\t\n",
                               "m.txt", type, places, errors))
        << errors;
    EXPECT_EQ(type, 3);
    ASSERT_EQ(places.size(), 2u);
    EXPECT_EQ(places[0].name, "Tycho");
    EXPECT_FLOAT_EQ(places[0].latitude, -43.4f);
    EXPECT_FLOAT_EQ(places[0].size, 102.0f);
    EXPECT_EQ(places[0].texts, (std::vector<std::string>{"Tycho Brahe", "crater"}));
    // The tab after 101 opens a fifth field, so Plato has one text, and it is empty.
    EXPECT_EQ(places[1].texts, (std::vector<std::string>{""}));
}

TEST(FeatureText, BadLinesReportTheirNumber) {
    struct Row {
        const char* text;
        const char* message;
    };
    const Row rows[] = {
        {"Tycho\t1\t2\t3\tx\n", "t.txt:0: no type line"},
        {"type 3\ntype 4\n", "t.txt:2: a second type line"},
        {"type x\n", "t.txt:1: type takes a number"},
        {"type 3\nTycho\t1\t2\t3\n", "t.txt:2: a place is"},
        {"type 3\nTycho\t91\t2\t3\tx\n", "t.txt:2: latitude"},
        {"type 3\nTycho\t1\t2\t-3\tx\n", "t.txt:2: latitude"},
        {"type 3\nTycho\t1\tnan\t3\tx\n", "t.txt:2: latitude"},
    };
    for (const Row& row : rows) {
        uint16_t type = 0;
        std::vector<FeatureRecord> places;
        std::string errors;
        EXPECT_FALSE(featgen::Parse(row.text, "t.txt", type, places, errors)) << row.text;
        // rfind from position 0 can match only at the start, so this compares a prefix and ignores
        // later errors.
        EXPECT_EQ(errors.rfind(row.message, 0), 0u) << row.text << " gave " << errors;
    }
}

}  // namespace
