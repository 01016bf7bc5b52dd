// Test plug-in: adds the spacecraft 'scft' 78, standing 1.5 AU from the Sun, whose state
// cannot be computed from JD 2461000.5 on: asked for a later instant, its state function
// throws, as a faulty body's computation would.
#include <stdexcept>

#include "orbitane.h"

namespace {

constexpr double kDistanceAu = 1.5;
constexpr double kLastGoodInstant = 2461000.5;

// The body stands still at 1.5 AU from the Sun on the equinox's line of J2000: the Earth's
// year alone takes it through conjunction, quadrature and opposition.
unsigned char FailingState(long day, double fraction, int, bool withVelocity, double* out6) {
  if (static_cast<double>(day) + fraction > kLastGoodInstant)
    throw std::runtime_error("no state of body 78 after JD 2461000.5");
  out6[0] = kDistanceAu;
  out6[1] = out6[2] = 0.0;
  if (withVelocity) out6[3] = out6[4] = out6[5] = 0.0;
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
  *orbitalPeriod = 0.0;
  *position = FailingState;
  *magnitude = nullptr;
  *rotation = nullptr;
  return true;
}
