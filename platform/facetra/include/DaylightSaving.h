// Facetra::CalculateDST_Shift: the daylight-saving shift of the home location's rule.
//
// The rule of g_HomeLoc says when summer time begins and ends: either a weekday rule (the
// first to fourth, or the last, given weekday of a month) or a calendar date, each change
// at 2:00 local time. Inside the summer the shift is 1 hour, outside it 0; a rule whose
// end comes before its start (the southern hemisphere) runs over the turn of the year.
// Calendar dates are historical: Julian before 1582 October 15, Gregorian from then on.
#ifndef FACETRA_DAYLIGHTSAVING_H
#define FACETRA_DAYLIGHTSAVING_H

#include "FacetraApi.h"

namespace Facetra {

// DaylightShift: the shift in hours (0 or 1) of the home location's rule at the Julian
// date jd (UT) in a zone zoneHours east of Greenwich (standard time). Whether the home
// location observes daylight saving at all is the caller's question.
FACETRA_API short DaylightShift(double jd, double zoneHours);

// CalculateDST_Shift: the same at (day, fraction) in the home location's own zone, into
// *shift.
FACETRA_API void CalculateDST_Shift(long day, double fraction, short* shift);

}  // namespace Facetra

#endif  // FACETRA_DAYLIGHTSAVING_H
