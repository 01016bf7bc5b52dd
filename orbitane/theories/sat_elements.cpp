// Element records of the natural-satellite theories (see sat_elements.h).
#include "sat_elements.h"

#include <cmath>
#include <cstring>

#include "ephemix.h"
#include "sat_frames.h"
#include "sat_tables.h"
#include "series_trig.h"

namespace orbitane::sat {

namespace {

// Rounds to the nearest integer (exact below 2^51).
double RoundToInteger(double x) {
  constexpr double kMagic = 0x1.8p52;
  return (x + kMagic) - kMagic;
}

// Kepler's equation E - e sin E = M (0 <= e < 1, |M| <= pi) by Newton's method from Danby's
// start M + 0.85 e sign M, which converges for every such e and M, given that start's sine and
// cosine. Each step below 0.02 rad turns the sine and cosine by itself (series of the step's
// sine and cosine to its 7th and 8th power: within 1e-20); a larger step takes them afresh.
// Once a step is below 1e-10 rad the next would be below 1e-19 rad (the error of a Newton
// step is at most e / (2 (1 - e)) times the square of the one before, and the records'
// orbits have e < 0.8). False when 30 steps do not settle it.
bool SolveKepler(double M, double e, double start, double sinStart, double cosStart, double* cosE, double* sinE) {
  double E = start, s = sinStart, c = cosStart;
  for (int step = 0; step < 30; ++step) {
    const double delta = (E - e * s - M) / (1.0 - e * c);
    E -= delta;
    if (!series_trig::TurnBack(delta, s, c)) {
      s = std::sin(E);
      c = std::cos(E);
    }
    if (std::fabs(delta) <= 1e-10) {
      *cosE = c;
      *sinE = s;
      return true;
    }
  }
  return false;
}

// An angle reduced into [-pi, pi] (to within its own rounding).
double Reduced(double angle) { return angle - kTwoPi * RoundToInteger(angle / kTwoPi); }

// The state of a record's ellipse, as KepElla gives it, for the elements it accepts with
// e < 0.8; false otherwise (KepElla then answers, with its own codes).
bool EllipseState(const double* elements, double mu, double* state) {
  const double a = elements[0], e = elements[1], i = elements[2];
  if (!(e >= 0.0 && e < 0.8 && mu >= 0x1p-49 && a >= 0x1p-49 && i >= 0.0 && i < kPi) ||
      !std::isfinite(a) || !std::isfinite(mu))
    return false;
  for (int k = 3; k < 6; ++k)
    if (!(std::fabs(elements[k]) < 1e12)) return false;
  const double M = Reduced(elements[3]);
  // The sines and cosines of Kepler's start and of the plane's three angles together.
  const double angles[4] = {M + 0.85 * e * (M < 0.0 ? -1.0 : 1.0), i, Reduced(elements[5]), Reduced(elements[4])};
  double sines[4], cosines[4];
  series_trig::SinCos4(angles, sines, cosines);
  double cosE, sinE;
  if (!SolveKepler(M, e, angles[0], sines[0], cosines[0], &cosE, &sinE)) return false;
  const double xi = a * (cosE - e);
  const double eta = a * std::sqrt(1.0 - e * e) * sinE;
  const double r = a * (1.0 - e * cosE);
  const double k = std::sqrt(mu / (a * (1.0 - e) * (1.0 + e)));
  const double xiDot = -k * eta / r, etaDot = k * (e + xi / r);
  const double ci = cosines[1], si = sines[1];
  const double cO = cosines[2], sO = sines[2];
  const double cw = cosines[3], sw = sines[3];
  const double P[3] = {cw * cO - sw * sO * ci, cw * sO + sw * cO * ci, sw * si};
  const double Q[3] = {-sw * cO - cw * sO * ci, -sw * sO + cw * cO * ci, cw * si};
  for (int j = 0; j < 3; ++j) {
    state[j] = xi * P[j] + eta * Q[j];
    state[3 + j] = xiDot * P[j] + etaDot * Q[j];
  }
  return true;
}

}  // namespace

int EvaluateElementRecord(const double* record, double gm, long day, double fraction, bool withVelocity,
                          double* out6) {
  const double t = (static_cast<double>(day) - 2400000.5 + fraction) - record[kRecEpochMjd];
  double elements[6];
  elements[0] = record[kRecAKm] * kAUPerKilometre;
  elements[1] = record[kRecE];
  elements[2] = record[kRecIDeg] * kRadiansPerDegree;
  for (int k = 0; k < 3; ++k) elements[3 + k] = (record[kRecM + k] + record[kRecMRate + k] * t) * kRadiansPerDegree;
  double state[6];
  if (!EllipseState(elements, gm, state)) {
    // A bad record (e >= 1, a or GM not positive, a non-finite field) is refused by KepElla
    // with its own code; the state is never filled with NaN. Its angles are reduced by a
    // floating remainder that keeps the sign of a negative angle.
    for (int k = 3; k < 6; ++k) elements[k] = std::fmod(elements[k], kTwoPi);
    const int result = KepElla(elements, gm, state);
    if (result < 0) return result;
  }
  for (double v : state)
    if (!std::isfinite(v)) return -1;
  const double(*m)[3] = reinterpret_cast<const double(*)[3]>(record + kRecMatrix);
  MatVec(m, state, out6);
  if (withVelocity) MatVec(m, state + 3, out6 + 3);
  return 0;
}

void MakeElementRecord(const double matrix[3][3], double epochMjd, double aKm, double e, double iDeg,
                       double mDeg, double wDeg, double nodeDeg, double mRate, double wRate, double nodeRate,
                       double* record) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) record[kRecMatrix + 3 * i + j] = matrix[i][j];
  record[kRecEpochMjd] = epochMjd;
  record[kRecAKm] = aKm;
  record[kRecE] = e;
  record[kRecIDeg] = iDeg;
  record[kRecM] = mDeg;
  record[kRecW] = wDeg;
  record[kRecNode] = nodeDeg;
  record[kRecMRate] = mRate;
  record[kRecWRate] = wRate;
  record[kRecNodeRate] = nodeRate;
}

const SatMeanElements* FindMeanElements(const char* id) {
  for (int k = 0; k < kSatMeanElementsCount; ++k)
    if (std::strcmp(kSatMeanElements[k].id, id) == 0) return &kSatMeanElements[k];
  return nullptr;
}

bool RecordFromMeanElements(const char* id, const double (*equatorFrame)[3], double* record) {
  const SatMeanElements* row = FindMeanElements(id);
  if (row == nullptr) return false;
  Mat3 m;
  switch (row->plane) {
    case kPlaneLaplace:
      PoleToEquatorJ2000(row->poleRaDeg * kRadiansPerDegree, row->poleDecDeg * kRadiansPerDegree, m);
      break;
    case kPlaneEcliptic:
      EclipticJ2000ToEquator(m);
      break;
    default:
      if (equatorFrame == nullptr) return false;
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = equatorFrame[i][j];
      break;
  }
  // The table gives the periods of the node (regressing for a prograde orbit, advancing for
  // a retrograde one) and of the argument of periapsis (advancing), in Julian years, and
  // the mean motion as the rate of the mean longitude counted along the motion, which is
  // M + w + node for a prograde orbit and M + w - node for a retrograde one: in both cases
  // the mean anomaly advances at n - w' + |node'|.
  const double nodeSpeed = row->nodePeriodYr > 0 ? 360.0 / (row->nodePeriodYr * 365.25) : 0.0;
  const double nodeRate = row->iDeg > 90.0 ? nodeSpeed : -nodeSpeed;
  const double wRate = row->apsePeriodYr > 0 ? 360.0 / (row->apsePeriodYr * 365.25) : 0.0;
  const double mRate = row->nDegPerDay - wRate + nodeSpeed;
  MakeElementRecord(m, row->epochJd - 2400000.5, row->aKm, row->e, row->iDeg, row->mDeg, row->wDeg,
                    row->nodeDeg, mRate, wRate, nodeRate, record);
  return true;
}

void RecordsFromMeanElements(const char* const* ids, int count, const double (*equatorFrame)[3],
                             double (*records)[kElementRecordSize]) {
  for (int k = 0; k < count; ++k)
    if (!RecordFromMeanElements(ids[k], equatorFrame, records[k])) records[k][kRecE] = 2.0;
}

}  // namespace orbitane::sat
