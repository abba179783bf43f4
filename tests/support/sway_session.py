"""A Wayland desktop of its own for the window tests: sway, headless and drawing in software, run
as an unprivileged user (sway refuses root); keys typed with wtype, the picture read with grim.
The session's runtime directory is a new one, so no other desktop is ever reached or touched."""

import glob
import json
import os
import pwd
import shutil
import subprocess
import tempfile

from xvfb_session import wait_for

TOOLS = ("sway", "swaymsg", "wtype", "grim")

# The user the compositor and the game run as when the tests run as root (as CI does).
TEST_USER = "quorbinex-test"

# Big enough for the window at twice the picture, and not the picture's own proportions, so
# that the window the compositor tiles over all of it has black bars on two sides.
OUTPUT_WIDTH, OUTPUT_HEIGHT = 1600, 1000

CONFIG = """\
output HEADLESS-1 resolution {width}x{height}
default_border none
default_floating_border none
xwayland disable
"""

# Longer than any test: the keyboard that stays on the seat while other keyboards type.
HOLD_MS = 24 * 3600 * 1000


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


def unprivileged_user():
    """(uid, gid) to run as: our own when not root; as root, the test user, created once."""
    if os.geteuid() != 0:
        return None
    try:
        entry = pwd.getpwnam(TEST_USER)
    except KeyError:
        # Another run may create it at the same time; what counts is that it is there after.
        subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", TEST_USER],
                       stderr=subprocess.DEVNULL)
        entry = pwd.getpwnam(TEST_USER)
    return entry.pw_uid, entry.pw_gid


class Image:
    """A binary PPM (grim -t ppm) with 8 bits a channel; pixels read as 0xRRGGBB."""

    def __init__(self, data):
        fields = data.split(maxsplit=4)
        if len(fields) < 5 or fields[0] != b"P6" or fields[3] != b"255":
            raise AssertionError(f"not a PPM of 8 bits a channel: {data[:20]!r}")
        self.width, self.height = int(fields[1]), int(fields[2])
        self._pixels = fields[4]
        if len(self._pixels) < self.width * self.height * 3:
            raise AssertionError("PPM cut short")

    def at(self, x, y):
        red, green, blue = self._pixels[(y * self.width + x) * 3:(y * self.width + x) * 3 + 3]
        return red << 16 | green << 8 | blue


class SwaySession:
    """sway on a headless output of OUTPUT_WIDTH x OUTPUT_HEIGHT, with one keyboard on its seat
    for the whole session, as a desktop has. (Each wtype adds a keyboard of its own; were it the
    only one, the seat would gain a keyboard for each, and a key pressed before the game has
    taken the new keyboard up would never reach it.)"""

    def __init__(self, output=(OUTPUT_WIDTH, OUTPUT_HEIGHT), more_config=""):
        """`more_config`: sway commands after the session's own, which they may override."""
        self.user = unprivileged_user()
        self.runtime = tempfile.mkdtemp(prefix="quorbinex-wayland-")
        config = os.path.join(self.runtime, "sway.config")
        with open(config, "w") as file:
            file.write(CONFIG.format(width=output[0], height=output[1]) + more_config)
        if self.user:
            os.chown(self.runtime, *self.user)
        self.env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "XDG_RUNTIME_DIR": self.runtime,
            "HOME": self.runtime,
            # The game's settings go here, never into the settings of whoever runs the tests.
            "XDG_CONFIG_HOME": os.path.join(self.runtime, "config"),
            "WLR_BACKENDS": "headless",
            "WLR_RENDERER": "pixman",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "SDL_AUDIODRIVER": "dummy",
        }
        for name in ("LANG", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"):
            if name in os.environ:
                self.env[name] = os.environ[name]
        self._processes = []
        self.compositor = self._start(["sway", "-c", config], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        try:
            self._connect()
        except BaseException:
            self.close()
            raise

    def _connect(self):
        def sockets():
            if self.compositor.poll() is not None:
                raise AssertionError(f"sway ended with status {self.compositor.returncode}")
            wayland = [path for path in glob.glob(os.path.join(self.runtime, "wayland-*"))
                       if not path.endswith(".lock")]
            ipc = glob.glob(os.path.join(self.runtime, "sway-ipc.*.sock"))
            return (wayland[0], ipc[0]) if wayland and ipc else None
        wayland, ipc = wait_for("sway's sockets", sockets)
        self.env["WAYLAND_DISPLAY"] = os.path.basename(wayland)
        self.env["SWAYSOCK"] = ipc
        wait_for("sway's output", lambda: self.swaymsg("-t", "get_outputs"))

    def hold_keyboard(self):
        """Puts the keyboard that stays on the seat; until then the seat has none."""
        self._start(["wtype", "-s", str(HOLD_MS)])
        wait_for("a keyboard on the seat", lambda: '"keyboard"' in self.swaymsg("-t", "get_seats"))

    def _as_user(self):
        return dict(user=self.user[0], group=self.user[1], extra_groups=[]) if self.user else {}

    def _start(self, args, **options):
        process = subprocess.Popen(args, env=options.pop("env", self.env), **self._as_user(), **options)
        self._processes.append(process)
        return process

    def close(self):
        for process in reversed(self._processes):
            if process.poll() is None:
                process.terminate()
            process.communicate()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def run(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, **self._as_user())

    def swaymsg(self, *args):
        result = self.run("swaymsg", "-r", *args)
        return result.stdout.decode() if result.returncode == 0 else ""

    def start(self, program, *args, env=None):
        """The program on this desktop (with `env` in place of the session's), its output read as
        text. It runs from a copy in the session's directory, which the unprivileged user can
        read wherever the build is."""
        copy = os.path.join(self.runtime, os.path.basename(program))
        if not os.path.exists(copy):
            shutil.copy2(program, copy)
        return self._start([copy, *args], env=env or self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True)

    def _nodes(self):
        tree = self.swaymsg("-t", "get_tree")
        pending = [json.loads(tree)] if tree else []
        while pending:
            node = pending.pop()
            yield node
            pending += node.get("nodes", []) + node.get("floating_nodes", [])

    def find_window(self, title, pid=None):
        """The sway id of the window of that title, or of that title followed by " - " and what
        the program says there (of process `pid`, if given), or None."""
        def titled(name):
            return name == title or str(name).startswith(title + " - ")
        return next((node["id"] for node in self._nodes()
                     if titled(node.get("name")) and node.get("pid") and pid in (None, node["pid"])), None)

    def window_node(self, window):
        """What sway says of the window: its place, size, full screen."""
        return next((node for node in self._nodes() if node.get("id") == window), None)

    def grab(self, window):
        """The window's content as it is on the output, or None while it has none there."""
        node = self.window_node(window)
        if not node or node["rect"]["width"] == 0:
            return None
        outer, inner = node["rect"], node["window_rect"]
        geometry = f"{outer['x'] + inner['x']},{outer['y'] + inner['y']} {inner['width']}x{inner['height']}"
        result = self.run("grim", "-g", geometry, "-t", "ppm", "-")
        return Image(result.stdout) if result.returncode == 0 and result.stdout else None

    def keys(self, *names):
        """Types the keys, xdotool's way of naming them ("Down", "alt+Return"), 30 ms apart."""
        args = []
        for name in names:
            *modifiers, key = name.split("+")
            args += [arg for modifier in modifiers for arg in ("-M", modifier)] + ["-k", key]
            args += [arg for modifier in reversed(modifiers) for arg in ("-m", modifier)] + ["-s", "30"]
        self.run("wtype", *args)

    def command(self, window, command):
        """A sway command for that window (`floating enable`, `kill`, ...)."""
        self.swaymsg(f"[con_id={window}] {command}")
