// Constellation boundaries of the IAU for the equinox B1875.0 (Delporte 1930, as tabulated by
// Roman 1987, CDS VI/42): 357 rows from the north pole southward. A row holds the place
// decLow <= δ, raLow <= α < raHigh (B1875.0); the first row that holds a place names its
// constellation.
//
// Internal to liborbitane.
#ifndef ORBITANE_CONSTELLATIONS_H
#define ORBITANE_CONSTELLATIONS_H

// One boundary row: radians (B1875.0) and the constellation's index 0-87 in the
// alphabetical order of the Latin names (Andromeda 0 .. Vulpecula 87).
struct ConstellationBoundary {
  double raLow;
  double raHigh;
  double decLow;
  unsigned char index;
};

constexpr int kConstellationBoundaryCount = 357;
extern const ConstellationBoundary kConstellationBoundaries[kConstellationBoundaryCount];

// Index returned when no row holds a place.
constexpr unsigned char kNoConstellation = 255;

// ConstellationAtB1875: the constellation of a place given in the equator and equinox of
// B1875.0 (α in [0, 2π)), or kNoConstellation.
unsigned char ConstellationAtB1875(double alpha, double delta);

#endif  // ORBITANE_CONSTELLATIONS_H
