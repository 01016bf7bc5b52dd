"""What the python3-ephem reference scripts of the events library's tests share: the places,
the dates, angle wrapping and a bisection on sign changes."""
import math

import ephem

DUBLIN = 2415020.0  # ephem dates count days from 1899 December 31, 12h

PLACES = [
    # name, latitude, east longitude (deg, geodetic), height (m)
    ("moscow", 55.0, 37.0, 100.0),
    ("equator", 0.0, 0.0, 0.0),
    ("south40", -40.0, 0.0, 0.0),
    ("north69", 69.0, 0.0, 0.0),
]


def observer(lat, lon, height):
    """An ephem observer without refraction (pressure 0)."""
    obs = ephem.Observer()
    obs.lat, obs.lon, obs.elevation = str(lat), str(lon), height
    obs.pressure = 0.0
    return obs


def tt_to_ephem(jd_tt):
    """An ephem date (UT) of a TT Julian date, with ephem's own delta T."""
    d = jd_tt - DUBLIN
    return ephem.Date(d - ephem.delta_t(d) / 86400.0)


def wrap(a):
    """An angle brought into (-pi, pi]."""
    while a > math.pi:
        a -= 2 * math.pi
    while a <= -math.pi:
        a += 2 * math.pi
    return a


def crossings(f, jd1, jd2, step, iterations, touch):
    """The instants in [jd1, jd2] at which f passes 0 (not its jump at +-pi), on a grid of
    step days refined by bisection; touch: an end value of exactly 0 counts as a change."""
    t, ft = jd1, f(jd1)
    while t < jd2:
        u = t + step
        fu = f(u)
        if (ft * fu <= 0 if touch else ft * fu < 0) and abs(ft) < 1 and abs(fu) < 1:
            a, b, fa = t, u, ft
            for _ in range(iterations):
                m = 0.5 * (a + b)
                fm = f(m)
                if fa * fm <= 0:
                    b = m
                else:
                    a, fa = m, fm
            yield 0.5 * (a + b)
        t, ft = u, fu


def least(f, a, b):
    """The instant of the least value of f in [a, b] (one minimum there), by golden section."""
    g = (math.sqrt(5.0) - 1.0) / 2.0
    for _ in range(60):
        c, d = b - g * (b - a), a + g * (b - a)
        if f(c) < f(d):
            b = d
        else:
            a = c
    return 0.5 * (a + b)


def contacts(f, tmin, span):
    """Where f, negative at tmin, returns to 0 before and after it within span days."""
    out = []
    for lo, hi in ((tmin - span, tmin), (tmin, tmin + span)):
        flo = f(lo)
        for _ in range(50):
            m = 0.5 * (lo + hi)
            fm = f(m)
            if (fm > 0.0) == (flo > 0.0):
                lo, flo = m, fm
            else:
                hi = m
        out.append(0.5 * (lo + hi))
    return out
