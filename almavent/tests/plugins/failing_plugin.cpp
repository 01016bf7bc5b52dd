// Test plug-in: adds the spacecraft 'scft' 78 on a circular heliocentric orbit of 1.5 AU in
// the equator of J2000 whose state cannot be computed from JD 2461000.5 on: asked for a later
// instant, its state function throws, as a faulty body's computation would.
#include <cmath>
#include <stdexcept>

#include "orbitane.h"

namespace {

constexpr double kOrbitAu = 1.5;
constexpr double kPeriodDays = 670.95;
constexpr double kLastGoodInstant = 2461000.5;

unsigned char FailingState(long day, double fraction, int, bool withVelocity, double* out6) {
  const double jd = static_cast<double>(day) + fraction;
  if (jd > kLastGoodInstant) throw std::runtime_error("no state of body 78 after JD 2461000.5");
  const double w = 6.283185307179586 / kPeriodDays;
  const double t = (jd - 2451545.0) * w;
  out6[0] = kOrbitAu * std::cos(t);
  out6[1] = kOrbitAu * std::sin(t);
  out6[2] = 0.0;
  if (withVelocity) {
    out6[3] = -kOrbitAu * w * std::sin(t);
    out6[4] = kOrbitAu * w * std::cos(t);
    out6[5] = 0.0;
  }
  return 0;
}

int g_next = 0;

}  // namespace

extern "C" __attribute__((visibility("default"))) bool InitSS_Object(
    char* flag, std::uint32_t* kind, std::int32_t* number, std::uint32_t* parentKind, std::int32_t* parentNumber,
    double* radius, double* orbitalPeriod, double* rotationPeriod, double* flattening, double* gm,
    SSO_StateFunction* position, SSO_MagnitudeFunction* magnitude, SSO_RotationFunction* rotation) {
  if (*flag) {  // first call of this table
    g_next = 0;
    *flag = 0;
  }
  if (g_next++ != 0) return false;
  *kind = SSO_Kind("scft");
  *number = 78;
  *parentKind = SSO_Kind("plnt");
  *parentNumber = 10;
  *radius = *rotationPeriod = *flattening = *gm = 0.0;
  *orbitalPeriod = kPeriodDays;
  *position = FailingState;
  *magnitude = nullptr;
  *rotation = nullptr;
  return true;
}
