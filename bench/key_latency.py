#!/usr/bin/env python3
"""Key to picture in the window: how long after a key is typed the box has moved on the screen.

Runs quorbinex (--window --scale 1, SDL's dummy audio) on an Xvfb of its own with no window
manager, starts a game from the menu, and types keys through XTest as a player's keyboard would,
each at a random moment 60 to 140 ms after the last; after each it reads the box's columns of
the window with XGetImage as fast as the server answers, until the box stands somewhere else.
The time from the key's XTest press (flushed) to that picture is the figure. The box goes up
and down in turn, so that it stays clear of the ball's path; each game ends at its first ball,
and the next one starts from the menu. Two rows: an arrow (Up, Down: the game reads 0 and then
the scan code, a frame each) and H, P (one code: Shift+h gives 72, as Up's second code).

Usage: bench/key_latency.py PATH/TO/quorbinex [--games N]
A benchmark, not a test: it prints figures (median, 10th, 90th and 99th percentiles, count)
and judges nothing."""

import argparse
import ctypes
import os
import random
import statistics
import subprocess
import sys
import tempfile
import time

LIGHT_GREY = 0xAAAAAA
LIGHT_GREY_BYTES = b"\xaa\xaa\xaa"   # as a 24-bit TrueColor server keeps it, blue first
BELOW_STATUS = 40
PLAY_S = 2.3          # the first ball passes the box 2.76 s into play
ZPIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint32)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Display:
    """Xlib and XTest through ctypes: the two calls the method needs, and nothing installed."""

    def __init__(self, name):
        self.x = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XGetSubImage.restype = ctypes.POINTER(XImage)
        self.x.XGetSubImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                        ctypes.c_uint, ctypes.c_ulong, ctypes.c_int, ctypes.POINTER(XImage),
                                        ctypes.c_int, ctypes.c_int]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x.XOpenDisplay(name.encode())
        if not self.display:
            raise SystemExit(f"cannot open display {name}")
        self.images = {}

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(name.encode()))

    def type(self, *names):
        """Presses the keys in order, then lets them go in the other order; flushed."""
        codes = [self.keycode(name) for name in names]
        for code in codes:
            self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        for code in reversed(codes):
            self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x.XFlush(self.display)

    def column(self, window, x, height=480):
        """Column x of the window's rows 0 to height - 1, as 32-bit pixels in the server's order."""
        # One image of each size, filled again at each read: a read is a round trip, no more.
        image = self.images.get(height)
        if image is None:
            image = self.x.XGetImage(self.display, window, x, 0, 1, height, 0xFFFFFFFF, ZPIXMAP)
            if not image:
                return None
            self.images[height] = image
        elif not self.x.XGetSubImage(self.display, window, x, 0, 1, height, 0xFFFFFFFF, ZPIXMAP, image, 0, 0):
            return None
        contents = image.contents
        return ctypes.string_at(contents.data, contents.bytes_per_line * height)

    def pixel(self, window, x, y):
        column = self.column(window, x, y + 1)
        if column is None:
            return None
        stride = len(column) // (y + 1)
        return int.from_bytes(column[y * stride:y * stride + 3], "little")


def box_top(column):
    """The top of the box's outline in column 604 of the window (the first light grey below the
    status line, whose text reaches that column), or None."""
    if column is None:
        return None
    stride = len(column) // 480
    for y in range(BELOW_STATUS, 480):
        if column[y * stride:y * stride + 3] == LIGHT_GREY_BYTES:
            return y
    return None


def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten",
                               "tcp", "-noreset"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reader:
        return server, ":" + reader.readline().strip()


def wait_for(what, condition, timeout_s=60, poll_s=0.005):
    deadline = time.monotonic() + timeout_s
    while time.monotonic() < deadline:
        result = condition()
        if result is not None and result is not False:
            return result
        if poll_s:
            time.sleep(poll_s)
    raise SystemExit(f"timed out waiting for {what}")


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("--games", type=int, default=6, help="games for each row (default 6)")
    options = parser.parse_args()
    server, name = start_xvfb()
    scratch = tempfile.TemporaryDirectory(prefix="quorbinex-latency-")
    env = dict(os.environ, DISPLAY=name, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=scratch.name)
    env.pop("WAYLAND_DISPLAY", None)
    game = subprocess.Popen([options.program, "--window", "--scale", "1"], env=env, stdout=subprocess.DEVNULL)
    try:
        display = Display(name)
        def found():
            windows = subprocess.run(["xdotool", "search", "--pid", str(game.pid), "--name", "QUORBINEX"], env=env,
                                     capture_output=True, text=True).stdout.split()
            return int(windows[0]) if windows else None
        window = wait_for("the window", found)
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=env)
        rows = {"Up, Down (an arrow: 0, then the scan code)": (("Up",), ("Down",)),
                "H, P (Shift+h, Shift+p: one code)": (("Shift_L", "h"), ("Shift_L", "p"))}
        random.seed(32)
        for row, (up, down) in rows.items():
            latencies = []
            for _ in range(options.games):
                # The menu, START chosen (its frame's corner in cyan), then play.
                wait_for("the menu", lambda: display.pixel(window, 269, 249) == 0x00AAAA)
                display.type("Return")
                # The box stands where the last game left it.
                top = wait_for("play", lambda: box_top(display.column(window, 604)))
                started = time.monotonic()
                going_up = True
                while time.monotonic() - started < PLAY_S:
                    time.sleep(random.uniform(0.06, 0.14))
                    display.type(*(up if going_up else down))
                    typed = time.monotonic()
                    moved = wait_for("the box to move", lambda: (t := box_top(display.column(window, 604))) is not None
                                     and t != top and t, timeout_s=2, poll_s=0)
                    latencies.append((time.monotonic() - typed) * 1000)
                    top, going_up = moved, not going_up
                # Game over at the first ball; a key ends its screen and the menu comes back.
                wait_for("game over", lambda: display.pixel(window, 320, 220) == LIGHT_GREY)
                time.sleep(0.5)
                display.type("space")
                wait_for("the menu", lambda: display.pixel(window, 320, 220) not in (None, LIGHT_GREY))
                time.sleep(0.3)
            print(f"{row}: median {statistics.median(latencies):.1f} ms, p10 {percentile(latencies, 0.1):.1f}, "
                  f"p90 {percentile(latencies, 0.9):.1f}, p99 {percentile(latencies, 0.99):.1f}, "
                  f"{len(latencies)} keys")
    finally:
        game.kill()
        game.wait()
        server.terminate()
        server.wait()
        scratch.cleanup()


if __name__ == "__main__":
    sys.exit(main())
