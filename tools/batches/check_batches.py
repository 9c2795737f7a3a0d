#!/usr/bin/env python3
"""Fails when a test program's files could not share a unity batch.

Each test program compiles the .cpp files of one folder, tests/<folder>/
(tests/support is the support library, batched the same way), eight to a
batch in an order any new file shifts; so no two of its files may define one
name where a batch makes them meet. The check reads the sources, not the
batches, so it holds for every grouping:

- A test file (one with TEST, TEST_F, ... at the start of a line) keeps all
  its code inside `namespace vantry { namespace <stem> {`, <stem> being its
  file stem in lowerCamel (OverviewArrangementTest.cpp ->
  overviewArrangementTest, URLRouteTest.cpp -> urlRouteTest): nothing of it
  is declared or made visible (a `using` included) outside that namespace.
- Every other file of a program (fakes, fixtures, support) may define names
  in shared namespaces (anonymous ones are shared by the whole batch), but no
  name a second file of the program, or a header of its folder or of
  tests/support, defines too: two definitions of one name are a
  redefinition, or overloads that take each other's calls without a word.
  A macro left defined at a file's end counts as a name too.

Exits 1 and names the file, the line and the rule for each refusal; 0 when
there is none.
"""
import argparse
import os
import re
import sys

# Folders under tests/ whose files are not compiled in batches: the live
# check's program builds each file alone.
UNBATCHED = {"live"}
TEST_MACRO = re.compile(r"^\s*(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(", re.M)
IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
RAW_OPEN = re.compile(r'(?:u8|u|U|L)?R"([^()\\\s]{0,16})\(')
MACRO_CALL = re.compile(r"[A-Z][A-Z0-9_]*$")
# Names before a parenthesis that are not what a declaration declares.
NOT_A_NAME = {"decltype", "alignas", "noexcept", "sizeof", "__attribute__", "requires", "alignof", "explicit"}
CLASS_KEYS = {"class", "struct", "union", "enum"}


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


class Token:
    __slots__ = ("text", "line")

    def __init__(self, text, line):
        self.text = text
        self.line = line


def tokenize(text):
    """(tokens, macros left defined as {name: line}). Comments go, a string or
    character literal becomes one token "STR", preprocessor lines are read for
    #define and #undef only."""
    tokens = []
    macros = {}
    i, line, length = 0, 1, len(text)
    at_line_start = True
    while i < length:
        char = text[i]
        if char == "\n":
            line += 1
            i += 1
            at_line_start = True
            continue
        if char in " \t\r\f\v":
            i += 1
            continue
        if char == "#" and at_line_start:
            end = i
            while True:
                end = text.find("\n", end)
                if end < 0:
                    end = length
                    break
                if text[end - 1] == "\\":
                    end += 1
                    continue
                break
            directive = text[i + 1:end].replace("\\\n", " ")
            words = directive.split()
            if len(words) >= 2 and words[0] in ("define", "undef"):
                name = IDENT.match(words[1])
                if name:
                    if words[0] == "define":
                        macros[name.group(0)] = line
                    else:
                        macros.pop(name.group(0), None)
            line += text.count("\n", i, end)
            i = end
            continue
        at_line_start = False
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = length if end < 0 else end
            continue
        if text.startswith("/*", i):
            end = text.find("*/", i + 2)
            stop = length if end < 0 else end + 2
            line += text.count("\n", i, stop)
            i = stop
            continue
        raw = RAW_OPEN.match(text, i)
        if raw and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            closing = ")" + raw.group(1) + '"'
            end = text.find(closing, raw.end())
            stop = length if end < 0 else end + len(closing)
            tokens.append(Token("STR", line))
            line += text.count("\n", i, stop)
            i = stop
            continue
        if char in "\"'":
            # A digit separator (1'000) is no literal.
            if char == "'" and i > 0 and text[i - 1].isalnum():
                i += 1
                continue
            j = i + 1
            while j < length and text[j] != char and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            tokens.append(Token("STR", line))
            i = j + 1
            continue
        word = IDENT.match(text, i)
        if word:
            tokens.append(Token(word.group(0), line))
            i = word.end()
            continue
        if char.isdigit():
            j = i
            while j < length and (text[j].isalnum() or text[j] in "._'"):
                j += 1
            tokens.append(Token(text[i:j], line))
            i = j
            continue
        if text.startswith("::", i):
            tokens.append(Token("::", line))
            i += 2
            continue
        tokens.append(Token(char, line))
        i += 1
    return tokens, macros


OPEN = {"(": ")", "[": "]", "{": "}"}


def skip_group(tokens, i):
    """The index after the bracket group that opens at tokens[i]."""
    closing = OPEN[tokens[i].text]
    opening = tokens[i].text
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
    """The index after a template's <...> that opens at tokens[i]."""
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


class Declaration:
    """One statement at namespace scope: where it stands, what it defines."""

    def __init__(self, path, line, names, kind, macro=None):
        self.macro = macro    # the macro called, for a macro's call
        self.path = path      # enclosing namespaces, "" for an anonymous one
        self.line = line
        self.names = names    # the names it defines
        self.kind = kind      # "definition", "declaration", "specialization", "using", "macro"
        self.c_linkage = False


def read_statement(tokens, i):
    """(index after the statement, its head tokens, whether it had a body).
    The head is what stands before its first body or initializer brace."""
    head = []
    start = i
    body = False
    init_list = False
    while i < len(tokens):
        text = tokens[i].text
        if text == ";":
            return i + 1, head, body
        if text in ("(", "["):
            end = skip_group(tokens, i)
            if not body:
                head.extend(tokens[i:end])
            i = end
            continue
        if text == ":" and head and head[-1].text == ")" and not body:
            init_list = True
        if text == "{":
            before = tokens[i - 1].text if i > start else ""
            end = skip_group(tokens, i)
            if init_list and (IDENT.fullmatch(before) or before == ">"):
                i = end  # a member's initializer, the body follows
                continue
            texts = [t.text for t in head]
            classlike = any(t in CLASS_KEYS for t in texts) and "(" not in texts[:_first_key(texts)]
            function = not classlike and "(" in texts and "=" not in _top_level(texts)
            if function or init_list:
                return end, head, True
            body = True
            i = end
            continue
        if not body:
            head.append(tokens[i])
        i += 1
    return i, head, body


def _first_key(texts):
    for index, text in enumerate(texts):
        if text in CLASS_KEYS:
            return index
    return len(texts)


def _top_level(texts):
    """The texts outside any bracket."""
    out, depth = [], 0
    for text in texts:
        if text in "([{":
            depth += 1
        elif text in ")]}":
            depth -= 1
        elif depth == 0:
            out.append(text)
    return out


def strip_prefixes(texts):
    """The head without template<...> heads and [[attributes]]."""
    out = []
    i = 0
    tokens = [Token(t, 0) for t in texts]
    while i < len(texts):
        if texts[i] == "template" and i + 1 < len(texts) and texts[i + 1] == "<":
            i = skip_angles(tokens, i + 1)
            continue
        if texts[i] == "[" and i + 1 < len(texts) and texts[i + 1] == "[":
            i = skip_group(tokens, i)
            continue
        out.append(texts[i])
        i += 1
    return out


def defined_names(texts, body):
    """The names a statement at namespace scope defines, with its kind."""
    if texts[:3] == ["template", "<", ">"]:
        return [], "specialization"
    texts = strip_prefixes(texts)
    if not texts:
        return [], "declaration"
    if texts[0] == "using":
        if len(texts) > 2 and texts[2] == "=":
            return [texts[1]], "definition"
        return [], "using"
    if texts[0] == "namespace" and "=" in texts:
        return [texts[1]], "definition"
    if texts[0] == "static_assert":
        return [], "definition"
    if texts[0] == "extern" and not body and "=" not in texts:
        return [], "declaration"
    if texts[0] == "template":
        return [], "specialization"  # an explicit instantiation
    top = _top_level(texts)
    key = next((k for k in range(len(texts)) if texts[k] in CLASS_KEYS), None)
    if key is not None and "(" not in texts[:key]:
        if not body and "=" not in top:
            return [], "declaration"  # a forward declaration
        k = key + 1
        while k < len(texts) and texts[k] in ("class", "struct", "final", "alignas"):
            k += 1
        while k < len(texts) and texts[k] == "(":
            k = skip_group([Token(t, 0) for t in texts], k)
        names = []
        if k < len(texts) and IDENT.fullmatch(texts[k]) and texts[k] not in ("final",):
            qualified = k + 1 < len(texts) and texts[k + 1] in ("::", "<")
            if not qualified:
                names.append(texts[k])
        # struct Row {...} rows[] = ...;: the variable after the body is not in
        # the head, so only the type is named here.
        return names, "definition"
    # A function, or variables (split at the commas outside brackets).
    paren = _first_call(texts)
    if paren is not None:
        if not body:
            # A declaration only, unless a variable is made with a value in
            # parentheses: QString name("x");
            inside = texts[paren + 1:skip_group([Token(t, 0) for t in texts], paren) - 1]
            if not any(t == "STR" or t[0].isdigit() for t in inside):
                return [], "declaration"
        name = _name_before(texts, paren)
        if name == PRINTER:
            name = printer_key(texts, paren)
        return ([name] if name else []), "definition"
    if "extern" in texts:
        return [], "declaration"
    names = []
    for piece in _split_commas(texts):
        cut = len(piece)
        for index, text in enumerate(piece):
            if text in ("=", "[", "{"):
                cut = index
                break
        idents = [t for t in piece[:cut] if IDENT.fullmatch(t)]
        if len(piece[:cut]) >= 1 and idents and piece[cut - 1:cut] and IDENT.fullmatch(piece[cut - 1]):
            if cut >= 2 and piece[cut - 2] == "::":
                continue
            names.append(piece[cut - 1])
    return names, "definition"


# GoogleTest finds a type's printer beside the type, so a test file prints a
# type of the product from the product's namespace; one printer a type.
PRINTER = "PrintTo"


def printer_key(texts, paren):
    """PrintTo(the printed type): printers of two types are no clash."""
    first = _split_commas(texts[paren + 1:skip_group([Token(t, 0) for t in texts], paren) - 1])[0]
    if first and IDENT.fullmatch(first[-1]) and len(first) > 1:
        first = first[:-1]
    return f"{PRINTER}({' '.join(first)})"


def _first_call(texts):
    """Where the parameter list of a function (or a variable's parentheses) opens."""
    angles = 0
    for index, text in enumerate(texts):
        if text == "=":
            return None
        if text == "operator":
            j = index + 2 if texts[index + 1:index + 2] == ["("] else index + 1
            return next((k for k in range(j, len(texts)) if texts[k] == "("), None)
        # Before an initializer, a < opens template arguments: std::function<int(int)>.
        if text == "<":
            angles += 1
        elif text == ">":
            angles -= 1
        elif text == "(" and angles == 0 and index > 0 and texts[index - 1] not in NOT_A_NAME:
            return index
    return None


def _name_before(texts, paren):
    k = paren - 1
    if k >= 1 and texts[k - 1] == "operator":
        return "operator" + texts[k]
    operator = next((j for j in range(paren - 1, -1, -1) if texts[j] == "operator"), None)
    if operator is not None:
        return "".join(texts[operator:paren])
    if not IDENT.fullmatch(texts[k]):
        return None
    if k >= 1 and texts[k - 1] in ("::", "~"):
        return None  # a member or a qualified name defined out of its class or namespace
    return texts[k]


def _split_commas(texts):
    pieces, current, depth = [], [], 0
    for text in texts:
        if text in "([{<":
            depth += 1
        elif text in ")]}>":
            depth -= 1
        if text == "," and depth == 0:
            pieces.append(current)
            current = []
            continue
        current.append(text)
    pieces.append(current)
    return pieces


def read_declarations(tokens):
    """Every statement at namespace scope, in order."""
    found = []

    def block(i, path):
        while i < len(tokens):
            text = tokens[i].text
            if text == "}":
                return i + 1
            if text == ";":
                i += 1
                continue
            if text == "inline" and i + 1 < len(tokens) and tokens[i + 1].text == "namespace":
                i += 1
                continue
            if text == "namespace":
                j = i + 1
                names = []
                while j < len(tokens) and (IDENT.fullmatch(tokens[j].text) or tokens[j].text == "::"):
                    if tokens[j].text != "::" and tokens[j].text != "inline":
                        names.append(tokens[j].text)
                    j += 1
                if j < len(tokens) and tokens[j].text == "{":
                    i = block(j + 1, path + (names or [""]))
                    continue
            if text == "extern" and i + 2 < len(tokens) and tokens[i + 1].text == "STR" \
                    and tokens[i + 2].text == "{":
                i = block(i + 3, path)
                continue
            line = tokens[i].line
            if MACRO_CALL.fullmatch(text) and i + 1 < len(tokens) and tokens[i + 1].text == "(":
                # A macro's call: TEST_F(...) {...}, Q_DECLARE_METATYPE(...).
                j = skip_group(tokens, i + 1)
                if j < len(tokens) and tokens[j].text == "{":
                    j = skip_group(tokens, j)
                elif j < len(tokens) and tokens[j].text == ";":
                    j += 1
                found.append(Declaration(tuple(path), line, [], "macro", text))
                i = j
                continue
            c_linkage = text == "extern" and i + 1 < len(tokens) and tokens[i + 1].text == "STR"
            i, head, body = read_statement(tokens, i)
            texts = [t.text for t in head]
            names, kind = defined_names(texts[2:] if c_linkage else texts, body)
            declaration = Declaration(tuple(path), line, names, kind)
            declaration.c_linkage = c_linkage
            found.append(declaration)
        return i

    block(0, [])
    return found


# Qt's metatype declarations must stand at global scope; they name a type of
# the file's own namespace.
GLOBAL_MACROS = {"Q_DECLARE_METATYPE"}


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


def check(tests):
    """The refusals as 'file:line: message' lines."""
    refusals = []
    shown = os.path.dirname(os.path.normpath(tests))
    support_headers = headers_of(os.path.join(tests, "support")) if os.path.isdir(
        os.path.join(tests, "support")) else []

    def where(path, line):
        return f"{os.path.relpath(path, shown)}:{line}"

    for folder, files in programs(tests):
        owners = {}  # shared name -> [(path, line)]
        headers = headers_of(os.path.join(tests, folder))
        if folder != "support":
            headers += support_headers
        for path in files + headers:
            text = read_source(path)
            tokens, macros = tokenize(text)
            declarations = read_declarations(tokens)
            own = None
            if path.endswith(".cpp") and TEST_MACRO.search(text):
                own = stem_namespace(os.path.splitext(os.path.basename(path))[0])
            names = {}
            for declaration in declarations:
                if own is not None and not inside_own(declaration, own):
                    refusals.append(f"{where(path, declaration.line)}: stands outside namespace "
                                    f"{own}; a test file keeps all its code in the namespace "
                                    "named after it")
                for name in declaration.names:
                    names.setdefault(shared_key(declaration.path, name), declaration.line)
            if path.endswith(".cpp"):
                for macro, line in macros.items():
                    names.setdefault("#define " + macro, line)
            for key, line in names.items():
                owners.setdefault(key, []).append((path, line))
        for key, places in sorted(owners.items()):
            if len(places) < 2:
                continue
            if not any(p.endswith(".cpp") for p, _ in places):
                continue  # headers are included, never batched, and compile together already
            first = places[0]
            for path, line in places[1:]:
                refusals.append(f"{where(path, line)}: defines {key}, as {where(*first)} does, in test "
                                f"program {folder}; a batch would put them together: give one another "
                                "name or move it into its file's own namespace")
    return refusals


def main(argv=None):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tests", default=os.path.join(here, "..", "..", "tests"),
                        help="the tests folder (default: tests/ of this checkout)")
    arguments = parser.parse_args(argv)
    refusals = check(os.path.normpath(arguments.tests))
    for refusal in refusals:
        print(refusal)
    if refusals:
        print(f"batches: {len(refusals)} place(s) where a batch of a test program could fail", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
