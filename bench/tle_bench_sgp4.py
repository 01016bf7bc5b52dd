#!/usr/bin/python3
"""Propagations per second of Debian's python3-sgp4 for the two-line-element benchmark.

Run with /usr/bin/python3. Prints one line per case: "<satellite> <days> <per second>".
Satrec initialised with the WGS-72 old constants and operation mode 'a', as the tests.
"""
import time

from sgp4.api import Satrec, WGS72OLD

SETS = {
    'near': ('1 06251U 62025E   06176.82412014  .00008885  00000-0  12808-3 0  3985',
             '2 06251  58.0579  54.0425 0030035 139.1568 221.1854 15.56387291  6774'),
    'deep': ('1 09880U 77021A   06176.56157475  .00000421  00000-0  10000-3 0  9814',
             '2 09880  64.5968 349.3786 7069051 270.0229  16.3320  2.00813614112380'),
    'geo': ('1 28626U 05008A   06176.46683397 -.00000205  00000-0  10000-3 0  2190',
            '2 28626   0.0019 286.9433 0000335  13.7918  55.6504  1.00270176  4891'),
    'free': ('1 04632U 70093B   04031.91070959 -.00000084  00000-0  10000-3 0  9955',
             '2 04632  11.4628 273.1101 1450506 207.6000 143.9350  1.20231981 44145'),
}


def satrec(line1, line2):
    p = Satrec.twoline2rv(line1, line2, WGS72OLD)
    s = Satrec()
    s.sgp4init(WGS72OLD, 'a', p.satnum, p.jdsatepoch + p.jdsatepochF - 2433281.5, p.bstar,
               p.ndot, p.nddot, p.ecco, p.argpo, p.inclo, p.mo, p.no_kozai, p.nodeo)
    return s


def rate(sat, minutes, seconds):
    n = 0
    start = time.perf_counter()
    while time.perf_counter() - start < seconds:
        for _ in range(100):
            sat.sgp4_tsince(minutes)
        n += 100
    return n / (time.perf_counter() - start)


for name, (l1, l2) in SETS.items():
    for days in (1, 30, 365):
        sat = satrec(l1, l2)
        print('%s %d %.0f' % (name, days, rate(sat, days * 1440.0, 0.5)))
