// UranusSatTheory: GUST86 for the five major satellites and element records for the
// others (see sat_uranus.h).
#include "sat_uranus.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "sat_equinoctial.h"
#include "sat_frames.h"
#include "sat_tables.h"
#include "series_trig.h"

namespace orbitane {

namespace {

constexpr double kGust86EpochJd = 2444239.5;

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

// The non-zero multipliers of a periodic argument, in order (a zero multiplier adds an exact
// zero, so an argument is the same bit for bit).
struct Gust86Argument {
  unsigned char count;
  unsigned char which[15];
  double multiplier[15];
};

// Each satellite's terms in the table's order, and the distinct arguments of the periodic
// ones (a term keeps the index of its argument); made once at the first use.
struct Gust86Prepared {
  struct Term {
    int index;     // into kGust86Terms
    int argument;  // into arguments, -1 for a constant or linear term
  };
  std::vector<Term> terms[6];  // [satellite 1..5]
  std::vector<Gust86Argument> arguments;
};

const Gust86Prepared& PreparedGust86() {
  static const Gust86Prepared prepared = [] {
    Gust86Prepared out;
    std::map<std::array<signed char, 15>, int> index;
    for (int i = 0; i < sat::kGust86TermCount; ++i) {
      const sat::Gust86Term& term = sat::kGust86Terms[i];
      if (term.sat < 1 || term.sat > 5) continue;
      Gust86Prepared::Term t{i, -1};
      if (term.kind != sat::kGustConst && term.kind != sat::kGustT) {
        std::array<signed char, 15> key;
        for (int j = 0; j < 15; ++j) key[static_cast<size_t>(j)] = term.mult[j];
        auto found = index.find(key);
        if (found == index.end()) {
          Gust86Argument argument{};
          for (int j = 0; j < 15; ++j) {
            if (term.mult[j] == 0) continue;
            argument.which[argument.count] = static_cast<unsigned char>(j);
            argument.multiplier[argument.count] = term.mult[j];
            ++argument.count;
          }
          found = index.emplace(key, static_cast<int>(out.arguments.size())).first;
          out.arguments.push_back(argument);
        }
        t.argument = found->second;
      }
      out.terms[term.sat].push_back(t);
    }
    return out;
  }();
  return prepared;
}

// The fifteen linear arguments at t (days from the theory's epoch): mean longitudes, then the
// angles of the eccentricities and of the inclinations.
void LinearArguments(double t, double* args) {
  for (int i = 0; i < 5; ++i) {
    const sat::Gust86Satellite& s = sat::kGust86Satellites[i];
    args[i] = s.fqn * t + s.phn;
    args[5 + i] = s.fqe * (kPi / 180.0) / 365.25 * t + s.phe;
    args[10 + i] = s.fqi * (kPi / 180.0) / 365.25 * t + s.phi;
  }
}

double ArgumentValue(const Gust86Argument& argument, const double* args) {
  double a = 0;
  for (int q = 0; q < argument.count; ++q) a += argument.multiplier[q] * args[argument.which[q]];
  return a;
}

}  // namespace

void sat::Gust86Prepare(double jd, Gust86Instant& at) {
  double args[15];
  LinearArguments(jd - kGust86EpochJd, args);
  const std::vector<Gust86Argument>& arguments = PreparedGust86().arguments;
  const int count = std::min(static_cast<int>(arguments.size()), Gust86Instant::kCapacity);
  double values[Gust86Instant::kCapacity];
  for (int d = 0; d < count; ++d) values[d] = ArgumentValue(arguments[static_cast<size_t>(d)], args);
  series_trig::SeriesSinCos(values, at.sines, at.cosines, count);
  at.count = count;
  at.jd = jd;
}

void sat::Gust86StateEme50(int g, double jd, double* out6) {
  Gust86Instant at;
  Gust86Prepare(jd, at);
  Gust86StateEme50(g, jd, at, out6);
}

void sat::Gust86StateEme50(int g, double jd, const Gust86Instant& at, double* out6) {
  const double t = jd - kGust86EpochJd;
  // The sums in term order, the periodic terms from the instant's cosines and sines.
  const Gust86Prepared& prepared = PreparedGust86();
  double el[6] = {};  // N, L, k, h, q, p
  for (const Gust86Prepared::Term& entry : prepared.terms[g]) {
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
        if (entry.argument < at.count) {
          c = at.cosines[entry.argument];
          s = at.sines[entry.argument];
        } else {
          double args[15];
          LinearArguments(t, args);
          const double a = ArgumentValue(prepared.arguments[static_cast<size_t>(entry.argument)], args);
          c = std::cos(a);
          s = std::sin(a);
        }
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
  // Uranus mean equator (UME50) to the B1950 Earth equator, from the Uranus pole: a constant
  // frame.
  static const FixedFrame toEarthEquator = [] {
    const double ra = kGust86PoleRaDeg * kPi / 180.0, dec = kGust86PoleDecDeg * kPi / 180.0;
    const double sa = std::sin(ra), ca = std::cos(ra), sd = std::sin(dec), cd = std::cos(dec);
    return FixedFrame{{{sa, ca * sd, ca * cd}, {-ca, sa * sd, sa * cd}, {0.0, -cd, sd}}};
  }();
  MatVec(toEarthEquator.m, ume, out6);
  MatVec(toEarthEquator.m, ume + 3, out6 + 3);
}

void sat::UranusEquatorFrame(double m[3][3]) {
  PlaneToBase(kUranusEquatorNodeDeg * kRadiansPerDegree, kUranusEquatorInclDeg * kRadiansPerDegree, m);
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
    const double jd = static_cast<double>(day) + fraction;
    if (!(jd == instant_.jd)) sat::Gust86Prepare(jd, instant_);
    sat::Gust86StateEme50(kGustIndexOf[n], jd, instant_, eme50);
    sat::Mat3 m;
    sat::B1950ToJ2000(m);
    sat::MatVec(m, eme50, state);
    sat::MatVec(m, eme50 + 3, state + 3);
    for (int k = 0; k < 3; ++k) {
      state[k] *= kAUPerKilometre;
      state[3 + k] *= kAUPerKilometre * kSecondsPerDay;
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
