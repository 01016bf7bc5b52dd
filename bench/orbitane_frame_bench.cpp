// Speed of one sky "frame" of COrbitane beside two independent libraries, in one run.
// A frame: UpdateSys at an instant for an observer on the Earth's surface, then for each body
// GetRADecVis (apparent place of date), GetMagnitude and FromRAToAzm (horizon coordinates).
//   Orbitane/all      every body of the table (the Sun, nine planets, 63 satellites);
//   Orbitane/10       the Sun, the Moon and the eight planets Mercury to Pluto;
//   libnova/10        the same ten bodies: ln_get_*_equ_coords (the Moon with its full
//                     ELP 2000-82B), ln_get_*_magnitude (the planets) and ln_get_hrz_from_equ;
//   astronomy-engine  the same ten bodies: Equator (of date, with aberration), Illumination
//                     and Horizon, run in node (orbitane_frame_bench.js beside this file) and
//                     reported as manual-time entries.
// Each at 1,000 consecutive minutes and at 1,000 random instants of 1900-2100; the time is
// per frame. A table of speed ratios follows the benchmark output.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_common.h"
#include "orbitane.h"

#if __has_include(<libnova/libnova.h>)
#include <libnova/libnova.h>
#define HAVE_LIBNOVA 1
#else
#define HAVE_LIBNOVA 0
#endif

namespace {

const std::uint32_t PLNT = SSO_Kind("plnt");
const std::uint32_t MOON = SSO_Kind("moon");
constexpr double kLatitudeDeg = 48.2, kLongitudeDeg = 16.37, kHeightM = 180.0;

// 1,000 instants (Julian dates, dynamical time): consecutive minutes from 2026 January 1, 20h,
// or random over 1900-2100 from a 64-bit LCG (the same numbers as the node script).
std::vector<double> Instants(bool random) {
  std::vector<double> jd;
  std::uint64_t state = 12345;
  for (int k = 0; k < 1000; ++k) {
    if (!random) {
      jd.push_back(2451545.0 + 9496.3333 + k / 1440.0);
    } else {
      state = state * 6364136223846793005ull + 1442695040888963407ull;
      const double u = static_cast<double>(state >> 11) / 9007199254740992.0;
      jd.push_back(2451545.0 - 36524.5 + u * 73049.0);
    }
  }
  return jd;
}

struct Frame {
  COrbitane sys;
  std::vector<SSO_ID> bodies;
  explicit Frame(bool all) {
    char path[] = "";
    sys.InitSys(path);
    OBSERVER o;
    o.mode = 2;
    o.longitude = kLongitudeDeg * 0.017453292519943295;
    o.latitude = kLatitudeDeg * 0.017453292519943295;
    o.r = kHeightM / 1000.0 / 149597870.66;
    sys.SetObserver(&o);
    if (all) {
      sys.GetFullList(&bodies);
    } else {
      bodies.push_back(SSO_ID(PLNT, 10));
      bodies.push_back(SSO_ID(MOON, 301));
      for (int n : {1, 2, 4, 5, 6, 7, 8, 9}) bodies.push_back(SSO_ID(PLNT, n));
    }
  }
  double Run(double jd) {
    const long day = static_cast<long>(jd);
    sys.UpdateSys(day, jd - static_cast<double>(day));
    double sum = 0;
    for (const SSO_ID& id : bodies) {
      double out[3];
      float mag = 20.0f;
      double az = 0, alt = 0;
      if (sys.GetRADecVis(id, out, 0.0)) sys.FromRAToAzm(false, &out[1], &out[2], &az, &alt);
      sys.GetMagnitude(id, &mag);
      sum += alt + mag;
    }
    return sum;
  }
};

void BM_Orbitane(benchmark::State& state, bool all, bool random) {
  Frame frame(all);
  const std::vector<double> jd = Instants(random);
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(frame.Run(jd[i]));
    i = (i + 1) % jd.size();
  }
  state.counters["bodies"] = static_cast<double>(frame.bodies.size());
}

#if HAVE_LIBNOVA
void BM_Libnova(benchmark::State& state, bool random) {
  const std::vector<double> jd = Instants(random);
  using EquFn = void (*)(double, ln_equ_posn*);
  using MagFn = double (*)(double);
  const struct {
    EquFn equ;
    MagFn mag;
  } bodies[10] = {{ln_get_solar_equ_coords, nullptr},          {ln_get_lunar_equ_coords, nullptr},
                  {ln_get_mercury_equ_coords, ln_get_mercury_magnitude}, {ln_get_venus_equ_coords, ln_get_venus_magnitude},
                  {ln_get_mars_equ_coords, ln_get_mars_magnitude},       {ln_get_jupiter_equ_coords, ln_get_jupiter_magnitude},
                  {ln_get_saturn_equ_coords, ln_get_saturn_magnitude},   {ln_get_uranus_equ_coords, ln_get_uranus_magnitude},
                  {ln_get_neptune_equ_coords, ln_get_neptune_magnitude}, {ln_get_pluto_equ_coords, ln_get_pluto_magnitude}};
  ln_lnlat_posn place{kLongitudeDeg, kLatitudeDeg};
  size_t i = 0;
  for (auto _ : state) {
    double sum = 0;
    for (const auto& b : bodies) {
      ln_equ_posn equ;
      ln_hrz_posn hrz;
      b.equ(jd[i], &equ);
      ln_get_hrz_from_equ(&equ, &place, jd[i], &hrz);
      sum += hrz.alt + (b.mag ? b.mag(jd[i]) : 0.0);
    }
    benchmark::DoNotOptimize(sum);
    i = (i + 1) % jd.size();
  }
}
#endif

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // astronomy-engine's nanoseconds per frame ("minutes", "random").
  const std::map<std::string, double> engine = bench::RunNodeScript("orbitane_frame_bench.js");
  for (const char* when : {"minutes", "random"}) {
    const bool random = std::string(when) == "random";
    benchmark::RegisterBenchmark((std::string("Orbitane/all/") + when).c_str(), BM_Orbitane, true, random)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("Orbitane/10/") + when).c_str(), BM_Orbitane, false, random)
        ->Unit(benchmark::kMicrosecond);
#if HAVE_LIBNOVA
    benchmark::RegisterBenchmark((std::string("libnova/10/") + when).c_str(), BM_Libnova, random)
        ->Unit(benchmark::kMicrosecond);
#endif
    auto it = engine.find(when);
    if (it != engine.end())
      bench::RegisterReported(std::string("astronomy-engine/10/") + when, it->second)->Unit(benchmark::kMicrosecond);
  }

  bench::RecordingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  auto ratio = [&](const std::string& ours, const std::string& theirs) {
    return reporter.Ratio(ours, theirs, "      -");
  };
  // Above 1: Orbitane's frame takes less time than the other's.
  std::printf("\nspeed ratio (the other's time per frame / Orbitane's)\n%-34s %10s %18s\n", "case", "libnova/10",
              "astronomy-engine/10");
  for (const char* when : {"minutes", "random"}) {
    for (const char* set : {"all", "10"}) {
      const std::string ours = std::string("Orbitane/") + set + "/" + when;
      std::printf("%-34s %10s %18s\n", ours.c_str(), ratio(ours, std::string("libnova/10/") + when).c_str(),
                  ratio(ours, std::string("astronomy-engine/10/") + when).c_str());
    }
  }
  return 0;
}
