#!/usr/bin/python3
"""Writes the texts (omnc's form, Windows-1252) of the object menu files:

  objmenu     the planets and the moons of the giant planets (bodies.py)
  tsmenu      the objects whose orbital period or rotation time can be the time step
  posmenu     named positions: the poles, the capitals of marble's cityplacemarks.cache
              (role PPLC), casacore's observatories and the Moon's landing sites of marble
  asteroids, comets   the hand-kept lists of bodies.py by menu group
  stars       the brightest stars of the Bright Star Catalogue (V < 1.5, Hipparcos numbers
              through starnames.json) and the variable stars by class (variables.py)
  messiers    the Messier objects in four groups
  spacecrafts1  the spacecraft list: no items (no spacecraft trajectories are to be had; the
              user's own spacecraft come from the user objects)

Group paths are the texts of the submenus the files fill (menus 132, 146, 152-154, 175).
Usage: menus.py <shared data folder> <output folder>
"""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bodies  # noqa: E402
import marble  # noqa: E402
import variables  # noqa: E402
from features import MARBLE, OBSERVATORIES  # noqa: E402
from finds import DEEPSKY_KINDS  # noqa: E402

DEGREES = 180.0 / math.pi


def quote(text):
    data = text.encode("cp1252", errors="replace")
    out = ""
    for b in data:
        c = chr(b)
        if c in '"\\':
            out += "\\" + c
        elif b < 0x20 or b >= 0x7F:
            out += "\\x%02X" % b
        else:
            out += c
    return '"' + out + '"'


def write(folder, name, kind, header, groups):
    lines = ["# %s: written by tools/datagen/menus.py. %s" % (name, header), "type " + kind]
    count = 0
    for path, items in groups:
        if not items:
            continue
        lines.append("")
        lines.append("group " + quote(path))
        for text, value in items:
            lines.append("%s %s %s" % (quote(text), quote(text), value))
            count += 1
    path = os.path.join(folder, name + ".omt")
    with open(path + ".tmp", "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")
    os.replace(path + ".tmp", path)
    print("%s: %d items" % (name, count))


def main():
    shared, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    planets = [(n, name) for n, name, _ in bodies.PLANETS if n != 10 and n != 3]

    write(out, "objmenu", "lo", "Values: kind code, object number.",
          [("Planets", [(name, "plnt %d" % n) for n, name in planets])] +
          [("Moons:" + g, [(name, "moon %d" % n) for n, name in bodies.MOONS[p]]) for p, g in bodies.MOON_GROUPS.items()])

    write(out, "tsmenu", "ts", "Values: kind (1 orbital period, 2 rotation time), the object, value 0, unit 1 (days).",
          [("Orbital period:Planets", [(name, "1 plnt %d 0 1" % n) for n, name, _ in bodies.PLANETS if n != 10])] +
          [("Orbital period:Moons:" + g, [(name, "1 moon %d 0 1" % n) for n, name in bodies.MOONS[p]])
           for p, g in bodies.MOON_GROUPS.items()] +
          [("Rotation time", [(name, "2 plnt %d 0 1" % n) for n, name, _ in bodies.PLANETS] + [("The Moon", "2 moon 301 0 1")])])

    capitals = sorted((p for p in marble.read_cache(os.path.join(MARBLE, "cityplacemarks.cache")) if p["role"] == "PPLC"),
                      key=lambda p: p["name"])
    import casacore.tables as tables
    table = tables.table(OBSERVATORIES, ack=False)
    observatories = sorted(((table.getcell("Name", r), table.getcell("Long", r), table.getcell("Lat", r))
                            for r in range(table.nrows())), key=lambda o: o[0])
    landings = [p for p in marble.read_cache(os.path.join(MARBLE, "moonlandingsites.cache")) if p["role"] in "hurP"]
    write(out, "posmenu", "pos", "Values: longitude, latitude (degrees), coordinate kind 2 (a point of the surface), body (-1: any).",
          [("Poles", [("North pole", "0 90 2 -1"), ("South pole", "0 -90 2 -1")]),
           ("Capitals", [(p["name"], "%.5f %.5f 2 3" % (p["lon"] * DEGREES, p["lat"] * DEGREES)) for p in capitals]),
           ("Observatories", [(name, "%.5f %.5f 2 3" % (lon, lat)) for name, lon, lat in observatories]),
           ("Landing sites", [(p["name"], "%.5f %.5f 2 301" % (p["lon"] * DEGREES, p["lat"] * DEGREES))
                              for p in landings if p["role"] != "P"])])

    by_number = {n: name for n, name, _ in bodies.ASTEROIDS}
    write(out, "asteroids", "lo", "Values: kind code, Minor Planet Center number.",
          [(path, [("(%d) %s" % (n, by_number[n]), "astr %d" % n) for n in numbers])
           for path, numbers in bodies.ASTEROID_GROUPS.items()])
    comets = {n: d for n, _, d in bodies.COMETS}
    write(out, "comets", "lo", "Values: kind code, periodic comet number.",
          [(path, [(comets[n], "comt %d" % n) for n in numbers]) for path, numbers in bodies.COMET_GROUPS.items()])

    names = json.load(open(os.path.join(shared, "stars", "d3-celestial", "starnames.json"), encoding="utf-8"))
    by_hd = {}
    for hip, star in names.items():
        hd = re.match(r"HD\s*(\d+)$", star.get("hd", ""))
        if hd:
            by_hd[int(hd.group(1))] = (int(hip), star.get("name") or star.get("desig", ""))
    bright = []
    for line in open(os.path.join(shared, "stars", "bsc5", "catalog.dat"), encoding="latin-1"):
        hd, vmag = line[25:31].strip(), line[102:107].strip()
        if hd and vmag and float(vmag) < 1.5 and int(hd) in by_hd and by_hd[int(hd)][1]:
            bright.append((float(vmag), by_hd[int(hd)]))
    bright.sort()
    write(out, "stars", "lo", "Values: kind code, Hipparcos number.",
          [("Stars:Brightest", [(name, "star %d" % hip) for _, (hip, name) in bright])] + variables.MenuGroups(shared))

    messier = json.load(open(os.path.join(shared, "deepsky", "messier.json"), encoding="utf-8"))
    objects = {int(f["properties"]["name"][1:]): f["properties"] for f in messier["features"]}
    groups = []
    for first, last in ((1, 30), (31, 60), (61, 90), (91, 110)):
        items = []
        for n in range(first, last + 1):
            if n in objects:
                p = objects[n]
                text = "M%d" % n + (" " + p["alt"] if p.get("alt") else "")
                items.append((text, "%s %d" % (DEEPSKY_KINDS.get(p["type"], "nebu"), n)))
        groups.append(("Deep Sky:Messier objects (M%d - M%d)" % (first, last), items))
    write(out, "messiers", "lo", "Values: kind code, Messier number.", groups)
    write(out, "spacecrafts1", "lo", "No built-in spacecraft: no trajectories are to be had.", [])


if __name__ == "__main__":
    main()
