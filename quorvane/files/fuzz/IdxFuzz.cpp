// Fuzz target of the index of commands: any bytes, opened as an IDXR file, every command
// record searched, every name read and a set of records sorted. Checks, besides the
// sanitizers': results stay in their ranges and every text stays within its buffer.
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"
#include "IDXFile.h"
#include "ProgramStrings.h"

namespace {
bool Captions(unsigned id, std::string& text) {
    text = "Caption " + std::to_string(id) + " of %s";
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzinput::Check;
    SetProgramStringLoader(Captions);
    const std::string path = fuzzinput::WriteFile("fuzz.idx", data, size);
    IDXFileWithSort file;
    if (!file.Open(path.c_str())) return 0;
    const uint32_t records = std::min<uint32_t>(file.RecordCount(), 600);
    for (uint32_t r = 0; r <= records + 1; ++r) {
        char text[40];
        std::memset(text, 'u', sizeof text);
        long names = -1, first = -1;
        const int result = file.Search(r, text, sizeof text, &names, &first);
        Check(result >= -1 && result <= 9);
        if (result >= 1) Check(std::memchr(text, 0, sizeof text) != nullptr);  // a caption was written
        Check(file.Search(r, nullptr, 0, nullptr, nullptr) <= 1);
    }
    const uint32_t names = std::min<uint32_t>(file.NameCount(), 600);
    for (uint32_t n = 0; n <= names + 1; ++n) {
        char buffer[64];
        std::memset(buffer, 'u', sizeof buffer);
        if (file.GetEntry(n, buffer, sizeof buffer)) Check(std::memchr(buffer, 0, sizeof buffer) != nullptr);
        char tiny[3];
        if (file.GetEntry(n, tiny, sizeof tiny)) Check(std::memchr(tiny, 0, sizeof tiny) != nullptr);
    }
    const uint32_t chosen[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    file.Sort(chosen, 12);
    Check(file.SortedCount() == IDXFileWithSort::kMaxSorted);
    for (int k = 0; k <= file.SortedCount(); ++k) Check(file.GetSorted(k, nullptr, 0, nullptr, nullptr) == (k < file.SortedCount()));
    return 0;
}
