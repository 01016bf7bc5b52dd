// SaturnSatTheory: the satellites of Saturn. 1 Mimas to 8 Iapetus from TASS 1.7 (Vienne &
// Duriez 1995, A&A 297, 588; Hyperion: Duriez & Vienne 1997); 9 Phoebe, 10 Janus,
// 11 Epimetheus, 12 Helene, 13 Telesto, 14 Calypso, 15 Atlas, 16 Prometheus, 17 Pandora
// and 18 Pan from element records of the JPL mean elements. The co-orbital pair 10 and 11
// swaps orbits whenever the inner one catches up with the outer one (every four years):
// their records' mean longitudes follow a triangular wave around the mean motions of the
// table's epoch (see CoorbitalShift).
#ifndef ORBITANE_SAT_SATURN_H
#define ORBITANE_SAT_SATURN_H

#include <cmath>
#include <cstdint>

#include "sat_elements.h"
#include "sat_theory.h"

namespace orbitane {

namespace sat {
// TassInstant: what every TASS series of satellites 1 to 6 and 8 shares at one instant: the
// long-period parts of the mean longitudes (TassLongPeriod) and the cosines and sines of the
// terms' arguments without their phases (freq T + sum ik DLO). The 1079 terms of these
// satellites have 624 such arguments; a term's phase turns its argument's cosine and sine
// (cos(phase + x) = cos phase cos x - sin phase sin x). A satellite takes the arguments it
// uses that no satellite took at the instant yet (takenAt holds the number of the instant an
// argument was taken at), so that the satellites of one instant take each argument once and
// a satellite asked alone takes only its own. jd NaN: nothing yet; count 0: the shared table
// could not be made (the series are then summed term by term).
struct TassInstant {
  static constexpr int kCapacity = 2048;
  double jd = std::nan("");
  double dlo[8] = {};
  int count = 0;
  std::uint32_t current = 0;
  std::uint32_t takenAt[kCapacity] = {};
  double cosines[kCapacity];
  double sines[kCapacity];
};
}  // namespace sat

class SaturnSatTheory : public SatTheory {
 public:
  SaturnSatTheory();
  int Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) override;
  double GetCentralGM(int n) const override;

  // Records of satellites 9 to 18 (record n - 9).
  static constexpr int kRecordCount = 10;

  // CoorbitalShift: the change (degrees) of the mean anomaly of satellite 10 or 11 at the
  // Julian date jd from the swaps of the pair since the records' epoch; 0 for other n.
  double CoorbitalShift(int n, double jd) const;
  // First swap instant (Julian date) of the pair after the records' epoch, and the time
  // between swaps (days).
  double FirstSwapJd() const { return firstSwapJd_; }
  double SwapIntervalDays() const { return swapDays_; }

 private:
  double records_[kRecordCount][sat::kElementRecordSize];
  // Co-orbital swaps: first swap, interval, the epoch of the records (Julian dates, days),
  // and the change of each satellite's mean motion in the swapped configuration (degrees
  // per day; Janus slows, Epimetheus speeds up). A zero interval disables the shift.
  double firstSwapJd_ = 0.0;
  double swapDays_ = 0.0;
  double coorbitalEpochJd_ = 0.0;
  double swapRate_[2] = {0.0, 0.0};
  // The last evaluation, returned again for the same satellite and instant.
  LastEvaluation last_;
  // What the eight satellites share at the instant of the last evaluation (the satellites of
  // a frame are first asked at one instant, their planet's light time).
  sat::TassInstant instant_;
};

namespace sat {
// TassPrepare: makes `at` that of the TDB Julian date jd (its long-period parts; the
// arguments are taken by TassState as the satellites need them).
void TassPrepare(double jd, TassInstant& at);
// TassState: TASS 1.7 state of satellite n (1 to 8) at TDB Julian date jd: Saturn-centred,
// mean ecliptic and equinox J2000, AU and AU per Julian year (365.25 days).
void TassState(int n, double jd, double* out6);
// The same with what TassPrepare made for jd (and the arguments taken for the satellites
// asked before at jd).
void TassState(int n, double jd, TassInstant& at, double* out6);
// TassLongPeriod: the long-period parts (radians) of the mean longitudes of satellites 1 to 8
// at jd, which enter the arguments of every series (dlo[6], Hyperion's, is 0).
void TassLongPeriod(double jd, double* dlo);
}  // namespace sat

}  // namespace orbitane

#endif
