#!/usr/bin/env python3
"""Checks that every symbol name src/ asks for is in the symbol table.

A page asks for a symbol by a name such as "checkmark.circle.fill" or
"hexagon" (lower-case words of letters and digits joined by dots), and a name
the table (src/ui/SymbolTable.cpp) does not hold is drawn as the fallback
glyph and logged. The check reads the code as tokens (tools/tokens) and takes
as a symbol name every literal of that shape that the code hands to a symbol:

- an argument in the place of a parameter that holds one (a string-like
  parameter named "symbol", "glyph", "icon", "systemImage" or with "Symbol"
  or "Glyph" in its name), for every function, constructor and std::function
  of that name and a matching number of arguments;
- an element in the place of such a data member in a brace initializer of
  the struct (a table of them, a returned list, a designated `.symbol =`);
- a value assigned to such a member or variable;
- a value returned by a string-like function with such a name
  ("symbolName(AppScope)", "FleetRows::symbol(FleetState)").

Exits 1 and names the file, the line and the name for each one the table
does not hold; exits 0 when there is none.
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # no __pycache__ beside the sources
sys.path.insert(0, os.path.join(HERE, "..", "tokens"))
import cpp_tokens  # noqa: E402
from cpp_tokens import NAME, STRING, OPEN  # noqa: E402
from symbol_tokens import (  # noqa: E402
    ADDERS, CONTAINERS, NOT_MEMBERS, QUALIFIERS, STRING_TYPES, holds_symbol, inside, literal_text, opens_template,
    parameter, skip_qualifiers, split_items, struct_in, symbol_literals)

SOURCE_SUFFIXES = (".h", ".cpp")
TABLE_FILE = os.path.join("ui", "SymbolTable.cpp")


class Reader:
    """What the sources say about symbols: structs, signatures, typed names,
    constants, and the names handed to symbols."""

    def __init__(self):
        self.structs = {}      # name -> [[(member, symbol-holding)]], one list per definition
        self.signatures = {}   # name -> [[Param]]
        self.bodies = []       # every struct's members, with their types
        self.members = {}      # data member name -> {(struct, many)}: a member of a struct's type
        self.typed = {}        # file -> variable or parameter name -> {(struct, many)}
        self.constants = {}    # name -> [(line, literal)] of a string constant
        self.found = []        # (file, line, name)
        self.files = []        # (relative path, code tokens)

    def add_file(self, relative, text):
        self.files.append((relative, cpp_tokens.code(cpp_tokens.lex(text))))

    # Learning -----------------------------------------------------------

    def learn(self):
        for _, tokens in self.files:
            self._learn_structs(tokens)
        for members in self.bodies:
            for name, _, type_tokens in members:
                found = struct_in(type_tokens, self.structs)
                if found:
                    self.members.setdefault(name, set()).add(found)
        for relative, tokens in self.files:
            self._learn_signatures(tokens)
            self._learn_typed(relative, tokens)
            self._learn_constants(tokens)

    def _add_signature(self, name, items):
        """Keeps a declaration's places that take a symbol name or a struct holding one."""
        if not items:
            return
        params = [parameter(item) for item in items]
        if any(p is None for p in params):
            return
        literal = {k for k, p in enumerate(params) if p.stringy and holds_symbol(p.name)}
        if not literal and holds_symbol(name):
            # Source::symbol(name, tint): the function names what its first text is.
            first = next((k for k, p in enumerate(params) if p.stringy), None)
            literal = set() if first is None else {first}
        structs = {}
        for k, param in enumerate(params):
            found = struct_in(param.struct, self.structs)
            if found:
                structs[k] = found
        if literal or structs:
            required = sum(1 for p in params if not p.has_default)
            self.signatures.setdefault(name, []).append((len(params), required, literal, structs))

    def _learn_signatures(self, tokens):
        for i, token in enumerate(tokens):
            if token.kind != NAME or i + 1 >= len(tokens):
                continue
            following = tokens[i + 1].text
            if following == "(":
                self._add_signature(token.text, split_items(inside(tokens, i + 1)[0]))
            elif following == "=" and i + 2 < len(tokens) and tokens[i + 2].text == "[":
                # A lambda kept under a name: add = [&](const QString& title, const char* symbol) {...}
                j = cpp_tokens.skip_group(tokens, i + 2)
                if j < len(tokens) and tokens[j].text == "(":
                    self._add_signature(token.text, split_items(inside(tokens, j)[0]))
            elif token.text == "function" and following == "<":
                # std::function<R(params)> name
                end = cpp_tokens.skip_angles(tokens, i + 1)
                paren = next((k for k in range(i + 2, end) if tokens[k].text == "("), None)
                if paren is not None and end < len(tokens) and tokens[end].kind == NAME:
                    self._add_signature(tokens[end].text, split_items(inside(tokens, paren)[0]))

    def _learn_structs(self, tokens):
        for i, token in enumerate(tokens):
            if token.text not in ("struct", "class") or i + 2 >= len(tokens) or tokens[i + 1].kind != NAME:
                continue
            k = i + 2
            while k < len(tokens) and tokens[k].text not in ("{", ";", "(", ")", "="):
                k += 1
            if k >= len(tokens) or tokens[k].text != "{":
                continue
            members = self._members(inside(tokens, k)[0])
            self.bodies.append(members)
            if any(symbolic for _, symbolic, _ in members):
                # Structs of one name in different scopes ("Row") are read together.
                self.structs.setdefault(tokens[i + 1].text, []).append([m[:2] for m in members])

    def _learn_typed(self, relative, tokens):
        """The file's names declared with a symbol-holding struct's type, or a container of them."""
        for i, token in enumerate(tokens):
            if token.text not in self.structs or (i > 0 and tokens[i - 1].text in ("struct", "class")):
                continue
            start = i
            while start > 0 and (tokens[start - 1].text in ("<", "::", ",") or
                                 (tokens[start - 1].kind == NAME and tokens[start - 1].text not in ("return",))):
                if tokens[start - 1].text == "<" and not opens_template(tokens, start - 1):
                    break
                start -= 1
            j = i + 1
            depth = 0
            while j < len(tokens) and (tokens[j].text in (">", ",", "*", "&", "&&", "::") or
                                       tokens[j].kind == NAME and tokens[j].text in QUALIFIERS | {"constexpr"} or
                                       tokens[j].kind != NAME and tokens[j].kind != STRING and depth > 0):
                if tokens[j].text == ">":
                    depth -= 1
                    if depth < 0:
                        depth = 0
                j += 1
            if j + 1 < len(tokens) and tokens[j].kind == NAME and tokens[j + 1].text in (";", "=", "{", ",", ")", "["):
                many = any(t.text in CONTAINERS for t in tokens[start:i])
                self.typed.setdefault(relative, {}).setdefault(tokens[j].text, set()).add((token.text, many))

    def _learn_constants(self, tokens):
        for i in range(1, len(tokens) - 2):
            name, sign, value = tokens[i], tokens[i + 1], tokens[i + 2]
            if name.kind != NAME or sign.text not in ("=", "{", "(") or value.kind != STRING:
                continue
            k = i - 1
            types = set()
            while k >= 0 and tokens[k].text not in (";", "{", "}", "(", ",", ")"):
                types.add(tokens[k].text)
                k -= 1
            if types & STRING_TYPES and types & {"const", "constexpr"}:
                literals = symbol_literals(tokens[i + 2:i + 3])
                if literals:
                    self.constants.setdefault(name.text, []).extend(literals)

    @staticmethod
    def _members(body):
        members, statement, i = [], [], 0
        while i < len(body):
            text = body[i].text
            if text in ("(", "["):
                end = cpp_tokens.skip_group(body, i)
                statement.extend(body[i:end])
                i = end
                continue
            if text == "{":
                end = cpp_tokens.skip_group(body, i)
                is_function = any(t.text == "(" for t in statement) and not any(t.text == "=" for t in statement)
                if is_function:
                    statement = []
                    i = end
                    continue
                statement.extend(body[i:end])
                i = end
                continue
            if text == ":" and len(statement) == 1 and statement[0].text in ("public", "private", "protected"):
                statement = []
                i += 1
                continue
            if text == ";":
                member = Reader._member(statement)
                if member:
                    members.append(member)
                statement = []
                i += 1
                continue
            statement.append(body[i])
            i += 1
        return members

    @staticmethod
    def _member(statement):
        if not statement or statement[0].text in NOT_MEMBERS:
            return None
        cut = next((k for k, t in enumerate(statement) if t.text in ("=", "{")), len(statement))
        declared = statement[:cut]
        while declared and declared[-1].text == "]":
            opened = max(k for k, t in enumerate(declared) if t.text == "[")
            declared = declared[:opened]
        if any(t.text == "(" for t in declared) or len(declared) < 2:
            return None
        name = declared[-1]
        if name.kind != NAME or name.text in QUALIFIERS:
            return None
        types = {t.text for t in declared[:-1]}
        return name.text, bool(types & STRING_TYPES) and holds_symbol(name.text), declared[:-1]

    # Reading ------------------------------------------------------------

    def read(self):
        for relative, tokens in self.files:
            self._calls(relative, tokens)
            self._initializers(relative, tokens)
            self._typed_uses(relative, tokens)
            self._assignments(relative, tokens)
            self._returns(relative, tokens)

    def _note(self, relative, found):
        for line, name in found:
            self.found.append((relative, line, name))

    def _value(self, relative, item):
        """Notes the symbol names an item holds: literals, or a constant by name."""
        found = symbol_literals(item)
        names = [t for t in item if t.kind == NAME]
        if not found and len(names) >= 1 and all(t.kind == NAME or t.text == "::" for t in item):
            for line, name in self.constants.get(names[-1].text, []):
                found.append((item[-1].line, name))
        self._note(relative, found)

    def _calls(self, relative, tokens):
        for i, token in enumerate(tokens):
            if token.kind != NAME or token.text not in self.signatures or i + 1 >= len(tokens):
                continue
            if tokens[i + 1].text not in ("(", "{"):
                continue
            items = split_items(inside(tokens, i + 1)[0])
            if not any(t.kind == STRING or t.text == "{" or t.text in self.constants for item in items for t in item):
                continue  # nothing literal handed in (a declaration, or names only)
            if all(parameter(item) for item in items):
                continue  # a declaration, not a call
            literal_places, struct_places = set(), {}
            for count, required, literal, structs in self.signatures[token.text]:
                if required <= len(items) <= count:
                    literal_places |= literal
                    struct_places.update(structs)
            for place in sorted(literal_places):
                if place < len(items):
                    self._value(relative, items[place])
            for place, (struct, many) in sorted(struct_places.items()):
                if place < len(items):
                    self._initializer(relative, items[place], struct, many)

    def _initializer(self, relative, item, struct, many):
        """An expression that initializes a struct (or a list of them) from braces."""
        if not item or item[0].text != "{" or cpp_tokens.skip_group(item, 0) != len(item):
            return
        group = item[1:-1]
        if many:
            for element in self._elements(group):
                self._one(relative, element, struct)
        else:
            self._one(relative, group, struct)

    def _initializers(self, relative, tokens):
        for i, token in enumerate(tokens):
            if token.kind != NAME or token.text not in self.structs or i + 1 >= len(tokens):
                continue
            members = token.text
            previous = tokens[i - 1].text if i > 0 else ""
            if previous in ("struct", "class"):
                continue
            if previous == "<":
                # A container of them: std::vector<S> v = {...}, std::array<S, N> a{{...}},
                # or a function returning one, whose returned lists are read.
                end = cpp_tokens.skip_angles(tokens, i - 1)
                self._listed(relative, tokens, end, members)
                continue
            k = i + 1
            if k < len(tokens) and tokens[k].text == "{":
                self._one(relative, inside(tokens, k)[0], members)
                continue
            if k < len(tokens) and tokens[k].kind == NAME:
                # S name{...}, S name = {...}, S name[] = {...}, S f(...) { return {...}; }
                many = k + 1 < len(tokens) and tokens[k + 1].text == "["
                self._declared(relative, tokens, k, members, many)

    def _typed_uses(self, relative, tokens):
        """name = {...} and name.push_back({...}) for names of a struct's type."""
        local = self.typed.get(relative, {})
        for i, token in enumerate(tokens):
            if token.kind != NAME or i + 2 >= len(tokens):
                continue
            member = i > 0 and tokens[i - 1].text in (".", "->")
            kinds = self.members.get(token.text, set()) if member else local.get(token.text, set())
            for struct, many in sorted(kinds):
                following = tokens[i + 1].text
                if following == "=" and tokens[i + 2].text == "{":
                    end = cpp_tokens.skip_group(tokens, i + 2)
                    self._initializer(relative, tokens[i + 2:end], struct, many)
                elif following in (".", "->") and tokens[i + 2].text in ADDERS and i + 3 < len(tokens) and \
                        tokens[i + 3].text == "(":
                    items = split_items(inside(tokens, i + 3)[0])
                    if len(items) == 1 and items[0] and items[0][0].text == "{":
                        self._initializer(relative, items[0], struct, False)
                    elif tokens[i + 2].text.startswith("emplace"):
                        self._one(relative, inside(tokens, i + 3)[0], struct)

    def _declared(self, relative, tokens, k, members, many):
        k = skip_qualifiers(tokens, k)
        j = k + 1
        if j < len(tokens) and tokens[j].text == "[":
            j = cpp_tokens.skip_group(tokens, j)
        if j < len(tokens) and tokens[j].text == "=":
            j += 1
        if j < len(tokens) and tokens[j].text == "{":
            group = inside(tokens, j)[0]
            if many:
                for element in self._elements(group):
                    self._one(relative, element, members)
            else:
                self._one(relative, group, members)
        elif j < len(tokens) and tokens[j].text == "(":
            for returned in self._returned_lists(tokens, j):
                self._one(relative, returned, members)

    def _listed(self, relative, tokens, j, members):
        j = skip_qualifiers(tokens, j)
        if j < len(tokens) and tokens[j].kind == NAME:
            if j + 1 < len(tokens) and tokens[j + 1].text == "(":
                for returned in self._returned_lists(tokens, j + 1):
                    for element in self._elements(returned):
                        self._one(relative, element, members)
                return
            j += 1
        if j < len(tokens) and tokens[j].text == "=":
            j += 1
        if j < len(tokens) and tokens[j].text == "{":
            for element in self._elements(inside(tokens, j)[0]):
                self._one(relative, element, members)

    @staticmethod
    def _returned_lists(tokens, paren):
        """The insides of `return {...}` in the body of the function whose
        parameters open at tokens[paren]; nothing for a declaration."""
        j = cpp_tokens.skip_group(tokens, paren)
        while j < len(tokens) and tokens[j].text not in ("{", ";", "="):
            j += 1
        if j >= len(tokens) or tokens[j].text != "{":
            return []
        body, _ = inside(tokens, j)
        lists = []
        for k in range(len(body) - 1):
            if body[k].text == "return" and body[k + 1].text == "{":
                lists.append(inside(body, k + 1)[0])
        return lists

    @staticmethod
    def _elements(group):
        """The element initializers of a list of structs: the brace groups of
        the list, through any braces that only wrap it (std::array's)."""
        while len(group) >= 2 and group[0].text == "{" and cpp_tokens.skip_group(group, 0) == len(group):
            inner = group[1:-1]
            if not inner or inner[0].text != "{":
                break
            group = inner
        elements = []
        for item in split_items(group):
            if item and item[0].text == "{" and cpp_tokens.skip_group(item, 0) == len(item):
                elements.append(item[1:-1])
        return elements

    def _one(self, relative, group, struct):
        """One brace initializer of the struct: its elements in the places of
        members that hold a symbol (in any definition of that name that has
        room for them), and designated ones by name."""
        items = split_items(group)
        places = set()
        for members in self.structs[struct]:
            if len(items) <= len(members):
                places |= {k for k, (_, symbolic) in enumerate(members) if symbolic}
        for place, item in enumerate(items):
            if len(item) >= 3 and item[0].text == "." and item[1].kind == NAME and item[2].text == "=":
                if holds_symbol(item[1].text):
                    self._value(relative, item[3:])
                continue
            if place in places:
                self._value(relative, item)

    def _assignments(self, relative, tokens):
        for i in range(len(tokens) - 2):
            name, sign = tokens[i], tokens[i + 1]
            if name.kind != NAME or sign.text != "=" or not holds_symbol(name.text):
                continue
            value, depth, k = [], 0, i + 2
            while k < len(tokens):
                text = tokens[k].text
                if text in OPEN:
                    depth += 1
                elif text in (")", "]", "}"):
                    if depth == 0:
                        break
                    depth -= 1
                elif depth == 0 and text in (";", ","):
                    break
                value.append(tokens[k])
                k += 1
            if value and value[0].text == "[":
                continue  # a lambda is no value of its own
            self._value(relative, value)

    def _returns(self, relative, tokens):
        for i, token in enumerate(tokens):
            if token.kind != NAME or not holds_symbol(token.text) or i + 1 >= len(tokens) or tokens[i + 1].text != "(":
                continue
            # The return type: the names before it back to the statement's start.
            k = i - 1
            while k >= 1 and tokens[k].text == "::" and tokens[k - 1].kind == NAME:
                k -= 2
            start = k
            while start >= 0 and tokens[start].text not in (";", "{", "}", ")", ",", "(", "=", "return"):
                start -= 1
            returned = {t.text for t in tokens[start + 1:k + 1]}
            if not returned & STRING_TYPES:
                continue
            j = cpp_tokens.skip_group(tokens, i + 1)
            while j < len(tokens) and (tokens[j].text == "->" or tokens[j].text in QUALIFIERS):
                j += 1
            if j >= len(tokens) or tokens[j].text != "{":
                continue
            body, _ = inside(tokens, j)
            for r, word in enumerate(body):
                if word.text != "return":
                    continue
                end = r + 1
                while end < len(body) and body[end].text != ";":
                    end += 1
                self._value(relative, body[r + 1:end])


def table_names(source_root):
    """The symbol names of the table, as SymbolTable.cpp lists them."""
    path = os.path.join(source_root, TABLE_FILE)
    with open(path, encoding="utf-8") as handle:
        tokens = cpp_tokens.code(cpp_tokens.lex(handle.read()))
    for i, token in enumerate(tokens):
        if token.text == "kTable" and i + 3 < len(tokens) and tokens[i + 1].text == "[":
            j = cpp_tokens.skip_group(tokens, i + 1)
            while tokens[j].text != "{":
                j += 1
            names = set()
            for element in Reader._elements(inside(tokens, j)[0]):
                if element and element[0].kind == STRING:
                    names.add(literal_text(element[0]))
            return names
    raise SystemExit(f"no kTable in {path}")


def read_tree(source_root):
    reader = Reader()
    for folder, _, files in sorted(os.walk(source_root)):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as handle:
                reader.add_file(os.path.relpath(path, source_root), handle.read())
    reader.learn()
    reader.read()
    return reader


def missing(source_root):
    """(file, line, name) for each symbol name src/ asks for that the table lacks, in order."""
    known = table_names(source_root)
    reader = read_tree(source_root)
    seen = set()
    out = []
    for relative, line, name in sorted(reader.found):
        if name in known or (relative, line, name) in seen:
            continue
        seen.add((relative, line, name))
        out.append((relative, line, name))
    return out


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--src", default=os.path.join(HERE, "..", "..", "src"))
    parser.add_argument("--list", action="store_true", help="print every symbol name found, with its place")
    args = parser.parse_args(argv)
    source_root = os.path.normpath(args.src)
    if args.list:
        for relative, line, name in sorted(set(read_tree(source_root).found)):
            print(f"{relative}:{line}: {name}")
        return 0
    problems = missing(source_root)
    for relative, line, name in problems:
        print(f"src/{relative}:{line}: the symbol \"{name}\" is not in the symbol table (src/{TABLE_FILE})")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
