#!/usr/bin/python3
"""Writes orbits_reference.txt, the reference states for orbits_test.cpp.

Reference: Debian's python3-skyfield (run with /usr/bin/python3), skyfield.keplerlib.propagate,
a universal-variable two-body propagator (after SPICE prop2b) that handles every conic alike.

Each case is an orbit fixed by its perihelion distance q, eccentricity e, inclination i, node
Omega and argument of perihelion omega, with perihelion at Tp. The state at perihelion is
written down directly in the perifocal frame ((q, 0, 0), (0, sqrt(mu (1 + e) / q), 0)) and
turned into the reference frame by Rz(Omega) Rx(i) Rz(omega); skyfield carries it to every
test time. No anomaly equation is solved here.

Rows (floats as Python's repr, so they read back exactly):
  K <case> <day> <fraction> <a> <e> <i> <Omega> <omega> <n> <M0> <epochDay> <epochFraction>
    <mu> <Px Py Pz> <Qx Qy Qz> <x y z> <vx vy vz>
      elements of the orbit as the library takes them (first field a below e = 1, q from
      e = 1 on; n and M0 at the epoch), P and Q the perihelion and 90-degree vectors, and
      the state at the instant (day, fraction). Units AU, days, radians.
  A <case> <day> <fraction> <a> <e> <Px Py Pz> <Qx Qy Qz> <n> <M0> <epochDay>
    <x y z> <vx vy vz>
      the same orbit as a catalogue asteroid record: every element rounded to single
      precision first (as the record stores it), the epoch at 0h (epochDay + 0.5); the
      reference state is propagated from the rounded elements (mu from n and a) and
      placed with the rounded P and Q.

Run: /usr/bin/python3 ephemix/tests/orbits_reference.py > ephemix/tests/orbits_reference.txt
"""
import math
import sys

import numpy as np
from skyfield.keplerlib import propagate

GM_SUN = 0.01720209895 ** 2  # Gaussian gravitational constant squared, AU^3/day^2
EPOCH_DAY, EPOCH_FRACTION = 2451545, 0.25
OFFSETS = [-1000.0, -365.25, -30.0, -1.0, 0.0, 0.5, 10.0, 100.0, 1000.0]  # days from the epoch

# name, q (AU), e, i, Omega, omega (radians), epoch minus perihelion time (days)
CASES = [
    ('circle', 1.0, 0.0, 0.4, 1.0, 0.0, 20.0),
    ('earthlike', 0.98329, 0.0167, 0.0, 0.0, 1.7967674, 40.0),
    ('mercurylike', 0.307499, 0.2056, 0.1222, 0.8435, 0.5083, 11.0),
    ('ellipse_polar', 1.25, 0.5, math.pi / 2, 2.0, 4.0, -150.0),
    ('ellipse_retro', 0.3, 0.9, 2.8, 5.5, 1.1, 3.0),
    ('halleylike', 0.586, 0.967, 2.8308, 1.0370, 1.9416, 500.0),
    ('retro_equatorial', 1.1, 0.3, math.pi, 0.7, 2.2, 60.0),
    ('near_parabola_ell', 0.5, 0.999, 1.0, 0.3, 3.5, 25.0),
    ('near_parabola_hyp', 0.5, 1.001, 2.0, 4.3, 0.6, -25.0),
    ('parabola', 1.0, 1.0, 0.7, 2.5, 5.9, 30.0),
    ('parabola_close_retro', 0.3, 1.0, 2.2, 0.2, 1.2, -5.0),
    ('parabola_polar', 2.0, 1.0, math.pi / 2, 3.0, 0.4, 0.0),
    ('hyperbola', 1.0, 1.2, 0.5, 1.5, 2.5, 10.0),
    ('hyperbola_fast', 2.0, 3.0, 1.3, 6.0, 0.1, -40.0),
    ('hyperbola_retro', 0.7, 1.05, 2.9, 4.0, 3.3, 80.0),
    # Either side of the parabola's band |e - 1| <= 1e-6 (no asteroid rows for these).
    ('band_ellipse', 1.0, 1.0 - 5e-7, 0.6, 1.0, 2.0, 15.0),
    ('band_hyperbola', 1.0, 1.0 + 2e-6, 0.6, 1.0, 2.0, 15.0),
]


def rotation(i, Omega, omega):
    def rz(t):
        c, s = math.cos(t), math.sin(t)
        return np.array([[c, -s, 0.0], [s, c, 0.0], [0.0, 0.0, 1.0]])

    c, s = math.cos(i), math.sin(i)
    rx = np.array([[1.0, 0.0, 0.0], [0.0, c, -s], [0.0, s, c]])
    return rz(Omega) @ rx @ rz(omega)


def mean_motion(q, e, mu):
    if e == 1.0:
        return math.sqrt(mu / (2.0 * q ** 3))
    a = abs(q / (1.0 - e))
    return math.sqrt(mu / a ** 3)


def perifocal_states(q, e, mu, since_perihelion):
    """Position and velocity in the perifocal frame at the given times from perihelion
    (days; kept small, as Julian dates would round them to 5e-10 day), arrays 3 x N."""
    r0 = np.array([q, 0.0, 0.0])
    v0 = np.array([0.0, math.sqrt(mu * (1.0 + e) / q), 0.0])
    # One time per call: given an array of times that mixes both sides of t0, propagate
    # returns wrong states for some of them.
    states = [propagate(r0, v0, 0.0, np.array([t]), mu) for t in since_perihelion]
    r = np.array([np.ravel(s[0]) for s in states]).T
    v = np.array([np.ravel(s[1]) for s in states]).T
    return r, v


def fmt(values):
    return ' '.join(repr(float(x)) for x in values)


def instants():
    for dt in OFFSETS:
        whole = math.floor(dt)
        yield EPOCH_DAY + whole, EPOCH_FRACTION + (dt - whole), dt


def main(out):
    for name, q, e, i, Omega, omega, since in CASES:
        mu = GM_SUN
        n = mean_motion(q, e, mu)
        first = q / (1.0 - e) if e < 1.0 else q
        R = rotation(i, Omega, omega)
        P, Q = R[:, 0], R[:, 1]
        rows = list(instants())
        r, v = perifocal_states(q, e, mu, [dt + since for _, _, dt in rows])
        for k, (day, fraction, _) in enumerate(rows):
            pos, vel = R @ r[:, k], R @ v[:, k]
            out.write('K %s %d %s %s\n' % (name, day, repr(fraction),
                      fmt([first, e, i, Omega, omega, n, n * since, EPOCH_DAY, EPOCH_FRACTION, mu,
                           *P, *Q, *pos, *vel])))

        if name.startswith('band_'):
            continue
        # The asteroid record: single-precision elements, epoch at 0h of EPOCH_DAY.
        f32 = lambda x: float(np.float32(x))
        fa, fe, fn = f32(first), f32(e), f32(n)
        fM = f32(n * (0.5 - EPOCH_FRACTION + since))  # mean anomaly at 0h of the epoch day
        fP, fQ = [f32(x) for x in P], [f32(x) for x in Q]
        fq = fa * (1.0 - fe) if fe < 1.0 else fa
        if abs(fe - 1.0) <= 1e-6:
            fmu = 2.0 * fn ** 2 * fq ** 3
        else:
            fmu = fn ** 2 * abs(fq / (1.0 - fe)) ** 3
        # The instants are EPOCH_FRACTION - 0.5 + dt days from 0h of the epoch day.
        r, v = perifocal_states(fq, fe, fmu, [(EPOCH_FRACTION - 0.5 + dt) + fM / fn for _, _, dt in rows])
        for k, (day, fraction, _) in enumerate(rows):
            pos = [r[0, k] * fP[j] + r[1, k] * fQ[j] for j in range(3)]
            vel = [v[0, k] * fP[j] + v[1, k] * fQ[j] for j in range(3)]
            out.write('A %s %d %s %s\n' % (name, day, repr(fraction),
                      fmt([fa, fe, *fP, *fQ, fn, fM, EPOCH_DAY, *pos, *vel])))


if __name__ == '__main__':
    main(sys.stdout)
