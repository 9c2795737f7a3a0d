#!/usr/bin/env python3
"""Checks that the quoted includes under src/ point down the folder order.

The order is written once, in folder-order.txt beside this script: one layer a
line, lowest first; the folders on one line share a layer. A file belongs to
the folder that holds it. An include is refused when it reaches a folder of a
higher layer, when it closes a cycle between folders, when an engine folder
reaches a services/ or views/ folder or a services/ folder reaches a views/
folder, and when either folder is missing from the order. It also refuses a
use of standardizePath (a call, a reference, a macro) in the removal's lower
stops (removal/, privileged/ and the deletion guard, headers included)
outside the doors named below. Both read the code as tokens (tools/tokens):
what a comment or a string holds is no include and no call. Exits 1 and
names the file, the line and the rule for each refusal; exits 0 when there
is none.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
import cpp_tokens  # noqa: E402

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


class OrderError(Exception):
    pass


# Below its door a removal's path travels as a RemovalTarget, standardised
# once where it came in (platform/RemovalTarget.cpp). In these places only
# the doors may standardise a path: the functions that take a detector's
# finding or a user's choice as text. A place is a folder (ending in "/") or
# a file's path without its suffix, its header and its source alike.
STANDARDISING_PLACES = ("removal/", "privileged/", "files/DeletionGuard")
STANDARDISING_DOORS = {
    "removal/StructurePaths.cpp": ("isSystemOrAccountStructure", "componentsBelow"),
    # The string forms that resolve a path once and judge its target.
    "removal/DisposalFunnel.cpp": ("target", "refusalFor", "alwaysProtected", "canonicalSpelling"),
    "files/DeletionGuard.cpp": ("screen",),
}
STANDARDISER = "standardizePath"


def read_order(path):
    """Maps each folder to its layer number (0 is the lowest)."""
    layers = {}
    number = 0
    with open(path, encoding="utf-8") as order:
        for line_number, line in enumerate(order, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            for folder in words:
                folder = folder.strip("/")
                if folder in layers:
                    raise OrderError(f"{path}:{line_number}: folder {folder} is listed twice")
                layers[folder] = number
            number += 1
    return layers


def source_files(root):
    """Yields (path, path relative to root) of every source file under root, in a fixed order."""
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                yield path, os.path.relpath(path, root)


def read_source(path):
    with open(path, encoding="utf-8", errors="replace") as source:
        return source.read()


def read_includes(root):
    """Yields (file, line, included path) for every quoted include that names a file under root."""
    for path, relative in source_files(root):
        for directive in cpp_tokens.directives(read_source(path)):
            included = cpp_tokens.included(directive)
            if included is not None:
                yield relative, directive.line, included


# Engines (plain C++) sit below services (Qt Core), which sit below views (Qt
# Widgets), whatever layer their feature has.
KINDS = {"services": 1, "views": 2}


def kind_of(folder):
    return KINDS.get(folder.rsplit("/", 1)[-1], 0)


KIND_NAMES = ("an engine folder", "a services folder", "a views folder")


def folder_of(relative_path):
    return os.path.dirname(relative_path).replace(os.sep, "/")


def resolve(root, including, included):
    """The included file's path relative to root, the way the compiler finds it, or None."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), included))
    if not beside.startswith("..") and os.path.isfile(os.path.join(root, beside)):
        return beside.replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, included)):
        return os.path.normpath(included).replace(os.sep, "/")
    return None


def find_cycles(edges):
    """Strongly connected groups of more than one folder (Tarjan, iterative)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = 0
    nodes = sorted(set(edges) | {b for targets in edges.values() for b in targets})
    for start in nodes:
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, targets = work[-1]
            advanced = False
            for target in targets:
                if target not in index:
                    index[target] = low[target] = counter
                    counter += 1
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(sorted(edges.get(target, ())))))
                    advanced = True
                    break
                if target in on_stack:
                    low[node] = min(low[node], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == node:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))
    return groups


def in_standardising_place(relative):
    stem = os.path.splitext(relative)[0]
    return any(relative.startswith(place) if place.endswith("/") else stem == place
               for place in STANDARDISING_PLACES)


# Names before a parenthesis that are not what a declaration declares.
NOT_A_NAME = {"decltype", "alignas", "noexcept", "sizeof", "alignof", "__attribute__", "requires", "explicit",
              "static_assert", "throw"}
CLASS_KEYS = {"class", "struct", "union", "enum"}


def is_name(token):
    return token.kind == cpp_tokens.NAME


def is_macro_call(tokens, i):
    """A call of an upper-case macro at the start of a statement (Q_PROPERTY(...), Q_DECLARE_METATYPE(...)),
    which needs no semicolon after it."""
    text = tokens[i].text
    return is_name(tokens[i]) and text.isupper() and "_" in text and i + 1 < len(tokens) and tokens[i + 1].text == "("


def declared_function(tokens, head):
    """The name of the function a statement's head declares, or None when it
    declares none (a variable, a type). `head` holds the head's top-level
    tokens' indices; bracket groups stand as their opening token."""
    angles = 0
    for position, i in enumerate(head):
        text = tokens[i].text
        if text == "operator":
            following = head[position + 1:]
            name = "operator"
            for j in following:
                if tokens[j].text == "(" and name != "operator":
                    break
                name += tokens[j].text
                if tokens[j].text == "(":  # operator(), its own parentheses
                    name += ")"
            return name
        if text == "=" and angles == 0:
            return None
        if text == "<":
            angles += 1
        elif text == ">":
            angles = max(0, angles - 1)
        elif text == "(" and angles == 0 and position > 0:
            before = tokens[head[position - 1]]
            if is_name(before) and before.text not in NOT_A_NAME:
                return before.text
    return None


def function_owners(tokens):
    """For each token, the name of the outermost function whose definition
    holds it (its head or its body), or None outside every function. Reads
    namespaces, linkage blocks and class bodies as scopes of declarations;
    template heads and [[attributes]] belong to the declaration after them."""
    owners = [None] * len(tokens)
    count = len(tokens)

    def scope(i):
        """Reads declarations up to the scope's closing brace; the index after it."""
        while i < count:
            text = tokens[i].text
            if text == "}":
                return i + 1
            if text == ";":
                i += 1
                continue
            if text == "namespace" or (text == "inline" and i + 1 < count and tokens[i + 1].text == "namespace"):
                j = i + 1
                while j < count and (is_name(tokens[j]) or tokens[j].text == "::"):
                    j += 1
                if j < count and tokens[j].text == "{":
                    i = scope(j + 1)
                    continue
            if text == "extern" and i + 2 < count and tokens[i + 1].kind == cpp_tokens.STRING \
                    and tokens[i + 2].text == "{":
                i = scope(i + 3)
                continue
            if is_macro_call(tokens, i):
                i = cpp_tokens.skip_group(tokens, i + 1)
                continue
            i = statement(i)
        return i

    def statement(start):
        """Reads one declaration from `start`; the index after it."""
        head = []
        i = start
        initialisers = False  # after a constructor's ") :"
        body_read = False
        while i < count:
            text = tokens[i].text
            if text == ";":
                return i + 1
            if text == "}":
                return i  # the scope's end: its last declaration had no ';'
            if text == "template" and i + 1 < count and tokens[i + 1].text == "<":
                i = cpp_tokens.skip_angles(tokens, i + 1)
                continue
            if text in ("(", "["):
                if not body_read:
                    head.append(i)
                i = cpp_tokens.skip_group(tokens, i)
                continue
            if text == ":" and head and tokens[head[-1]].text == "(" and not body_read:
                initialisers = True
            if text == "{":
                end = cpp_tokens.skip_group(tokens, i)
                before = tokens[i - 1]
                if body_read or (initialisers and (is_name(before) or before.text == ">")):
                    i = end  # a member's initialiser, or one after a class's body
                    continue
                texts = [tokens[k].text for k in head]
                name = declared_function(tokens, head)
                key = next((t for t in texts if t in CLASS_KEYS), None)
                if name is None and key not in (None, "enum") and "=" not in texts:
                    scope(i + 1)  # a class's body: its members
                    body_read = True
                    i = end
                    continue
                if name is not None:
                    for k in range(start, end):
                        owners[k] = name
                    return end
                i = end  # an initialiser, an enumeration's body
                body_read = True
                continue
            if not body_read:
                head.append(i)
            i += 1
        return i

    # A stray closing brace ends a scope early; read on after it.
    position = 0
    while position < count:
        position = scope(position)
    return owners


def check_standardising(root):
    """Refusals of standardizePath's uses outside the doors, as 'file:line: message' lines."""
    refusals = []
    shown_root = os.path.basename(os.path.normpath(root))
    for path, relative in source_files(root):
        relative = relative.replace(os.sep, "/")
        if not in_standardising_place(relative):
            continue
        doors = STANDARDISING_DOORS.get(relative, ())
        named = ", ".join(doors) if doors else "none in this file"
        tokens = cpp_tokens.lex(read_source(path))
        uses = [(directive.line, "a macro") for directive in tokens if directive.kind == cpp_tokens.DIRECTIVE
                for token in directive.tokens if is_name(token) and token.text == STANDARDISER]
        code = cpp_tokens.code(tokens)
        owners = function_owners(code)
        for token, owner in zip(code, owners):
            if is_name(token) and token.text == STANDARDISER and owner not in doors:
                uses.append((token.line, "file scope" if owner is None else owner))
        for line, where in sorted(uses):
            refusals.append(f"{shown_root}/{relative}:{line}: uses standardizePath in {where}; "
                            "below its door a removal's path is a RemovalTarget, standardised once "
                            f"(doors here: {named})")
    return refusals


def check(root, layers, order_name="the folder order"):
    """Returns the refusals as 'file:line: message' lines, in file order."""
    refusals = []
    edges = {}
    first_seen = {}
    unlisted = set()
    shown_root = os.path.basename(os.path.normpath(root))
    for including, line, included in read_includes(root):
        target = resolve(root, including, included)
        if target is None:
            continue
        source_folder, target_folder = folder_of(including), folder_of(target)
        where = f"{shown_root}/{including}:{line}"
        missing = [f for f in (source_folder, target_folder) if f not in layers]
        if missing:
            for folder in missing:
                if folder not in unlisted:
                    unlisted.add(folder)
                    refusals.append(f"{where}: folder {folder or '(top)'}/ is not in {order_name}; "
                                    "add it to the layer it belongs to")
            continue
        if source_folder == target_folder:
            continue
        if kind_of(target_folder) > kind_of(source_folder):
            refusals.append(f"{where}: includes {included}: {source_folder}/ is "
                            f"{KIND_NAMES[kind_of(source_folder)]} and {target_folder}/ is "
                            f"{KIND_NAMES[kind_of(target_folder)]}; engines include no services "
                            "or views, services include no views")
            continue
        if layers[target_folder] > layers[source_folder]:
            refusals.append(f"{where}: includes {included}: {source_folder}/ (layer "
                            f"{layers[source_folder]}) may not include {target_folder}/ "
                            f"(layer {layers[target_folder]}); an include never points up a layer")
            continue
        edges.setdefault(source_folder, set()).add(target_folder)
        first_seen.setdefault((source_folder, target_folder), (where, included))
    for group in find_cycles(edges):
        members = set(group)
        for source_folder in group:
            for target_folder in sorted(edges[source_folder] & members):
                where, included = first_seen[(source_folder, target_folder)]
                refusals.append(f"{where}: includes {included}: {source_folder}/ -> "
                                f"{target_folder}/ closes a cycle between folders "
                                f"({', '.join(f + '/' for f in group)}); "
                                "two folders never include each other")
    refusals.extend(check_standardising(root))
    return refusals


def main(argv=None):
    here = HERE
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(here, "..", "..", "src"),
                        help="the source folder (default: src/ of this checkout)")
    parser.add_argument("--order", default=os.path.join(here, "folder-order.txt"),
                        help="the folder order (default: folder-order.txt beside this script)")
    arguments = parser.parse_args(argv)
    try:
        layers = read_order(arguments.order)
    except (OSError, OrderError) as error:
        print(f"layers: {error}", file=sys.stderr)
        return 2
    refusals = check(os.path.normpath(arguments.root), layers, os.path.basename(arguments.order))
    for refusal in refusals:
        print(refusal)
    if refusals:
        print(f"layers: {len(refusals)} refusal(s) of the folder order or of the standardising doors", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
