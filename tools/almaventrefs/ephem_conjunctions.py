#!/usr/bin/python3
"""Conjunctions in right ascension from python3-ephem, for the tests of the events library.

Geocentric apparent right ascensions of date (ephem's g_ra); every crossing of the
difference in each window, refined by bisection. Printed as TT Julian dates (ephem's UT plus
its own delta T), so the tests compare in dynamical time.

    /usr/bin/python3 tools/almaventrefs/ephem_conjunctions.py > almavent/tests/data/ephem_conjunctions.txt
"""
import math
import ephem

DUBLIN = 2415020.0  # ephem dates count days from 1899 December 31, 12h


def tt_to_ephem(jd_tt):
    d = jd_tt - DUBLIN
    return ephem.Date(d - ephem.delta_t(d) / 86400.0)


def ra(body, jd_tt):
    body.compute(tt_to_ephem(jd_tt))
    return body.g_ra


def wrap(a):
    while a > math.pi:
        a -= 2 * math.pi
    while a <= -math.pi:
        a += 2 * math.pi
    return a


def crossings(name, make1, make2, jd1, jd2, step):
    b1, b2 = make1(), make2()
    f = lambda t: wrap(ra(b1, t) - ra(b2, t))
    t, ft = jd1, f(jd1)
    while t < jd2:
        u = t + step
        fu = f(u)
        if ft * fu < 0 and abs(ft) < 1 and abs(fu) < 1:
            a, b, fa = t, u, ft
            for _ in range(50):
                m = 0.5 * (a + b)
                fm = f(m)
                if fa * fm <= 0:
                    b = m
                else:
                    a, fa = m, fm
            print("conj %s %.7f" % (name, 0.5 * (a + b)))
        t, ft = u, fu


crossings("sun-venus", ephem.Sun, ephem.Venus, 2453150.5, 2453170.5, 1)
crossings("sun-venus", ephem.Sun, ephem.Venus, 2453445.5, 2453470.5, 1)
crossings("jupiter-saturn", ephem.Jupiter, ephem.Saturn, 2451680.5, 2451720.5, 1)
crossings("jupiter-saturn", ephem.Jupiter, ephem.Saturn, 2459190.5, 2459220.5, 1)
crossings("jupiter-saturn", ephem.Jupiter, ephem.Saturn, 2444550.5, 2444850.5, 1)
crossings("moon-jupiter", ephem.Moon, ephem.Jupiter, 2451550.5, 2451565.5, 0.25)
