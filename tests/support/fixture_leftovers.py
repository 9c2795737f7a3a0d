#!/usr/bin/env python3
"""What the test suite's fixtures left on this machine.

  fixture_leftovers.py snapshot FILE   writes down what carries the fixtures'
                                       name prefix now (before the run)
  fixture_leftovers.py check FILE      fails, naming each one, when something
                                       with the prefix is there that FILE
                                       does not list (after the run)

Only names with the prefix (tests/support/FixturePrefix.h) are looked at, so
what other programs of the machine install or remove meanwhile never fails
the check; one that was there before the run (left by an earlier run that
was killed) is named once as there before, never a failure.

Looked at: dpkg's database, the applications folders, the autostart folders,
the unit folders, /etc (its whole tree) and /opt. --root reads them under a
fake root instead of "/", --home reads another home than $HOME.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PREFIX_HEADER = os.path.join(HERE, "FixturePrefix.h")


def fixture_prefix(header=PREFIX_HEADER):
    with open(header, encoding="utf-8") as source:
        found = re.search(r'kFixturePrefix\s*=\s*"([^"]+)"', source.read())
    if not found:
        raise RuntimeError(f"no kFixturePrefix in {header}")
    return found.group(1)


def folders(root, home, config_home, data_home):
    """(folder, whole tree?) for every place a fixture could reach."""

    def system(path):
        return os.path.join(root, path.lstrip("/"))

    return [
        (system("/usr/share/applications"), False),
        (system("/usr/local/share/applications"), False),
        (os.path.join(data_home, "applications"), False),
        (os.path.join(config_home, "autostart"), False),
        (os.path.join(config_home, "systemd/user"), True),
        (system("/usr/lib/systemd/system"), True),
        (system("/usr/lib/systemd/user"), True),
        (system("/lib/systemd/system"), True),
        (system("/usr/local/lib/systemd/system"), True),
        (system("/run/systemd/system"), True),
        (system("/run/systemd/user"), True),
        # /etc/xdg/autostart and /etc/systemd/{system,user} are in it.
        (system("/etc"), True),
        (system("/opt"), False),
    ]


def found_in_folders(places, prefix):
    found = {}
    walked = set()
    for folder, whole in places:
        real = os.path.realpath(folder)
        # /lib is /usr/lib on a merged system: one walk, one name for each.
        if real in walked or not os.path.isdir(real):
            continue
        walked.add(real)
        for top, dirs, files in os.walk(real, onerror=lambda error: None, followlinks=False):
            for name in files + dirs:
                if name.startswith(prefix):
                    path = os.path.join(top, name)
                    found["path:" + path] = path
            # A folder with the prefix is named once, not what it holds.
            dirs[:] = [name for name in dirs if not name.startswith(prefix)] if whole else []
    return found


def found_in_packages(root, prefix):
    admindir = os.path.join(root, "var/lib/dpkg")
    query = shutil.which("dpkg-query")
    if not query or not os.path.isdir(admindir):
        return {}, "no dpkg database here: packages not looked at"
    listed = subprocess.run(
        [query, f"--admindir={admindir}", "-W", "-f", "${Package}\t${db:Status-Status}\n"],
        capture_output=True, text=True, env=dict(os.environ, LC_ALL="C"))
    if listed.returncode != 0:
        raise RuntimeError(f"dpkg-query could not read {admindir}: {listed.stderr.strip()}")
    found = {}
    for line in listed.stdout.splitlines():
        name, _, status = line.partition("\t")
        if name.startswith(prefix) and status != "not-installed":
            found["package:" + name] = f"package {name} ({status})"
    return found, None


def survey(arguments):
    prefix = fixture_prefix(arguments.prefix_header)
    home = arguments.home or os.environ.get("HOME") or os.path.expanduser("~")

    def base(variable, default):
        # The variable counts only for the home it belongs to.
        value = os.environ.get(variable, "") if not arguments.home else ""
        return value if os.path.isabs(value) else os.path.join(home, default)

    places = folders(arguments.root, home, base("XDG_CONFIG_HOME", ".config"), base("XDG_DATA_HOME", ".local/share"))
    found = found_in_folders(places, prefix)
    packages, note = found_in_packages(arguments.root, prefix)
    found.update(packages)
    return prefix, found, note


def main(argv):
    parser = argparse.ArgumentParser(description="What the test suite's fixtures left on this machine.")
    parser.add_argument("action", choices=["snapshot", "check"])
    parser.add_argument("file", help="the snapshot written before the run")
    parser.add_argument("--root", default="/", help="the system's root (a fake one in this script's own test)")
    parser.add_argument("--home", help="the home to look in (default: $HOME)")
    parser.add_argument("--prefix-header", default=PREFIX_HEADER, help=argparse.SUPPRESS)
    arguments = parser.parse_args(argv)
    try:
        prefix, found, note = survey(arguments)
    except (OSError, RuntimeError) as error:
        print(f"fixture leftovers: cannot look: {error}", file=sys.stderr)
        return 2
    if note:
        print(f"fixture leftovers: {note}")

    if arguments.action == "snapshot":
        with open(arguments.file, "w", encoding="utf-8") as out:
            json.dump({"prefix": prefix, "found": found}, out, indent=1, sort_keys=True)
        return 0

    try:
        with open(arguments.file, encoding="utf-8") as snapshot:
            before = json.load(snapshot)["found"]
    except (OSError, ValueError, KeyError) as error:
        print(f"fixture leftovers: cannot read the snapshot {arguments.file}: {error}", file=sys.stderr)
        return 2
    for key in sorted(set(found) & set(before)):
        print(f"fixture leftovers: there before this run, not a failure: {found[key]}")
    left = sorted(set(found) - set(before))
    for key in left:
        print(f"fixture leftovers: left on this machine by the run: {found[key]}")
    if left:
        print(f"fixture leftovers: FAILED: {len(left)} thing(s) named '{prefix}…' were left on this machine")
        return 1
    print(f"fixture leftovers: nothing named '{prefix}…' was left on this machine")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
