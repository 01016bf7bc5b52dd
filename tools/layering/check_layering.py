#!/usr/bin/python3
"""Checks that the source tree's folders keep their order and size.

Includes are bare names ("MainTimer.h", "mfc/CWnd.h") found through the include folders of
the targets, so each one is resolved here against the tree: a name beside the including
file (or relative to it, "../x.h") is that file; otherwise the one header of the tree whose
path ends with the name. A name no header of the tree ends with (system and generated
headers) is left alone.

Order: LADDER lists the folders lowest first, one step a line. A source of a folder on the
ladder (its tests and fuzz targets too) includes only from its own folder, from folders of
lower steps and from folders off the ladder (cmake/testsupport); never from a higher step,
and never from another folder of its own step. A file belongs to the longest folder of the
ladder its path starts with (platform/corvella/engine/ is not platform/corvella/). So the
libraries include nothing of platform/ or quorvane/, and platform/ nothing of quorvane/.

Size: a source file of the libraries, platform/ or quorvane/ over 900 lines says why in its
opening comment, with the words "one file" (for example "Kept as one file: ...").

Usage: check_layering.py SOURCE_DIR. Prints each breach and exits 1 when there is one.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.cc', '.c', '.h', '.hpp', '.inc')
SKIPPED_DIRS = {'.git', 'node_modules'}
LINE_LIMIT = 900
SIZE_FOLDERS = ('mathvoro/', 'ephemix/', 'orbitane/', 'almavent/', 'platform/', 'quorvane/')

# Lowest first; the README's folder tables read in the same order.
LADDER = [
    ['mathvoro/'],
    ['ephemix/'],
    ['orbitane/'],
    ['almavent/'],
    ['platform/utils/'],
    ['platform/win/'],
    ['platform/mfc/', 'platform/facetra/'],
    ['platform/dabrisk/', 'platform/corvella/'],
    ['platform/brovik/', 'platform/clipvane/', 'platform/prenta/', 'platform/vfw/'],
    ['platform/uocatalog/'],
    ['platform/corvella/engine/'],
    ['quorvane/files/'],
    ['quorvane/toolkit/'],
    ['quorvane/panels/'],
    ['quorvane/objinfo/'],
    ['quorvane/diary/', 'quorvane/userobjects/'],
    ['quorvane/shell/'],
]
STEP = {folder: step for step, folders in enumerate(LADDER) for folder in folders}


def ladder_folder(path):
    """The longest folder of the ladder that path lies in, or None."""
    found = [folder for folder in STEP if path.startswith(folder)]
    return max(found, key=len) if found else None


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)


def tree_files(root):
    """Paths (relative, with '/') of the tree's sources, leaving out build folders."""
    found = []
    for folder, dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root).replace(os.sep, '/')
        rel = '' if rel == '.' else rel + '/'
        # Build folders hold a CMakeCache.txt; they are not part of the tree.
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS
                         and not os.path.exists(os.path.join(folder, d, 'CMakeCache.txt')))
        found.extend(rel + f for f in sorted(files) if f.endswith(SOURCE_SUFFIXES))
    return found


def resolve(name, including, files, by_basename):
    """The tree's file an include line names, or None when the tree holds none."""
    here = os.path.dirname(including)
    beside = os.path.normpath(os.path.join(here, name)).replace(os.sep, '/')
    if beside in files:
        return beside
    candidates = [f for f in by_basename.get(os.path.basename(name), []) if f == name or f.endswith('/' + name)]
    if len(candidates) == 1:
        return candidates[0]
    if candidates:
        # Several headers of one name: the nearest to the including file is the one its
        # folder's targets see first.
        return max(candidates, key=lambda f: len(os.path.commonprefix([f, including])))
    return None


def opening_comment(text):
    lines = []
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith(('//', '/*', '*')) or (lines and not stripped.startswith('#') and stripped):
            lines.append(stripped)
        elif stripped or lines:
            break
    return ' '.join(lines)


def check(root):
    files = tree_files(root)
    file_set = set(files)
    by_basename = {}
    for f in files:
        by_basename.setdefault(os.path.basename(f), []).append(f)
    breaches = []
    for f in files:
        with open(os.path.join(root, f), encoding='utf-8', errors='replace') as stream:
            text = stream.read()
        here = ladder_folder(f)
        if here:
            for match in INCLUDE.finditer(text):
                target = resolve(match.group(1), f, file_set, by_basename)
                there = ladder_folder(target) if target else None
                if not there or there == here or STEP[there] < STEP[here]:
                    continue
                line = text.count('\n', 0, match.start()) + 1
                relation = 'beside it' if STEP[there] == STEP[here] else 'above it'
                breaches.append(f'{f}:{line}: includes {target} ({there} stands {relation}, not below {here})')
        if f.startswith(SIZE_FOLDERS):
            count = text.count('\n')
            if count > LINE_LIMIT and 'one file' not in opening_comment(text):
                breaches.append(f'{f}: {count} lines, over {LINE_LIMIT}, and its opening comment does not say '
                                'why it is kept as one file')
    return breaches


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    breaches = check(sys.argv[1])
    for b in breaches:
        print(b)
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
