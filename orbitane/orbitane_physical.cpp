// COrbitane: physical constants of the table bodies, visual magnitudes, phase and elongation,
// the Moon's phase and age, and osculating orbital motion.
#include <algorithm>
#include <cmath>

#include "orbitane_internal.h"
#include "ss_object.h"

using namespace orbitane;

namespace {

// GM of the default asteroid orbit, AU^3/day^2.
constexpr double kDefaultAsteroidGM = 2.0067522501017956e-18;
// Beyond this phase angle the (H, G) phase law is not applied (120°).
constexpr double kMaxAsteroidPhase = 2.094395102393133;
// Mean synodic month, days.
constexpr double kSynodicMonth = 29.530589;

// A zero vector has no direction, so the angle is then given as 0. The clamp matters because
// rounding can push the quotient just past 1 for parallel vectors, and acos would return NaN.
double Angle(const double* a, const double* b) {
  const double la = Vmod(a, 3), lb = Vmod(b, 3);
  if (la == 0.0 || lb == 0.0) return 0.0;
  return std::acos(std::clamp(SV3prod(a, b) / (la * lb), -1.0, 1.0));
}

// Illuminated fraction from the heliocentric vector h and the observer-to-body vector g;
// `fallback` when either is zero.
double Lit(const double* h, const double* g, double fallback) {
  const double lh = Vmod(h, 3), lg = Vmod(g, 3);
  if (lh * lg == 0.0) return fallback;
  // The angle between the two vectors equals the phase angle at the body, and the lit share is (1
  // + cos) / 2. Parallel vectors give 1 (full), perpendicular ones 0.5, opposite ones 0 (new).
  return (std::clamp(SV3prod(h, g) / (lh * lg), -1.0, 1.0) + 1.0) / 2.0;
}

// Takes the difference of the two mean rates, so both periods must be in the same unit. With 687
// and 365.25 days the rate is about 0.001282 per day, giving about 780 days. A zero period, or two
// equal ones that never drift apart, gives -1.
double Synodic(double period, double reference) {
  if (period == 0.0 || reference == 0.0) return -1.0;
  const double rate = std::fabs(1.0 / period - 1.0 / reference);
  return rate > 0.0 ? 1.0 / rate : -1.0;
}

}  // namespace

// ---- Constants of a table body ----

double COrbitane::GetRadiEq(SSO_ID id) {
  const SS_Object* body = GetSS_Object(id);
  return body ? body->radius : -1.0;
}

double COrbitane::GetOrbitalPeriod(SSO_ID id) {
  const SS_Object* body = GetSS_Object(id);
  return body ? body->orbitalPeriod : -1.0;
}

double COrbitane::GetPeriodRotation(SSO_ID id) {
  const SS_Object* body = GetSS_Object(id);
  return body ? body->rotationPeriod : -1.0;
}

// The result is in radians per unit of rotationPeriod and keeps its sign, so a negative period
// gives a negative velocity.
double COrbitane::GetAngVelocity(SSO_ID id) {
  const SS_Object* body = GetSS_Object(id);
  if (!body || body->rotationPeriod == 0.0) return -1.0;  // no (known) rotation period
  return kTwoPiTruncated / body->rotationPeriod;
}

// The table is asked first. An asteroid missing from it has a GM only while it is the current
// central body; otherwise the answer is -1, which callers test with mu > 0.
double COrbitane::GetGravity(SSO_ID id) {
  if (const SS_Object* body = GetSS_Object(id)) return body->gm;
  if (id.kind == kAstr && m_centralBody.kind == kAstr && m_centralBody.number == id.number)
    return kDefaultAsteroidGM;
  return -1.0;
}

// Gives the GM that the body moves around. Planets, asteroids and comets take the Sun's without a
// table lookup of their own, satellites ask their table object, and the remaining kinds go through
// GetCentralBodyID.
double COrbitane::GetParentGravity(SSO_ID id) {
  if (id.kind == kAstr || id.kind == kComt || id.kind == kPlnt || id.kind == kUAst || id.kind == kUCmt)
    return GetGravity(SSO_ID(kPlnt, kSunNumber));
  if (id.kind == kMoonKind) {
    SS_Object* body = GetSS_Object(id);
    return body ? body->GetCentralGM() : -1.0;
  }
  SSO_ID central;
  GetCentralBodyID(id, central);
  return GetGravity(central);
}

bool COrbitane::GetPolarAxes(SSO_ID id, double* out) {
  SS_Object* body = GetSS_Object(id);
  if (!body || !out || !UsableInstant(m_day, m_fraction)) return false;
  double axes[3];
  body->GetRotation(m_day, m_fraction, &axes[0], &axes[1], &axes[2]);
  // The axes are gathered locally and copied only once all three are finite, so a false return
  // leaves the caller's array untouched.
  if (!FiniteValues(axes, 3)) return false;
  std::memcpy(out, axes, sizeof axes);
  return true;
}

// ---- Magnitudes ----

bool COrbitane::RateDesignated(SSO_ID id, float* mag) {
  // Finds H and G in the loaded records, then applies the distance law and, for asteroids, the
  // phase law. The magnitude is written only on success.
  if (!m_slots) return false;
  const Slots& s = *m_slots;
  double H = 0.0, G = 0.15;
  bool found = false;
  const bool asteroid = id.kind == kUAst || id.kind == kAstr;
  // The kind picks the record type and the number must match too, so an object that is not loaded
  // in one of the three slots is not rated. The first match ends the search.
  for (int slot = 0; slot < 3 && !found; ++slot) {
    if (id.kind == kUAst && s.userAster[slot] && s.userAster[slot]->number == id.number) {
      H = s.userAster[slot]->H;
      G = s.userAster[slot]->G;
      found = true;
    } else if (id.kind == kUCmt && s.userComet[slot] && s.userComet[slot]->number == id.number) {
      H = s.userComet[slot]->H;
      found = true;
    } else if (id.kind == kAstr && s.aster[slot] &&
               RecordNumber(s.aster[slot]->bytes, kAsterNumberOffset) == id.number) {
      H = RecordFloat(s.aster[slot]->bytes, kAsterHOffset);
      G = RecordFloat(s.aster[slot]->bytes, kAsterGOffset);
      found = true;
    } else if (id.kind == kComt && s.comet[slot] &&
               RecordNumber(s.comet[slot]->bytes, kCometNumberOffset) == id.number) {
      H = RecordFloat(s.comet[slot]->bytes, kCometHOffset);
      found = true;
    }
  }
  if (!found) return false;
  double h[3];
  if (!GetHelVec2K(id, 0, h)) return false;
  // Points from the object to the observer, opposite to the usual line of sight; the minus sign in
  // the phase angle below turns h round in the same way, towards the Sun.
  const double toObserver[3] = {m_observerState[0] - h[0], m_observerState[1] - h[1], m_observerState[2] - h[2]};
  const double r = Vmod(h, 3), delta = Vmod(toObserver, 3);
  if (r * delta == 0.0 || !std::isfinite(H) || !std::isfinite(G)) return false;
  // Distances are in AU, so at r = 2 and delta = 1 the term adds 5 log10(2), about 1.51
  // magnitudes. Comets stop here, with no phase term.
  double m = H + 5.0 * std::log10(r * delta);
  if (asteroid) {
    // Phase angle at the object between the Sun and the observer; the (H, G) system
    // (Bowell et al. 1989) up to 120°.
    const double beta = std::acos(std::clamp(-SV3prod(h, toObserver) / (r * delta), -1.0, 1.0));
    if (beta <= kMaxAsteroidPhase) {
      // At beta = 0 both exponentials are 1, so law is 1 and nothing is subtracted. A G outside 0
      // to 1 can make law zero or negative, hence the test before the logarithm.
      const double t = std::tan(beta / 2.0);
      const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
      const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
      const double law = (1.0 - G) * phi1 + G * phi2;
      if (law > 0.0) m -= 2.5 * std::log10(law);
    }
  }
  // The test is made on the float, because a finite double can still overflow when narrowed.
  if (!std::isfinite(static_cast<float>(m))) return false;
  *mag = static_cast<float>(m);
  return true;
}

// Sends each kind to its own source of brightness: the table object, the loaded star record or the
// slot records. The output is set to kMagnitudeNone first, so a failed call with a valid pointer
// never leaves an old value there.
bool COrbitane::GetMagnitude(const SSO_ID& id, float* mag) {
  if (!mag) return false;
  *mag = kMagnitudeNone;
  if (id.kind == kPlnt || id.kind == kMoonKind) {
    SS_Object* body = GetSS_Object(id);
    double h[3];
    if (!body) return false;
    // A satellite's magnitude does not need its place to the metre.
    const bool placed = id.kind == kMoonKind
                            ? static_cast<SS_Moon*>(body)->RoughHelioPosition(m_day, m_fraction, m_observerState, h) == 0
                            : GetHelVec2K(id, 0, h);
    if (!placed) return false;
    if (body->RateMagnitude(m_day, m_fraction, m_observerState, h, mag) != 0 || !std::isfinite(*mag)) {
      *mag = kMagnitudeNone;
      return false;
    }
    return true;
  }
  if (IsStarLike(id.kind)) {
    if (!m_slots) return false;
    const Slots& s = *m_slots;
    // Kind and number must both match, since only one star-like record is held and a number alone
    // does not tell the kinds apart.
    if (!s.star || s.starKind != id.kind || s.star->number != id.number) return false;
    *mag = s.star->magnitude;
    return true;
  }
  if (id.kind == kUAst || id.kind == kAstr || id.kind == kUCmt || id.kind == kComt) {
    if (RateDesignated(id, mag)) return true;
    *mag = kMagnitudeNone;
  }
  return false;
}

// ---- Phase and elongation ----

void COrbitane::PhaseElongation(OBSERVER obs, SSO_ID id, double& phase, double& elongation, double& moonDistance,
                                double& moonPhase, double& moonAge) {
  // Outside the served range every output keeps its value.
  if (!UsableInstant(m_day, m_fraction)) return;
  // The vectors below depend on the current observer, so the caller's one is installed for the
  // calculation and the previous one is put back afterwards. Any new early return between the two
  // calls would leave the wrong observer in place.
  OBSERVER stored = m_observer;
  SetObserver(&obs);
  const SSO_ID sun(kPlnt, kSunNumber);
  const SSO_ID moon(kMoonKind, kMoonNumber);
  // Stays zero when no place can be found, and Angle then reports a Moon distance of 0.
  double objectDirection[3] = {};
  if (IsSolarSystemKind(id.kind)) {
    double h[3] = {}, g[3] = {}, s[3] = {};
    const bool haveH = GetHelVec2K(id, 0, h);
    const bool haveG = GetRefVec2K(id, 0, g);
    if (haveH && haveG) phase = Lit(h, g, phase);
    GetRefVec2K(sun, 0, s);
    elongation = VectorsAngle(s, g);
    double se[3], ge[3], sSph[3], gSph[3];
    MV3prod(m_eq2ecl2000, s, se);
    MV3prod(m_eq2ecl2000, g, ge);
    psf(se, 1.0, sSph);
    psf(ge, 1.0, gSph);
    // The elongation is positive when the object lies east of the Sun in ecliptic longitude and
    // negative when west. The sine copes with the wrap at 360°: Sun at 350° and object at 20°
    // differ by -330°, whose sine is +0.5, so east.
    if (std::sin(gSph[1] - sSph[1]) < 0.0) elongation = -elongation;
    std::memcpy(objectDirection, g, sizeof g);
  } else {
    double sunPlace[3], objectPlace[3];
    GetRADecVis(sun, sunPlace, 0.0);
    if (GetRADecVis(id, objectPlace, 0.0)) {
      double a[3], b[3];
      // The radius is set to 1 so that the dot product of the two vectors is directly the cosine
      // of the elongation.
      const double sa[3] = {1.0, sunPlace[1], sunPlace[2]}, oa[3] = {1.0, objectPlace[1], objectPlace[2]};
      sfp1(const_cast<double*>(sa), a);
      sfp1(const_cast<double*>(oa), b);
      elongation = std::acos(std::clamp(SV3prod(a, b), -1.0, 1.0));
      double sunLon, sunLat, objLon, objLat;
      FromRAToEclAng(false, &sunPlace[1], &sunPlace[2], &sunLon, &sunLat);
      FromRAToEclAng(false, &objectPlace[1], &objectPlace[2], &objLon, &objLat);
      if (std::sin(objLon - sunLon) < 0.0) elongation = -elongation;
      // Compare with the Moon in the same (J2000) frame as the solar-system vectors.
      V3Mprod(b, m_date, objectDirection);
    }
  }
  double moonFromObserver[3] = {};
  GetRefVec2K(moon, 0, moonFromObserver);
  // The Moon's distance from itself is set to exactly 0, as acos close to 1 magnifies rounding
  // into a small angle.
  moonDistance = (id.kind == kMoonKind && id.number == kMoonNumber) ? 0.0 : Angle(moonFromObserver, objectDirection);
  // Uses the Moon's vector from its central body rather than from the observer, so the phase does
  // not depend on where the observer stands.
  double moonHelio[3] = {}, moonCentral[3] = {};
  if (GetHelVec2K(moon, 0, moonHelio) && GetVecCentre2K(moon, 0, moonCentral))
    moonPhase = Lit(moonHelio, moonCentral, moonPhase);
  SetObserver(&stored);

  long newMoonDay = m_day;
  double newMoonFraction = m_fraction, u = 0.0, gamma = 0.0, radius = 0.0;
  PossibilityOfEclipse(2, &newMoonDay, &newMoonFraction, u, gamma, radius);
  // Days and fractions are subtracted separately to keep precision, and the age is cut to whole
  // days. From day 2451550, fraction 0.75, to day 2451560, fraction 0.25, the sum is 10 - 0.5 =
  // 9.5, giving 9.
  moonAge = std::trunc((static_cast<double>(m_day) - static_cast<double>(newMoonDay)) + (m_fraction - newMoonFraction));
}

// ---- Orbital motion ----

void COrbitane::GetMotionInfoSSO(MotionDataSSO* m) {
  if (!m) return;
  const SSO_ID id = m->id;
  m->elements = Elements{};
  m->orbitalPeriod = -1.0;
  m->synodicPeriod = -1.0;
  m->rotationPeriod = -1.0;
  double state[6] = {};
  double mu = -1.0;
  bool have = false;
  if (id.kind == kPlnt) {
    have = GetHelVec2K(id, 1, state);
    MV3prod(m_eq2ecl2000, state, state);
    MV3prod(m_eq2ecl2000, state + 3, state + 3);
    mu = GetParentGravity(id);
    m->orbitalPeriod = GetOrbitalPeriod(id);
    m->rotationPeriod = GetPeriodRotation(id);
    if (id.number != kEarthNumber && id.number != kSunNumber)
      m->synodicPeriod = Synodic(m->orbitalPeriod, GetOrbitalPeriod(SSO_ID(kPlnt, kEarthNumber)));
  } else if (id.kind == kMoonKind) {
    have = GetVecCentre2K(id, 1, state);
    // A satellite's number holds its planet's number in the hundreds: 501 / 100 gives 5.
    const SSO_ID planet(kPlnt, id.number / 100);
    if (id.number != kMoonNumber) {
      double equator[9], rotation[9];
      // The fixed epoch 2451545 (J2000) refers the elements to the planet's equator of that date,
      // not of the current instant. If no matrix is available, the state stays unrotated.
      if (GetMtrxEq2K_PlEq(planet, 2451545, 0.0, equator, rotation)) {
        MV3prod(equator, state, state);
        MV3prod(equator, state + 3, state + 3);
      }
    }
    mu = GetGravity(planet);
    m->orbitalPeriod = GetOrbitalPeriod(id);
    m->rotationPeriod = GetPeriodRotation(id);
    m->synodicPeriod = id.number == kMoonNumber ? kSynodicMonth
                                                : Synodic(m->orbitalPeriod, GetOrbitalPeriod(planet));
  } else if (id.kind == kAstr || id.kind == kComt) {
    have = GetHelVec2K(id, 1, state);
    MV3prod(m_eq2ecl2000, state, state);
    MV3prod(m_eq2ecl2000, state + 3, state + 3);
    mu = GetGravity(SSO_ID(kPlnt, kSunNumber));
    float H = 0.0f;
    if (m_slots) {
      const Slots& s = *m_slots;
      if (id.kind == kAstr && s.aster[kAimSlot]) H = RecordFloat(s.aster[kAimSlot]->bytes, kAsterHOffset);
      if (id.kind == kComt && s.comet[kAimSlot]) H = RecordFloat(s.comet[kAimSlot]->bytes, kCometHOffset);
    }
    m->magnitude = H;
  } else {
    return;
  }
  // A body at the centre (the Sun) or without a known central mass has no elements.
  if (have && mu > 0.0 && VectorToElements(mu, state, state + 3, &m->elements)) {
    // The elements describe the orbit at this very instant, so the current time is their epoch.
    m->elements.epochDay = m_day;
    m->elements.epochFraction = m_fraction;
    if (id.kind == kAstr || id.kind == kComt) {
      const double limit = id.kind == kAstr ? 1.0 : 0.99999;
      // An open orbit has no period and gets 0, which differs from the -1 left when no elements
      // were found. The comet limit also excludes nearly parabolic orbits, where a tiny change in
      // e alters the period enormously.
      m->orbitalPeriod = (m->elements.e < limit && m->elements.n > 0.0) ? kTwoPiTruncated / m->elements.n : 0.0;
    }
  }
}
