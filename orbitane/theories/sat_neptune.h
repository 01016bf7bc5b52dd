// NeptuneSatTheory: the satellites of Neptune, 1 Triton, 2 Nereid, 3 Naiad, 4 Thalassa,
// 5 Despina, 6 Galatea, 7 Larissa and 8 Proteus, from element records of the JPL mean
// elements (precessing ellipses on their Laplace planes).
#ifndef ORBITANE_SAT_NEPTUNE_H
#define ORBITANE_SAT_NEPTUNE_H

#include "sat_elements.h"
#include "sat_theory.h"

namespace orbitane {

class NeptuneSatTheory : public SatTheory {
 public:
  NeptuneSatTheory();
  int Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) override;
  double GetCentralGM(int n) const override;

  static constexpr int kRecordCount = 8;  // record n - 1

 private:
  double records_[kRecordCount][sat::kElementRecordSize];
};

}  // namespace orbitane

#endif
