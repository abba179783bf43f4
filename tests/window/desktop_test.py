#!/usr/bin/env python3
"""quorbinex on a real X server (Xvfb): the window's picture, keys typed into it, its ends.

Usage: PYTHONPATH=tests/support desktop_test.py PATH/TO/quorbinex. Exits 77 (skipped) when Xvfb, xdotool or xwd is
missing. Every wait polls the window's picture; no fixed sleep decides an outcome."""

import json
import os
import signal
import subprocess
import sys
import time
import unittest

from game_window import (BLACK, BLUE, CYAN, DARK_GREY, HEIGHT, LIGHT_GREY, WIDTH, box_at, check_the_box_moves_up,
                         check_play_stood_still_in_one_wait,
                         expect_end, from_the_menu, shows_menu, start_game, start_window_manager, stop, wait_for_picture,
                         wait_for_window)
from png_reader import Png
from xvfb_session import XvfbSession, missing_tools, wait_for, wait_while_running

PROGRAM = ""

class GameInWindow(unittest.TestCase):
    """One quorbinex on an X server of its own for each test."""

    SCREEN = "1600x1200x24"
    ARGS = ()  # the game's command line
    # Started in the first menu (game_window.from_the_menu); the loading screen's cases start
    # at power-on.
    FROM_THE_MENU = True

    def setUp(self):
        self.x = XvfbSession(screen=self.SCREEN)
        self.addCleanup(self.x.close)
        self.before_game()
        start = from_the_menu(self.x.config.name) if self.FROM_THE_MENU else ()
        self.game, self.window = start_game(self.x, PROGRAM, *start, *self.ARGS)
        self.addCleanup(stop, self.game)

    def before_game(self):
        """What the X server needs besides the game; nothing by default."""

    def wait_for_picture(self, what, condition):
        return wait_for_picture(self.x, self.window, self.game, what, condition)

    def wait_for_menu(self):
        return self.wait_for_picture("the menu", shows_menu)

    def choose_exit(self):
        """Down, Down, Enter in the menu: EXIT, status 1."""
        self.x.focus(self.window)
        self.x.keys("Down")
        self.wait_for_picture("CREDITS selected", lambda v: v.at(269, 289) == CYAN)
        self.x.keys("Down", "Return")
        self.expect_end(1)

    def expect_end(self, status):
        expect_end(self, self.game, status)


class Menu(GameInWindow):
    def test_the_window_opens_at_twice_the_picture(self):
        view = self.wait_for_menu()
        self.assertEqual((view.image.width, view.image.height), (2 * WIDTH, 2 * HEIGHT))
        self.assertEqual(view.factor, 2)

    def test_the_window_has_the_game_s_ball_for_its_icon(self):
        icon = self.x.run("xprop", "-id", self.window, "_NET_WM_ICON")
        self.assertIn("Icon (64 x 64)", icon)

    def test_the_menu_shows_its_colours_where_they_belong(self):
        view = self.wait_for_menu()
        border = [(1, 1), (638, 1), (1, 478), (638, 478), (319, 1), (319, 478), (1, 239), (638, 239)]
        frame = [(269, 249), (369, 249), (269, 274), (369, 274), (319, 249), (319, 274), (269, 261), (369, 261)]
        for x, y in border + frame:
            with self.subTest(cyan_at=(x, y)):
                self.assertEqual(view.at(x, y), CYAN)
        for x, y in [(0, 0), (639, 479), (2, 2), (100, 400), (600, 300), (319, 261 + 40)]:
            with self.subTest(background_at=(x, y)):
                self.assertEqual(view.at(x, y), DARK_GREY)
        # The title is drawn in cyan strokes above y 200; the frames of CREDITS and EXIT are not drawn.
        self.assertGreater(view.count(CYAN, 30, 20, 620, 199), 1000)
        self.assertGreater(view.count(CYAN, 270, 250, 368, 273), 50)
        self.assertEqual(view.at(269, 289), DARK_GREY)
        self.assertEqual(view.at(269, 329), DARK_GREY)

    def test_a_resized_window_keeps_whole_factors_and_black_bars(self):
        self.wait_for_menu()
        for width, height, factor in [(1400, 1000, 2), (700, 500, 1), (1280, 960, 2)]:
            with self.subTest(size=(width, height)):
                self.x.resize(self.window, width, height)
                view = self.wait_for_picture(
                    f"the menu in a {width}x{height} window",
                    lambda v, w=width, h=height: (v.image.width, v.image.height) == (w, h) and shows_menu(v))
                self.assertEqual(view.factor, factor)
                right, bottom = view.left + WIDTH * factor, view.top + HEIGHT * factor
                bars = [(x, y) for x, y in [(0, 0), (view.left - 1, height // 2), (right, height // 2),
                                            (width // 2, view.top - 1), (width // 2, bottom), (width - 1, height - 1)]
                        if 0 <= x < width and 0 <= y < height and not (view.left <= x < right and view.top <= y < bottom)]
                for x, y in bars:
                    self.assertEqual(view.image.at(x, y), BLACK, f"bar at {(x, y)}")

    def test_down_down_enter_chooses_exit_and_ends_with_status_1(self):
        self.wait_for_menu()
        self.choose_exit()

    def test_sigterm_in_the_menu_ends_with_status_1(self):
        self.wait_for_menu()
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)


class Settings(GameInWindow):
    """The settings file: what the player changed is there at the next start; a file that is not
    one costs a warning and stays as it was."""

    SETTINGS = None  # what the file holds before the game starts; None: no file

    def before_game(self):
        if self.SETTINGS is not None:
            os.makedirs(os.path.dirname(self.x.settings_file))
            with open(self.x.settings_file, "w") as file:
                file.write(self.SETTINGS)



class SettingsRemembered(Settings):
    def test_the_window_size_the_player_chose_is_there_at_the_next_start(self):
        self.wait_for_menu()
        self.x.resize(self.window, 800, 600)
        self.wait_for_picture("the menu in an 800x600 window", lambda v: (v.image.width, v.image.height) == (800, 600))
        # A stop signal ends the game as closing the window does, settings saved.
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)
        with open(self.x.settings_file) as file:
            self.assertEqual(json.load(file)["window_width"], 800)
        again = self.x.start(PROGRAM)
        self.addCleanup(stop, again)
        window = wait_for_window(self.x, again)
        image = wait_for("its picture", lambda: self.x.grab(window))
        self.assertEqual((image.width, image.height), (800, 600))


class SettingsCorrupt(Settings):
    SETTINGS = '{"window_width": 800, "window_'

    def test_a_corrupt_file_gives_one_warning_the_defaults_and_stays_as_it_was(self):
        view = self.wait_for_menu()
        self.assertEqual((view.image.width, view.image.height), (2 * WIDTH, 2 * HEIGHT))
        self.choose_exit()
        _, stderr = self.game.communicate()
        lines = stderr.splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^quorbinex: settings '.*settings\.json' not used \(not a JSON object\)")
        with open(self.x.settings_file) as file:
            self.assertEqual(file.read(), self.SETTINGS)


class Screenshot(GameInWindow):
    KEY = "Print"

    def before_game(self):
        self.home = self.x.config.name  # a home of the test's own
        self.x.env["HOME"] = self.home

    def test_the_key_saves_the_picture_in_pictures_and_prints_its_path(self):
        self.wait_for_menu()
        self.x.focus(self.window)
        self.x.keys(self.KEY)
        folder = os.path.join(self.home, "Pictures")
        # Written to a hidden temporary file, then renamed: a file of the final name is whole.
        (name,) = wait_for("the screenshot", lambda: os.path.isdir(folder) and
                           [name for name in os.listdir(folder) if not name.startswith(".")])
        self.assertRegex(name, r"^quorbinex-\d{4}-\d\d-\d\d-\d{6}\.png$")
        self.assertEqual(self.game.stdout.readline(), os.path.join(folder, name) + "\n")
        shot = Png(os.path.join(folder, name))
        self.assertEqual((shot.width, shot.height), (WIDTH, HEIGHT))
        for x, y, colour in [(1, 1, CYAN), (0, 0, DARK_GREY), (269, 249, CYAN), (100, 400, DARK_GREY)]:
            self.assertEqual(shot.rgb_at(x, y), colour, (x, y))
        # The key never reached the game: the menu still waits, START selected.
        self.wait_for_menu()


class ScreenshotWithF12(Screenshot):
    """The key desktops leave alone: they take Print Screen for screenshots of their own."""

    KEY = "F12"


class Loading(GameInWindow):
    FROM_THE_MENU = False

    def test_sigterm_during_the_loading_screen_ends_with_status_1(self):
        # The window has just opened: the loading screen's 5.3 s of waits are running.
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)


class WithWindowManager(GameInWindow):
    """Full screen is granted by the window manager; openbox is a small one that grants it."""

    def before_game(self):
        start_window_manager(self, self.x)


class WindowOnTheDesktop(WithWindowManager):
    """However large the window is asked to be, all of it, title bar and frame included, is on
    the screen, and the picture all in it."""

    SCREEN = "1366x768x24"
    SETTINGS = None  # what the settings file holds before the game starts; None: no file

    def before_game(self):
        super().before_game()
        if self.SETTINGS is not None:
            os.makedirs(os.path.dirname(self.x.settings_file))
            with open(self.x.settings_file, "w") as file:
                file.write(self.SETTINGS)

    def framed_geometry(self):
        """(left, top, right, bottom) of the window with its frame, once the manager framed it."""
        extents = self.x.run("xprop", "-id", self.window, "_NET_FRAME_EXTENTS").partition("=")[2].split(",")
        # xwininfo, since xdotool adds the frame's offsets once too often in a reparenting manager.
        info = dict(line.strip().partition(":")[::2] for line in self.x.run("xwininfo", "-id", self.window).splitlines())
        keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
        if len(extents) != 4 or not all(key in info for key in keys):
            return None
        left, right, top, bottom = (int(extent) for extent in extents)
        x, y, width, height = (int(info[key]) for key in keys)
        return x - left, y - top, x + width + right, y + height + bottom

    def test_the_window_and_its_frame_are_wholly_on_the_screen_with_all_of_the_picture(self):
        width, height = (int(side) for side in self.SCREEN.split("x")[:2])

        def on_screen():
            framed = self.framed_geometry()
            return framed if framed and framed[0] >= 0 and framed[1] >= 0 and framed[2] <= width and \
                framed[3] <= height else None
        wait_for("the window wholly on the screen", on_screen)
        # The menu's border, cyan (mixed with the grey where the picture is made smaller), one
        # picture row in from the top and the bottom: none of the picture cut off.
        def cyan_in(colours):
            return any(green == blue and green >= red + 0x30 for red, green, blue in
                       ((colour >> 16, colour >> 8 & 0xFF, colour & 0xFF) for colour in colours))

        def border_at_top_and_bottom(image):
            column = [image.at(image.width // 2, y) for y in range(image.height)]
            near = image.height // 240 + 2
            return cyan_in(column[:near]) and cyan_in(column[-near:])
        wait_for("all of the menu in the window",
                 lambda: (image := self.x.grab(self.window)) and border_at_top_and_bottom(image))
        self.x.focus(self.window)
        self.x.keys("Down", "Down", "Return")
        self.expect_end(1)


class WindowOfEightTimesThePictureOnALaptop(WindowOnTheDesktop):
    ARGS = ("--scale", "8")


class WindowRememberedFromALargerMonitor(WindowOnTheDesktop):
    SETTINGS = '{"window_width": 1920, "window_height": 1440}'


class WindowOnADesktopOfThePicturesSize(WindowOnTheDesktop):
    SCREEN = "640x480x24"


class FullScreen(WithWindowManager):
    def test_f11_and_alt_enter_switch_to_full_screen_and_back(self):
        self.wait_for_menu()
        self.x.activate(self.window)
        screen, windowed = (1600, 1200), (2 * WIDTH, 2 * HEIGHT)
        for key, size in [("F11", screen), ("F11", windowed), ("alt+Return", screen), ("alt+Return", windowed)]:
            with self.subTest(key=key, size=size):
                self.x.keys(key)
                view = self.wait_for_picture(f"the menu {size[0]}x{size[1]} after {key}",
                                             lambda v, s=size: (v.image.width, v.image.height) == s and shows_menu(v))
                self.assertEqual((view.factor, view.left, view.top), (2, (size[0] - 1280) // 2, (size[1] - 960) // 2))
                if size == screen:
                    for x, y in [(0, 0), (159, 600), (1440, 600), (800, 119), (800, 1080), (1599, 1199)]:
                        self.assertEqual(view.image.at(x, y), BLACK, f"bar at {(x, y)}")


class FullScreenOnALaptop(WithWindowManager):
    SCREEN = "1366x768x24"
    ARGS = ("--fullscreen",)

    def test_the_picture_fills_the_height_with_sharp_pixels(self):
        # Whole factors would show 640x480 in 37.5 % black; sharp shows it 1024x768, at x 171,
        # 1.6 output pixels a picture pixel: the menu's border (picture column and row 1 and the
        # last but one) comes pure cyan one output pixel in, after a pixel that mixes 96/256 of
        # it into the dark grey.
        edges = [(170, 384, BLACK), (171, 384, DARK_GREY), (172, 384, 0x357474), (173, 384, CYAN),
                 (1192, 384, CYAN), (1194, 384, DARK_GREY), (1195, 384, BLACK),
                 (683, 2, CYAN), (683, 765, CYAN), (683, 600, DARK_GREY)]
        wait_for("the menu filling the screen's height",
                 lambda: (image := self.x.grab(self.window)) and (image.width, image.height) == (1366, 768)
                 and all(image.at(x, y) == colour for x, y, colour in edges))


class FullScreenOnALaptopThroughTheRenderer(WithWindowManager):
    """SDL's renderer forced where it draws with Mesa's software rasteriser: the same sharp fit,
    enlarged by 2 with nearest-neighbour, then scaled linearly by the renderer."""

    SCREEN = "1366x768x24"
    ARGS = ("--fullscreen", "--renderer", "gpu")

    def test_the_picture_fills_the_height_with_sharp_pixels(self):
        # As on the processor's path; the renderer's mixes may round the other way, so the
        # mixed pixels are only required to lie between the two colours they mix.
        pure = [(170, 384, BLACK), (171, 384, DARK_GREY), (173, 384, CYAN), (1192, 384, CYAN),
                (1194, 384, DARK_GREY), (1195, 384, BLACK), (683, 2, CYAN), (683, 765, CYAN),
                (683, 600, DARK_GREY), (0, 0, BLACK), (1365, 767, BLACK)]
        image = wait_for("the menu filling the screen's height",
                         lambda: (image := self.x.grab(self.window)) and (image.width, image.height) == (1366, 768)
                         and all(image.at(x, y) == colour for x, y, colour in pure) and image)
        for x in (172, 1193):
            red, green, blue = (image.at(x, 384) >> shift & 0xFF for shift in (16, 8, 0))
            self.assertTrue(0 < red < 0x55 and 0x55 < green < 0xAA and green == blue, hex(image.at(x, 384)))
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)
        # The renderer was made: nothing was said about drawing on the processor instead.
        _, stderr = self.game.communicate()
        self.assertEqual(stderr, "")


class RendererRefused(GameInWindow):
    """--renderer gpu where SDL can make no renderer: its only one, OpenGL, without an OpenGL library."""

    ARGS = ("--renderer", "gpu")

    def before_game(self):
        self.x.env.update(SDL_RENDER_DRIVER="opengl",
                          SDL_OPENGL_LIBRARY=os.path.join(self.x.config.name, "libGL.so.1"))

    def test_one_warning_line_and_the_processor_draws_the_picture(self):
        self.wait_for_menu()
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)
        _, stderr = self.game.communicate()
        lines = stderr.splitlines()
        self.assertEqual(len(lines), 1, lines)
        self.assertRegex(lines[0], r"^quorbinex: no GPU renderer \(.+\): the processor draws the picture$")


class AwayFromTheWindow(GameInWindow):
    """Another window takes the focus in play: the game stands still inside the wait it is in
    (a grab cannot tell: the other window, drawn when it pleases, covers part of the game's)."""

    AWAY_S = 1.5

    def before_game(self):
        self.trace = os.path.join(self.x.config.name, "trace.jsonl")
        self.ARGS = ("--trace", self.trace, "--trace-clock", "real")

    def title(self):
        return self.x.run("xdotool", "getwindowname", self.window).strip()

    def test_play_stands_still_while_another_window_has_the_focus(self):
        self.wait_for_menu()
        self.x.focus(self.window)
        self.x.keys("Return")
        self.wait_for_picture("play", lambda v: v.at(0, 0) == BLUE and box_at(v, 409))
        other = subprocess.Popen(["xlogo"], env=self.x.env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                 text=True)
        self.addCleanup(stop, other)
        # By its name alone: xlogo does not say which process it is (no _NET_WM_PID).
        logo = wait_while_running("the other window", other, lambda: self.x.find_window("xlogo"))
        self.x.focus(logo)
        wait_for("the title saying play is frozen", lambda: self.title() == "QUORBINEX (frozen while away)")
        time.sleep(self.AWAY_S)  # the absence under test, not a wait for an outcome
        # The picture as it stood, the other window over part of it.
        frozen = self.x.grab(self.window).pixels()
        self.x.focus(self.window)
        wait_for("the title as ever", lambda: self.title() == "QUORBINEX")
        # The game goes on where it was: the ball moves again.
        wait_for("play going on", lambda: self.x.grab(self.window).pixels() != frozen)
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)
        check_play_stood_still_in_one_wait(self, read_trace(self.trace), self.AWAY_S)


def read_trace(path):
    with open(path) as file:
        return [json.loads(line) for line in file]


class Play(GameInWindow):
    def test_the_box_moves_up_with_the_up_arrow(self):
        self.wait_for_menu()
        self.x.focus(self.window)
        check_the_box_moves_up(self, self.x.keys)
        self.game.send_signal(signal.SIGTERM)
        self.expect_end(1)


if __name__ == "__main__":
    missing = missing_tools()
    if missing:
        print("skipped: missing " + ", ".join(missing))
        sys.exit(77)
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
