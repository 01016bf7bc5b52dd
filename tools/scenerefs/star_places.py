#!/usr/bin/python3
"""Reference places of 20 bright stars for the sky engine's scene test, from ERFA.

For each star, instant and place: the observed azimuth and altitude of erfa.atco13 with
refraction off (pressure 0), from the same catalogue values the engine reads (J2000 places
of hip_mag8_d3celestial.csv, proper motion and parallax of the Hipparcos excerpt; radial
velocity 0), the same time scales (TT = UT + the engine's Delta T at the instant, UT1 = UT,
polar motion 0) and the same place (geodetic longitude and latitude, height 0).

Run with Debian's /usr/bin/python3:
    tools/scenerefs/star_places.py <shared data folder> > platform/corvella/engine/tests/star_places_erfa.csv
"""
import csv
import gzip
import math
import sys

import erfa

STARS = [32349, 30438, 69673, 91262, 24608, 24436, 37279, 27989, 7588, 68702,
         97649, 21421, 80763, 65474, 37826, 113368, 102098, 49669, 60718, 11767]
# UT instants (year, month, day, hour, minute) and the engine's Delta T there (seconds,
# ET_UT::Get of ephemix).
INSTANTS = [((2000, 1, 1, 21, 0), 64.184), ((2010, 6, 15, 3, 30), 66.214), ((2024, 11, 20, 12, 0), 69.2)]
# Places: east longitude and geodetic latitude, degrees.
PLACES = [(0.0, 52.0), (151.2, -33.9)]

MAS = math.pi / 180 / 3.6e6


def read_catalogue(data):
    places = {}
    with open(f"{data}/stars/hipparcos/hip_mag8_d3celestial.csv") as f:
        rows = (line for line in f if not line.startswith("#"))
        for row in csv.DictReader(rows):
            places[int(row["hip"])] = (float(row["ra_deg"]), float(row["dec_deg"]))
    motion = {}
    with gzip.open(f"{data}/stars/hipparcos/hip_main_v7_excerpt.dat.gz", "rt") as f:
        for line in f:
            field = line.split("|")
            try:
                hip = int(field[1])
                pmra, pmde = float(field[12]), float(field[13])
            except (ValueError, IndexError):
                continue
            try:
                plx = float(field[11])
            except ValueError:
                plx = 0.0
            motion[hip] = (plx, pmra, pmde)
    return places, motion


def main():
    data = sys.argv[1]
    places, motion = read_catalogue(data)
    out = csv.writer(sys.stdout, lineterminator="\n")
    out.writerow(["hip", "year", "month", "day", "hour", "minute", "lon_deg", "lat_deg", "az_deg", "alt_deg"])
    for (y, mo, d, h, mi), delta_t in INSTANTS:
        ut1, ut2 = erfa.dtf2d("UTC", y, mo, d, h, mi, 0.0)  # as a plain calendar instant (UT)
        tt2 = ut2 + delta_t / 86400.0
        tai2 = tt2 - 32.184 / 86400.0
        utc1, utc2 = erfa.taiutc(ut1, tai2)
        dut1 = ((ut1 - utc1) + (ut2 - utc2)) * 86400.0  # UT1 - UTC, so that UT1 = UT
        for lon, lat in PLACES:
            for hip in STARS:
                ra, dec = places[hip]
                plx, pmra, pmde = motion[hip]
                rc, dc = math.radians(ra), math.radians(dec)
                pr = pmra * MAS / math.cos(dc)  # dRA/dt, radians per Julian year
                pd = pmde * MAS
                aob, zob, hob, dob, rob, eo = erfa.atco13(
                    rc, dc, pr, pd, plx / 1000.0, 0.0, utc1, utc2, dut1,
                    math.radians(lon), math.radians(lat), 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.55)
                out.writerow([hip, y, mo, d, h, mi, lon, lat, f"{math.degrees(aob):.8f}",
                              f"{90.0 - math.degrees(zob):.8f}"])


if __name__ == "__main__":
    main()
