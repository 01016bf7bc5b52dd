"""Writes a stretch of DE405 into the binary record layout of the JPL DE406 files.

DE406 is the same integration as DE405, stored with fewer coefficients: 64-day records of
728 doubles with these (first coefficient, coefficients per component, sub-intervals):
Mercury 3/14/4, Venus 171/12/1, Earth-Moon barycentre 207/9/2, Mars 261/10/1, Jupiter to
Pluto 291, 309, 327, 345, 363 with 6/1, Moon 381/13/8, Sun 693/12/1; no nutations, no
librations.  Each sub-interval is refitted by Chebyshev interpolation of DE405 at the n
Chebyshev-Lobatto points cos(pi j / (n - 1)), which include both ends, so neighbouring
sub-intervals and records meet (the positions are continuous to rounding) and the fitted
polynomial reproduces DE405 exactly at those points.

File layout (little-endian, JPL binary ephemeris): record 0 holds three 84-character titles,
400 six-character constant names, start JD, end JD and span (doubles), number of constants
(int32), AU in km and Earth-Moon mass ratio (doubles), the 12 index triples (int32), the
ephemeris number (int32), the libration triple (int32); record 1 the constant values; data
record k is file record k + 2 and begins with the two Julian dates it covers.

Usage:  /usr/bin/python3 refit_de406.py START_JD RECORDS OUTPUT
START_JD must lie on the 64-day grid of DE406 (625360.5 + 64 k) and inside DE405.

        /usr/bin/python3 refit_de406.py --whole OUTPUT
writes every whole record of the grid that DE405 covers (Debian's table: JD 2436944.5 to
2473488.5, 571 records, 1960-2060), the header giving that span. The build makes the
installation tree's "binp1800.406" so: its span lies inside that file's 1800-2100, and the
reader leaves the instants outside it to the series.
"""

import struct
import sys
import os

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from de405 import DE405  # noqa: E402

RECORD_DOUBLES = 728
SPAN_DAYS = 64.0
GRID_ORIGIN_JD = 625360.5
# JPL body number (1-11) -> (first coefficient counted from 1, coefficients, sub-intervals)
TRIPLES = [(3, 14, 4), (171, 12, 1), (207, 9, 2), (261, 10, 1), (291, 6, 1), (309, 6, 1),
           (327, 6, 1), (345, 6, 1), (363, 6, 1), (381, 13, 8), (693, 12, 1), (0, 0, 0)]
LIBRATION_TRIPLE = (0, 0, 0)
CONSTANT_NAMES = ['DENUM', 'CLIGHT', 'AU', 'EMRAT', 'GM1', 'GM2', 'GMB', 'GM4', 'GM5',
                  'GM6', 'GM7', 'GM8', 'GM9', 'GMS']


def chebyshev_nodes(n):
    return np.cos(np.pi * np.arange(n) / (n - 1))


def fit_record(eph, start_jd):
    rec = np.zeros(RECORD_DOUBLES)
    rec[0] = start_jd
    rec[1] = start_jd + SPAN_DAYS
    for body, (c, n, s) in enumerate(TRIPLES[:11], start=1):
        nodes = chebyshev_nodes(n)
        for sub in range(s):
            jd = start_jd + SPAN_DAYS * (sub + (nodes + 1.0) / 2.0) / s
            pos, _ = eph.raw(jd, body)
            for i in range(3):
                coef = np.polynomial.chebyshev.chebfit(nodes, pos[:, i], n - 1)
                first = c - 1 + (sub * 3 + i) * n
                rec[first:first + n] = coef
    return rec


def header_record(eph, start_jd, end_jd, values):
    buf = bytearray(RECORD_DOUBLES * 8)
    titles = ['JPL Planetary Ephemeris DE405 refitted to the DE406 record layout',
              'Start Epoch: JED= %.1f' % start_jd,
              'Final Epoch: JED= %.1f' % end_jd]
    off = 0
    for t in titles:
        buf[off:off + 84] = t.ljust(84).encode('ascii')
        off += 84
    for k in range(400):
        name = CONSTANT_NAMES[k] if k < len(CONSTANT_NAMES) else ''
        buf[off:off + 6] = name.ljust(6).encode('ascii')
        off += 6
    assert off == 2652
    struct.pack_into('<3d', buf, 2652, start_jd, end_jd, SPAN_DAYS)
    struct.pack_into('<i', buf, 2676, len(values))
    struct.pack_into('<2d', buf, 2680, eph.au_km, eph.emrat)
    flat = [v for t in TRIPLES for v in t]
    struct.pack_into('<36i', buf, 2696, *flat)
    struct.pack_into('<i', buf, 2840, 406)
    struct.pack_into('<3i', buf, 2844, *LIBRATION_TRIPLE)
    return bytes(buf)


def main(argv):
    if len(argv) == 3 and argv[1] == '--whole':
        eph = DE405()
        start_jd = GRID_ORIGIN_JD + SPAN_DAYS * np.ceil((eph.first_jd - GRID_ORIGIN_JD) / SPAN_DAYS)
        records = int((eph.last_jd - start_jd) // SPAN_DAYS)
        argv = [argv[0], start_jd, records, argv[2]]
    elif len(argv) != 4:
        print(__doc__)
        return 2
    else:
        eph = None
    start_jd = float(argv[1])
    records = int(argv[2])
    if (start_jd - GRID_ORIGIN_JD) % SPAN_DAYS != 0.0 or records < 1:
        print('START_JD must lie on the 64-day grid from 625360.5; RECORDS >= 1')
        return 2
    eph = eph or DE405()
    end_jd = start_jd + records * SPAN_DAYS
    values = [406.0 if n == 'DENUM' else float(eph.constants[n]) for n in CONSTANT_NAMES]
    consts = np.zeros(RECORD_DOUBLES)
    consts[:len(values)] = values
    # Written beside the target and renamed over it, so that a reader never meets half a file.
    partial = argv[3] + '.part'
    with open(partial, 'wb') as f:
        f.write(header_record(eph, start_jd, end_jd, values))
        f.write(consts.astype('<f8').tobytes())
        for k in range(records):
            f.write(fit_record(eph, start_jd + k * SPAN_DAYS).astype('<f8').tobytes())
    os.replace(partial, argv[3])
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
