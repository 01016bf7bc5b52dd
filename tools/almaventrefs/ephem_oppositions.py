#!/usr/bin/python3
"""Oppositions of Mars to Neptune, 2000-2030, from python3-ephem, for the tests of the sky
diary: the instants at which the planet's apparent geocentric ecliptic longitude of date is
180 deg from the Sun's (ephem's g_ra, g_dec turned to the ecliptic of date), as published
oppositions are defined. Printed as TT Julian dates (ephem's UT plus its own delta T).

    /usr/bin/python3 tools/almaventrefs/ephem_oppositions.py > almavent/tests/data/ephem_oppositions.txt
"""
import math
import ephem

DUBLIN = 2415020.0


def elongation(body, sun, jd_tt):
    d = jd_tt - DUBLIN
    date = ephem.Date(d - ephem.delta_t(d) / 86400.0)
    lon = []
    for b in (body, sun):
        b.compute(date)
        lon.append(ephem.Ecliptic(ephem.Equatorial(b.g_ra, b.g_dec, epoch=date), epoch=date).lon)
    e = lon[0] - lon[1] - math.pi
    while e > math.pi:
        e -= 2 * math.pi
    while e <= -math.pi:
        e += 2 * math.pi
    return e


for name, make in (("mars", ephem.Mars), ("jupiter", ephem.Jupiter), ("saturn", ephem.Saturn),
                   ("uranus", ephem.Uranus), ("neptune", ephem.Neptune)):
    body, sun = make(), ephem.Sun()
    t, end, step = 2451544.5, 2462502.5, 5.0
    ft = elongation(body, sun, t)
    while t < end:
        u = t + step
        fu = elongation(body, sun, u)
        if ft * fu <= 0 and abs(ft) < 1 and abs(fu) < 1:
            a, b, fa = t, u, ft
            for _ in range(45):
                m = 0.5 * (a + b)
                fm = elongation(body, sun, m)
                if fa * fm <= 0:
                    b = m
                else:
                    a, fa = m, fm
            print("opp %s %.7f" % (name, 0.5 * (a + b)))
        t, ft = u, fu
