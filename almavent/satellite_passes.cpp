// The passes of an object that circles the observer's own body: see satellite_passes.h.
#include "satellite_passes.h"

#include <algorithm>
#include <cmath>

namespace almavent_internal {

// One pass of an object that circles the observer's own body (an Earth satellite seen from
// the Earth), the first that sets after `from` (ET): rising (0 when up at `from`), the
// highest point and setting (0 when it stays up to `until`). It sweeps the sky in minutes,
// so the altitude is sampled on a grid fine enough to bracket each of its extremes: at
// most 1/24 of a turn of the object about the body's centre relative to the turning place,
// at the fastest an orbit can turn at the least distance from the centre the object's
// range allows (sqrt(2 GM / r^3) at r, any eccentricity). Three samples with a highest
// middle hold a maximum, found to about 0.5 s by golden sections, and a lowest middle a
// minimum; between the extremes the altitude is monotonic, so each crossing of the limit is
// bracketed, however short the pass or brief its peak above the limit.
bool NextSatellitePass(const PassAltitude& altitude, const std::function<bool()>& known, const PassGeometry& g,
                       double from, double until, SatellitePass* pass) {
  const double limit = g.limit;
  double range = 0.0;
  auto gap = [&](double t, double* azimuth = nullptr) { return altitude(t, azimuth, &range) - limit; };
  auto step = [&] {
    const double r = std::max(0.99 * g.radiusAu, range - g.radiusAu - g.heightAu);
    const double rate = (g.gm > 0.0 ? std::sqrt(2.0 * g.gm / (r * r * r)) : 0.0) + g.spin;
    return rate > 0.0 ? std::min(1.0 / 24.0, kTwoPi / 24.0 / rate) : 1.0 / 24.0;
  };
  // The extreme of sign s (+1 highest, -1 lowest) in [a, b].
  auto extreme = [&](double a, double b, double s) {
    constexpr double kGolden = 0.6180339887498949;
    double x1 = b - kGolden * (b - a), x2 = a + kGolden * (b - a), f1 = s * gap(x1), f2 = s * gap(x2);
    while (b - a > 1e-5) {
      if (f1 > f2) {
        b = x2, x2 = x1, f2 = f1, x1 = b - kGolden * (b - a), f1 = s * gap(x1);
      } else {
        a = x1, x1 = x2, f1 = f2, x2 = a + kGolden * (b - a), f2 = s * gap(x2);
      }
    }
    return 0.5 * (a + b);
  };
  const auto root = [&](double a, double fa, double b, double fb) {
    const double t = RegulaFalsi([&](double x) { return gap(x); }, a, b, 1e-7, fa, fb);
    return t < 0.0 ? a : t;
  };
  *pass = SatellitePass();
  double ta = from, ga = gap(ta);
  if (!known()) return false;
  bool up = ga >= 0.0, risen = false;
  const double stayUp = from + 1.0;  // an object that never sets gives a record a day
  double tb = ta + step(), gb = gap(tb), split = -1.0, splitGap = 0.0;
  bool splitPeak = false;
  // The crossings in [a, b], where the altitude is monotonic, and the highest point at b.
  auto segment = [&](double a, double fa, double b, double fb, bool peak) {
    if (!up && fa < 0.0 && fb >= 0.0) {
      pass->rise = root(a, fa, b, fb);
      gap(pass->rise, &pass->riseAzimuth);
      up = risen = true;
    }
    if (peak && up && fb + limit > pass->culminationAltitude) {
      pass->culmination = b;
      pass->culminationAltitude = fb + limit;
    }
    if (up && fa >= 0.0 && fb < 0.0) {
      pass->set = root(a, fa, b, fb);
      gap(pass->set, &pass->setAzimuth);
      up = false;
      return true;
    }
    return false;
  };
  for (int guard = 0; guard < 100000; ++guard) {
    if (!risen && !up && ta >= until) return false;
    if ((risen && ta >= until + 1.0) || (!risen && up && ta >= std::min(until, stayUp)))
      return pass->culmination != 0.0 || risen;
    const double tc = tb + step(), gc = gap(tc);
    // Whether tb's sample is the highest or the lowest of three: the extreme, between ta
    // and tc, splits [ta, tb] or, later, [tb, tc].
    double tm = -1.0, gm2 = 0.0;
    bool highest = false;
    if ((gb - ga) * (gc - gb) < 0.0) {
      highest = gb > ga;
      tm = extreme(ta, tc, highest ? 1.0 : -1.0);
      gm2 = gap(tm);
    }
    const double cut = tm >= 0.0 && tm <= tb ? tm : split;
    const bool cutPeak = tm >= 0.0 && tm <= tb ? highest : splitPeak;
    bool done;
    if (cut > ta && cut < tb) {
      const double gcut = cut == tm ? gm2 : splitGap;
      done = segment(ta, ga, cut, gcut, cutPeak) || segment(cut, gcut, tb, gb, false);
    } else {
      done = segment(ta, ga, tb, gb, false);
    }
    if (done) return true;
    split = tm > tb ? tm : -1.0;
    splitGap = gm2;
    splitPeak = highest;
    ta = tb, ga = gb, tb = tc, gb = gc;
  }
  return false;
}

}  // namespace almavent_internal
