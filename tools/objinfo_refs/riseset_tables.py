#!/usr/bin/python3
"""Reference rise, transit and set tables for the object information tests, from
python3-ephem, and the local offsets of the zones from Python's zoneinfo (the system's tz
database).

The horizon is the events library's: no refraction in ephem (pressure 0), the horizon at
-34' for sea level; the Sun and the Moon rise and set with their upper limb, the planets with
their centre. Each local calendar day (from local midnight to the next, as the zone gives it)
lists the first rising, transit and setting that ephem finds in it, in seconds after that
local midnight (-1: none that day, -2: ephem's search did not end within a second, which the
tests skip), then the same events as local clock times (seconds after 0:00 on the zone's clock,
which differ from the first on the days of a daylight-saving change). The Sun's astronomical
twilight (its centre at -18 deg) is listed as the body "twilight" (rise: it begins, set: it
ends). Vega is the fixed place of its J2000 catalogue position (Hipparcos, without proper motion
or parallax, as the tests hand it to the library); it is circumpolar at Moscow and Tromso.

    /usr/bin/python3 tools/objinfo_refs/riseset_tables.py > quorvane/objinfo/tests/riseset_reference.txt

Lines: <place> <body> <JD (UT) of the local midnight> <offset hours> <rise> <transit> <set> <clock rise> <clock transit> <clock set>
"""
import datetime
import signal
import zoneinfo

import ephem

DUBLIN = 2415020.0  # ephem dates count days from 1899 December 31, 12h

# name, latitude, east longitude (deg), zone
PLACES = [
    ("moscow", 55.75, 37.62, datetime.timezone(datetime.timedelta(hours=3))),
    ("newyork", 40.71, -74.01, zoneinfo.ZoneInfo("America/New_York")),
    ("tromso", 69.65, 18.96, datetime.timezone(datetime.timedelta(hours=1))),
]
# Vega, J2000, without proper motion (the tests give the library the same place).
VEGA_DB = "Vega,f|S|A0,18:36:56.336,38:47:01.28,0.03,2000"

# name, body, centre, horizon
BODIES = [("sun", ephem.Sun, False, "-0:34"), ("moon", ephem.Moon, False, "-0:34"), ("mars", ephem.Mars, True, "-0:34"),
          ("twilight", ephem.Sun, True, "-18"), ("vega", lambda: ephem.readdb(VEGA_DB), True, "-0:34")]
FIRST = datetime.date(2025, 1, 1)
DAYS = 366


class Hung(Exception):
    pass


def _alarm(signum, frame):
    raise Hung()


signal.signal(signal.SIGALRM, _alarm)


def first(fn, start, end):
    signal.setitimer(signal.ITIMER_REAL, 1.0)
    try:
        t = fn(start)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return -1.0
    except Hung:
        return -2.0
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
    t = float(t)
    return (t - start) * 86400.0 if t < end else -1.0


def local_midnight(date, zone):
    """The ephem date (UT) of the local midnight that begins date, and the offset then."""
    local = datetime.datetime(date.year, date.month, date.day, tzinfo=zone)
    offset = local.utcoffset().total_seconds() / 3600.0
    utc = local.astimezone(datetime.timezone.utc)
    return float(ephem.Date(utc.replace(tzinfo=None))), offset


def clock_seconds(start, seconds, zone):
    """Seconds after 0:00 on the zone's clock of an event seconds after the midnight start."""
    if seconds < 0:
        return seconds
    utc = ephem.Date(start + seconds / 86400.0).datetime().replace(tzinfo=datetime.timezone.utc)
    local = utc.astimezone(zone)
    return local.hour * 3600 + local.minute * 60 + local.second + local.microsecond * 1e-6


def main():
    print(__doc__.strip().splitlines()[-1].replace("Lines:", "#"))
    for name, lat, lon, zone in PLACES:
        obs = ephem.Observer()
        obs.lat, obs.lon, obs.elevation = str(lat), str(lon), 0.0
        obs.pressure = 0.0
        for body_name, make, center, horizon in BODIES:
            obs.horizon = horizon
            body = make()
            for i in range(DAYS):
                date = FIRST + datetime.timedelta(days=i)
                start, offset = local_midnight(date, zone)
                end, _ = local_midnight(date + datetime.timedelta(days=1), zone)
                rise = first(lambda s: obs.next_rising(body, start=s, use_center=center), start, end)
                transit = first(lambda s: obs.next_transit(body, start=s), start, end)
                sett = first(lambda s: obs.next_setting(body, start=s, use_center=center), start, end)
                clock = [clock_seconds(start, t, zone) for t in (rise, transit, sett)]
                print("%s %s %.6f %g %.1f %.1f %.1f %.1f %.1f %.1f" % ((name, body_name, start + DUBLIN, offset, rise, transit,
                                                                   sett) + tuple(clock)))


if __name__ == "__main__":
    main()
