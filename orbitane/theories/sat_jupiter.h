// JupiterSatTheory: the satellites of Jupiter. 1 Io, 2 Europa, 3 Ganymede and 4 Callisto
// from the high-accuracy method of Meeus, Astronomical Algorithms (2nd ed.), chapter 44,
// an abridgement of Lieske's theory E5; 5 Amalthea, 6 Himalia, 7 Elara, 8 Pasiphae,
// 9 Sinope, 10 Lysithea, 11 Carme, 12 Ananke, 13 Leda, 14 Thebe, 15 Adrastea and 16 Metis
// from element records of the JPL mean elements. 6-13 are served only for
// 2415020.5 < JD < 2469380.5.
#ifndef ORBITANE_SAT_JUPITER_H
#define ORBITANE_SAT_JUPITER_H

#include <limits>
#include <vector>

#include "sat_elements.h"
#include "sat_tables.h"
#include "sat_theory.h"

namespace orbitane {

class JupiterSatTheory : public SatTheory {
 public:
  JupiterSatTheory();
  int Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) override;
  double GetCentralGM(int n) const override;

  // Records: 0 for satellite 5, 1-8 for 6-13, 9-11 for 14-16.
  static constexpr int kRecordCount = 12;
  // Window of satellites 6-13 (exclusive bounds), Julian dates.
  static constexpr double kOuterFirstJd = 2415020.5;
  static constexpr double kOuterLastJd = 2469380.5;
  // The slowly varying part of the Galilean theory is taken at the nearest multiple of twice
  // this many days (from JD 2443000.5), so never further than this from the instant.
  static constexpr double kRecomputeDays = 50.0;

  // Instant (days from JD 2443000.5) of the last recomputation; NaN before the first.
  double RecomputedAt() const { return recomputedAt_; }

 private:
  void Recompute(double t);
  void GalileanState(int n, double t, bool withVelocity, double* out6);
  // The longitude sums of the four satellites (degrees) and their rates (degrees per day) at
  // t, which every satellite's series use: kept for the last t and recomputation.
  void LongitudeSums(double t, double dt);

  double records_[kRecordCount][sat::kElementRecordSize];
  // Slowly varying part: instant, symbols and their rates there, every term's argument
  // at that instant without the true longitudes and its rate, and the matrix from the
  // Jupiter equator (x axis at the node psi) to the J2000 equator, in AU per Jupiter
  // radius, with its rate per day.
  double recomputedAt_;
  double sumsAt_ = std::numeric_limits<double>::quiet_NaN();
  double sumsRecomputedAt_ = std::numeric_limits<double>::quiet_NaN();
  double sigma_[4] = {}, sigmaRate_[4] = {};
  double symbols_[sat::kMeeus44SymbolCount];
  double rates_[sat::kMeeus44SymbolCount];
  std::vector<double> termPhase_;  // degrees
  std::vector<double> termRate_;   // degrees per day
  double frame_[3][3];
  double frameRate_[3][3];
};

}  // namespace orbitane

#endif
