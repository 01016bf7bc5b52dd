#!/usr/bin/python3
"""References of the sky diary's page tests (python3-ephem), written to
quorvane/diary/tests/data/diary_refs.txt, one "key value..." line each:

  conj_js_2020 JD_UT DECDIFF_DEG ELONG_DEG   Jupiter-Saturn conjunction in geocentric apparent
                                             right ascension (2020), Saturn's declination minus
                                             Jupiter's, Jupiter's angle from the Sun
  moon_dec31 YEAR PLANET JD_UT               a conjunction in right ascension of the Moon and a
                                             planet (ephem numbering below) late on 31 December
  phase2020 KIND JD_UT                       the Moon's phases of April 2020 from the USNO table
                                             in the shared data (0 new, 1 first quarter, 2 full,
                                             3 last quarter; the table holds one year a decade)
  phase2024 KIND JD_UT                       the same for April 2024 from python3-ephem
  planet2025 NUMBER RA DEC MAG               the planet page's bodies at 0 h UT on 15 January 2025
                                             seen from Moscow (55.75 N, 37.62 E): apparent right
                                             ascension and declination of date (rad), magnitude
"""
import math
import os

import ephem

DUBLIN = 2415020.0
HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "..", "..", "shared", "data")


def ra_diff(a, b, t):
    a.compute(ephem.Date(t))
    b.compute(ephem.Date(t))
    d = float(a.g_ra) - float(b.g_ra)
    return math.atan2(math.sin(d), math.cos(d))


def root(f, t0, t1):
    f0 = f(t0)
    for _ in range(60):
        tm = 0.5 * (t0 + t1)
        fm = f(tm)
        if (fm < 0) == (f0 < 0):
            t0, f0 = tm, fm
        else:
            t1 = tm
    return 0.5 * (t0 + t1)


def main():
    lines = ["# python3-ephem %s" % ephem.__version__]
    j, s, sun = ephem.Jupiter(), ephem.Saturn(), ephem.Sun()
    t0, t1 = ephem.Date("2020/12/15"), ephem.Date("2020/12/28")
    t = root(lambda x: ra_diff(s, j, x), float(t0), float(t1))
    j.compute(ephem.Date(t)); s.compute(ephem.Date(t)); sun.compute(ephem.Date(t))
    dec = math.degrees(float(s.g_dec) - float(j.g_dec))
    elong = math.degrees(float(ephem.separation((j.g_ra, j.g_dec), (sun.g_ra, sun.g_dec))))
    lines.append("conj_js_2020 %.6f %.5f %.5f" % (t + DUBLIN, dec, elong))
    bodies = [(ephem.Mercury, 1), (ephem.Venus, 2), (ephem.Mars, 4), (ephem.Jupiter, 5), (ephem.Saturn, 6)]
    found = None
    for year in range(2000, 2040):
        start = float(ephem.Date("%d/12/31 12:00" % year))
        for make, number in bodies:
            m, p = ephem.Moon(), make()
            f = lambda x: ra_diff(m, p, x)
            if f(start) * f(start + 0.499) < 0 and math.cos(ra_diff(m, p, start)) > 0:
                found = (year, number, root(f, start, start + 0.499) + DUBLIN)
                break
        if found:
            break
    lines.append("moon_dec31 %d %d %.6f" % found)
    with open(os.path.join(DATA, "reference", "events", "moonphases_1800-2100.txt")) as f:
        for line in f:
            parts = line.split()
            if len(parts) == 2 and parts[1].startswith("2020-04"):
                d = ephem.Date(parts[1][:19].replace("-", "/").replace("T", " "))
                lines.append("phase2020 %s %.6f" % (parts[0], float(d) + DUBLIN))
    start, end = ephem.Date("2024/4/1"), ephem.Date("2024/5/1")
    for kind, step in ((0, ephem.next_new_moon), (1, ephem.next_first_quarter_moon), (2, ephem.next_full_moon),
                       (3, ephem.next_last_quarter_moon)):
        d = step(start)
        while d < end:
            lines.append("phase2024 %d %.6f" % (kind, float(d) + DUBLIN))
            d = step(ephem.Date(d + 1))
    # The planet page: January 2025 at Moscow, 15 January 0h UT, apparent topocentric right
    # ascension and declination of date (ephem's ra, dec), radians.
    obs = ephem.Observer()
    obs.lat, obs.lon, obs.elevation = "55.75", "37.62", 0.0
    obs.pressure = 0.0
    obs.date = ephem.Date("2025/1/15 00:00:00")
    obs.epoch = obs.date
    for make, kind, number in ((ephem.Sun, "plnt", 10), (ephem.Mercury, "plnt", 1), (ephem.Venus, "plnt", 2),
                               (ephem.Mars, "plnt", 4), (ephem.Jupiter, "plnt", 5), (ephem.Saturn, "plnt", 6),
                               (ephem.Moon, "moon", 301)):
        b = make()
        b.compute(obs)
        lines.append("planet2025 %d %.9f %.9f %.6f" % (number, float(b.ra), float(b.dec), float(b.mag)))
    out = os.path.join(HERE, "..", "..", "quorvane", "diary", "tests", "data", "diary_refs.txt")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
