#!/usr/bin/env python3
"""Replays: a game played live in quorbinex on a real X server (Xvfb), typed by xdotool at real
times, recorded with --record and traced with --trace; the simulator's trace of the replay is
the live trace, byte for byte. Then --replay watched in the window, and bad replays refused.

Usage: PYTHONPATH=tests/support replay_test.py PATH/TO/quorbinex PATH/TO/quorbinex-sim. Exits 77 (skipped) when Xvfb,
xdotool or xwd is missing. The one wait on the picture is for the game over screen; every other
key may come early, since the game takes keys in the order they were typed."""

import json
import os
import random
import resource
import re
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time
import unittest

from game_window import (GameWindowTest, LIGHT_GREY, from_the_menu, overlay_pause_and_back_to_the_menu, stop,
                         wait_for_window, window_title)
from xvfb_session import READY_TIMEOUT_S, missing_tools, wait_for

PROGRAM = ""
SIM = ""

def read(path):
    with open(path, "rb") as data:
        return data.read()


def presses_in(replay):
    """How often each key is pressed in a replay's lines."""
    counts = {}
    for line in replay.splitlines():
        if line.startswith("+"):
            for token in line.split()[1:]:
                name, _, times = token.partition("*")
                counts[name] = counts.get(name, 0) + int(times or 1)
    return counts


class Replays(GameWindowTest):
    def start(self, *args):
        # At one picture size, so that a pixel of the grab is a pixel of the picture.
        return super().start(PROGRAM, "--window", "--scale", "1", *args)

    def as_fast_as_the_machine_allows(self):
        """The watcher's fastest speed: every call still made, each wait at once."""
        self.x.keys(*["bracketright"] * 4)

    def simulate(self, replay, trace):
        run = subprocess.run([SIM, "--keys-file", replay, "--trace", trace], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        return run.stdout.strip().splitlines()[-1]

    def test_a_live_game_and_the_simulators_replay_of_it_trace_the_same(self):
        replay, live, replayed = self.path("replay.txt"), self.path("live.jsonl"), self.path("sim.jsonl")
        game, window = self.start("--record", replay, "--trace", live)
        x = self.x
        x.keys("a", "b")                      # during the loading screen; the menu takes them
        time.sleep(6)
        x.keys("Down", "Up", "Return")        # START
        time.sleep(0.5)
        x.run("xdotool", "key", "--delay", "0", *["Up"] * 6)   # the box up to the first ball
        x.run("xdotool", "key", "--delay", "0", *["x"] * 40)   # a flood of keys play ignores
        time.sleep(0.3)
        overlay_pause_and_back_to_the_menu(x)
        x.keys("Return")                      # START again: the first ball comes back, the second not
        wait_for("the game over screen", lambda: (lambda image: image and image.at(320, 220) == LIGHT_GREY)(
            x.grab(window)))
        # The arrow's 0 ends the game over screen, its second code moves the menu to CREDITS;
        # any key ends the credits, and Down then Return chooses EXIT.
        x.keys("Down", "Return")
        time.sleep(1)
        x.keys("space", "Down", "Return")
        try:
            self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1, game.stderr.read())
        except subprocess.TimeoutExpired:
            self.fail("the game did not end")

        text = read(replay).decode()
        self.assertTrue(text.startswith("# QUORBINEX replay, recorded by quorbinex "), text)
        self.assertIn("\nepoch:", text)
        # Every key typed is on record, however the looks at the keys grouped them.
        self.assertEqual(presses_in(text), {"a": 1, "b": 1, "down": 3, "up": 7, "enter": 4, "x": 40, "d": 2,
                                            "p": 1, "space": 2, "esc": 1})
        self.assertRegex(text, r"\n# end: exit 1 at \d+ ms\n$")
        end = self.simulate(replay, replayed)
        self.assertRegex(end, r"^end: exit 1 at \d+ ms$")
        self.assertIn(end[len("end: "):], text)
        live_trace = read(live)
        for op in (b'"GAME OVER"', b'"PAUSED"', b'"debugging mode "', b'"...zorvik"', b'"op":"exit"'):
            self.assertIn(op, live_trace)
        self.assertTrue(live_trace == read(replayed), "the live trace and the replay's differ")

    def own_keys(self, keys):
        os.makedirs(os.path.dirname(self.x.settings_file), exist_ok=True)
        with open(self.x.settings_file, "w") as settings:
            json.dump({"keys": keys}, settings)

    def test_own_keys_are_recorded_as_the_default_keys_they_stand_for(self):
        self.own_keys({"up": ["W"], "down": ["Keypad 3"], "enter": ["Space"]})
        replay, live, replayed = self.path("replay.txt"), self.path("live.jsonl"), self.path("sim.jsonl")
        game, _ = self.start("--record", replay, "--trace", live)
        # In the menu, as soon as it reads them: up to CREDITS, a key it passes over, down by
        # the default key and by the own one (past EXIT, back on CREDITS), down, then Enter.
        self.x.keys("w", "a", "Down", "KP_Next", "Down", "space")
        try:
            self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1, game.stderr.read())
        except subprocess.TimeoutExpired:
            self.fail("the own keys did not reach the game")
        self.assertEqual(game.stderr.read(), "")
        text = read(replay).decode()
        self.assertEqual(presses_in(text), {"up": 1, "a": 1, "down": 3, "enter": 1})
        self.assertRegex(self.simulate(replay, replayed), r"^end: exit 1 at \d+ ms$")
        self.assertTrue(read(live) == read(replayed), "the live trace and the replay's differ")

    def test_a_bad_own_key_is_one_warning_and_the_default_keys_play(self):
        self.own_keys({"up": ["W"], "enter": ["Wobble"]})
        game, _ = self.start()
        self.x.keys("w", "Down", "Down", "Return")
        try:
            self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        except subprocess.TimeoutExpired:
            self.fail("the default keys did not end the game")
        self.assertEqual(game.stderr.read(),
                         f"quorbinex: settings '{self.x.settings_file}': 'Wobble' for 'enter' is not one of SDL's "
                         "key names: the game's own keys hold, and no others\n")

    def test_a_game_stopped_by_sigterm_leaves_the_replay_of_it_so_far(self):
        live, replayed = self.path("live.jsonl"), self.path("sim.jsonl")
        # From the first menu, recorded into the replay resumed.
        resume = from_the_menu(self.work)
        replay = resume[1]
        game, _ = self.start(*resume, "--trace", live)
        self.x.keys("Return")                 # START
        time.sleep(1.5)
        self.x.keys("Up", "Up")
        time.sleep(0.5)
        game.send_signal(signal.SIGTERM)
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        text = read(replay).decode()
        end = re.search(r"\n# end: stopped by a signal at (\d+) ms\n$", text)
        self.assertTrue(end, text)
        # The simulator, stopped at the same time on the game's clock, made the same calls.
        run = subprocess.run([SIM, "--keys-file", replay, "--trace", replayed, "--until", end.group(1)],
                             capture_output=True, text=True)
        self.assertEqual(run.stdout.strip(), f"end: time limit at {end.group(1)} ms", run.stderr)
        self.assertTrue(read(live) == read(replayed), "the live trace and the replay's differ")

    def test_a_full_disk_costs_the_keys_after_it_and_leaves_a_valid_replay(self):
        replay = self.path("replay.txt")

        def small_files():
            # A file may grow to 300 bytes: the replay's head and a few lines.
            resource.setrlimit(resource.RLIMIT_FSIZE, (300, 300))

        game = subprocess.Popen([PROGRAM, "--window", "--scale", "1", "--record", replay], env=self.x.env,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=small_files)
        self.addCleanup(stop, game)
        self.x.focus(wait_for_window(self.x, game))
        self.x.keys(*["a"] * 40)               # more lines than the file can hold
        self.x.keys("Down", "Down", "Return")  # EXIT, once the loading screen is over
        _, err = game.communicate(timeout=READY_TIMEOUT_S)
        self.assertEqual(game.returncode, 1, err)
        self.assertIn("File too large: the replay holds what came before", err)
        text = read(replay).decode()
        self.assertLessEqual(len(text), 300, text)
        self.assertTrue(text.endswith("\n"), text)
        # The keys from the first line that did not fit on are lost, EXIT's Return among them.
        self.assertNotIn("enter", presses_in(text))
        self.assertNotIn("# end:", text)
        # Still a replay: the simulator plays what it holds, up to the menu's wait for a key.
        run = subprocess.run([SIM, "--keys-file", replay], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertRegex(run.stdout, r"end: waiting for a key at \d+ ms\n$")
        self.assertIn("the replay has no \"# end:\" line", run.stderr)

    def test_each_fault_around_the_files_ends_with_its_status_message_and_files(self):
        """The replay and the trace when the streams, the disk or the process fail under them, or
        two programs record one file; the settings when their path is not a settings file. Every
        case starts from old files and checks each byte."""
        replay, trace, partial = self.path("r.txt"), self.path("t.jsonl"), self.path("r.txt.partial")
        settings, notes = self.path("quorbinex/settings.json"), self.path("notes")
        old = b"old\n"

        def whole_replay(text, end=r"exit 1 at \d+ ms"):
            self.assertTrue(text.startswith(b"# QUORBINEX replay, recorded by quorbinex "), text)
            self.assertRegex(text.decode(), rf"\n# end: {end}\n$")
            self.assertNotIn(b"quorbinex:", text)

        def exit_game(game):
            self.x.keys("Down", "Down", "Return")  # EXIT, once the loading screen is over

        def crash(game):
            time.sleep(random.uniform(0.2, 4))
            game.kill()

        def second_program(game):
            # Refused before it looks for a display.
            run = subprocess.run([PROGRAM, "--record", replay], capture_output=True, text=True, timeout=60)
            self.assertEqual(run.returncode, 2, run.stderr)
            self.assertEqual(run.stderr, f"quorbinex: cannot write replay '{replay}': another program is "
                                         f"writing it, into '{partial}'\n")
            exit_game(game)

        # name, shell around the program ("$@": its arguments), how the run goes, status, the
        # lines on standard error, the check of the files
        cases = [
            ("standard output closed", 'exec "$@" >&-', exit_game, 1, [],
             lambda: (whole_replay(read(replay)), self.assertNotIn(b"quorbinex:", read(trace)))),
            ("standard error closed", 'exec "$@" 2>&-', exit_game, 1, [],
             lambda: (whole_replay(read(replay)), self.assertNotIn(b"quorbinex:", read(trace)))),
            ("no room for a byte", 'ulimit -f 0; exec "$@"', exit_game, 1,
             [f"quorbinex: cannot write replay '{replay}': File too large: the replay is left as it was",
              # Held until its last flush, the trace fails only there, and says so too.
              f"quorbinex: cannot write trace '{trace}': File too large: the trace is left as it was",
              f"quorbinex: settings not saved: cannot write settings '{settings}': File too large"],
             lambda: (self.assertEqual(read(replay), old), self.assertEqual(read(trace), old),
                      self.assertFalse(os.path.exists(settings)))),
            ("killed at any moment", 'exec "$@"', crash, -signal.SIGKILL, [],
             lambda: (self.assertEqual(read(replay), old), self.assert_partial_replay(partial, replay))),
            ("a second program on the replay", 'exec "$@"', second_program, 1, [],
             lambda: whole_replay(read(replay))),
            # Changed by --volume, the settings would be saved at EXIT: never into what is not theirs.
            ("a pipe at the settings path", f'mkfifo "{settings}"; exec "$@" --volume 40', exit_game, 1,
             [f"quorbinex: settings '{settings}' not used (not a regular file): the defaults hold",
              f"quorbinex: settings not saved: '{settings}' is not a settings file (not a regular file): "
              "left as it is"],
             lambda: self.assertTrue(stat.S_ISFIFO(os.stat(settings).st_mode))),
            ("a link to another program's file at the settings path",
             f'echo "[1]" > "{notes}"; ln -s "{notes}" "{settings}"; exec "$@" --volume 40', exit_game, 1,
             [f"quorbinex: settings '{settings}' not used (not a JSON object): the defaults hold",
              f"quorbinex: settings not saved: '{settings}' is not a settings file (not a JSON object): "
              "left as it is"],
             lambda: (self.assertEqual(read(notes), b"[1]\n"), self.assertTrue(os.path.islink(settings)))),
        ]
        for name, shell, drive, status, lines, check in cases:
            with self.subTest(name):
                shutil.rmtree(self.work)
                os.makedirs(os.path.dirname(settings))
                for path in (replay, trace):
                    with open(path, "wb") as out:
                        out.write(old)
                env = dict(self.x.env, SDL_AUDIODRIVER="no_such_driver", XDG_CONFIG_HOME=self.work)
                game = subprocess.Popen(["sh", "-c", shell, "sh", PROGRAM, "--window", "--scale", "1",
                                         "--record", replay, "--trace", trace],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                self.addCleanup(stop, game)
                self.x.focus(wait_for_window(self.x, game))
                drive(game)
                _, err = game.communicate(timeout=READY_TIMEOUT_S)
                self.assertEqual(game.returncode, status, err)
                said = [line for line in err.splitlines() if "no sound" not in line]
                self.assertEqual(said, lines)
                check()
                self.assertEqual([f for f in os.listdir(self.work) if f.endswith(".tmp")], [])

    def assert_partial_replay(self, partial, replay):
        """What a crash leaves: the replay so far, whole lines, beside its target, which the
        simulator plays and the next start names."""
        text = read(partial)
        self.assertTrue(text.startswith(b"# QUORBINEX replay, recorded by quorbinex "), text)
        self.assertTrue(text.endswith(b"\n"), text)
        run = subprocess.run([SIM, "--keys-file", partial], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn("the replay has no \"# end:\" line: it was cut short after line", run.stderr)
        again = subprocess.run([PROGRAM, "--record", replay], capture_output=True, text=True, timeout=60)
        self.assertEqual(again.returncode, 2)
        self.assertEqual(again.stderr, f"quorbinex: cannot write replay '{replay}': '{partial}' is there, left by "
                                       "a run that did not end: look at it, then move or remove it\n")
        self.assertEqual(read(partial), text)

    def test_a_replay_watched_in_the_window_makes_the_simulators_calls(self):
        # Written by hand: START, the box down twice, Esc, and EXIT.
        replay, watched, simulated = self.path("edited.txt"), self.path("watched.jsonl"), self.path("sim.jsonl")
        with open(replay, "w") as out:
            out.write("epoch:1766000000\n@5400 enter\n+300 down*2\n+200 esc down down enter\n")
        game, _ = self.start("--replay", replay, "--trace", watched)
        self.as_fast_as_the_machine_allows()
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        self.assertEqual(self.simulate(replay, simulated), "end: exit 1 at 5900 ms")
        self.assertTrue(read(watched) == read(simulated), "the watched replay's trace and the simulator's differ")

    def test_a_watched_replay_past_a_lost_game_and_the_credits_makes_the_simulators_calls(self):
        # START; the ball is missed (the box never moves) and the game over screen waits from
        # 12.9 s; Down ends it and moves the menu to CREDITS, which read the clock and seed the
        # generator from it; the credits roll until a key; Down, Enter: EXIT.
        replay, watched, simulated = self.path("credits.txt"), self.path("watched.jsonl"), self.path("sim.jsonl")
        with open(replay, "w") as out:
            out.write("epoch:1700000000\n@6000 enter\n@13500 down\n@14000 enter\n@16000 space\n@16500 down\n"
                      "@17000 enter\n")
        game, _ = self.start("--replay", replay, "--trace", watched)
        self.as_fast_as_the_machine_allows()
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        self.assertEqual(self.simulate(replay, simulated), "end: exit 1 at 37392 ms")
        trace = read(simulated)
        for call in (b'"GAME OVER"', b'{"t":14000,"op":"time","args":[0],"ret":1700000014}', b'"op":"srand"',
                     b'"...zorvik"', b'"op":"exit"'):
            self.assertIn(call, trace)
        self.assertTrue(read(watched) == trace, "the watched replay's trace and the simulator's differ")

    def test_esc_stops_watching_with_the_status_of_exit_and_no_other_key_does(self):
        replay, trace = self.path("long.txt"), self.path("watched.jsonl")
        with open(replay, "w") as out:
            out.write("@600000 enter\n")
        game, window = self.start("--replay", replay, "--trace", trace)
        self.x.keys("space")
        wait_for("the title saying the replay is paused",
                 lambda: window_title(self.x, window).endswith(" of 10:00.00, 1x, paused"))
        # A key of no meaning to a watcher, a key the game would take, and play on.
        self.x.keys("a", "Down", "space")
        wait_for("the title saying the replay plays on after its pause", lambda: re.fullmatch(
            r"QUORBINEX - watching \d:\d\d\.\d\d of 10:00\.00, 1x", window_title(self.x, window)))
        self.assertIsNone(game.poll())
        self.x.keys("Escape")
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        self.assertNotIn(b'"op":"exit"', read(trace))
        self.assertIn(b'"op":"delay"', read(trace))


class BadReplays(unittest.TestCase):
    """Refused before the window opens (no X server needed), status 2, naming file and line."""

    def test_each_bad_replay_is_named_with_its_file_and_line(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        cases = [
            ("hand-broken", b"epoch:1766000000\n@5400 enter\n@6100 dow\n", "unknown key in key script token 'dow' (line 3)"),
            # Cut inside a token, which would read as another: 'd', the overlay, for 'down'.
            ("cut in a key", b"epoch:1766000000\n+20 d", "the file ends inside line 2, which has no line break"),
            ("cut in a time", b"epoch:1766000000\n+5", "the file ends inside line 2, which has no line break"),
            ("cut in a line", b"+5502 e", "the file ends inside line 1, which has no line break"),
            ("edited", b"@5400 enter\n@61O0 down\n", "bad time in key script token '@61O0' (line 2)"),
            ("newer", b"# from a later version\nspeed:2\n@5400 enter\n", "unknown key in key script token 'speed:2' (line 2)"),
            ("two epochs", b"epoch:1\n@10 a\nepoch:2\n", "second epoch in key script token 'epoch:2' (line 3)"),
            ("binary", b"\x7fELF\x02\x01\x01\x00", "'\\x7fELF\\x02\\x01\\x01\\x00' (line 1)"),
            ("empty", b"", "the file is empty (line 1)"),
            ("missing", None, "cannot read key script"),
        ]
        for name, content, said in cases:
            path = os.path.join(work, name)
            if content is not None:
                with open(path, "wb") as out:
                    out.write(content)
            for program, args in ((PROGRAM, ["--replay", path]), (SIM, ["--keys-file", path])):
                with self.subTest(replay=name, program=os.path.basename(program)):
                    # No display: had the program got as far as the window, it would say so.
                    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                    run = subprocess.run([program, *args], capture_output=True, text=True, env=env, timeout=60)
                    self.assertEqual(run.returncode, 2, run.stderr)
                    self.assertIn(f"'{path}'", run.stderr)
                    self.assertIn(said, run.stderr)
                    self.assertNotIn("window", run.stderr)

    def test_a_recorded_replay_without_its_end_line_plays_in_both_programs_saying_so(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        path = os.path.join(work, "cut.txt")
        with open(path, "wb") as out:
            out.write(b"# QUORBINEX replay, recorded by quorbinex 1.0.0 on 2026-01-01 00:00:00 UTC\n"
                      b"epoch:1766000000\n+5400 enter\n")
        said = f"'{path}': the replay has no \"# end:\" line: it was cut short after line 3, and plays as far as it goes\n"
        run = subprocess.run([SIM, "--keys-file", path], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "quorbinex-sim: " + said)
        self.assertRegex(run.stdout, r"^end: waiting for a key at \d+ ms\n$")
        # Said before the window opens, so no display is needed to see it.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        run = subprocess.run([PROGRAM, "--replay", path], capture_output=True, text=True, env=env, timeout=60)
        self.assertTrue(run.stderr.startswith("quorbinex: " + said), run.stderr)

    def test_two_files_on_one_path_are_refused_by_both_programs_alike(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        replay, new = os.path.join(work, "r.txt"), os.path.join(work, "x.txt")
        kept = b"epoch:1766000000\n@5400 enter\n"
        # A link that points where another output goes, before either is there.
        dangling = os.path.join(work, "lnk")
        os.symlink("x.txt", dangling)
        cases = [
            (PROGRAM, ["--replay", replay, "--trace", replay], f"--replay '{replay}' and --trace '{replay}'"),
            (PROGRAM, ["--record", dangling, "--trace", new], f"--record '{dangling}' and --trace '{new}'"),
            (SIM, ["--trace", dangling, "--wav", new], f"--trace '{dangling}' and --wav '{new}'"),
            (PROGRAM, ["--record", new, "--trace", new], f"--record '{new}' and --trace '{new}'"),
            (PROGRAM, ["--record", new, "--trace", os.path.join(work, ".", "x.txt")],
             f"--record '{new}' and --trace '{os.path.join(work, '.', 'x.txt')}'"),
            (SIM, ["--keys-file", replay, "--trace", replay], f"--keys-file '{replay}' and --trace '{replay}'"),
        ]
        for program, args, named in cases:
            with self.subTest(program=os.path.basename(program), args=args):
                with open(replay, "wb") as out:
                    out.write(kept)
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                run = subprocess.run([program, *args], capture_output=True, text=True, env=env, timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertEqual(run.stderr, f"{os.path.basename(program)}: {named} are one file: give each its own\n")
                self.assertEqual(run.stdout, "")
                self.assertEqual(read(replay), kept)
                self.assertEqual(sorted(os.listdir(work)), ["lnk", "r.txt"])

    def test_a_record_path_that_cannot_be_written_stops_before_the_game(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        for option in ("--record", "--trace"):
            with self.subTest(option=option):
                path = os.path.join(work, "no", "such", "folder", "file")
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                run = subprocess.run([PROGRAM, option, path], capture_output=True, text=True, env=env, timeout=60)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertIn(path, run.stderr)
                self.assertNotIn("window", run.stderr)


if __name__ == "__main__":
    PROGRAM, SIM = sys.argv[1:3]
    del sys.argv[1:3]
    missing = missing_tools()
    if missing:
        # The bad replays need no X server.
        sys.argv.append("BadReplays")
        print("without the window's tests: missing " + ", ".join(missing))
    unittest.main(verbosity=2)
