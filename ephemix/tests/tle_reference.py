#!/usr/bin/python3
"""Writes tle_reference.txt, the reference states for tle_test.cpp.

Reference: Debian's python3-sgp4 (run with /usr/bin/python3), Satrec initialised with the
WGS-72 old constants and operation mode 'a' (the report's own sidereal angle).

Cases:
  * every element set of the verification file SGP4-VER.TLE shipped with python3-sgp4, at
    every time it lists: the epoch, then start, start + step, ... and the stop time;
  * a few constructed sets at the edges of the model: perigee heights of 151 and 149 km
    (recovered semi-major axis), and mean motions whose recovered period lies just below
    and just above 225 minutes while the period of the Kozai mean motion stays below it.

Format (one value per column, floats as Python's repr so they read back exactly):
  case <name> <epoch JD> <i0> <node0> <e0> <omega0> <M0> <n0 rad/min> <ndot> <nddot>
       <bstar> <method n|d>
  <minutes since epoch> <error> <x y z km> <vx vy vz km/s>      (error 0, else zeros)
  end

Run: /usr/bin/python3 ephemix/tests/tle_reference.py > ephemix/tests/tle_reference.txt

With the argument "drift" it writes tle_drift_reference.txt instead, in the same format: the
deep-space sets of the verification file at the epoch, 30 days and 365 days after it, where
the two sidereal angles at the epoch have had time to move the resonant orbits apart.

Run: /usr/bin/python3 ephemix/tests/tle_reference.py drift > ephemix/tests/tle_drift_reference.txt
"""
import math
import os
import sys

import sgp4
from sgp4.api import Satrec, WGS72OLD

VERIFICATION = os.path.join(os.path.dirname(sgp4.__file__), 'SGP4-VER.TLE')
EARTH_RADIUS_KM = 6378.135


def init_a(epoch_jd, satnum, bstar, ndot, nddot, ecco, argpo, inclo, mo, no_kozai, nodeo):
    sat = Satrec()
    sat.sgp4init(WGS72OLD, 'a', satnum, epoch_jd - 2433281.5, bstar, ndot, nddot, ecco,
                 argpo, inclo, mo, no_kozai, nodeo)
    return sat


def write_case(out, name, epoch_jd, sat, times):
    fields = [epoch_jd, sat.inclo, sat.nodeo, sat.ecco, sat.argpo, sat.mo, sat.no_kozai,
              sat.ndot, sat.nddot, sat.bstar]
    out.write('case %s %s %s\n' % (name, ' '.join(repr(float(f)) for f in fields), sat.method))
    for t in times:
        err, r, v = sat.sgp4_tsince(t)
        if err != 0:
            r, v = (0.0, 0.0, 0.0), (0.0, 0.0, 0.0)
        out.write('%r %d %s\n' % (float(t), err, ' '.join(repr(float(x)) for x in (*r, *v))))
    out.write('end\n')


def listed_times(start, stop, step):
    """The epoch, then start, start + step, ... up to and including stop."""
    times = [0.0]
    t = start
    while t < stop - 1e-9:
        times.append(t)
        t += step
    times.append(stop)
    return times


def verification_cases(out, times_of=None):
    """times_of(start, stop, step, sat) gives the minutes written; None: the listed ones.
    Sets for which it gives None are left out."""
    lines = [l.rstrip('\n') for l in open(VERIFICATION) if l[:2] in ('1 ', '2 ')]
    for line1, line2 in zip(lines[0::2], lines[1::2]):
        start, stop, step = (float(x) for x in line2[69:].split())
        parsed = Satrec.twoline2rv(line1, line2[:69], WGS72OLD)
        epoch_jd = parsed.jdsatepoch + parsed.jdsatepochF
        sat = init_a(epoch_jd, parsed.satnum, parsed.bstar, parsed.ndot, parsed.nddot,
                     parsed.ecco, parsed.argpo, parsed.inclo, parsed.mo, parsed.no_kozai,
                     parsed.nodeo)
        times = listed_times(start, stop, step) if times_of is None else times_of(sat)
        if times is not None:
            write_case(out, '%05d' % parsed.satnum, epoch_jd, sat, times)


def bisect(f, lo, hi, target):
    """n in [lo, hi] with f(n) = target, f monotonic."""
    flo = f(lo) - target
    for _ in range(200):
        mid = 0.5 * (lo + hi)
        fm = f(mid) - target
        if (fm < 0) == (flo < 0):
            lo, flo = mid, fm
        else:
            hi = mid
    n = 0.5 * (lo + hi)
    assert abs(f(n) - target) < 1e-6 * abs(target), 'target outside the bracket'
    return n


def constructed_cases(out):
    epoch_jd = 2460000.5 + 0.25
    deg = math.pi / 180.0

    def make(n, incl, ecc, bstar=1.0e-4):
        return init_a(epoch_jd, 99001, bstar, 0.0, 0.0, ecc, 40 * deg, incl, 10 * deg, n,
                      120 * deg)

    times = [0.0, 30.0, 60.0, 90.0, 120.0, 360.0, 720.0, 1440.0]
    for perigee_km in (151.0, 149.0):
        def perigee(n):
            return make(n, 51.6 * deg, 0.01).altp * EARTH_RADIUS_KM
        n = bisect(perigee, 0.06, 0.08, perigee_km)
        write_case(out, 'perigee-%dkm' % perigee_km, epoch_jd, make(n, 51.6 * deg, 0.01),
                   times)

    for period in (224.999, 225.001):
        def recovered_period(n):
            return 2 * math.pi / make(n, 30 * deg, 0.1).no_unkozai
        n = bisect(recovered_period, 2 * math.pi / 240, 2 * math.pi / 210, period)
        sat = make(n, 30 * deg, 0.1)
        assert 2 * math.pi / n < 225.0, 'Kozai period must stay below 225 minutes'
        assert sat.method == ('d' if period > 225 else 'n')
        write_case(out, 'recovered-period-%.3fmin' % period, epoch_jd, sat,
                   times + [2880.0, 10080.0])


def main():
    out = sys.stdout
    if sys.argv[1:] == ['drift']:
        out.write('# Generated by tle_reference.py drift from python3-sgp4 %s (WGS-72 old, opsmode a)\n'
                  % getattr(sgp4, '__version__', ''))
        verification_cases(out, lambda sat: [0.0, 30 * 1440.0, 365 * 1440.0] if sat.method == 'd' else None)
        return
    out.write('# Generated by tle_reference.py from python3-sgp4 %s (WGS-72 old, opsmode a)\n'
              % getattr(sgp4, '__version__', ''))
    verification_cases(out)
    constructed_cases(out)


if __name__ == '__main__':
    main()
