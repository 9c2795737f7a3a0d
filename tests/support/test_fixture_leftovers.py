#!/usr/bin/env python3
"""The leftovers check over a fake root: what a run leaves with the fixtures'
prefix fails it, by name; what was there before, and what other programs
change meanwhile, never does."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "fixture_leftovers.py")
sys.path.insert(0, HERE)
import fixture_leftovers  # noqa: E402

PREFIX = fixture_leftovers.fixture_prefix()


def package_stanza(name, status):
    return (f"Package: {name}\nStatus: {status}\nVersion: 1.0\nArchitecture: all\n"
            "Maintainer: Vantry Tests <tests@example.invalid>\nDescription: a fixture\n\n")


class FakeMachine:
    def __init__(self, folder):
        folder = os.path.realpath(folder)  # as the check names what it finds
        self.root = os.path.join(folder, "root")
        self.home = os.path.join(folder, "home")
        self.snapshot = os.path.join(folder, "snapshot.json")
        self.packages = [package_stanza("bash", "install ok installed")]
        os.makedirs(os.path.join(self.root, "var/lib/dpkg/updates"))
        os.makedirs(os.path.join(self.root, "var/lib/dpkg/info"))
        for place in ("usr/share/applications", "etc/systemd/system", "opt"):
            os.makedirs(os.path.join(self.root, place))
        os.makedirs(self.home)
        self.write_status()

    def write_status(self):
        with open(os.path.join(self.root, "var/lib/dpkg/status"), "w") as status:
            status.write("".join(self.packages))

    def add_package(self, name, status):
        self.packages.append(package_stanza(name, status))
        self.write_status()

    def plant(self, path, link_to=None):
        """Makes `path` ("/..." under the root, "~/..." in the home); a folder when it ends in "/"."""
        full = os.path.join(self.home, path[2:]) if path.startswith("~/") else os.path.join(self.root, path.lstrip("/"))
        if path.endswith("/"):
            os.makedirs(full, exist_ok=True)
            return full.rstrip("/")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if link_to:
            os.symlink(link_to, full)
        else:
            with open(full, "w") as out:
                out.write("planted\n")
        return full

    def run(self, action):
        done = subprocess.run([sys.executable, SCRIPT, action, self.snapshot, "--root", self.root, "--home", self.home],
                              capture_output=True, text=True)
        return done.returncode, done.stdout + done.stderr


@unittest.skipUnless(shutil.which("dpkg-query"), "dpkg-query is not installed")
class FixtureLeftoversTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.machine = FakeMachine(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def assert_fails_naming(self, expected_names, machine=None):
        code, said = (machine or self.machine).run("check")
        self.assertEqual(code, 1, said)
        for name in expected_names:
            self.assertIn(f"left on this machine by the run: {name}", said)
        self.assertIn(f"{len(expected_names)} thing(s)", said)
        return said

    def test_a_clean_run_passes(self):
        self.assertEqual(self.machine.run("snapshot")[0], 0)
        code, said = self.machine.run("check")
        self.assertEqual(code, 0, said)
        self.assertIn("nothing named", said)

    def test_each_place_a_fixture_could_reach_fails_the_check_by_name(self):
        m = self.machine
        cases = [
            ("a desktop entry", lambda: m.plant(f"/usr/share/applications/{PREFIX}journey-7.desktop")),
            ("a local desktop entry", lambda: m.plant(f"/usr/local/share/applications/{PREFIX}a.desktop")),
            ("the home's desktop entry", lambda: m.plant(f"~/.local/share/applications/{PREFIX}b.desktop")),
            ("an autostart entry", lambda: m.plant(f"~/.config/autostart/{PREFIX}c.desktop")),
            ("a system autostart entry", lambda: m.plant(f"/etc/xdg/autostart/{PREFIX}d.desktop")),
            ("a user unit", lambda: m.plant(f"~/.config/systemd/user/{PREFIX}e.service")),
            ("a shipped unit", lambda: m.plant(f"/usr/lib/systemd/system/{PREFIX}f.service")),
            ("a runtime unit", lambda: m.plant(f"/run/systemd/system/{PREFIX}g.service")),
            ("an enablement link", lambda: m.plant(f"/etc/systemd/system/multi-user.target.wants/{PREFIX}h.service",
                                                   link_to=f"/usr/lib/systemd/system/{PREFIX}h.service")),
            ("a conffile's folder in /etc", lambda: m.plant(f"/etc/{PREFIX}keeps-1/settings.conf") and
             m.plant(f"/etc/{PREFIX}keeps-1/")),
            ("a folder in /opt", lambda: m.plant(f"/opt/{PREFIX}tool-2/")),
        ]
        for what, plant in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                m = FakeMachine(folder)
                m.plant("/usr/share/applications/org.example.Other.desktop")
                self.assertEqual(m.run("snapshot")[0], 0)
                planted = plant()
                # Another program's change meanwhile is no leftover.
                m.plant("/usr/share/applications/org.example.Newcomer.desktop")
                os.remove(os.path.join(m.root, "usr/share/applications/org.example.Other.desktop"))
                said = self.assert_fails_naming([planted], m)
                self.assertNotIn("Newcomer", said)
                self.assertNotIn("settings.conf", said, "a folder is named once, not what it holds")

    def test_a_package_left_installed_or_keeping_its_settings_fails_the_check(self):
        m = self.machine
        self.assertEqual(m.run("snapshot")[0], 0)
        m.add_package(f"{PREFIX}installed-1", "install ok installed")
        m.add_package(f"{PREFIX}settings-1", "deinstall ok config-files")
        m.add_package(f"{PREFIX}purged-1", "purge ok not-installed")
        m.add_package("another-programs-package", "install ok installed")
        said = self.assert_fails_naming([f"package {PREFIX}installed-1 (installed)",
                                         f"package {PREFIX}settings-1 (config-files)"])
        self.assertNotIn("purged-1", said)
        self.assertNotIn("another-programs-package", said)

    def test_what_was_there_before_is_named_once_and_never_fails(self):
        m = self.machine
        entry = m.plant(f"/usr/share/applications/{PREFIX}journey-27383.desktop")
        m.add_package(f"{PREFIX}journey-27383", "install ok installed")
        gone = m.plant(f"/etc/{PREFIX}keeps-9/")
        self.assertEqual(m.run("snapshot")[0], 0)
        os.rmdir(gone)  # taken away during the run: nothing to say
        code, said = m.run("check")
        self.assertEqual(code, 0, said)
        self.assertEqual(said.count(entry), 1, said)
        self.assertIn(f"there before this run, not a failure: {entry}", said)
        self.assertIn(f"there before this run, not a failure: package {PREFIX}journey-27383 (installed)", said)
        self.assertNotIn(gone, said)

    def test_names_that_only_hold_the_prefix_are_not_the_fixtures(self):
        m = self.machine
        self.assertEqual(m.run("snapshot")[0], 0)
        m.plant(f"/usr/share/applications/org.{PREFIX}x.desktop")
        m.add_package(f"not-{PREFIX}x", "install ok installed")
        code, said = m.run("check")
        self.assertEqual(code, 0, said)

    def test_a_snapshot_that_cannot_be_read_is_not_a_pass(self):
        code, said = self.machine.run("check")
        self.assertEqual(code, 2, said)
        self.assertIn("cannot read the snapshot", said)


if __name__ == "__main__":
    unittest.main()
