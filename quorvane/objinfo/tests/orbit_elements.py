#!/usr/bin/python3
"""Reference osculating elements for the orbit page test: skyfield's elementslib on states
of JPL DE405 (Debian's casacore-data-jpl-de405, read by tools/de405/de405.py), with the same
gravitational parameters and frames as the ephemeris library uses:

  Mars, Jupiter: heliocentric, ecliptic and equinox of J2000, mu = k^2 (Gauss) AU^3/day^2;
  the Moon: geocentric, equator of J2000, mu = GM of the Earth, 8.887693e-10 AU^3/day^2.

    orbit_elements.py > orbit_elements.csv

Columns: body, jd (TT), a (AU), e, i, node, perihelion argument, mean anomaly (radians),
period (days).
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'de405'))
import numpy as np
from de405 import DE405
from skyfield.api import load
from skyfield.elementslib import OsculatingElements
from skyfield.units import Distance, Velocity

K2 = 0.01720209895 ** 2
GM_EARTH = 8.887693e-10
AU_KM = 149597870.691
OBLIQUITY = math.radians(84381.448 / 3600.0)


def to_ecliptic(v):
    c, s = math.cos(OBLIQUITY), math.sin(OBLIQUITY)
    return np.array([v[0], c * v[1] + s * v[2], -s * v[1] + c * v[2]])


def main():
    eph = DE405()
    ts = load.timescale(builtin=True)
    print('body,jd,a,e,i,node,peri,M,period')
    for jd in (2451545.0, 2452879.5, 2459129.5):
        t = ts.tt_jd(jd)
        for body, centre, mu, ecliptic in (('mars', 'sun', K2, True), ('jupiter', 'sun', K2, True),
                                           ('moon', 'earth', GM_EARTH, False)):
            r, v = eph.state(jd, body, center=centre)
            r, v = np.asarray(r, dtype=float), np.asarray(v, dtype=float)
            if ecliptic:
                r, v = to_ecliptic(r), to_ecliptic(v)
            mu_km_s = mu * AU_KM ** 3 / 86400.0 ** 2
            el = OsculatingElements(Distance(au=r), Velocity(au_per_d=v), t, mu_km_s)
            print('%s,%.1f,%.12f,%.12f,%.12f,%.12f,%.12f,%.12f,%.9f' % (
                body, jd, el.semi_major_axis.au, el.eccentricity, el.inclination.radians,
                el.longitude_of_ascending_node.radians, el.argument_of_periapsis.radians,
                el.mean_anomaly.radians, el.period_in_days))


if __name__ == '__main__':
    main()
