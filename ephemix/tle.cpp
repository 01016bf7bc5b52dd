// Two-line-element propagation: TLEConvert, the SGP4 and SDP4 models.
//
// The near-Earth model (SGP4) and the deep-space model (SDP4, with the lunar-solar secular
// and periodic terms and the 12-hour and synchronous resonances) of Hoots and Roehrich,
// Spacetrack Report No. 3 (1980), with the corrections of Vallado, Crawford, Hujsak and
// Kelso, "Revisiting Spacetrack Report #3", AIAA 2006-6753: the Lyddane choice on the
// perturbed inclination, the stepped resonance integrator restarted from the epoch, the
// bounded Kepler step, and the report's own sidereal angle at the epoch.
//
// Variable names follow the report and the paper (no, ao, cc1, xli, xni, ...). Inside,
// lengths are Earth radii and times minutes; velocities are Earth radii per "canonical"
// time unit 1/ke minutes until the final conversion.
//
// Kept as one file: SGP4 and SDP4 are one published algorithm over one set of epoch terms
// that the initialisation, the deep-space secular and periodic terms and the resonance
// integrator all read and write; kept together, the code reads line by line beside the
// report and the paper.
//
// Besides the refusal of a perigee below 150 km, the propagator refuses what the models
// cannot carry (see ephemix.h): every such case returns 1 with the caller's state
// untouched, so no element set and no time can produce NaN, hang or crash.
//
// Known limit of the models themselves: a deep-space orbit whose perturbed inclination
// lies within about 1e-5 radian of 180 degrees divides by sin i and 1 + cos i, so its
// state there follows the rounding of the inclination (metres to a kilometre for one unit
// in the last place of i0), here as in any other implementation of the report.
#include "ephemix.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "tle_sincos.h"
#include "mathvoro_units.h"

namespace {

// Model constants, "WGS-72 old" set of the report.
constexpr double kKe = 0.0743669161;          // sqrt(GM), Earth radii^1.5 per minute
constexpr double kEarthRadiusKm = 6378.135;   // equatorial radius, km
constexpr double kJ2 = 0.001082616;           // 2 k2, k2 = 0.000541308
constexpr double kJ3 = -0.00000253881;        // -A30
constexpr double kJ4 = -0.00000165597;        // -8/3 k4, k4 = 0.62098875e-6
constexpr double kJ3oJ2 = kJ3 / kJ2;
constexpr double kTwoThirds = 2.0 / 3.0;

// Density function: q0 = 120 km, s0 = 78 km.
constexpr double kQ0Km = 120.0;
constexpr double kS0Km = 78.0;

// Deep-space selection: recovered period of 225 minutes or more.
constexpr double kDeepSpacePeriodMin = 225.0;
// Refusal: perigee height below 150 km.
constexpr double kMinPerigeeKm = 150.0;
// Below this perigee height the simplified drag terms are used.
constexpr double kSimpleDragPerigeeKm = 220.0;
// Longest propagation accepted, days either side of the epoch: it bounds the resonance
// integrator's 720-minute steps (about 200 000) so that no time can make it run away.
constexpr double kMaxDays = 100000.0;

// Lunar-solar constants.
constexpr double kZns = 1.19459e-5;     // solar mean motion, radians per minute
constexpr double kZes = 0.01675;        // solar eccentricity
constexpr double kZnl = 1.5835218e-4;   // lunar mean motion, radians per minute
constexpr double kZel = 0.05490;        // lunar eccentricity
constexpr double kC1ss = 2.9864797e-6;  // solar perturbation coefficient
constexpr double kC1l = 4.7968065e-7;   // lunar perturbation coefficient
constexpr double kZsinis = 0.39785416;  // sine and cosine of the ecliptic obliquity
constexpr double kZcosis = 0.91744867;
constexpr double kZcosgs = 0.1945905;   // cosine and sine of the Sun's perigee argument
constexpr double kZsings = -0.98088458;

// Earth rotation, radians per minute.
constexpr double kRptim = 4.37526908801129966e-3;

// Output conversions.
constexpr double kDaysPerMinuteAuPerKm = kMinutesPerDay / kKilometresPerAU;

// Sidereal angle at the epoch as the report computes it, radians in [0, 2π).
double ReportSiderealAngle(double epochJD) {
  const double theta = std::fmod(1.72944494 + 6.3003880987 * (epochJD - 2433281.5), kTwoPiTruncated);
  return theta < 0.0 ? theta + kTwoPiTruncated : theta;
}

// Remainder of x over the library's 2π, with the sign of x like fmod; to the rounding of
// one product, at a fraction of fmod's cost, for the sidereal angle of every deep-space call.
double Wrap(double x) { return x - kTwoPiTruncated * std::trunc(x * (1.0 / kTwoPiTruncated)); }

// Sine and cosine of an angle under 0.25 radian by their Taylor series to d^15 and d^16 (the
// first terms left out below 1e-21): no reduction and no choice of quadrant. For a double or
// a vector of doubles.
template <class T>
[[gnu::always_inline]] inline void TaylorSinCos(T d, T& s, T& c) {
  const T d2 = d * d;
  const T d4 = d2 * d2, d8 = d4 * d4;
  s = d + d * d2 *
              ((-1.0 / 6.0 + d2 * (1.0 / 120.0)) + d4 * (-1.0 / 5040.0 + d2 * (1.0 / 362880.0)) +
               d8 * ((-1.0 / 39916800.0 + d2 * (1.0 / 6227020800.0)) + d4 * (-1.0 / 1307674368000.0)));
  const T hz = 0.5 * d2;
  const T w = 1.0 - hz;
  c = w + (((1.0 - w) - hz) +
           d4 * ((1.0 / 24.0 + d2 * (-1.0 / 720.0)) + d4 * (1.0 / 40320.0 + d2 * (-1.0 / 3628800.0)) +
                 d8 * ((1.0 / 479001600.0 + d2 * (-1.0 / 87178291200.0)) + d4 * (1.0 / 20922789888000.0))));
}

// Two doubles side by side, for work done alike on the Sun's and the Moon's terms.
typedef double V2 __attribute__((vector_size(16)));
inline V2 Load2(const double* p) {
  V2 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Sine and cosine of an angle that is usually small (a short-period correction or a step
// of Kepler's equation): below 0.01 radian their series, cut where the next term falls
// below 1e-17, give them to full precision without reducing the angle.
[[gnu::always_inline]] inline void SmallSinCos(double d, double& s, double& c) {
  const double d2 = d * d;
  if (d2 < 1e-8) {  // |d| < 1e-4
    s = d - d * d2 * (1.0 / 6.0);
    c = 1.0 - 0.5 * d2;
  } else if (d2 < 1e-6) {  // |d| < 1e-3
    s = d - d * d2 * (1.0 / 6.0);
    c = 1.0 - 0.5 * d2 * (1.0 - d2 * (1.0 / 12.0));
  } else if (d2 < 1e-4) {  // |d| < 0.01
    s = d * (1.0 - d2 * (1.0 / 6.0) * (1.0 - d2 * (1.0 / 20.0)));
    c = 1.0 - 0.5 * d2 * (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0)));
  } else if (d2 < 0.0625) {  // |d| < 0.25: a Kepler step or the pull of an eccentric orbit
    TaylorSinCos(d, s, c);
  } else {
    tle::SinCos(d, s, c);
  }
}

// Sine and cosine of a + d from those of a.
[[gnu::always_inline]] inline void RotateBy(double sa, double ca, double d, double& s,
                                            double& c) {
  double sd, cd;
  SmallSinCos(d, sd, cd);
  s = sa * cd + ca * sd;
  c = ca * cd - sa * sd;
}

// A complex number (c + i s). Unit ones stand for angles: products add the angles, so the
// resonance terms need the sine and cosine of one angle per integration step.
struct Phasor {
  double c, s;
};
Phasor operator*(Phasor a, Phasor b) { return {a.c * b.c - a.s * b.s, a.s * b.c + a.c * b.s}; }
Phasor operator*(double k, Phasor a) { return {k * a.c, k * a.s}; }
Phasor operator+(Phasor a, Phasor b) { return {a.c + b.c, a.s + b.s}; }
Phasor Conj(Phasor a) { return {a.c, -a.s}; }
Phasor PhasorOf(double angle) {
  Phasor p;
  tle::SinCos(angle, p.s, p.c);
  return p;
}
Phasor Load(const double* p) { return {p[0], p[1]}; }
void Store(double* p, Phasor a) {
  p[0] = a.c;
  p[1] = a.s;
}

// Coefficients of one perturbing body (Sun or Moon) on the orbit.
struct BodyTerms {
  double s1, s2, s3, s4, s5, s6, s7;
  double z1, z2, z3, z11, z12, z13, z21, z22, z23, z31, z32, z33;
};

// Lunar-solar quantities of one epoch that both the deep-space initialisation and its
// secular terms use (the report's DEEP initialisation, common part).
struct LunarSolar {
  double sinim, cosim, emsq;
  BodyTerms sun, moon;
};

// zcosg/zsing: perigee argument of the perturbing body; zcosi/zsini: its inclination to
// the equator; zcosh/zsinh: its node relative to the satellite's; cc: its strength.
BodyTerms PerturbingBody(double zcosg, double zsing, double zcosi, double zsini, double zcosh,
                         double zsinh, double cc, double nm, double em, double sinim,
                         double cosim, double sinomm, double cosomm) {
  BodyTerms b;
  const double emsq = em * em;
  const double betasq = 1.0 - emsq;
  const double rtemsq = std::sqrt(betasq);
  const double a1 = zcosg * zcosh + zsing * zcosi * zsinh;
  const double a3 = -zsing * zcosh + zcosg * zcosi * zsinh;
  const double a7 = -zcosg * zsinh + zsing * zcosi * zcosh;
  const double a8 = zsing * zsini;
  const double a9 = zsing * zsinh + zcosg * zcosi * zcosh;
  const double a10 = zcosg * zsini;
  const double a2 = cosim * a7 + sinim * a8;
  const double a4 = cosim * a9 + sinim * a10;
  const double a5 = -sinim * a7 + cosim * a8;
  const double a6 = -sinim * a9 + cosim * a10;

  const double x1 = a1 * cosomm + a2 * sinomm;
  const double x2 = a3 * cosomm + a4 * sinomm;
  const double x3 = -a1 * sinomm + a2 * cosomm;
  const double x4 = -a3 * sinomm + a4 * cosomm;
  const double x5 = a5 * sinomm;
  const double x6 = a6 * sinomm;
  const double x7 = a5 * cosomm;
  const double x8 = a6 * cosomm;

  b.z31 = 12.0 * x1 * x1 - 3.0 * x3 * x3;
  b.z32 = 24.0 * x1 * x2 - 6.0 * x3 * x4;
  b.z33 = 12.0 * x2 * x2 - 3.0 * x4 * x4;
  b.z1 = 3.0 * (a1 * a1 + a2 * a2) + b.z31 * emsq;
  b.z2 = 6.0 * (a1 * a3 + a2 * a4) + b.z32 * emsq;
  b.z3 = 3.0 * (a3 * a3 + a4 * a4) + b.z33 * emsq;
  b.z11 = -6.0 * a1 * a5 + emsq * (-24.0 * x1 * x7 - 6.0 * x3 * x5);
  b.z12 = -6.0 * (a1 * a6 + a3 * a5) +
          emsq * (-24.0 * (x2 * x7 + x1 * x8) - 6.0 * (x3 * x6 + x4 * x5));
  b.z13 = -6.0 * a3 * a6 + emsq * (-24.0 * x2 * x8 - 6.0 * x4 * x6);
  b.z21 = 6.0 * a2 * a5 + emsq * (24.0 * x1 * x5 - 6.0 * x3 * x7);
  b.z22 = 6.0 * (a4 * a5 + a2 * a6) +
          emsq * (24.0 * (x2 * x5 + x1 * x6) - 6.0 * (x4 * x7 + x3 * x8));
  b.z23 = 6.0 * a4 * a6 + emsq * (24.0 * x2 * x6 - 6.0 * x4 * x8);
  b.z1 = b.z1 + b.z1 + betasq * b.z31;
  b.z2 = b.z2 + b.z2 + betasq * b.z32;
  b.z3 = b.z3 + b.z3 + betasq * b.z33;
  b.s3 = cc / nm;
  b.s2 = -0.5 * b.s3 / rtemsq;
  b.s4 = b.s3 * rtemsq;
  b.s1 = -15.0 * em * b.s4;
  b.s5 = x1 * x3 + x2 * x4;
  b.s6 = x2 * x3 + x1 * x4;
  b.s7 = x2 * x4 - x1 * x3;
  return b;
}

// Lunar-solar periodic coefficients of one perturbing body (0 the Sun, 1 the Moon), into
// its side of p; ze is the eccentricity of its orbit.
void PeriodicCoefficients(const BodyTerms& b, double emsq, double ze, int body,
                          TLEModelState::Periodics& p) {
  p.e2[body] = 2.0 * b.s1 * b.s6;
  p.e3[body] = 2.0 * b.s1 * b.s7;
  p.i2[body] = 2.0 * b.s2 * b.z12;
  p.i3[body] = 2.0 * b.s2 * (b.z13 - b.z11);
  p.l2[body] = -2.0 * b.s3 * b.z2;
  p.l3[body] = -2.0 * b.s3 * (b.z3 - b.z1);
  p.l4[body] = -2.0 * b.s3 * (-21.0 - 9.0 * emsq) * ze;
  p.gh2[body] = 2.0 * b.s4 * b.z32;
  p.gh3[body] = 2.0 * b.s4 * (b.z33 - b.z31);
  p.gh4[body] = -18.0 * b.s4 * ze;
  p.h2[body] = -2.0 * b.s2 * b.z22;
  p.h3[body] = -2.0 * b.s2 * (b.z23 - b.z21);
}

// Deep-space initialisation, common part: the solar and lunar coefficients at the epoch
// and the periodic-term coefficients kept in the model.
LunarSolar DeepCommon(TLEModelState& m, double ds50, const TLE_Vector& el) {
  const double nm = m.no;
  const double em = el.e0;
  const double snodm = std::sin(el.node0);
  const double cnodm = std::cos(el.node0);
  const double sinomm = std::sin(el.omega0);
  const double cosomm = std::cos(el.omega0);
  const double sinim = std::sin(el.i0);
  const double cosim = std::cos(el.i0);
  const double emsq = em * em;

  // Moon's orbit at the epoch; `day` counts from 1900 January 0.5.
  const double day = ds50 + 18261.5;
  const double xnodce = std::fmod(4.5236020 - 9.2422029e-4 * day, kTwoPiTruncated);
  const double stem = std::sin(xnodce);
  const double ctem = std::cos(xnodce);
  const double zcosil = 0.91375164 - 0.03568096 * ctem;
  const double zsinil = std::sqrt(1.0 - zcosil * zcosil);
  const double zsinhl = 0.089683511 * stem / zsinil;
  const double zcoshl = std::sqrt(1.0 - zsinhl * zsinhl);
  const double gam = 5.8351514 + 0.0019443680 * day;
  double zx = 0.39785416 * stem / zsinil;
  const double zy = zcoshl * ctem + 0.91744867 * zsinhl * stem;
  zx = std::atan2(zx, zy);
  zx = gam + zx - xnodce;
  const double zcosgl = std::cos(zx);
  const double zsingl = std::sin(zx);

  const BodyTerms sun = PerturbingBody(kZcosgs, kZsings, kZcosis, kZsinis, cnodm, snodm, kC1ss,
                                       nm, em, sinim, cosim, sinomm, cosomm);
  const BodyTerms moon = PerturbingBody(
      zcosgl, zsingl, zcosil, zsinil, zcoshl * cnodm + zsinhl * snodm,
      snodm * zcoshl - cnodm * zsinhl, kC1l, nm, em, sinim, cosim, sinomm, cosomm);

  m.zmol = std::fmod(4.7199672 + 0.22997150 * day - gam, kTwoPiTruncated);
  m.zmos = std::fmod(6.2565837 + 0.017201977 * day, kTwoPiTruncated);

  PeriodicCoefficients(sun, emsq, kZes, 0, m.periodics);
  PeriodicCoefficients(moon, emsq, kZel, 1, m.periodics);
  return {sinim, cosim, emsq, sun, moon};
}

// The resonance integrator's point: time (minutes), mean longitude λ, mean motion and their
// rates, with e^iλ and e^iω at that time. Kept in locals while it steps.
struct Resonance {
  double atime, xli, xni, xldot, xndt, xnddt;
  Phasor l, o;
};

Resonance LoadResonance(const TLEModelState& m) {
  return {m.atime, m.xli, m.xni, m.xldot, m.xndt, m.xnddt, {m.lic, m.lis}, {m.omc, m.oms}};
}

void StoreResonance(TLEModelState& m, const Resonance& r) {
  m.atime = r.atime;
  m.xli = r.xli;
  m.xni = r.xni;
  m.xldot = r.xldot;
  m.xndt = r.xndt;
  m.xnddt = r.xnddt;
  m.lic = r.l.c;
  m.lis = r.l.s;
  m.omc = r.o.c;
  m.oms = r.o.s;
}

// Rates of the resonance integrator at its current point: dn/dt (xndt), dλ/dt (xldot) and
// d²n/dt² (xnddt). Each term d sin(j λ + k ω - g) is the imaginary part of
// (d e^-ig) e^ijλ e^ikω, its derivative in λ j times the real part.
[[gnu::always_inline]] inline void ResonanceRates(const TLEModelState& m, Resonance& r) {
  const Phasor l = r.l;
  const Phasor l2 = l * l;
  double xndt, xnddt;
  if (m.irez != 2) {
    const Phasor a1 = Load(m.res) * l;
    const Phasor a2 = Load(m.res + 2) * l2;
    const Phasor a3 = (Load(m.res + 4) * l) * l2;
    xndt = a1.s + a2.s + a3.s;
    xnddt = a1.c + 2.0 * a2.c + 3.0 * a3.c;
  } else {
    const Phasor o = r.o;
    const Phasor o2 = o * o;
    const Phasor oc = Conj(o);
    const Phasor a = Load(m.res) * o2 + Load(m.res + 2) + Load(m.res + 4) * o +
                     Load(m.res + 6) * oc;
    const Phasor b = Load(m.res + 8) * o2 + Load(m.res + 10) + Load(m.res + 12) * o +
                     Load(m.res + 14) * oc;
    const Phasor la = l * a, lb = l2 * b;
    xndt = la.s + lb.s;
    xnddt = la.c + 2.0 * lb.c;
  }
  r.xldot = r.xni + m.xfact;
  r.xndt = xndt;
  r.xnddt = xnddt * r.xldot;
}

// Secular rates of the eccentricity, inclination, mean anomaly, perigee and node (before
// the division by sin i) due to one perturbing body of mean motion zn.
struct SecularRates {
  double e, i, m, gh, h;
};
SecularRates SecularRatesOf(const BodyTerms& b, double zn, double emsq) {
  return {b.s1 * zn * b.s5, b.s2 * zn * (b.z11 + b.z13),
          -zn * b.s3 * (b.z1 + b.z3 - 14.0 - 6.0 * emsq), b.s4 * zn * (b.z31 + b.z33 - 6.0),
          -zn * b.s2 * (b.z21 + b.z23)};
}

// Deep-space initialisation: lunar-solar secular rates and the resonance coefficients.
void DeepInit(TLEModelState& m, const LunarSolar& ls, const TLE_Vector& el, double gsto,
              double xpidot) {
  // Resonance constants of the report.
  constexpr double q22 = 1.7891679e-6, q31 = 2.1460748e-6, q33 = 2.2123015e-7;
  constexpr double root22 = 1.7891679e-6, root44 = 7.3636953e-9, root54 = 2.1765803e-9;
  constexpr double root32 = 3.7393792e-7, root52 = 1.1428639e-7;
  constexpr double kNearEquatorial = 5.2359877e-2;  // 3 degrees

  const double nm = m.no;
  const double em = el.e0;
  const double emsq = ls.emsq;
  const double sinim = ls.sinim;
  const double cosim = ls.cosim;

  m.irez = 0;
  if (nm > 0.0034906585 && nm < 0.0052359877) m.irez = 1;
  if (nm >= 8.26e-3 && nm <= 9.24e-3 && em >= 0.5) m.irez = 2;

  // Solar and lunar secular terms; near the equator the node rate is left out.
  const SecularRates sun = SecularRatesOf(ls.sun, kZns, emsq);
  const SecularRates moon = SecularRatesOf(ls.moon, kZnl, emsq);
  const bool nearEquatorial = el.i0 < kNearEquatorial || el.i0 > kPi - kNearEquatorial;
  double shs = nearEquatorial ? 0.0 : sun.h;
  const double shll = nearEquatorial ? 0.0 : moon.h;
  if (sinim != 0.0) shs = shs / sinim;
  m.dedt = sun.e + moon.e;
  m.didt = sun.i + moon.i;
  m.dmdt = sun.m + moon.m;
  m.domdt = sun.gh - cosim * shs + moon.gh;
  m.dnodt = shs;
  if (sinim != 0.0) {
    m.domdt -= cosim / sinim * shll;
    m.dnodt += shll / sinim;
  }

  if (m.irez == 0) return;
  const double theta = gsto;
  const double aonv = std::pow(nm / kKe, kTwoThirds);

  if (m.irez == 2) {
    // Geopotential resonance of 12-hour orbits: the G functions of the eccentricity.
    const double cosisq = cosim * cosim;
    const double eoc = em * emsq;
    const double g201 = -0.306 - (em - 0.64) * 0.440;
    // Each is a cubic in e, c0 + c1 e + c2 e^2 + c3 e^3, with one set of coefficients up to
    // an eccentricity of 0.65 and another above it; g520 changes again at 0.715, and g533,
    // g521, g532 change at 0.7 instead.
    using Cubic = double[4];
    const auto g = [&](const Cubic& c) { return c[0] + c[1] * em + c[2] * emsq + c[3] * eoc; };
    const int from065 = em <= 0.65 ? 0 : 1;
    constexpr Cubic kG211[2] = {{3.616, -13.2470, 16.2900, 0.0},
                                {-72.099, 331.819, -508.738, 266.724}};
    constexpr Cubic kG310[2] = {{-19.302, 117.3900, -228.4190, 156.5910},
                                {-346.844, 1582.851, -2415.925, 1246.113}};
    constexpr Cubic kG322[2] = {{-18.9068, 109.7927, -214.6334, 146.5816},
                                {-342.585, 1554.908, -2366.899, 1215.972}};
    constexpr Cubic kG410[2] = {{-41.122, 242.6940, -471.0940, 313.9530},
                                {-1052.797, 4758.686, -7193.992, 3651.957}};
    constexpr Cubic kG422[2] = {{-146.407, 841.8800, -1629.014, 1083.4350},
                                {-3581.690, 16178.110, -24462.770, 12422.520}};
    constexpr Cubic kG520[3] = {{-532.114, 3017.977, -5740.032, 3708.2760},
                                {1464.74, -4664.75, 3763.64, 0.0},
                                {-5149.66, 29936.92, -54087.36, 31324.56}};
    constexpr Cubic kG533[2] = {{-919.22770, 4988.6100, -9064.7700, 5542.21},
                                {-37995.780, 161616.52, -229838.20, 109377.94}};
    constexpr Cubic kG521[2] = {{-822.71072, 4568.6173, -8491.4146, 5337.524},
                                {-51752.104, 218913.95, -309468.16, 146349.42}};
    constexpr Cubic kG532[2] = {{-853.66600, 4690.2500, -8624.7700, 5341.4},
                                {-40023.880, 170470.89, -242699.48, 115605.82}};
    const double g211 = g(kG211[from065]);
    const double g310 = g(kG310[from065]);
    const double g322 = g(kG322[from065]);
    const double g410 = g(kG410[from065]);
    const double g422 = g(kG422[from065]);
    const double g520 = g(kG520[em <= 0.65 ? 0 : em <= 0.715 ? 1 : 2]);
    const int from07 = em < 0.7 ? 0 : 1;
    const double g533 = g(kG533[from07]);
    const double g521 = g(kG521[from07]);
    const double g532 = g(kG532[from07]);
    // The F functions of the inclination.
    const double sini2 = sinim * sinim;
    const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
    const double f221 = 1.5 * sini2;
    const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
    const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
    const double f441 = 35.0 * sini2 * f220;
    const double f442 = 39.3750 * sini2 * sini2;
    const double f522 = 9.84375 * sinim *
                        (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                         0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
    const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                                 6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
    const double f542 = 29.53125 * sinim *
                        (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
    const double f543 = 29.53125 * sinim *
                        (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));

    const double xno2 = nm * nm;
    const double ainv2 = aonv * aonv;
    double temp1 = 3.0 * xno2 * ainv2;
    double temp = temp1 * root22;
    const double d2201 = temp * f220 * g201;
    const double d2211 = temp * f221 * g211;
    temp1 *= aonv;
    temp = temp1 * root32;
    const double d3210 = temp * f321 * g310;
    const double d3222 = temp * f322 * g322;
    temp1 *= aonv;
    temp = 2.0 * temp1 * root44;
    const double d4410 = temp * f441 * g410;
    const double d4422 = temp * f442 * g422;
    temp1 *= aonv;
    temp = temp1 * root52;
    const double d5220 = temp * f522 * g520;
    const double d5232 = temp * f523 * g532;
    temp = 2.0 * temp1 * root54;
    const double d5421 = temp * f542 * g521;
    const double d5433 = temp * f543 * g533;
    // Phases g22, g32, g44, g52, g54 of the report folded into the coefficients.
    const Phasor g22 = PhasorOf(-5.7686396), g32 = PhasorOf(-0.95240898);
    const Phasor g44 = PhasorOf(-1.8014998), g52 = PhasorOf(-1.0508330);
    const Phasor g54 = PhasorOf(-4.4108898);
    Store(m.res, d2201 * g22);                // sin(2ω + λ - g22)
    Store(m.res + 2, d2211 * g22);            // sin(λ - g22)
    Store(m.res + 4, d3210 * g32 + d5220 * g52);  // sin(ω + λ - g32), sin(ω + λ - g52)
    Store(m.res + 6, d3222 * g32 + d5232 * g52);  // sin(-ω + λ - g32), sin(-ω + λ - g52)
    Store(m.res + 8, d4410 * g44);            // sin(2ω + 2λ - g44)
    Store(m.res + 10, d4422 * g44);           // sin(2λ - g44)
    Store(m.res + 12, d5421 * g54);           // sin(ω + 2λ - g54)
    Store(m.res + 14, d5433 * g54);           // sin(-ω + 2λ - g54)
    m.xlamo = std::fmod(el.M0 + el.node0 + el.node0 - theta - theta, kTwoPiTruncated);
    m.xfact = m.mdot + m.dmdt + 2.0 * (m.nodedot + m.dnodt - kRptim) - m.no;
  } else {
    // Synchronous resonance.
    const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
    const double g310 = 1.0 + 2.0 * emsq;
    const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
    const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
    const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
    const double f330 = 1.875 * (1.0 + cosim) * (1.0 + cosim) * (1.0 + cosim);
    const double del1 = 3.0 * nm * nm * aonv * aonv;
    // Terms del1 sin(λ - fasx2), del2 sin(2 (λ - fasx4)), del3 sin(3 (λ - fasx6)).
    Store(m.res, del1 * f311 * g310 * q31 * aonv * PhasorOf(-0.13130908));
    Store(m.res + 2, 2.0 * del1 * f220 * g200 * q22 * PhasorOf(-2.0 * 2.8843198));
    Store(m.res + 4, 3.0 * del1 * f330 * g300 * q33 * aonv * PhasorOf(-3.0 * 0.37448087));
    m.xlamo = std::fmod(el.M0 + el.node0 + el.omega0 - theta, kTwoPiTruncated);
    m.xfact = m.mdot + xpidot - kRptim + m.dmdt + m.domdt + m.dnodt - m.no;
  }
  m.stepc = std::cos(m.argpdot * 720.0);
  m.steps = std::sin(m.argpdot * 720.0);
  m.xli = m.xlamo;
  m.xni = m.no;
  m.atime = 0.0;
  m.omc = m.omc0 = std::cos(el.omega0);
  m.oms = m.oms0 = std::sin(el.omega0);
  tle::SinCos(m.xlamo, m.lis0, m.lic0);
  m.lic = m.lic0;
  m.lis = m.lis0;
  Resonance r = LoadResonance(m);
  ResonanceRates(m, r);
  StoreResonance(m, r);
  m.xldot0 = m.xldot;
  m.xndt0 = m.xndt;
  m.xnddt0 = m.xnddt;
}

// Initialises the model for one element set. Returns false when the set is refused.
bool Initialise(TLEModelState& m, const TLE_Vector& el) {
  const double v[10] = {el.epochJD, el.i0, el.node0, el.e0, el.omega0,
                        el.M0,      el.n0, el.ndot,  el.nddot, el.bstar};
  for (double x : v)
    if (!std::isfinite(x)) return false;
  if (!(el.e0 >= 0.0 && el.e0 < 1.0) || !(el.n0 > 0.0)) return false;

  m = TLEModelState{};
  const double ecco = el.e0;
  const double inclo = el.i0;
  const double bstar = el.bstar;

  // Recover the Brouwer mean motion and semi-major axis from the Kozai mean motion.
  const double ak = std::pow(kKe / el.n0, kTwoThirds);
  const double cosio = std::cos(inclo);
  const double cosio2 = cosio * cosio;
  const double eccsq = ecco * ecco;
  const double omeosq = 1.0 - eccsq;
  const double rteosq = std::sqrt(omeosq);
  const double d1 = 0.75 * kJ2 * (3.0 * cosio2 - 1.0) / (rteosq * omeosq);
  double del = d1 / (ak * ak);
  const double adel = ak * (1.0 - del * del - del * (1.0 / 3.0 + 134.0 * del * del / 81.0));
  del = d1 / (adel * adel);
  m.no = el.n0 / (1.0 + del);
  if (!(m.no > 0.0) || !std::isfinite(m.no)) return false;
  const double ao = std::pow(kKe / m.no, kTwoThirds);
  const double sinio = std::sin(inclo);
  m.ao = ao;
  m.sinio = sinio;
  m.cosio = cosio;
  const double po = ao * omeosq;
  const double con42 = 1.0 - 5.0 * cosio2;
  m.con41 = -con42 - cosio2 - cosio2;
  const double posq = po * po;
  const double rp = ao * (1.0 - ecco);

  const double perigeeKm = (rp - 1.0) * kEarthRadiusKm;
  if (!(perigeeKm >= kMinPerigeeKm)) return false;
  m.isimp = rp < kSimpleDragPerigeeKm / kEarthRadiusKm + 1.0;

  // Density function parameter s and (q0 - s)^4, adjusted for low perigees.
  double sfour = kS0Km / kEarthRadiusKm + 1.0;
  double qzms24 = std::pow((kQ0Km - kS0Km) / kEarthRadiusKm, 4.0);
  if (perigeeKm < 156.0) {
    double sKm = perigeeKm - kS0Km;
    if (perigeeKm < 98.0) sKm = 20.0;
    qzms24 = std::pow((kQ0Km - sKm) / kEarthRadiusKm, 4.0);
    sfour = sKm / kEarthRadiusKm + 1.0;
  }

  // Secular gravity and drag coefficients.
  const double pinvsq = 1.0 / posq;
  const double tsi = 1.0 / (ao - sfour);
  m.eta = ao * ecco * tsi;
  const double etasq = m.eta * m.eta;
  const double eeta = ecco * m.eta;
  const double psisq = std::fabs(1.0 - etasq);
  const double coef = qzms24 * std::pow(tsi, 4.0);
  const double coef1 = coef / std::pow(psisq, 3.5);
  const double cc2 =
      coef1 * m.no *
      (ao * (1.0 + 1.5 * etasq + eeta * (4.0 + etasq)) +
       0.375 * kJ2 * tsi / psisq * m.con41 * (8.0 + 3.0 * etasq * (8.0 + etasq)));
  m.cc1 = bstar * cc2;
  double cc3 = 0.0;
  if (ecco > 1.0e-4) cc3 = -2.0 * coef * tsi * kJ3oJ2 * m.no * sinio / ecco;
  m.x1mth2 = 1.0 - cosio2;
  m.cc4 = 2.0 * m.no * coef1 * ao * omeosq *
          (m.eta * (2.0 + 0.5 * etasq) + ecco * (0.5 + 2.0 * etasq) -
           kJ2 * tsi / (ao * psisq) *
               (-3.0 * m.con41 * (1.0 - 2.0 * eeta + etasq * (1.5 - 0.5 * eeta)) +
                0.75 * m.x1mth2 * (2.0 * etasq - eeta * (1.0 + etasq)) *
                    std::cos(2.0 * el.omega0)));
  m.cc5 = 2.0 * coef1 * ao * omeosq * (1.0 + 2.75 * (etasq + eeta) + eeta * etasq);
  const double cosio4 = cosio2 * cosio2;
  const double temp1 = 1.5 * kJ2 * pinvsq * m.no;
  const double temp2 = 0.5 * temp1 * kJ2 * pinvsq;
  const double temp3 = -0.46875 * kJ4 * pinvsq * pinvsq * m.no;
  m.mdot = m.no + 0.5 * temp1 * rteosq * m.con41 +
           0.0625 * temp2 * rteosq * (13.0 - 78.0 * cosio2 + 137.0 * cosio4);
  m.argpdot = -0.5 * temp1 * con42 + 0.0625 * temp2 * (7.0 - 114.0 * cosio2 + 395.0 * cosio4) +
              temp3 * (3.0 - 36.0 * cosio2 + 49.0 * cosio4);
  const double xhdot1 = -temp1 * cosio;
  m.nodedot =
      xhdot1 + (0.5 * temp2 * (4.0 - 19.0 * cosio2) + 2.0 * temp3 * (3.0 - 7.0 * cosio2)) * cosio;
  const double xpidot = m.argpdot + m.nodedot;
  m.omgcof = bstar * cc3 * std::cos(el.omega0);
  m.xmcof = 0.0;
  if (ecco > 1.0e-4) m.xmcof = -kTwoThirds * coef * bstar / eeta;
  m.nodecf = 3.5 * omeosq * xhdot1 * m.cc1;
  m.t2cof = 1.5 * m.cc1;
  // The long-period coefficient divides by 1 + cos i: keep it finite at i = π.
  const double cosio1 = std::fabs(cosio + 1.0) > 1.5e-12 ? 1.0 + cosio : 1.5e-12;
  m.xlcof = -0.25 * kJ3oJ2 * sinio * (3.0 + 5.0 * cosio) / cosio1;
  m.aycof = -0.5 * kJ3oJ2 * sinio;
  const double delmo = 1.0 + m.eta * std::cos(el.M0);
  m.delmo = delmo * delmo * delmo;
  m.sinmao = std::sin(el.M0);
  m.x7thm1 = 7.0 * cosio2 - 1.0;

  m.deep = kTwoPiTruncated / m.no >= kDeepSpacePeriodMin;
  m.aonDeep = std::cbrt(kKe / m.no * (kKe / m.no));
  if (m.deep) {
    m.isimp = true;
    const double ds50 = el.epochJD - 2433281.5;
    const LunarSolar ls = DeepCommon(m, ds50, el);
    DeepInit(m, ls, el, ReportSiderealAngle(el.epochJD), xpidot);
  }

  if (!m.isimp) {
    const double cc1sq = m.cc1 * m.cc1;
    m.d2 = 4.0 * ao * tsi * cc1sq;
    const double temp = m.d2 * tsi * m.cc1 / 3.0;
    m.d3 = (17.0 * ao + sfour) * temp;
    m.d4 = 0.5 * temp * ao * tsi * (221.0 * ao + 31.0 * sfour) * m.cc1;
    m.t3cof = m.d2 + 2.0 * cc1sq;
    m.t4cof = 0.25 * (3.0 * m.d3 + m.cc1 * (12.0 * m.d2 + 10.0 * cc1sq));
    m.t5cof = 0.2 * (3.0 * m.d4 + 12.0 * m.cc1 * m.d3 + 6.0 * m.d2 * m.d2 +
                     15.0 * cc1sq * (2.0 * m.d2 + cc1sq));
  }
  return true;
}

// (ke / n)^(2/3) for a deep-space orbit of mean motion n. Without resonance n is the
// epoch's, whose value the initialisation keeps; a resonance moves n from it by parts in a
// million over years, and within 1e-3 of it (1 + ε)^(-2/3) by its binomial series (the first
// term left out below 1e-18) scales the epoch's value: cube roots cost as much as the rest
// of the secular terms.
double DeepSemiMajorAxis(const TLEModelState& m, double n) {
  if (n == m.no) return m.aonDeep;
  const double eps = (n - m.no) / m.no;
  if (!(std::fabs(eps) < 1e-3)) return std::cbrt(kKe / n * (kKe / n));
  constexpr double k1 = -2.0 / 3.0, k2 = 5.0 / 9.0, k3 = -40.0 / 81.0, k4 = 110.0 / 243.0,
                   k5 = -308.0 / 729.0;
  return m.aonDeep + m.aonDeep * eps * (k1 + eps * (k2 + eps * (k3 + eps * (k4 + eps * k5))));
}

// Mean elements carried through the propagation.
struct MeanElements {
  double em, inclm, nodem, argpm, mm, nm;
};

// Deep-space secular terms and resonance integration to time t (minutes). The integrator
// steps 720 minutes from the epoch; its last step is kept in the model and continued from
// when the next time lies further out on the same side, which reproduces the restart
// exactly (the same steps in the same order).
void DeepSecular(TLEModelState& m, double gsto, double t, MeanElements& e) {
  constexpr double stepp = 720.0, stepn = -720.0, step2 = 259200.0;

  const double theta = Wrap(gsto + t * kRptim);
  e.em += m.dedt * t;
  e.inclm += m.didt * t;
  e.argpm += m.domdt * t;
  e.nodem += m.dnodt * t;
  e.mm += m.dmdt * t;
  if (m.irez == 0) return;

  if (m.atime == 0.0 || t * m.atime <= 0.0 || std::fabs(t) < std::fabs(m.atime)) {
    m.atime = 0.0;
    m.xni = m.no;
    m.xli = m.xlamo;
    m.xldot = m.xldot0;
    m.xndt = m.xndt0;
    m.xnddt = m.xnddt0;
    m.omc = m.omc0;
    m.oms = m.oms0;
    m.lic = m.lic0;
    m.lis = m.lis0;
  }
  const double delt = t > 0.0 ? stepp : stepn;
  const Phasor advance = {m.stepc, t > 0.0 ? m.steps : -m.steps};  // ω over one step
  Resonance r = LoadResonance(m);
  while (std::fabs(t - r.atime) >= stepp) {
    const double dl = r.xldot * delt + r.xndt * step2;
    r.xli += dl;
    r.xni += r.xndt * delt + r.xnddt * step2;
    r.atime += delt;
    // A synchronous orbit's λ drifts by milliradians a step: e^iλ is turned by the step
    // (its short series, no reduction), which keeps the step's chain of dependent operations
    // short; a turn of 0.01 radian or more (a 12-hour orbit's λ advances about 6 radians a
    // step) is computed from λ itself. The turned value stays within a few units of 1e-16
    // per step of e^iλ, far below what the resonance terms can show.
    if (std::fabs(dl) < 0.01) {
      RotateBy(r.l.s, r.l.c, dl, r.l.s, r.l.c);
    } else {
      tle::SinCos(r.xli, r.l.s, r.l.c);
    }
    if (m.irez == 2) r.o = r.o * advance;
    ResonanceRates(m, r);
  }
  StoreResonance(m, r);
  const double ft = t - r.atime;
  e.nm = r.xni + r.xndt * ft + r.xnddt * ft * ft * 0.5;
  const double xl = r.xli + r.xldot * ft + r.xndt * ft * ft * 0.5;
  if (m.irez != 1)
    e.mm = xl - 2.0 * e.nodem + 2.0 * theta;
  else
    e.mm = xl - e.nodem - e.argpm + theta;
}

// Periodic perturbations of the eccentricity, inclination, mean anomaly, perigee and node
// (before the division by sin i) due to the Sun and the Moon together, at time t (minutes).
struct PeriodicTerms {
  double e, i, l, gh, h;
};
PeriodicTerms LunarSolarTerms(const TLEModelState& m, double t) {
  // The mean anomalies zm of the Sun and the Moon, both sines and cosines at once; the two
  // bodies' terms are then worked out in the two lanes of one vector.
  double sinzms, coszms, sinzml, coszml;
  tle::SinCos2(m.zmos + kZns * t, m.zmol + kZnl * t, sinzms, coszms, sinzml, coszml);
  const V2 sinzm = {sinzms, sinzml}, coszm = {coszms, coszml};
  // The true anomaly to first order, zf = zm + 2 ze sin zm (ze the eccentricity of the
  // body's orbit): its sine and cosine are those of zm turned by the equation of the centre
  // (under 0.11 radian).
  constexpr V2 kTwoZe = {2.0 * kZes, 2.0 * kZel};
  V2 sd, cd;
  TaylorSinCos(kTwoZe * sinzm, sd, cd);
  const V2 sinzf = sinzm * cd + coszm * sd;
  const V2 coszf = coszm * cd - sinzm * sd;
  const V2 f2 = 0.5 * sinzf * sinzf - 0.25;
  const V2 f3 = -0.5 * sinzf * coszf;
  const TLEModelState::Periodics& p = m.periodics;
  const V2 e = Load2(p.e2) * f2 + Load2(p.e3) * f3;
  const V2 i = Load2(p.i2) * f2 + Load2(p.i3) * f3;
  const V2 l = Load2(p.l2) * f2 + Load2(p.l3) * f3 + Load2(p.l4) * sinzf;
  const V2 gh = Load2(p.gh2) * f2 + Load2(p.gh3) * f3 + Load2(p.gh4) * sinzf;
  const V2 h = Load2(p.h2) * f2 + Load2(p.h3) * f3;
  return {e[0] + e[1], i[0] + i[1], l[0] + l[1], gh[0] + gh[1], h[0] + h[1]};
}

// The orientation of the orbit once the lunar-solar periodic terms are applied: the
// perturbed eccentricity and inclination, and the sines and cosines of the perturbed
// inclination, node, perigee ω and mean argument of latitude M + ω.
struct PerturbedOrientation {
  double ep, inclp;  // the inclination may come out negative
  double sinip, cosip, snodp, cnodp, sinargpp, cosargpp, sinu, cosu;
};

// Lunar-solar periodic terms at time t (minutes), applied to the mean elements e (Lyddane's
// form below 0.2 radians of perturbed inclination).
//
// The node, the perigee and M + ω move by small angles (milliradians), so their sines and
// cosines are those of the mean angles turned by them. The mean angles' ones are computed
// while the terms themselves are still being worked out (where they stand in the code lets
// the processor take them up at that time: placed earlier, they would hold back the terms,
// which every later step waits for).
[[gnu::always_inline]] inline PerturbedOrientation DeepPeriodics(const TLEModelState& m, double t,
                                                                 const MeanElements& e) {
  const PeriodicTerms ls = LunarSolarTerms(m, t);
  const double pinc = ls.i;
  const double pl = ls.l;
  double pgh = ls.gh;
  double ph = ls.h;

  PerturbedOrientation out;
  out.ep = e.em + ls.e;
  // The inclination moves from the epoch's by its secular rate and the periodic term, a small
  // angle: its sine and cosine are the epoch's turned by it.
  out.inclp = e.inclm + pinc;
  RotateBy(m.sinio, m.cosio, m.didt * t + pinc, out.sinip, out.cosip);
  const double sinip = out.sinip, cosip = out.cosip;
  double sinargm, cosargm, sinum, cosum;  // of the mean ω and M + ω
  double dargp, du;                       // their turns
  if (out.inclp >= 0.2) {
    tle::SinCos2(e.argpm, e.mm + e.argpm, sinargm, cosargm, sinum, cosum);
    ph /= sinip;
    pgh -= cosip * ph;
    dargp = pgh;
    du = pl + pgh;
    tle::SinCos(e.nodem + ph, out.snodp, out.cnodp);
  } else {
    // Lyddane's modification for small inclinations: perturb the components of the node
    // vector and the longitude instead of the node and perigee themselves.
    double sinop, cosop;
    tle::SinCos(e.nodem, sinop, cosop);
    const double xnoh = e.nodem - kTwoPiTruncated * std::floor(e.nodem * (1.0 / kTwoPiTruncated));  // in [0, 2π)
    // The longitude M + ω + Ω cos i moves by dls; the perturbed perigee is what is left of
    // it once M has moved by pl and the node by its turn, found below.
    const double dls = pl + pgh - pinc * xnoh * sinip;
    // The node vector (sin i sin Ω, sin i cos Ω) moves by (dalf, dbet) = ph (cos Ω, -sin Ω)
    // + pinc cos i (sin Ω, cos Ω): along the old node's direction it becomes sin i + pinc
    // cos i, across it ph. The new node is its direction, taken within π of the old one.
    // When that turns the node by under 0.02 radian (any inclination but the smallest), the
    // turn is the arc tangent of across / along by its series to q^9 (the first term left
    // out below 2e-20), added to the old node; else the full arc tangent, and the angles
    // themselves are taken.
    const double along = sinip + pinc * cosip;
    const double across = ph;
    if (sinip > 0.0 && along > 0.0 && std::fabs(across) < 0.02 * along) {
      tle::SinCos2(e.argpm, e.mm + e.argpm, sinargm, cosargm, sinum, cosum);
      const double q = across / along;
      const double q2 = q * q;
      const double q4 = q2 * q2;
      const double turn =
          q - q * q2 * ((1.0 / 3.0 - q2 * (1.0 / 5.0)) + q4 * (1.0 / 7.0 - q2 * (1.0 / 9.0)));
      RotateBy(sinop, cosop, turn, out.snodp, out.cnodp);
      du = dls - cosip * turn;
      dargp = du - pl;
    } else {
      const double alfdp = sinip * sinop + (ph * cosop + pinc * cosip * sinop);
      const double betdp = sinip * cosop + (-ph * sinop + pinc * cosip * cosop);
      double nodep = std::atan2(alfdp, betdp);
      if (nodep < 0.0) nodep += kTwoPiTruncated;
      if (std::fabs(xnoh - nodep) > kPi) nodep += nodep < xnoh ? kTwoPiTruncated : -kTwoPiTruncated;
      // The node's sine and cosine are the node vector's direction, beside the arc tangent.
      const double length = std::sqrt(alfdp * alfdp + betdp * betdp);
      if (length > 1e-150) {
        out.snodp = alfdp / length;
        out.cnodp = betdp / length;
      } else {
        tle::SinCos(nodep, out.snodp, out.cnodp);
      }
      const double mp = e.mm + pl;
      const double argpp = (e.mm + e.argpm + cosip * xnoh + dls) - mp - cosip * nodep;
      tle::SinCos2(argpp, mp + argpp, out.sinargpp, out.cosargpp, out.sinu, out.cosu);
      return out;
    }
  }
  RotateBy(sinargm, cosargm, dargp, out.sinargpp, out.cosargpp);
  RotateBy(sinum, cosum, du, out.sinu, out.cosu);
  return out;
}

// Propagates to t minutes. On success writes position (Earth radii) and velocity (Earth
// radii per minute) and returns true; returns false when the orbit cannot be carried.
// Built twice, for processors with fused multiply-add (chosen at load time) and for the
// others: the model is one long chain of dependent products and sums, which the fused
// operations shorten (this file is compiled with contraction allowed).
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
__attribute__((target_clones("arch=x86-64-v3", "default")))
#endif
#endif
bool Propagate(TLEModelState& m, const TLE_Vector& el, double gsto, double t, double r[3],
               double v[3]) {
  // Secular gravity and atmospheric drag.
  const double xmdf = el.M0 + m.mdot * t;
  const double argpdf = el.omega0 + m.argpdot * t;
  const double nodedf = el.node0 + m.nodedot * t;
  const double t2 = t * t;
  MeanElements e;
  e.argpm = argpdf;
  e.mm = xmdf;
  e.nodem = nodedf + m.nodecf * t2;
  double tempa = 1.0 - m.cc1 * t;
  double tempe = el.bstar * m.cc4 * t;
  double templ = m.t2cof * t2;
  double dragTurn = 0.0;  // the drag terms' turn of M, and backwards of ω
  if (!m.isimp) {
    const double delomg = m.omgcof * t;
    double sinxmdf, cosxmdf;
    tle::SinCos(xmdf, sinxmdf, cosxmdf);
    const double delmtemp = 1.0 + m.eta * cosxmdf;
    const double delm = m.xmcof * (delmtemp * delmtemp * delmtemp - m.delmo);
    const double temp = delomg + delm;
    dragTurn = temp;
    e.mm = xmdf + temp;
    e.argpm = argpdf - temp;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    tempa -= m.d2 * t2 + m.d3 * t3 + m.d4 * t4;
    double sinmm, cosmm;  // of xmdf + temp
    RotateBy(sinxmdf, cosxmdf, temp, sinmm, cosmm);
    tempe += el.bstar * m.cc5 * (sinmm - m.sinmao);
    templ += m.t3cof * t3 + t4 * (m.t4cof + t * m.t5cof);
  }
  e.nm = m.no;
  e.em = el.e0;
  e.inclm = el.i0;
  if (m.deep) DeepSecular(m, gsto, t, e);

  // Refused: a mean motion driven to zero or below by the resonance terms, or a
  // semi-major axis used up by drag (the satellite has decayed).
  if (!(e.nm > 0.0) || !(tempa > 0.0)) return false;
  // (ke / n)^(2/3), which for SGP4 is the recovered semi-major axis of the epoch.
  const double aFromN = m.deep ? DeepSemiMajorAxis(m, e.nm) : m.ao;
  const double am = aFromN * tempa * tempa;
  const double nm = kKe / (am * std::sqrt(am));
  double em = e.em - tempe;
  if (!(em < 1.0 && em >= -0.001)) return false;
  if (em < 1.0e-6) em = 1.0e-6;
  // The angles stay unreduced: they enter only sines and cosines, and the argument of
  // latitude is reduced once before Kepler's equation.
  e.mm += m.no * templ;

  // Lunar-solar periodics; the sines and cosines of the node, the perigee and the mean
  // argument of latitude M + ω.
  double ep = em, sinip, cosip, snodp, cnodp, sinargpp, cosargpp, sineo1, coseo1;
  double aycof = m.aycof, xlcof = m.xlcof, con41 = m.con41, x1mth2 = m.x1mth2,
         x7thm1 = m.x7thm1;
  if (m.deep) {
    e.em = em;
    PerturbedOrientation p = DeepPeriodics(m, t, e);
    if (p.inclp < 0.0) {
      // A negative inclination is the positive one with the node turned by π and the
      // perigee (and with it M + ω) by -π.
      p.sinip = -p.sinip;
      p.snodp = -p.snodp;
      p.cnodp = -p.cnodp;
      p.sinargpp = -p.sinargpp;
      p.cosargpp = -p.cosargpp;
      p.sinu = -p.sinu;
      p.cosu = -p.cosu;
    }
    ep = p.ep;
    sinip = p.sinip;
    cosip = p.cosip;
    snodp = p.snodp;
    cnodp = p.cnodp;
    sinargpp = p.sinargpp;
    cosargpp = p.cosargpp;
    sineo1 = p.sinu;
    coseo1 = p.cosu;
    if (!(ep >= 0.0 && ep <= 1.0)) return false;
    aycof = -0.5 * kJ3oJ2 * sinip;
    const double cosip1 = std::fabs(cosip + 1.0) > 1.5e-12 ? 1.0 + cosip : 1.5e-12;
    xlcof = -0.25 * kJ3oJ2 * sinip * (3.0 + 5.0 * cosip) / cosip1;
    const double cosisq = cosip * cosip;
    con41 = 3.0 * cosisq - 1.0;
    x1mth2 = 1.0 - cosisq;
    x7thm1 = 7.0 * cosisq - 1.0;
  } else {
    sinip = m.sinio;
    cosip = m.cosio;
    tle::SinCos(e.nodem, snodp, cnodp);
    // The drag terms turn M and ω by opposite angles, so M + ω does not wait for them, and
    // ω's sine and cosine are those of its secular value turned by them.
    tle::SinCos2(argpdf, (xmdf + argpdf) + m.no * templ, sinargpp, cosargpp, sineo1, coseo1);
    RotateBy(sinargpp, cosargpp, -dragTurn, sinargpp, cosargpp);
  }

  // Long-period periodics.
  const double axnl = ep * cosargpp;
  double temp = 1.0 / (am * (1.0 - ep * ep));
  const double aynl = ep * sinargpp + temp * aycof;
  // The mean argument of latitude u = xl - Ω = M + ω + (the J3 term, under a milliradian):
  // its sine and cosine are those of M + ω turned by that term, so that the divisions above
  // run beside the sine and cosine instead of before them.
  RotateBy(sineo1, coseo1, temp * xlcof * axnl, sineo1, coseo1);

  // What the short-period terms need that Kepler's equation does not change, computed
  // before it so that it is ready when the loop ends.
  const double el2 = axnl * axnl + aynl * aynl;
  const double pl = am * (1.0 - el2);
  if (!(pl >= 0.0)) return false;
  const double betal = std::sqrt(1.0 - el2);
  const double invOnePlusBetal = 1.0 / (1.0 + betal);
  const double invPl = 1.0 / pl;
  const double temp1 = 0.5 * kJ2 * invPl;
  const double temp2 = temp1 * invPl;

  // Kepler's equation for E + ω, u = E + ω - axnl sin(E + ω) + aynl cos(E + ω), solved for
  // the offset d = E + ω - u, the root of g(d) = d - esine(d), esine = axnl sin(u + d) -
  // aynl cos(u + d). Halley's steps, each of which about cubes the error, bounded to 0.95
  // radians, at most 10 of them. The sine and cosine of each new iterate are those of the
  // last turned by the step, so u itself needs no reduction.
  // Since g' = 1 - ecose, g'' = esine and g''' = ecose, with |esine|, |ecose| <= el: after
  // a step s the error left is about C |s|^3, C at most el^2 / (4 (1 - el)^2) + el / (6 (1 -
  // el)). The solution stops when that is below 1e-12 radian (a tenth of a millimetre at
  // the Moon's distance), or once a step is at most 1e-12 radian.
  const double elAbs = std::sqrt(el2);
  const double oneMinusEl = 1.0 - elAbs;
  const double cNumerator = 0.25 * el2 + elAbs * oneMinusEl * (1.0 / 6.0);
  const double cDenominator = 1e-12 * oneMinusEl * oneMinusEl;
  double d = 0.0;
  for (int k = 0; k < 10; ++k) {
    const double esine = axnl * sineo1 - aynl * coseo1;
    const double num = esine - d;                            // -g
    const double den = 1.0 - coseo1 * axnl - sineo1 * aynl;  // g'
    double step = 2.0 * num * den / (2.0 * den * den + num * esine);
    if (std::fabs(step) >= 0.95) step = step > 0.0 ? 0.95 : -0.95;
    d += step;
    RotateBy(sineo1, coseo1, step, sineo1, coseo1);
    const double size = std::fabs(step);
    if (!(size > 1e-12) || (size < 1e-3 && cNumerator * (size * size * size) <= cDenominator))
      break;
  }

  // Short-period preliminary quantities.
  const double ecose = axnl * coseo1 + aynl * sineo1;
  const double esine = axnl * sineo1 - aynl * coseo1;
  const double rl = am * (1.0 - ecose);
  const double invRl = 1.0 / rl;
  const double rdotl = std::sqrt(am) * esine * invRl;
  const double rvdotl = std::sqrt(pl) * invRl;
  temp = esine * invOnePlusBetal;
  const double amOverRl = am * invRl;
  const double sinu = amOverRl * (sineo1 - aynl - axnl * temp);
  const double cosu = amOverRl * (coseo1 - axnl + aynl * temp);
  const double sin2u = (cosu + cosu) * sinu;
  const double cos2u = 1.0 - 2.0 * sinu * sinu;

  // Short-period periodics.
  const double mrt = rl * (1.0 - 1.5 * temp2 * betal * con41) + 0.5 * temp1 * x1mth2 * cos2u;
  const double dsu = -0.25 * temp2 * x7thm1 * sin2u;
  const double dnode = 1.5 * temp2 * cosip * sin2u;
  const double dinc = 1.5 * temp2 * cosip * sinip * cos2u;
  const double mvt = rdotl - nm * temp1 * x1mth2 * sin2u * (1.0 / kKe);
  const double rvdot = rvdotl + nm * temp1 * (x1mth2 * cos2u + 1.5 * con41) * (1.0 / kKe);

  // Below one Earth radius the satellite has decayed.
  if (!(mrt >= 1.0)) return false;

  // Orientation vectors. The argument of latitude, the inclination and the node are turned
  // by their short-period corrections from the sines and cosines at hand.
  // (sinu, cosu) is a unit vector up to rounding and the precision of Kepler's equation;
  // its first-order normalisation is then exact to double precision. The vectors below are
  // linear in it, so the factor is applied to the lengths they are multiplied by, beside
  // the turning instead of before it.
  const double unorm2 = sinu * sinu + cosu * cosu;
  const double unorm =
      std::fabs(unorm2 - 1.0) < 1e-8 ? 1.5 - 0.5 * unorm2 : 1.0 / std::sqrt(unorm2);
  const double radius = mrt * unorm, radial = mvt * unorm, transverse = rvdot * unorm;
  double sinsu, cossu, sini, cosi;
  RotateBy(sinu, cosu, dsu, sinsu, cossu);
  RotateBy(sinip, cosip, dinc, sini, cosi);
  double snod, cnod;
  RotateBy(snodp, cnodp, dnode, snod, cnod);
  const double xmx = -snod * cosi;
  const double xmy = cnod * cosi;
  const double ux = xmx * sinsu + cnod * cossu;
  const double uy = xmy * sinsu + snod * cossu;
  const double uz = sini * sinsu;
  const double vx = xmx * cossu - cnod * sinsu;
  const double vy = xmy * cossu - snod * sinsu;
  const double vz = sini * cossu;

  r[0] = radius * ux;
  r[1] = radius * uy;
  r[2] = radius * uz;
  v[0] = (radial * ux + transverse * vx) * kKe;
  v[1] = (radial * uy + transverse * vy) * kKe;
  v[2] = (radial * uz + transverse * vz) * kKe;
  for (int k = 0; k < 3; ++k)
    if (!std::isfinite(r[k]) || !std::isfinite(v[k])) return false;
  return true;
}

// True when the two records are the same bit for bit (NaN fields included).
bool SameBits(const TLE_Vector& a, const TLE_Vector& b) {
  static_assert(sizeof(TLE_Vector) == 10 * sizeof(std::uint64_t));
  std::uint64_t x[10], y[10];
  std::memcpy(x, &a, sizeof x);
  std::memcpy(y, &b, sizeof y);
  std::uint64_t diff = 0;
  for (int k = 0; k < 10; ++k) diff |= x[k] ^ y[k];
  return diff == 0;
}

}  // namespace

TLEConvert::TLEConvert() : last_{}, model_{}, gsto_(0.0), ready_(false) {}

TLEConvert::~TLEConvert() = default;

short TLEConvert::TLE2Vec(TLE_Vector& elements, double* state, double days) {
  // The cached initialisation serves only the very same record, bit for bit.
  if (!ready_ || !SameBits(last_, elements)) {
    last_ = elements;
    ready_ = Initialise(model_, last_);
    gsto_ = ready_ ? ReportSiderealAngle(last_.epochJD) : 0.0;
  }
  if (!ready_ || !std::isfinite(days) || std::fabs(days) > kMaxDays) return 1;

  double r[3], v[3];
  if (!Propagate(model_, last_, gsto_, days * kMinutesPerDay, r, v)) return 1;

  constexpr double kAuPerEarthRadius = kEarthRadiusKm * kAUPerKilometre;
  constexpr double kAuPerDayPerEarthRadiusPerMinute = kEarthRadiusKm * kDaysPerMinuteAuPerKm;
  for (int k = 0; k < 3; ++k) {
    state[k] = r[k] * kAuPerEarthRadius;
    state[k + 3] = v[k] * kAuPerDayPerEarthRadiusPerMinute;
  }
  return 0;
}
