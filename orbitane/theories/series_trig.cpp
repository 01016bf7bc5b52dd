// Sines and cosines of many arguments at once (see series_trig.h).
#include "series_trig.h"

namespace series_trig {

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
#endif
void SeriesSinCos(const double* x, double* sinOut, double* cosOut, int n) {
  // Whether every argument lies within the reduction's range (false for a NaN), gathered for
  // the whole call so that the library only runs when some argument needs it.
  typedef long long Mask4 __attribute__((vector_size(32)));
  Mask4 inRange = {-1, -1, -1, -1};
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    Vec4 v;
    std::memcpy(&v, x + i, sizeof v);
    inRange &= (v <= kLargest) & (v >= -kLargest);
    SinCos4(x + i, sinOut + i, cosOut + i);
  }
  if (i < n) {
    double v[4] = {0.0, 0.0, 0.0, 0.0}, s[4], c[4];
    for (int k = 0; i + k < n; ++k) v[k] = x[i + k];
    Vec4 w;
    std::memcpy(&w, v, sizeof w);
    inRange &= (w <= kLargest) & (w >= -kLargest);
    SinCos4(v, s, c);
    for (int k = 0; i + k < n; ++k) {
      sinOut[i + k] = s[k];
      cosOut[i + k] = c[k];
    }
  }
  if ((inRange[0] & inRange[1] & inRange[2] & inRange[3]) != 0) return;
  for (int k = 0; k < n; ++k)
    if (!(std::fabs(x[k]) <= kLargest)) {
      sinOut[k] = std::sin(x[k]);
      cosOut[k] = std::cos(x[k]);
    }
}

}  // namespace series_trig
