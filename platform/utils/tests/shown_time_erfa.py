#!/usr/bin/python3
"""Instants a hair before a second, a minute, midnight, the end of a month and of a year, and
what each reads rounded to the nearest whole second, from ERFA (python3-erfa's eraD2dtf with
no decimals, which carries the rounded second into the minute, hour, day, month and year).

The instants are Julian dates given as a day number and a fraction (fraction 0 at noon), as
the program keeps them, and an offset in hours added for local time. ERFA is given the
same two parts; its scale is "TT" so that every day has 86400 seconds (no leap seconds).

    /usr/bin/python3 platform/utils/tests/shown_time_erfa.py > platform/utils/tests/shown_time_erfa.txt

Lines: <day> <fraction, 17 digits> <offset hours> <what> <YYYY-MM-DD HH:MM:SS>
"""
import erfa

# (what, the civil date and the seconds into that day on the shown clock, offset hours:
# the instant is that clock reading less the offset)
CASES = [
    ("report-11:44:59.9", 2024, 4, 15, 11 * 3600 + 44 * 60 + 59.9, 0.0),
    ("report-22:15:09.6", 2024, 4, 15, 22 * 3600 + 15 * 60 + 9.6, 0.0),
    ("report-22:15:09.4", 2024, 4, 15, 22 * 3600 + 15 * 60 + 9.4, 0.0),
    ("second", 2026, 6, 21, 12 * 3600 + 30 * 60 + 7.7, 0.0),
    ("minute", 2026, 6, 21, 12 * 3600 + 30 * 60 + 59.8, 0.0),
    ("hour", 2026, 6, 21, 13 * 3600 - 0.4, 0.0),
    ("midnight", 1999, 8, 12, 86400 - 0.3, 0.0),
    ("midnight-exact", 1999, 8, 13, 0.0, 0.0),
    ("midnight-after", 1999, 8, 13, 0.4, 0.0),
    ("month-end", 2024, 4, 30, 86400 - 0.2, 0.0),
    ("february-leap", 2024, 2, 29, 86400 - 0.2, 0.0),
    ("february", 2023, 2, 28, 86400 - 0.2, 0.0),
    ("year-end", 1999, 12, 31, 86400 - 0.01, 0.0),
    ("year-end-local", 2025, 12, 31, 86400 - 0.3, 5.0),
    ("west-local", 2024, 2, 29, 86400 - 0.3, -4.0),
    ("half-hour-zone", 2023, 12, 31, 86400 - 0.4, 5.5),
    ("noon", 2000, 1, 1, 12 * 3600 - 0.2, 0.0),
]


def main():
    print("# <day> <fraction> <offset hours> <what> <YYYY-MM-DD HH:MM:SS>")
    for what, y, m, d, seconds, offset in CASES:
        jd0, jd1 = erfa.cal2jd(y, m, d)  # jd0 + jd1: the Julian date of that day's midnight
        midnight = jd0 + jd1
        day = int(midnight + 0.5)          # the day number whose noon is that day's
        fraction = -0.5 + (seconds - offset * 3600.0) / 86400.0
        # The shown instant: the same instant moved by the offset, rounded by ERFA.
        shown_fraction = fraction + offset / 24.0
        iy, im, iday, ihmsf = erfa.d2dtf("TT", 0, float(day), shown_fraction)
        h, mi, s, _ = ihmsf
        print(f"{day} {fraction:.17g} {offset:g} {what} {iy:04d}-{im:02d}-{iday:02d} {h:02d}:{mi:02d}:{s:02d}")


if __name__ == "__main__":
    main()
