#!/usr/bin/python3
"""Apparent places of the Earth, the Moon, the Sun and planets seen from a point on the surface
of Mars and of the Moon, from python3-skyfield on JPL DE405, written to
other_bodies_skyfield.csv beside this script for the engine's test of bodies seen from
another body.

Skyfield reads JPL's SPK files only; here it is given DE405 as Debian ships it
(casacore-data-jpl-de405, read by tools/de405/de405.py) through barycentric vector functions
(tools/objinfo_refs/state_skyfield.py). The observer stands at longitude 0, latitude 0 of
the body, on its equator at the equatorial radius, turned into the ICRF by the IAU/IAG 2000
rotation elements of the NAIF text kernel pck00008.tpc (parsed by
orbitane/tests/rotation_reference/rotation_reference.py), its velocity that of the body's
centre plus the rotation's (a central difference over 10 s).

The place: skyfield's observe() (light time from the observer's position at the instant),
then its relativistic aberration for the observer's barycentric velocity, without
gravitational deflection; then turned to the equator and equinox of date: true (precession
and nutation, as the sky engine draws the sky) in the columns ra_true, dec_true, and mean
(precession only) in ra_mean, dec_mean.

Instants are UT (UT1) with skyfield's built-in Delta T.

Run with Debian's python:
    /usr/bin/python3 platform/corvella/engine/tests/other_bodies_skyfield.py \
        [path/to/pck00008.tpc] > platform/corvella/engine/tests/other_bodies_skyfield.csv
Columns: observer (kind, number of the engine: plnt 4 Mars, moon 301 the Moon), year, month,
day, hour, minute (UT), target kind and number, ra_true, dec_true, ra_mean, dec_mean
(radians), distance (AU).
"""
import math
import os
import sys

import numpy as np
from skyfield.api import load
from skyfield.relativity import add_aberration
from skyfield.vectorlib import VectorFunction

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..', '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'tools', 'de405'))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'objinfo_refs'))
sys.path.insert(0, os.path.join(ROOT, 'orbitane', 'tests', 'rotation_reference'))
from de405 import DE405  # noqa: E402
from rotation_reference import from_kernel, read_kernel  # noqa: E402
from state_skyfield import Ephemeris  # noqa: E402

INSTANTS = [(2024, 3, 20, 22, 1), (2025, 7, 4, 6, 30), (2019, 11, 11, 15, 20)]
# (kind, number, skyfield name, NAIF code)
OBSERVERS = [('plnt', 4, 'mars', 499), ('moon', 301, 'moon', 301)]
TARGETS = {
    'mars': [('plnt', 3, 'earth'), ('moon', 301, 'moon'), ('plnt', 10, 'sun'), ('plnt', 5, 'jupiter'),
             ('plnt', 2, 'venus')],
    'moon': [('plnt', 3, 'earth'), ('plnt', 10, 'sun'), ('plnt', 5, 'jupiter'), ('plnt', 4, 'mars')],
}
KM_PER_AU = 149597870.7


def rot_x(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[1, 0, 0], [0, c, s], [0, -s, c]])


def rot_z(a):
    c, s = math.cos(a), math.sin(a)
    return np.array([[c, s, 0], [-s, c, 0], [0, 0, 1]])


class Surface(VectorFunction):
    """A point fixed on a body's surface (body-fixed vector in km), barycentric."""

    def __init__(self, body, kernel, code, fixed_km):
        self.center = 0
        self.target = code * 1000
        self.body = body
        self.kernel = kernel
        self.code = code
        self.fixed = np.asarray(fixed_km) / KM_PER_AU
        self.ephemeris = body.ephemeris

    def offset(self, tdb):
        d = tdb - 2451545.0
        ra, dec, w = from_kernel(self.kernel, self.code, d)
        # ICRF -> body-fixed is Rz(W) Rx(90 - dec) Rz(90 + ra); its transpose turns back.
        m = rot_z(math.radians(w)) @ rot_x(math.radians(90 - dec)) @ rot_z(math.radians(90 + ra))
        return m.T @ self.fixed

    def _at(self, t):
        p, v, _, _ = self.body._at(t)
        tdb = np.atleast_1d(t.tdb)
        step = 10.0 / 86400.0
        off = np.array([self.offset(x) for x in tdb]).T
        rate = np.array([(self.offset(x + step) - self.offset(x - step)) / (2 * step) for x in tdb]).T
        if np.ndim(t.tdb) == 0:
            off, rate = off[:, 0], rate[:, 0]
        return p + off, v + rate, None, None


def main(argv):
    default = os.path.join(ROOT, '..', 'shared', 'data', 'rotation', 'pck00008.tpc')
    kernel = read_kernel(argv[1] if len(argv) > 1 else default)
    eph = Ephemeris(DE405())
    ts = load.timescale(builtin=True)
    print('observer_kind,observer,year,month,day,hour,minute,target_kind,target,'
          'ra_true,dec_true,ra_mean,dec_mean,distance_au')
    for kind, number, name, code in OBSERVERS:
        radius = kernel['BODY%d_RADII' % code][0]
        here = Surface(eph[name], kernel, code, [radius, 0.0, 0.0])
        for (y, mo, d, h, mi) in INSTANTS:
            t = ts.ut1(y, mo, d, h, mi)
            seen = here.at(t)
            # Bias, precession and nutation; the mean equator leaves the nutation out.
            to_true = t.M
            to_mean = t.N.T @ to_true
            for tkind, tnumber, tname in TARGETS[name]:
                astrometric = seen.observe(eph[tname])
                p = astrometric.position.au.copy()
                distance = float(np.sqrt(p @ p))
                add_aberration(p, seen.velocity.au_per_d, astrometric.light_time)
                u = p / np.sqrt(p @ p)
                true = to_true @ u
                mean = to_mean @ u
                row = [kind, number, y, mo, d, h, mi, tkind, tnumber]
                for v in (true, mean):
                    row += ['%.12f' % (math.atan2(v[1], v[0]) % (2 * math.pi)), '%.12f' % math.asin(v[2])]
                row.append('%.9f' % distance)
                print(','.join(str(x) for x in row))


if __name__ == '__main__':
    main(sys.argv)
