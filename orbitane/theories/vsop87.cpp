// VSOP87 planetary series: evaluation and truncation of the VSOP87A tables.
#include "vsop87.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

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

// The library's series share their frequencies: the terms of X, Y and Z and of the powers of
// t of one body use about a third as many distinct frequencies C as they have terms. With
// cos(B + C t) = cos B cos C t - sin B sin C t, one sine and cosine of each C t serve every term
// of that frequency; the products of A with cos B and sin B (and with C for the velocity) are
// formed once. The distinct frequencies of a body are ordered by the amplitude of their
// largest term that the truncation keeps (relative to its threshold, in the 22nd century), so
// that the frequencies of the terms kept at an instant are nearly always the first ones;
// each series records, for each length of its kept part, how far into that order it reaches.
// A term's coefficients come in pairs that multiply the pair (cos C t, sin C t) of its
// frequency lane by lane; the two lanes of each sum are added at the end.
typedef double Pair __attribute__((vector_size(16)));

struct SharedTerm {
  Pair position;  // A cos B, -A sin B: A cos(B + C t) = position . (cos C t, sin C t)
  Pair rate;      // A C sin B, A C cos B: A C sin(B + C t) = rate . (cos C t, sin C t)
};

struct SharedBody {
  std::vector<double> frequencies;
  std::vector<SharedTerm> terms[3][6];  // parallel to the body's series
  // Beside each term, twice its frequency's index into the ordered frequencies: where the
  // frequency's (cos, sin) pair starts in the work array.
  std::vector<int> lanes[3][6];
  // Smallest amplitude among the first k + 1 terms (the truncation stops where it falls below
  // the threshold) and the number of leading frequencies the first k + 1 terms use.
  std::vector<double> leastAmplitude[3][6];
  std::vector<int> reach[3][6];
};

struct SharedSeries {
  SharedBody body[8];
};

constexpr double kOrderingMillennia = 0.2;

void BuildBody(int b, SharedBody& out) {
  double thresholds[6];
  Vsop87Thresholds(b + 1, kOrderingMillennia, thresholds);
  // Distinct frequencies and their ordering weight.
  std::unordered_map<double, int> index;
  std::vector<double> frequencies, weight;
  for (int c = 0; c < 3; ++c)
    for (int a = 0; a < 6; ++a) {
      const Vsop87Series& s = kVsop87Series[b][c][a];
      double least = INFINITY;
      for (long k = 0; k < s.count; ++k) {
        const Vsop87Term& term = s.terms[k];
        least = std::fmin(least, term.A);
        auto found = index.find(term.C);
        if (found == index.end()) {
          found = index.emplace(term.C, static_cast<int>(frequencies.size())).first;
          frequencies.push_back(term.C);
          weight.push_back(0.0);
        }
        weight[found->second] = std::fmax(weight[found->second], least / thresholds[a]);
      }
    }
  std::vector<int> order(frequencies.size()), rank(frequencies.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  std::stable_sort(order.begin(), order.end(), [&](int x, int y) { return weight[x] > weight[y]; });
  out.frequencies.resize(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    out.frequencies[i] = frequencies[order[i]];
    rank[order[i]] = static_cast<int>(i);
  }
  for (int c = 0; c < 3; ++c)
    for (int a = 0; a < 6; ++a) {
      const Vsop87Series& s = kVsop87Series[b][c][a];
      const size_t n = static_cast<size_t>(s.count);
      out.terms[c][a].reserve(n);
      out.lanes[c][a].reserve(n);
      out.leastAmplitude[c][a].reserve(n);
      out.reach[c][a].reserve(n);
      double least = INFINITY;
      int reach = 0;
      for (size_t k = 0; k < n; ++k) {
        const Vsop87Term& term = s.terms[k];
        const int f = rank[index[term.C]];
        const double cosB = std::cos(term.B), sinB = std::sin(term.B);
        const double ac = term.A * term.C;
        out.terms[c][a].push_back({Pair{term.A * cosB, -(term.A * sinB)}, Pair{ac * sinB, ac * cosB}});
        out.lanes[c][a].push_back(2 * f);
        least = std::fmin(least, term.A);
        reach = std::max(reach, f + 1);
        out.leastAmplitude[c][a].push_back(least);
        out.reach[c][a].push_back(reach);
      }
    }
}

SharedSeries* BuildShared() {
  try {
    auto shared = std::make_unique<SharedSeries>();  // freed when a body's tables cannot be had
    for (int b = 0; b < 8; ++b) BuildBody(b, shared->body[b]);
    return shared.release();
  } catch (const std::bad_alloc&) {
    return nullptr;  // out of memory: the series are summed term by term
  }
}

// The shared tables of the library's series, built at the first use; null when they could not
// be built.
const SharedSeries* Shared() {
  static const SharedSeries* const shared = BuildShared();
  return shared;
}

// Work arrays of one evaluation, kept per thread.
struct SharedWork {
  std::vector<double> cosSin;  // cos C t, sin C t of each frequency, side by side
};

// sum A cos(B + C t) and sum A C sin(B + C t) over the first u terms, in four interleaved
// partial sums each so that the additions do not wait on one another. With the velocity, a
// term's four coefficients (position, rate) multiply its frequency's pair twice over in one
// vector of four (one AVX operation where there is AVX; lane by lane the same products and
// sums as two pairs). On x86-64 a second copy for processors with AVX2 and FMA is chosen at
// load time.
typedef double Quad __attribute__((vector_size(32)));
static_assert(sizeof(SharedTerm) == sizeof(Quad), "a term's position and rate pairs make one vector of four");

#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
#endif
void SumShared(const SharedTerm* terms, const int* at, long u, const double* cosSin, bool withVelocity,
               double* sumCos, double* sumSin) {
  long k = 0;
  if (withVelocity) {
    // acc += (position, rate) of term k times (cos C t, sin C t, cos C t, sin C t) of its frequency.
    auto add = [cosSin, at, terms](Quad& acc, long k) {
      const double* f = cosSin + at[k];
      Quad term;
      std::memcpy(&term, &terms[k], sizeof term);
      acc += term * Quad{f[0], f[1], f[0], f[1]};
    };
    Quad q0 = {0.0, 0.0, 0.0, 0.0}, q1 = q0, q2 = q0, q3 = q0;
    for (; k + 4 <= u; k += 4) {
      add(q0, k);
      add(q1, k + 1);
      add(q2, k + 2);
      add(q3, k + 3);
    }
    for (; k < u; ++k) add(q0, k);
    const Quad q = (q0 + q1) + (q2 + q3);
    *sumCos = q[0] + q[1];
    *sumSin = q[2] + q[3];
    return;
  }
  auto lanes = [cosSin, at](long k) {
    Pair v;
    std::memcpy(&v, cosSin + at[k], sizeof v);
    return v;
  };
  Pair c0 = {0.0, 0.0}, c1 = c0, c2 = c0, c3 = c0;
  for (; k + 4 <= u; k += 4) {
    c0 += terms[k].position * lanes(k);
    c1 += terms[k + 1].position * lanes(k + 1);
    c2 += terms[k + 2].position * lanes(k + 2);
    c3 += terms[k + 3].position * lanes(k + 3);
  }
  for (; k < u; ++k) c0 += terms[k].position * lanes(k);
  const Pair c = (c0 + c1) + (c2 + c3);
  *sumCos = c[0] + c[1];
  *sumSin = 0.0;
}

// Vsop87Evaluate for one body of the library's series: false when the work arrays cannot be
// had.
bool EvaluateShared(const SharedBody& body, const Vsop87Series (&series)[3][6], double t, const double* tPow,
                    const double* thresholds, bool withVelocity, double* out) {
  static thread_local SharedWork work;
  const size_t nf = body.frequencies.size();
  try {
    if (work.cosSin.size() < 2 * nf) work.cosSin.resize(2 * nf);
  } catch (const std::bad_alloc&) {
    return false;  // out of memory
  }
  // The kept part of each series (it stops at its first term below the threshold) and the
  // frequencies it needs.
  long used[3][6];
  int needed = 0;
  for (int a = 0; a < 6; ++a) {
    const double limit = thresholds ? thresholds[a] : 0.0;
    for (int c = 0; c < 3; ++c) {
      const std::vector<double>& least = body.leastAmplitude[c][a];
      const long u = std::partition_point(least.begin(), least.end(), [&](double v) { return !(v < limit); }) -
                     least.begin();
      used[c][a] = std::min(u, series[c][a].count);
      if (used[c][a] > 0) needed = std::max(needed, body.reach[c][a][static_cast<size_t>(used[c][a] - 1)]);
    }
  }
  double* cosSin = work.cosSin.data();
  series_trig::SeriesCosSinPairs(body.frequencies.data(), t, cosSin, needed);
  double pos[3] = {0.0, 0.0, 0.0};
  double rate[3] = {0.0, 0.0, 0.0};  // AU per millennium
  for (int a = 0; a < 6; ++a)
    for (int c = 0; c < 3; ++c) {
      const SharedTerm* terms = body.terms[c][a].data();
      const long u = used[c][a];
      double sumCos = 0.0, sumSin = 0.0;
      SumShared(terms, body.lanes[c][a].data(), u, cosSin, withVelocity, &sumCos, &sumSin);
      pos[c] += tPow[a] * sumCos;
      if (withVelocity) rate[c] += (a > 0 ? a * tPow[a - 1] * sumCos : 0.0) - tPow[a] * sumSin;
    }
  for (int c = 0; c < 3; ++c) out[c] = pos[c];
  if (withVelocity)
    for (int c = 0; c < 3; ++c) out[3 + c] = rate[c] * kMillenniaPerDay;
  return true;
}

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
  // The library's own series: through their shared frequencies.
  const SharedSeries* shared = Shared();
  if (shared)
    for (int b = 0; b < 8; ++b)
      if (&series == &kVsop87Series[b] &&
          EvaluateShared(shared->body[b], series, t, tPow, thresholds, withVelocity, out))
        return;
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
