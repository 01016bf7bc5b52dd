// CRozOvudaEvents: the sky diary's events of an interval for one observer.
//
// Seasons, Moon phases and the conjunctions, oppositions and quadratures of the planets
// with the Sun are found on geocentric apparent ecliptic longitudes of date (the Sun's own;
// the body's minus the Sun's), as published seasons, phases and oppositions are defined.
// Conjunctions of the Moon and the planets with each other are found in right ascension
// (CQVConjunc) and refined for the observer's place. The searches walk their interval on a
// grid, bracket the sign changes of their function and refine them by regula falsi (a
// function that jumps across +-pi is not taken for a root); the Moon's phases are predicted
// from the mean lunation and refined by secant steps. Entries are in UT.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>

#include "internal.h"
#include "mathvoro.h"

using namespace almavent_internal;

namespace {

constexpr double kFineTolerance = 4.848136811095216e-8;  // rad: 0.01"
constexpr double kContactStep = 0.08333333333333333;      // days (2 hours)
constexpr double kOccultationSpan = 0.125;                 // days (3 hours) either side of a conjunction
constexpr double kFiveDegrees = 0.08726646259971389;
constexpr double kCivilTwilight = -0.10471975511965667;   // -6 deg
constexpr double kEighteenDegrees = 0.31415926535897;
constexpr double kConjunctionRadius = 0.5235987755982834;  // 30 deg, first-stage group limit

constexpr double kJ2000 = 2451545.0;                       // JD (TT) of J2000.0
constexpr double kJulianCentury = 36525.0;                  // days
constexpr double kPrecessionRateCorrection = -0.29965 * kRadiansPerArcsecond;  // rad per Julian century

constexpr double kMeanNewMoon = 2451550.09766;  // JDE of the mean new moon of lunation 0 (2000)
constexpr double kSynodicMonth = 29.530588861;  // days

// JDE of a phase of lunation k (k + 0, .25, .5, .75) from the mean phase and the two
// largest periodic terms of Meeus, Astronomical Algorithms, ch. 49 (within a few hours).
double MeanPhase(double k, int quarter) {
  const double M = (2.5534 + 29.10535670 * k) * kRadiansPerDegree;     // the Sun's mean anomaly
  const double Mp = (201.5643 + 385.81693528 * k) * kRadiansPerDegree;  // the Moon's mean anomaly
  const double t = kMeanNewMoon + kSynodicMonth * k;
  if (quarter == 0 || quarter == 2) return t - 0.4072 * std::sin(Mp) + 0.1721 * std::sin(M);
  return t - 0.6280 * std::sin(Mp) + 0.1720 * std::sin(M);
}

// A root of F near the estimate t (F changing by about 0.21 rad a day there): secant steps
// to |F| < tolerance; when they do not settle, regula falsi on the bracket of +-2 days.
template <class Fn>
double Refine(Fn&& F, double t, double tolerance) {
  double t0 = t, f0 = F(t0);
  double t1 = t0 - f0 / 0.2128, f1 = F(t1);
  for (int i = 0; i < 8 && std::fabs(f1) >= tolerance; ++i) {
    if (f1 == f0) break;
    const double t2 = t1 - f1 * (t1 - t0) / (f1 - f0);
    t0 = t1;
    f0 = f1;
    t1 = t2;
    f1 = F(t1);
  }
  if (std::fabs(f1) < tolerance && std::fabs(t1 - t) < 2.0) return t1;
  return RegulaFalsi(F, t - 2.0, t + 2.0, tolerance);
}

double TargetCode(double target, const double* targets, const std::int32_t* codes, int n) {
  for (int k = 0; k < n; ++k)
    if (targets[k] == target) return codes[k];
  return 0;
}

}  // namespace

struct CRozOvudaEvents::Impl {
  CRozOvudaEvents& e;
  explicit Impl(CRozOvudaEvents& owner) : e(owner) {}

  COrbitane* engine() { return e.m_SolSys; }

  // Runs one search; an error that stops it half way is recorded with a trace line (its
  // entries found so far stay in the list, which is then incomplete).
  template <class Fn>
  void Guard(const char* search, Fn&& body) {
    try {
      body();
    } catch (const std::exception& error) {
      Fail(search, error.what());
    } catch (...) {
      Fail(search, "an unknown error");
    }
  }
  // Allocates nothing: it runs in a handler, possibly of an exhausted memory.
  void Fail(const char* search, const char* why) {
    char line[256];
    std::snprintf(line, sizeof line, "almavent: %s stopped: %s\n", search, why);
    Trace(line);
    if (e.m_failure[0] == '\0') e.m_failure = search;
  }

  bool geocentric = false;  // the engine's observer is the Earth's centre
  void Geocentric() {
    if (geocentric) return;
    OBSERVER g = Geocentre();
    engine()->SetObserver(&g);
    geocentric = true;
  }
  void AtPlace() {
    OBSERVER p = e.m_place;
    engine()->SetObserver(&p);
    geocentric = false;
  }
  void Move(double t) {
    long day;
    double fraction;
    Split(t, &day, &fraction);
    engine()->UpdateSys(day, fraction);
  }
  void Place(const SSO_ID& id, double* out) { Apparent(engine(), e.m_lightTimes, id, out); }
  // Apparent ecliptic longitude of date at the engine instant.
  double Longitude(const SSO_ID& id) {
    double p[3], lon = 0.0, lat = 0.0;
    Place(id, p);
    engine()->FromRAToEclAng(false, &p[1], &p[2], &lon, &lat);
    return lon;
  }
  double AngularRadius(const SSO_ID& id, double distance) {
    const double r = engine()->GetRadiEq(id);
    if (!(r > 0.0) || !(distance > 0.0)) return 0.0;
    return std::atan(r / (distance * kKilometresPerAU));
  }
  static double Separation(const double* a, const double* b) {
    const double c = std::sin(a[2]) * std::sin(b[2]) + std::cos(a[2]) * std::cos(b[2]) * std::cos(a[1] - b[1]);
    return std::acos(std::clamp(c, -1.0, 1.0));
  }

  void Add(double et, std::int32_t code, void* detail) {
    ROZENTRY entry;
    entry.instant = et - DeltaTDays(et);
    entry.code = code;
    entry.detail = detail;
    e.m_results.push_back(entry);
  }

  SUNEVENT* SunRecord(double et) {
    Geocentric();
    Move(et);
    const SSO_ID sun(kPlnt, kSunNumber);
    double p[3];
    Place(sun, p);
    auto* s = new SUNEVENT;
    s->instant = et - DeltaTDays(et);
    s->distance = p[0];
    s->angularRadius = AngularRadius(sun, p[0]);
    return s;
  }

  // Event record of object and second at the ET instant for the observer's place.
  ROZEVENT* EventRecord(const SSO_ID& object, const SSO_ID& second, double et) {
    AtPlace();
    Move(et);
    auto* r = new ROZEVENT;
    r->object = object;
    r->second = second;
    r->instant = et - DeltaTDays(et);
    double po[3], ps[3], psun[3];
    Place(object, po);
    Place(second, ps);
    Place(SSO_ID(kPlnt, kSunNumber), psun);
    engine()->FromRAToAzm(false, &po[1], &po[2], &r->azimuth, &r->altitude);
    double sunAz = 0.0, sunAlt = 0.0;
    engine()->FromRAToAzm(false, &psun[1], &psun[2], &sunAz, &sunAlt);
    r->distance = po[0];
    r->constellation = char(engine()->RADecInConstell(po[1], po[2]));
    const double elongation = Separation(po, psun);
    if (r->altitude < kFiveDegrees)
      r->visibility = 0;
    else if (sunAlt > kCivilTwilight || elongation < kEighteenDegrees)
      r->visibility = 1;
    else
      r->visibility = 2;
    auto rated = [](const SSO_ID& id) { return id.kind == kPlnt || id.kind == kMoon; };
    float m = 20.0f;
    if (rated(object) && engine()->GetMagnitude(object, &m)) r->magnitude = m;
    m = 20.0f;
    if (rated(second) && engine()->GetMagnitude(second, &m)) r->secondMagnitude = m;
    double phase = 0, elong = 0, md = 0, mp = 0, age = 0;
    engine()->PhaseElongation(e.m_place, object, phase, elong, md, mp, age);
    r->moonPhase = float(mp);
    r->elongation = float(elong);
    r->declinationDifference = float(ps[2] - po[2]);
    r->angularRadius = AngularRadius(object, po[0]);
    return r;
  }

  // Separation of the two limbs (centres' distance minus the two radii) at the place.
  double Contact(const SSO_ID& a, const SSO_ID& b, double et) {
    Move(et);
    double pa[3], pb[3];
    Place(a, pa);
    Place(b, pb);
    return Separation(pa, pb) - AngularRadius(a, pa[0]) - AngularRadius(b, pb[0]);
  }

  // The least of a contact function (separation minus the radii, or minus 0 for a point)
  // within `span` days of the ET instant t, by golden-section search: the relative motion
  // is near uniform over hours, so the separation has one minimum there. *at: its instant.
  template <class Fn>
  static double Least(Fn&& F, double t, double span, double* at) {
    const double g = 0.6180339887498949;
    double a = t - span, b = t + span;
    double c = b - g * (b - a), d = a + g * (b - a), fc = F(c), fd = F(d);
    while (b - a > kDaysPerSecond) {
      if (fc < fd) {
        b = d;
        d = c;
        fd = fc;
        c = b - g * (b - a);
        fc = F(c);
      } else {
        a = c;
        c = d;
        fc = fd;
        d = a + g * (b - a);
        fd = F(d);
      }
    }
    *at = fc < fd ? c : d;
    return std::min(fc, fd);
  }

  // Outer contacts around the ET instant of least separation; UT, refined to 0.1 s.
  void Contacts(const SSO_ID& a, const SSO_ID& b, double et, ROZEVENT* r) {
    AtPlace();
    Contacts([&](double t) { return Contact(a, b, t); }, et, r);
  }
  template <class Fn>
  void Contacts(Fn&& F, double et, ROZEVENT* r) {
    const double f0 = F(et);
    if (f0 >= 0.0) return;
    for (int side = 0; side < 2; ++side) {
      const double dir = side == 0 ? -1.0 : 1.0;
      double inner = et, fin = f0, outer = et, fout = f0;
      for (int k = 0; k < 48 && fout < 0.0; ++k) {
        inner = outer;
        fin = fout;
        outer += dir * kContactStep;
        fout = F(outer);
      }
      if (fout < 0.0) continue;
      const double root = side == 0 ? RegulaFalsi(F, outer, inner, 1e-10, fout, fin)
                                    : RegulaFalsi(F, inner, outer, 1e-10, fin, fout);
      if (root < 0.0) continue;
      (side == 0 ? r->contactBegin : r->contactEnd) = root - DeltaTDays(root);
    }
  }

  // Every crossing of diff(t) - target for the targets, in one walk over the interval on a
  // grid of step days: diff is an angle; a crossing is taken where it passes a target (not
  // where it jumps half a turn away). Each crossing calls hit(ET instant, target); the walk
  // goes on from the hit.
  template <class Diff, class Hit>
  void Crossings(Diff&& diff, const double* targets, int n, double step, double tolerance, Hit&& hit) {
    double t = e.m_start;
    double dt = diff(t);
    while (t < e.m_end) {
      const double u = std::min(t + step, e.m_end);
      const double du = diff(u);
      double next = u, dnext = du;
      for (int k = 0; k < n; ++k) {
        const double ft = Wrap(dt - targets[k]), fu = Wrap(du - targets[k]);
        if (!(ft * fu < 0.0 && std::fabs(ft) < kHalfPi && std::fabs(fu) < kHalfPi)) continue;
        auto F = [&](double x) { return Wrap(diff(x) - targets[k]); };
        // Both ends lie within a quarter turn of the target, so F is continuous between them.
        // Refined well below the tolerance: where the elongation changes slowly (a quadrature
        // of Mars, ~0.3 deg a day) one arcsecond is more than a minute.
        const double root = RegulaFalsi(F, t, u, tolerance * 1e-3, ft, fu);
        if (root > 0.0) {
          hit(root, targets[k]);
          // The next step is counted from the hit.
          next = root + 0.01;
          dnext = diff(next);
          break;
        }
      }
      t = next;
      dt = dnext;
    }
  }

  // The apparent geocentric ecliptic longitude of a body minus the Sun's.
  double Elongation(const SSO_ID& body, double t) {
    Geocentric();
    Move(t);
    return Longitude(body) - Longitude(SSO_ID(kPlnt, kSunNumber));
  }

  // First-stage conjunctions of a pair (geocentric, right ascension) as ET instants.
  std::vector<double> FirstStage(const SSO_ID& a, const SSO_ID& b) {
    std::vector<double> out;
    std::vector<SSO_ID> pair = {a, b};
    CQVConjunc conj(engine());
    conj.InitSearch(e.m_start, e.m_end, &pair, kConjunctionRadius);
    CONJUN c;
    while (conj.SearchNext(&c)) out.push_back(c.instant + DeltaTDays(c.instant));
    return out;
  }

  // A conjunction of two bodies refined for the place, recorded as a conjunction or an
  // occultation (the object's disc covering the other's centre line).
  void PairEvents(const SSO_ID& object, const SSO_ID& other, std::int32_t conjunction, std::int32_t occultation) {
    const SSO_ID first = object, second = other;
    for (double t : FirstStage(object, other)) {
      AtPlace();
      auto F = [&](double x) {
        Move(x);
        double pa[3], pb[3];
        Place(first, pa);
        Place(second, pb);
        return Wrap(pa[1] - pb[1]);
      };
      double root = RegulaFalsi(F, t - 1.0, t + 1.0, kFineTolerance);
      if (root < 0.0 || std::fabs(F(root)) > 1e-4) root = t;
      ROZEVENT* r = EventRecord(first, second, root);
      // An occultation where the discs meet: the least separation, which for the Moon can
      // lie an hour or more from the conjunction in right ascension (the declination
      // difference there overstates it where the path is steep to the equator).
      AtPlace();
      double least = root;
      if (Least([&](double x) { return Contact(first, second, x); }, root, kOccultationSpan, &least) < 0.0) {
        Contacts(first, second, least, r);
        Add(root, occultation, r);
      } else {
        Add(root, conjunction, r);
      }
    }
    Geocentric();
  }
};

CRozOvudaEvents::CRozOvudaEvents(COrbitane* system) {
  m_SolSys = AcquireEngine(system, &m_owner);
  m_observer = Geocentre();
  m_place = Geocentre();
}

CRozOvudaEvents::~CRozOvudaEvents() {
  ResListReset();
  ReleaseEngine(m_SolSys, m_owner);
  m_SolSys = nullptr;
}

void CRozOvudaEvents::InitSearch(OBSERVER* place, double start, double end) {
  m_start = start;
  m_end = UsableEnd(start, end);
  Split(start, &m_day, &m_fraction);
  ResListReset();
  m_observer = Geocentre();
  if (m_SolSys != nullptr) {
    m_SolSys->SetTime(m_day, m_fraction);
    OBSERVER g = m_observer;
    m_SolSys->SetObserver(&g);
  }
  if (place != nullptr) m_place = *place;
}

bool CRozOvudaEvents::ResListReset() {
  for (ROZENTRY& entry : m_results) {
    if (entry.detail == nullptr) continue;
    if (entry.code >= kEventMarchEquinox && entry.code <= kEventAphelion)
      delete static_cast<SUNEVENT*>(entry.detail);
    else if (entry.code == kEventSolarEclipse || entry.code == kEventLunarEclipse)
      delete static_cast<ECLIPSE*>(entry.detail);
    else
      delete static_cast<ROZEVENT*>(entry.detail);
    entry.detail = nullptr;
  }
  m_results.clear();
  m_failure = "";
  return true;
}

bool CRozOvudaEvents::SearchNext(CONJUN*) { return false; }

long CRozOvudaEvents::SearchAll() {
  if (m_SolSys == nullptr) return 0;
  SearchEquinox();
  SearchInner(SSO_ID(kPlnt, 1));
  SearchInner(SSO_ID(kPlnt, 2));
  for (int p = 4; p <= 9; ++p) SearchOuter(SSO_ID(kPlnt, p));
  SearchMoonPhases();
  SearchConjPlanetsMoon();
  SearchConjPlanetsPlanets();
  return long(m_results.size());
}

long CRozOvudaEvents::SearchEquinox() {
  if (m_SolSys == nullptr) return long(m_results.size());
  Impl I(*this);
  const SSO_ID sun(kPlnt, kSunNumber);
  I.Guard("SearchEquinox", [&] {
    // The Sun's apparent longitude passes 0, 90, 180 and 270 degrees.
    static const double targets[4] = {0.0, kHalfPi, kPi, 3.0 * kHalfPi};
    static const std::int32_t codes[4] = {kEventMarchEquinox, kEventJuneSolstice, kEventSeptemberEquinox,
                                          kEventDecemberSolstice};
    std::vector<std::pair<double, std::int32_t>> found;
    // The engine nutates with a short series (0.8" off in longitude, some 20 s of the Sun's
    // motion): the full IAU 1980 nutation in longitude replaces it, and the IAU 2000
    // correction of the precession rate in longitude (-0.29965" a Julian century from
    // J2000; IERS Conventions 2003, 5.5.2) is added, as the published instants have them.
    I.Crossings(
        [&](double t) {
          I.Geocentric();
          I.Move(t);
          long day;
          double fraction, eps0 = 0.0, dpsiShort = 0.0, depsShort = 0.0, dpsi = 0.0, deps = 0.0;
          Split(t, &day, &fraction);
          NutBretagnon(day, fraction, &eps0, &dpsiShort, &depsShort);
          NutationSeidelman(day, fraction, eps0, dpsi, deps);
          const double centuries = (t - kJ2000) / kJulianCentury;
          return I.Longitude(sun) + dpsi - dpsiShort + kPrecessionRateCorrection * centuries;
        },
        targets, 4, 10.0, 0.1 * kRadiansPerArcsecond,
        [&](double root, double target) { found.push_back({root, std::int32_t(TargetCode(target, targets, codes, 4))}); });

    // Perihelion and aphelion of the Earth's centre: the position turns perpendicular to
    // the velocity.
    auto F = [&](double t) {
      long day;
      double fraction;
      Split(t, &day, &fraction);
      m_SolSys->UpdateSys(day, fraction);
      double s[6] = {};
      m_SolSys->GetHelVec2K(SSO_ID(kPlnt, 3), 1, s);
      const double r = Vmod(s, 3), v = Vmod(s + 3, 3);
      return r > 0.0 && v > 0.0 ? SVprod(s, s + 3, 3) / (r * v) : 0.0;
    };
    double t = m_start, ft = F(t);
    while (t < m_end) {
      const double u = std::min(t + 20.0, m_end);
      const double fu = F(u);
      if (ft * fu < 0.0) {
        const double root = RegulaFalsi(F, t, u, 1e-10, ft, fu);
        if (root > 0.0) found.push_back({root, fu >= 0.0 ? kEventPerihelion : kEventAphelion});
      }
      t = u;
      ft = fu;
    }
    std::sort(found.begin(), found.end());
    for (const auto& [when, code] : found) I.Add(when, code, I.SunRecord(when));
  });
  I.Geocentric();
  return long(m_results.size());
}

long CRozOvudaEvents::SearchInner(SSO_ID planet) {
  if (m_SolSys == nullptr) return long(m_results.size());
  Impl I(*this);
  const SSO_ID sun(kPlnt, kSunNumber);
  I.Guard("SearchInner", [&] {
    // Conjunctions with the Sun in longitude; inferior ones may be transits.
    static const double zero[1] = {0.0};
    std::vector<double> conj;
    I.Crossings([&](double t) { return I.Elongation(planet, t); }, zero, 1, 5.0, kRadiansPerArcsecond,
                [&](double root, double) { conj.push_back(root); });
    for (double t : conj) {
      ROZEVENT* r = I.EventRecord(planet, sun, t);
      I.Move(t);
      double pp[3], ps[3];
      I.Place(planet, pp);
      I.Place(sun, ps);
      std::int32_t code = pp[0] >= ps[0] ? kEventSuperiorConjunction : kEventInferiorConjunction;
      if (code == kEventInferiorConjunction) {
        // The least separation lies near the conjunction in longitude: look an hour either
        // side of it for the disc of the planet on the Sun.
        double best = t, fbest = I.Contact(planet, sun, t);
        for (int k = -12; k <= 12; ++k) {
          const double x = t + k / 24.0 / 2.0;
          const double f = I.Contact(planet, sun, x);
          if (f < fbest) {
            fbest = f;
            best = x;
          }
        }
        if (fbest < 0.0) {
          code = kEventTransit;
          I.Contacts(planet, sun, best, r);
        }
      }
      I.Add(t, code, r);
    }

    // Greatest elongations: the rate of the cosine of the apparent elongation (central
    // difference over +-0.01 day) passes from negative to positive.
    auto cosElongation = [&](double t) {
      I.Geocentric();
      I.Move(t);
      double p[3], s[3];
      I.Place(planet, p);
      I.Place(sun, s);
      return std::cos(Impl::Separation(p, s));
    };
    auto F = [&](double t) { return (cosElongation(t + 0.01) - cosElongation(t - 0.01)) / 0.02; };
    double t = m_start, ft = F(t);
    while (t < m_end) {
      const double u = std::min(t + 8.0, m_end);
      const double fu = F(u);
      if (ft < 0.0 && fu > 0.0) {
        const double root = RegulaFalsi(F, t, u, 1e-12, ft, fu);
        if (root > 0.0)
          I.Add(root, planet.number == 2 ? kEventVenusElongation : kEventMercuryElongation,
                I.EventRecord(planet, sun, root));
      }
      t = u;
      ft = fu;
    }
  });
  I.Geocentric();
  return long(m_results.size());
}

long CRozOvudaEvents::SearchOuter(SSO_ID planet) {
  if (m_SolSys == nullptr) return long(m_results.size());
  Impl I(*this);
  const SSO_ID sun(kPlnt, kSunNumber);
  I.Guard("SearchOuter", [&] {
    // Elongation in longitude passing 0 (conjunction), 180 deg (opposition), 90 and 270 deg
    // (quadratures).
    static const double targets[4] = {0.0, kPi, kHalfPi, 3.0 * kHalfPi};
    static const std::int32_t codes[4] = {kEventSolarConjunction, kEventOpposition, kEventQuadrature,
                                          kEventQuadrature};
    std::vector<std::pair<double, std::int32_t>> found;
    I.Crossings([&](double t) { return I.Elongation(planet, t); }, targets, 4, 10.0, kRadiansPerArcsecond,
                [&](double root, double target) {
                  found.push_back({root, std::int32_t(TargetCode(target, targets, codes, 4))});
                });
    std::sort(found.begin(), found.end());
    for (const auto& [when, code] : found) I.Add(when, code, I.EventRecord(planet, sun, when));
  });
  I.Geocentric();
  return long(m_results.size());
}

long CRozOvudaEvents::SearchMoonPhases() {
  if (m_SolSys == nullptr) return long(m_results.size());
  Impl I(*this);
  const SSO_ID moon(kMoon, kMoonNumber);
  I.Guard("SearchMoonPhases", [&] {
    static const double targets[4] = {0.0, kHalfPi, kPi, 3.0 * kHalfPi};
    static const std::int32_t codes[4] = {kEventNewMoon, kEventFirstQuarter, kEventFullMoon, kEventLastQuarter};
    // Each phase is predicted from the mean lunation and its two largest periodic terms
    // (Meeus, Astronomical Algorithms, ch. 49; within a few hours) and refined on the
    // apparent longitudes by secant steps; they are listed phase by phase.
    std::vector<double> byPhase[4];
    const double first = std::floor((m_start - kMeanNewMoon) / kSynodicMonth) - 1.0;
    for (double lunation = first; kMeanNewMoon + kSynodicMonth * lunation < m_end + kSynodicMonth; lunation += 1.0) {
      for (int q = 0; q < 4; ++q) {
        const double k = lunation + 0.25 * q;
        const double t = MeanPhase(k, q);
        if (t < m_start - 2.0 || t > m_end + 2.0) continue;
        auto F = [&](double x) { return Wrap(I.Elongation(moon, x) - targets[q]); };
        const double root = Refine(F, t, kRadiansPerArcsecond);
        if (root >= m_start && root <= m_end) byPhase[q].push_back(root);
      }
    }
    for (int k = 0; k < 4; ++k) {
      const std::vector<double>& found = byPhase[k];
      for (double t : found) {
        I.Add(t, codes[k], nullptr);
        if (k != 0 && k != 2) continue;
        // An eclipse at this syzygy?
        const short kind = k == 0 ? 0 : 1;
        long day;
        double fraction, u = 0, gamma = 0, n = 0;
        Split(t - 1.0, &day, &fraction);
        if (!PossibilityOfEclipse(kind, &day, &fraction, u, gamma, n)) continue;
        const double syzygy = double(day) + fraction;
        if (syzygy < m_start || syzygy > m_end) continue;
        CQVEclipses search(m_SolSys);
        OBSERVER place = m_place;
        if (kind == 0)
          search.InitSearchForLocation(syzygy - 1.0, syzygy + 1.0, &place);
        else
          search.InitSearch(syzygy - 1.0, syzygy + 1.0);
        auto eclipse = std::make_unique<ECLIPSE>();
        I.geocentric = false;  // the eclipse search sets its own observer
        if (!search.SearchNext(eclipse.get(), kind)) continue;
        double when = double(eclipse->day) + eclipse->maximum;
        if (kind == 0) {
          ECLIPSE local;
          if (search.CheckForLocation(eclipse.get(), 0, &local)) {
            when = double(local.day) + local.maximum;
            *eclipse = local;
          }
        }
        ROZENTRY entry;
        entry.instant = when;
        entry.code = kind == 0 ? kEventSolarEclipse : kEventLunarEclipse;
        entry.detail = eclipse.release();
        m_results.push_back(entry);
      }
    }
  });
  I.Geocentric();
  return long(m_results.size());
}

long CRozOvudaEvents::SearchConjPlanetsIDMoon(SSO_ID planet) {
  if (m_SolSys == nullptr) return long(m_results.size());
  Impl I(*this);
  I.Guard("SearchConjPlanetsIDMoon", [&] {
    I.PairEvents(SSO_ID(kMoon, kMoonNumber, "Moon"), planet, kEventMoonConjunction, kEventMoonOccultation);
  });
  return long(m_results.size());
}

long CRozOvudaEvents::SearchConjPlanetsMoon() {
  for (int p = 1; p <= 9; ++p)
    if (p != 3) SearchConjPlanetsIDMoon(SSO_ID(kPlnt, p));
  return long(m_results.size());
}

long CRozOvudaEvents::SearchConjPlanets_PlanetsID(SSO_ID planet) {
  if (m_SolSys == nullptr) return long(m_results.size());
  Impl I(*this);
  I.Guard("SearchConjPlanets_PlanetsID", [&] {
    for (int j = planet.number + 1; j <= 9; ++j) {
      if (j == 3 || planet.number == 3) continue;
      I.PairEvents(planet, SSO_ID(kPlnt, j), kEventPlanetConjunction, kEventPlanetOccultation);
    }
  });
  return long(m_results.size());
}

long CRozOvudaEvents::SearchConjPlanetsPlanets() {
  for (int i = 1; i <= 9; ++i)
    if (i != 3) SearchConjPlanets_PlanetsID(SSO_ID(kPlnt, i));
  return long(m_results.size());
}

long CRozOvudaEvents::ConjStarSSO(SSO_ID body, StarObject* star) {
  if (m_SolSys == nullptr || star == nullptr) return long(m_results.size());
  Impl I(*this);
  I.Guard("ConjStarSSO", [&] {
    I.AtPlace();
    // sin of the star's right ascension minus the body's: 0 where they pass each other;
    // the passage half a turn away has a negative cosine and is not taken.
    double cosine = 1.0;
    auto F = [&](double t) {
      I.Move(t);
      double pb[3], ps[3] = {}, vec[3] = {};
      I.Place(body, pb);
      m_SolSys->GetRADecVisStar(star, ps, vec);
      cosine = std::cos(ps[1] - pb[1]);
      return std::sin(ps[1] - pb[1]);
    };
    // The body's limb from the star: separation minus the body's angular radius.
    auto contact = [&](double t) {
      I.Move(t);
      double pb[3], ps[3] = {}, vec[3] = {};
      I.Place(body, pb);
      m_SolSys->GetRADecVisStar(star, ps, vec);
      return Impl::Separation(pb, ps) - I.AngularRadius(body, pb[0]);
    };
    double t = m_start, ft = F(t);
    while (t < m_end) {
      const double u = std::min(t + 8.0, m_end);
      const double fu = F(u);
      // A step can hold one passage at most; whether it is the near one (not the one half a
      // turn away) is judged at the root.
      if (ft * fu < 0.0) {
        const double root = RegulaFalsi(F, t, u, kFineTolerance, ft, fu);
        if (root > 0.0 && cosine > 0.0) {
          SSO_ID starId(SSO_Kind("star"), 0, "star");
          ROZEVENT* r = I.EventRecord(body, starId, root);
          I.Move(root);
          double pb[3], ps[3] = {}, vec[3] = {};
          I.Place(body, pb);
          m_SolSys->GetRADecVisStar(star, ps, vec);
          r->declinationDifference = float(ps[2] - pb[2]);
          I.AtPlace();
          double least = root;
          const bool covered = Impl::Least(contact, root, kOccultationSpan, &least) < 0.0;
          if (covered) I.Contacts(contact, least, r);
          I.Add(root, covered ? kEventStarOccultation : kEventStarConjunction, r);
        }
      }
      t = u;
      ft = fu;
    }
  });
  I.Geocentric();
  return long(m_results.size());
}

void CRozOvudaEvents::CalcShower(SHOWER* shower) {
  if (shower == nullptr || m_SolSys == nullptr) return;
  Impl I(*this);
  I.Guard("CalcShower", [&] {
    long day;
    double fraction;
    Split(shower->date, &day, &fraction);
    const double dt = ET_UT::Get(day, fraction) * kDaysPerSecond;
    const double lst = Norm(SiderialTime(true, day, fraction + dt) + m_place.longitude);
    double g = (shower->radiantRA - lst) * 0.1591549430918975;
    if (g < 0.0) g += 1.0;
    const double w = (g - std::floor(g)) * kSiderealFactor;
    shower->culmination = shower->date + dt + w;
    OBSERVER place = m_place;
    m_SolSys->SetObserver(&place);
    m_SolSys->UpdateSys(day, fraction + dt + w);
    double ra = shower->radiantRA, dec = shower->radiantDec, az = 0.0, alt = 0.0;
    m_SolSys->FromRAToAzm(false, &ra, &dec, &az, &alt);
    shower->culminationAltitude = alt;
    // The Moon's illuminated fraction at the radiant's culmination (the engine is there).
    double phase = 0, elong = 0, md = 0, mp = 0, age = 0;
    m_SolSys->PhaseElongation(m_place, SSO_ID(kMoon, kMoonNumber), phase, elong, md, mp, age);
    shower->moonPhase = mp;

    CQVVisibility visibility(m_SolSys);
    OBSERVER vplace = m_place;
    visibility.InitSearch(shower->date, shower->date + 1.0, SSO_ID(kMoon, kMoonNumber), &vplace);
    VISIBILITY v;
    if (visibility.SearchNext(&v)) {
      if (v.rising != 0.0) shower->moonEvent1 = v.rising + dt;
      if (v.setting != 0.0) shower->moonEvent2 = v.setting + dt;
    }
  });
  OBSERVER g = Geocentre();
  m_SolSys->SetObserver(&g);
}
