#!/usr/bin/env python3
"""A package run replayed in a dpkg root of the caller's own.

  package_run.py prepare ROOT COUNT   makes ROOT a dpkg root (its admin folder
                                      ROOT/var/lib/dpkg, its log in ROOT/var/log)
                                      and builds COUNT fixture packages beside it,
                                      each bringing one desktop entry
  package_run.py install ROOT         installs them all as `apt-get install` does
  package_run.py remove ROOT          removes them all as `apt-get remove` does

An install is apt's: it holds the front end's lock (lock-frontend, an fcntl
write lock) for the whole run, and under it runs dpkg twice with
DPKG_FRONTEND_LOCKED set, once to unpack every package and once to configure
them, each holding dpkg's own lock. A removal holds the same lock over one
`dpkg --remove` of them all. dpkg runs with --root=ROOT and its log there, so
nothing of the machine's package system is read or changed; it needs root
for the files' owners, and says so (exit 77) otherwise. The packages' names
begin with the fixtures' prefix (FixturePrefix.h). Shared by the tests
(tests/support/PrivatePackageSystem) and scripts/bench-idle-page.
"""
import fcntl
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77


def prefix():
    with open(os.path.join(HERE, "FixturePrefix.h"), encoding="utf-8") as header:
        return re.search(r'kFixturePrefix\s*=\s*"([^"]+)"', header.read()).group(1)


def admin(root):
    return os.path.join(root, "var/lib/dpkg")


def debs(root):
    return os.path.join(root + ".debs")


def names(root):
    return sorted(name[:-4] for name in os.listdir(debs(root)) if name.endswith(".deb"))


def dpkg(root, *arguments):
    environment = dict(os.environ, DPKG_FRONTEND_LOCKED="1")
    environment.pop("DPKG_ADMINDIR", None)
    subprocess.run(["dpkg", f"--root={root}", f"--log={root}/var/log/dpkg.log", *arguments],
                   env=environment, check=True, stdout=subprocess.DEVNULL)


def under_front_end_lock(root, steps):
    fd = os.open(os.path.join(admin(root), "lock-frontend"), os.O_RDWR | os.O_CREAT | os.O_CLOEXEC, 0o640)
    try:
        fcntl.lockf(fd, fcntl.LOCK_EX)  # fcntl's record lock, as apt takes it
        for step in steps:
            dpkg(root, *step)
    finally:
        os.close(fd)


def prepare(root, count):
    for folder in ("info", "updates", "triggers"):
        os.makedirs(os.path.join(admin(root), folder), exist_ok=True)
    os.makedirs(os.path.join(root, "var/log"), exist_ok=True)
    for name in ("status", "available"):
        open(os.path.join(admin(root), name), "a").close()
    # Kept by a file no package lists, so removing the last package leaves
    # the folder (and a watch on it) where it is.
    entries = os.path.join(root, "usr/share/applications")
    os.makedirs(entries, exist_ok=True)
    open(os.path.join(entries, ".kept"), "a").close()
    os.makedirs(debs(root), exist_ok=True)
    stem = f"{prefix()}run-{os.getpid()}-"
    for index in range(1, count + 1):
        name = f"{stem}{index}"
        build = os.path.join(debs(root), name)
        os.makedirs(os.path.join(build, "DEBIAN"))
        os.makedirs(os.path.join(build, "usr/share/applications"))
        with open(os.path.join(build, "DEBIAN/control"), "w") as control:
            control.write(f"Package: {name}\nVersion: 1.0\nArchitecture: all\nInstalled-Size: 4\n"
                          "Maintainer: Vantry Tests <tests@example.invalid>\nDescription: a fixture app\n")
        with open(os.path.join(build, f"usr/share/applications/{name}.desktop"), "w") as entry:
            entry.write(f"[Desktop Entry]\nType=Application\nName={name}\nExec=/bin/true\n")
        subprocess.run(["dpkg-deb", "--root-owner-group", "--build", build, build + ".deb"], check=True,
                       stdout=subprocess.DEVNULL)
        subprocess.run(["rm", "-rf", "--", build], check=True)


def main(argv):
    if len(argv) < 3 or argv[1] not in ("prepare", "install", "remove"):
        sys.stderr.write(__doc__)
        return 2
    if os.geteuid() != 0:
        sys.stderr.write("a replayed package run needs root for its files' owners\n")
        return SKIP
    root = os.path.abspath(argv[2])
    if argv[1] == "prepare":
        prepare(root, int(argv[3]))
    elif argv[1] == "install":
        packages = [os.path.join(debs(root), name + ".deb") for name in names(root)]
        under_front_end_lock(root, [["--unpack", *packages], ["--configure", "--pending"]])
    else:
        under_front_end_lock(root, [["--remove", *names(root)]])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
