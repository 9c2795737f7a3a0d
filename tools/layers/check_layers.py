#!/usr/bin/env python3
"""Checks that the includes under src/ point down the folder order.

The order is written once, in folder-order.txt beside this script: one layer a
line, lowest first; the folders on one line share a layer. After the line
"features:" each line ranks features instead, lowest first, above every
folder listed before it: a feature is a top folder of src/, and its folder,
its services/ and its views/ share its rank. A file belongs to the folder
that holds it. An include, in quotes or in angle brackets (found below src/,
as the build's include folder gives it), is refused when it reaches a folder
of a higher layer (for a feature, a feature of higher rank, whatever the
tiers), when it closes a cycle between folders or between features, when an
engine folder reaches a services/ or views/ folder or a services/ folder
reaches a views/ folder, and when either folder is missing from the order.
It also refuses a use of standardizePath (a call, a reference, a macro's
definition, a macro that expands to it wherever under src/ the macro is
defined, pasted with ## or not) in the removal's lower stops (removal/,
privileged/ and the deletion guard, headers included) outside the doors
named below. Both read the code as tokens (tools/tokens): what a comment or
a string holds is no include and no call. Exits 1 and names the file, the
line and the rule for each refusal, the includes grouped by the pair of
folders or features they break; exits 0 when there is none.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
import cpp_macros  # noqa: E402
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


FEATURES_MARK = "features:"


class Order(dict):
    """Maps each folder listed above the features to its layer (0 is the
    lowest); `features` maps each feature to its rank (0 is the lowest),
    whose layer is above all of them."""

    def __init__(self):
        super().__init__()
        self.features = {}

    def feature_of(self, folder):
        """The feature a folder belongs to (its own folder, services/ or views/), or None."""
        top, _, below = folder.partition("/")
        return top if top in self.features and below in ("", "services", "views") else None

    def layer_of(self, folder):
        """The folder's layer, or None when the order has no place for it."""
        if folder in self:
            return self[folder]
        feature = self.feature_of(folder)
        if feature is None:
            return None
        return (max(self.values()) + 1 if self else 0) + self.features[feature]


def read_order(path):
    """Reads the order: the layers of the folders, then the ranks of the features."""
    order = Order()
    number = 0
    in_features = False
    with open(path, encoding="utf-8") as lines:
        for line_number, line in enumerate(lines, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words == [FEATURES_MARK]:
                if in_features:
                    raise OrderError(f"{path}:{line_number}: {FEATURES_MARK} is written twice")
                in_features, number = True, 0
                continue
            for folder in words:
                folder = folder.strip("/")
                if folder in order or folder in order.features:
                    raise OrderError(f"{path}:{line_number}: folder {folder} is listed twice")
                if not in_features:
                    order[folder] = number
                elif "/" in folder:
                    raise OrderError(f"{path}:{line_number}: feature {folder} is not a top folder of src/; "
                                     "its services/ and views/ come with it")
                else:
                    order.features[folder] = number
            number += 1
    clashes = sorted(f for f in order if f.split("/", 1)[0] in order.features)
    if clashes:
        raise OrderError(f"{path}: {', '.join(clashes)} listed both as a folder and under a feature")
    return order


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


def included(directive):
    """The file a directive includes, as written: its path for a quoted
    include, `<path>` for one in angle brackets; None for any other."""
    quoted = cpp_tokens.included(directive)
    if quoted is not None:
        return quoted
    words = [token.text for token in directive.tokens]
    if len(words) >= 3 and words[0] == "include" and words[1] == "<" and ">" in words[2:]:
        return "<" + "".join(words[2:len(words) - words[::-1].index(">") - 1]) + ">"
    return None


def read_includes(root):
    """Yields (file, line, included as written) for every include, quoted or in angle brackets."""
    for path, relative in source_files(root):
        for directive in cpp_tokens.directives(read_source(path)):
            written = included(directive)
            if written is not None:
                yield relative, directive.line, written


# Engines (plain C++) sit below services (Qt Core), which sit below views (Qt
# Widgets), whatever layer their feature has.
KINDS = {"services": 1, "views": 2}


def kind_of(folder):
    return KINDS.get(folder.rsplit("/", 1)[-1], 0)


KIND_NAMES = ("an engine folder", "a services folder", "a views folder")


def folder_of(relative_path):
    return os.path.dirname(relative_path).replace(os.sep, "/")


def resolve(root, including, included):
    """The included file's path relative to root, the way the compiler finds
    it (the build gives root as an include folder), or None: a quoted one
    beside the including file first, one in angle brackets below root alone."""
    if included.startswith("<"):
        inside = os.path.normpath(included[1:-1])
        if not inside.startswith("..") and not os.path.isabs(inside) and os.path.isfile(os.path.join(root, inside)):
            return inside.replace(os.sep, "/")
        return None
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
    """Refusals of standardizePath's uses outside the doors, as 'file:line:
    message' lines: the name itself, and a macro that expands to it wherever
    the tree defines the macro."""
    refusals = []
    shown_root = os.path.basename(os.path.normpath(root))
    defined = cpp_macros.tree_macros((path, relative.replace(os.sep, "/")) for path, relative in source_files(root))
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
        for at, macro in sorted(cpp_macros.uses_of(STANDARDISER, code, defined).items()):
            if owners[at] in doors:
                continue
            where = "file scope" if owners[at] is None else owners[at]
            if macro is not None:
                file, line = macro.where
                where = f"{where}, through the macro {macro.name} ({shown_root}/{file}:{line})"
            uses.append((code[at].line, where))
        for line, where in sorted(uses):
            refusals.append(f"{shown_root}/{relative}:{line}: uses standardizePath in {where}; "
                            "below its door a removal's path is a RemovalTarget, standardised once "
                            f"(doors here: {named})")
    return refusals


class Refusal:
    """One refusal: its text, and for an include the pair it breaks (the
    heading it is listed under) and the include as `file:line -> included`."""

    __slots__ = ("text", "pair", "include")

    def __init__(self, text, pair=None, include=None):
        self.text, self.pair, self.include = text, pair, include


def shortest_ring(edges, group):
    """The shortest ring through group's first member inside group, as the features along it."""
    start, members = group[0], set(group)
    paths = {start: [start]}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for target in sorted(edges.get(node, ())):
                if target == start:
                    return paths[node]
                if target in members and target not in paths:
                    paths[target] = paths[node] + [target]
                    following.append(target)
        frontier = following
    return list(group)


def feature_cycles(edges, order):
    """The cycles between features, over every include from one feature into
    another, allowed or not: each pair of features that include each other,
    then each ring the pairs leave (a -> b -> c -> a), as (the features along
    it, its links as (source feature, target feature))."""
    between = {}
    for (source, target) in edges:
        a, b = order.feature_of(source), order.feature_of(target)
        if a and b and a != b:
            between.setdefault(a, set()).add(b)
    cycles = [([a, b], [(a, b), (b, a)]) for a in sorted(between) for b in sorted(between[a])
              if a < b and a in between.get(b, ())]
    one_way = {a: {b for b in targets if a not in between.get(b, ())} for a, targets in between.items()}
    for group in find_cycles(one_way):
        ring = shortest_ring(one_way, group)
        cycles.append((ring, list(zip(ring, ring[1:] + ring[:1]))))
    return cycles


def refusals_of(root, layers, order_name="the folder order"):
    """The refusals, in file order: first the includes, then the cycles, then
    the standardisations."""
    refusals = []
    allowed = {}  # folder -> folders, the includes no other rule refused
    reaches = {}  # (folder, folder) -> its first include, every include between two folders
    unlisted = set()
    shown_root = os.path.basename(os.path.normpath(root))
    ranked = getattr(layers, "features", {})
    layer_of = layers.layer_of if hasattr(layers, "layer_of") else layers.get
    feature_of = layers.feature_of if ranked else (lambda folder: None)
    for including, line, included in read_includes(root):
        target = resolve(root, including, included)
        if target is None:
            continue
        source_folder, target_folder = folder_of(including), folder_of(target)
        where = f"{shown_root}/{including}:{line}"
        include = f"{where} -> {included}"
        missing = [f for f in (source_folder, target_folder) if layer_of(f) is None]
        if missing:
            for folder in missing:
                if folder not in unlisted:
                    unlisted.add(folder)
                    refusals.append(Refusal(f"{where}: folder {folder or '(top)'}/ is not in {order_name}; "
                                            "add it to the layer it belongs to"))
            continue
        if source_folder == target_folder:
            continue
        reaches.setdefault((source_folder, target_folder), (where, included))
        source_feature, target_feature = feature_of(source_folder), feature_of(target_folder)
        if kind_of(target_folder) > kind_of(source_folder):
            rule = (f"{source_folder}/ is {KIND_NAMES[kind_of(source_folder)]} and {target_folder}/ is "
                    f"{KIND_NAMES[kind_of(target_folder)]}; engines include no services or views, "
                    "services include no views")
            refusals.append(Refusal(f"{where}: includes {included}: {rule}",
                                    f"{source_folder}/ -> {target_folder}/: {rule}", include))
            continue
        if source_feature and target_feature and ranked[target_feature] > ranked[source_feature]:
            rule = (f"feature {source_feature}/ (rank {ranked[source_feature]}) may not include feature "
                    f"{target_feature}/ (rank {ranked[target_feature]}); a feature includes only features "
                    "of lower rank, in any tier")
            refusals.append(Refusal(f"{where}: includes {included}: {rule}",
                                    f"{source_feature}/ -> {target_feature}/: {rule}", include))
            continue
        if layer_of(target_folder) > layer_of(source_folder):
            rule = (f"{source_folder}/ (layer {layer_of(source_folder)}) may not include {target_folder}/ "
                    f"(layer {layer_of(target_folder)}); an include never points up a layer")
            refusals.append(Refusal(f"{where}: includes {included}: {rule}",
                                    f"{source_folder}/ -> {target_folder}/: {rule}", include))
            continue
        if not (source_feature and target_feature):  # features' cycles are read below, whole
            allowed.setdefault(source_folder, set()).add(target_folder)
    for group in find_cycles(allowed):
        members = set(group)
        names = ", ".join(f + "/" for f in group)
        for source_folder in group:
            for target_folder in sorted(allowed[source_folder] & members):
                where, included = reaches[(source_folder, target_folder)]
                refusals.append(Refusal(
                    f"{where}: includes {included}: {source_folder}/ -> {target_folder}/ closes a cycle "
                    f"between folders ({names}); two folders never include each other",
                    f"a cycle between folders {names}: two folders never include each other",
                    f"{where} -> {included}"))
    if ranked:
        folders_of = {}
        for (source_folder, target_folder) in reaches:
            pair = (feature_of(source_folder), feature_of(target_folder))
            folders_of.setdefault(pair, []).append((source_folder, target_folder))
        for ring, links in feature_cycles(reaches, layers):
            if len(ring) == 2:
                named = f"features {ring[0]}/ and {ring[1]}/ include each other"
            else:
                named = f"features {' -> '.join(f + '/' for f in ring + ring[:1])} include each other around a ring"
            for source_feature, target_feature in links:
                where, included = reaches[folders_of[(source_feature, target_feature)][0]]
                refusals.append(Refusal(
                    f"{where}: includes {included}: {source_feature}/ -> {target_feature}/ closes a cycle "
                    f"between features: {named}",
                    f"a cycle between features: {named}", f"{where} -> {included}"))
    refusals.extend(Refusal(text) for text in check_standardising(root))
    return refusals


def check(root, layers, order_name="the folder order"):
    """Returns the refusals as 'file:line: message' lines, in file order."""
    return [refusal.text for refusal in refusals_of(root, layers, order_name)]


def grouped(refusals):
    """The lines to print: each pair's heading with its includes below it, in
    the order the pairs were first met; the refusals of no pair as they are."""
    lines = []
    pairs = {}
    for refusal in refusals:
        if refusal.pair is None:
            lines.append(refusal.text)
        elif refusal.pair not in pairs:
            pairs[refusal.pair] = [refusal.include]
            lines.append(refusal.pair)
        else:
            pairs[refusal.pair].append(refusal.include)
    out = []
    for line in lines:
        out.append(line if line not in pairs else f"{line} ({len(pairs[line])} include(s))")
        if line in pairs:
            out.extend(f"    {include}" for include in pairs[line])
    return out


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
    refusals = refusals_of(os.path.normpath(arguments.root), layers, os.path.basename(arguments.order))
    for line in grouped(refusals):
        print(line)
    if refusals:
        print(f"layers: {len(refusals)} refusal(s) of the folder order or of the standardising doors", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
