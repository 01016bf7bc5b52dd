#!/usr/bin/python3
"""Reference body states from JPL DE405 (Debian's casacore-data-jpl-de405 through
tools/de405/de405.py), for the COrbitane state tests.

    /usr/bin/python3 make_state_reference.py > state_reference.csv

Rows: body number of the library (1-9 planets heliocentric, 301 the Moon geocentric), TDB
Julian date, position (AU) and velocity (AU/day), equator of J2000. The instants: three in
2000-2003 (inside the DE405 refit in DE406 layout of de406_refit/binp1800.406) and eight
spread over 1960-2059.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'de405'))
from de405 import DE405  # noqa: E402

eph = DE405()
names = {1: 'mercury', 2: 'venus', 3: 'earth', 4: 'mars', 5: 'jupiter', 6: 'saturn', 7: 'uranus',
         8: 'neptune', 9: 'pluto'}
instants = [2451600.25, 2452000.6, 2452700.9,
            2437100.5, 2441234.75, 2444444.1, 2447777.3, 2460111.6, 2464000.0, 2468500.45, 2473000.2]
print('number,jd,x,y,z,vx,vy,vz')
for jd in instants:
    for number, name in names.items():
        p, v = eph.state(jd, name, center='sun')
        print(f'{number},{jd},' + ','.join(f'{x:.15e}' for x in list(p) + list(v)))
    p, v = eph.state(jd, 'moon', center='earth')
    print(f'301,{jd},' + ','.join(f'{x:.15e}' for x in list(p) + list(v)))
