// Fuzz target of the user-object readers: the bytes as a catalogue of every kind, as an
// exchange file (under ".ctl" and another name), and as two-line element text. Each reader
// must end without a crash, hang or undefined behaviour, whatever the bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "TwoLineElements.h"
#include "UserObjectFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    UOCatalog::Catalogues c;
    UOCatalog::ParseRecords(bytes, c.asteroids);
    UOCatalog::ParseRecords(bytes, c.comets);
    UOCatalog::ParseRecords(bytes, c.crafts);
    UOCatalog::ParseRecords(bytes, c.stars);
    UOCatalog::ParseRecords(bytes, c.deepSky);
    for (const char* name : {"x.ctl", "x.tle"}) {
        const int kind = UOCatalog::ExchangeKind(name, bytes);
        if (kind >= 0) {
            UOCatalog::Catalogues e;
            UOCatalog::ReadExchange(bytes, kind, e);
            std::vector<std::int32_t> ids;
            for (const auto& entry : e.crafts) ids.push_back(entry.first);
            UOCatalog::FormatExchange(e, kind, ids);
        }
    }
    const UOCatalog::TwoLineImport t = UOCatalog::ReadTwoLineText(bytes);
    for (const UOCatalog::CraftRecord& r : t.records) {
        unsigned char out[314];
        UOCatalog::Encode(r, out);
    }
    // Every refused set is told once, in file order, at a line the text has.
    const std::size_t lines = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
    if (t.refusals.size() != t.refused) __builtin_trap();
    for (std::size_t k = 0; k < t.refusals.size(); ++k) {
        const UOCatalog::TwoLineRefusal& r = t.refusals[k];
        if (r.line == 0 || r.line > lines || r.set == 0 || (k > 0 && r.set <= t.refusals[k - 1].set)) __builtin_trap();
    }
    UOCatalog::ParseAddressFile(bytes);
    return 0;
}
