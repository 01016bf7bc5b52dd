#!/usr/bin/python3
"""The planets' conjunctions with the Sun, oppositions and quadratures, 2000-2030, from
python3-ephem, for the tests of the sky diary: the instants at which the planet's apparent
geocentric ecliptic longitude of date is 0, 180 or +-90 deg from the Sun's (ephem's g_ra,
g_dec turned to the ecliptic of date), as published events are defined. Printed as TT
Julian dates (ephem's UT plus its own delta T).

    /usr/bin/python3 tools/almaventrefs/ephem_solar_events.py > almavent/tests/data/ephem_solar_events.txt

Lines:
  opp <planet> <TT>                  opposition (Mars to Neptune)
  quad <planet> <TT>                 quadrature (Mars to Neptune)
  sunconj <planet> <TT> <inferior>   conjunction with the Sun (Mercury to Neptune); inferior 1
                                     when the planet is nearer than the Sun
"""
import math

import ephem

from ephem_common import crossings, tt_to_ephem, wrap

PLANETS = (("mercury", ephem.Mercury), ("venus", ephem.Venus), ("mars", ephem.Mars), ("jupiter", ephem.Jupiter),
           ("saturn", ephem.Saturn), ("uranus", ephem.Uranus), ("neptune", ephem.Neptune))
START, END = 2451544.5, 2462502.5


def elongation(body, sun, jd_tt, target):
    date = tt_to_ephem(jd_tt)
    lon = []
    for b in (body, sun):
        b.compute(date)
        lon.append(ephem.Ecliptic(ephem.Equatorial(b.g_ra, b.g_dec, epoch=date), epoch=date).lon)
    return wrap(lon[0] - lon[1] - target)


for name, make in PLANETS[2:]:
    body, sun = make(), ephem.Sun()
    for t in crossings(lambda t: elongation(body, sun, t, math.pi), START, END, 5.0, 45, True):
        print("opp %s %.7f" % (name, t))
for name, make in PLANETS[2:]:
    body, sun = make(), ephem.Sun()
    for target in (0.5 * math.pi, -0.5 * math.pi):
        for t in crossings(lambda t: elongation(body, sun, t, target), START, END, 5.0, 45, True):
            print("quad %s %.7f" % (name, t))
for name, make in PLANETS:
    body, sun = make(), ephem.Sun()
    for t in crossings(lambda t: elongation(body, sun, t, 0.0), START, END, 2.0, 45, True):
        body.compute(tt_to_ephem(t))
        sun.compute(tt_to_ephem(t))
        print("sunconj %s %.7f %d" % (name, t, 1 if body.earth_distance < sun.earth_distance else 0))
