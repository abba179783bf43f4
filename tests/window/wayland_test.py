#!/usr/bin/env python3
"""quorbinex on a native Wayland desktop: sway, headless, with no X server at all, so that SDL
takes Wayland as a desktop without XWayland makes it; keys typed with wtype, pictures read with
grim, as an unprivileged user when run as root.

Usage: PYTHONPATH=tests/support wayland_test.py PATH/TO/quorbinex. Exits 77 (skipped) when sway,
swaymsg, wtype or grim is missing. Every wait polls the window's picture or the game's end."""

import json
import os
import signal
import sys
import time
import unittest

from game_window import (BLACK, BLUE, CYAN, DARK_GREY, HEIGHT, WIDTH, box_at, check_the_box_moves_up,
                         check_play_stood_still_in_one_wait, expect_end, from_the_menu, shows_menu,
                         start_game, stop, wait_for_picture)
from sway_session import OUTPUT_HEIGHT, OUTPUT_WIDTH, SwaySession, missing_tools
from xvfb_session import wait_for

PROGRAM = ""


class GameOnWayland(unittest.TestCase):
    """One quorbinex on a sway of its own for each test."""

    env_changes = {}
    ARGS = ()  # the game's command line

    def setUp(self):
        self.desktop = SwaySession()
        self.addCleanup(self.desktop.close)
        self.before_game()
        self.game, self.window = start_game(self.desktop, PROGRAM, *self.from_the_menu(), *self.ARGS,
                                            **self.env_changes)
        self.addCleanup(stop, self.game)

    def before_game(self):
        self.desktop.hold_keyboard()

    def from_the_menu(self):
        """game_window.from_the_menu, with a replay the game's user may write."""
        start = from_the_menu(self.desktop.runtime)
        if self.desktop.user:
            os.chown(start[1], *self.desktop.user)
        return start

    def wait_for_picture(self, what, condition):
        return wait_for_picture(self.desktop, self.window, self.game, what, condition)

    def wait_for_menu(self):
        return self.wait_for_picture("the menu", shows_menu)

    def expect_end(self, status):
        expect_end(self, self.game, status)


class Menu(GameOnWayland):
    def test_the_menu_fills_the_tiled_window_and_down_down_enter_ends_with_status_1(self):
        # sway tiles the window over the whole output, which is not the picture's shape.
        view = self.wait_for_menu()
        self.assertEqual((view.image.width, view.image.height), (OUTPUT_WIDTH, OUTPUT_HEIGHT))
        self.assertEqual((view.factor, view.left, view.top), (2, 160, 20))
        for x, y in [(1, 1), (638, 478), (269, 249), (369, 274)]:
            self.assertEqual(view.at(x, y), CYAN, f"cyan at {(x, y)}")
        for x, y in [(2, 2), (100, 400), (600, 300)]:
            self.assertEqual(view.at(x, y), DARK_GREY, f"background at {(x, y)}")
        self.assertGreater(view.count(CYAN, 30, 20, 620, 199), 1000)  # the title
        for x, y in [(0, 0), (159, 500), (1440, 500), (800, 19), (800, 980), (1599, 999)]:
            self.assertEqual(view.image.at(x, y), BLACK, f"bar at {(x, y)}")

        self.desktop.keys("Down")
        self.wait_for_picture("CREDITS selected", lambda v: v.at(269, 289) == CYAN)
        self.desktop.keys("Down", "Return")
        self.expect_end(1)


class MenuWithWaylandChosen(Menu):
    """The player who sets SDL_VIDEODRIVER=wayland, as where XWayland would be taken first."""

    env_changes = {"SDL_VIDEODRIVER": "wayland"}


class Play(GameOnWayland):
    def test_the_box_moves_up_with_the_up_arrow_and_closing_the_window_ends_with_status_1(self):
        self.wait_for_menu()
        check_the_box_moves_up(self, self.desktop.keys)
        self.desktop.command(self.window, "kill")
        self.expect_end(1)


class Window(GameOnWayland):
    def test_a_resized_window_and_full_screen_keep_whole_factors_and_black_bars(self):
        self.wait_for_menu()
        self.desktop.command(self.window, "floating enable, resize set 700 px 500 px")
        full = (OUTPUT_WIDTH, OUTPUT_HEIGHT)
        steps = [(None, (700, 500), 1), ("F11", full, 2), ("F11", (700, 500), 1), ("alt+Return", full, 2),
                 ("alt+Return", (700, 500), 1)]
        for key, size, factor in steps:
            with self.subTest(key=key, size=size):
                if key:
                    self.desktop.keys(key)
                view = self.wait_for_picture(
                    f"the menu {size[0]}x{size[1]} after {key}",
                    lambda v, s=size: (v.image.width, v.image.height) == s and shows_menu(v))
                self.assertEqual(view.factor, factor)
                self.assertEqual(self.desktop.window_node(self.window)["fullscreen_mode"], int(size == full))
                right, bottom = view.left + WIDTH * factor, view.top + HEIGHT * factor
                for x, y in [(view.left - 1, size[1] // 2), (right, size[1] // 2), (size[0] // 2, view.top - 1),
                             (size[0] // 2, bottom)]:
                    if 0 <= x < size[0] and 0 <= y < size[1]:
                        self.assertEqual(view.image.at(x, y), BLACK, f"bar at {(x, y)}")


class ShortOutput(GameOnWayland):
    """A floating window with sway's own title bar and borders on an output too short for the
    picture and them: the window opens smaller, wholly on the output, the picture all in it."""

    OUTPUT = (800, 500)

    def setUp(self):
        self.desktop = SwaySession(self.OUTPUT, "for_window [title=\"QUORBINEX\"] floating enable, border normal 2\n")
        self.addCleanup(self.desktop.close)
        self.before_game()
        self.game, self.window = start_game(self.desktop, PROGRAM, *self.ARGS, **self.env_changes)
        self.addCleanup(stop, self.game)

    def test_the_window_title_bar_and_all_is_on_the_output(self):
        def whole_picture_smaller(view):
            # Scaled down, the picture fills the window's height between black bars left and
            # right: the menu's background just inside its top and bottom edges.
            image = view.image
            return (image.height < 480 and image.at(image.width // 2, 4) == DARK_GREY
                    and image.at(image.width // 2, image.height - 5) == DARK_GREY
                    and image.at(3, image.height // 2) == BLACK and image.at(image.width - 4, image.height // 2) == BLACK)
        self.wait_for_picture("the picture, smaller", whole_picture_smaller)
        def placed():
            node = self.desktop.window_node(self.window)
            return node if node and node["type"] == "floating_con" and node["rect"]["height"] < 500 else None
        node = wait_for("the floating window within the output", placed)
        outer, title = node["rect"], node["deco_rect"]
        # sway's title bar lies above the rectangle of the window and its borders.
        self.assertGreater(title["height"], 0)
        self.assertGreaterEqual(title["y"], 0)
        self.assertLessEqual(title["y"] + title["height"], outer["y"])
        self.assertGreaterEqual(outer["x"], 0)
        self.assertGreaterEqual(outer["y"], 0)
        self.assertLessEqual(outer["x"] + outer["width"], self.OUTPUT[0])
        self.assertLessEqual(outer["y"] + outer["height"], self.OUTPUT[1])
        self.assertLess(node["window_rect"]["height"], 480)


class AwayOnAnotherWorkspace(GameOnWayland):
    """sway shows another workspace in play: the game stands still inside the wait it is in."""

    AWAY_S = 1.5

    def before_game(self):
        super().before_game()
        self.trace = os.path.join(self.desktop.runtime, "trace.jsonl")
        self.ARGS = ("--trace", self.trace, "--trace-clock", "real")

    def test_play_stands_still_while_the_window_is_away(self):
        self.wait_for_menu()
        self.desktop.keys("Return")
        self.wait_for_picture("play", lambda v: v.at(0, 0) == BLUE and box_at(v, 409))
        self.desktop.swaymsg("workspace 2")
        time.sleep(self.AWAY_S)  # the absence under test, not a wait for an outcome
        self.desktop.swaymsg("workspace 1")
        self.wait_for_picture("play again", lambda v: v.at(0, 0) == BLUE)
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)
        with open(self.trace) as file:
            calls = [json.loads(line) for line in file]
        check_play_stood_still_in_one_wait(self, calls, self.AWAY_S)


class KeysFromASecondKeyboard(GameOnWayland):
    """SDL 2.26 could end with SIGSEGV when a keyboard's modifiers came while it held no keymap:
    here the seat has a keyboard (a wtype kept running) before each game starts, and every key
    comes from another (a wtype of its own for each), so that the seat changes keyboards."""

    RUNS = 5

    def test_five_games_end_by_exit_with_status_1(self):
        for run in range(self.RUNS):
            with self.subTest(run=run):
                if run:
                    self.game, self.window = start_game(self.desktop, PROGRAM, *self.from_the_menu())
                    self.addCleanup(stop, self.game)
                self.wait_for_menu()
                self.desktop.keys("Down")
                self.wait_for_picture("CREDITS selected", lambda v: v.at(269, 289) == CYAN)
                self.desktop.keys("Down", "Return")
                self.expect_end(1)


class KeyHeldAsTheKeyboardComes(GameOnWayland):
    """SDL 2.26 crashed (or read garbage) when a key of a virtual keyboard was held as the window
    first gained it: the seat has no keyboard until the game's menu is up."""

    def before_game(self):
        pass

    def test_the_game_lives_on_and_takes_the_keys_after_it(self):
        self.wait_for_menu()
        # Left does nothing in the menu, whether it reaches the game or not.
        self.desktop.run("wtype", "-P", "Left", "-s", "300", "-p", "Left")
        self.desktop.hold_keyboard()
        self.desktop.keys("Down")
        self.wait_for_picture("CREDITS selected", lambda v: v.at(269, 289) == CYAN)
        self.assertIsNone(self.game.poll())


if __name__ == "__main__":
    missing = missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
