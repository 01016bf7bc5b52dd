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

// The instants the three computing libraries serve: Julian dates within this many days of
// day 0 (about 27,000 years either side of the present). A computation asked outside, or
// at an instant that is not a finite number, gives its empty answer (false, a "not served"
// code or no events) at once; it never converts such an instant to a whole day.
constexpr double kInstantLimitDays = 1e7;
// UsableJulianDate: |t| < kInstantLimitDays (false for NaN and the infinities).
inline bool UsableJulianDate(double t) { return t > -kInstantLimitDays && t < kInstantLimitDays; }
// UsableInstant: the same for the instant (day, fraction).
inline bool UsableInstant(long day, double fraction) {
  return fraction > -kInstantLimitDays && fraction < kInstantLimitDays &&
         UsableJulianDate(static_cast<double>(day) + fraction);
}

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
EPHEMIX_API bool Init(char* path);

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

// Two-body orbits: elements to position and velocity and back, for ellipses, parabolas
// and hyperbolas. Lengths are in one unit of the caller's choice (AU in the ephemeris
// library), times in days, the gravitational parameter mu in length^3/day^2, angles in
// radians, mean motions in radians per day. Vectors are in the frame the elements refer
// to (i, node and perihelion measured from its x-y plane and x axis).
// Anomaly solvers: parabola when |e - 1| <= 1e-6 (Barker's equation D + D^3/3 = M,
// D = tan(nu/2)), ellipse when e < 1, hyperbola (e sinh H - H = M) when e > 1; Newton steps
// until a step moves by at most 1e-10, at most 30 steps.

// Elements: osculating elements of an orbit.
struct Elements {
  double a;              // semi-major axis when e < 1; perihelion distance q when e >= 1
  double e;              // eccentricity (exactly 1 for a parabola)
  double i;              // inclination, [0, pi]
  double Omega;          // longitude of the ascending node, [0, 2pi)
  double omega;          // argument of perihelion, [0, 2pi)
  double n;              // mean motion; parabola sqrt(mu / (2 q^3)); hyperbola sqrt(mu / |a|^3)
  double M;              // mean anomaly at the epoch; parabola D + D^3/3 with D = tan(nu/2);
                         // hyperbola e sinh H - H
  long epochDay;         // } the instant at which M holds
  double epochFraction;  // }
};

// tagAster_SPH: an asteroid record of the catalogue, packed little-endian fields at odd byte
// offsets (floats are IEEE single precision). Only the fields named here are read; the
// other bytes belong to the catalogue.
struct tagAster_SPH {
  static constexpr int kSize = 84;
  static constexpr int kA = 35;      // float: semi-major axis a, or q when e >= 1
  static constexpr int kE = 39;      // float: eccentricity
  static constexpr int kP = 43;      // float x3: unit vector towards perihelion (x, y, z)
  static constexpr int kQ = 55;      // float x3: unit vector 90 degrees ahead in the orbit plane
  static constexpr int kN = 67;      // float: mean motion
  static constexpr int kM = 71;      // float: mean anomaly at the epoch
  static constexpr int kEpoch = 77;  // int32: Julian day number; the epoch is 0h, day + 0.5
  unsigned char bytes[kSize];
};

// tagComet_SPH: a comet record of the catalogue, packed little-endian fields at odd byte
// offsets (doubles are IEEE double precision). Only the fields named here are read.
struct tagComet_SPH {
  static constexpr int kSize = 147;
  static constexpr int kA = 55;              // double: a, or q when e >= 1
  static constexpr int kE = 63;              // double: eccentricity
  static constexpr int kP = 71;              // double x3: unit vector towards perihelion
  static constexpr int kQ = 95;              // double x3: unit vector 90 degrees ahead
  static constexpr int kN = 119;             // double: mean motion
  static constexpr int kM = 127;             // double: mean anomaly at the epoch
  static constexpr int kEpochDay = 135;      // int32: epoch day
  static constexpr int kEpochFraction = 139;  // double: epoch fraction
  unsigned char bytes[kSize];
};

// Kepler: position (and velocity) at the instant (day, fraction) from elements.
// Given:     withVelocity  non-zero: velocity is written too
//            mu            gravitational parameter (used for the velocity only)
//            day, fraction the instant, in the time scale of the epoch
//            elements      M = n (instant - epoch) + M
// Returned:  position[3], velocity[3] (velocity may be null when not asked for)
//            bool          false when the anomaly did not converge in 30 steps (the
//                          outputs are still filled from the last step), or when the
//                          elements cannot describe an orbit (a non-finite value, e < 0,
//                          a <= 0; mu <= 0 with velocity asked) or the state overflows:
//                          then the outputs are zero.
// Notes:     the first field is q when e >= 1; the semi-latus rectum is q (1 + e) for every
//            conic and |a| = q / (e - 1) for the hyperbola. Within 1e-9 of M = 0 (or 2pi)
//            the ellipse takes E = 0, within 1e-9 of pi E = pi. On the parabolic path with
//            e != 1, n and M are the ellipse's (q = a (1 - e)) or hyperbola's; M is turned
//            into Barker's by the factor (2 |1 - e|^3)^(-1/2).
EPHEMIX_API bool Kepler(short withVelocity, double mu, long day, double fraction, Elements elements,
                        double* position, double* velocity);

// KeplerPQ: state of a catalogue asteroid, position = xi P + eta Q from the record's
// perihelion vectors; velocity from the record's mean motion (no mu needed).
// Returned:  state[6] position, then velocity (written only when withVelocity is non-zero);
//            bool as Kepler; false and zeros for a null record or unusable fields.
EPHEMIX_API bool KeplerPQ(short withVelocity, long day, double fraction, const tagAster_SPH* record,
                          double* state);

// KeplerPQComets: as KeplerPQ for a catalogue comet; the parabola is solved in closed form.
EPHEMIX_API bool KeplerPQComets(short withVelocity, long day, double fraction, const tagComet_SPH* record,
                                double* state);

// KepElla: state of an elliptic orbit from elements (a, e, i, M, omega, Omega) in that
// order; Kepler's equation by Steffensen's acceleration of E = M + e sin E to 2^-49.
// Returned:  state[6] position, then velocity
//            int      the number of rounds; -1 (nothing written) unless 0 <= e < 1,
//                     mu >= 2^-49, a >= 2^-49 and 0 <= i < pi; -1000 (nothing written)
//                     when 1000 rounds did not converge.
EPHEMIX_API int KepElla(const double* elements, double mu, double* state);

// ElementsToVector: position (and velocity) from elements with longitudes: varpi the
// longitude of perihelion, L the mean longitude (M = L - varpi). Below e = 0.2 the true
// anomaly comes from the equation of the centre to e^5, above from Kepler's equation to
// 1e-6 rad (at most 30 steps).
// Returned:  position[3], *radius, velocity[3] (only when withVelocity is non-zero)
//            bool  false when e >= 0.99999, or when the elements describe no ellipse (a
//                  non-finite value, e < 0, a <= 0; mu <= 0 with velocity asked for): then
//                  *radius = 0 and nothing else is written.
EPHEMIX_API bool ElementsToVector(short withVelocity, double mu, double a, double e, double i, double Omega,
                                  double varpi, double L, double* position, double* radius,
                                  double* velocity);

// VectorToElements: osculating elements of a position and velocity about a body of
// gravitational parameter mu. The epoch fields are not written: the caller sets them to
// the instant of the state. 1/a = 2/|r| - |v|^2/mu; |1/a| <= 1e-9 is taken as a parabola
// (e = 1). An equatorial orbit (i within 1e-9 of 0 or pi) has Omega = 0 (pi when
// retrograde) and omega measured in the sense of the motion. A circular orbit
// (e <= 1e-9) puts the perihelion at the body (omega its argument of latitude, M = 0).
// Motion along a line (r x v = 0) takes an orbit plane through the position.
// Returned:  bool  true; false only when mu <= 0, the position is zero, an input is not
//                  finite or an element would not be (vectors near the limits of doubles),
//                  and then every field but the epoch is 0.
EPHEMIX_API bool VectorToElements(double mu, const double* position, const double* velocity,
                                  Elements* elements);

// CalcPEM: semi-latus rectum p = |r x v|^2 / mu, eccentricity e (1 when |1/a| <= 1e-9) and
// the angle arccos(x/|r|) of the position from the x axis, with the sign of y.
// A zero position gives angle 0; mu <= 0 gives p = e = 0.
EPHEMIX_API void CalcPEM(double mu, const double* position, const double* velocity, double* p, double* e,
                         double* angle);

// Eq_Orb: the perifocal frame of a state: rows P (towards perihelion), Q, W (the orbit
// normal r x v), so that perifocal = frame . equatorial. For a near-circular orbit
// (|eccentricity vector| / mu < 1e-4) P is taken towards the position. Degenerate input
// (motion along a line, zero vectors) still gives an orthonormal frame.
EPHEMIX_API void Eq_Orb(double mu, const double* position, const double* velocity, double* frame);

// ---- Eclipse geometry ----

// BesselElems: Besselian elements of a solar eclipse, in the fundamental plane through the
// Earth's centre perpendicular to the shadow axis.
struct BesselElems {
  double x;      // Moon's coordinate towards increasing right ascension, Earth radii
  double y;      // Moon's coordinate towards the north, Earth radii
  double sinD;   // sine of the declination d of the shadow axis
  double cosD;   // cosine of d
  double mu;     // Greenwich hour angle of the shadow axis, radians in [0, 2pi)
  double l2;     // radius of the umbral cone in the plane, Earth radii (negative: total)
  double l1;     // radius of the penumbral cone in the plane, Earth radii
  double tanF1;  // tangent of the penumbral cone's half-angle
  double tanF2;  // tangent of the umbral cone's half-angle
};

// PossibilityOfEclipse: the syzygy of a lunation and whether an eclipse can happen there.
// Given:     kind  0: new moon (solar eclipse); 1: full moon (lunar eclipse); other: new moon
//            *day, *fraction  an instant, dynamical time
// Returned:  *day, *fraction  kinds 0 and 1: the first syzygy of the kind after the
//                  instant; other kinds: the last new moon at or before it (instants within
//                  1e-6 day count as equal, so a syzygy fed back moves on to the next one).
//                  The instant is the mean phase (day its whole part), then, where the
//                  Moon is near a node (|sin F| <= 0.36), corrected to greatest eclipse; the
//                  corrected fraction may leave [0, 1) (renormalise with Adjust_JD).
//            u     radius of the umbra in the fundamental plane minus its mean (Earth radii)
//            gamma least distance of the shadow axis from the Earth's centre (Earth radii)
//            radius  kind 1 only: radius of the penumbra 0.5458 + 0.04 cos M'
//            bool  false when the Moon is too far from a node (u, gamma, radius not
//                  written), for kind 0 also when |gamma| > 1.5432 + u; true otherwise.
// Reference: Meeus, Astronomical Formulae for Calculators, eclipses (lunations from 1900).
EPHEMIX_API bool PossibilityOfEclipse(short kind, long* day, double* fraction, double& u, double& gamma,
                                      double& radius);

// BessEl: Besselian elements of a solar eclipse at an instant.
// Given:     day, fraction  the instant, read as universal time by the sidereal time
//            moon, sun      geocentric positions, AU, true equator and equinox of date
//            moonRadius, sunRadius, earthRadius  km (1 AU = 149597870.66 km)
// Returned:  elements; mu = apparent sidereal time of the instant (SiderialTime of the
//            instant plus ET - UT from ET_UT::Get) minus the axis's right ascension. Given
//            universal time, mu is the Greenwich hour angle; given dynamical time, as the
//            eclipse search passes it, mu is the ephemeris hour angle of published tables
//            of Besselian elements (local circumstances then subtract ET - UT).
// Notes:     degenerate geometry gives finite elements: an axis towards a pole takes
//            right ascension 0; coincident Sun and Moon take the axis towards the north.
//            Unusable input (a non-finite value, earthRadius <= 0) leaves elements unwritten.
EPHEMIX_API void BessEl(long day, double fraction, const double* moon, double moonRadius, const double* sun,
                        double sunRadius, double earthRadius, BesselElems* elements);

// FundamentalCoor: projection of a body on the plane perpendicular to an axis.
// Given:     axis  (not read, alpha_A, delta_A); body (rho, alpha_B, delta_B)
// Returned:  out[0] = -rho cos dB sin(dalpha), out[1] = rho (cos dA sin dB - sin dA cos dB
//            cos(dalpha)), out[2] = rho (sin dA sin dB + cos dA cos dB cos(dalpha)), the
//            distance along the axis; dalpha = alpha_B - alpha_A.
EPHEMIX_API void FundamentalCoor(const double* axis, const double* body, double* out);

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
  double ao;  // recovered semi-major axis, Earth radii
  double aonDeep;  // (ke / no)^(2/3), Earth radii (deep space)
  double sinio, cosio;  // sine and cosine of the inclination at the epoch
  // deep-space (SDP4) lunar-solar periodic coefficients: those of the eccentricity (e2,
  // e3), inclination (i2, i3), mean anomaly (l2 to l4), perigee (gh2 to gh4) and node (h2,
  // h3), each the Sun's ([0], the report's se2 ... sh3) beside the Moon's ([1], ee2 ...
  // xh3), so that the two bodies' terms are computed side by side
  struct Periodics {
    double e2[2], e3[2], i2[2], i3[2], l2[2], l3[2], l4[2], gh2[2], gh3[2], gh4[2], h2[2], h3[2];
  };
  Periodics periodics;
  double zmos, zmol;  // mean anomalies of the Sun and the Moon at the epoch, radians
  // deep-space secular rates
  double dedt, didt, dmdt, dnodt, domdt, xfact, xlamo;
  // resonance terms as complex coefficients (re, im) with their phases folded in.
  // 12-hour resonance: of e^iλ times ω², 1, ω, conj ω, then of e^2iλ times the same;
  // synchronous: of e^iλ, e^2iλ, e^3iλ. ω enters as the unit complex e^iω.
  double res[16];
  double stepc, steps;  // cosine and sine of the perigee's advance over one 720-minute step
  // resonance integrator: time (minutes), mean longitude, mean motion, their rates,
  // cos ω, sin ω and cos λ, sin λ at that time; the same at the epoch
  double atime, xli, xni, xldot, xndt, xnddt, omc, oms, lic, lis;
  double xldot0, xndt0, xnddt0, omc0, oms0, lic0, lis0;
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
// The sidereal angle at the epoch enters only the resonance terms of deep-space orbits;
// there the report's angle and the 1970-based one of the reference code (AIAA 2006-6753,
// operation mode 'a') give positions that drift apart as the resonance integrator runs:
// for the verification set, 12-hour resonant orbits (period near 12 hours, eccentricity from
// 0.5) by up to 21 m at 30 days and 0.32 km at 365 days from the epoch, synchronous
// (24-hour) orbits by up to 8 m and 0.56 km; other deep-space orbits and every near-Earth
// orbit agree within a metre.
// One object serves any number of satellites. The initialisation of the last record is
// kept and reused only when the next record is bit for bit the same, so a result never
// depends on what the object computed before. One object per satellite is the fast path:
// an object shared by several satellites initialises again at every switch.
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
  //                        perturbed elements leave the models' domain (mean motion <= 0;
  //                        mean eccentricity below -0.001 or from 1 up, lunar-solar
  //                        perturbed one outside [0, 1]; negative semi-latus rectum) or
  //                        a value is not finite.
  short TLE2Vec(TLE_Vector& elements, double* state, double days);

 private:
  TLE_Vector last_;      // copy of the record the state below was built from
  TLEModelState model_;  // initialisation of last_
  double gsto_;          // Greenwich sidereal angle at the epoch, radians
  bool ready_;           // model_ holds a successful initialisation of last_
};

#endif  // EPHEMIX_H
