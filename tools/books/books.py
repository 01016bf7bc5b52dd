#!/usr/bin/python3
"""Builds the books of the encyclopaedia window from their chapter sources (see README.md):
for each book the whole-book file, its chapter index (".dat"), its tree (".ctl") and its
contents page, plus the pictures the chapters show, the style sheet and the browser's
pane layouts and history tree.

With a find folder, it also writes the texts of the two find categories of the books
(findgen's form): the Dictionary's chapter titles with the action "Dictionary entry on %s"
and the Photo Gallery's with "Show photo on %s", each opening its chapter (command 500).

Usage: books.py <sources folder> <shared data folder> <body table .csv> <installation tree> [<find folder>]
"""
import csv
import gzip
import html
import json
import math
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datagen"))
import bodies  # noqa: E402
import finds  # noqa: E402

# scheme, source folder, whole-book file, index, tree, contents page (None: the book starts at chapter 1)
BOOKS = [
    ("dict", "Dictionary", "media/Dictionary/dict.htm", "media/Browser/dict.dat", "media/Browser/dict.ctl",
     "media/Dictionary/start.htm", "Dictionary of Astronomy"),
    ("photo", "Photo", "media/Photo/photo.htm", "media/Browser/photo.dat", "media/Browser/photo.ctl",
     "media/Photo/start.htm", "Photo Gallery"),
    ("recbrk", "RecBreak", "media/RecBreak/recbrk.htm", "media/Browser/recbrk.dat", "media/Browser/recbrk.ctl",
     "media/RecBreak/start.htm", "Record Breakers"),
    ("help", "Help", "media/Help/help.htm", "media/Browser/help.dat", "media/Browser/help.ctl",
     "media/Help/start.htm", "Help Manual"),
    ("about", "About", "media/About/about.htm", "media/Browser/about.dat", "media/Browser/about.ctl", None,
     "About Quorvane 4"),
]
STYLE = "media/Browser/books.css"
FIRST_BODY_CHAPTER = 100


class BookError(Exception):
    pass


# ---------------------------------------------------------------- pictures (PNG, drawn here)

def write_png(path, width, height, pixels):
    """pixels: bytearray of width * height * 3 (RGB rows, top first)."""
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))
    os.replace(path + ".part", path)


class Canvas:
    def __init__(self, width, height, background):
        self.width, self.height = width, height
        self.pixels = bytearray(bytes(background) * (width * height))

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.width and 0 <= y < self.height and alpha > 0:
            i = (y * self.width + x) * 3
            for k in range(3):
                self.pixels[i + k] = int(round(self.pixels[i + k] * (1 - alpha) + colour[k] * alpha))

    def disc(self, cx, cy, r, colour, shade=True):
        """A sphere lit from the upper left: the colour darkens towards the limb."""
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                alpha = min(1.0, max(0.0, r - d + 0.5))
                if alpha <= 0:
                    continue
                k = 1.0
                if shade and r > 2:
                    lx, ly = (x + 0.5 - cx) / r + 0.35, (y + 0.5 - cy) / r + 0.35
                    k = max(0.35, 1.0 - 0.45 * (lx * lx + ly * ly))
                self.blend(x, y, tuple(min(255, c * k) for c in colour), alpha)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.blend(x, y, colour, 1.0)

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels)


# The colours the pictures give the bodies (as they look in a small telescope).
BODY_COLOURS = {10: (255, 214, 90), 1: (170, 160, 150), 2: (235, 220, 170), 3: (70, 120, 200), 4: (200, 95, 55),
                5: (215, 180, 140), 6: (225, 200, 140), 7: (150, 210, 220), 8: (80, 120, 220), 9: (190, 170, 150),
                301: (185, 185, 180)}
MOON_COLOUR = (175, 165, 150)
SKY = (8, 12, 40)


def body_picture(path, radius, earth_radius, colour):
    """The body beside the Earth, both to the same scale (the larger one fills the height)."""
    canvas = Canvas(240, 140, SKY)
    big = max(radius, earth_radius)
    scale = 55.0 / big
    r_body, r_earth = max(1.5, radius * scale), max(1.5, earth_radius * scale)
    canvas.disc(70, 70, r_body, colour)
    canvas.disc(180, 70, r_earth, BODY_COLOURS[3])
    canvas.save(path)


def bar_picture(path, values, colour):
    """A bar for each value, the largest filling the width."""
    height = 16 * len(values) + 8
    canvas = Canvas(240, height, (250, 250, 245))
    top = max(values) if values and max(values) > 0 else 1.0
    for i, v in enumerate(values):
        canvas.rect(4, 6 + 16 * i, 4 + max(2, int(228 * v / top)), 6 + 16 * i + 11, colour)
    canvas.save(path)


# The button pictures: one strip of 24 x 24 cells on the button face grey, which the window
# replaces by the system's button colour.
CELL = 24
FACE = (192, 192, 192)


def write_bmp(path, canvas):
    row = (canvas.width * 3 + 3) // 4 * 4
    data = bytearray()
    for y in range(canvas.height - 1, -1, -1):
        line = bytearray()
        for x in range(canvas.width):
            r, g, b = canvas.pixels[(y * canvas.width + x) * 3:(y * canvas.width + x) * 3 + 3]
            line += bytes((b, g, r))
        data += line + b"\x00" * (row - len(line))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".part", "wb") as f:
        f.write(header + info + data)
    os.replace(path + ".part", path)


def polygon(canvas, ox, points, colour):
    """Fills a polygon given in cell co-ordinates (even-odd rule, pixel centres)."""
    for y in range(CELL):
        for x in range(CELL):
            px, py, inside = x + 0.5, y + 0.5, False
            for i in range(len(points)):
                (x0, y0), (x1, y1) = points[i], points[i - 1]
                if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
                    inside = not inside
            if inside:
                canvas.blend(ox + x, y, colour, 1.0)


def button_pictures(path):
    pictures = ["previous", "next", "back", "tree", "history", "size", "find", "print",
                "dict", "photo", "recbrk", "help", "about"]
    canvas = Canvas(CELL * len(pictures), CELL, FACE)
    blue, dark, white = (30, 70, 170), (40, 40, 50), (255, 255, 255)
    for i, name in enumerate(pictures):
        o = i * CELL
        if name == "previous":
            polygon(canvas, o, [(16, 4), (16, 20), (5, 12)], blue)
        elif name == "next":
            polygon(canvas, o, [(8, 4), (8, 20), (19, 12)], blue)
        elif name == "back":
            polygon(canvas, o, [(3, 12), (11, 5), (11, 9), (20, 9), (20, 15), (11, 15), (11, 19)], (30, 130, 60))
        elif name == "tree":
            canvas.rect(o + 4, 4, o + 6, 20, dark)
            for y in (5, 11, 17):
                canvas.rect(o + 6, y, o + 10, y + 2, dark)
                canvas.rect(o + 11, y - 1, o + 20, y + 3, blue)
        elif name == "history":
            canvas.disc(o + 12, 12, 9, white, shade=False)
            canvas.rect(o + 11, 6, o + 13, 13, dark)
            canvas.rect(o + 11, 11, o + 17, 13, dark)
        elif name == "size":
            polygon(canvas, o, [(2, 20), (7, 6), (9, 6), (14, 20), (11, 20), (8, 11), (5, 20)], dark)
            polygon(canvas, o, [(13, 20), (17, 10), (19, 10), (23, 20), (21, 20), (18, 13), (15, 20)], blue)
        elif name == "find":
            canvas.disc(o + 10, 10, 7, blue, shade=False)
            canvas.disc(o + 10, 10, 4.5, (200, 225, 255), shade=False)
            polygon(canvas, o, [(14, 16), (16, 14), (22, 20), (20, 22)], dark)
        elif name == "print":
            canvas.rect(o + 7, 3, o + 17, 10, white)
            canvas.rect(o + 3, 10, o + 21, 18, dark)
            canvas.rect(o + 7, 15, o + 17, 22, white)
        else:
            colour = {"dict": (160, 40, 40), "photo": (30, 110, 60), "recbrk": (190, 140, 20),
                      "help": (30, 70, 170), "about": (90, 60, 140)}[name]
            canvas.rect(o + 5, 3, o + 19, 21, colour)
            canvas.rect(o + 7, 5, o + 8, 19, white)
    write_bmp(path, canvas)


# ---------------------------------------------------------------- chapter sources

class Chapter:
    def __init__(self, number, title, folder, body, source):
        self.number, self.title, self.folder, self.body, self.source = number, title, folder, body, source


def read_source(path, number_hint):
    """A chapter source: "@key value" lines, then the HTML fragment."""
    meta, lines = {}, []
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body_started = False
    for i, line in enumerate(text.split("\n"), 1):
        if not body_started and line.startswith("@"):
            key, _, value = line[1:].partition(" ")
            if key not in ("chapter", "title", "folder", "table", "include-text"):
                raise BookError("%s:%d: unknown key @%s" % (path, i, key))
            meta.setdefault(key, []).append(value.strip())
            continue
        body_started = True
        lines.append(line)
    if "title" not in meta:
        raise BookError("%s:1: the chapter has no @title" % path)
    try:
        number = int(meta["chapter"][0]) if "chapter" in meta else number_hint
    except ValueError:
        raise BookError("%s:1: @chapter is not a number" % path)
    return meta, number, "\n".join(lines).strip()


# The longest run without a blank that a preformatted text keeps on one line. The page's
# style wraps such texts at their blanks (the window has no horizontal scroll bar); longer
# runs (the notices' rules of dashes and stars) go on over as many lines as they need.
PRE_RUN = 60


def fold_runs(text, run=PRE_RUN):
    return re.sub(r"\S{%d,}" % (run + 1),
                  lambda m: "\n".join(m.group(0)[i:i + run] for i in range(0, len(m.group(0)), run)), text)


def escape_pre(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return "<PRE>" + html.escape(fold_runs(f.read().rstrip())) + "</PRE>"


# ---------------------------------------------------------------- figures from our tables

def read_body_table(path):
    rows = []
    with open(path) as f:
        for row in csv.DictReader(f):
            rows.append({"number": int(row["number"]), "parent": int(row["parent"]),
                         "radius": float(row["radius_km"]), "period": float(row["orbital_period_d"]),
                         "rotation": float(row["rotation_period_d"]), "gm": float(row["gm_km3_s2"]),
                         "magnitude": float(row["magnitude"]) if row["magnitude"] else None})
    return rows


def body_names():
    names = {n: name for n, name, _ in bodies.PLANETS}
    for n, name in bodies.all_moons():
        names[n] = name
    return names


def read_mean_elements(shared):
    out = {}
    with open(os.path.join(shared, "satellites/mean_elements/satellite_mean_elements.csv")) as f:
        lines = [line for line in f if not line.startswith("#")]
    for row in csv.DictReader(lines):
        out[row["name"]] = row
    return out


def number_text(value, digits=4):
    if value >= 1e6 or value < 1e-3:
        return ("%.*e" % (digits - 1, value)).replace("e+0", " &times; 10<SUP>").replace("e+", " &times; 10<SUP>") \
            .replace("e-0", " &times; 10<SUP>-").replace("e-", " &times; 10<SUP>-") + "</SUP>"
    text = "%.*g" % (digits, value)
    if "e" in text:
        text = "%.0f" % value
    whole, _, part = text.partition(".")
    if len(whole) > 4:
        whole = "{:,}".format(int(whole)).replace(",", " ")
    return whole + ("." + part if part else "")


def duration_text(days):
    days = abs(days)
    if days < 2:
        hours = days * 24
        return "%d h %02d min" % (int(hours), int(round((hours - int(hours)) * 60)) % 60)
    if days < 1000:
        return "%s days" % number_text(days, 5)
    return "%s years" % number_text(days / 365.25, 4)


def generate_body_chapters(rows, names, elements, descriptions, pics_dir):
    chapters = []
    earth = next(r for r in rows if r["number"] == 3)
    by_number = {r["number"]: r for r in rows}
    chapter_of = {}
    for i, row in enumerate(rows):
        chapter_of[row["number"]] = FIRST_BODY_CHAPTER + i
    for row in rows:
        n = row["number"]
        name = names.get(n, "Body %d" % n)
        is_planet = n <= 10
        parent = row["parent"]
        colour = BODY_COLOURS.get(n, MOON_COLOUR)
        picture = "body%d.png" % n
        body_picture(os.path.join(pics_dir, picture), row["radius"], earth["radius"], colour)
        figures = [("Equatorial radius", "%s km (%s of the Earth's)" % (number_text(row["radius"]),
                                                                    number_text(row["radius"] / earth["radius"], 3)))]
        if row["gm"] > 0:
            figures.append(("Mass (GM)", "%s km<SUP>3</SUP>/s<SUP>2</SUP>" % number_text(row["gm"], 5)))
        if n != 10:
            around = names.get(parent, "its planet")
            figures.append(("Goes round %s in" % ("the Sun" if parent == 10 else around), duration_text(row["period"])))
        else:
            figures.append(("Goes round the centre of the Galaxy in", "about 230 million years"))
        if row["rotation"] != 0:
            spin = duration_text(row["rotation"])
            if row["rotation"] < 0:
                spin += " (backwards, against its orbit)"
            elif n > 10 and abs(row["rotation"] - row["period"]) < 1e-6 * row["period"]:
                spin += " (the same face always turned to %s)" % names.get(parent, "its planet")
            figures.append(("Turns once on its axis in", spin))
        el = elements.get(name)
        if el and n > 10:
            figures.append(("Mean distance from %s" % names.get(parent, "its planet"), "%s km" % number_text(float(el["a_km"]), 6)))
            figures.append(("Eccentricity of the orbit", el["e"]))
            figures.append(("Inclination of the orbit", "%s&deg; (%s)" % (el["i_deg"], el["ref_plane"].lower().replace("laplace", "to the Laplace plane"))))
        if row["magnitude"] is not None:
            figures.append(("Brightness seen from the Earth on 1 January 2000", "magnitude %.1f" % row["magnitude"]))
        table = "\n".join("<TR><TD class=\"label\">%s</TD><TD>%s</TD></TR>" % f for f in figures)
        text = descriptions.get(n, "")
        if not text:
            kind = "a moon of %s" % names.get(parent, "a planet") if n > 10 else "a body of the Solar System"
            text = "<P>%s is %s.</P>" % (name, kind)
        moons = [m for m in rows if m["parent"] == n and m["number"] > 10 and m["number"] != n]
        parts = ['<IMG SRC="/media/Dictionary/pics/%s" class="picture" WIDTH="240" HEIGHT="140" ALT="%s beside the Earth">'
                 % (picture, name), text,
                 "<P class=\"caption\">%s (left) beside the Earth (right), drawn to the same scale.</P>" % name,
                 "<TABLE class=\"figures\">\n%s\n</TABLE>" % table]
        if moons:
            parts.append("<P>Moons: %s.</P>" % ", ".join('<A HREF="dict:%d">%s</A>' % (chapter_of[m["number"]], names.get(m["number"], "?"))
                                                         for m in moons))
        if n > 10 and parent in chapter_of:
            parts.append('<P>See also <A HREF="dict:%d">%s</A>.</P>' % (chapter_of[parent], names.get(parent, "?")))
        category = "find_planets" if n <= 10 else "find_moons"
        parts.append('<P class="sky"><A HREF="popup:%s:%s">%s in the sky&hellip;</A></P>'
                     % (category, name.replace(" ", "%20"), name))
        folder = "Solar System/Sun and planets" if is_planet else "Solar System/Moons of %s" % names.get(parent, "?")
        chapters.append(Chapter(chapter_of[n], name, folder, "\n".join(parts), "body table"))
    return chapters


def read_descriptions(path):
    """Paragraphs of the body chapters: "= <number>" lines, each followed by its HTML."""
    out, current = {}, None
    if not os.path.exists(path):
        return out
    with open(path, encoding="utf-8") as f:
        for i, line in enumerate(f, 1):
            if line.startswith("= "):
                try:
                    current = int(line[2:].strip())
                except ValueError:
                    raise BookError("%s:%d: '= <body number>' expected" % (path, i))
                out[current] = ""
            elif current is not None:
                out[current] += line
            elif line.strip() and not line.startswith("#"):
                raise BookError("%s:%d: text before the first body" % (path, i))
    return {k: v.strip() for k, v in out.items()}


# ---------------------------------------------------------------- record tables

def star_names(shared):
    with open(os.path.join(shared, "stars/d3-celestial/starnames.json"), encoding="utf-8") as f:
        data = json.load(f)
    greek = {"α": "Alpha", "β": "Beta", "γ": "Gamma", "δ": "Delta", "ε": "Epsilon", "ζ": "Zeta", "η": "Eta",
             "θ": "Theta", "ι": "Iota", "κ": "Kappa", "λ": "Lambda", "μ": "Mu", "ν": "Nu", "ξ": "Xi",
             "ο": "Omicron", "π": "Pi", "ρ": "Rho", "σ": "Sigma", "τ": "Tau", "υ": "Upsilon", "φ": "Phi",
             "χ": "Chi", "ψ": "Psi", "ω": "Omega"}
    out = {}
    for hip, entry in data.items():
        name = entry.get("name", "")
        desig = ""
        if entry.get("bayer"):
            desig = "%s %s" % (greek.get(entry["bayer"][0], entry["bayer"]) + entry["bayer"][1:], entry.get("c", ""))
        elif entry.get("flam"):
            desig = "%s %s" % (entry["flam"], entry.get("c", ""))
        out[int(hip)] = (name, desig.strip())
    return out


def star_label(hip, names):
    name, desig = names.get(hip, ("", ""))
    if name and desig:
        return "%s (%s)" % (name, desig)
    return name or desig or "HIP %d" % hip


def star_link(hip, names):
    name = names.get(hip, ("", ""))[0]
    if not name:
        return html.escape(star_label(hip, names))
    return '<A HREF="popup:find_stars:%s">%s</A>' % (name.replace(" ", "%20"), html.escape(star_label(hip, names)))


def brightest_stars(shared, names, pics_dir):
    stars = []
    with open(os.path.join(shared, "stars/hipparcos/hip_mag8_d3celestial.csv")) as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            stars.append((float(row["vmag"]), int(row["hip"]), row["bv"]))
    stars.sort()
    top = stars[:20]
    bar_picture(os.path.join(pics_dir, "brightest.png"), [10 ** (-0.4 * (m - top[-1][0])) for m, _, _ in top[:10]],
                (240, 200, 60))
    rows = "\n".join("<TR><TD>%d</TD><TD>%s</TD><TD>%.2f</TD><TD>%s</TD></TR>" % (i + 1, star_link(h, names), m, bv or "&ndash;")
                     for i, (m, h, bv) in enumerate(top))
    return ('<IMG SRC="/media/RecBreak/pics/brightest.png" class="picture" WIDTH="240" HEIGHT="168" '
            'ALT="Light of the ten brightest stars">\n'
            '<P class="caption">The light of the ten brightest stars, the brightest bar at the top.</P>\n'
            "<TABLE class=\"records\"><TR><TH>#</TH><TH>Star</TH><TH>Magnitude</TH><TH>B&minus;V</TH></TR>\n%s\n</TABLE>" % rows)


def nearest_stars(shared, names):
    stars = []
    with gzip.open(os.path.join(shared, "stars/hipparcos/hip_main_v7_excerpt.dat.gz"), "rt", errors="replace") as f:
        for line in f:
            fields = line.split("|")
            try:
                hip, vmag, plx, e_plx = int(fields[1]), float(fields[5]), float(fields[11]), float(fields[16])
            except (ValueError, IndexError):
                continue
            if plx > 0 and e_plx < plx / 5:
                stars.append((plx, hip, vmag))
    stars.sort(reverse=True)
    rows = "\n".join("<TR><TD>%d</TD><TD>%s</TD><TD>%.2f</TD><TD>%.2f</TD><TD>%.1f</TD></TR>"
                     % (i + 1, star_link(h, names), p, 1000.0 / p, 3261.56 / p)
                     for i, (p, h, _) in enumerate(stars[:15]))
    return ("<TABLE class=\"records\"><TR><TH>#</TH><TH>Star</TH><TH>Parallax (mas)</TH><TH>Distance (pc)</TH>"
            "<TH>Distance (light years)</TH></TR>\n%s\n</TABLE>" % rows)


def moon_records(rows, names, key, reverse, count, what):
    moons = [r for r in rows if r["number"] >= 301]
    moons.sort(key=key, reverse=reverse)
    lines = []
    for i, r in enumerate(moons[:count]):
        lines.append("<TR><TD>%d</TD><TD>%s</TD><TD>%s</TD><TD>%s</TD></TR>"
                     % (i + 1, '<A HREF="@dict:%s">%s</A>' % (names.get(r["number"], "?"), names.get(r["number"], "?")),
                        names.get(r["parent"], "?"), what(r)))
    return lines


def largest_moons(rows, names, pics_dir):
    lines = moon_records(rows, names, lambda r: r["radius"], True, 12, lambda r: "%s km" % number_text(r["radius"]))
    moons = sorted((r for r in rows if r["number"] >= 301), key=lambda r: -r["radius"])[:8]
    bar_picture(os.path.join(pics_dir, "largest-moons.png"), [r["radius"] for r in moons], MOON_COLOUR)
    return ('<IMG SRC="/media/RecBreak/pics/largest-moons.png" class="picture" WIDTH="240" HEIGHT="136" ALT="Radii">\n'
            "<TABLE class=\"records\"><TR><TH>#</TH><TH>Moon</TH><TH>Planet</TH><TH>Radius</TH></TR>\n%s\n</TABLE>"
            % "\n".join(lines))


def fastest_moons(rows, names, elements):
    def speed(r):
        el = elements.get(names.get(r["number"], ""))
        if not el:
            return 0.0
        return 2 * math.pi * float(el["a_km"]) / (r["period"] * 86400.0)
    lines = moon_records(rows, names, speed, True, 12, lambda r: "%.2f km/s (once round in %s)"
                         % (speed(r), duration_text(r["period"])))
    return ("<TABLE class=\"records\"><TR><TH>#</TH><TH>Moon</TH><TH>Planet</TH><TH>Mean orbital speed</TH></TR>\n%s\n</TABLE>"
            % "\n".join(lines))


def body_extremes(rows, names):
    def link(r):
        return '<A HREF="@dict:%s">%s</A>' % (names.get(r["number"], "?"), names.get(r["number"], "?"))
    planets = [r for r in rows if 1 <= r["number"] <= 9]
    every = [r for r in rows if r["number"] != 10]
    records = [
        ("Largest planet", max(planets, key=lambda r: r["radius"]), lambda r: "%s km" % number_text(r["radius"])),
        ("Smallest planet", min(planets, key=lambda r: r["radius"]), lambda r: "%s km" % number_text(r["radius"])),
        ("Shortest year", min(planets, key=lambda r: r["period"]), lambda r: duration_text(r["period"])),
        ("Longest year", max(planets, key=lambda r: r["period"]), lambda r: duration_text(r["period"])),
        ("Shortest day of a planet", min(planets, key=lambda r: abs(r["rotation"])), lambda r: duration_text(r["rotation"])),
        ("Longest day of a planet", max(planets, key=lambda r: abs(r["rotation"])), lambda r: duration_text(r["rotation"])),
        ("Heaviest planet", max(planets, key=lambda r: r["gm"]),
         lambda r: "GM %s km<SUP>3</SUP>/s<SUP>2</SUP>" % number_text(r["gm"], 5)),
        ("Smallest body in the table", min(every, key=lambda r: r["radius"]), lambda r: "%s km" % number_text(r["radius"])),
        ("Brightest planet on 1 January 2000", min((r for r in planets if r["magnitude"] is not None), key=lambda r: r["magnitude"]),
         lambda r: "magnitude %.1f" % r["magnitude"]),
    ]
    lines = "\n".join("<TR><TD>%s</TD><TD>%s</TD><TD>%s</TD></TR>" % (what, link(r), value(r)) for what, r, value in records)
    return "<TABLE class=\"records\"><TR><TH>Record</TH><TH>Holder</TH><TH>Figure</TH></TR>\n%s\n</TABLE>" % lines


# ---------------------------------------------------------------- assembling a book

def resolve_links(text, scheme, titles, path):
    """HREF="@Title" (this book) and HREF="@book:Title" become chapter links."""
    def repl(m):
        target = html.unescape(m.group(1))
        book, _, title = target.partition(":") if ":" in target else (scheme, "", target)
        if book not in titles:
            raise BookError("%s: unknown book in link @%s" % (path, target))
        if title not in titles[book]:
            raise BookError("%s: no chapter titled \"%s\" in %s" % (path, title, book))
        return 'HREF="%s:%d"' % (book, titles[book][title])
    return re.sub(r'HREF="@([^"]*)"', repl, text)


SUPERSCRIPTS = {"0": "\u2070", "1": "\u00b9", "2": "\u00b2", "3": "\u00b3", "4": "\u2074", "5": "\u2075",
                "6": "\u2076", "7": "\u2077", "8": "\u2078", "9": "\u2079", "-": "\u207b", "+": "\u207a"}


def superscripts(text):
    """<SUP>8</SUP> becomes the superscript characters of its digits and sign, written as
    character references: the browser's HTML engine does not raise a SUP element, so
    "10<SUP>8</SUP>" would read "108". Any other SUP is left as it is."""
    def repl(m):
        inner = m.group(1).replace("&minus;", "-").replace("\u2212", "-")
        if not inner or any(ch not in SUPERSCRIPTS for ch in inner):
            return m.group(0)
        return "".join("&#%d;" % ord(SUPERSCRIPTS[ch]) for ch in inner)
    return re.sub(r"<SUP>(.*?)</SUP>", repl, text, flags=re.IGNORECASE | re.DOTALL)


def chapter_document(chapter):
    title = html.escape(chapter.title)
    return ('<HTML><HEAD><TITLE>%s</TITLE><LINK REL="stylesheet" HREF="%s"></HEAD>\n<BODY>\n<H1>%s</H1>\n%s\n</BODY></HTML>\n'
            % (title, STYLE, title, superscripts(chapter.body)))


def tree_text(chapters, scheme, quote):
    """Folders in the order their first chapter comes; chapters by number within."""
    root = {"items": [], "folders": {}}
    for c in sorted(chapters, key=lambda c: c.number):
        node = root
        for part in [p for p in c.folder.split("/") if p]:
            if part not in node["folders"]:
                node["folders"][part] = {"items": [], "folders": {}}
                node["items"].append(("folder", part))
            node = node["folders"][part]
        node["items"].append(("item", c))
    out = []

    def emit(node, depth):
        pad = "  " * depth
        for kind, value in node["items"]:
            if kind == "folder":
                out.append('%sFOLDER "%s"' % (pad, quote(value)))
                emit(node["folders"][value], depth + 1)
                out.append("%sEND" % pad)
            else:
                out.append('%sITEM "%s" "%s:%d"' % (pad, quote(value.title), scheme, value.number))
    emit(root, 0)
    return "\n".join(out) + "\n"


def contents_page(chapters, scheme, title):
    items = []
    for c in sorted(chapters, key=lambda c: (c.folder, c.number)):
        items.append((c.folder, '<LI><A HREF="%s:%d">%s</A></LI>' % (scheme, c.number, html.escape(c.title))))
    parts, folder = [], None
    for f, li in items:
        if f != folder:
            if folder is not None:
                parts.append("</UL>")
            # Each folder name escaped on its own, then joined by the dash entity (escaping the
            # joined text would write "&amp;ndash;").
            parts.append("<H2>%s</H2>\n<UL>" % (" &ndash; ".join(html.escape(p) for p in f.split("/")) if f else "Chapters"))
            folder = f
        parts.append(li)
    if folder is not None:
        parts.append("</UL>")
    return ('<HTML><HEAD><TITLE>%s</TITLE><LINK REL="stylesheet" HREF="../Browser/books.css"></HEAD>\n<BODY>\n<H1>%s</H1>\n'
            "%s\n</BODY></HTML>\n" % (html.escape(title), html.escape(title), "\n".join(parts)))


def write_file(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    mode = "wb" if isinstance(data, bytes) else "w"
    with open(path + ".part", mode, **({} if mode == "wb" else {"encoding": "utf-8", "newline": "\n"})) as f:
        f.write(data)
    os.replace(path + ".part", path)


def ctl_quote(text):
    return text.replace("\\", "\\\\").replace('"', '\\"')


def main(argv):
    if len(argv) not in (5, 6):
        print(__doc__, file=sys.stderr)
        return 2
    sources, shared, body_csv, tree = argv[1:5]
    rows = read_body_table(body_csv)
    names = body_names()
    elements = read_mean_elements(shared)
    snames = star_names(shared)
    generated = {
        "brightest-stars": lambda: brightest_stars(shared, snames, os.path.join(tree, "media/RecBreak/pics")),
        "nearest-stars": lambda: nearest_stars(shared, snames),
        "largest-moons": lambda: largest_moons(rows, names, os.path.join(tree, "media/RecBreak/pics")),
        "fastest-moons": lambda: fastest_moons(rows, names, elements),
        "body-extremes": lambda: body_extremes(rows, names),
    }
    books = {}
    for scheme, folder, *_ in BOOKS:
        chapters = []
        src = os.path.join(sources, folder)
        files = sorted(f for f in os.listdir(src) if f.endswith(".htm")) if os.path.isdir(src) else []
        for i, name in enumerate(files, 1):
            path = os.path.join(src, name)
            meta, number, body = read_source(path, i)
            for table in meta.get("table", []):
                if table not in generated:
                    raise BookError("%s: unknown @table %s" % (path, table))
                body += "\n" + generated[table]()
            for inc in meta.get("include-text", []):
                body += "\n" + escape_pre(os.path.join(shared, inc))
            chapters.append(Chapter(number, meta["title"][0], meta.get("folder", [""])[0], body, path))
        if scheme == "dict":
            chapters += generate_body_chapters(rows, names, elements,
                                               read_descriptions(os.path.join(src, "bodies.txt")),
                                               os.path.join(tree, "media/Dictionary/pics"))
        seen = {}
        for c in chapters:
            if c.number in seen:
                raise BookError("%s: chapter %d is also %s" % (c.source, c.number, seen[c.number]))
            if c.number < 0 or c.number > 0xFFFFFFFF:
                raise BookError("%s: chapter number out of range" % c.source)
            seen[c.number] = c.source
        books[scheme] = chapters
    titles = {scheme: {c.title: c.number for c in chapters} for scheme, chapters in books.items()}
    for scheme, folder, whole, index, tree_file, start, title in BOOKS:
        chapters = sorted(books[scheme], key=lambda c: c.number)
        data, records = bytearray(), bytearray()
        for c in chapters:
            c.body = resolve_links(c.body, scheme, titles, c.source)
            doc = chapter_document(c).encode("utf-8")
            records += struct.pack("<III", c.number, len(data), len(doc))
            data += doc
        write_file(os.path.join(tree, whole), bytes(data))
        write_file(os.path.join(tree, index), bytes(records))
        write_file(os.path.join(tree, tree_file),
                   ("# The chapters of the %s\n" % title + tree_text(chapters, scheme, ctl_quote))
                   .encode("cp1252", errors="replace"))
        if start:
            write_file(os.path.join(tree, start), contents_page(chapters, scheme, title))
        print("%s: %d chapters, %d bytes" % (scheme, len(chapters), len(data)))
    if len(argv) == 6:
        # Action kinds 6 (dictionary entry) and 7 (photo) of the find dialog and the keyword menu.
        for scheme, category, kind in (("dict", "find_dictionary", 6), ("photo", "find_photogalery", 7)):
            finds.write(argv[5], category, [(html.unescape(c.title), ["%d:500 %s:%d" % (kind, scheme, c.number)])
                                            for c in sorted(books[scheme], key=lambda c: c.number)])
    with open(os.path.join(sources, "books.css"), encoding="utf-8") as f:
        write_file(os.path.join(tree, STYLE), f.read())
    button_pictures(os.path.join(tree, "media/Browser/common.bmp"))
    for name in ("histtree.ctl", "iconbar.ldf", "helpiconbar.ldf", "statusbar.ldf", "navigator.ldf"):
        with open(os.path.join(sources, "browser", name), encoding="utf-8") as f:
            write_file(os.path.join(tree, "media/Browser", name), f.read())
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except BookError as e:
        print("books.py: %s" % e, file=sys.stderr)
        sys.exit(1)
