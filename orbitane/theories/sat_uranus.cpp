// UranusSatTheory: GUST86 for the five major satellites and element records for the
// others (see sat_uranus.h).
#include "sat_uranus.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "sat_equinoctial.h"
#include "sat_frames.h"
#include "sat_tables.h"
#include "series_trig.h"

namespace orbitane {

namespace {

constexpr double kGust86EpochJd = 2444239.5;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kPi = 3.14159265358979323846;

// Satellite index of the body table to GUST86's own order.
constexpr int kGustIndexOf[6] = {0, 2, 3, 4, 5, 1};

// Records of 6-17, by their names in the JPL table.
const char* const kRecordNames[UranusSatTheory::kRecordCount] = {
    "CORDELIA", "OPHELIA", "BIANCA", "CRESSIDA", "DESDEMONA", "JULIET",
    "PORTIA",   "ROSALIND", "BELINDA", "PUCK",   "CALIBAN",   "SYCORAX"};

// Uranus's equator for the inner satellites' records: the JPL table counts their nodes
// from the ascending node of the equator of the IAU pole (right ascension 257.311, declination
// -15.175 degrees, J2000) on the J2000 equator, at right ascension 347.311 degrees, and
// their inclinations from the plane seen from the opposite pole, about which they revolve
// (Uranus rotates retrograde; GUST86's B1950 pole, at declination +15.03, is on that side).
// The frame's x axis is at that node and its z axis at right ascension 77.311, declination
// +15.175: Rz(347.311)·Rx(180 + 105.175) degrees.
constexpr double kUranusEquatorNodeDeg = 257.311 + 90.0;
constexpr double kUranusEquatorInclDeg = 180.0 + 90.0 + 15.175;

// GM of Uranus alone in GUST86, km^3/s^2.
double Gust86UranusGm() {
  double sum = 0;
  for (const auto& s : sat::kGust86Satellites) sum += s.gms;
  return sat::kGust86Gmsu - sum;
}

}  // namespace

namespace {

// Each satellite's terms in the table's order, and for each periodic one its non-zero
// multipliers in order (a zero multiplier adds an exact zero, so the arguments are the same
// bit for bit); made once at the first use.
struct Gust86Prepared {
  struct Term {
    int index;         // into kGust86Terms
    unsigned char count;  // non-zero multipliers of a periodic term
    unsigned char which[15];
    double multiplier[15];
  };
  std::vector<Term> terms[6];  // [satellite 1..5]
  int periodic[6] = {};        // periodic terms of each satellite
};

const Gust86Prepared& PreparedGust86() {
  static const Gust86Prepared prepared = [] {
    Gust86Prepared out;
    for (int i = 0; i < sat::kGust86TermCount; ++i) {
      const sat::Gust86Term& term = sat::kGust86Terms[i];
      if (term.sat < 1 || term.sat > 5) continue;
      Gust86Prepared::Term t{};
      t.index = i;
      if (term.kind != sat::kGustConst && term.kind != sat::kGustT) {
        for (int j = 0; j < 15; ++j) {
          if (term.mult[j] == 0) continue;
          t.which[t.count] = static_cast<unsigned char>(j);
          t.multiplier[t.count] = term.mult[j];
          ++t.count;
        }
        ++out.periodic[term.sat];
      }
      out.terms[term.sat].push_back(t);
    }
    return out;
  }();
  return prepared;
}

}  // namespace

void sat::Gust86StateEme50(int g, double jd, double* out6) {
  const double t = jd - kGust86EpochJd;
  double args[15];
  for (int i = 0; i < 5; ++i) {
    const Gust86Satellite& s = kGust86Satellites[i];
    args[i] = s.fqn * t + s.phn;
    args[5 + i] = s.fqe * (kPi / 180.0) / 365.25 * t + s.phe;
    args[10 + i] = s.fqi * (kPi / 180.0) / 365.25 * t + s.phi;
  }
  // The periodic terms' arguments first, their sines and cosines together, then the sums in
  // term order.
  const Gust86Prepared& prepared = PreparedGust86();
  const std::vector<Gust86Prepared::Term>& terms = prepared.terms[g];
  constexpr int kMaxPeriodic = 512;
  double arg[kMaxPeriodic], sines[kMaxPeriodic], cosines[kMaxPeriodic];
  const int periodic = std::min(prepared.periodic[g], kMaxPeriodic);
  int p = 0;
  for (const Gust86Prepared::Term& term : terms) {
    const int kind = kGust86Terms[term.index].kind;
    if (kind == kGustConst || kind == kGustT) continue;
    if (p == periodic) break;
    double a = 0;
    for (int q = 0; q < term.count; ++q) a += term.multiplier[q] * args[term.which[q]];
    arg[p++] = a;
  }
  if (periodic > 0) series_trig::SeriesSinCos(arg, sines, cosines, periodic);
  double el[6] = {};  // N, L, k, h, q, p
  p = 0;
  for (const Gust86Prepared::Term& entry : terms) {
    const Gust86Term& term = kGust86Terms[entry.index];
    switch (term.kind) {
      case kGustConst:
        el[term.element] += term.coef;
        break;
      case kGustT:
        el[term.element] += term.coef * t;
        break;
      default: {
        double c, s;
        if (p < periodic) {
          c = cosines[p];
          s = sines[p];
        } else {
          double a = 0;
          for (int q = 0; q < entry.count; ++q) a += entry.multiplier[q] * args[entry.which[q]];
          c = std::cos(a);
          s = std::sin(a);
        }
        ++p;
        el[term.element] += term.coef * (term.kind == kGustCos ? c : s);
      }
    }
  }
  const double mu = Gust86UranusGm() + kGust86Satellites[g - 1].gms;
  const double meanMotion = el[kGustN];  // rad/day
  const double aKm = std::cbrt(mu * kSecondsPerDay * kSecondsPerDay / (meanMotion * meanMotion));
  double ume[6];
  EquinoctialToState(aKm, meanMotion / kSecondsPerDay, el[kGustL], el[kGustK], el[kGustH], el[kGustQ],
                     el[kGustP], ume);
  // Uranus mean equator (UME50) to the B1950 Earth equator, from the Uranus pole.
  const double ra = kGust86PoleRaDeg * kPi / 180.0, dec = kGust86PoleDecDeg * kPi / 180.0;
  const double sa = std::sin(ra), ca = std::cos(ra), sd = std::sin(dec), cd = std::cos(dec);
  const double m[3][3] = {{sa, ca * sd, ca * cd}, {-ca, sa * sd, sa * cd}, {0.0, -cd, sd}};
  MatVec(m, ume, out6);
  MatVec(m, ume + 3, out6 + 3);
}

void sat::UranusEquatorFrame(double m[3][3]) {
  PlaneToBase(kUranusEquatorNodeDeg * kDegToRad, kUranusEquatorInclDeg * kDegToRad, m);
}

UranusSatTheory::UranusSatTheory() {
  sat::Mat3 equator;
  sat::UranusEquatorFrame(equator);
  sat::RecordsFromMeanElements(kRecordNames, kRecordCount, equator, records_);
}

int UranusSatTheory::Evaluate(long day, double fraction, int n, bool withVelocity, double* out6) {
  if (n < 1 || n > 17 || !ValidInstant(fraction)) return kNotServed;
  if (last_.Recall(day, fraction, n, withVelocity, out6)) return 0;
  double state[6];
  if (n <= 5) {
    double eme50[6];
    sat::Gust86StateEme50(kGustIndexOf[n], static_cast<double>(day) + fraction, eme50);
    sat::Mat3 m;
    sat::B1950ToJ2000(m);
    sat::MatVec(m, eme50, state);
    sat::MatVec(m, eme50 + 3, state + 3);
    for (int k = 0; k < 3; ++k) {
      state[k] *= sat::kKmToAu;
      state[3 + k] *= sat::kKmToAu * kSecondsPerDay;
    }
  } else {
    const int result =
        sat::EvaluateElementRecord(records_[n - 6], GetCentralGM(n), day, fraction, withVelocity, state);
    if (result != 0) return result;
  }
  last_.Keep(day, fraction, n, withVelocity, state, out6);
  return 0;
}

double UranusSatTheory::GetCentralGM(int n) const {
  if (n < 1 || n > 17) return -1.0;
  const double uranus = Gust86UranusGm();
  return (n <= 5 ? uranus + sat::kGust86Satellites[kGustIndexOf[n] - 1].gms : uranus) * sat::kKm3s2ToAu3d2;
}

}  // namespace orbitane
