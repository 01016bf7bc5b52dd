// The one-year and five-day rise, transit and set tables of the Sun, the Moon and Mars at
// latitudes from the equator to the polar circles and beyond, north and south, against the
// tables this sheet computed before their searches took the altitude's extremes to skip days
// and hours without a crossing (latitude_tables.txt). Every row keeps the same events; each
// time and angle is the same number.
//
// The expected file is written by this program itself from the code it is built with:
//   QUORVANE_WRITE_LATITUDE_TABLES=<file> qvobjinfo_ObjInfoLatitudes_test
#include <cmath>
#include <cstdio>
#include <cstdlib>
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
const Latitude kLatitudes[] = {{"equator", 0}, {"lat40", 40}, {"lat60", 60}, {"tromso", 69.6}, {"lat78", 78},
                               {"south70", -70}};

const char* const kBodies[] = {"sun", "moon", "mars"};

SSO_ID BodyId(const std::string& body) {
    if (body == "sun")
        return SSO_ID(SSO_Kind("plnt"), 10, "");
    if (body == "moon")
        return SSO_ID(SSO_Kind("moon"), 301, "");
    return SSO_ID(SSO_Kind("plnt"), 4, "");
}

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
        sheet->m_object = BodyId(body);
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
    int reported = 0;
    for (std::size_t i = 0; i < lines.size() && reported < 20; ++i) {
        if (lines[i] == expected[i])
            continue;
        // Which field of which row differs, in readable numbers.
        std::istringstream got(lines[i]), want(expected[i]);
        std::string head[4], wantHead[4];
        for (int k = 0; k < 4; ++k)
            got >> head[k], want >> wantHead[k];
        ASSERT_EQ(head[0] + head[1] + head[2] + head[3], wantHead[0] + wantHead[1] + wantHead[2] + wantHead[3]);
        for (const char* name : kFieldNames) {
            std::string a, b;
            got >> a;
            want >> b;
            if (a != b) {
                ADD_FAILURE() << head[0] << " table, " << head[1] << ", " << head[2] << ", row " << head[3] << ": "
                              << name << " " << std::setprecision(12) << std::strtod(a.c_str(), nullptr) << " where it was "
                              << std::strtod(b.c_str(), nullptr);
                ++reported;
            }
        }
    }
}

}  // namespace
