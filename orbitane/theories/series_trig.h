// Sines and cosines of many arguments at once, for the sums of the analytic series.
//
// A series of the theories costs one sine or cosine per term, and the library's scalar sin and
// cos dominate its time. SeriesSinCos works on a block of arguments four at a time (GCC/Clang
// vector extensions: two SSE2 registers, one AVX register, or the scalar units elsewhere), with the same accuracy as
// the library functions: quadrant reduction by pi/2 in four exact parts (Cody & Waite), then
// Taylor polynomials of sin and cos on [-pi/4, pi/4] to the 17th and 18th degree (truncation
// below 1e-19). Errors stay within two units in the last place; arguments beyond 6.5e6 rad
// (never reached by the series within their spans) go to std::sin and std::cos.
//
// Internal to liborbitane.
#ifndef ORBITANE_THEORIES_SERIES_TRIG_H
#define ORBITANE_THEORIES_SERIES_TRIG_H

#include <cmath>
#include <cstring>

namespace series_trig {


typedef double Vec4 __attribute__((vector_size(32)));

constexpr double kTwoOverPi = 0.6366197723675814;
// pi/2 = kPio2[0] + kPio2[1] + kPio2[2] + kPio2[3]; the first three have 31 significant bits,
// so q kPio2[i] is exact for |q| < 2^22.
constexpr double kPio2[4] = {0x1.921fb544p+0, 0x1.0b4611a8p-34, -0x1.d9cceba4p-66, 0x1.b839a252049c1p-104};
constexpr double kLargest = 6.5e6;        // |x| above this: library functions
constexpr double kRoundMagic = 0x1.8p52;  // (y + magic) - magic rounds y to an integer
// Taylor coefficients: (-1)^k / (2k+1)! and (-1)^k / (2k)!.
constexpr double kSin[8] = {-1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800,
                            1.0 / 6227020800.0, -1.0 / 1307674368000.0, 1.0 / 355687428096000.0};
constexpr double kCos[9] = {-1.0 / 2, 1.0 / 24, -1.0 / 720, 1.0 / 40320, -1.0 / 3628800,
                            1.0 / 479001600.0, -1.0 / 87178291200.0, 1.0 / 20922789888000.0,
                            -1.0 / 6402373705728000.0};

// Four arguments at once: sinOut[k] = sin(x[k]), cosOut[k] = cos(x[k]), k = 0..3. The quadrant
// is chosen by exact arithmetic on small integers held in doubles (no comparisons), so the same
// code runs on any vector width. (y + kRoundMagic) - kRoundMagic rounds y to an integer. The
// vectors stay inside the function: its interface is plain pointers, whatever the instruction
// set of the caller.
__attribute__((always_inline)) inline void SinCos4(const double* x4, double* sinOut, double* cosOut) {
  Vec4 x;
  std::memcpy(&x, x4, sizeof x);
  const Vec4 q = (x * kTwoOverPi + kRoundMagic) - kRoundMagic;
  const Vec4 m = q - 4.0 * (((q * 0.25 - 0.375) + kRoundMagic) - kRoundMagic);     // q mod 4: 0..3
  const Vec4 odd = m - 2.0 * (((m * 0.5 - 0.25) + kRoundMagic) - kRoundMagic);     // m mod 2
  const Vec4 sinHalf = (m - odd) * 0.5;                                             // 0 0 1 1
  const Vec4 h = (((m + 1.0) * 0.5 - 0.25) + kRoundMagic) - kRoundMagic;           // 0 1 1 2
  const Vec4 cosHalf = h - 2.0 * (((h * 0.5 - 0.25) + kRoundMagic) - kRoundMagic);  // 0 1 1 0
  Vec4 r = x - q * kPio2[0];
  r = r - q * kPio2[1];
  r = r - q * kPio2[2];
  r = r - q * kPio2[3];
  const Vec4 r2 = r * r;
  Vec4 s = r2 * kSin[7] + kSin[6];
  for (int j = 5; j >= 0; --j) s = s * r2 + kSin[j];
  s = r + r * r2 * s;
  Vec4 c = r2 * kCos[8] + kCos[7];
  for (int j = 6; j >= 0; --j) c = c * r2 + kCos[j];
  c = c * r2 + 1.0;
  // Quadrant m: sin x = (s, c, -s, -c)[m], cos x = (c, -s, -c, s)[m]; the products by 0 and 1
  // and the sums with an exact zero are exact.
  const Vec4 even = 1.0 - odd;
  const Vec4 sinX = (1.0 - 2.0 * sinHalf) * (odd * c + even * s);
  const Vec4 cosX = (1.0 - 2.0 * cosHalf) * (odd * s + even * c);
  std::memcpy(sinOut, &sinX, sizeof sinX);
  std::memcpy(cosOut, &cosX, sizeof cosX);
}

// SeriesSinCos: sinOut[i] = sin(x[i]), cosOut[i] = cos(x[i]) for i < n; any n >= 0. On x86-64
// a second copy for processors with AVX2 and FMA is chosen at load time.
void SeriesSinCos(const double* x, double* sinOut, double* cosOut, int n);

}  // namespace series_trig

#endif  // ORBITANE_THEORIES_SERIES_TRIG_H
