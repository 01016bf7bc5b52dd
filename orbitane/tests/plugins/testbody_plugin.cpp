// Test plug-in: amends Pluto's radius and adds the spacecraft 'scft' 77 on a circular
// heliocentric orbit of 1.5 AU in the equator of J2000.
#include <cmath>

#include "orbitane.h"

namespace {

constexpr double kOrbitAu = 1.5;
constexpr double kPeriodDays = 670.95;  // about 2π sqrt(a³ / GM) for a = 1.5 AU

unsigned char CircleState(long day, double fraction, int, bool withVelocity, double* out6) {
  const double t = (static_cast<double>(day - 2451545) + fraction) / kPeriodDays * 6.283185307179586;
  out6[0] = kOrbitAu * std::cos(t);
  out6[1] = kOrbitAu * std::sin(t);
  out6[2] = 0.0;
  if (withVelocity) {
    const double w = 6.283185307179586 / kPeriodDays;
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
  *rotationPeriod = *flattening = *gm = 0.0;
  *magnitude = nullptr;
  *rotation = nullptr;
  switch (g_next++) {
    case 0:  // Pluto's radius from New Horizons
      *kind = SSO_Kind("plnt");
      *number = 9;
      *parentKind = SSO_Kind("plnt");
      *parentNumber = 10;
      *radius = 1188.3;
      *orbitalPeriod = 0.0;
      *position = nullptr;
      return true;
    case 1:
      *kind = SSO_Kind("scft");
      *number = 77;
      *parentKind = SSO_Kind("plnt");
      *parentNumber = 10;
      *radius = 0.0;
      *orbitalPeriod = kPeriodDays;
      *position = CircleState;
      return true;
    default:
      return false;
  }
}
