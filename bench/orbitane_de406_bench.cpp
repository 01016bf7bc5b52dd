// DE406 reader: lookups inside one record (coefficients already in the buffer) and across
// records (a record read from the file for each lookup), on the DE405 refit in the DE406
// layout; beside them Debian's libpluto-jpl-eph reading the same file.
#include <benchmark/benchmark.h>

#include <string>

#include "theories/de406.h"

#if __has_include(<pluto/jpleph.h>)
#include <pluto/jpleph.h>
#define HAVE_PLUTO_JPL 1
#endif

namespace {

const std::string kFolder = std::string(QUORVANE_SOURCE_DIR) + "/orbitane/tests/de406_refit";
constexpr long kDay = 2451536 + 640;  // kDay + 0.5 starts record 10 of the refit file

// Days after the start of record 10 of lookup i: moving through that record (1 to 61
// days), or alternating between records 10 and 11 so that every lookup reads a record.
double Offset(long i, bool across) {
  return across ? (i % 2 ? 70.0 : 5.0) + (i % 1000) * 0.01 : 1.0 + (i % 6000) * 0.01;
}

// Heliocentric Mars with velocity.
void BM_De406(benchmark::State& state, bool across) {
  DE406Reader reader;
  reader.SetDataPath(kFolder.c_str());
  double out[6];
  long i = 0;
  for (auto _ : state) {
    const int rc = reader.GetBodyState(kDay, 0.5 + Offset(i++, across), 4, true, out);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK_CAPTURE(BM_De406, InsideRecord, false);
BENCHMARK_CAPTURE(BM_De406, AcrossRecords, true);

#ifdef HAVE_PLUTO_JPL
void BM_Libpluto(benchmark::State& state, bool across) {
  static char names[400][6];
  static double values[400];
  void* eph = jpl_init_ephemeris((kFolder + "/binp1800.406").c_str(), names, values);
  if (!eph) {
    state.SkipWithError("libpluto-jpl-eph cannot open the refit file");
    return;
  }
  double out[6];
  long i = 0;
  for (auto _ : state) {
    const int rc = jpl_pleph(eph, kDay + 0.5 + Offset(i++, across), 4, 11, out, 1);
    benchmark::DoNotOptimize(rc);
    benchmark::DoNotOptimize(out);
  }
  jpl_close_ephemeris(eph);
}
BENCHMARK_CAPTURE(BM_Libpluto, InsideRecord, false);
BENCHMARK_CAPTURE(BM_Libpluto, AcrossRecords, true);
#endif

}  // namespace

BENCHMARK_MAIN();
