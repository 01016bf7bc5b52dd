// COrbitane: lists of the table's bodies, the constellation of a direction, and the free
// functions psf1 and LonLatForObjects.
#include <cmath>

#include "constellations.h"
#include "orbitane_internal.h"

using namespace orbitane;

namespace {

long AppendKind(const std::map<SSO_ID, SS_Object*>& table, std::vector<SSO_ID>* v, bool all, std::uint32_t kind) {
  if (!v) return 0;
  try {
    for (const auto& entry : table)
      if (all || entry.first.kind == kind) v->push_back(entry.first);
  } catch (...) {
    // Out of memory: v keeps what it could take.
  }
  return static_cast<long>(v->size());
}

}  // namespace

long COrbitane::GetFullList(std::vector<SSO_ID>* v) { return AppendKind(m_table, v, true, 0); }
long COrbitane::GetPlanetsList(std::vector<SSO_ID>* v) { return AppendKind(m_table, v, false, kPlnt); }
long COrbitane::GetMoonsList(std::vector<SSO_ID>* v) { return AppendKind(m_table, v, false, kMoonKind); }
long COrbitane::GetAstersList(std::vector<SSO_ID>* v) { return AppendKind(m_table, v, false, kAstr); }
long COrbitane::GetCometsList(std::vector<SSO_ID>* v) { return AppendKind(m_table, v, false, kComt); }

unsigned char ConstellationAtB1875(double alpha, double delta) {
  for (const ConstellationBoundary& row : kConstellationBoundaries)
    if (row.decLow <= delta && row.raLow <= alpha && alpha < row.raHigh) return row.index;
  return kNoConstellation;
}

unsigned char COrbitane::RADecInConstell(double ra, double dec) {
  double v[3] = {std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
  V3Mprod(v, m_date, v);       // equator of date -> J2000
  MV3prod(m_eq2B1875, v, v);   // J2000 -> B1875.0
  double s[3];
  psf1(v, 1.0, s);
  return ConstellationAtB1875(s[1], s[2]);
}

extern "C" void psf1(double* v, double r, double* out) {
  out[0] = r;
  if (r == 0.0) {
    out[1] = out[2] = 0.0;
    return;
  }
  double lon = std::atan2(v[1], v[0]);
  if (lon < 0.0) lon += kTwoPi;
  out[1] = lon;
  // atan2(z / ρ, 1) with ρ the x-y length; on the z axis ρ = 0 gives ±π/2 (0 for a zero vector).
  const double rho = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  out[2] = rho > 0.0 ? std::atan2(v[2] / rho, 1.0) : (v[2] > 0.0 ? kHalfPi : v[2] < 0.0 ? -kHalfPi : 0.0);
}

extern "C" void LonLatForObjects(SSO_ID id, double lon, double lat, GMS* lonText, GMS* latText) {
  if (!lonText || !latText) return;
  if (id.number == -1 || (id.kind != kPlnt && id.kind != kMoonKind)) {
    if (lon < 0.0) lon += kTwoPi;
    Rad2GMS(lon, lonText, GMS_MODE_CIRCLE);
    Rad2GMS(lat, latText, GMS_MODE_LATITUDE);
    return;
  }
  Rad2GMS(lat, latText, GMS_MODE_LATITUDE);
  latText->sign = latText->sign == '+' ? 'N' : 'S';
  const int n = id.number;
  const bool west = n == 1 || n == 4 || n == 5 || n == 6 || n == 8 || (n >= 401 && n <= 699) || (n >= 802 && n <= 899);
  const bool east = n == 2 || n == 7 || n == 9 || n == 801 || (n >= 701 && n <= 799) || (n >= 901 && n <= 999);
  if (west) {
    Rad2GMS(-lon, lonText, GMS_MODE_CIRCLE);
    lonText->sign = 'W';
  } else if (east) {
    Rad2GMS(lon, lonText, GMS_MODE_CIRCLE);
    lonText->sign = 'E';
  } else if (n == 3 || n == 301) {
    Rad2GMS(lon, lonText, GMS_MODE_SIGNED);
    lonText->sign = lonText->sign == '-' ? 'W' : 'E';
  }
}
