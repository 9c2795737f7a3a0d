#!/usr/bin/env python3
"""The suite's host-reads check over written traces: which calls it lays to
which test, which it fails and which it lets pass."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import suite_host_reads as check  # noqa: E402

RULES = check.HOST_THINGS + check.home_rules("/srv/people/kim")


def started(pid, test):
    return f'{pid} write(1</tmp/out>, "[ RUN      ] {test}\\n", 30) = 30'


def faults(*lines):
    return check.faults_of("\n".join(lines), RULES)


class SuiteHostReadsTest(unittest.TestCase):
    def test_each_host_thing_fails_found_or_not(self):
        cases = [
            ('openat(AT_FDCWD</b>, "/usr/share/applications/xterm.desktop", O_RDONLY) = 5', "desktop entries"),
            ('newfstatat(AT_FDCWD</b>, "/etc/xdg/autostart", 0x7f, 0) = -1 ENOENT (No such file)',
             "desktop entries"),
            ('openat(AT_FDCWD</b>, "/var/lib/dpkg/info/adduser.list", O_RDONLY) = 4', "packages"),
            ('newfstatat(AT_FDCWD</b>, "/var/lib/apt/lists", 0x7f, 0) = 0', "packages"),
            ('openat(AT_FDCWD</b>, "/var/lib/flatpak/app", O_RDONLY|O_DIRECTORY) = 4', "flatpaks and snaps"),
            ('newfstatat(AT_FDCWD</b>, "/snap/bin/firefox", 0x7f, 0) = -1 ENOENT (No such file)', "flatpaks and snaps"),
            ('readlink("/etc/systemd/system", 0x7f, 4095) = -1 EINVAL (Invalid argument)', "units"),
            ('newfstatat(AT_FDCWD</b>, "/home/ann/.cache/app", 0x7f, 0) = -1 ENOENT (No such file)', "homes"),
            ('openat(AT_FDCWD</b>, "/root", O_RDONLY|O_DIRECTORY) = 3', "root's home"),
            ('newfstatat(AT_FDCWD</b>, "/root/.bashrc", 0x7f, 0) = 0', "root's home"),
            ('readlink("/snap/bin", 0x7f, 4095) = -1 EINVAL (Invalid argument)', "flatpaks and snaps"),
            ('openat(AT_FDCWD</b>, "/srv/people/kim/.config/vantry.conf", O_RDONLY) = 3', "real user's home"),
            ('openat(AT_FDCWD</b>, "/etc/dconf/db/local", O_RDONLY) = 3', "settings"),
            ('execve("/usr/bin/dpkg-query", ["dpkg-query", "-W"], 0x5 /* 3 vars */) = 0', "starts /usr/bin/dpkg-query"),
        ]
        for call, what in cases:
            with self.subTest(call=call):
                found = faults(started(100, "A.One"), f"100 {call}")
                self.assertEqual(list(found), ["A.One"])
                self.assertEqual(len(found["A.One"]), 1, found)
                self.assertIn(what, found["A.One"][0])

    def test_the_platform_and_the_fixtures_pass(self):
        passing = [
            'openat(AT_FDCWD</b>, "/tmp/vantry-test-Ab12/root/var/lib/dpkg/status", O_RDONLY) = 5',
            'openat(AT_FDCWD</b>, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", O_RDONLY) = 5',
            'openat(AT_FDCWD</b>, "/usr/share/icons/hicolor/index.theme", O_RDONLY) = 5',
            'openat(AT_FDCWD</b>, "/etc/xdg/QtProject/qtlogging.ini", O_RDONLY) = -1 ENOENT (No such file)',
            'openat(AT_FDCWD</b>, "/proc/self/mountinfo", O_RDONLY) = 3',
            'openat(AT_FDCWD</b>, "/lib/x86_64-linux-gnu/libc.so.6", O_RDONLY|O_CLOEXEC) = 3',
            'newfstatat(AT_FDCWD</b>, "/homework/x", 0x7f, 0) = 0',
            # The removal guard resolves the tops of the trees it protects.
            'newfstatat(AT_FDCWD</b>, "/root", 0x7f, AT_SYMLINK_NOFOLLOW) = 0',
            'readlink("/snap", 0x7f, 4095) = -1 ENOENT (No such file or directory)',
            'execve("/usr/bin/dpkg", ["dpkg"], 0x5 /* 3 vars */) = -1 ENOENT (No such file or directory)',
            'execve("/bin/sleep", ["sleep", "60"], 0x5 /* 3 vars */) = 0',
            # A link made in a fixture names a made-up home without reading it.
            'symlink("/home/ada/shop", "/tmp/vantry-test-Ab12/proc/1400/cwd") = 0',
        ]
        for call in passing:
            with self.subTest(call=call):
                self.assertEqual(faults(started(100, "A.One"), f"100 {call}"), {})

    def test_the_running_test_is_the_one_the_main_process_last_named(self):
        found = faults(
            '100 openat(AT_FDCWD</b>, "/var/lib/dpkg/status", O_RDONLY) = 3',
            started(100, "A.One"),
            '100 openat(AT_FDCWD</b>, "/usr/share/applications", O_RDONLY|O_DIRECTORY) = 3',
            '101 write(1</tmp/out>, "[ RUN      ] Child.Named\\n", 26) = 26',
            '100 write(5</tmp/file>, "[ RUN      ] Written.ToAFile\\n", 30) = 30',
            '100 write(1</tmp/out>, "[       OK ] A.One (0 ms)\\n[ RUN      ] A.Two\\n", 44) = 44',
            '101 newfstatat(AT_FDCWD</b>, "/root/.profile", 0x7f, 0) = 0',
        )
        self.assertEqual(sorted(found), [check.BEFORE, "A.One", "A.Two"])
        self.assertIn("packages", found[check.BEFORE][0])
        self.assertIn("desktop entries", found["A.One"][0])
        self.assertIn("/root", found["A.Two"][0])

    def test_a_private_mount_namespace_and_its_children_are_the_tests_own(self):
        found = faults(
            started(100, "A.One"),
            '100 clone(child_stack=NULL, flags=CLONE_CHILD_CLEARTID|SIGCHLD <unfinished ...>',
            # The child runs before its parent's clone returns.
            '200 unshare(CLONE_NEWNS) = 0',
            '200 openat(AT_FDCWD</b>, "/var/lib/dpkg/status", O_RDONLY) = 3',
            '100 <... clone resumed>, child_tidptr=0x7f) = 200',
            '200 clone3({flags=CLONE_VM|CLONE_VFORK, exit_signal=SIGCHLD}, 88) = 201',
            '201 execve("/usr/bin/dpkg-query", ["dpkg-query"], 0x5 /* 3 vars */) = 0',
            '201 openat(AT_FDCWD</b>, "/var/lib/dpkg/info/a.list", O_RDONLY) = 3',
            '100 clone3({flags=CLONE_NEWUSER|CLONE_NEWNS|SIGCHLD, exit_signal=SIGCHLD}, 88) = 300',
            '300 newfstatat(AT_FDCWD</b>, "/etc/systemd/system", 0x7f, 0) = 0',
            '100 newfstatat(AT_FDCWD</b>, "/snap/core", 0x7f, 0) = -1 ENOENT (No such file)',
        )
        self.assertEqual(list(found), ["A.One"])
        self.assertEqual(len(found["A.One"]), 1, found)
        self.assertIn("/snap/core", found["A.One"][0])

    def test_a_namespace_refused_keeps_the_host(self):
        found = faults(
            started(100, "A.One"),
            '100 clone(child_stack=NULL, flags=SIGCHLD) = 200',
            '200 unshare(CLONE_NEWNS) = -1 EPERM (Operation not permitted)',
            '200 openat(AT_FDCWD</b>, "/var/lib/dpkg/status", O_RDONLY) = 3',
        )
        self.assertIn("packages", found["A.One"][0])

    def test_a_call_split_between_threads_is_read_whole(self):
        found = faults(
            started(100, "A.One"),
            '101 newfstatat(AT_FDCWD</b>, "/home/ada/.config", <unfinished ...>',
            '100 futex(0x7f, FUTEX_WAKE, 1) = 0',
            '101 <... newfstatat resumed>0x7f, 0) = -1 ENOENT (No such file)',
        )
        self.assertIn("/home/ada/.config", found["A.One"][0])
        self.assertIn("homes", found["A.One"][0])

    def test_a_look_along_the_path_is_no_read_of_its_folder_but_starting_a_host_tool_is(self):
        trace = "\n".join([
            started(100, "A.One"),
            '100 newfstatat(AT_FDCWD</b>, "/root/.cargo/bin/pactl", 0x7f, 0) = -1 ENOENT (No such file)',
            '100 newfstatat(AT_FDCWD</b>, "/home/linuxbrew/.linuxbrew/bin/nscd", 0x7f, 0) = -1 ENOENT (No such file)',
            '100 newfstatat(AT_FDCWD</b>, "/root/.cargo/bin", 0x7f, 0) = 0',
            '100 execve("/root/.cargo/bin/dpkg-query", ["dpkg-query"], 0x5 /* 3 vars */) = -1 ENOENT (No such file)',
            '100 execve("/usr/bin/dpkg-query", ["dpkg-query"], 0x5 /* 3 vars */) = 0',
        ])
        found = check.faults_of(trace, RULES, search_path="/root/.cargo/bin:/usr/bin")
        self.assertEqual(found, {"A.One": ["starts /usr/bin/dpkg-query: a host tool"]})
        looked = check.faults_of(trace, RULES, search_path="/root/.cargo/bin:/usr/bin", lookups=True)
        self.assertEqual(len(looked["A.One"]), 5, looked)
        self.assertIn("looks for pactl on this machine's PATH", " ".join(looked["A.One"]))

    def test_a_folders_many_files_read_as_one_sentence(self):
        lines = [started(100, "A.One")]
        lines += [f'100 newfstatat(AT_FDCWD</b>, "/var/lib/dpkg/info/p{n}.list", 0x7f, 0) = 0' for n in range(40)]
        found = faults(*lines)
        self.assertEqual(found["A.One"], ["newfstatat /var/lib/dpkg/info/… (40 paths): this machine's packages"])


def planted(folder, body):
    """A stand-in test program: two tests as gtest names them, the first
    running `body`."""
    path = os.path.join(folder, "plant")
    with open(path, "w", encoding="utf-8") as script:
        script.write(f"#!/bin/sh\necho '[ RUN      ] Plant.Reads'\n{body}\necho '[ RUN      ] Plant.Idle'\n")
    os.chmod(path, 0o755)
    return path


def private_mounts():
    """How this machine lets a process take mounts of its own, or None."""
    for options in (["-m"], ["-Urm"]):
        if subprocess.run(["unshare", *options, "true"], capture_output=True).returncode == 0:
            return options
    return None


@unittest.skipUnless(shutil.which("strace"), "strace is not installed")
class TracedProgramTest(unittest.TestCase):
    def test_a_planted_read_of_dpkgs_status_is_named(self):
        with tempfile.TemporaryDirectory() as folder:
            program = planted(folder, "cat /var/lib/dpkg/status >/dev/null 2>&1")
            faults, _ = check.check(program, "*", False, 1, RULES, 120)
        self.assertEqual(list(faults), ["Plant.Reads"], faults)
        self.assertIn("/var/lib/dpkg/status", faults["Plant.Reads"][0])

    def test_the_same_read_in_a_mount_namespace_of_its_own_passes(self):
        options = private_mounts()
        if not options:
            self.skipTest("no mount namespace can be made here")
        with tempfile.TemporaryDirectory() as folder:
            program = planted(folder, f"unshare {' '.join(options)} cat /var/lib/dpkg/status >/dev/null 2>&1")
            faults, _ = check.check(program, "*", False, 1, RULES, 120)
        self.assertEqual(faults, {})


if __name__ == "__main__":
    unittest.main()
