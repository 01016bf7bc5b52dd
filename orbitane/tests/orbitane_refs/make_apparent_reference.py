#!/usr/bin/python3
"""Reference apparent places, horizon coordinates and frame conversions for the COrbitane tests.

Run with Debian's python3 (python3-astropy, python3-ephem, python3-numpy):
    /usr/bin/python3 make_apparent_reference.py > apparent_reference.csv

Sources, all independent of this library:
  sun, moon   astropy 5.2 get_body with its built-in ephemeris (ERFA epv00 / moon98),
              geocentric, apparent, true equator and equinox of date (TETE)
  sat         python3-ephem's satellites of Jupiter and Saturn: offset from the planet
  planets     python3-ephem (libastro: VSOP87, IAU 1980 nutation, aberration), apparent
              geocentric RA/Dec of date, pressure 0; the instant is ephem's UT plus its own
              delta T, written as TT so that the test uses the same delta T
  topo        the Moon from places on the Earth: astropy get_body with the place, TETE
  altaz       astropy AltAz (pressure 0: no refraction) of directions given in TETE
  frame       astropy: a direction fixed to the Earth (ITRS) in the true ecliptic of date
              (GeocentricTrueEcliptic), and its J2000 direction in galactic coordinates of
              the Hipparcos definition (python3-erfa icrs2g)
IERS downloads are off; the bundled IERS-B table gives UT1 for 1970-2020.
Columns: case, body, tt_jd, ut1_jd, lon_deg, lat_deg (geodetic), height_m, a_rad, b_rad,
c_rad, d_rad (case-dependent, see the test).
"""
import math
import sys
import warnings

import erfa
import numpy as np
import ephem
from astropy import units as u
from astropy.coordinates import (AltAz, EarthLocation, GCRS, ICRS, Galactic, GeocentricTrueEcliptic, ITRS,
                                 SkyCoord, TETE, get_body, CartesianRepresentation)
from astropy.time import Time
from astropy.utils import iers

iers.conf.auto_download = False
iers.conf.auto_max_age = None
warnings.filterwarnings('ignore')

rng = np.random.default_rng(20261212)
J1900, J2100 = 2415020.5, 2488069.5
J1970, J2020 = 2440587.5, 2458849.5
out = sys.stdout
out.write('case,body,tt_jd,ut1_jd,lon_deg,lat_deg,height_m,a,b,c,d\n')


def row(case, body, tt, ut1, lon, lat, h, a, b, c=0.0, d=0.0):
    out.write(f'{case},{body},{tt:.9f},{ut1:.9f},{lon:.9f},{lat:.9f},{h:.3f},'
              f'{a:.15f},{b:.15f},{c:.15f},{d:.15f}\n')


def tete(coord, t, location=None):
    frame = TETE(obstime=t, location=location) if location is not None else TETE(obstime=t)
    s = coord.transform_to(frame)
    return s.ra.rad, s.dec.rad


# Sun and Moon, geocentric apparent.
for body in ('sun', 'moon'):
    for jd in rng.uniform(J1900, J2100, 30):
        t = Time(jd, format='jd', scale='tt')
        ra, dec = tete(get_body(body, t), t)
        row('geo', body, jd, 0.0, 0, 0, 0, ra, dec)

# Planets from ephem; ephem's date is UT (Dublin JD = JD - 2415020), TT = UT + its delta T.
planets = [ephem.Mercury, ephem.Venus, None, ephem.Mars, ephem.Jupiter, ephem.Saturn,
           ephem.Uranus, ephem.Neptune]
for number, cls in enumerate(planets, start=1):
    if cls is None:
        continue
    for jd_ut in rng.uniform(J1900, J2100, 30):
        d = ephem.Date(jd_ut - 2415020.0)
        body = cls()
        body.compute(d)
        tt = jd_ut + ephem.delta_t(d) / 86400.0
        row('geo', f'p{number}', tt, jd_ut, 0, 0, 0, float(body.g_ra), float(body.g_dec))

# Satellites (ephem's theories for the moons of Jupiter and Saturn), 2000-2023: their
# offset from the planet seen from the Earth, east and north (radians), from ephem's x and y
# (planet radii, x east, y south) and the planet's angular radius; a satellite outside the
# span of ephem's tables (x = y = z = 0) is left out.
satellites = [(ephem.Io, 501, ephem.Jupiter), (ephem.Europa, 502, ephem.Jupiter),
              (ephem.Ganymede, 503, ephem.Jupiter), (ephem.Callisto, 504, ephem.Jupiter),
              (ephem.Rhea, 605, ephem.Saturn), (ephem.Titan, 606, ephem.Saturn)]
for cls, number, planet in satellites:
    for jd_ut in rng.uniform(2451544.5, 2460000.5, 6):
        d = ephem.Date(jd_ut - 2415020.0)
        s, p = cls(), planet()
        s.compute(d)
        p.compute(d)
        if s.x == 0.0 and s.y == 0.0 and s.z == 0.0:
            continue
        tt = jd_ut + ephem.delta_t(d) / 86400.0
        scale = float(p.radius)
        row('sat', f'm{number}', tt, jd_ut, 0, 0, 0, s.x * scale, -s.y * scale)

# Topocentric Moon, 1970-2020.
places = [(0.0, 51.4779, 46.0), (151.2, -33.86, 20.0), (-70.4, -24.6, 2635.0), (-155.47, 19.82, 4205.0)]
for lon, lat, h in places:
    loc = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, h * u.m)
    for jd in rng.uniform(J1970, J2020, 8):
        t = Time(jd, format='jd', scale='tt')
        ra, dec = tete(get_body('moon', t, location=loc), t, loc)
        row('topo', 'moon', jd, t.ut1.jd, lon, lat, h, ra, dec)

# Horizon coordinates of directions of date (no refraction).
for k in range(40):
    jd = rng.uniform(J1970, J2020)
    lon, lat, h = rng.uniform(-180, 180), rng.uniform(-80, 80), rng.uniform(0, 3000)
    loc = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, h * u.m)
    t = Time(jd, format='jd', scale='tt')
    ra = rng.uniform(0, 2 * math.pi)
    dec = math.asin(rng.uniform(-1, 1))
    c = SkyCoord(ra * u.rad, dec * u.rad, frame=TETE(obstime=t))
    aa = c.transform_to(AltAz(obstime=t, location=loc, pressure=0 * u.hPa))
    row('altaz', 'dir', jd, t.ut1.jd, lon, lat, h, ra, dec, aa.az.rad, aa.alt.rad)

# A direction fixed to the Earth (the place at its height, seen from the centre) in the true
# ecliptic of date and in galactic coordinates.
for k in range(20):
    jd = rng.uniform(J1970, J2020)
    lon, lat = rng.uniform(-180, 180), rng.uniform(-85, 85)
    h = rng.uniform(1e5, 1e8)
    t = Time(jd, format='jd', scale='tt')
    xyz = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, h * u.m).get_itrs(obstime=t).cartesian.xyz.to(u.m).value
    d = xyz / np.linalg.norm(xyz)
    itrs = SkyCoord(ITRS(CartesianRepresentation(d * 1e20, unit=u.m), obstime=t))
    e = itrs.transform_to(GeocentricTrueEcliptic(obstime=t, equinox=t))
    # Galactic axes turn the J2000 axes; the GCRS direction is taken as is (no aberration),
    # in the Hipparcos definition of the galactic frame (ERFA icrs2g).
    gcrs = itrs.transform_to(GCRS(obstime=t)).spherical
    gl, gb = erfa.icrs2g(gcrs.lon.rad, gcrs.lat.rad)
    row('frame', 'dir', jd, t.ut1.jd, lon, lat, h, e.lon.rad, e.lat.rad, float(gl), float(gb))
