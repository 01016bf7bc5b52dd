#!/usr/bin/python3
"""Rise, transit and set of the Sun, the Moon, Mars and Regulus in the local days around
2024 April 16 at five homes whose dates differ from the UT date near local midnight in
different ways: Greenwich (UT all year, the dates agree), Paris (UT+1, European summer time:
UT+2 in April), Tokyo (UT+9), New York (UT-5, the United States' summer time: UT-4 in April)
and Honolulu (UT-10). From python3-skyfield on JPL DE405.

Skyfield reads JPL's SPK files only; it is given DE405 as Debian ships it
(casacore-data-jpl-de405, read by tools/de405/de405.py) through the vector functions of
tools/objinfo_refs/state_skyfield.py. Observers stand at sea level on the WGS84 ellipsoid.
Instants are UT (skyfield's built-in Delta T).

Each line is one local day of one body at one home, from its local midnight to the next: the
first rising and setting of the upper limb (the Sun: 696000 km, the Moon: 1737.4 km, seen
from the place) or of the centre (Mars, Regulus) through the altitude -34' (refraction at the
horizon), and the first upper transit (apparent hour angle 0); 0 where the day has none.
Regulus is its J2000 catalogue place without proper motion or parallax.

    /usr/bin/python3 quorvane/objinfo/tests/local_days_skyfield.py > quorvane/objinfo/tests/local_days_skyfield.csv

Columns: place, body, local date (YYYY-MM-DD), JD (UT) of its local midnight, JD of the next
local midnight, rise JD, transit JD, set JD.
"""
import math
import os
import sys

from skyfield.api import Star, load, wgs84

HERE = os.path.dirname(os.path.abspath(__file__))
TOOLS = os.path.join(HERE, '..', '..', '..', 'tools')
sys.path.insert(0, os.path.join(TOOLS, 'objinfo_refs'))
sys.path.insert(0, os.path.join(TOOLS, 'de405'))
from de405 import DE405  # noqa: E402
from state_skyfield import Ephemeris  # noqa: E402  (DE405 as skyfield's ephemeris)
from observer_skyfield import first_crossing, first_transit  # noqa: E402

# name, geographic latitude and east longitude (degrees), standard zone (hours), summer time
# rule (None, "eu": last Sunday of March to last Sunday of October at 1:00 UT, "us": second
# Sunday of March to first Sunday of November at 2:00 local clock).
PLACES = [("greenwich", 51.4769, -0.0005, 0.0, None),
          ("paris", 48.8566, 2.3522, 1.0, "eu"),
          ("tokyo", 35.6895, 139.6917, 9.0, None),
          ("newyork", 40.7128, -74.0060, -5.0, "us"),
          ("honolulu", 21.3069, -157.8583, -10.0, None)]
FIRST = (2024, 4, 15)  # the first local day
DAYS = 6
H0 = math.radians(-34.0 / 60.0)
RADIUS_KM = {"sun": 696000.0, "moon": 1737.4}
AU_KM = 149597870.7


def jd_ut(year, month, day, hour=0.0):
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return jdn - 0.5 + hour / 24.0


def nth_sunday(year, month, n):
    """Julian date of 0h of the n-th Sunday of the month (n = -1: the last)."""
    if n < 0:
        first_next = jd_ut(year + (month == 12), month % 12 + 1, 1)
        weekday = int(math.floor(first_next + 1.5)) % 7  # 0 Sunday
        return first_next - (weekday if weekday != 0 else 7)
    first = jd_ut(year, month, 1)
    weekday = int(math.floor(first + 1.5)) % 7
    return first + (7 - weekday) % 7 + 7 * (n - 1)


def offset_hours(jd, zone, rule):
    if rule is None:
        return zone
    year = 2024
    if rule == "eu":
        begin = nth_sunday(year, 3, -1) + 1.0 / 24
        end = nth_sunday(year, 10, -1) + 1.0 / 24
    else:
        begin = nth_sunday(year, 3, 2) + (2.0 - zone) / 24
        end = nth_sunday(year, 11, 1) + (2.0 - zone - 1.0) / 24
    return zone + (1.0 if begin <= jd < end else 0.0)


def local_midnight_ut(local_midnight, zone, rule):
    """UT of a local midnight given as the Julian date of that clock reading."""
    ut = local_midnight - zone / 24.0
    return local_midnight - offset_hours(ut, zone, rule) / 24.0


def main():
    eph = Ephemeris(DE405())
    ts = load.timescale(builtin=True)
    earth = eph['earth']
    bodies = [("sun", eph['sun']), ("moon", eph['moon']), ("mars", eph['mars']),
              ("regulus", Star(ra_hours=(10, 8, 22.311), dec_degrees=(11, 58, 1.95)))]

    def apparent(here, body, jd):
        t = ts.ut1_jd(jd)
        return here.at(t).observe(body).apparent(), t

    def above(here, name, body, jd):
        a, _ = apparent(here, body, jd)
        alt, _, distance = a.altaz()
        limit = H0
        if name in RADIUS_KM:
            limit -= math.asin(RADIUS_KM[name] / (distance.au * AU_KM))
        return alt.radians - limit

    def hour_angle(here, lon, body, jd):
        a, t = apparent(here, body, jd)
        ra, _, _ = a.radec('date')
        h = math.radians(t.gast * 15.0 + lon) - ra.radians
        return math.atan2(math.sin(h), math.cos(h))

    print("# place,body,local date,local midnight JD (UT),next local midnight JD,rise JD,transit JD,set JD")
    for place, lat, lon, zone, rule in PLACES:
        here = earth + wgs84.latlon(lat, lon, elevation_m=0.0)
        for name, body in bodies:
            for i in range(DAYS):
                clock = jd_ut(*FIRST) + i
                start = local_midnight_ut(clock, zone, rule)
                end = local_midnight_ut(clock + 1, zone, rule)
                date = "%04d-%02d-%02d" % (FIRST[0], FIRST[1], FIRST[2] + i)
                rise = first_crossing(lambda jd: above(here, name, body, jd), start, end, True)
                set_ = first_crossing(lambda jd: above(here, name, body, jd), start, end, False)
                transit = first_transit(lambda jd: hour_angle(here, lon, body, jd), start, end)
                print("%s,%s,%s,%.8f,%.8f,%.8f,%.8f,%.8f" % (place, name, date, start, end, rise, transit, set_))


if __name__ == "__main__":
    main()
