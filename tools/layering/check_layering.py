#!/usr/bin/python3
"""Checks that the source tree's folders keep their order and size.

Includes are bare names ("MainTimer.h", "mfc/CWnd.h") found through the include folders of
the targets, so each one is resolved here against the tree: a name beside the including
file (or relative to it, "../x.h") is that file; otherwise the one header of the tree whose
path ends with the name. A name no header of the tree ends with (system and generated
headers) is left alone. Rules, each from a folder to the folders it must not include from:

  quorvane/toolkit/  never from quorvane/panels, shell, objinfo, diary, userobjects
  quorvane/panels/, objinfo/, diary/, userobjects/   never from quorvane/shell
  platform/          never from quorvane

Size: a source file of quorvane/ or platform/corvella/engine/ over 900 lines says why in its
opening comment, with the words "one file" (for example "Kept as one file: ...").

Usage: check_layering.py SOURCE_DIR. Prints each breach and exits 1 when there is one.
"""
import os
import re
import sys

SOURCE_SUFFIXES = ('.cpp', '.cc', '.c', '.h', '.hpp', '.inc')
SKIPPED_DIRS = {'.git', 'node_modules'}
LINE_LIMIT = 900
SIZE_FOLDERS = ('quorvane/', 'platform/corvella/engine/')

# (folder of the including file, folders its includes must not resolve into)
RULES = [
    ('quorvane/toolkit/', ['quorvane/panels/', 'quorvane/shell/', 'quorvane/objinfo/', 'quorvane/diary/',
                           'quorvane/userobjects/']),
    ('quorvane/panels/', ['quorvane/shell/']),
    ('quorvane/objinfo/', ['quorvane/shell/']),
    ('quorvane/diary/', ['quorvane/shell/']),
    ('quorvane/userobjects/', ['quorvane/shell/']),
    ('platform/', ['quorvane/']),
]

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
        for folder, forbidden in RULES:
            if not f.startswith(folder):
                continue
            for match in INCLUDE.finditer(text):
                target = resolve(match.group(1), f, file_set, by_basename)
                if target and any(target.startswith(bad) for bad in forbidden):
                    line = text.count('\n', 0, match.start()) + 1
                    breaches.append(f'{f}:{line}: includes {target} ({folder} stands below it)')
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
