#!/usr/bin/python3
"""Local circumstances of a solar eclipse from the Besselian elements of the Five Millennium
Canon of Solar Eclipses (Espenak and Meeus, NASA/TP-2006-214141), for the tests of the
events library.

Method: Explanatory Supplement to the Astronomical Almanac (1992) 8.3, as in Meeus,
"Elements of Solar Eclipses": the observer's (xi, eta, zeta) from rho sin phi' and
rho cos phi' (flattening 1/298.257, height above the ellipsoid), H = mu + east longitude -
0.00417807 deltaT (degrees), maximum where the distance u, v from the shadow axis is least,
contacts where it equals L1 (first, last) or |L2| (second, third). Times are printed in UT
as Julian dates.

    /usr/bin/python3 tools/almaventrefs/canon_local.py SHARED_DATA > almavent/tests/data/canon_local.txt
"""
import csv
import math
import sys

PLACES = [
    # name, date of the eclipse, latitude (deg, geodetic), east longitude (deg), height (m)
    ("bucharest", (1999, 8, 11), 44.43, 26.10, 0.0),
    ("nashville", (2017, 8, 21), 36.16, -86.78, 0.0),
]
F = 1.0 / 298.257


def load(path, date):
    with open(path) as f:
        for row in csv.reader(f):
            if not row or row[0].lstrip().startswith("#"):
                continue
            y, m, d = int(row[0]), int(row[1]), int(row[2])
            if (y, m, d) == date:
                return [float(x) for x in row[3:28]]
    raise SystemExit("no elements for %s" % (date,))


def circumstances(el, lat, lon, height):
    jd, t0, dT = el[0], el[1], el[2]
    x = el[3:7]
    y = el[7:11]
    d = el[11:14]
    mu = el[14:17]
    l1 = el[17:20]
    l2 = el[20:23]
    tf1, tf2 = el[23], el[24]
    poly = lambda c, t: sum(ci * t ** i for i, ci in enumerate(c))
    dpoly = lambda c, t: sum(i * ci * t ** (i - 1) for i, ci in enumerate(c) if i)
    phi = math.radians(lat)
    u = math.atan((1 - F) * math.tan(phi))
    h = height / 6378137.0
    rs = (1 - F) * math.sin(u) + h * math.sin(phi)
    rc = math.cos(u) + h * math.cos(phi)

    def at(t):
        X, Y = poly(x, t), poly(y, t)
        D = math.radians(poly(d, t))
        M = math.radians(poly(mu, t))
        Xd, Yd = dpoly(x, t), dpoly(y, t)
        Dd, Md = math.radians(dpoly(d, t)), math.radians(dpoly(mu, t))
        H = M + math.radians(lon) - math.radians(0.00417807 * dT)
        xi = rc * math.sin(H)
        eta = rs * math.cos(D) - rc * math.cos(H) * math.sin(D)
        zeta = rs * math.sin(D) + rc * math.cos(H) * math.cos(D)
        xid = Md * rc * math.cos(H)
        etad = Md * xi * math.sin(D) - zeta * Dd
        L1 = poly(l1, t) - zeta * tf1
        L2 = poly(l2, t) - zeta * tf2
        return X - xi, Y - eta, Xd - xid, Yd - etad, L1, L2

    t = 0.0
    for _ in range(50):
        U, V, Ud, Vd, L1, L2 = at(t)
        step = -(U * Ud + V * Vd) / (Ud * Ud + Vd * Vd)
        t += step
        if abs(step) < 1e-9:
            break
    tmax = t

    def contact(L_of, sign):
        t = tmax
        for _ in range(50):
            U, V, Ud, Vd, L1, L2 = at(t)
            L = L_of(L1, L2)
            n = math.hypot(Ud, Vd)
            S = (U * Vd - Ud * V) / (n * L)
            step = -(U * Ud + V * Vd) / (n * n) + sign * L / n * math.sqrt(1 - S * S)
            t += step
            if abs(step) < 1e-9:
                break
        return t

    times = [contact(lambda a, b: a, -1), contact(lambda a, b: abs(b), -1), tmax,
             contact(lambda a, b: abs(b), 1), contact(lambda a, b: a, 1)]
    # Hours from t0 (TT) to UT Julian dates.
    base = math.floor(jd - 0.5) + 0.5
    return [base + (t0 + ti) / 24.0 - dT / 86400.0 for ti in times]


def main():
    path = sys.argv[1] + "/reference/eclipses/five_millennium_canon_besselian.csv"
    for name, date, lat, lon, height in PLACES:
        c1, c2, mx, c3, c4 = circumstances(load(path, date), lat, lon, height)
        print("local %s %.2f %.2f %.0f %.7f %.7f %.7f %.7f %.7f" % (name, lat, lon, height, c1, c2, mx, c3, c4))


main()
