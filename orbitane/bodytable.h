// The built-in body table: the Sun, the nine planets and 63 natural satellites, with their
// physical constants, magnitude rules and rotation elements.
//
// Internal to liborbitane.
#ifndef ORBITANE_BODYTABLE_H
#define ORBITANE_BODYTABLE_H

#include "orbitane.h"

// One row of the table.
//   radius km; orbitalPeriod, rotationPeriod days (negative: retrograde); flattening
//   (a - b) / a; gm AU^3/day^2 (0 where unknown)
struct BodyRow {
  std::uint32_t kind;
  std::int32_t number;
  std::uint32_t parentKind;
  std::int32_t parentNumber;
  double radius;
  double orbitalPeriod;
  double rotationPeriod;
  double flattening;
  double gm;
  SSO_MagnitudeFunction magnitude;
  SSO_RotationFunction rotation;
};

// The rows in creation order (the Sun first, then Mercury .. Pluto, the Moon, the satellites
// of Mars .. Pluto).
extern const BodyRow kBodyRows[];
extern const int kBodyRowCount;

// BodyRowAfter: the row created after the one of `number` (10 starts the list), or null after
// the last row (901).
const BodyRow* BodyRowAfter(int number);
// BodyRowOf: the row of `number`, or null.
const BodyRow* BodyRowOf(int number);

// MagnitudeSunPlanetsMoon: the magnitude rule of the Sun, the planets and the Moon.
// The Sun: 5 log10(Δ) - 26.74 (its visual magnitude at 1 AU); Δ = 0 has no magnitude (result
// 111, magnitude untouched). Saturn: 5 log10(r Δ) - 8.88 + 0.044 i - 2.60 |sin B| + 1.25 sin² B
// with B the latitude of the observer above the ring plane (Saturn's equator of the instant).
// Every other number: MagnitudePlanets.
// Reference: Meeus, Astronomical Algorithms (2nd ed.), ch. 41 (Saturn); Allen's
// Astrophysical Quantities (the Sun, V = -26.74).
unsigned char MagnitudeSunPlanetsMoon(long day, double fraction, const double* O, int number, const double* B,
                                      float* magnitude, double* phase);

#endif  // ORBITANE_BODYTABLE_H
