// Lunar series: evaluation of the truncated ELP 2000-82B.
#include "lunar.h"

#include <cmath>
#include <mutex>

#include "mathvoro_units.h"
#include "series_trig.h"

namespace {

constexpr long kJ2000Day = 2451545;
constexpr double kCenturiesPerDay = 2.7378507871321012e-5;  // 1 / 36525 days

// W1, the Moon's mean longitude of date: arcsec, coefficients of T^0..T^4.
constexpr double kW1[5] = {785939.95571, 1732559343.73604, -6.87, 0.006604, -3.169e-5};

// Delaunay arguments D, l', l, F: value at T = 0 (rad), then coefficients of T..T^4 (arcsec).
constexpr double kDelaunay[4][5] = {
    {5.198466741027289, 1602961601.4603, -5.8681, 0.006595, -3.184e-5},    // D
    {6.240060126971277, 129596581.0474, -0.5529, 0.000147, 0.0},          // l'
    {2.3555558982657288, 1717915923.4728, 32.3893, 0.051651, -0.0002447},  // l
    {1.6279052333714197, 1739527263.0983, -12.2505, -0.001021, 4.17e-6},   // F
};

// Linear arguments of the perturbations: value at T = 0 (rad), rate (arcsec per century):
// the mean longitudes of Mercury to Neptune, then zeta (the Moon's mean longitude on the mean
// equinox of J2000). D, l', l, F follow from kDelaunay, linear part only.
constexpr double kPlanetaryArguments[9][2] = {
    {4.402608842402831, 538101628.68898},  {3.1761466969075003, 210664136.43355},
    {1.753470343150606, 129597742.2758},   {6.203480913399762, 68905077.59284},
    {0.5995464973886557, 10925660.42861},  {0.8740167565184548, 4399609.65932},
    {5.481293871604828, 1542481.19393},    {5.311886286783309, 786550.32074},
    {3.8103444305881946, 1732564372.83264},
};

// Laskar's precession quantities P and Q, coefficients of tau^1..tau^10 (tau = T / 100) in
// units of 1e-10.
constexpr double kLaskarP[10] = {10180391, 47020439, -5417367, -2507948, 463486,
                                 56431,    -50813,   -2799,    8609,     -67};
constexpr double kLaskarQ[10] = {-113469002, 12372674, 12654170, -1371808, -320334,
                                 5072,       -6941,    15095,    -72,      -352};

// Ecliptic of J2000 to equator of J2000: obliquity and the small rotation about the pole that
// brings the inertial equinox of the lunar theory to that of the equator frame.
constexpr double kEpsilon = 0.40909261432079796;
constexpr double kPhi = 4.77299069052324e-7;

// Prepared series, one array per quantity so that a sum runs over contiguous values.
struct PreparedSeries {
  double mainArgument[3][5][218];        // [coordinate][power of T][term]: argument, rad
  double mainA[3][218];                  // arcsec or km
  double perturbationPhase[3][3][244];   // [coordinate][power][term]: rad at T = 0
  double perturbationFrequency[3][3][244];  // rad per century
  double perturbationA[3][3][244];       // arcsec or km
  double equator[3][3];
};

const LunarMainTerm* const kMainTables[3] = {kLunarMainLongitude, kLunarMainLatitude,
                                             kLunarMainDistance};
const LunarPerturbationTerm* const kPerturbationTables[3][3] = {
    {kLunarPerturbationLongitudeT0, kLunarPerturbationLongitudeT1, kLunarPerturbationLongitudeT2},
    {kLunarPerturbationLatitudeT0, kLunarPerturbationLatitudeT1, kLunarPerturbationLatitudeT2},
    {kLunarPerturbationDistanceT0, kLunarPerturbationDistanceT1, kLunarPerturbationDistanceT2},
};

PreparedSeries gSeries;
std::once_flag gPrepared;

void Prepare() {
  for (int c = 0; c < 3; ++c) {
    for (int k = 0; k < kLunarMainCount[c]; ++k) {
      const LunarMainTerm& in = kMainTables[c][k];
      for (int p = 0; p < 5; ++p) {
        double sum = 0.0;
        for (int a = 0; a < 4; ++a) sum += in.mult[a] * kDelaunay[a][p];
        gSeries.mainArgument[c][p][k] = p == 0 ? sum : sum * kRadiansPerArcsecond;
      }
      if (c == 2) gSeries.mainArgument[c][0][k] += kHalfPiTruncated;  // the distance's cosines as sines
      gSeries.mainA[c][k] = in.A;
    }
    for (int power = 0; power < 3; ++power) {
      for (int k = 0; k < kLunarPerturbationCount[c][power]; ++k) {
        const LunarPerturbationTerm& in = kPerturbationTables[c][power][k];
        double phase = in.phaseDeg * kRadiansPerDegree;
        double frequency = 0.0;
        for (int a = 0; a < 9; ++a) {
          phase += in.mult[a] * kPlanetaryArguments[a][0];
          frequency += in.mult[a] * kPlanetaryArguments[a][1] * kRadiansPerArcsecond;
        }
        for (int a = 0; a < 4; ++a) {
          phase += in.mult[9 + a] * kDelaunay[a][0];
          frequency += in.mult[9 + a] * kDelaunay[a][1] * kRadiansPerArcsecond;
        }
        gSeries.perturbationPhase[c][power][k] = phase;
        gSeries.perturbationFrequency[c][power][k] = frequency;
        gSeries.perturbationA[c][power][k] = in.A;
      }
    }
  }
  const double ce = std::cos(kEpsilon), se = std::sin(kEpsilon);
  const double m[3][3] = {{1.0, kPhi * ce, -kPhi * se}, {-kPhi, ce, -se}, {0.0, se, ce}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) gSeries.equator[i][j] = m[i][j];
}

// Sum of A sin(argument) over n terms; with rate, also the sum of A cos(argument) rate, the
// sum's derivative.
double SumOfSines(const double* argument, const double* rate, const double* A, int n, double* rateSum) {
  double sines[244], cosines[244];
  series_trig::SeriesSinCos(argument, sines, cosines, n);
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += A[k] * sines[k];
  if (rate) {
    double derivative = 0.0;
    for (int k = 0; k < n; ++k) derivative += A[k] * cosines[k] * rate[k];
    *rateSum = derivative;
  }
  return sum;
}

// The main problem's sum for coordinate c at T; with rate, its derivative per century too.
double SumMain(int c, double T, double* rate) {
  const int n = kLunarMainCount[c];
  const double(&p)[5][218] = gSeries.mainArgument[c];
  double argument[218] = {};  // (the terms beyond n are never read)
  for (int k = 0; k < n; ++k) argument[k] = p[0][k] + T * (p[1][k] + T * (p[2][k] + T * (p[3][k] + T * p[4][k])));
  if (!rate) return SumOfSines(argument, nullptr, gSeries.mainA[c], n, nullptr);
  double argumentRate[218] = {};
  for (int k = 0; k < n; ++k)
    argumentRate[k] = p[1][k] + T * (2.0 * p[2][k] + T * (3.0 * p[3][k] + T * 4.0 * p[4][k]));
  return SumOfSines(argument, argumentRate, gSeries.mainA[c], n, rate);
}

// The perturbations' sum s0 + T s1 + T^2 s2 for coordinate c; with rate, its derivative too.
double SumPerturbations(int c, double T, double* rate) {
  double s[3], d[3] = {0.0, 0.0, 0.0};
  for (int power = 0; power < 3; ++power) {
    const int n = kLunarPerturbationCount[c][power];
    const double* phase = gSeries.perturbationPhase[c][power];
    const double* frequency = gSeries.perturbationFrequency[c][power];
    double argument[244] = {};
    for (int k = 0; k < n; ++k) argument[k] = phase[k] + frequency[k] * T;
    s[power] = SumOfSines(argument, rate ? frequency : nullptr, gSeries.perturbationA[c][power], n, &d[power]);
  }
  if (rate) *rate = d[0] + (s[1] + T * d[1]) + T * (2.0 * s[2] + T * d[2]);
  return s[0] + T * (s[1] + T * s[2]);
}

// The day difference is exact in doubles for any day number below 2^53, and no pair of long
// values can overflow.
double CenturiesFromJ2000(long day, double fraction) {
  return ((static_cast<double>(day) - static_cast<double>(kJ2000Day)) + fraction) * kCenturiesPerDay;
}

// Ecliptic of date to ecliptic of J2000 (Laskar's P, Q as in the ELP 2000-82B notice); with
// velocity (in and out of six values), the velocity turned too, with the matrix's own rate.
void PrecessToJ2000(double T, const double* in, double* out, bool withVelocity = false) {
  const double tau = T / 100.0;
  double P = 0.0, Q = 0.0, tauPow = 1.0, dP = 0.0, dQ = 0.0;
  for (int i = 0; i < 10; ++i) {
    // d(tau^(i+1))/dtau = (i+1) tau^i, before tauPow moves on.
    dP += (i + 1) * kLaskarP[i] * tauPow;
    dQ += (i + 1) * kLaskarQ[i] * tauPow;
    tauPow *= tau;
    P += kLaskarP[i] * tauPow;
    Q += kLaskarQ[i] * tauPow;
  }
  P *= 1e-10;
  Q *= 1e-10;
  const double m00 = 1.0 - 2.0 * P * P;
  const double m11 = 1.0 - 2.0 * Q * Q;
  const double m22 = m00 + m11 - 1.0;
  const double s = std::sqrt((m22 + 1.0) / 2.0);
  const double m01 = 2.0 * P * Q;
  const double m02 = 2.0 * P * s;
  const double m12 = -2.0 * Q * s;
  out[0] = m00 * in[0] + m01 * in[1] + m02 * in[2];
  out[1] = m01 * in[0] + m11 * in[1] + m12 * in[2];
  out[2] = -m02 * in[0] - m12 * in[1] + m22 * in[2];
  if (!withVelocity) return;
  // Rates per century (tau is in units of 100 centuries).
  dP *= 1e-12;
  dQ *= 1e-12;
  const double d00 = -4.0 * P * dP;
  const double d11 = -4.0 * Q * dQ;
  const double d22 = d00 + d11;
  const double ds = d22 / (4.0 * s);
  const double d01 = 2.0 * (dP * Q + P * dQ);
  const double d02 = 2.0 * (dP * s + P * ds);
  const double d12 = -2.0 * (dQ * s + Q * ds);
  const double* v = in + 3;
  out[3] = m00 * v[0] + m01 * v[1] + m02 * v[2] + d00 * in[0] + d01 * in[1] + d02 * in[2];
  out[4] = m01 * v[0] + m11 * v[1] + m12 * v[2] + d01 * in[0] + d11 * in[1] + d12 * in[2];
  out[5] = -m02 * v[0] - m12 * v[1] + m22 * v[2] - d02 * in[0] - d12 * in[1] + d22 * in[2];
}

// The Moon on the ecliptic of J2000 at T (Julian centuries): position (AU) and, with
// velocity, its derivative (AU per century) from the same series.
void EclipticState(double T, bool withVelocity, double* out) {
  InitMoonSeries();
  double rate[6] = {}, *const r = withVelocity ? rate : nullptr;
  const double w1 = kW1[0] + T * (kW1[1] + T * (kW1[2] + T * (kW1[3] + T * kW1[4])));
  const double v = (w1 + SumMain(0, T, r) + SumPerturbations(0, T, r ? r + 3 : nullptr)) * kRadiansPerArcsecond;
  const double longitude = std::fmod(v, kTwoPiTruncated);
  const double latitude = (SumMain(1, T, r ? r + 1 : nullptr) + SumPerturbations(1, T, r ? r + 4 : nullptr)) * kRadiansPerArcsecond;
  const double distance = (SumMain(2, T, r ? r + 2 : nullptr) + SumPerturbations(2, T, r ? r + 5 : nullptr)) * kAUPerKilometre;
  const double cu = std::cos(latitude), su = std::sin(latitude), cv = std::cos(longitude), sv = std::sin(longitude);
  double ofDate[6] = {distance * cu * cv, distance * cu * sv, distance * su};
  if (withVelocity) {
    const double w1Rate = kW1[1] + T * (2.0 * kW1[2] + T * (3.0 * kW1[3] + T * 4.0 * kW1[4]));
    const double dv = (w1Rate + rate[0] + rate[3]) * kRadiansPerArcsecond;
    const double du = (rate[1] + rate[4]) * kRadiansPerArcsecond;
    const double dr = (rate[2] + rate[5]) * kAUPerKilometre;
    ofDate[3] = dr * cu * cv - distance * su * cv * du - distance * cu * sv * dv;
    ofDate[4] = dr * cu * sv - distance * su * sv * du + distance * cu * cv * dv;
    ofDate[5] = dr * su + distance * cu * du;
  }
  PrecessToJ2000(T, ofDate, out, withVelocity);
}

}  // namespace

void InitMoonSeries() { std::call_once(gPrepared, Prepare); }

void MoonSeriesPolar(double T, double* longitude, double* latitude, double* distance) {
  InitMoonSeries();
  const double w1 = kW1[0] + T * (kW1[1] + T * (kW1[2] + T * (kW1[3] + T * kW1[4])));
  const double v = (w1 + SumMain(0, T, nullptr) + SumPerturbations(0, T, nullptr)) * kRadiansPerArcsecond;
  *longitude = std::fmod(v, kTwoPiTruncated);
  *latitude = (SumMain(1, T, nullptr) + SumPerturbations(1, T, nullptr)) * kRadiansPerArcsecond;
  *distance = (SumMain(2, T, nullptr) + SumPerturbations(2, T, nullptr)) * kAUPerKilometre;
}

void MoonEclipticJ2000(long day, double fraction, double* out3) {
  double state[6];
  EclipticState(CenturiesFromJ2000(day, fraction), false, state);
  for (int i = 0; i < 3; ++i) out3[i] = state[i];
}

namespace {
void ToEquator(const double* in, double* out) {
  const double(&m)[3][3] = gSeries.equator;
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2];
}
}  // namespace

void MoonEquatorialJ2000(long day, double fraction, double* out3) {
  double e[3];
  MoonEclipticJ2000(day, fraction, e);
  ToEquator(e, out3);
}

unsigned char MoonStateHook(long day, double fraction, int /*body*/, bool withVelocity,
                            double* out6) {
  const double T = CenturiesFromJ2000(day, fraction);
  if (!std::isfinite(T)) {
    for (int i = 0; i < 6; ++i) out6[i] = 0.0;
    return kMoonInstantNotServed;
  }
  double e[6];
  EclipticState(T, withVelocity, e);
  ToEquator(e, out6);
  if (withVelocity) {
    ToEquator(e + 3, out6 + 3);
    for (int i = 3; i < 6; ++i) out6[i] *= kCenturiesPerDay;
  }
  return 0;
}
