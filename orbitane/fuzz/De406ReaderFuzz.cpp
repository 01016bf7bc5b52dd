// Fuzz target of the DE406 reader: any bytes are written as the file "binp1800.406" of a
// folder of its own and read for every body at instants inside and around the span its
// header announces, and at fixed instants of the file's table span.
//
// Checks, besides the sanitizers' own: a call answers 0, kDe406NoFile or kDe406BodyNotServed
// only; a refused call leaves its output untouched; an answer fills exactly the components
// asked for.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "FuzzInput.h"
#include "de406.h"

namespace {

using fuzzinput::Check;
using fuzzinput::Folder;

constexpr double kUntouched = 7.25;

void Ask(DE406Reader& reader, double jd, int body, bool withVelocity) {
  if (!std::isfinite(jd) || std::fabs(jd) > 1e9) return;
  const long day = static_cast<long>(std::floor(jd));
  double out[7];
  for (double& v : out) v = kUntouched;
  const int result = reader.GetBodyState(day, jd - static_cast<double>(day), body, withVelocity, out);
  Check(result == 0 || result == kDe406NoFile || result == kDe406BodyNotServed);
  const int filled = result == 0 ? (withVelocity ? 6 : 3) : 0;
  for (int k = filled; k < 7; ++k) Check(out[k] == kUntouched);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzinput::WriteFile("binp1800.406", data, size);

  // The header's start and span (offset 2652), when the input holds them.
  double start = 2451536.5, span = 64.0;
  if (size >= 2676) {
    std::memcpy(&start, data + 2652, 8);
    std::memcpy(&span, data + 2668, 8);
  }
  DE406Reader reader;
  reader.SetDataPath(Folder().c_str());
  const double table[] = {2378448.5, 2400000.25, 2451545.0, 2488080.4};
  for (int body = 0; body <= 12; ++body) {
    for (const double at : {0.0, 0.5, 1.0, 1.75, 3.999, 19.5, -0.25})
      Ask(reader, start + at * span, body, body % 2 == 0);
    for (const double jd : table) Ask(reader, jd, body, true);
  }
  // A second reader meets the file afresh, positions only, and then with velocities.
  DE406Reader again;
  again.SetDataPath(Folder().c_str());
  for (int body = 1; body <= 11; ++body) Ask(again, start + 0.3 * span, body, false);
  for (int body = 11; body >= 1; --body) Ask(again, start + 0.3 * span, body, true);
  return 0;
}
