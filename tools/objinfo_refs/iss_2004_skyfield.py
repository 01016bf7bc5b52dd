#!/usr/bin/python3
"""Where the ISS of a two-line set of 2004 January 6 stands for an observer at Greenwich:
azimuth, altitude and range from python3-sgp4 through skyfield's EarthSatellite, seen from
skyfield's topocentre (WGS84, sea level), without refraction. The instants: one with the
satellite well below the horizon, and two of a pass 60 degrees high before dawn of January 7.

Instants are UT both for the propagation and for the Earth's rotation, as the program counts
them (the subclass below propagates at UT1 instead of UTC).

    /usr/bin/python3 tools/objinfo_refs/iss_2004_skyfield.py > quorvane/objinfo/tests/iss_2004_skyfield.txt

Lines:  <year> <month> <day> <hour> <minute> <second> (UT)  <azimuth deg> <altitude deg> <range km>
"""
import numpy as np
from skyfield.api import EarthSatellite, load, wgs84

ISS = ("ISS 2004",
       "1 25544U 98067A   04006.54841435  .00012813  00000-0  10953-3 0  9990",
       "2 25544  51.6305  89.7317 0011429 103.6752 256.5589 15.68844312292531")
GREENWICH = (51.4769, -0.0005)
INSTANTS = [(2004, 1, 6, 22, 0, 0), (2004, 1, 7, 3, 14, 40), (2004, 1, 7, 3, 15, 40)]


class SatelliteAtUT(EarthSatellite):
    """An Earth satellite propagated at the instant's UT1 (the program's UT) instead of UTC."""

    def _position_and_velocity_TEME_km(self, t):
        error, position, velocity = self.model.sgp4(t.whole, t.ut1_fraction)
        return np.array(position), np.array(velocity), None


def main():
    ts = load.timescale(builtin=True)
    iss = SatelliteAtUT(ISS[1], ISS[2], ISS[0], ts)
    here = wgs84.latlon(GREENWICH[0], GREENWICH[1], elevation_m=0.0)
    print("# %s at Greenwich (%.4f N, %.4f E): UT instant, azimuth deg, altitude deg, range km" %
          (ISS[0], GREENWICH[0], GREENWICH[1]))
    for y, mo, d, h, mi, s in INSTANTS:
        t = ts.ut1(y, mo, d, h, mi, s)
        alt, az, distance = (iss - here).at(t).altaz()
        print("%d %d %d %d %d %d %.6f %.6f %.3f" % (y, mo, d, h, mi, s, az.degrees, alt.degrees, distance.km))


if __name__ == "__main__":
    main()
