#include "FeatureText.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace featgen {

namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return fields;
        start = tab + 1;
    }
}

bool Number(const std::string& text, double low, double high, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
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
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto report = [&](const std::string& message) { errors += name + ":" + std::to_string(number) + ": " + message + "\n"; };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("type ", 0) == 0) {
            char* end = nullptr;
            const long value = std::strtol(line.c_str() + 5, &end, 10);
            if (typed || *end != 0 || value < 0 || value > 0xFFFF) {
                report(typed ? "a second type line" : "type takes a number from 0 to 65535");
                continue;
            }
            type = static_cast<uint16_t>(value);
            typed = true;
            continue;
        }
        const std::vector<std::string> fields = Split(line);
        if (fields.size() < 5) {
            report("a place is: name, latitude, longitude, size, then one text or more, separated by tabs");
            continue;
        }
        FeatureRecord place;
        place.name = fields[0];
        if (!Number(fields[1], -90, 90, place.latitude) || !Number(fields[2], -360, 360, place.longitude) ||
            !Number(fields[3], 0, 1e7, place.size)) {
            report("latitude (-90..90), longitude (-360..360) and size (0 or more) are numbers");
            continue;
        }
        place.texts.assign(fields.begin() + 4, fields.end());
        places.push_back(std::move(place));
    }
    if (!typed) {
        number = 0;
        report("no type line");
    }
    return errors.empty();
}

}  // namespace featgen
