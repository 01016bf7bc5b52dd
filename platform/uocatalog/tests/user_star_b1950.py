#!/usr/bin/python3
"""Reference places of user stars typed for the equinox B1950.

A place on the mean equator and equinox B1950.0 is precessed to J2000.0 with astropy
(FK5 frame, IAU 1976 precession): a user star or deep-sky object whose epoch selector is
on B1950 reaches the ephemeris at these J2000 places.

Run with Debian's /usr/bin/python3 in this folder:
    ./user_star_b1950.py > user_star_b1950.csv
"""
import astropy.units as u
from astropy.coordinates import FK5, SkyCoord
from astropy.time import Time

PLACES = [(278.811, 38.736), (83.25, -5.42), (10.5, 85.3)]

print("ra1950_deg,dec1950_deg,ra2000_deg,dec2000_deg")
for ra, dec in PLACES:
    c = SkyCoord(ra * u.deg, dec * u.deg, frame=FK5(equinox=Time("B1950", scale="tt")))
    j = c.transform_to(FK5(equinox=Time("J2000", scale="tt")))
    print(f"{ra},{dec},{j.ra.deg:.9f},{j.dec.deg:.9f}")
