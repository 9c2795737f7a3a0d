#!/usr/bin/env python3
"""Checks that the files under src/ call one another one way.

Two rules, read from the code rather than from lines:

- Files: no two units of one top-level folder of src/ include each other. A
  unit is a header and the source of the same stem beside it (Foo.h and
  Foo.cpp); unit A includes unit B when a file of A includes B's header. The
  includes are read as tokens (tools/tokens), so a comment or a string holds
  none.
- Classes: no class has members defined in two files that each call (or take
  the address of, or name) members the other file defines. The candidates are
  found cheaply first, as tokens: a class a header defines, whose members are
  defined at file scope (`Class::member(`) in two sources that each mention a
  name the other defines. Only those sources are parsed, with libclang
  (python3-clang-14, which scripts/bootstrap installs) and the flags the
  build's compile_commands.json gives them or their unity batch, in parallel,
  over one precompiled header for each class's sources.
  libclang 14 does not read every expression of C++23; a member used only in
  one it cannot read goes unseen, and the check says how many there were.

Exits 1 and names, for each pair, the files and what each uses of the other;
exits 0 when there is none, 2 when the build's commands or libclang are
missing.
"""
import argparse
import collections
import concurrent.futures
import json
import os
import shlex
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
sys.path.insert(0, os.path.join(HERE, "..", "layers"))
import check_layers  # noqa: E402
import cpp_tokens  # noqa: E402

HEADER_SUFFIXES = (".h", ".hpp")
SOURCE_SUFFIXES = (".cpp", ".cc")
# Shown for each way of a pair; the count says how many more there are.
SHOWN_USES = 6


class SetupError(Exception):
    pass


def unit_of(relative):
    return os.path.splitext(relative)[0]


def top_folder(relative):
    return relative.split("/", 1)[0]


# --- files that include each other ------------------------------------------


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


def mutual_includes(root):
    """Pairs of units of one top-level folder that include each other, as
    (unit a, unit b, includes a -> b, includes b -> a), a < b, in order."""
    edges = unit_includes(root)
    pairs = []
    for (a, b), forward in sorted(edges.items()):
        if a < b and (b, a) in edges and top_folder(a) == top_folder(b):
            pairs.append((a, b, forward, edges[(b, a)]))
    return pairs


def report_includes(pairs, shown_root):
    lines = []
    for a, b, forward, backward in pairs:
        lines.append(f"{shown_root}/{a} <-> {shown_root}/{b}: the two files include each other")
        for including, line, included in forward + backward:
            lines.append(f"    {shown_root}/{including}:{line} -> {included}")
    return lines


# --- classes over files that call each other --------------------------------


def file_scope_definitions(tokens):
    """Maps each class name qualifying a definition at file scope
    (`Class::name(`, `Class::~Class(`, `Class<T>::name(`,
    `Class::operator...(`) to the names defined (`~Class`, `operator`):
    outside every brace but a namespace's or a linkage block's, outside
    every parenthesis, and not after what starts an expression."""
    found = collections.defaultdict(set)
    braces = []  # True for a namespace's or a linkage block's
    parens = 0
    count = len(tokens)
    for i, token in enumerate(tokens):
        text = token.text
        if text == "{":
            j = i - 1
            while j >= 0 and (tokens[j].kind == cpp_tokens.NAME or tokens[j].text == "::") \
                    and tokens[j].text != "namespace":
                j -= 1
            scope = (j >= 0 and tokens[j].text == "namespace") or \
                (i >= 2 and tokens[i - 1].kind == cpp_tokens.STRING and tokens[i - 2].text == "extern")
            braces.append(scope)
            continue
        if text == "}":
            if braces:
                braces.pop()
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
        found[tokens[k].text].add(("~" if tilde else "") + tokens[j].text)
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
    scope in two sources that each mention a member the other defines, to
    the sources of such pairs. A class a source defines for itself alone
    cannot be split; a source that names nothing the other defines cannot
    call it."""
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
        paired = {a for a in sources for b in sources if a != b and unit_of(a) != unit_of(b)
                  and may_use(name, sources[b], mentions[a]) and may_use(name, sources[a], mentions[b])}
        if paired:
            candidates[name] = sorted(paired)
    return candidates


def load_clang():
    """The clang.cindex module; Debian installs it for its own python3 only."""
    try:
        import clang.cindex as cindex
    except ImportError:
        sys.path.append("/usr/lib/python3/dist-packages")
        try:
            import clang.cindex as cindex
        except ImportError as error:
            raise SetupError("no clang.cindex: run scripts/bootstrap (python3-clang-14)") from error
    return cindex


# Flags clang reads as the compiler does; the rest (warnings, code
# generation, debug information) change nothing of what a name refers to.
KEPT_WITH_VALUE = ("-I", "-isystem", "-iquote", "-D", "-U", "-include")


def clang_arguments(command, directory):
    words = shlex.split(command) if isinstance(command, str) else list(command)
    kept = []
    i = 1
    while i < len(words):
        word, i = words[i], i + 1
        flag = next((f for f in KEPT_WITH_VALUE if word.startswith(f) and not word.startswith("-include-")), None)
        if flag is not None:
            value = word[len(flag):]
            if not value and i < len(words):
                value, i = words[i], i + 1
            if flag in ("-I", "-isystem", "-iquote"):
                value = os.path.join(directory, value)  # a path of its own when absolute
            kept += [flag, value]
        elif word.startswith("-std="):
            # clang 14 knows C++23 by its draft name.
            kept.append(word.replace("c++23", "c++2b").replace("gnu++23", "gnu++2b"))
        elif word == "-fPIC":
            kept.append(word)
    return kept


def compile_arguments(build, root):
    """Maps each source under root (relative) to clang's arguments for it,
    reading the unity batches' sources out of the batch files the build wrote."""
    database = os.path.join(build, "compile_commands.json")
    if not os.path.isfile(database):
        raise SetupError(f"no {database}: configure the build first (cmake --preset default)")
    with open(database, encoding="utf-8") as commands:
        entries = json.load(commands)
    root = os.path.realpath(root)
    arguments = {}
    for entry in entries:
        command = entry.get("command") or entry.get("arguments")
        directory = entry.get("directory", build)
        path = os.path.realpath(os.path.join(directory, entry["file"]))
        members = [path]
        if "/Unity/" in path:
            try:
                with open(path, encoding="utf-8") as batch:
                    text = batch.read()
            except OSError:
                continue
            members = [os.path.realpath(os.path.join(os.path.dirname(path), d.tokens[1].text.strip('"')))
                       for d in cpp_tokens.directives(text) if cpp_tokens.included(d)]
        for member in members:
            if member.startswith(root + os.sep):
                arguments.setdefault(os.path.relpath(member, root).replace(os.sep, "/"),
                                     clang_arguments(command, directory))
    return arguments


# libclang's CXTranslationUnit_ForSerialization: a unit that can be saved.
FOR_SERIALIZATION = 0x10


def precompile(job):
    """Parses the text of a build's precompiled header (the build's own is
    g++'s, which clang cannot read), after <expected> and followed by the
    project's headers its sources include, into a libclang one, so that each
    source's parse reads little but the source. Where those headers cannot
    stand together in one unit, it does without them. Returns (its path or
    None, the errors met)."""
    header, arguments, target, project_headers = job
    cindex = load_clang()
    text = EXPECTED_FIRST
    if header is not None:
        copy = target[:-len(".pch")] + "-build.hxx"  # beside no .gch, which clang would try first
        shutil.copyfile(header, copy)
        text += f'#include "{copy}"\n'
    errors = []
    for headers in (project_headers, []) if project_headers else ([],):
        wrapper = target[:-len(".pch")] + ".hxx"
        with open(wrapper, "w", encoding="utf-8") as out:
            out.write(text + "".join(f'#include "{h}"\n' for h in headers))
        try:
            unit = cindex.Index.create().parse(
                wrapper, args=arguments + ["-x", "c++-header"],
                options=FOR_SERIALIZATION | cindex.TranslationUnit.PARSE_SKIP_FUNCTION_BODIES)
        except cindex.TranslationUnitLoadError as error:
            errors = [f"libclang could not precompile {header or 'the standard headers'}: {error}"]
            continue
        errors = [str(d) for d in unit.diagnostics if d.severity >= cindex.Diagnostic.Error]
        if errors:
            continue
        try:
            unit.save(target)
        except cindex.TranslationUnitSaveError as error:
            return None, [f"libclang could not save {target}: {error}"]
        return target, []
    return None, errors


# libstdc++ 12 offers std::expected only where __cpp_concepts says C++20's
# concepts, which clang 14 does not claim though it reads the header. Raised
# for that header alone: libstdc++'s <variant> under it asks what clang 14
# cannot give, so it and the headers <expected> shares come first.
EXPECTED_FIRST = """\
#include <variant>
#include <optional>
#include <utility>
#include <initializer_list>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wbuiltin-macro-redefined"
#undef __cpp_concepts
#define __cpp_concepts 202002L
#include <expected>
#undef __cpp_concepts
#define __cpp_concepts 201907L
#pragma clang diagnostic pop
"""


def split_included(arguments):
    """(the header given by -include or None, the arguments without it)."""
    if "-include" in arguments:
        at = arguments.index("-include")
        return arguments[at + 1], arguments[:at] + arguments[at + 2:]
    return None, arguments


def project_headers(root, relative):
    """The headers of the tree a source includes itself, as absolute paths."""
    with open(os.path.join(root, relative), encoding="utf-8", errors="replace") as source:
        text = source.read()
    found = []
    for directive in cpp_tokens.directives(text):
        included = cpp_tokens.included(directive)
        target = included and check_layers.resolve(root, relative, included)
        if target and target.endswith(HEADER_SUFFIXES):
            found.append(os.path.abspath(os.path.join(root, target)))
    return found


def precompile_headers(root, groups, scratch, pool):
    """Maps each group's key to a libclang precompiled header for its
    sources (a group: sources sharing their arguments, which include
    one another's headers without harm, as one class's do); and the errors
    met making them. `groups` maps a key to (the arguments, the sources)."""
    jobs = []
    for key, (given, sources) in groups.items():
        header, rest = split_included(given)
        if header is not None and not os.path.isfile(header):
            header = None
        headers = []
        for relative in sources:
            headers += [h for h in project_headers(root, relative) if h not in headers]
        jobs.append((key, (header, rest, os.path.join(scratch, f"header{len(jobs)}.pch"), headers)))
    done = list(pool.map(precompile, [job for _, job in jobs]))
    errors = [(job[0] or "(the standard headers)", found[0], len(found))
              for (_, job), (_, found) in zip(jobs, done) if found]
    return {key: target for (key, _), (target, _) in zip(jobs, done) if target is not None}, errors


def with_precompiled(arguments, target):
    """The arguments with the libclang precompiled header in the build's
    one's place; without one where it could not be made (the parse then
    says what it misses)."""
    _, rest = split_included(arguments)
    return rest + ["-include-pch", target] if target is not None else rest


METHOD_KINDS = ("CXX_METHOD", "CONSTRUCTOR", "DESTRUCTOR", "CONVERSION_FUNCTION", "FUNCTION_TEMPLATE")
REFERENCE_KINDS = ("CALL_EXPR", "MEMBER_REF_EXPR", "DECL_REF_EXPR", "OVERLOADED_DECL_REF")


def read_class_uses(job):
    """Parses one source; returns (file, definitions, uses, errors) for the
    candidate classes: definitions as (class, member usr, member name, line)
    of the members the file defines, uses as (class, member usr, member name,
    line) of the members its code refers to."""
    path, relative, arguments, names = job
    cindex = load_clang()
    kinds = cindex.CursorKind
    methods = {getattr(kinds, k) for k in METHOD_KINDS}
    references = {getattr(kinds, k) for k in REFERENCE_KINDS}
    index = cindex.Index.create()
    try:
        unit = index.parse(path, args=arguments)
    except cindex.TranslationUnitLoadError:
        return relative, [], [], ["libclang could not read the file: " + " ".join(arguments)]
    errors = [str(d) for d in unit.diagnostics if d.severity >= cindex.Diagnostic.Error]

    def owner(cursor):
        """The candidate class a member belongs to, as (usr, name), or None."""
        if cursor is None or cursor.kind not in methods:
            return None
        parent = cursor.semantic_parent
        if parent is None or parent.spelling not in names or parent.kind not in (
                kinds.CLASS_DECL, kinds.STRUCT_DECL, kinds.CLASS_TEMPLATE):
            return None
        return parent.get_usr(), parent.spelling

    definitions, uses = set(), set()
    real = os.path.realpath(path)
    stack = [c for c in unit.cursor.get_children()
             if c.location.file is not None and os.path.realpath(c.location.file.name) == real]
    while stack:
        cursor = stack.pop()
        kind = cursor.kind
        if kind in methods and cursor.is_definition():
            owned = owner(cursor)
            if owned:
                definitions.add((owned, cursor.get_usr(), cursor.spelling, cursor.location.line))
        elif kind in references:
            target = cursor.referenced
            owned = owner(target)
            if owned:
                uses.add((owned, target.get_usr(), target.spelling, cursor.location.line))
        stack.extend(cursor.get_children())
    return relative, sorted(definitions), sorted(uses), errors


def class_pairs(root, build, jobs=None):
    """Classes over two files that call each other both ways, as (class name,
    file a, file b, uses a -> b, uses b -> a) with uses as (line, member);
    the errors making the precompiled headers and those parsing the files,
    each as (file, first error, count)."""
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
    pairs = []
    for usr in sorted(defined, key=lambda u: names_of[u]):
        owners = defined[usr]
        reaches = collections.defaultdict(list)  # (from file, to file) -> [(line, member)]
        for relative, uses in used[usr].items():
            for line, member, member_name in sorted(uses):
                home = owners.get(member)
                if home is not None and home != relative and unit_of(home) != unit_of(relative):
                    reaches[(relative, home)].append((line, member_name))
        for (a, b), forward in sorted(reaches.items()):
            if a < b and (b, a) in reaches:
                pairs.append((names_of[usr], a, b, forward, reaches[(b, a)]))
    return pairs, header_errors, errors


def report_classes(pairs, shown_root):
    lines = []
    for name, a, b, forward, backward in pairs:
        lines.append(f"class {name}: {shown_root}/{a} <-> {shown_root}/{b}: "
                     "each file calls members the other defines")
        for source, uses in ((a, forward), (b, backward)):
            members = []
            for line, member in uses:
                if member not in (m for _, m in members):
                    members.append((line, member))
            shown = ", ".join(f"{m} (line {line})" for line, m in members[:SHOWN_USES])
            more = f" and {len(members) - SHOWN_USES} more" if len(members) > SHOWN_USES else ""
            lines.append(f"    {shown_root}/{source} uses {shown}{more}")
    return lines


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(HERE, "..", "..", "src"),
                        help="the source folder (default: src/ of this checkout)")
    parser.add_argument("--build", default=os.path.join(HERE, "..", "..", "build", "default"),
                        help="the build folder holding compile_commands.json (default: build/default)")
    # A parse holds up to 600 MB: eight at once at most, whatever the processors.
    parser.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1),
                        help="parsers at once (default: one a processor, eight at most)")
    parser.add_argument("--files-only", action="store_true", help="check the includes alone, without libclang")
    parser.add_argument("--verbose", action="store_true", help="name each file libclang could not read whole")
    arguments = parser.parse_args(argv)
    root = os.path.normpath(arguments.root)
    shown_root = os.path.basename(root)
    refusals = report_includes(mutual_includes(root), shown_root)
    if not arguments.files_only:
        try:
            pairs, header_errors, errors = class_pairs(root, os.path.normpath(arguments.build), arguments.jobs)
        except SetupError as error:
            print(f"structure: {error}", file=sys.stderr)
            return 2
        refusals += report_classes(pairs, shown_root)
        for header, first, count in header_errors:
            print(f"structure: {header}: {count} error(s) precompiling it, the first: {first}", file=sys.stderr)
        if errors and not arguments.verbose:
            print(f"structure: libclang 14 could not read {sum(count for _, _, count in errors)} expression(s) "
                  f"of C++23 in {len(errors)} file(s); a member used only there is not seen (--verbose names them)",
                  file=sys.stderr)
        for relative, first, count in errors if arguments.verbose else ():
            print(f"structure: {shown_root}/{relative}: {count} error(s), the first: {first}", file=sys.stderr)
    for refusal in refusals:
        print(refusal)
    if refusals:
        print("structure: files or classes that call each other both ways", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
