"""Reads C++ source as the compiler's first phases do, for the source checks.

`lex` splits a text into tokens: comments, string, character and raw-string
literals (prefixes and suffixes included), numbers, names, punctuation, and
each preprocessor line as one directive holding its own tokens. A line
continuation joins lines everywhere; a comment is never code, text in a
literal is never a name. `code` keeps what the compiler reads after the
preprocessor (no comments, no directives). `directives` finds the directives
alone, quickly, for a check that reads only those; `without_comments` blanks
the comments and keeps everything else where it stood.
"""
import re

COMMENT, DIRECTIVE, STRING, NUMBER, NAME, PUNCT = "comment", "directive", "string", "number", "name", "punct"

_PREFIX = r"(?:u8|u|U|L)?"
_SUFFIX = r"(?:[A-Za-z_]\w*)?"
# Literals and comments, the same for both readers below.
_TEXTS = (
    r"(?P<line_comment>//(?:[^\n\\]|\\.|\\\n)*)"
    r"|(?P<block_comment>/\*.*?(?:\*/|\Z))"
    rf"|(?P<raw>{_PREFIX}R\"(?P<delimiter>[^()\\\s]{{0,16}})\(.*?(?:\)(?P=delimiter)\"|\Z){_SUFFIX})"
    rf"|(?P<string>{_PREFIX}\"(?:[^\"\\\n]|\\.|\\\n)*\"?{_SUFFIX})"
    rf"|(?P<char>{_PREFIX}'(?:[^'\\\n]|\\.)*'?{_SUFFIX})"
)
_TOKEN = re.compile(
    r"(?P<newline>\n[ \t]*)"
    r"|(?P<space>(?:[ \t\r\f\v]|\\\n)+)"
    rf"|{_TEXTS}"
    r"|(?P<number>\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*)"
    r"|(?P<name>[A-Za-z_]\w*)"
    r"|(?P<punct>::|->|\.\.\.|\S)",
    re.S,
)
# What a directive reader may pass over in one step: code that holds no
# comment, literal, line break or '#', and no name that opens a literal.
_NOT_LITERAL_NAME = rf"(?!{_PREFIX}R?[\"'])[A-Za-z_]\w*"
_COARSE = re.compile(
    r"(?P<newline>\n)"
    r"|(?P<space>(?:[ \t\r\f\v]|\\\n)+)"
    rf"|{_TEXTS}"
    r"|(?P<hash>\#)"
    rf"|(?P<code>(?:{_NOT_LITERAL_NAME}|[0-9](?:'[0-9A-Za-z_]|[0-9A-Za-z_.])*|[^\s\w\"'/\#]|/(?![/*])"
    r"|(?:[ \t\r\f\v]|\\\n)+|\n(?![ \t]*[\#/]))+)",
    re.S,
)
_DIRECTIVE_LINE = re.compile(r"^[ \t\f\v]*\#.*$", re.M)
_LITERAL_KINDS = {"raw": STRING, "string": STRING, "char": STRING}


class Token:
    """One token: its kind, its text as written, the line it starts on and,
    for a directive, the tokens of its line (comments left out)."""

    __slots__ = ("kind", "text", "line", "tokens")

    def __init__(self, kind, text, line, tokens=None):
        self.kind = kind
        self.text = text
        self.line = line
        self.tokens = tokens

    def __repr__(self):
        return f"Token({self.kind}, {self.text!r}, {self.line})"


def lex(text):
    """Every token of `text`, comments and directives included, in order."""
    out = []
    line = 1
    at_line_start = True
    directive = None  # the open directive's tokens
    for match in _TOKEN.finditer(text):
        group = match.lastgroup
        value = match.group(group)
        if group == "newline":
            line += 1
            at_line_start = True
            directive = None
            continue
        if group == "space":
            line += value.count("\n")
            continue
        if group in ("line_comment", "block_comment"):
            if directive is None:
                out.append(Token(COMMENT, value, line))
            line += value.count("\n")
            continue
        if value == "#" and at_line_start:
            directive = []
            out.append(Token(DIRECTIVE, "#", line, directive))
            at_line_start = False
            continue
        at_line_start = False
        token = Token(_LITERAL_KINDS.get(group, group), value, line)
        (out if directive is None else directive).append(token)
        line += value.count("\n")
    for token in out:
        if token.kind == DIRECTIVE:
            token.text = "#" + " ".join(t.text for t in token.tokens)
    return out


def code(tokens):
    """The tokens the compiler reads after the preprocessor: no comments, no directives."""
    return [t for t in tokens if t.kind not in (COMMENT, DIRECTIVE)]


def directives(text):
    """The directives of `text` alone, as `lex` reads them, passing over the
    code between them in long steps."""
    found = []
    if "/*" not in text and 'R"' not in text and "\\\n" not in text:
        # No comment or literal can span lines: a line opening with '#' is a directive.
        line, last = 1, 0
        for match in _DIRECTIVE_LINE.finditer(text):
            line += text.count("\n", last, match.start())
            last = match.start()
            directive = lex(match.group(0))[0]
            for token in [directive] + directive.tokens:
                token.line = line
            found.append(directive)
        return found
    return _scan_directives(text)


def _scan_directives(text):
    """The directives of any text, comments and literals over several lines included."""
    found = []
    line = 1
    at_line_start = True
    opened = None  # (offset, line) of the open directive's '#'

    def close(end):
        start, first_line = opened
        directive = lex(text[start:end])[0]
        for token in [directive] + directive.tokens:
            token.line += first_line - 1
        found.append(directive)

    for match in _COARSE.finditer(text):
        group = match.lastgroup
        if group == "newline":
            if opened is not None:
                close(match.start())
                opened = None
            line += 1
            at_line_start = True
            continue
        value = match.group(group)
        if group not in ("space", "line_comment", "block_comment"):
            if group == "hash" and at_line_start and opened is None:
                opened = (match.start(), line)
            at_line_start = False
        line += value.count("\n")
    if opened is not None:
        close(len(text))
    return found


def included(directive):
    """The file a directive includes with quotes, or None."""
    words = directive.tokens
    if len(words) >= 2 and words[0].text == "include" and words[1].kind == STRING and \
            words[1].text.startswith('"'):
        return words[1].text[1:words[1].text.rindex('"')]
    return None


def without_comments(text):
    """`text` with every comment replaced by one space and the line breaks it held."""
    out = []
    last = 0
    for match in _TOKEN.finditer(text):
        group = match.lastgroup
        if group in ("line_comment", "block_comment"):
            out.append(text[last:match.start()])
            out.append(" " + "\n" * match.group(group).count("\n"))
            last = match.end()
    out.append(text[last:])
    return "".join(out)


OPEN = {"(": ")", "[": "]", "{": "}"}


def skip_group(tokens, i):
    """The index after the bracket group that opens at tokens[i]."""
    opening = tokens[i].text
    closing = OPEN[opening]
    depth = 0
    while i < len(tokens):
        text = tokens[i].text
        if text == opening:
            depth += 1
        elif text == closing:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i


def skip_angles(tokens, i):
    """The index after a template's <...> that opens at tokens[i]; brackets
    inside it are passed over whole."""
    depth = 0
    while i < len(tokens):
        text = tokens[i].text
        if text in OPEN:
            i = skip_group(tokens, i)
            continue
        if text == "<":
            depth += 1
        elif text == ">":
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return i
