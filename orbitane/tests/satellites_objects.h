// The six satellite theory objects, one per planet from Mars to Pluto, as the ephemeris
// library keeps them; for the tests of the satellite theories.
#ifndef ORBITANE_TESTS_SATELLITES_OBJECTS_H
#define ORBITANE_TESTS_SATELLITES_OBJECTS_H

#include "theories/sat_jupiter.h"
#include "theories/sat_mars.h"
#include "theories/sat_neptune.h"
#include "theories/sat_pluto.h"
#include "theories/sat_saturn.h"
#include "theories/sat_uranus.h"

struct Theories {
  orbitane::MarsSatTheory mars;
  orbitane::JupiterSatTheory jupiter;
  orbitane::SaturnSatTheory saturn;
  orbitane::UranusSatTheory uranus;
  orbitane::NeptuneSatTheory neptune;
  orbitane::PlutoSatTheory pluto;
  // The theory object of planet p (4 Mars to 9 Pluto).
  orbitane::SatTheory* Of(int planet) {
    orbitane::SatTheory* all[] = {&mars, &jupiter, &saturn, &uranus, &neptune, &pluto};
    return all[planet - 4];
  }
};

#endif  // ORBITANE_TESTS_SATELLITES_OBJECTS_H
