#!/usr/bin/env python3
"""Checks that every program src/ runs is listed in the program table.

The table is src/platform/ProgramTable.h: one {"name", "package"} entry a
line, the package the Debian package that brings the program (or how it
installs itself). It names no program only another system ships: a feature
that could run nothing else is left out on Linux, so an entry marked as
another system's tool (a name such as kOtherSystemsTool in place of the
package, or a package text that says so) is a fault. The check reads src/
for the programs it runs:

  - the program argument of every run: runCommand, runCommandInOwnSession,
    a command runner's run/runInOwnSession or call operator (runner(...),
    commands(...), (*commands)(...)), the checkup's toolOutput and run, the
    helper's runTool, the classifier's runStep, QProcess's setProgram,
    start and startDetached, the C library's exec family (execl, execlp,
    execv, execvp, …) and posix_spawn/posix_spawnp (its second argument),
    read across lines; a literal is taken as it is, a name through
    its definition in the same file or its header (a constant, a local, a
    ToolPath member's default anywhere in src/), a call through the literal
    it is given (SystemRoot::resolve("/usr/bin/gsettings"));
  - the first word of the text handed to the C library's system();
  - every literal absolute path of a program folder ("/usr/bin/gsettings");
  - every name handed to a lookup of programs (findCommand, commandExists,
    locateCommand, locateSystemCommand, resolveProgram, findOnSearchPath,
    toolOnSearchPath, find and findSystem of the tune-up's tools, Qt's
    QStandardPaths::findExecutable), a literal as it is, a name through its
    definition (a range-for over a braced list of literals among them),
    through Qt's string wrappers (QString::fromLatin1(tool));
  - every address handed to QDesktopServices::openUrl, which Qt opens by
    running xdg-open outside a sandbox.

It prints how many programs the table lists and how many of them are
another system's; it exits 1 and names the file, the line and the program
for each one the table does not list, and each table entry whose package
is empty or another system's; 0 otherwise. --list prints what it found, --unresolved the runs whose program
it could not read (a program chosen at run time: the user's shell, an
editor, a desktop entry's command).
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")
TABLE = os.path.join("platform", "ProgramTable.h")
ENTRY = re.compile(r'\{\s*"([^"]+)"\s*,\s*(?:"([^"]*)"|([A-Za-z_]\w*))\s*\}')
# A package text that stands for a program this system does not ship.
OTHER_SYSTEM = re.compile(r"\b(?:another|other) system", re.IGNORECASE)

RUN_CALL = re.compile(
    r"(?:\brunCommand(?:InOwnSession)?|\brunTool|\brunStep|\btoolOutput|"
    r"(?:\.|->)\s*(?:run|runInOwnSession)|\b(?:runner|runner_|commands|commands_)|\(\s*\*\s*(?:commands|runner)\s*\)|"
    r"\bsetProgram|\bstartDetached|(?:\.|->)\s*start|\bexec(?:l|lp|le|v|vp|ve|vpe)|\bposix_spawnp?)\s*\(")
# The C library's system(): std::system, ::system, or a bare call given its text.
SYSTEM_CALL = re.compile(r'(?:\bstd::|(?<![\w>:.])::|(?<![\w>:.]))system\s*\(')
LOOKUP_CALL = re.compile(
    r"(?:\b(?:findCommand|commandExists|resolveProgram|findOnSearchPath|toolOnSearchPath)|"
    r"\b(?:locateCommand|locateSystemCommand)\s*\(\s*\w+\s*,|\btools\.(?:find|findSystem)|"
    r"\bQStandardPaths::findExecutable)\s*\(?")
# Qt hands an address to the desktop's opener, the program xdg-open.
QT_OPENER = re.compile(r"\bQDesktopServices::openUrl\s*\(")
QT_OPENER_PROGRAM = "xdg-open"
# Qt's wrappers of a text, which name what they wrap.
QT_TEXT = re.compile(r"^(?:QString::fromLatin1|QString::fromUtf8|QString::fromStdString|QStringLiteral|"
                     r"QLatin1String|QLatin1StringView|QString)\s*\((.*)\)$", re.DOTALL)
PROGRAM_PATH = re.compile(r'^/(?:usr/)?(?:local/)?s?bin/([A-Za-z0-9_.+-]+)$|^/usr/libexec/(?:[A-Za-z0-9_.+-]+/)*([A-Za-z0-9_.+-]+)$')
BARE_NAME = re.compile(r"^[a-z][a-z0-9_.+-]*$")
STRING = re.compile(r'"((?:[^"\\]|\\.)*)"')
IDENTIFIER = re.compile(r"^[A-Za-z_][\w]*(?:(?:\.|->|::)[A-Za-z_]\w*)*$")


def strip_comments(text):
    """The text with comments blanked (line breaks kept), strings and characters left as they are."""
    out = []
    index = 0
    length = len(text)
    while index < length:
        if text.startswith("//", index):
            end = text.find("\n", index)
            index = length if end < 0 else end
            continue
        if text.startswith("/*", index):
            end = text.find("*/", index + 2)
            stop = length if end < 0 else end + 2
            out.append("\n" * text.count("\n", index, stop))
            index = stop
            continue
        char = text[index]
        if text.startswith('R"', index):
            match = re.match(r'R"([^(\s]*)\(', text[index:])
            if match:
                closing = ")" + match.group(1) + '"'
                end = text.find(closing, index + match.end())
                stop = length if end < 0 else end + len(closing)
                out.append(text[index:stop])
                index = stop
                continue
        if char in "\"'":
            end = index + 1
            while end < length and text[end] != char:
                if text[end] == "\\":
                    end += 1
                end += 1
            out.append(text[index:end + 1])
            index = end + 1
            continue
        out.append(char)
        index += 1
    return "".join(out)


def first_argument(text, start):
    """The text of the first argument of the call whose "(" ends at start."""
    return nth_argument(text, start, 0)


def nth_argument(text, start, wanted):
    """The text of the argument at index wanted of the call whose "(" ends at start ("" when it has fewer)."""
    depth = 0
    index_of_argument = 0
    index = start
    while index < len(text):
        char = text[index]
        if char == '"':
            index += 1
            while index < len(text) and text[index] != '"':
                if text[index] == "\\":
                    index += 1
                index += 1
        elif char in "([{":
            depth += 1
        elif char in ")]}":
            if depth == 0:
                return text[start:index].strip() if index_of_argument == wanted else ""
            depth -= 1
        elif char == "," and depth == 0:
            if index_of_argument == wanted:
                return text[start:index].strip()
            index_of_argument += 1
            start = index + 1
        index += 1
    return text[start:].strip() if index_of_argument == wanted else ""


def program_of(literal):
    """The program a literal names: the last name of a program folder's path, or a bare name; else None."""
    match = PROGRAM_PATH.match(literal)
    if match:
        return match.group(1) or match.group(2)
    if BARE_NAME.match(literal):
        return literal
    return None


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


class Source:
    def __init__(self, path, relative, text):
        self.path = path
        self.relative = relative
        self.text = strip_comments(text)


def read_sources(root):
    sources = []
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    sources.append(Source(path, os.path.relpath(path, root), source.read()))
    return sources


def definitions(name, texts):
    """The literals of the expressions a name is defined with in the given texts: NAME = …;, NAME{…}, NAME(…)."""
    last = re.split(r"\.|->|::", name)[-1]
    pattern = re.compile(r"\b" + re.escape(last) + r"\s*(?:=(?!=)|\{|\()([^;{}]*)")
    # for (const char* tool : {"xdg-open", "kfmclient"})
    ranged = re.compile(r"\bfor\s*\([^;:()]*\b" + re.escape(last) + r"\s*:\s*\{([^{}]*)\}")
    found = []
    for text in texts:
        for match in ranged.finditer(text):
            found.extend(literal.group(1) for literal in STRING.finditer(match.group(1)))
        for match in pattern.finditer(text):
            expression = match.group(1)
            for literal in STRING.finditer(expression):
                # A key looked up in a record is data, not a program.
                if re.search(r"(?:\bat|\bvalue|\bfind|\[)\s*\(?\s*$", expression[:literal.start()]):
                    continue
                found.append(literal.group(1))
    return found


# A member's defaults, read once for the whole tree.
MEMBER_DEFINITIONS = {}


def programs_of_argument(argument, own_texts, all_texts, members=True):
    """The programs a run's first argument names; None when it cannot be read. `members`: a member's
    name is read through its defaults anywhere in src/ too."""
    argument = argument.strip()
    wrapped = QT_TEXT.match(argument)
    if wrapped:
        argument = wrapped.group(1).strip()
    if not argument:
        return None
    literals = [match.group(1) for match in STRING.finditer(argument)]
    if literals:
        programs = [program_of(literal) for literal in literals]
        programs = [program for program in programs if program]
        return programs or None
    if IDENTIFIER.match(argument):
        literals = definitions(argument, own_texts)
        if not literals and members and ("." in argument or "->" in argument):
            member = re.split(r"\.|->|::", argument)[-1]
            if member not in MEMBER_DEFINITIONS:
                MEMBER_DEFINITIONS[member] = definitions(member, all_texts)
            literals = MEMBER_DEFINITIONS[member]
        programs = [program_of(literal) for literal in literals]
        programs = [program for program in programs if program]
        return programs or None
    return None


def programs_in_shell_text(text, start):
    """The program a fixed shell text names first ("/bin/sh", {"-c", "/usr/bin/tmutil status"})."""
    window = text[start:start + 400]
    match = re.search(r'\{\s*"-c"\s*,\s*"((?:[^"\\]|\\.)*)"', window)
    if not match:
        return []
    words = match.group(1).split()
    if not words:
        return []
    first = words[1] if words[0] == "command" and len(words) > 2 else words[0]
    program = program_of(first) or program_of(first.rsplit("/", 1)[-1])
    return [program] if program else []


def looks_like_declaration(argument):
    """A parameter list of a definition, not an argument: `const std::string& tool`, `CommandRunner& runner`."""
    return bool(re.match(r"^(?:const\s+)?[\w:<>]+\s*[&*]+\s*\w+$|^(?:const\s+)?[\w:<>]+\s+\w+$", argument))


def scan(sources):
    """Yields (relative path, line, program) for every program found, and (relative path, line, argument) unresolved."""
    found = []
    unresolved = []
    by_stem = {}
    for source in sources:
        by_stem.setdefault(os.path.splitext(source.relative)[0], []).append(source.text)
    all_texts = [source.text for source in sources]
    for source in sources:
        if source.relative == TABLE:
            continue
        own = by_stem[os.path.splitext(source.relative)[0]]
        text = source.text
        for match in RUN_CALL.finditer(text):
            # posix_spawn takes the pid first, then the program.
            spawn = re.search(r"posix_spawnp?\s*\($", match.group(0))
            argument = nth_argument(text, match.end(), 1) if spawn else first_argument(text, match.end())
            if not argument or looks_like_declaration(argument):
                continue
            programs = programs_of_argument(argument, own, all_texts)
            if programs == ["sh"]:
                programs += programs_in_shell_text(text, match.end())
            if programs is None:
                unresolved.append((source.relative, line_of(text, match.start()), argument))
                continue
            for program in programs:
                found.append((source.relative, line_of(text, match.start()), program))
        for match in SYSTEM_CALL.finditer(text):
            argument = first_argument(text, match.end())
            literal = re.match(r'^"((?:[^"\\]|\\.)*)"$', argument)
            if not literal:
                if argument and not looks_like_declaration(argument):
                    unresolved.append((source.relative, line_of(text, match.start()), argument))
                continue
            words = literal.group(1).split()
            program = program_of(words[0]) if words else None
            if program:
                found.append((source.relative, line_of(text, match.start()), program))
        for match in LOOKUP_CALL.finditer(text):
            argument = first_argument(text, match.end())
            if not argument or looks_like_declaration(argument):
                continue
            # A name looked up that cannot be read is not a run: it is left out.
            for program in programs_of_argument(argument, own, all_texts, members=False) or []:
                found.append((source.relative, line_of(text, match.start()), program))
        for match in QT_OPENER.finditer(text):
            found.append((source.relative, line_of(text, match.start()), QT_OPENER_PROGRAM))
        for match in STRING.finditer(text):
            path_match = PROGRAM_PATH.match(match.group(1))
            if path_match:
                found.append((source.relative, line_of(text, match.start()), path_match.group(1) or path_match.group(2)))
    return found, unresolved


def read_table(root):
    """The table (name: package), the names of another system's programs in it, and its faults."""
    path = os.path.join(root, TABLE)
    table = {}
    others = []
    problems = []
    with open(path, encoding="utf-8") as source:
        for line_number, line in enumerate(strip_comments(source.read()).splitlines(), 1):
            for match in ENTRY.finditer(line):
                name, package, marker = match.group(1), match.group(2), match.group(3)
                if name in table:
                    problems.append(f"{TABLE}:{line_number}: {name} is listed twice")
                if marker or (package and OTHER_SYSTEM.search(package)):
                    others.append(name)
                    problems.append(f"{TABLE}:{line_number}: {name} is another system's program; "
                                    f"a feature that can run only that is left out here")
                elif not package:
                    problems.append(f"{TABLE}:{line_number}: {name} names no package")
                table[name] = package if package is not None else marker
    return table, others, problems


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--src", default=os.path.join(here, "..", "..", "src"))
    parser.add_argument("--list", action="store_true", help="print every program found, with where")
    parser.add_argument("--unresolved", action="store_true", help="print the runs whose program was not read")
    arguments = parser.parse_args(argv)
    root = os.path.normpath(arguments.src)

    MEMBER_DEFINITIONS.clear()
    table, others, problems = read_table(root)
    found, unresolved = scan(read_sources(root))
    for relative, line, program in sorted(set(found)):
        if arguments.list:
            print(f"{relative}:{line}: {program}")
        if program not in table:
            problems.append(f"src/{relative}:{line}: runs {program}, which the program table "
                            f"(src/{TABLE}) does not list")
    if arguments.unresolved:
        for relative, line, argument in unresolved:
            print(f"src/{relative}:{line}: program chosen at run time: {argument}")
    print(f"{len(table)} programs listed, {len(others)} of another system")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
