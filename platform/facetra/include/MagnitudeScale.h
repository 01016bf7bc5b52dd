// Facetra magnitude scale of a printed chart: the legend's rows of star symbols and the
// printer's star sizes follow the same rule, so both sides take it from here.
#ifndef FACETRA_MAGNITUDESCALE_H
#define FACETRA_MAGNITUDESCALE_H

#include "FacetraApi.h"

namespace Facetra {

// HalfMagnitudeStep: the value brought down to a half-magnitude step, one more half step
// for negative values (3.7 gives 3.5, -1.0 and -1.2 give -1.5).
FACETRA_API double HalfMagnitudeStep(double value);
// MagnitudeSteps: the smallest whole step (1, 2, 3 ... up to 100 tries) for which the rows
// first to last number fewer than 11; 3 to 10 rows.
FACETRA_API void MagnitudeSteps(double first, double last, double& step, long& count);
// PrintScale: the scale of a chart printed for the range first (not below -1.5) to last:
// its first row's magnitude (a half step), the step and the number of rows.
FACETRA_API void PrintScale(double first, double last, double& scaleFirst, double& step, long& count);

}  // namespace Facetra

#endif  // FACETRA_MAGNITUDESCALE_H
