// The one-year and five-day rise, transit and set tables of the Sun, the Moon and Mars at
// latitudes from the equator to the polar circles and beyond, north and south, against the
// tables this sheet computed before its searches skipped the hours in which the altitude
// cannot reach the horizon (latitude_tables.txt), at latitudes up to 89° north and south.
// Every row keeps the same events, at the same times (to under half a second) with the same
// azimuths and altitudes.
//
// The expected file is written by this program itself from the code it is built with:
//   QUORVANE_WRITE_LATITUDE_TABLES=<file> qvobjinfo_ObjInfoLatitudes_test
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <algorithm>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "ObjInfoReference.h"
#include "ObjInfoTestHelpers.h"

using namespace objinfo_test;

namespace {

struct Latitude {
    const char* name;
    double lat;
};
const Latitude kLatitudes[] = {{"equator", 0}, {"lat40", 40}, {"lat60", 60},   {"tromso", 69.6},
                               {"lat78", 78},   {"lat89", 89},   {"south70", -70}, {"south89", -89}};

const char* const kBodies[] = {"sun", "moon", "mars"};

// The fields of a row that the tables show (the search's own extras aside).
std::vector<double> Fields(const VISIBILITY& v) {
    return {static_cast<double>(v.rowDay), v.rowFraction, v.rowAzimuth, v.rowAltitude, v.rising, v.transit,
            v.setting, v.risingAzimuth, v.transitAltitude, v.settingAzimuth, v.moonRise, v.moonSet,
            v.twilightBegins, v.twilightEnds, v.sunrise, v.sunset};
}
const char* const kFieldNames[] = {"rowDay", "rowFraction", "rowAzimuth", "rowAltitude", "rising", "transit",
                                   "setting", "risingAzimuth", "transitAltitude", "settingAzimuth", "moonRise",
                                   "moonSet", "twilightBegins", "twilightEnds", "sunrise", "sunset"};

class LatitudeTables : public EngineSheetTest {
protected:
    // The sheet at a latitude (19° E, one hour east of Greenwich, no daylight saving) looking
    // at a body; its tables start at 0h UT of 2025-01-01.
    void At(const Latitude& l, const std::string& body) {
        const RefPlace place{l.name, l.lat, 18.96, 1, false};
        sheet->m_observer = RefObserver(place);
        zone = RefZone(place);
        sheet->m_object = RefBody(body);
        sheet->m_dateA = Facetra::Date{kRefDay, 0.5, 1, 0};
    }
    // Lines "<table> <latitude> <body> <row> <fields...>" of every table, the numbers in
    // hexadecimal so that they read back exactly.
    std::vector<std::string> Compute() {
        std::vector<std::string> lines;
        for (const Latitude& l : kLatitudes)
            for (const char* body : kBodies) {
                At(l, body);
                sheet->ComputeVisibilityTable(555);
                for (std::size_t i = 0; i < sheet->m_weekRows.size() && i < 5; ++i)
                    lines.push_back(Line("week", l.name, body, i, *sheet->m_weekRows[i]));
                sheet->ComputeVisibilityTable(366);
                for (std::size_t i = 0; i < sheet->m_riseSetRows.size(); ++i)
                    lines.push_back(Line("year", l.name, body, i, *sheet->m_riseSetRows[i]));
            }
        return lines;
    }
    static std::string Line(const char* table, const char* place, const char* body, std::size_t row,
                            const VISIBILITY& v) {
        std::string line = std::string(table) + " " + place + " " + body + " " + std::to_string(row);
        char buffer[64];
        for (double x : Fields(v)) {
            std::snprintf(buffer, sizeof buffer, " %a", x);
            line += buffer;
        }
        return line;
    }
};

TEST_F(LatitudeTables, EveryRowAsBefore) {
    const std::vector<std::string> lines = Compute();
    if (const char* out = std::getenv("QUORVANE_WRITE_LATITUDE_TABLES")) {
        std::ofstream file(out);
        for (const std::string& line : lines)
            file << line << "\n";
        ASSERT_TRUE(file.good()) << out;
        GTEST_SKIP() << "written: " << out;
    }
    std::ifstream file(QUORVANE_TEST_SOURCE_DIR "/latitude_tables.txt");
    ASSERT_TRUE(file.is_open());
    std::vector<std::string> expected;
    for (std::string line; std::getline(file, line);)
        expected.push_back(line);
    ASSERT_EQ(lines.size(), expected.size());
    // Times (days) and angles (radians) of one event found again agree to what the searches'
    // last steps leave (light times of the engine's previous call, a root's last step, which
    // near a pole, where the altitude changes slowly, is a tenth of a second).
    const double tolerance[] = {0, 1e-9, 1e-6, 1e-6, 5e-6, 1e-6, 5e-6, 2e-5, 1e-6, 2e-5, 5e-6, 5e-6,
                                5e-6, 5e-6, 5e-6, 5e-6};
    double worst[std::size(kFieldNames)] = {};
    int reported = 0;
    for (std::size_t i = 0; i < lines.size() && reported < 20; ++i) {
        std::istringstream got(lines[i]), want(expected[i]);
        std::string head[4], wantHead[4];
        for (int k = 0; k < 4; ++k)
            got >> head[k], want >> wantHead[k];
        ASSERT_EQ(head[0] + head[1] + head[2] + head[3], wantHead[0] + wantHead[1] + wantHead[2] + wantHead[3]);
        const std::string where = head[0] + " table, " + head[1] + ", " + head[2] + ", row " + head[3] + ": ";
        for (std::size_t k = 0; k < std::size(kFieldNames); ++k) {
            std::string a, b;
            got >> a;
            want >> b;
            const double x = std::strtod(a.c_str(), nullptr), y = std::strtod(b.c_str(), nullptr);
            if ((x == 0) != (y == 0)) {
                ADD_FAILURE() << where << kFieldNames[k] << (x == 0 ? " is gone" : " is new") << " (" << std::setprecision(12)
                              << (x == 0 ? y : x) << ")";
                ++reported;
            } else if (!(std::fabs(x - y) <= tolerance[k])) {
                ADD_FAILURE() << where << kFieldNames[k] << " " << std::setprecision(12) << x << " where it was " << y;
                ++reported;
            }
            worst[k] = std::max(worst[k], std::fabs(x - y));
        }
    }
    for (std::size_t k = 0; k < std::size(kFieldNames); ++k)
        std::printf("%-16s largest difference %.3g\n", kFieldNames[k], worst[k]);
}

}  // namespace
