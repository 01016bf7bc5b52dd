// MarsSatTheory: Phobos (1) and Deimos (2), MarsSat V1.0 (Lainey, Dehant & Paetzold 2007,
// A&A 465, 1075), a synthetic representation of a numerical model fitted to observations
// of 1877-2005 (about 500 m for 1998-2010, a few km for 1967-2020).
#ifndef ORBITANE_SAT_MARS_H
#define ORBITANE_SAT_MARS_H

#include "sat_theory.h"

namespace orbitane {

class MarsSatTheory : public SatTheory {
 public:
  int Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) override;
  double GetCentralGM(int n) const override;
};

namespace sat {
// MarsSatElements: the elements (a AU, L rad, k, h, q, p) of satellite n (1 or 2) on the
// Mars mean equator of date at TDB Julian date day + fraction.
void MarsSatElements(int n, long day, double fraction, double* elements6);
}  // namespace sat

}  // namespace orbitane

#endif
