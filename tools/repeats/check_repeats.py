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

Two lists beside this script name the repeats that are passed over, each
as the pair of files and the block they share, by its text's hash
(`a.cpp ~ b.cpp @ 3f09c2a1d4e7`, the hash the check prints), so a new repeat
between the same two files still fails. kept-repeats.txt holds the blocks
that differ in meaning, each with its reason after a '#'; a line
`include block: a.h ~ b.h @ ...` names an include block (a run of
preprocessor lines, forward declarations and namespace lines, a header's
list of what it needs). waiting-repeats.txt holds the blocks found before
this check that are still to be folded; that list only shrinks. A listed
block that no longer repeats fails too, as does a kept line without its
reason or its hash. Exits 1 on any of these, 0 otherwise.
"""
import argparse
import hashlib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
from cpp_tokens import without_comments  # noqa: E402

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
BLOCK_HASH = re.compile(r"^[0-9a-f]{12}$")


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


def block_hash(texts):
    """The hash that names a block: of its counted lines, folded, one a line."""
    return hashlib.sha256("\n".join(texts).encode("utf-8")).hexdigest()[:12]


def read_listing(path, needs_reason):
    """The listed blocks as (frozenset of one or two paths, the block's hash,
    whether it is an include block) with each listed line's place, and the
    problems of the lines: a kept line owes its reason, every line its hash."""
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
            entry, at, block = entry.partition("@")
            first, tilde, second = entry.partition("~")
            where = f"{os.path.basename(path)}:{number}"
            if not tilde or not first.strip() or not second.strip():
                problems.append(f"{where}: not a pair `a ~ b @ block`")
                continue
            if not BLOCK_HASH.match(block.strip()):
                problems.append(f"{where}: {entry.strip()} names no block; add ` @ ` and the block's hash "
                                "the check prints")
                continue
            if needs_reason and not (hashed and reason.strip()):
                problems.append(f"{where}: {entry.strip()} is kept without its reason; say it after a '#'")
            listed[(frozenset((first.strip(), second.strip())), block.strip(), include_only)] = where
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
                texts = [text for _, text in la[i:i + run]]
                include_block = all(DEPENDENCY.match(text) for text in texts)
                found.append((a, la[i][0], la[i + run - 1][0], b, lb[j][0], lb[j + run - 1][0], include_block,
                              block_hash(texts), run))
    found.sort(key=lambda r: (-r[8], r[0], r[1], r[3], r[4]))
    return [r[:8] for r in found]


def main(argv=None):
    here = HERE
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
        return (pair, repeat[7], False) in listed or (repeat[6] and (pair, repeat[7], True) in listed)

    repeats = [r for r in found if not passed(r)]
    seen = {(frozenset((r[0], r[3])), r[7], False) for r in found}
    seen |= {(frozenset((r[0], r[3])), r[7], True) for r in found if r[6]}
    for problem in problems:
        print(problem)
    for (pair, block, include_only), where in sorted(listed.items(), key=lambda item: item[1]):
        if (pair, block, include_only) in seen:
            continue
        names = sorted(pair) * (3 - len(pair))
        kind = "include block " if include_only else ""
        print(f"{where}: {kind}{names[0]} ~ {names[1]} @ {block} is listed, but no longer repeats; drop its line")
        problems.append(where)
    for a, a_first, a_last, b, b_first, b_last, include_block, block in repeats:
        what = "the same include block" if include_block else "the same lines to the letter"
        print(f"{a}:{a_first}-{a_last} ~ {b}:{b_first}-{b_last}: {what} (block {block}); fold them into one place")
    if problems:
        return 1
    if repeats:
        print(f"{len(repeats)} repeated blocks of {options.least} or more lines", file=sys.stderr)
        return 1
    return 0

if __name__ == "__main__":
    sys.exit(main())
