#!/usr/bin/env python3
"""Watching a replay in the window as one watches a video, against the simulator: the picture
after each seek is the simulator's picture of that moment, byte for byte, and the calls from the
last seek back on are the simulator's; the speeds in the title; a replay taken over with Enter,
and a recording killed and resumed with --resume, give replays the simulator plays to the same
end with the same calls; and what --resume refuses.

Usage: PYTHONPATH=tests/support watching_test.py PATH/TO/quorbinex PATH/TO/quorbinex-sim. Without
Xvfb, xdotool or xwd only the refusals run, which need no X server.
Every wait is for the title, the picture or the end: a seek lands on the game's clock, so no
case depends on how fast the machine runs."""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from game_window import CYAN, GameWindowTest, wait_for_picture, window_title
from xvfb_session import READY_TIMEOUT_S, missing_tools, wait_for

PROGRAM = ""
SIM = ""

EPOCH = "epoch:1766000000\n"


def read(path):
    with open(path, "rb") as data:
        return data.read()


def write(path, text):
    with open(path, "w") as out:
        out.write(text)


def games_replay():
    """START, and a new game every 9.5 s after the last is lost, the box moved in each; no key
    after 91.6 s, the game then lost and its game over screen waiting from 97.395 s; the
    replay's last moment 100 s."""
    lines = [EPOCH.strip(), "@5400 enter", "+400 up*2", "+600 up"]
    for start in range(14000, 95000, 9500):
        lines += [f"@{start} a", "+500 enter", "+700 up*3", "+900 down"]
    return "\n".join(lines + ["@100000"]) + "\n"


def keys_of(replay):
    """The keys of a replay's text, each pressed once, with its time in ms, in order."""
    keys, at = [], 0
    for line in replay.splitlines():
        if line.startswith("#") or line.startswith("epoch:"):
            continue
        time, *tokens = line.split()
        at = int(time[1:]) + (at if time.startswith("+") else 0)
        for token in tokens:
            name, _, times = token.partition("*")
            keys += [(at, name)] * int(times or 1)
    return keys


def shows_menu_after_play(view):
    """The menu's frame around START, drawn over what play left."""
    return view.at(269, 249) == CYAN and view.at(369, 274) == CYAN


def without_display():
    return {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}


class Watching(GameWindowTest):
    def setUp(self):
        super().setUp()
        self.home = self.path("home")  # where the screenshots go: Pictures in a home of the test's own
        self.x.env["HOME"] = self.home

    def start(self, *args):
        return super().start(PROGRAM, "--window", "--scale", "1", *args)

    def simulate(self, replay, *args):
        run = subprocess.run([SIM, "--keys-file", replay, *args], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout.strip().splitlines()[-1]

    def title_is(self, window, title):
        seen = []
        try:
            wait_for(f"the title {title!r}", lambda: seen.append(window_title(self.x, window)) or seen[-1] == title,
                     timeout_s=float(os.environ.get("WATCHING_TIMEOUT_S", READY_TIMEOUT_S)))
        except AssertionError as error:
            raise AssertionError(f"{error}; it says {seen[-1]!r}") from None

    def screenshot(self, game):
        """The picture as the window has it, through the program's own screenshot key."""
        self.x.keys("F12")
        path = game.stdout.readline().strip()
        self.assertTrue(path.startswith(os.path.join(self.home, "Pictures") + os.sep), path)
        return read(path)

    def test_every_control_lands_where_the_simulator_is(self):
        replay, watched, simulated = self.path("games.txt"), self.path("watched.jsonl"), self.path("sim.jsonl")
        write(replay, games_replay())
        # Where each seek below lands, paused: the end, where the game waits from 97.395 s on,
        # then back 5 s, back 60 s, on 5 s, one frame on, on 60 s (past the end: it stops there),
        # and the start.
        moments = [97395, 92395, 32395, 37395, 37405, 97395, 0]
        shots = [self.path(f"sim-{index}.png") for index in range(len(moments))]
        self.assertEqual(self.simulate(replay, "--trace", simulated,
                                       *[arg for at, shot in zip(moments, shots) for arg in ("--shot", f"{at}:{shot}")]),
                         "end: waiting for a key at 97395 ms")
        game, window = self.start("--replay", replay, "--trace", watched)
        self.x.keys("space")
        wait_for("the title saying the replay is paused", lambda: re.fullmatch(
            r"QUORBINEX - watching 0:0\d\.\d\d of 1:40\.00, 1x, paused", window_title(self.x, window)))
        keys = ["End", "Left", "Down", "Right", "period", "Up", "Home"]
        for key, at, shot in zip(keys, moments, shots):
            with self.subTest(key=key, at=at):
                self.x.keys(key)
                self.title_is(window, f"QUORBINEX - watching {at // 60000}:{at // 1000 % 60:02}.{at % 1000 // 10:02}"
                                      " of 1:40.00, 1x, paused")
                self.assertTrue(self.screenshot(game) == read(shot),
                                f"the window's picture at {at} ms is not the simulator's")
        # The speeds, each told at once, while paused and playing alike.
        for key, speed in [("bracketleft", "1/2x"), ("bracketleft", "1/4x"), ("bracketleft", "1/8x"),
                           ("bracketleft", "1/8x"), ("BackSpace", "1x"), ("bracketright", "2x"),
                           ("bracketright", "4x"), ("bracketright", "8x"), ("bracketright", "max"),
                           ("bracketright", "max")]:
            with self.subTest(key=key, speed=speed):
                self.x.keys(key)
                self.title_is(window, f"QUORBINEX - watching 0:00.00 of 1:40.00, {speed}, paused")
        # Played on as fast as the machine allows, the replay comes to its end and stands there.
        self.x.keys("space")
        self.title_is(window, "QUORBINEX - watching 1:37.39 of 1:40.00, max, paused")
        self.assertIsNone(game.poll())
        self.x.keys("Escape")
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        # Each seek back began the game again in the same window, with the same sound device.
        self.assertEqual(game.stderr.read(), "")
        # The last seek back (Home) began the game again: its trace is the simulator's.
        self.assertTrue(read(watched) == read(simulated), "the watched replay's trace and the simulator's differ")

    def test_a_replay_taken_over_is_recorded_as_watched_then_as_played(self):
        # START, the ball missed, the game over screen ended at 14 s: the menu waits.
        replay, record = self.path("lost.txt"), self.path("taken.txt")
        watched, simulated = self.path("watched.jsonl"), self.path("sim.jsonl")
        write(replay, EPOCH + "@5400 enter\n+300 up*2\n@14000 a\n@30000\n")
        game, window = self.start("--replay", replay, "--record", record, "--trace", watched)
        self.x.keys("space")
        wait_for("the title saying the replay is paused",
                 lambda: window_title(self.x, window).endswith(" of 0:30.00, 1x, paused"))
        # To the end, where the menu waits, then back 5 s into play, taken over there.
        self.x.keys("End")
        self.title_is(window, "QUORBINEX - watching 0:14.00 of 0:30.00, 1x, paused")
        self.x.keys("Left")
        self.title_is(window, "QUORBINEX - watching 0:09.00 of 0:30.00, 1x, paused")
        self.x.keys("Return")
        self.title_is(window, "QUORBINEX")
        # Play goes on live: Esc back to the menu, then EXIT.
        self.x.keys("Escape")
        wait_for_picture(self.x, window, game, "the menu", shows_menu_after_play)
        self.x.keys("Down", "Down", "Return")
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1, game.stderr.read())
        text = read(record).decode()
        self.assertTrue(text.startswith("# QUORBINEX replay, recorded by quorbinex "), text)
        # The replay's keys up to the moment taken over (9 s), then the player's.
        self.assertEqual(keys_of(text)[:3], [(5400, "enter"), (5700, "up"), (5700, "up")])
        self.assertNotIn("a", [key for _, key in keys_of(text)])
        end = re.search(r"\n# end: (exit 1 at \d+ ms)\n$", text)
        self.assertTrue(end, text)
        self.assertEqual(self.simulate(record, "--trace", simulated), "end: " + end.group(1))
        self.assertTrue(read(watched) == read(simulated), "the taken over game's trace and the simulator's differ")

    def test_a_recording_killed_and_resumed_is_one_replay_the_simulator_plays(self):
        replay, partial = self.path("game.txt"), self.path("game.txt.partial")
        resumed, simulated = self.path("resumed.jsonl"), self.path("sim.jsonl")
        # A replay that reaches the menu: resumed, it goes there at once and waits for the first key.
        write(replay, EPOCH + "@5300\n")
        game, window = self.start("--resume", replay)
        self.title_is(window, "QUORBINEX - resumed at 0:05.30: a key plays on")
        self.x.keys("Return", "Up", "Up")  # START, and the box up
        self.title_is(window, "QUORBINEX")
        # Play goes on: the replay so far, its clock marked every second, is in the .partial.
        wait_for("two marks of the clock in play on record", lambda: os.path.exists(partial) and len(
            re.findall(r"^\+\d+$", read(partial).decode(), re.M)) >= 2)
        game.kill()
        game.wait()
        self.assertEqual(read(replay), (EPOCH + "@5300\n").encode(), "the replay resumed changed before its end")
        kept = read(partial)
        self.assertNotIn(b"# end:", kept)

        game, window = self.start("--resume", partial, "--trace", resumed)
        wait_for("the resumed game standing still", lambda: re.fullmatch(
            r"QUORBINEX - resumed at 0:\d\d\.\d\d: a key plays on", window_title(self.x, window)))
        self.x.keys("Escape")  # back to the menu from play, then EXIT
        wait_for_picture(self.x, window, game, "the menu", shows_menu_after_play)
        self.x.keys("Down", "Down", "Return")
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1, game.stderr.read())
        self.assertFalse(os.path.exists(partial))
        text = read(replay).decode()
        # What the killed run recorded, then what the resumed run added.
        before = keys_of(kept.decode())
        self.assertEqual(keys_of(text)[:len(before)], before, text)
        self.assertGreater(len(keys_of(text)), len(before), text)
        end = re.search(r"\n# end: (exit 1 at \d+ ms)\n$", text)
        self.assertTrue(end, text)
        self.assertEqual(self.simulate(replay, "--trace", simulated), "end: " + end.group(1))
        self.assertTrue(read(resumed) == read(simulated), "the resumed game's trace and the simulator's differ")

    def test_a_partial_being_written_is_refused(self):
        replay, partial = self.path("live.txt"), self.path("live.txt.partial")
        game, _ = self.start("--record", replay)
        wait_for("the recording's .partial", lambda: os.path.exists(partial))
        said = f"quorbinex: cannot write replay '{replay}': another program is writing it, into '{partial}'\n"
        write(replay, EPOCH + "@5300\n")
        for resumed in (partial, replay):
            with self.subTest(resumed=resumed):
                run = subprocess.run([PROGRAM, "--resume", resumed], capture_output=True, text=True,
                                     env=without_display(), timeout=60)
                self.assertEqual((run.returncode, run.stderr), (2, said))
        self.assertIsNone(game.poll())
        game.send_signal(signal.SIGTERM)
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)


class Refusals(unittest.TestCase):
    """--resume refuses, with status 2 before the window opens (no X server needed), in the
    words --replay and the other options use for the same fault."""

    def test_what_resume_refuses_it_says_as_the_other_options_do(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        bad, good = os.path.join(work, "bad.txt"), os.path.join(work, "good.txt")
        write(bad, EPOCH + "@5400 enter\n@61O0 down\n")
        write(good, EPOCH + "@5400 enter\n")
        missing = os.path.join(work, "missing.txt")
        cases = [
            ("no replay", ["--resume", bad], ["--replay", bad]),
            ("no file", ["--resume", missing], ["--replay", missing]),
            ("the trace's path", ["--resume", good, "--trace", good], None),
        ]
        for name, args, as_replay in cases:
            with self.subTest(name):
                run = subprocess.run([PROGRAM, *args], capture_output=True, text=True, env=without_display(),
                                     timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertNotIn("window", run.stderr)
                if as_replay:
                    said = subprocess.run([PROGRAM, *as_replay], capture_output=True, text=True,
                                          env=without_display(), timeout=60).stderr
                    self.assertIn(f"'{args[1]}'", said)
                    self.assertEqual(run.stderr, said)
                else:
                    self.assertEqual(run.stderr,
                                     f"quorbinex: --resume '{good}' and --trace '{good}' are one file: give each its own\n")
                self.assertEqual(read(good), (EPOCH + "@5400 enter\n").encode())
                self.assertEqual(sorted(os.listdir(work)), ["bad.txt", "good.txt"])


if __name__ == "__main__":
    PROGRAM, SIM = sys.argv[1:3]
    del sys.argv[1:3]
    missing = missing_tools()
    if missing:
        sys.argv.append("Refusals")
        print("without the window's tests: missing " + ", ".join(missing))
    unittest.main(verbosity=2)
