#!/usr/bin/env python3
"""A key pressed in a program's window to the window's next frame, seen from
outside through the X server (XTest for the key, XDamage for the frame).

    damage_watch.py PROGRAM [ARGUMENT ...]

Run on a display (DISPLAY) with a window manager. The program prints
"ready <window id>" once its window is shown and waits for a key. The
watcher then asks the server to report every change of that window's
contents (XDamage, raw rectangles), waits until nothing has changed for
0.3 s, gives the window the focus, presses and releases the space bar
through XTest and reads what the server reports. The frame is the first
burst of damage after the press (reports less than 20 ms apart); its end
is when the frame was on screen. Prints one line of JSON: the first
damage's and the frame's end in ms from the press, the bursts that
followed within 2 s (start, end, reports), and the program's exit status.
"""
import ctypes
import json
import os
import select
import subprocess
import sys
import time

BURST_GAP = 0.020
QUIET = 0.3
AFTER = 2.0


def main(argv):
    if not argv:
        sys.exit(__doc__)
    x11 = ctypes.CDLL("libX11.so.6")
    damage = ctypes.CDLL("libXdamage.so.1")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    for name in ("XFlush", "XPending", "XConnectionNumber", "XSync"):
        getattr(x11, name).argtypes = [ctypes.c_void_p] + ([ctypes.c_int] if name == "XSync" else [])
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
    x11.XSetInputFocus.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_ulong]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    damage.XDamageQueryExtension.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
    damage.XDamageCreate.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int]
    damage.XDamageCreate.restype = ctypes.c_ulong
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    handler = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda d, e: 0)
    x11.XSetErrorHandler(handler)  # a focus refused by the window manager is no failure

    display = x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        sys.exit("cannot open the display")
    event_base, error_base = ctypes.c_int(), ctypes.c_int()
    if not damage.XDamageQueryExtension(display, ctypes.byref(event_base), ctypes.byref(error_base)):
        sys.exit("the X server has no DAMAGE extension")
    damage_notify = event_base.value  # XDamageNotify is the extension's first event
    fd = x11.XConnectionNumber(display)
    event = ctypes.create_string_buffer(192)

    # The program waits for a key only when it knows a watcher presses one.
    program = subprocess.Popen(argv, stdout=subprocess.PIPE, text=True, env=dict(os.environ, VANTRY_DAMAGE_WATCH="1"))
    window = None
    for line in program.stdout:
        if line.startswith("ready "):
            window = int(line.split()[1])
            break
    if window is None:
        program.communicate()
        print(json.dumps({"problem": "the program showed no window", "status": program.returncode}))
        return 1
    damage.XDamageCreate(display, window, 0)  # XDamageReportRawRectangles
    x11.XSync(display, 0)

    def reports(deadline):
        """Monotonic times of the window's damage reports until `deadline`."""
        seen = []
        while True:
            while x11.XPending(display):
                x11.XNextEvent(display, event)
                if ctypes.c_int.from_buffer(event, 0).value == damage_notify:
                    seen.append(time.monotonic())
            left = deadline - time.monotonic()
            if left <= 0:
                return seen
            select.select([fd], [], [], min(left, 0.01))

    def quiet():
        """Until the window has not changed for QUIET seconds (at most 10 s)."""
        give_up = time.monotonic() + 10
        while reports(time.monotonic() + QUIET) and time.monotonic() < give_up:
            pass

    # Quiet first: whatever the window's showing or its taking the focus
    # painted is not the frame.
    quiet()
    x11.XSetInputFocus(display, window, 2, 0)  # RevertToParent, CurrentTime
    x11.XSync(display, 0)
    quiet()
    space = x11.XKeysymToKeycode(display, 0x20)
    pressed = time.monotonic()
    xtst.XTestFakeKeyEvent(display, space, 1, 0)
    xtst.XTestFakeKeyEvent(display, space, 0, 0)
    x11.XFlush(display)
    seen = reports(pressed + AFTER)
    bursts = []
    for stamp in seen:
        if bursts and stamp - bursts[-1][1] < BURST_GAP:
            bursts[-1][1] = stamp
            bursts[-1][2] += 1
        else:
            bursts.append([stamp, stamp, 1])
    program.communicate()  # the rest of what it prints, so it never waits on a full pipe
    status = program.returncode
    row = {"status": status, "bursts": [[round(1000 * (a - pressed), 1), round(1000 * (b - pressed), 1), n]
                                        for a, b, n in bursts]}
    if bursts:
        row["first_damage_ms"] = row["bursts"][0][0]
        row["frame_ms"] = row["bursts"][0][1]
    else:
        row["problem"] = "no damage within 2 s of the key"
    print(json.dumps(row))
    return 0 if bursts and status == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
