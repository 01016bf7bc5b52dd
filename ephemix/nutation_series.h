// The IAU 1980 nutation series (generated from the shared data at build time).
#ifndef EPHEMIX_NUTATION_SERIES_H
#define EPHEMIX_NUTATION_SERIES_H

namespace nutation {

// One term: Δψ += (A + A1 T) sin(arg), Δε += (B + B1 T) cos(arg), with
// arg = n[0] l + n[1] l' + n[2] F + n[3] D + n[4] Ω. Coefficients in 0.1 mas, rates in
// 0.1 mas per Julian century. Every multiplier lies in −4..4.
struct Term {
  int n[5];
  double A, A1, B, B1;
};

constexpr int kIau1980Terms = 106;
extern const Term kIau1980[kIau1980Terms];

}  // namespace nutation

#endif  // EPHEMIX_NUTATION_SERIES_H
