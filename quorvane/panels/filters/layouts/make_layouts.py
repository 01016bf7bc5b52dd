#!/usr/bin/python3
"""Writes the layout texts of the sky filters panel: the four panels by window state, the two
category pages (with the surface-only categories disabled on the page used off the
surface), one sheet per category bound to its section of the view settings, and one page of
moons per planet. The constellations come from the schema, the moons from the body list.

Usage (from the source root):
  quorvane/panels/filters/layouts/make_layouts.py quorvane/panels/filters/layouts \
      quorvane/res/Filters.data tools/datagen/bodies.py
"""
import os, re, sys
out = sys.argv[1]
data = open(sys.argv[2]).read()
CONST = re.findall(r"^key Patterns([A-Z][A-Za-z]{2}) ", data, re.M)
assert len(CONST) == 88, len(CONST)

# The lines code reaches by id end with the name of its constant.
def named(line, name, where): return "%s  # %s (%s)" % (line, name, where)
CATEGORY_NAMES = {19: "kPlanetsCategory", 26: "kHorizonGridCategory", 27: "kEquatorGridCategory",
                  31: "kSkyColourCategory"}

def q(t): return '"' + t.replace('\\', '\\\\').replace('"', '\\"').replace('\r', '\\r') + '"'
def write(name, lines):
    with open(os.path.join(out, name + ".ldt"), "w") as f:
        f.write("\n".join(lines) + "\n")

PATH = "media:layouts:"
# Categories: selection id, section, item text, sheet, page (0 objects, 1 sky), icon index
CATS = [
    (12, "star", "Stars", "FltStars"), (13, "clst", "Star clusters", "FltClusters"),
    (14, "nebu", "Nebulae", "FltNebulae"), (15, "gala", "Galaxies", "FltGalaxies"),
    (16, "dsnv", "Supernova remnants", "FltRemnants"), (17, "mkwy", "Milky Way", "FltMilkyWay"),
    (18, "sun_", "Sun", "FltSun"), (19, "plnt", "Planets", "FltPlanets"), (20, "moon", "Moons", "FltMoons"),
    (21, "astr", "Asteroids", "FltAsteroids"), (22, "comt", "Comets", "FltComets"),
    (23, "scft", "Spacecraft", "FltSpacecraft"),
    (24, "fovi", "Field of view", "FltFieldOfView"), (25, "stif", "Status text", "FltStatus"),
    (26, "gulc", "Horizon grid", "FltHorizonGrid"), (27, "gucl", "Equatorial grid", "FltEquatorGrid"),
    (28, "guec", "Ecliptic", "FltEcliptic"), (29, "gugl", "Galactic grid", "FltGalacticGrid"),
    (30, "cnst", "Constellations", "FltConstellations"), (31, "atef", "Sky colour", "FltSkyColour"),
]
SURFACE = {26, 31}
ROW = 24

def page(name, pid, caption, cats, surface_enabled):
    L = ["# The filter panel's %s page: per category its icon (a cell of bitmap 168, id + 28)," % caption.lower(),
         "# its on/off box bound to the category's section and its item, which names the category's",
         "# sheet. Box and item share the selection id, so the panel takes either as the category;",
         "# the item comes first, so that the id finds it.",
         "floating 0",
         "#       code   val id   left top width height text  en vis border | range start, length, kept, kept, ids, tag",
         named('panel   "ftst" 0   %d  0    24  188   %d   %s 1  1   0  12 20 0 0 "" "    "' % (pid, 12 + ROW * len(cats), q(caption)),
               "kFirstTab" if pid == 397 else "kSecondTab", "FilterPanel.h")]
    for k, (sid, tag, text, sheet) in enumerate(cats):
        y = 6 + ROW * k
        en = 0 if (sid in SURFACE and not surface_enabled) else 1
        L.append("# %s" % text)
        lines = ['control "sprt" 0 %d 6 %d 16 16 "" %d 1 0 2 0 %d 0 0 1' % (sid + 28, y + 2, en, 16 * (sid - 12)),
                 'control "frad" 0 %d 44 %d 138 20 %s %d 1 0 0 4 0 %s 0 -1 1 0' % (sid, y, q(text), en, q(PATH + sheet + ".ldf")),
                 'control "fchx" 0 %d 26 %d 16 20 "" %d 1 0 0 0 %s 1 3 0 0' % (sid, y, en, q(tag))]
        if sid in CATEGORY_NAMES:
            name = CATEGORY_NAMES[sid]
            if sid in SURFACE:  # the panel disables these icons off the surface
                lines[0] = named(lines[0], name + " + kIconOffset", "FilterPanel.h")
            lines[1:] = [named(l, name, "FilterPanel.h") for l in lines[1:]]
        L += lines
    return L

obj = [c for c in CATS if c[0] <= 23]
sky = [c for c in CATS if c[0] > 23]
write("FiltersObjects", page("FiltersObjects", 397, "Objects", obj, True))
write("FiltersSky", page("FiltersSky", 398, "Sky", sky, True))
write("FiltersSkySpace", page("FiltersSkySpace", 398, "Sky", sky, False))

PANEL_W, EXP_W = 196, 508
def panel(state_text, skypage):
    L = ["# The sky filters panel %s: a floating panel with the category pages (tab control" % state_text,
         "# 399: 397 the objects, 398 the sky), the action buttons on the current object (1402 go",
         "# there, 1404 look at it, 1405 follow it, 1403 its information) and 400, which widens the",
         "# panel to show the chosen category's sheet at its right. Id 10: the command the sky window",
         "# gets when the panel's window goes.",
         "# Fields 10-14: first selection id, kept, first category id, category count, expanded width.",
         "floating 1",
         "#       code   val id left top width height text          en vis | 10-14",
         'panel   "fltp" 0   10 0    0   %d   432    "Sky filters" 1  1   12 0 12 20 %d' % (PANEL_W, EXP_W),
         named('control "tabc" 0 399 4 4 188 330 "" 1 1 0 "%sFiltersObjects.ldf %s%s.ldf"' % (PATH, PATH, skypage),
               "kTabs", "FilterPanel.h"),
         named('control "pbtn" 0 1402 4 340 92 24 "Go there" 1 1 0 0', "kGoThere", "FilterPanel.h"),
         named('control "pbtn" 0 1404 100 340 92 24 "Look at" 1 1 0 0', "kLookAt", "FilterPanel.h"),
         named('control "pbtn" 0 1405 4 368 92 24 "Follow" 1 1 0 0', "kLookAtInViewMode", "FilterPanel.h"),
         named('control "pbtn" 0 1403 100 368 92 24 "Information" 1 1 0 0', "kInformation", "FilterPanel.h"),
         named('control "pbtn" 0 400 4 402 188 24 "More filters >>" 1 1 0 0', "kExpand", "FilterPanel.h")]
    return L
write("FiltersPS", panel("on a planet's surface", "FiltersSky"))
write("FiltersFS", panel("in free space", "FiltersSkySpace"))
write("FiltersFC", panel("centred on a body", "FiltersSkySpace"))
write("FiltersSS", panel("over the solar system", "FiltersSkySpace"))

SHEET_X, SHEET_W, SHEET_H = 200, 300, 422
def sheet(code, name, caption, rng=(0, 0), tag="    ", extra=None):
    f = '%d %d 0 0 "" %s' % (rng[0], rng[1], q(tag))
    if extra is not None:
        f += " " + q(extra)
    return ['floating 0',
            '#       code val id  left top width height text en vis border | range start, length, kept, kept, ids, tag',
            'panel   %s 0  500 %d %d %d %d %s 1 1 0 %s' % (q(code), SHEET_X, 4, SHEET_W, SHEET_H, q(caption), f),
            'control "sttx" 0 502 8 6 284 20 %s 1 1 0 2 "-1" "-1"' % q(caption)]

def check(cid, x, y, w, text, element, mode, a=0, b=0):
    return 'control "fchx" 0 %d %d %d %d 20 %s 1 1 0 0 0 %s 1 %d %d %d' % (cid, x, y, w, q(text), q(element), mode, a, b)
def label(cid, x, y, w, text):
    return 'control "sttx" 0 %d %d %d %d 18 %s 1 1 0 0 "-1" "-1"' % (cid, x, y + 2, w, q(text))
def pop(cid, x, y, w, items, element, index):
    its = "".join(q(i) + "\r" for i in items)
    return 'control "fpop" 0 %d %d %d %d 22 "" 1 1 -1 -1 0 %s "0,0,0" 1 0 %s 1 0 %d 0 -1' % (cid, x, y, w, q(its), q(element), index)
def item(cid, x, y, w, text, number):
    return 'control "frad" 0 %d %d %d %d 20 %s 1 1 0 0 4 0 "" 0 %d 1 0' % (cid, x, y, w, q(text), number)
def note(cid, y, text, h=60):
    return 'control "sttx" 0 %d 8 %d 284 %d %s 1 1 0 0 "-1" "-1"' % (cid, y, h, q(text))

DEEP = ["Off", "Symbol and name", "Symbol", "Dot"]
BODY = ["Dot", "Disc", "Symbol"]

# Stars
VARIABLES = ["Eclipsing", "Cepheids", "RR Lyrae stars", "Mira stars", "Other pulsating", "Other variables"]
MARKS = ["Dot", "Marked", "Symbol"]
L = ["# Stars: the magnitude range (bound to \"Magnitude\", shown and typed in 510 and 511), the",
     "# names to a magnitude (\"NameLimit\", typed in 513), the double stars and the variable",
     "# stars (\"ShowVariable\"), each class marked as 82-87 say (\"VariableDraw\" elements 0-5:",
     "# a plain dot, a ring, the class's symbol)."] + sheet("ftst", "FltStars", "Stars")
L += [check(503, 8, 36, 150, "Magnitudes from", "Magnitude", 2, 510, 511),
      'control "edtx" 0 510 160 36 50 20 "" 1 1 1 1 "-1" "-1" 0 0 0 203',
      label(512, 214, 36, 20, "to"),
      'control "edtx" 0 511 236 36 50 20 "" 1 1 1 1 "-1" "-1" 0 0 0 203',
      check(507, 8, 62, 150, "Names to magnitude", "NameLimit", 2, 513, -1),
      'control "edtx" 0 513 160 62 50 20 "" 1 1 1 1 "-1" "-1" 0 0 0 203',
      check(504, 8, 90, 270, "Mark double stars", "ShowBinary", 0, 0),
      check(505, 8, 116, 270, "Mark variable stars", "ShowVariable", 0, 0)]
for k, text in enumerate(VARIABLES):
    y = 142 + 26 * k
    L += [label(520 + k, 24, y, 134, text), pop(82 + k, 160, y - 1, 130, MARKS, "VariableDraw", k)]
L.append(note(506, 306, "The faint limit also follows the zoom: a wide field shows fewer stars than a narrow one."))
write("FltStars", L)

def deep(name, caption, element, rows, text):
    L = ["# %s: how each kind is drawn (element %s by index: off, symbol and name, symbol, dot)." % (caption, element)] + sheet("ftst", name, caption)
    for k, r in enumerate(rows):
        y = 36 + 30 * k
        L += [label(510 + k, 8, y, 150, r), pop(530 + k, 160, y, 130, DEEP, element, k)]
    L.append(note(506, 40 + 30 * len(rows), text))
    write(name, L)
deep("FltClusters", "Star clusters", "ClusterDraw", ["Open clusters", "Globular clusters"], "Clusters are drawn from the deep-sky catalogue with their names where the view has room.")
deep("FltNebulae", "Nebulae", "CloudsDraw", ["Bright nebulae", "Planetary nebulae", "Dark nebulae", "Reflection nebulae"], "Bright nebulae are the emission and star-forming clouds.")
deep("FltGalaxies", "Galaxies", "GalaxyDraw", ["Spiral galaxies", "Elliptical galaxies", "Lenticular galaxies", "Irregular galaxies", "Groups of galaxies"], "Galaxies of unknown type are drawn as irregular ones.")
L = ["# Supernova remnants: shown with symbol and name or not at all."] + sheet("ftst", "FltRemnants", "Supernova remnants")
L += [check(503, 8, 36, 270, "Symbols and names", "NonOpticDraw", 0, 0), note(506, 70, "Remnants of exploded stars, seen mostly in radio and X-rays.")]
write("FltRemnants", L)

def option(name, caption, tag, text):
    L = ["# %s: the view option's on/off box and what it shows." % caption] + sheet("ftst", name, caption)
    L += [check(503, 8, 36, 270, "Show", tag, 3), note(506, 66, text, 80)]
    write(name, L)
option("FltMilkyWay", "Milky Way", "mkwy", "The glow of the Milky Way across the sky.")
option("FltFieldOfView", "Field of view", "fovi", "Circles that mark the field of view of binoculars and telescopes at the view's centre.")
option("FltStatus", "Status text", "stif", "The date, the place and the view's direction written in the corner of the sky window.")
option("FltHorizonGrid", "Horizon grid", "gulc", "Lines of altitude and azimuth. They exist only for an observer on a surface.")
option("FltEquatorGrid", "Equatorial grid", "gucl", "Lines of right ascension and declination with the celestial equator.")
option("FltEcliptic", "Ecliptic", "guec", "The Sun's yearly path among the stars, along which the planets move.")
option("FltGalacticGrid", "Galactic grid", "gugl", "The galactic equator and the lines of galactic longitude and latitude.")
option("FltSkyColour", "Sky colour", "atef", "The sky's natural colour by day and twilight, with refraction near the horizon. Only from the Earth's surface.")

# The columns of the body rows: each heading starts a little left of its box, with room for
# its text in the panel font and a clear gap before the next heading.
SHOW_X, NAME_X, DRAWN_X = 124, 168, 208
def bodyrows(L, rows, y0):
    L.append(label(509, SHOW_X - 6, y0 - 20, 40, "Show"))
    L.append(label(508, NAME_X - 6, y0 - 20, 40, "Name"))
    L.append(label(507, DRAWN_X, y0 - 20, 84, "Drawn as"))
    for k, (text, number, element) in enumerate(rows):
        y = y0 + 26 * k
        L += [item(100 + k, 8, y, SHOW_X - 14, text, number),
              check(510 + k, SHOW_X, y, 20, "", element, 0, 0),
              check(530 + k, NAME_X, y, 20, "", element, 0, 1),
              pop(550 + k, DRAWN_X, y - 1, 86, BODY, element, 2)]

L = ["# The Sun: its item (object 10) for the action buttons, shown, named and drawn as (\"SunDraw\")."] + sheet("ftst", "FltSun", "Sun", (100, 1))
bodyrows(L, [("Sun", 10, "SunDraw")], 56)
L.append(note(506, 96, "Pick the Sun, then go there, look at it or ask for its information."))
write("FltSun", L)
PLANETS = ["Mercury", "Venus", "Earth", "Mars", "Jupiter", "Saturn", "Uranus", "Neptune", "Pluto"]
L = ["# The planets: per planet its item (object 1-9) for the action buttons, shown, named and", "# drawn as (\"<planet>Draw\": elements 0, 1 and 2)."] + sheet("ftst", "FltPlanets", "Planets", (100, 9))
bodyrows(L, [(p, k + 1, p + "Draw") for k, p in enumerate(PLANETS)], 56)
L.append(note(506, 296, "Pick a planet, then go there, look at it or ask for its information.", 40))
write("FltPlanets", L)

# Moons: the master pop-up 9000 chooses the planet whose page (field 17) the view 300 shows.
MOONS = {}
for m in re.finditer(r"\((\d+), \"([^\"]+)\"\)", open(sys.argv[3]).read().split("MOONS = {")[1].split("}")[0]):
    MOONS.setdefault(int(m.group(1)) // 100, []).append((int(m.group(1)), m.group(2)))
owners = {3: "Earth", 4: "Mars", 5: "Jupiter", 6: "Saturn", 7: "Uranus", 8: "Neptune", 9: "Pluto"}
pages = [PATH + "Moons" + owners[p] + ".ldf" for p in sorted(MOONS)]
L = ["# The moons: the planet chosen with 9000 (its items in the order of field 17's pages) shows", "# its page of moons in view 300; the moons are shown, named and drawn as (\"MoonDraw\")."] + sheet("msht", "FltMoons", "Moons", (0, 0), "    ", " ".join(pages))
L += [label(509, 8, 34, 60, "Planet"),
      named('control "sppb" 0 9000 70 32 120 22 "" 1 1 -1 -1 0 %s "0,0,0" 1 0'
            % q("".join(q(owners[p]) + "\r" for p in sorted(MOONS))), "kMasterButton", "FilterSheet.h"),
      check(503, 8, 60, 60, "Show", "MoonDraw", 0, 0), check(504, 74, 60, 60, "Names", "MoonDraw", 0, 1),
      pop(505, 140, 59, 120, BODY, "MoonDraw", 2),
      named('control "sclv" 0 300 8 90 284 324 "" 1 1 1 "%s" 0 24' % pages[0], "kPageView", "FilterSheet.h")]
write("FltMoons", L)
for p in sorted(MOONS):
    ms = MOONS[p]
    L = ["# %s's moons: one item per moon (its object number) for the action buttons." % owners[p],
         "floating 0",
         'panel "ftst" 0 301 0 0 264 %d %s 1 1 0 310 %d 0 0 "" "    "' % (8 + 24 * len(ms), q(owners[p]), len(ms))]
    for k, (num, name) in enumerate(ms):
        L.append(item(310 + k, 4, 4 + 24 * k, 256, name, num))
    write("Moons" + owners[p], L)

# Favourites sheets
FAV = [("FltAsteroids", "Asteroids", "astr", "media:menus:asteroids.omn", "asteroid", 30),
       ("FltComets", "Comets", "comt", "media:menus:comets.omn", "comet", 40),
       ("FltSpacecraft", "Spacecraft", "scft", "", "spacecraft", None)]
for name, caption, tag, menu, one, draw in FAV:
    L = ["# %s: the object picked from the menu of 116 (the list file, the favourites, the user's own" % caption,
         "# objects) becomes the favourite; 115 is its item for the action buttons, 110 switches it."]
    if draw is not None:
        L.append("# %d: how they are drawn (\"DrawAs\": 0 their symbol, 1 a dot)." % draw)
    L += ['floating 0',
          'panel "fvst" 0 500 %d 4 %d %d %s 1 1 0 0 0 0 0 %s %s' % (SHEET_X, SHEET_W, SHEET_H, q(caption), q(menu), q(tag)),
          'control "sttx" 0 502 8 6 284 20 %s 1 1 0 2 "-1" "-1"' % q(caption),
          label(503, 8, 36, 120, "Favourite " + one),
          named('control "sppb" 0 116 8 58 284 24 "" 1 1 -1 -1 2 "" "0,0,0" 1 0', "kPopButton", "FavorSheet.h"),
          named('control "frad" 0 115 8 90 284 22 %s 1 1 0 0 4 0 "" 0 -1 1 0' % q("Favourite " + one), "kRadio",
                "FavorSheet.h"),
          named('control "fchx" 0 110 8 120 284 20 %s 1 1 0 0 1 "" 0 0 0 0' % q("Active"), "kCheck", "FavorSheet.h")]
    if draw is not None:
        L += [label(504, 8, 150, 120, "Drawn as"), pop(draw, 160, 149, 130, ["Symbol", "Dot"], "DrawAs", 0)]
    L.append(note(506, 180 if draw is not None else 150, "Choose the %s from the menu, then go there, look at it or ask for its information." % one))
    write(name, L)

# Constellations
L = ["# The constellations: figures, boundaries and names for all (the three keys), then one box", "# per constellation (200-287 in the order of the 88) that sets its figure, boundary and name."] + sheet("ctst", "FltConstellations", "Constellations")
L += [check(190, 8, 30, 90, "Figures", "Patterns", 0, 0), check(191, 100, 30, 100, "Boundaries", "Boundaries", 0, 0),
      check(192, 204, 30, 90, "Names", "Labels", 0, 0)]
for k, abbr in enumerate(CONST):
    col, row = k // 22, k % 22
    L.append(check(200 + k, 8 + 72 * col, 56 + 16 * row, 68, abbr, abbr, 0, 0).replace(" 20 ", " 16 ", 1))
write("FltConstellations", L)
