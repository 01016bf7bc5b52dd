// Fuzz target of the object menu files: any bytes read for each item size the menus use,
// and as the position list. Checks, besides the sanitizers': names stay within 255 bytes,
// payloads have the item size, and what was read, written back, reads the same.
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"
#include "OmnFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzinput::Check;
    for (const std::size_t payload : {8u, 16u, 20u}) {
        std::vector<OmnGroup> groups;
        ParseOmn(data, size, payload, groups);
        for (const OmnGroup& group : groups) {
            Check(group.path.name.size() <= OmnText::kMaxName);
            for (const OmnItem& item : group.items) {
                Check(item.text1.name.size() <= OmnText::kMaxName && item.text2.name.size() <= OmnText::kMaxName);
                Check(item.payload.size() == payload);
            }
        }
        std::string bytes;
        Check(FormatOmn(groups, payload, bytes, nullptr));
        std::vector<OmnGroup> again;
        Check(ParseOmn(bytes.data(), bytes.size(), payload, again));
        Check(again == groups);
    }
    std::vector<PositionRecord> list;
    ReadPositionRecords(data, size, list);
    for (const PositionRecord& record : list) Check(record.text.size() <= OmnText::kMaxName);
    return 0;
}
