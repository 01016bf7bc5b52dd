#!/usr/bin/python3
"""Directions of a body's centre and of the Sun seen from a point in the body's orbit frame,
from python3-skyfield on JPL DE405, written to orbit_views_skyfield.csv beside this script for
the engine's test of the views from near another body.

Skyfield reads JPL's SPK files only; here it is given DE405 as Debian ships it
(casacore-data-jpl-de405, read by tools/de405/de405.py) through barycentric vector functions
(tools/objinfo_refs/state_skyfield.py). DE405 holds the barycentre of Jupiter's system, up to
some 200 km from the planet's centre (the Galilean moons): seen from 300,000 km that is under
3 arc minutes.

The observer's place: the orbit frame of the body about its central body (the Sun for the
planets, the Earth for the Moon): its first axis from the body towards the central body (minus
the unit relative position), its third along the orbit's pole (relative velocity x first axis),
its second completing the right-handed set; the observer stands at the given distance, longitude
and latitude in that frame from the body's centre and moves with the body.

The place: skyfield's observe() (light time from the observer's position at the instant), then
its relativistic aberration for the observer's barycentric velocity, without gravitational
deflection; given as a unit vector of the ICRF (the J2000 equator to 0.02").

Instants are UT (UT1) with skyfield's built-in Delta T.

Run with Debian's python:
    /usr/bin/python3 platform/corvella/engine/tests/orbit_views_skyfield.py \
        > platform/corvella/engine/tests/orbit_views_skyfield.csv
Columns: body kind and number (of the engine), year, month, day, hour, minute (UT), distance
(km), longitude and latitude in the orbit frame (degrees), the body's centre seen from there
(x, y, z), the Sun seen from there (x, y, z), the distance of the body's centre (AU), the phase
angle at the body between the Sun and the observer (degrees).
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
from de405 import DE405  # noqa: E402
from state_skyfield import Ephemeris  # noqa: E402

KM_PER_AU = 149597870.7
INSTANT = (2026, 12, 13, 3, 0)
# (kind, number, skyfield name, central body, distance km, longitude deg, latitude deg)
CASES = [
    ('plnt', 5, 'jupiter', 'sun', 300000.0, 0.0, 0.0),
    ('plnt', 5, 'jupiter', 'sun', 300000.0, 70.0, 0.0),
    ('plnt', 3, 'earth', 'sun', 4 * 6378.14, 50.0, 20.0),
    ('moon', 301, 'moon', 'earth', 4 * 1738.0, 60.0, 10.0),
    ('plnt', 4, 'mars', 'sun', 4 * 3397.0, 40.0, -25.0),
]


class InOrbit(VectorFunction):
    """A point at a fixed place of a body's orbit frame, barycentric, moving with the body."""

    def __init__(self, body, central, spherical_km):
        self.center = 0
        self.target = -1
        self.body = body
        self.central = central
        self.ephemeris = body.ephemeris
        r, lon, lat = spherical_km
        self.v = r / KM_PER_AU * np.array([math.cos(lat) * math.cos(lon), math.cos(lat) * math.sin(lon),
                                           math.sin(lat)])

    def _at(self, t):
        p, v, _, _ = self.body._at(t)
        cp, cv, _, _ = self.central._at(t)
        rel_p, rel_v = p - cp, v - cv
        r1 = -rel_p / np.linalg.norm(rel_p)
        r3 = np.cross(rel_v / np.linalg.norm(rel_v), r1)
        r3 /= np.linalg.norm(r3)
        r2 = np.cross(r3, r1)
        offset = self.v[0] * r1 + self.v[1] * r2 + self.v[2] * r3
        return p + offset, v, None, None


def main():
    eph = Ephemeris(DE405())
    ts = load.timescale(builtin=True)
    t = ts.ut1(*INSTANT)
    print('kind,number,year,month,day,hour,minute,distance_km,lon_deg,lat_deg,'
          'body_x,body_y,body_z,sun_x,sun_y,sun_z,body_au,phase_deg')
    for kind, number, name, central, r, lon, lat in CASES:
        here = InOrbit(eph[name], eph[central], (r, math.radians(lon), math.radians(lat)))
        seen = here.at(t)
        out = []
        for target in (name, 'sun'):
            astrometric = seen.observe(eph[target])
            p = astrometric.position.au.copy()
            add_aberration(p, seen.velocity.au_per_d, astrometric.light_time)
            out.append((p / np.linalg.norm(p), float(np.linalg.norm(astrometric.position.au))))
        body_p, _, _, _ = eph[name]._at(t)
        sun_p, _, _, _ = eph['sun']._at(t)
        to_sun = sun_p - body_p
        to_observer = seen.position.au - body_p
        phase = math.degrees(math.acos(np.dot(to_sun, to_observer) /
                                       (np.linalg.norm(to_sun) * np.linalg.norm(to_observer))))
        row = [kind, number, *INSTANT, '%.3f' % r, '%.1f' % lon, '%.1f' % lat]
        row += ['%.12f' % x for x in out[0][0]] + ['%.12f' % x for x in out[1][0]]
        row += ['%.12e' % out[0][1], '%.4f' % phase]
        print(','.join(str(x) for x in row))


if __name__ == '__main__':
    main()
