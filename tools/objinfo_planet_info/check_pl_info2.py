#!/usr/bin/python3
"""Reads the committed Pl_info2.txt back against its sources: radii and periods exactly as the
sources give them, every derived value within 1 % of the value derived afresh (run by CTest
with Debian's python3).

    check_pl_info2.py <shared data folder> <committed Pl_info2.txt>
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
EXACT_PLANET = {4, 5, 9, 12, 16, 17}   # mean and polar radius, equatorial radius, rotation, solar day, period
EXACT_MOON = {10}                       # radius


def read(path):
    rows = {}
    with open(path, encoding='ascii') as f:
        for line in f:
            parts = line.split()
            if parts and parts[0] != '#' and not parts[0].startswith('#'):
                rows[int(parts[0])] = parts
    return rows


def main():
    data, committed = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        fresh_path = os.path.join(tmp, 'Pl_info2.txt')
        subprocess.run(['/usr/bin/python3', os.path.join(HERE, 'make_pl_info2.py'), data, fresh_path], check=True)
        fresh = read(fresh_path)
    rows = read(committed)
    failures = []
    if set(rows) != set(fresh):
        failures.append('bodies differ: %s' % sorted(set(rows) ^ set(fresh)))
    sys.path.insert(0, HERE)
    from make_pl_info2 import units_values, poliastro_values, PLANETS
    u = units_values()
    for i, p in enumerate(PLANETS, 1):
        gm, req, rpol, rmean = poliastro_values(p)
        row = rows[i]
        if abs(float(row[8]) - req) > 0.5:
            failures.append('%s equatorial radius %s, poliastro %s' % (p, row[8], req))
        if abs(float(row[4]) - rpol / 1000) > 0.05:
            failures.append('%s polar radius %s, poliastro %s' % (p, row[4], rpol / 1000))
        if p != 'earth':
            if abs(float(row[11]) - u[p + 'day_sidereal'][0]) > 1e-9 or abs(float(row[16]) - u[p + 'year'][0]) > 1e-9:
                failures.append('%s rotation or period differs from units' % p)
    for number, row in rows.items():
        other = fresh.get(number)
        if other is None:
            continue
        exact = EXACT_PLANET if number < 100 else EXACT_MOON
        for k, (a, b) in enumerate(zip(row, other), 1):
            if k <= 3 and number >= 100 or k <= 2:
                continue
            if a == '?' or b == '?':
                if a != b:
                    failures.append('%d token %d: %s / %s' % (number, k, a, b))
                continue
            x, y = float(a), float(b)
            if k in exact:
                if x != y:
                    failures.append('%d token %d: %s, sources %s' % (number, k, a, b))
            elif abs(x - y) > 0.01 * max(abs(y), 1e-12) and abs(x - y) > 0.051:
                failures.append('%d token %d: %s, derived %s' % (number, k, a, b))
    for f in failures:
        print(f)
    print('%d bodies checked, %d differences' % (len(rows), len(failures)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
