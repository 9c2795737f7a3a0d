"""Reads C++ code at namespace scope as statements, and what each defines.

Each statement is read from its tokens (tools/tokens) into a Declaration:
the namespaces it stands in, its kind (a definition, a declaration, a
specialization, a `using`, a macro's call) and the names it defines, as a
batch of files compiled together would meet them.
"""
import re

import cpp_tokens
from cpp_tokens import skip_angles, skip_group

IDENT = re.compile(r"[A-Za-z_][A-Za-z_0-9]*")
LITERAL = re.compile(r"(?:u8|u|U|L)?R?[\"']")
MACRO_CALL = re.compile(r"[A-Z][A-Z0-9_]*$")
# Names before a parenthesis that are not what a declaration declares.
NOT_A_NAME = {"decltype", "alignas", "noexcept", "sizeof", "__attribute__", "requires", "alignof", "explicit"}
CLASS_KEYS = {"class", "struct", "union", "enum"}

# Qt's metatype declarations must stand at global scope; they name a type of
# the file's own namespace.
GLOBAL_MACROS = {"Q_DECLARE_METATYPE"}


def as_tokens(texts):
    return [cpp_tokens.Token(cpp_tokens.PUNCT, t, 0) for t in texts]


def tokenize(text):
    """(the code's tokens, the macros left defined at the end as {name: line})."""
    tokens = cpp_tokens.lex(text)
    macros = {}
    for directive in tokens:
        if directive.kind != cpp_tokens.DIRECTIVE or len(directive.tokens) < 2:
            continue
        word, name = directive.tokens[0].text, directive.tokens[1]
        if word == "define" and name.kind == cpp_tokens.NAME:
            macros[name.text] = directive.line
        elif word == "undef":
            macros.pop(name.text, None)
    return cpp_tokens.code(tokens), macros


class Declaration:
    """One statement at namespace scope: where it stands, what it defines."""

    def __init__(self, path, line, names, kind, macro=None):
        self.macro = macro    # the macro called, for a macro's call
        self.path = path      # enclosing namespaces, "" for an anonymous one
        self.line = line
        self.names = names    # the names it defines
        self.kind = kind      # "definition", "type", "declaration", "specialization", "using", "macro"
        self.c_linkage = False
        self.head = []        # the statement's head as texts


def read_statement(tokens, i):
    """(index after the statement, its head tokens, whether it had a body,
    the tokens inside its first body). The head is what stands before its
    first body or initializer brace."""
    head = []
    start = i
    body = None
    init_list = False
    while i < len(tokens):
        text = tokens[i].text
        if text == ";":
            return i + 1, head, body is not None, body
        if text in ("(", "["):
            end = skip_group(tokens, i)
            if body is None:
                head.extend(tokens[i:end])
            i = end
            continue
        if text == ":" and head and head[-1].text == ")" and body is None:
            init_list = True
        if text == "{":
            before = tokens[i - 1].text if i > start else ""
            end = skip_group(tokens, i)
            if init_list and (IDENT.fullmatch(before) or before == ">"):
                i = end  # a member's initializer, the body follows
                continue
            texts = strip_prefixes([t.text for t in head])
            key = _first_key(texts)
            classlike = key < len(texts) and "(" not in texts[:key] and _first_call(texts) is None
            function = not classlike and "(" in texts and "=" not in _top_level(texts)
            if function or init_list:
                return end, head, True, tokens[i + 1:end - 1]
            if body is None:
                body = tokens[i + 1:end - 1]
            i = end
            continue
        if body is None:
            head.append(tokens[i])
        i += 1
    return i, head, body is not None, body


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
    tokens = as_tokens(texts)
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


def join_name(texts):
    """A name as one text: `std :: hash < vantry :: Flag >` -> std::hash<vantry::Flag>,
    a leading `::` dropped wherever a name starts."""
    out = []
    for text in texts:
        if text == "::" and (not out or out[-1] in ("<", ",")):
            continue
        if out and IDENT.fullmatch(out[-1]) and IDENT.fullmatch(text):
            out.append(" ")
        out.append(text)
    return "".join(out)


def name_ending_at(texts, end):
    """The (qualified) name with its template arguments that ends before texts[end]."""
    k = end - 1
    while k >= 0:
        if texts[k] == ">":
            depth = 0
            while k >= 0:
                depth += {">": 1, "<": -1}.get(texts[k], 0)
                if depth == 0:
                    break
                k -= 1
            k -= 1
            continue
        if not IDENT.fullmatch(texts[k]):
            return None
        if k >= 1 and texts[k - 1] == "::":
            k -= 2
            continue
        break
    return join_name(texts[max(k, 0):end]) if k >= 0 else None


def specialized_name(texts, body):
    """What an explicit specialization (its template head stripped) defines:
    the template with its arguments, or None for a declaration only."""
    key = _first_key(texts)
    if key < len(texts) and "(" not in texts[:key] and _first_call(texts) is None:
        if not body:
            return None  # declared, not defined
        k = key + 1
        end = next((j for j in range(k, len(texts)) if texts[j] in (":", "final")), len(texts))
        return join_name(texts[k:end])
    paren = _first_call(texts)
    if paren is not None:
        return name_ending_at(texts, paren) if body else None
    cut = next((j for j, t in enumerate(texts) if t in ("=", "{")), len(texts))
    return name_ending_at(texts, cut)  # a variable template's value


def enumerators(body):
    """The names an enumeration's body declares."""
    names = []
    for segment in _split_commas([t.text for t in body or ()]):
        segment = strip_prefixes(segment)
        if segment and IDENT.fullmatch(segment[0]):
            names.append(segment[0])
    return names


def defined_names(texts, body, inner=None):
    """The names a statement at namespace scope defines, with its kind;
    `inner` holds the tokens of its body."""
    if texts[:3] == ["template", "<", ">"]:
        name = specialized_name(strip_prefixes(texts), body)
        return ([name] if name else []), "specialization"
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
            k = skip_group(as_tokens(texts), k)
        names = []
        if k < len(texts) and IDENT.fullmatch(texts[k]) and texts[k] not in ("final",):
            following = texts[k + 1] if k + 1 < len(texts) else ""
            if following == "<":  # a partial specialization
                end = next((j for j in range(k, len(texts)) if texts[j] in (":", "final")), len(texts))
                names.append(join_name(texts[k:end]))
            elif following != "::":
                names.append(texts[k])
        if texts[key] == "enum" and texts[key + 1:key + 2] not in (["class"], ["struct"]):
            names += enumerators(inner)  # an unscoped enumeration's names are its namespace's
        # struct Row {...} rows[] = ...;: the variable after the body is not in
        # the head, so only the type is named here.
        return names, "type"
    # A function, or variables (split at the commas outside brackets).
    paren = _first_call(texts)
    if paren is not None:
        if not body:
            # A declaration only, unless a variable is made with a value in
            # parentheses: QString name("x");
            inside = texts[paren + 1:skip_group(as_tokens(texts), paren) - 1]
            if not any(LITERAL.match(t) or t[0].isdigit() for t in inside):
                return [], "declaration"
        name = _name_before(texts, paren)
        if name == PRINTER:
            name = printer_key(texts, paren)
        return ([name] if name else []), "definition"
    if "extern" in texts:
        return [], "declaration"
    names = []
    for segment in _split_commas(texts):
        cut = len(segment)
        for index, text in enumerate(segment):
            if text in ("=", "[", "{"):
                cut = index
                break
        idents = [t for t in segment[:cut] if IDENT.fullmatch(t)]
        if len(segment[:cut]) >= 1 and idents and segment[cut - 1:cut] and IDENT.fullmatch(segment[cut - 1]):
            if cut >= 2 and segment[cut - 2] == "::":
                continue
            names.append(segment[cut - 1])
    return names, "definition"


# GoogleTest finds a type's printer beside the type, so a test file prints a
# type of the product from the product's namespace; one printer a type.
PRINTER = "PrintTo"


def printer_key(texts, paren):
    """PrintTo(the printed type): printers of two types are no clash."""
    first = _split_commas(texts[paren + 1:skip_group(as_tokens(texts), paren) - 1])[0]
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
    segments, current, depth = [], [], 0
    for text in texts:
        if text in "([{<":
            depth += 1
        elif text in ")]}>":
            depth -= 1
        if text == "," and depth == 0:
            segments.append(current)
            current = []
            continue
        current.append(text)
    segments.append(current)
    return segments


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
            if text == "extern" and i + 2 < len(tokens) and tokens[i + 1].kind == cpp_tokens.STRING \
                    and tokens[i + 2].text == "{":
                i = block(i + 3, path)
                continue
            line = tokens[i].line
            if MACRO_CALL.fullmatch(text) and i + 1 < len(tokens) and tokens[i + 1].text == "(":
                # A macro's call: TEST_F(...) {...}, Q_DECLARE_METATYPE(...).
                j = close = skip_group(tokens, i + 1)
                if j < len(tokens) and tokens[j].text == "{":
                    j = skip_group(tokens, j)
                elif j < len(tokens) and tokens[j].text == ";":
                    j += 1
                # A metatype's declaration specializes a template of Qt's for its type.
                names = [f"{text}({join_name([t.text for t in tokens[i + 2:close - 1]])})"] \
                    if text in GLOBAL_MACROS else []
                found.append(Declaration(tuple(path), line, names, "macro", text))
                i = j
                continue
            c_linkage = text == "extern" and i + 1 < len(tokens) and tokens[i + 1].kind == cpp_tokens.STRING
            i, head, body, inner = read_statement(tokens, i)
            texts = [t.text for t in head]
            names, kind = defined_names(texts[2:] if c_linkage else texts, body, inner)
            declaration = Declaration(tuple(path), line, names, kind)
            declaration.head = texts
            declaration.c_linkage = c_linkage
            found.append(declaration)
        return i

    block(0, [])
    return found
