// Rotation elements of the Sun, the planets and their satellites. See rotation.h.
#include "rotation.h"

#include <cmath>

#include "mathvoro_units.h"

namespace {

constexpr double kCenturiesPerDay = 2.7378507871321012e-5;  // 1 / 36525
constexpr long kJ2000Day = 2451545;                // JD of J2000.0 is 2451545.0 (TDB)

// Both fields measure the same interval. The constant spin rates multiply d and the slow pole
// drifts multiply T, so a coefficient must be paired with the field of its own unit: d = 36525
// corresponds to T = 1.
struct TimeArguments {
  double d;  // days from J2000.0
  double T;  // Julian centuries from J2000.0
};

// The large day numbers are subtracted before the fraction is added, so the fraction joins a small
// number and keeps more of its digits. Day 2451546 with fraction 0.5 gives d = 1.5; instants
// before J2000.0 give negative d and T.
TimeArguments Since2000(long day, double fraction) {
  const double d = (static_cast<double>(day) - static_cast<double>(kJ2000Day)) + fraction;
  return {d, d * kCenturiesPerDay};
}

// Degrees to radians, reduced modulo 2π keeping the sign.
double Reduced(double degrees) { return std::fmod(degrees * kRadiansPerDegree, kTwoPiTruncated); }

// Callers add up their angles in degrees and leave conversion and reduction to this step. A W of
// -1321.1688° loses three whole turns and is stored as -241.1688° in radians, not as the
// equivalent positive angle.
void Store(double alphaDeg, double deltaDeg, double wDeg, double* alpha0, double* delta0, double* W) {
  *alpha0 = Reduced(alphaDeg);
  *delta0 = Reduced(deltaDeg);
  *W = Reduced(wDeg);
}

const SatelliteRotationElements* FindSatellite(int number) {
  for (int i = 0; i < kSatelliteRotationCount; ++i) {
    if (kSatelliteRotation[i].number == number) return &kSatelliteRotation[i];
  }
  return nullptr;
}

// The quadratic part (degrees per century squared) of argument k of a planet system. The
// kernel's arguments are linear; the IAU report's M2 of Mars, in Phobos's prime meridian,
// is 192.93 + 1128.4096700 d + 8.864 T².
double ArgumentQuadratic(int planet, int k) { return planet == 4 && k == 1 ? 8.864 : 0.0; }

// One set serves the whole planet system, so its angles must stay in the order in which the
// satellites' term arrays are indexed.
const RotationArgumentSet* FindArguments(int planet) {
  for (int i = 0; i < kRotationArgumentSetCount; ++i) {
    if (kRotationArguments[i].planet == planet) return &kRotationArguments[i];
  }
  return nullptr;
}

// The satellite `number` of `planet` (the Moon is satellite 301 of planet 3) from the IAU 2000
// elements; nothing is written for a number that is not one of the planet's modelled
// satellites.
void SatelliteRotation(int planet, long day, double fraction, int number, double* alpha0,
                       double* delta0, double* W) {
  // Planet 4 admits 400 to 499. Without this test a number from another system could find its row
  // and have its coefficients combined with the wrong planet's arguments.
  if (number < 100 * planet || number >= 100 * (planet + 1)) return;
  const SatelliteRotationElements* e = FindSatellite(number);
  const RotationArgumentSet* args = FindArguments(planet);
  // The loop below uses k for both the satellite's terms and the planet's angles, so a row may not
  // ask for more terms than the set holds. Leaving here, before Store, keeps the three outputs
  // untouched.
  if (!e || !args || e->termCount > args->count) return;

  const TimeArguments t = Since2000(day, fraction);
  double alpha = e->ra[0] + e->ra[1] * t.T + e->ra[2] * t.T * t.T;
  double delta = e->dec[0] + e->dec[1] * t.T + e->dec[2] * t.T * t.T;
  // The pole polynomials run in centuries, but this one runs in days, its quadratic coefficient
  // being per day squared.
  double w = e->pm[0] + e->pm[1] * t.d + e->pm[2] * t.d * t.d;
  for (int k = 0; k < e->termCount; ++k) {
    // Index k counts from 0, so M2 of Mars is k = 1; at T = 0.5 its quadratic part adds 8.864 *
    // 0.25 = 2.216° before the conversion to radians.
    const double theta = (args->angles[k].constantDeg + args->angles[k].rateDegPerCentury * t.T +
                          ArgumentQuadratic(planet, k) * t.T * t.T) *
                         kRadiansPerDegree;
    const double s = std::sin(theta);
    alpha += e->raTerms[k] * s;
    delta += e->decTerms[k] * std::cos(theta);
    w += e->pmTerms[k] * s;
  }
  Store(alpha, delta, w, alpha0, delta0, W);
}

}  // namespace

void RotationSun(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(286.13, 63.87, 84.10 + 14.1844 * t.d, alpha0, delta0, W);
}

void RotationMercury(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(281.01 - 0.033 * t.T, 61.45 - 0.005 * t.T, 329.68 + 6.1385025 * t.d, alpha0, delta0, W);
}

// The negative rate expresses retrograde rotation: W passes below zero about 108.1 days after
// J2000.0 and is returned negative from then on.
void RotationVenus(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(272.76, 67.16, 160.20 - 1.4813688 * t.d, alpha0, delta0, W);
}

// The pole's right ascension is negative for any instant after J2000.0, for example -0.0641° at T
// = 0.1, and keeps that sign.
void RotationEarth(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(-0.641 * t.T, 90.00 - 0.557 * t.T, 190.16 + 360.9856235 * t.d, alpha0, delta0, W);
}

void RotationMars(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(317.681 - 0.108 * t.T, 52.886 - 0.061 * t.T, 176.901 + 350.891983 * t.d, alpha0, delta0, W);
}

void RotationJupiter(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(268.05 - 0.009 * t.T, 64.49 + 0.003 * t.T, 284.95 + 870.536 * t.d, alpha0, delta0, W);
}

void RotationSaturn(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(40.589 - 0.036 * t.T, 83.537 - 0.004 * t.T, 38.90 + 810.7939024 * t.d, alpha0, delta0, W);
}

void RotationUranus(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(257.311, -15.175, 203.81 - 501.1600928 * t.d, alpha0, delta0, W);
}

void RotationNeptune(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  // N must be in radians for the sine and cosine, while the amplitudes below remain in degrees. At
  // T = 0, N = 357.85° gives a pole near 299.334°, 42.950°.
  const double N = (357.85 + 52.316 * t.T) * kRadiansPerDegree;
  Store(299.36 + 0.70 * std::sin(N), 43.46 - 0.51 * std::cos(N),
        253.18 + 536.3128492 * t.d - 0.48 * std::sin(N), alpha0, delta0, W);
}

void RotationPluto(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(313.02, 9.09, 236.77 - 56.3623195 * t.d, alpha0, delta0, W);
}

// Pole and rate equal those in RotationPluto and W differs by 236.77 - 56.77 = 180°, so the two
// prime meridians stay opposite; change the shared values together.
void RotationCharon(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  const TimeArguments t = Since2000(day, fraction);
  Store(313.02, 9.09, 56.77 - 56.3623195 * t.d, alpha0, delta0, W);
}

// The caller's number is ignored and 301 passed instead, which satisfies the range test for planet
// 3.
void RotationMoon(long day, double fraction, int, double* alpha0, double* delta0, double* W) {
  SatelliteRotation(3, day, fraction, 301, alpha0, delta0, W);
}

void RotationMarsMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W) {
  SatelliteRotation(4, day, fraction, number, alpha0, delta0, W);
}

void RotationJupiterMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W) {
  SatelliteRotation(5, day, fraction, number, alpha0, delta0, W);
}

// A number such as 607 passes the range test and is refused only because the table lookup finds no
// row.
void RotationSaturnMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W) {
  SatelliteRotation(6, day, fraction, number, alpha0, delta0, W);
}

void RotationUranusMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W) {
  SatelliteRotation(7, day, fraction, number, alpha0, delta0, W);
}

// The arguments come from the table's set for planet 8, so a change to the N computed in
// RotationNeptune does not reach these satellites.
void RotationNeptuneMoons(long day, double fraction, int number, double* alpha0, double* delta0, double* W) {
  SatelliteRotation(8, day, fraction, number, alpha0, delta0, W);
}
