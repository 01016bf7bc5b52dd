#!/usr/bin/python3
"""Reference constellations of 100,000 directions of date, from skyfield.

Run with Debian's python3 (python3-skyfield works offline with its bundled data), naming the
constellation names file of the shared data folder (../shared/data beside the checkout):
    /usr/bin/python3 make_constellation_reference.py \
        ../../../../shared/data/constellations/constellation_names.dat > constellation_reference.txt

Directions: 10 instants (TT Julian dates below) x 10,000 directions each, drawn from the
SplitMix64 generator seeded with 2026 (the test draws the same numbers): right ascension
2π u1, declination asin(2 u2 - 1), both of the true equator and equinox of date.
skyfield.api.load_constellation_map() names the constellation. The boundaries are drawn for
the mean equator and equinox of B1875.0; skyfield's own radec(epoch=...) adds the nutation of
1875 (about 15"), so the directions are handed to the map already precessed to the mean
equinox of B1875.0 with skyfield's precession (compute_precession). Output: one character per direction, chr(40 + index) with the constellations
numbered 0-87 in the alphabetical order of their Latin names, or '!' when a place 2" away
in right ascension or declination (B1875.0) falls in another constellation; 100 characters
a line. The band is 2": the library's table keeps the CDS right ascensions rounded to 0.0001 h
(a boundary at 2h40m stands at 2.6667 h, 1.8" of right ascension off), skyfield's map the
exact ones, and this library's precession and short nutation series add a few tenths.
"""
import sys

import numpy as np
from skyfield.api import load, load_constellation_map, position_of_radec
from skyfield.precessionlib import compute_precession

MASK = (1 << 64) - 1
TT_JD = [2415020.5 + k * 8000.25 for k in range(10)]
COUNT = 10000


class SplitMix64:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & MASK
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & MASK
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & MASK
        return z ^ (z >> 31)

    def uniform(self):
        return (self.next() >> 11) * (1.0 / (1 << 53))


def main():
    ts = load.timescale(builtin=True)
    constellation_at = load_constellation_map()
    names = {}
    if len(sys.argv) != 2:
        sys.exit('usage: make_constellation_reference.py SHARED_DATA/constellations/constellation_names.dat')
    for line in open(sys.argv[1], encoding='utf-8'):
        if line.startswith('#') or not line.strip():
            continue
        abbr, name = line.split(None, 1)
        names[abbr] = name.strip()
    index = {abbr: k for k, abbr in enumerate(sorted(names, key=lambda a: names[a]))}

    rng = SplitMix64(2026)
    b1875 = ts.tt_jd(2405889.258550475)  # Besselian epoch 1875.0
    chars = []
    for jd in TT_JD:
        t = ts.tt_jd(jd)
        ra = np.empty(COUNT)
        dec = np.empty(COUNT)
        for k in range(COUNT):
            ra[k] = 2 * np.pi * rng.uniform()
            dec[k] = np.arcsin(2 * rng.uniform() - 1)
        # Direction of date -> ICRS (skyfield's precession-nutation of t) -> mean B1875.0.
        v = np.array([np.cos(dec) * np.cos(ra), np.cos(dec) * np.sin(ra), np.sin(dec)])
        mean = compute_precession(b1875.tdb) @ (t.M.T @ v)
        a = np.degrees(np.arctan2(mean[1], mean[0])) % 360.0
        d = np.degrees(np.arcsin(np.clip(mean[2], -1, 1)))

        def lookup(a_deg, d_deg):
            # A position whose radec(epoch=B1875) gives back exactly (a, d).
            return constellation_at(position_of_radec(a_deg / 15.0, d_deg, epoch=b1875))

        answer = lookup(a, d)
        step = 2.0 / 3600.0  # neighbours 2" away in the frame of the boundaries
        ambiguous = np.zeros(COUNT, dtype=bool)
        cosd = np.maximum(np.cos(np.radians(d)), 1e-9)
        for da, dd in ((step, 0), (-step, 0), (0, step), (0, -step)):
            ambiguous |= lookup((a + da / cosd) % 360.0, np.clip(d + dd, -90, 90)) != answer
        for k in range(COUNT):
            chars.append('!' if ambiguous[k] else chr(40 + index[answer[k]]))
    text = ''.join(chars)
    for k in range(0, len(text), 100):
        print(text[k:k + 100])


main()
