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
  transit <planet> <TT> <TT>         outer contacts of a transit of Mercury or Venus seen from the
                                     Earth's centre: the separation of the centres equals the sum
                                     of the radii (the Sun 696000 km, as the library takes it;
                                     Mercury 2439.7, Venus 6051.8)
"""
import math

import ephem

from ephem_common import contacts, crossings, least, tt_to_ephem, wrap

PLANETS = (("mercury", ephem.Mercury), ("venus", ephem.Venus), ("mars", ephem.Mars), ("jupiter", ephem.Jupiter),
           ("saturn", ephem.Saturn), ("uranus", ephem.Uranus), ("neptune", ephem.Neptune))
START, END = 2451544.5, 2462502.5
AU_KM = 149597870.7
RADIUS_KM = {"mercury": 2439.7, "venus": 6051.8}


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


def contact(name, body, sun, jd_tt):
    date = tt_to_ephem(jd_tt)
    body.compute(date)
    sun.compute(date)
    sep = float(ephem.separation((body.g_ra, body.g_dec), (sun.g_ra, sun.g_dec)))
    return sep - math.atan(696000.0 / (sun.earth_distance * AU_KM)) - \
        math.atan(RADIUS_KM[name] / (body.earth_distance * AU_KM))


for name, make in PLANETS[:2]:
    body, sun = make(), ephem.Sun()
    for t in crossings(lambda t: elongation(body, sun, t, 0.0), START, END, 2.0, 45, True):
        body.compute(tt_to_ephem(t))
        sun.compute(tt_to_ephem(t))
        if body.earth_distance > sun.earth_distance:
            continue
        f = lambda x: contact(name, body, sun, x)
        # Least separation within half a day of the conjunction.
        tmin = least(f, t - 0.5, t + 0.5)
        if f(tmin) >= 0.0:
            continue
        times = contacts(f, tmin, 0.5)
        print("transit %s %.7f %.7f" % (name, times[0], times[1]))
