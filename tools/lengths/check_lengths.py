#!/usr/bin/env python3
"""Checks that no file of the project's own code runs over 600 lines.

The code is every C++ source and header, Python and shell file, CMake file
and script under src/, tests/, bench/, tools/, fuzz/, cmake/ and scripts/,
and the top CMakeLists.txt; recorded data (tests/data/, tools/layout/) and
build trees are not code. Exits 1 and names each file over the limit with
its length, 0 when there is none.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LIMIT = 600
FOLDERS = ("src", "tests", "bench", "tools", "fuzz", "cmake", "scripts")
NOT_CODE = (os.path.join("tests", "data"), os.path.join("tools", "layout"))
SUFFIXES = (".cpp", ".h", ".py", ".sh", ".cmake")


def is_code(relative, path):
    name = os.path.basename(relative)
    if name == "CMakeLists.txt" or name.endswith(SUFFIXES):
        return True
    # A script is named without a suffix; its first line says what runs it.
    if relative.startswith("scripts" + os.sep) and "." not in name:
        with open(path, "rb") as opened:
            return opened.read(2) == b"#!"
    return False


def code_files(root):
    top = os.path.join(root, "CMakeLists.txt")
    if os.path.isfile(top):
        yield "CMakeLists.txt", top
    for folder in FOLDERS:
        for directory, folders, names in os.walk(os.path.join(root, folder)):
            relative_dir = os.path.relpath(directory, root)
            folders[:] = sorted(f for f in folders
                                if os.path.join(relative_dir, f) not in NOT_CODE and not f.startswith("."))
            for name in sorted(names):
                path = os.path.join(directory, name)
                relative = os.path.join(relative_dir, name)
                if os.path.isfile(path) and is_code(relative, path):
                    yield relative, path


def line_count(path):
    with open(path, "rb") as opened:
        data = opened.read()
    return data.count(b"\n") + (1 if data and not data.endswith(b"\n") else 0)


def long_files(root, limit=LIMIT):
    return [(relative, count) for relative, path in code_files(root)
            if (count := line_count(path)) > limit]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(HERE, "..", ".."), help="the project's top folder")
    arguments = parser.parse_args(argv)
    found = long_files(os.path.abspath(arguments.root))
    for relative, count in found:
        print(f"{relative}: {count} lines, over {LIMIT}")
    if found:
        print("lengths: split these files where their content divides")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
