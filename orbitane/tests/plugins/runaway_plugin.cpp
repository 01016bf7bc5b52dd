// Test plug-in that never stops answering true; it amends Mercury's flattening each time.
#include "orbitane.h"

// Fills in the same row on every call, ignoring the flag and keeping no counter; fields left at
// zero keep their built-in values.
extern "C" __attribute__((visibility("default"))) bool InitSS_Object(
    char*, std::uint32_t* kind, std::int32_t* number, std::uint32_t* parentKind, std::int32_t* parentNumber,
    double* radius, double* orbitalPeriod, double* rotationPeriod, double* flattening, double* gm,
    SSO_StateFunction* position, SSO_MagnitudeFunction* magnitude, SSO_RotationFunction* rotation) {
  *kind = SSO_Kind("plnt");
  *number = 1;
  *parentKind = SSO_Kind("plnt");
  *parentNumber = 10;
  *radius = *orbitalPeriod = *rotationPeriod = *gm = 0.0;
  *flattening = 0.0009;
  *position = nullptr;
  *magnitude = nullptr;
  *rotation = nullptr;
  // False would end the table; here only the caller's limit does, traced as "stopped after 10000".
  return true;
}
