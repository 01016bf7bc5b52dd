"""The bodies the find files and the object menus name, with their numbers.

Planets and moons: the body list of the ephemeris library (orbitane/bodytable.cpp), numbered
as it numbers them (planets 1-9, the Sun 10; moons 100 * planet + n). Asteroids: numbers and
preliminary designations of the Minor Planet Center. Comets: numbered periodic comets, by
their number, with their designation.
"""

# number, name, has a surface
PLANETS = [(10, "Sun", False), (1, "Mercury", True), (2, "Venus", True), (3, "Earth", True), (4, "Mars", True),
           (5, "Jupiter", False), (6, "Saturn", False), (7, "Uranus", False), (8, "Neptune", False), (9, "Pluto", True)]

MOONS = {
    3: [(301, "Moon")],
    4: [(401, "Phobos"), (402, "Deimos")],
    5: [(501, "Io"), (502, "Europa"), (503, "Ganymede"), (504, "Callisto"), (505, "Amalthea"), (506, "Himalia"),
        (507, "Elara"), (508, "Pasiphae"), (509, "Sinope"), (510, "Lysithea"), (511, "Carme"), (512, "Ananke"),
        (513, "Leda"), (514, "Thebe"), (515, "Adrastea"), (516, "Metis")],
    6: [(601, "Mimas"), (602, "Enceladus"), (603, "Tethys"), (604, "Dione"), (605, "Rhea"), (606, "Titan"),
        (607, "Hyperion"), (608, "Iapetus"), (609, "Phoebe"), (610, "Janus"), (611, "Epimetheus"), (612, "Helene"),
        (613, "Telesto"), (614, "Calypso"), (615, "Atlas"), (616, "Prometheus"), (617, "Pandora"), (618, "Pan")],
    7: [(701, "Ariel"), (702, "Umbriel"), (703, "Titania"), (704, "Oberon"), (705, "Miranda"), (706, "Cordelia"),
        (707, "Ophelia"), (708, "Bianca"), (709, "Cressida"), (710, "Desdemona"), (711, "Juliet"), (712, "Portia"),
        (713, "Rosalind"), (714, "Belinda"), (715, "Puck"), (716, "Caliban"), (717, "Sycorax")],
    8: [(801, "Triton"), (802, "Nereid"), (803, "Naiad"), (804, "Thalassa"), (805, "Despina"), (806, "Galatea"),
        (807, "Larissa"), (808, "Proteus")],
    9: [(901, "Charon")],
}
MOON_GROUPS = {5: "Jupiter's moons", 6: "Saturn's moons", 7: "Uranus's moons", 8: "Neptune's moons"}


def all_moons():
    return [m for planet in sorted(MOONS) for m in MOONS[planet]]


# MPC number, name, preliminary designation ("" when none is well known), groups of the menus
ASTEROIDS = [
    (1, "Ceres", "A899 OF"), (2, "Pallas", "A802 FA"), (3, "Juno", "A804 RA"), (4, "Vesta", "A807 FA"),
    (5, "Astraea", "A845 XA"), (6, "Hebe", "A847 NA"), (7, "Iris", "A847 PA"), (8, "Flora", "A847 UA"),
    (9, "Metis", "A848 HA"), (10, "Hygiea", "A849 GA"), (15, "Eunomia", "A851 OA"), (16, "Psyche", "A852 FA"),
    (21, "Lutetia", "A852 VA"), (31, "Euphrosyne", "A854 RA"), (52, "Europa", "A858 CA"),
    (87, "Sylvia", "A866 KA"), (243, "Ida", "A884 SA"), (253, "Mathilde", "A885 VA"), (433, "Eros", "A898 PA"),
    (511, "Davida", "A903 KB"), (704, "Interamnia", "A910 TC"), (951, "Gaspra", "A916 SA"),
    (1566, "Icarus", "1949 MA"), (1620, "Geographos", "1951 RA"), (2867, "Steins", "1969 VC"),
    (4179, "Toutatis", "1989 AC"), (4660, "Nereus", "1982 DB"), (5535, "Annefrank", "1942 EM"),
    (9969, "Braille", "1992 KD"), (25143, "Itokawa", "1998 SF36"), (65803, "Didymos", "1996 GT"),
    (99942, "Apophis", "2004 MN4"), (101955, "Bennu", "1999 RQ36"), (162173, "Ryugu", "1999 JU3"),
    (152830, "Dinkinesh", "1999 VD57"), (52246, "Donaldjohanson", "1981 EQ5"),
    (136199, "Eris", "2003 UB313"), (136108, "Haumea", "2003 EL61"), (136472, "Makemake", "2005 FY9"),
    (90377, "Sedna", "2003 VB12"), (50000, "Quaoar", "2002 LM60"), (486958, "Arrokoth", "2014 MU69"),
]
ASTEROID_GROUPS = {
    "Asteroids:Largest": [1, 2, 4, 10, 704, 52, 511, 87, 15, 16, 31],
    "Asteroids:Visited by Space probes": [951, 243, 253, 433, 9969, 5535, 25143, 21, 2867, 4, 1, 4179, 162173, 101955,
                                          486958, 65803, 152830, 52246],
    "Asteroids:Potentially hazardous": [1566, 1620, 4179, 4660, 99942, 101955],
}

# periodic number, name, designation
COMETS = [
    (1, "Halley", "1P/Halley"), (2, "Encke", "2P/Encke"), (9, "Tempel 1", "9P/Tempel"),
    (19, "Borrelly", "19P/Borrelly"), (21, "Giacobini-Zinner", "21P/Giacobini-Zinner"),
    (26, "Grigg-Skjellerup", "26P/Grigg-Skjellerup"), (55, "Tempel-Tuttle", "55P/Tempel-Tuttle"),
    (67, "Churyumov-Gerasimenko", "67P/Churyumov-Gerasimenko"), (81, "Wild 2", "81P/Wild"),
    (103, "Hartley 2", "103P/Hartley"), (109, "Swift-Tuttle", "109P/Swift-Tuttle"),
    (153, "Ikeya-Zhang", "153P/Ikeya-Zhang"), (12, "Pons-Brooks", "12P/Pons-Brooks"),
    (17, "Holmes", "17P/Holmes"), (29, "Schwassmann-Wachmann 1", "29P/Schwassmann-Wachmann"),
]
COMET_GROUPS = {
    "Comets:Great comets before 1500 AD": [1, 109, 55],
    "Comets:Great comets after 1500 AD": [1, 153, 12, 17],
    "Comets:Visited by Space probes": [1, 21, 26, 19, 81, 9, 103, 67],
}
