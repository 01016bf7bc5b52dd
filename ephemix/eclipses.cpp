// Eclipse geometry: syzygies near the lunar nodes, Besselian elements of a solar eclipse
// and projection on the fundamental plane.
//
// PossibilityOfEclipse follows the eclipse method of Meeus (Astronomical Formulae for
// Calculators): mean phases counted in lunations from 1900 January 0.5, corrected near a node
// to the instant of greatest eclipse, with gamma and u. BessEl builds the Besselian elements from the
// geocentric positions of the Sun and the Moon (Explanatory Supplement to the Astronomical
// Almanac, solar eclipses).
#include <cmath>
#include <numbers>

#include "ephemix.h"
#include "mathvoro.h"
#include "mathvoro_units.h"

namespace {


constexpr double kMeanPhaseEpoch = 2415020.75933;  // JDE of the mean new moon of lunation 0
constexpr double kSynodicMonth = 29.53058868;      // days
constexpr double kLunationsPerDay = 0.03386319219153473;
constexpr double kCenturiesPerLunation = 0.0008085054776246109;  // 1 / 1236.85
constexpr double kSameInstant = 1e-6;  // days: instants closer than this count as one
constexpr double kNodeLimit = 0.36;    // |sin F| above which no eclipse is possible

// One lunation: its reported instant and the arguments of the eclipse terms.
struct Lunation {
  long day;
  double fraction;
  bool nearNode;      // |sin F| <= 0.36: the instant was corrected to greatest eclipse
  double M, Mp, F;    // Sun's and Moon's mean anomalies, Moon's argument of latitude, rad
  double T;           // Julian centuries from 1900
  double instant() const { return double(day) + fraction; }
};

double DegreesToRadians(double deg) { return std::fmod(deg, 360.0) * kRadiansPerDegree; }

// k: lunation number, whole for a new moon, whole plus one half for a full moon.
Lunation LunationAt(double k) {
  Lunation L{};
  const double T = k * kCenturiesPerLunation;
  const double T2 = T * T, T3 = T2 * T;
  const double jd = kMeanPhaseEpoch + kSynodicMonth * k + 0.0001178 * T2 - 1.55e-7 * T3 +
                    0.00033 * std::sin(DegreesToRadians(166.56 + 132.87 * T - 0.009173 * T2));
  L.day = long(std::trunc(jd));
  L.fraction = jd - double(L.day);
  L.T = T;
  L.M = DegreesToRadians(359.2242 + 29.10535608 * k - 0.0000333 * T2 - 3.47e-6 * T3);
  L.Mp = DegreesToRadians(306.0253 + 385.81691806 * k + 0.0107306 * T2 + 0.00001236 * T3);
  L.F = DegreesToRadians(21.2964 + 390.67050646 * k - 0.0016528 * T2 - 2.39e-6 * T3);
  L.nearNode = std::fabs(std::sin(L.F)) <= kNodeLimit;
  if (L.nearNode) {
    const double M = L.M, Mp = L.Mp, F = L.F;
    L.fraction += (0.1734 - 0.000393 * T) * std::sin(M) + 0.0021 * std::sin(2 * M) - 0.4068 * std::sin(Mp) +
                  0.0161 * std::sin(2 * Mp) - 0.0074 * std::sin(M - Mp) - 0.0051 * std::sin(M + Mp) -
                  0.0104 * std::sin(2 * F);
  }
  return L;
}

// The lunation to report for an instant. Kinds 0 and 1: the first one (new or full moon)
// whose reported instant is after the date; any other kind: the last new moon at or before
// it. The estimate from the mean phases is off by at most one lunation either way; the
// loops settle it against the instants as reported, so that feeding a reported syzygy
// back always moves to the next lunation.
double ChooseLunation(short kind, double date) {
  const double c = (date - kMeanPhaseEpoch) / kSynodicMonth;
  const double limit = date + kSameInstant;
  if (kind == 0 || kind == 1) {
    const double half = kind == 1 ? 0.5 : 0.0;
    double k = std::ceil(c - half) + half;
    for (int step = 0; step < 4 && LunationAt(k - 1.0).instant() > limit; ++step) k -= 1.0;
    for (int step = 0; step < 4 && LunationAt(k).instant() <= limit; ++step) k += 1.0;
    return k;
  }
  double k = std::floor(c);
  for (int step = 0; step < 4 && LunationAt(k + 1.0).instant() <= limit; ++step) k += 1.0;
  for (int step = 0; step < 4 && LunationAt(k).instant() > limit; ++step) k -= 1.0;
  return k;
}

}  // namespace

bool PossibilityOfEclipse(short kind, long* day, double* fraction, double& u, double& gamma, double& radius) {
  if (day == nullptr || fraction == nullptr) return false;
  const double date = double(*day) + *fraction;
  // Beyond a billion days the lunation count has no meaning (and would not fit the day).
  if (!std::isfinite(date) || std::fabs(date) > 1e9) return false;

  const Lunation L = LunationAt(ChooseLunation(kind, date));
  *day = L.day;
  *fraction = L.fraction;
  if (!L.nearNode) return false;

  const double M = L.M, Mp = L.Mp, F = L.F;
  gamma = std::sin(F) * (5.19595 - 0.0048 * std::cos(M) + 0.0020 * std::cos(2 * M) - 0.3283 * std::cos(Mp) -
                         0.0060 * std::cos(M + Mp) + 0.0041 * std::cos(M - Mp)) +
          std::cos(F) * (0.2070 * std::sin(M) + 0.0024 * std::sin(2 * M) - 0.0390 * std::sin(Mp) +
                         0.0115 * std::sin(2 * Mp) - 0.0073 * std::sin(M + Mp) - 0.0067 * std::sin(M - Mp) +
                         0.0117 * std::sin(2 * F));
  u = 0.0059 + 0.0046 * std::cos(M) - 0.0182 * std::cos(Mp) + 0.0004 * std::cos(2 * Mp) - 0.0005 * std::cos(M + Mp);
  if (kind == 1) {
    radius = 0.5458 + 0.04 * std::cos(Mp);
    return true;
  }
  if (kind == 0) return !(std::fabs(gamma) > 1.5432 + u);
  return true;
}

void BessEl(long day, double fraction, const double* moon, double moonRadius, const double* sun, double sunRadius,
            double earthRadius, BesselElems* el) {
  if (el == nullptr || moon == nullptr || sun == nullptr) return;
  // Input that places nothing (a non-finite value, an Earth radius that is not positive)
  // leaves the elements as they were.
  bool usable = std::isfinite(moonRadius) && std::isfinite(sunRadius) && std::isfinite(earthRadius) &&
                earthRadius > 0.0 && std::isfinite(double(day) + fraction);
  for (int k = 0; k < 3; ++k) usable = usable && std::isfinite(moon[k]) && std::isfinite(sun[k]);
  if (!usable) return;

  // Shadow axis: unit vector from the Moon towards the Sun; coincident bodies give none, and
  // the axis is then taken towards the north pole.
  const double s[3] = {sun[0] - moon[0], sun[1] - moon[1], sun[2] - moon[2]};
  double axis[3], G = 0.0;
  Vnorm(s, axis, 3, &G);
  if (!(G > 0.0) || !std::isfinite(G)) {
    axis[0] = axis[1] = 0.0;
    axis[2] = 1.0;
    G = 0.0;
  }

  // Rotation into the fundamental plane: x east (increasing right ascension), y north, z
  // along the axis. An axis towards a pole has no right ascension; 0 is taken.
  const double h = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1]);
  double R[9];
  if (h > 0.0) {
    const double rows[9] = {-axis[1] / h,           axis[0] / h,           0.0,
                            -axis[0] * axis[2] / h, -axis[1] * axis[2] / h, h,
                            axis[0],                axis[1],               axis[2]};
    for (int k = 0; k < 9; ++k) R[k] = rows[k];
  } else {
    const double rows[9] = {0.0, 1.0, 0.0, -axis[2], 0.0, 0.0, 0.0, 0.0, axis[2]};
    for (int k = 0; k < 9; ++k) R[k] = rows[k];
  }
  double m[3];
  Mprod(R, moon, m, 3, 3, 1);

  el->x = m[0] * kKilometresPerAU / earthRadius;
  el->y = m[1] * kKilometresPerAU / earthRadius;
  el->sinD = axis[2];
  el->cosD = std::sqrt(std::fmax(0.0, 1.0 - axis[2] * axis[2]));

  // Greenwich hour angle of the axis: apparent sidereal time (which takes ET) minus its
  // right ascension.
  const double deltaT = ET_UT::Get(day, fraction);
  double mu = SiderialTime(true, day, fraction + deltaT * kDaysPerSecond) - std::atan2(axis[1], axis[0]);
  if (std::fabs(mu) > kTwoPi) mu = std::fmod(mu, kTwoPi);
  if (mu < 0.0) mu += kTwoPi;
  el->mu = mu >= kTwoPi ? 0.0 : mu;

  // Shadow cones. l = (z tan f +- R_moon / cos f) / R_earth is the same as
  // (z +- R_moon / sin f) tan f, and stays finite when the umbral cone is a cylinder.
  const double Gk = G * kKilometresPerAU;
  auto clampedSine = [Gk](double num) { return Gk > 0.0 ? std::fmax(-1.0, std::fmin(1.0, num / Gk)) : 0.0; };
  const double f1 = std::asin(clampedSine(moonRadius + sunRadius));
  const double f2 = std::asin(clampedSine(sunRadius - moonRadius));
  el->tanF1 = std::tan(f1);
  el->tanF2 = std::tan(f2);
  const double z = m[2] * kKilometresPerAU;
  el->l1 = (z * el->tanF1 + moonRadius / std::cos(f1)) / earthRadius;
  el->l2 = (z * el->tanF2 - moonRadius / std::cos(f2)) / earthRadius;
}

void FundamentalCoor(const double* axis, const double* body, double* out) {
  if (axis == nullptr || body == nullptr || out == nullptr) return;
  const double rho = body[0];
  const double dAlpha = body[1] - axis[1];
  const double sA = std::sin(axis[2]), cA = std::cos(axis[2]);
  const double sB = std::sin(body[2]), cB = std::cos(body[2]);
  out[0] = -rho * cB * std::sin(dAlpha);
  out[1] = rho * (cA * sB - sA * cB * std::cos(dAlpha));
  out[2] = rho * (sA * sB + cA * cB * std::cos(dAlpha));
}
