#!/usr/bin/env python3
"""quorbinex where no window can be opened: the graphics library's message on standard output,
status 255, and SDL's reason on standard error after it.

Usage: no_display_test.py PATH/TO/quorbinex"""

import os
import subprocess
import sys
import unittest

PROGRAM = ""

MESSAGE = "\nGraphics error: graphics not initialized (use 'initgraph')\n\n"
REASON_PREFIX = "quorbinex: cannot open a window: "


def environment(*unset, **changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", *unset)}
    env["SDL_AUDIODRIVER"] = "dummy"
    env.update(changes)
    return env


# The first two as a user meets them: an ssh session, a text console. SDL would otherwise fall
# back on a window in memory that nobody sees.
CASES = {
    "nothing set": environment(),
    "nothing set, not even XDG_RUNTIME_DIR": environment("XDG_RUNTIME_DIR"),
    "no display, the X11 driver asked for": environment(SDL_VIDEODRIVER="x11"),
    "a display with no server behind it": environment(SDL_VIDEODRIVER="x11", DISPLAY=":65000"),
    "a video driver SDL does not have": environment(SDL_VIDEODRIVER="no_such_driver"),
}


class NoDisplay(unittest.TestCase):
    def test_the_game_ends_with_the_message_and_status_255(self):
        for name, env in CASES.items():
            with self.subTest(name):
                run = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 255)
                self.assertEqual(run.stdout, MESSAGE)
                lines = run.stderr.splitlines()
                self.assertEqual(len(lines), 1, run.stderr)
                self.assertTrue(lines[0].startswith(REASON_PREFIX), run.stderr)
                self.assertGreater(len(lines[0]), len(REASON_PREFIX), "SDL gave no reason")

    def test_with_no_folder_for_the_settings_one_line_says_they_are_not_kept(self):
        for name, env in {"neither HOME nor XDG_CONFIG_HOME": environment("HOME", "XDG_CONFIG_HOME"),
                          "no HOME, a relative XDG_CONFIG_HOME": environment("HOME", XDG_CONFIG_HOME="config")}.items():
            with self.subTest(name):
                run = subprocess.run([PROGRAM], env=env, capture_output=True, text=True, timeout=60)
                self.assertEqual(run.returncode, 255)
                lines = run.stderr.splitlines()
                self.assertEqual(len(lines), 2, run.stderr)
                self.assertEqual(lines[0], "quorbinex: neither HOME nor an absolute XDG_CONFIG_HOME is set: "
                                           "the settings are not kept")
                self.assertTrue(lines[1].startswith(REASON_PREFIX), run.stderr)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
