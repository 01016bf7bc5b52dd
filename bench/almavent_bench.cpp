// Speed of the event searches beside astronomy-engine (run by node in the same program,
// almavent_bench.js beside this file; its times are reported as manual-time entries):
//   every global solar and lunar eclipse of 1000 years (CQVEclipses::SearchEclipses);
//   every Moon phase of 100 years (CRozOvudaEvents::SearchMoonPhases);
//   rising, transit and setting of the Sun and the Moon for every day of ten years at
//   55 N 37 E (CQVVisibility::SearchVisibility).
// A table of speed ratios (astronomy-engine's time / ours) follows the benchmark output.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "almavent.h"
#include "bench_common.h"

namespace {

COrbitane* Engine() {
  static COrbitane* engine = [] {
    auto* e = new COrbitane();
    char empty[1] = {0};
    e->InitSys(empty);
    ET_UT::Init(empty);
    return e;
  }();
  return engine;
}

constexpr double kJ2000 = 2451544.5;  // 2000 January 1, 0h

void BM_Eclipses(benchmark::State& state, short kind) {
  for (auto _ : state) {
    CQVEclipses search(Engine());
    search.InitSearch(kJ2000, kJ2000 + 1000 * 365.25);
    benchmark::DoNotOptimize(search.SearchEclipses(kind));
  }
}

void BM_MoonPhases(benchmark::State& state) {
  for (auto _ : state) {
    CRozOvudaEvents diary(Engine());
    OBSERVER geocentre;
    geocentre.mode = 1;
    diary.InitSearch(&geocentre, kJ2000, kJ2000 + 100 * 365.25);
    benchmark::DoNotOptimize(diary.SearchMoonPhases());
  }
}

void BM_RiseSet(benchmark::State& state, bool moon) {
  OBSERVER place;
  place.mode = 2;
  place.longitude = 37.0 * 0.017453292519943295;
  place.latitude = std::atan(std::pow(1.0 - 1.0 / 298.257, 2) * std::tan(55.0 * 0.017453292519943295));
  place.r = 0.1 / 149597870.66;
  const SSO_ID id = moon ? SSO_ID(SSO_Kind("moon"), 301) : SSO_ID(SSO_Kind("plnt"), 10);
  for (auto _ : state) {
    CQVVisibility search(Engine());
    search.InitSearch(kJ2000, kJ2000 + 3653.0, id, &place);
    benchmark::DoNotOptimize(search.SearchVisibility());
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::map<std::string, double> engine = bench::RunNodeScript("almavent_bench.js");
  const char* cases[] = {"eclipses/solar", "eclipses/lunar", "moonphases", "riseset/sun", "riseset/moon"};
  benchmark::RegisterBenchmark("almavent/eclipses/solar", BM_Eclipses, short(0))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/eclipses/lunar", BM_Eclipses, short(1))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/moonphases", BM_MoonPhases)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/riseset/sun", BM_RiseSet, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/riseset/moon", BM_RiseSet, true)->Unit(benchmark::kMillisecond);
  for (const char* c : cases) {
    auto it = engine.find(c);
    if (it != engine.end())
      bench::RegisterReported(std::string("astronomy-engine/") + c, it->second)->Unit(benchmark::kMillisecond);
  }

  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  std::printf("\nspeed ratio (astronomy-engine's time / Almavent's; above 1: Almavent is faster)\n");
  for (const char* c : cases)
    std::printf("%-20s %8s\n", c,
                reporter.Ratio(std::string("almavent/") + c, std::string("astronomy-engine/") + c, "-").c_str());
  return 0;
}
