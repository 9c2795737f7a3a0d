#!/usr/bin/env python3
"""The gallery's screens read the gallery's computer, never the machine they
are drawn on, and write nothing outside the gallery's temporary folder.

Each screen named below is rendered alone (`vantry_gallery --screens`) under
strace, with TMPDIR a folder of this check's own; every file call of the
gallery and of any process it starts is read back. A screen fails on a
write outside that folder, a statfs of a path outside it (a disk's figures),
a read of another process's /proc entries (the process table), a program it
starts, the installed leftovers reference, or a fact its rule names (the
mount table where the screen shows disks). The platform's own reads (Qt,
fonts, locales, libraries) are not looked at.

`--plant <screen>` runs one screen with a rule that its own reading breaks,
so the check itself is seen to fail.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.dont_write_bytecode = True

# Every screen: the process table, disks' figures, programs, the installed reference.
COMMON = [
    (re.compile(r"^/(usr/(local/)?share/vantry)(/|$)"), "the installed leftovers reference"),
]
# The disks' labels and kinds, which only the volume list reads.
MOUNTS = [(re.compile(r"^/dev/disk/|^/sys/class/block(/|$)"), "this machine's disks")]
SCREENS = {
    "overview$": COMMON,
    "clean-review$": COMMON,
    "clean-scanning$": COMMON,
    "leftovers-complete$": COMMON,
    "disk-home$": COMMON,
    "devices-volumes-machine$": COMMON + MOUNTS,
}
# What the gallery runs to make its own fixture files (in its folder).
FIXTURE_TOOLS = {"/usr/bin/zip"}
PROC_ENTRY = re.compile(r"^/proc/(\d+)(/|$)")
# A plant: a rule the screen's own fixture reading breaks (its desktop entries
# are read from the gallery's root, so planting that root's folder fails).
PLANTS = {"overview$": [(re.compile(r"/root/usr/share/applications(/|$)"), "the planted rule")]}

CALL = re.compile(r"^(\d+) +(?:<\.\.\. )?([a-z_0-9]+)\((.*)$")
PATH = re.compile(r'(?:^|, )(?:(-?\d+|AT_FDCWD)<([^>]*)>, )?"([^"]*)"')
WRITES = {"mkdir", "mkdirat", "unlink", "unlinkat", "rename", "renameat", "renameat2", "rmdir", "symlink",
          "symlinkat", "link", "linkat", "chmod", "fchmodat", "chown", "fchownat", "lchown", "truncate",
          "utimensat", "utime", "utimes", "creat", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
          "mknod", "mknodat"}


def full_path(fd_path, path):
    if path.startswith("/") or not fd_path:
        return os.path.normpath(path) if path.startswith("/") else path
    return os.path.normpath(os.path.join(fd_path, path))


def faults_of(trace, root, rules, gallery):
    """One sentence per call that breaks a rule."""
    faults = []
    # The gallery's own threads and what it starts are the trace's processes.
    own = {line.split(" ", 1)[0] for line in trace.splitlines() if line[:1].isdigit()}
    for line in trace.splitlines():
        match = CALL.match(line)
        if not match:
            continue
        call, rest = match.group(2), match.group(3)
        if rest.rstrip().endswith(("= -1", "...>")) or re.search(r"= -1 E[A-Z]+", rest):
            continue
        found = PATH.search(rest)
        if not found:
            continue
        path = full_path(found.group(2), found.group(3))
        if not path.startswith("/"):
            continue
        inside = path == root or path.startswith(root + "/")
        writes = call in WRITES or (call in ("open", "openat", "openat2") and re.search(r"O_(WRONLY|RDWR|CREAT)", rest))
        if writes and not inside and path != "/dev/null":
            faults.append(f"{call} writes {path}, outside the gallery's folder")
            continue
        if call in ("statfs", "statvfs") and not inside:
            faults.append(f"statfs reads the disk of {path}")
            continue
        if call == "execve" and path != gallery and path not in FIXTURE_TOOLS:
            faults.append(f"starts {path}")
            continue
        entry = PROC_ENTRY.match(path)
        if entry and entry.group(1) not in own:
            faults.append(f"{call} reads {path}: another process's entry in the process table")
            continue
        for rule, what in rules:
            if rule.search(path):
                faults.append(f"{call} reads {path}: {what}")
    return faults


def run(gallery, screen, rules):
    folder = tempfile.mkdtemp(prefix="vantry-gallery-check-")
    try:
        root = os.path.realpath(folder)
        trace_file = os.path.join(root, "trace")
        env = dict(os.environ, TMPDIR=root, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=root)
        # The leak checker cannot run under ptrace and ends the program with a
        # fatal error; the sanitizer build's other tests look for leaks.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
        done = subprocess.run(["strace", "-f", "-qq", "-y", "-s", "4096", "-e", "trace=file,statfs,fstatfs",
                               "-o", trace_file, gallery, "--screens", os.path.join(root, "shots"), screen],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=600)
        shots = os.listdir(os.path.join(root, "shots")) if os.path.isdir(os.path.join(root, "shots")) else []
        if done.returncode != 0 or f"{screen.rstrip('$')}-light.png" not in shots:
            return [f"the gallery did not render {screen} (status {done.returncode}):\n{done.stdout[-2000:]}"]
        with open(trace_file, encoding="utf-8", errors="replace") as text:
            return faults_of(text.read(), root, rules, os.path.realpath(gallery))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gallery", required=True)
    parser.add_argument("--plant", help="run this screen with a planted rule; passes when the check fails it")
    arguments = parser.parse_args()
    if not shutil.which("strace"):
        print("gallery-host-reads: strace is not installed (scripts/bootstrap installs it)")
        return 77
    if arguments.plant:
        faults = run(arguments.gallery, arguments.plant, SCREENS[arguments.plant] + PLANTS[arguments.plant])
        planted = [f for f in faults if "the planted rule" in f]
        print(f"{arguments.plant.rstrip('$')}: the planted rule found {len(planted)} read(s)")
        return 0 if planted else 1
    failed = 0
    for screen, rules in SCREENS.items():
        faults = run(arguments.gallery, screen, rules)
        for fault in sorted(set(faults)):
            print(f"{screen.rstrip('$')}: {fault}")
        failed += bool(faults)
        print(f"{screen.rstrip('$')}: {'reads this machine' if faults else 'reads only the gallery computer'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
