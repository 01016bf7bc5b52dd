#!/usr/bin/python3
"""Apparent places of the objects the find test centres the view on, from ERFA, written to
centre_places.txt beside this script, one line each:

    KEYWORD CATEGORY RA_DEG DEC_DEG

KEYWORD is what the user picks in the find dialog (blanks as "_"), CATEGORY the find
category's file; RA and Dec are the topocentric apparent place of date (true equator and
equinox, refraction off) seen from Greenwich (51.4769 N, 0.0005 W, 0 m) at 2026-12-13 21:00 UT,
from erfa.atco13 (its CIO-based right ascension less the equation of the origins).

Ceres, a user asteroid that the user made a favourite, is found in the favourites: its place
is skyfield's (python3-skyfield, JPL DE405 through tools/de405) for a Kepler orbit of the
elements the user typed (tools/objinfo_refs/observer_skyfield.py reads them from their line of
the Minor Planet Center's orbit list), observed from the same place and instant with light
time and aberration.

The catalogue values are those the sky engine reads: J2000 places of
stars/hipparcos/hip_mag8_d3celestial.csv with the Hipparcos proper motions, no parallax and
no radial velocity (the engine draws stars at infinity); deep-sky objects at the J2000 places
of deepsky/dsos.14.json, without motion. UT1 = UT; TT = UT + 69.2 s (ephemix's Delta T
there within a second, far below what moves a star's apparent place by 0.01").

Run with Debian's /usr/bin/python3:
    quorvane/panels/find/tests/data/centre_places.py <shared data folder>
"""
import csv
import gzip
import json
import math
import os
import sys

import erfa

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, "..", "..", "..", "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "objinfo_refs"))
sys.path.insert(0, os.path.join(TOOLS, "de405"))

STARS = [("Sirius", "find_stars", 32349), ("Aldebaran", "find_stars", 21421)]
DEEP_SKY = [("M_31", "find_deepsky_m", "M 31"), ("Andromeda", "find_all", "M 31"),
            ("Pleiades", "find_deepsky", "M 45")]
INSTANT = (2026, 12, 13, 21, 0)
DELTA_T = 69.2
LONGITUDE, LATITUDE = -0.0005, 51.4769
MAS = math.pi / 180 / 3.6e6


def star_values(data, hip):
    with open(os.path.join(data, "stars/hipparcos/hip_mag8_d3celestial.csv")) as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            if int(row["hip"]) == hip:
                ra, dec = float(row["ra_deg"]), float(row["dec_deg"])
    with gzip.open(os.path.join(data, "stars/hipparcos/hip_main_v7_excerpt.dat.gz"), "rt") as f:
        for line in f:
            field = line.split("|")
            try:
                if int(field[1]) == hip:
                    return ra, dec, float(field[12]), float(field[13])
            except (ValueError, IndexError):
                continue
    raise SystemExit("HIP %d not found" % hip)


def deep_sky_values(data, designation):
    with open(os.path.join(data, "deepsky/dsos.14.json"), encoding="utf-8") as f:
        for feature in json.load(f)["features"]:
            if feature["properties"].get("desig") == designation:
                lon, lat = feature["geometry"]["coordinates"][:2]
                return lon % 360.0, lat, 0.0, 0.0
    raise SystemExit("%s not found" % designation)


def apparent(ra, dec, pmra, pmde):
    y, mo, d, h, mi = INSTANT
    ut1, ut2 = erfa.dtf2d("UTC", y, mo, d, h, mi, 0.0)
    tai2 = ut2 + (DELTA_T - 32.184) / 86400.0
    utc1, utc2 = erfa.taiutc(ut1, tai2)
    dut1 = ((ut1 - utc1) + (ut2 - utc2)) * 86400.0  # so that UT1 = UT
    rc, dc = math.radians(ra), math.radians(dec)
    pr = pmra * MAS / math.cos(dc)
    pd = pmde * MAS
    _, _, _, dob, rob, eo = erfa.atco13(rc, dc, pr, pd, 0.0, 0.0, utc1, utc2, dut1, math.radians(LONGITUDE),
                                        math.radians(LATITUDE), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
    return math.degrees(erfa.anp(rob - eo)), math.degrees(dob)


def ceres_apparent():
    from de405 import DE405
    from observer_skyfield import ceres_orbit
    from skyfield.api import load, wgs84
    from state_skyfield import Ephemeris
    eph = Ephemeris(DE405())
    ts = load.timescale(builtin=True)
    y, mo, d, h, mi = INSTANT
    here = eph['earth'] + wgs84.latlon(LATITUDE, LONGITUDE, elevation_m=0.0)
    t = ts.ut1(y, mo, d, h, mi)
    ra, dec, _ = here.at(t).observe(eph['sun'] + ceres_orbit(ts)).apparent().radec('date')
    return ra._degrees, dec.degrees


def main():
    data = sys.argv[1]
    lines = ["# Written by centre_places.py (ERFA %s): keyword, category, apparent RA and Dec of date (deg)"
             % erfa.__version__]
    for keyword, category, hip in STARS:
        ra, dec = apparent(*star_values(data, hip))
        lines.append("%s %s %.8f %.8f" % (keyword, category, ra, dec))
    for keyword, category, designation in DEEP_SKY:
        ra, dec = apparent(*deep_sky_values(data, designation))
        lines.append("%s %s %.8f %.8f" % (keyword, category, ra, dec))
    lines.append("Ceres Favorites %.8f %.8f" % ceres_apparent())
    path = os.path.join(HERE, "centre_places.txt")
    with open(path + ".tmp", "w") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()
