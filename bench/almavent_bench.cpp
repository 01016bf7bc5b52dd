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
#include <vector>

#include "almavent.h"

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

// astronomy-engine's nanoseconds per run, by case name.
std::map<std::string, double> RunAstronomyEngine() {
  std::map<std::string, double> out;
  const std::string command = std::string("node '") + QUORVANE_SOURCE_DIR + "/bench/almavent_bench.js' '" +
                              QUORVANE_NODE_MODULES + "' 2>/dev/null";
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char name[64];
  double ns;
  while (std::fscanf(f, "%63s %lf", name, &ns) == 2) out[name] = ns;
  pclose(f);
  return out;
}

void BM_ReportedTime(benchmark::State& state, double ns) {
  for (auto _ : state) state.SetIterationTime(ns * 1e-9);
}

// Keeps every run's time per iteration (ns) for the ratio table.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) ns[r.benchmark_name()] = r.GetAdjustedRealTime() * Scale(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }

 private:
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1.0;
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const std::map<std::string, double> engine = RunAstronomyEngine();
  const char* cases[] = {"eclipses/solar", "eclipses/lunar", "moonphases", "riseset/sun", "riseset/moon"};
  benchmark::RegisterBenchmark("almavent/eclipses/solar", BM_Eclipses, short(0))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/eclipses/lunar", BM_Eclipses, short(1))->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/moonphases", BM_MoonPhases)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/riseset/sun", BM_RiseSet, false)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("almavent/riseset/moon", BM_RiseSet, true)->Unit(benchmark::kMillisecond);
  for (const char* c : cases) {
    auto it = engine.find(c);
    if (it != engine.end())
      benchmark::RegisterBenchmark((std::string("astronomy-engine/") + c).c_str(), BM_ReportedTime, it->second)
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  }

  RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto time = [&](const std::string& name) {
    for (const auto& [key, ns] : reporter.ns)
      if (key == name || key.rfind(name + "/", 0) == 0) return ns;
    return 0.0;
  };
  std::printf("\nspeed ratio (astronomy-engine's time / Almavent's; above 1: Almavent is faster)\n");
  for (const char* c : cases) {
    const double ours = time(std::string("almavent/") + c), theirs = time(std::string("astronomy-engine/") + c);
    if (ours > 0 && theirs > 0)
      std::printf("%-20s %8.2f\n", c, theirs / ours);
    else
      std::printf("%-20s %8s\n", c, "-");
  }
  return 0;
}
