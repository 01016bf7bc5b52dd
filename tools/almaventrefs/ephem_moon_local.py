#!/usr/bin/python3
"""The Moon seen from a place, from python3-ephem, for two tests of the events library:
the Moon's rising and setting on the day of a meteor shower, and whether the Moon stands
above the horizon during the lunar eclipses of NASA's catalogue (2001-2030).

    /usr/bin/python3 tools/almaventrefs/ephem_moon_local.py <shared data folder> \
        > almavent/tests/data/ephem_moon_local.txt

Horizon as the visibility search takes it for the Moon: no refraction in ephem (pressure 0),
the upper limb at -(34' + 0.0353 deg x sqrt(height in m)); topocentric Moon.

Lines:
  shower <place> <date JD UT> <radiant RA deg> <radiant Dec deg> <moonrise> <moonset> <culmination>
         <Moon's illuminated fraction>
      the first moonrise and moonset in [date, date + 1) and the radiant's next upper
      culmination after the date (apparent local sidereal time equal to the radiant's right
      ascension of date), as Julian dates in UT, -1 when none; the Moon's illuminated fraction
      seen from the place at the culmination.
  lunar <place> <greatest JD UT> <type N/P/T> <highest altitude deg>
      the Moon's geometric topocentric altitude (centre, no refraction), the highest of those
      at the umbral phase's begin, greatest eclipse and end (penumbral: at greatest eclipse
      only), the times from the catalogue (greatest eclipse and partial semi-duration).
"""
import math
import re
import sys

import ephem

from ephem_common import DUBLIN, PLACES as COMMON_PLACES, observer

PLACES = COMMON_PLACES + [("nashville", 36.16, -86.78, 0.0)]

# Maxima (UT) and radiants (of date, deg) of meteor showers.
SHOWERS = [
    ("2025/8/12 12:00", 48.0, 58.0),   # Perseids
    ("2024/12/14 1:00", 112.0, 33.0),  # Geminids
    ("2026/1/3 21:00", 230.0, 49.0),   # Quadrantids
    ("2025/10/21 15:00", 95.0, 16.0),  # Orionids
    ("2025/5/6 3:00", 338.0, -1.0),    # eta Aquariids
    ("2025/4/22 13:00", 272.0, 34.0),  # Lyrids
]


def first_event(obs, fn, start, end):
    obs.date = start
    try:
        t = float(fn(ephem.Moon(), start=start))
    except (ephem.AlwaysUpError, ephem.NeverUpError):
        return -1.0
    return t + DUBLIN if t < end else -1.0


def culmination(obs, start, ra):
    # Newton steps on the apparent local sidereal time (ephem's) against the radiant's RA.
    obs.date = start
    h = (ra - float(obs.sidereal_time())) % (2 * math.pi)
    t = start + h / (2 * math.pi) * 0.9972695663
    for _ in range(5):
        obs.date = t
        d = (ra - float(obs.sidereal_time()) + math.pi) % (2 * math.pi) - math.pi
        t += d / (2 * math.pi) * 0.9972695663
    return t + DUBLIN


def showers():
    for name, lat, lon, height in PLACES:
        obs = observer(lat, lon, height)
        obs.horizon = str(-(34.0 / 60.0 + 0.0353 * math.sqrt(height)))
        for date, ra, dec in SHOWERS:
            start = float(ephem.Date(date))
            end = start + 1.0
            rise = first_event(obs, obs.next_rising, start, end)
            sett = first_event(obs, obs.next_setting, start, end)
            culm = culmination(obs, start, math.radians(ra))
            obs.date = culm - DUBLIN
            phase = ephem.Moon(obs).moon_phase
            print("shower %s %.6f %.1f %.1f %.6f %.6f %.6f %.4f" % (name, start + DUBLIN, ra, dec, rise, sett, culm,
                                                                   phase))


MONTHS = {m: k + 1 for k, m in enumerate(["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct",
                                          "Nov", "Dec"])}
ROW = re.compile(r"^\s+(\d{4}) (\w{3}) (\d{2})\s+(\d{2}):(\d{2})\s+([NPT])\S*\s+\d+\s+(-?[\d.]+)\s+(-?[\d.]+)"
                 r"\s+(-?[\d.]+)\s+(\S+)")


def lunar(data):
    text = re.sub(r"<[^>]*>", "", open(data + "/reference/eclipses/le2001.html").read())
    eclipses = []
    for line in text.splitlines():
        m = ROW.match(line)
        if not m or int(m.group(1)) > 2030:
            continue
        greatest = float(ephem.Date("%s/%d/%s %s:%s" % (m.group(1), MONTHS[m.group(2)], m.group(3), m.group(4),
                                                          m.group(5))))
        semi = 0.0 if m.group(10) == "-" else float(m.group(10).rstrip("m")) / 1440.0
        eclipses.append((greatest, m.group(6), semi))
    for name, lat, lon, height in PLACES:
        obs = observer(lat, lon, height)
        for greatest, kind, semi in eclipses:
            times = [greatest] if kind == "N" else [greatest - semi, greatest, greatest + semi]
            best = -90.0
            for t in times:
                obs.date = t
                moon = ephem.Moon(obs)
                best = max(best, math.degrees(float(moon.alt)))
            print("lunar %s %.6f %s %.3f" % (name, greatest + DUBLIN, kind, best))


showers()
lunar(sys.argv[1])
