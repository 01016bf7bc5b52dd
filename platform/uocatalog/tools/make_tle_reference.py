#!/usr/bin/python3
"""Reference values of two-line element sets for the reader's test, made with python3-sgp4.

Reads every set of the verification file that python3-sgp4 ships (SGP4-VER.TLE) and the
three-line fixture beside the test, parses each with sgp4's Satrec.twoline2rv (which reads
Alpha-5 numbers) and writes one CSV row per set: the two lines, whether both checksums are
valid, and the values sgp4 read, in its units (radians, radians per minute and its powers,
the epoch as two Julian-date parts).

Run: /usr/bin/python3 tools/make_tle_reference.py > tests/tle_sgp4.csv
"""
import csv
import os
import sys

import sgp4
from sgp4.api import Satrec

HERE = os.path.dirname(os.path.abspath(__file__))
VERIFICATION = os.path.join(os.path.dirname(sgp4.__file__), 'SGP4-VER.TLE')
FIXTURE = os.path.join(HERE, '..', 'tests', 'celestrak_three_line.tle')


def checksum_ok(line):
    if len(line) < 69:
        return False
    total = sum(int(c) if c.isdigit() else (1 if c == '-' else 0) for c in line[:68])
    check = int(line[68]) if line[68].isdigit() else 0
    return total % 10 == check


def sets(path):
    with open(path, newline='') as f:
        lines = [l.rstrip('\r\n') for l in f]
    for k, line in enumerate(lines):
        if line.startswith('1 ') and k + 1 < len(lines) and lines[k + 1].startswith('2 '):
            yield line, lines[k + 1]


out = csv.writer(sys.stdout, lineterminator='\n')
out.writerow(['source', 'line1', 'line2', 'checksums_ok', 'satnum', 'jd', 'jdF', 'inclo', 'nodeo', 'ecco',
              'argpo', 'mo', 'no_kozai', 'ndot', 'nddot', 'bstar'])
for source, path in (('SGP4-VER', VERIFICATION), ('fixture', FIXTURE)):
    for l1, l2 in sets(path):
        s = Satrec.twoline2rv(l1, l2)
        ok = checksum_ok(l1) and checksum_ok(l2)
        out.writerow([source, l1, l2, int(ok), s.satnum, repr(s.jdsatepoch), repr(s.jdsatepochF),
                      repr(s.inclo), repr(s.nodeo), repr(s.ecco), repr(s.argpo), repr(s.mo),
                      repr(s.no_kozai), repr(s.ndot), repr(s.nddot), repr(s.bstar)])
