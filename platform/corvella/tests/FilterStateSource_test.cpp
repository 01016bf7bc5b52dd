// FilterStateSource: a store written against the interface serves the controls' reads,
// and its raw values render through Facetra's MakeCorrectString.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FilterStateSource.h"
#include "TextFunctions.h"

namespace {

// A store of a few elements, each with a type, raw values and a status.
class MapStore : public FilterStateSource {
public:
    struct Element {
        std::uint32_t type;
        std::vector<std::vector<char>> values;
        bool on;
    };
    std::map<std::string, Element> elements;
    std::map<std::uint32_t, bool> sections;

    std::uint32_t GetElementType(const char* name) override {
        auto it = elements.find(name);
        return it == elements.end() ? kNoElement : it->second.type;
    }
    bool GetElementValue(const char* name, char* out, std::size_t size, long index) override {
        std::memset(out, 0, size);
        auto it = elements.find(name);
        if (it == elements.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.values.size())
            return false;
        const std::vector<char>& v = it->second.values[static_cast<std::size_t>(index)];
        std::memcpy(out, v.data(), std::min(size, v.size()));
        return true;
    }
    bool GetSectionStatus(std::uint32_t code) override {
        auto it = sections.find(code);
        return it != sections.end() && it->second;
    }
    bool GetElementStatus(const char* name) override {
        auto it = elements.find(name);
        return it != elements.end() && it->second.on;
    }
};

template <class T>
std::vector<char> Raw(T v) {
    std::vector<char> b(sizeof v);
    std::memcpy(b.data(), &v, sizeof v);
    return b;
}

}  // namespace

TEST(FilterStateSource, ValuesReadThroughTheInterfaceRenderAsDisplayTexts) {
    MapStore store;
    store.elements["Magnitude"] = {4, {Raw<std::int32_t>(85), Raw<std::int32_t>(20)}, true};
    store.elements["Distance"] = {6, {Raw(31.5f)}, false};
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
    EXPECT_FALSE(source.GetSectionStatus(0x73746172));
}
