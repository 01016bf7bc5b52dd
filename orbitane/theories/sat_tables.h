// Tables of the natural-satellite theories, written at build time by orbitane_satgen
// (tools/satgen) from the published series in the shared data folder (satellites/):
// MarsSat V1.0 (Lainey, Dehant & Paetzold 2007), the Meeus chapter 44 Galilean terms,
// TASS 1.7 (Vienne & Duriez 1995; Duriez & Vienne 1997), GUST86 (Laskar & Jacobson
// 1987) and the JPL mean elements of the planetary satellites. The definitions live in
// the generated file sat_tables_generated.cpp; nothing here is edited by hand.
#ifndef ORBITANE_SAT_TABLES_H
#define ORBITANE_SAT_TABLES_H

namespace orbitane::sat {

// ---- MarsSat V1.0 (Phobos, Deimos) ----
// Element = sum of amplitude * exp(i * (frequency * t2 + phase)), t2 = TDB JD - 2445053.5
// in days; the real part for a and L, the complex sum for z = k + ih and zeta = q + ip.
enum MarsSatElement { kMarsA = 0, kMarsL = 1, kMarsZ = 2, kMarsZeta = 3 };
struct MarsSatTerm {
  int sat;           // 1 Phobos, 2 Deimos
  int element;       // MarsSatElement
  double amplitude;  // AU for a, radians for L, unitless for z and zeta
  double frequency;  // radians per day (2 pi / period; 0 for a constant term)
  double phase;      // radians
};
struct MarsSatConstants {
  double lRate;  // secular mean motion, radians per day
  double lAcc;   // secular acceleration of the mean longitude, radians per day squared
  double mu;     // GM of Mars plus the satellite, solar masses (times k^2 gives AU^3/day^2)
};
extern const MarsSatTerm kMarsSatTerms[];
extern const int kMarsSatTermCount;
extern const MarsSatConstants kMarsSatConstants[2];
// Mars pole used to rotate the Mars mean equator of date to the J2000 Earth equator:
// node and inclination (degrees) at J2000 and their rates (degrees per Julian century).
extern const double kMarsPoleNode0Deg, kMarsPoleIncl0Deg, kMarsPoleNodeRate, kMarsPoleInclRate;

// ---- Meeus chapter 44 (Io, Europa, Ganymede, Callisto) ----
// Fundamental arguments, degrees: value = c0 + c1 * t, t = TDB JD - 2443000.5 in days.
enum Meeus44Symbol {
  kMl1, kMl2, kMl3, kMl4, kMpi1, kMpi2, kMpi3, kMpi4, kMom1, kMom2, kMom3, kMom4,
  kMpsi, kMG, kMGp, kMPI, kMPHIlam, kMeeus44SymbolCount
};
// Multipliers of a term: the 17 symbols above, then L1..L4 (true longitudes) and S1..S3
// (the longitude sums of satellites 1 to 3).
constexpr int kMeeus44MultCount = 24;
enum Meeus44Quantity { kMeeusLon = 0, kMeeusTanB = 1, kMeeusRadius = 2 };
struct Meeus44Term {
  int moon;         // 1 to 4
  int quantity;     // Meeus44Quantity
  int isCos;        // 1 for a cosine term, 0 for a sine term
  double amp;       // degrees (longitude), unitless (tan B and relative radius)
  double constDeg;  // constant part of the argument, degrees
  double mult[kMeeus44MultCount];  // integers except a few multipliers of S1..S3
};
struct Meeus44Linear {
  double c0;  // degrees
  double c1;  // degrees per day
};
extern const Meeus44Term kMeeus44Terms[];
extern const int kMeeus44TermCount;
extern const Meeus44Linear kMeeus44Symbols[kMeeus44SymbolCount];

// ---- TASS 1.7 (Mimas to Iapetus) ----
// Term of a series: argument = phase + freq * T + sum ik[j] * DLO[j], T in Julian years
// from JD 2444240.0 (days from the Hyperion epoch for satellite 7, whose ik are zero).
struct TassTerm {
  double amp;
  double phase;  // radians
  double freq;   // radians per Julian year (per day for Hyperion)
  signed char ik[8];
};
// One series: terms [first, first + count); the first criticalCount of them (lambda only)
// are the long-period terms that make up DLO. c0, c1: constant and rate of lambda (rad,
// rad per year) or, for Hyperion, the constant of the p and lambda series.
struct TassSeries {
  int first;
  int count;
  int criticalCount;
  double c0;
  double c1;
};
extern const TassTerm kTassTerms[];
extern const int kTassTermCount;
extern const TassSeries kTassSeries[8][4];  // [satellite - 1][p, lambda, z, zeta]
extern const double kTassGk;                // Gauss constant
extern const double kTassInvMassSaturn;     // 1 / mass of Saturn (solar masses)
extern const double kTassEquatorInclDeg;    // inclination of Saturn's equator on the J2000 ecliptic
extern const double kTassEquatorNodeDeg;    // its node on the J2000 ecliptic
extern const double kTassInvMass[9];        // 1 / satellite masses (in Saturn masses)
extern const double kTassMeanMotion[9];     // radians per day
extern const double kTassHyperionEpochJd;
extern const double kTassHyperionMeanMotion;  // radians per day

// ---- GUST86 (Miranda, Ariel, Umbriel, Titania, Oberon in the theory's own order) ----
enum Gust86Element { kGustN = 0, kGustL = 1, kGustK = 2, kGustH = 3, kGustQ = 4, kGustP = 5 };
enum Gust86Kind { kGustConst = 0, kGustT = 1, kGustCos = 2, kGustSin = 3 };
struct Gust86Term {
  int sat;      // 1 Miranda .. 5 Oberon
  int element;  // Gust86Element
  int kind;     // Gust86Kind
  double coef;  // radians (per day for N), already scaled from the table's 1e-6 units
  signed char mult[15];  // AN1..5, AE1..5, AI1..5
};
struct Gust86Satellite {
  double fqn;  // rad/day
  double fqe;  // deg per Julian year
  double fqi;  // deg per Julian year
  double phn, phe, phi;  // radians
  double gms;  // km^3/s^2
};
extern const Gust86Term kGust86Terms[];
extern const int kGust86TermCount;
extern const Gust86Satellite kGust86Satellites[5];
extern const double kGust86Gmsu;        // GM of Uranus and its satellites, km^3/s^2
extern const double kGust86PoleRaDeg;   // Uranus pole, B1950 equator and equinox
extern const double kGust86PoleDecDeg;

// ---- JPL mean elements ----
enum MeanElementsPlane { kPlaneLaplace = 0, kPlaneEcliptic = 1, kPlaneEquatorial = 2 };
struct SatMeanElements {
  const char* id;      // upper-case name as the JPL table gives it (e.g. "AMALTHEA")
  const char* parent;  // "JUPITER", "SATURN", ...
  double epochJd;      // TT Julian date
  int plane;           // MeanElementsPlane
  double poleRaDeg, poleDecDeg;  // Laplace pole, J2000 equator (0 when not given)
  double aKm, e, iDeg, nodeDeg, wDeg, mDeg;
  double nDegPerDay;   // mean motion (rate of the mean longitude)
  double nodePeriodYr, apsePeriodYr;  // 0 when not given
  double gmKm3s2;      // 0 when not given
};
extern const SatMeanElements kSatMeanElements[];
extern const int kSatMeanElementsCount;

}  // namespace orbitane::sat

#endif
