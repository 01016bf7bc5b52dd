// Sines and cosines of many arguments at once (see series_trig.h).
#include "series_trig.h"

namespace series_trig {

namespace {

// The sines and cosines of x[i] * scale, i < n: into sinOut and cosOut, or with kPairs into
// out as (cos, sin) pairs.
template <bool kPairs>
__attribute__((always_inline)) inline void Sweep(const double* x, double scale, double* sinOut, double* cosOut,
                                                 double* out, int n) {
  auto store = [&](int at, const double* s, const double* c, int count) {
    for (int k = 0; k < count; ++k) {
      if (kPairs) {
        out[2 * (at + k)] = c[k];
        out[2 * (at + k) + 1] = s[k];
      } else {
        sinOut[at + k] = s[k];
        cosOut[at + k] = c[k];
      }
    }
  };
  // Whether every argument lies within the reduction's range (false for a NaN), gathered for
  // the whole call so that the library only runs when some argument needs it.
  typedef long long Mask4 __attribute__((vector_size(32)));
  Mask4 inRange = {-1, -1, -1, -1};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Vec4 v;
    std::memcpy(&v, x + i, sizeof v);
    v *= scale;
    inRange &= (v <= kLargest) & (v >= -kLargest);
    double arguments[4];
    std::memcpy(arguments, &v, sizeof v);
    if (kPairs)
      CosSin4(arguments, out + 2 * i);
    else
      SinCos4(arguments, sinOut + i, cosOut + i);
  }
  if (i < n) {
    double v[4] = {0.0, 0.0, 0.0, 0.0}, s[4], c[4];
    for (int k = 0; i + k < n; ++k) v[k] = x[i + k] * scale;
    Vec4 w;
    std::memcpy(&w, v, sizeof w);
    inRange &= (w <= kLargest) & (w >= -kLargest);
    SinCos4(v, s, c);
    store(i, s, c, n - i);
  }
  if ((inRange[0] & inRange[1] & inRange[2] & inRange[3]) != 0) return;
  for (int k = 0; k < n; ++k) {
    const double argument = x[k] * scale;
    if (!(std::fabs(argument) <= kLargest)) {
      const double s = std::sin(argument), c = std::cos(argument);
      store(k, &s, &c, 1);
    }
  }
}

}  // namespace

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
#endif
void SeriesSinCosScaled(const double* x, double scale, double* sinOut, double* cosOut, int n) {
  Sweep<false>(x, scale, sinOut, cosOut, nullptr, n);
}

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
#endif
void SeriesCosSinPairs(const double* x, double scale, double* out, int n) {
  Sweep<true>(x, scale, nullptr, nullptr, out, n);
}

void SeriesSinCos(const double* x, double* sinOut, double* cosOut, int n) {
  // (x times 1 is x exactly)
  SeriesSinCosScaled(x, 1.0, sinOut, cosOut, n);
}

}  // namespace series_trig
