// Rotation elements of the Sun, the planets and their satellites: the right ascension α0 and
// declination δ0 of the north pole and the angle W of the prime meridian, in the equatorial
// frame of J2000, after the IAU/IAG working group's formulas.
//
// The Sun, the planets and Charon follow the working group's 1994-era rows as this library
// has always used them (Saturn's α0 rate is -0.036°/century and Neptune's α0 term +0.70 sin N,
// as in the report). The Moon and the satellites of Mars to Neptune follow the IAU/IAG 2000
// report (Seidelmann et al. 2002, Celest. Mech. 82, 83), whose elements are compiled in at
// build time from the NAIF kernel pck00008.tpc; those satellites with no model there
// (Hyperion 607, Nereid 802, the outer Jovian and Uranian satellites) are not served.
//
// Time arguments: d = (day - 2451545) + fraction, days from J2000.0 (TDB); T = d / 36525,
// Julian centuries. Every angle is returned in radians, reduced with the floating remainder
// modulo 2π, which keeps the sign: an angle that is negative before the reduction stays in
// (-2π, 0].
//
// Internal to liborbitane.
#ifndef ORBITANE_THEORIES_ROTATION_H
#define ORBITANE_THEORIES_ROTATION_H

// The common form of the seventeen rotation functions.
// Given:     day, fraction  instant (Julian day number and fraction, TDB)
//            number         body number; the satellite functions choose the satellite by it,
//                           the others ignore it
// Returned:  alpha0, delta0, W  radians, each reduced modulo 2π keeping its sign; a satellite
//                           function leaves all three untouched for a number it does not serve
using RotationFunction = void (*)(long day, double fraction, int number, double* alpha0,
                                  double* delta0, double* W);

void RotationSun(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationMercury(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationVenus(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationEarth(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationMars(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationJupiter(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationSaturn(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationUranus(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationNeptune(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
void RotationPluto(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
// Charon: any number.
void RotationCharon(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
// The Moon: any number (the body table gives it to 301 only).
void RotationMoon(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
// Phobos 401, Deimos 402.
void RotationMarsMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
// 501-505, 514-516.
void RotationJupiterMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
// 601-606, 608-618.
void RotationSaturnMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
// 701-715.
void RotationUranusMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W);
// 801, 803-808.
void RotationNeptuneMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W);

// ---- Satellite elements (generated from pck00008.tpc) ----

// Most periodic terms of one satellite (and arguments of one planet system).
constexpr int kMaxRotationTerms = 18;

// The arguments of the periodic terms of one planet system (3 the Earth's Moon E1..E13,
// 4 Mars M1.., 5 Jupiter J1.., 6 Saturn S1.., 7 Uranus U1.., 8 Neptune N, N1..): each
// angle = constant + rate·T, degrees and degrees per Julian century.
struct RotationArgument {
  double constantDeg;
  double rateDegPerCentury;
};
struct RotationArgumentSet {
  int planet;
  int count;
  RotationArgument angles[kMaxRotationTerms];
};

// One satellite: α0 = ra[0] + ra[1] T + ra[2] T² + Σ raTerms[k] sin θk,
// δ0 = dec[0] + dec[1] T + dec[2] T² + Σ decTerms[k] cos θk,
// W = pm[0] + pm[1] d + pm[2] d² + Σ pmTerms[k] sin θk, over the termCount first arguments θk
// of its planet system; degrees (T in centuries, d in days). Mars's M2 also carries the
// report's 8.864 T², which the kernel's linear arguments leave out.
struct SatelliteRotationElements {
  int number;
  double ra[3];
  double dec[3];
  double pm[3];
  int termCount;
  double raTerms[kMaxRotationTerms];
  double decTerms[kMaxRotationTerms];
  double pmTerms[kMaxRotationTerms];
};

extern const RotationArgumentSet kRotationArguments[];
extern const int kRotationArgumentSetCount;
extern const SatelliteRotationElements kSatelliteRotation[];
extern const int kSatelliteRotationCount;

#endif  // ORBITANE_THEORIES_ROTATION_H
