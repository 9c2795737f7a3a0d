"""The macros of a tree, read from its #define lines, and what code expands
to through them, as the preprocessor reads it: a function-like macro's
arguments replaced (expanded first, except beside # and ##), # making a
string, ## pasting two tokens into one, and the result read again with the
code after it, never expanding a macro inside its own expansion.

A tree may define one name in several files, each for its own translation
units; code is expanded once with every name's first definition and once
more for each other definition of a name, so that any of them is seen.
"""
import collections
import re

import cpp_tokens

_NAME = re.compile(r"[A-Za-z_]\w*")
_FUNCTION_LIKE = re.compile(r"[ \t]*#[ \t]*define[ \t]+[A-Za-z_]\w*\(")
# More expansions than any real code makes: a guard against a runaway.
EXPANSION_LIMIT = 100_000


class Macro:
    """One definition: its name, its parameters (None for an object-like
    macro; a variadic one's last is __VA_ARGS__ or its own name), its body's
    tokens and where it stands, as (file, line)."""

    __slots__ = ("name", "params", "variadic", "body", "where")

    def __init__(self, name, params, variadic, body, where):
        self.name, self.params, self.variadic, self.body, self.where = name, params, variadic, body, where


def _pasting(body):
    """The body with each ## as one token (the lexer reads it as two #)."""
    out = []
    for token in body:
        if token.text == "#" and out and out[-1].text == "#":
            out[-1] = cpp_tokens.Token(cpp_tokens.PUNCT, "##", token.line)
        else:
            out.append(token)
    return out


def definitions(text, relative):
    """The macros a file's text defines, in order."""
    lines = text.split("\n")
    found = []
    for directive in cpp_tokens.directives(text):
        words = directive.tokens
        if len(words) < 2 or words[0].text != "define" or words[1].kind != cpp_tokens.NAME:
            continue
        where = (relative, directive.line)
        raw = lines[directive.line - 1] if directive.line <= len(lines) else ""
        if len(words) < 3 or words[2].text != "(" or not _FUNCTION_LIKE.match(raw):
            found.append(Macro(words[1].text, None, False, _pasting(words[2:]), where))
            continue
        params, variadic, i = [], False, 3
        while i < len(words) and words[i].text != ")":
            if words[i].text == "...":
                variadic = True
                if not params or words[i - 1].text == ",":
                    params.append("__VA_ARGS__")
            elif words[i].kind == cpp_tokens.NAME:
                params.append(words[i].text)
            i += 1
        found.append(Macro(words[1].text, params, variadic, _pasting(words[i + 1:]), where))
    return found


def tables(defined):
    """The macro tables to expand code with, from {name: [Macro, ...]}: the
    first definitions of all, then one table for each other definition."""
    first = {name: macros[0] for name, macros in defined.items()}
    yield first
    for name, macros in sorted(defined.items()):
        for other in macros[1:]:
            yield dict(first, **{name: other})


class Piece:
    """A token on its way through expansion: its text and kind, the index of
    the code token it stands for, the macros it may no longer expand (its
    hide set) and the macros it came through, the outermost first."""

    __slots__ = ("text", "kind", "at", "hide", "via")

    def __init__(self, text, kind, at, hide=frozenset(), via=()):
        self.text, self.kind, self.at, self.hide, self.via = text, kind, at, hide, via


PASTE = object()  # a body's ## between the pieces it joins
PLACEMARKER = ""  # an empty argument beside ##


def pieces(code):
    """The code's tokens as pieces, each standing for itself."""
    return [Piece(token.text, token.kind, at) for at, token in enumerate(code)]


def _arguments(work):
    """Takes a call's parenthesised arguments off the front of `work` (its
    '(' first); returns them as lists of pieces, or None when they do not
    close."""
    taken = [work.popleft()]
    args, current, depth = [], [], 1
    while work:
        piece = work.popleft()
        taken.append(piece)
        if piece.text == "(":
            depth += 1
        elif piece.text == ")":
            depth -= 1
            if depth == 0:
                args.append(current)
                return args
        elif piece.text == "," and depth == 1:
            args.append(current)
            current = []
            continue
        current.append(piece)
    work.extendleft(reversed(taken))
    return None


def _bound(macro, args):
    """Maps each parameter to its argument; a variadic one takes the rest, commas and all."""
    params = macro.params
    if params == [] and args == [[]]:
        return {}
    bound = {}
    for i, param in enumerate(params):
        if macro.variadic and i == len(params) - 1:
            rest = []
            for j, arg in enumerate(args[i:]):
                if j:  # stands where the call does once substituted, as every piece of it
                    rest.append(Piece(",", cpp_tokens.PUNCT, 0))
                rest.extend(arg)
            bound[param] = rest
        else:
            bound[param] = args[i] if i < len(args) else []
    return bound


def _paste(left, right, made):
    text = left.text + right.text
    kind = cpp_tokens.NAME if _NAME.fullmatch(text) else (right.kind if not left.text else left.kind)
    return made(text, kind)


def _substitute(macro, bound, call, table, steps):
    """The macro's body for one use: parameters replaced, strings made, tokens pasted."""
    hide = call.hide | {macro.name}
    via = call.via + (macro.name,)

    def made(text, kind, own=frozenset()):
        return Piece(text, kind, call.at, hide | own, via)

    body = macro.body
    out = []
    i = 0
    while i < len(body):
        token = body[i]
        if macro.params is not None and token.text == "#" and i + 1 < len(body) and body[i + 1].text in bound:
            spelled = " ".join(p.text for p in bound[body[i + 1].text])
            out.append(made('"' + spelled.replace("\\", "\\\\").replace('"', '\\"') + '"', cpp_tokens.STRING))
            i += 2
            continue
        if token.text == "##":
            out.append(PASTE)
            i += 1
            continue
        if token.kind == cpp_tokens.NAME and token.text in bound:
            arg = bound[token.text]
            beside_paste = (i > 0 and body[i - 1].text == "##") or (i + 1 < len(body) and body[i + 1].text == "##")
            if beside_paste:
                out.extend([made(p.text, p.kind, p.hide) for p in arg] or [made(PLACEMARKER, cpp_tokens.PUNCT)])
            else:
                out.extend(made(p.text, p.kind, p.hide) for p in _expand(list(arg), table, steps))
            i += 1
            continue
        out.append(made(token.text, token.kind))
        i += 1
    joined = []
    i = 0
    while i < len(out):
        piece = out[i]
        if piece is PASTE:
            if joined and i + 1 < len(out) and out[i + 1] is not PASTE:
                joined[-1] = _paste(joined[-1], out[i + 1], made)
                i += 2
            else:
                i += 1
            continue
        joined.append(piece)
        i += 1
    return [p for p in joined if p.text != PLACEMARKER]


def _expand(items, table, steps):
    out = []
    work = collections.deque(items)
    while work:
        piece = work.popleft()
        macro = table.get(piece.text) if piece.kind == cpp_tokens.NAME else None
        if macro is None or piece.text in piece.hide or steps[0] >= EXPANSION_LIMIT:
            out.append(piece)
            continue
        if macro.params is None:
            bound = {}
        else:
            args = _arguments(work) if work and work[0].text == "(" else None
            if args is None:
                out.append(piece)
                continue
            bound = _bound(macro, args)
        steps[0] += 1
        work.extendleft(reversed(_substitute(macro, bound, piece, table, steps)))
    return out


def expand(items, table):
    """The pieces `items` expand to through the macros of `table` ({name: Macro})."""
    return _expand(list(items), table, [0])


def tree_macros(files):
    """Every macro the files define, as {name: [Macro, ...]} in file order;
    `files` gives (path, the path shown)."""
    defined = {}
    for path, relative in files:
        with open(path, encoding="utf-8", errors="replace") as source:
            text = source.read()
        if "define" in text:
            for macro in definitions(text, relative):
                defined.setdefault(macro.name, []).append(macro)
    return defined


def uses_of(name, code, defined):
    """Maps the index of each code token that is the name, or expands to it
    through the macros `defined`, to the macro written there (None for the
    name itself)."""
    written = {token.text for token in code if token.kind == cpp_tokens.NAME}
    if not written & defined.keys():
        return {at: None for at, token in enumerate(code) if token.kind == cpp_tokens.NAME and token.text == name}
    found = {}
    for table in tables(defined):
        for piece in expand(pieces(code), table):
            if piece.kind == cpp_tokens.NAME and piece.text == name:
                found.setdefault(piece.at, table[piece.via[0]] if piece.via else None)
    return found
