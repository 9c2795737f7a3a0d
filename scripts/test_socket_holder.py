#!/usr/bin/env python3
"""The idle sockets bench's holder holds the connections it is asked for.

The holder is started for a few hundred connections; the kernel's table
(/proc/net/tcp) must then list that many established connections to its
port from each side, every one of them held by the holder's descriptors,
and closing its input must end it.
"""
import os
import subprocess
import sys
import unittest

HOLDER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "socket_holder.py")
ESTABLISHED = "01"


def established_to(port):
    """Inodes of the established IPv4 sockets whose local or remote port is `port`, by side."""
    sides = {"local": set(), "remote": set()}
    with open("/proc/net/tcp") as table:
        next(table)
        for line in table:
            columns = line.split()
            if columns[3] != ESTABLISHED:
                continue
            local_port = int(columns[1].split(":")[1], 16)
            remote_port = int(columns[2].split(":")[1], 16)
            if local_port == port:
                sides["local"].add(columns[9])
            if remote_port == port:
                sides["remote"].add(columns[9])
    return sides


def held_inodes(pid):
    inodes = set()
    for name in os.listdir(f"/proc/{pid}/fd"):
        try:
            link = os.readlink(f"/proc/{pid}/fd/{name}")
        except OSError:
            continue
        if link.startswith("socket:["):
            inodes.add(link[len("socket:["):-1])
    return inodes


class SocketHolderTest(unittest.TestCase):
    def check_holds(self, count):
        holder = subprocess.Popen([sys.executable, HOLDER, str(count)], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, text=True)
        try:
            words = holder.stdout.readline().split()
            self.assertEqual(words[:2], ["holding", str(count)])
            port = int(words[2])
            sides = established_to(port)
            self.assertEqual(len(sides["local"]), count)
            self.assertEqual(len(sides["remote"]), count)
            held = held_inodes(holder.pid)
            self.assertLessEqual(sides["local"] | sides["remote"], held)
        finally:
            holder.stdin.close()
            self.assertEqual(holder.wait(10), 0)

    def test_holds_the_connections_asked(self):
        for count in (1, 300):
            with self.subTest(count=count):
                self.check_holds(count)


if __name__ == "__main__":
    unittest.main()
