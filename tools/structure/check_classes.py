#!/usr/bin/env python3
"""Checks that a class is one idea: its members are defined in one source.

Read as tokens (tools/tokens), like the cheap pass of check_structure.py: a
class a header defines, whose members are defined at file scope
(`Class::member(`, a nested class as `Outer::Inner::member(`) in more than
one source, is named with the members each source defines. Two classes of
one name whose members are defined in two sources are named the same way:
one name is one class. A service too big for one file is a small facade over
collaborators of one idea each.

The classes listed in split-classes.txt beside this script, each with its
reason, may stay over the sources their line names and pass; a class over
other sources than its line's fails, and so does a line whose class is in
one source now.

Exits 1 naming each class over several sources; 0 when there is none but the
listed; 2 when the list cannot be read.
"""
import argparse
import collections
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
sys.path.insert(0, os.path.join(HERE, "..", "layers"))
import check_layers  # noqa: E402
import cpp_tokens  # noqa: E402
from check_structure import HEADER_SUFFIXES, SOURCE_SUFFIXES, KnownError, defined_classes, \
    file_scope_definitions, read_known  # noqa: E402

DECLARED = os.path.join(HERE, "split-classes.txt")
# Shown for each source; the count says how many more there are.
SHOWN_MEMBERS = 5


def split_classes(root):
    """Maps each class a header defines whose members are defined in more
    than one source to {source: its members}."""
    in_headers = set()
    defined = collections.defaultdict(dict)  # class -> source -> members
    for path, relative in check_layers.source_files(root):
        relative = relative.replace(os.sep, "/")
        if not relative.endswith(HEADER_SUFFIXES + SOURCE_SUFFIXES):
            continue
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        if relative.endswith(HEADER_SUFFIXES):
            if "class" in text or "struct" in text:
                in_headers |= defined_classes(cpp_tokens.code(cpp_tokens.lex(text)))
        elif "::" in text:
            tokens = cpp_tokens.code(cpp_tokens.lex(text))
            for name, members in file_scope_definitions(tokens, qualified=True, file=relative).items():
                defined[name][relative] = members
    return {name: sources for name, sources in defined.items()
            if len(sources) > 1 and name.rsplit("::", 1)[-1] in in_headers}


def report(found, declared, shown_root, listed):
    """(the lines that fail, the lines of the declared classes)."""
    refused, allowed, seen = [], [], set()
    for name in sorted(found):
        sources = found[name]
        key = (name, frozenset(sources))
        lines = [f"class {name}: members defined in {len(sources)} sources (one class over several, "
                 "or classes of one name)"]
        if key in declared:
            seen.add(key)
            number, reason = declared[key]
            lines.append(f"    declared ({listed}:{number}): {reason}")
        else:
            lines += [f"    not the sources {listed}:{number} declares: it has {', '.join(sorted(files))}"
                      for (other, files), (number, _) in sorted(declared.items(), key=lambda k: k[1])
                      if other == name]
        for source in sorted(sources):
            members = sorted(sources[source])
            more = f" and {len(members) - SHOWN_MEMBERS} more" if len(members) > SHOWN_MEMBERS else ""
            lines.append(f"    {shown_root}/{source}: {', '.join(members[:SHOWN_MEMBERS])}{more}")
        (allowed if key in declared else refused).extend(lines)
    for (name, files), (number, _) in sorted(declared.items(), key=lambda k: k[1]):
        # A class over other sources than its line's is named above.
        if name not in found:
            refused.append(f"{listed}:{number}: the members of class {name} are defined in one source now; "
                           "remove the line")
    return refused, allowed


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(HERE, "..", "..", "src"),
                        help="the source folder (default: src/ of this checkout)")
    parser.add_argument("--declared", default=DECLARED,
                        help="the classes that may stay over several sources (default: split-classes.txt here)")
    arguments = parser.parse_args(argv)
    root = os.path.normpath(arguments.root)
    try:
        declared = read_known(arguments.declared)
    except (OSError, KnownError) as error:
        print(f"classes: {error}", file=sys.stderr)
        return 2
    refused, allowed = report(split_classes(root), declared, os.path.basename(root),
                              os.path.basename(arguments.declared))
    for line in refused + allowed:
        print(line)
    if refused:
        print("classes: a class's members are defined in more than one source", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
