// FilterStateSource: a store written against the interface serves the controls' reads,
// and its raw values render through Facetra's MakeCorrectString.
#include <gtest/gtest.h>

#include "FakeFilterStore.h"
#include "TextFunctions.h"

// Fills a fake store with an integer element, a float element and one section, then reads
// everything back through a FilterStateSource reference alone. Each row passes from raw value to
// type to display text, and the status checks follow.
TEST(FilterStateSource, ValuesReadThroughTheInterfaceRenderAsDisplayTexts) {
    corvella_test::FakeStore store;
    store.SetInts("Magnitude", {85, 20}, true);
    store.SetFloats("Distance", {31.5f}, false);
    store.sections[0x67616C61] = true;  // 'gala'
    FilterStateSource& source = store;

    const struct {
        const char* name;
        long index;
        bool found;
        const char* text;
    } rows[] = {
        {"Magnitude", 0, true, "85"}, {"Magnitude", 1, true, "20"}, {"Magnitude", 2, false, "0"},
        {"Distance", 0, true, "31.5"}, {"Nothing", 0, false, ""},
    };
    for (const auto& row : rows) {
        char value[Facetra::kElementValueSize];
        // The 0x55 fill proves that a failed read still clears the buffer: index 2 of Magnitude
        // returns false, yet its zeroed bytes render as "0".
        std::memset(value, 0x55, sizeof value);
        EXPECT_EQ(source.GetElementValue(row.name, value, sizeof value, row.index), row.found) << row.name;
        char text[Facetra::kDisplayTextSize];
        const std::uint32_t type = source.GetElementType(row.name);
        MakeCorrectString(text, type, value);
        EXPECT_STREQ(text, row.text) << row.name << " " << row.index;
    }
    EXPECT_TRUE(source.GetElementStatus("Magnitude"));
    EXPECT_FALSE(source.GetElementStatus("Distance"));
    EXPECT_FALSE(source.GetElementStatus("Nothing"));
    EXPECT_TRUE(source.GetSectionStatus(0x67616C61));
    // A section code that was never set reads as off, just like an unknown element.
    EXPECT_FALSE(source.GetSectionStatus(0x73746172));
}
