// COrbitane: lists of the table's bodies, the constellation of a direction, and the free
// functions psf1 and LonLatForObjects.
#include <cmath>
#include <new>

#include "constellations.h"
#include "orbitane_internal.h"

using namespace orbitane;

namespace {

long AppendKind(const std::map<SSO_ID, SS_Object*>& table, std::vector<SSO_ID>* v, bool all, std::uint32_t kind) {
  if (!v) return 0;
  try {
    for (const auto& entry : table)
      if (all || entry.first.kind == kind) v->push_back(entry.first);
  } catch (const std::bad_alloc&) {
    // Out of memory: v keeps what it could take.
  }
  return static_cast<long>(v->size());
}

// Arc tangent on [0, infinity) in the way of fdlibm (Sun Microsystems, 1993): the argument
// reduced to |x| < 7/16 about one of four points (atan 1/2, 1, 3/2 and infinity, each held in
// two parts), then an odd polynomial of the 21st degree; within one unit in the last place.
constexpr double kAtanHigh[4] = {4.63647609000806093515e-01, 7.85398163397448278999e-01, 9.82793723247329054082e-01,
                                 1.57079632679489655800e+00};
constexpr double kAtanLow[4] = {2.26987774529616870924e-17, 3.06161699786838301793e-17, 1.39033110312309984516e-17,
                                6.12323399573676603587e-17};
constexpr double kAtanPolynomial[11] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};

double AtanOfNonNegative(double x) {
  int at = -1;
  if (x >= 2.4375) {
    at = 3;
    x = -1.0 / x;
  } else if (x >= 1.1875) {
    at = 2;
    x = (x - 1.5) / (1.0 + 1.5 * x);
  } else if (x >= 0.6875) {
    at = 1;
    x = (x - 1.0) / (x + 1.0);
  } else if (x >= 0.4375) {
    at = 0;
    x = (2.0 * x - 1.0) / (2.0 + x);
  }
  const double* a = kAtanPolynomial;
  const double z = x * x, w = z * z;
  const double odd = z * (a[0] + w * (a[2] + w * (a[4] + w * (a[6] + w * (a[8] + w * a[10])))));
  const double even = w * (a[1] + w * (a[3] + w * (a[5] + w * (a[7] + w * a[9]))));
  if (at < 0) return x - x * (odd + even);
  return kAtanHigh[at] - ((x * (odd + even) - kAtanLow[at]) - x);
}

}  // namespace

double orbitane::Atan2(double y, double x) {
  const double ratio = std::fabs(y) / std::fabs(x);
  // Zeros, infinities, NaN and ratios where the polynomial is not needed (below 2^-26 the arc
  // tangent is the ratio itself, above 2^60 a right angle) go to the library.
  if (!(ratio >= 0x1p-26 && ratio <= 0x1p60) || !(std::fabs(x) <= 1e300)) return std::atan2(y, x);
  double angle = AtanOfNonNegative(ratio);
  // π in two parts, the double nearest and what it leaves out: π - angle without losing the
  // low part.
  constexpr double kPiLow = 1.2246467991473531772e-16;
  if (x < 0.0) angle = kPi - (angle - kPiLow);
  return y < 0.0 ? -angle : angle;
}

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

// A null out is left alone, as every getter of the library does; a null v is the zero
// vector (out = (r, 0, 0)).
extern "C" void psf1(double* v, double r, double* out) {
  if (!out) return;
  out[0] = r;
  if (r == 0.0 || !v) {  // no direction: the zero vector's angles
    out[1] = out[2] = 0.0;
    return;
  }
  double lon = Atan2(v[1], v[0]);
  if (lon < 0.0) lon += kTwoPiTruncated;
  out[1] = lon;
  // The angle of (ρ, z) with ρ the x-y length; on the z axis ρ = 0 gives ±π/2 (0 for a zero
  // vector).
  const double rho = std::sqrt(v[0] * v[0] + v[1] * v[1]);
  out[2] = rho > 0.0 ? Atan2(v[2], rho) : (v[2] > 0.0 ? kHalfPi : v[2] < 0.0 ? -kHalfPi : 0.0);
}

extern "C" void LonLatForObjects(SSO_ID id, double lon, double lat, GMS* lonText, GMS* latText) {
  if (!lonText || !latText) return;
  if (id.number == -1 || (id.kind != kPlnt && id.kind != kMoonKind)) {
    if (lon < 0.0) lon += kTwoPiTruncated;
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
