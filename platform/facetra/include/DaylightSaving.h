// Facetra::CalculateDST_Shift: the daylight-saving shift of the home location's rule.
//
// The rule of g_HomeLoc says when summer time begins and ends: either a weekday rule (the
// first to fourth, or the last, given weekday of a month) or a calendar date; summer time
// begins at its start minute on the standard clock and ends at its end minute on the summer
// clock (2:00 both ways when the home was stored without them). Inside the summer the shift
// is 1 hour, outside it 0; a rule whose end comes before its start (the southern hemisphere)
// runs over the turn of the year.
// Calendar dates are historical: Julian before 1582 October 15, Gregorian from then on.
#ifndef FACETRA_DAYLIGHTSAVING_H
#define FACETRA_DAYLIGHTSAVING_H

#include "FacetraApi.h"
#include "FacetraTypes.h"

namespace Facetra {

// DaylightShift: the shift in hours (0 or 1) of the home location's rule at the Julian
// date jd (UT) in a zone zoneHours east of Greenwich (standard time). Whether the home
// location observes daylight saving at all is the caller's question.
FACETRA_API short DaylightShift(double jd, double zoneHours);

// CalculateDST_Shift: the same at (day, fraction) in the home location's own zone, into
// *shift.
FACETRA_API void CalculateDST_Shift(long day, double fraction, short* shift);

// The one rule every panel and dialog follows for the local time of a window or dialog
// whose time zone is `zone`.
//
// DaylightHours: the daylight-saving hours in force at the UT Julian date jd. With the
// zone's daylight-saving switch off: 0. With it on and a rule of the zone's own (a place's
// zone from the tz database): the zone's shift inside the summer of that rule, else 0.
// Otherwise the home location's rule at that instant (DaylightShift in the zone's standard
// offset) when the home location observes daylight saving, else the zone's own shift (a
// shift set by hand).
FACETRA_API short DaylightHours(const TimeZone& zone, double jd);
// LocalOffsetHours: the zone's offset plus DaylightHours at jd: local = UT + this.
FACETRA_API double LocalOffsetHours(const TimeZone& zone, double jd);
// LocalDaylightHours: the daylight-saving hours of a local clock reading, given as the
// Julian date counted on the local clock: the shift s for which the universal instant
// local - (offset + s) hours has that shift. In the hour the clocks skip in spring no
// reading is summer time and standard time is taken; in the hour they repeat in autumn,
// standard time (the second pass).
FACETRA_API short LocalDaylightHours(const TimeZone& zone, double localJd);

}  // namespace Facetra

#endif  // FACETRA_DAYLIGHTSAVING_H
