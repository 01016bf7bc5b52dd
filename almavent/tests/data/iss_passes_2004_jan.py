#!/usr/bin/python3
"""Passes of the ISS (two-line set of 2004 January 6, epoch 03:41:42 UT) over two places for
three local days each: 82 deg 10' W, 34 deg 12' N (zone UT-5; the local days 2004-01-05 to
2004-01-07 run from 05:00 UT) and Tokyo, 139.6917 E, 35.6895 N (zone UT+9; its local days
2004-01-05 to 2004-01-07 begin at 15:00 UT the day before). python3-sgp4 through skyfield's
EarthSatellite.find_events, seen from skyfield's topocentre (WGS84, sea level), without
refraction: rising and setting where the geometric altitude crosses -34' (the horizon limit
the visibility search uses for a body without a disc at sea level: the refraction at the
horizon folded into the limit), the highest point between.

The satellite is propagated at the instant's UT (UT1), as the program does.

    /usr/bin/python3 almavent/tests/data/iss_passes_2004_jan.py > almavent/tests/data/iss_passes_2004_jan.csv

Columns: place, event (rise|culm|set), UT Julian date, azimuth deg, altitude deg.
"""
import os
import sys

from skyfield.api import load, wgs84

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', '..', 'tools', 'almaventrefs'))
from skyfield_iss_passes import SatelliteAtUT  # noqa: E402  (propagated at the instant's UT)

ISS = ("ISS (ZARYA)",
       "1 25544U 98067A   04006.15396207  .00011497  00000-0  99998-4 0  9993",
       "2 25544  51.6451 263.9434 0004898 136.2003 300.5838 15.71066837291811")
PLACES = [("anderson", 34.2, -(82 + 10 / 60.0), -5), ("tokyo", 35.6895, 139.6917, 9)]
LIMIT = -34.0 / 60.0
NAMES = {0: "rise", 1: "culm", 2: "set"}


def main():
    ts = load.timescale(builtin=True)
    iss = SatelliteAtUT(ISS[1], ISS[2], ISS[0], ts)
    for line in __doc__.strip().splitlines():
        print(("# " + line).rstrip())
    print("place,event,ut_jd,azimuth_deg,altitude_deg")
    for name, lat, lon, zone in PLACES:
        here = wgs84.latlon(lat, lon, elevation_m=0.0)
        # From the start of the first local day to the end of the third, with a pass's margin.
        t0 = ts.ut1(2004, 1, 5, -zone - 0.5)
        t1 = ts.ut1(2004, 1, 8, -zone + 0.5)
        times, events = iss.find_events(here, t0, t1, altitude_degrees=LIMIT)
        for t, e in zip(times, events):
            alt, az, _ = (iss - here).at(t).altaz()
            print("%s,%s,%.8f,%.3f,%.3f" % (name, NAMES[int(e)], t.ut1, az.degrees, alt.degrees))


if __name__ == "__main__":
    main()
