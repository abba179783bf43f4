#!/usr/bin/env python3
"""quorbinex on a machine without a sound card, SDL choosing its audio driver as it does for a
player: one line on standard error, the game's own, and the game plays on. Skipped (77) where
Xvfb is missing or the machine has a sound card.

Usage: no_sound_test.py PATH/TO/quorbinex"""

import os
import signal
import sys
import unittest

from xvfb_session import XvfbSession, missing_tools

PROGRAM = ""


class NoSound(unittest.TestCase):
    def test_one_line_says_the_game_runs_silent(self):
        session = XvfbSession()
        self.addCleanup(session.close)
        del session.env["SDL_AUDIODRIVER"]
        game = session.start(PROGRAM)
        self.addCleanup(game.wait)
        self.addCleanup(game.kill)
        # The line comes as the window opens; whatever ALSA printed would come before it.
        first = game.stderr.readline()
        self.assertRegex(first, r"^quorbinex: no sound \(.+\): the game runs silent\n$")
        self.assertIsNone(game.poll(), "the game ended")
        game.send_signal(signal.SIGTERM)
        self.assertEqual(game.wait(timeout=60), 1)
        self.assertEqual(game.stderr.read(), "")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    if missing_tools() or os.path.exists("/dev/snd"):
        print("skipped: needs Xvfb and a machine without a sound card")
        sys.exit(77)
    unittest.main(verbosity=2)
