// PlutoSatTheory: Charon's orbit (see sat_pluto.h).
#include "sat_pluto.h"

#include <cmath>

#include "sat_frames.h"

namespace orbitane {

namespace {
// Charon's elements: epoch MJD 49000.0, a = 19636 km, e = 0.0076, i = 96.163 deg and
// node 222.993 deg on the J2000 equator, argument of periapsis 356.107 deg, mean anomaly
// 173.775 deg advancing 56.3625225 deg per day.
constexpr double kEpochMjd = 49000.0;
constexpr double kAKm = 19636.0;
constexpr double kMeanMotionDeg = 56.3625225;
}  // namespace

PlutoSatTheory::PlutoSatTheory() {
  sat::Mat3 identity;
  sat::MatIdentity(identity);
  sat::MakeElementRecord(identity, kEpochMjd, kAKm, 0.0076, 96.163, 173.775, 356.107, 222.993, kMeanMotionDeg, 0.0,
                         0.0, record_);
}

int PlutoSatTheory::Evaluate(long day, double fraction, int, bool withVelocity, double* out6) {
  if (!ValidInstant(fraction)) return kNotServed;
  return sat::EvaluateElementRecord(record_, GetCentralGM(1), day, fraction, withVelocity, out6);
}

// The GM of Pluto and Charon that makes the ellipse's mean motion Keplerian: n^2 a^3.
double PlutoSatTheory::GetCentralGM(int n) const {
  if (n != 1) return -1.0;
  const double n0 = kMeanMotionDeg * kRadiansPerDegree;
  const double a = kAKm * kAUPerKilometre;
  return n0 * n0 * a * a * a;
}

}  // namespace orbitane
