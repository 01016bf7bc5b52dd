// The built-in body table (the Sun, the planets and their natural satellites) and the
// magnitude rule of the Sun, the planets and the Moon.
//
// Radii, periods and flattenings are those of the planetarium's body list; the polar radii
// of Mars to Neptune give their flattening. GM values are in AU^3/day^2; the Sun's is the
// square of the Gaussian gravitational constant.
#include "bodytable.h"

#include <algorithm>
#include <cmath>

#include "magnitude.h"
#include "rotation.h"
#include "mathvoro_units.h"

namespace {

// Keeps one constant row per body, with its physical figures and pointers to the functions that
// compute its magnitude and rotation, and finds rows by body number. A caller gets a row from
// BodyRowOf, or steps through the table with BodyRowAfter, and can then call through the row's
// pointers. MagnitudeSunPlanetsMoon is one of those targets: it works out bodies 10 and 6 itself
// and hands other numbers to MagnitudePlanets. For body 6 it also calls RotationSaturn, because
// the brightness depends on how the rings are tilted. Nothing here changes after start-up, so the
// lookups can be made in any order.
constexpr std::uint32_t PLNT = SSO_Kind("plnt");
// In the rows of this kind the number is a hundred times the parent's number plus an index, so 401
// belongs to 4 and 901 to 9. The PLNT rows have 10 as parent, including row 10 itself, so code
// that climbs from parent to parent has to stop there or it will loop.
constexpr std::uint32_t MOON = SSO_Kind("moon");
// Gaussian gravitational constant, AU^(3/2) / day.
constexpr double kGaussK = 0.01720209895;

}  // namespace

// key, parent, radius km, orbital period d, rotation period d, flattening, GM AU^3/d^2,
// magnitude rule, rotation elements
const BodyRow kBodyRows[] = {
    {PLNT, 10, PLNT, 10, 696000, 365.242191, 25.37999492, 0, kGaussK * kGaussK, MagnitudeSunPlanetsMoon, RotationSun},
    {PLNT, 1, PLNT, 10, 2439.7, 87.96843536, 58.6462252, 0, 4.912547e-11, MagnitudeSunPlanetsMoon, RotationMercury},
    {PLNT, 2, PLNT, 10, 6051.8, 224.6954337, 243.018484, 0, 7.243456e-10, MagnitudeSunPlanetsMoon, RotationVenus},
    {PLNT, 3, PLNT, 10, 6378.14, 365.242191, 0.9972695663, 1.0 / 298.257, 8.887693e-10, MagnitudeSunPlanetsMoon, RotationEarth},
    {PLNT, 4, PLNT, 10, 3397, 686.929711, 1.025956754, 1.0 - 3375.0 / 3397.0, 9.549529e-11, MagnitudeSunPlanetsMoon, RotationMars},
    {PLNT, 5, PLNT, 10, 71492, 4330.595764, 0.4135383258, 1.0 - 66854.0 / 71492.0, 2.825329e-07, MagnitudeSunPlanetsMoon, RotationJupiter},
    {PLNT, 6, PLNT, 10, 60268, 10746.94044, 0.4440092592, 1.0 - 54364.0 / 60268.0, 8.458259e-08, MagnitudeSunPlanetsMoon, RotationSaturn},
    {PLNT, 7, PLNT, 10, 25559, 30588.74034, 0.7183333333, 1.0 - 24973.0 / 25559.0, 1.293945e-08, MagnitudeSunPlanetsMoon, RotationUranus},
    {PLNT, 8, PLNT, 10, 24764, 59799.90044, 0.67125, 1.0 - 24341.0 / 24764.0, 1.532113e-08, MagnitudeSunPlanetsMoon, RotationNeptune},
    {PLNT, 9, PLNT, 10, 1195, 90589.5972, 6.387246004, 0, 9.863740e-11, MagnitudeSunPlanetsMoon, RotationPluto},
    {MOON, 301, PLNT, 3, 1738, 27.32166171, 27.32166171, 0, 1.093188e-11, MagnitudeSunPlanetsMoon, RotationMoon},
    {MOON, 401, PLNT, 4, 11.1, 0.3189101536, 0.3189101536, 0, 1.432429e-18, MagnitudeMarsMoons, RotationMarsMoons},
    {MOON, 402, PLNT, 4, 6.2, 1.262440753, 1.262440753, 0, 2.864859e-19, MagnitudeMarsMoons, RotationMarsMoons},
    {MOON, 501, PLNT, 5, 1830, 1.7691378, 1.7691378, 0, 1.322254e-11, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 502, PLNT, 5, 1565, 3.551181079, 3.551181079, 0, 7.119828e-12, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 503, PLNT, 5, 2634, 7.15455312, 7.15455312, 0, 2.203756e-11, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 504, PLNT, 5, 2403, 16.68901797, 16.68901797, 0, 1.599136e-11, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 505, PLNT, 5, 86.2, 0.4981792545, 0.4981792545, 0, 2.260263e-14, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 506, PLNT, 5, 85, 250.5662, 0.4, 0, 1.412664e-15, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 507, PLNT, 5, 40.2, 259.6528, 259.6528, 0, 1.130131e-16, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 508, PLNT, 5, 18, 735, 735, 0, 2.825329e-17, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 509, PLNT, 5, 14, 758, 0.548, 0, 1.130131e-17, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 510, PLNT, 5, 12, 259.22, 0.533, 0, 1.130131e-17, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 511, PLNT, 5, 12, 692, 0.433, 0, 1.412664e-17, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 512, PLNT, 5, 10, 631, 0.35, 0, 5.650657e-18, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 513, PLNT, 5, 5, 238.72, 238.72, 0, 8.475986e-19, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 514, PLNT, 5, 50, 0.6745357381, 0.6745357381, 0, 1.130131e-16, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 515, PLNT, 5, 10, 0.2982604802, 0.2982604802, 0, 2.825329e-18, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 516, PLNT, 5, 20, 0.2947787969, 0.2947787969, 0, 1.412664e-17, MagnitudeJupiterMoons, RotationJupiterMoons},
    {MOON, 601, PLNT, 6, 198.6, 0.9424218102, 0.9424218102, 0, 6.766608e-15, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 602, PLNT, 6, 249.4, 1.370218084, 1.370218084, 0, 1.099574e-14, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 603, PLNT, 6, 529.8, 1.887802561, 1.887802561, 0, 1.099574e-13, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 604, PLNT, 6, 560, 2.736915553, 2.736915553, 0, 1.564778e-13, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 605, PLNT, 6, 764, 4.517502623, 4.517502623, 0, 3.721634e-13, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 606, PLNT, 6, 2575, 15.94544758, 0.9424218102, 0, 2.013066e-11, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 607, PLNT, 6, 141.5, 21.2766088, 0, 0, 2.537478e-15, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 608, PLNT, 6, 718, 79.33084957, 79.33084957, 0, 2.791226e-13, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 609, PLNT, 6, 110, 550.48, 0.38675, 0, 5.920782e-17, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 610, PLNT, 6, 88.4, 0.6946642245, 0.6946642245, 0, 2.858892e-16, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 611, PLNT, 6, 59.5, 0.6943229327, 0.6943229327, 0, 8.035347e-17, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 612, PLNT, 6, 16, 2.735200549, 2.735200549, 0, 0, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 613, PLNT, 6, 11, 1.887802316, 1.887802316, 0, 0, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 614, PLNT, 6, 9.5, 1.888036921, 1.888036921, 0, 0, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 615, PLNT, 6, 16, 0.6016987963, 0.6016987963, 0, 0, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 616, PLNT, 6, 50.1, 0.6129861108, 0.6129861108, 0, 0, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 617, PLNT, 6, 41.9, 0.6285035801, 0.6285035801, 0, 0, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 618, PLNT, 6, 10, 0.5750394541, 0.5750394541, 0, 0, MagnitudeSaturnMoons, RotationSaturnMoons},
    {MOON, 701, PLNT, 7, 578.9, 2.520378872, 2.520378872, 0, 2.005614e-13, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 702, PLNT, 7, 584.7, 4.144176246, 4.144176246, 0, 1.746825e-13, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 703, PLNT, 7, 788.9, 8.705865458, 8.705865458, 0, 5.253415e-13, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 704, PLNT, 7, 761.4, 13.46323198, 13.46323198, 0, 4.489988e-13, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 705, PLNT, 7, 235.8, 1.413479233, 1.413479233, 0, 1.035156e-14, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 706, PLNT, 7, 13, 0.3350331385, 0.3350331385, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 707, PLNT, 7, 15, 0.3764088611, 0.3764088611, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 708, PLNT, 7, 21, 0.4345771419, 0.4345771419, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 709, PLNT, 7, 31, 0.4635700681, 0.4635700681, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 710, PLNT, 7, 27, 0.4736510743, 0.4736510743, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 711, PLNT, 7, 42, 0.4930660086, 0.4930660086, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 712, PLNT, 7, 54, 0.5131958425, 0.5131958425, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 713, PLNT, 7, 27, 0.5584589162, 0.5584589162, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 714, PLNT, 7, 33, 0.6235247394, 0.6235247394, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 715, PLNT, 7, 77, 0.7618320952, 0.7618320952, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 716, PLNT, 7, 30, 579, -579, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 717, PLNT, 7, 60, 1289, -1289, 0, 0, MagnitudeUranusMoons, RotationUranusMoons},
    {MOON, 801, PLNT, 8, 1353, 5.876854078, 5.876854078, 0, 3.202115e-12, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 802, PLNT, 8, 29, 360.13619, 360.13619, 0, 3.064225e-15, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 803, PLNT, 8, 29, 0.2943956583, 0.2943956583, 0, 0, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 804, PLNT, 8, 40, 0.3114845492, 0.3114845492, 0, 0, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 805, PLNT, 8, 74, 0.3346551729, 0.3346551729, 0, 0, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 806, PLNT, 8, 79, 0.4287450864, 0.4287450864, 0, 0, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 807, PLNT, 8, 96, 0.5546538604, 0.5546538604, 0, 0, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 808, PLNT, 8, 208, 1.122315482, 1.122315482, 0, 0, MagnitudeNeptuneMoons, RotationNeptuneMoons},
    {MOON, 901, PLNT, 9, 593, 6.387246004, 6.387246004, 0, 0, MagnitudePlutoMoon, RotationCharon},
};
// Taken from the array itself, so adding a row needs no second edit. BodyRowAfter uses it as its
// limit.
const int kBodyRowCount = static_cast<int>(sizeof kBodyRows / sizeof kBodyRows[0]);

// The number alone identifies a row, without its kind, because the planets and the Sun use 1 to 10
// and the satellites start at 301; a new row must keep numbers unique, or the earlier one hides
// it. The result points into the constant table, so it stays valid for the whole run and must not
// be freed.
const BodyRow* BodyRowOf(int number) {
  for (const BodyRow& row : kBodyRows)
    if (row.number == number) return &row;
  // A number that has no row, such as 11 or 300, ends here, so callers need to test the result
  // before using it.
  return nullptr;
}

// Follows the order of the table, not of the numbers: 10 comes first and is followed by 1, and 9
// is followed by 301. Moving rows therefore changes the sequence a caller sees.
const BodyRow* BodyRowAfter(int number) {
  // Stopping one short of the end keeps row k + 1 inside the table; the last row is never
  // compared, as it has no successor.
  for (int k = 0; k + 1 < kBodyRowCount; ++k)
    if (kBodyRows[k].number == number) return &kBodyRows[k + 1];
  // Reached both for the last body, 901, and for a number not in the table; the caller cannot tell
  // these apart from the result.
  return nullptr;
}

// O is the observer's position and B the body's, in the same axes. For Saturn the length of B is
// used as its distance from the Sun, so both must be measured from the Sun, in astronomical units
// to suit the constants. A return of 0 means magnitude and phase are set; phase is the lit
// fraction of the disc, from 0 to 1.
unsigned char MagnitudeSunPlanetsMoon(long day, double fraction, const double* O, int number, const double* B,
                                      float* magnitude, double* phase) {
  constexpr int kSun = 10;
  constexpr int kSaturn = 6;
  // Taken before anything is written, so for these bodies the outputs and the return code are
  // entirely those of MagnitudePlanets.
  if (number != kSun && number != kSaturn) return MagnitudePlanets(day, fraction, O, number, B, magnitude, phase);
  *phase = 0.0;
  // Points from the body to the observer; the signs in the phase angle and the ring tilt below
  // depend on this direction.
  const double toObserver[3] = {O[0] - B[0], O[1] - B[1], O[2] - B[2]};
  const double delta = Vmod(toObserver, 3);
  // The Sun needs no phase angle and counts as fully lit. Its magnitude depends on distance alone:
  // −26.74 at distance 1, and 5 more, −21.74, at distance 10.
  if (number == kSun) {
    // The logarithm of 0 would be minus infinity. On this return *phase is already 0 but
    // *magnitude is untouched, so the caller must check the code before reading it.
    if (delta == 0.0) return 111;  // seen from its own centre: no magnitude
    *phase = 1.0;
    *magnitude = static_cast<float>(5.0 * std::log10(delta) - 26.74);
    return 0;
  }
  const double r = Vmod(B, 3);
  // One test covers an observer at Saturn's centre and a Saturn placed at the origin. Either would
  // divide by zero in the cosine below and take the logarithm of 0. Unlike the Sun's case this
  // returns 0, with a fixed magnitude and phase 0.
  if (delta * r == 0.0) {
    *magnitude = kMagnitudeCoincident;
    return 0;
  }
  // Phase angle i at Saturn between the Sun and the observer.
  const double cosI = std::clamp(-SVprod(toObserver, B, 3) / (delta * r), -1.0, 1.0);
  // Seen from Saturn the Sun lies along −B, hence the minus sign in cosI; an observer at the Sun
  // gives cosI = 1 and i = 0. The clamp matters because rounding can push the quotient just past
  // 1, where acos returns NaN. The angle is turned into degrees because the 0.044 below is per
  // degree: cosI = 0.5 gives i = 60, which adds 2.64, and a phase of 0.75.
  const double i = std::acos(cosI) * kDegreesPerRadian;
  // Ring tilt: the observer's latitude above Saturn's equator of the instant.
  double alpha0 = 0.0, delta0 = kHalfPi, W = 0.0;
  // Supplies the direction of the pole for this instant as two angles in radians, alpha0 around
  // the axis and delta0 above the reference plane. The starting values describe a pole along +z.
  RotationSaturn(day, fraction, kSaturn, &alpha0, &delta0, &W);
  // Has length 1 by construction, which is why the next step divides by delta alone. It must be
  // expressed in the same axes as O and B for the product to mean anything.
  const double pole[3] = {std::cos(delta0) * std::cos(alpha0), std::cos(delta0) * std::sin(alpha0),
                          std::sin(delta0)};
  // This is the sine of the tilt, positive on the pole's side; the formula uses its size and its
  // square, so both faces of the rings count alike. With r = 9.5, delta = 8.5 and i = 0, edge-on
  // rings give about 0.66; a sine of 0.45 adds −1.17 + 0.25 and brings it to about −0.26.
  const double sinB = SVprod(toObserver, pole, 3) / delta;
  *phase = (1.0 + cosI) / 2.0;
  *magnitude = static_cast<float>(5.0 * std::log10(r * delta) - 8.88 + 0.044 * i - 2.60 * std::fabs(sinB) +
                                  1.25 * sinB * sinB);
  return 0;
}
