// Speed of Ephemix's time and Earth-orientation functions beside ERFA's, in the same run:
// NutationSeidelmanBest / eraNut80, SiderialTime / eraGmst82, ET_UT::Get in the same year
// and in random order (beside eraDat, ERFA's leap-second table), and CalcProperMotion over
// 2.5 million packed records (beside eraPmpx and CalcProperMotionD over as many stars).
// After the runs the ratios (reference time / our time) are printed.
#include <benchmark/benchmark.h>

#include <erfa.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "ephemix.h"

namespace {

// EachInstant wraps its index at this value, so each set it is given must hold exactly this many
// instants.
constexpr std::size_t kInstants = 4096;
constexpr std::size_t kStars = 2500000;

struct Instant {
  long day;
  double fraction;
};

// Random instants, fixed seed: 1600-2400, or within one year (2024).
std::vector<Instant> Instants(double first, double span) {
  // The fixed seed gives each set the same draws, scaled to its own span, so a function and its
  // reference meet identical instants in identical order.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> u(0.0, span);
  std::vector<Instant> v(kInstants);
  for (auto& i : v) {
    const double jd = first + u(rng);
    // Truncation equals floor here because no set starts below zero. For example 2460311.25 splits
    // into day 2460311 and fraction 0.25; days therefore begin at noon, and a fraction of 0.5 is
    // midnight.
    i.day = static_cast<long>(jd);
    i.fraction = jd - i.day;
  }
  return v;
}

const std::vector<Instant>& FourCenturies() {
  // 292194 days are 800 Gregorian years (2 x 146097), counted from 1600 January 1, 0h. The static
  // is built on the first call, while EachInstant's arguments are evaluated, so the generation is
  // not timed.
  static const auto v = Instants(2305447.5, 292194.0);
  return v;
}
const std::vector<Instant>& OneYear() {
  static const auto v = Instants(2460310.5, 366.0);
  return v;
}
const std::vector<Instant>& WholeRange() {
  // Runs from Julian day 0 to noon of 9999 December 31, so neighbouring instants seldom share a
  // year, unlike those of OneYear.
  static const auto v = Instants(0.0, 5373484.0);
  return v;
}

// Calls f with one instant of `in` per iteration, in turn.
template <typename F>
void EachInstant(benchmark::State& state, const std::vector<Instant>& in, F f) {
  // The index step and the load are timed together with f, equally for both sides of a ratio.
  std::size_t k = 0;
  for (auto _ : state) f(in[k++ % kInstants]);
}

void BM_NutationSeidelmanBest(benchmark::State& state) {
  EachInstant(state, FourCenturies(), [](const Instant& i) {
    double eps0, dpsi, deps;
    NutationSeidelmanBest(i.day, i.fraction, eps0, dpsi, deps);
    benchmark::DoNotOptimize(dpsi);
    benchmark::DoNotOptimize(deps);
  });
}
void BM_NutationSeidelman(benchmark::State& state) {
  EachInstant(state, FourCenturies(), [](const Instant& i) {
    double eps0, dpsi, deps;
    NutationSeidelman(i.day, i.fraction, eps0, dpsi, deps);
    benchmark::DoNotOptimize(dpsi);
    benchmark::DoNotOptimize(deps);
  });
}
void BM_eraNut80(benchmark::State& state) {
  EachInstant(state, FourCenturies(), [](const Instant& i) {
    double dpsi, deps;
    // ERFA accepts a Julian date as two parts to be summed, so the day and fraction go in
    // unchanged.
    eraNut80(i.day, i.fraction, &dpsi, &deps);
    benchmark::DoNotOptimize(dpsi);
    benchmark::DoNotOptimize(deps);
  });
}

void BM_SiderialTime(benchmark::State& state) {
  EachInstant(state, FourCenturies(),
              [](const Instant& i) { benchmark::DoNotOptimize(SiderialTime(false, i.day, i.fraction)); });
}
void BM_eraGmst82(benchmark::State& state) {
  EachInstant(state, FourCenturies(), [](const Instant& i) { benchmark::DoNotOptimize(eraGmst82(i.day, i.fraction)); });
}

void BM_ET_UT_Get_SameYear(benchmark::State& state) {
  EachInstant(state, OneYear(), [](const Instant& i) { benchmark::DoNotOptimize(ET_UT::Get(i.day, i.fraction)); });
}
void BM_ET_UT_Get_Random(benchmark::State& state) {
  EachInstant(state, WholeRange(), [](const Instant& i) { benchmark::DoNotOptimize(ET_UT::Get(i.day, i.fraction)); });
}
// eraDat wants a calendar date, so the dates are made here instead of by EachInstant. The day
// stays within 1 to 28 and is thus valid in every month: k = 0 gives February 1, k = 27 gives May
// 28.
void BM_eraDat_SameYear(benchmark::State& state) {
  std::size_t k = 0;
  for (auto _ : state) {
    double dat;
    const int d = static_cast<int>(k++ % 28) + 1;
    benchmark::DoNotOptimize(eraDat(2024, 1 + d % 12, d, 0.5, &dat));
    benchmark::DoNotOptimize(dat);
  }
}

// 2.5 million packed records and their catalogue values.
struct Catalogue {
  // Filled from random bytes, separately from the arrays below: record i does not encode ra[i] or
  // its neighbours, so only the times of the loops compare, not their sums.
  std::vector<Tycho2SphRecord> records;
  // Angles are in radians, proper motions in radians per year and parallaxes in milliarcseconds.
  std::vector<double> ra, dec, pmRa, pmDec, parallax;
};

const Catalogue& Stars() {
  // Built once and shared by the three star benchmarks, each of which fetches it before its timed
  // loop. The five double arrays alone take 100 MB.
  static const Catalogue c = [] {
    Catalogue c;
    c.records.resize(kStars);
    c.ra.resize(kStars);
    c.dec.resize(kStars);
    c.pmRa.resize(kStars);
    c.pmDec.resize(kStars);
    c.parallax.resize(kStars);
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> field(-32768, 32767);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (std::size_t i = 0; i < kStars; ++i) {
      unsigned char* raw = c.records[i].bytes;
      std::memset(raw, 0, sizeof(Tycho2SphRecord));
      // Seven 16-bit fields, low byte first, fill bytes 5 to 18; the other bytes keep the zero
      // from memset. The last field is cut to 14 bits, so a draw of -1 is stored there as 16383.
      for (int off = 5; off <= 17; off += 2) {
        const int v = off == 17 ? field(rng) & 0x3fff : field(rng);
        raw[off] = static_cast<unsigned char>(v & 0xff);
        raw[off + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
      }
      c.ra[i] = 2 * M_PI * u(rng);
      // The arcsine of a uniform value spreads the stars evenly over the sphere instead of
      // crowding them at the poles: u = 0.75 gives 30 degrees.
      c.dec[i] = std::asin(2 * u(rng) - 1);
      c.pmRa[i] = 1e-6 * (u(rng) - 0.5);
      c.pmDec[i] = 1e-6 * (u(rng) - 0.5);
      c.parallax[i] = 50 * u(rng);
    }
    return c;
  }();
  return c;
}

void BM_CalcProperMotion_2_5M(benchmark::State& state) {
  const Catalogue& c = Stars();
  double observer[6] = {0.98, -0.17, -0.07, 0, 0, 0}, centre[3] = {0.6, -0.2, 0.77};
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t i = 0; i < kStars; ++i) {
      double direction[3], distance;
      // The cast is needed because the parameter is a non-const pointer. A write through it would
      // alter the records that later iterations reuse.
      CalcProperMotion(24.5, observer, direction, centre, const_cast<Tycho2SphRecord*>(&c.records[i]), 0, distance);
      // Summing one component makes every call's result count, with a single DoNotOptimize after
      // the loop instead of one per star.
      sum += direction[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kStars);
}
void BM_CalcProperMotionD_2_5M(benchmark::State& state) {
  const Catalogue& c = Stars();
  double observer[6] = {0.98, -0.17, -0.07, 0, 0, 0};
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t i = 0; i < kStars; ++i) {
      // The proper motions go in at a hundredth of the per-year values that eraPmpx receives,
      // while the parallax stays in milliarcseconds.
      double raDec[2] = {c.ra[i], c.dec[i]}, pm[2] = {c.pmRa[i] / 100, c.pmDec[i] / 100}, direction[3], distance;
      CalcProperMotionD(24.5, observer, direction, raDec, pm, c.parallax[i], 0, distance);
      sum += direction[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kStars);
}
void BM_eraPmpx_2_5M(benchmark::State& state) {
  const Catalogue& c = Stars();
  double pob[3] = {0.98, -0.17, -0.07};
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t i = 0; i < kStars; ++i) {
      double direction[3];
      // ERFA takes the parallax in arcseconds, hence the division by 1000; the radial velocity is
      // zero.
      eraPmpx(c.ra[i], c.dec[i], c.pmRa[i], c.pmDec[i], c.parallax[i] / 1000, 0.0, 24.5, pob, direction);
      sum += direction[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kStars);
}

// These function names become the keys of RatioReporter::times, so renaming one means changing the
// table in main too.
BENCHMARK(BM_NutationSeidelmanBest);
BENCHMARK(BM_NutationSeidelman);
BENCHMARK(BM_eraNut80);
BENCHMARK(BM_SiderialTime);
BENCHMARK(BM_eraGmst82);
BENCHMARK(BM_ET_UT_Get_SameYear);
BENCHMARK(BM_ET_UT_Get_Random);
BENCHMARK(BM_eraDat_SameYear);
// Both sides of a ratio need the same unit, since the reporter stores times unconverted.
BENCHMARK(BM_CalcProperMotion_2_5M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CalcProperMotionD_2_5M)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_eraPmpx_2_5M)->Unit(benchmark::kMillisecond);

// Console output as usual, and the time per iteration of every run kept for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // Aggregates such as the mean are passed over; with repetitions each run overwrites the one
    // before, so the last one stands.
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && r.iterations > 0) times[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;  // in each run's time unit; ratios are within one unit
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it knows from argv, so whatever remains is a mistyped option and
  // ends the program before the long runs.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const struct {
    const char *reference, *ours, *what;
  } ratios[] = {
      {"BM_eraNut80", "BM_NutationSeidelmanBest", "eraNut80 / NutationSeidelmanBest"},
      {"BM_eraNut80", "BM_NutationSeidelman", "eraNut80 / NutationSeidelman"},
      {"BM_eraGmst82", "BM_SiderialTime", "eraGmst82 / SiderialTime"},
      {"BM_eraDat_SameYear", "BM_ET_UT_Get_SameYear", "eraDat / ET_UT::Get (same year)"},
      {"BM_eraDat_SameYear", "BM_ET_UT_Get_Random", "eraDat / ET_UT::Get (random)"},
      {"BM_eraPmpx_2_5M", "BM_CalcProperMotion_2_5M", "eraPmpx / CalcProperMotion (2.5M)"},
      {"BM_eraPmpx_2_5M", "BM_CalcProperMotionD_2_5M", "eraPmpx / CalcProperMotionD (2.5M)"},
  };
  std::printf("\nSpeed ratios (reference time / our time; above 1: ours is faster)\n");
  for (const auto& r : ratios) {
    const auto a = reporter.times.find(r.reference), b = reporter.times.find(r.ours);
    // A pair is left out when --benchmark_filter dropped either side; the test on b also prevents
    // a division by zero.
    if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
    std::printf("  %-40s %6.2f\n", r.what, a->second / b->second);
  }
  return 0;
}
