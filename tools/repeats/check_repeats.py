#!/usr/bin/env python3
"""Fails on any block of six or more lines repeated to the letter under src/.

A line counts with its white space folded; blank lines, comments, include
lines and lines of lone punctuation (braces, brackets, `};`) do not count, so
a block repeats even when its comments or includes differ. Every other line
counts: access labels, namespace lines, forward declarations and the other
preprocessor lines too, since a header that repeats its neighbour's
declarations under the same labels repeats it. A block repeats when it
stands twice in one file (without overlapping itself) or in two files. Each
repeat is named once, as the longest run the two places share:
`a.cpp:10-24 ~ b.cpp:40-54`.

Two lists beside this script name pairs of files (`a.cpp ~ b.cpp`) whose
repeats are passed over. kept-repeats.txt holds the pairs that differ in
meaning, each with its reason after a '#'; a line `include block: a.h ~ b.h`
passes only the pair's include blocks (runs of preprocessor lines, forward
declarations and namespace lines, a header's list of what it needs), so code
the two repeat later still fails. waiting-repeats.txt holds the pairs found
before this check that are still to be folded; that list only shrinks. A
listed pair that no longer repeats (in the kind listed) fails too, as does a
kept line without its reason. Exits 1 on any of these, 0 otherwise.
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
INCLUDE = re.compile(r"^# ?include\b")
# Lines of lone punctuation: they only open or close.
PUNCTUATION = re.compile(r"^[{}()\[\];,]+$")
# What an include block is made of besides its includes: the other
# preprocessor lines (guards, `#pragma once`), forward declarations and
# namespace lines.
DEPENDENCY = re.compile(r"^(#|(class|struct) [A-Za-z_][A-Za-z_0-9:]*;$|namespace( [A-Za-z_][A-Za-z_0-9:]*)? \{$)")
INCLUDE_BLOCK = "include block:"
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
        if not folded or INCLUDE.match(folded) or PUNCTUATION.match(folded):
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


def read_listing(path, needs_reason):
    """The listed pairs as (frozenset of one or two paths, whether only include
    blocks are passed) with each listed line's number, and the problems of the
    lines: a kept line owes its reason."""
    listed = {}
    problems = []
    if not os.path.exists(path):
        return listed, problems
    with open(path, encoding="utf-8") as listing:
        for number, line in enumerate(listing, 1):
            entry, hashed, reason = line.partition("#")
            entry = entry.strip()
            if not entry:
                continue
            include_only = entry.startswith(INCLUDE_BLOCK)
            if include_only:
                entry = entry[len(INCLUDE_BLOCK):].strip()
            first, tilde, second = entry.partition("~")
            where = f"{os.path.basename(path)}:{number}"
            if not tilde or not first.strip() or not second.strip():
                problems.append(f"{where}: not a pair `a ~ b`")
                continue
            if needs_reason and not (hashed and reason.strip()):
                problems.append(f"{where}: {entry} is kept without its reason; say it after a '#'")
            listed[(frozenset((first.strip(), second.strip())), include_only)] = where
    return listed, problems


def find_repeats(files, least=6):
    """Each repeat once as (file a, first, last, file b, first, last, whether
    it is an include block), in line numbers, longest first."""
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
                include_block = all(DEPENDENCY.match(text) for _, text in la[i:i + run])
                found.append((a, la[i][0], la[i + run - 1][0], b, lb[j][0], lb[j + run - 1][0], include_block,
                              run))
    found.sort(key=lambda r: (-r[7], r[0], r[1], r[3], r[4]))
    return [r[:7] for r in found]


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
    kept, problems = read_listing(options.kept, needs_reason=True)
    waiting, waiting_problems = read_listing(options.waiting, needs_reason=False)
    listed = {**waiting, **kept}
    problems += waiting_problems
    found = find_repeats(read_tree(options.root), options.least)

    def passed(repeat):
        pair = frozenset((repeat[0], repeat[3]))
        return (pair, False) in listed or (repeat[6] and (pair, True) in listed)

    repeats = [r for r in found if not passed(r)]
    seen = {(frozenset((r[0], r[3])), False) for r in found}
    seen |= {(frozenset((r[0], r[3])), True) for r in found if r[6]}
    for problem in problems:
        print(problem)
    for (pair, include_only), where in sorted(listed.items(), key=lambda item: item[1]):
        if (pair, include_only) in seen:
            continue
        names = sorted(pair) * (3 - len(pair))
        kind = "include block " if include_only else ""
        print(f"{where}: {kind}{names[0]} ~ {names[1]} is listed, but no longer repeats; drop its line")
        problems.append(where)
    for a, a_first, a_last, b, b_first, b_last, include_block in repeats:
        what = "the same include block" if include_block else "the same lines to the letter"
        print(f"{a}:{a_first}-{a_last} ~ {b}:{b_first}-{b_last}: {what}; fold them into one place")
    if problems:
        return 1
    if repeats:
        print(f"{len(repeats)} repeated blocks of {options.least} or more lines", file=sys.stderr)
        return 1
    return 0

if __name__ == "__main__":
    sys.exit(main())
