#!/usr/bin/python3
"""Writes the place catalogues' texts (featgen's form, Windows-1252) from public sources:

  cities     marble's cityplacemarks.cache (towns), countries from tzdata's iso3166.tab
  observat   casacore's Observatories table and marble's observatories (role "A" of
             otherplacemarks.cache); height in metres as the size; country and state of
             the nearest town
  moon       marble's moonterrain.cache (diameter in metres in the population field)
  moon_lp    marble's moonlandingsites.cache; country by mission family, date from the text
  mars       xplanet's markers/mars (west longitudes, stored negated); its four landers go
  mars_lp    to the landing sites, with country and date from the table below
  venus      the IAU/USGS gazetteer of Venus (east longitudes 0-360)
  venus_lp   the table of Venus landers below

Usage: features.py <shared data folder> <output folder>
Texts that Windows-1252 cannot hold are transliterated by iconv; a place whose name or
texts still cannot be written is left out and counted.
"""
import csv
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import marble  # noqa: E402

MARBLE = "/usr/share/marble/data/placemarks"
XPLANET_MARS = "/usr/share/xplanet/markers/mars"
OBSERVATORIES = "/usr/share/casacore/data/geodetic/Observatories"
ISO3166 = "/usr/share/zoneinfo/iso3166.tab"

# Landers of Mars named in xplanet's markers: country and landing date (NASA mission records,
# NSSDCA master catalogue).
MARS_LANDERS = {
    "Viking 1 Lander": ("USA", "20.7.1976"),
    "Viking 2 Lander": ("USA", "3.9.1976"),
    "Mars Pathfinder": ("USA", "4.7.1997"),
    "Spirit (MER-A)": ("USA", "4.1.2004"),
}

# Landers of Venus: latitude, east longitude, country, landing date (NSSDCA master catalogue).
VENUS_LANDERS = [
    ("Venera 7", -5.0, 351.0, "USSR", "15.12.1970"),
    ("Venera 8", -10.7, 335.25, "USSR", "22.7.1972"),
    ("Venera 9", 31.01, 291.64, "USSR", "22.10.1975"),
    ("Venera 10", 15.42, 291.51, "USSR", "25.10.1975"),
    ("Venera 11", -14.0, 299.0, "USSR", "25.12.1978"),
    ("Venera 12", -7.0, 294.0, "USSR", "21.12.1978"),
    ("Venera 13", -7.5, 303.0, "USSR", "1.3.1982"),
    ("Venera 14", -13.25, 310.0, "USSR", "5.3.1982"),
    ("Vega 1", 7.2, 177.8, "USSR", "11.6.1985"),
    ("Vega 2", -7.14, 177.67, "USSR", "15.6.1985"),
]

# Countries of the missions that reached the Moon, by the first word of the name.
MOON_MISSIONS = [
    ("Apollo", "USA"), ("Surveyor", "USA"), ("Ranger", "USA"), ("Lunar Orbiter", "USA"),
    ("Lunar Prospector", "USA"), ("LCROSS", "USA"), ("Luna", "USSR"), ("Chandrayaan", "India"),
    ("SMART", "ESA"), ("Hiten", "Japan"), ("SELENE", "Japan"), ("Chang'e", "China"),
]

DEGREES = 180.0 / math.pi


class Catalogue:
    def __init__(self, name, kind):
        self.name, self.kind, self.rows, self.dropped = name, kind, [], 0

    def add(self, name, lat, lon, size, texts):
        self.rows.append([name, "%.6f" % lat, "%.6f" % lon, "%g" % size] + [t or "" for t in texts])


def to_cp1252(rows):
    """Encodes the rows' fields; rows that fail go through iconv's transliteration; those
    that still fail are left out. Returns (encoded rows, dropped count)."""
    out, failing = [], []
    for row in rows:
        try:
            out.append([f.encode("cp1252") for f in row])
        except UnicodeEncodeError:
            failing.append(row)
    dropped = 0
    if failing:
        text = "\n".join("\t".join(r) for r in failing) + "\n"
        result = subprocess.run(["iconv", "-f", "UTF-8", "-t", "CP1252//TRANSLIT"], input=text.encode("utf-8"),
                                capture_output=True)
        lines = result.stdout.split(b"\n")
        for k, row in enumerate(failing):
            fields = lines[k].split(b"\t") if k < len(lines) else []
            original = "\t".join(row)
            if len(fields) != len(row) or (b"?" in lines[k] and "?" not in original):
                dropped += 1
            else:
                out.append(fields)
    return out, dropped


def write(folder, catalogue):
    rows, dropped = to_cp1252(catalogue.rows)
    path = os.path.join(folder, catalogue.name + ".txt")
    with open(path + ".tmp", "wb") as f:
        f.write(b"# %s: written by tools/datagen/features.py\n" % catalogue.name.encode())
        f.write(b"type %d\n" % catalogue.kind)
        for row in rows:
            f.write(b"\t".join(row) + b"\n")
    os.replace(path + ".tmp", path)
    print("%s: %d places, %d left out (no Windows-1252 form)" % (catalogue.name, len(rows), dropped + catalogue.dropped))


def countries():
    names = {}
    for line in open(ISO3166, encoding="utf-8"):
        if line.startswith("#") or "\t" not in line:
            continue
        code, name = line.rstrip("\n").split("\t", 1)
        names[code] = name
    return names


def nearest(towns, lat, lon):
    best, best_d = None, 10.0
    for t in towns:
        d = math.acos(max(-1.0, min(1.0, math.sin(lat) * t[0] + math.cos(lat) * t[1] * math.cos(lon - t[2]))))
        if d < best_d:
            best, best_d = t[3], d
    return best


def main():
    shared, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    names = countries()

    towns = marble.read_cache(os.path.join(MARBLE, "cityplacemarks.cache"))
    cities = Catalogue("cities", 1)
    near = []
    for t in towns:
        country = names.get(t["country"], t["country"])
        cities.add(t["name"], t["lat"] * DEGREES, t["lon"] * DEGREES, 0, [country, t["state"]])
        near.append((math.sin(t["lat"]), math.cos(t["lat"]), t["lon"], (country, t["state"])))
    write(out, cities)

    observat = Catalogue("observat", 4)
    import casacore.tables as tables
    table = tables.table(OBSERVATORIES, ack=False)
    for r in range(table.nrows()):
        lat, lon = math.radians(table.getcell("Lat", r)), math.radians(table.getcell("Long", r))
        country, state = nearest(near, lat, lon) or ("", "")
        observat.add(table.getcell("Name", r), math.degrees(lat), math.degrees(lon), table.getcell("Height", r), [country, state])
    for p in marble.read_cache(os.path.join(MARBLE, "otherplacemarks.cache")):
        if p["role"] != "A":
            continue
        country, state = nearest(near, p["lat"], p["lon"]) or ("", "")
        observat.add(p["name"], p["lat"] * DEGREES, p["lon"] * DEGREES, p["alt"], [country, state])
    write(out, observat)

    moon = Catalogue("moon", 3)
    for p in marble.read_cache(os.path.join(MARBLE, "moonterrain.cache")):
        moon.add(p["name"], p["lat"] * DEGREES, p["lon"] * DEGREES, max(p["population"], 0) / 1000.0, [p["description"]])
    write(out, moon)

    moon_lp = Catalogue("moon_lp", 2)
    for p in marble.read_cache(os.path.join(MARBLE, "moonlandingsites.cache")):
        country = next((c for prefix, c in MOON_MISSIONS if p["name"].startswith(prefix)), "")
        date = re.search(r"\d{1,2}\.\d{1,2}\.\d{4}|\d{4}", re.sub(r"<[^>]*>", "", p["description"]))
        moon_lp.add(p["name"], p["lat"] * DEGREES, p["lon"] * DEGREES, 0, [country, date.group(0) if date else ""])
    write(out, moon_lp)

    mars, mars_lp = Catalogue("mars", 3), Catalogue("mars_lp", 2)
    section = ""
    marker = re.compile(r'^\s*(-?[\d.]+),?\s+(-?[\d.]+)\s+"([^"]+)"')
    for line in open(XPLANET_MARS, encoding="utf-8"):
        if line.startswith("#"):
            heading = line[1:].strip()
            if heading and not marker.match(heading):
                section = re.sub(r"\s*\(.*\)\s*$", "", heading)
            continue
        m = marker.match(line)
        if not m:
            continue
        lat, west, name = float(m.group(1)), float(m.group(2)), m.group(3)
        if name in MARS_LANDERS:
            mars_lp.add(name, lat, -west, 0, list(MARS_LANDERS[name]))
        else:
            mars.add(name, lat, -west, 0, [section])
    write(out, mars)
    write(out, mars_lp)

    venus = Catalogue("venus", 3)
    with open(os.path.join(shared, "features", "venus_features_usgs.csv"), encoding="utf-8") as f:
        for row in csv.DictReader(f):
            size = float(row["Diameter"]) if row["Diameter"] else 0.0
            venus.add(row["Feature_Name"], float(row["lat"]), float(row["lng"]), size, [row["Origin"]])
    write(out, venus)
    venus_lp = Catalogue("venus_lp", 2)
    for name, lat, lon, country, date in VENUS_LANDERS:
        venus_lp.add(name, lat, lon, 0, [country, date])
    write(out, venus_lp)


if __name__ == "__main__":
    main()
