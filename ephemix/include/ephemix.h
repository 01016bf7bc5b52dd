// Ephemix: the astronomy maths library of Quorvane.
//
// Time scales and calendar, the ET-UT (delta T) table, nutation, obliquity, sidereal time,
// precession, body frames and proper motion, Kepler orbits and orbital elements, eclipse
// geometry and two-line-element propagation. This header declares every name the library
// exports; everything else stays inside it.
//
// Units: angles in radians, distances in astronomical units unless a declaration says
// otherwise; an instant is a pair (long Julian day, double fraction of the day).
#ifndef EPHEMIX_H
#define EPHEMIX_H

#define EPHEMIX_API __attribute__((visibility("default")))

// ---- Instants and calendar ----

// ---- ET-UT table ----

// ---- Nutation, obliquity and sidereal time ----

// ---- Precession, body frames and proper motion ----

// ---- Orbits and orbital elements ----

// ---- Eclipse geometry ----

// ---- Two-line-element propagation ----

#endif  // EPHEMIX_H
