#!/usr/bin/python3
"""Checks that each computing library exports its interface only.

Usage: check_exports.py LIBRARY.so...

A shared library that exports the standard library's template instantiations (std::,
__gnu_cxx::) makes every program that links it bind to its copies of them, and one that
exports the resolvers of functions compiled for several instruction sets offers callers
entry points that are not part of its interface. Each library's version script keeps them
inside; this check fails, naming the symbols, when one comes back.
"""
import subprocess
import sys

# Mangled prefixes of names that live in the standard library's namespaces, with their
# const, typeinfo, vtable, guard-variable and local-static forms.
STD_PREFIXES = ("_ZSt", "_ZNSt", "_ZNKSt", "_ZN9__gnu_cxx", "_ZNK9__gnu_cxx",
                "_ZTISt", "_ZTSSt", "_ZTVSt", "_ZTINSt", "_ZTSNSt", "_ZTVNSt",
                "_ZGVZNSt", "_ZGVZSt", "_ZZNSt", "_ZZSt", "_ZZNKSt")


def exported(path):
    """(type, name) of every symbol the library defines in its dynamic table."""
    out = subprocess.run(["nm", "-D", "--defined-only", path], check=True,
                         capture_output=True, text=True).stdout
    for line in out.splitlines():
        parts = line.split()
        if len(parts) == 3:
            yield parts[1], parts[2]


def stray(path):
    """The exported names that are not the library's own interface."""
    bad = []
    for kind, name in exported(path):
        if name.startswith(STD_PREFIXES):
            bad.append(name + "  (standard library instantiation)")
        elif kind == "i" or name.endswith(".resolver") or ".resolver" in name:
            bad.append(name + "  (instruction-set resolver)")
    return bad


def main(paths):
    failed = False
    for path in paths:
        bad = stray(path)
        names = sum(1 for _ in exported(path))
        if bad:
            failed = True
            print(f"{path}: {len(bad)} of {names} exported names are not its interface:")
            for name in bad:
                print("   ", name)
        else:
            print(f"{path}: {names} exported names, all its interface")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
