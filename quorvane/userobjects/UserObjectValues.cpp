// The working values of the user-object editor pages (see UserObjectValues.h).
#include "UserObjectValues.h"

#include <cmath>
#include <type_traits>

#include "QuorvaneUnits.h"
#include "ShownTime.h"
#include "UserObjectChecks.h"
#include "UserObjectIds.h"
#include "ephemix.h"

namespace UOPages {

namespace {

// Mean motion: revolutions a day <-> radians a minute.
constexpr double kRevPerDayPerRadPerMin = kMinutesPerDay / kTwoPi;
// Proper motion: radians a year <-> milliarcseconds a year.

using UOCatalog::Range;
namespace Limits = UOCatalog::Limits;

bool Within(double v, double lo, double hi) { return v >= lo && v <= hi; }

Check Fail(int id, double lo = 0, double hi = 0) { return Check{id, lo, hi}; }
// The check of a value against a range the catalogue's record checks share.
Check Within(double v, Range r, int id) { return r.Holds(v) ? Check{} : Fail(id, r.low, r.high); }

// The name checks: the field's width less one, then a name at all.
Check NameLength(const std::string& name, std::size_t longest) {
    return name.size() > longest ? Fail(359, static_cast<double>(longest), 0) : Check{};
}
Check NameGiven(const std::string& name) { return name.empty() ? Fail(167) : Check{}; }

// The checks of the shared orbital elements, then the name's.
Check SSOChecks(const SSOValues& v, const std::string& name) {
    if (Check c = Within(v.inclination, Limits::kInclination, 340); !c.Passed()) return c;
    if (Check c = Within(v.node, Limits::kAngle, 341); !c.Passed()) return c;
    if (Check c = Within(v.perihelionArg, Limits::kAngle, 342); !c.Passed()) return c;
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
Check DistanceWithin(const SSOValues& v, Range r) {
    if (r.Holds(DistanceAU(v))) return {};
    return Fail(344, InShownUnit(r.low, v.unit), InShownUnit(r.high, v.unit));
}

Check StellarChecks(const StellarValues& v, const std::string& name, std::size_t longest) {
    if (Check c = Within(v.magnitude, Limits::kMagnitude, 348); !c.Passed()) return c;
    if (v.size != -1.0)
        if (Check c = Within(v.size, Limits::kSize, 346); !c.Passed()) return c;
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
        v.anomaly = anomaly * kDegreesPerRadian;
        if (n > 0) Split(epoch - anomaly / n, v.periDay, v.periFraction);
        else Split(epoch, v.periDay, v.periFraction);
    } else {
        Split(anomaly, v.periDay, v.periFraction);
        v.anomaly = n > 0 ? (epoch - anomaly) * n * kDegreesPerRadian : 0.0;
    }
}

// The record's distance and anomaly from the shared values (the record's distance stays
// when the unit is none of the three).
void StoreElements(const SSOValues& v, double& d, double& anomaly) {
    if (v.unit <= 2) {
        d = Facetra::ConvertUnitToAU(v.distance, static_cast<char>(v.unit + 2));
        if (v.e < 0.999999 && v.distanceKind == 1) d /= (1.0 - v.e);
    }
    anomaly = v.anomalyMode <= 1 ? v.anomaly * kRadiansPerDegree : static_cast<double>(v.periDay) + v.periFraction;
}

// A validity day number from a day held as a double: the Julian day number of its calendar
// date (a Julian date's day starts at noon: 0 h of a date is its day number less one half).
long DayOf(double value) { return static_cast<long>(std::floor(value + 0.5)); }

// The passes over the fields a page shows of a record: Showing copies each record field
// into its working value, Storing each working value back into its field. Each kind lists
// its fields once (Fields below), for both directions.
struct Showing {
    template <typename F, typename W>
    void operator()(const F& field, W& value) const { value = static_cast<W>(field); }
    // Angles: radians in the record, degrees shown.
    void Degrees(double field, double& value) const { value = field * kDegreesPerRadian; }
    // Units: value = field * perField.
    void Scaled(double field, double& value, double perField) const { value = field * perField; }
    // Validity days, held as whole numbers or as doubles.
    template <typename F>
    void Day(const F& field, long& value) const { value = DayOf(static_cast<double>(field)); }
    // Sizes: 0 is stored as not given (-1).
    void Size(double field, double& value) const { value = field; }
};
struct Storing {
    template <typename F, typename W>
    void operator()(F& field, const W& value) const { field = static_cast<F>(value); }
    void Degrees(double& field, double value) const { field = value * kRadiansPerDegree; }
    void Scaled(double& field, double value, double perField) const { field = value / perField; }
    template <typename F>
    void Day(F& field, long value) const { field = static_cast<F>(value); }
    void Size(double& field, double value) const { field = value == 0.0 ? -1.0 : value; }
};

// T is U, const or not.
template <typename T, typename U>
concept Like = std::is_same_v<std::remove_const_t<T>, U>;

// The elements shared by the asteroid, comet and spacecraft records, but for the distance
// and the anomaly (ShowElements / StoreElements), the selector and the argument of
// perihelion.
template <typename Io, typename R, typename V>
void OrbitFields(const Io& io, R& r, V& v) {
    io(r.aux, v.aux);
    io(r.epochDay, v.epochDay);
    io(r.epochFraction, v.epochFraction);
    io(r.flag, v.flag);
    io(r.distanceKind, v.distanceKind);
    io(r.unit, v.unit);
    io(r.e, v.e);
    io(r.anomalyMode, v.anomalyMode);
    io.Degrees(r.inclination, v.inclination);
    io.Degrees(r.node, v.node);
}
template <typename Io, typename R, typename V>
void ValidityFields(const Io& io, R& r, V& v) {
    io.Day(r.validFrom, v.validFrom);
    io.Day(r.validTo, v.validTo);
}
template <typename Io, typename R, typename V>
void PositionFields(const Io& io, R& r, V& v) {
    io(r.selector, v.selector);
    io(r.ra, v.ra);
    io(r.dec, v.dec);
    io(r.magnitude, v.magnitude);
}

// Asteroids and comets keep the selector's state as it is.
template <typename Io, typename R, typename V>
void SolarOrbitFields(const Io& io, R& r, V& v) {
    io(r.selector, v.selector);
    OrbitFields(io, r, v);
    io.Degrees(r.perihelionArg, v.perihelionArg);
}

template <typename Io, Like<UOCatalog::AsteroidRecord> R, typename V>
void Fields(const Io& io, R& r, V& v) {
    SolarOrbitFields(io, r, v);
    io(r.diameter, v.diameter);
    io(r.G, v.G);
    io(r.H, v.H);
}
template <typename Io, Like<UOCatalog::CometRecord> R, typename V>
void Fields(const Io& io, R& r, V& v) {
    SolarOrbitFields(io, r, v);
    io(r.A1, v.A1);
    io(r.A2, v.A2);
    io(r.H, v.H);
    ValidityFields(io, r, v);
}
// A spacecraft on orbital elements (its selector and central body are coded: Show, Store).
template <typename Io, Like<UOCatalog::CraftRecord> R, Like<CraftValues> V>
void Fields(const Io& io, R& r, V& v) {
    OrbitFields(io, r, v);
    io.Degrees(r.perigeeArg, v.perihelionArg);
    ValidityFields(io, r, v);
}
// A spacecraft on two-line elements.
template <typename Io, Like<UOCatalog::CraftRecord> R, Like<TwoLineValues> V>
void Fields(const Io& io, R& r, V& v) {
    io(r.epochDay, v.epochDay);
    io(r.epochFraction, v.epochFraction);
    io(r.flag, v.flag);
    ValidityFields(io, r, v);
    io.Scaled(r.meanMotion, v.meanMotion, kRevPerDayPerRadPerMin);
    io(r.e, v.e);
    io.Degrees(r.anomaly, v.anomaly);
    io.Degrees(r.inclination, v.inclination);
    io.Degrees(r.node, v.node);
    io.Degrees(r.perigeeArg, v.perigeeArg);
    io(r.ndot, v.ndot);
    io(r.nddot, v.nddot);
    io(r.bstar, v.bstar);
}
template <typename Io, Like<UOCatalog::StarRecord> R, typename V>
void Fields(const Io& io, R& r, V& v) {
    PositionFields(io, r, v);
    io.Size(r.diameter, v.size);
    io(r.spectral, v.spectral);
    io.Scaled(r.pmRA, v.pmRA, 1.0 / kRadiansPerMilliarcsecond);
    io.Scaled(r.pmDec, v.pmDec, 1.0 / kRadiansPerMilliarcsecond);
    io(r.radialVelocity, v.radialVelocity);
    io(r.UB, v.UB);
    io(r.BV, v.BV);
}
template <typename Io, Like<UOCatalog::DeepSkyRecord> R, typename V>
void Fields(const Io& io, R& r, V& v) {
    PositionFields(io, r, v);
    io.Size(r.size, v.size);
    io(r.type, v.type);
}

// The working values V of a record, and the record's fields from working values (the
// name with them; what Fields does not list stays as the record had it).
template <typename V, typename R>
V ShowFields(const R& r) {
    V v;
    Fields(Showing{}, r, v);
    return v;
}
template <typename V, typename R>
void StoreFields(const V& v, const std::string& name, R& r) {
    UOCatalog::SetName(r, name);
    Fields(Storing{}, r, v);
}

// Orbit records: their fields, with the distance and the anomaly shown about gm.
template <typename V, typename R>
V ShowOrbit(const R& r, double gm) {
    V v = ShowFields<V>(r);
    ShowElements(v, r.a, r.anomaly, gm);
    return v;
}
template <typename V, typename R>
void StoreOrbit(const V& v, const std::string& name, R& r) {
    StoreFields(v, name, r);
    StoreElements(v, r.a, r.anomaly);
}

}  // namespace

// ---- Dates ----

DateFields ToFields(long day, double fraction) {
    // Shown as every display of the program shows an instant: rounded to the second and
    // carried into the date (never a second of 60, nor 24:00 on the day before).
    const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(day, fraction);
    DateFields f;
    f.bc = t.year < 0;
    f.year = t.year < 0 ? -t.year : t.year;
    f.month = t.month;
    f.day = t.day;
    f.hour = t.hour;
    f.minute = t.minute;
    f.second = t.second;
    return f;
}

void FromFields(const DateFields& f, long& day, double& fraction) {
    DJ(&day, &fraction, static_cast<short>(f.bc ? -f.year : f.year), static_cast<short>(f.month),
       static_cast<short>(f.day), static_cast<short>(f.hour), static_cast<short>(f.minute), f.second);
    Adjust_JD(&day, &fraction);
}

void PerihelionToFields(long day, double fraction, int& year, int& month, double& dayOfMonth, bool& bc) {
    // The shown second's date and time: a perihelion a hair before midnight of a month's
    // last day is the first of the next month, not day 32.
    const QuorvaneTime::ShownTime t = QuorvaneTime::ShownTimeOf(day, fraction);
    bc = t.year < 0;
    year = t.year < 0 ? -t.year : t.year;
    month = t.month;
    dayOfMonth = t.day + (t.hour * 3600.0 + t.minute * 60.0 + t.second) / kSecondsPerDay;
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

AsteroidValues Show(const UOCatalog::AsteroidRecord& r, double gm) { return ShowOrbit<AsteroidValues>(r, gm); }

void Store(const AsteroidValues& v, const std::string& name, UOCatalog::AsteroidRecord& r) { StoreOrbit(v, name, r); }

Check Validate(const AsteroidValues& v, const std::string& name) {
    if (Check c = Within(v.e, Limits::kAsteroidEccentricity, 343); !c.Passed()) return c;
    if (Check c = DistanceWithin(v, Limits::kAsteroidDistance); !c.Passed()) return c;
    if (v.anomalyMode <= 1)
        if (Check c = Within(v.anomaly, Limits::kAngle, 345); !c.Passed()) return c;
    if (v.diameter != -1.0)
        if (Check c = Within(v.diameter, Limits::kSize, 346); !c.Passed()) return c;
    if (Check c = Within(v.G, Limits::kSlope, 347); !c.Passed()) return c;
    if (Check c = Within(v.H, Limits::kMagnitude, 348); !c.Passed()) return c;
    if (Check c = NameLength(name, 15); !c.Passed()) return c;
    return SSOChecks(v, name);
}

// ---- Comet ----

CometValues Show(const UOCatalog::CometRecord& r, double gm) { return ShowOrbit<CometValues>(r, gm); }

void Store(const CometValues& v, const std::string& name, UOCatalog::CometRecord& r) { StoreOrbit(v, name, r); }

Check Validate(const CometValues& v, const std::string& name) {
    if (Check c = Within(v.A1, Limits::kA1, 349); !c.Passed()) return c;
    if (Check c = Within(v.A2, Limits::kA2, 350); !c.Passed()) return c;
    if (Check c = Within(v.H, Limits::kMagnitude, 348); !c.Passed()) return c;
    if (Check c = DistanceWithin(v, Limits::kSolarDistance); !c.Passed()) return c;
    if (Check c = Within(v.e, Limits::kCometEccentricity, 343); !c.Passed()) return c;
    if (v.e >= 1 && v.distanceKind == 0) return Fail(185);
    if (Check c = NameLength(name, 15); !c.Passed()) return c;
    return SSOChecks(v, name);
}

// ---- Spacecraft on orbital elements ----

// The record codes the selector's state 0, 1, 2 as 1, 2, 0 and the central body as a planet
// index 0-8 or 10 for the Sun.
CraftValues Show(const UOCatalog::CraftRecord& r, double gm) {
    CraftValues v = ShowOrbit<CraftValues>(r, gm);
    v.selector = r.selectorCode == 1 ? 0 : r.selectorCode == 2 ? 1 : 2;
    v.central = r.centralBody <= 8 ? r.centralBody : 9;
    return v;
}

void Store(const CraftValues& v, const std::string& name, UOCatalog::CraftRecord& r) {
    StoreOrbit(v, name, r);
    r.elementKind = UOCatalog::kElementsOrbit;
    r.selectorCode = v.selector == 0 ? 1 : v.selector == 1 ? 2 : 0;
    r.centralBody = v.central >= 9 ? 10 : v.central;
}

Check Validate(const CraftValues& v, const std::string& name, double radiusKm) {
    if (v.anomalyMode <= 1 && v.e < 1)
        if (Check c = Within(v.anomaly, Limits::kAngle, 345); !c.Passed()) return c;
    if (v.central < 9) {
        const double R = radiusKm;
        const double km = v.unit == 0 ? v.distance * 1000 : v.unit == 1 ? v.distance * 1e6 : v.distance * kKilometresPerAU;
        if (!Within(km, Limits::kPlanetRadii.low * R, Limits::kPlanetRadii.high * R)) {
            if (v.unit == 0) return Fail(344, R * 0.0001, R * 0.15);
            if (v.unit == 1) return Fail(344, R * 1e-07, R * 0.00015);
            return Fail(344, Facetra::ConvertUnitToAU(0.1 * R, 1), Facetra::ConvertUnitToAU(150 * R, 1));
        }
    } else if (Check c = DistanceWithin(v, Limits::kSolarDistance); !c.Passed()) {
        return c;
    }
    if (Check c = Within(v.e, Limits::kCraftEccentricity, 343); !c.Passed()) return c;
    if (v.e >= 1 && v.distanceKind == 0) return Fail(185);
    if (Check c = NameLength(name, 99); !c.Passed()) return c;
    return SSOChecks(v, name);
}

// ---- Spacecraft on two-line elements ----

TwoLineValues ShowTwoLine(const UOCatalog::CraftRecord& record) {
    UOCatalog::CraftRecord r = record;
    UOCatalog::NormaliseEpoch(r);
    return ShowFields<TwoLineValues>(r);
}

void StoreTwoLine(const TwoLineValues& v, const std::string& name, UOCatalog::CraftRecord& r) {
    StoreFields(v, name, r);
    r.elementKind = UOCatalog::kElementsTwoLine;
    UOCatalog::NormaliseEpoch(r);
    // The page shows the validity as dates. A set is valid from its epoch, to 0 h UT of its
    // last date: a first date that is the epoch's is the epoch itself, any other date and
    // the last one are taken at their 0 h UT (a day number alone is the date's noon, which
    // would put a set's first hours, and its last day's afternoon, on the wrong side).
    const double epoch = static_cast<double>(r.epochDay) + r.epochFraction;
    r.validFrom = v.validFrom == DayOf(epoch) ? epoch : static_cast<double>(v.validFrom) - 0.5;
    r.validTo = static_cast<double>(v.validTo) - 0.5;
}

Check Validate(const TwoLineValues& v, const std::string& name) {
    if (!(v.inclination > 0 && v.inclination <= 180)) return Fail(340, 0, 180);
    if (Check c = Within(v.node, Limits::kAngle, 341); !c.Passed()) return c;
    if (Check c = Within(v.perigeeArg, Limits::kAngle, 342); !c.Passed()) return c;
    if (Check c = Within(v.anomaly, Limits::kAngle, 345); !c.Passed()) return c;
    if (Check c = Within(v.meanMotion, Limits::kMeanMotion, 351); !c.Passed()) return c;
    if (Check c = Within(v.e, Limits::kTwoLineEccentricity, 343); !c.Passed()) return c;
    // The set's own fields hold the derivatives (half the first, a sixth of the second) and
    // B* as decimals below 1 in magnitude.
    if (Check c = Within(v.ndot, Limits::kSetTerm, 330); !c.Passed()) return c;
    if (Check c = Within(v.nddot, Limits::kSetTerm, 331); !c.Passed()) return c;
    if (Check c = Within(v.bstar, Limits::kSetTerm, 332); !c.Passed()) return c;
    if (Check c = NameLength(name, 99); !c.Passed()) return c;
    return NameGiven(name);
}

// ---- Star and deep-sky object ----

StarValues Show(const UOCatalog::StarRecord& r) { return ShowFields<StarValues>(r); }

void Store(const StarValues& v, const std::string& name, UOCatalog::StarRecord& r) { StoreFields(v, name, r); }

Check Validate(const StarValues& v, const std::string& name) {
    if (Check c = Within(v.pmRA, Limits::kProperMotion, 354); !c.Passed()) return c;
    if (Check c = Within(v.pmDec, Limits::kProperMotion, 355); !c.Passed()) return c;
    if (Check c = Within(v.radialVelocity, Limits::kRadialVelocity, 356); !c.Passed()) return c;
    if (Check c = Within(v.UB, Limits::kColourIndex, 357); !c.Passed()) return c;
    if (Check c = Within(v.BV, Limits::kColourIndex, 358); !c.Passed()) return c;
    return StellarChecks(v, name, 15);
}

DeepSkyValues Show(const UOCatalog::DeepSkyRecord& r) { return ShowFields<DeepSkyValues>(r); }

void Store(const DeepSkyValues& v, const std::string& name, UOCatalog::DeepSkyRecord& r) { StoreFields(v, name, r); }

Check Validate(const DeepSkyValues& v, const std::string& name) { return StellarChecks(v, name, 35); }

}  // namespace UOPages
