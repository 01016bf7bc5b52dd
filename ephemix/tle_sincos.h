// Sine and cosine of one angle together, for the two-line-element propagator's inner loops.
//
// The propagator takes the sine and cosine of four to six angles per call (more for deep
// space, and one per step of the resonance integrator); the library pair costs about as
// much as the rest of the near-Earth model. This one reduces the angle by the nearest
// multiple of π/2 (Cody and Waite's reduction, with π/2 split into three parts) and sums
// the Taylor series of both on [-π/4, π/4]: within 2 units in the last place of the
// library's results, and inlined so that independent angles are computed side by side.
#ifndef EPHEMIX_TLE_SINCOS_H
#define EPHEMIX_TLE_SINCOS_H

#include <cmath>
#include <cstdint>

namespace tle {

// Up to this size the multiple k of π/2 has at most 20 bits, so that k times each of the
// 33-bit leading parts of π/2 below is exact. Angles of this size or more, and non-finite
// ones, go to the library's functions.
constexpr double kReducedLimit = 1.0e6;

// The reduction and both series for a double or a vector of doubles: k the nearest multiple
// of π/2 (an integer held in a double), sr and cr the sine and cosine of x - k π/2.
template <class T>
[[gnu::always_inline]] inline void ReducedSinCos(T x, T& k, T& sr, T& cr) {
  constexpr double kTwoOverPi = 0.6366197723675814;
  constexpr double kPio2a = 0x1.921fb544p+0;         // π/2 = a + b + c, a and b of 33 bits
  constexpr double kPio2b = 0x1.0b4611a6p-34;
  constexpr double kPio2c = 0x1.3198a2e037073p-69;
  constexpr double kRoundToInteger = 0x1.8p52;        // adding it rounds to an integer
  // Taylor coefficients: sin r = r + r z (S1 + z (S2 + ...)), z = r^2, to r^15; the first
  // term left out is below 6e-17 of sin r on [-π/4, π/4].
  constexpr double S1 = -1.0 / 6.0, S2 = 1.0 / 120.0, S3 = -1.0 / 5040.0,
                   S4 = 1.0 / 362880.0, S5 = -1.0 / 39916800.0, S6 = 1.0 / 6227020800.0,
                   S7 = -1.0 / 1307674368000.0;
  // cos r = 1 - z/2 + z^2 (C1 + z (C2 + ...)), to r^16; the first term left out is below
  // 3e-18.
  constexpr double C1 = 1.0 / 24.0, C2 = -1.0 / 720.0, C3 = 1.0 / 40320.0,
                   C4 = -1.0 / 3628800.0, C5 = 1.0 / 479001600.0, C6 = -1.0 / 87178291200.0,
                   C7 = 1.0 / 20922789888000.0;
  k = (x * kTwoOverPi + kRoundToInteger) - kRoundToInteger;
  const T r = ((x - k * kPio2a) - k * kPio2b) - k * kPio2c;
  const T z = r * r;
  // Both series summed in Estrin's order, which keeps the chain of dependent operations
  // short.
  const T z2 = z * z;
  const T z4 = z2 * z2;
  sr = r + r * z * ((S1 + z * S2) + z2 * (S3 + z * S4) + z4 * ((S5 + z * S6) + z2 * S7));
  // 1 - z/2 with its rounding error carried into the small terms.
  const T hz = 0.5 * z;
  const T w = 1.0 - hz;
  cr = w + (((1.0 - w) - hz) + z2 * ((C1 + z * C2) + z2 * (C3 + z * C4) + z4 * ((C5 + z * C6) + z2 * C7)));
}

// SinCos: s = sin x, c = cos x (x in radians).
[[gnu::always_inline]] inline void SinCos(double x, double& s, double& c) {
  if (!(std::fabs(x) < kReducedLimit)) {
    s = std::sin(x);
    c = std::cos(x);
    return;
  }
  double k, sr, cr;
  ReducedSinCos(x, k, sr, cr);
  switch (static_cast<std::int64_t>(k) & 3) {  // the quadrant of x
    case 0:
      s = sr, c = cr;
      break;
    case 1:
      s = cr, c = -sr;
      break;
    case 2:
      s = -sr, c = -cr;
      break;
    default:
      s = -cr, c = sr;
      break;
  }
}

// SinCos2: the same for two angles at once, in the two lanes of one vector: the same
// operations as SinCos on each, so the same results bit for bit, at about the cost of one.
[[gnu::always_inline]] inline void SinCos2(double x0, double x1, double& s0, double& c0, double& s1,
                                           double& c1) {
  typedef double V2 __attribute__((vector_size(16)));
  typedef long long I2 __attribute__((vector_size(16)));
  if (!(std::fabs(x0) < kReducedLimit) || !(std::fabs(x1) < kReducedLimit)) {
    SinCos(x0, s0, c0);
    SinCos(x1, s1, c1);
    return;
  }
  constexpr double kRoundToInteger = 0x1.8p52;
  V2 k, sr, cr;
  ReducedSinCos(V2{x0, x1}, k, sr, cr);
  // Quadrant m = k mod 4: odd quadrants swap sine and cosine, quadrants 2 and 3 negate the
  // sine, 1 and 2 the cosine (SinCos's switch, lane by lane). The small integers are worked
  // out exactly in doubles and chosen by comparisons of doubles, which SSE2 has for vectors
  // (it has no 64-bit integer comparisons).
  const V2 m = k - 4.0 * (((k * 0.25 - 0.375) + kRoundToInteger) - kRoundToInteger);  // 0..3
  const I2 odd = m == 1.0 || m == 3.0;
  const V2 s = odd ? cr : sr;
  const V2 c = odd ? sr : cr;
  const V2 sOut = m >= 2.0 ? -s : s;
  const V2 cOut = m == 1.0 || m == 2.0 ? -c : c;
  s0 = sOut[0];
  s1 = sOut[1];
  c0 = cOut[0];
  c1 = cOut[1];
}

}  // namespace tle

#endif  // EPHEMIX_TLE_SINCOS_H
