// The checks of user-object records (see UserObjectChecks.h).
#include "UserObjectChecks.h"

#include <cmath>
#include <initializer_list>

#include "QuorvaneUnits.h"


namespace UOCatalog {

namespace {

// Equatorial radii (km) of the smallest (Pluto) and the largest (Jupiter) planet.
constexpr double kSmallestPlanetKm = 1188.0;
constexpr double kLargestPlanetKm = 71492.0;
constexpr std::uint32_t kSunCode = 10;  // central body code of the Sun

// The checks of one record, run in order; the first failure is kept.
class Checker {
public:
    // value within range (with a billionth of the range as slack); a NaN never is.
    Checker& In(const char* field, double value, Range range) {
        // The slack lets through rounding from unit conversions: for 0 to 360 degrees it is
        // 0.00000036 degrees.
        const double slack = (range.high - range.low) * 1e-9;
        if (problem_.empty() && !(value >= range.low - slack && value <= range.high + slack))
            problem_ = std::string(field) + " out of its range";
        return *this;
    }
    // Records hold radians while the limits are in degrees, so the value is converted before the
    // comparison.
    Checker& Degrees(const char* field, double radians, Range range) { return In(field, radians * kDegreesPerRadian, range); }
    // A size: -1 (not given) or within kSize.
    Checker& Size(const char* field, double value) { return value == -1.0 ? *this : In(field, value, Limits::kSize); }
    // Callers run this before the range checks, so that a NaN or an infinity is reported as such
    // and not as out of range.
    Checker& Finite(std::initializer_list<double> values) {
        for (double v : values)
            if (problem_.empty() && !std::isfinite(v)) problem_ = "a value that is not a number";
        return *this;
    }
    // A chain does not stop at a failure: the arguments of later checks are still worked out, so
    // they must be harmless for bad values too.
    Checker& That(bool holds, const char* problem) {
        if (problem_.empty() && !holds) problem_ = problem;
        return *this;
    }
    template <typename R>
    Checker& Name(const R& r) {
        // A name as long as its field has no room for the closing zero. Bytes are compared
        // unsigned, so those above 0x7F pass and accented letters are allowed.
        const std::string name = NameOf(r);
        That(!name.empty(), "no name");
        That(name.size() < sizeof r.name, "a name without its end");
        for (unsigned char c : name) That(c >= 0x20 && c != 0x7F, "control bytes in the name");
        return *this;
    }
    const std::string& Problem() const { return problem_; }

private:
    std::string problem_;
};

// The distance the pages show, in AU: the perihelion distance when the record asks for it.
template <typename R>
double ShownDistance(const R& r) {
    // With a = 2.5 and e = 0.2 the perihelion distance is 2.5 * 0.8 = 2.0. From e = 0.999999 on,
    // the field already holds the perihelion distance and is used unchanged.
    return r.e < 0.999999 && r.distanceKind == 1 ? r.a * (1.0 - r.e) : r.a;
}

// The elements shared by the records on orbital elements.
template <typename R>
Checker& Orbit(Checker& c, const R& r, double argument, Range eccentricity) {
    // The argument comes in separately because the record types name that field differently; the
    // checker is returned so that the caller's chain goes on.
    c.Degrees("inclination", r.inclination, Limits::kInclination)
        .Degrees("ascending node", r.node, Limits::kAngle)
        .Degrees("argument of perihelion", argument, Limits::kAngle)
        .In("eccentricity", r.e, eccentricity);
    return c;
}

// The place and brightness shared by stars and deep-sky objects.
template <typename R>
Checker& Position(Checker& c, const R& r, const char* sizeName, double size) {
    // Right ascension and declination are compared in radians: a full turn, and a quarter turn
    // either side of the equator.
    return c.In("right ascension", r.ra, Range{0, kTwoPi})
        .In("declination", r.dec, Range{-kHalfPi, kHalfPi})
        .In("magnitude", r.magnitude, Limits::kMagnitude)
        .Size(sizeName, size);
}

}  // namespace

std::string RecordProblem(const AsteroidRecord& r) {
    Checker c;
    c.Name(r).Finite({r.a, r.e, r.inclination, r.node, r.anomaly, r.perihelionArg, r.H, r.diameter, r.G, r.epochFraction});
    Orbit(c, r, r.perihelionArg, Limits::kAsteroidEccentricity)
        .In("distance", ShownDistance(r), Limits::kAsteroidDistance)
        .Size("diameter", r.diameter)
        .In("slope parameter", r.G, Limits::kSlope)
        .In("absolute magnitude", r.H, Limits::kMagnitude);
    // From mode 2 on the field holds the time of perihelion as a day number, which would fail a
    // check made for angles.
    if (r.anomalyMode <= 1) c.Degrees("mean anomaly", r.anomaly, Limits::kAngle);
    return c.Problem();
}

// An orbit with e of 1 or more needs its perihelion distance, so kind 0, the semi-major axis, is
// refused there. The anomaly is checked for being finite but not for its range.
std::string RecordProblem(const CometRecord& r) {
    Checker c;
    c.Name(r).Finite({r.a, r.e, r.inclination, r.perihelionArg, r.node, r.anomaly, r.A1, r.A2, r.H, r.epochFraction});
    return Orbit(c, r, r.perihelionArg, Limits::kCometEccentricity)
        .In("distance", ShownDistance(r), Limits::kSolarDistance)
        .That(!(r.e >= 1 && r.distanceKind == 0), "a semi-major axis for an open orbit")
        .In("A1", r.A1, Limits::kA1)
        .In("A2", r.A2, Limits::kA2)
        .In("absolute magnitude", r.H, Limits::kMagnitude)
        .Problem();
}

std::string RecordProblem(const CraftRecord& r) {
    Checker c;
    c.Name(r).Finite({r.validFrom, r.validTo, r.a, r.inclination, r.e, r.node, r.anomaly, r.perigeeArg, r.epochFraction,
                      r.ndot, r.nddot, r.meanMotion, r.bstar});
    // The mean motion is turned back into turns per day for its limit: 0.067631 radians a minute
    // is 15.5. The range starts at 0 and has slack below it, so a test of its own keeps out zero.
    if (r.elementKind == kElementsTwoLine) {
        // A set's own fields: angles of 0 to 360 (an equatorial orbit has no inclination),
        // an ellipse, a positive mean motion.
        c.Degrees("inclination", r.inclination, Range{0, 180})
            .Degrees("ascending node", r.node, Limits::kAngle)
            .Degrees("argument of perigee", r.perigeeArg, Limits::kAngle)
            .Degrees("mean anomaly", r.anomaly, Limits::kAngle)
            .In("eccentricity", r.e, Range{0, 0.999999})
            .That(r.meanMotion > 0, "mean motion out of its range")
            .In("mean motion", r.meanMotion * kMinutesPerDay / kTwoPi, Range{0, Limits::kMeanMotion.high})
            .In("first derivative", r.ndot, Limits::kSetTerm)
            .In("second derivative", r.nddot, Limits::kSetTerm)
            .In("drag term", r.bstar, Limits::kSetTerm);
        return c.Problem();
    }
    // Codes 0 to 8 and 10 are known; 9 lies between them and is refused.
    c.That(r.elementKind == kElementsOrbit, "an unknown kind of elements")
        .That(r.centralBody <= 8 || r.centralBody == kSunCode, "an unknown central body");
    Orbit(c, r, r.perigeeArg, Limits::kCraftEccentricity)
        .That(!(r.e >= 1 && r.distanceKind == 0), "a semi-major axis for an open orbit");
    // About the Sun the limits are in AU. About another body they are in kilometres and span the
    // smallest and largest planet radii, so they are a broad bound and not that of the body in the
    // record.
    if (r.centralBody == kSunCode)
        c.In("distance", ShownDistance(r), Limits::kSolarDistance);
    else
        c.In("distance", ShownDistance(r) * kKilometresPerAU,
             Range{Limits::kPlanetRadii.low * kSmallestPlanetKm, Limits::kPlanetRadii.high * kLargestPlanetKm});
    // On an open orbit the mean anomaly is not confined to one turn, so the angle check is left to
    // closed ones.
    if (r.anomalyMode <= 1 && r.e < 1) c.Degrees("mean anomaly", r.anomaly, Limits::kAngle);
    return c.Problem();
}

// Proper motions are stored in radians and divided back to milliarcseconds, the unit of their
// limits. The diameter may be -1, for not given.
std::string RecordProblem(const StarRecord& r) {
    Checker c;
    return Position(c.Name(r).Finite({r.magnitude, r.pmRA, r.pmDec, r.UB, r.BV, r.ra, r.dec, r.diameter}), r,
                    "diameter", r.diameter)
        .In("proper motion in right ascension", r.pmRA / kRadiansPerMilliarcsecond, Limits::kProperMotion)
        .In("proper motion in declination", r.pmDec / kRadiansPerMilliarcsecond, Limits::kProperMotion)
        .In("radial velocity", r.radialVelocity, Limits::kRadialVelocity)
        .In("U-B", r.UB, Limits::kColourIndex)
        .In("B-V", r.BV, Limits::kColourIndex)
        .Problem();
}

// Shares the place and brightness checks with stars; a size of -1 passes as not given.
std::string RecordProblem(const DeepSkyRecord& r) {
    Checker c;
    return Position(c.Name(r).Finite({r.magnitude, r.size, r.ra, r.dec}), r, "size", r.size).Problem();
}

}  // namespace UOCatalog
