"""Writes planets_de405_skyfield.csv: geometric geocentric places of the Sun and the planets
by python3-skyfield on JPL DE405, at 300 random instants of 1960-2060 (inside the span of the
installation tree's refit, JD 2436944.5 to 2473488.5: the whole 64-day records of DE406's
grid that Debian's DE405 covers).

Skyfield reads JPL's SPK files only; here it is given DE405 as Debian ships it
(casacore-data-jpl-de405, read by tools/de405/de405.py) through vector functions of its
own kind, barycentric, and forms (planet - earth).at(t).radec(): the ICRS right ascension,
declination and distance of the geometric vector at the TDB instant.

Run with Debian's python:
    /usr/bin/python3 orbitane/tests/planets_de405_skyfield.py > orbitane/tests/planets_de405_skyfield.csv
Columns: TDB Julian date, Orbitane body number (1-9 the planets, 10 the Sun), RA and Dec
(radians), distance (AU).
"""
import os
import random
import sys

import numpy as np
from skyfield.api import load
from skyfield.vectorlib import VectorFunction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'de405'))
from de405 import DE405  # noqa: E402

BODIES = [(1, 'mercury', 199), (2, 'venus', 299), (4, 'mars', 499), (5, 'jupiter', 599),
          (6, 'saturn', 699), (7, 'uranus', 799), (8, 'neptune', 899), (9, 'pluto', 999),
          (10, 'sun', 10)]


class Barycentric(VectorFunction):
    """A body's barycentric state from DE405."""

    def __init__(self, eph, name, target):
        self.eph = eph
        self.name = name
        self.center = 0
        self.target = target

    def _at(self, t):
        p, v = self.eph.state(t.tdb, self.name, 'ssb')
        return np.asarray(p).T, np.asarray(v).T, None, None


def main():
    eph = DE405()
    assert eph.first_jd <= 2436944.5 and 2473488.5 <= eph.last_jd
    ts = load.timescale(builtin=True)
    earth = Barycentric(eph, 'earth', 399)
    rng = random.Random(19602060)
    print('# Geometric geocentric ICRS places by python3-skyfield on DE405 (planets_de405_skyfield.py)')
    print('jd_tdb,body,ra,dec,distance')
    for _ in range(300):
        jd = rng.uniform(2436944.5, 2473488.5)
        t = ts.tdb_jd(jd)
        for number, name, target in BODIES:
            ra, dec, distance = (Barycentric(eph, name, target) - earth).at(t).radec()
            print('%r,%d,%r,%r,%r' % (jd, number, float(ra.radians), float(dec.radians), float(distance.au)))


if __name__ == '__main__':
    main()
