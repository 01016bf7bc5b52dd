// Shared inside liborbitane: the designated-object slots of COrbitane, kind codes and small
// vector helpers.
#ifndef ORBITANE_INTERNAL_H
#define ORBITANE_INTERNAL_H

#include <array>
#include <cmath>
#include <cstring>
#include <optional>

#include "orbitane.h"
#include "mathvoro_units.h"

namespace orbitane {

constexpr std::uint32_t kPlnt = SSO_Kind("plnt");
constexpr std::uint32_t kMoonKind = SSO_Kind("moon");
constexpr std::uint32_t kScft = SSO_Kind("scft");
constexpr std::uint32_t kAstr = SSO_Kind("astr");
constexpr std::uint32_t kComt = SSO_Kind("comt");
constexpr std::uint32_t kUAst = SSO_Kind("uAST");
constexpr std::uint32_t kUCmt = SSO_Kind("uCMT");
constexpr std::uint32_t kUSco = SSO_Kind("uSCO");
constexpr std::uint32_t kTle = SSO_Kind("TLE_");
constexpr std::uint32_t kStar = SSO_Kind("star");
constexpr std::uint32_t kGala = SSO_Kind("gala");
constexpr std::uint32_t kNebu = SSO_Kind("nebu");
constexpr std::uint32_t kClst = SSO_Kind("clst");
constexpr std::uint32_t kDsnv = SSO_Kind("dsnv");
constexpr std::uint32_t kCnst = SSO_Kind("cnst");
constexpr std::uint32_t kUStr = SSO_Kind("uSTR");
constexpr std::uint32_t kUDso = SSO_Kind("uDSO");

constexpr int kSunNumber = 10;
constexpr int kEarthNumber = 3;
constexpr int kMoonNumber = 301;
// Frame body number of the ecliptic of J2000.
constexpr int kEclipticFrame = 11;

constexpr double kLightDaysPerAu = 0.005775518329892718;
constexpr double kDaysPerJulianCentury = 36525.0;

bool IsStarLike(std::uint32_t kind);
bool IsSolarSystemKind(std::uint32_t kind);

// Length of a 3-vector and the vector scaled to unit length (a zero vector stays zero), as
// Vmod and Vnorm give them (the same sums in the same order, the same bits), written inline
// for the per-body and per-pass paths of a frame.
inline double Length3(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }
inline double Normalize3(const double* v, double* unit) {
  const double length = Length3(v);
  const double scale = length > 0.0 ? 1.0 / length : 0.0;
  for (int k = 0; k < 3; ++k) unit[k] = v[k] * scale;
  return length;
}

// Dot product of two 3-vectors as SV3prod gives it (the same sum, the same bits), inline for
// the per-body path of a frame (aberration, phase angles).
inline double Dot3(const double* a, const double* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// True when the first n values are finite numbers.
inline bool FiniteValues(const double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) return false;
  return true;
}

inline void Identity(double* m) {
  static const double kI[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::memcpy(m, kI, sizeof kI);
}
// Atan2: the angle of (x, y) as std::atan2 gives it, within one unit in the last place, by
// the polynomial of fdlibm instead of the library's slower routine (zeros, infinities and NaN
// are the library's).
double Atan2(double y, double x);

// Rotation of the frame about x (rows (1,0,0), (0,c,s), (0,-s,c)) and about z.
void RotationX(double angle, double* m);
void RotationZ(double angle, double* m);

// OrbitalPlaneAngle: the angle Λ of a body's equator frame: the body's equinox (the ascending
// node of its orbit on its equator) lies 2π - Λ along the equator from the node of the equator
// on the J2000 equator. Planets 1-8 from Standish's mean elements (J2000 ecliptic, 1800-2050),
// the Moon (301) from its mean orbit on the ecliptic of date; 0 for other bodies.
// Given:  pole (alpha0, delta0) of the body, radians, equator J2000; eq2ecl2000 the fixed
//         equator J2000 -> ecliptic J2000 matrix
double OrbitalPlaneAngle(int number, long day, double fraction, double alpha0, double delta0,
                         const double* eq2ecl2000);

}  // namespace orbitane

// Index of the three designated-object slots.
enum SlotIndex { kAimSlot = 0, kLocateSlot = 1, kAdditionalSlot = 2 };

struct COrbitane::Slots {
  // Catalogue records: the bytes the caller's record holds for its slot (see StoredLength),
  // the rest zero.
  std::optional<tagAster_SPH> aster[3];
  std::optional<tagComet_SPH> comet[3];
  int cometLength[3] = {};
  std::optional<SSO_UserAsteroid> userAster[3];
  std::optional<SSO_UserComet> userComet[3];
  std::optional<SSO_UserSpacecraft> userCraft[3];
  std::optional<TLE_Vector> tle[3];  // 'TLE_' records: two-line elements about the Earth (80 bytes)
  const SSO_TrajectorySample* trajectory[3] = {};
  std::optional<SSO_StarLike> star;  // aim slot only
  std::uint32_t starKind = 0;
};

// Bytes of a caller's catalogue record for a slot: an asteroid record is 84 bytes in the aim
// and locate slots and 83 in the additional one (80 bytes, a 16-bit and an 8-bit value); a
// comet record 76 bytes in the aim and locate slots and 147 in the additional one.
int StoredLength(std::uint32_t kind, int slot);

// Number of a catalogue record (int32, little-endian, at its offset).
std::int32_t RecordNumber(const unsigned char* bytes, int offset);
float RecordFloat(const unsigned char* bytes, int offset);

#endif  // ORBITANE_INTERNAL_H
