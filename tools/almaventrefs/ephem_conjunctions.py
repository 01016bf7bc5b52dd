#!/usr/bin/python3
"""Conjunctions in right ascension from python3-ephem, for the tests of the events library.

Geocentric apparent right ascensions of date (ephem's g_ra); every crossing of the
difference in each window, refined by bisection. Printed as TT Julian dates (ephem's UT plus
its own delta T), so the tests compare in dynamical time.

    /usr/bin/python3 tools/almaventrefs/ephem_conjunctions.py > almavent/tests/data/ephem_conjunctions.txt
"""
import ephem

from ephem_common import crossings, tt_to_ephem, wrap


def ra(body, jd_tt):
    body.compute(tt_to_ephem(jd_tt))
    return body.g_ra


def conjunctions(name, make1, make2, jd1, jd2, step):
    b1, b2 = make1(), make2()
    for t in crossings(lambda t: wrap(ra(b1, t) - ra(b2, t)), jd1, jd2, step, 50, False):
        print("conj %s %.7f" % (name, t))


conjunctions("sun-venus", ephem.Sun, ephem.Venus, 2453150.5, 2453170.5, 1)
conjunctions("sun-venus", ephem.Sun, ephem.Venus, 2453445.5, 2453470.5, 1)
conjunctions("jupiter-saturn", ephem.Jupiter, ephem.Saturn, 2451680.5, 2451720.5, 1)
conjunctions("jupiter-saturn", ephem.Jupiter, ephem.Saturn, 2459190.5, 2459220.5, 1)
conjunctions("jupiter-saturn", ephem.Jupiter, ephem.Saturn, 2444550.5, 2444850.5, 1)
conjunctions("moon-jupiter", ephem.Moon, ephem.Jupiter, 2451550.5, 2451565.5, 0.25)
