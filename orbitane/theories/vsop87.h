// VSOP87 planetary series: heliocentric positions and velocities of Mercury to Neptune.
//
// Version A of VSOP87 (Bretagnon & Francou 1988, A&A 202, 309): heliocentric rectangular
// coordinates referred to the dynamical ecliptic and equinox J2000, here rotated into the
// equator of J2000 (the FK5 frame of DE200). The coefficients of the eight planets (39,198
// terms) are compiled in from the data files at build time, in the files' term order; a
// run-time truncation keeps the terms whose amplitude is above a per-body threshold.
//
// Internal to liborbitane.
#ifndef ORBITANE_THEORIES_VSOP87_H
#define ORBITANE_THEORIES_VSOP87_H

// One term: A cos(B + C t), t in Julian millennia from JD 2451545.0 (TDB).
struct Vsop87Term {
  double A;  // amplitude, AU (never negative)
  double B;  // phase, rad
  double C;  // frequency, rad per Julian millennium
};

// One series: the terms of one coordinate and one power of t, in the data files' order (which
// is close to, but not strictly, decreasing amplitude).
struct Vsop87Series {
  const Vsop87Term* terms;
  long count;
};

// kVsop87Series[body - 1][coordinate X, Y, Z][power of t 0..5]; an empty series has count 0.
extern const Vsop87Series kVsop87Series[8][3][6];
// Number of terms of all eight bodies together.
extern const long kVsop87TermCount;

// Result of PlanetVSOP87 for a body it does not compute.
constexpr unsigned char kVsop87BodyNotServed = 111;

// PlanetVSOP87: heliocentric state of a major planet from VSOP87A, truncated.
// Given:     day           long    } instant in dynamical time (Julian day number and fraction;
//            fraction      double  } the day difference from 2451545 is formed as an integer)
//            body          int     1 Mercury, 2 Venus, 3 Earth (not the Earth-Moon barycentre),
//                                  4 Mars, 5 Jupiter, 6 Saturn, 7 Uranus, 8 Neptune
//            withVelocity  bool    also compute the velocity
// Returned:  out           double[6]  position (AU) then velocity (AU/day), equator and
//                                  equinox of J2000; all six are zeroed first, so the velocity
//                                  stays zero when not asked for and a refused body leaves zeros
//            result        0 on success, kVsop87BodyNotServed (111) for a body outside 1..8
//                                  or an instant that is not a finite number
// Notes:     1. Truncation: per power alpha of t a threshold a0 P / (10 (q - 2) e) with the
//               body's precision P (1e-8 AU Mercury to Mars, 1e-7 Jupiter, 1e-6 Saturn to
//               Neptune), q = -log10 P, a0 the body's scale, e = 1 for alpha = 0 and
//               |t^alpha| + alpha |t^(alpha-1)| 1e-4 otherwise. A series stops at its first
//               term below the threshold, so the higher powers, negligible near J2000, come in
//               as |t| grows.
//            2. Ecliptic to equator: the VSOP87 rotation to the FK5 J2000 frame.
//            3. Every t is accepted; the theory itself is meant for a few millennia about J2000.
// Reference: Bretagnon & Francou 1988; VSOP87 notice (CDS VI/81).
unsigned char PlanetVSOP87(long day, double fraction, int body, bool withVelocity, double* out);

// Vsop87Evaluate: sums the 18 series of one body at t (Julian millennia from J2000).
// Given:     series        the body's series [X, Y, Z][power 0..5]
//            t             double  Julian millennia from JD 2451545.0
//            thresholds    double[6] or nullptr: per power, the amplitude at which a series
//                                  stops (see PlanetVSOP87); nullptr uses every term
//            withVelocity  bool
// Returned:  out           double[6]  ecliptic J2000 position (AU), then velocity (AU/day) when
//                                  asked for; otherwise out[3..5] are left untouched
void Vsop87Evaluate(const Vsop87Series (&series)[3][6], double t, const double* thresholds,
                    bool withVelocity, double* out);

// Vsop87Thresholds: the truncation thresholds (AU) of PlanetVSOP87 for body 1..8 at t.
void Vsop87Thresholds(int body, double t, double thresholds[6]);

// Vsop87EclipticToEquator: the rotation of PlanetVSOP87 from the VSOP87 ecliptic J2000 to the
// FK5 equator J2000, applied to one vector (in and out may be the same array).
void Vsop87EclipticToEquator(const double in[3], double out[3]);

#endif  // ORBITANE_THEORIES_VSOP87_H
