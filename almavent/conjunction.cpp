// CQVConjunc: conjunctions of two solar-system objects in right ascension, and closings of
// a group of objects, as seen from the Earth's centre.
//
// A pair is searched on a grid (10 days, 5 when the Moon is in it) for sign changes of the
// right-ascension difference brought into (-pi, pi]; each change where the difference passes
// 0 (not its jump at +-pi) is refined by regula falsi to one arcsecond (ten with the Moon).
// Crossings are taken in both directions, so the retrograde passes of a triple conjunction
// are reported. The engine computes in dynamical time; records are in UT.
#include <algorithm>
#include <cstdio>

#include "internal.h"
#include "mathvoro.h"

using namespace almavent_internal;

namespace {

constexpr double kPairStep = 10.0;          // days
constexpr double kMoonStep = 5.0;           // days
constexpr double kGroupStep = 10.0;         // days
constexpr double kRestartAfter = 0.01;      // days after an event where the next search starts
constexpr double kMaxSpread = kHalfPi;

}  // namespace

CQVConjunc::CQVConjunc(COrbitane* system) {
  m_first = SSO_ID();
  m_SolSys = AcquireEngine(system, &m_owner);
  m_observer = Geocentre();
}

CQVConjunc::~CQVConjunc() {
  Trace("~CQVConjunc\n");
  if (m_owner && m_SolSys != nullptr) {
    Trace("ET_UT::Finish\n");
    ET_UT::Finish();
    Trace("delete m_SolSys\n");
    delete m_SolSys;
    m_SolSys = nullptr;
  }
  Trace("ResListReset\n");
  m_results.clear();
  Trace("~CQVConjunc return\n");
}

void CQVConjunc::InitSearch(double start, double end, std::vector<SSO_ID>* objects, double limit) {
  m_start = start;
  m_end = UsableEnd(start, end);
  m_objects = objects;
  m_limit = limit;
  Split(start, &m_day, &m_fraction);
  m_observer = Geocentre();
  if (m_SolSys != nullptr) {
    m_SolSys->SetTime(m_day, m_fraction);
    m_SolSys->SetObserver(&m_observer);
  }
  m_results.clear();
  m_prevSpread = kTwoPi;
  m_groupFirst = true;
  m_runReported = false;
}

// Right ascension of a minus that of b at the engine instant t, in (-pi, pi].
double CQVConjunc::Separation(const SSO_ID& a, const SSO_ID& b, double t) {
  long day;
  double fraction;
  Split(t, &day, &fraction);
  m_SolSys->UpdateSys(day, fraction);
  double pa[3] = {}, pb[3] = {};
  Apparent(m_SolSys, m_lightTimes, a, pa);
  Apparent(m_SolSys, m_lightTimes, b, pb);
  return Wrap(pa[1] - pb[1]);
}

bool CQVConjunc::SearchNext(CONJUN* out) {
  if (m_SolSys == nullptr || m_objects == nullptr || out == nullptr) return false;
  const std::vector<SSO_ID>& list = *m_objects;
  if (list.size() != 2) return GroupNext(out);

  // The Moon first when present, else the Sun, else the planet with the lower number.
  SSO_ID a = list[0], b = list[1];
  if (IsMoon(b)) std::swap(a, b);
  if (a.kind == kPlnt && b.kind == kPlnt) {
    if (b.number == kSunNumber)
      std::swap(a, b);
    else if (a.number != kSunNumber && b.number < a.number)
      std::swap(a, b);
  }
  m_first = a;

  double step = kPairStep, tolerance = kRadiansPerArcsecond;
  for (const SSO_ID& id : list) {
    if (IsMoon(id)) {
      step = kMoonStep;
      tolerance *= 10.0;
    }
  }
  return PairNext(out, a, b, step, tolerance);
}

bool CQVConjunc::PairNext(CONJUN* out, const SSO_ID& a, const SSO_ID& b, double step, double tolerance) {
  auto F = [&](double t) { return Separation(a, b, t); };
  double t = double(m_day) + m_fraction;
  double ft = t < m_end ? F(t) : 0.0;
  while (t < m_end) {
    const double u = std::min(t + step, m_end);
    const double fu = F(u);
    if (ft * fu < 0.0) {
      // Refined well below the acceptance tolerance: a slow pair (Jupiter and Saturn move
      // apart by a few arcseconds an hour) would otherwise stop minutes from the crossing.
      const double root = RegulaFalsi(F, t, u, tolerance * 1e-3, ft, fu);
      if (root > 0.0 && std::fabs(F(root)) < tolerance) {
        long day;
        double fraction;
        Split(root, &day, &fraction);
        m_SolSys->UpdateSys(day, fraction);
        double pa[3] = {}, pb[3] = {};
        m_SolSys->GetRADecVis(b, pb, 0.0);
        m_SolSys->GetRADecVis(a, pa, 0.0);
        out->instant = root - DeltaTDays(root);
        out->angle = pb[2] - pa[2];
        Split(root + kRestartAfter, &m_day, &m_fraction);
        return true;
      }
    }
    t = u;
    ft = fu;
  }
  Split(m_end, &m_day, &m_fraction);
  return false;
}

bool CQVConjunc::GroupNext(CONJUN* out) {
  const std::vector<SSO_ID>& list = *m_objects;
  if (list.empty()) {
    Split(m_end, &m_day, &m_fraction);
    return false;
  }
  double t = double(m_day) + m_fraction;
  while (t < m_end) {
    m_SolSys->UpdateSys(m_day, m_fraction);
    std::vector<double> ra(list.size()), dec(list.size());
    double sum[3] = {0.0, 0.0, 0.0};
    for (std::size_t k = 0; k < list.size(); ++k) {
      double p[3] = {};
      Apparent(m_SolSys, m_lightTimes, list[k], p);
      ra[k] = p[1];
      dec[k] = p[2];
      sum[0] += std::cos(p[2]) * std::cos(p[1]);
      sum[1] += std::cos(p[2]) * std::sin(p[1]);
      sum[2] += std::sin(p[2]);
    }
    for (double& s : sum) s /= double(list.size());
    double mean[3];
    psf(sum, 1.0, mean);
    double spread = 0.0;
    for (std::size_t k = 0; k < list.size(); ++k) {
      // alpha, delta and the mean alpha in single precision, as the group's spread has
      // always been computed.
      const double a = float(ra[k]), d = float(dec[k]), am = float(mean[1]);
      const double c = std::cos(a - am) * std::cos(d) * std::cos(mean[2]) + std::sin(d) * std::sin(mean[2]);
      spread = std::max(spread, std::acos(std::clamp(c, -1.0, 1.0)));
    }
    std::printf("%f <=> %f\n", t, spread);

    const bool closing = m_prevSpread > spread && spread <= kMaxSpread && !m_groupFirst;
    if (!closing) m_runReported = false;  // a new closing run may report again
    m_prevSpread = spread;
    m_groupFirst = false;
    m_fraction += kGroupStep;
    if (closing && !m_runReported && spread < m_limit) {
      m_runReported = true;
      out->instant = t - DeltaTDays(t);
      out->angle = spread;
      return true;
    }
    t = double(m_day) + m_fraction;
  }
  return false;
}

long CQVConjunc::SearchAll() {
  if (m_SolSys == nullptr) return 0;
  CONJUN c;
  while (SearchNext(&c)) m_results.push_back(c);
  return long(m_results.size());
}
