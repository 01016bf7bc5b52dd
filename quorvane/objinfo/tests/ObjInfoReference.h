// The rise, transit and set reference of python3-ephem (riseset_reference.txt, made by
// tools/objinfo_refs/riseset_tables.py) and the places it was made for.
#ifndef QUORVANE_OBJINFO_TESTS_OBJINFOREFERENCE_H
#define QUORVANE_OBJINFO_TESTS_OBJINFOREFERENCE_H

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "FacetraTypes.h"
#include "HomeLocation.h"
#include "orbitane.h"

namespace objinfo_test {

constexpr double kRefDegree = 3.14159265358979323846 / 180.0;
// 2025 January 1, 0h UT: the first day of the reference.
constexpr long kRefDay = 2460676;
constexpr double kRefMidnightUT = 2460676.5;

// One local day of one body: the UT Julian date of its local midnight, the zone's offset
// then, the rise, transit and set in seconds after that midnight and on the local clock
// (-1 none, -2 ephem gave no answer).
struct RefDay {
    double midnight = 0, offset = 0;
    double elapsed[3] = {-1, -1, -1};
    double clock[3] = {-1, -1, -1};
};

inline const std::map<std::string, std::vector<RefDay>>& Reference() {
    static const std::map<std::string, std::vector<RefDay>> table = [] {
        std::map<std::string, std::vector<RefDay>> t;
        std::ifstream in(QUORVANE_TEST_SOURCE_DIR "/riseset_reference.txt");
        std::string line;
        while (std::getline(in, line)) {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream row(line);
            std::string place, body;
            RefDay d;
            row >> place >> body >> d.midnight >> d.offset >> d.elapsed[0] >> d.elapsed[1] >> d.elapsed[2] >> d.clock[0] >>
                d.clock[1] >> d.clock[2];
            if (row)
                t[place + " " + body].push_back(d);
        }
        return t;
    }();
    return table;
}

inline const std::vector<RefDay>& RefRows(const std::string& place, const std::string& body) {
    static const std::vector<RefDay> none;
    const auto& t = Reference();
    auto it = t.find(place + " " + body);
    return it != t.end() ? it->second : none;
}

// A star at its J2000 catalogue place (hours, minutes, seconds of right ascension; degrees,
// minutes, seconds of declination), without proper motion or parallax, as the references
// have it.
inline SSO_StarLike RefStar(long number, double h, double m, double s, double d, double dm, double ds, float magnitude) {
    SSO_StarLike star;
    star.number = number;
    star.ra = (h + m / 60.0 + s / 3600) * 15 * kRefDegree;
    star.dec = (d + dm / 60.0 + ds / 3600) * kRefDegree;
    star.magnitude = magnitude;
    return star;
}

struct RefPlace {
    const char* name;
    double lat, lon;
    float zone;
    bool usRule;  // daylight saving by the United States' rule
};
inline const RefPlace kRefPlaces[] = {
    {"moscow", 55.75, 37.62, 3, false}, {"newyork", 40.71, -74.01, -5, true}, {"tromso", 69.65, 18.96, 1, false}};

// An observer on the Earth's surface at sea level, as the events library's tests place it.
inline OBSERVER RefObserver(const RefPlace& p) {
    OBSERVER o;
    o.placeKind = 0;
    o.mode = 2;
    o.bodyKind = SSO_Kind("plnt");
    o.bodyNumber = 3;
    const double b = 1.0 - 1.0 / 298.257;
    o.latitude = std::atan(b * b * std::tan(p.lat * kRefDegree));
    o.longitude = p.lon * kRefDegree;
    o.r = 0;
    return o;
}

// The Sun, the Moon and Mars by their names in the tables ("sun", "moon", "mars").
inline SSO_ID RefBody(const std::string& body) {
    if (body == "sun")
        return SSO_ID(SSO_Kind("plnt"), 10, "");
    if (body == "moon")
        return SSO_ID(SSO_Kind("moon"), 301, "");
    return SSO_ID(SSO_Kind("plnt"), 4, "");
}

inline Facetra::TimeZone RefZone(const RefPlace& p) {
    Facetra::TimeZone z;
    z.localTimeAvailable = 1;
    z.offsetHours = p.zone;
    z.daylightSaving = p.usRule ? 1 : 0;
    z.daylightShiftHours = 0;
    return z;
}

// The United States' rule (second Sunday of March to the first Sunday of November) as the
// home location's; the previous home location comes back with the object's end.
class UsRule {
public:
    UsRule() : m_saved(g_HomeLoc) {
        g_HomeLoc.m_DaylightSaving = 1;
        g_HomeLoc.m_RuleFormat = 0;
        g_HomeLoc.m_StartMonth = 2;
        g_HomeLoc.m_StartWeek = 1;
        g_HomeLoc.m_StartWeekday = 0;
        g_HomeLoc.m_EndMonth = 10;
        g_HomeLoc.m_EndWeek = 0;
        g_HomeLoc.m_EndWeekday = 0;
    }
    ~UsRule() { g_HomeLoc = m_saved; }

private:
    Facetra::HomeLocation m_saved;
};

}  // namespace objinfo_test

#endif  // QUORVANE_OBJINFO_TESTS_OBJINFOREFERENCE_H
