#!/usr/bin/env python3
"""Prints the build targets that the tests of a CTest file need, one a line.

Usage: test_targets.py BUILD_DIR CTEST_DIR

Reads CTEST_DIR/CTestTestfile.cmake and the folders it names (subdirs) as CMake wrote
them, before anything is built: a GoogleTest program found at test time appears by the
path of its program, any other test by its command. Every program or argument that the
build makes (a file of BUILD_DIR that ninja knows how to make) is printed, relative to
BUILD_DIR, as ninja names it; the programs' own dependencies (libraries, data) come
with them. Fails when no test is found, so that a changed file layout cannot pass as
"nothing to build".
"""
import os
import re
import subprocess
import sys


def test_commands(folder, seen):
    """The first words of every test command of folder and the folders below it."""
    path = os.path.join(folder, 'CTestTestfile.cmake')
    if folder in seen or not os.path.exists(path):
        return
    seen.add(folder)
    text = open(path, encoding='utf-8').read()
    # GoogleTest programs: the program the discovery script looks for.
    for include in re.findall(r'include\("([^"]+_include\.cmake)"\)', text):
        found = re.search(r'if\(EXISTS "([^"]+)"\)', open(include, encoding='utf-8').read())
        if found:
            yield [found.group(1)]
    # Tests of add_test: the command and its arguments.
    for line in re.findall(r'^add_test\((.*)\)$', text, flags=re.M):
        yield re.findall(r'"([^"]*)"', line)
    for sub in re.findall(r'subdirs\("([^"]+)"\)', text):
        yield from test_commands(sub if os.path.isabs(sub) else os.path.join(folder, sub), seen)


def main():
    build, ctest_dir = (os.path.abspath(a) for a in sys.argv[1:3])
    candidates = set()
    count = 0
    for words in test_commands(ctest_dir, set()):
        count += 1
        for word in words:
            if word.startswith(build + '/'):
                candidates.add(os.path.relpath(word, build))
    if count == 0:
        sys.exit('no tests found under ' + ctest_dir)
    # Only files that ninja makes are targets (a folder or a source file is not).
    known = set(subprocess.run(['ninja', '-C', build, '-t', 'targets', 'all'], check=True, capture_output=True,
                               text=True).stdout.split('\n'))
    known = {line.rsplit(': ', 1)[0] for line in known if ': ' in line}
    targets = sorted(c for c in candidates if c in known)
    if not targets:
        sys.exit('no test program to build under ' + ctest_dir)
    print('\n'.join(targets))


if __name__ == '__main__':
    main()
