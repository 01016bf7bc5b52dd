#!/usr/bin/python3
"""Reference current state of Mars, Jupiter and the Moon for the object information lists, from
python3-skyfield on JPL DE405 and the npm package astronomy-engine, for the same place and
instants as state_tables.py (python3-ephem) and in its columns.

Skyfield reads JPL's SPK files only; here it is given DE405 as Debian ships it
(casacore-data-jpl-de405, read by tools/de405/de405.py) through vector functions of its own
kind, barycentric, with a mapping of them as the ephemeris that its light deflection asks
for. The observer stands at sea level on the WGS84 ellipsoid; instants are UT (skyfield's
built-in Delta T). Columns:
  - right ascension and declination: apparent topocentric place, true equator and equinox of
    date (observe(...).apparent().radec('date'));
  - azimuth and altitude of that place, without refraction;
  - constellation: astronomy-engine's Constellation() of the apparent place referred to the
    J2000 equator (it precesses to B1875 itself);
  - distance: the observer's distance of the body (light time allowed for), AU, as the lists
    give it (for the Moon thousands of km from the distance to the Earth's centre);
  - illuminated fraction: (1 + cos phase angle) / 2, the phase angle at the body between the
    Sun (at the instant the light left the body) and the observer, from skyfield's vectors
    (its own phase_angle measures from the observer's place, which suits only the Moon);
  - elongation: the apparent angle between the body and the Sun seen from the observer,
    positive east of the Sun (the evening sky, sin(alpha - alpha_sun) > 0), negative west;
  - the Moon's illuminated fraction and the body's apparent distance from the Moon (radians).

    /usr/bin/python3 tools/objinfo_refs/state_skyfield.py > quorvane/objinfo/tests/state_skyfield.txt

astronomy-engine is run by node from bench/node/node_modules (`npm ci` in bench/node), or
from the node_modules folder given as the first argument.

Lines: <body> <JD (UT)> <ra rad> <dec rad> <az rad> <alt rad> <constellation> <distance AU>
<phase> <elongation rad> <moon phase> <moon distance rad>
"""
import json
import math
import os
import subprocess
import sys

import numpy as np
from skyfield.api import load, wgs84
from skyfield.vectorlib import VectorFunction

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'de405'))
from de405 import DE405  # noqa: E402

PLACE = (55.75, 37.62)
# The bodies of the lists, and those skyfield's light deflection asks for. DE405 holds the
# barycentres of the outer planets' systems (their planets within a few thousand km).
BODIES = [("mars", "mars", 499), ("jupiter", "jupiter", 599), ("moon", "moon", 301)]
# 2025 January 1 0h UT and four more days (the columns), and two more instants.
INSTANTS = [2460676.5 + i for i in range(5)] + [2460800.25, 2460950.75]


class Barycentric(VectorFunction):
    """A body's barycentric state from DE405."""

    def __init__(self, eph, name, target, ephemeris):
        self.eph = eph
        self.name = name
        self.center = 0
        self.target = target
        self.ephemeris = ephemeris

    def _at(self, t):
        p, v = self.eph.state(t.tdb, self.name, 'ssb')
        return np.asarray(p).T, np.asarray(v).T, None, None


class Ephemeris(dict):
    """Skyfield's look-up of bodies by name, over DE405."""

    def __init__(self, eph):
        super().__init__()
        for name, target in [('sun', 10), ('earth', 399), ('moon', 301), ('mercury', 199), ('venus', 299),
                             ('mars', 499), ('jupiter', 599), ('saturn', 699)]:
            self[name] = Barycentric(eph, name, target, self)


def illuminated(seen, astrometric, sun, ts):
    """Illuminated fraction of a body observed from seen (an astrometric place of it)."""
    to_body = astrometric.position.au
    body = seen.position.au + to_body
    emitted = ts.tdb_jd(seen.t.tdb - astrometric.light_time)
    to_sun = sun.at(emitted).position.au - body
    cosine = np.dot(to_sun, -to_body) / (np.linalg.norm(to_sun) * np.linalg.norm(to_body))
    return (1.0 + cosine) / 2.0


def constellations(places, modules):
    """astronomy-engine's constellation abbreviations of (ra hours, dec degrees) at J2000."""
    script = ("const A = require(process.argv[1] + '/astronomy-engine');"
              "const places = JSON.parse(require('fs').readFileSync(0, 'utf8'));"
              "console.log(JSON.stringify(places.map(([r, d]) => A.Constellation(r, d).symbol)));")
    out = subprocess.run(['node', '-e', script, modules], input=json.dumps(places), capture_output=True, text=True,
                         check=True)
    return json.loads(out.stdout)


def main():
    modules = sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, '..', '..', 'bench', 'node', 'node_modules')
    eph = Ephemeris(DE405())
    ts = load.timescale(builtin=True)
    earth, sun, moon = eph['earth'], eph['sun'], eph['moon']
    here = earth + wgs84.latlon(PLACE[0], PLACE[1], elevation_m=0.0)
    rows, places = [], []
    for name, key, _ in BODIES:
        body = eph[key]
        for jd in INSTANTS:
            t = ts.ut1_jd(jd)
            seen = here.at(t)
            apparent = seen.observe(body).apparent()
            ra, dec, _ = apparent.radec('date')
            alt, az, _ = apparent.altaz()
            ra2000, dec2000, _ = apparent.radec()
            places.append([ra2000.hours, dec2000.degrees])
            astrometric = seen.observe(body)
            distance = astrometric.distance().au
            sun_place = seen.observe(sun).apparent()
            moon_place = seen.observe(moon).apparent()
            sun_ra, _, _ = sun_place.radec('date')
            east = math.sin(ra.radians - sun_ra.radians) > 0
            elongation = apparent.separation_from(sun_place).radians * (1 if east else -1)
            phase = illuminated(seen, astrometric, sun, ts)
            moon_phase = illuminated(seen, seen.observe(moon), sun, ts)
            moon_distance = 0.0 if key == 'moon' else apparent.separation_from(moon_place).radians
            rows.append([name, jd, ra.radians, dec.radians, az.radians, alt.radians, distance, phase, elongation,
                         moon_phase, moon_distance])
    names = constellations(places, modules)
    lines = __doc__.strip().splitlines()
    print(lines[-2].replace("Lines:", "#") + " " + lines[-1])
    for row, constellation in zip(rows, names):
        name, jd, ra, dec, az, alt, distance, phase, elongation, moon_phase, moon_distance = row
        print("%s %.6f %.9f %.9f %.9f %.9f %s %.9f %.6f %.9f %.6f %.9f" % (
            name, jd, ra, dec, az, alt, constellation, distance, phase, elongation, moon_phase, moon_distance))


if __name__ == "__main__":
    main()
