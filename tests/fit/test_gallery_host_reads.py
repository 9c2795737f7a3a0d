#!/usr/bin/env python3
"""The host-reads check over written traces: which calls it lays to which
screen, and which it lets pass."""
import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gallery_host_reads as check  # noqa: E402

ROOT = "/tmp/vantry-gallery-check-x"
GALLERY = "/build/vantry_gallery"
HOST_PATH = "/usr/local/bin:/usr/bin:/bin"


def shot(pid, screen, scheme="light"):
    return f'{pid} openat(AT_FDCWD, "{ROOT}/shots/{screen}-{scheme}.png", O_WRONLY|O_CREAT|O_TRUNC, 0666) = 9'


def faults(*lines):
    return check.faults_of("\n".join(lines), ROOT, check.HOST_FACTS, GALLERY, HOST_PATH)


class HostReadsTest(unittest.TestCase):
    def test_each_host_fact_fails_found_or_not(self):
        cases = [
            ('openat(AT_FDCWD, "/usr/share/applications/xterm.desktop", O_RDONLY) = 5', "desktop entries"),
            ('openat(AT_FDCWD, "/etc/xdg/autostart", O_RDONLY|O_DIRECTORY) = -1 ENOENT (No such file)',
             "desktop entries"),
            ('newfstatat(AT_FDCWD, "/var/lib/dpkg/status", {st_mode=S_IFREG}, 0) = 0', "packages"),
            ('openat(AT_FDCWD, "/etc/apt/apt.conf.d/", O_RDONLY) = 4', "packages"),
            ('readlink("/etc/systemd/system", 0x7f, 4095) = -1 EINVAL (Invalid argument)', "units"),
            ('openat(AT_FDCWD, "/etc/os-release", O_RDONLY|O_CLOEXEC) = 7', "facts"),
            ('openat(AT_FDCWD, "/etc/machine-info", O_RDONLY) = -1 ENOENT (No such file)', "facts"),
            ('openat(AT_FDCWD, "/sys/class/dmi/id/product_name", O_RDONLY) = 3', "facts"),
            ('openat(AT_FDCWD, "/sys/class/power_supply", O_RDONLY|O_DIRECTORY) = 3', "hardware"),
            ('openat(AT_FDCWD, "/dev/disk/by-label", O_RDONLY|O_DIRECTORY) = 3', "hardware"),
            ('openat(AT_FDCWD, "/proc/self/mountinfo", O_RDONLY) = 3', "mount table"),
            ('openat(AT_FDCWD, "/usr/share/vantry/leftover-corpus.json", O_RDONLY) = 3', "leftovers reference"),
            ('newfstatat(AT_FDCWD, "/usr/bin/flatpak", 0x7ffc, 0) = -1 ENOENT (No such file)', "PATH"),
            ('access("/bin/snap", X_OK) = 0', "PATH"),
            ('openat(AT_FDCWD, "/tmp/dbus-Ab12", O_RDWR|O_CREAT, 0600) = 4', "outside the gallery's folder"),
            ('statfs("/home", {f_type=EXT2_SUPER_MAGIC}) = 0', "disk of /home"),
            ('execve("/usr/bin/dpkg-query", ["dpkg-query"], 0x5 /* 3 vars */) = 0', "starts /usr/bin/dpkg-query"),
            ('openat(AT_FDCWD, "/proc/4242/stat", O_RDONLY) = 3', "another process"),
        ]
        for call, what in cases:
            with self.subTest(call=call):
                found = faults(f"100 {call}", shot(100, "overview"))
                self.assertEqual(list(found), ["overview"])
                self.assertEqual(len(found["overview"]), 1, found)
                self.assertIn(what, found["overview"][0])

    def test_the_gallery_computer_and_the_platform_pass(self):
        passing = [
            f'openat(AT_FDCWD, "{ROOT}/root/usr/share/applications/xterm.desktop", O_RDONLY) = 5',
            f'newfstatat(AT_FDCWD, "{ROOT}/root/usr/bin/flatpak", 0x7ffc, 0) = -1 ENOENT (No such file)',
            f'openat(AT_FDCWD, "{ROOT}/shots/x.tmp", O_WRONLY|O_CREAT, 0644) = 5',
            'openat(AT_FDCWD, "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", O_RDONLY) = 5',
            'openat(AT_FDCWD, "/usr/lib/x86_64-linux-gnu/libQt6Core.so.6", O_RDONLY|O_CLOEXEC) = 3',
            'openat(AT_FDCWD, "/proc/100/stat", O_RDONLY) = 3',
            'openat(AT_FDCWD, "/dev/null", O_WRONLY) = 3',
            # A write that failed changed nothing.
            'mkdir("/var/cache/vantry", 0755) = -1 EACCES (Permission denied)',
            'execve("/usr/bin/zip", ["zip"], 0x5 /* 3 vars */) = 0',
            f'execve("{GALLERY}", ["vantry_gallery"], 0x5 /* 3 vars */) = 0',
            'newfstatat(AT_FDCWD, "/usr/bin/dbus-daemon", {st_mode=S_IFREG}, 0) = 0',
        ]
        self.assertEqual(faults(*[f"100 {line}" for line in passing], shot(100, "overview")), {})

    def test_a_call_belongs_to_the_next_picture_saved(self):
        found = faults(
            '100 openat(AT_FDCWD, "/etc/os-release", O_RDONLY) = 3',
            shot(100, "first"),
            '100 openat(AT_FDCWD, "/etc/hostname", O_RDONLY) = 3',
            shot(100, "first", "dark"),
            shot(100, "second"),
            '101 openat(AT_FDCWD, "/proc/self/mountinfo", O_RDONLY) = 3',
            shot(100, "third"),
            '100 openat(AT_FDCWD, "/sys/class/thermal", O_RDONLY) = 3')
        self.assertEqual(list(found), ["first", "third", "(after the last screen)"])
        self.assertEqual(len(found["first"]), 2)
        self.assertIn("mount table", found["third"][0])
        self.assertIn("hardware", found["(after the last screen)"][0])

    def test_a_path_through_a_folder_descriptor_is_read_whole(self):
        found = faults('100 newfstatat(7</usr/share>, "applications/vim.desktop", {st_mode=S_IFREG}, 0) = 0',
                       shot(100, "overview"))
        self.assertIn("/usr/share/applications/vim.desktop", found["overview"][0])


if __name__ == "__main__":
    unittest.main()
