// Sines and cosines of many arguments at once, for the sums of the analytic series.
//
// A series of the theories costs one sine or cosine per term, and the library's scalar sin and
// cos dominate its time. SeriesSinCos works on a block of arguments four at a time (GCC/Clang
// vector extensions: two SSE2 registers, one AVX register, or the scalar units elsewhere), with the same accuracy as
// the library functions: quadrant reduction by pi/2 in four exact parts (Cody & Waite), then
// minimax polynomials of sin and cos on [-pi/4, pi/4] of the 13th and 14th degree (within
// 2^-58). Errors stay within two units in the last place; arguments beyond 6.5e6 rad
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
// Minimax polynomials on [-pi/4, pi/4] (the kernels of fdlibm, Sun Microsystems 1993):
// sin x = x + x^3 (S1 + x^2 S2 + ... + x^10 S6), cos x = 1 - x^2/2 + x^4 (C1 + ... + x^10 C6),
// each within 2^-58 of the function.
constexpr double kSin[6] = {-1.66666666666666324348e-01, 8.33333333332248946124e-03,
                            -1.98412698298579493134e-04, 2.75573137070700676789e-06,
                            -2.50507602534068634195e-08, 1.58969099521155010221e-10};
constexpr double kCos[6] = {4.16666666666666019037e-02, -1.38888888888741095749e-03,
                            2.48015872894767294178e-05, -2.75573143513906633035e-07,
                            2.08757232129817482790e-09, -1.13596475577881948265e-11};

// Four arguments at once: sinOut[k] = sin(x[k]), cosOut[k] = cos(x[k]), k = 0..3. The quadrant
// q is x 2/pi rounded to an integer: (y + kRoundMagic) - kRoundMagic rounds y, and the low
// bits of y + kRoundMagic hold q + 2^51, so q mod 4 in two's complement whatever the sign.
// The quadrant then swaps sine and cosine and sets their signs by bit operations on the
// vector lanes (exact: the result is one of +-s, +-c). The vectors stay inside the function:
// its interface is plain pointers, whatever the instruction set of the caller.
typedef long long Bits4 __attribute__((vector_size(32)));

// The kernel: the sines and cosines of four arguments, as bit patterns.
__attribute__((always_inline)) inline void SinCos4Bits(const double* x4, Bits4& sinX, Bits4& cosX) {
  Vec4 x;
  std::memcpy(&x, x4, sizeof x);
  const Vec4 shifted = x * kTwoOverPi + kRoundMagic;
  const Vec4 q = shifted - kRoundMagic;
  const Bits4 quadrant = (Bits4)shifted;
  Vec4 r = x - q * kPio2[0];
  r = r - q * kPio2[1];
  r = r - q * kPio2[2];
  r = r - q * kPio2[3];
  const Vec4 r2 = r * r;
  Vec4 s = r2 * kSin[5] + kSin[4];
  for (int j = 3; j >= 0; --j) s = s * r2 + kSin[j];
  s = r + r * r2 * s;
  Vec4 c = r2 * kCos[5] + kCos[4];
  for (int j = 3; j >= 0; --j) c = c * r2 + kCos[j];
  // 1 - r^2/2 + r^4 c, with the rounding of 1 - r^2/2 carried (as fdlibm does): w = 1 - h is
  // exact to within its last place, and (1 - w) - h recovers what it lost.
  const Vec4 halfR2 = 0.5 * r2;
  const Vec4 w = 1.0 - halfR2;
  c = w + (((1.0 - w) - halfR2) + r2 * r2 * c);
  // Quadrant m = q mod 4: sin x = (s, c, -s, -c)[m], cos x = (c, -s, -c, s)[m]. Odd m swaps
  // (all bits set in `swap`); bit 1 of m, and of m + 1, is the sign of the sine, and of the
  // cosine.
  const Bits4 swap = -(quadrant & 1);
  const Bits4 sinSign = (quadrant & 2) << 62;
  const Bits4 cosSign = ((quadrant + 1) & 2) << 62;
  const Bits4 sBits = (Bits4)s, cBits = (Bits4)c;
  sinX = ((cBits & swap) | (sBits & ~swap)) ^ sinSign;
  cosX = ((sBits & swap) | (cBits & ~swap)) ^ cosSign;
}

__attribute__((always_inline)) inline void SinCos4(const double* x4, double* sinOut, double* cosOut) {
  Bits4 sinX, cosX;
  SinCos4Bits(x4, sinX, cosX);
  std::memcpy(sinOut, &sinX, sizeof sinX);
  std::memcpy(cosOut, &cosX, sizeof cosX);
}

// The same with each cosine and sine side by side: out[2 k] = cos(x[k]), out[2 k + 1] =
// sin(x[k]), k = 0..3.
__attribute__((always_inline)) inline void CosSin4(const double* x4, double* out) {
  Bits4 sinX, cosX;
  SinCos4Bits(x4, sinX, cosX);
  const Bits4 low = __builtin_shuffle(cosX, sinX, Bits4{0, 4, 1, 5});
  const Bits4 high = __builtin_shuffle(cosX, sinX, Bits4{2, 6, 3, 7});
  std::memcpy(out, &low, sizeof low);
  std::memcpy(out + 4, &high, sizeof high);
}

// TurnBack: the sine s and cosine c of an angle x become those of x - delta when
// |delta| <= 0.02 (the sine and cosine of delta from their series to the 7th and 8th power:
// within 1e-20), for the small steps of Newton's method on Kepler's equation, which would
// otherwise take a new sine and cosine at each step. False (s and c untouched) for a larger
// delta.
inline bool TurnBack(double delta, double& s, double& c) {
  if (!(std::fabs(delta) <= 0.02)) return false;
  const double d2 = delta * delta;
  const double sinDelta = delta * (1.0 - d2 / 6.0 * (1.0 - d2 / 20.0 * (1.0 - d2 / 42.0)));
  const double cosDelta = 1.0 - d2 / 2.0 * (1.0 - d2 / 12.0 * (1.0 - d2 / 30.0 * (1.0 - d2 / 56.0)));
  const double turned = s * cosDelta - c * sinDelta;
  c = c * cosDelta + s * sinDelta;
  s = turned;
  return true;
}

// SeriesSinCos: sinOut[i] = sin(x[i]), cosOut[i] = cos(x[i]) for i < n; any n >= 0. On x86-64
// a second copy for processors with AVX2 and FMA is chosen at load time.
void SeriesSinCos(const double* x, double* sinOut, double* cosOut, int n);

// SeriesSinCosScaled: the same for the arguments x[i] * scale (the products rounded as
// doubles), so that a series' frequencies times the time need no array of their own.
void SeriesSinCosScaled(const double* x, double scale, double* sinOut, double* cosOut, int n);

// SeriesCosSinPairs: the same with the cosine and sine of each argument side by side:
// out[2 i] = cos(x[i] scale), out[2 i + 1] = sin(x[i] scale).
void SeriesCosSinPairs(const double* x, double scale, double* out, int n);

}  // namespace series_trig

#endif  // ORBITANE_THEORIES_SERIES_TRIG_H
