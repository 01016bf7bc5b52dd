// SatTheory: the common interface of the natural-satellite theories of Mars to Pluto.
//
// One theory object exists per planet. Each gives the state of a satellite relative to its
// planet: position (AU) and velocity (AU per day) in the mean equator and equinox of J2000.
// A satellite is asked for by its index n within its planet (body number planet*100 + n).
#ifndef ORBITANE_SAT_THEORY_H
#define ORBITANE_SAT_THEORY_H

namespace orbitane {

class SatTheory {
 public:
  // Result of Evaluate for a satellite (or an instant) that the theory does not serve.
  static constexpr int kNotServed = 111;

  // Evaluate: planet-centred state of satellite n at the instant day + fraction (Julian
  // date, dynamical time).
  // Given:    day, fraction  the instant, Julian day number and fraction of the day
  //           n              satellite index within the planet (1, 2, ...)
  //           withVelocity   true to compute the velocity as well
  // Returned: out6           position x, y, z (AU) and, with withVelocity, velocity
  //                          (AU/day); equatorial J2000. Only out6[0..2] are written
  //                          without velocity. Nothing is written unless the result is 0.
  //           result         0 success; 111 n not served (or instant outside the theory's
  //                          window, or a fraction that is not finite); a negative code of Ephemix KepElla (-1 bad
  //                          elements, -1000 no convergence) from an element evaluation.
  virtual int Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) = 0;

  // GetCentralGM: the gravitational parameter (AU^3/day^2) that the theory uses for
  // satellite n, or -1.0 for an n that it does not serve.
  virtual double GetCentralGM(int n) const = 0;

  virtual ~SatTheory() = default;

 protected:
  // An instant that no theory can serve (a fraction that is not a finite number) is
  // answered with kNotServed rather than a state of NaN.
  static bool ValidInstant(double fraction) { return fraction - fraction == 0.0; }
};

// LastEvaluation: the last state a theory computed, handed back when the same satellite is
// asked for at the same instant (a position-only state never answers a request with
// velocity).
class LastEvaluation {
 public:
  // Recall: writes the kept state of satellite n at day + fraction to out6 (3 values, or 6
  // with withVelocity) and returns true, or returns false when it keeps no such state.
  bool Recall(long day, double fraction, int n, bool withVelocity, double* out6) const {
    if (n != n_ || day != day_ || fraction != fraction_ || (withVelocity && !hadVelocity_)) return false;
    for (int k = 0; k < (withVelocity ? 6 : 3); ++k) out6[k] = state_[k];
    return true;
  }

  // Keep: keeps state (3 values, or 6 with withVelocity) as that of satellite n at
  // day + fraction, and writes it to out6.
  void Keep(long day, double fraction, int n, bool withVelocity, const double* state, double* out6) {
    for (int k = 0; k < (withVelocity ? 6 : 3); ++k) out6[k] = state_[k] = state[k];
    n_ = n;
    day_ = day;
    fraction_ = fraction;
    hadVelocity_ = withVelocity;
  }

 private:
  long day_ = 0;
  double fraction_ = -1.0;
  int n_ = 0;  // no satellite yet
  bool hadVelocity_ = false;
  double state_[6] = {};
};

}  // namespace orbitane

#endif
