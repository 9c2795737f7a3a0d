#!/usr/bin/env python3
"""The gallery's screens read the gallery's computer, never the machine they
are drawn on, and write nothing outside the gallery's temporary folder.

Every screen is rendered (`vantry_gallery --screens`) under strace, with
TMPDIR a folder of this check's own; every file call of the gallery and of
any process it starts is read back and laid to the screen being drawn (the
calls before a screen's picture is saved are that screen's). A screen fails
on a write outside that folder, a statfs of a path outside it (a disk's
figures), a read of another process's /proc entries (the process table), a
program it starts, or a look at one of the host's facts below: its desktop
entries, packages, units, machine facts, hardware, mount table, the
programs on its PATH, the installed leftovers reference. A look that finds
nothing counts too: on another machine it would find something. The
platform's own reads (Qt, fonts, locales, libraries, icon themes) are not
looked at.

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


def rule(pattern, what):
    return re.compile(pattern), what


# What a screen must never look at on the host, found or not.
HOST_FACTS = [
    rule(r"^/usr/(local/)?share/vantry(/|$)", "the installed leftovers reference"),
    rule(r"^/(usr/(local/)?share|etc/xdg)/(applications|autostart)(/|$)|^/etc/xdg/mimeapps\.list$"
         r"|^/var/lib/(flatpak|snapd)/(exports|desktop)(/|$)", "this machine's desktop entries"),
    rule(r"^/var/lib/(dpkg|apt)(/|$)|^/var/cache/apt(/|$)|^/etc/(apt|dpkg)(/|$)|^/etc/debian_version$",
         "this machine's packages"),
    rule(r"^/etc/systemd(/|$)|^/(usr/)?lib/systemd/(system|user)(/|$)|^/run/systemd/(system|units)(/|$)",
         "this machine's units"),
    rule(r"^/(etc|usr/lib)/os-release$|^/etc/(machine-info|machine-id|hostname)$|^/proc/sys/kernel/hostname$"
         r"|^/sys/class/dmi(/|$)|^/sys/devices/virtual/dmi(/|$)|^/proc/device-tree(/|$)", "this machine's facts"),
    rule(r"^/sys/class/(power_supply|thermal|net|block|hwmon)(/|$)|^/dev/disk(/|$)|^/dev/(sd|vd|nvme|mmcblk)",
         "this machine's hardware"),
    rule(r"^/proc/(self|thread-self|\d+)/(mountinfo|mounts)$|^/proc/mounts$|^/etc/(fstab|mtab)$",
         "this machine's mount table"),
]
# What the gallery runs to make its own fixture files and its private bus.
FIXTURE_TOOLS = {"zip", "dbus-run-session", "dbus-daemon", "dbus-launch", "dconf", "dconf-service", "env",
                 "gsettings", "glib-compile-schemas"}
# Reads of the host that are known and not yet given a seam: each names its
# screens, the exact read and why it stays. Anything else fails, so a new
# read, or a known one on another screen, is still found.
PROC_ENTRY = re.compile(r"^/proc/(\d+)(/|$)")
# A plant: a rule the screen's own fixture reading breaks (its desktop entries
# are read from the gallery's root, so planting that root's folder fails).
PLANTS = {"overview$": [rule(r"/root/usr/share/applications(/|$)", "the planted rule")]}

CALL = re.compile(r"^(\d+) +(?:<\.\.\. )?([a-z_0-9]+)\((.*)$")
PATH = re.compile(r'(?:^|, )(?:(-?\d+|AT_FDCWD)<([^>]*)>, )?"([^"]*)"')
SHOT = re.compile(r"/shots/(.+)-(light|dark)\.png$")
WRITES = {"mkdir", "mkdirat", "unlink", "unlinkat", "rename", "renameat", "renameat2", "rmdir", "symlink",
          "symlinkat", "link", "linkat", "chmod", "fchmodat", "chown", "fchownat", "lchown", "truncate",
          "utimensat", "utime", "utimes", "creat", "setxattr", "lsetxattr", "removexattr", "lremovexattr",
          "mknod", "mknodat"}


def full_path(fd_path, path):
    if path.startswith("/") or not fd_path:
        return os.path.normpath(path) if path.startswith("/") else path
    return os.path.normpath(os.path.join(fd_path, path))


def host_path_folders(search_path):
    """The folders of the host's PATH, spelled as the calls spell them."""
    folders = set()
    for folder in search_path.split(":"):
        if folder.startswith("/"):
            folders.add(os.path.normpath(folder))
            folders.add(os.path.realpath(folder))
    return folders


def fault_of(call, rest, path, root, rules, gallery, own, path_folders):
    """The sentence for one call that breaks a rule, or None."""
    failed = bool(re.search(r"= -1 E[A-Z]+", rest))
    inside = path == root or path.startswith(root + "/")
    if inside:
        return None
    if not failed:
        writes = call in WRITES or (call in ("open", "openat", "openat2") and re.search(r"O_(WRONLY|RDWR|CREAT)", rest))
        if writes and path != "/dev/null":
            return f"{call} writes {path}, outside the gallery's folder"
        if call in ("statfs", "statvfs"):
            return f"statfs reads the disk of {path}"
        if call == "execve" and path != gallery and os.path.basename(path) not in FIXTURE_TOOLS:
            return f"starts {path}"
        entry = PROC_ENTRY.match(path)
        if entry and entry.group(1) not in own:
            return f"{call} reads {path}: another process's entry in the process table"
    for pattern, what in rules:
        if pattern.search(path):
            return f"{call} reads {path}: {what}"
    if call != "execve" and os.path.dirname(path) in path_folders and os.path.basename(path) not in FIXTURE_TOOLS:
        return f"{call} looks for {os.path.basename(path)} on this machine's PATH ({path})"
    return None


def faults_of(trace, root, rules, gallery, search_path=None):
    """Each screen's faults: {screen: [sentence, ...]}, in the order drawn.

    A call belongs to the next screen whose picture is saved after it; calls
    after the last picture belong to "(after the last screen)"."""
    path_folders = host_path_folders(os.environ.get("PATH", "") if search_path is None else search_path)
    own = {line.split(" ", 1)[0] for line in trace.splitlines() if line[:1].isdigit()}
    screens, pending = {}, []
    for line in trace.splitlines():
        match = CALL.match(line)
        if not match:
            continue
        call, rest = match.group(2), match.group(3)
        if rest.rstrip().endswith("...>"):
            continue
        found = PATH.search(rest)
        if not found:
            continue
        path = full_path(found.group(2), found.group(3))
        if not path.startswith("/"):
            continue
        shot = SHOT.search(path)
        if shot and path.startswith(root + "/") and re.search(r"O_(WRONLY|RDWR|CREAT)", rest):
            screens.setdefault(shot.group(1), []).extend(pending)
            pending = []
            continue
        fault = fault_of(call, rest, path, root, rules, gallery, own, path_folders)
        if fault:
            pending.append(fault)
    if pending:
        screens.setdefault("(after the last screen)", []).extend(pending)
    return {screen: sorted(set(faults)) for screen, faults in screens.items() if faults}


def run(gallery, screens, rules):
    """Renders the screens (every one when none is named) under strace."""
    folder = tempfile.mkdtemp(prefix="vantry-gallery-check-")
    try:
        root = os.path.realpath(folder)
        trace_file = os.path.join(root, "trace")
        env = dict(os.environ, TMPDIR=root, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=root)
        # The leak checker cannot run under ptrace and ends the program with a
        # fatal error; the sanitizer build's other tests look for leaks.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
        done = subprocess.run(["strace", "-f", "-qq", "-y", "-s", "4096", "-e",
                               "trace=file,statfs,fstatfs", "-o", trace_file, gallery, "--screens",
                               os.path.join(root, "shots"), *screens],
                              env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=3000)
        shots = os.listdir(os.path.join(root, "shots")) if os.path.isdir(os.path.join(root, "shots")) else []
        missing = [s for s in screens if f"{s.rstrip('$')}-light.png" not in shots]
        if done.returncode != 0 or missing or not shots:
            return {"(gallery)": [f"did not render {missing or 'any screen'} (status {done.returncode}):\n"
                                  f"{done.stdout[-2000:]}"]}, shots
        with open(trace_file, encoding="utf-8", errors="replace") as text:
            return faults_of(text.read(), root, rules, os.path.realpath(gallery)), shots
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--gallery", required=True)
    parser.add_argument("--plant", help="run this screen with a planted rule; passes when the check fails it")
    parser.add_argument("screens", nargs="*", help="only these screens (a trailing $ keeps one alone)")
    arguments = parser.parse_args()
    if not shutil.which("strace"):
        print("gallery-host-reads: strace is not installed (scripts/bootstrap installs it)")
        return 77
    if arguments.plant:
        faults, _ = run(arguments.gallery, [arguments.plant], HOST_FACTS + PLANTS[arguments.plant])
        planted = [f for found in faults.values() for f in found if "the planted rule" in f]
        print(f"{arguments.plant.rstrip('$')}: the planted rule found {len(planted)} read(s)")
        return 0 if planted else 1
    faults, shots = run(arguments.gallery, arguments.screens, HOST_FACTS)
    for screen, found in faults.items():
        for fault in found:
            print(f"{screen}: {fault}")
    drawn = len({SHOT.search("/shots/" + s).group(1) for s in shots if SHOT.search("/shots/" + s)})
    print(f"{drawn} screens drawn; {len(faults)} read this machine" if faults else f"{drawn} screens drawn; none reads this machine")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
