#!/usr/bin/python3
"""Reference instants of the Sun's altitude, and places and phases of the Moon and of Jupiter and its four large moons for the
sky engine's scene test, from python3-ephem (apparent topocentric places, true equator and
equinox of date; refraction off).

Run with Debian's /usr/bin/python3:
    tools/scenerefs/bodies.py platform/corvella/engine/tests
writes bodies_ephem.csv and sun_altitudes_ephem.csv there.
"""
import csv
import math
import sys

import ephem

# (what, UT instant, east longitude, geodetic latitude): the first-quarter Moon of
# 2024 November 9 in the evening, a waning crescent and a waxing gibbous Moon, and Jupiter
# near its opposition of 2024 December 7, all from 52° N, 0° E.
CASES = [
    ("moon", (2024, 11, 9, 18, 0), 0.0, 52.0),
    ("moon", (2024, 11, 27, 6, 0), 0.0, 52.0),
    ("moon", (2024, 11, 12, 21, 0), 0.0, 52.0),
    ("jupiter", (2024, 12, 7, 23, 0), 0.0, 52.0),
]


# Sun altitudes (degrees) met at 52° N, 0° E on the afternoon and evening of the March
# equinox 2024 (the Sun culminates near 38°).
SUN_ALTITUDES = [30.0, -3.0, -9.0, -15.0, -30.0]


def sun_instants(out):
    out.writerow(["sun_alt_deg", "year", "month", "day", "hour", "minute", "second", "ephem_alt_deg"])
    obs = ephem.Observer()
    obs.lon, obs.lat, obs.elevation, obs.pressure = "0", "52", 0, 0
    sun = ephem.Sun()

    def altitude(t):
        obs.date = t
        sun.compute(obs)
        return math.degrees(sun.alt)

    for target in SUN_ALTITUDES:
        lo, hi = ephem.Date((2024, 3, 20, 12, 10, 0)), ephem.Date((2024, 3, 20, 23, 59, 0))
        for _ in range(60):  # the altitude falls all afternoon and evening
            mid = ephem.Date((lo + hi) / 2)
            if altitude(mid) > target:
                lo = mid
            else:
                hi = mid
        y, mo, d, h, mi, sec = ephem.Date(lo).tuple()
        sec = round(sec, 1)
        out.writerow([target, y, mo, d, h, mi, f"{sec:.1f}",
                      f"{altitude(ephem.Date((y, mo, d, h, mi, sec))):.4f}"])


def main():
    folder = sys.argv[1]
    with open(f"{folder}/sun_altitudes_ephem.csv", "w") as f:
        sun_instants(csv.writer(f, lineterminator="\n"))
    with open(f"{folder}/bodies_ephem.csv", "w") as f:
        bodies(csv.writer(f, lineterminator="\n"))


def bodies(out):
    out.writerow(["body", "year", "month", "day", "hour", "minute", "lon_deg", "lat_deg", "ra_deg", "dec_deg",
                  "phase"])
    for what, (y, mo, d, h, mi), lon, lat in CASES:
        obs = ephem.Observer()
        obs.lon, obs.lat = str(lon), str(lat)
        obs.elevation = 0
        obs.pressure = 0
        obs.date = ephem.Date((y, mo, d, h, mi, 0))
        bodies = [("Moon", ephem.Moon())] if what == "moon" else [
            ("Jupiter", ephem.Jupiter()), ("Io", ephem.Io()), ("Europa", ephem.Europa()),
            ("Ganymede", ephem.Ganymede()), ("Callisto", ephem.Callisto())]
        planet = None
        for name, body in bodies:
            body.compute(obs)
            phase = body.phase / 100.0 if hasattr(body, "phase") else 1.0
            ra, dec = body.ra, body.dec
            if planet is not None:
                # A moon: ephem's x (east) and y (south) in planet radii from the planet,
                # scaled by the planet's angular radius. (Its ra and dec of the moons leave
                # out the 1/cos(dec) of the east offset: 7.9 % short at Jupiter's declination.)
                ra = planet.ra + body.x * planet.radius / math.cos(planet.dec)
                dec = planet.dec - body.y * planet.radius
            elif name == "Jupiter":
                planet = body
            out.writerow([name, y, mo, d, h, mi, lon, lat, f"{math.degrees(ra):.8f}",
                          f"{math.degrees(dec):.8f}", f"{phase:.6f}"])


if __name__ == "__main__":
    main()
