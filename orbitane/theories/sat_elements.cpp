// Element records of the natural-satellite theories (see sat_elements.h).
#include "sat_elements.h"

#include <cmath>
#include <cstring>

#include "ephemix.h"
#include "sat_frames.h"
#include "sat_tables.h"

namespace orbitane::sat {

int EvaluateElementRecord(const double* record, double gm, long day, double fraction, bool withVelocity,
                          double* out6) {
  const double t = (static_cast<double>(day) - 2400000.5 + fraction) - record[kRecEpochMjd];
  double elements[6];
  elements[0] = record[kRecAKm] * kKmToAu;
  elements[1] = record[kRecE];
  elements[2] = record[kRecIDeg] * kDegToRad;
  // Angles reduced by a floating remainder that keeps the sign of a negative angle.
  for (int k = 0; k < 3; ++k)
    elements[3 + k] = std::fmod((record[kRecM + k] + record[kRecMRate + k] * t) * kDegToRad, kTwoPi);
  // A bad record (e >= 1, a or GM not positive, a non-finite field) is refused by KepElla
  // with its own code; the state is never filled with NaN.
  double state[6];
  const int result = KepElla(elements, gm, state);
  if (result < 0) return result;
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
