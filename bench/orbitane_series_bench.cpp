// Speed of Orbitane's analytic series beside two independent libraries, in one run:
//   PlanetVSOP87 (truncated VSOP87A) for the Earth and Jupiter at J2000, +-1000 and +-3000 years,
//     against libnova's VSOP87 (ln_get_earth_helio_coords, ln_get_jupiter_helio_coords) and
//     astronomy-engine's HelioVector;
//   the lunar series (MoonEquatorialJ2000; MoonStateHook with velocity) against libnova's
//     ELP 2000-82B (ln_get_lunar_geo_posn, full series) and astronomy-engine's GeoMoon and
//     GeoMoonState.
// astronomy-engine runs in node (orbitane_series_bench.js beside this file); its times are
// reported as manual-time entries. A table of speed ratios follows the benchmark output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_common.h"
#include "theories/lunar.h"
#include "theories/vsop87.h"

#if __has_include(<libnova/libnova.h>)
#include <libnova/earth.h>
#include <libnova/jupiter.h>
#include <libnova/lunar.h>
#define HAVE_LIBNOVA 1
#else
#define HAVE_LIBNOVA 0
#endif

namespace {

constexpr long kJ2000Day = 2451545;
const int kYears[5] = {0, -1000, 1000, -3000, 3000};

// Instants a little apart from call to call, so that no library can serve a cached result.
double Offset(long i) { return static_cast<double>(i & 63) * 0.37; }

void BM_PlanetVSOP87(benchmark::State& state, int body, int years, bool withVelocity) {
  const long day = kJ2000Day + static_cast<long>(years * 365.25);
  double out[6];
  long i = 0;
  for (auto _ : state) {
    PlanetVSOP87(day, Offset(i++), body, withVelocity, out);
    benchmark::DoNotOptimize(out);
  }
}

void BM_MoonSeries(benchmark::State& state, bool withVelocity) {
  double out[6];
  long i = 0;
  for (auto _ : state) {
    MoonStateHook(kJ2000Day + 9000, Offset(i++), 301, withVelocity, out);
    benchmark::DoNotOptimize(out);
  }
}

#if HAVE_LIBNOVA
void BM_LibnovaVSOP87(benchmark::State& state, int body, int years) {
  const double jd = 2451545.0 + years * 365.25;
  ln_helio_posn pos;
  long i = 0;
  for (auto _ : state) {
    if (body == 3) ln_get_earth_helio_coords(jd + Offset(i++), &pos);
    else ln_get_jupiter_helio_coords(jd + Offset(i++), &pos);
    benchmark::DoNotOptimize(pos);
  }
}

void BM_LibnovaELP(benchmark::State& state) {
  ln_rect_posn pos;
  long i = 0;
  for (auto _ : state) {
    ln_get_lunar_geo_posn(2451545.0 + 9000 + Offset(i++), &pos, 0.0);
    benchmark::DoNotOptimize(pos);
  }
}
#endif

std::string Key(const char* body, int years) { return std::string(body) + "/" + std::to_string(years); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // astronomy-engine's nanoseconds per call, by case name ("Earth/-1000", "Moon/position").
  const std::map<std::string, double> engine = bench::RunNodeScript("orbitane_series_bench.js");
  const struct {
    const char* name;
    int number;
  } bodies[2] = {{"Earth", 3}, {"Jupiter", 5}};

  for (const auto& b : bodies)
    for (int years : kYears) {
      benchmark::RegisterBenchmark(("PlanetVSOP87/" + Key(b.name, years)).c_str(), BM_PlanetVSOP87, b.number,
                                   years, false);
#if HAVE_LIBNOVA
      benchmark::RegisterBenchmark(("libnova/" + Key(b.name, years)).c_str(), BM_LibnovaVSOP87, b.number, years);
#endif
      auto it = engine.find(Key(b.name, years));
      if (it != engine.end()) bench::RegisterReported("astronomy-engine/" + Key(b.name, years), it->second);
    }
  benchmark::RegisterBenchmark("PlanetVSOP87/Earth/0/velocity", BM_PlanetVSOP87, 3, 0, true);
  benchmark::RegisterBenchmark("MoonSeries/position", BM_MoonSeries, false);
  benchmark::RegisterBenchmark("MoonSeries/velocity", BM_MoonSeries, true);
#if HAVE_LIBNOVA
  benchmark::RegisterBenchmark("libnova/Moon", BM_LibnovaELP);
#endif
  for (const char* m : {"Moon/position", "Moon/velocity"}) {
    auto it = engine.find(m);
    if (it != engine.end()) bench::RegisterReported(std::string("astronomy-engine/") + m, it->second);
  }

  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // Ratios: how many times faster Orbitane is (above 1) or slower (below 1).
  auto ratio = [&](const std::string& ours, const std::string& theirs) { return reporter.Ratio(ours, theirs, "   -"); };
  std::printf("\nspeed ratio (Orbitane's rate / the other's rate)\n%-30s %10s %18s\n", "case", "libnova",
              "astronomy-engine");
  for (const auto& b : bodies)
    for (int years : kYears) {
      const std::string k = Key(b.name, years);
      std::printf("%-30s %10s %18s\n", ("PlanetVSOP87 " + k).c_str(), ratio("PlanetVSOP87/" + k, "libnova/" + k).c_str(),
                  ratio("PlanetVSOP87/" + k, "astronomy-engine/" + k).c_str());
    }
  std::printf("%-30s %10s %18s\n", "Moon position", ratio("MoonSeries/position", "libnova/Moon").c_str(),
              ratio("MoonSeries/position", "astronomy-engine/Moon/position").c_str());
  std::printf("%-30s %10s %18s\n", "Moon with velocity", ratio("MoonSeries/velocity", "libnova/Moon").c_str(),
              ratio("MoonSeries/velocity", "astronomy-engine/Moon/velocity").c_str());
  return 0;
}
