// The working values of the user-object editor pages, and their checks, apart from the
// windows that show them.
//
// Each page copies a record into its working values (Show), the user edits them in the
// page's controls, and the page writes them back into a record (Store: only the bytes the
// page owns change) after its checks passed (Validate). Working values are in the units the
// page shows: angles in degrees, distances in the chosen unit (0 thousands of km, 1 millions
// of km, 2 AU), proper motions in milliarcseconds a year, mean motions of two-line elements
// in revolutions a day; instants stay pairs (day number, fraction of day).
//
// A failed check is given as the program string that reports it with its two limits
// (Check); the page formats and shows it. The checks run in the order the pages list them,
// the name last, so the first failed one is the one reported.
#ifndef USEROBJECTS_USEROBJECTVALUES_H
#define USEROBJECTS_USEROBJECTVALUES_H

#include <cstdint>
#include <string>

#include "UserObjectRecords.h"

namespace UOPages {

// A failed check: string id (0: all passed) and the limits it is formatted with (whole
// numbers for 356 and 359).
struct Check {
    int stringId = 0;
    double low = 0, high = 0;
    bool Passed() const { return stringId == 0; }
};

// Calendar fields of an instant as the pages show them (year with its era: bc for years
// before the common era, shown as their absolute value). ToFields gives the instant rounded
// to the whole second, carried into the date, as every display of the program shows it.
struct DateFields {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0;
    double second = 0;
    bool bc = false;
};
DateFields ToFields(long day, double fraction);
// FromFields: the instant of the fields (hour, minute and second as given).
void FromFields(const DateFields& f, long& day, double& fraction);
// The perihelion date: year and month and a day of month with its fraction.
void PerihelionToFields(long day, double fraction, int& year, int& month, double& dayOfMonth, bool& bc);
void PerihelionFromFields(int year, int month, double dayOfMonth, bool bc, long& day, double& fraction);

// Orbital elements shared by the asteroid, comet and spacecraft pages.
struct SSOValues {
    std::uint32_t selector = 0;     // state of selector 106 (spacecraft: from the record's code)
    std::uint32_t aux = 0;
    std::uint32_t central = 9;      // planet index 0-8, 9 the Sun
    long epochDay = 2451545;
    double epochFraction = 0;
    std::uint32_t flag = 0;
    double distance = 1;            // in the shown unit
    std::uint32_t distanceKind = 0; // 0 semi-major axis, 1 perihelion distance
    std::uint32_t unit = 2;         // 0 thousands of km, 1 millions of km, 2 AU
    double e = 0;
    double anomaly = 0;             // degrees (modes 0/1)
    std::uint32_t anomalyMode = 1;  // 0/1 mean anomaly, 2/3 perihelion time
    long periDay = 2451545;         // } perihelion time (modes 2/3)
    double periFraction = 0;        // }
    double inclination = 0, node = 0, perihelionArg = 0;  // degrees
};

struct AsteroidValues : SSOValues {
    double diameter = 0.1;  // -1.0: not given
    double G = 0.15;
    double H = 15;
};
struct CometValues : SSOValues {
    double A1 = 0, A2 = 0, H = 16;
    long validFrom = 2451545, validTo = 2452295;
};
struct CraftValues : SSOValues {
    long validFrom = 2451545, validTo = 2452295;
};
struct TwoLineValues {
    long epochDay = 2451545;
    double epochFraction = 0;
    std::uint32_t flag = 0;
    long validFrom = 2451545, validTo = 2452295;
    double meanMotion = 0;  // revolutions per day
    double e = 0, anomaly = 0, inclination = 0, node = 0, perigeeArg = 0;  // degrees
    double ndot = 0, nddot = 0, bstar = 0;
};
struct StellarValues {
    std::uint32_t selector = 0;
    double ra = 0, dec = 0;  // radians
    double magnitude = 20;
    double size = 10;        // -1.0: not given
};
struct StarValues : StellarValues {
    std::uint32_t spectral = 5;
    double pmRA = 0, pmDec = 0;  // milliarcseconds a year
    int radialVelocity = 10;     // km/s
    double UB = 1, BV = 1;
};
struct DeepSkyValues : StellarValues {
    std::uint32_t type = 11;
};

// Show / Store / Validate of each page. gm: the gravitational parameter of the central body
// (the Sun for asteroids and comets), AU³/day²; radiusKm: the central planet's equatorial
// radius (spacecraft about a planet).
AsteroidValues Show(const UOCatalog::AsteroidRecord& r, double gm);
void Store(const AsteroidValues& v, const std::string& name, UOCatalog::AsteroidRecord& r);
Check Validate(const AsteroidValues& v, const std::string& name);

CometValues Show(const UOCatalog::CometRecord& r, double gm);
void Store(const CometValues& v, const std::string& name, UOCatalog::CometRecord& r);
Check Validate(const CometValues& v, const std::string& name);

CraftValues Show(const UOCatalog::CraftRecord& r, double gm);
void Store(const CraftValues& v, const std::string& name, UOCatalog::CraftRecord& r);
Check Validate(const CraftValues& v, const std::string& name, double radiusKm);

TwoLineValues ShowTwoLine(const UOCatalog::CraftRecord& r);
void StoreTwoLine(const TwoLineValues& v, const std::string& name, UOCatalog::CraftRecord& r);
Check Validate(const TwoLineValues& v, const std::string& name);

StarValues Show(const UOCatalog::StarRecord& r);
void Store(const StarValues& v, const std::string& name, UOCatalog::StarRecord& r);
Check Validate(const StarValues& v, const std::string& name);

DeepSkyValues Show(const UOCatalog::DeepSkyRecord& r);
void Store(const DeepSkyValues& v, const std::string& name, UOCatalog::DeepSkyRecord& r);
Check Validate(const DeepSkyValues& v, const std::string& name);

// Unit change of the distance shown (unit indices 0-2).
double ChangeUnit(double shown, std::uint32_t from, std::uint32_t to);

}  // namespace UOPages

#endif  // USEROBJECTS_USEROBJECTVALUES_H
