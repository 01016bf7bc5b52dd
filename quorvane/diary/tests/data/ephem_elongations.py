#!/usr/bin/python3
"""Signed elongations from the Sun (python3-ephem) for the sky diary's events test, written to
elongations.txt beside this script, one line each:

    BODY JD_UT ELONG_DEG

BODY is the diary's number (1-9 the planets, 301 the Moon); ELONG_DEG is ephem's `elong`:
the angle from the Sun, positive when the body is east of the Sun (seen in the evening),
negative west of it (the morning sky). Seen from Greenwich (51.4769 N, 0.0005 W, 0 m) every
three hours from 1 December 2026 0 h UT to 1 February 2027 0 h UT.
"""
import os

import ephem

DUBLIN = 2415020.0
BODIES = [(1, ephem.Mercury), (2, ephem.Venus), (4, ephem.Mars), (5, ephem.Jupiter), (6, ephem.Saturn),
          (7, ephem.Uranus), (8, ephem.Neptune), (9, ephem.Pluto), (301, ephem.Moon)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    observer = ephem.Observer()
    observer.lat, observer.lon, observer.elevation = "51.4769", "-0.0005", 0.0
    observer.pressure = 0.0
    start, end = ephem.Date("2026/12/1 00:00"), ephem.Date("2027/2/1 00:00")
    lines = ["# Written by ephem_elongations.py (python3-ephem %s): body, JD UT, signed elongation (deg)"
             % ephem.__version__]
    t = float(start)
    while t <= float(end) + 1e-9:
        observer.date = ephem.Date(t)
        for number, make in BODIES:
            body = make(observer)
            lines.append("%d %.5f %.4f" % (number, t + DUBLIN, float(body.elong) * 180.0 / ephem.pi))
        t += 0.125
    path = os.path.join(here, "elongations.txt")
    with open(path + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
