#!/usr/bin/python3
"""Reference places and rise, transit and set of Mars, Jupiter, the Moon, Regulus, M 31, Ceres
from its orbital elements and the ISS for the object information lists at Greenwich, Paris (in
summer time) and Tromso, from python3-skyfield on JPL DE405 and python3-sgp4 (through
skyfield's EarthSatellite).

Skyfield reads JPL's SPK files only; here it is given DE405 as Debian ships it
(casacore-data-jpl-de405, read by tools/de405/de405.py) through vector functions of its own
kind, as tools/objinfo_refs/state_skyfield.py does. Observers stand at sea level on the WGS84
ellipsoid at their geographic latitude. Instants are UT (skyfield's built-in Delta T).

  - state lines: the apparent topocentric place (true equator and equinox of date) and its
    azimuth (from the north through the east) and altitude, without refraction;
  - riseset lines: the local days of the five-day rise and set table, each from its local
    midnight (zone and summer time of the place) to the next: the first rising and setting
    of the centre through the altitude -34' (refraction at the horizon; the Moon's upper limb:
    minus its topocentric semi-diameter, radius 1737.4 km), the first upper transit (the
    apparent hour angle 0), with the azimuth of the rising and setting and the altitude of the
    transit (no refraction); 0 where the day has none.

Regulus is the catalogue place 10h08m22.311s +11d58'01.95" (J2000, Hipparcos), without
proper motion or parallax; M 31 the place of the program's deep-sky list (deepsky/dsos.14.json,
RA 10.6847, Dec +41.26875 degrees, J2000), without motion. Ceres is a Kepler orbit about the
Sun from one line of the Minor Planet Center's MPCORB format below (its elements rounded as
published for the epoch 2025 May 5.0 TT), read by skyfield's own MPCORB reader and orbit
(skyfield.data.mpc), with the Sun's GM of the Gaussian constant as the program takes it; the
user types the same numbers into the asteroid editor. The ISS is the two-line set of 2004 August 23 below; its instants
are taken as UT both for the propagation and for the Earth's rotation, as the program counts
them (skyfield alone would propagate at UTC, 0.4 s off UT1 then: 3 km along the orbit). Its
place is observed as any body's (light time from the barycentre, aberration), which is the
direction of the satellite at the instant its light left it.

    /usr/bin/python3 tools/objinfo_refs/observer_skyfield.py > quorvane/objinfo/tests/observer_skyfield.txt

Lines:
  state <place> <body> <JD (UT)> <ra rad> <dec rad> <az rad> <alt rad>
  riseset <place> <body> <day> <local midnight JD (UT)> <next local midnight> <rise JD> <rise az rad>
          <transit JD> <transit alt rad> <set JD> <set az rad>
"""
import io
import math
import os
import sys

import numpy as np
from skyfield.api import EarthSatellite, Star, load, wgs84
from skyfield.data import mpc

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'de405'))
from de405 import DE405  # noqa: E402
from state_skyfield import Ephemeris  # noqa: E402  (DE405 as skyfield's ephemeris)

ISS = ("ISS (ZARYA)",
       "1 25544U 98067A   04236.56031392  .00020137  00000-0  16538-3 0  9993",
       "2 25544  51.6335 344.7760 0007976 126.2523 325.9359 15.70406856328906")

# Ceres's line in the MPCORB format (column by column: skyfield's reader is fixed-width).
CERES = [("designation_packed", "00001"), ("magnitude_H", "3.34"), ("magnitude_G", "0.15"),
         ("epoch_packed", "K2555"), ("mean_anomaly_degrees", "188.70269"),
         ("argument_of_perihelion_degrees", "73.27343"), ("longitude_of_ascending_node_degrees", "80.25221"),
         ("inclination_degrees", "10.58780"), ("eccentricity", "0.0794013"),
         ("mean_daily_motion_degrees", "0.21424651"), ("semimajor_axis_au", "2.7660512"),
         ("designation", "(1) Ceres")]
# The Sun's GM of the Gaussian constant, km^3/s^2.
GM_SUN_KM3_S2 = 0.01720209895 ** 2 * 149597870.7 ** 3 / 86400.0 ** 2


def ceres_orbit(ts):
    """Ceres's orbit from its MPCORB line, through skyfield's reader."""
    spans = dict(mpc._MPCORB_COLUMNS)
    line = [" "] * 202
    for name, value in CERES:
        start, end = spans[name]
        line[start:start + len(value)] = value
    text = "".join(line).rstrip() + "\n"
    row = mpc.load_mpcorb_dataframe(io.BytesIO(text.encode("ascii"))).iloc[0]
    return mpc.mpcorb_orbit(row, ts, GM_SUN_KM3_S2)


# name, geographic latitude and east longitude (degrees), standard zone (hours), European
# summer time (last Sunday of March to last Sunday of October, changes at 1:00 UT).
PLACES = [("greenwich", 51.4769, -0.0005, 0.0, False),
          ("paris", 48.8566, 2.3522, 1.0, True),
          ("tromso", 69.6496, 18.9560, 1.0, True)]

# The instants of the state lines, and the first date of each place's five-day table.
STATE_INSTANTS = {
    "greenwich": [(2026, 12, 13, 8, 5, 0), (2026, 12, 14, 20, 0, 0), (2026, 12, 16, 3, 30, 0)],
    "paris": [(2024, 4, 15, 22, 15, 10), (2024, 4, 8, 19, 30, 0), (2024, 4, 10, 4, 0, 0)],
    "tromso": [(2025, 9, 15, 21, 0, 0), (2025, 9, 16, 3, 0, 0), (2025, 2, 10, 12, 0, 0)],
}
TABLE_START = {"greenwich": (2026, 12, 13), "paris": (2024, 4, 8), "tromso": (2025, 9, 15)}
DAYS = 5
H0 = -34.0 / 60.0
MOON_RADIUS_KM = 1737.4
AU_KM = 149597870.7


class SatelliteAtUT(EarthSatellite):
    """An Earth satellite propagated at the instant's UT1 (the program's UT) instead of UTC."""

    def _position_and_velocity_TEME_km(self, t):
        error, position, velocity = self.model.sgp4(t.whole, t.ut1_fraction)
        return np.array(position), np.array(velocity), None


def jd_ut(year, month, day, hour=0, minute=0, second=0.0):
    a = (14 - month) // 12
    y = year + 4800 - a
    m = month + 12 * a - 3
    jdn = day + (153 * m + 2) // 5 + 365 * y + y // 4 - y // 100 + y // 400 - 32045
    return jdn - 0.5 + (hour + minute / 60.0 + second / 3600.0) / 24.0


def summer(jd, zone):
    """European summer time at the UT instant jd: from 1:00 UT of the last Sunday of March to
    1:00 UT of the last Sunday of October."""
    year = calendar_year(jd)

    def last_sunday(month):
        first_next = jd_ut(year, month + 1, 1)
        weekday = int(math.floor(first_next + 1.5)) % 7  # 0 Sunday
        back = weekday if weekday != 0 else 7
        return first_next - back + 1.0 / 24.0

    return last_sunday(3) <= jd < last_sunday(10)


def calendar_year(jd):
    z = int(math.floor(jd + 0.5))
    alpha = int((z - 1867216.25) / 36524.25)
    a = z + 1 + alpha - alpha // 4
    b = a + 1524
    c = int((b - 122.1) / 365.25)
    d = int(365.25 * c)
    e = int((b - d) / 30.6001)
    month = e - 1 if e < 14 else e - 13
    return c - 4716 if month > 2 else c - 4715


def offset_hours(jd, zone, dst):
    return zone + (1.0 if dst and summer(jd, zone) else 0.0)


# The first crossings of a day, found on a grid of five minutes and refined by bisection
# (also used by quorvane/objinfo/tests/local_days_skyfield.py).
def root(f, a, b, fa):
    for _ in range(40):
        m = 0.5 * (a + b)
        fm = f(m)
        if (fm < 0) == (fa < 0):
            a, fa = m, fm
        else:
            b = m
    return 0.5 * (a + b)


def first_crossing(f, start, end, rising):
    step = 5.0 / 1440.0
    a, fa = start, f(start)
    while a < end:
        b = min(a + step, end)
        fb = f(b)
        if rising and fa < 0 <= fb:
            return root(f, a, b, fa)
        if not rising and fa >= 0 > fb:
            return root(f, a, b, fa)
        a, fa = b, fb
    return 0.0


def first_transit(f, start, end):
    step = 5.0 / 1440.0
    a, fa = start, f(start)
    while a < end:
        b = min(a + step, end)
        fb = f(b)
        # The hour angle passes 0 going up (not its jump at 12h).
        if fa < 0 <= fb and fb - fa < math.pi:
            return root(f, a, b, fa)
        a, fa = b, fb
    return 0.0


def main():
    eph = Ephemeris(DE405())
    ts = load.timescale(builtin=True)
    earth = eph['earth']
    regulus = Star(ra_hours=(10, 8, 22.311), dec_degrees=(11, 58, 1.95))
    m31 = Star(ra_hours=10.6847 / 15.0, dec_degrees=41.26875)
    ceres = eph['sun'] + ceres_orbit(ts)
    iss = SatelliteAtUT(ISS[1], ISS[2], ISS[0], ts)
    bodies = [("mars", eph['mars']), ("jupiter", eph['jupiter']), ("moon", eph['moon']), ("regulus", regulus),
              ("m31", m31), ("ceres", ceres)]

    def apparent(here, body, jd):
        t = ts.ut1_jd(jd)
        target = earth + iss if body is iss else body
        return here.at(t).observe(target).apparent(), t

    def state(here, body, jd):
        a, _ = apparent(here, body, jd)
        ra, dec, distance = a.radec('date')
        alt, az, _ = a.altaz()
        return ra.radians, dec.radians, az.radians, alt.radians, distance.au

    def limit(name, distance_au):
        if name != "moon":
            return math.radians(H0)
        return math.radians(H0) - math.asin(MOON_RADIUS_KM / (distance_au * AU_KM))

    def above(here, name, body, jd):
        _, _, _, alt, distance = state(here, body, jd)
        return alt - limit(name, distance)

    def hour_angle(here, lon, body, jd):
        a, t = apparent(here, body, jd)
        ra, _, _ = a.radec('date')
        h = math.radians(t.gast * 15.0 + lon) - ra.radians
        return math.atan2(math.sin(h), math.cos(h))

    print("# state <place> <body> <JD (UT)> <ra rad> <dec rad> <az rad> <alt rad>")
    print("# riseset <place> <body> <day> <local midnight JD (UT)> <next local midnight> <rise JD> <rise az rad> "
          "<transit JD> <transit alt rad> <set JD> <set az rad>")
    for place, lat, lon, zone, dst in PLACES:
        here = earth + wgs84.latlon(lat, lon, elevation_m=0.0)
        for name, body in bodies:
            for instant in STATE_INSTANTS[place]:
                jd = jd_ut(*instant)
                ra, dec, az, alt, _ = state(here, body, jd)
                print("state %s %s %.8f %.10f %.10f %.10f %.10f" % (place, name, jd, ra, dec, az, alt))
        # The ISS: instants of its first two passes within a day of the set's epoch that rise
        # over 5 degrees (at Tromso, its highest pass: near 1 degree), at their highest and
        # 80 s later while it stands over 0.2 degrees.
        epoch = 2453240.56031392
        grid = epoch - 0.5 + np.arange(0, 1.5, 20.0 / 86400.0)
        alts = np.array([state(here, iss, jd)[3] for jd in grid])
        tops = [k for k in range(1, len(grid) - 1)
                if alts[k] > 0 and alts[k] >= alts[k - 1] and alts[k] >= alts[k + 1]]
        high = [k for k in tops if alts[k] > math.radians(5)][:2]
        for k in high or [max(tops, key=lambda k: alts[k])]:
            for jd in (grid[k], grid[k] + 80.0 / 86400.0):
                ra, dec, az, alt, _ = state(here, iss, jd)
                if alt > math.radians(0.2):
                    print("state %s iss %.8f %.10f %.10f %.10f %.10f" % (place, jd, ra, dec, az, alt))
        year, month, day = TABLE_START[place]
        for name, body in bodies:
            for i in range(DAYS):
                midnight_ut = jd_ut(year, month, day) + i
                start = midnight_ut - offset_hours(midnight_ut, zone, dst) / 24.0
                end = midnight_ut + 1 - offset_hours(midnight_ut + 1, zone, dst) / 24.0
                up = lambda jd: above(here, name, body, jd)  # noqa: E731
                rise = first_crossing(up, start, end, True)
                set_ = first_crossing(up, start, end, False)
                transit = first_transit(lambda jd: hour_angle(here, lon, body, jd), start, end)
                rise_az = state(here, body, rise)[2] if rise else 0.0
                set_az = state(here, body, set_)[2] if set_ else 0.0
                transit_alt = state(here, body, transit)[3] if transit else 0.0
                print("riseset %s %s %d %.8f %.8f %.8f %.10f %.8f %.10f %.8f %.10f" % (
                    place, name, i, start, end, rise, rise_az, transit, transit_alt, set_, set_az))


if __name__ == "__main__":
    main()
