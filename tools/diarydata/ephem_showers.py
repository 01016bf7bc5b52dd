#!/usr/bin/python3
"""Reference of the sky diary's meteor-shower tests (python3-ephem): the UT instant at which
a shower's radiant, taken as a fixed place of date, crosses the meridian of a place on the
day of its maximum (the first upper transit after 0 h UT). Writes
quorvane/diary/tests/data/shower_transits.txt: name year month day lat lon ra_h ra_m dec jd_ut"""
import math
import os

import ephem

DUBLIN = 2415020.0

CASES = [
    # name, year, month, day of the maximum, latitude, east longitude, RA h, RA m, Dec deg
    ("Lyrids", 2024, 4, 22, 40.71, -74.01, 18, 4, 34),
    ("Perseids", 2021, 8, 12, 55.75, 37.62, 3, 12, 58),
    ("Geminids", 2023, 12, 14, -33.87, 151.21, 7, 28, 33),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "..", "quorvane", "diary", "tests", "data", "shower_transits.txt")
    lines = ["# name year month day lat lon ra_h ra_m dec transit_jd_ut (python3-ephem %s)" % ephem.__version__]
    for name, y, m, d, lat, lon, rh, rm, dec in CASES:
        obs = ephem.Observer()
        obs.lat, obs.lon = str(lat), str(lon)
        obs.pressure = 0.0
        obs.date = ephem.Date("%d/%d/%d 00:00:00" % (y, m, d))
        obs.epoch = obs.date  # the radiant is a place of date, as the diary takes it
        body = ephem.FixedBody()
        body._ra = ephem.hours("%d:%d:00" % (rh, rm))
        body._dec = ephem.degrees("%d:00:00" % dec)
        body._epoch = obs.date
        t = obs.next_transit(body)
        lines.append("%s %d %d %d %.2f %.2f %d %d %d %.6f" % (name, y, m, d, lat, lon, rh, rm, dec,
                                                              float(t) + DUBLIN))
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
