// Element records of the natural-satellite theories: a precessing Kepler ellipse in 19
// doubles, evaluated as Ephemix KepElla does (by Newton's method here for e < 0.8, by KepElla
// itself otherwise), and the records built from the JPL mean elements of the planetary
// satellites.
#ifndef ORBITANE_SAT_ELEMENTS_H
#define ORBITANE_SAT_ELEMENTS_H

namespace orbitane::sat {

// Layout of one record (19 doubles):
//   [0..8]   3x3 matrix by rows, from the orbit's reference plane to the J2000 equator
//   [9]      epoch, modified Julian date (JD - 2400000.5)
//   [10]     semi-major axis, km
//   [11]     eccentricity
//   [12]     inclination on the reference plane, degrees
//   [13..15] mean anomaly, argument of periapsis, longitude of the ascending node at the
//            epoch, degrees
//   [16..18] their rates, degrees per day
constexpr int kElementRecordSize = 19;
enum ElementRecordField {
  kRecMatrix = 0, kRecEpochMjd = 9, kRecAKm = 10, kRecE = 11, kRecIDeg = 12,
  kRecM = 13, kRecW = 14, kRecNode = 15, kRecMRate = 16, kRecWRate = 17, kRecNodeRate = 18
};

// EvaluateElementRecord: the state of the record's orbit at day + fraction.
// Given:    record  19 doubles as above
//           gm      gravitational parameter of the central body, AU^3/day^2
//           day, fraction  instant (Julian date)
//           withVelocity   compute the velocity too
// Returned: out6    position (AU) and velocity (AU/day) in the record's output frame;
//                   only out6[0..2] without velocity; nothing written on failure
//           result  0, or the negative code of KepElla (-1 for e >= 1, a <= 0, gm <= 0,
//                   a non-finite element; -1000 when Kepler's equation does not converge)
int EvaluateElementRecord(const double* record, double gm, long day, double fraction, bool withVelocity,
                          double* out6);

// MakeElementRecord: fills a record from an orbit and the matrix of its reference plane.
void MakeElementRecord(const double matrix[3][3], double epochMjd, double aKm, double e, double iDeg,
                       double mDeg, double wDeg, double nodeDeg, double mRate, double wRate, double nodeRate,
                       double* record);

struct SatMeanElements;
// FindMeanElements: the row of the JPL mean elements of satellite `id`, or null.
const SatMeanElements* FindMeanElements(const char* id);

// RecordFromMeanElements: the record of the JPL mean elements of satellite `id` (upper-case
// name as the JPL table gives it): a precessing ellipse on its Laplace plane, on the J2000
// ecliptic, or on the planet's equator, whose frame the caller gives as `equatorFrame`
// (planet equator to J2000 equator, x axis at the origin of the table's nodes; may be null
// when the planet has no such rows). The nodal and apsidal rates are the table's, and the
// mean anomaly advances at the table's mean motion less those rates. Returns false (record
// untouched) when the table has no such satellite, or it is referred to the planet's
// equator and no frame is given.
bool RecordFromMeanElements(const char* id, const double (*equatorFrame)[3], double* record);

// RecordsFromMeanElements: the records of `count` satellites named in ids, as
// RecordFromMeanElements makes them; a satellite it cannot make gets a record with e = 2,
// which evaluates to KepElla's error.
void RecordsFromMeanElements(const char* const* ids, int count, const double (*equatorFrame)[3],
                             double (*records)[kElementRecordSize]);

}  // namespace orbitane::sat

#endif
