"""The product's unity batches (src/): what two files of one batch may not
both define.

The product's files carry no namespace of their own, so this part reads the
batches as the build made them: each product library's Unity folder in the
build tree (CMakeFiles/<library>.dir/Unity/unity_<n>_cxx.cxx) lists the
files of a batch. Two files of one batch clash when both define, in one
namespace:

- a name in an anonymous namespace (the batch shares one), a function too:
  a redefinition, or an overload that takes the other's calls without a word;
  two aliases of one name are no clash when they name the same thing;
- a type, an unscoped enumeration's enumerator or a template's
  specialization (`std::hash<vantry::FeatureFlag>`), in any namespace;
- a variable, in any namespace;
- a macro left defined at the file's end.
Functions of a named namespace are the library's own overloads and
definitions, and pass.
"""
import os
import re

import declarations
from declarations import read_declarations, tokenize

LIBRARIES = ("vantry_base", "vantry_platform", "vantry_privileged", "vantry_core", "vantry_platform_qt",
             "vantry_services", "vantry_views", "vantry_daemon")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)


def batches(build, source_root):
    """Each product batch as (its library, its number, its files under src/)."""
    found = []
    src = os.path.join(os.path.realpath(source_root), "src") + os.sep
    for library in LIBRARIES:
        folder = os.path.join(build, "CMakeFiles", library + ".dir", "Unity")
        if not os.path.isdir(folder):
            continue
        for name in os.listdir(folder):
            number = re.fullmatch(r"unity_(\d+)_cxx\.cxx", name)
            if not number:
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as batch:
                files = [os.path.realpath(f) for f in INCLUDE.findall(batch.read())]
            files = [f for f in files if f.startswith(src)]
            if len(files) > 1:
                found.append((library, int(number.group(1)), files))
    return sorted(found)


def _category(declaration):
    """What a statement's names are: a type (enumerators too), a
    specialization, a function, an alias, or a variable."""
    if declaration.kind == "type":
        return "type"
    if declaration.kind == "specialization":
        return "specialization"
    head = [t for t in declaration.head if t not in ("inline", "static", "constexpr", "consteval", "extern")]
    if head[:1] == ["using"] or (head[:1] == ["namespace"] and "=" in head):
        return "alias"
    # A member operator defined out of its class, `= default` or not.
    if "operator" in head:
        return "function"
    if "=" not in declarations._top_level(head) and declarations._first_call(head) is not None:
        return "function"
    return "variable"


def read_product_file(path, text):
    """The names a product file brings to its batch: {key: [line, category,
    anonymous, what an alias names]}."""
    tokens, macros = tokenize(text)
    names = {}
    for declaration in read_declarations(tokens):
        if declaration.kind in ("declaration", "using", "macro"):
            continue
        category = _category(declaration)
        anonymous = "" in declaration.path
        named = " ".join(declaration.head[declaration.head.index("=") + 1:]) if category == "alias" and \
            "=" in declaration.head else ""
        for name in declaration.names:
            key = "::".join([p for p in declaration.path if p] + [name])
            names.setdefault(key, [declaration.line, category, anonymous, named])
    for macro, line in macros.items():
        names.setdefault("#define " + macro, [line, "macro", False, ""])
    return {"names": names}


def clashes(places):
    """Whether two definitions of one key in one batch clash."""
    categories = {p[1] for p in places}
    if categories == {"alias"} and len({p[3] for p in places}) == 1:
        return False
    if categories == {"function"} and not any(p[2] for p in places):
        return False
    return True


def check_product(build, source_root, read, where):
    """The refusals of the product's batches as 'file:line: message' lines;
    `read(path)` gives a file's reading."""
    refusals = []
    for library, number, files in batches(build, source_root):
        owners = {}
        for path in files:
            for key, facts in read(path)["names"].items():
                owners.setdefault(key, []).append((path, *facts))
        for key, places in sorted(owners.items()):
            if len(places) < 2 or not clashes([p[1:] for p in places]):
                continue
            first = places[0]
            for path, line, *_ in places[1:]:
                refusals.append(f"{where(path, line)}: defines {key}, as {where(first[0], first[1])} does, in "
                                f"batch {number} of {library}: give one another name, or keep it once in a "
                                "header both include")
    return refusals
