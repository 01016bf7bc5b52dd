// Helpers shared by the benchmark programs that compare the libraries with references run in
// node: the node runner, the manual-time entries that carry its times, and a console reporter
// that keeps each run's time for the ratio table printed after the benchmark output.
#ifndef QUORVANE_BENCH_COMMON_H
#define QUORVANE_BENCH_COMMON_H

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// Runs bench/<script> in node (with the project's node_modules folder as its argument) and
// reads the "name nanoseconds" lines it prints. Empty when node or the script fails.
inline std::map<std::string, double> RunNodeScript(const char* script) {
  std::map<std::string, double> out;
  const std::string command = std::string("node '") + QUORVANE_SOURCE_DIR + "/bench/" + script + "' '" +
                              QUORVANE_NODE_MODULES + "' 2>/dev/null";
  FILE* f = popen(command.c_str(), "r");
  if (!f) return out;
  char name[64];
  double ns;
  while (std::fscanf(f, "%63s %lf", name, &ns) == 2) out[name] = ns;
  pclose(f);
  return out;
}

// A benchmark entry that reports a time measured elsewhere (nanoseconds per iteration).
inline void BM_ReportedTime(benchmark::State& state, double ns) {
  for (auto _ : state) state.SetIterationTime(ns * 1e-9);
}

// Registers a reported time as a manual-time entry of one iteration.
inline benchmark::internal::Benchmark* RegisterReported(const std::string& name, double ns) {
  return benchmark::RegisterBenchmark(name.c_str(), BM_ReportedTime, ns)->UseManualTime()->Iterations(1);
}

// Keeps every run's time per iteration (ns) for the ratio table.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ns, cpuNs;
  // With repetitions, the median of the repetitions stands for the run (also when only the
  // aggregates are reported); without them, the single run does.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      if (r.run_type == Run::RT_Aggregate && !median) continue;
      const std::string name = median ? r.run_name.str() : r.benchmark_name();
      if (!median && medians_.count(name)) continue;
      if (median) medians_.insert(name);
      ns[name] = r.GetAdjustedRealTime() * Scale(r.time_unit);
      cpuNs[name] = r.GetAdjustedCPUTime() * Scale(r.time_unit);
    }
    ConsoleReporter::ReportRuns(runs);
  }

  // Time per iteration (ns) of the run called name; a run's name may carry suffixes such as
  // "/iterations:1/manual_time". 0 when there is no such run.
  double Time(const std::string& name) const { return Find(ns, name); }
  // The same for the CPU time of the benchmark's thread.
  double CpuTime(const std::string& name) const { return Find(cpuNs, name); }

  // The other's time over ours, formatted for the ratio table (above 1: ours takes less time);
  // `missing` when either run is absent.
  std::string Ratio(const std::string& ours, const std::string& theirs, const char* missing) const {
    const double a = Time(ours), b = Time(theirs);
    if (a <= 0 || b <= 0) return missing;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%7.2f", b / a);
    return buf;
  }

 private:
  std::set<std::string> medians_;

  static double Find(const std::map<std::string, double>& times, const std::string& name) {
    for (const auto& [key, t] : times)
      if (key == name || key.rfind(name + "/iterations", 0) == 0) return t;
    return 0.0;
  }
  static double Scale(benchmark::TimeUnit unit) {
    switch (unit) {
      case benchmark::kSecond: return 1e9;
      case benchmark::kMillisecond: return 1e6;
      case benchmark::kMicrosecond: return 1e3;
      default: return 1.0;
    }
  }
};

// Milliseconds of a time in ns by a printf format ("%8.2f ms"); a run left out by
// --benchmark_filter (no time) shows as "not run", as wide as the format's number.
inline std::string Milliseconds(double ns, const char* format = "%8.2f ms") {
  char buf[32];
  if (ns > 0)
    std::snprintf(buf, sizeof buf, format, ns * 1e-6);
  else
    std::snprintf(buf, sizeof buf, "%11s", "not run");
  return std::string(buf);
}

}  // namespace bench

#endif  // QUORVANE_BENCH_COMMON_H
