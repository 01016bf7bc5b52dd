// NeptuneSatTheory: element records of Neptune's satellites (see sat_neptune.h).
#include "sat_neptune.h"

#include "sat_frames.h"

namespace orbitane {

namespace {
const char* const kRecordNames[NeptuneSatTheory::kRecordCount] = {"TRITON",  "NEREID",  "NAIAD",   "THALASSA",
                                                                   "DESPINA", "GALATEA", "LARISSA", "PROTEUS"};
// GM of the Neptune system (Jacobson 2009), km^3/s^2.
constexpr double kNeptuneGmKm3s2 = 6836527.1;
}  // namespace

NeptuneSatTheory::NeptuneSatTheory() {
  sat::RecordsFromMeanElements(kRecordNames, kRecordCount, nullptr, records_);
}

// Triton is a precessing ellipse on its Laplace plane: node and periapsis advance at the
// table's rates, the mean anomaly at the mean motion.
int NeptuneSatTheory::Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) {
  if (n < 1 || n > kRecordCount || !ValidInstant(fraction)) return kNotServed;
  return sat::EvaluateElementRecord(records_[n - 1], GetCentralGM(n), day, fraction, withVelocity, out6);
}

double NeptuneSatTheory::GetCentralGM(int n) const {
  if (n < 1 || n > kRecordCount) return -1.0;
  return kNeptuneGmKm3s2 * sat::kKm3s2ToAu3d2;
}

}  // namespace orbitane
