// The rows of other_bodies_skyfield.csv: apparent places of bodies seen from the surface of
// Mars and of the Moon (other_bodies_skyfield.py), read by the engine's and the shell's tests.
#ifndef QVENGINE_TESTS_OTHERBODIESTABLE_H
#define QVENGINE_TESTS_OTHERBODIESTABLE_H

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace other_bodies {

struct Row {
    std::string line;                            // as written, for the test's trace
    char observerKind[8] = {}, targetKind[8] = {};  // "plnt" or "moon"
    int observer = 0, year = 0, month = 0, day = 0, hour = 0, minute = 0, target = 0;  // UT
    double ra = 0, dec = 0, raMean = 0, decMean = 0, distance = 0;  // radians; AU
};

// The table's rows; empty when the file is missing or a row does not read whole.
inline std::vector<Row> Read(const std::string& path) {
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string line;
    if (!std::getline(in, line))
        return rows;
    while (std::getline(in, line)) {
        Row r;
        r.line = line;
        if (std::sscanf(line.c_str(), "%4[^,],%d,%d,%d,%d,%d,%d,%4[^,],%d,%lf,%lf,%lf,%lf,%lf", r.observerKind,
                        &r.observer, &r.year, &r.month, &r.day, &r.hour, &r.minute, r.targetKind, &r.target, &r.ra,
                        &r.dec, &r.raMean, &r.decMean, &r.distance) != 14)
            return {};
        rows.push_back(r);
    }
    return rows;
}

}  // namespace other_bodies

#endif  // QVENGINE_TESTS_OTHERBODIESTABLE_H
