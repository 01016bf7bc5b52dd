// SaturnSatTheory: TASS 1.7 for the eight major satellites and element records for the
// others (see sat_saturn.h).
#include "sat_saturn.h"

#include <algorithm>
#include <cmath>

#include "sat_equinoctial.h"
#include "sat_frames.h"
#include "sat_tables.h"
#include "series_trig.h"

namespace orbitane {

namespace {

constexpr double kTassEpochJd = 2444240.0;
constexpr double kDaysPerYear = 365.25;

const char* const kRecordNames[SaturnSatTheory::kRecordCount] = {
    "PHOEBE", "JANUS", "EPIMETHEUS", "HELENE", "TELESTO", "CALYPSO", "ATLAS", "PROMETHEUS", "PANDORA", "PAN"};

// Saturn's GM for the element records and, in km^3/s^2, for the co-orbital pair 10 and 11
// (Jacobson et al. 2006).
constexpr double kSaturnGmKm3s2 = 37931206.234;

enum { kSeriesP = 0, kSeriesLambda = 1, kSeriesZ = 2, kSeriesZeta = 3 };

// The non-zero multipliers of the long-period parts in each term's argument (most terms have
// one or two of the eight), in the table's order, made once at the first use.
struct SparseMultipliers {
  unsigned char count;
  unsigned char index[8];
  signed char multiplier[8];
};
constexpr int kSparseCapacity = 4096;

const SparseMultipliers* Sparse() {
  static SparseMultipliers table[kSparseCapacity];
  static const bool built = [] {
    if (sat::kTassTermCount > kSparseCapacity) return false;
    for (int i = 0; i < sat::kTassTermCount; ++i) {
      SparseMultipliers& out = table[i];
      out.count = 0;
      for (int j = 0; j < 8; ++j) {
        if (sat::kTassTerms[i].ik[j] == 0) continue;
        out.index[out.count] = static_cast<unsigned char>(j);
        out.multiplier[out.count] = sat::kTassTerms[i].ik[j];
        ++out.count;
      }
    }
    return true;
  }();
  return built ? table : nullptr;
}

// Sum of a series: cos (p), sin (lambda) or complex (z, zeta) of the terms' arguments. The
// sines and cosines of a block of arguments are taken together.
void SumSeries(const sat::TassSeries& s, double time, const double* dlo, int from, double* re, double* im) {
  constexpr int kBlock = 64;
  double arg[kBlock], sines[kBlock], cosines[kBlock];
  const SparseMultipliers* sparse = Sparse();
  const int end = s.first + s.count;
  for (int first = s.first + from; first < end; first += kBlock) {
    const int n = std::min(kBlock, end - first);
    for (int k = 0; k < n; ++k) {
      const sat::TassTerm& term = sat::kTassTerms[first + k];
      // A zero multiplier would add an exact zero: only the others are applied, in order.
      double a = term.phase + term.freq * time;
      if (sparse) {
        const SparseMultipliers& m = sparse[first + k];
        for (int q = 0; q < m.count; ++q) a += m.multiplier[q] * dlo[m.index[q]];
      } else {
        for (int j = 0; j < 8; ++j) a += term.ik[j] * dlo[j];
      }
      arg[k] = a;
    }
    series_trig::SeriesSinCos(arg, sines, cosines, n);
    for (int k = 0; k < n; ++k) {
      const double amp = sat::kTassTerms[first + k].amp;
      *re += amp * cosines[k];
      *im += amp * sines[k];
    }
  }
}

}  // namespace

void sat::TassLongPeriod(double jd, double* dlo) {
  const double t = (jd - kTassEpochJd) / kDaysPerYear;
  for (int j = 0; j < 8; ++j) {
    dlo[j] = 0.0;
    if (j == 6) continue;
    const TassSeries& s = kTassSeries[j][kSeriesLambda];
    const double zero[8] = {};
    double re = 0, im = 0;
    TassSeries critical = s;
    critical.count = s.criticalCount;
    SumSeries(critical, t, zero, 0, &re, &im);
    dlo[j] = im;
  }
}

void sat::TassState(int n, double jd, double* out6) {
  double dlo[8];
  TassLongPeriod(jd, dlo);
  TassState(n, jd, dlo, out6);
}

void sat::TassState(int n, double jd, const double* dlo, double* out6) {
  double mu = kTassGk * kTassGk / kTassInvMassSaturn * (1.0 + 1.0 / kTassInvMass[n - 1]);  // AU^3/day^2
  double state[6];
  if (n == 7) {
    // Hyperion: its own series in days from its epoch.
    const double t = jd - kTassHyperionEpochJd;
    const double zero[8] = {};
    const TassSeries* s = kTassSeries[6];
    double re = 0, im = 0;
    SumSeries(s[kSeriesP], t, zero, 0, &re, &im);
    const double p = s[kSeriesP].c0 + re;
    re = im = 0;
    SumSeries(s[kSeriesLambda], t, zero, 0, &re, &im);
    const double lambda = s[kSeriesLambda].c0 + kTassHyperionMeanMotion * t + im;
    double k = 0, h = 0, q = 0, pp = 0;
    SumSeries(s[kSeriesZ], t, zero, 0, &k, &h);
    SumSeries(s[kSeriesZeta], t, zero, 0, &q, &pp);
    const double meanMotion = kTassHyperionMeanMotion * (1.0 + p);  // rad/day
    const double a = std::cbrt(mu / (meanMotion * meanMotion));
    EquinoctialToState(a, meanMotion * kDaysPerYear, lambda, k, h, q, pp, state);
  } else {
    const double t = (jd - kTassEpochJd) / kDaysPerYear;
    const TassSeries* s = kTassSeries[n - 1];
    double re = 0, im = 0;
    SumSeries(s[kSeriesP], t, dlo, 0, &re, &im);
    const double p = re;
    re = im = 0;
    SumSeries(s[kSeriesLambda], t, dlo, 0, &re, &im);
    const double lambda = s[kSeriesLambda].c0 + s[kSeriesLambda].c1 * t + im;
    double k = 0, h = 0, q = 0, pp = 0;
    SumSeries(s[kSeriesZ], t, dlo, 0, &k, &h);
    SumSeries(s[kSeriesZeta], t, dlo, 0, &q, &pp);
    const double meanMotion = kTassMeanMotion[n - 1] * kDaysPerYear * (1.0 + p);  // rad/yr
    const double muYear = mu * kDaysPerYear * kDaysPerYear;
    const double a = std::cbrt(muYear / (meanMotion * meanMotion));
    EquinoctialToState(a, meanMotion, lambda, k, h, q, pp, state);
  }
  Mat3 m;
  PlaneToBase(kTassEquatorNodeDeg * kDegToRad, kTassEquatorInclDeg * kDegToRad, m);
  MatVec(m, state, out6);
  MatVec(m, state + 3, out6 + 3);
}

SaturnSatTheory::SaturnSatTheory() {
  sat::RecordsFromMeanElements(kRecordNames, kRecordCount, nullptr, records_);

  // The co-orbital pair. At the table's epoch the inner satellite (the faster) trails the
  // outer one by the angle d and gains on it at dn = n_inner - n_outer: it would reach it
  // d/dn days later; there they swap (taken as instantaneous), the relative motion turns
  // round, and the next meeting, on the other side, comes 360/dn days later. Momentum is
  // kept: m_inner·(change of n_inner) = m_outer·(change of n_outer), and the relative rate
  // changes sign, so the two changes add up to 2·dn.
  const double* janus = records_[10 - 9];
  const double* epimetheus = records_[11 - 9];
  const sat::SatMeanElements* rowJ = sat::FindMeanElements("JANUS");
  const sat::SatMeanElements* rowE = sat::FindMeanElements("EPIMETHEUS");
  if (rowJ == nullptr || rowE == nullptr || janus[sat::kRecEpochMjd] != epimetheus[sat::kRecEpochMjd] ||
      !(rowJ->gmKm3s2 > 0 && rowE->gmKm3s2 > 0))
    return;
  auto longitude = [](const double* r) { return r[sat::kRecM] + r[sat::kRecW] + r[sat::kRecNode]; };
  auto rate = [](const double* r) { return r[sat::kRecMRate] + r[sat::kRecWRate] + r[sat::kRecNodeRate]; };
  const bool janusInner = rate(janus) > rate(epimetheus);
  const double* inner = janusInner ? janus : epimetheus;
  const double* outer = janusInner ? epimetheus : janus;
  const double dn = rate(inner) - rate(outer);
  if (!(dn > 0)) return;
  const double lead = std::fmod(std::fmod(longitude(outer) - longitude(inner), 360.0) + 360.0, 360.0);
  coorbitalEpochJd_ = janus[sat::kRecEpochMjd] + 2400000.5;
  firstSwapJd_ = coorbitalEpochJd_ + lead / dn;
  swapDays_ = 360.0 / dn;
  const double mInner = janusInner ? rowJ->gmKm3s2 : rowE->gmKm3s2;
  const double mOuter = janusInner ? rowE->gmKm3s2 : rowJ->gmKm3s2;
  const double innerChange = -2.0 * dn * mOuter / (mInner + mOuter);  // the inner one slows
  const double outerChange = 2.0 * dn * mInner / (mInner + mOuter);   // the outer one speeds up
  swapRate_[0] = janusInner ? innerChange : outerChange;
  swapRate_[1] = janusInner ? outerChange : innerChange;
}

// Time (days) spent in the swapped configuration between the start of the cycle before
// the first swap and jd: a staircase of ramps, the integral of the triangular wave.
namespace {
double SwappedTime(double jd, double firstSwapJd, double swapDays) {
  const double x = jd - (firstSwapJd - swapDays);
  const double cycles = std::floor(x / (2.0 * swapDays));
  const double phase = x - cycles * 2.0 * swapDays;
  return cycles * swapDays + std::clamp(phase - swapDays, 0.0, swapDays);
}
}  // namespace

double SaturnSatTheory::CoorbitalShift(int n, double jd) const {
  if ((n != 10 && n != 11) || !(swapDays_ > 0)) return 0.0;
  const double swapped =
      SwappedTime(jd, firstSwapJd_, swapDays_) - SwappedTime(coorbitalEpochJd_, firstSwapJd_, swapDays_);
  return swapRate_[n - 10] * swapped;
}

int SaturnSatTheory::Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) {
  if (n < 1 || n > 18 || !ValidInstant(fraction)) return kNotServed;
  if (last_.Recall(day, fraction, n, withVelocity, out6)) return 0;
  double state[6];
  if (n <= 8) {
    double ecliptic[6];
    // The long-period parts of the mean longitudes are common to the eight satellites: kept
    // for the instant of the last evaluation (the satellites of a frame are first asked at
    // one instant, their planet's light time).
    const double jd = static_cast<double>(day) + fraction;
    if (!(jd == dloJd_)) {
      sat::TassLongPeriod(jd, dlo_);
      dloJd_ = jd;
    }
    sat::TassState(n, jd, dlo_, ecliptic);
    sat::Mat3 m;
    sat::EclipticJ2000ToEquator(m);
    sat::MatVec(m, ecliptic, state);
    sat::MatVec(m, ecliptic + 3, state + 3);
    for (int k = 3; k < 6; ++k) state[k] /= kDaysPerYear;
  } else {
    double record[sat::kElementRecordSize];
    for (int k = 0; k < sat::kElementRecordSize; ++k) record[k] = records_[n - 9][k];
    record[sat::kRecM] += CoorbitalShift(n, static_cast<double>(day) + fraction);
    const int result = sat::EvaluateElementRecord(record, GetCentralGM(n), day, fraction, withVelocity, state);
    if (result != 0) return result;
  }
  last_.Keep(day, fraction, n, withVelocity, state, out6);
  return 0;
}

double SaturnSatTheory::GetCentralGM(int n) const {
  if (n < 1 || n > 18) return -1.0;
  if (n <= 8)
    return sat::kTassGk * sat::kTassGk / sat::kTassInvMassSaturn * (1.0 + 1.0 / sat::kTassInvMass[n - 1]);
  if (n == 10 || n == 11) return kSaturnGmKm3s2 * sat::kKm3s2ToAu3d2;
  return sat::kTassGk * sat::kTassGk / sat::kTassInvMassSaturn;
}

}  // namespace orbitane
