#!/usr/bin/python3
"""Reference visual magnitudes of the Moon, the Galilean satellites and Titan seen from the
Earth's centre, for the COrbitane satellite magnitude test.

    /usr/bin/python3 tools/magnitude_refs/make_moon_magnitudes.py > orbitane/tests/orbitane_refs/moon_magnitude_reference.csv

Geometry from python3-ephem (libastro): geocentric astrometric places and distances of the
Sun, the planets and the Moon; the satellites' offsets from their planet (ephem's x east,
y south, z toward the Earth, in planet radii) turned into equatorial vectors. Magnitudes from
the published photometric constants: V = 5 log10(r Δ) + V(1,0) + β i for the satellites
(V(1,0) and β of the Explanatory Supplement to the Astronomical Almanac, 1992, Table 15.10:
Io -1.68 / 0.046, Europa -1.41 / 0.0312, Ganymede -2.09 / 0.0323, Callisto -1.05 / 0.078
mag per degree; Titan -1.28, no phase term) and for the Moon
V = 5 log10(r Δ) + 0.21 + 3.05 t - 1.02 t^2 + 1.05 t^3 with t = i / 100 (the same table).
ephem's own Moon magnitude (its libastro law) is given beside it as an independent check.

Columns: body number, TT Julian date, r (AU), delta (AU), phase angle i (degrees), magnitude,
ephem's magnitude (Moon only; blank otherwise).
Instants: 2026-12-13 03:00 UT, then 7 seeded instants uniform over 1950-2050.
"""
import math
import random

import ephem

KM_PER_AU = 149597870.7
# number: (ephem class, planet class, planet equatorial radius km, V(1,0), beta per degree)
SATELLITES = {
    501: (ephem.Io, ephem.Jupiter, 71492.0, -1.68, 0.046),
    502: (ephem.Europa, ephem.Jupiter, 71492.0, -1.41, 0.0312),
    503: (ephem.Ganymede, ephem.Jupiter, 71492.0, -2.09, 0.0323),
    504: (ephem.Callisto, ephem.Jupiter, 71492.0, -1.05, 0.078),
    606: (ephem.Titan, ephem.Saturn, 60268.0, -1.28, 0.0),
}


def unit(ra, dec):
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def vec(body):
    """Geocentric equatorial vector (AU) of a computed ephem body."""
    u = unit(float(body.a_ra), float(body.a_dec))
    return [c * body.earth_distance for c in u]


def geometry(geo, sun):
    helio = [g - s for g, s in zip(geo, sun)]
    r = math.sqrt(sum(c * c for c in helio))
    delta = math.sqrt(sum(c * c for c in geo))
    m = sum(-g * h for g, h in zip(geo, helio)) / (r * delta)  # (O - B)·B with O - B = -geo
    i = 180.0 - math.degrees(math.acos(max(-1.0, min(1.0, m))))
    return r, delta, i


def row(number, tt, r, delta, i, mag, ephem_mag=''):
    print(f'{number},{tt:.9f},{r:.9f},{delta:.9f},{i:.6f},{mag:.4f},{ephem_mag}')


def instants():
    yield ephem.Date('2026/12/13 03:00')
    rng = random.Random(11)
    for _ in range(7):
        yield ephem.Date(rng.uniform(2433282.5, 2469807.5) - 2415020.0)


print('number,tt_jd,r_au,delta_au,phase_deg,mag,ephem_mag')
for d in instants():
    tt = float(d) + 2415020.0 + ephem.delta_t(d) / 86400.0
    sun = ephem.Sun()
    sun.compute(d)
    s = vec(sun)
    moon = ephem.Moon()
    moon.compute(d)
    r, delta, i = geometry(vec(moon), s)
    t = i / 100.0
    row(301, tt, r, delta, i, 5 * math.log10(r * delta) + 0.21 + 3.05 * t - 1.02 * t * t + 1.05 * t ** 3,
        f'{moon.mag:.2f}')
    for number, (cls, planet_cls, radius_km, v10, beta) in SATELLITES.items():
        planet = planet_cls()
        planet.compute(d)
        p = vec(planet)
        sat = cls()
        sat.compute(d)
        ra, dec = float(planet.a_ra), float(planet.a_dec)
        toward_earth = [-c for c in unit(ra, dec)]
        east = (-math.sin(ra), math.cos(ra), 0.0)
        north = (-math.sin(dec) * math.cos(ra), -math.sin(dec) * math.sin(ra), math.cos(dec))
        scale = radius_km / KM_PER_AU
        g = [p[k] + scale * (sat.x * east[k] - sat.y * north[k] + sat.z * toward_earth[k]) for k in range(3)]
        r, delta, i = geometry(g, s)
        row(number, tt, r, delta, i, 5 * math.log10(r * delta) + v10 + beta * i)
