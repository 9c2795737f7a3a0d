#!/usr/bin/env python3
"""Checks that the quoted includes under src/ point down the folder order.

The order is written once, in folder-order.txt beside this script: one layer a
line, lowest first; the folders on one line share a layer. A file belongs to
the folder that holds it. An include is refused when it reaches a folder of a
higher layer, when it closes a cycle between folders, when an engine folder
reaches a services/ or views/ folder or a services/ folder reaches a views/
folder, and when either folder is missing from the order. It also refuses a
call of standardizePath in the removal's lower stops (removal/, privileged/
and the deletion guard) outside the doors named below. Exits 1 and names the
file, the line and the rule for each refusal; exits 0 when there is none.
"""
import argparse
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


class OrderError(Exception):
    pass


# Below its door a removal's path travels as a RemovalTarget, standardised
# once where it came in (platform/RemovalTarget.cpp). In these places only
# the doors may standardise a path: the functions that take a detector's
# finding or a user's choice as text.
STANDARDISING_PLACES = ("removal/", "privileged/", "files/DeletionGuard.cpp")
STANDARDISING_DOORS = {
    "removal/StructurePaths.cpp": ("isSystemOrAccountStructure", "componentsBelow"),
    # The string forms that resolve a path once and judge its target.
    "removal/DisposalFunnel.cpp": ("target", "refusalFor", "alwaysProtected", "canonicalSpelling"),
    "files/DeletionGuard.cpp": ("screen",),
}
STANDARDISING_CALL = re.compile(r"\bstandardizePath\s*\(")
# A definition at the start of a line: the name before its first "(".
DEFINITION = re.compile(r"^(?!namespace\b|using\b|return\b|if\b|for\b|while\b|switch\b)[A-Za-z_][^;(]*?"
                        r"([A-Za-z_]\w*)\s*\(")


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


def read_includes(root):
    """Yields (file, line, included path) for every quoted include that names a file under root."""
    for path, relative in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as source:
            for line_number, line in enumerate(source, 1):
                match = INCLUDE.match(line)
                if match:
                    yield relative, line_number, match.group(1)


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
    return any(relative == place or (place.endswith("/") and relative.startswith(place))
               for place in STANDARDISING_PLACES)


def check_standardising(root):
    """Refusals of standardizePath calls outside the doors, as 'file:line: message' lines."""
    refusals = []
    shown_root = os.path.basename(os.path.normpath(root))
    for path, relative in source_files(root):
        relative = relative.replace(os.sep, "/")
        if not in_standardising_place(relative):
            continue
        doors = STANDARDISING_DOORS.get(relative, ())
        function = None
        with open(path, encoding="utf-8", errors="replace") as source:
            for line_number, line in enumerate(source, 1):
                code = line.split("//", 1)[0]
                definition = DEFINITION.match(code)
                if definition:
                    function = definition.group(1)
                if not STANDARDISING_CALL.search(code) or function in doors:
                    continue
                where = "file scope" if function is None else function
                named = ", ".join(doors) if doors else "none in this file"
                refusals.append(f"{shown_root}/{relative}:{line_number}: calls standardizePath in {where}; "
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
    here = os.path.dirname(os.path.abspath(__file__))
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
