#!/usr/bin/python3
"""Reference apparent places of the Pleiades for the shell's star-field check of a sky
window's screenshot, from ERFA: the geocentric apparent right ascension and declination of
date (true equator and equinox) at 2026-12-13 21:00 UT of the stars the engine draws around
Alcyone, from the catalogue values it reads, as tools/scenerefs/variable_places.py computes
them (erfa.atci13 with the equation of the origins added back, TT = UT + 69.2 s).

Run with Debian's /usr/bin/python3:
    quorvane/shell/tests/star_field_erfa.py <shared data folder> > quorvane/shell/tests/star_field_erfa.csv
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "scenerefs"))
from variable_places import write_places  # noqa: E402

# Alcyone first: the window is centred on it.
STARS = [(17702, "Alcyone"), (17847, "Atlas"), (17851, "Pleione"), (17499, "Electra"), (17573, "Maia"),
         (17608, "Merope"), (17531, "Taygeta"), (17489, "Celaeno"), (17579, "Asterope")]

if __name__ == "__main__":
    write_places(sys.argv[1], STARS, (2026, 12, 13, 21, 0))
