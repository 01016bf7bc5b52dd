#!/usr/bin/python3
"""Variable stars of the General Catalogue of Variable Stars (stars/gcvs/gcvs_hip.tsv of the
shared data folder) among the stars the sky engine draws (stars/hipparcos/hip_mag8_d3celestial.csv).

Each star gets a class from its GCVS type (the first type of a "/" or "+" list, an uncertain
":" and a "(B)" remark dropped):

  1 eclipsing        E, EA, EB, EW, EP and their subtypes (not the ellipsoidal ELL)
  2 Cepheids         DCEP, DCEPS, CEP, CW, CWA, CWB
  3 RR Lyrae type    RR, RRAB, RRC
  4 Mira stars       M
  5 other pulsating  the semi-regular (SR*) and slow irregular (L*) stars and the other
                     pulsating types (delta Scuti, beta Cephei, alpha Cygni, RV Tauri, ...)
  6 eruptive         UV, FU, GCAS, BE, I, IN*, IS*, IT, RCB, SDOR, WR
  7 cataclysmic      N*, UG*, NL, ZAND, SN*, AM, DQ
  8 other variables  rotating (ACV, BY, RS, ELL, SXARI, FKCOM), X-ray and unstated types

CST (constant) stars get no class. Classes 1-7 are the submenus of "Stars: Variables" in the
object menus; the engine marks classes 1 to 8 (8 with the eruptive and cataclysmic ones).

Usage:
  variables.py <shared data folder> <class table>   writes "HIP<TAB>class" lines, HIP order
As a module: Read(shared) gives the drawn variable stars, MenuGroups(shared) the menu groups.
"""
import csv
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from finds import GREEK  # noqa: E402

SUPERSCRIPTS = {"¹": "1", "²": "2", "³": "3", "⁴": "4", "⁵": "5", "⁶": "6", "⁷": "7", "⁸": "8", "⁹": "9"}

# The submenus of "Stars:Variables" by class.
MENU_CLASSES = [(1, "Eclipsing"), (2, "Cepheids"), (3, "RR Lyrae type"), (4, "Mira stars"),
                (5, "Other pulsating"), (6, "Eruptive"), (7, "Cataclysmic")]
MENU_SIZE = 20  # the brightest members of each class, by maximum brightness

CEPHEIDS = {"DCEP", "DCEPS", "CEP", "CW", "CWA", "CWB"}
PULSATING = {"ACYG", "BCEP", "BCEPS", "BLBOO", "DSCT", "DSCTC", "GDOR", "LPB", "PVTEL", "RV", "RVA", "RVB",
             "SXPHE", "SPB", "ZZ", "ZZA", "ZZB", "ZZO", "ZZLep", "PULS"}
ERUPTIVE = {"UV", "UVN", "FU", "GCAS", "BE", "I", "IA", "IB", "IT", "RCB", "SDOR", "WR", "FLARE"}
CATACLYSMIC = {"N", "NA", "NB", "NC", "NL", "NR", "UG", "UGSS", "UGSU", "UGZ", "ZAND", "AM", "DQ", "SN", "SNI", "SNII"}


def first_type(gcvs_type):
    """The leading type of a GCVS type text, without remarks: "EA/SD" -> "EA", "DCEP(B)" -> "DCEP"."""
    t = re.split(r"[/+|]", gcvs_type.strip())[0]
    t = re.sub(r"\(.*$", "", t).rstrip(":").strip()
    return t


def classify(gcvs_type):
    t = first_type(gcvs_type)
    if t in ("", "CST"):
        return 0 if t == "CST" else 8
    if t.startswith("E") and not t.startswith("ELL"):
        return 1
    if t in CEPHEIDS:
        return 2
    if t.startswith("RR"):
        return 3
    if t == "M":
        return 4
    if t.startswith("SR") or t.startswith("L") or t in PULSATING:
        return 5
    if t in ERUPTIVE or t.startswith("IN") or t.startswith("IS"):
        return 6
    if t in CATACLYSMIC or t.startswith("UG") or t.startswith("SN"):
        return 7
    return 8


def plain(designation):
    """A GCVS designation in Latin letters: "β Per" -> "Beta Per", "ε¹ Lyr" -> "Epsilon1 Lyr"."""
    return "".join(GREEK.get(ch, SUPERSCRIPTS.get(ch, ch)) for ch in designation)


def drawn_stars(shared):
    """HIP numbers of the stars the sky engine draws (the star file is made from this list)."""
    out = set()
    with open(os.path.join(shared, "stars", "hipparcos", "hip_mag8_d3celestial.csv"), encoding="utf-8") as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            out.add(int(row["hip"]))
    return out


def Read(shared):
    """The variable stars of the drawn catalogue: list of (hip, class, max magnitude, designation)."""
    drawn = drawn_stars(shared)
    stars = {}
    with open(os.path.join(shared, "stars", "gcvs", "gcvs_hip.tsv"), encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            field = line.rstrip("\n").split("\t")
            if len(field) < 12:
                raise SystemExit("gcvs_hip.tsv:%d: %d columns, 12 expected" % (n, len(field)))
            try:
                hip = int(field[0])
            except ValueError:
                raise SystemExit("gcvs_hip.tsv:%d: no Hipparcos number" % n)
            if hip not in drawn or hip in stars:
                continue
            c = classify(field[2])
            if c == 0:
                continue
            try:
                brightest = float(field[3])
            except ValueError:
                brightest = 99.0
            stars[hip] = (hip, c, brightest, field[1].strip())
    return sorted(stars.values())


def MenuGroups(shared):
    """The groups of "Stars:Variables": (path, [(text, "star HIP")]) per class, brightest first."""
    names = json.load(open(os.path.join(shared, "stars", "d3-celestial", "starnames.json"), encoding="utf-8"))
    groups = []
    stars = Read(shared)
    for c, caption in MENU_CLASSES:
        members = sorted((s for s in stars if s[1] == c), key=lambda s: (s[2], s[0]))[:MENU_SIZE]
        items = []
        for hip, _, _, desig in members:
            name = names.get(str(hip), {}).get("name", "")
            text = plain(desig)
            if name and name != text:
                text = "%s (%s)" % (name, text)
            items.append((text, "star %d" % hip))
        groups.append(("Stars:Variables:" + caption, items))
    return groups


def main():
    shared, out = sys.argv[1], sys.argv[2]
    stars = Read(shared)
    with open(out + ".tmp", "w", encoding="ascii") as f:
        f.write("# Variable-star classes of the drawn stars: written by tools/datagen/variables.py.\n")
        for hip, c, _, _ in stars:
            f.write("%d\t%d\n" % (hip, c))
    os.replace(out + ".tmp", out)
    print("variables: %d classed stars" % len(stars))


if __name__ == "__main__":
    main()
