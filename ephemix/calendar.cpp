// Instants and calendar: civil dates to Julian day pairs and back, epochs, renormalising.
//
// The calendar conversions follow the classical algorithm of Meeus (Astronomical
// Algorithms, ch. 7) in extended precision, every real-to-integer conversion truncating
// toward zero. Each "divided by" below is a true division: a product with the reciprocal
// can land a hair below a whole number where the quotient is exact (1900 March 1, ...),
// and the time of day is divided by 86400 so that 12:00 is exactly half a day.
#include "ephemix.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "mathvoro_units.h"

namespace {

using Real = long double;  // extended precision of the calendar arithmetic

constexpr long kAdjustBase = 2400000;                     // Julian day that Adjust_JD pivots on

Real Trunc(Real x) { return std::trunc(x); }

// Conversions of whole values to the output types. Arguments are not checked, but a
// non-finite or out-of-range value must not make the conversion undefined: NaN gives 0,
// and anything else is held within the type's range.
template <typename Int>
Int To(Real x) {
  if (std::isnan(x)) return 0;
  constexpr Real lo = static_cast<Real>(std::numeric_limits<Int>::min());
  constexpr Real hi = static_cast<Real>(std::numeric_limits<Int>::max());
  return static_cast<Int>(std::clamp(x, lo, hi));
}

// True when the historical date (year, month, day) lies in the Gregorian calendar,
// that is on or after 1582 October 15.
bool IsGregorian(short year, short month, short day) {
  if (year != 1582) return year > 1582;
  if (month != 10) return month > 10;
  return day >= 15;
}

}  // namespace

void DJ(long* day, double* fraction, short year, short month, short dayOfMonth, short hour, short minute,
        double second) {
  const short astronomicalYear = year <= 0 ? static_cast<short>(year + 1) : year;
  Real Y = astronomicalYear;
  Real M = month;
  if (month <= 2) {
    Y -= 1;
    M += 12;
  }
  Real B = 0;
  if (IsGregorian(year, month, dayOfMonth)) {
    const Real A = Y * 0.01L;
    B = Trunc(2 - A + Trunc(A * 0.25L));
  }
  const Real k = Y < 0 ? -0.75L : 0.0L;
  const Real jd = Trunc(365.25L * Y + k) + std::floor(30.6001L * (M + 1)) + dayOfMonth + B + 1720994.5L +
                  (3600.0L * hour + 60.0L * minute + second) / static_cast<Real>(kSecondsPerDay);
  const Real whole = Trunc(jd);
  *day = To<long>(whole);
  *fraction = static_cast<double>(jd - whole);
}

void JD(long day, double fraction, short* year, short* month, short* dayOfMonth, double* dayFraction, short* hour,
        short* minute, double* second) {
  Real d = day;
  Real f = fraction;
  if (f < 0) {
    d = d + Trunc(f) - 1;
    f = f - Trunc(f) + 1;
  }
  const Real S = d + f + 0.5L;
  const Real Z = Trunc(S);
  const Real F = S - Z;  // part of the day since civil midnight
  Real A = Z;
  if (Z >= 2299161) {
    const Real alpha = Trunc((Z - 1867216.25L) / 36524.25L);
    A = Z + 1 + alpha - std::floor(alpha / 4);
  }
  const Real B = A + 1524;
  const Real C = Trunc((B - 122.1L) / 365.25L);
  const Real D = Trunc(365.25L * C);
  const Real E = Trunc((B - D) / 30.6001L);
  const Real dom = B - D - Trunc(30.6001L * E) + F;

  const Real m = E < 13.5L ? E - 1 : E - 13;
  Real y = m > 2.5L ? C - 4716 : C - 4715;
  if (y <= 0) y -= 1;  // astronomical year 0 is 1 BC

  const Real wholeDay = Trunc(dom);
  const Real df = dom - wholeDay;
  Real h = Trunc(24 * df);
  Real mi = Trunc(60 * (24 * df - h));
  Real s = 60 * (60 * (24 * df - h) - mi);
  // A second a hair below 60 is a rounding error of the fraction: carry it, up to the hour.
  if (std::fabs(s - 60) <= 0.0001L) {
    s = 0;
    mi += 1;
    if (mi >= 60) {
      mi = 0;
      h += 1;
    }
  }
  *year = To<short>(y);
  *month = To<short>(m);
  *dayOfMonth = To<short>(wholeDay);
  *dayFraction = static_cast<double>(df);
  *hour = To<short>(h);
  *minute = To<short>(mi);
  *second = static_cast<double>(s);
}

void BJ(char kind, short year, long* day, double* fraction) {
  const Real jd = (kind == 'J' || kind == 'j') ? 2451545.0L + (year - 2000) * 365.25L
                                               : 2415020.31352L + (year - 1900) * 365.242198781L;
  const Real whole = Trunc(jd);
  *day = To<long>(whole);
  *fraction = static_cast<double>(jd - whole);
}

void Adjust_JD(long* day, double* fraction) {
  const Real x = (static_cast<Real>(*day) - kAdjustBase) + *fraction;
  const Real whole = Trunc(x);
  *fraction = static_cast<double>(x - whole);
  *day = To<long>(whole + kAdjustBase);
}
