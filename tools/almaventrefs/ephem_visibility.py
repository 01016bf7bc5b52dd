#!/usr/bin/python3
"""Daily rising, transit, setting and astronomical twilight from python3-ephem, for the tests
of the events library's visibility search.

The same horizon as the library: no refraction in ephem (pressure 0) and the horizon lowered
by 34' and the dip 0.0353 deg x sqrt(height in m); rising and setting of the upper limb;
twilight with the Sun's centre at -18 deg. Each UT day [0h, 24h) lists the first event of
each kind in it, in seconds after 0h UT (-1: none that day).

    /usr/bin/python3 tools/almaventrefs/ephem_visibility.py > almavent/tests/data/ephem_visibility.txt

Lines: vis <place> <body> <JD of 0h UT> <rise> <transit> <set> <twilight begins> <twilight ends>
(-2: ephem's search did not end within a second, as happens to it near the circumpolar limit
at high latitudes; the tests skip those values.)
"""
import math
import signal

import ephem

from ephem_common import DUBLIN, PLACES, observer


class Hung(Exception):
    pass


def _alarm(signum, frame):
    raise Hung()


signal.signal(signal.SIGALRM, _alarm)

BODIES = [("sun", ephem.Sun), ("moon", ephem.Moon)]
YEARS = [2000, 2025]
# Planets (their centres, as the library takes them) at one place and year.
PLANETS = [("venus", ephem.Venus), ("mars", ephem.Mars), ("jupiter", ephem.Jupiter)]


def first(fn, start, end):
    signal.setitimer(signal.ITIMER_REAL, 1.0)
    try:
        t = fn(start=start)
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return -1.0
    except Hung:
        return -2.0
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
    t = float(t)
    return (t - start) * 86400.0 if t < end else -1.0


def day_rows(name, lat, lon, height, year, body_name, body, center, twilight):
    obs = observer(lat, lon, height)
    horizon = -(34.0 / 60.0 + 0.0353 * math.sqrt(height))
    day = float(ephem.Date("%d/1/1" % year))
    last = float(ephem.Date("%d/1/1" % (year + 1)))
    while day < last:
        start, end = day, day + 1.0
        obs.horizon = str(horizon)
        obs.date = start
        rise = first(lambda start: obs.next_rising(body, start=start, use_center=center), start, end)
        transit = first(lambda start: obs.next_transit(body, start=start), start, end)
        sett = first(lambda start: obs.next_setting(body, start=start, use_center=center), start, end)
        tw1 = tw2 = -1.0
        if twilight:
            obs.horizon = "-18"
            tw1 = first(lambda start: obs.next_rising(body, start=start, use_center=True), start, end)
            tw2 = first(lambda start: obs.next_setting(body, start=start, use_center=True), start, end)
        print("vis %s %s %.1f %.1f %.1f %.1f %.1f %.1f" % (name, body_name, start + DUBLIN, rise, transit, sett, tw1, tw2))
        day += 1.0


def main():
    for body_name, make in PLANETS:
        day_rows("moscow", 55.0, 37.0, 100.0, 2025, body_name, make(), True, False)
    for name, lat, lon, height in PLACES:
        for year in YEARS:
            for body_name, make in BODIES:
                day_rows(name, lat, lon, height, year, body_name, make(), False, body_name == "sun")


main()
