#!/usr/bin/python3
"""Gathers the seeds of the panel-file fuzz targets from the installation tree: the find
categories' indexes (the small ones whole), the object menus, and the small place
catalogues joined as the features target reads them (the names file's length in two bytes,
little-endian, the names file, the records file).

Usage: seeds.py <tree> <seed folder>
"""
import os
import shutil
import sys

MAX = 16384


def main():
    tree, out = sys.argv[1], sys.argv[2]
    for sub in ("idx", "kwd", "omn", "features"):
        os.makedirs(os.path.join(out, sub), exist_ok=True)
    find = os.path.join(tree, "media", "Find")
    for name in sorted(os.listdir(find)) if os.path.isdir(find) else []:
        path = os.path.join(find, name)
        ext = os.path.splitext(name)[1][1:]
        if ext in ("idx", "kwd") and os.path.getsize(path) <= MAX:
            shutil.copy(path, os.path.join(out, ext, name))
    menus = os.path.join(tree, "media", "menus")
    for name in sorted(os.listdir(menus)) if os.path.isdir(menus) else []:
        if os.path.getsize(os.path.join(menus, name)) <= 8192:
            shutil.copy(os.path.join(menus, name), os.path.join(out, "omn", name))
    features = os.path.join(tree, "catalogs", "features")
    for base in ("mars", "mars_lp", "moon_lp", "venus_lp", "observat"):
        try:
            names = open(os.path.join(features, base + ".nms"), "rb").read()
            records = open(os.path.join(features, base + ".top"), "rb").read()
        except OSError:
            continue
        if 2 + len(names) + len(records) > MAX:
            continue
        with open(os.path.join(out, "features", base), "wb") as f:
            f.write(len(names).to_bytes(2, "little") + names + records)
    # A stamp the build waits for, present even when the tree has no find files yet.
    stamp = os.path.join(out, "idx", "find_planets.idx")
    if not os.path.exists(stamp):
        open(stamp, "wb").close()


if __name__ == "__main__":
    main()
