// Lunar series: evaluation of the truncated ELP 2000-82B.
#include "lunar.h"

#include <cmath>
#include <mutex>

#include "series_trig.h"

namespace {

constexpr long kJ2000Day = 2451545;
constexpr double kCenturiesPerDay = 2.7378507871321012e-5;  // 1 / 36525 days
constexpr double kArcsecToRad = 4.848136811095216e-6;
constexpr double kDegToRad = 0.01745329251994278;
constexpr double kKmToAu = 6.6845871240557935e-9;
constexpr double kTwoPi = 6.2831853071795;
constexpr double kHalfPi = 1.5707963267948;  // turns the distance's cosines into sines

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
        gSeries.mainArgument[c][p][k] = p == 0 ? sum : sum * kArcsecToRad;
      }
      if (c == 2) gSeries.mainArgument[c][0][k] += kHalfPi;
      gSeries.mainA[c][k] = in.A;
    }
    for (int power = 0; power < 3; ++power) {
      for (int k = 0; k < kLunarPerturbationCount[c][power]; ++k) {
        const LunarPerturbationTerm& in = kPerturbationTables[c][power][k];
        double phase = in.phaseDeg * kDegToRad;
        double frequency = 0.0;
        for (int a = 0; a < 9; ++a) {
          phase += in.mult[a] * kPlanetaryArguments[a][0];
          frequency += in.mult[a] * kPlanetaryArguments[a][1] * kArcsecToRad;
        }
        for (int a = 0; a < 4; ++a) {
          phase += in.mult[9 + a] * kDelaunay[a][0];
          frequency += in.mult[9 + a] * kDelaunay[a][1] * kArcsecToRad;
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

// Sum of A sin(argument) over n terms.
double SumOfSines(const double* argument, const double* A, int n) {
  double sines[244], cosines[244];
  series_trig::SeriesSinCos(argument, sines, cosines, n);
  double sum = 0.0;
  for (int k = 0; k < n; ++k) sum += A[k] * sines[k];
  return sum;
}

double SumMain(int c, double T) {
  const int n = kLunarMainCount[c];
  const double(&p)[5][218] = gSeries.mainArgument[c];
  double argument[218] = {};  // (the terms beyond n are never read)
  for (int k = 0; k < n; ++k) argument[k] = p[0][k] + T * (p[1][k] + T * (p[2][k] + T * (p[3][k] + T * p[4][k])));
  return SumOfSines(argument, gSeries.mainA[c], n);
}

double SumPerturbations(int c, double T) {
  double s[3];
  for (int power = 0; power < 3; ++power) {
    const int n = kLunarPerturbationCount[c][power];
    const double* phase = gSeries.perturbationPhase[c][power];
    const double* frequency = gSeries.perturbationFrequency[c][power];
    double argument[244] = {};
    for (int k = 0; k < n; ++k) argument[k] = phase[k] + frequency[k] * T;
    s[power] = SumOfSines(argument, gSeries.perturbationA[c][power], n);
  }
  return s[0] + T * (s[1] + T * s[2]);
}

// The day difference is exact in doubles for any day number below 2^53, and no pair of long
// values can overflow.
double CenturiesFromJ2000(long day, double fraction) {
  return ((static_cast<double>(day) - static_cast<double>(kJ2000Day)) + fraction) * kCenturiesPerDay;
}

// Ecliptic of date to ecliptic of J2000 (Laskar's P, Q as in the ELP 2000-82B notice).
void PrecessToJ2000(double T, const double in[3], double out[3]) {
  const double tau = T / 100.0;
  double P = 0.0, Q = 0.0, tauPow = 1.0;
  for (int i = 0; i < 10; ++i) {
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
}

}  // namespace

void InitMoonSeries() { std::call_once(gPrepared, Prepare); }

void MoonSeriesPolar(double T, double* longitude, double* latitude, double* distance) {
  InitMoonSeries();
  const double w1 = kW1[0] + T * (kW1[1] + T * (kW1[2] + T * (kW1[3] + T * kW1[4])));
  const double v = (w1 + SumMain(0, T) + SumPerturbations(0, T)) * kArcsecToRad;
  *longitude = std::fmod(v, kTwoPi);
  *latitude = (SumMain(1, T) + SumPerturbations(1, T)) * kArcsecToRad;
  *distance = (SumMain(2, T) + SumPerturbations(2, T)) * kKmToAu;
}

void MoonEclipticJ2000(long day, double fraction, double* out3) {
  const double T = CenturiesFromJ2000(day, fraction);
  double v, u, r;
  MoonSeriesPolar(T, &v, &u, &r);
  const double ofDate[3] = {r * std::cos(u) * std::cos(v), r * std::cos(u) * std::sin(v),
                            r * std::sin(u)};
  PrecessToJ2000(T, ofDate, out3);
}

void MoonEquatorialJ2000(long day, double fraction, double* out3) {
  double e[3];
  MoonEclipticJ2000(day, fraction, e);
  const double(&m)[3][3] = gSeries.equator;
  for (int i = 0; i < 3; ++i) out3[i] = m[i][0] * e[0] + m[i][1] * e[1] + m[i][2] * e[2];
}

unsigned char MoonStateHook(long day, double fraction, int /*body*/, bool withVelocity,
                            double* out6) {
  if (!std::isfinite(CenturiesFromJ2000(day, fraction))) {
    for (int i = 0; i < 6; ++i) out6[i] = 0.0;
    return kMoonInstantNotServed;
  }
  MoonEquatorialJ2000(day, fraction, out6);
  if (withVelocity) {
    double ahead[3];
    MoonEquatorialJ2000(day, fraction + 0.00027, ahead);
    for (int i = 0; i < 3; ++i) out6[3 + i] = (ahead[i] - out6[i]) * 3703.7037037037035;
  }
  return 0;
}
