"""Reader of the JPL DE405 planetary and lunar ephemeris as Debian ships it.

Debian's casacore-data-jpl-de405 holds DE405 (1960 to 2060) as a casacore table: one row per
32-day record, column MJD (the record's first instant, Modified Julian Date in TDB) and
column x (the Chebyshev coefficients of the record in km, JPL order, without the record's two
leading Julian dates); the column keyword Description holds the usual JPL index triples
(first coefficient counted from 1 with the two dates, coefficients per component,
sub-intervals).  The table keywords hold the constants (AU, EMRAT, ...).

This module evaluates it with numpy and python3-casacore, run by /usr/bin/python3:

    from de405 import DE405
    eph = DE405()
    pos_au, vel_au_per_day = eph.state(2451545.0, 'mars', center='sun')

Bodies: 'mercury', 'venus', 'emb', 'mars', 'jupiter', 'saturn', 'uranus', 'neptune',
'pluto', 'moon', 'sun', 'earth' (or the JPL numbers 1 to 11; 3 is the Earth-Moon
barycentre).  Centres: 'ssb' (solar-system barycentre), 'sun', 'earth', 'emb'.  Frame:
the ICRF / equator of J2000 as the ephemeris gives it; time: TDB Julian dates; results in
AU and AU per day.  jd may be a scalar or a 1-d array.

Command line:  /usr/bin/python3 de405.py JD BODY [CENTER]
"""

import os
import sys

import numpy as np

DEFAULT_TABLE = '/usr/share/casacore/data/ephemerides/DE405'
MJD_OFFSET = 2400000.5          # Julian date of MJD 0

BODY_NUMBERS = {'mercury': 1, 'venus': 2, 'emb': 3, 'mars': 4, 'jupiter': 5, 'saturn': 6,
                'uranus': 7, 'neptune': 8, 'pluto': 9, 'moon': 10, 'sun': 11}


class DE405:
    """The DE405 table loaded whole into memory (about 9 MB)."""

    def __init__(self, path=DEFAULT_TABLE):
        import casacore.tables as tables
        tb = tables.table(path, ack=False)
        kw = tb.getkeywords()
        self.constants = dict(kw)
        self.au_km = float(kw['AU'])
        self.emrat = float(kw['EMRAT'])
        self.span = float(kw['dMJD'])
        desc = np.asarray(tb.getcolkeywords('x')['Description']).reshape(3, 13)
        # triples[body-1] = (first coefficient, counted from 1 with the two dates; n; s)
        self.triples = [tuple(int(v) for v in desc[:, j]) for j in range(13)]
        self.start_jd = np.asarray(tb.getcol('MJD'), dtype=float) + MJD_OFFSET
        self.coef = np.asarray(tb.getcol('x'), dtype=float)
        tb.close()
        step = np.diff(self.start_jd)
        if not np.all(step == self.span):
            raise ValueError('DE405 table: records are not contiguous')
        self.first_jd = self.start_jd[0]
        self.last_jd = self.start_jd[-1] + self.span

    def _record(self, jd):
        jd = np.atleast_1d(np.asarray(jd, dtype=float))
        if np.any(jd < self.first_jd) or np.any(jd > self.last_jd):
            raise ValueError('instant outside DE405 (%.1f to %.1f)' % (self.first_jd, self.last_jd))
        idx = np.minimum(((jd - self.first_jd) // self.span).astype(int), len(self.start_jd) - 1)
        t = (jd - self.start_jd[idx]) / self.span          # 0..1 inside the record
        return idx, t

    def raw(self, jd, number):
        """Position (km) and velocity (km/day) of JPL body number as stored
        (planets, EMB and Sun barycentric, Moon geocentric); arrays of shape (len(jd), 3)."""
        c, n, s = self.triples[number - 1]
        idx, t = self._record(jd)
        st = t * s
        sub = np.minimum(st.astype(int), s - 1)
        tc = 2.0 * (st - sub) - 1.0
        m = len(tc)
        p = np.zeros((n, m))
        v = np.zeros((n, m))
        p[0] = 1.0
        if n > 1:
            p[1] = tc
            v[1] = 1.0
        for k in range(2, n):
            p[k] = 2.0 * tc * p[k - 1] - p[k - 2]
            v[k] = 2.0 * tc * v[k - 1] + 2.0 * p[k - 1] - v[k - 2]
        pos = np.empty((m, 3))
        vel = np.empty((m, 3))
        scale = 2.0 * s / self.span
        for i in range(3):
            first = c - 3 + (sub * 3 + i) * n          # index into x (no leading dates)
            block = self.coef[idx[:, None], first[:, None] + np.arange(n)[None, :]]
            pos[:, i] = np.einsum('mk,km->m', block, p)
            vel[:, i] = np.einsum('mk,km->m', block, v) * scale
        return pos, vel

    def _barycentric(self, jd, body):
        if body == 'earth':
            pe, ve = self.raw(jd, 3)
            pm, vm = self.raw(jd, 10)
            f = 1.0 / (1.0 + self.emrat)
            return pe - f * pm, ve - f * vm
        if body == 'moon':
            pe, ve = self._barycentric(jd, 'earth')
            pm, vm = self.raw(jd, 10)
            return pe + pm, ve + vm
        return self.raw(jd, body)

    def state(self, jd, body, center='ssb'):
        """Position (AU) and velocity (AU/day) of body relative to center at TDB Julian
        date(s) jd.  A scalar jd gives arrays of shape (3,), an array jd shape (len, 3)."""
        scalar = np.ndim(jd) == 0
        b = _name(body)
        pb, vb = self._barycentric(jd, b)
        cn = _name(center)
        if cn != 'ssb':
            pc, vc = self._barycentric(jd, cn)
            pb, vb = pb - pc, vb - vc
        pb, vb = pb / self.au_km, vb / self.au_km
        if scalar:
            return pb[0], vb[0]
        return pb, vb


def _name(body):
    """'ssb', 'earth', 'moon' or a JPL number for the other bodies."""
    if isinstance(body, (int, np.integer)):
        body = int(body)
        if not 1 <= body <= 11:
            raise ValueError('unknown body %d' % body)
        return 'moon' if body == 10 else body
    if body.isdigit():
        return _name(int(body))
    body = body.lower()
    if body in ('ssb', 'earth', 'moon'):
        return body
    if body in BODY_NUMBERS:
        return BODY_NUMBERS[body]
    raise ValueError('unknown body ' + body)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    eph = DE405()
    jd = float(argv[1])
    pos, vel = eph.state(jd, argv[2], argv[3] if len(argv) > 3 else 'ssb')
    print(' '.join('%.17g' % v for v in list(pos) + list(vel)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
