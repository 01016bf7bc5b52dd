// How the program shows an instant to the user.
//
// Every display of a date and time (the sky window's text, the time panel's fields, the
// object information's header, the camera's texts) reads the instant through ShownTimeOf:
// the instant is rounded to the nearest whole second first and the calendar fields are
// taken from that second, so that 23:59:59.7 reads as midnight of the next day everywhere
// and no display cuts the seconds where another rounds them. A display that shows only
// hours and minutes shows those of the rounded second (11:44:59.9 reads 11:45).
#ifndef QUORVANE_UTILS_SHOWNTIME_H
#define QUORVANE_UTILS_SHOWNTIME_H

#include <string>

namespace QuorvaneTime {

struct ShownTime {
    int year = 0;    // historical: -1 is 1 BC (there is no year 0)
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    int second = 0;  // 0-59
    int weekday = 0; // 0 Sunday .. 6 Saturday
    // The Julian day number of the shown date (the day's noon), and what the shown second
    // lies after the instant, in seconds (-0.5 .. 0.5): the instant is the shown second less
    // this.
    long dayNumber = 0;
    double roundedBy = 0;
};

// ShownTimeOf: the instant given as the Julian date day + fraction (fraction 0 at noon, any
// value, negative too), moved by offsetHours (local time = UT + offset), rounded to the
// nearest second. Dates are Julian before 1582 October 15 and Gregorian from then on. A
// non-finite fraction or offset counts as 0.
ShownTime ShownTimeOf(long day, double fraction, double offsetHours = 0.0);

// "1999-08-13 00:00:00": the date and time as the sky window's text writes them.
std::string IsoText(const ShownTime& t);

}  // namespace QuorvaneTime

#endif  // QUORVANE_UTILS_SHOWNTIME_H
