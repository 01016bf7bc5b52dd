"""The 88 constellations' abbreviations and Latin names from the shared list, in the order
the ephemeris library numbers them (alphabetical Latin names, "Leo" before "Leo Minor").

The shared list spells Ophiuchus without its "h"; the names are put right here, where every
table of the program that shows them is made from the list.
"""
import os

CORRECTIONS = {"Oph": "Ophiuchus"}


def read(shared):
    """[(abbreviation, name)] in the library's order."""
    rows = []
    with open(os.path.join(shared, "constellations", "constellation_names.dat"), encoding="utf-8") as f:
        for line in f:
            parts = line.strip().split(None, 1)
            if len(parts) == 2 and not line.startswith("#"):
                rows.append((parts[0], CORRECTIONS.get(parts[0], parts[1].strip())))
    rows.sort(key=lambda r: r[1] + "\t")
    return rows
