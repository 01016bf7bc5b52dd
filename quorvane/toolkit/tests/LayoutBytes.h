// Test helper: layout records as bytes, and a stream over them.
#ifndef QVTOOLKIT_TESTS_LAYOUTBYTES_H
#define QVTOOLKIT_TESTS_LAYOUTBYTES_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct LayoutBytes {
    std::vector<unsigned char> bytes;

    LayoutBytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(v >> (8 * i)));
        return *this;
    }
    LayoutBytes& Field(std::uint32_t kind, const std::string& text) {
        U32(kind).U32(static_cast<std::uint32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A record of number fields (kind 10) given as texts; the first is written as kind 13.
    LayoutBytes& Record(const std::vector<std::string>& fields) {
        U32(static_cast<std::uint32_t>(fields.size()));
        for (std::size_t i = 0; i < fields.size(); ++i)
            Field(i == 0 ? 13 : 10, fields[i]);
        return *this;
    }
    // The bytes as a string.
    std::string Str() const { return std::string(bytes.begin(), bytes.end()); }
    // A read-only stream over the bytes (valid while this object lives).
    std::FILE* Open() { return fmemopen(bytes.data(), bytes.size(), "rb"); }
    // Writes the bytes to a file.
    bool Save(const std::string& path) const {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr)
            return false;
        const bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
        return std::fclose(f) == 0 && ok;
    }
};

#endif  // QVTOOLKIT_TESTS_LAYOUTBYTES_H
