// MarsSatTheory: Phobos and Deimos from MarsSat V1.0 (see sat_mars.h).
#include "sat_mars.h"

#include <cmath>

#include "sat_equinoctial.h"
#include "sat_frames.h"
#include "sat_tables.h"
#include "series_trig.h"

namespace orbitane {

namespace {
// Gauss's constant: mu = MU * k^2 in AU^3/day^2 for MU in solar masses.
constexpr double kGauss = 0.01720209895;
// The series count time from JD 2445053.5: t2 = (JD - 2451545.0) + 6491.5 days.
constexpr double kSeriesEpochJd = 2451545.0 - 6491.5;
}  // namespace

void sat::MarsSatElements(int n, long day, double fraction, double* el) {
  const double t2 = (static_cast<double>(day) - kSeriesEpochJd) + fraction;
  double sums[4][2] = {};  // a, L, z, zeta: real and imaginary parts
  // The satellite's terms in blocks: their sines and cosines taken together, then summed in
  // term order.
  constexpr int kBlock = 64;
  int index[kBlock];
  double arg[kBlock], sines[kBlock], cosines[kBlock];
  for (int i = 0; i < kMarsSatTermCount;) {
    int m = 0;
    for (; i < kMarsSatTermCount && m < kBlock; ++i) {
      const MarsSatTerm& term = kMarsSatTerms[i];
      if (term.sat != n) continue;
      index[m] = i;
      arg[m++] = term.frequency * t2 + term.phase;
    }
    if (m == 0) break;
    series_trig::SeriesSinCos(arg, sines, cosines, m);
    for (int k = 0; k < m; ++k) {
      const MarsSatTerm& term = kMarsSatTerms[index[k]];
      sums[term.element][0] += term.amplitude * cosines[k];
      sums[term.element][1] += term.amplitude * sines[k];
    }
  }
  const MarsSatConstants& c = kMarsSatConstants[n - 1];
  el[0] = sums[kMarsA][0];
  el[1] = sums[kMarsL][0] + c.lRate * t2 + c.lAcc * t2 * t2;
  el[2] = sums[kMarsZ][0];
  el[3] = sums[kMarsZ][1];
  el[4] = sums[kMarsZeta][0];
  el[5] = sums[kMarsZeta][1];
}

int MarsSatTheory::Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) {
  if (n < 1 || n > 2 || !ValidInstant(fraction)) return kNotServed;
  double el[6];
  sat::MarsSatElements(n, day, fraction, el);
  const double mu = GetCentralGM(n);
  const double meanMotion = std::sqrt(mu / (el[0] * el[0] * el[0]));
  double state[6];
  sat::EquinoctialToState(el[0], meanMotion, el[1], el[2], el[3], el[4], el[5], state);
  // Mars mean equator of date to the J2000 Earth equator: the pole's node and inclination
  // drift linearly with time from J2000.
  const double centuries = ((static_cast<double>(day) - 2451545.0) + fraction) / 36525.0;
  sat::Mat3 m;
  sat::PlaneToBase((sat::kMarsPoleNode0Deg + sat::kMarsPoleNodeRate * centuries) * kRadiansPerDegree,
                   (sat::kMarsPoleIncl0Deg + sat::kMarsPoleInclRate * centuries) * kRadiansPerDegree, m);
  sat::MatVec(m, state, out6);
  if (withVelocity) sat::MatVec(m, state + 3, out6 + 3);
  return 0;
}

double MarsSatTheory::GetCentralGM(int n) const {
  if (n < 1 || n > 2) return -1.0;
  return sat::kMarsSatConstants[n - 1].mu * kGauss * kGauss;
}

}  // namespace orbitane
