// DE406 reader: lookups inside one record (coefficients already in the buffer) and across
// records (a record read from the file for each lookup), on the DE405 refit in the DE406
// layout; beside them Debian's libpluto-jpl-eph reading the same file.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "theories/de406.h"

#if __has_include(<pluto/jpleph.h>)
#include <pluto/jpleph.h>
#define HAVE_PLUTO_JPL 1
#endif

namespace {

const std::string kFolder = std::string(QUORVANE_SOURCE_DIR) + "/orbitane/tests/de406_refit";
constexpr double kStart = 2451536.5 + 640.0;  // record 10 of the refit file

// Heliocentric Mars with velocity at instants moving through one record.
void BM_De406InsideRecord(benchmark::State& state) {
  DE406Reader reader;
  reader.SetDataPath(kFolder.c_str());
  double out[6];
  long i = 0;
  for (auto _ : state) {
    const double offset = 1.0 + (i++ % 6000) * 0.01;  // 1 to 61 days into the record
    const int rc = reader.GetBodyState(2451536 + 640, 0.5 + offset, 4, true, out);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_De406InsideRecord);

// The same, alternating between two records, so every lookup reads a record.
void BM_De406AcrossRecords(benchmark::State& state) {
  DE406Reader reader;
  reader.SetDataPath(kFolder.c_str());
  double out[6];
  long i = 0;
  for (auto _ : state) {
    const double offset = (i % 2 ? 70.0 : 5.0) + (i % 1000) * 0.01;
    ++i;
    const int rc = reader.GetBodyState(2451536 + 640, 0.5 + offset, 4, true, out);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_De406AcrossRecords);

#ifdef HAVE_PLUTO_JPL
void* OpenJpl() {
  static char names[400][6];
  static double values[400];
  return jpl_init_ephemeris((kFolder + "/binp1800.406").c_str(), names, values);
}

void BM_LibplutoInsideRecord(benchmark::State& state) {
  void* eph = OpenJpl();
  if (!eph) {
    state.SkipWithError("libpluto-jpl-eph cannot open the refit file");
    return;
  }
  double out[6];
  long i = 0;
  for (auto _ : state) {
    const double jd = kStart + 1.0 + (i++ % 6000) * 0.01;
    const int rc = jpl_pleph(eph, jd, 4, 11, out, 1);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
  }
  jpl_close_ephemeris(eph);
}
BENCHMARK(BM_LibplutoInsideRecord);

void BM_LibplutoAcrossRecords(benchmark::State& state) {
  void* eph = OpenJpl();
  if (!eph) {
    state.SkipWithError("libpluto-jpl-eph cannot open the refit file");
    return;
  }
  double out[6];
  long i = 0;
  for (auto _ : state) {
    const double jd = kStart + (i % 2 ? 70.0 : 5.0) + (i % 1000) * 0.01;
    ++i;
    const int rc = jpl_pleph(eph, jd, 4, 11, out, 1);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
  }
  jpl_close_ephemeris(eph);
}
BENCHMARK(BM_LibplutoAcrossRecords);
#endif

}  // namespace

BENCHMARK_MAIN();
