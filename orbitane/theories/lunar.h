// Lunar series: geocentric position of the Moon from a truncated ELP 2000-82B.
//
// The main problem (longitude 218, latitude 188, distance 155 terms) and the planetary
// perturbations (longitude 244/154/25, latitude 64/64/12, distance 115/69/19 terms multiplied
// by T^0/T^1/T^2) of the lunar theory ELP 2000-82B (Chapront-Touze & Chapront 1983, A&A 124,
// 50; 1988, A&A 190, 342), truncated by F. Mignard (2019). The series give the longitude and
// latitude on the mean ecliptic of date and the distance; Laskar's precession turns them to
// the inertial ecliptic of J2000, and a fixed rotation to the equator of J2000.
//
// The tables are compiled in from the data files at build time. InitMoonSeries prepares the
// argument of every term once per process (std::call_once, so any first caller on any thread
// is safe); every evaluator calls it first.
//
// Internal to liborbitane.
#ifndef ORBITANE_THEORIES_LUNAR_H
#define ORBITANE_THEORIES_LUNAR_H

// A main-problem term: A sin(iD D + il' l' + il l + iF F) (longitude, latitude; arcsec) or
// A cos(...) (distance; km).
struct LunarMainTerm {
  short mult[4];  // multipliers of D, l', l, F
  double A;
};

// A perturbation term: A sin(phase + sum of multiplier x argument), arguments in the order
// Mercury, Venus, Earth, Mars, Jupiter, Saturn, Uranus, Neptune (mean longitudes), zeta,
// D, l', l, F.
struct LunarPerturbationTerm {
  short mult[13];
  double phaseDeg;  // degrees
  double A;         // arcsec (longitude, latitude) or km (distance)
};

// Term counts, [coordinate longitude, latitude, distance] and [power of T 0, 1, 2].
constexpr int kLunarMainCount[3] = {218, 188, 155};
constexpr int kLunarPerturbationCount[3][3] = {{244, 154, 25}, {64, 64, 12}, {115, 69, 19}};

extern const LunarMainTerm kLunarMainLongitude[218];
extern const LunarMainTerm kLunarMainLatitude[188];
extern const LunarMainTerm kLunarMainDistance[155];
extern const LunarPerturbationTerm kLunarPerturbationLongitudeT0[244];
extern const LunarPerturbationTerm kLunarPerturbationLongitudeT1[154];
extern const LunarPerturbationTerm kLunarPerturbationLongitudeT2[25];
extern const LunarPerturbationTerm kLunarPerturbationLatitudeT0[64];
extern const LunarPerturbationTerm kLunarPerturbationLatitudeT1[64];
extern const LunarPerturbationTerm kLunarPerturbationLatitudeT2[12];
extern const LunarPerturbationTerm kLunarPerturbationDistanceT0[115];
extern const LunarPerturbationTerm kLunarPerturbationDistanceT1[69];
extern const LunarPerturbationTerm kLunarPerturbationDistanceT2[19];

// InitMoonSeries: prepares the series once per process: the argument of every main-problem term
// as a polynomial of degree 4 in T (radians), the phase at T = 0 and the frequency of every
// perturbation term, the equator matrix. Later calls return at once.
void InitMoonSeries();

// MoonSeriesPolar: the Moon from the series, referred to the mean ecliptic and equinox of date.
// Given:     T          double  Julian centuries of dynamical time from JD 2451545.0
// Returned:  longitude  double  rad, reduced by a floating remainder modulo 2 pi (keeps the
//                               sign of a negative value)
//            latitude   double  rad
//            distance   double  AU (geocentric, centre to centre)
void MoonSeriesPolar(double T, double* longitude, double* latitude, double* distance);

// MoonEclipticJ2000: geocentric rectangular position, AU, inertial ecliptic and equinox J2000.
// Given:     day, fraction  the instant in dynamical time (Julian day number and fraction)
void MoonEclipticJ2000(long day, double fraction, double* out3);

// MoonEquatorialJ2000: the same, rotated to the equator of J2000.
void MoonEquatorialJ2000(long day, double fraction, double* out3);

// Result of MoonStateHook for an instant that is not a finite number.
constexpr unsigned char kMoonInstantNotServed = 111;

// MoonStateHook: the Moon object's state hook.
// Given:     day, fraction  instant in dynamical time; body (unused: the Moon, 301)
//            withVelocity   also give the velocity
// Returned:  out6  geocentric position (AU), equator J2000; with withVelocity, out6[3..5] the
//                  velocity (AU/day), the time derivative of the same series (and of the
//                  precession from the ecliptic of date), evaluated with them
//            result  0; kMoonInstantNotServed (111), with out6 all zero, for an instant that
//                    is not a finite number
unsigned char MoonStateHook(long day, double fraction, int body, bool withVelocity, double* out6);

#endif  // ORBITANE_THEORIES_LUNAR_H
