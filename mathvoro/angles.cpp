// Powers, rounding, sign, and the degrees-minutes-seconds split of angles.
#include "mathvoro.h"

#include <cmath>

#include "mathvoro_units.h"

namespace {

// Reduces x into [0, period).
double Wrap(double x, double period) {
  double r = std::fmod(x, period);
  if (r < 0.0) r += period;
  if (r >= period) r -= period;
  return r;
}

}  // namespace

extern "C" {

double SafePow(double x, double y) {
  if (x >= 0.0) return std::pow(x, y);
  if (std::fabs(y - 1.0 / 3.0) < 1e-12) return std::cbrt(x);
  if (y == std::trunc(y)) return std::pow(x, y);
  return 0.0;
}

long double Round_LDouble(long double x) { return std::round(x); }

int sign(double x) {
  if (x > 0.0) return 1;
  if (x < 0.0) return -1;
  return 0;
}

void Rad2GMS(double angle, GMS* record, short mode) {
  double units;  // degrees, or hours in mode 3
  switch (mode) {
    case GMS_MODE_CIRCLE: units = Wrap(angle * kDegreesPerRadian, 360.0); break;
    case GMS_MODE_LATITUDE: units = angle * kDegreesPerRadian; break;
    case GMS_MODE_HOURS: units = Wrap(angle * kDegreesPerRadian, 360.0) / 15.0; break;
    default: units = Wrap(angle * kDegreesPerRadian + 180.0, 360.0) - 180.0; break;
  }
  // A record holds whole degrees in a short: a latitude beyond that range (a hostile angle)
  // is shown as 0, like a value that is not a number.
  if (!std::isfinite(units) || std::fabs(units) > 32767.0) units = 0.0;
  const bool negative = units < 0.0;
  // Whole thousandths of a second, so that the carry into minutes and degrees is exact.
  long long ms = std::llround(std::fabs(units) * 3600000.0);
  const long long full = (mode == GMS_MODE_HOURS ? 24LL : 360LL) * 3600000LL;
  if ((mode == GMS_MODE_CIRCLE || mode == GMS_MODE_HOURS) && ms >= full) ms -= full;
  record->degrees = static_cast<short>(ms / 3600000);
  record->minutes = static_cast<short>((ms / 60000) % 60);
  record->seconds = static_cast<float>((ms % 60000) / 1000.0);
  record->sign = (negative && ms != 0) ? '-' : '+';
}

double GMS2Rad(const GMS* record, double* out, short mode) {
  const double magnitude = std::fabs(static_cast<double>(record->degrees)) +
                           std::fabs(static_cast<double>(record->minutes)) / 60.0 +
                           std::fabs(static_cast<double>(record->seconds)) / 3600.0;
  bool negative = record->degrees < 0 || record->minutes < 0 || record->seconds < 0.0f;
  if (mode == GMS_MODE_SIGNED || mode == GMS_MODE_LATITUDE) negative = negative || record->sign == '-';
  double value = magnitude * (mode == GMS_MODE_HOURS ? 15.0 : 1.0) * kRadiansPerDegree;
  if (negative) value = -value;
  if (out) *out = value;
  return value;
}

}  // extern "C"
