// JupiterSatTheory: the Galilean satellites (Meeus chapter 44) and element records for the
// other satellites (see sat_jupiter.h).
#include "sat_jupiter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "sat_frames.h"
#include "series_trig.h"

namespace orbitane {

namespace {

constexpr double kEpochJd = 2443000.5;  // origin of the theory's time, days
// Jupiter's equatorial radius of the theory (E5 uses 71398 km), km.
constexpr double kJupiterRadiusKm = 71398.0;
// Semi-major axes in Jupiter radii.
constexpr double kRadiusScale[4] = {5.90569, 9.39657, 14.98832, 26.36273};
// GM of Jupiter (Jacobson 2003, JUP230), km^3/s^2, for satellites 1-16.
constexpr double kJupiterGmKm3s2 = 126686534.0;

const char* const kRecordNames[JupiterSatTheory::kRecordCount] = {
    "AMALTHEA", "HIMALIA", "ELARA", "PASIPHAE", "SINOPE", "LYSITHEA",
    "CARME",    "ANANKE",  "LEDA",  "THEBE",    "ADRASTEA", "METIS"};

double Sind(double deg) { return std::sin(deg * kRadiansPerDegree); }
double Cosd(double deg) { return std::cos(deg * kRadiansPerDegree); }

// Frame of the theory's coordinates at t (days from JD 2443000.5): Jupiter's equator,
// x axis at the node psi (degrees, B1950 ecliptic; Meeus's precession P takes it to the
// ecliptic of the date), to Jupiter's orbit (inclination I), to the ecliptic of the date
// (node Omega and inclination J of Jupiter's orbit, Meeus table 31.A), to the mean
// equator of the date (mean obliquity) and by precession to the J2000 equator; scaled to
// AU per Jupiter radius.
void JovianFrame(double t, double psi, sat::Mat3 out) {
  using namespace sat;
  const double jd = kEpochJd + t;
  const double t0 = (jd - 2433282.423) / 36525.0;
  const double precession = (1.3966626 + 0.0003088 * t0) * t0;
  const double tc1900 = (jd - 2415020.0) / 36525.0;
  const double incl = 3.120262 + 0.0006 * tc1900;
  const double tc = (jd - 2451545.0) / 36525.0;
  const double node = 100.464407 + tc * (1.0209774 + tc * (0.00040315 + tc * 0.000000404));
  const double orbitIncl = 1.303267 + tc * (-0.0054965 + tc * (0.00000466 - tc * 0.000000002));
  Mat3 rI, rPhi, rJ, rNode, rEps, prec, a, b;
  RotX(incl * kRadiansPerDegree, rI);
  RotZ((psi + precession - node) * kRadiansPerDegree, rPhi);
  RotX(orbitIncl * kRadiansPerDegree, rJ);
  RotZ(node * kRadiansPerDegree, rNode);
  RotX(MeanObliquity(jd), rEps);
  EquatorOfDateToJ2000(jd, prec);
  MatMul(rPhi, rI, a);
  MatMul(rJ, a, b);
  MatMul(rNode, b, a);
  MatMul(rEps, a, b);
  MatMul(prec, b, a);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) out[i][j] = a[i][j] * kJupiterRadiusKm * kAUPerKilometre;
}

// The non-zero multipliers of the symbols in each term's argument, in order (a term has
// a few of the seventeen), made once at the first use.
struct SymbolMultipliers {
  int count;
  int index[sat::kMeeus44SymbolCount];
  double multiplier[sat::kMeeus44SymbolCount];
};

const std::vector<SymbolMultipliers>& TermSymbols() {
  static const std::vector<SymbolMultipliers> table = [] {
    std::vector<SymbolMultipliers> out(static_cast<size_t>(sat::kMeeus44TermCount));
    for (int i = 0; i < sat::kMeeus44TermCount; ++i) {
      SymbolMultipliers& m = out[static_cast<size_t>(i)];
      m.count = 0;
      for (int j = 0; j < sat::kMeeus44SymbolCount; ++j) {
        if (sat::kMeeus44Terms[i].mult[j] == 0) continue;
        m.index[m.count] = j;
        m.multiplier[m.count] = sat::kMeeus44Terms[i].mult[j];
        ++m.count;
      }
    }
    return out;
  }();
  return table;
}

// The latitude and radius terms of satellite n (1-4), in the table's order, made once.
const std::vector<int>& OwnTerms(int n) {
  static const std::array<std::vector<int>, 5> lists = [] {
    std::array<std::vector<int>, 5> out;
    for (int i = 0; i < sat::kMeeus44TermCount; ++i) {
      const sat::Meeus44Term& term = sat::kMeeus44Terms[i];
      if (term.moon >= 1 && term.moon <= 4 && term.quantity != sat::kMeeusLon)
        out[static_cast<size_t>(term.moon)].push_back(i);
    }
    return out;
  }();
  return lists[static_cast<size_t>(n)];
}

// A latitude or radius term's argument and rate (degrees, degrees per day): its slowly varying
// part and rate, plus its multiples of the true longitudes and of the longitude sums.
void TermArgument(const sat::Meeus44Term& term, double slow, double slowRate, const double* trueLon,
                  const double* trueLonRate, const double* sigma, const double* sigmaRate, double* arg,
                  double* argRate) {
  double a = slow, rate = slowRate;
  for (int k = 0; k < 4; ++k) {
    const double m = term.mult[sat::kMeeus44SymbolCount + k];
    if (m != 0) {
      a += m * trueLon[k];
      rate += m * trueLonRate[k];
    }
  }
  for (int k = 0; k < 3; ++k) {
    const double m = term.mult[sat::kMeeus44SymbolCount + 4 + k];
    if (m != 0) {
      a += m * sigma[k];
      rate += m * sigmaRate[k];
    }
  }
  *arg = a;
  *argRate = rate;
}

}  // namespace

JupiterSatTheory::JupiterSatTheory()
    : recomputedAt_(std::numeric_limits<double>::quiet_NaN()),
      termPhase_(sat::kMeeus44TermCount),
      termRate_(sat::kMeeus44TermCount) {
  sat::RecordsFromMeanElements(kRecordNames, kRecordCount, nullptr, records_);
}

// The slowly varying part at t (days from JD 2443000.5): the fundamental arguments and
// their rates, each term's argument and rate, and the frame of the date with its rate.
// Every argument is linear in time except the great inequality in G, whose rate is taken
// at t; over 50 days the neglected curvature is below 1e-8 degrees.
void JupiterSatTheory::Recompute(double t) {
  using namespace sat;
  for (int j = 0; j < kMeeus44SymbolCount; ++j) {
    symbols_[j] = kMeeus44Symbols[j].c0 + kMeeus44Symbols[j].c1 * t;
    rates_[j] = kMeeus44Symbols[j].c1;
  }
  // Great inequality: G carries Gamma = 0.33033 sin(163.679 + 0.0010512 t)
  // + 0.03439 sin(34.486 - 0.0161731 t), degrees.
  const double g1 = 163.679 + 0.0010512 * t, g2 = 34.486 - 0.0161731 * t;
  symbols_[kMG] += 0.33033 * Sind(g1) + 0.03439 * Sind(g2);
  rates_[kMG] += (0.33033 * Cosd(g1) * 0.0010512 - 0.03439 * Cosd(g2) * 0.0161731) * kRadiansPerDegree;
  const std::vector<SymbolMultipliers>& termSymbols = TermSymbols();
  for (int i = 0; i < kMeeus44TermCount; ++i) {
    const SymbolMultipliers& m = termSymbols[static_cast<size_t>(i)];
    double phase = kMeeus44Terms[i].constDeg, rate = 0;
    for (int q = 0; q < m.count; ++q) {
      phase += m.multiplier[q] * symbols_[m.index[q]];
      rate += m.multiplier[q] * rates_[m.index[q]];
    }
    termPhase_[i] = phase;
    termRate_[i] = rate;
  }

  // The frame and its rate (central difference over a day), so that it follows the slow
  // motion of Jupiter's equator between recomputations.
  Mat3 before, after;
  JovianFrame(t, symbols_[kMpsi], frame_);
  JovianFrame(t - 1.0, symbols_[kMpsi] - rates_[kMpsi], before);
  JovianFrame(t + 1.0, symbols_[kMpsi] + rates_[kMpsi], after);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) frameRate_[i][j] = (after[i][j] - before[i][j]) / 2.0;
  recomputedAt_ = t;
}

// State of Galilean satellite n at t from the current slowly varying part: position (AU)
// and, with withVelocity, its exact time derivative (AU/day), J2000 equator.
void JupiterSatTheory::LongitudeSums(double t, double dt) {
  using namespace sat;
  if (t == sumsAt_ && recomputedAt_ == sumsRecomputedAt_) return;
  // Their arguments hold none of the true longitudes.
  for (int k = 0; k < 4; ++k) sigma_[k] = sigmaRate_[k] = 0.0;
  // In blocks of terms: their sines and cosines taken together, then summed in term order.
  constexpr int kBlock = 64;
  int index[kBlock];
  double arg[kBlock], sines[kBlock], cosines[kBlock];
  for (int i = 0; i < kMeeus44TermCount;) {
    int m = 0;
    for (; i < kMeeus44TermCount && m < kBlock; ++i) {
      if (kMeeus44Terms[i].quantity != kMeeusLon) continue;
      index[m] = i;
      arg[m++] = (termPhase_[i] + termRate_[i] * dt) * kRadiansPerDegree;
    }
    if (m == 0) break;
    series_trig::SeriesSinCos(arg, sines, cosines, m);
    for (int k = 0; k < m; ++k) {
      const int j = index[k];
      const Meeus44Term& term = kMeeus44Terms[j];
      const double s = sines[k], c = cosines[k];
      sigma_[term.moon - 1] += term.amp * (term.isCos ? c : s);
      sigmaRate_[term.moon - 1] += term.amp * (term.isCos ? -s : c) * termRate_[j] * kRadiansPerDegree;
    }
  }
  sumsAt_ = t;
  sumsRecomputedAt_ = recomputedAt_;
}

void JupiterSatTheory::GalileanState(int n, double t, bool withVelocity, double* out6) {
  using namespace sat;
  const double dt = t - recomputedAt_;
  // Longitude sums of all four satellites first (degrees, and degrees per day): the other
  // series use them; the satellites of one instant share them.
  LongitudeSums(t, dt);
  const double* sigma = sigma_;
  const double* sigmaRate = sigmaRate_;
  double trueLon[4], trueLonRate[4];
  for (int k = 0; k < 4; ++k) {
    trueLon[k] = symbols_[kMl1 + k] + rates_[kMl1 + k] * dt + sigma[k];
    trueLonRate[k] = rates_[kMl1 + k] + sigmaRate[k];
  }
  double tanB = 0, tanBRate = 0, radius = 0, radiusRate = 0;
  // The satellite's latitude and radius terms, in blocks: their arguments, then their sines
  // and cosines together, then the sums in the table's order.
  const std::vector<int>& own = OwnTerms(n);
  constexpr int kBlock = 64;
  double arg[kBlock], argRate[kBlock], sines[kBlock], cosines[kBlock];
  for (size_t first = 0; first < own.size(); first += kBlock) {
    const int m = static_cast<int>(std::min<size_t>(kBlock, own.size() - first));
    for (int j = 0; j < m; ++j) {
      const int i = own[first + static_cast<size_t>(j)];
      TermArgument(kMeeus44Terms[i], termPhase_[i] + termRate_[i] * dt, termRate_[i], trueLon, trueLonRate, sigma,
                   sigmaRate, &arg[j], &argRate[j]);
      arg[j] *= kRadiansPerDegree;
    }
    series_trig::SeriesSinCos(arg, sines, cosines, m);
    for (int j = 0; j < m; ++j) {
      const Meeus44Term& term = kMeeus44Terms[own[first + static_cast<size_t>(j)]];
      const double s = sines[j], c = cosines[j];
      const double value = term.amp * (term.isCos ? c : s);
      const double rate = term.amp * (term.isCos ? -s : c) * argRate[j] * kRadiansPerDegree;
      if (term.quantity == kMeeusTanB) {
        tanB += value;
        tanBRate += rate;
      } else {
        radius += value;
        radiusRate += rate;
      }
    }
  }
  const double r = kRadiusScale[n - 1] * (1.0 + radius);
  const double lat = std::atan(tanB);
  const double u = (trueLon[n - 1] - (symbols_[kMpsi] + rates_[kMpsi] * dt)) * kRadiansPerDegree;
  const double cu = std::cos(u), su = std::sin(u), cb = std::cos(lat), sb = std::sin(lat);
  const double local[3] = {r * cu * cb, r * su * cb, r * sb};
  Mat3 frame;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) frame[i][j] = frame_[i][j] + frameRate_[i][j] * dt;
  MatVec(frame, local, out6);
  if (!withVelocity) return;
  const double rDot = kRadiusScale[n - 1] * radiusRate;
  const double latDot = tanBRate / (1.0 + tanB * tanB);
  const double uDot = (trueLonRate[n - 1] - rates_[kMpsi]) * kRadiansPerDegree;
  const double localDot[3] = {rDot * cu * cb - r * su * cb * uDot - r * cu * sb * latDot,
                              rDot * su * cb + r * cu * cb * uDot - r * su * sb * latDot,
                              rDot * sb + r * cb * latDot};
  double a[3], b[3];
  MatVec(frame, localDot, a);
  MatVec(frameRate_, local, b);
  for (int k = 0; k < 3; ++k) out6[3 + k] = a[k] + b[k];
}

int JupiterSatTheory::Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) {
  if (n < 1 || n > 16 || !ValidInstant(fraction)) return kNotServed;
  if (n <= 4) {
    const double t = (static_cast<double>(day) - kEpochJd) + fraction;
    // The slow part of the nearest point of a fixed grid: a state depends on its instant
    // only, never on the instants asked before.
    const double anchor = std::round(t / (2.0 * kRecomputeDays)) * (2.0 * kRecomputeDays);
    if (!(anchor == recomputedAt_)) Recompute(anchor);
    GalileanState(n, t, withVelocity, out6);
    return 0;
  }
  int record;
  if (n == 5) {
    record = 0;
  } else if (n <= 13) {
    const double jd = static_cast<double>(day) + fraction;
    if (!(jd > kOuterFirstJd && jd < kOuterLastJd)) return kNotServed;
    record = n - 5;
  } else {
    record = n - 5;
  }
  return sat::EvaluateElementRecord(records_[record], GetCentralGM(n), day, fraction, withVelocity, out6);
}

double JupiterSatTheory::GetCentralGM(int n) const {
  if (n < 1 || n > 16) return -1.0;
  return kJupiterGmKm3s2 * sat::kKm3s2ToAu3d2;
}

}  // namespace orbitane
