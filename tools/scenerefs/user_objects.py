#!/usr/bin/python3
"""Reference places of user objects for the sky engine's user-object test.

An asteroid (4 Vesta) and a comet (1P/Halley) typed with published osculating elements
(ecliptic and equinox J2000) are computed with python3-ephem (apparent topocentric places,
true equator and equinox of date, refraction off); a satellite of two-line elements (the
ISS set of the record library's CelesTrak fixture) with python3-sgp4 through python3-skyfield
(topocentric place from the WGS84 site, right ascension and declination of date). The
instants are chosen where each object stands above the site's horizon.

Run with Debian's /usr/bin/python3:
    tools/scenerefs/user_objects.py platform/corvella/engine/tests
writes user_objects_ref.csv there.
"""
import csv
import datetime
import math
import sys

import ephem
from skyfield.api import EarthSatellite, load, wgs84

LON, LAT = 10.0, 50.0

# Elements: name, kind, q or a (AU), e, i, node, peri (degrees), H, G, and either the mean
# anomaly with its epoch (Julian date, TT) or the perihelion time (Julian date, TT).
# 4 Vesta: JPL small-body database, osculating at JD 2460600.5.
VESTA = dict(name="4 Vesta", a=2.361545, e=0.0901755, i=7.143862, node=103.70953, peri=151.66287,
             M=26.80000, epoch=2460600.5, H=3.31, G=0.32)
# 1P/Halley: perihelion 1986 February 5.8954 TT (JPL, osculating at the 1986 apparition).
HALLEY = dict(name="1P/Halley", q=0.5859781, e=0.96714291, i=162.262690, node=58.420081, peri=111.332485,
              T=2446467.3954, H=5.5)

ISS = ("1 25544U 98067A   24060.51041667  .00016717  00000-0  30327-3 0  9992",
       "2 25544  51.6416 247.4627 0006703 130.5360 325.0288 15.49815069441028")


def dublin(jd):
    return jd - 2415020.0


def observer(t):
    obs = ephem.Observer()
    obs.lon, obs.lat, obs.elevation, obs.pressure = str(LON), str(LAT), 0, 0
    obs.date = t
    return obs


def vesta_body():
    b = ephem.EllipticalBody()
    b._inc, b._Om, b._om = VESTA["i"], VESTA["node"], VESTA["peri"]
    b._a, b._e, b._M = VESTA["a"], VESTA["e"], VESTA["M"]
    b._epoch_M = ephem.Date(dublin(VESTA["epoch"]))
    b._epoch = ephem.Date("2000/1/1.5")
    b._H, b._G = VESTA["H"], VESTA["G"]
    return b


def halley_body():
    b = ephem.EllipticalBody()
    b._inc, b._Om, b._om = HALLEY["i"], HALLEY["node"], HALLEY["peri"]
    b._e = HALLEY["e"]
    b._a = HALLEY["q"] / (1 - HALLEY["e"])
    b._M = 0.0
    b._epoch_M = ephem.Date(dublin(HALLEY["T"]))
    b._epoch = ephem.Date("2000/1/1.5")
    b._H, b._G = HALLEY["H"], 0.15
    return b


def night_when_up(body, start):
    """The first full hour from start (UT) with the body 25° or more above the horizon."""
    for hours in range(24 * 40):
        when = start + datetime.timedelta(hours=hours)
        body.compute(observer(ephem.Date(when)))
        if math.degrees(body.alt) > 25:
            return when
    raise SystemExit("no instant found")


def main():
    folder = sys.argv[1]
    rows = []
    for kind, body in (("asteroid", vesta_body()), ("comet", halley_body())):
        when = night_when_up(body, datetime.datetime(2024, 3, 15))
        body.compute(observer(ephem.Date(when)))
        rows.append([kind, when.year, when.month, when.day, when.hour, 0, 0, math.degrees(body.ra),
                     math.degrees(body.dec)])

    ts = load.timescale(builtin=True)
    sat = EarthSatellite(*ISS, "ISS", ts)
    site = wgs84.latlon(LAT, LON, elevation_m=0.0)
    # The first minute within five days of the epoch with the station 30° up.
    for minute in range(5 * 1440):
        t = ts.utc(2024, 2, 29, 12, minute, 0)
        alt, _, _ = (sat - site).at(t).altaz()
        if alt.degrees > 30:
            break
    ra, dec, _ = (sat - site).at(t).radec(epoch=t)
    when = datetime.datetime(2024, 2, 29, 12) + datetime.timedelta(minutes=minute)
    rows.append(["satellite", when.year, when.month, when.day, when.hour, when.minute, 0, ra.hours * 15.0,
                 dec.degrees])

    with open(f"{folder}/user_objects_ref.csv", "w") as f:
        out = csv.writer(f, lineterminator="\n")
        out.writerow(["kind", "year", "month", "day", "hour", "minute", "second", "ra_deg", "dec_deg"])
        out.writerows(rows)


if __name__ == "__main__":
    main()
