#!/usr/bin/python3
"""Reference visual magnitudes of the Sun and the planets from python3-ephem (libastro), seen
from the Earth's centre, for the COrbitane magnitude test.

    /usr/bin/python3 make_magnitude_reference.py > magnitude_reference.csv

Rows: body number (10 the Sun, 1-9 the planets), TT Julian date (ephem's UT plus its own
delta T), magnitude, Saturn's ring tilt seen from the Earth (degrees; 0 for the others).
Instants: 20 per body, uniform over 1900-2100 (seeded).
"""
import numpy as np
import ephem

rng = np.random.default_rng(7)
bodies = {10: ephem.Sun, 1: ephem.Mercury, 2: ephem.Venus, 4: ephem.Mars, 5: ephem.Jupiter,
          6: ephem.Saturn, 7: ephem.Uranus, 8: ephem.Neptune, 9: ephem.Pluto}
print('number,tt_jd,mag,ring_tilt_deg')
for number, cls in bodies.items():
    for jd_ut in rng.uniform(2415020.5, 2488069.5, 20):
        d = ephem.Date(jd_ut - 2415020.0)
        b = cls()
        b.compute(d)
        tilt = float(b.earth_tilt) * 180 / np.pi if number == 6 else 0.0
        print(f'{number},{jd_ut + ephem.delta_t(d) / 86400.0:.9f},{b.mag:.3f},{tilt:.4f}')
