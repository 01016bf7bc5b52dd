#!/usr/bin/python3
"""Writes satellites_reference.txt, the Earth-view references of the satellite theories.

Run with Debian's python (it needs python3-ephem, python3-erfa, python3-casacore and numpy):

    /usr/bin/python3 orbitane/tests/satellites_reference.py > orbitane/tests/satellites_reference.txt

Two kinds of rows, both giving what the test needs to place a satellite seen from the
Earth's centre:

  H body jd_tt px py pz ra_deg dec_deg
      JPL Horizons astrometric places (ICRF) of Phobos (2003), Europa (1999), Hyperion
      (2014) and Oberon (2019), from the Horizons tables that python3-ephem ships in its
      tests (ephem/tests/jpl/*.txt).  jd_tt is the instant less the light time from the
      planet (the satellite is evaluated there), p the geocentric position of the planet's
      system barycentre at that instant (DE405, AU, J2000 equator), ra/dec the Horizons
      place.

  E body jd_tt px py pz dra_arcsec ddec_arcsec
      python3-ephem's own satellites (Martian, Galilean, Saturnian, Uranian): the offset of
      the satellite from its planet seen from the Earth, east (RA difference times
      cos(Dec)) and north, in arcseconds, from ephem's x and y (planet radii) and the
      planet's angular radius, at instants from 2000 to 2030 (a moon outside the span of
      ephem's tables is left out).

The instants are TT; UTC is turned into TT with ERFA's leap seconds (before 1972 and
after the table's end ERFA's own values are used).  The planets' places come from DE405
through tools/de405 (Debian's casacore-data-jpl-de405).
"""

import math
import os
import sys
import warnings
from datetime import datetime, timedelta

import ephem
import erfa
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'tools', 'de405'))
from de405 import DE405  # noqa: E402

C_AU_PER_DAY = 299792.458 * 86400.0 / 149597870.691
MONTHS = {m: i + 1 for i, m in enumerate('Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec'.split())}
PLANET_OF = {4: 'mars', 5: 'jupiter', 6: 'saturn', 7: 'uranus'}


def tt_of_utc(when):
    """Julian date (TT) of a UTC datetime."""
    d1, d2 = erfa.dtf2d('UTC', when.year, when.month, when.day, when.hour, when.minute,
                        when.second + when.microsecond * 1e-6)
    t1, t2 = erfa.utctai(d1, d2)
    t1, t2 = erfa.taitt(t1, t2)
    return t1 + t2


def planet_geometry(eph, body, jd_tt):
    """Light-time-corrected geocentric position of the satellite's planet: (t - tau, p)."""
    planet = PLANET_OF[body // 100]
    earth, _ = eph.state(jd_tt, 'earth', center='ssb')
    tau = 0.0
    for _ in range(4):
        p, _ = eph.state(jd_tt - tau, planet, center='ssb')
        rel = np.asarray(p) - np.asarray(earth)
        tau = np.linalg.norm(rel) / C_AU_PER_DAY
    return jd_tt - tau, rel


def horizons_rows(eph):
    folder = os.path.join(os.path.dirname(ephem.__file__), 'tests', 'jpl')
    for name, body in (('phobos', 401), ('europa', 502), ('hyperion', 607), ('oberon', 704)):
        in_data = False
        with open(os.path.join(folder, name + '.txt')) as f:
            for line in f:
                if line.startswith('$$SOE'):
                    in_data = True
                    continue
                if line.startswith('$$EOE'):
                    break
                if not in_data:
                    continue
                when = datetime(int(line[1:5]), MONTHS[line[6:9]], int(line[10:12]),
                                int(line[13:15]), int(line[16:18]))
                h, m, s = line[23:34].split()
                ra = 15.0 * (int(h) + int(m) / 60.0 + float(s) / 3600.0)
                d, m, s = line[35:46].split()
                sign = -1.0 if d.strip().startswith('-') else 1.0
                dec = sign * (abs(int(d)) + int(m) / 60.0 + float(s) / 3600.0)
                jd, p = planet_geometry(eph, body, tt_of_utc(when))
                yield 'H %d %.9f %.12f %.12f %.12f %.7f %.7f' % (body, jd, p[0], p[1], p[2], ra, dec)


EPHEM_MOONS = {
    401: ephem.Phobos, 402: ephem.Deimos,
    501: ephem.Io, 502: ephem.Europa, 503: ephem.Ganymede, 504: ephem.Callisto,
    601: ephem.Mimas, 602: ephem.Enceladus, 603: ephem.Tethys, 604: ephem.Dione,
    605: ephem.Rhea, 606: ephem.Titan, 607: ephem.Hyperion, 608: ephem.Iapetus,
    701: ephem.Ariel, 702: ephem.Umbriel, 703: ephem.Titania, 704: ephem.Oberon,
    705: ephem.Miranda,
}
EPHEM_PLANETS = {4: ephem.Mars, 5: ephem.Jupiter, 6: ephem.Saturn, 7: ephem.Uranus}


def ephem_rows(eph):
    start = datetime(2000, 6, 7, 5, 0)
    for k in range(14):
        when = start + timedelta(days=781.3 * k)
        stamp = ephem.Date(when)
        jd_tt = tt_of_utc(when)
        for body, cls in EPHEM_MOONS.items():
            moon = cls()
            moon.compute(stamp)
            planet = EPHEM_PLANETS[body // 100]()
            planet.compute(stamp)
            if moon.x == 0.0 and moon.y == 0.0 and moon.z == 0.0:
                continue  # outside the span of ephem's tables for this moon
            # ephem's offsets x (east) and y (south) in planet radii, times the planet's
            # angular radius.  (Its moons' a_ra is the planet's plus x without the 1/cos(Dec)
            # factor, so the offsets are taken from x and y.)
            scale = float(planet.radius) * 180.0 / math.pi * 3600.0
            dra = moon.x * scale
            ddec = -moon.y * scale
            jd, p = planet_geometry(eph, body, jd_tt)
            yield 'E %d %.9f %.12f %.12f %.12f %.4f %.4f' % (body, jd, p[0], p[1], p[2], dra, ddec)


def main():
    # Instants past the end of ERFA's leap-second table draw a 'dubious year' warning.
    warnings.filterwarnings('ignore', category=erfa.ErfaWarning)
    eph = DE405()
    print('# Earth-view references of the satellite theories; made by satellites_reference.py')
    print('# H body jd_tt px py pz ra_deg dec_deg  (JPL Horizons, from python3-ephem %s tests)'
          % ephem.__version__)
    print('# E body jd_tt px py pz dra_cosdec_arcsec ddec_arcsec  (python3-ephem %s moons)'
          % ephem.__version__)
    for row in horizons_rows(eph):
        print(row)
    for row in ephem_rows(eph):
        print(row)


if __name__ == '__main__':
    main()
