"""Writes planets_de405_reference.csv: heliocentric states of Mercury to Pluto from JPL DE405.

Run with Debian's python (python3-casacore and casacore-data-jpl-de405):
    /usr/bin/python3 orbitane/tests/planets_de405_reference.py > orbitane/tests/planets_de405_reference.csv

200 instants spread over the whole of Debian's DE405 (1960-2060), every 182.87 days, a step
that is no simple fraction of any planet's period. Body numbers are Orbitane's (1 Mercury ...
8 Neptune, 9 Pluto; 3 is the Earth itself, not the Earth-Moon barycentre). Position (AU) and
velocity (AU/day) of the body minus those of the Sun, ICRF equator of J2000, TDB Julian dates.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools', 'de405'))
from de405 import DE405  # noqa: E402

BODIES = [(1, 'mercury'), (2, 'venus'), (3, 'earth'), (4, 'mars'), (5, 'jupiter'),
          (6, 'saturn'), (7, 'uranus'), (8, 'neptune'), (9, 'pluto')]


def main():
    eph = DE405()
    count = 200
    first = eph.first_jd + 1.25
    step = 182.87
    assert first + step * (count - 1) < eph.last_jd
    print('# Heliocentric states from JPL DE405 (Debian casacore-data-jpl-de405) by '
          'planets_de405_reference.py; ICRF equator J2000, AU and AU/day, TDB.')
    print('jd,body,x,y,z,vx,vy,vz')
    for k in range(count):
        jd = first + step * k
        for number, name in BODIES:
            p, v = eph.state(jd, name, 'sun')
            print('%.2f,%d,%s' % (jd, number, ','.join('%.14e' % x for x in list(p) + list(v))))


if __name__ == '__main__':
    main()
