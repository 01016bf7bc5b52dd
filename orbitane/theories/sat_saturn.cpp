// SaturnSatTheory: TASS 1.7 for the eight major satellites and element records for the
// others (see sat_saturn.h).
#include "sat_saturn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <vector>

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

// The terms' arguments in columns, made once at the first use: phase, frequency and the
// multipliers of the eight long-period parts as doubles, and for each term a mask of the
// long-period parts it uses. A series' arguments are formed two at a time from the parts
// that any of its terms uses; a zero multiplier adds an exact zero, so each argument is the
// same, bit for bit, as that of its own non-zero multipliers applied in order.
constexpr int kTassCapacity = 2048;
constexpr int kTassBlock = 64;

struct TassColumns {
  // (room for one block beyond the last term: a block's arguments are formed in pairs)
  double phase[kTassCapacity + 2];
  double freq[kTassCapacity + 2];
  double multiplier[8][kTassCapacity + 2];
  unsigned char parts[kTassCapacity + 8];
};

const TassColumns* Columns() {
  static TassColumns* const table = []() -> TassColumns* {
    if (sat::kTassTermCount > kTassCapacity) return nullptr;
    static TassColumns columns;
    for (int i = 0; i < sat::kTassTermCount; ++i) {
      const sat::TassTerm& term = sat::kTassTerms[i];
      columns.phase[i] = term.phase;
      columns.freq[i] = term.freq;
      columns.parts[i] = 0;
      for (int j = 0; j < 8; ++j) {
        columns.multiplier[j][i] = term.ik[j];
        if (term.ik[j] != 0) columns.parts[i] |= static_cast<unsigned char>(1u << j);
      }
    }
    return &columns;
  }();
  return table;
}

typedef double Pair __attribute__((vector_size(16)));

Pair LoadPair(const double* p) {
  Pair v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Sum of a series: cos (p), sin (lambda) or complex (z, zeta) of the terms' arguments. The
// sines and cosines of a block of arguments are taken together.
void SumSeries(const sat::TassSeries& s, double time, const double* dlo, int from, double* re, double* im) {
  double arg[kTassBlock], sines[kTassBlock], cosines[kTassBlock];
  const TassColumns* columns = Columns();
  const int end = s.first + s.count;
  // The long-period parts the series uses.
  int used[8], usedCount = 0;
  if (columns) {
    // The terms' masks OR-ed eight at a time: the last eight may reach into the next series,
    // whose parts then only add the exact zeros of this series' multipliers.
    std::uint64_t parts = 0;
    for (int i = s.first + from; i < end; i += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, columns->parts + i, sizeof eight);
      parts |= eight;
    }
    parts |= parts >> 32;
    parts |= parts >> 16;
    parts |= parts >> 8;
    for (int j = 0; j < 8; ++j)
      if (parts & (1u << j)) used[usedCount++] = j;
  }
  double sumRe = *re, sumIm = *im;
  for (int first = s.first + from; first < end; first += kTassBlock) {
    const int n = std::min(kTassBlock, end - first);
    if (columns) {
      for (int k = 0; k < n; k += 2) {
        const Pair a = LoadPair(columns->phase + first + k) + LoadPair(columns->freq + first + k) * time;
        std::memcpy(arg + k, &a, sizeof a);
      }
      for (int q = 0; q < usedCount; ++q) {
        const double* m = columns->multiplier[used[q]] + first;
        const double d = dlo[used[q]];
        for (int k = 0; k < n; k += 2) {
          const Pair a = LoadPair(arg + k) + LoadPair(m + k) * d;
          std::memcpy(arg + k, &a, sizeof a);
        }
      }
    } else {
      for (int k = 0; k < n; ++k) {
        const sat::TassTerm& term = sat::kTassTerms[first + k];
        double a = term.phase + term.freq * time;
        for (int j = 0; j < 8; ++j) a += term.ik[j] * dlo[j];
        arg[k] = a;
      }
    }
    series_trig::SeriesSinCos(arg, sines, cosines, n);
    for (int k = 0; k < n; ++k) {
      const double amp = sat::kTassTerms[first + k].amp;
      sumRe += amp * cosines[k];
      sumIm += amp * sines[k];
    }
  }
  *re = sumRe;
  *im = sumIm;
}

// The arguments that the terms of satellites 1 to 6 and 8 share, made once at the first use:
// a term's argument is phase + freq T + sum ik DLO, and the terms with the same freq and ik
// differ only in their phases (and amplitudes). Each distinct (freq, ik) is one shared
// argument; a term keeps its shared argument's index and amp cos phase, amp sin phase. An
// argument keeps its (at most three) non-zero multipliers in order, padded with zero
// multipliers, which add exact zeros as the terms' own zero multipliers do. Each satellite
// keeps the arguments its terms use.
constexpr int kMaxParts = 3;

struct TassShared {
  int count = 0;
  double freq[sat::TassInstant::kCapacity];
  unsigned char part[sat::TassInstant::kCapacity][kMaxParts];
  double multiplier[sat::TassInstant::kCapacity][kMaxParts];
  std::vector<int> uses[8];     // [satellite - 1]: arguments, ascending
  int argument[kTassCapacity];  // -1: Hyperion's terms (their own time)
  double ampCos[kTassCapacity];
  double ampSin[kTassCapacity];
};

const TassShared* Shared() {
  static const TassShared* const table = []() -> const TassShared* {
    if (sat::kTassTermCount > kTassCapacity) return nullptr;
    try {
      static TassShared shared;
      std::map<std::array<double, 9>, int> index;
      for (int i = 0; i < sat::kTassTermCount; ++i) shared.argument[i] = -1;
      for (int n = 1; n <= 8; ++n) {
        if (n == 7) continue;
        std::vector<int>& uses = shared.uses[n - 1];
        for (const sat::TassSeries& s : sat::kTassSeries[n - 1]) {
          for (int i = s.first; i < s.first + s.count; ++i) {
            const sat::TassTerm& term = sat::kTassTerms[i];
            std::array<double, 9> key{term.freq};
            for (int j = 0; j < 8; ++j) key[1 + j] = term.ik[j];
            auto found = index.find(key);
            if (found == index.end()) {
              const int d = shared.count;
              if (d == sat::TassInstant::kCapacity) return nullptr;
              shared.freq[d] = term.freq;
              int parts = 0;
              for (int j = 0; j < 8; ++j) {
                if (term.ik[j] == 0) continue;
                if (parts == kMaxParts) return nullptr;
                shared.part[d][parts] = static_cast<unsigned char>(j);
                shared.multiplier[d][parts] = term.ik[j];
                ++parts;
              }
              for (; parts < kMaxParts; ++parts) {
                shared.part[d][parts] = 0;
                shared.multiplier[d][parts] = 0.0;
              }
              found = index.emplace(key, d).first;
              ++shared.count;
            }
            shared.argument[i] = found->second;
            shared.ampCos[i] = term.amp * std::cos(term.phase);
            shared.ampSin[i] = term.amp * std::sin(term.phase);
            uses.push_back(found->second);
          }
        }
        std::sort(uses.begin(), uses.end());
        uses.erase(std::unique(uses.begin(), uses.end()), uses.end());
      }
      return &shared;
    } catch (const std::bad_alloc&) {
      return nullptr;  // out of memory: the series are summed term by term
    }
  }();
  return table;
}

// Sum of a series of satellites 1 to 6 and 8 from the shared arguments: into re the sum of
// amp cos(phase + x), into im that of amp sin(phase + x).
void SumShared(const TassShared& shared, const sat::TassSeries& s, const sat::TassInstant& at, double* re,
               double* im) {
  double sumRe = 0.0, sumIm = 0.0;
  for (int i = s.first; i < s.first + s.count; ++i) {
    const int d = shared.argument[i];
    const double c = at.cosines[d], sn = at.sines[d];
    // (cos, sin) of the argument times amp (cos phase, sin phase) as complex numbers.
    sumRe += shared.ampCos[i] * c - shared.ampSin[i] * sn;
    sumIm += shared.ampCos[i] * sn + shared.ampSin[i] * c;
  }
  *re = sumRe;
  *im = sumIm;
}

}  // namespace

namespace {

// The long-period terms of satellites 1 to 6 and 8 (the first terms of their lambda series)
// in one list, satellite after satellite, made once: their sines are taken together.
struct CriticalTerms {
  int count = 0;
  double phase[kTassCapacity], freq[kTassCapacity], amp[kTassCapacity];
  int owner[kTassCapacity];  // index of the satellite's part of DLO
};

const CriticalTerms& Critical() {
  static const CriticalTerms* const table = [] {
    static CriticalTerms critical;
    for (int j = 0; j < 8; ++j) {
      if (j == 6) continue;
      const sat::TassSeries& s = sat::kTassSeries[j][kSeriesLambda];
      for (int i = s.first; i < s.first + s.criticalCount && critical.count < kTassCapacity; ++i) {
        critical.phase[critical.count] = sat::kTassTerms[i].phase;
        critical.freq[critical.count] = sat::kTassTerms[i].freq;
        critical.amp[critical.count] = sat::kTassTerms[i].amp;
        critical.owner[critical.count] = j;
        ++critical.count;
      }
    }
    return &critical;
  }();
  return *table;
}

}  // namespace

void sat::TassLongPeriod(double jd, double* dlo) {
  // The sum of amp sin(phase + freq T) over each satellite's long-period terms, in order (their
  // ik are zero: the arguments are those of the series' sums).
  const double t = (jd - kTassEpochJd) / kDaysPerYear;
  const CriticalTerms& critical = Critical();
  double arguments[kTassCapacity], sines[kTassCapacity], cosines[kTassCapacity];
  for (int k = 0; k < critical.count; ++k) arguments[k] = critical.phase[k] + critical.freq[k] * t;
  series_trig::SeriesSinCos(arguments, sines, cosines, critical.count);
  for (int j = 0; j < 8; ++j) dlo[j] = 0.0;
  for (int k = 0; k < critical.count; ++k) dlo[critical.owner[k]] += critical.amp[k] * sines[k];
}

void sat::TassPrepare(double jd, TassInstant& at) {
  TassLongPeriod(jd, at.dlo);
  at.jd = jd;
  const TassShared* shared = Shared();
  at.count = shared ? shared->count : 0;
  // A new instant: no argument is taken at it yet.
  if (++at.current == 0) {
    std::fill(std::begin(at.takenAt), std::end(at.takenAt), 0u);
    at.current = 1;
  }
}

namespace {

// Takes the arguments of satellite n that no satellite has taken at the instant of `at` yet
// (the satellites of a frame are asked together and share them; a satellite asked alone, as
// when consecutive instants step the others, takes only its own): their values, then their
// cosines and sines together.
void TakeArguments(const TassShared& shared, int n, sat::TassInstant& at) {
  constexpr int kCapacity = sat::TassInstant::kCapacity;
  const std::vector<int>& uses = shared.uses[n - 1];
  // (gathered without a branch: which ones are missing depends on the satellites asked before)
  int which[kCapacity];
  int count = 0;
  for (int d : uses) {
    which[count] = d;
    count += at.takenAt[d] != at.current ? 1 : 0;
  }
  if (count == 0) return;
  const double t = (at.jd - kTassEpochJd) / kDaysPerYear;
  const double* dlo = at.dlo;
  double values[kCapacity], sines[kCapacity], cosines[kCapacity];
  for (int k = 0; k < count; ++k) {
    const int d = which[k];
    const unsigned char* part = shared.part[d];
    const double* multiplier = shared.multiplier[d];
    values[k] = ((shared.freq[d] * t + multiplier[0] * dlo[part[0]]) + multiplier[1] * dlo[part[1]]) +
                multiplier[2] * dlo[part[2]];
  }
  series_trig::SeriesSinCos(values, sines, cosines, count);
  for (int k = 0; k < count; ++k) {
    const int d = which[k];
    at.sines[d] = sines[k];
    at.cosines[d] = cosines[k];
    at.takenAt[d] = at.current;
  }
}

}  // namespace

void sat::TassState(int n, double jd, double* out6) {
  TassInstant at;
  TassPrepare(jd, at);
  TassState(n, jd, at, out6);
}

void sat::TassState(int n, double jd, TassInstant& at, double* out6) {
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
    const TassShared* shared = at.count > 0 ? Shared() : nullptr;
    if (shared) TakeArguments(*shared, n, at);
    // Each series from the shared arguments, or term by term.
    auto sum = [&](const TassSeries& series, double* re, double* im) {
      *re = *im = 0.0;
      if (shared)
        SumShared(*shared, series, at, re, im);
      else
        SumSeries(series, t, at.dlo, 0, re, im);
    };
    double re, im;
    sum(s[kSeriesP], &re, &im);
    const double p = re;
    sum(s[kSeriesLambda], &re, &im);
    const double lambda = s[kSeriesLambda].c0 + s[kSeriesLambda].c1 * t + im;
    double k, h, q, pp;
    sum(s[kSeriesZ], &k, &h);
    sum(s[kSeriesZeta], &q, &pp);
    const double meanMotion = kTassMeanMotion[n - 1] * kDaysPerYear * (1.0 + p);  // rad/yr
    const double muYear = mu * kDaysPerYear * kDaysPerYear;
    const double a = std::cbrt(muYear / (meanMotion * meanMotion));
    EquinoctialToState(a, meanMotion, lambda, k, h, q, pp, state);
  }
  // Saturn's equator of the theory to the J2000 ecliptic, a constant frame.
  static const FixedFrame equator = [] {
    FixedFrame f;
    PlaneToBase(kTassEquatorNodeDeg * kRadiansPerDegree, kTassEquatorInclDeg * kRadiansPerDegree, f.m);
    return f;
  }();
  MatVec(equator.m, state, out6);
  MatVec(equator.m, state + 3, out6 + 3);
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
    // The long-period parts of the mean longitudes and the shared arguments are common to
    // the eight satellites: kept for the instant of the last evaluation (the satellites of a
    // frame are first asked at one instant, their planet's light time), a function of that
    // instant alone.
    const double jd = static_cast<double>(day) + fraction;
    if (!(jd == instant_.jd)) sat::TassPrepare(jd, instant_);
    sat::TassState(n, jd, instant_, ecliptic);
    static const sat::FixedFrame toEquator = [] {
      sat::FixedFrame f;
      sat::EclipticJ2000ToEquator(f.m);
      return f;
    }();
    sat::MatVec(toEquator.m, ecliptic, state);
    sat::MatVec(toEquator.m, ecliptic + 3, state + 3);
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
