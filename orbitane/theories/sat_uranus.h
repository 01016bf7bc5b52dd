// UranusSatTheory: the satellites of Uranus. 1 Ariel, 2 Umbriel, 3 Titania, 4 Oberon and
// 5 Miranda from GUST86 (Laskar & Jacobson 1987, A&A 188, 212); 6-17 (Cordelia to Puck,
// Caliban, Sycorax) from element records of the JPL mean elements.
#ifndef ORBITANE_SAT_URANUS_H
#define ORBITANE_SAT_URANUS_H

#include <cmath>

#include "sat_elements.h"
#include "sat_theory.h"

namespace orbitane {

namespace sat {
// Gust86Instant: what the series of the five GUST86 satellites share at one instant: their 289
// periodic terms have 70 distinct arguments (sums of multiples of the fifteen linear
// arguments), whose cosines and sines are taken once. jd NaN: nothing yet. Arguments beyond
// the capacity (none in the theory's table) are taken term by term.
struct Gust86Instant {
  static constexpr int kCapacity = 256;
  double jd = std::nan("");
  int count = 0;
  double cosines[kCapacity];
  double sines[kCapacity];
};
// Gust86Prepare: fills `at` for the TDB Julian date jd.
void Gust86Prepare(double jd, Gust86Instant& at);
}  // namespace sat

class UranusSatTheory : public SatTheory {
 public:
  UranusSatTheory();
  int Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) override;
  double GetCentralGM(int n) const override;

  // Records of satellites 6 to 17 (record n - 6).
  static constexpr int kRecordCount = 12;

 private:
  double records_[kRecordCount][sat::kElementRecordSize];
  // The last evaluation, returned again for the same satellite and instant.
  LastEvaluation last_;
  // What the five satellites share at the instant of the last evaluation (a function of that
  // instant alone).
  sat::Gust86Instant instant_;
};

namespace sat {
// Gust86StateEme50: GUST86 state of satellite g in the theory's own numbering (1 Miranda,
// 2 Ariel, 3 Umbriel, 4 Titania, 5 Oberon) at TDB Julian date jd: Uranus-centred, mean
// equator and equinox B1950 (FK4), km and km/s.
void Gust86StateEme50(int g, double jd, double* out6);
// The same with what Gust86Prepare gave for jd.
void Gust86StateEme50(int g, double jd, const Gust86Instant& at, double* out6);
// UranusEquatorFrame: the frame of the JPL mean elements referred to Uranus's equator
// (x axis at the origin of their nodes, z axis on the side about which the satellites
// revolve) to the J2000 equator.
void UranusEquatorFrame(double m[3][3]);
}  // namespace sat

}  // namespace orbitane

#endif
