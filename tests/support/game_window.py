"""The game's window as the window tests see it: started on a desktop of its own (an Xvfb, a
sway), found by its own process, its picture read through the scale and the bars, and the
pictures of its screens."""

import os
import shutil
import subprocess
import tempfile
import time
import unittest

from xvfb_session import READY_TIMEOUT_S, XvfbSession, wait_for, wait_while_running

BLACK = 0x000000
BLUE = 0x0000AA
CYAN = 0x00AAAA
LIGHT_GREY = 0xAAAAAA
DARK_GREY = 0x555555

WIDTH, HEIGHT = 640, 480
TITLE = "QUORBINEX"


class PictureView:
    """The game's 640x480 picture inside a grab of the window: scaled by the largest whole factor
    that fits, centred between black bars."""

    def __init__(self, image):
        self.image = image
        self.factor = max(1, min(image.width // WIDTH, image.height // HEIGHT))
        self.left = (image.width - WIDTH * self.factor) // 2
        self.top = (image.height - HEIGHT * self.factor) // 2

    def at(self, x, y):
        """The colour of picture pixel (x, y); None unless its whole scaled block has that colour."""
        colours = {self.image.at(self.left + x * self.factor + dx, self.top + y * self.factor + dy)
                   for dx in range(self.factor) for dy in range(self.factor)}
        return colours.pop() if len(colours) == 1 else None

    def count(self, colour, x0, y0, x1, y1):
        return sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if self.at(x, y) == colour)


def shows_menu(view):
    return view.at(1, 1) == CYAN and view.at(269, 249) == CYAN and view.at(369, 274) == CYAN


def box_at(view, top):
    """The box's outline, light grey, at x 599 to 609 from `top` to `top` + 60."""
    bottom = top + 60
    corners = [(599, top), (609, top), (599, bottom), (609, bottom)]
    edges = [(604, top), (604, bottom), (599, top + 30), (609, top + 30)]
    return all(view.at(x, y) == LIGHT_GREY for x, y in corners + edges) and view.at(604, top + 30) != LIGHT_GREY


def paused(view):
    """The pause screen's label frame, light grey, around (midx, midy)."""
    return view.at(269, 229) == LIGHT_GREY and view.at(369, 249) == LIGHT_GREY


def check_the_box_moves_up(test, type_keys):
    """START, then six steps up. Each step is taken while the game stands in its pause screen,
    so that a slow machine cannot let the ball end the game between the keys and the pictures.
    `test.wait_for_picture(what, condition)` reads the window however its desktop is grabbed."""
    type_keys("Return", "p")
    view = test.wait_for_picture("the pause with the box at its start", lambda v: paused(v) and box_at(v, 409))
    test.assertEqual(view.at(0, 0), BLUE)  # play's border
    # The first Up ends the pause; six steps of 12 later, p pauses again.
    type_keys(*["Up"] * 6, "p")
    view = test.wait_for_picture("the pause with the box six steps up",
                                 lambda v: paused(v) and box_at(v, 409 - 6 * 12))
    test.assertFalse(box_at(view, 409))

def check_play_stood_still_in_one_wait(test, calls, away_s):
    """The trace's real time, which counts the time away (the run's own clock does not), shows it
    inside one wait of play, a frame's delay, and no other wait of play is long."""
    play = next(index for index, call in enumerate(calls) if call["op"] == "kbhit")
    gaps = sorted(((after["t"] - before["t"], index) for index, (before, after) in
                   enumerate(zip(calls, calls[1:])) if index >= play), reverse=True)
    (longest, at), (second, _) = gaps[0], gaps[1]
    test.assertGreater(longest, away_s * 1000 * 0.9)
    test.assertLess(second, 500, "more than one long wait")
    test.assertEqual(calls[at]["op"], "delay")


def overlay_pause_and_back_to_the_menu(session):
    """Types, in play, what every recorded game goes through: the overlay on and off, pause and
    play on, then Esc back to the menu, each with time for the game to draw it."""
    session.keys("d")                     # the overlay on
    time.sleep(0.5)
    session.keys("d", "p")                # off, and pause
    time.sleep(0.5)
    session.keys("space")                 # play on
    time.sleep(0.3)
    session.keys("Escape")                # back to the menu
    time.sleep(0.5)


def stop(process):
    if process.poll() is None:
        process.kill()
    process.communicate()


def start_window_manager(test, session):
    """openbox, a small window manager, on the session's display for the rest of `test`, once it
    has taken the screen; `test` skipped where openbox or xprop is missing."""
    if shutil.which("openbox") is None or shutil.which("xprop") is None:
        test.skipTest("openbox or xprop is missing")
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=session.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    test.addCleanup(stop, manager)
    wait_while_running("the window manager", manager,
                       lambda: "window id" in session.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"))


def wait_for_window(session, process):
    """The window of that process, and no other: a game that has just ended may still have its
    window on the server. A process that ends first fails the wait at once, with what it said."""
    return wait_while_running(f"the {TITLE} window of process {process.pid}", process,
                              lambda: session.find_window(TITLE, process.pid))


# The loading screen's waits add up to this: where the first menu waits for a key.
MENU_AT_MS = 5300


def from_the_menu(folder):
    """The options that start the game in the first menu, without the loading screen's 5.3 s of
    real time: a replay that goes no further, resumed, plays to there at full speed and stands
    until the first key, which the menu then takes. The replay is the game's own record from then
    on, so each start gets one of its own in `folder`."""
    handle, path = tempfile.mkstemp(prefix="to-the-menu-", suffix=".txt", dir=folder)
    with os.fdopen(handle, "w") as out:
        out.write(f"@{MENU_AT_MS}\n")
    return ("--resume", path)


def window_title(session, window):
    """The window's title: the game's name, and after " - " where a replay stands."""
    return session.run("xdotool", "getwindowname", window).strip()


def start_game(session, program, *args, **env_changes):
    """The game on the session's display, and its window once open."""
    game = session.start(program, *args, env=dict(session.env, **env_changes))
    try:
        return game, wait_for_window(session, game)
    except BaseException:
        stop(game)
        raise


def wait_for_picture(session, window, game, what, condition):
    """The view of the window once `condition` holds for it; fails at once when the game ends
    instead, with its status."""
    def matching_view():
        if game.poll() is not None:
            raise AssertionError(f"the game ended with status {game.returncode} while waiting for {what}")
        image = session.grab(window)
        view = PictureView(image) if image else None
        return view if view and condition(view) else None
    return wait_for(what, matching_view)


def expect_end(test, game, status):
    """Fails `test` unless the game ends, with `status`."""
    try:
        test.assertEqual(game.wait(timeout=READY_TIMEOUT_S), status)
    except subprocess.TimeoutExpired:
        test.fail("the game did not end")


class GameWindowTest(unittest.TestCase):
    """A test of the game in a window: a scratch folder and an Xvfb of its own for each case."""

    def setUp(self):
        self.work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.work)
        self.x = XvfbSession()
        self.addCleanup(self.x.close)

    def path(self, name):
        return os.path.join(self.work, name)

    def start(self, *command):
        """The game started by `command`, its window focused; stopped at the case's end."""
        game, window = start_game(self.x, *command)
        self.addCleanup(stop, game)
        self.x.focus(window)
        return game, window
