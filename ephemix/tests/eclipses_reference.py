#!/usr/bin/python3
"""Writes eclipses_reference.txt, the syzygies near the lunar nodes for eclipses_test.cpp.

Reference: Debian's python3-erfa (run with /usr/bin/python3): the geocentric Moon of
erfa.moon98 (Meeus's ELP-2000/82 abridgement) and the geocentric Sun from erfa.epv00
(the negated heliocentric Earth), both geometric, in the GCRS.

For every new moon and full moon from 1600 to 2400 the instant where the angle between the
Moon and the Sun (new moon) or the anti-Sun (full moon) is least is found by golden-section
search over +-2 days around a first guess from the mean synodic month, all lunations at
once. That instant is the syzygy as the eclipse geometry sees it (greatest eclipse of the
geocentric alignment). Rows whose least angle is below 2.5 degrees are kept: every syzygy
that can bring an eclipse, and some more.

Rows: <kind 0 new moon | 1 full moon> <TT Julian date> <least angle, degrees>

Run: /usr/bin/python3 ephemix/tests/eclipses_reference.py > ephemix/tests/eclipses_reference.txt
"""
import sys

import erfa
import numpy as np

SYNODIC_MONTH = 29.530588853
NEW_MOON_2000 = 2451550.09766  # a new moon of January 2000, TT; a first guess only
START, END = 2305447.5, 2597641.5  # 1600 January 1 and 2400 January 1
KEEP_BELOW_DEG = 2.5


def angle_to_target(jd, kind):
    """Angle (rad) between the Moon and the Sun (kind 0) or the anti-Sun (kind 1)."""
    d1 = np.floor(jd)
    d2 = jd - d1
    moon = erfa.moon98(d1, d2)['p']
    earth_helio = erfa.epv00(d1, d2)[0]['p']
    sun = -earth_helio if kind == 0 else earth_helio
    cos = np.sum(moon * sun, axis=-1) / (np.linalg.norm(moon, axis=-1) * np.linalg.norm(sun, axis=-1))
    cross = np.linalg.norm(np.cross(moon, sun), axis=-1) / (
        np.linalg.norm(moon, axis=-1) * np.linalg.norm(sun, axis=-1))
    return np.arctan2(cross, cos)


def least_angle(guess, kind):
    lo, hi = guess - 2.0, guess + 2.0
    g = (np.sqrt(5.0) - 1.0) / 2.0
    a, b = hi - g * (hi - lo), lo + g * (hi - lo)
    fa, fb = angle_to_target(a, kind), angle_to_target(b, kind)
    for _ in range(60):  # interval shrinks to 4 * 0.618^60 days, below 1e-12 day
        left = fa < fb
        hi = np.where(left, b, hi)
        lo = np.where(left, lo, a)
        a_new = np.where(left, hi - g * (hi - lo), b)
        b_new = np.where(left, a, lo + g * (hi - lo))
        a, b = a_new, b_new
        fa, fb = angle_to_target(a, kind), angle_to_target(b, kind)
    t = 0.5 * (lo + hi)
    return t, angle_to_target(t, kind)


def main(out):
    first = int(np.floor((START - NEW_MOON_2000) / SYNODIC_MONTH)) - 1
    last = int(np.ceil((END - NEW_MOON_2000) / SYNODIC_MONTH)) + 1
    rows = []
    for kind in (0, 1):
        k = np.arange(first, last + 1) + 0.5 * kind
        t, angle = least_angle(NEW_MOON_2000 + SYNODIC_MONTH * k, kind)
        for tk, ak in zip(t, np.degrees(angle)):
            if START <= tk <= END and ak < KEEP_BELOW_DEG:
                rows.append((tk, kind, ak))
    for tk, kind, ak in sorted(rows):
        out.write('%d %.8f %.4f\n' % (kind, tk, ak))


if __name__ == '__main__':
    main(sys.stdout)
