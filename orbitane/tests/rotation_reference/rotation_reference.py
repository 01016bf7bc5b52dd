"""Reference rotation elements for orbitane/tests/rotation_test.cpp.

Writes rotation_reference.csv: for every body code that a rotation function serves and three
instants, the pole right ascension alpha0, declination delta0 and prime meridian W in
radians, reduced as the library reduces them (math.fmod(deg * 0.01745329251994278,
6.2831853071795), which keeps the sign).

Sources, computed here independently of the library:
- "pck00008": the NAIF text kernel pck00008.tpc (IAU/IAG 2000 report), parsed here: the Sun,
  Venus, Saturn, Uranus, Neptune, Pluto, Charon, the Moon and every satellite it models; the
  Mars argument M2 with the report's 8.864 T^2, which the kernel leaves out.
- "1994 rows": Mercury, the Earth, Mars and Jupiter, whose rows the library keeps from the
  working group's earlier edition (they differ from pck00008 in W0 or the rates):
      Mercury 281.01 - 0.033 T, 61.45 - 0.005 T, 329.68 + 6.1385025 d
      Earth   -0.641 T, 90.00 - 0.557 T, 190.16 + 360.9856235 d
      Mars    317.681 - 0.108 T, 52.886 - 0.061 T, 176.901 + 350.891983 d
      Jupiter 268.05 - 0.009 T, 64.49 + 0.003 T, 284.95 + 870.536 d

Usage: python3 rotation_reference.py [path/to/pck00008.tpc] > rotation_reference.csv
(default path: ../shared/data/rotation/pck00008.tpc beside the checkout).
"""

import math
import os
import re
import sys

DEG = 0.01745329251994278
TWO_PI = 6.2831853071795
EPOCHS = [(2451545, 0.0), (2415020, 0.5), (2488070, 0.25)]   # J2000, 1900 Jan 0.5, 2100 Jan 1.75

# (function name, body number, the number passed, source)
ROWS = (
    [('RotationSun', 10, 10, 'pck00008'), ('RotationMercury', 199, 1, '1994 rows'),
     ('RotationVenus', 299, 2, 'pck00008'), ('RotationEarth', 399, 3, '1994 rows'),
     ('RotationMars', 499, 4, '1994 rows'), ('RotationJupiter', 599, 5, '1994 rows'),
     ('RotationSaturn', 699, 6, 'pck00008'), ('RotationUranus', 799, 7, 'pck00008'),
     ('RotationNeptune', 899, 8, 'pck00008'), ('RotationPluto', 999, 9, 'pck00008'),
     ('RotationCharon', 901, 901, 'pck00008'), ('RotationMoon', 301, 301, 'pck00008')]
)
SATELLITE_FUNCTIONS = {4: 'RotationMarsMoons', 5: 'RotationJupiterMoons', 6: 'RotationSaturnMoons',
                       7: 'RotationUranusMoons', 8: 'RotationNeptuneMoons'}

OLD_ROWS = {
    199: ((281.01, -0.033), (61.45, -0.005), (329.68, 6.1385025)),
    399: ((0.0, -0.641), (90.00, -0.557), (190.16, 360.9856235)),
    499: ((317.681, -0.108), (52.886, -0.061), (176.901, 350.891983)),
    599: ((268.05, -0.009), (64.49, 0.003), (284.95, 870.536)),
}


def read_kernel(path):
    text = open(path).read()
    data = []
    inside = False
    for line in text.splitlines():
        token = line.strip()
        if token == '\\begindata':
            inside = True
        elif token == '\\begintext':
            inside = False
        elif inside:
            data.append(line)
    values = {}
    for name, body in re.findall(r'(BODY\d+_[A-Z_]+)\s*=\s*\(([^)]*)\)', ' '.join(data)):
        values[name] = [float(v.replace('D', 'E').replace('d', 'E')) for v in body.replace(',', ' ').split()]
    return values


def poly(coeffs, x):
    c = list(coeffs) + [0.0] * (3 - len(coeffs))
    return c[0] + c[1] * x + c[2] * x * x


def from_kernel(k, body, d):
    T = d / 36525.0
    ra = poly(k['BODY%d_POLE_RA' % body], T)
    dec = poly(k['BODY%d_POLE_DEC' % body], T)
    w = poly(k['BODY%d_PM' % body], d)
    system = body // 100 if body % 100 != 99 else body // 100
    angles = k.get('BODY%d_NUT_PREC_ANGLES' % system, [])
    for kind in ('RA', 'DEC', 'PM'):
        terms = k.get('BODY%d_NUT_PREC_%s' % (body, kind), [])
        for j, a in enumerate(terms):
            theta = math.radians(angles[2 * j] + angles[2 * j + 1] * T + quadratic(system, j) * T * T)
            if kind == 'RA':
                ra += a * math.sin(theta)
            elif kind == 'DEC':
                dec += a * math.cos(theta)
            else:
                w += a * math.sin(theta)
    return ra, dec, w


def quadratic(system, j):
    """The T^2 part of argument j: the kernel truncates the report's Mars M2,
    192.93 + 1128.4096700 d + 8.864 T^2, to its linear part."""
    return 8.864 if system == 4 and j == 1 else 0.0


def from_old_row(body, d):
    T = d / 36525.0
    (a0, a1), (d0, d1), (w0, w1) = OLD_ROWS[body]
    return a0 + a1 * T, d0 + d1 * T, w0 + w1 * d


def reduced(deg):
    return math.fmod(deg * DEG, TWO_PI)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, '..', '..', '..', '..', 'shared', 'data', 'rotation', 'pck00008.tpc')
    k = read_kernel(argv[1] if len(argv) > 1 else default)
    rows = list(ROWS)
    for name in sorted(k):
        m = re.match(r'BODY(\d+)_POLE_RA$', name)
        if not m:
            continue
        body = int(m.group(1))
        if 401 <= body <= 898 and body % 100 != 99:
            rows.append((SATELLITE_FUNCTIONS[body // 100], body, body, 'pck00008'))
    rows.sort(key=lambda r: (r[1] if r[1] > 100 and r[1] % 100 != 99 else 0, r[1]))
    print('function,number,day,fraction,alpha0,delta0,W,source')
    for function, body, number, source in rows:
        for day, fraction in EPOCHS:
            d = (day - 2451545) + fraction
            ra, dec, w = from_old_row(body, d) if source == '1994 rows' else from_kernel(k, body, d)
            print('%s,%d,%d,%.17g,%.17g,%.17g,%.17g,%s' % (
                function, number, day, fraction, reduced(ra), reduced(dec), reduced(w), source))


if __name__ == '__main__':
    main(sys.argv)
