// Ephemix: the astronomy maths library of Quorvane.
//
// Time scales and calendar, the ET-UT (delta T) table, nutation, obliquity, sidereal time,
// precession, body frames and proper motion, Kepler orbits and orbital elements, eclipse
// geometry and two-line-element propagation. This header declares every name the library
// exports; everything else stays inside it.
//
// Units: angles in radians, distances in astronomical units unless a declaration says
// otherwise; an instant is a pair (long Julian day, double fraction of the day).
#ifndef EPHEMIX_H
#define EPHEMIX_H

#define EPHEMIX_API __attribute__((visibility("default")))

// ---- Instants and calendar ----

// An instant is a Julian day number and a fraction of a day: the Julian date is
// day + fraction. Julian days begin at noon, so civil midnight is fraction 0.5 of the
// previous day number (2000 January 1, 0:00 is (2451544, 0.5)). Calendar years are
// historical: 1 is AD 1, −1 is 1 BC (there is no year 0). Dates before 1582 October 15
// are Julian-calendar dates, later ones Gregorian. No function here applies a time zone
// or a time scale, checks its arguments or reports an error.

// DJ: calendar date and civil time to an instant. Fields out of their usual range add up
// (hour 24 is 0:00 of the next day, day 32 the first of the next month). Year 0 counts as
// AD 1. The ten days dropped by the reform (1582 October 5 to 14) are read as Julian dates.
EPHEMIX_API void DJ(long* day, double* fraction, short year, short month, short dayOfMonth, short hour,
                    short minute, double second);

// JD: an instant to calendar date and civil time. dayFraction is the part of the day since
// civil midnight, in [0, 1). A fraction in (−1, 0) is accepted. A second within 0.0001 s of
// 60 is carried into the minute and the minute into the hour; the carry stops there, so
// hour can read 24 on the earlier date.
EPHEMIX_API void JD(long day, double fraction, short* year, short* month, short* dayOfMonth, double* dayFraction,
                    short* hour, short* minute, double* second);

// BJ: the instant of an epoch year. kind 'J' or 'j': Julian epoch (J2000 is 2451545.0);
// any other character: Besselian epoch (B1900 is 2415020.31352).
EPHEMIX_API void BJ(char kind, short year, long* day, double* fraction);

// Adjust_JD: moves whole days from the fraction into the day number. On or after Julian
// date 2400000.0 the fraction ends in [0, 1); before it, in (−1, 0], which JD accepts.
EPHEMIX_API void Adjust_JD(long* day, double* fraction);

// ---- ET-UT table ----

// ΔT = ET − UT in seconds: yearly values from 1650 through 2026 (observed values of
// TT − UT1 from 2001 on), cubic segments in Julian centuries from J2000 before 1650 and
// after 2026. Add ΔT/86400 to a UT instant to get ET. The table is a process-wide
// constant; Init and Finish count its users, as the callers bracket their use with them.
namespace ET_UT {

// Init: counts one user in. path names a file that is opened and closed again; nothing is
// read from it, and a null or unreadable path is accepted. Returns true.
EPHEMIX_API bool Init(const char* path);

// Get: ΔT in seconds at the instant (day, fraction). Where two yearly records meet, the
// later one answers; before Julian day 0 the first cubic segment and after 5373484 the
// last one extrapolate. The answer never depends on earlier queries, and Get may be called
// at any time, also before the first Init.
EPHEMIX_API double Get(long day, double fraction);

// Finish: counts one user out (never below zero).
EPHEMIX_API void Finish();

}  // namespace ET_UT

// ---- Nutation, obliquity and sidereal time ----

// All take an instant (day, fraction) in ET/TT and give radians; no time-scale correction
// is applied except in SiderialTime.

// NutBretagnon: short nutation series. Mean obliquity ε0, nutation in longitude Δψ and in
// obliquity Δε; about 0.8" in Δψ from the full IAU 1980 series.
EPHEMIX_API void NutBretagnon(long day, double fraction, double* meanObliquity, double* nutationInLongitude,
                              double* nutationInObliquity);

// EclipseAngle: true obliquity ε0 + Δε of the short series.
EPHEMIX_API double EclipseAngle(long day, double fraction);

// Nutation: the nutation matrix N (row-major 3×3) of the short series, turning the mean
// equator and equinox of date into the true ones: v(true) = N · v(mean); also ε0, Δε, Δψ
// (note the order: obliquity before longitude).
EPHEMIX_API void Nutation(long day, double fraction, double* matrix, double* meanObliquity,
                          double* nutationInObliquity, double* nutationInLongitude);

// NutationSeidelman: IAU 1980 nutation (106 terms) and the IAU 1980 mean obliquity, each
// term's argument evaluated directly. Reference: Seidelmann 1982; Explanatory Supplement
// to the Astronomical Almanac (1992) 3.222.
EPHEMIX_API void NutationSeidelman(long day, double fraction, double& meanObliquity, double& nutationInLongitude,
                                   double& nutationInObliquity);

// NutationSeidelmanBest: the same values as NutationSeidelman, with ten trigonometric
// calls; the terms' sines and cosines come from the addition theorems.
EPHEMIX_API void NutationSeidelmanBest(long day, double fraction, double& meanObliquity,
                                       double& nutationInLongitude, double& nutationInObliquity);

// SiderialTime: Greenwich sidereal time, radians in [0, 2π). The instant is ET; UT is
// ET − ΔT of ET_UT::Get. apparent false: mean sidereal time (IAU 1982 expression, Aoki et
// al. 1982); true: plus the equation of the equinoxes Δψ cos(ε0 + Δε) of the short series.
EPHEMIX_API double SiderialTime(bool apparent, long day, double fraction);

// ---- Precession, body frames and proper motion ----

// Precession: IAU 1976 precession (Lieske et al. 1977) from the mean equator and equinox
// of instant 0 to those of instant 1: v(1) = matrix · v(0). Also the angles ζ, z, θ in
// radians. Any pointer but matrix may be null.
EPHEMIX_API void Precession(long day0, double fraction0, long day1, double fraction1, double* matrix, double* zeta,
                            double* z, double* theta);

// RNB_matrix: the orbital frame of a position and a velocity, rows: (1) from the position
// towards the origin, (2) in the orbit plane against the transverse motion, (3) along
// position × velocity. Degenerate input still gives a right-handed orthonormal matrix:
// a zero position gives the identity; a zero velocity, or one parallel to the position,
// takes in its place the coordinate axis least aligned with the position (x, then y, then
// z on ties).
EPHEMIX_API void RNB_matrix(double* position, double* velocity, double* matrix);

// PlanetographicalMatrix: a body's rotation from its IAU 1994 pole (α0, δ0) and prime
// meridian W. With B turning body-fixed coordinates into the equatorial frame of the pole
// elements, matrix = frame · B and transposed = its transpose. body: 1-9 planets, 10 Moon,
// 11 Sun, 12 Phobos, 13 Deimos, 15-18 and 27-29 Jupiter's, 30-35, 37, 38 Saturn's, 39-43
// Uranus's satellites, 44 Triton, 46 Charon; any other code gives α0 = 0, δ0 = 90°, W = 0.
// Body 3 (the Earth) gives R3(−θ) with θ the apparent sidereal time, and ignores frame.
EPHEMIX_API void PlanetographicalMatrix(long day, double fraction, short body, double* frame, double* transposed,
                                        double* matrix);

// Tycho2SphRecord: a packed star record of the catalogue (no padding, little-endian).
// Fields this library reads, at byte offsets:
//   5, 7, 9    int16 ×3  offset of the unit direction from the zone centre, units 1e−5
//   11, 13, 15 int16 ×3  proper motion of the direction, units 2^−29 per unit of elapsed time
//   17         int16     parallax, units 0.0001" (0: none)
// Bytes 0-4 and 19-22 belong to the catalogue and are not read here.
struct Tycho2SphRecord {
  unsigned char bytes[23];
};

// CalcProperMotion: the direction of a catalogue star (left unnormalised).
// direction = zoneCentre + offset; mode 3 stops there and leaves distance alone; other
// modes add elapsed × motion and set distance = −1; modes 0 and 1 then subtract parallax ×
// observer (observer: position in AU, then velocity, which is not used) and, for a
// positive parallax, set distance = |direction| / parallax in AU.
EPHEMIX_API void CalcProperMotion(double elapsed, double* observer, double* direction, double* zoneCentre,
                                  Tycho2SphRecord* record, unsigned char mode, double& distance);

// CalcProperMotionD: the unit direction of a star from catalogue values.
// raDec = (α, δ) radians; properMotion = (μα, μδ), the rates of α and δ themselves, applied
// as 100 × elapsed × μ; a value above 999998 means missing and counts as 0. parallax in
// milliarcseconds; applied (direction −= p × observer, observer in AU) only when positive
// and below 999998, and then distance = |direction| / p in light years; otherwise
// distance = −1. radialVelocity is not used; no aberration is applied.
EPHEMIX_API void CalcProperMotionD(double elapsed, double* observer, double* direction, double* raDec,
                                   double* properMotion, double parallax, double radialVelocity, double& distance);

// ---- Orbits and orbital elements ----

// ---- Eclipse geometry ----

// ---- Two-line-element propagation ----

// TLE_Vector: the mean elements of one NORAD two-line element set, ten doubles in this
// order. Angles in radians.
struct TLE_Vector {
  double epochJD;  // epoch of the elements, Julian date (UTC as the element set gives it)
  double i0;       // inclination
  double node0;    // right ascension of the ascending node
  double e0;       // eccentricity, [0, 1)
  double omega0;   // argument of perigee
  double M0;       // mean anomaly
  double n0;       // Kozai mean motion, radians per minute
  double ndot;     // first time derivative of the mean motion as carried (not used)
  double nddot;    // second time derivative of the mean motion as carried (not used)
  double bstar;    // drag term B*, per Earth radius
};

// Working state of the SGP4/SDP4 model for one element set: initialisation constants,
// lunar-solar coefficients and the resonance integrator. Internal to TLEConvert.
struct TLEModelState {
  // near-Earth (SGP4) constants
  double aycof, con41, cc1, cc4, cc5, d2, d3, d4, delmo, eta, argpdot, omgcof, sinmao,
      t2cof, t3cof, t4cof, t5cof, x1mth2, x7thm1, mdot, nodedot, xlcof, xmcof, nodecf;
  double no;  // recovered (Brouwer) mean motion, radians per minute
  // deep-space (SDP4) lunar-solar periodic coefficients
  double e3, ee2, se2, se3, sgh2, sgh3, sgh4, sh2, sh3, si2, si3, sl2, sl3, sl4, xgh2, xgh3,
      xgh4, xh2, xh3, xi2, xi3, xl2, xl3, xl4, zmol, zmos;
  // deep-space secular rates and resonance coefficients
  double dedt, didt, dmdt, dnodt, domdt, del1, del2, del3, d2201, d2211, d3210, d3222, d4410,
      d4422, d5220, d5232, d5421, d5433, xfact, xlamo;
  // resonance integrator: time (minutes), mean longitude and mean motion at that time
  double atime, xli, xni;
  int irez;    // 0 none, 1 synchronous (24 h), 2 half-day (12 h) resonance
  bool isimp;  // simplified drag (perigee below 220 km, and every deep-space orbit)
  bool deep;   // SDP4 (recovered period of 225 minutes or more)
};

// TLEConvert: SGP4 (near-Earth) and SDP4 (deep-space) propagation of two-line elements.
// Reference: Hoots and Roehrich, Spacetrack Report No. 3 (1980), with the corrections of
// Vallado, Crawford, Hujsak and Kelso, "Revisiting Spacetrack Report #3", AIAA 2006-6753,
// in the variant that keeps the report's sidereal angle at the epoch
// (1.72944494 + 6.3003880987 (JD - 2433281.5) radians) and its "WGS-72 old" constants
// (ke 0.0743669161, Earth radius 6378.135 km, J2 0.001082616, J3 -0.00000253881,
// J4 -0.00000165597).
// One object serves any number of satellites. The initialisation of the last record is
// kept and reused only when the next record is bit for bit the same, so a result never
// depends on what the object computed before.
class EPHEMIX_API TLEConvert {
 public:
  TLEConvert();   // zeroes the state
  ~TLEConvert();  // nothing to release

  // TLE2Vec: position and velocity of the satellite `days` after the elements' epoch.
  // Given:     elements  TLE_Vector  the element set (not changed)
  //            days      double      time since the epoch, days (may be negative)
  // Returned:  state     double[6]   x, y, z in AU, then vx, vy, vz in AU per day, in the
  //                                  models' own frame (true equator, mean equinox of the
  //                                  elements' epoch, "TEME"); written only on success
  //            short     0 success;
  //                      1 refused, `state` untouched: perigee below 150 km; e0 outside
  //                        [0, 1); n0 <= 0; a non-finite element or time; |days| above
  //                        100000; or, at that time, the orbit has decayed (radius below
  //                        one Earth radius, drag has used up the semi-major axis) or the
  //                        perturbed elements leave the models' domain (mean motion <= 0,
  //                        eccentricity outside [0, 1), negative semi-latus rectum) or
  //                        a value is not finite.
  short TLE2Vec(TLE_Vector& elements, double* state, double days);

 private:
  TLE_Vector last_;      // copy of the record the state below was built from
  TLEModelState model_;  // initialisation of last_
  double gsto_;          // Greenwich sidereal angle at the epoch, radians
  bool ready_;           // model_ holds a successful initialisation of last_
};

#endif  // EPHEMIX_H
