// Speed of the catalogue asteroid orbit (KeplerPQ): states per second on one core.
// Goal: at least 5 million per second. The records are main-belt-like orbits (e from 0.02 to
// 0.35) at instants spread over 20 years, so the Kepler solver works all along the orbit.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ephemix.h"

namespace {

void PutFloat(unsigned char* p, double v) {
  const std::uint32_t u = std::bit_cast<std::uint32_t>(float(v));
  for (int k = 0; k < 4; ++k) p[k] = (u >> (8 * k)) & 0xff;
}

void PutInt32(unsigned char* p, std::int32_t v) {
  const std::uint32_t u = std::uint32_t(v);
  for (int k = 0; k < 4; ++k) p[k] = (u >> (8 * k)) & 0xff;
}

// A small catalogue of asteroid records: a 2.2-3.4 AU, e 0.02-0.35, various orientations.
std::vector<tagAster_SPH> Catalogue() {
  std::vector<tagAster_SPH> records;
  for (int k = 0; k < 64; ++k) {
    tagAster_SPH r;
    std::memset(r.bytes, 0, sizeof r.bytes);
    const double a = 2.2 + 1.2 * (k % 8) / 7.0;
    const double e = 0.02 + 0.33 * (k / 8) / 7.0;
    const double i = 0.05 * (k % 5), node = 0.7 * k, peri = 1.3 * k;
    const double ci = std::cos(i), si = std::sin(i), cO = std::cos(node), sO = std::sin(node);
    const double cw = std::cos(peri), sw = std::sin(peri);
    const double P[3] = {cw * cO - sw * sO * ci, cw * sO + sw * cO * ci, sw * si};
    const double Q[3] = {-sw * cO - cw * sO * ci, -sw * sO + cw * cO * ci, cw * si};
    PutFloat(r.bytes + tagAster_SPH::kA, a);
    PutFloat(r.bytes + tagAster_SPH::kE, e);
    for (int j = 0; j < 3; ++j) {
      PutFloat(r.bytes + tagAster_SPH::kP + 4 * j, P[j]);
      PutFloat(r.bytes + tagAster_SPH::kQ + 4 * j, Q[j]);
    }
    PutFloat(r.bytes + tagAster_SPH::kN, 0.01720209895 / std::sqrt(a * a * a));
    PutFloat(r.bytes + tagAster_SPH::kM, 0.1 * k);
    PutInt32(r.bytes + tagAster_SPH::kEpoch, 2460000);
    records.push_back(r);
  }
  return records;
}

void BM_KeplerPQ(benchmark::State& state) {
  const std::vector<tagAster_SPH> records = Catalogue();
  const short withVelocity = short(state.range(0));
  double out[6];
  long step = 0;
  for (auto _ : state) {
    const tagAster_SPH& r = records[step & 63];
    const long day = 2456000 + (step * 97) % 7300;  // 20 years around the epoch
    benchmark::DoNotOptimize(KeplerPQ(withVelocity, day, 0.375, &r, out));
    benchmark::DoNotOptimize(out);
    ++step;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KeplerPQ)->Arg(0)->Arg(1)->ArgName("withVelocity");

}  // namespace

BENCHMARK_MAIN();
