// Pluto theory: heliocentric position of Pluto.
//
// From JD 2415021.0 to 2488000.0 (1900 to 2099) the periodic series of Meeus, Astronomical
// Algorithms (2nd ed.), chapter 37 (43 terms in the mean longitudes of Jupiter, Saturn and
// Pluto, after Goffin, Meeus & Steyaert), which gives heliocentric ecliptic coordinates referred
// to the ecliptic and equinox J2000; outside that span a Kepler orbit from Pluto's mean elements
// of Standish (JPL, "Keplerian elements for approximate positions of the major planets",
// 3000 BC to AD 3000). Both are rotated to the equator of J2000 with the J2000 obliquity.
//
// Internal to liborbitane.
#ifndef ORBITANE_THEORIES_PLUTO_H
#define ORBITANE_THEORIES_PLUTO_H

// A term of Meeus's Table 37.A: alpha = iJ J + iS S + iP P; the coordinate gains
// A sin(alpha) + B cos(alpha).
struct PlutoTerm {
  short mult[3];      // multipliers of J, S, P
  double lonA, lonB;  // longitude, degrees
  double latA, latB;  // latitude, degrees
  double rA, rB;      // radius vector, AU
};

constexpr int kPlutoTermCount = 43;
extern const PlutoTerm kPlutoTerms[43];

// Span of the periodic series (Julian dates, dynamical time), both ends included.
constexpr double kPlutoSeriesFirstJd = 2415021.0;
constexpr double kPlutoSeriesLastJd = 2488000.0;

// Result of PlanetPluto for a body other than Pluto.
constexpr unsigned char kPlutoBodyNotServed = 111;

// PlanetPluto: heliocentric state of Pluto.
// Given:     day, fraction  instant in dynamical time (Julian day number and fraction)
//            body           9 (Pluto); any other number is refused
//            withVelocity   also give the velocity
// Returned:  out   double[6]: position (AU) then velocity (AU/day), equator and equinox of
//                  J2000; all six are zeroed first
//            result  0 on success, kPlutoBodyNotServed (111) for another body or an instant
//                    that is not a finite number
// Notes:     1. Inside the series' span the velocity is the difference of the positions at the
//               instant and 0.9052 day later, divided by 0.9052 day; outside it, the velocity of
//               the Kepler orbit.
//            2. Accuracy against DE405 (1960-2060): the series within 0.05"; the mean elements
//               within 230" (no periodic perturbations; a fit of the six values at J2000 to
//               that century alone still leaves 50"), far from 1900-2100 more.
// Reference: Meeus 1998, ch. 37; Standish, JPL Solar System Dynamics, Table 2a and 2b.
unsigned char PlanetPluto(long day, double fraction, int body, bool withVelocity, double* out);

// PlutoMeeusSeries: Meeus's series alone.
// Given:     jde  Julian ephemeris date
// Returned:  longitude, latitude (degrees) and radius vector (AU), heliocentric, ecliptic and
//            equinox J2000
void PlutoMeeusSeries(double jde, double* longitudeDeg, double* latitudeDeg, double* radiusAu);

// PlutoMeanElementsState: the Kepler fallback alone, at any instant; equator J2000, AU and
// AU/day (velocity written only with withVelocity).
void PlutoMeanElementsState(long day, double fraction, bool withVelocity, double* out);

#endif  // ORBITANE_THEORIES_PLUTO_H
