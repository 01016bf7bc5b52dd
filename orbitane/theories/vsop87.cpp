// VSOP87 planetary series: evaluation and truncation of the VSOP87A tables.
#include "vsop87.h"

#include <cmath>

#include "series_trig.h"

namespace {

constexpr long kJ2000Day = 2451545;                        // JD 2451545.0 = J2000.0
constexpr double kMillenniaPerDay = 2.737850787132101e-6;  // 1 / 365250 days

struct Vsop87BodyConstants {
  double precision;  // P, AU: accuracy aimed at by the truncation
  double scale;      // a0, AU: the body's mean distance, scales the threshold
};

constexpr Vsop87BodyConstants kBodyConstants[8] = {
    {1e-8, 0.3871},  {1e-8, 0.7233},  {1e-8, 1.0},     {1e-8, 1.5237},
    {1e-7, 5.2026},  {1e-6, 9.5547},  {1e-6, 19.2181}, {1e-6, 30.1096},
};

}  // namespace

void Vsop87Thresholds(int body, double t, double thresholds[6]) {
  const Vsop87BodyConstants& k = kBodyConstants[body - 1];
  const double q = -std::log10(k.precision + 1e-50);
  const double base = k.scale * k.precision / (10.0 * (q - 2.0));
  double tPow[6];
  tPow[0] = 1.0;
  for (int a = 1; a < 6; ++a) tPow[a] = tPow[a - 1] * t;
  for (int a = 0; a < 6; ++a) {
    const double e = a == 0 ? 1.0 : std::fabs(tPow[a]) + a * std::fabs(tPow[a - 1]) * 0.0001;
    thresholds[a] = base / (e + 1e-50);
  }
}

void Vsop87Evaluate(const Vsop87Series (&series)[3][6], double t, const double* thresholds,
                    bool withVelocity, double* out) {
  double tPow[6];
  tPow[0] = 1.0;
  for (int a = 1; a < 6; ++a) tPow[a] = tPow[a - 1] * t;
  double pos[3] = {0.0, 0.0, 0.0};
  double rate[3] = {0.0, 0.0, 0.0};  // AU per millennium
  constexpr int kBlock = 256;
  double phi[kBlock], sinPhi[kBlock], cosPhi[kBlock];
  for (int a = 0; a < 6; ++a) {
    const double limit = thresholds ? thresholds[a] : 0.0;
    for (int c = 0; c < 3; ++c) {
      const Vsop87Series& s = series[c][a];
      // The series stops at its first term below the threshold.
      long used = 0;
      while (used < s.count && !(s.terms[used].A < limit)) ++used;
      double sumCos = 0.0;  // sum A cos(phi)
      double sumSin = 0.0;  // sum A C sin(phi)
      for (long first = 0; first < used; first += kBlock) {
        const Vsop87Term* terms = s.terms + first;
        const int n = static_cast<int>(used - first < kBlock ? used - first : kBlock);
        for (int k = 0; k < n; ++k) phi[k] = terms[k].B + terms[k].C * t;
        series_trig::SeriesSinCos(phi, sinPhi, cosPhi, n);
        for (int k = 0; k < n; ++k) sumCos += terms[k].A * cosPhi[k];
        if (withVelocity)
          for (int k = 0; k < n; ++k) sumSin += terms[k].A * terms[k].C * sinPhi[k];
      }
      pos[c] += tPow[a] * sumCos;
      if (withVelocity) rate[c] += (a > 0 ? a * tPow[a - 1] * sumCos : 0.0) - tPow[a] * sumSin;
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = pos[c];
  if (withVelocity)
    for (int c = 0; c < 3; ++c) out[3 + c] = rate[c] * kMillenniaPerDay;
}

void Vsop87EclipticToEquator(const double in[3], double out[3]) {
  const double x = in[0], y = in[1], z = in[2];
  out[0] = x + 4.4036e-7 * y - 1.90919e-7 * z;
  out[1] = -4.7996e-7 * x + 0.917482137087 * y - 0.397776982902 * z;
  out[2] = 0.397776982902 * y + 0.917482137087 * z;
}

unsigned char PlanetVSOP87(long day, double fraction, int body, bool withVelocity, double* out) {
  for (int i = 0; i < 6; ++i) out[i] = 0.0;
  if (body < 1 || body > 8) return kVsop87BodyNotServed;
  // The day difference is exact in doubles for any day number below 2^53, and no pair of
  // long values can overflow.
  const double t = ((static_cast<double>(day) - static_cast<double>(kJ2000Day)) + fraction) * kMillenniaPerDay;
  if (!std::isfinite(t)) return kVsop87BodyNotServed;
  double thresholds[6];
  Vsop87Thresholds(body, t, thresholds);
  double ecliptic[6];
  Vsop87Evaluate(kVsop87Series[body - 1], t, thresholds, withVelocity, ecliptic);
  Vsop87EclipticToEquator(ecliptic, out);
  if (withVelocity) Vsop87EclipticToEquator(ecliptic + 3, out + 3);
  return 0;
}
