#!/usr/bin/python3
"""Passes of the ISS (two-line set of 2004 January 6) over three places for two days, from
python3-sgp4 through skyfield's EarthSatellite.find_events, seen from skyfield's topocentre
(WGS84, sea level), without refraction: rising and setting at the geometric altitude -34'
(the horizon limit of the visibility search at sea level), the highest point between.

As in the program, the satellite is propagated at the instant's UT (UT1), not UTC.
find_events brackets each event to about a second (its bracket of half a second is on its
sample grid, and a rising was found 1 s off); each is then refined on skyfield's own
altitude: the crossings by secant steps to 1 ms, the highest point by golden sections to 5 ms.

    /usr/bin/python3 tools/almaventrefs/skyfield_iss_passes.py > almavent/tests/data/skyfield_iss_passes.txt

Lines:  pass <place> <event: rise|culm|set> <UT Julian date> <azimuth deg> <altitude deg>
        <altitude rate, deg per second>
"""
import numpy as np
from skyfield.api import EarthSatellite, load, wgs84

ISS = ("ISS 2004",
       "1 25544U 98067A   04006.54841435  .00012813  00000-0  10953-3 0  9990",
       "2 25544  51.6305  89.7317 0011429 103.6752 256.5589 15.68844312292531")
PLACES = [("greenwich", 51.4769, -0.0005), ("quito", -0.22, -78.51), ("tromso", 69.65, 18.96)]
LIMIT = -34.0 / 60.0  # degrees
NAMES = {0: "rise", 1: "culm", 2: "set"}


class SatelliteAtUT(EarthSatellite):
    """An Earth satellite propagated at the instant's UT1 (the program's UT) instead of UTC."""

    def _position_and_velocity_TEME_km(self, t):
        if np.ndim(t.whole):
            error, position, velocity = self.model.sgp4_array(t.whole, t.ut1_fraction)
            return position.T, velocity.T, None
        error, position, velocity = self.model.sgp4(t.whole, t.ut1_fraction)
        return np.array(position), np.array(velocity), None


def refine(altitude, jd, event):
    second = 1.0 / 86400.0
    if event == 1:
        a, b, g = jd - 2 * second, jd + 2 * second, 0.6180339887498949
        while b - a > 0.005 * second:
            x1, x2 = b - g * (b - a), a + g * (b - a)
            if altitude(x1) > altitude(x2):
                b = x2
            else:
                a = x1
        return 0.5 * (a + b)
    t0, t1 = jd - second, jd + second
    f0, f1 = altitude(t0) - LIMIT, altitude(t1) - LIMIT
    for _ in range(20):
        t2 = t1 - f1 * (t1 - t0) / (f1 - f0)
        t0, f0, t1, f1 = t1, f1, t2, altitude(t2) - LIMIT
        if abs(t1 - t0) < 0.001 * second:
            break
    return t1


def main():
    ts = load.timescale(builtin=True)
    iss = SatelliteAtUT(ISS[1], ISS[2], ISS[0], ts)
    t0, t1 = ts.ut1(2004, 1, 6, 12), ts.ut1(2004, 1, 8, 12)
    for line in __doc__.strip().splitlines():
        print(("# " + line).rstrip())
    for name, lat, lon in PLACES:
        here = wgs84.latlon(lat, lon, elevation_m=0.0)
        times, events = iss.find_events(here, t0, t1, altitude_degrees=LIMIT)
        def altitude(jd):
            return (iss - here).at(ts.ut1_jd(jd)).altaz()[0].degrees

        for t, e in zip(times, events):
            t = ts.ut1_jd(refine(altitude, t.ut1, int(e)))
            alt, az, _ = (iss - here).at(t).altaz()
            later = ts.ut1_jd(t.ut1 + 1.0 / 86400.0)
            rate = (iss - here).at(later).altaz()[0].degrees - alt.degrees
            print("pass %s %s %.8f %.4f %.4f %.5f" % (name, NAMES[int(e)], t.ut1, az.degrees, alt.degrees, rate))


if __name__ == "__main__":
    main()
