#!/usr/bin/python3
"""Reference current state of Mars, Jupiter and the Moon for the object information lists, from
python3-ephem: apparent topocentric right ascension and declination of date, azimuth and
altitude without refraction (pressure 0), the constellation, the distance from the observer
(ephem's earth_distance, topocentric for the Moon, as the lists give it), the illuminated fraction, the elongation from the Sun as the observer sees it (positive
east of the Sun, in the evening sky, negative west), the Moon's illuminated fraction and the object's distance from
the Moon.

    /usr/bin/python3 tools/objinfo_refs/state_tables.py > quorvane/objinfo/tests/state_reference.txt

Lines: <body> <JD (UT)> <ra rad> <dec rad> <az rad> <alt rad> <constellation> <distance AU>
<phase> <elongation rad> <moon phase> <moon distance rad>
"""
import math

import ephem

DUBLIN = 2415020.0
PLACE = (55.75, 37.62)
BODIES = [("mars", ephem.Mars), ("jupiter", ephem.Jupiter), ("moon", ephem.Moon)]
# 2025 January 1 0h UT and four more days (the columns), and two more instants.
INSTANTS = [2460676.5 + i for i in range(5)] + [2460800.25, 2460950.75]


def main():
    print(__doc__.strip().splitlines()[-2].replace("Lines:", "#") + " " + __doc__.strip().splitlines()[-1])
    obs = ephem.Observer()
    obs.lat, obs.lon, obs.elevation = str(PLACE[0]), str(PLACE[1]), 0.0
    obs.pressure = 0.0
    for name, make in BODIES:
        body = make()
        for jd in INSTANTS:
            obs.date = jd - DUBLIN
            body.compute(obs)
            moon = ephem.Moon(obs)
            sun = ephem.Sun(obs)
            # The elongation's side: east of the Sun (evening sky) positive.
            # ephem's own elong is geocentric; the lists' is seen from the observer.
            east = math.sin(float(body.ra) - float(sun.ra)) > 0
            elong = float(ephem.separation((body.ra, body.dec), (sun.ra, sun.dec))) * (1 if east else -1)
            print("%s %.6f %.9f %.9f %.9f %.9f %s %.9f %.6f %.9f %.6f %.9f" % (
                name, jd, float(body.ra), float(body.dec), float(body.az), float(body.alt),
                ephem.constellation(body)[0], float(body.earth_distance), float(body.phase) / 100.0, elong,
                float(moon.phase) / 100.0, float(ephem.separation(body, moon))))


if __name__ == "__main__":
    main()
