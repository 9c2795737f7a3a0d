#!/usr/bin/env python3
"""Fails when a test program's or the product's files could not share a unity batch.

Each test program compiles the .cpp files of one folder, tests/<folder>/
(tests/support is the support library, batched the same way), eight to a
batch in an order any new file shifts; so no two of its files may define one
name where a batch makes them meet. The check reads the sources, not the
batches, so it holds for every grouping:

- A test file (one whose code calls TEST, TEST_F, ...) keeps all
  its code inside `namespace vantry { namespace <stem> {`, <stem> being its
  file stem in lowerCamel (OverviewArrangementTest.cpp ->
  overviewArrangementTest, URLRouteTest.cpp -> urlRouteTest): nothing of it
  is declared or made visible (a `using` included) outside that namespace.
- Every other file of a program (fakes, fixtures, support) may define names
  in shared namespaces (anonymous ones are shared by the whole batch), but no
  name a second file of the program, or a header of its folder or of
  tests/support, defines too: two definitions of one name are a
  redefinition, or overloads that take each other's calls without a word.
  A macro left defined at a file's end counts as a name too, and so do an
  unscoped enumeration's enumerators (they are names of its namespace) and
  a template's specialization (`std::hash<vantry::FeatureFlag>`, a
  metatype's declaration), wherever the file defines them.
- The support library is linked into every other program: a type it defines
  that a file of the program, or a header of tests/ the program includes,
  defines too is one type twice at link time (an overload of a function is
  not, and a duplicate function the linker names itself).

With `--build`, the product's batches (src/) as that build made them are
checked too, by their own rules (product_batches.py beside this script).

The code is read as tokens (tools/tokens) into statements (declarations.py
beside this script): comments and literals are no code.
Run before the test programs compile (a build step they depend on), it names
a clash before the compiler meets it; there `--reads` keeps each file's
reading in the build, so a run reads again only the files that changed.
Exits 1 and names the file, the line and the rule for each refusal; 0 when
there is none.
"""
import argparse
import hashlib
import json
import os
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
sys.path.insert(0, HERE)
import cpp_tokens  # noqa: E402
import declarations  # noqa: E402
import product_batches  # noqa: E402
from declarations import GLOBAL_MACROS, PRINTER, read_declarations, tokenize  # noqa: E402

# Folders under tests/ whose files are not compiled in batches: the live
# check's program builds each file alone.
UNBATCHED = {"live"}
TEST_MACROS = {"TEST", "TEST_F", "TEST_P", "TYPED_TEST", "TYPED_TEST_P"}


def stem_namespace(stem):
    """The file stem in lowerCamel: its leading capitals lowered, but the last
    of a run that starts the next word."""
    match = re.match(r"^([A-Z]+)(.*)$", stem)
    if not match:
        return stem
    capitals, rest = match.groups()
    if len(capitals) > 1 and rest and rest[0].islower():
        return capitals[:-1].lower() + capitals[-1] + rest
    return capitals.lower() + rest


def may_stand_outside(declaration):
    """What a test file may keep outside its own namespace: what defines no
    name (a declaration of something that exists, a template's
    specialization for a type of its own, a metatype), a printer of a type
    from elsewhere, and a C function the linker needs at global scope; the
    names of the last two are still compared."""
    if declaration.kind in ("declaration", "specialization"):
        return True
    if declaration.kind == "definition" and any(n.startswith(PRINTER + "(") for n in declaration.names):
        return True
    if declaration.kind == "macro":
        return declaration.macro in GLOBAL_MACROS and not declaration.path
    return declaration.c_linkage and declaration.kind == "definition"


def inside_own(declaration, own):
    """Whether a test file's statement stands in its own namespace, within
    vantry (vantry::test::<own> too)."""
    if may_stand_outside(declaration):
        return True
    return bool(declaration.path) and declaration.path[0] == "vantry" and own in declaration.path[1:]


def shared_key(path, name):
    """How the name is found from the batch: an anonymous namespace's members
    are found as its parent's."""
    return "::".join([p for p in path if p] + [name])


def read_source(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return source.read()


def programs(tests):
    """Each batched test program as (its folder, its .cpp files)."""
    out = []
    for name in sorted(os.listdir(tests)):
        folder = os.path.join(tests, name)
        if name in UNBATCHED or not os.path.isdir(folder):
            continue
        files = sorted(f for f in os.listdir(folder) if f.endswith(".cpp"))
        if files:
            out.append((name, [os.path.join(folder, f) for f in files]))
    return out


def headers_of(folder):
    return sorted(os.path.join(folder, f) for f in os.listdir(folder) if f.endswith(".h"))


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def included_headers(tests, files):
    """The headers under tests/ that `files` include, followed through the
    headers they include in turn."""
    seen = set()
    todo = list(files)
    while todo:
        path = todo.pop()
        try:
            text = read_source(path)
        except OSError:
            continue
        for name in INCLUDE.findall(text):
            for base in (os.path.dirname(path), tests):
                header = os.path.normpath(os.path.join(base, name))
                if header.endswith(".h") and os.path.isfile(header):
                    if header not in seen:
                        seen.add(header)
                        todo.append(header)
                    break
    return sorted(seen)


def read_file(path, text):
    """What a file brings to its program: the shared names it defines as
    {key: line}, and for a test file its namespace and the lines of what
    stands outside it."""
    tokens, macros = tokenize(text)
    declarations = read_declarations(tokens)
    own = None
    if path.endswith(".cpp") and any(d.kind == "macro" and d.macro in TEST_MACROS for d in declarations):
        own = stem_namespace(os.path.splitext(os.path.basename(path))[0])
    outside = [d.line for d in declarations if own is not None and not inside_own(d, own)]
    names = {}
    types = set()
    for declaration in declarations:
        for name in declaration.names:
            key = shared_key(declaration.path, name)
            names.setdefault(key, declaration.line)
            if declaration.kind == "type":
                types.add(key)
    if path.endswith(".cpp"):
        for macro, line in macros.items():
            names.setdefault("#define " + macro, line)
    return {"names": names, "types": sorted(types), "own": own, "outside": outside}


class Reads:
    """Each file's reading, kept between runs in a file (the build's) by the
    hash of the file's text, so a run reads again only what changed."""

    def __init__(self, path):
        self.path = path
        self.files = {}
        self.changed = False
        self.reader = None
        if path is None:
            return
        digest = hashlib.sha256()
        for source in (__file__, declarations.__file__, cpp_tokens.__file__, product_batches.__file__):
            with open(source, "rb") as code:
                digest.update(code.read())
        self.reader = digest.hexdigest()
        try:
            with open(path, encoding="utf-8") as kept:
                saved = json.load(kept)
            if saved.get("reader") == self.reader:
                self.files = saved["files"]
        except (OSError, ValueError, KeyError):
            pass

    def read(self, path, reader=None):
        reader = reader or read_file
        text = read_source(path)
        if self.path is None:
            return reader(path, text)
        key = ("product:" if reader is not read_file else "") + os.path.abspath(path)
        stamp = hashlib.sha256(text.encode("utf-8")).hexdigest()
        saved = self.files.get(key)
        if saved is not None and saved["text"] == stamp:
            return saved["reading"]
        reading = reader(path, text)
        self.files[key] = {"text": stamp, "reading": reading}
        self.changed = True
        return reading

    def save(self):
        if self.path is None or not self.changed:
            return
        os.makedirs(os.path.dirname(os.path.abspath(self.path)), exist_ok=True)
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", dir=os.path.dirname(os.path.abspath(self.path)),
                                         delete=False) as out:
            json.dump({"reader": self.reader, "files": self.files}, out)
        os.replace(out.name, self.path)


def check(tests, reads=None):
    """The refusals as 'file:line: message' lines."""
    reads = reads or Reads(None)
    refusals = []
    shown = os.path.dirname(os.path.normpath(tests))
    support_headers = headers_of(os.path.join(tests, "support")) if os.path.isdir(
        os.path.join(tests, "support")) else []

    def where(path, line):
        return f"{os.path.relpath(path, shown)}:{line}"

    read = {}

    def reading_of(path):
        """A file's reading; what stands outside its namespace is refused once."""
        if path not in read:
            reading = read[path] = reads.read(path)
            for line in reading["outside"]:
                refusals.append(f"{where(path, line)}: stands outside namespace {reading['own']}; a test file "
                                "keeps all its code in the namespace named after it")
        return read[path]

    def names_of(path):
        """The shared names a file defines as {key: line}."""
        return reading_of(path)["names"]

    support = os.path.join(tests, "support")
    support_sources = sorted(os.path.join(support, f) for f in os.listdir(support)
                             if f.endswith(".cpp")) if os.path.isdir(support) else []
    for folder, files in programs(tests):
        owners = {}  # shared name -> [(path, line)]
        headers = headers_of(os.path.join(tests, folder))
        linked = []
        if folder != "support":
            headers += support_headers
            # The support library is linked into every program: a name it
            # defines and a header of the program defines too is one name
            # twice at link time, whatever the batches.
            linked = support_sources
        headers += [h for h in included_headers(tests, files) if h not in headers]
        for path in files + headers + linked:
            for key, line in names_of(path).items():
                owners.setdefault(key, []).append((path, line))
        for key, places in sorted(owners.items()):
            if len(places) < 2:
                continue
            is_type = any(key in reading_of(p).get("types", ()) for p, _ in places)
            batched = [pl for pl in places if pl[0] not in linked]
            # Two files of the batches: a clash when a batch may put them
            # together (headers alone are included, never batched).
            if len(batched) >= 2 and any(p.endswith(".cpp") for p, _ in batched):
                first = batched[0]
                for path, line in batched[1:]:
                    refusals.append(f"{where(path, line)}: defines {key}, as {where(*first)} does, in test "
                                    f"program {folder}; a batch would put them together: give one another "
                                    "name or move it into its file's own namespace")
                continue
            # The support library (its headers and its sources) is linked into
            # every program: a type defined there and again in a file of the
            # program is one type twice at link time, the one the linker meets
            # first taken for both. A function of one name is an overload, or a
            # duplicate the linker names itself.
            if folder == "support" or not is_type:
                continue
            ours = [pl for pl in places if not pl[0].startswith(support + os.sep)]
            theirs = [pl for pl in places if pl[0].startswith(support + os.sep)]
            if not ours or not theirs:
                continue
            first = theirs[0]
            for path, line in ours:
                refusals.append(f"{where(path, line)}: defines {key}, as {where(*first)} does, in test "
                                f"program {folder}, which links the support library: the link would "
                                "take one for the other; give one another name")
    return refusals


def main(argv=None):
    here = HERE
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tests", default=os.path.join(here, "..", "..", "tests"),
                        help="the tests folder (default: tests/ of this checkout)")
    parser.add_argument("--reads", help="a file that keeps each file's reading between runs (the build's)")
    parser.add_argument("--build", help="a build tree: its product batches (src/) are checked too")
    arguments = parser.parse_args(argv)
    reads = Reads(arguments.reads)
    tests = os.path.normpath(arguments.tests)
    refusals = check(tests, reads)
    if arguments.build:
        source_root = os.path.dirname(tests)

        def where(path, line):
            return f"{os.path.relpath(path, os.path.realpath(source_root))}:{line}"

        refusals += product_batches.check_product(
            arguments.build, source_root, lambda path: reads.read(path, product_batches.read_product_file), where)
    reads.save()
    for refusal in refusals:
        print(refusal)
    if refusals:
        print(f"batches: {len(refusals)} place(s) where a batch could fail", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
