#!/usr/bin/env python3
"""quorbinex's sound as a player gets it back: one run with --mute, then one with --volume 80,
which must be heard, at 80 % of the simulator's loudness. SDL's disk driver stands for the sound
card: it writes what the device plays to a file, in real time. Skipped (77) where Xvfb,
xdotool or xwd is missing.

Usage: sound_test.py PATH/TO/quorbinex PATH/TO/quorbinex-sim"""

import array
import json
import os
import signal
import subprocess
import sys
import tempfile
import unittest
import wave

from game_window import box_at, shows_menu, start_game, stop, PictureView
from xvfb_session import READY_TIMEOUT_S, XvfbSession, missing_tools, wait_for

PROGRAM = ""
SIM = ""


def peak(samples):
    return max((abs(sample) for sample in samples), default=0)


def samples_in(path):
    """What the disk driver wrote so far: 16-bit samples in the machine's order."""
    try:
        with open(path, "rb") as raw:
            data = raw.read()
    except FileNotFoundError:
        return array.array("h")
    samples = array.array("h")
    samples.frombytes(data[:len(data) // 2 * 2])
    return samples


class SoundBack(unittest.TestCase):
    def setUp(self):
        self.x = XvfbSession()
        self.addCleanup(self.x.close)
        self.work = tempfile.TemporaryDirectory(prefix="quorbinex-sound-")
        self.addCleanup(self.work.cleanup)

    def run_game(self, capture, *args):
        game, window = start_game(self.x, PROGRAM, *args, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=capture)
        self.addCleanup(stop, game)
        return game, window

    def end(self, game):
        game.send_signal(signal.SIGTERM)
        _, err = game.communicate(timeout=READY_TIMEOUT_S)
        # The disk driver says where it writes, in SDL's own log; the game says nothing.
        ours = [line for line in err.splitlines() if not line.startswith("CRITICAL: ")]
        self.assertEqual((game.returncode, ours), (1, []))

    def settings(self):
        with open(self.x.settings_file) as file:
            return json.load(file)

    def loudest_beep_of_the_simulator(self):
        """The first beeps of play, Enter taken as the menu opens, at full volume."""
        wav = os.path.join(self.work.name, "sim.wav")
        subprocess.run([SIM, "--keys", "@5400 enter", "--until", "7000", "--wav", wav], check=True,
                       stdout=subprocess.DEVNULL)
        with wave.open(wav) as sound:
            samples = array.array("h", sound.readframes(sound.getnframes()))
        if sys.byteorder == "big":
            samples.byteswap()
        return peak(samples)

    def test_volume_after_mute_is_heard_at_that_volume(self):
        muted = os.path.join(self.work.name, "muted.raw")
        game, window = self.run_game(muted, "--mute")
        self.end(game)
        self.assertEqual(self.settings()["mute"], True)
        self.assertEqual(peak(samples_in(muted)), 0, "heard with --mute")

        heard = os.path.join(self.work.name, "heard.raw")
        game, window = self.run_game(heard, "--volume", "80")

        def view():
            image = self.x.grab(window)
            return PictureView(image) if image else None
        wait_for("the menu", lambda: (v := view()) and shows_menu(v))
        self.x.focus(window)
        self.x.keys("Return")
        wait_for("play, the box at its start", lambda: (v := view()) and box_at(v, 409))
        # The ball's first bounces sound as play begins.
        loudest = wait_for("a beep", lambda: peak(samples_in(heard)))
        self.end(game)
        self.assertEqual(loudest, self.loudest_beep_of_the_simulator() * 80 // 100)
        self.assertEqual((self.settings()["mute"], self.settings()["volume"]), (False, 80))


if __name__ == "__main__":
    PROGRAM, SIM = sys.argv.pop(1), sys.argv.pop(1)
    if missing_tools():
        print("skipped: needs " + ", ".join(missing_tools()))
        sys.exit(77)
    unittest.main(verbosity=2)
