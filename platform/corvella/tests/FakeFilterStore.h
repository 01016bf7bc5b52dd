// Test helper: an element store of a few elements (a type, raw values and a status each)
// and sections with a status, for the controls that read through FilterStateSource.
#ifndef CORVELLA_TESTS_FAKEFILTERSTORE_H
#define CORVELLA_TESTS_FAKEFILTERSTORE_H

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "FilterStateSource.h"

namespace corvella_test {

// An element store: elements with a type, raw values and a status; sections with a status.
class FakeStore : public FilterStateSource {
public:
    struct Element {
        std::uint32_t type = 4;
        std::vector<std::vector<char>> values;
        bool on = false;
    };
    template <class T>
    static std::vector<char> Raw(T v) {
        std::vector<char> b(sizeof v);
        std::memcpy(b.data(), &v, sizeof v);
        return b;
    }
    void SetInts(const std::string& name, std::vector<std::int32_t> values, bool on) {
        Element& e = elements[name];
        e.type = 4;
        e.values.clear();
        for (std::int32_t v : values)
            e.values.push_back(Raw(v));
        e.on = on;
    }
    void SetFloats(const std::string& name, std::vector<float> values, bool on) {
        Element& e = elements[name];
        e.type = 6;
        e.values.clear();
        for (float v : values)
            e.values.push_back(Raw(v));
        e.on = on;
    }

    std::uint32_t GetElementType(const char* name) override {
        asked.push_back(name);
        auto it = elements.find(name);
        return it == elements.end() ? kNoElement : it->second.type;
    }
    bool GetElementValue(const char* name, char* out, std::size_t size, long index) override {
        std::memset(out, 0, size);
        auto it = elements.find(name);
        if (it == elements.end() || index < 0 || static_cast<std::size_t>(index) >= it->second.values.size())
            return false;
        const auto& v = it->second.values[static_cast<std::size_t>(index)];
        std::memcpy(out, v.data(), std::min(size, v.size()));
        return true;
    }
    bool GetSectionStatus(std::uint32_t code) override {
        auto it = sections.find(code);
        return it != sections.end() && it->second;
    }
    bool GetElementStatus(const char* name) override {
        asked.push_back(name);
        auto it = elements.find(name);
        return it != elements.end() && it->second.on;
    }

    std::map<std::string, Element> elements;
    std::map<std::uint32_t, bool> sections;
    std::vector<std::string> asked;  // names the controls asked about
};

}  // namespace corvella_test

#endif  // CORVELLA_TESTS_FAKEFILTERSTORE_H
