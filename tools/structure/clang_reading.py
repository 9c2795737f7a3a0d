"""How the structure check reads a class's sources with libclang: the flags
the build's compile_commands.json gives each source (or its unity batch),
one precompiled header for a group of sources, and, for each source, the
members of the candidate classes it defines and those it refers to."""
import json
import os
import shlex
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
sys.path.insert(0, os.path.join(HERE, "..", "layers"))
import check_layers  # noqa: E402
import cpp_tokens  # noqa: E402

HEADER_SUFFIXES = (".h", ".hpp")


class SetupError(Exception):
    pass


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
        included = check_layers.included(directive)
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


