"""How check_symbols.py reads a run of tokens: the literals that are a
value, parameter declarations, the items of a bracket group, and which names
hold a symbol name."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tokens"))
import cpp_tokens  # noqa: E402
from cpp_tokens import NAME, STRING, OPEN  # noqa: E402

SHAPE = re.compile(r"^[a-z][a-z0-9]*(?:\.[a-z0-9]+)*$")
STRING_TYPES = {"string", "string_view", "char", "QString", "QStringView", "QLatin1String"}
QUALIFIERS = {"const", "override", "final", "noexcept", "default", "delete", "volatile"}
# What turns a literal into a string without being another call.
WRAPPERS = {"string", "string_view", "QString", "QStringLiteral", "QLatin1String", "QStringView", "value_or"}
NOT_MEMBERS = {"using", "typedef", "friend", "static", "enum", "struct", "class", "template", "union",
               "static_assert", "public", "private", "protected"}


def holds_symbol(name):
    """Whether a parameter, member, variable or function of this name holds a symbol name."""
    lower = name.lower()
    return "symbol" in lower or "glyph" in lower or name in ("icon", "systemImage")


def literal_text(token):
    """The text of a plain string literal, or None for a raw or prefixed one."""
    text = token.text
    if not text.startswith('"') or not text.endswith('"'):
        return None
    return text[1:-1]


def symbol_literals(tokens):
    """The literals of symbol shape that are the value of `tokens`, as (line,
    name): a literal itself, either side of a choice (`on ? "a" : "b"`), or
    one a string type wraps (`std::string("a")`); a literal handed to another
    call (`text(frame, "symbol")`) is that call's, not the value's."""
    found = []
    depth = 0
    for k, token in enumerate(tokens):
        text = token.text
        if text in OPEN:
            wrapper = k > 0 and tokens[k - 1].text in WRAPPERS
            depth += 0 if wrapper else 1
            continue
        if text in (")", "]", "}"):
            depth = max(depth - 1, 0) if not _closes_wrapper(tokens, k) else depth
            continue
        if depth == 0 and token.kind == STRING:
            value = literal_text(token)
            if value is not None and SHAPE.match(value):
                found.append((token.line, value))
    return found


def _closes_wrapper(tokens, k):
    """Whether tokens[k] closes a group that a string type opened."""
    depth = 0
    for j in range(k, -1, -1):
        text = tokens[j].text
        if text in (")", "]", "}"):
            depth += 1
        elif text in OPEN:
            depth -= 1
            if depth == 0:
                return j > 0 and tokens[j - 1].text in WRAPPERS
    return False


def skip_qualifiers(tokens, j):
    """The index of the last name of a qualified name that starts at tokens[j] ("Rule::catalog")."""
    while j + 2 < len(tokens) and tokens[j].kind == NAME and tokens[j + 1].text == "::" and tokens[j + 2].kind == NAME:
        j += 2
    return j


def opens_template(tokens, k):
    """Whether the '<' at tokens[k] opens template arguments: a name before
    it and its '>' reached before anything an expression would hold there."""
    if k == 0 or tokens[k - 1].kind != NAME:
        return False
    depth = 0
    for token in tokens[k:]:
        text = token.text
        if text == "<":
            depth += 1
        elif text == ">":
            depth -= 1
            if depth == 0:
                return True
        elif text in (";", "?", "&&", "||", "{", "}", ")", "]", "=", "==", "!="):
            return False
    return False


def split_items(tokens):
    """The comma-separated items of a bracket group's inside, brackets and
    template arguments kept whole."""
    items, current, depth, angles = [], [], 0, 0
    for k, token in enumerate(tokens):
        text = token.text
        if text in OPEN:
            depth += 1
        elif text in (")", "]", "}"):
            depth -= 1
        elif depth == 0 and text == "<" and (angles > 0 or opens_template(tokens, k)):
            angles += 1
        elif depth == 0 and text == ">" and angles > 0:
            angles -= 1
        elif depth == 0 and angles == 0 and text == ",":
            items.append(current)
            current = []
            continue
        current.append(token)
    if current:
        items.append(current)
    return items


def inside(tokens, i):
    """The tokens inside the bracket group that opens at tokens[i], and the index after it."""
    end = cpp_tokens.skip_group(tokens, i)
    return tokens[i + 1:end - 1], end


CONTAINERS = {"vector", "array", "initializer_list", "list", "deque", "span", "set"}
ADDERS = {"push_back", "emplace_back", "push_front", "emplace_front", "insert", "emplace", "append"}


class Param:
    __slots__ = ("name", "stringy", "has_default", "struct", "many")

    def __init__(self, name, stringy, has_default, struct, many):
        self.name, self.stringy, self.has_default, self.struct, self.many = name, stringy, has_default, struct, many


def parameter(item):
    """A Param when the item reads as a parameter declaration, else None."""
    cut = next((k for k, t in enumerate(item) if t.text == "="), len(item))
    declared = item[:cut]
    if len(declared) < 2 or declared[-1].kind != NAME or declared[-1].text in QUALIFIERS:
        return None
    before = declared[-2]
    if before.kind != NAME and before.text not in ("*", "&", "&&", ">"):
        return None
    if not any(t.kind == NAME for t in declared[:-1]):
        return None
    type_tokens = declared[:-1]
    type_names = {t.text for t in type_tokens}
    return Param(declared[-1].text, bool(type_names & STRING_TYPES), cut < len(item), type_tokens, False)


def struct_in(type_tokens, structs):
    """(struct, many) when a type names a symbol-holding struct, alone or as
    what a container holds; else None."""
    for k, token in enumerate(type_tokens):
        if token.text in structs:
            many = any(t.text in CONTAINERS for t in type_tokens[:k])
            return token.text, many
    return None
