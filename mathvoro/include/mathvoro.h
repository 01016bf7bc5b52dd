// Mathvoro: vector, matrix, spherical-coordinate and angle functions over arrays of double.
//
// Vectors are arrays of n doubles (3-vectors x, y, z); matrices are row-major arrays
// (3×3 = nine doubles). The caller owns every array; no function allocates or keeps a
// pointer, none reports an error, and none produces NaN from finite input.
// Output arrays may be the same as input arrays unless a declaration says otherwise.
#ifndef MATHVORO_H
#define MATHVORO_H

#define MATHVORO_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

// ---- Vectors ----

// Vmod: length of the first n components of v (n = 3; n = 2 gives the length of the x-y part).
MATHVORO_API double Vmod(const double* v, int n);

// Vnorm: unit = v / |v| and *length = |v| (length may be null).
// A zero vector gives unit = the zero vector and length 0.
MATHVORO_API void Vnorm(const double* v, double* unit, int n, double* length);

// Vprod: out = a × b (cross product of 3-vectors); out may alias a or b.
MATHVORO_API void Vprod(const double* a, const double* b, double* out);

// SVprod: scalar product of two n-vectors.
MATHVORO_API double SVprod(const double* a, const double* b, int n);

// SV3prod: scalar product of two 3-vectors.
MATHVORO_API double SV3prod(const double* a, const double* b);

// VectorsAngle: angle between two 3-vectors, radians in [0, π]; 0 when either is zero.
// Computed with atan2(|a × b|, a·b), accurate for small and for nearly opposite angles.
MATHVORO_API double VectorsAngle(const double* a, const double* b);

// ---- Matrices ----

// Mprod: C = A·B, A of rowsA × colsA, B of colsA × colsB (3, 3, 1: matrix times vector;
// 1, 3, 3: row vector times matrix). C may alias A or B when C has at most 64 elements.
MATHVORO_API void Mprod(const double* A, const double* B, double* C, int rowsA, int colsA, int colsB);

// M3prod: C = A·B of 3×3 matrices; C may alias A or B.
MATHVORO_API void M3prod(const double* A, const double* B, double* C);

// MV3prod: out = M·v (3×3 matrix times column vector); out may alias v.
MATHVORO_API void MV3prod(const double* M, const double* v, double* out);

// V3Mprod: out = v·M (row vector times 3×3 matrix), that is transpose(M)·v; out may alias v.
MATHVORO_API void V3Mprod(const double* v, const double* M, double* out);

// Mtrans: T = transpose of M (rows × cols in, cols × rows out); T may alias M (for a
// non-square matrix in place, of at most 64 elements).
MATHVORO_API void Mtrans(const double* M, double* T, int rows, int cols);

// MVarrProd: out[k] = M·in[k] for count consecutive cols-vectors (M of rows × cols);
// out holds count rows-vectors. out may alias in when rows == cols.
MATHVORO_API void MVarrProd(const double* M, const double* in, double* out, int rows, int cols, int count);

// ---- Spherical coordinates ----
// A spherical triple is (distance, longitude, latitude): longitude (or right ascension)
// in radians, latitude (or declination) in radians, distance in the vector's unit.

// psf: out = (factor·|xyz|, longitude in [0, 2π), latitude in [−π/2, π/2]).
// The zero vector gives (0, 0, 0); a vector on the axis gives longitude 0.
MATHVORO_API void psf(const double* xyz, double factor, double* out);

// sfp: xyz = Cartesian vector of the spherical triple (distance, longitude, latitude).
MATHVORO_API void sfp(const double* spherical, double* xyz);

// sfp1: xyz = Cartesian vector of the spherical triple (distance, longitude, latitude);
// the same result as sfp, kept as the form the ephemeris library and the event
// searches call.
MATHVORO_API void sfp1(const double* spherical, double* xyz);

// ---- Numbers and angles ----

// SafePow: x^y; for negative x with y = 1/3 (to rounding) the real cube root, for negative
// x with a whole y the real power, and 0 for any other negative x (no NaN).
MATHVORO_API double SafePow(double x, double y);

// Round_LDouble: x rounded to the nearest whole number, halves away from zero.
MATHVORO_API long double Round_LDouble(long double x);

// sign: −1 for a negative value, +1 for a positive one, 0 for zero (and for NaN).
MATHVORO_API int sign(double x);

// Degrees-minutes-seconds record of an angle.
//   degrees  whole degrees (or whole hours in mode 3), never negative
//   minutes  whole minutes, 0..59
//   seconds  seconds, [0, 60), rounded to a thousandth of a second
//   sign     '+' or '-'
struct GMS {
  short degrees;
  short minutes;
  float seconds;
  char sign;
};

// Modes of Rad2GMS and GMS2Rad.
enum {
  GMS_MODE_CIRCLE = 0,    // degrees of a full circle: the angle reduced to [0°, 360°), sign '+'
  GMS_MODE_SIGNED = 1,    // signed degrees: the angle reduced to [−180°, 180°)
  GMS_MODE_LATITUDE = 2,  // signed degrees, not reduced (latitudes, declinations, altitudes)
  GMS_MODE_HOURS = 3      // hours of 15 degrees: the angle reduced to [0h, 24h), sign '+'
};

// Rad2GMS: splits an angle in radians into record, after the reduction of mode. The
// seconds are rounded to 0.001 s and carried into the minutes and degrees, so that a
// value just short of a whole minute reads as the next minute. An unknown mode is taken
// as GMS_MODE_SIGNED. A non-finite angle gives 0°0'0" with sign '+'.
MATHVORO_API void Rad2GMS(double angle, struct GMS* record, short mode);

// GMS2Rad: the angle of record in radians, also written to *out when out is not null.
// Mode 3 reads hours, every other mode degrees. Modes 1 and 2 give a negative angle when
// the sign is '-' or any field is negative; modes 0 and 3 only when a field is negative.
MATHVORO_API double GMS2Rad(const struct GMS* record, double* out, short mode);

#ifdef __cplusplus
}

// The 3-vector routines a caller runs once per point (a star, a line's point) as inline
// functions, for C++ callers that take them in their inner loops; the exported functions
// above compute through these, so both give the same results bit for bit.
namespace mathvoro {

inline void Vprod(const double* a, const double* b, double* out) {
  const double x = a[1] * b[2] - a[2] * b[1];
  const double y = a[2] * b[0] - a[0] * b[2];
  const double z = a[0] * b[1] - a[1] * b[0];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

inline double SV3prod(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

inline void MV3prod(const double* M, const double* v, double* out) {
  const double x = M[0] * v[0] + M[1] * v[1] + M[2] * v[2];
  const double y = M[3] * v[0] + M[4] * v[1] + M[5] * v[2];
  const double z = M[6] * v[0] + M[7] * v[1] + M[8] * v[2];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

inline void V3Mprod(const double* v, const double* M, double* out) {
  const double x = v[0] * M[0] + v[1] * M[3] + v[2] * M[6];
  const double y = v[0] * M[1] + v[1] * M[4] + v[2] * M[7];
  const double z = v[0] * M[2] + v[1] * M[5] + v[2] * M[8];
  out[0] = x;
  out[1] = y;
  out[2] = z;
}

}  // namespace mathvoro
#endif

#endif  // MATHVORO_H
