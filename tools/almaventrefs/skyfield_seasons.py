#!/usr/bin/python3
"""Reference instants of the equinoxes and solstices of 2024-2027, from python3-skyfield's
almanac.seasons on JPL DE405 as Debian ships it (casacore-data-jpl-de405, read by
tools/de405/de405.py): the apparent geocentric longitude of the Sun on the true ecliptic of
date passing 0, 90, 180 and 270 degrees. Instants are UT with skyfield's built-in Delta T,
and TT beside them.

    /usr/bin/python3 tools/almaventrefs/skyfield_seasons.py > almavent/tests/data/skyfield_seasons.txt

Lines: season <code 1-4: March equinox, June solstice, September equinox, December solstice>
<JD (UT)> <JD (TT)> <UT as text>
"""
import os
import sys

from skyfield import almanac
from skyfield.api import load

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', 'de405'))
sys.path.insert(0, os.path.join(HERE, '..', 'objinfo_refs'))
from de405 import DE405  # noqa: E402
from state_skyfield import Ephemeris  # noqa: E402  (skyfield's bodies over DE405)


def main():
    eph = Ephemeris(DE405())
    ts = load.timescale(builtin=True)
    times, codes = almanac.find_discrete(ts.utc(2024, 1, 1), ts.utc(2028, 1, 1), almanac.seasons(eph))
    lines = __doc__.strip().splitlines()
    print("# " + " ".join(lines[-2:])[len("Lines: "):])
    for t, code in zip(times, codes):
        print("season %d %.9f %.9f %s" % (code + 1, t.ut1, t.tt, t.utc_strftime('%Y-%m-%d %H:%M:%S')))


if __name__ == "__main__":
    main()
