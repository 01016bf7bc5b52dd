#!/usr/bin/python3
"""The Moon passing Venus, Mars, Jupiter and Saturn and four bright stars, 2020-2025, seen from
four places, from python3-ephem, for the tests of the sky diary's conjunctions and
occultations.

Topocentric apparent places (no refraction: pressure 0). For each conjunction in right
ascension: its instant, the least separation of the two centres nearby over the sum of the
two angular radii (below 1: an occultation), and for an occultation the outer contacts, where
the separation equals that sum. Radii: the Moon 1737.4 km, Venus 6051.8, Mars 3396.2, Jupiter
71492, Saturn 60268 (IAU, equatorial), at their distances from the place.

    /usr/bin/python3 tools/almaventrefs/ephem_occultations.py > almavent/tests/data/ephem_occultations.txt

The stars are fixed at their J2000 places (no proper motion or parallax, as the tests give
them to the library); the Moon's limb at its radius passes them.

Lines: moonpass <place> <planet> <conjunction JD UT> <least separation / radii> <first contact>
<last contact> (JD UT; 0 without an occultation) <Moon's altitude> <its azimuth> <Sun's altitude>
<Moon's elongation> (deg, at the conjunction); starpass <place> <star> ... the same.
"""
import math

import ephem

from ephem_common import DUBLIN, PLACES, contacts, crossings, least, observer, wrap

PLANETS = (("venus", ephem.Venus, 2), ("mars", ephem.Mars, 4), ("jupiter", ephem.Jupiter, 5),
           ("saturn", ephem.Saturn, 6))
RADIUS_KM = {2: 6051.8, 4: 3396.2, 5: 71492.0, 6: 60268.0}
MOON_KM = 1737.4
AU_KM = 149597870.7
START, END = float(ephem.Date("2020/1/1")), float(ephem.Date("2026/1/1"))
STARS = (("regulus", "10:08:22.311", "11:58:01.95"), ("spica", "13:25:11.579", "-11:09:40.75"),
         ("antares", "16:29:24.459", "-26:25:55.21"), ("alcyone", "3:47:29.077", "24:06:18.49"))


def separation_over_reach(obs, moon, planet, number, t):
    """(separation - reach, reach) in radians at the ephem date t."""
    obs.date = t
    moon.compute(obs)
    planet.compute(obs)
    sep = float(ephem.separation((moon.ra, moon.dec), (planet.ra, planet.dec)))
    # Computed for an observer, ephem's earth_distance is the distance from the place.
    reach = math.asin(MOON_KM / (moon.earth_distance * AU_KM))
    if number:
        reach += math.atan(RADIUS_KM[number] / (planet.earth_distance * AU_KM))
    return sep - reach, reach


def star(ra, dec):
    body = ephem.FixedBody()
    body._ra, body._dec, body._epoch = ra, dec, ephem.J2000
    return body


def passes(kind, name, label, obs, planet, number, ra_difference):
    """The conjunctions in right ascension and, for those where the discs meet, the contacts."""
    moon = ephem.Moon()
    for t in crossings(ra_difference, START + DUBLIN, END + DUBLIN, 0.25, 45, False):
        f = lambda x: separation_over_reach(obs, moon, planet, number, x - DUBLIN)[0]
        # Least separation within 4 hours of the conjunction.
        tmin = least(f, t - 1.0 / 6.0, t + 1.0 / 6.0)
        low, reach = separation_over_reach(obs, moon, planet, number, tmin - DUBLIN)
        times = contacts(f, tmin, 1.0 / 6.0) if low < 0.0 else [0.0, 0.0]
        # The Moon's altitude and azimuth, the Sun's altitude and the Moon's elongation at the
        # conjunction (geometric, deg).
        obs.date = t - DUBLIN
        moon.compute(obs)
        sun = ephem.Sun(obs)
        print("%s %s %s %.7f %.4f %.7f %.7f %.4f %.4f %.4f %.4f" % (
            kind, name, label, t, (low + reach) / reach, times[0], times[1], math.degrees(moon.alt),
            math.degrees(moon.az), math.degrees(sun.alt), math.degrees(float(ephem.separation(moon, sun)))))


def main():
    for name, lat, lon, height in PLACES:
        obs = observer(lat, lon, height)
        bodies = [(label, make(), number) for label, make, number in PLANETS]
        bodies += [(label, star(ra, dec), 0) for label, ra, dec in STARS]
        for label, body, number in bodies:
            moon = ephem.Moon()

            def ra_difference(t):
                obs.date = t - DUBLIN
                moon.compute(obs)
                body.compute(obs)
                return wrap(float(moon.ra) - float(body.ra))

            passes("moonpass" if number else "starpass", name, label, obs, body, number, ra_difference)


main()
