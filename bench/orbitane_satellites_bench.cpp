// Speed of the natural-satellite theories: every satellite of the body table at one
// instant (each theory object made once, as the ephemeris library keeps them), and Io,
// Titan and Miranda over 1,000 consecutive hours with velocity.
#include <benchmark/benchmark.h>

#include "../orbitane/tests/satellites_objects.h"

namespace {

// Satellites of the body table per planet (4 Mars to 9 Pluto).
constexpr int kCount[6] = {2, 16, 18, 17, 8, 1};

void BM_EverySatelliteOneInstant(benchmark::State& state) {
  Theories theories;
  double out[6];
  long day = 2460000;
  for (auto _ : state) {
    // A new instant each round, so that no cache answers.
    ++day;
    for (int p = 4; p <= 9; ++p)
      for (int n = 1; n <= kCount[p - 4]; ++n) {
        theories.Of(p)->Evaluate(day, 0.25, n, true, out);
        benchmark::DoNotOptimize(out);
      }
  }
  state.SetItemsProcessed(state.iterations() * 62);
}
BENCHMARK(BM_EverySatelliteOneInstant);

void BM_ThousandHours(benchmark::State& state, int planet, int n) {
  Theories theories;
  double out[6];
  for (auto _ : state) {
    for (int h = 0; h < 1000; ++h) {
      theories.Of(planet)->Evaluate(2460000 + h / 24, (h % 24) / 24.0, n, true, out);
      benchmark::DoNotOptimize(out);
    }
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK_CAPTURE(BM_ThousandHours, Io, 5, 1);
BENCHMARK_CAPTURE(BM_ThousandHours, Titan, 6, 6);
BENCHMARK_CAPTURE(BM_ThousandHours, Miranda, 7, 5);

}  // namespace

BENCHMARK_MAIN();
