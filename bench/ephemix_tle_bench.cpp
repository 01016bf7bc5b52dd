// Speed of TLEConvert::TLE2Vec (SGP4/SDP4), compared in the same run with satellite.js
// (npm, its propagate, run by node) and Debian's python3-sgp4.
//
// Cases of the verification set, at 1, 30 and 365 days from the epoch, the same record and
// time call after call: a near-Earth satellite (catalogue 06251, perigee 377 km), a 12-hour
// resonant one (09880, Molniya 1-36), a geostationary one (28626, synchronous resonance) and a
// deep-space one in no resonance (04632, period 20 hours).
// TLE2Vec keeps the resonance integrator between calls, so a deep-space satellite asked
// again at the same time does not integrate again; the "cold" cases alternate +days and
// -days, which restarts the integration from the epoch at every call, the cost that
// satellite.js and python3-sgp4 pay at every call.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "ephemix.h"

namespace {

// Element sets as parsed by python3-sgp4 (see ephemix/tests/tle_reference.txt).
const TLE_Vector kNear = {2453912.32412014, 1.0133015117936157, 0.9432195610090355, 0.0030035,
                          2.4287443365392454, 3.8604134873406655, 0.06791020666036278,
                          2.6922309729113924e-10, 0.0, 0.00012808};
const TLE_Vector kDeep = {2453912.06157475, 1.1274268462522732, 6.097806906008261, 0.7069051,
                          4.712788660783397, 0.2850471734357139, 0.00876214686782245,
                          1.2756659984194667e-11, 0.0, 0.0001};

const TLE_Vector kGeo = {2453911.96683397, 3.316125578789226e-05, 5.0081053515378455, 3.35e-05,
                         0.24071231977655394, 0.9712827100518523, 0.004375111781885495,
                         -6.21167528921593e-12, 0.0, 0.0001};
const TLE_Vector kFree = {2453036.41070959, 0.200063601497606, 4.766670465450965, 0.1450506,
                          3.623303527140228, 2.5121396588580382, 0.005246109836613161,
                          -2.545271825825064e-12, 0.0, 0.0001};

void Propagate(benchmark::State& state, TLE_Vector el, bool cold) {
  const double days = static_cast<double>(state.range(0));
  TLEConvert tle;
  double out[6];
  double sign = 1.0;
  for (auto _ : state) {
    if (cold) sign = -sign;
    if (tle.TLE2Vec(el, out, sign * days) != 0) state.SkipWithError("refused");
    benchmark::DoNotOptimize(out);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_TLE2Vec_near(benchmark::State& s) { Propagate(s, kNear, false); }
void BM_TLE2Vec_deep(benchmark::State& s) { Propagate(s, kDeep, false); }
void BM_TLE2Vec_deep_cold(benchmark::State& s) { Propagate(s, kDeep, true); }
void BM_TLE2Vec_geo(benchmark::State& s) { Propagate(s, kGeo, false); }
void BM_TLE2Vec_geo_cold(benchmark::State& s) { Propagate(s, kGeo, true); }
void BM_TLE2Vec_free(benchmark::State& s) { Propagate(s, kFree, false); }
BENCHMARK(BM_TLE2Vec_near)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TLE2Vec_deep)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TLE2Vec_deep_cold)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TLE2Vec_geo)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TLE2Vec_geo_cold)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_TLE2Vec_free)->Arg(1)->Arg(30)->Arg(365)->Unit(benchmark::kNanosecond);

// Keeps the propagations per second of every run, by benchmark name.
class Capture : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> perSecond;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (!r.error_occurred && r.GetAdjustedRealTime() > 0)
        perSecond[r.benchmark_name()] = 1e9 / r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

// Runs a command and returns its standard output ("" when it cannot run).
std::string Run(const std::string& command) {
  std::string text;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return text;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe) != nullptr) text += buffer;
  pclose(pipe);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  Capture capture;
  benchmark::RunSpecifiedBenchmarks(&capture);
  benchmark::Shutdown();

  const std::string bench = std::string(QUORVANE_SOURCE_DIR) + "/bench/";
  // "<sat> <days> propagate <rate> sgp4 <rate>" per line.
  std::map<std::string, double> satjs, satjsSgp4, python;
  std::istringstream js(Run("node '" + bench + "tle_bench_satjs.js' '" QUORVANE_NODE_MODULES "'"));
  std::string sat, tag1, tag2;
  int days;
  double p, s;
  while (js >> sat >> days >> tag1 >> p >> tag2 >> s) {
    satjs[sat + "/" + std::to_string(days)] = p;
    satjsSgp4[sat + "/" + std::to_string(days)] = s;
  }
  std::istringstream py(Run("/usr/bin/python3 '" + bench + "tle_bench_sgp4.py'"));
  while (py >> sat >> days >> p) python[sat + "/" + std::to_string(days)] = p;

  std::printf("\nTLE2Vec propagations per second against satellite.js and python3-sgp4\n");
  std::printf("(\"deep\" 12-hour resonant, \"geo\" synchronous: the same time again, TLE2Vec's "
              "resonance integrator already there; \"cold\": integrated from the epoch at every call, "
              "as the references do; \"free\": deep space in no resonance)\n");
  std::printf("%-16s %12s %12s %8s %12s %8s %12s %8s\n", "case", "TLE2Vec", "sat.js prop",
              "ratio", "sat.js sgp4", "ratio", "python", "ratio");
  auto row = [&](const std::string& label, const std::string& ours, const std::string& key) {
    const double q = capture.perSecond.count(ours) ? capture.perSecond[ours] : 0.0;
    const double a = satjs.count(key) ? satjs[key] : 0.0;
    const double b = satjsSgp4.count(key) ? satjsSgp4[key] : 0.0;
    const double c = python.count(key) ? python[key] : 0.0;
    std::printf("%-16s %12.0f %12.0f %8.2f %12.0f %8.2f %12.0f %8.1f\n", label.c_str(), q, a,
                a > 0 ? q / a : 0.0, b, b > 0 ? q / b : 0.0, c, c > 0 ? q / c : 0.0);
  };
  for (int d : {1, 30, 365}) {
    const std::string arg = "/" + std::to_string(d);
    row("near" + arg, "BM_TLE2Vec_near" + arg, "near" + arg);
    row("deep" + arg, "BM_TLE2Vec_deep" + arg, "deep" + arg);
    row("deep cold" + arg, "BM_TLE2Vec_deep_cold" + arg, "deep" + arg);
    row("geo" + arg, "BM_TLE2Vec_geo" + arg, "geo" + arg);
    row("geo cold" + arg, "BM_TLE2Vec_geo_cold" + arg, "geo" + arg);
    row("free" + arg, "BM_TLE2Vec_free" + arg, "free" + arg);
  }
  if (satjs.empty()) std::printf("satellite.js did not run (node and %s)\n", QUORVANE_NODE_MODULES);
  if (python.empty()) std::printf("python3-sgp4 did not run (/usr/bin/python3)\n");
  return 0;
}
