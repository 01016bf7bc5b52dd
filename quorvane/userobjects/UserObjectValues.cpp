// The working values of the user-object editor pages (see UserObjectValues.h).
#include "UserObjectValues.h"

#include <cmath>
#include <numbers>
#include <type_traits>

#include "UserObjectIds.h"
#include "ephemix.h"

namespace UOPages {

namespace {

constexpr double kDeg = std::numbers::pi / 180.0;
constexpr double kKmPerAuCheck = 149597870.66;  // the spacecraft page's distance check
// Mean motion: revolutions a day <-> radians a minute.
constexpr double kRevPerDayPerRadPerMin = 1440.0 / (2.0 * std::numbers::pi);
// Proper motion: radians a year <-> milliarcseconds a year.
constexpr double kMasPerRad = 648000000.0 / std::numbers::pi;

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

Check Fail(int id, double lo = 0, double hi = 0) { return Check{id, lo, hi}; }

// The name checks: the field's width less one, then a name at all.
Check NameLength(const std::string& name, std::size_t longest) {
    return name.size() > longest ? Fail(359, static_cast<double>(longest), 0) : Check{};
}
Check NameGiven(const std::string& name) { return name.empty() ? Fail(167) : Check{}; }

// The checks of the shared orbital elements, then the name's.
Check SSOChecks(const SSOValues& v, const std::string& name) {
    if (!Within(v.inclination, 1e-06, 180)) return Fail(340, 1e-06, 180);
    if (!Within(v.node, 0, 360)) return Fail(341, 0, 360);
    if (!Within(v.perihelionArg, 0, 360)) return Fail(342, 0, 360);
    return NameGiven(name);
}

// The shown distance in AU (units 0 and 1 converted, 2 as it is).
double DistanceAU(const SSOValues& v) {
    return v.unit <= 1 ? Facetra::ConvertUnitToAU(v.distance, static_cast<char>(v.unit + 2)) : v.distance;
}
// An AU limit in the shown unit.
double InShownUnit(double au, std::uint32_t unit) {
    return unit <= 1 ? Facetra::ConvertUnitFromAU(au, static_cast<char>(unit + 2)) : au;
}
Check DistanceWithin(const SSOValues& v, double lo, double hi) {
    const double d = DistanceAU(v);
    if (Within(d, lo, hi)) return {};
    return Fail(344, InShownUnit(lo, v.unit), InShownUnit(hi, v.unit));
}

Check StellarChecks(const StellarValues& v, const std::string& name, std::size_t longest) {
    if (!Within(v.magnitude, -2, 25)) return Fail(348, -2, 25);
    if (v.size != -1.0 && !Within(v.size, 0.01, 1000)) return Fail(346, 0.01, 1000);
    if (Check c = NameLength(name, longest); !c.Passed()) return c;
    return NameGiven(name);
}

void Split(double jd, long& day, double& fraction) {
    day = static_cast<long>(jd);  // truncated
    fraction = jd - static_cast<double>(day);
}

// The shared elements of a record (distance d in AU as the record holds it, anomaly as
// the record holds it), shown with the mean motion about gm.
void ShowElements(SSOValues& v, double d, double anomaly, double gm) {
    double shown = d;
    if (v.e < 0.999999 && v.distanceKind == 1) shown = d * (1.0 - v.e);
    v.distance = v.unit <= 2 ? Facetra::ConvertUnitFromAU(shown, static_cast<char>(v.unit + 2)) : shown;
    double n = 0;
    if (gm > 0 && d > 0) n = std::sqrt(gm / ((std::fabs(v.e - 1.0) <= 1e-06 ? 2.0 : 1.0) * d * d * d));
    const double epoch = static_cast<double>(v.epochDay) + v.epochFraction;
    if (v.anomalyMode <= 1) {
        v.anomaly = anomaly / kDeg;
        if (n > 0) Split(epoch - anomaly / n, v.periDay, v.periFraction);
        else Split(epoch, v.periDay, v.periFraction);
    } else {
        Split(anomaly, v.periDay, v.periFraction);
        v.anomaly = n > 0 ? (epoch - anomaly) * n / kDeg : 0.0;
    }
}

// The record's distance and anomaly from the shared values; keepDistance: the record's
// value when the unit is none of the three.
void StoreElements(const SSOValues& v, double& d, double& anomaly) {
    if (v.unit <= 2) {
        d = Facetra::ConvertUnitToAU(v.distance, static_cast<char>(v.unit + 2));
        if (v.e < 0.999999 && v.distanceKind == 1) d /= (1.0 - v.e);
    }
    anomaly = v.anomalyMode <= 1 ? v.anomaly * kDeg : static_cast<double>(v.periDay) + v.periFraction;
}

template <typename R>
constexpr bool kIsCraft = std::is_same_v<std::remove_const_t<R>, UOCatalog::CraftRecord>;

// The argument of the perihelion (of the perigee, for a spacecraft) of an orbit record.
template <typename R>
auto& PeriArgOf(R& r) {
    if constexpr (kIsCraft<R>) return r.perigeeArg;
    else return r.perihelionArg;
}

// The orbital elements of a record, shown with the mean motion about gm. A spacecraft
// record keeps the selector's state as a code and its central body as a planet number
// (10 the Sun).
template <typename R>
void ShowOrbit(const R& r, SSOValues& v, double gm) {
    if constexpr (kIsCraft<R>) {
        v.selector = r.selectorCode == 1 ? 0 : r.selectorCode == 2 ? 1 : 2;
        v.central = r.centralBody <= 8 ? r.centralBody : 9;
    } else {
        v.selector = r.selector;
    }
    v.aux = r.aux;
    v.epochDay = r.epochDay;
    v.epochFraction = r.epochFraction;
    v.flag = r.flag;
    v.distanceKind = r.distanceKind;
    v.unit = r.unit;
    v.e = r.e;
    v.anomalyMode = r.anomalyMode;
    v.inclination = r.inclination / kDeg;
    v.node = r.node / kDeg;
    v.perihelionArg = PeriArgOf(r) / kDeg;
    ShowElements(v, r.a, r.anomaly, gm);
}

template <typename R>
void StoreOrbit(const SSOValues& v, const std::string& name, R& r) {
    UOCatalog::SetName(r, name);
    if constexpr (kIsCraft<R>) {
        r.selectorCode = v.selector == 0 ? 1 : v.selector == 1 ? 2 : 0;
        r.centralBody = v.central >= 9 ? 10 : v.central;
    } else {
        r.selector = v.selector;
    }
    r.aux = v.aux;
    r.epochDay = static_cast<std::int32_t>(v.epochDay);
    r.epochFraction = v.epochFraction;
    r.flag = v.flag;
    r.distanceKind = v.distanceKind;
    r.unit = v.unit;
    r.e = v.e;
    r.anomalyMode = v.anomalyMode;
    StoreElements(v, r.a, r.anomaly);
    r.inclination = v.inclination * kDeg;
    r.node = v.node * kDeg;
    PeriArgOf(r) = v.perihelionArg * kDeg;
}

// A validity day number from a day held as a double (its calendar day).
long DayOf(double value) { return static_cast<long>(std::floor(value)); }

// The validity dates of a comet or spacecraft record (day numbers, held as whole numbers
// or as doubles) and back.
template <typename R, typename V>
void ShowValidity(const R& r, V& v) {
    v.validFrom = DayOf(r.validFrom);
    v.validTo = DayOf(r.validTo);
}
template <typename V, typename R>
void StoreValidity(const V& v, R& r) {
    r.validFrom = static_cast<decltype(r.validFrom)>(v.validFrom);
    r.validTo = static_cast<decltype(r.validTo)>(v.validTo);
}

// The position of a star or deep-sky record (the size is the star's diameter).
template <typename R>
auto& SizeOf(R& r) {
    if constexpr (std::is_same_v<std::remove_const_t<R>, UOCatalog::StarRecord>) return r.diameter;
    else return r.size;
}
template <typename R>
void ShowPosition(const R& r, StellarValues& v) {
    v.selector = r.selector;
    v.ra = r.ra;
    v.dec = r.dec;
    v.magnitude = r.magnitude;
    v.size = SizeOf(r);
}
template <typename R>
void StorePosition(const StellarValues& v, const std::string& name, R& r) {
    UOCatalog::SetName(r, name);
    r.selector = v.selector;
    r.ra = v.ra;
    r.dec = v.dec;
    r.magnitude = v.magnitude;
    SizeOf(r) = v.size == 0.0 ? -1.0 : v.size;
}

}  // namespace

// ---- Dates ----

DateFields ToFields(long day, double fraction) {
    short y = 0, m = 0, d = 0, h = 0, mi = 0;
    double df = 0, s = 0;
    JD(day, fraction, &y, &m, &d, &df, &h, &mi, &s);
    DateFields f;
    f.bc = y < 0;
    f.year = y < 0 ? -y : y;
    f.month = m;
    f.day = d;
    f.hour = h;
    f.minute = mi;
    f.second = s;
    return f;
}

void FromFields(const DateFields& f, long& day, double& fraction) {
    DJ(&day, &fraction, static_cast<short>(f.bc ? -f.year : f.year), static_cast<short>(f.month),
       static_cast<short>(f.day), static_cast<short>(f.hour), static_cast<short>(f.minute), f.second);
    Adjust_JD(&day, &fraction);
}

void PerihelionToFields(long day, double fraction, int& year, int& month, double& dayOfMonth, bool& bc) {
    short y = 0, m = 0, d = 0, h = 0, mi = 0;
    double df = 0, s = 0;
    JD(day, fraction, &y, &m, &d, &df, &h, &mi, &s);
    bc = y < 0;
    year = y < 0 ? -y : y;
    month = m;
    dayOfMonth = d + df;
}

void PerihelionFromFields(int year, int month, double dayOfMonth, bool bc, long& day, double& fraction) {
    const auto whole = static_cast<short>(std::ceil(dayOfMonth));
    const double rest = dayOfMonth - whole;  // zero or negative
    DJ(&day, &fraction, static_cast<short>(bc ? -year : year), static_cast<short>(month), whole, 0, 0, 0.0);
    fraction += rest;
    Adjust_JD(&day, &fraction);
}

double ChangeUnit(double shown, std::uint32_t from, std::uint32_t to) {
    if (from > 2 || to > 2) return shown;
    return Facetra::ConvertUnitFromAU(Facetra::ConvertUnitToAU(shown, static_cast<char>(from + 2)),
                                      static_cast<char>(to + 2));
}

// ---- Asteroid ----

AsteroidValues Show(const UOCatalog::AsteroidRecord& r, double gm) {
    AsteroidValues v;
    ShowOrbit(r, v, gm);
    v.diameter = r.diameter;
    v.G = r.G;
    v.H = r.H;
    return v;
}

void Store(const AsteroidValues& v, const std::string& name, UOCatalog::AsteroidRecord& r) {
    StoreOrbit(v, name, r);
    r.diameter = v.diameter;
    r.G = v.G;
    r.H = v.H;
}

Check Validate(const AsteroidValues& v, const std::string& name) {
    if (!Within(v.e, 0, 0.99999)) return Fail(343, 0, 0.99999);
    if (Check c = DistanceWithin(v, 0.1, 150); !c.Passed()) return c;
    if (v.anomalyMode <= 1 && !Within(v.anomaly, 0, 360)) return Fail(345, 0, 360);
    if (v.diameter != -1.0 && !Within(v.diameter, 0.01, 1000)) return Fail(346, 0.01, 1000);
    if (!Within(v.G, 0, 0.5)) return Fail(347, 0, 0.5);
    if (!Within(v.H, -2, 25)) return Fail(348, -2, 25);
    if (Check c = NameLength(name, 15); !c.Passed()) return c;
    return SSOChecks(v, name);
}

// ---- Comet ----

CometValues Show(const UOCatalog::CometRecord& r, double gm) {
    CometValues v;
    ShowOrbit(r, v, gm);
    v.A1 = r.A1;
    v.A2 = r.A2;
    v.H = r.H;
    ShowValidity(r, v);
    return v;
}

void Store(const CometValues& v, const std::string& name, UOCatalog::CometRecord& r) {
    StoreOrbit(v, name, r);
    r.A1 = v.A1;
    r.A2 = v.A2;
    r.H = v.H;
    StoreValidity(v, r);
}

Check Validate(const CometValues& v, const std::string& name) {
    if (!Within(v.A1, -9.99, 9.99)) return Fail(349, -9.99, 9.99);
    if (!Within(v.A2, -9.9999, 9.9999)) return Fail(350, -9.9999, 9.9999);
    if (!Within(v.H, -2, 25)) return Fail(348, -2, 25);
    if (Check c = DistanceWithin(v, 0.002, 150); !c.Passed()) return c;
    if (!Within(v.e, 0, 3)) return Fail(343, 0, 3);
    if (v.e >= 1 && v.distanceKind == 0) return Fail(185);
    if (Check c = NameLength(name, 15); !c.Passed()) return c;
    return SSOChecks(v, name);
}

// ---- Spacecraft on orbital elements ----

CraftValues Show(const UOCatalog::CraftRecord& r, double gm) {
    CraftValues v;
    ShowOrbit(r, v, gm);
    ShowValidity(r, v);
    return v;
}

void Store(const CraftValues& v, const std::string& name, UOCatalog::CraftRecord& r) {
    StoreOrbit(v, name, r);
    r.elementKind = UOCatalog::kElementsOrbit;
    StoreValidity(v, r);
}

Check Validate(const CraftValues& v, const std::string& name, double radiusKm) {
    if (v.anomalyMode <= 1 && v.e < 1 && !Within(v.anomaly, 0, 360)) return Fail(345, 0, 360);
    if (v.central < 9) {
        const double R = radiusKm;
        const double km = v.unit == 0 ? v.distance * 1000 : v.unit == 1 ? v.distance * 1e6 : v.distance * kKmPerAuCheck;
        if (!Within(km, 0.1 * R, 150 * R)) {
            if (v.unit == 0) return Fail(344, R * 0.0001, R * 0.15);
            if (v.unit == 1) return Fail(344, R * 1e-07, R * 0.00015);
            return Fail(344, Facetra::ConvertUnitToAU(0.1 * R, 1), Facetra::ConvertUnitToAU(150 * R, 1));
        }
    } else if (Check c = DistanceWithin(v, 0.002, 150); !c.Passed()) {
        return c;
    }
    if (!Within(v.e, 0, 5)) return Fail(343, 0, 5);
    if (v.e >= 1 && v.distanceKind == 0) return Fail(185);
    if (Check c = NameLength(name, 99); !c.Passed()) return c;
    return SSOChecks(v, name);
}

// ---- Spacecraft on two-line elements ----

TwoLineValues ShowTwoLine(const UOCatalog::CraftRecord& record) {
    UOCatalog::CraftRecord r = record;
    UOCatalog::NormaliseEpoch(r);
    TwoLineValues v;
    v.epochDay = r.epochDay;
    v.epochFraction = r.epochFraction;
    v.flag = r.flag;
    ShowValidity(r, v);
    v.meanMotion = r.meanMotion * kRevPerDayPerRadPerMin;
    v.e = r.e;
    v.anomaly = r.anomaly / kDeg;
    v.inclination = r.inclination / kDeg;
    v.node = r.node / kDeg;
    v.perigeeArg = r.perigeeArg / kDeg;
    v.ndot = r.ndot;
    v.nddot = r.nddot;
    v.bstar = r.bstar;
    return v;
}

void StoreTwoLine(const TwoLineValues& v, const std::string& name, UOCatalog::CraftRecord& r) {
    UOCatalog::SetName(r, name);
    r.elementKind = UOCatalog::kElementsTwoLine;
    r.epochDay = static_cast<std::int32_t>(v.epochDay);
    r.epochFraction = v.epochFraction;
    UOCatalog::NormaliseEpoch(r);
    r.flag = v.flag;
    StoreValidity(v, r);
    r.meanMotion = v.meanMotion / kRevPerDayPerRadPerMin;
    r.e = v.e;
    r.anomaly = v.anomaly * kDeg;
    r.inclination = v.inclination * kDeg;
    r.node = v.node * kDeg;
    r.perigeeArg = v.perigeeArg * kDeg;
    r.ndot = v.ndot;
    r.nddot = v.nddot;
    r.bstar = v.bstar;
}

Check Validate(const TwoLineValues& v, const std::string& name) {
    if (!(v.inclination > 0 && v.inclination <= 180)) return Fail(340, 0, 180);
    if (!Within(v.node, 0, 360)) return Fail(341, 0, 360);
    if (!Within(v.perigeeArg, 0, 360)) return Fail(342, 0, 360);
    if (!Within(v.anomaly, 0, 360)) return Fail(345, 0, 360);
    if (!Within(v.meanMotion, 0.1, 18)) return Fail(351, 0.1, 18);
    if (!Within(v.e, 0, 0.999999)) return Fail(343, 0, 0.999999);
    if (Check c = NameLength(name, 99); !c.Passed()) return c;
    return NameGiven(name);
}

// ---- Star and deep-sky object ----

StarValues Show(const UOCatalog::StarRecord& r) {
    StarValues v;
    ShowPosition(r, v);
    v.spectral = r.spectral;
    v.pmRA = r.pmRA * kMasPerRad;
    v.pmDec = r.pmDec * kMasPerRad;
    v.radialVelocity = r.radialVelocity;
    v.UB = r.UB;
    v.BV = r.BV;
    return v;
}

void Store(const StarValues& v, const std::string& name, UOCatalog::StarRecord& r) {
    StorePosition(v, name, r);
    r.spectral = v.spectral;
    r.pmRA = v.pmRA / kMasPerRad;
    r.pmDec = v.pmDec / kMasPerRad;
    r.radialVelocity = v.radialVelocity;
    r.UB = v.UB;
    r.BV = v.BV;
}

Check Validate(const StarValues& v, const std::string& name) {
    if (!Within(v.pmRA, -10000, 10000)) return Fail(354, -10000, 10000);
    if (!Within(v.pmDec, -10000, 10000)) return Fail(355, -10000, 10000);
    if (v.radialVelocity < -500 || v.radialVelocity > 500) return Fail(356, -500, 500);
    if (!Within(v.UB, -5, 5)) return Fail(357, -5, 5);
    if (!Within(v.BV, -5, 5)) return Fail(358, -5, 5);
    return StellarChecks(v, name, 15);
}

DeepSkyValues Show(const UOCatalog::DeepSkyRecord& r) {
    DeepSkyValues v;
    ShowPosition(r, v);
    v.type = r.type;
    return v;
}

void Store(const DeepSkyValues& v, const std::string& name, UOCatalog::DeepSkyRecord& r) {
    StorePosition(v, name, r);
    r.type = v.type;
}

Check Validate(const DeepSkyValues& v, const std::string& name) { return StellarChecks(v, name, 35); }

}  // namespace UOPages
