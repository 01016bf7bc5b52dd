// Orbits and orbital elements: two-body motion on ellipses, parabolas and hyperbolas.
//
// Kepler, KeplerPQ and KeplerPQComets share one anomaly solver per conic and compute the
// in-plane coordinates (xi towards perihelion, eta 90 degrees ahead) and their rates; the
// callers only differ in how the plane is oriented (angles, or the catalogue's P and Q
// vectors) and in where the velocity scale comes from (mu, or the record's mean motion).
// KepElla, ElementsToVector, VectorToElements, CalcPEM and Eq_Orb follow.
//
// Conventions kept from the element records: the first element is q when e >= 1, so every
// conic takes its semi-latus rectum as p = q (1 + e) and the hyperbola |a| = q / (e - 1).
#include <bit>
#include <cmath>
#include <cstdint>

#include "ephemix.h"
#include "mathvoro.h"
#include "mathvoro_units.h"

namespace {

constexpr double kStepTolerance = 1e-10;  // Newton step that ends the anomaly solvers, rad
constexpr int kMaxSteps = 30;             // Newton steps allowed to the anomaly solvers
constexpr double kParabolaBand = 1e-6;    // |e - 1| at or below which the orbit is a parabola
constexpr double kApsisBand = 1e-9;       // M this close to 0 or pi gives the apsis exactly
constexpr double kSmall = 1e-9;           // thresholds of VectorToElements (1/a, e, i)
const double kTiny = std::ldexp(1.0, -49);  // KepElla's bound on its inputs and its tolerance

// One orbit reduced to its plane: in-plane position and velocity at the asked instant.
struct PlaneState {
  double xi, eta;        // position along P and Q
  double xiDot, etaDot;  // their rates per day (filled by the caller's velocity rule)
  double r;              // distance from the focus
};

// Shape of an orbit: kind of conic, eccentricity and size.
struct Conic {
  enum Kind { kEllipse, kParabola, kHyperbola } kind;
  double e;
  double q;  // perihelion distance
  double a;  // semi-major axis (ellipse) or |a| (hyperbola); unused for the parabola
};

// Shape of the orbit from the first element (a below e = 1, q from e = 1 on) and e.
Conic ShapeOf(double first, double e) {
  Conic c{};
  c.e = e;
  if (std::fabs(e - 1.0) <= kParabolaBand) {
    c.kind = Conic::kParabola;
    c.q = e < 1.0 ? first * (1.0 - e) : first;
  } else if (e < 1.0) {
    c.kind = Conic::kEllipse;
    c.a = first;
    c.q = first * (1.0 - e);
  } else {
    c.kind = Conic::kHyperbola;
    c.q = first;
    c.a = first / (e - 1.0);
  }
  return c;
}

// Factor from the record's mean anomaly to Barker's D + D^3/3 on the parabolic path. At
// e = 1 the record already holds Barker's; within the band but off e = 1 it holds the
// ellipse's or hyperbola's, n = sqrt(mu / |a|^3) with |a| = q / |1 - e|, and Barker's
// sqrt(mu / (2 q^3)) is that times (2 |1 - e|^3)^(-1/2).
double BarkerScale(const Conic& c) {
  if (c.kind != Conic::kParabola || c.e == 1.0) return 1.0;
  const double d = std::fabs(1.0 - c.e);
  return 1.0 / std::sqrt(2.0 * d * d * d);
}

// Eccentric anomaly E of an ellipse from M (Kepler's equation E - e sin E = M).
// Writes cos E and sin E of the final value; returns false when 30 steps did not converge.
// The equation is odd in M, so it is solved for |M| reduced into [0, pi] and the sign given
// back to sin E: near M = 0 from below this keeps the residual M + e sin E - E free of the
// rounding of numbers near 2pi, which an eccentric orbit magnifies by 1 / (1 - e cos E).
bool SolveEllipse(double M, double e, double* cosE, double* sinE) {
  if (std::fabs(M) > kTwoPi) M = std::fmod(M, kTwoPi);
  if (M > kPi) M -= kTwoPi;
  if (M < -kPi) M += kTwoPi;
  const double sign = M < 0.0 ? -1.0 : 1.0;
  M = std::fabs(M);
  if (M < kApsisBand) {
    *cosE = 1.0;
    *sinE = 0.0;
    return true;
  }
  if (kPi - M < kApsisBand) {
    *cosE = -1.0;
    *sinE = 0.0;
    return true;
  }
  double E;
  if (e <= 0.02) {
    E = M;
  } else if (e > 0.8) {
    E = kPi;
  } else {
    // sin 2M and sin 3M from sin M and cos M.
    const double sM = std::sin(M), cM = std::cos(M);
    E = M + (2.0 * e - e * e * e / 4.0) * sM + 1.25 * e * e * (2.0 * sM * cM) +
        (13.0 / 12.0) * e * e * e * (sM * (3.0 - 4.0 * sM * sM));
  }
  // Once a step is below 1e-5 the sine and cosine of the new E follow from the old ones by
  // their Taylor series to third order (remainder below 1e-21), which saves the last
  // evaluations of the iteration.
  bool ok = false;
  double s = std::sin(E), c = std::cos(E);
  for (int step = 0; step < kMaxSteps; ++step) {
    const double dE = (M + e * s - E) / (1.0 - e * c);
    E += dE;
    if (std::fabs(dE) < 1e-5) {
      const double d2 = 0.5 * dE * dE, d3 = d2 * dE / 3.0;
      const double c1 = c - s * dE - c * d2 + s * d3;
      s = s + c * dE - s * d2 - c * d3;
      c = c1;
    } else {
      s = std::sin(E);
      c = std::cos(E);
    }
    if (std::fabs(dE) <= kStepTolerance) {
      ok = true;
      break;
    }
  }
  *cosE = c;
  *sinE = sign * s;
  return ok;
}

// D = tan(nu/2) of a parabola from Barker's equation D + D^3/3 = M.
bool SolveParabola(double M, double* D) {
  double d = std::fabs(M) > 3.6 ? std::cbrt(3.0 * M) : M;
  for (int step = 0; step < kMaxSteps; ++step) {
    const double dD = (d * (1.0 + d * d / 3.0) - M) / (1.0 + d * d);
    d -= dD;
    if (std::fabs(dD) <= kStepTolerance) {
      *D = d;
      return true;
    }
  }
  *D = d;
  return false;
}

// D of a parabola in closed form (Cardano): W = 1.5 M, s = cbrt(W + sqrt(W^2 + 1)), D = s - 1/s.
// Solved for |W| and given M's sign, so that no cancellation occurs for negative M.
double ParabolaClosedForm(double M) {
  const double W = 1.5 * std::fabs(M);
  const double s = std::cbrt(W + std::sqrt(W * W + 1.0));
  return std::copysign(s - 1.0 / s, M);
}

// Hyperbolic anomaly H from M (e sinh H - H = M).
bool SolveHyperbola(double M, double e, double* H) {
  const double absM = std::fabs(M);
  double h = absM >= 3.62686 * e - 2.0 ? std::log(2.0 * (absM + 2.0) / e)
                                       : (absM + 1.27646 * e) / (2.45166 * e - 1.0);
  h = std::copysign(h, M);
  for (int step = 0; step < kMaxSteps; ++step) {
    const double dH = (M + h - e * std::sinh(h)) / (e * std::cosh(h) - 1.0);
    h += dH;
    if (std::fabs(dH) <= kStepTolerance) {
      *H = h;
      return true;
    }
  }
  *H = h;
  return false;
}

// In-plane position of the conic at mean anomaly M (Barker's for the parabola), and the
// anomaly the mean-motion velocity needs: (cos E, sin E), (D, 0) or (cosh H, sinh H) in
// (anomalyA, anomalyB). Velocity components are left for the caller. Returns the solver's
// convergence. closedParabola: solve the parabola in closed form instead of iterating.
bool PlanePosition(const Conic& c, double M, bool closedParabola, PlaneState* s, double* anomalyA,
                   double* anomalyB) {
  bool ok = true;
  switch (c.kind) {
    case Conic::kEllipse: {
      double cosE, sinE;
      ok = SolveEllipse(M, c.e, &cosE, &sinE);
      const double b = c.a * std::sqrt(1.0 - c.e * c.e);
      s->xi = c.a * (cosE - c.e);
      s->eta = b * sinE;
      s->r = c.a * (1.0 - c.e * cosE);
      *anomalyA = cosE;
      *anomalyB = sinE;
      break;
    }
    case Conic::kParabola: {
      double D;
      if (closedParabola) {
        D = ParabolaClosedForm(M);
      } else {
        ok = SolveParabola(M, &D);
      }
      s->xi = c.q * (1.0 - D * D);
      s->eta = 2.0 * c.q * D;
      s->r = c.q * (1.0 + D * D);
      *anomalyA = D;
      *anomalyB = 0.0;
      break;
    }
    case Conic::kHyperbola: {
      double H;
      ok = SolveHyperbola(M, c.e, &H);
      const double coshH = std::cosh(H);
      const double sinhH = std::sinh(H);
      s->xi = c.a * (c.e - coshH);
      s->eta = c.a * std::sqrt(c.e * c.e - 1.0) * sinhH;
      s->r = c.a * (c.e * coshH - 1.0);
      *anomalyA = coshH;
      *anomalyB = sinhH;
      break;
    }
  }
  return ok;
}

// In-plane velocity from the mean motion n (the catalogue records): d/dt of the in-plane
// position with dM/dt = n.
void PlaneVelocityFromMeanMotion(const Conic& c, double n, double A, double B, PlaneState* s) {
  s->xiDot = s->etaDot = 0.0;
  if (!(s->r > 0.0)) return;
  switch (c.kind) {
    case Conic::kEllipse: {  // A = cos E, B = sin E
      const double k = n * c.a * c.a / s->r;
      s->xiDot = -k * B;
      s->etaDot = k * std::sqrt(1.0 - c.e * c.e) * A;
      break;
    }
    case Conic::kParabola: {  // A = D; dD/dt = n / (1 + D^2)
      const double w = n / (1.0 + A * A);
      s->xiDot = -2.0 * c.q * w * A;
      s->etaDot = 2.0 * c.q * w;
      break;
    }
    case Conic::kHyperbola: {  // A = cosh H, B = sinh H
      const double k = n * c.a * c.a / s->r;
      s->xiDot = -k * B;
      s->etaDot = k * std::sqrt(c.e * c.e - 1.0) * A;
      break;
    }
  }
}

// In-plane velocity from mu: sqrt(mu/p) (-sin nu, e + cos nu), p = q (1 + e).
void PlaneVelocityFromMu(const Conic& c, double mu, PlaneState* s) {
  s->xiDot = s->etaDot = 0.0;
  const double p = c.q * (1.0 + c.e);
  if (!(p > 0.0) || !(s->r > 0.0) || !(mu > 0.0)) return;
  const double k = std::sqrt(mu / p);
  s->xiDot = -k * s->eta / s->r;
  s->etaDot = k * (c.e + s->xi / s->r);
}

// Unit vectors P (towards perihelion) and Q of an orbit of inclination i, node Omega and
// argument of perihelion omega.
void Orientation(double i, double Omega, double omega, double* P, double* Q) {
  const double ci = std::cos(i), si = std::sin(i);
  const double cO = std::cos(Omega), sO = std::sin(Omega);
  const double cw = std::cos(omega), sw = std::sin(omega);
  P[0] = cw * cO - sw * sO * ci;
  P[1] = cw * sO + sw * cO * ci;
  P[2] = sw * si;
  Q[0] = -sw * cO - cw * sO * ci;
  Q[1] = -sw * sO + cw * cO * ci;
  Q[2] = cw * si;
}

void Combine(const double* P, const double* Q, double x, double y, double* out) {
  out[0] = x * P[0] + y * Q[0];
  out[1] = x * P[1] + y * Q[1];
  out[2] = x * P[2] + y * Q[2];
}

void Zero(double* v, int n) {
  for (int k = 0; k < n; ++k) v[k] = 0.0;
}

// Little-endian fields of the packed catalogue records.
double ReadSingle(const unsigned char* p) {
  const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                          std::uint32_t(p[3]) << 24;
  return std::bit_cast<float>(u);
}

double ReadDouble(const unsigned char* p) {
  std::uint64_t u = 0;
  for (int k = 7; k >= 0; --k) u = u << 8 | p[k];
  return std::bit_cast<double>(u);
}

std::int32_t ReadInt32(const unsigned char* p) {
  const std::uint32_t u = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                          std::uint32_t(p[3]) << 24;
  return std::bit_cast<std::int32_t>(u);
}

// The orbit a catalogue record describes, its numbers widened to double.
struct RecordOrbit {
  double first, e;    // a (q when e >= 1), eccentricity
  double P[3], Q[3];  // unit vectors towards perihelion and 90 degrees ahead
  double n, M0;       // mean motion, mean anomaly at the epoch
};

// Reads the orbit fields at Record's offsets; each number is `width` bytes read by `real`.
template <class Record>
RecordOrbit ReadOrbit(const Record& record, double (*real)(const unsigned char*), int width) {
  const unsigned char* b = record.bytes;
  RecordOrbit o{};
  o.first = real(b + Record::kA);
  o.e = real(b + Record::kE);
  for (int k = 0; k < 3; ++k) {
    o.P[k] = real(b + Record::kP + width * k);
    o.Q[k] = real(b + Record::kQ + width * k);
  }
  o.n = real(b + Record::kN);
  o.M0 = real(b + Record::kM);
  return o;
}

// Days from the epoch to the instant. The days are subtracted as doubles, exactly for any
// day number below 2^53, so that no pair of long values can overflow.
double DaysSince(long day, double fraction, double epochDay, double epochFraction) {
  return (double(day) - epochDay) + (fraction - epochFraction);
}

// An anomaly far beyond any orbit's (a hyperbola at M ~ 1e308) overflows; such a state is
// refused rather than passed on as infinities.
bool FiniteOrZero(double* v, int n) {
  for (int k = 0; k < n; ++k)
    if (!std::isfinite(v[k])) {
      Zero(v, n);
      return false;
    }
  return true;
}

// Elements a conic can be built from: finite, e >= 0 and a positive first element.
bool UsableShape(double first, double e) {
  return std::isfinite(first) && std::isfinite(e) && e >= 0.0 && first > 0.0;
}

// A catalogue state that cannot be given: zeros (position, and velocity when asked for).
bool Refused(short withVelocity, double* state) {
  Zero(state, withVelocity ? 6 : 3);
  return false;
}

// Common body of KeplerPQ and KeplerPQComets once the record is read.
bool StateFromPQ(short withVelocity, double dt, const RecordOrbit& o, bool closedParabola, double* state) {
  bool finite = std::isfinite(dt) && std::isfinite(o.n) && std::isfinite(o.M0);
  for (int k = 0; k < 3; ++k) finite = finite && std::isfinite(o.P[k]) && std::isfinite(o.Q[k]);
  if (!finite || !UsableShape(o.first, o.e)) return Refused(withVelocity, state);
  const Conic c = ShapeOf(o.first, o.e);
  const double scale = BarkerScale(c);
  PlaneState s{};
  double A, B;
  const bool ok = PlanePosition(c, (o.n * dt + o.M0) * scale, closedParabola, &s, &A, &B);
  Combine(o.P, o.Q, s.xi, s.eta, state);
  if (withVelocity) {
    PlaneVelocityFromMeanMotion(c, o.n * scale, A, B, &s);
    Combine(o.P, o.Q, s.xiDot, s.etaDot, state + 3);
  }
  return FiniteOrZero(state, withVelocity ? 6 : 3) && ok;
}

// Reduces an angle to [0, 2pi).
double Wrap(double x) {
  x = std::fmod(x, kTwoPi);
  if (x < 0.0) x += kTwoPi;
  return x >= kTwoPi ? 0.0 : x;
}

bool Finite3(const double* v) { return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]); }

// Unit normal of the plane of motion of (r, v): r x v normalised; for motion along a line
// (or no motion) a unit vector perpendicular to r (or to v, or the z axis for zero vectors).
void OrbitNormal(const double* r, const double* v, double* h, double* hUnit, double* hLength) {
  Vprod(r, v, h);
  *hLength = Vmod(h, 3);
  if (*hLength > 0.0) {
    Vnorm(h, hUnit, 3, nullptr);
    return;
  }
  const double* line = Vmod(r, 3) > 0.0 ? r : v;
  if (!(Vmod(line, 3) > 0.0)) {
    hUnit[0] = 0.0;
    hUnit[1] = 0.0;
    hUnit[2] = 1.0;
    return;
  }
  // Cross with the coordinate axis least aligned with the line.
  double axis[3] = {0.0, 0.0, 0.0};
  int k = 0;
  for (int j = 1; j < 3; ++j)
    if (std::fabs(line[j]) < std::fabs(line[k])) k = j;
  axis[k] = 1.0;
  double n[3];
  Vprod(line, axis, n);
  Vnorm(n, hUnit, 3, nullptr);
}

// Eccentricity vector times mu: v x h - mu r/|r|.
void EccentricityVector(double mu, const double* r, const double* v, const double* h, double* eps) {
  double vh[3];
  Vprod(v, h, vh);
  const double rm = Vmod(r, 3);
  for (int k = 0; k < 3; ++k) eps[k] = vh[k] - (rm > 0.0 ? mu * r[k] / rm : 0.0);
}

}  // namespace

bool Kepler(short withVelocity, double mu, long day, double fraction, Elements el, double* position,
            double* velocity) {
  if (position == nullptr) return false;
  const bool wantVelocity = withVelocity != 0 && velocity != nullptr;
  const double dt = DaysSince(day, fraction, double(el.epochDay), el.epochFraction);
  const bool finiteInput = std::isfinite(dt) && std::isfinite(el.i) && std::isfinite(el.Omega) &&
                           std::isfinite(el.omega) && std::isfinite(el.n) && std::isfinite(el.M);
  if (!finiteInput || !UsableShape(el.a, el.e) || (wantVelocity && !(mu > 0.0 && std::isfinite(mu)))) {
    Zero(position, 3);
    if (wantVelocity) Zero(velocity, 3);
    return false;
  }
  const Conic c = ShapeOf(el.a, el.e);
  PlaneState s{};
  double A, B;
  const bool ok = PlanePosition(c, (el.n * dt + el.M) * BarkerScale(c), false, &s, &A, &B);
  double P[3], Q[3];
  Orientation(el.i, el.Omega, el.omega, P, Q);
  Combine(P, Q, s.xi, s.eta, position);
  if (wantVelocity) {
    PlaneVelocityFromMu(c, mu, &s);
    Combine(P, Q, s.xiDot, s.etaDot, velocity);
  }
  bool finite = FiniteOrZero(position, 3);
  if (wantVelocity) finite = FiniteOrZero(velocity, 3) && finite;
  if (!finite) {  // neither half is kept when the other overflowed
    Zero(position, 3);
    if (wantVelocity) Zero(velocity, 3);
  }
  return finite && ok;
}

bool KeplerPQ(short withVelocity, long day, double fraction, const tagAster_SPH* record, double* state) {
  if (state == nullptr) return false;
  if (record == nullptr) return Refused(withVelocity, state);
  // The epoch is 0h of the stored day number: Julian date day + 0.5.
  const double dt = DaysSince(day, fraction, ReadInt32(record->bytes + tagAster_SPH::kEpoch), 0.5);
  return StateFromPQ(withVelocity, dt, ReadOrbit(*record, ReadSingle, 4), false, state);
}

bool KeplerPQComets(short withVelocity, long day, double fraction, const tagComet_SPH* record, double* state) {
  if (state == nullptr) return false;
  if (record == nullptr) return Refused(withVelocity, state);
  const unsigned char* b = record->bytes;
  const double dt = DaysSince(day, fraction, ReadInt32(b + tagComet_SPH::kEpochDay),
                              ReadDouble(b + tagComet_SPH::kEpochFraction));
  return StateFromPQ(withVelocity, dt, ReadOrbit(*record, ReadDouble, 8), true, state);
}

int KepElla(const double* elements, double mu, double* state) {
  if (elements == nullptr || state == nullptr) return -1;
  const double a = elements[0], e = elements[1], i = elements[2];
  double M = elements[3];
  const double omega = elements[4], Omega = elements[5];
  if (!(e >= 0.0 && e < 1.0 && mu >= kTiny && a >= kTiny && i >= 0.0 && i < kPi) || !std::isfinite(a) ||
      !std::isfinite(mu) || !std::isfinite(M) || !std::isfinite(omega) || !std::isfinite(Omega))
    return -1;

  // Steffensen's acceleration of the fixed-point iteration E = M + e sin E.
  M -= std::trunc(M / kTwoPi) * kTwoPi;
  const double sigma = M == 0.0 ? 0.0 : (std::sin(M) >= 0.0 ? 1.0 : -1.0);
  double E0 = M + 0.85 * e * sigma;
  int rounds = 0;
  for (;;) {
    if (rounds > 1000) return -1000;
    const double E1 = M + e * std::sin(E0);
    const double f = M + e * std::sin(E1) + E0 - 2.0 * E1;
    ++rounds;
    if (std::fabs(f) < kTiny) break;
    const double delta = (E1 - E0) * (E1 - E0) / f;
    E0 -= delta;
    if (std::fabs(delta) < kTiny) break;
  }

  // The stop on |f| < 2^-49 bounds the acceleration term, not the error in E, which it
  // leaves as large as 2^-49 / (1 - e cos E)^2 on an eccentric orbit near perihelion. Two
  // Newton steps (not counted as rounds) on M reduced into (-pi, pi] finish the solution.
  const double Mr = std::remainder(M, kTwoPi);
  double E = E0 - (M - Mr);
  for (int step = 0; step < 2; ++step) E += (Mr + e * std::sin(E) - E) / (1.0 - e * std::cos(E));

  const Conic c = ShapeOf(a, e);
  const double cosE = std::cos(E), sinE = std::sin(E);
  PlaneState s{};
  s.xi = a * (cosE - e);
  s.eta = a * std::sqrt(1.0 - e * e) * sinE;
  s.r = a * (1.0 - e * cosE);
  PlaneVelocityFromMu(c, mu, &s);
  double P[3], Q[3];
  Orientation(i, Omega, omega, P, Q);
  Combine(P, Q, s.xi, s.eta, state);
  Combine(P, Q, s.xiDot, s.etaDot, state + 3);
  return rounds;
}

bool ElementsToVector(short withVelocity, double mu, double a, double e, double i, double Omega, double varpi,
                      double L, double* position, double* radius, double* velocity) {
  // Beyond the refusal of near-parabolic orbits, elements that describe no ellipse (a
  // non-finite value, e < 0, a <= 0, mu <= 0 with velocity asked for) are refused the same way.
  const bool usable = std::isfinite(i) && std::isfinite(Omega) && std::isfinite(varpi) && std::isfinite(L) &&
                      UsableShape(a, e) && (withVelocity == 0 || (std::isfinite(mu) && mu > 0.0));
  if (e >= 0.99999 || !usable) {
    if (radius != nullptr) *radius = 0.0;
    return false;
  }
  const double M = L - varpi;
  double nu;
  if (e >= 0.2) {
    double E = M;
    for (int step = 0; step < kMaxSteps; ++step) {
      const double dE = (M + e * std::sin(E) - E) / (1.0 - e * std::cos(E));
      E += dE;
      if (std::fabs(dE) < 1e-6) break;
    }
    nu = 2.0 * std::atan(std::sqrt((1.0 + e) / (1.0 - e)) * std::tan(E / 2.0));
  } else {
    // Equation of the centre to the fifth power of e.
    const double e2 = e * e, e3 = e2 * e, e4 = e3 * e, e5 = e4 * e;
    nu = M + (2.0 * e - e3 / 4.0 + 5.0 * e5 / 96.0) * std::sin(M) +
         (5.0 * e2 / 4.0 - 11.0 * e4 / 24.0) * std::sin(2.0 * M) +
         (13.0 * e3 / 12.0 - 43.0 * e5 / 64.0) * std::sin(3.0 * M) + (103.0 * e4 / 96.0) * std::sin(4.0 * M) +
         (1097.0 * e5 / 960.0) * std::sin(5.0 * M);
  }
  const double p = a * (1.0 - e * e);
  const double r = p / (1.0 + e * std::cos(nu));
  const double u = varpi + nu - Omega;
  const double cO = std::cos(Omega), sO = std::sin(Omega), ci = std::cos(i), si = std::sin(i);
  const double cu = std::cos(u), su = std::sin(u);
  if (radius != nullptr) *radius = r;
  if (position != nullptr) {
    position[0] = r * (cO * cu - sO * su * ci);
    position[1] = r * (sO * cu + cO * su * ci);
    position[2] = r * su * si;
  }
  if (withVelocity && velocity != nullptr) {
    Zero(velocity, 3);
    if (p > 0.0 && mu > 0.0 && position != nullptr) {
      const double k = std::sqrt(mu / p);
      const double transverse = k * (1.0 + e * std::cos(nu));
      const double radial = e * k * std::sin(nu) / r;
      velocity[0] = transverse * (-su * cO - cu * sO * ci) + radial * position[0];
      velocity[1] = transverse * (-su * sO + cu * cO * ci) + radial * position[1];
      velocity[2] = transverse * (cu * si) + radial * position[2];
    }
  }
  return true;
}

bool VectorToElements(double mu, const double* r, const double* v, Elements* el) {
  if (el == nullptr) return false;
  el->a = el->e = el->i = el->Omega = el->omega = el->n = el->M = 0.0;
  if (r == nullptr || v == nullptr || !(mu > 0.0) || !std::isfinite(mu) || !Finite3(r) || !Finite3(v)) return false;
  const double rm = Vmod(r, 3);
  if (!(rm > 0.0)) return false;
  const double v2 = SV3prod(v, v);
  const double rv = SV3prod(r, v);
  const double invA = 2.0 / rm - v2 / mu;

  // Plane of the orbit: inclination and node.
  double h[3], hu[3], hm;
  OrbitNormal(r, v, h, hu, &hm);
  const double s = Vmod(hu, 2);
  double i;
  if (std::fabs(hu[2]) <= kSmall) {
    i = kPi / 2.0;
  } else if (s > kSmall) {
    i = std::atan(s / hu[2]);
    if (i < 0.0) i += kPi;
  } else {
    i = hu[2] >= 0.0 ? 0.0 : kPi;
  }
  const double Omega = s > kSmall ? Wrap(std::atan2(hu[0], -hu[1])) : (hu[2] >= 0.0 ? 0.0 : kPi);
  const bool equatorial = !(std::fabs(i) >= kSmall && std::fabs(i - kPi) >= kSmall);

  // Angles in the plane, counted from the node in the sense of the motion. An equatorial
  // orbit counts them about +z when prograde and about -z when retrograde.
  const double cO = std::cos(Omega), sO = std::sin(Omega);
  auto fromNode = [&](const double* w) {
    if (!equatorial) {
      double nw[3];
      const double node[3] = {cO, sO, 0.0};
      Vprod(node, w, nw);
      return std::atan2(SV3prod(nw, hu), SV3prod(node, w));
    }
    const double y = cO * w[1] - sO * w[0];
    const double x = cO * w[0] + sO * w[1];
    return std::atan2(i > kPi / 2.0 ? -y : y, x);
  };
  double eps[3];
  EccentricityVector(mu, r, v, h, eps);
  double omega = Wrap(fromNode(eps));
  const double u = fromNode(r);  // argument of latitude of the body

  double a, e, n, M;
  if (invA > kSmall) {  // ellipse
    a = 1.0 / invA;
    n = std::sqrt(mu / (a * a * a));
    const double eCosE = 1.0 - rm / a;
    const double eSinE = rv / std::sqrt(mu * a);
    e = std::sqrt(eCosE * eCosE + eSinE * eSinE);
    double E;
    if (e <= kSmall) {
      // No perihelion to speak of: put it at the body.
      E = 0.0;
      omega = Wrap(u);
    } else if (hm > 0.0) {
      // E from the true anomaly nu = u - omega, so that omega and M always place the
      // body where it is, however poorly a nearly circular orbit fixes omega.
      const double nu = u - omega;
      E = std::atan2(std::sqrt(std::fmax(0.0, 1.0 - e * e)) * std::sin(nu), e + std::cos(nu));
    } else {
      E = std::atan2(eSinE, eCosE);
    }
    E = Wrap(E);
    M = Wrap(E - e * std::sin(E));
  } else if (invA < -kSmall) {  // hyperbola
    const double absA = 1.0 / -invA;
    n = std::sqrt(mu / (absA * absA * absA));
    const double eCoshH = rm / absA + 1.0;
    const double eSinhH = rv / std::sqrt(mu * absA);
    e = std::sqrt(std::fmax(1.0, eCoshH * eCoshH - eSinhH * eSinhH));
    a = (e - 1.0) * absA;  // the first field holds q
    double x = eSinhH / eCoshH;
    x = std::fmax(-1.0 + 1e-16, std::fmin(1.0 - 1e-16, x));
    const double H = 0.5 * std::log((1.0 + x) / (1.0 - x));
    M = eSinhH - H;
  } else {  // parabola
    e = 1.0;
    a = (2.0 * rm - rv * rv / mu) / 2.0;  // q
    if (a > 0.0) {
      n = std::sqrt(mu / (2.0 * a * a * a));
      const double D = rv / std::sqrt(mu * 2.0 * a);
      M = D * (1.0 + D * D / 3.0);
    } else {
      a = 0.0;
      n = 0.0;
      M = 0.0;
    }
  }
  // Vectors too large or too small for doubles (|r| near 1e300) overflow on the way: no
  // elements then, rather than elements that are not numbers.
  const double values[7] = {a, e, i, Omega, omega, n, M};
  for (double x : values)
    if (!std::isfinite(x)) return false;
  el->a = a;
  el->e = e;
  el->i = i;
  el->Omega = Omega;
  el->omega = omega;
  el->n = n;
  el->M = M;
  return true;
}

void CalcPEM(double mu, const double* r, const double* v, double* p, double* e, double* angle) {
  double pv = 0.0, ev = 0.0, av = 0.0;
  if (r != nullptr && v != nullptr && mu > 0.0 && std::isfinite(mu) && Finite3(r) && Finite3(v)) {
    const double rm = Vmod(r, 3);
    double h[3];
    Vprod(r, v, h);
    pv = SV3prod(h, h) / mu;
    if (rm > 0.0) {
      const double invA = 2.0 / rm - SV3prod(v, v) / mu;
      const double rv = SV3prod(r, v);
      if (invA > kSmall) {
        const double a = 1.0 / invA;
        const double c = 1.0 - rm / a, s = rv / std::sqrt(mu * a);
        ev = std::sqrt(c * c + s * s);
      } else if (invA < -kSmall) {
        const double absA = -1.0 / invA;
        const double c = rm / absA + 1.0, s = rv / std::sqrt(mu * absA);
        ev = std::sqrt(std::fmax(0.0, c * c - s * s));
      } else {
        ev = 1.0;
      }
      av = std::acos(std::fmax(-1.0, std::fmin(1.0, r[0] / rm)));
      if (r[1] < 0.0) av = -av;
    }
  }
  if (p != nullptr) *p = pv;
  if (e != nullptr) *e = ev;
  if (angle != nullptr) *angle = av;
}

void Eq_Orb(double mu, const double* r, const double* v, double* frame) {
  if (frame == nullptr) return;
  static const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  if (r == nullptr || v == nullptr || !Finite3(r) || !Finite3(v) || !std::isfinite(mu)) {
    for (int k = 0; k < 9; ++k) frame[k] = kIdentity[k];
    return;
  }
  double h[3], w[3], hm;
  OrbitNormal(r, v, h, w, &hm);
  double eps[3];
  EccentricityVector(mu, r, v, h, eps);
  const double em = Vmod(eps, 3);
  double P[3], Q[3];
  if (mu > 0.0 && em / mu >= 1e-4) {
    Vnorm(eps, P, 3, nullptr);
    Vprod(w, P, Q);
  } else if (Vmod(r, 3) > 0.0) {
    // Near-circular: the perihelion is ill-defined, P is taken towards the body.
    double t[3];
    Vprod(w, r, t);
    Vnorm(t, Q, 3, nullptr);
    Vprod(Q, w, t);
    Vnorm(t, P, 3, nullptr);
  } else {
    for (int k = 0; k < 9; ++k) frame[k] = kIdentity[k];
    return;
  }
  for (int k = 0; k < 3; ++k) {
    frame[k] = P[k];
    frame[3 + k] = Q[k];
    frame[6 + k] = w[k];
  }
}
