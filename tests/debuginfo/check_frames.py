#!/usr/bin/env python3
"""Checks that a crash of a program built like the product names a source file
and line in every frame of ours (cmake/BuildTime.cmake picks how the debug
information is stored; this is what it must keep).

    check_frames.py gdb PROBE SOURCE_DIR        a gdb batch backtrace of PROBE abort
    check_frames.py sanitizer PROBE SOURCE_DIR  the sanitizer report of PROBE use-after-free

Exits 0 when every frame of ours has its file and line, 1 otherwise, 77 when
gdb is not installed.
"""

import os
import re
import shutil
import subprocess
import sys
from dataclasses import dataclass
from pathlib import Path, PurePath

SKIPPED = 77


@dataclass
class Frame:
    function: str
    file: str | None
    line: int | None
    text: str
    module: str | None = None  # the library or program named instead of a line


def is_ours(frame):
    return frame.function == "main" or frame.function.startswith("vantry::")


def is_our_library(module):
    """A layer's shared library (cmake/BuildTime.cmake) holds only our code."""
    return re.fullmatch(r"libvantry_\w+\.so", PurePath(module).name) is not None


def needs_line(frame, program):
    """Frames of ours by name, and any frame of the program itself or of a
    layer's library: gdb names a lambda "operator()" alone, and a frame
    without a line there is ours or the start code's."""
    if is_ours(frame):
        return True
    if frame.file is not None:
        return False
    if frame.module is None:
        return True
    if is_our_library(frame.module):
        return True
    return PurePath(frame.module).name == PurePath(program).name and frame.function != "_start"


def in_source_tree(path, source_dir):
    """A path names our code when some tail of it starting at src/ or tests/
    is a file of the source tree (compilers write relative paths, too)."""
    components = PurePath(path).parts
    for start, component in enumerate(components):
        if component in ("src", "tests") and Path(source_dir, *components[start:]).is_file():
            return True
    return False


_GDB_FRAME = re.compile(r"^#\d+\s+(?:0x[0-9a-f]+ in )?(.*)$")
_GDB_PLACE = re.compile(r" at (\S+):(\d+)$")
_GDB_LIBRARY = re.compile(r" from (\S+)$")


def parse_gdb_backtrace(text):
    frames = []
    for line in text.splitlines():
        match = _GDB_FRAME.match(line)
        if not match:
            continue
        rest = match.group(1)
        place = _GDB_PLACE.search(rest)
        library = _GDB_LIBRARY.search(rest)
        frames.append(Frame(rest.split(" (", 1)[0].strip(), place and place.group(1),
                            place and int(place.group(2)), line, library and library.group(1)))
    return frames


_SANITIZER_FRAME = re.compile(r"^\s*#\d+ 0x[0-9a-f]+(?: in (.*)| (\(.*\)))$")
_SANITIZER_PLACE = re.compile(r"^(.+?):(\d+)(?::\d+)?$")
_SANITIZER_MODULE = re.compile(r"^\((.+)\+0x[0-9a-f]+\)$")


def parse_sanitizer_stacks(text):
    """The report's stacks, each under the line that introduces it."""
    stacks = []
    title = ""
    previous_was_frame = False
    for line in text.splitlines():
        match = _SANITIZER_FRAME.match(line)
        if not match:
            if line.strip():
                title = line.strip()
            previous_was_frame = False
            continue
        if not previous_was_frame:
            stacks.append((title, []))
        previous_was_frame = True
        rest = match.group(1) or ""
        function, _, place = rest.rpartition(" ")
        found = _SANITIZER_PLACE.match(place)
        if not function or not found:
            # "in f (module+0x1f)": the symbolizer found no line for it.
            module = _SANITIZER_MODULE.match(place or (match.group(2) or ""))
            stacks[-1][1].append(Frame(function or rest, None, None, line, module and module.group(1)))
        else:
            stacks[-1][1].append(Frame(function, found.group(1), int(found.group(2)), line))
    return stacks


def frame_faults(frames, source_dir, wanted, program):
    """What is wrong with one stack: a frame of ours without a file of the
    source tree and a line, or a function of the planted chain missing."""
    faults = []
    # With line tables only (-g1) names are unqualified: a frame placed in
    # the source tree is ours whatever its name.
    ours = [frame for frame in frames if frame.file is not None and in_source_tree(frame.file, source_dir)]
    for frame in (frame for frame in frames if needs_line(frame, program)):
        if frame.file is None or frame.line is None:
            faults.append(f"no file and line: {frame.text.strip()}")
        elif not in_source_tree(frame.file, source_dir):
            faults.append(f"not a file of the source tree: {frame.text.strip()}")
    for name in wanted:
        pattern = re.compile(r"^main$" if name == "main" else rf"\b{re.escape(name)}\b")
        if not any(pattern.search(frame.function) for frame in ours):
            faults.append(f"no frame of {name}")
    return faults


def report_faults(mode, output, source_dir, program):
    if mode == "gdb":
        return frame_faults(parse_gdb_backtrace(output), source_dir,
                            ["failHere", "concurrentPerform", "runProbe", "main"], program)
    faults = []
    if "heap-use-after-free" not in output:
        faults.append("the report names no heap-use-after-free")
    stacks = parse_sanitizer_stacks(output)
    # The read, the free and the allocation, each with its own stack.
    expected = [("READ of size", ["readFreed", "concurrentPerform", "runProbe", "main"]),
                ("freed by thread", ["runProbe", "main"]),
                ("previously allocated by thread", ["runProbe", "main"])]
    for title, wanted in expected:
        stack = next((frames for heading, frames in stacks if heading.startswith(title)), None)
        if stack is None:
            faults.append(f"no stack under \"{title}\"")
            continue
        faults += [f"{title}: {fault}" for fault in frame_faults(stack, source_dir, wanted, program)]
    return faults


def run(mode, probe, source_dir):
    environment = dict(os.environ)
    environment.pop("DEBUGINFOD_URLS", None)
    if mode == "gdb":
        gdb = shutil.which("gdb")
        if gdb is None:
            print("SKIP: gdb is not installed (scripts/bootstrap installs it)")
            return SKIPPED
        # A sanitized probe under ptrace: the leak check at exit cannot run.
        environment["ASAN_OPTIONS"] = "detect_leaks=0"
        command = [gdb, "-batch", "-nx", "-iex", "set debuginfod enabled off",
                   "-ex", "run", "-ex", "bt", "--args", probe, "abort"]
    else:
        command = [probe, "use-after-free"]
    done = subprocess.run(command, env=environment, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, timeout=90)
    output = done.stdout
    faults = report_faults(mode, output, source_dir, probe)
    if mode == "sanitizer" and done.returncode == 0:
        faults.append("the probe exited 0 after reading freed memory")
    print(output)
    if faults:
        for fault in faults:
            print(f"FAIL: {fault}")
        return 1
    print("every frame of ours names its file and line")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("gdb", "sanitizer"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2], sys.argv[3]))
