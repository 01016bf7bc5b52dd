// Pluto theory: Meeus's periodic series inside 1900-2099, Standish's mean elements outside.
#include "pluto.h"

#include <cmath>
#include <iterator>

#include "ephemix.h"
#include "mathvoro.h"
#include "mathvoro_units.h"
#include "series_trig.h"

namespace {

constexpr double kJ2000 = 2451545.0;
constexpr double kDaysPerCentury = 36525.0;

// Mean obliquity of the ecliptic at J2000, 84381.448 arcsec (IAU 1976).
constexpr double kObliquityJ2000 = 84381.448 * kRadiansPerArcsecond;

// Velocity of the series: forward difference over this step (days).
constexpr double kVelocityStep = 0.9052;
constexpr double kInverseVelocityStep = 1.104728236853734;  // 1 / 0.9052

// Meeus ch. 37: mean longitudes of Jupiter, Saturn and Pluto (degrees, T in Julian centuries
// from J2000), and the constant and secular parts of the coordinates.
constexpr double kJupiter[2] = {34.35, 3034.9057};
constexpr double kSaturn[2] = {50.08, 1222.1138};
constexpr double kPluto[2] = {238.96, 144.96};
constexpr double kLongitude[2] = {238.958116, 144.96};
constexpr double kLatitude0 = -3.908239;
constexpr double kRadius0 = 40.7241346;

// Standish's mean elements of Pluto for 3000 BC to AD 3000 (Table 2a), ecliptic and equinox
// J2000: value at J2000 and rate per Julian century; angles in degrees. The mean anomaly also
// takes b T^2 (Table 2b; Pluto has no periodic part there).
struct MeanElement {
  double value;
  double rate;
};
constexpr MeanElement kSemiMajorAxis = {39.48686035, 0.00449751};  // AU
constexpr MeanElement kEccentricity = {0.24885238, 0.00006016};
constexpr MeanElement kInclination = {17.14104260, 0.00000501};
constexpr MeanElement kMeanLongitude = {238.96535011, 145.18042903};
constexpr MeanElement kPerihelionLongitude = {224.09702598, -0.00968827};
constexpr MeanElement kNodeLongitude = {110.30167986, -0.00809981};
constexpr double kMeanAnomalyB = -0.01262724;  // degrees per century^2

// Gaussian gravitational constant squared: the Sun's GM in AU^3/day^2 (Pluto's mass neglected).
constexpr double kGaussK = 0.01720209895;
constexpr double kMuSun = kGaussK * kGaussK;

// Rotation from the ecliptic of J2000 to the equator of J2000 (row-major 3x3).
void EclipticToEquatorMatrix(double m[9]) {
  const double c = std::cos(kObliquityJ2000), s = std::sin(kObliquityJ2000);
  const double r[9] = {1.0, 0.0, 0.0, 0.0, c, -s, 0.0, s, c};
  for (int i = 0; i < 9; ++i) m[i] = r[i];
}

// Position of the series, equator J2000, AU.
void SeriesPosition(long day, double fraction, double out[3]) {
  double l, b, r;
  PlutoMeeusSeries(static_cast<double>(day) + fraction, &l, &b, &r);
  l *= kRadiansPerDegree;
  b *= kRadiansPerDegree;
  const double ecliptic[3] = {r * std::cos(b) * std::cos(l), r * std::cos(b) * std::sin(l),
                              r * std::sin(b)};
  double m[9];
  EclipticToEquatorMatrix(m);
  MV3prod(m, ecliptic, out);
}

double Reduce(double angleRad) {
  const double r = std::fmod(angleRad, kTwoPi);
  return r < 0.0 ? r + kTwoPi : r;
}

}  // namespace

void PlutoMeeusSeries(double jde, double* longitudeDeg, double* latitudeDeg, double* radiusAu) {
  const double T = (jde - kJ2000) / kDaysPerCentury;
  const double J = kJupiter[0] + kJupiter[1] * T;
  const double S = kSaturn[0] + kSaturn[1] * T;
  const double P = kPluto[0] + kPluto[1] * T;
  double l = 0.0, b = 0.0, r = 0.0;
  // The terms' sines and cosines are taken together, then summed in term order.
  constexpr int kCount = static_cast<int>(std::size(kPlutoTerms));
  double alpha[kCount], sines[kCount], cosines[kCount];
  for (int k = 0; k < kCount; ++k) {
    const PlutoTerm& term = kPlutoTerms[k];
    alpha[k] = (term.mult[0] * J + term.mult[1] * S + term.mult[2] * P) * kRadiansPerDegree;
  }
  series_trig::SeriesSinCos(alpha, sines, cosines, kCount);
  for (int k = 0; k < kCount; ++k) {
    const PlutoTerm& term = kPlutoTerms[k];
    const double sa = sines[k], ca = cosines[k];
    l += term.lonA * sa + term.lonB * ca;
    b += term.latA * sa + term.latB * ca;
    r += term.rA * sa + term.rB * ca;
  }
  *longitudeDeg = kLongitude[0] + kLongitude[1] * T + l;
  *latitudeDeg = kLatitude0 + b;
  *radiusAu = kRadius0 + r;
}

void PlutoMeanElementsState(long day, double fraction, bool withVelocity, double* out) {
  const double T = (static_cast<double>(day) + fraction - kJ2000) / kDaysPerCentury;
  auto at = [T](const MeanElement& e) { return e.value + e.rate * T; };
  const double perihelion = at(kPerihelionLongitude);
  const double node = at(kNodeLongitude);
  Elements el{};
  el.a = at(kSemiMajorAxis);
  el.e = at(kEccentricity);
  el.i = at(kInclination) * kRadiansPerDegree;
  el.Omega = Reduce(node * kRadiansPerDegree);
  el.omega = Reduce((perihelion - node) * kRadiansPerDegree);
  // The mean anomaly is held at the instant itself, so its quadratic term needs no epoch.
  el.M = Reduce((at(kMeanLongitude) - perihelion + kMeanAnomalyB * T * T) * kRadiansPerDegree);
  el.n = (kMeanLongitude.rate - kPerihelionLongitude.rate + 2.0 * kMeanAnomalyB * T) * kRadiansPerDegree /
         kDaysPerCentury;
  el.epochDay = day;
  el.epochFraction = fraction;
  double position[3], velocity[3] = {0.0, 0.0, 0.0};
  Kepler(withVelocity ? 1 : 0, kMuSun, day, fraction, el, position, withVelocity ? velocity : nullptr);
  double m[9];
  EclipticToEquatorMatrix(m);
  MV3prod(m, position, out);
  if (withVelocity) MV3prod(m, velocity, out + 3);
}

unsigned char PlanetPluto(long day, double fraction, int body, bool withVelocity, double* out) {
  for (int i = 0; i < 6; ++i) out[i] = 0.0;
  if (body != 9) return kPlutoBodyNotServed;
  const double jd = static_cast<double>(day) + fraction;
  if (!std::isfinite(jd)) return kPlutoBodyNotServed;
  if (jd < kPlutoSeriesFirstJd || jd > kPlutoSeriesLastJd) {
    PlutoMeanElementsState(day, fraction, withVelocity, out);
    return 0;
  }
  SeriesPosition(day, fraction, out);
  if (withVelocity) {
    double ahead[3];
    SeriesPosition(day, fraction + kVelocityStep, ahead);
    for (int i = 0; i < 3; ++i) out[3 + i] = (ahead[i] - out[i]) * kInverseVelocityStep;
  }
  return 0;
}
