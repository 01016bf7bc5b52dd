#!/usr/bin/python3
"""Data of the sky diary, made from the public lists in the shared data folder.

  showers DATA           the meteor-shower entries 6101 upward of the shared string table
                         (printed; they are kept in quorvane/res/QV4Strings.txt)
  check-showers DATA QV4 exits 1 when QV4Strings.txt does not hold exactly those entries
  stars DATA OUT         the occultation-star list (string file, entries 6201 upward)
  constellations DATA OUT  the constellation names (string file, entries 0-87: "abbr;name")

Showers: the IMO Working Meteor Shower List, yearly showers only (the Antihelion Source and
the one-year outbursts are left out), in the list's order, at most 49. Fields:
  headline; name; peak day; peak month; start day; start month; end day; end month; ZHR;
  radiant RA hours; RA minutes; declination (whole degrees)
The radiant is the list's J2000 place, rounded to the minute of time and the degree.

Stars: every star of the Bright Star Catalogue brighter than magnitude 4.5 whose ecliptic
latitude (J2000) is within 6.7 degrees, with the Hipparcos place, proper motion and
parallax where the Hipparcos list has the star (matched by HD number), else BSC5's own.
Fields: name; kind code ('star' as a number); HR number; V; RA h; m; s; dec sign; deg;
arcmin; arcsec; motion in RA of the RA itself (arcsec/yr); in declination (arcsec/yr);
parallax (arcsec); radial velocity (km/s).
"""
import gzip
import json
import math
import os
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datagen"))
import constellations as constellation_list  # noqa: E402

MONTHS = {m: i + 1 for i, m in enumerate(
    ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"])}
STAR_KIND = 0x73746172  # 'star'
OBLIQUITY = math.radians(23.4392911)


GREEK = {"α": "alpha", "β": "beta", "γ": "gamma", "δ": "delta", "ε": "epsilon", "ζ": "zeta", "η": "eta",
         "θ": "theta", "ι": "iota", "κ": "kappa", "λ": "lambda", "μ": "mu", "ν": "nu", "ξ": "xi",
         "ο": "omicron", "π": "pi", "ρ": "rho", "σ": "sigma", "τ": "tau", "υ": "upsilon", "φ": "phi",
         "χ": "chi", "ψ": "psi", "ω": "omega"}


def latin(text):
    return to_cp1252("".join(GREEK.get(ch, ch) for ch in text))


def day_month(text):
    mon, day = text.split()
    return int(day), MONTHS[mon]


def showers(data):
    root = ET.parse(os.path.join(data, "meteors", "IMO_Working_Meteor_Shower_List.xml")).getroot()
    lines = []
    for s in root.findall("shower"):
        name = latin(s.findtext("name").strip())
        code = s.findtext("IAU_code").strip()
        if name.startswith("Antihelion") or any(ch.isdigit() for ch in name):
            continue
        zhr = (s.findtext("ZHR") or "").strip()
        zhr_value = int(float(zhr)) if zhr else 0
        peak, start, end = (day_month(s.findtext(k).strip()) for k in ("peak", "start", "end"))
        ra_minutes = int(round(float(s.findtext("RA")) / 15.0 * 60.0)) % (24 * 60)
        dec = int(round(float(s.findtext("DE"))))
        headline = "%s ZHR %s" % (code, zhr if zhr else "var.")
        fields = [headline[:29], name, peak[0], peak[1], start[0], start[1], end[0], end[1], zhr_value,
                  ra_minutes // 60, ra_minutes % 60, dec]
        lines.append(";".join(str(f) for f in fields))
        if len(lines) == 49:
            break
    return ["%d %s" % (6101 + i, line) for i, line in enumerate(lines)]


def to_cp1252(text):
    return text.encode("cp1252", "replace").decode("cp1252")


def hipparcos(data):
    by_hd = {}
    with gzip.open(os.path.join(data, "stars", "hipparcos", "hip_main_v7_excerpt.dat.gz"), "rt") as f:
        for line in f:
            c = line.split("|")
            try:
                hd = int(c[71])
                ra, de = float(c[8]), float(c[9])
                plx, pmra, pmde = float(c[11]), float(c[12]), float(c[13])
            except (ValueError, IndexError):
                continue
            by_hd[hd] = (int(c[1]), ra, de, plx / 1000.0, pmra / 1000.0, pmde / 1000.0)
    return by_hd


def proper_names(data):
    with open(os.path.join(data, "stars", "d3-celestial", "starnames.json"), encoding="utf-8") as f:
        names = json.load(f)
    return {int(k): v.get("name", "") for k, v in names.items() if v.get("name")}


def field(line, a, b):
    return line[a - 1:b].strip()


def stars(data):
    hip = hipparcos(data)
    names = proper_names(data)
    out = []
    with open(os.path.join(data, "stars", "bsc5", "catalog.dat"), encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\n").ljust(197)
            v = field(line, 103, 107)
            if not v or not field(line, 76, 77):
                continue
            vmag = float(v)
            if vmag >= 4.5:
                continue
            hr = int(field(line, 1, 4))
            ra = (int(field(line, 76, 77)) + int(field(line, 78, 79)) / 60.0 + float(field(line, 80, 83)) / 3600.0) * 15.0
            de = int(field(line, 85, 86)) + int(field(line, 87, 88)) / 60.0 + int(field(line, 89, 90)) / 3600.0
            if field(line, 84, 84) == "-":
                de = -de
            pmra_star = float(field(line, 149, 154) or 0.0)
            pmde = float(field(line, 155, 160) or 0.0)
            plx = float(field(line, 162, 166) or 0.0) if field(line, 161, 161) != "D" else 0.0
            rv = float(field(line, 167, 170) or 0.0)
            hd = field(line, 26, 31)
            name = " ".join(field(line, 5, 14).split()) or "HR %d" % hr
            h = hip.get(int(hd)) if hd else None
            if h:
                number, ra, de, plx, pmra_star, pmde = h
                name = names.get(number, name) or name
            # Ecliptic latitude (J2000, mean obliquity).
            a, d = math.radians(ra), math.radians(de)
            beta = math.asin(math.sin(d) * math.cos(OBLIQUITY) - math.cos(d) * math.sin(OBLIQUITY) * math.sin(a))
            if abs(math.degrees(beta)) > 6.7:
                continue
            pmra = pmra_star / math.cos(d)  # of the right ascension itself
            ras = ra / 15.0 * 3600.0
            rh, rm, rs = int(ras // 3600), int(ras % 3600 // 60), ras % 60
            das = abs(de) * 3600.0
            dd, dm, ds = int(das // 3600), int(das % 3600 // 60), das % 60
            out.append(";".join([
                to_cp1252(name)[:29], str(STAR_KIND), str(hr), "%.2f" % vmag, str(rh), str(rm), "%.3f" % rs,
                "-" if de < 0 else "+", str(dd), str(dm), "%.2f" % ds, "%.5f" % pmra, "%.5f" % pmde,
                "%.5f" % plx, "%.1f" % rv]))
    return ["%d %s" % (6201 + i, s) for i, s in enumerate(out)]


def constellations(data):
    return ["%d %s;%s" % (i, abbr, to_cp1252(name)) for i, (abbr, name) in enumerate(constellation_list.read(data))]


def main(argv):
    if len(argv) >= 2 and argv[0] == "showers":
        print("\n".join(showers(argv[1])))
        return 0
    if len(argv) >= 3 and argv[0] == "check-showers":
        want = showers(argv[1])
        have = []
        with open(argv[2], encoding="latin-1") as f:
            for line in f:
                head = line.split(" ", 1)[0]
                if head.isdigit() and 6101 <= int(head) <= 6149:
                    have.append(line.rstrip("\n"))
        if have != want:
            sys.stderr.write("QV4Strings.txt: the meteor showers 6101-6149 differ from the IMO list\n")
            return 1
        return 0
    if len(argv) >= 3 and argv[0] in ("stars", "constellations"):
        lines = stars(argv[1]) if argv[0] == "stars" else constellations(argv[1])
        tmp = argv[2] + ".tmp"
        with open(tmp, "w", encoding="cp1252") as f:
            f.write("# Made by make_diary_data.py %s\n" % argv[0])
            f.write("\n".join(lines) + "\n")
        os.replace(tmp, argv[2])
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
