#!/usr/bin/env python3
"""Fails on any block of six or more lines repeated to the letter under src/.

A line counts with its white space folded; blank lines, comments, include
lines and what else only names a file's dependencies (the other preprocessor
lines, forward declarations such as `class QMenu;`) do not count, nor lines
that only open or close (lone braces and brackets, `namespace vantry {`,
access labels), so a block repeats even when its comments differ, and a
four-line helper between namespace lines is no block. A block
repeats when it stands twice in one file (without overlapping itself) or in
two files. Each repeat is named once, as the longest run the two places
share: `a.cpp:10-24 ~ b.cpp:40-54`. Two lists beside this script name pairs
of files (`a.cpp ~ b.cpp`) whose repeats are passed over: kept-repeats.txt,
the pairs that differ in meaning, each with its reason, and
waiting-repeats.txt, the pairs found before this check that are still to be
folded; that list only shrinks, so a listed pair that no longer repeats fails
too. Exits 1 on a repeat or a stale line, 0 otherwise.
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
# Preprocessor lines (includes, guards) and forward declarations.
DEPENDENCY = re.compile(r"^(#|(class|struct) [A-Za-z_][A-Za-z_0-9:]*;$)")
# Lines that only open or close: lone punctuation, namespaces, access labels.
FRAME = re.compile(r"^([{}()\[\];,]+|namespace( [A-Za-z_][A-Za-z_0-9:]*)? \{|(public|protected|private|public slots|signals):)$")
SPACES = re.compile(r"\s+")
RAW_OPEN = re.compile(r'R"([^()\\\s]{0,16})\(')


def without_comments(text):
    """The text with every comment replaced by a space; strings, character
    literals and raw strings are kept as they are, line breaks too."""
    out = []
    i = 0
    length = len(text)
    while i < length:
        char = text[i]
        if char == "/" and text.startswith("//", i):
            end = text.find("\n", i)
            i = length if end < 0 else end
            out.append(" ")
            continue
        if char == "/" and text.startswith("/*", i):
            end = text.find("*/", i + 2)
            stop = length if end < 0 else end + 2
            out.append(" " + "\n" * text.count("\n", i, stop))
            i = stop
            continue
        if char == "R" and text.startswith('R"', i):
            match = RAW_OPEN.match(text, i)
            if match:
                closing = ")" + match.group(1) + '"'
                end = text.find(closing, match.end())
                stop = length if end < 0 else end + len(closing)
                out.append(text[i:stop])
                i = stop
                continue
        if char in "\"'":
            j = i + 1
            while j < length and text[j] != char and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
            continue
        out.append(char)
        i += 1
    return "".join(out)


def counted_lines(text):
    """(line number, folded text) for each line that counts."""
    lines = []
    for number, line in enumerate(without_comments(text).split("\n"), 1):
        folded = SPACES.sub(" ", line).strip()
        if not folded or DEPENDENCY.match(folded) or FRAME.match(folded):
            continue
        lines.append((number, folded))
    return lines


def read_tree(root):
    """Maps each source file (relative to root) to its counted lines."""
    files = {}
    for folder, subfolders, names in os.walk(root):
        subfolders.sort()
        for name in sorted(names):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                files[os.path.relpath(path, root)] = counted_lines(source.read())
    return files


def read_kept(path):
    """The pairs of files whose repeats stay, each as a frozenset of two paths."""
    kept = set()
    if not os.path.exists(path):
        return kept
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            first, _, second = line.partition("~")
            kept.add(frozenset((first.strip(), second.strip())))
    return kept


def find_repeats(files, least=6):
    """Each repeat once as (file a, first, last, file b, first, last), in
    line numbers, longest first."""
    windows = {}
    for name, lines in files.items():
        texts = [text for _, text in lines]
        for start in range(len(texts) - least + 1):
            windows.setdefault(tuple(texts[start:start + least]), []).append((name, start))

    def same(a, i, b, j):
        la, lb = files[a], files[b]
        return 0 <= i < len(la) and 0 <= j < len(lb) and la[i][1] == lb[j][1]

    found = []
    seen = set()
    for places in windows.values():
        if len(places) < 2:
            continue
        for index, (a, i) in enumerate(places):
            for b, j in places[index + 1:]:
                if a == b and abs(i - j) < least:
                    continue
                # Only the start of a run is reported; the run is extended to its end.
                if same(a, i - 1, b, j - 1):
                    continue
                run = least
                while same(a, i + run, b, j + run) and not (a == b and i + run >= j):
                    run += 1
                key = (a, i, b, j)
                if key in seen:
                    continue
                seen.add(key)
                la, lb = files[a], files[b]
                found.append((a, la[i][0], la[i + run - 1][0], b, lb[j][0], lb[j + run - 1][0], run))
    found.sort(key=lambda r: (-r[6], r[0], r[1], r[3], r[4]))
    return [r[:6] for r in found]


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(here, "..", "..", "src"),
                        help="the tree to read (default: the project's src/)")
    parser.add_argument("--kept", default=os.path.join(here, "kept-repeats.txt"),
                        help="pairs of files whose repeats stay")
    parser.add_argument("--waiting", default=os.path.join(here, "waiting-repeats.txt"),
                        help="pairs of files found repeating before the check, still to be folded")
    parser.add_argument("--least", type=int, default=6, help="how many lines make a repeat")
    options = parser.parse_args(argv)
    listed = read_kept(options.kept) | read_kept(options.waiting)
    found = find_repeats(read_tree(options.root), options.least)
    repeats = [r for r in found if frozenset((r[0], r[3])) not in listed]
    stale = listed - {frozenset((r[0], r[3])) for r in found}
    for pair in sorted(sorted(p) for p in stale):
        print(f"{' ~ '.join(pair) if len(pair) == 2 else pair[0] + ' ~ ' + pair[0]}: listed, but no longer "
              "repeats; drop its line")
    for a, a_first, a_last, b, b_first, b_last in repeats:
        print(f"{a}:{a_first}-{a_last} ~ {b}:{b_first}-{b_last}: the same lines to the letter; "
              "fold them into one place")
    if stale:
        return 1
    if repeats:
        print(f"{len(repeats)} repeated blocks of {options.least} or more lines", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
