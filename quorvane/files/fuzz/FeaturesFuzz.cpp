// Fuzz target of the place catalogues: the input split in two (its first two bytes give
// the length of the names file, little-endian, cut to what follows) is read as a names file and a records file; every name is found
// again, every record read and formatted, and points are searched. Checks, besides the
// sanitizers': indexes stay in range and texts within the records.
#include <cstdint>
#include <cstring>

#include "Features.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzinput::Check;
    if (size < 2) return 0;
    const std::size_t split = std::min<std::size_t>(size - 2, data[0] | data[1] << 8);
    const std::string names = fuzzinput::WriteFile("fuzz.nms", data + 2, split);
    const std::string records = fuzzinput::WriteFile("fuzz.top", data + 2 + split, size - 2 - split);
    IndexNames list(names.c_str());
    for (int i = 0; i < std::min(list.Count(), 300); ++i) {
        const char* name = list.GetName(i);
        Check(name != nullptr && std::strlen(name) < static_cast<std::size_t>(list.RecordSize()));
        Check(list.Find(name) < std::max(list.Count(), 1));
    }
    Check(list.Find("\xDF\xDF\xDF") < std::max(list.Count(), 1));
    IndexQueryForFeatures query(&list);
    char text[8];
    Check(query.GetText(text, sizeof text, 0) < 8);
    Features places(records.c_str());
    for (int i = 0; i < std::min(places.Count(), 300); ++i) {
        if (places.ReadRecord(i) == nullptr) continue;
        for (int k = 0; k < 8; ++k) {
            if (const char* value = places.FormatValue(k)) Check(std::strlen(value) <= Features::kMaxRecord);
        }
        (void)places.GetValue(2);
    }
    if (places.LoadAll())
        for (int i = 0; i < std::min(places.Count(), 300); ++i) (void)places.GetLoadedRecord(i);
    for (const float point : {0.0f, 10.0f, -43.4f, 1e30f, -1e30f}) {
        const int found = places.FindAt(point, point / 2);
        Check(found >= -1 && found < places.Count());
    }
    return 0;
}
