#!/usr/bin/python3
"""Reference apparent places of two variable stars of the object menus, from ERFA, for the
shell's test that picking them from the view panel centres them: Algol (beta Per, HIP 14576,
eclipsing) and Mira (omicron Cet, HIP 10826, a Mira star).

The geocentric apparent right ascension and declination of date (true equator and equinox:
erfa.atci13's CIRS place with the equation of the origins added back) at 2026-12-13 21:00 UT,
from the catalogue values the engine reads: the J2000 places of hip_mag8_d3celestial.csv and
the proper motion and parallax of the Hipparcos excerpt (radial velocity 0), TT = UT + 69.2 s.

Run with Debian's /usr/bin/python3:
    tools/scenerefs/variable_places.py <shared data folder> > quorvane/shell/tests/variable_places_erfa.csv
"""
import csv
import gzip
import math
import sys

import erfa

STARS = [(14576, "Algol"), (10826, "Mira")]
INSTANT = (2026, 12, 13, 21, 0)
DELTA_T = 69.2  # seconds; a second more or less moves these places by microarcseconds
MAS = math.pi / 180 / 3.6e6


def read_catalogue(data):
    """The J2000 places (degrees) and the parallax and proper motions (mas, mas/yr) by HIP."""
    places, motion = {}, {}
    with open(f"{data}/stars/hipparcos/hip_mag8_d3celestial.csv") as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            places[int(row["hip"])] = (float(row["ra_deg"]), float(row["dec_deg"]))
    with gzip.open(f"{data}/stars/hipparcos/hip_main_v7_excerpt.dat.gz", "rt") as f:
        for line in f:
            field = line.split("|")
            try:
                motion[int(field[1])] = (float(field[11]), float(field[12]), float(field[13]))
            except (ValueError, IndexError):
                continue
    return places, motion


def write_places(data, stars, instant):
    """The CSV of the geocentric apparent places of date of the stars (HIP, name) at the UT
    instant (year, month, day, hour, minute) on standard output."""
    places, motion = read_catalogue(data)
    y, mo, d, h, mi = instant
    ut1, ut2 = erfa.dtf2d("UTC", y, mo, d, h, mi, 0.0)
    tt1, tt2 = ut1, ut2 + DELTA_T / 86400.0
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["hip", "name", "year", "month", "day", "hour", "minute", "ra_deg", "dec_deg"])
    for hip, name in stars:
        ra, dec = (math.radians(v) for v in places[hip])
        plx, pmra, pmde = motion[hip]
        ri, di, eo = erfa.atci13(ra, dec, pmra * MAS / math.cos(dec), pmde * MAS, plx / 1000.0, 0.0, tt1, tt2)
        out.writerow([hip, name, y, mo, d, h, mi, "%.9f" % math.degrees(erfa.anp(ri - eo)), "%.9f" % math.degrees(di)])


def main():
    write_places(sys.argv[1], STARS, INSTANT)


if __name__ == "__main__":
    main()
