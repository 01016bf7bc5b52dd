// Equinoctial elements to position and velocity, the common last step of the analytic
// satellite theories (MarsSat, TASS 1.7, GUST86, which all give a, the mean longitude L,
// z = k + ih = e exp(i varpi) and zeta = q + ip = sin(I/2) exp(i Omega)).
#ifndef ORBITANE_SAT_EQUINOCTIAL_H
#define ORBITANE_SAT_EQUINOCTIAL_H

#include <cmath>

#include "series_trig.h"

namespace orbitane::sat {

// EquinoctialToState: state in the reference frame of the elements.
// Given:    a  semi-major axis (any length unit); n mean motion (radians per time unit)
//           lambda mean longitude (radians); k, h; q, p (as above)
// Returned: out6 position (unit of a) and velocity (unit of a per time unit of n)
// Notes: Kepler's equation in the eccentric longitude F, F - k sin F + h cos F = lambda,
// is solved by Newton's method to 1e-15 rad (e < 1 assumed: the theories' eccentricities
// are below 0.2). The sine and cosine of F are taken once and turned with each small step
// (series_trig::TurnBack; a step beyond 0.02 rad takes them afresh); the state takes them
// afresh for the F found: the turns follow F's steps exactly, F itself is rounded, by up to
// 3e-11 rad for the large mean longitudes of the fast satellites far from their epochs.
inline void EquinoctialToState(double a, double n, double lambda, double k, double h, double q, double p,
                               double* out6) {
  double f = lambda;
  double sf = std::sin(f), cf = std::cos(f);
  for (int iter = 0; iter < 30; ++iter) {
    const double step = (f - k * sf + h * cf - lambda) / (1.0 - k * cf - h * sf);
    f -= step;
    if (!series_trig::TurnBack(step, sf, cf)) {
      sf = std::sin(f);
      cf = std::cos(f);
    }
    if (std::fabs(step) < 1e-15) break;
  }
  sf = std::sin(f);
  cf = std::cos(f);
  const double phi = std::sqrt(1.0 - k * k - h * h);
  const double psi = 1.0 / (1.0 + phi);
  const double x1 = a * ((1.0 - psi * h * h) * cf + psi * h * k * sf - k);
  const double y1 = a * ((1.0 - psi * k * k) * sf + psi * h * k * cf - h);
  const double fdot = n / (1.0 - k * cf - h * sf);
  const double vx1 = a * fdot * (-(1.0 - psi * h * h) * sf + psi * h * k * cf);
  const double vy1 = a * fdot * ((1.0 - psi * k * k) * cf - psi * h * k * sf);
  const double chi = std::sqrt(1.0 - q * q - p * p);
  const double px = 1.0 - 2.0 * p * p, py = 2.0 * p * q, pz = -2.0 * p * chi;
  const double qx = 2.0 * p * q, qy = 1.0 - 2.0 * q * q, qz = 2.0 * q * chi;
  out6[0] = x1 * px + y1 * qx;
  out6[1] = x1 * py + y1 * qy;
  out6[2] = x1 * pz + y1 * qz;
  out6[3] = vx1 * px + vy1 * qx;
  out6[4] = vx1 * py + vy1 * qy;
  out6[5] = vx1 * pz + vy1 * qz;
}

}  // namespace orbitane::sat

#endif
