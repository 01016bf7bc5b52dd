// COrbitane: positions and vectors of the table bodies and of the designated objects
// (catalogue and user asteroids and comets, user spacecraft, two-line-element satellites,
// spacecraft trajectories), relative to the central body, the Sun or the observer.
#include <algorithm>
#include <cmath>
#include <new>

#include "orbitane_internal.h"
#include "ss_object.h"

using namespace orbitane;

namespace {

int Width(char vel) { return vel ? 6 : 3; }

// Samples of one trajectory are read at most this far (a trajectory ends with number -1).
constexpr int kTrajectoryLimit = 1000000;

// Row vector times matrix for a position and, when asked, a velocity.
void RowTimes(double* state, const double* m, char vel) {
  V3Mprod(state, m, state);
  if (vel) V3Mprod(state + 3, m, state + 3);
}

// Linear interpolation of a trajectory at the instant t (Julian date): copies the nearest
// sample beyond either end. Two samples at the same instant give the earlier one.
bool InterpolateTrajectory(const SSO_TrajectorySample* trajectory, std::int32_t number, long day, double fraction,
                           SSO_TrajectorySample* out) {
  if (!trajectory) return false;
  int first = -1;
  for (int k = 0; k < kTrajectoryLimit && trajectory[k].number != -1; ++k) {
    if (trajectory[k].number == number) {
      first = k;
      break;
    }
  }
  if (first < 0) return false;
  const double t = static_cast<double>(day) + fraction;
  auto instant = [&](int k) { return static_cast<double>(trajectory[k].day) + trajectory[k].fraction; };
  auto sameCraft = [&](int k) { return k < kTrajectoryLimit && trajectory[k].number == number; };
  int k = first;
  while (sameCraft(k + 1) && instant(k + 1) <= t) ++k;
  *out = trajectory[k];
  if (instant(k) <= t && sameCraft(k + 1)) {
    const SSO_TrajectorySample& s0 = trajectory[k];
    const SSO_TrajectorySample& s1 = trajectory[k + 1];
    const double span = instant(k + 1) - instant(k);
    const double w = span > 0.0 ? (t - instant(k)) / span : 0.0;
    for (int j = 0; j < 7; ++j) out->elements[j] = s0.elements[j] + w * (s1.elements[j] - s0.elements[j]);
    const double e = out->elements[1];
    double a0 = s0.elements[6], a1 = s1.elements[6];
    if (std::fabs(a1 - a0) > kPi && e < 1.0) {
      // The anomaly crossed the 0/2π seam: interpolate the short way round.
      if (a1 < a0)
        a1 += kTwoPiTruncated;
      else
        a0 += kTwoPiTruncated;
      out->elements[6] = std::fmod(a0 + w * (a1 - a0), kTwoPiTruncated);
    }
  }
  out->day = day;
  out->fraction = fraction;
  return true;
}

}  // namespace

// ---- Designated objects ----

namespace {

// Copies a caller's record into one slot: a catalogue record byte by byte, as far as the
// slot's record reaches (the rest of the stored record is zero); the library's own records
// by a typed copy.
void StoreRecord(COrbitane::Slots& s, int slot, std::uint32_t kind, const void* data) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  if (kind == kAstr) {
    tagAster_SPH record{};
    std::copy(bytes, bytes + StoredLength(kind, slot), record.bytes);
    s.aster[slot] = record;
  } else if (kind == kComt) {
    tagComet_SPH record{};
    std::copy(bytes, bytes + StoredLength(kind, slot), record.bytes);
    s.comet[slot] = record;
    s.cometLength[slot] = StoredLength(kind, slot);
  } else if (kind == kUAst) s.userAster[slot] = *static_cast<const SSO_UserAsteroid*>(data);
  else if (kind == kUCmt) s.userComet[slot] = *static_cast<const SSO_UserComet*>(data);
  else if (kind == kUSco) s.userCraft[slot] = *static_cast<const SSO_UserSpacecraft*>(data);
  else if (kind == kTle) s.tle[slot] = *static_cast<const TLE_Vector*>(data);
}

}  // namespace

// A 'TLE_' record is the caller's 80-byte element set, copied as such.
static_assert(sizeof(TLE_Vector) == 80, "TLE_Vector: ten doubles");

int StoredLength(std::uint32_t kind, int slot) {
  if (kind == kAstr) return slot == kAdditionalSlot ? 83 : tagAster_SPH::kSize;
  if (kind == kComt) return slot == kAdditionalSlot ? tagComet_SPH::kSize : 76;
  return 0;
}

void COrbitane::SetAimObject(SSO_ID id, void* data) {
  if (!m_slots) return;
  Slots& s = *m_slots;
  if (id.kind == kScft) {
    s.trajectory[kAimSlot] = static_cast<const SSO_TrajectorySample*>(data);
    s.trajectory[kAdditionalSlot] = s.trajectory[kAimSlot];
    s.trajectory[kLocateSlot] = nullptr;
    return;
  }
  if (!data) return;
  if (IsStarLike(id.kind)) {
    s.star = *static_cast<const SSO_StarLike*>(data);
    s.starKind = id.kind;
    return;
  }
  StoreRecord(s, kAimSlot, id.kind, data);
}

void COrbitane::SetLocateObject(SSO_ID id, void* data) {
  if (!m_slots) return;
  Slots& s = *m_slots;
  if (id.kind == kScft) {
    s.trajectory[kLocateSlot] = static_cast<const SSO_TrajectorySample*>(data);
    s.trajectory[kAdditionalSlot] = s.trajectory[kLocateSlot];
    s.trajectory[kAimSlot] = nullptr;
    return;
  }
  if (data) StoreRecord(s, kLocateSlot, id.kind, data);
}

void COrbitane::SetAdditionalObject(SSO_ID id, void* data) {
  if (!m_slots) return;
  Slots& s = *m_slots;
  if (id.kind == kScft) {
    s.trajectory[kAdditionalSlot] = static_cast<const SSO_TrajectorySample*>(data);
    s.trajectory[kAimSlot] = nullptr;
    s.trajectory[kLocateSlot] = nullptr;
    return;
  }
  if (data) StoreRecord(s, kAdditionalSlot, id.kind, data);
}

double COrbitane::GetCentralBodyID(SSO_ID id, SSO_ID& central) {
  if (!m_slots) return 0.0;
  const Slots& s = *m_slots;
  if (id.kind == kMoonKind) {
    central = SSO_ID(kPlnt, id.number / 100);
  } else if (id.kind == kScft && GetSS_Object(id)) {
    const SS_Object* parent = GetSS_Object(id)->parent;
    central = SSO_ID(kPlnt, kSunNumber);
    for (const auto& entry : m_table)
      if (entry.second == parent) central = entry.first;
  } else if (id.kind == kScft) {
    static const int kOrder[3] = {kAimSlot, kLocateSlot, kAdditionalSlot};
    for (int slot : kOrder) {
      SSO_TrajectorySample sample;
      if (InterpolateTrajectory(s.trajectory[slot], id.number, m_day, m_fraction, &sample)) {
        central = SSO_ID(sample.bodyKind, sample.bodyNumber, "", id.flag);
        try {
          central.name = id.name;
        } catch (const std::bad_alloc&) {
          // Out of memory: the central body keeps an empty name.
        }
        break;
      }
    }
  } else if (id.kind == kUSco) {
    for (int slot : {kAimSlot, kLocateSlot}) {
      if (s.userCraft[slot] && s.userCraft[slot]->number == id.number) {
        central = SSO_ID(s.userCraft[slot]->centralKind, s.userCraft[slot]->centralNumber);
        break;
      }
    }
  } else if (id.kind == kTle) {
    central = SSO_ID(kPlnt, kEarthNumber);
  } else {
    central = SSO_ID(kPlnt, kSunNumber);
  }
  return 0.0;
}

// ---- Orbit evaluations ----

bool COrbitane::DesignatedOrbitState(SSO_ID id, char vel, double* out) {
  if (!m_slots) return false;
  const Slots& s = *m_slots;
  double position[3] = {}, velocity[3] = {};
  bool found = false, ok = false;
  const double sunGM = GetGravity(SSO_ID(kPlnt, kSunNumber));
  for (int slot = 0; slot < 3 && !found; ++slot) {
    if (id.kind == kUAst && s.userAster[slot] && s.userAster[slot]->number == id.number) {
      found = true;
      ok = Kepler(vel ? 1 : 0, sunGM, m_day, m_fraction, s.userAster[slot]->elements, position, velocity);
    } else if (id.kind == kUCmt && s.userComet[slot] && s.userComet[slot]->number == id.number) {
      found = true;
      ok = Kepler(vel ? 1 : 0, sunGM, m_day, m_fraction, s.userComet[slot]->elements, position, velocity);
    } else if (id.kind == kAstr) {
      if (m_centralBody.kind == kAstr && m_centralBody.number == id.number) {
        found = true;
        ok = Kepler(vel ? 1 : 0, sunGM, m_day, m_fraction, m_defaultAsteroid, position, velocity);
      } else if (s.aster[slot] && RecordNumber(s.aster[slot]->bytes, kAsterNumberOffset) == id.number) {
        found = true;
        double state[6] = {};
        ok = KeplerPQ(vel ? 1 : 0, m_day, m_fraction, &*s.aster[slot], state);
        std::memcpy(position, state, sizeof position);
        std::memcpy(velocity, state + 3, sizeof velocity);
      }
    } else if (id.kind == kComt && s.comet[slot] &&
               RecordNumber(s.comet[slot]->bytes, kCometNumberOffset) == id.number) {
      found = true;
      // A 76-byte comet record (aim and locate slots) ends before the orbit's fields.
      if (s.cometLength[slot] < tagComet_SPH::kSize) break;
      double state[6] = {};
      ok = KeplerPQComets(vel ? 1 : 0, m_day, m_fraction, &*s.comet[slot], state);
      std::memcpy(position, state, sizeof position);
      std::memcpy(velocity, state + 3, sizeof velocity);
    }
  }
  if (!found) return false;
  // Kepler gives zeros for elements that describe no orbit; a state that did not converge
  // is still the best at hand and is used.
  if (!ok && position[0] == 0.0 && position[1] == 0.0 && position[2] == 0.0) return false;
  // Ecliptic J2000 -> equator J2000.
  V3Mprod(position, m_eq2ecl2000, out);
  if (vel) V3Mprod(velocity, m_eq2ecl2000, out + 3);
  return true;
}

bool COrbitane::ElementsState(const double* elements7, std::uint32_t frame, long epochDay, double epochFraction,
                              bool fromSample, char vel, double* out) {
  const double mu = GetGravity(m_centralBody);
  if (!(mu > 0.0)) return false;  // an unknown or massless central body has no orbit
  Elements el{};
  if (fromSample) {
    // q, e, i, Omega, omega, (kept angle), M at the sample's instant
    const double q = elements7[0], e = elements7[1];
    el.e = e;
    el.a = e < 1.0 ? q / (1.0 - e) : q;
    el.i = elements7[2];
    el.Omega = elements7[3];
    el.omega = elements7[4];
    el.M = elements7[6];
    const double a = std::fabs(e < 1.0 ? el.a : (e > 1.0 ? q / (e - 1.0) : q));
    el.n = e == 1.0 ? std::sqrt(mu / (2.0 * q * q * q)) : std::sqrt(mu / (a * a * a));
    el.epochDay = epochDay;
    el.epochFraction = epochFraction;
  } else {
    std::memcpy(&el.a, elements7, 7 * sizeof(double));
    el.epochDay = epochDay;
    el.epochFraction = epochFraction;
  }
  double position[3] = {}, velocity[3] = {};
  if (!Kepler(vel ? 1 : 0, mu, m_day, m_fraction, el, position, velocity) && position[0] == 0.0 &&
      position[1] == 0.0 && position[2] == 0.0)
    return false;
  std::memcpy(out, position, sizeof position);
  if (vel) std::memcpy(out + 3, velocity, sizeof velocity);
  // Frame body: 11 the ecliptic of J2000 (frame word 0), 3 the Earth's equator (1), else the
  // central body's equator.
  m_frameBody = SSO_ID(kPlnt, frame == 0 ? kEclipticFrame : frame == 1 ? kEarthNumber : m_centralBody.number);
  if (frame == 0) {
    RowTimes(out, m_eq2ecl2000, vel);
  } else if (frame != 1 && !(m_centralBody.kind == kPlnt && m_centralBody.number == kEarthNumber)) {
    double equator[9], rotation[9];
    Identity(equator);
    if (GetMtrxEq2K_PlEq(m_centralBody, 2451545, 0.0, equator, rotation)) RowTimes(out, equator, vel);
  }
  return true;
}

bool COrbitane::SpacecraftState(SSO_ID id, char vel, double* out) {
  if (!m_slots) return false;
  const Slots& s = *m_slots;
  SSO_TrajectorySample sample;
  bool found = false;
  for (int slot : {kAdditionalSlot, kAimSlot, kLocateSlot}) {
    if (InterpolateTrajectory(s.trajectory[slot], id.number, m_day, m_fraction, &sample)) {
      found = true;
      break;
    }
  }
  if (!found) return false;
  m_centralBody = SSO_ID(sample.bodyKind, sample.bodyNumber);
  return ElementsState(sample.elements, sample.frame, sample.day, sample.fraction, true, vel, out);
}

namespace {

// State of a satellite from two-line elements `days` (UTC) after their epoch: SGP4/SDP4 in the
// models' frame, the true equator of date with the mean equinox (its x axis lies at the
// Greenwich mean sidereal time from the Earth's meridian), turned to the true equinox by the
// equation of the equinoxes and back to the J2000 equator with the precession and nutation
// matrices. Seen from the ground the equation of the equinoxes (up to 1.2") grows by the ratio
// of the satellite's distances from the Earth's centre and from the observer: 90" for the ISS
// overhead. The converter is created on first use and kept.
bool TwoLineElementsState(TLEConvert*& converter, TLE_Vector elements, double days, const double* trueEquator,
                          double equinoxes, char vel, double* out) {
  if (!converter) converter = new (std::nothrow) TLEConvert;
  if (!converter) return false;
  double state[6];
  if (converter->TLE2Vec(elements, state, days) != 0) return false;
  const double c = std::cos(equinoxes), s = std::sin(equinoxes);
  for (int k = 0; k < 6; k += 3) {
    const double x = state[k], y = state[k + 1];
    state[k] = c * x - s * y;
    state[k + 1] = s * x + c * y;
  }
  V3Mprod(state, trueEquator, out);
  if (vel) V3Mprod(state + 3, trueEquator, out + 3);
  return true;
}

}  // namespace

bool COrbitane::UserSpacecraftState(SSO_ID id, char vel, double* out) {
  if (!m_slots) return false;
  const Slots& s = *m_slots;
  // Two-line elements count time in UTC: the current instant is dynamical time.
  const double deltaT = ET_UT::Get(m_day, m_fraction) / kSecondsPerDay;
  // The models' frame is the Earth's true equator whoever observes: its matrices of date.
  double trueEquator[9];
  M3prod(m_nutation, m_precession, trueEquator);
  const double equinoxes = m_nutLongitude * std::cos(m_meanObliquity + m_nutObliquity);
  if (id.kind == kTle) {
    // A 'TLE_' record (the 80-byte element set, which carries no number): the first slot that
    // holds one, aim, locate, then additional; the satellite moves about the Earth.
    for (int slot : {kAimSlot, kLocateSlot, kAdditionalSlot}) {
      if (!s.tle[slot]) continue;
      const TLE_Vector& elements = *s.tle[slot];
      m_centralBody = SSO_ID(kPlnt, kEarthNumber);
      const double epochDay = std::floor(elements.epochJD);
      const double days = (static_cast<double>(m_day) - epochDay) + (m_fraction - (elements.epochJD - epochDay)) - deltaT;
      return TwoLineElementsState(m_tle, elements, days, trueEquator, equinoxes, vel, out);
    }
    return false;
  }
  const SSO_UserSpacecraft* record = nullptr;
  for (int slot : {kAimSlot, kLocateSlot}) {  // user spacecraft: aim, then locate
    const std::optional<SSO_UserSpacecraft>& r = s.userCraft[slot];
    if (r && r->number == id.number) {
      record = &*r;
      break;
    }
  }
  if (!record) {
    m_centralBody = SSO_ID();
    return false;
  }
  m_centralBody = SSO_ID(record->centralKind, record->centralNumber);
  if (record->frame == kTle) {
    if (!UsableInstant(record->tleEpochDay, record->tleEpochFraction)) return false;
    const double days = (static_cast<double>(m_day) - static_cast<double>(record->tleEpochDay)) +
                        (m_fraction - record->tleEpochFraction) - deltaT;
    return TwoLineElementsState(m_tle, record->tle, days, trueEquator, equinoxes, vel, out);
  }
  return ElementsState(&record->elements.a, record->frame, record->elements.epochDay, record->elements.epochFraction,
                       false, vel, out);
}

// ---- Vectors ----

// Every vector call: false for a null output or an instant outside the served range, and a
// state is given as success only when all its values are finite.
bool COrbitane::GetVecCentre2K(const SSO_ID& id, char vel, double* out) {
  if (!out || !UsableInstant(m_day, m_fraction)) return false;
  bool ok = false;
  // Table bodies, spacecraft from plug-ins included.
  if (id.kind == kPlnt || id.kind == kMoonKind || (id.kind == kScft && GetSS_Object(id))) {
    SS_Object* body = GetSS_Object(id);
    ok = body && body->GetCentralState(m_day, m_fraction, vel != 0, out) == 0;
  } else if (id.kind == kUAst || id.kind == kUCmt || id.kind == kAstr || id.kind == kComt) {
    ok = DesignatedOrbitState(id, vel, out);
  } else if (id.kind == kScft) {
    ok = SpacecraftState(id, vel, out);
  } else if (id.kind == kUSco || id.kind == kTle) {
    ok = UserSpacecraftState(id, vel, out);
  }
  return ok && FiniteValues(out, Width(vel));
}

bool COrbitane::GetHelVec2K(const SSO_ID& id, char vel, double* out) {
  if (!out) return false;
  std::memset(out, 0, Width(vel) * sizeof(double));
  if (!UsableInstant(m_day, m_fraction)) return false;
  bool ok = false;
  if (id.kind == kPlnt || id.kind == kMoonKind || (id.kind == kScft && GetSS_Object(id))) {
    SS_Object* body = GetSS_Object(id);
    ok = body && body->GetHelioState(m_day, m_fraction, vel != 0, out) == 0;
  } else if (id.kind == kAstr || id.kind == kComt || id.kind == kUAst || id.kind == kUCmt) {
    ok = GetVecCentre2K(id, vel, out);
  } else if (id.kind == kScft || id.kind == kUSco || id.kind == kTle) {
    double central[6] = {};
    if (!GetVecCentre2K(id, vel, central)) return false;
    if (m_centralBody.number == -1) return false;
    double base[6] = {};
    // A copy: the central body's own evaluation may set m_centralBody anew.
    const SSO_ID centre = m_centralBody;
    if (!GetHelVec2K(centre, vel, base)) return false;
    for (int k = 0; k < Width(vel); ++k) out[k] = base[k] + central[k];
    ok = true;
  }
  return ok && FiniteValues(out, Width(vel));
}

bool COrbitane::GetHelVecCur(SSO_ID id, char vel, double* out) {
  if (!GetHelVec2K(id, vel, out)) return false;
  MV3prod(m_date, out, out);
  if (vel) MV3prod(m_date, out + 3, out + 3);
  return FiniteValues(out, Width(vel));
}

bool COrbitane::GetRefVec2K(const SSO_ID& id, char vel, double* out) {
  if (!out || !UsableInstant(m_day, m_fraction)) return false;
  const int n = Width(vel);
  if (id.kind == m_observer.bodyKind && id.number == m_observer.bodyNumber) {
    for (int k = 0; k < n; ++k) out[k] = -m_observerOffset[k];
  } else if (id.kind == kMoonKind && m_observer.bodyKind == kPlnt && id.number / 100 == m_observer.bodyNumber) {
    if (!GetVecCentre2K(id, vel, out)) return false;
    for (int k = 0; k < n; ++k) out[k] -= m_observerOffset[k];
  } else {
    if (!GetHelVec2K(id, vel, out)) return false;
    for (int k = 0; k < n; ++k) out[k] -= m_observerState[k];
  }
  return FiniteValues(out, n);
}

bool COrbitane::GetRefVecCur(SSO_ID id, char vel, double* out) {
  if (!GetHelVec2K(id, vel, out)) return false;
  for (int k = 0; k < Width(vel); ++k) out[k] -= m_observerState[k];
  MV3prod(m_date, out, out);
  if (vel) MV3prod(m_date, out + 3, out + 3);
  return FiniteValues(out, Width(vel));
}

bool COrbitane::GetVec_PlEq(SSO_ID id, char vel, double* out) {
  if (!GetVecCentre2K(id, vel, out)) return false;
  const int count = vel ? 2 : 1;
  MVarrProd(m_date, out, out, 3, 3, count);
  MVarrProd(m_bodyFixed, out, out, 3, 3, count);
  return FiniteValues(out, Width(vel));
}
