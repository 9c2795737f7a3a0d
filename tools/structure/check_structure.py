#!/usr/bin/env python3
"""Checks that the files under src/ call one another one way, and that a
class is one idea.

Three rules, read from the code rather than from lines:

- Files: the units of one top-level folder of src/ include one another one
  way, around no ring of any length. A unit is a header and the source of
  the same stem beside it (Foo.h and Foo.cpp); unit A includes unit B when a
  file of A includes B's header, in quotes or in angle brackets. The
  includes are read as tokens (tools/tokens), so a comment or a string
  holds none.
- Split classes: a class a header defines has its members defined at file
  scope (`Class::member(`, a nested class as `Outer::Inner::member(`) in one
  source, however the calls between its sources run, one way or none. Two
  classes of one name over two sources are one name for two ideas, and fail
  the same way. Read as tokens. The classes split-classes.txt beside this
  script declares, each with its reason, may stay over the sources their line
  names; a class over other sources fails, and so does a line whose class is
  in one source now. A class too big for one file is split into classes.
- Classes: the files a class's members are defined in call one another one
  way: no ring of them in which each calls (or takes the address of, or
  names) members the next defines. The candidates are found cheaply first,
  as tokens: a class a header defines, whose members are defined at file
  scope (`Class::member(`) in sources that each mention a name the next
  defines, around a ring. Only those sources are parsed, with libclang
  (python3-clang-14, which scripts/bootstrap installs) and the flags the
  build's compile_commands.json gives them or their unity batch, in
  parallel, over one precompiled header for each class's sources.
  libclang 14 does not read every expression of C++23; a member used only in
  one it cannot read goes unseen, and the check says how many there were.

Units or files that reach one another are named together, with a shortest
ring through them and what makes each link (the includes, the members
used). The rings of classes listed in known-rings.txt beside this script,
each with its reason, are named as known and pass; a ring that differs from
its line fails, and so does a line whose ring is gone.

Exits 1 and names each ring with its links and each split class with the
members each source defines; exits 0 when there is none but the known and
the declared, 2 when the build's commands, libclang or a readable list of
the known rings or the declared classes are missing.
"""
import argparse
import collections
import concurrent.futures
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
sys.path.insert(0, os.path.join(HERE, "..", "layers"))
import check_layers  # noqa: E402
import cpp_tokens  # noqa: E402
from clang_reading import (HEADER_SUFFIXES, SetupError, compile_arguments, load_clang,  # noqa: E402
                           precompile_headers, read_class_uses, with_precompiled)

SOURCE_SUFFIXES = (".cpp", ".cc")
# Shown for each link of a ring; the count says how many more there are.
SHOWN_USES = 6
KNOWN_RINGS = os.path.join(HERE, "known-rings.txt")
DECLARED_SPLITS = os.path.join(HERE, "split-classes.txt")
# Shown for each source of a split class; the count says how many more there are.
SHOWN_MEMBERS = 5


def unit_of(relative):
    return os.path.splitext(relative)[0]


def top_folder(relative):
    return relative.split("/", 1)[0]


def rings(links):
    """The groups of a graph given by its links ({(a, b): what makes it})
    whose members all reach one another, as (the members in order, a
    shortest ring through the first, the links between members: the ring's
    in its order, then the rest)."""
    edges = collections.defaultdict(set)
    for a, b in links:
        edges[a].add(b)
    found = []
    for group in sorted(check_layers.find_cycles(edges)):
        members = set(group)
        ring = check_layers.shortest_ring(edges, group)
        along = list(zip(ring, ring[1:] + ring[:1]))
        inside = along + [(a, b) for a in group for b in sorted(edges[a]) if b in members and (a, b) not in along]
        found.append((group, ring, inside))
    return found


def ring_heading(group, ring, links, shown_root, pair, words):
    """How a group is named: a pair as `a <-> b: pair`, a group that is one
    ring and no more as `a -> b -> c -> a: words around a ring`, any other as
    its members and one ring through them."""
    shown = [f"{shown_root}/{member}" for member in group]
    if len(group) == 2:
        return f"{shown[0]} <-> {shown[1]}: {pair}"
    path = " -> ".join(f"{shown_root}/{member}" for member in ring + ring[:1])
    if len(links) == len(group):
        return f"{path}: {words} around a ring"
    return f"{', '.join(shown)}: {words} around rings such as {path}"


# --- files that include one another -----------------------------------------


def unit_includes(root):
    """Maps (including unit, included unit) to the includes that make the
    edge, as (file, line, included as written); only headers count as
    targets, and a unit's own header does not."""
    edges = collections.defaultdict(list)
    for including, line, included in check_layers.read_includes(root):
        including = including.replace(os.sep, "/")
        target = check_layers.resolve(root, including, included)
        if target is None or not target.endswith(HEADER_SUFFIXES):
            continue
        source_unit, target_unit = unit_of(including), unit_of(target)
        if source_unit != target_unit:
            edges[(source_unit, target_unit)].append((including, line, included))
    return edges


def include_rings(root):
    """The units of one top-level folder that include one another, as
    (the units, a shortest ring, {link: its includes} in the links' order);
    units of two folders are left to the layers check."""
    edges = {link: includes for link, includes in unit_includes(root).items()
             if top_folder(link[0]) == top_folder(link[1])}
    return [(group, ring, {link: edges[link] for link in inside}) for group, ring, inside in rings(edges)]


def report_includes(found, shown_root):
    lines = []
    for group, ring, links in found:
        lines.append(ring_heading(group, ring, links, shown_root, "the two files include each other",
                                  "the files include one another"))
        for includes in links.values():
            for including, line, included in includes:
                lines.append(f"    {shown_root}/{including}:{line} -> {included}")
    return lines


# --- the rings known until their class is split -----------------------------


class KnownError(Exception):
    pass


def read_known(path):
    """The known rings: (class name, its files) mapped to (line number,
    reason), one a line as `class Name: a.cpp b.cpp ...  # reason`."""
    known = {}
    with open(path, encoding="utf-8") as lines:
        for number, line in enumerate(lines, 1):
            ring, _, reason = line.partition("#")
            if not ring.strip():
                continue
            # The name may hold `::`: the colon that ends it is the one before a space.
            head, colon, files = ring.replace("\t", " ").partition(": ")
            words = head.split()
            if not colon or len(words) != 2 or words[0] != "class" or len(files.split()) < 2:
                raise KnownError(f"{path}:{number}: not `class Name: a.cpp b.cpp ...  # reason`")
            if not reason.strip():
                raise KnownError(f"{path}:{number}: the ring of {words[1]} has no reason after a '#'")
            key = (words[1], frozenset(files.split()))
            if key in known:
                raise KnownError(f"{path}:{number}: the ring of {words[1]} is listed twice")
            known[key] = (number, reason.strip())
    return known


# --- classes whose members are defined in more than one source --------------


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


def report_splits(found, declared, shown_root, listed):
    """(the lines that fail, the lines of the declared classes)."""
    refused, allowed = [], []
    for name in sorted(found):
        sources = found[name]
        key = (name, frozenset(sources))
        lines = [f"class {name}: members defined in {len(sources)} sources (one class over several, "
                 "or classes of one name)"]
        if key in declared:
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


# --- classes over files that call each other --------------------------------


def file_scope_definitions(tokens, qualified=False, file=None):
    """Maps each class name qualifying a definition at file scope
    (`Class::name(`, `Class::~Class(`, `Class<T>::name(`,
    `Class::operator...(`) to the names defined (`~Class`, `operator`):
    outside every brace but a namespace's or a linkage block's, outside
    every parenthesis, and not after what starts an expression. With
    `qualified`, a class is named whole, with its namespaces and outer
    classes (`ns::Outer::Inner`); an unnamed namespace is `file` (`unnamed`
    without one), as no other file shares its names."""
    found = collections.defaultdict(set)
    braces = []  # True for a namespace's or a linkage block's
    spaces = []  # beside each brace: the names of its namespace, if any
    parens = 0
    count = len(tokens)
    for i, token in enumerate(tokens):
        text = token.text
        if text == "{":
            j = i - 1
            while j >= 0 and (tokens[j].kind == cpp_tokens.NAME or tokens[j].text == "::") \
                    and tokens[j].text != "namespace":
                j -= 1
            named = j >= 0 and tokens[j].text == "namespace"
            scope = named or \
                (i >= 2 and tokens[i - 1].kind == cpp_tokens.STRING and tokens[i - 2].text == "extern")
            braces.append(scope)
            names = [tokens[n].text for n in range(j + 1, i) if tokens[n].kind == cpp_tokens.NAME] if named else []
            spaces.append(names or ([f"({file or 'unnamed'})"] if named else []))
            continue
        if text == "}":
            if braces:
                braces.pop()
                spaces.pop()
            continue
        if text in "([":
            parens += 1
            continue
        if text in ")]":
            parens = max(0, parens - 1)
            continue
        if parens or not all(braces) or text != "::" or i == 0:
            continue
        # The name after '::' and the '(' after it.
        j = i + 1
        tilde = j < count and tokens[j].text == "~"
        if tilde:
            j += 1
        if j >= count or tokens[j].kind != cpp_tokens.NAME:
            continue
        if tokens[j].text == "operator":
            pass
        elif j + 1 >= count or tokens[j + 1].text != "(":
            continue
        # The qualifier before '::', over a template's arguments.
        k = i - 1
        if tokens[k].text == ">":
            depth = 0
            while k >= 0:
                if tokens[k].text == ">":
                    depth += 1
                elif tokens[k].text == "<":
                    depth -= 1
                    if depth == 0:
                        break
                k -= 1
            k -= 1
        if k < 0 or tokens[k].kind != cpp_tokens.NAME:
            continue
        start = k  # the qualifier chain's first name: `a::b::C::name(` is C's
        while start >= 2 and tokens[start - 1].text == "::" and tokens[start - 2].kind == cpp_tokens.NAME:
            start -= 2
        before = tokens[start - 1].text if start > 0 else ""
        if before in ("=", ",", ".", "->", "return", "co_await", "co_return", "throw", "!"):
            continue
        name = tokens[k].text
        if qualified:
            name = "::".join([n for names in spaces for n in names] + [tokens[n].text for n in range(start, k + 1, 2)])
        found[name].add(("~" if tilde else "") + tokens[j].text)
    return found


def defined_classes(tokens):
    """The names of the classes a header defines (`class Name ... {` or `... : base`)."""
    found = set()
    for i, token in enumerate(tokens[:-1]):
        if token.text not in ("class", "struct") or (i > 0 and tokens[i - 1].text == "enum"):
            continue
        j = i + 1
        while j < len(tokens) and tokens[j].text == "[":  # [[attributes]]
            j = cpp_tokens.skip_group(tokens, j)
        names = []
        while j < len(tokens) and tokens[j].kind == cpp_tokens.NAME:
            names.append(tokens[j].text)
            j += 1
        if names and j < len(tokens) and tokens[j].text in ("{", ":"):
            found.add(names[-1] if names[-1] != "final" or len(names) == 1 else names[-2])
    return found


def scan_file(job):
    """What a file tells of the classes, read as tokens: for a header, the
    classes it defines; for a source, the members it defines by class, and
    the names it mentions (a class's own name only where it is not a
    qualifier, so that a mention may construct one)."""
    path, relative = job
    with open(path, encoding="utf-8", errors="replace") as source:
        text = source.read()
    if relative.endswith(HEADER_SUFFIXES):
        return relative, (defined_classes(cpp_tokens.code(cpp_tokens.lex(text)))
                          if "class" in text or "struct" in text else set()), set()
    if "::" not in text:
        return relative, {}, set()
    tokens = cpp_tokens.code(cpp_tokens.lex(text))
    mentioned = {t.text for i, t in enumerate(tokens) if t.kind == cpp_tokens.NAME
                 and (i + 1 == len(tokens) or tokens[i + 1].text != "::")}
    return relative, dict(file_scope_definitions(tokens)), mentioned


def may_use(name, members, mentioned):
    """Whether a file that mentions these names may use one of these members
    of class `name`: an operator, a conversion or a constructor is used
    without its name, a destructor is not called by it."""
    return "operator" in members or name in members or \
        any(m in mentioned for m in members if not m.startswith("~"))


def candidate_classes(root, pool=None):
    """Maps each class a header defines, whose members are defined at file
    scope in sources that may reach one another around a ring (each
    mentions a member the next defines), to the sources on such rings. A
    class a source defines for itself alone cannot be split; a source that
    names nothing another defines cannot call it."""
    jobs = [(path, relative.replace(os.sep, "/")) for path, relative in check_layers.source_files(root)
            if relative.endswith(HEADER_SUFFIXES + SOURCE_SUFFIXES)]
    scanned = pool.map(scan_file, jobs, chunksize=16) if pool else map(scan_file, jobs)
    defined = collections.defaultdict(dict)  # class -> source -> members
    mentions = {}
    in_headers = set()
    for relative, found, mentioned in scanned:
        if relative.endswith(HEADER_SUFFIXES):
            in_headers |= found
            continue
        mentions[relative] = mentioned
        for name, members in found.items():
            defined[name][relative] = members
    candidates = {}
    for name, sources in defined.items():
        if name not in in_headers:
            continue
        reach = {a: {b for b in sources if b != a and unit_of(a) != unit_of(b)
                     and may_use(name, sources[b], mentions[a])} for a in sources}
        on_rings = sorted({f for group in check_layers.find_cycles(reach) for f in group})
        if on_rings:
            candidates[name] = on_rings
    return candidates


def class_rings(root, build, jobs=None):
    """Classes over files that call one another around a ring, as (class
    name, the files, a shortest ring, {link: its uses} in the links' order)
    with uses as (line, member); the errors making the precompiled headers
    and those parsing the files, each as (file, first error, count)."""
    load_clang()
    with tempfile.TemporaryDirectory(prefix="structure-") as scratch, \
            concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        candidates = candidate_classes(root, pool)
        if not candidates:
            return [], [], []
        arguments = compile_arguments(build, root)
        files = sorted({f for sources in candidates.values() for f in sources})
        unknown = [f for f in files if f not in arguments]
        if unknown:
            raise SetupError(f"{', '.join(unknown)} not in {build}/compile_commands.json: "
                             "configure the build again (cmake --preset default)")
        names = frozenset(candidates)
        # A source goes with the first class it holds members of, beside the
        # class's other sources of its arguments.
        group_of, groups = {}, {}
        for name in sorted(candidates):
            for f in candidates[name]:
                if f not in group_of:
                    group_of[f] = (name, tuple(arguments[f]))
                    groups.setdefault(group_of[f], (arguments[f], []))[1].append(f)
        headers, header_errors = precompile_headers(root, groups, scratch, pool)
        work = [(os.path.join(root, f), f, with_precompiled(arguments[f], headers.get(group_of[f])), names)
                for f in files]
        results = list(pool.map(read_class_uses, work))
    defined = collections.defaultdict(dict)  # class -> member usr -> file
    used = collections.defaultdict(lambda: collections.defaultdict(set))  # class -> file -> uses
    names_of = {}
    errors = []
    for relative, definitions, uses, parse_errors in results:
        if parse_errors:
            errors.append((relative, parse_errors[0], len(parse_errors)))
        for (usr, name), member, _, _ in definitions:
            defined[usr].setdefault(member, relative)
            names_of[usr] = name
        for (usr, _), member, member_name, line in uses:
            used[usr][relative].add((line, member, member_name))
    found = []
    for usr in sorted(defined, key=lambda u: names_of[u]):
        owners = defined[usr]
        reaches = collections.defaultdict(list)  # (from file, to file) -> [(line, member)]
        for relative, uses in used[usr].items():
            for line, member, member_name in sorted(uses):
                home = owners.get(member)
                if home is not None and home != relative and unit_of(home) != unit_of(relative):
                    reaches[(relative, home)].append((line, member_name))
        for group, ring, inside in rings(reaches):
            found.append((names_of[usr], group, ring, {link: reaches[link] for link in inside}))
    return found, header_errors, errors


def report_uses(source, target, uses, shown_root, pair):
    members = []
    for line, member in uses:
        if member not in (m for _, m in members):
            members.append((line, member))
    shown = ", ".join(f"{m} (line {line})" for line, m in members[:SHOWN_USES])
    more = f" and {len(members) - SHOWN_USES} more" if len(members) > SHOWN_USES else ""
    defined = "" if pair else f" of {shown_root}/{target}"
    return f"    {shown_root}/{source} uses {shown}{more}{defined}"


def report_classes(found, shown_root, known=None, known_name=KNOWN_RINGS):
    """(the lines of the rings that fail, the lines of the known ones); a
    line of `known` whose ring is not found fails too."""
    known = known or {}
    refused, allowed, seen = [], [], set()
    listed = os.path.basename(known_name)
    for name, group, ring, links in found:
        lines = [f"class {name}: " + ring_heading(group, ring, links, shown_root,
                                                  "each file calls members the other defines",
                                                  "the files call members one another defines")]
        key = (name, frozenset(group))
        if key in known:
            seen.add(key)
            number, reason = known[key]
            lines.append(f"    known ({listed}:{number}): {reason}")
        else:
            lines += [f"    not the ring {listed}:{number} allows: it holds {', '.join(sorted(files))}"
                      for (other, files), (number, _) in sorted(known.items(), key=lambda k: k[1]) if other == name]
        lines += [report_uses(a, b, uses, shown_root, len(group) == 2) for (a, b), uses in links.items()]
        (allowed if key in known else refused).extend(lines)
    for (name, files), (number, _) in sorted(known.items(), key=lambda k: k[1]):
        if (name, files) not in seen:
            refused.append(f"{listed}:{number}: the files of class {name} ({', '.join(sorted(files))}) call one "
                           "another around no ring now; remove the line")
    return refused, allowed


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(HERE, "..", "..", "src"),
                        help="the source folder (default: src/ of this checkout)")
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build", "default"),
                        help="the build folder holding compile_commands.json (default: build/default)")
    parser.add_argument("--known", default=KNOWN_RINGS,
                        help="the rings known until their class is split (default: known-rings.txt beside this script)")
    # A parse holds up to 600 MB: eight at once at most, whatever the processors.
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1),
                        help="parsers at once (default: one a processor, eight at most)")
    parser.add_argument("--declared", default=DECLARED_SPLITS,
                        help="the classes that may stay over several sources (default: split-classes.txt here)")
    parser.add_argument("--files-only", action="store_true",
                        help="without libclang: the includes and the split classes, not the calls between files")
    parser.add_argument("--verbose", action="store_true", help="name each file libclang could not read whole")
    arguments = parser.parse_args(argv)
    root = os.path.normpath(arguments.root)
    shown_root = os.path.basename(root)
    try:
        declared = read_known(arguments.declared)
    except (OSError, KnownError) as error:
        print(f"structure: {error}", file=sys.stderr)
        return 2
    refusals = report_includes(include_rings(root), shown_root)
    split_refused, split_allowed = report_splits(split_classes(root), declared, shown_root,
                                                 os.path.basename(arguments.declared))
    refusals += split_refused
    allowed = []
    if not arguments.files_only:
        try:
            known = read_known(arguments.known)
            found, header_errors, errors = class_rings(root, os.path.normpath(arguments.build), arguments.jobs)
        except (OSError, KnownError, SetupError) as error:
            print(f"structure: {error}", file=sys.stderr)
            return 2
        refused, allowed = report_classes(found, shown_root, known, arguments.known)
        refusals += refused
        for header, first, count in header_errors:
            print(f"structure: {header}: {count} error(s) precompiling it, the first: {first}", file=sys.stderr)
        if errors and not arguments.verbose:
            print(f"structure: libclang 14 could not read {sum(count for _, _, count in errors)} expression(s) "
                  f"of C++23 in {len(errors)} file(s); a member used only there is not seen (--verbose names them)",
                  file=sys.stderr)
        for relative, first, count in errors if arguments.verbose else ():
            print(f"structure: {shown_root}/{relative}: {count} error(s), the first: {first}", file=sys.stderr)
    allowed += split_allowed
    for line in refusals + allowed:
        print(line)
    if split_refused:
        print("structure: a class's members are defined in more than one source", file=sys.stderr)
    if len(refusals) > len(split_refused):
        print("structure: files or classes that call one another around a ring", file=sys.stderr)
    return 1 if refusals else 0


if __name__ == "__main__":
    sys.exit(main())
