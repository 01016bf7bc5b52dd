#!/usr/bin/python3
"""Writes the texts of the find categories (findgen's form, Windows-1252) and the
favourites' command file "FindCommands.txt":

  find_planets, find_moons        the bodies of the ephemeris library (bodies.py)
  find_asteroids, find_astr_pr    the hand-kept list of asteroids (bodies.py): names and
                                  preliminary designations, numbered by the Minor Planet Center
  find_comets, find_com_des       the hand-kept list of periodic comets, by their number
  find_stars                      proper names of stars/d3-celestial/starnames.json (Hipparcos numbers)
  find_stars_BSC5, _FK5           "HR n" and "FK5 n" of the Bright Star Catalogue (stars/bsc5),
                                  Hipparcos numbers through the HD numbers of starnames.json
  find_stars_BFN                  Bayer letters and Flamsteed numbers of starnames.json
  find_deepsky, _m, _ngc_ic       Messier objects of deepsky/messier.json: names, M numbers,
                                  NGC/IC designations (the sky engine names Messier objects)
  find_constellations_lat, _english   constellations/constellation_names.dat (numbered 0-87
                                  alphabetically, as the sky engine does) and the English
                                  names of stars/d3-celestial/constellations.json
  (find_dictionary and find_photogalery are the books' chapters: tools/books/books.py)
  find_all                        every keyword above

Command texts: 3 "64 K N" (centre), 4 "64 K N;82" (lock), 5 "39 K N" (information),
for bodies with a surface 0 "89 0 2;90 K N", 1 "89 1 2;90 K N", 2 "89 3 0;90 K N", and 8
"180 K N" (add to favourites) for kinds the favourites keep; K is the kind code in decimal.

Usage: finds.py <shared data folder> <output folder>
"""
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bodies  # noqa: E402
import constellations  # noqa: E402
from features import to_cp1252  # noqa: E402

FAVOURITE_KINDS = ["plnt", "moon", "astr", "comt", "scft", "star", "dsky", "cnst", "uAST", "uCMT", "uSCO", "TLE_"]
GREEK = {"α": "Alpha", "β": "Beta", "γ": "Gamma", "δ": "Delta", "ε": "Epsilon", "ζ": "Zeta", "η": "Eta",
         "θ": "Theta", "ι": "Iota", "κ": "Kappa", "λ": "Lambda", "μ": "Mu", "ν": "Nu", "ξ": "Xi",
         "ο": "Omicron", "π": "Pi", "ρ": "Rho", "σ": "Sigma", "τ": "Tau", "υ": "Upsilon", "φ": "Phi",
         "χ": "Chi", "ψ": "Psi", "ω": "Omega"}
DEEPSKY_KINDS = {"gc": "clst", "oc": "clst", "s": "gala", "sfr": "nebu", "e": "gala", "pn": "nebu", "snr": "nebu",
                 "rn": "nebu", "en": "nebu", "pos": "dsnv", "i": "gala", "dn": "nebu"}


def code(kind):
    return (ord(kind[0]) << 24) | (ord(kind[1]) << 16) | (ord(kind[2]) << 8) | ord(kind[3])


def actions(kind, number, surface=False):
    k = code(kind)
    out = ["3:64 %d %d" % (k, number), "4:64 %d %d;82" % (k, number), "5:39 %d %d" % (k, number)]
    if surface:
        out += ["0:89 0 2;90 %d %d" % (k, number), "1:89 1 2;90 %d %d" % (k, number), "2:89 3 0;90 %d %d" % (k, number)]
    if kind in FAVOURITE_KINDS:
        out.append("8:180 %d %d" % (k, number))
    return out


def write(folder, name, rows, natural=False):
    encoded, dropped = to_cp1252([[keyword] + acts for keyword, acts in rows])
    path = os.path.join(folder, name + ".txt")
    with open(path + ".tmp", "wb") as f:
        f.write(b"# %s: written by %s\nnatural %d\n" % (name.encode(), os.path.basename(sys.argv[0]).encode(),
                                                        1 if natural else 0))
        for row in encoded:
            f.write(b"\t".join(row) + b"\n")
    os.replace(path + ".tmp", path)
    print("%s: %d keywords, %d left out (no Windows-1252 form)" % (name, len(encoded), dropped))
    return rows


def main():
    shared, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    every = []

    every += write(out, "find_planets", [(name, actions("plnt", n, surface)) for n, name, surface in bodies.PLANETS])
    every += write(out, "find_moons", [(name, actions("moon", n, True)) for n, name in bodies.all_moons()])
    every += write(out, "find_asteroids", [(name, actions("astr", n)) for n, name, _ in bodies.ASTEROIDS])
    every += write(out, "find_astr_pr", [(d, actions("astr", n)) for n, _, d in bodies.ASTEROIDS if d])
    every += write(out, "find_comets", [(name, actions("comt", n)) for n, name, _ in bodies.COMETS])
    every += write(out, "find_com_des", [(d, actions("comt", n)) for n, _, d in bodies.COMETS])

    names = json.load(open(os.path.join(shared, "stars", "d3-celestial", "starnames.json"), encoding="utf-8"))
    hip_of_hd = {}
    proper, bfn = [], []
    for hip, star in names.items():
        hip = int(hip)
        hd = re.match(r"HD\s*(\d+)$", star.get("hd", ""))  # the space may be a thin one
        if hd:
            hip_of_hd[int(hd.group(1))] = hip
        if star.get("name"):
            proper.append((star["name"], actions("star", hip)))
        if star.get("bayer") and star.get("c"):
            letter = "".join(GREEK.get(ch, ch) for ch in star["bayer"])
            bfn.append(("%s %s" % (letter, star["c"]), actions("star", hip)))
        if star.get("flam") and star.get("c"):
            bfn.append(("%s %s" % (star["flam"], star["c"]), actions("star", hip)))
    every += write(out, "find_stars", proper)
    every += write(out, "find_stars_BFN", bfn, natural=True)
    bsc, fk5 = [], []
    for line in open(os.path.join(shared, "stars", "bsc5", "catalog.dat"), encoding="latin-1"):
        hr, hd, fk = line[0:4].strip(), line[25:31].strip(), line[37:41].strip()
        if not hr or not hd or int(hd) not in hip_of_hd:
            continue
        hip = hip_of_hd[int(hd)]
        bsc.append(("HR %s" % hr, actions("star", hip)))
        if fk:
            fk5.append(("FK5 %s" % fk, actions("star", hip)))
    every += write(out, "find_stars_BSC5", bsc, natural=True)
    every += write(out, "find_stars_FK5", fk5, natural=True)

    messier = json.load(open(os.path.join(shared, "deepsky", "messier.json"), encoding="utf-8"))
    deep, m_numbers, ngc = [], [], []
    for feature in messier["features"]:
        p = feature["properties"]
        number = int(p["name"][1:])
        kind = DEEPSKY_KINDS.get(p["type"], "nebu")
        acts = actions(kind, number)
        m_numbers.append(("M %d" % number, acts))
        if p.get("alt"):
            deep.append((p["alt"], acts))
        for d in re.split(r"[,;/]\s*", p.get("desig", "")):
            if re.match(r"^(NGC|IC) \d+", d.strip()):
                ngc.append((d.strip(), acts))
    every += write(out, "find_deepsky", deep)
    every += write(out, "find_deepsky_m", m_numbers, natural=True)
    every += write(out, "find_deepsky_ngc_ic", ngc, natural=True)

    latin = constellations.read(shared)
    index = {abbreviation: k for k, (abbreviation, _) in enumerate(latin)}
    english = {}
    for feature in json.load(open(os.path.join(shared, "stars", "d3-celestial", "constellations.json"), encoding="utf-8"))["features"]:
        english[feature["id"]] = feature["properties"].get("en", "")
    every += write(out, "find_constellations_lat", [(name, actions("cnst", index[a])) for a, name in latin])
    every += write(out, "find_constellations_english",
                   [(english[a], actions("cnst", index[a])) for a, _ in latin if english.get(a)])
    write(out, "find_all", every)

    # The favourites' commands: per favourite kind, the actions with "%d" for the two words.
    lines = ["! The actions the find dialog offers on a favourite object, by kind: a line with the",
             "! action kind starts a command record, the tab-indented lines under it are its commands",
             "! (%d %d: the object's kind code and number). Written by tools/datagen/finds.py."]
    for kind in FAVOURITE_KINDS:
        surface = kind in ("plnt", "moon")
        lines.append("[%s]" % kind)
        for action in ([(3, "64 %d %d"), (4, "64 %d %d;82"), (5, "39 %d %d")] +
                       ([(1, "89 1 2;90 %d %d"), (2, "89 3 0;90 %d %d")] if surface else []) + [(9, "181 %d %d")]):
            lines.append("%d" % action[0])
            lines.append("\t" + action[1])
    with open(os.path.join(out, "FindCommands.txt"), "w", encoding="cp1252", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
