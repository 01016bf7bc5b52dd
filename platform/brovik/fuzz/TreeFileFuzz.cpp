// Fuzz target of the tree files: any bytes parsed as a tree. Checks, besides the
// sanitizers': a refused file leaves no items and names its line; an accepted one keeps
// its bounds (items, depth) and every item's parent is a folder before it, one level up.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "TreeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzzinput::Check;
    std::vector<Brovik::TreeItem> items;
    std::string error;
    if (!Brovik::ParseTree(reinterpret_cast<const char*>(data), size, "f.ctl", items, error)) {
        Check(items.empty());
        Check(error.rfind("f.ctl:", 0) == 0);
        return 0;
    }
    Check(items.size() <= Brovik::kMaxItems);
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Brovik::TreeItem& item = items[i];
        Check(item.level >= 0 && item.level <= Brovik::kMaxDepth);
        if (item.parent < 0) {
            Check(item.level == 0);
        } else {
            Check(static_cast<std::size_t>(item.parent) < i && items[item.parent].folder);
            Check(items[item.parent].level + 1 == item.level);
        }
        if (!item.folder) Check(!Brovik::SplitLinks(item.links).empty());
    }
    return 0;
}
