#!/usr/bin/env python3
"""A test program reads its fixtures, never the machine it runs on.

The program runs under strace (whole, or one test a process with --each);
every file call of it and of the processes it starts is laid to the test
that was running (the last "[ RUN      ]" line it printed) and fails that
test when it looks at one of the host's things below: its desktop entries
and autostart, its packages (dpkg, apt, flatpak, snap), its units, its
homes (/home, /root, the HOME this check was started with), the user's
settings, or when it starts the host's package and unit tools. A look that
finds nothing counts too: on another machine it would find something.

Calls inside a mount namespace (or chroot) the test made itself are its
fixture and are not looked at; nor are the platform's own reads (libraries,
Qt, fonts, locales, icon themes, /proc/self, /dev, temporary folders).
--wide adds the gallery's other host facts (machine facts, hardware, the
mount table) to the rules.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fit"))
import gallery_host_reads as gallery  # noqa: E402

rule = gallery.rule
_GALLERY_RULES = dict((what, pattern) for pattern, what in gallery.HOST_FACTS)


def home_rules(home):
    """The homes of this machine: every user's, root's and the one this
    check was started with (with its settings folders)."""
    rules = [rule(r"^/home(/|$)", "this machine's homes"), rule(r"^/root(/|$)", "root's home")]
    home = os.path.normpath(home) if home and home.startswith("/") else ""
    if home and home not in ("/", "/home", "/root") and not re.match(r"^/(home|root)(/|$)", home):
        rules.append(rule("^" + re.escape(home) + "(/|$)", "the real user's home"))
    return rules


# What a test must never look at on the host, found or not.
HOST_THINGS = [
    rule(r"^/(usr/(local/)?share|etc/xdg)/(applications|autostart)(/|$)|^/etc/xdg/mimeapps\.list$"
         r"|^/var/lib/(flatpak|snapd)/(exports|desktop)(/|$)", "this machine's desktop entries"),
    rule(r"^/var/lib/(dpkg|apt)(/|$)|^/var/cache/apt(/|$)|^/etc/(apt|dpkg)(/|$)", "this machine's packages"),
    rule(r"^/var/lib/(flatpak|snapd)(/|$)|^/snap(/|$)|^/var/snap(/|$)", "this machine's flatpaks and snaps"),
    rule(r"^/etc/systemd(/|$)|^/(usr/)?lib/systemd/(system|user)(/|$)|^/run/systemd/(system|units|user)(/|$)"
         r"|^/etc/init\.d(/|$)", "this machine's units"),
    rule(r"^/etc/dconf(/|$)|^/etc/xdg/(?!QtProject/)[^/]+\.(conf|ini|list)$|^/etc/environment$",
         "this machine's settings"),
]
WIDE = [(pattern, what) for what, pattern in _GALLERY_RULES.items()
        if what in ("this machine's facts", "this machine's hardware", "this machine's mount table")]
# The host's package and unit tools: starting one reads the host.
HOST_TOOLS = {"dpkg", "dpkg-query", "dpkg-deb", "apt", "apt-get", "apt-cache", "apt-mark", "apt-config",
              "flatpak", "snap", "systemctl", "journalctl", "loginctl", "update-desktop-database",
              "xdg-mime", "gio", "gsettings"}

# Known looks that stay, each with why: the removal guard, under a test's
# system root, protects the real system trees as well and so resolves their
# tops (DeletionGuard::Lists::build). Only a stat or a readlink of the top
# itself passes; anything read below it still fails.
GUARD_TOPS = {"/root", "/snap", "/home"}
# The folders the command runner adds to PATH when it looks for a program
# (platform/CommandRunner.cpp, childSearchPath).
RUNNER_FOLDERS = {"/opt/homebrew/bin", "/home/linuxbrew/.linuxbrew/bin", "/usr/local/bin"}
STAT_CALLS = {"stat", "lstat", "newfstatat", "statx", "readlink", "readlinkat"}

CALL = gallery.CALL
RESUMED = re.compile(r"^(\d+) +<\.\.\. ([a-z_0-9]+) resumed>(.*)$")
PATH = gallery.PATH
RUN = re.compile(r"\[ RUN      \] ([^\s\\\"]+)")
RETURNED = re.compile(r"\) += (-?\d+)(?: |$)")
BEFORE = "(before the first test)"


def calls_of(lines):
    """The trace's calls as (pid, call, arguments and result), one by one, a
    call strace split between threads joined at its end."""
    pending = {}
    for line in lines:
        line = line.rstrip("\n")
        resumed = RESUMED.match(line)
        if resumed:
            pid, call = resumed.group(1), resumed.group(2)
            yield pid, call, pending.pop((pid, call), "") + resumed.group(3)
            continue
        match = CALL.match(line)
        if not match:
            continue
        pid, call, rest = match.groups()
        if rest.rstrip().endswith("<unfinished ...>"):
            pending[(pid, call)] = rest.rstrip()[: -len("<unfinished ...>")]
        else:
            yield pid, call, rest


def namespaces(calls):
    """For each process, the call from which its calls run in a namespace
    (or chroot) of the test's own: {pid: index}."""
    since = {}
    for index, (pid, call, rest) in enumerate(calls):
        done = RETURNED.search(rest)
        if not done or done.group(1).startswith("-"):
            continue
        if call in ("unshare", "setns") and ("CLONE_NEWNS" in rest or call == "setns") or call == "chroot":
            since.setdefault(pid, index)
        elif call in ("clone", "clone3", "fork", "vfork"):
            if (pid in since and since[pid] <= index) or "CLONE_NEWNS" in rest:
                since[done.group(1)] = 0
    return since


def faults_of(trace, rules, **options):
    """Each test's faults in a trace given as text: {test: [sentence, ...]}."""
    return faults_of_lines(lambda: trace.splitlines(), rules, **options)


def faults_of_file(trace_file, rules, **options):
    """The same for a trace file, read twice and never held whole."""
    def lines():
        with open(trace_file, encoding="utf-8", errors="replace") as text:
            yield from text
    return faults_of_lines(lines, rules, **options)


def faults_of_lines(lines, rules, tools=HOST_TOOLS, search_path="", lookups=False, every_path=False):
    """Each test's faults, `lines` giving the trace's lines afresh each call.

    A look for a program in a folder of `search_path` is not a read of that
    folder (the host's PATH may run through a home); starting one of the
    host's tools is, and with `lookups` any look for a program counts."""
    path_folders = gallery.host_path_folders(search_path) | RUNNER_FOLDERS
    main_pid = None
    since = namespaces(calls_of(lines()))
    current, tests = BEFORE, {}
    for index, (pid, call, rest) in enumerate(calls_of(lines())):
        if main_pid is None:
            main_pid = pid
        if call == "write":
            started = RUN.findall(rest) if pid == main_pid and re.match(r"1<", rest) else []
            if started:
                current = started[-1]
            continue
        if pid in since and since[pid] <= index:
            continue
        found = PATH.search(rest)
        if not found:
            continue
        path = gallery.full_path(found.group(2), found.group(3))
        if not path.startswith("/"):
            continue
        fault, program = None, os.path.basename(path)
        # A link made names its target without reading it.
        if call in ("symlink", "symlinkat") or (path in GUARD_TOPS and call in STAT_CALLS):
            continue
        if call == "execve" and not re.search(r"= -1 E", rest) and program in tools:
            fault = (f"starts {path}", "a host tool")
        elif os.path.dirname(path) in path_folders or path in path_folders:
            if lookups:
                fault = (f"{call} {path}", f"looks for {program} on this machine's PATH")
        else:
            for pattern, what in rules:
                if pattern.search(path):
                    fault = (f"{call} {path}", what)
                    break
        if fault:
            tests.setdefault(current, {}).setdefault(fault[1], set()).add(fault[0])
    if every_path:
        return {test: [f"{sentence}: {what}" for what, sentences in sorted(found.items()) for sentence in sorted(sentences)]
                for test, found in tests.items()}
    return {test: [summary(what, paths) for what, paths in sorted(found.items())] for test, found in tests.items()}


def summary(what, sentences):
    """One sentence for the reads of one kind: a folder's many files as one."""
    sentences = sorted(sentences)
    folders = {os.path.dirname(s.split(" ", 2)[1]) for s in sentences}
    if len(sentences) > 3 and len(folders) == 1:
        return f"{sentences[0].split(' ', 1)[0]} {folders.pop()}/… ({len(sentences)} paths): {what}"
    if len(sentences) > 3:
        return f"{sentences[0]} and {len(sentences) - 1} more: {what}"
    return "; ".join(sentences) + f": {what}"


def traced(program, arguments, folder, timeout):
    """The program's trace and its exit status, run with a TMPDIR of the check's own."""
    trace_file = os.path.join(folder, "trace")
    env = dict(os.environ, TMPDIR=folder, QT_QPA_PLATFORM="offscreen")
    env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
    with open(os.path.join(folder, "out"), "w") as out:
        try:
            status = subprocess.run(["strace", "-f", "-qq", "-y", "-s", "256", "--seccomp-bpf", "-e",
                                     "trace=%file,%process,unshare,setns,write", "-o", trace_file,
                                     program, *arguments],
                                    env=env, stdout=out, stderr=subprocess.STDOUT, timeout=timeout).returncode
        except subprocess.TimeoutExpired:
            status = "timed out"
    return trace_file, status


def test_names(program, pattern):
    listing = subprocess.run([program, "--gtest_list_tests", f"--gtest_filter={pattern}"],
                             stdout=subprocess.PIPE, text=True, check=True).stdout
    names, suite = [], ""
    for line in listing.splitlines():
        if not line.strip() or line.startswith("Running"):
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip()
        else:
            names.append(suite + line.split("#")[0].strip())
    return names


def check(program, pattern, each, jobs, rules, timeout, **options):
    """{test: [fault, ...]} and the runs that did not end well."""
    def one(filter_text):
        folder = tempfile.mkdtemp(prefix="vantry-host-reads-")
        try:
            trace_file, status = traced(program, [f"--gtest_filter={filter_text}"], os.path.realpath(folder), timeout)
            return faults_of_file(trace_file, rules, search_path=os.environ.get("PATH", ""), **options), status
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    runs = test_names(program, pattern) if each else [pattern]
    faults, failed = {}, []
    with ThreadPoolExecutor(max_workers=jobs if each else 1) as pool:
        for filter_text, (found, status) in zip(runs, pool.map(one, runs)):
            if status != 0:
                failed.append(f"{filter_text}: status {status}")
            for test, sentences in found.items():
                # One test a process: its calls before gtest names it are its own.
                test = filter_text if each and test == BEFORE else test
                faults.setdefault(test, set()).update(sentences)
    return {test: sorted(found) for test, found in faults.items()}, failed


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="a test program (build/default/test_*)")
    parser.add_argument("--filter", default="*", help="a gtest filter")
    parser.add_argument("--each", action="store_true", help="one test a process")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--wide", action="store_true",
                        help="machine facts, hardware, mounts and looks for programs on PATH count too")
    parser.add_argument("--paths", action="store_true", help="every path, not a sentence a kind")
    parser.add_argument("--timeout", type=int, default=3600)
    arguments = parser.parse_args()
    if not shutil.which("strace"):
        print("suite-host-reads: strace is not installed (scripts/bootstrap installs it)")
        return 77
    rules = HOST_THINGS + home_rules(os.environ.get("HOME", "")) + (WIDE if arguments.wide else [])
    faults, failed = check(arguments.program, arguments.filter, arguments.each, arguments.jobs, rules,
                           arguments.timeout, lookups=arguments.wide, every_path=arguments.paths)
    name = os.path.basename(arguments.program)
    for test in sorted(faults):
        for fault in faults[test]:
            print(f"{name} {test}: {fault}")
    for run in failed:
        print(f"{name} {run} (a run that did not pass; its reads are listed all the same)")
    print(f"{name}: {len(faults)} test(s) read this machine" if faults else f"{name}: none reads this machine")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
