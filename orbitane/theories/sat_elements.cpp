// Element records of the natural-satellite theories (see sat_elements.h).
#include "sat_elements.h"

#include <cmath>
#include <cstring>

#include "ephemix.h"
#include "sat_frames.h"
#include "sat_tables.h"

namespace orbitane::sat {

namespace {

// Rounds to the nearest integer (exact below 2^51).
double RoundToInteger(double x) {
  constexpr double kMagic = 0x1.8p52;
  return (x + kMagic) - kMagic;
}

// Kepler's equation E - e sin E = M (0 <= e < 1, |M| <= pi) by Newton's method from Danby's
// start M + 0.85 e sign M, which converges for every such e and M. Once a step is below
// 1e-10 rad the next would be below 1e-19 rad (the error of a Newton step is at most
// e / (2 (1 - e)) times the square of the one before, and the records' orbits have
// e < 0.8), so the sine and cosine of the root are those of the last E turned by that step
// to first order. False when 30 steps do not settle it.
bool SolveKepler(double M, double e, double* cosE, double* sinE) {
  double E = M + 0.85 * e * (M < 0.0 ? -1.0 : 1.0);
  for (int step = 0; step < 30; ++step) {
    const double s = std::sin(E), c = std::cos(E);
    const double delta = (E - e * s - M) / (1.0 - e * c);
    E -= delta;
    if (std::fabs(delta) <= 1e-10) {
      *cosE = c + s * delta;
      *sinE = s - c * delta;
      return true;
    }
  }
  return false;
}

// The state of a record's ellipse, as KepElla gives it, for the elements it accepts with
// e < 0.8; false otherwise (KepElla then answers, with its own codes).
bool EllipseState(const double* elements, double mu, double* state) {
  const double a = elements[0], e = elements[1], i = elements[2];
  if (!(e >= 0.0 && e < 0.8 && mu >= 0x1p-49 && a >= 0x1p-49 && i >= 0.0 && i < 3.141592653589793) ||
      !std::isfinite(a) || !std::isfinite(mu))
    return false;
  for (int k = 3; k < 6; ++k)
    if (!(std::fabs(elements[k]) < 1e12)) return false;
  const double M = elements[3] - kTwoPi * RoundToInteger(elements[3] / kTwoPi);
  double cosE, sinE;
  if (!SolveKepler(M, e, &cosE, &sinE)) return false;
  const double xi = a * (cosE - e);
  const double eta = a * std::sqrt(1.0 - e * e) * sinE;
  const double r = a * (1.0 - e * cosE);
  const double k = std::sqrt(mu / (a * (1.0 - e) * (1.0 + e)));
  const double xiDot = -k * eta / r, etaDot = k * (e + xi / r);
  const double ci = std::cos(i), si = std::sin(i);
  const double cO = std::cos(elements[5]), sO = std::sin(elements[5]);
  const double cw = std::cos(elements[4]), sw = std::sin(elements[4]);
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
  elements[0] = record[kRecAKm] * kKmToAu;
  elements[1] = record[kRecE];
  elements[2] = record[kRecIDeg] * kDegToRad;
  for (int k = 0; k < 3; ++k) elements[3 + k] = (record[kRecM + k] + record[kRecMRate + k] * t) * kDegToRad;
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
      PoleToEquatorJ2000(row->poleRaDeg * kDegToRad, row->poleDecDeg * kDegToRad, m);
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
