"""A private X server for the window tests, and what they do with it: find the game's window,
grab its picture, type keys. Only Xvfb, xdotool and xwd are needed; the picture is read from
xwd's own format, so nothing else has to be installed."""

import glob
import os
import re
import shutil
import struct
import subprocess
import tempfile
import time

TOOLS = ("Xvfb", "xdotool", "xwd")

# Generous, since a wait that passes costs no more for it: a two-core CI machine running the
# sanitizer build with other suites beside it takes minutes for what takes a second here.
READY_TIMEOUT_S = 240.0
POLL_INTERVAL_S = 0.1


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def wait_for(what, condition, timeout_s=READY_TIMEOUT_S):
    """Polls `condition` until it returns something true, and returns that."""
    deadline = time.monotonic() + timeout_s
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout_s:.0f} s waiting for {what}")
        time.sleep(POLL_INTERVAL_S)


def wait_while_running(what, process, condition, timeout_s=READY_TIMEOUT_S):
    """As wait_for, but a process that ends first fails the wait at once, with its status and
    what it said, instead of leaving the wait to time out; one that never gets there fails with
    where each of its threads is stuck."""
    def unless_ended():
        if process.poll() is not None:
            _, err = process.communicate()
            raise AssertionError(f"waiting for {what}: the process ended with status {process.returncode}: "
                                 f"{err!r}")
        return condition()
    try:
        return wait_for(what, unless_ended, timeout_s)
    except AssertionError as timed_out:
        if process.poll() is not None:
            raise
        raise AssertionError(f"{timed_out}\n{where_threads_are(process.pid)}") from None


def where_threads_are(pid):
    """What each thread of a live process is waiting in, from the kernel, and its stack from gdb
    where gdb is installed: a hang met once on a busy machine is seldom met again."""
    lines = [f"the threads of process {pid}:"]
    for task in sorted(glob.glob(f"/proc/{pid}/task/*")):
        def read(name):
            try:
                with open(os.path.join(task, name)) as field:
                    return field.read().strip()
            except OSError:
                return "?"
        lines.append(f"  {os.path.basename(task)} {read('comm')}: waiting in {read('wchan') or 'nothing'}")
    if shutil.which("gdb"):
        try:
            stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                                    capture_output=True, text=True, timeout=60).stdout
            lines += [line for line in stacks.splitlines() if line.startswith(("Thread ", "#"))]
        except subprocess.TimeoutExpired:
            lines.append("  (gdb did not answer within 60 s)")
    return "\n".join(lines)


class Image:
    """A screenshot in xwd's format on a 24-bit TrueColor screen; pixels read as 0xRRGGBB."""

    def __init__(self, data):
        (header_size, _version, _format, _depth, self.width, self.height, _xoffset, byte_order, _unit,
         _bit_order, _pad, bits_per_pixel, self._bytes_per_line, _visual, red_mask, green_mask, blue_mask,
         _bits_per_rgb, _entries, ncolors) = struct.unpack(">20I", data[:80])
        if bits_per_pixel != 32:
            raise AssertionError(f"xwd image with {bits_per_pixel} bits a pixel; expected 32")
        self._data = data
        self._start = header_size + ncolors * 12
        self._order = "<I" if byte_order == 0 else ">I"
        self._masks = [(mask, (mask & -mask).bit_length() - 1) for mask in (red_mask, green_mask, blue_mask)]
        if len(data) < self._start + self.height * self._bytes_per_line:
            raise AssertionError("xwd image cut short")

    def pixels(self):
        """The image's pixels as bytes, to tell whether two grabs differ."""
        return self._data[self._start:]

    def at(self, x, y):
        (value,) = struct.unpack_from(self._order, self._data, self._start + y * self._bytes_per_line + x * 4)
        red, green, blue = ((value & mask) >> shift for mask, shift in self._masks)
        return red << 16 | green << 8 | blue


class XvfbSession:
    """An Xvfb of its own on a display number that the server picks itself."""

    def __init__(self, screen="1600x1200x24"):
        read_end, write_end = os.pipe()
        # -noreset: by default the server resets itself whenever its last client leaves, and a
        # client that connects meanwhile (the next game, the next grab) is turned away.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as reader:
            number = reader.readline().strip()
        if not number:
            self.server.kill()
            raise AssertionError("Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("SDL_VIDEODRIVER", None)
        # The game's settings go here, never into the settings of whoever runs the tests.
        self.config = tempfile.TemporaryDirectory(prefix="quorbinex-config-")
        self.env["XDG_CONFIG_HOME"] = self.config.name
        self.settings_file = os.path.join(self.config.name, "quorbinex", "settings.json")

    def close(self):
        self.server.terminate()
        self.server.wait()
        self.config.cleanup()

    def run(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True).stdout

    def start(self, program, *args, env=None):
        """The program on this display (with `env` in place of the session's), its output read
        as text."""
        return subprocess.Popen([program, *args], env=env or self.env, stdout=subprocess.PIPE,
                                stderr=subprocess.PIPE, text=True)

    def find_window(self, title, pid=None):
        """The window of that title, or of that title followed by " - " and what the program
        says there; with `pid`, only that process's, so that a game that has just ended, whose
        window the server may not have destroyed yet, is never taken for the next one."""
        # --all: xdotool takes a window that meets any one of the conditions by default.
        owner = ("--all", "--pid", str(pid)) if pid is not None else ()
        ids = self.run("xdotool", "search", *owner, "--name", f"^{re.escape(title)}( - .*)?$").split()
        return ids[0] if ids else None

    def grab(self, window):
        data = subprocess.run(["xwd", "-silent", "-id", window], env=self.env, capture_output=True).stdout
        return Image(data) if data else None

    def focus(self, window):
        self.run("xdotool", "windowfocus", "--sync", window)

    def activate(self, window):
        """Raises and focuses a window through the window manager."""
        self.run("xdotool", "windowactivate", "--sync", window)

    def keys(self, *names):
        self.run("xdotool", "key", "--delay", "30", *names)

    def resize(self, window, width, height):
        self.run("xdotool", "windowsize", "--sync", window, str(width), str(height))
