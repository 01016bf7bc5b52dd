// Visual magnitudes and phases of the Sun, the planets and the natural satellites.
// See magnitude.h.
#include "magnitude.h"

#include <algorithm>
#include <cmath>

#include "mathvoro.h"
#include "orbitane_internal.h"
#include "mathvoro_units.h"

namespace {

constexpr int kSun = 10;
constexpr int kMoon = 301;
constexpr int kSaturn = 6;

// Sun-body-observer geometry.
struct Geometry {
  bool coincident;  // Δ r = 0: observer at the body, or body or observer at the Sun's centre
  double L;         // 5 log10(r Δ)
  double i;         // phase angle, degrees, 0 (full) .. 180 (new)
  double lit;       // illuminated fraction (1 + cos i) / 2
};

Geometry Measure(const double* O, const double* B) {
  const double OB[3] = {O[0] - B[0], O[1] - B[1], O[2] - B[2]};
  const double delta = orbitane::Length3(OB);
  const double r = orbitane::Length3(B);
  const double dr = delta * r;
  if (dr == 0.0) return {true, 0.0, 180.0, 0.0};
  // cos of the angle between the Sun-to-body line and the body-to-observer line; rounding can
  // push it just past ±1 at opposition and conjunction.
  const double m = std::clamp(orbitane::Dot3(OB, B) / dr, -1.0, 1.0);
  return {false, 5.0 * std::log10(dr), 180.0 - std::acos(m) * kDegreesPerRadian, (1.0 - m) / 2.0};
}

// Phase law of one planet: constant + c1 t + c2 t² + c3 t³ (t = i / 100) + perDegree i.
struct PlanetLaw {
  double constant;
  double c1, c2, c3;
  double perDegree;
};

// Mercury .. Pluto (index number - 1).
constexpr PlanetLaw kPlanetLaws[9] = {
    {-0.36, 3.8, -2.73, 2.0, 0.0},    // Mercury
    {-4.29, 0.09, 2.39, -0.65, 0.0},  // Venus
    {-3.87, 1.3, 0.19, 0.48, 0.0},    // Earth
    {-1.52, 0.0, 0.0, 0.0, 0.016},    // Mars
    {-9.25, 0.0, 0.0, 0.0, 0.005},    // Jupiter
    {-8.88, 0.0, 0.0, 0.0, 0.044},    // Saturn, plus the ring term
    {-7.19, 0.0, 0.0, 0.0, 0.0028},   // Uranus
    {-6.87, 0.0, 0.0, 0.0, 0.0006},   // Neptune
    {-1.0, 0.0, 0.0, 0.0, 0.041},     // Pluto
};
constexpr PlanetLaw kMoonLaw = {0.21, 3.05, -1.02, 1.05, 0.0};

double ApplyLaw(const PlanetLaw& law, double i) {
  const double t = i / 100.0;
  return law.constant + law.c1 * t + law.c2 * t * t + law.c3 * t * t * t + law.perDegree * i;
}

// Saturn's rings: -2.6 |s| + 1.25 s², with s = z / sqrt(x² + y²) of its heliocentric position.
double SaturnRings(const double* B) {
  const double xy = std::sqrt(B[0] * B[0] + B[1] * B[1]);
  if (xy == 0.0) return 0.0;
  const double s = B[2] / xy;
  return -2.6 * std::fabs(s) + 1.25 * s * s;
}

// Satellite magnitude: L + constant + perDegree i.
struct SatelliteLaw {
  double constant;
  double perDegree;
};

// One family of satellites: numbers first .. first + count - 1.
struct SatelliteFamily {
  int first;
  int count;
  const SatelliteLaw* laws;
};

constexpr SatelliteLaw kMarsMoons[] = {{11.8, 0}, {12.89, 0}};
constexpr SatelliteLaw kJupiterMoons[] = {
    {-1.68, 0.046}, {-1.41, 0.0312}, {-2.09, 0.0323}, {-1.05, 0.078},  // Io .. Callisto
    {7.4, 0},   {8.14, 0}, {10.07, 0}, {10.33, 0}, {11.6, 0}, {11.7, 0},
    {11.3, 0},  {12.2, 0}, {13.5, 0},  {9.0, 0},   {12.4, 0}, {10.8, 0}};
constexpr SatelliteLaw kSaturnMoons[] = {
    {3.3, 0}, {2.1, 0}, {0.6, 0}, {0.8, 0}, {0.1, 0}, {-1.28, 0}, {4.63, 0}, {1.5, 0}, {6.89, 0},
    {4.4, 0}, {5.4, 0}, {8.4, 0}, {8.9, 0}, {9.1, 0}, {8.4, 0},   {6.4, 0},  {6.4, 0}, {9.0, 0}};
constexpr SatelliteLaw kUranusMoons[] = {
    {1.45, 0}, {2.1, 0}, {1.02, 0}, {1.23, 0}, {3.6, 0}, {11.4, 0}, {11.1, 0}, {10.3, 0},
    {9.5, 0},  {9.8, 0}, {8.8, 0},  {8.3, 0},  {9.8, 0}, {9.4, 0},  {7.5, 0}};
constexpr SatelliteLaw kNeptuneMoons[] = {{-1.24, 0}, {4.0, 0}, {10.0, 0}, {9.1, 0},
                                          {7.9, 0},   {7.6, 0}, {7.3, 0},  {5.6, 0}};
constexpr SatelliteLaw kPlutoMoon[] = {{0.9, 0}};

template <int N>
constexpr SatelliteFamily Family(int first, const SatelliteLaw (&laws)[N]) {
  return {first, N, laws};
}

unsigned char RateSatellite(const SatelliteFamily& family, const double* O, int number,
                            const double* B, float* magnitude, double* phase) {
  *phase = 0.0;
  if (number < family.first || number >= family.first + family.count) return kMagnitudeBodyNotServed;
  const Geometry g = Measure(O, B);
  if (g.coincident) {
    *magnitude = kMagnitudeCoincident;
    return 0;
  }
  const SatelliteLaw& law = family.laws[number - family.first];
  *phase = g.lit;
  *magnitude = static_cast<float>(g.L + law.constant + law.perDegree * g.i);
  return 0;
}

}  // namespace

unsigned char MagnitudePlanets(long, double, const double* O, int number, const double* B,
                               float* magnitude, double* phase) {
  *phase = 0.0;
  if (number == kSun) {
    const double OB[3] = {O[0] - B[0], O[1] - B[1], O[2] - B[2]};
    const double distance = orbitane::Length3(OB);
    if (distance == 0.0) {
      *magnitude = kMagnitudeCoincident;
      return 0;
    }
    *phase = 1.0;
    *magnitude = static_cast<float>(5.0 * std::log10(distance) - 26.0);
    return 0;
  }
  const PlanetLaw* law = number >= 1 && number <= 9 ? &kPlanetLaws[number - 1]
                         : number == kMoon         ? &kMoonLaw
                                                   : nullptr;
  if (!law) return kMagnitudeBodyNotServed;
  const Geometry g = Measure(O, B);
  if (g.coincident) {
    *magnitude = kMagnitudeCoincident;
    return 0;
  }
  double m = g.L + ApplyLaw(*law, g.i);
  if (number == kSaturn) m += SaturnRings(B);
  *phase = g.lit;
  *magnitude = static_cast<float>(m);
  return 0;
}

unsigned char MagnitudeMarsMoons(long, double, const double* O, int number, const double* B,
                                 float* magnitude, double* phase) {
  return RateSatellite(Family(401, kMarsMoons), O, number, B, magnitude, phase);
}

unsigned char MagnitudeJupiterMoons(long, double, const double* O, int number, const double* B,
                                    float* magnitude, double* phase) {
  return RateSatellite(Family(501, kJupiterMoons), O, number, B, magnitude, phase);
}

unsigned char MagnitudeSaturnMoons(long, double, const double* O, int number, const double* B,
                                   float* magnitude, double* phase) {
  return RateSatellite(Family(601, kSaturnMoons), O, number, B, magnitude, phase);
}

unsigned char MagnitudeUranusMoons(long, double, const double* O, int number, const double* B,
                                   float* magnitude, double* phase) {
  return RateSatellite(Family(701, kUranusMoons), O, number, B, magnitude, phase);
}

unsigned char MagnitudeNeptuneMoons(long, double, const double* O, int number, const double* B,
                                    float* magnitude, double* phase) {
  return RateSatellite(Family(801, kNeptuneMoons), O, number, B, magnitude, phase);
}

unsigned char MagnitudePlutoMoon(long, double, const double* O, int number, const double* B,
                                 float* magnitude, double* phase) {
  return RateSatellite(Family(901, kPlutoMoon), O, number, B, magnitude, phase);
}
