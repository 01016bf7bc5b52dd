#!/usr/bin/python3
"""Daylight-saving shifts from Python's zoneinfo (the system's tz database), for the test of
Facetra's summer-time rule.

Three zones whose rules the home location can state: New York (second Sunday of March to the
first Sunday of November, changes at 2:00 local time), London (last Sunday of March to the
last Sunday of October) and Sydney (first Sunday of October to the first Sunday of April).
London and Sydney change at other hours than the home location's 2:00, so their instants are
taken at local noon; New York's also one minute either side of each change.

    /usr/bin/python3 platform/facetra/tests/dst_reference.py > platform/facetra/tests/dst_reference.txt

Lines: <zone> <standard offset hours> <Julian date (UT)> <shift hours>
"""
import datetime
import zoneinfo

ZONES = [("newyork", "America/New_York", -5), ("london", "Europe/London", 0), ("sydney", "Australia/Sydney", 10)]
UNIX_JD = 2440587.5


def jd(utc):
    return UNIX_JD + utc.timestamp() / 86400.0


def main():
    print("# <zone> <standard offset hours> <Julian date (UT)> <shift hours>")
    for name, tzname, standard in ZONES:
        zone = zoneinfo.ZoneInfo(tzname)
        fixed = datetime.timezone(datetime.timedelta(hours=standard))
        for year in (2012, 2019, 2025, 2031):
            day = datetime.date(year, 1, 1)
            previous = None
            while day.year == year:
                noon = datetime.datetime(day.year, day.month, day.day, 12, tzinfo=fixed)
                shift = int(noon.astimezone(zone).dst().total_seconds() // 3600)
                # Every change, and one ordinary day a month.
                if shift != previous or day.day == 15:
                    print("%s %d %.6f %d" % (name, standard, jd(noon), shift))
                    if name == "newyork" and previous is not None and shift != previous:
                        for hour, minute in ((1, 59), (2, 1), (0, 59), (1, 1)):
                            t = datetime.datetime(day.year, day.month, day.day, hour, minute, tzinfo=fixed)
                            s = int(t.astimezone(zone).dst().total_seconds() // 3600)
                            print("%s %d %.6f %d" % (name, standard, jd(t), s))
                previous = shift
                day += datetime.timedelta(days=1)


if __name__ == "__main__":
    main()
