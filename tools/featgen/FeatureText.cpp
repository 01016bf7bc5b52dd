// featgen's reading of a place catalogue's text form.
#include "FeatureText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "GenCommon.h"

namespace featgen {

namespace {

// The whole field must be one number: text left after it, a range error from strtod, an infinity
// or a NaN refuses it, and out then keeps its value. Both bounds are inclusive, so latitude 90
// passes and 91 does not.
bool Number(const std::string& text, double low, double high, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an older value would refuse a
    // good number.
    errno = 0;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != 0 || errno != 0 || !std::isfinite(value) || value < low || value > high) return false;
    out = static_cast<float>(value);
    return true;
}

}  // namespace

bool Parse(const std::string& text, const std::string& name, uint16_t& type, std::vector<FeatureRecord>& places,
           std::string& errors) {
    errors.clear();
    places.clear();
    bool typed = false;
    gencommon::ForEachLine(text, name, errors, [&](const std::string& line, const gencommon::Report& report) {
        if (line.rfind("type ", 0) == 0) {
            char* end = nullptr;
            const long value = std::strtol(line.c_str() + 5, &end, 10);
            // A number too big for long comes back as LONG_MAX or LONG_MIN, so the range test
            // catches it too.
            if (typed || *end != 0 || value < 0 || value > 0xFFFF) {
                report(typed ? "a second type line" : "type takes a number from 0 to 65535");
                return;
            }
            type = static_cast<uint16_t>(value);
            typed = true;
            return;
        }
        const std::vector<std::string> fields = gencommon::SplitTabs(line);
        if (fields.size() < 5) {
            report("a place is: name, latitude, longitude, size, then one text or more, separated by tabs");
            return;
        }
        FeatureRecord place;
        place.name = fields[0];
        if (!Number(fields[1], -90, 90, place.latitude) || !Number(fields[2], -360, 360, place.longitude) ||
            !Number(fields[3], 0, 1e7, place.size)) {
            report("latitude (-90..90), longitude (-360..360) and size (0 or more) are numbers");
            return;
        }
        // The check for five fields guarantees one text here, though a tab at the line's end makes
        // it an empty one.
        place.texts.assign(fields.begin() + 4, fields.end());
        places.push_back(std::move(place));
    });
    if (!typed) errors += name + ":0: no type line\n";
    return errors.empty();
}

}  // namespace featgen
