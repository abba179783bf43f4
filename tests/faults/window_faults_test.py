#!/usr/bin/env python3
"""quorbinex when things go wrong around it, on an X server of its own (Xvfb): no sound device,
the X server ending under the game, no thread or memory to be had,
the window closed or the process sent SIGTERM while the game waits for a key, inside a delay and
on the pause screen, the other stop signals with the outputs written, and the wall clock jumping
while the game plays.

Usage: PYTHONPATH=tests/support window_faults_test.py PATH/TO/quorbinex PATH/TO/close_request
Exits 77 (skipped) when Xvfb, xdotool or xwd is missing; the clock test skips itself without
libfaketime (Debian's faketime) and where QUORBINEX_SANITIZED=1 says the program is built with
AddressSanitizer."""

import glob
import json
import os
import resource
import signal
import subprocess
import sys
import shutil
import tempfile
import time
import unittest

from game_window import (BLUE, CYAN, LIGHT_GREY, PictureView, box_at, from_the_menu, paused, shows_menu, start_game,
                         stop, wait_for_window)
from xvfb_session import READY_TIMEOUT_S, XvfbSession, missing_tools, wait_for

PROGRAM = ""
CLOSE_REQUEST = ""

# The loading screen's waits add up to this; it cannot end sooner, however fast the machine.
LOADING_WAITS_S = 5.3

# libfaketime, preloaded, shifts what the wall clock reads by the offset in a file that it reads
# afresh at every call, and leaves the monotonic clock alone.
FAKETIME_LIBRARY = next(iter(glob.glob("/usr/lib/*/faketime/libfaketimeMT.so.1")), None)
JUMP_S = 3600


class Faults(unittest.TestCase):
    def setUp(self):
        self.x = XvfbSession()
        self.addCleanup(self.x.close)

    def start(self, *args, **env_changes):
        """The game in the first menu (game_window.from_the_menu)."""
        return self.start_at_power_on(*from_the_menu(self.x.config.name), *args, **env_changes)

    def start_at_power_on(self, *args, **env_changes):
        game, window = start_game(self.x, PROGRAM, *args, **env_changes)
        self.addCleanup(stop, game)
        return game, window

    def wait_for_picture(self, what, window, condition):
        def matching_view():
            image = self.x.grab(window)
            view = PictureView(image) if image else None
            return view if view and condition(view) else None
        return wait_for(what, matching_view)

    def finish(self, game):
        """Waits for the end; returns status and standard error."""
        try:
            _, err = game.communicate(timeout=READY_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            game.kill()
            game.communicate()
            self.fail("the game did not end")
        return game.returncode, err

    def start_playing(self, **env_changes):
        """A game begun from the first menu, its box at the start."""
        game, window = self.start(**env_changes)
        self.wait_for_picture("the menu", window, shows_menu)
        self.x.focus(window)
        self.x.keys("Return")
        self.wait_for_picture("play, the box at its start", window, lambda v: box_at(v, 409))
        return game, window

    def test_without_a_sound_device_the_game_plays_silent_and_says_so_once(self):
        game, window = self.start_playing(SDL_AUDIODRIVER="no_such_driver")
        self.x.keys("Escape")
        # After Esc the menu's first border is in the light grey that play left.
        self.wait_for_picture("the menu again", window,
                              lambda v: v.at(1, 1) == LIGHT_GREY and v.at(269, 249) == CYAN)
        self.x.keys("Down", "Down", "Return")
        status, err = self.finish(game)
        self.assertEqual(status, 1)
        lines = err.splitlines()
        self.assertEqual(len(lines), 1, err)
        self.assertIn("no sound", lines[0])

    # How the game is stopped, and where it is waiting when that happens.
    STOPS = {
        "the close button": lambda test, game, window: test.x.run(CLOSE_REQUEST, window),
        "SIGTERM": lambda test, game, window: game.send_signal(signal.SIGTERM),
    }

    def test_closing_or_sigterm_ends_the_waiting_game_at_once_with_status_1(self):
        for stop_name, stop in self.STOPS.items():
            with self.subTest(stop=stop_name, waiting="in getch, in the menu"):
                game, window = self.start()
                self.wait_for_picture("the menu", window, shows_menu)
                stop(self, game, window)
                self.assertEqual(self.finish(game)[0], 1)

            with self.subTest(stop=stop_name, waiting="in a delay, on the loading screen"):
                game, window = self.start_at_power_on()
                opened = time.monotonic()
                stop(self, game, window)
                self.assertEqual(self.finish(game)[0], 1)
                # Had the stop waited for the menu's getch, the loading screen's waits would
                # all have run first.
                self.assertLess(time.monotonic() - opened, LOADING_WAITS_S)

            with self.subTest(stop=stop_name, waiting="in getch, on the pause screen"):
                game, window = self.start_playing()
                self.x.keys("p")
                # The label's frame and the outermost rectangle of the burst, in light grey.
                self.wait_for_picture("the pause screen", window, paused)
                stop(self, game, window)
                self.assertEqual(self.finish(game)[0], 1)

    def test_the_terminal_closed_sigquit_sigint_and_sigpipe_end_the_game_as_sigterm_does(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        trace = os.path.join(work, "trace.jsonl")
        for stop_signal in (signal.SIGHUP, signal.SIGQUIT, signal.SIGINT, signal.SIGPIPE):
            with self.subTest(signal=stop_signal.name):
                # The replay resumed is the one recorded into.
                resume = from_the_menu(work)
                replay = resume[1]
                game, window = self.start_at_power_on("--trace", trace, *resume)
                self.wait_for_picture("the menu", window, shows_menu)
                game.send_signal(stop_signal)
                self.assertEqual(self.finish(game), (1, ""))
                # Both files in place and whole: the trace up to the menu's frame, the replay
                # with its last line.
                with open(trace) as lines:
                    calls = [json.loads(line) for line in lines]
                self.assertEqual(calls[-1], {"t": 5300, "op": "rectangle", "args": [269, 249, 369, 274]})
                with open(replay) as lines:
                    self.assertEqual(lines.read().splitlines()[-1], "# end: stopped by a signal at 5300 ms")

    def test_the_display_lost_ends_the_game_with_its_files_and_a_status_of_its_own(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        trace, replay = os.path.join(work, "trace.jsonl"), os.path.join(work, "replay.keys")
        settings = os.path.join(work, "quorbinex", "settings.json")
        game, window = self.start_at_power_on("--trace", trace, "--record", replay, "--volume", "40",
                                              XDG_CONFIG_HOME=work)
        self.wait_for_picture("the menu", window, shows_menu)
        self.x.server.terminate()  # the X server ends under the game
        self.assertEqual(self.finish(game), (69, "quorbinex: the connection to the display is lost: the game ends\n"))
        with open(replay) as lines:
            self.assertEqual(lines.read().splitlines()[-1], "# end: display lost at 5300 ms")
        with open(trace) as lines:
            self.assertEqual(json.loads(lines.readlines()[-1])["t"], 5300)
        with open(settings) as saved:
            self.assertEqual(json.load(saved), {"volume": 40})
        self.assertEqual(sorted(os.listdir(work)), ["quorbinex", "replay.keys", "trace.jsonl"])

    def test_with_no_thread_to_be_had_a_stop_still_ends_the_game_with_its_files(self):
        # AddressSanitizer's runtime takes terabytes of address space: no limit on it can run.
        if os.environ.get("QUORBINEX_SANITIZED") == "1":
            self.skipTest("a build with AddressSanitizer cannot run under a limit on its address space")
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        trace, replay = os.path.join(work, "trace.jsonl"), os.path.join(work, "replay.keys")

        def no_threads():
            # Every thread's stack is the stack limit's size, far past the address space left.
            resource.setrlimit(resource.RLIMIT_STACK, (1 << 30, resource.RLIM_INFINITY))
            resource.setrlimit(resource.RLIMIT_AS, (400 << 20, 400 << 20))

        game = subprocess.Popen([PROGRAM, "--trace", trace, "--record", replay], env=self.x.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=no_threads)
        self.addCleanup(stop, game)
        window = wait_for_window(self.x, game)
        self.wait_for_picture("the menu", window, shows_menu)
        game.send_signal(signal.SIGTERM)
        status, err = self.finish(game)
        self.assertEqual(status, 1, err)
        with open(replay) as lines:
            self.assertEqual(lines.read().splitlines()[-1], "# end: stopped by a signal at 5300 ms")
        with open(trace) as lines:
            self.assertEqual(json.loads(lines.readlines()[-1])["t"], 5300)
        self.assertEqual(sorted(os.listdir(work)), ["replay.keys", "trace.jsonl"])

    def test_with_no_memory_to_be_had_the_game_ends_with_its_files_and_a_status_of_its_own(self):
        if os.environ.get("QUORBINEX_SANITIZED") == "1":
            self.skipTest("a build with AddressSanitizer cannot run under a limit on its address space")
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        watched, replay, trace = (os.path.join(work, name) for name in ("watched.keys", "replay.keys", "trace.jsonl"))
        settings = os.path.join(work, "quorbinex", "settings.json")
        os.makedirs(os.path.dirname(settings))
        with open(settings, "w") as out:
            out.write('{"volume": 40}\n')
        with open(watched, "w") as out:
            out.write("@5300\n")
        game, window = self.start_at_power_on("--replay", watched, "--record", replay, "--trace", trace,
                                              XDG_CONFIG_HOME=work)
        self.wait_for_picture("the menu, the replay at its end", window, shows_menu)
        # No address space beyond what the game holds now: a seek back begins the game again on a
        # machine of its own, which cannot be had.
        with open(f"/proc/{game.pid}/status") as status:
            held = next(int(line.split()[1]) * 1024 for line in status if line.startswith("VmSize:"))
        resource.prlimit(game.pid, resource.RLIMIT_AS, (held, resource.RLIM_INFINITY))
        self.x.focus(window)
        self.x.keys("Home")
        self.assertEqual(self.finish(game), (70, "quorbinex: out of memory: the game ends\n"))
        with open(replay) as lines:
            self.assertEqual(lines.read().splitlines()[-1], "# end: out of memory at 0 ms")
        # The trace begins again at a seek back: it is there, whole and empty.
        self.assertEqual(os.path.getsize(trace), 0)
        # Watching changes no setting.
        with open(settings) as saved:
            self.assertEqual(saved.read(), '{"volume": 40}\n')
        self.assertEqual(sorted(os.listdir(work)), ["quorbinex", "replay.keys", "trace.jsonl", "watched.keys"])

    def test_the_wall_clock_jumping_during_play_neither_stalls_nor_races_the_game(self):
        if not FAKETIME_LIBRARY:
            self.skipTest("libfaketime is missing")
        # AddressSanitizer's runtime wraps the same clock and wait calls that libfaketime does, and
        # supports no other library interposed ahead of it: together they once left the game hung
        # before its window opened. The plain build runs this test.
        if os.environ.get("QUORBINEX_SANITIZED") == "1":
            self.skipTest("libfaketime cannot be preloaded into a build with AddressSanitizer")
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        offset_file = os.path.join(work, "offset")
        trace = os.path.join(work, "trace.jsonl")
        replay = os.path.join(work, "replay.txt")
        # START, and six steps up so that the first ball comes back and play goes on; after six
        # seconds of play Esc, and EXIT from the menu.
        with open(replay, "w") as out:
            out.write("@6000 enter +100 H*6 @12000 esc down down enter\n")

        def set_offset(seconds):
            with open(offset_file + ".new", "w") as out:
                out.write(f"{seconds:+d}\n")
            os.replace(offset_file + ".new", offset_file)

        set_offset(0)
        env = dict(self.x.env, LD_PRELOAD=FAKETIME_LIBRARY, FAKETIME_TIMESTAMP_FILE=offset_file,
                   FAKETIME_NO_CACHE="1", FAKETIME_DONT_FAKE_MONOTONIC="1")
        # The clock the game's process sees does move with the file.
        set_offset(JUMP_S)
        seen = int(subprocess.run(["date", "+%s"], env=env, capture_output=True, text=True).stdout)
        self.assertAlmostEqual(seen - time.time(), JUMP_S, delta=60)
        set_offset(0)

        # The replay's trace in real time, which is what the jumps could disturb.
        run = subprocess.Popen([PROGRAM, "--replay", replay, "--trace", trace, "--trace-clock", "real"], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(stop, run)
        window = wait_for_window(self.x, run)
        self.wait_for_picture("play", window, lambda v: v.at(0, 0) == BLUE and v.at(604, 100) != BLUE)
        # An hour forward, then two hours back, a second apart, while the ball flies.
        time.sleep(1)
        set_offset(JUMP_S)
        time.sleep(1)
        set_offset(-JUMP_S)
        try:
            _, err = run.communicate(timeout=READY_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            run.kill()
            run.communicate()
            self.fail("the run stalled")
        self.assertEqual(run.returncode, 1, err)

        with open(trace) as lines:
            calls = list(map(json.loads, lines))
        self.assertEqual(calls[-1]["op"], "exit", err)
        polls = [call["t"] for call in calls if call["op"] == "kbhit"]
        periods = [b - a for a, b in zip(polls, polls[1:])]
        self.assertGreater(len(periods), 200)
        # The frames keep their 10 ms together: one woken late is made up by the next, by a frame
        # at most (the trace counts whole ms); none is much longer.
        self.assertGreaterEqual(polls[-1] - polls[0], 10 * len(periods) - 11)
        self.assertLess(max(periods), 1000)


if __name__ == "__main__":
    missing = missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    PROGRAM, CLOSE_REQUEST = sys.argv[1:3]
    del sys.argv[1:3]
    unittest.main(verbosity=2)
