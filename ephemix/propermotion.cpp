// Proper motion and parallax of stars: from packed catalogue records and from catalogue
// values. No aberration and no light-time correction are applied.
#include "ephemix.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "mathvoro.h"
#include "mathvoro_units.h"

namespace {

constexpr double kOffsetUnit = 1e-5;                            // direction offset units of the record
constexpr double kMotionUnit = 1.862645149230957e-09;           // 2^−29: proper-motion units of the record
constexpr double kTenthMasToRad = 4.848136811095e-10;           // radians per 0.0001" (record parallax)
constexpr double kAuPerLightYear = 63240.849;                   // astronomical units in a light year
constexpr double kMissing = 999998.0;                           // catalogue values above this are missing

// Byte offsets of the fields of a Tycho2SphRecord.
constexpr std::size_t kOffsetField = 5;
constexpr std::size_t kMotionField = 11;
constexpr std::size_t kParallaxField = 17;

// A little-endian 16-bit signed field of a packed record.
double Int16At(const Tycho2SphRecord* record, std::size_t offset) {
  unsigned char b[2];
  std::memcpy(b, record->bytes + offset, 2);
  const std::uint16_t u = static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  std::int16_t v;
  std::memcpy(&v, &u, 2);
  return v;
}

}  // namespace

void CalcProperMotion(double elapsed, double* observer, double* direction, double* zoneCentre,
                      Tycho2SphRecord* record, unsigned char mode, double& distance) {
  // The direction is formed in locals and stored once at the end: read back from memory just
  // after being written component by component, it would be loaded in wider pieces than it
  // was stored (as the compiler vectorises at -O3), and each load would wait for the stores.
  double d[3];
  for (int i = 0; i < 3; ++i) d[i] = zoneCentre[i] + kOffsetUnit * Int16At(record, kOffsetField + 2 * i);
  if (mode != 3) {
    for (int i = 0; i < 3; ++i) d[i] += elapsed * kMotionUnit * Int16At(record, kMotionField + 2 * i);
    distance = -1.0;
  }
  if (mode == 0 || mode == 1) {
    const double p = Int16At(record, kParallaxField) * kTenthMasToRad;
    for (int i = 0; i < 3; ++i) d[i] -= p * observer[i];
    // Vmod's sum in its order, on the locals.
    if (p > 0.0) distance = std::sqrt((d[0] * d[0] + d[1] * d[1]) + d[2] * d[2]) / p;
  }
  for (int i = 0; i < 3; ++i) direction[i] = d[i];
}

void CalcProperMotionD(double elapsed, double* observer, double* direction, double* raDec, double* properMotion,
                       double parallax, double /*radialVelocity*/, double& distance) {
  const double ra = raDec[0], dec = raDec[1];
  const double sa = std::sin(ra), ca = std::cos(ra), sd = std::sin(dec), cd = std::cos(dec);
  direction[0] = cd * ca;
  direction[1] = cd * sa;
  direction[2] = sd;
  distance = -1.0;
  // A missing component is no motion along it.
  const double mua = properMotion[0] > kMissing ? 0.0 : properMotion[0];
  const double mud = properMotion[1] > kMissing ? 0.0 : properMotion[1];
  const double k = 100.0 * elapsed;
  direction[0] += k * (-sa * cd * mua - ca * sd * mud);
  direction[1] += k * (ca * cd * mua - sa * sd * mud);
  direction[2] += k * cd * mud;
  if (parallax > 0.0 && parallax < kMissing) {
    const double p = parallax * kRadiansPerMilliarcsecond;
    for (int i = 0; i < 3; ++i) direction[i] -= p * observer[i];
    distance = Vmod(direction, 3) / (p * kAuPerLightYear);
  }
  Vnorm(direction, direction, 3, nullptr);
}
