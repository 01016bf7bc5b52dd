// The ranges a user object's values must lie in, and the check of a whole record.
//
// The editor pages refuse a value outside these ranges (UOPages::Validate); a catalogue
// record is checked against the same ranges when it is read (RecordProblem), so that a
// damaged catalogue (random bytes, a record cut or shifted) never yields objects the editor
// could not have made. Angles are in degrees, distances in AU, as the pages show them.
#ifndef USEROBJECTS_USEROBJECTCHECKS_H
#define USEROBJECTS_USEROBJECTCHECKS_H

#include <string>

#include "UserObjectRecords.h"

namespace UOCatalog {

struct Range {
    double low, high;
    bool Holds(double v) const { return v >= low && v <= high; }
};

namespace Limits {
inline constexpr Range kInclination{1e-06, 180};
inline constexpr Range kAngle{0, 360};  // node, argument of perihelion, mean anomaly
inline constexpr Range kAsteroidEccentricity{0, 0.99999};
inline constexpr Range kCometEccentricity{0, 3};
inline constexpr Range kCraftEccentricity{0, 5};
inline constexpr Range kTwoLineEccentricity{0, 0.999999};
inline constexpr Range kAsteroidDistance{0.1, 150};
inline constexpr Range kSolarDistance{0.002, 150};  // comets, spacecraft about the Sun
// A spacecraft about a planet: 0.1 to 150 of the planet's equatorial radii.
inline constexpr Range kPlanetRadii{0.1, 150};
inline constexpr Range kSize{0.01, 1000};  // diameters and sizes; -1 stands for "not given"
inline constexpr Range kSlope{0, 0.5};     // G
inline constexpr Range kMagnitude{-2, 25};
inline constexpr Range kA1{-9.99, 9.99};
inline constexpr Range kA2{-9.9999, 9.9999};
inline constexpr Range kMeanMotion{0.1, 18};  // revolutions a day
inline constexpr Range kSetTerm{-1, 1};       // the derivatives and B* of a two-line set
inline constexpr Range kProperMotion{-10000, 10000};  // milliarcseconds a year
inline constexpr Range kRadialVelocity{-500, 500};    // km/s
inline constexpr Range kColourIndex{-5, 5};
}  // namespace Limits

// RecordProblem: why a record read from a catalogue cannot be one of the user's objects (a
// name missing, too long or holding control bytes; a number that is not finite or lies
// outside its range), naming the field; empty when the record is sound. Values are compared
// with a slack of a billionth of their range, as the conversions to the units shown and back
// move a value on a limit by a rounding. A spacecraft about a planet is held to the smallest
// and largest planet's radius, a two-line set to the physical ranges its import allows.
std::string RecordProblem(const AsteroidRecord& r);
std::string RecordProblem(const CometRecord& r);
std::string RecordProblem(const CraftRecord& r);
std::string RecordProblem(const StarRecord& r);
std::string RecordProblem(const DeepSkyRecord& r);

}  // namespace UOCatalog

#endif  // USEROBJECTS_USEROBJECTCHECKS_H
