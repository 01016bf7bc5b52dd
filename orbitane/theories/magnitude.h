// Visual magnitudes and phases of the Sun, the planets and the natural satellites.
//
// Seven rules, one per family of bodies: the Sun, the planets and the Moon; the satellites of
// Mars, Jupiter, Saturn, Uranus, Neptune and Pluto. Each rates a body from the observer's and
// the body's heliocentric positions: with r = |B| the body's distance from the Sun, Δ = |O - B|
// its distance from the observer, L = 5 log10(r Δ) and the phase angle i (degrees; the angle at
// the body between the Sun and the observer), a planet is L + its constant + its phase law,
// a satellite L + its constant (plus a linear phase term for the Galilean satellites), and the
// Sun 5 log10(Δ) - 26.
//
// Internal to liborbitane.
#ifndef ORBITANE_THEORIES_MAGNITUDE_H
#define ORBITANE_THEORIES_MAGNITUDE_H

// Result of a rule for a body number that is not one of its bodies.
constexpr unsigned char kMagnitudeBodyNotServed = 111;
// Magnitude given to a body seen from its own centre (Δ r = 0).
constexpr float kMagnitudeCoincident = -25.0f;

// The common form of the seven rules.
// Given:     day, fraction  instant; passed through, not used by these rules
//            O              double[3] observer's heliocentric position, AU, equatorial J2000
//            number         body number (10 the Sun, 1..9 the planets, 301 the Moon, 401.. the
//                           satellites)
//            B              double[3] body's heliocentric position, AU, the same frame
// Returned:  magnitude      visual magnitude; untouched when the number is not served
//            phase          illuminated fraction of the disc seen by the observer,
//                           (1 + cos i) / 2, in [0, 1]; 1 for the Sun; 0 when the number is not
//                           served and for a body seen from its own centre
//            result         0, or kMagnitudeBodyNotServed (111)
// Notes:     1. A body other than the Sun seen from its own centre, or the observer or the body
//               at the Sun's centre (Δ r = 0), gets kMagnitudeCoincident (-25); so does the Sun
//               seen from its own centre (Δ = 0).
//            2. The cosine of the phase angle is limited to [-1, 1] before arccos, so exact
//               opposition (i = 0) and inferior conjunction (i = 180°) are exact, never NaN.
using MagnitudeFunction = unsigned char (*)(long day, double fraction, const double* O, int number,
                                            const double* B, float* magnitude, double* phase);

// Sun (10), Mercury to Pluto (1..9) and the Moon (301).
unsigned char MagnitudePlanets(long day, double fraction, const double* O, int number,
                               const double* B, float* magnitude, double* phase);
// Phobos 401, Deimos 402.
unsigned char MagnitudeMarsMoons(long day, double fraction, const double* O, int number,
                                 const double* B, float* magnitude, double* phase);
// 501..516; the Galilean satellites 501..504 with a linear phase term.
unsigned char MagnitudeJupiterMoons(long day, double fraction, const double* O, int number,
                                    const double* B, float* magnitude, double* phase);
// 601..618.
unsigned char MagnitudeSaturnMoons(long day, double fraction, const double* O, int number,
                                   const double* B, float* magnitude, double* phase);
// 701..715.
unsigned char MagnitudeUranusMoons(long day, double fraction, const double* O, int number,
                                   const double* B, float* magnitude, double* phase);
// 801..808.
unsigned char MagnitudeNeptuneMoons(long day, double fraction, const double* O, int number,
                                    const double* B, float* magnitude, double* phase);
// Charon 901.
unsigned char MagnitudePlutoMoon(long day, double fraction, const double* O, int number,
                                 const double* B, float* magnitude, double* phase);

#endif  // ORBITANE_THEORIES_MAGNITUDE_H
