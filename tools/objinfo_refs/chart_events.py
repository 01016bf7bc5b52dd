#!/usr/bin/python3
"""Every rising, transit and setting of a star and of the Moon over 2025 at Moscow and Tromso,
from python3-ephem's places, for the tests of the visibility chart's day layers and of the
events library's days.

Unlike riseset_tables.py (the first event of each kind in a local day, from ephem's own
searches) this lists all of them: a star's day is four minutes shorter than the Sun's, so once
a year it rises (and once it sets, and once it culminates) twice in one calendar day, and at
Tromso the Moon can rise twice in a day too. ephem gives the topocentric apparent altitude and
hour angle; they are sampled every two minutes and each change of sign is bisected to 0.1 s.

The horizon is the events library's: no refraction in ephem (pressure 0), the horizon at -34'
for sea level, the Moon rising and setting with its upper limb, the star with its centre.
Betelgeuse is the fixed place of its J2000 catalogue position (Hipparcos, without proper motion
or parallax, as the tests hand it to the library). A transit is the hour angle passing 0.

    /usr/bin/python3 tools/objinfo_refs/chart_events.py > quorvane/objinfo/tests/chart_events.txt

Lines: <place> <body> <rise|transit|set> <JD (UT)> <altitude's rate, deg/h (0 for a transit)>
"""
import math
import os
import sys

import ephem

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "almaventrefs"))
from ephem_common import DUBLIN, observer, wrap  # noqa: E402

# name, latitude, east longitude (deg), as riseset_tables.py
PLACES = [("moscow", 55.75, 37.62), ("tromso", 69.65, 18.96)]
BETELGEUSE_DB = "Betelgeuse,f|S|M1,05:55:10.305,07:24:25.43,0.42,2000"
# name, body, limb: the upper limb (the Moon) or the centre
BODIES = [("betelgeuse", lambda: ephem.readdb(BETELGEUSE_DB), False), ("moon", ephem.Moon, True)]
FIRST = float(ephem.Date("2024/12/29"))
LAST = float(ephem.Date("2026/1/4"))
STEP = 2.0 / 1440.0
HORIZON = -34.0 / 60.0 * math.pi / 180.0


def events(lat, lon, make, limb):
    obs = observer(lat, lon, 0.0)
    body = make()

    def at(t):
        obs.date = t
        body.compute(obs)
        h = HORIZON - (float(body.radius) if limb else 0.0)
        return float(body.alt) - h, wrap(float(body.ha))

    def bisect(a, b, k):
        fa = at(a)[k]
        while b - a > 0.1 / 86400.0:
            m = 0.5 * (a + b)
            fm = at(m)[k]
            if (fa < 0) == (fm < 0):
                a, fa = m, fm
            else:
                b = m
        return 0.5 * (a + b)

    out = []
    t = FIRST
    prev = at(t)
    while t < LAST:
        u = t + STEP
        cur = at(u)
        if (prev[0] < 0) != (cur[0] < 0):
            e = bisect(t, u, 0)
            h = 1.0 / 1440.0
            rate = (at(e + h)[0] - at(e - h)[0]) / (2 * h) / 24.0 * 180.0 / math.pi
            out.append((e, "rise" if cur[0] >= 0 else "set", rate))
        # The hour angle through 0 (not its jump at 12h).
        if prev[1] < 0 <= cur[1] and abs(prev[1]) < 1 and abs(cur[1]) < 1:
            out.append((bisect(t, u, 1), "transit", 0.0))
        t, prev = u, cur
    return out


def main():
    print(__doc__.strip().splitlines()[-1].replace("Lines:", "#"))
    for name, lat, lon in PLACES:
        for body_name, make, limb in BODIES:
            for t, kind, rate in events(lat, lon, make, limb):
                print("%s %s %s %.6f %.2f" % (name, body_name, kind, t + DUBLIN, rate))


if __name__ == "__main__":
    main()
