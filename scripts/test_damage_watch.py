#!/usr/bin/env python3
"""The first-frame bench's watcher times a key to the window's next frame.

A stand-in X client shows a window, says "ready <id>", and goes on
painting it for a moment as a window settling does; at the key it waits
a set time and paints once. The watcher must wait out the settling, time
the frame from the key (never earlier than the stand-in's wait), see one
burst, and say so plainly when no frame comes or no window shows.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

WATCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), "damage_watch.py")

# argv: the wait after the key in seconds (below zero: never paints).
STAND_IN = r"""
import ctypes, sys, time
wait = float(sys.argv[1])
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultScreen.argtypes = [ctypes.c_void_p]
x.XRootWindow.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XRootWindow.restype = ctypes.c_ulong
x.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 3 \
    + [ctypes.c_ulong] * 2
x.XCreateSimpleWindow.restype = ctypes.c_ulong
x.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
x.XMapWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
x.XPending.argtypes = [ctypes.c_void_p]
x.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
x.XDefaultGC.argtypes = [ctypes.c_void_p, ctypes.c_int]
x.XDefaultGC.restype = ctypes.c_void_p
x.XFillRectangle.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p] + [ctypes.c_int] * 2 + [ctypes.c_uint] * 2
display = x.XOpenDisplay(None)
screen = x.XDefaultScreen(display)
window = x.XCreateSimpleWindow(display, x.XRootWindow(display, screen), 0, 0, 320, 200, 0, 0, 0xffffff)
x.XSelectInput(display, window, 1 | (1 << 15))  # KeyPressMask, ExposureMask
x.XMapWindow(display, window)
event = ctypes.create_string_buffer(192)
def next_type():
    x.XNextEvent(display, event)
    return ctypes.c_int.from_buffer(event, 0).value
while next_type() != 12:  # Expose
    pass
def paint():
    x.XFillRectangle(display, window, x.XDefaultGC(display, screen), 0, 0, 320, 200)
    x.XFlush(display)
print(f"ready {window}", flush=True)
for _ in range(3):  # settling
    paint()
    time.sleep(0.15)
while next_type() != 2:  # KeyPress
    pass
if wait >= 0:
    time.sleep(wait)
    paint()
time.sleep(2.5)
"""


class DamageWatchTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("Xvfb"):
            raise unittest.SkipTest("Xvfb is not installed")
        cls.folder = tempfile.TemporaryDirectory(prefix="vantry-damage-watch-")
        number = os.path.join(cls.folder.name, "display")
        with open(number, "w") as out:
            cls.server = subprocess.Popen(["Xvfb", "-displayfd", str(out.fileno()), "-screen", "0", "800x600x24",
                                           "-nolisten", "tcp"], pass_fds=[out.fileno()],
                                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        def said():
            with open(number) as text:
                return text.read().strip()
        for _ in range(100):
            if said():
                break
            time.sleep(0.1)
        cls.display = ":" + said()

    @classmethod
    def tearDownClass(cls):
        cls.server.kill()
        cls.server.wait()
        cls.folder.cleanup()

    def watch(self, *program):
        done = subprocess.run([sys.executable, WATCH, *program], capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, DISPLAY=self.display))
        return done.returncode, json.loads(done.stdout.strip().splitlines()[-1])

    def test_the_frame_is_timed_from_the_key_after_the_window_settled(self):
        status, row = self.watch(sys.executable, "-c", STAND_IN, "0.25")
        self.assertEqual(status, 0, row)
        self.assertGreaterEqual(row["first_damage_ms"], 250, row)
        self.assertGreaterEqual(row["frame_ms"], row["first_damage_ms"], row)
        self.assertLess(row["frame_ms"], 2000, row)
        self.assertEqual(len(row["bursts"]), 1, row)

    def test_no_frame_after_the_key_is_said(self):
        status, row = self.watch(sys.executable, "-c", STAND_IN, "-1")
        self.assertEqual(status, 1)
        self.assertEqual(row["problem"], "no damage within 2 s of the key")
        self.assertEqual(row["bursts"], [])

    def test_a_program_that_shows_no_window_is_said(self):
        status, row = self.watch(sys.executable, "-c", "print('nothing to show')")
        self.assertEqual(status, 1)
        self.assertEqual(row["problem"], "the program showed no window")


if __name__ == "__main__":
    unittest.main()
