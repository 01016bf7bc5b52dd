#!/usr/bin/python3
"""Apparent places of the Sun and the planets seen from points on the surface of the Earth, of
Mars and of the Moon, from python3-skyfield on JPL DE405, written to
observers_de405_skyfield.csv beside this script for the test of COrbitane's apparent places
with and without the installation tree's DE406 file (refitted from the same DE405).

DE405 as Debian ships it is read as the sky engine's table of bodies seen from another body
reads it (platform/corvella/engine/tests/other_bodies_skyfield.py, whose surface points on
Mars and on the Moon are used here: longitude 0, latitude 0, on the equator at the equatorial
radius of the NAIF kernel pck00008.tpc, turned by its IAU rotation elements). The points on the
Earth stand at sea level on the WGS84 ellipsoid (skyfield's wgs84, with its rotation).

The place: skyfield's observe() (light time from the observer's position at the instant),
then its relativistic aberration for the observer's barycentric velocity, without
gravitational deflection; on the equator of date as COrbitane gives it: true (precession and
nutation) for an observer on the Earth, mean (precession only) for one on another body.

Instants are UT (UT1) with skyfield's built-in Delta T.

Run with Debian's python:
    /usr/bin/python3 orbitane/tests/observers_de405_skyfield.py > orbitane/tests/observers_de405_skyfield.csv
Columns: observer body (orbitane number: 3 the Earth, 4 Mars, 301 the Moon), east longitude
and latitude of the point (degrees), year, month, day, hour, minute (UT), target (10 the Sun,
1-8 the planets), right ascension, declination (radians), distance (AU).
"""
import math
import os
import sys

import numpy as np
from skyfield.api import load, wgs84
from skyfield.relativity import add_aberration

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, '..', '..')
sys.path.insert(0, os.path.join(ROOT, 'platform', 'corvella', 'engine', 'tests'))
from other_bodies_skyfield import Surface, read_kernel, Ephemeris, DE405  # noqa: E402
from state_skyfield import Barycentric  # noqa: E402

INSTANTS = [(2024, 3, 20, 22, 1), (2025, 7, 4, 6, 30), (2019, 11, 11, 15, 20)]
# (orbitane number, skyfield name, NAIF code or None for the Earth, longitude, latitude)
OBSERVERS = [(3, 'earth', None, 0.0, 51.4778), (3, 'earth', None, 37.62, 55.75), (4, 'mars', 499, 0.0, 0.0),
             (301, 'moon', 301, 0.0, 0.0)]
TARGETS = [(10, 'sun'), (1, 'mercury'), (2, 'venus'), (3, 'earth'), (4, 'mars'), (5, 'jupiter'), (6, 'saturn'),
           (7, 'uranus'), (8, 'neptune')]


def main(argv):
    kernel = read_kernel(argv[1] if len(argv) > 1 else
                         os.path.join(ROOT, '..', 'shared', 'data', 'rotation', 'pck00008.tpc'))
    eph = Ephemeris(DE405())
    # DE405 holds the barycentres of Uranus's and Neptune's systems (the planets within a few
    # thousand km, under 0.01" from the Earth).
    for name, code in [('uranus', 799), ('neptune', 899)]:
        eph[name] = Barycentric(eph['sun'].eph, name, code, eph)
    ts = load.timescale(builtin=True)
    print('observer,longitude,latitude,year,month,day,hour,minute,target,ra,dec,distance_au')
    for number, name, code, lon, lat in OBSERVERS:
        if code is None:
            here = eph[name] + wgs84.latlon(lat, lon, elevation_m=0.0)
        else:
            here = Surface(eph[name], kernel, code, [kernel['BODY%d_RADII' % code][0], 0.0, 0.0])
        for (y, mo, d, h, mi) in INSTANTS:
            t = ts.ut1(y, mo, d, h, mi)
            seen = here.at(t)
            to_true = t.M  # (before t.N: skyfield caches the nutation under that name)
            to_date = to_true if number == 3 else t.N.T @ to_true
            for tnumber, tname in TARGETS:
                if tname == name:
                    continue
                astrometric = seen.observe(eph[tname])
                p = astrometric.position.au.copy()
                distance = float(np.sqrt(p @ p))
                add_aberration(p, seen.velocity.au_per_d, astrometric.light_time)
                v = to_date @ (p / np.sqrt(p @ p))
                print(','.join(str(x) for x in [number, lon, lat, y, mo, d, h, mi, tnumber,
                                                '%.12f' % (math.atan2(v[1], v[0]) % (2 * math.pi)),
                                                '%.12f' % math.asin(v[2]), '%.9f' % distance]))


if __name__ == '__main__':
    main(sys.argv)
