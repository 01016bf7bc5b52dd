// PlutoSatTheory: Charon, the one satellite of Pluto, as a fixed Kepler ellipse in the
// J2000 equator (its plane is Pluto's equator, whose pole is at right ascension 132.993
// and declination -6.163 degrees). Every satellite index gives this orbit.
#ifndef ORBITANE_SAT_PLUTO_H
#define ORBITANE_SAT_PLUTO_H

#include "sat_elements.h"
#include "sat_theory.h"

namespace orbitane {

class PlutoSatTheory : public SatTheory {
 public:
  PlutoSatTheory();
  int Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) override;
  double GetCentralGM(int n) const override;

 private:
  double record_[sat::kElementRecordSize];
};

}  // namespace orbitane

#endif
