#!/usr/bin/env python3
"""The Windows programs under wine: the simulator makes the Linux simulator's files byte for
byte, and a run stopped at its processor time or by a full disk leaves no file behind; the window program, typed
at by xdotool on an Xvfb of its own, records a game whose replay the Linux simulator traces as
the live game was traced; settings are kept from one run to the
next in the Windows place; closing the window (WM_CLOSE, Alt+F4) ends it as on Linux; a
screenshot lands in the Pictures folder. Ctrl+C in the console a program was started from
ends it as SIGINT does on Linux. What Windows shows around the programs: start-up errors in a
message box when started as Explorer starts them, a file given alone watched, the simulator
double-clicked explaining itself, DLLs planted beside the program not loaded, the version
resource, a portable mode; UTF-16 replays, reserved and non-ASCII names.

Usage: PYTHONPATH=tests/support programs_test.py quorbinex.exe quorbinex-sim.exe LINUX-quorbinex-sim
console_ctrl.exe windows_probe.exe planted.dll.
Each run makes a wine of its own (WINEPREFIX and HOME in a temporary folder). Exits 77 (skipped)
where wine, Xvfb, xdotool or xwd is missing; the cases that resize the window skip where openbox
or xprop is."""

import concurrent.futures
import glob
import json
import os
import pty
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest

from game_window import (GameWindowTest, LIGHT_GREY, PictureView, TITLE, overlay_pause_and_back_to_the_menu,
                         shows_menu, start_window_manager, wait_for_window)
from xvfb_session import READY_TIMEOUT_S, missing_tools, wait_for

PROGRAM = SIM = LINUX_SIM = CONSOLE_CTRL = PROBE = PLANTED = ""
WINE = {}  # the environment of the wine every test shares
# How Windows ends a console program that leaves Ctrl+C to it.
STATUS_CONTROL_C_EXIT = 0xC000013A


def setUpModule():
    home = tempfile.mkdtemp(prefix="quorbinex-wine-")
    # A user's session has a runtime folder; where there is none, wine 10's Wayland driver says so
    # on stderr as it looks for a compositor. A private one, so that no socket of the session that
    # runs the tests is found there.
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    WINE.update(HOME=home, WINEPREFIX=os.path.join(home, "prefix"), XDG_RUNTIME_DIR=runtime, WINEDEBUG="-all",
                WINEDLLOVERRIDES="mscoree,mshtml=,winealsa.drv=d")
    subprocess.run(["wineboot", "--init"], env=dict(os.environ, **WINE), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    subprocess.run(["wineserver", "--wait"], env=dict(os.environ, **WINE), timeout=300)


def tearDownModule():
    subprocess.run(["wineserver", "--kill"], env=dict(os.environ, **WINE))
    shutil.rmtree(WINE["HOME"], ignore_errors=True)


def windows_user_folder(*parts):
    users = os.path.join(WINE["WINEPREFIX"], "drive_c", "users")
    return os.path.join(users, os.environ.get("USER", "root") if os.path.isdir(
        os.path.join(users, os.environ.get("USER", "root"))) else os.listdir(users)[0], *parts)


def read(path):
    with open(path, "rb") as data:
        return data.read()


def windows_form(path):
    """A Linux path as a Windows program names it, on wine's drive Z:."""
    return "Z:" + path.replace("/", "\\")


def probe(env, *command, cwd=None):
    """What windows_probe.exe reports: the text of each message box the program showed, in turn,
    and its exit status."""
    run = subprocess.run(["wine", PROBE, *command], env=env, cwd=cwd, capture_output=True, timeout=180)
    report = run.stdout.decode("utf-8").replace("\r\n", "\n")
    ending = re.search(r"(?:^|\n)status: (\d+)\n$", report)
    if run.returncode != 0 or not ending:
        raise AssertionError(f"windows_probe {' '.join(command)}: {report}{run.stderr.decode(errors='replace')}")
    boxes = [box.strip("\n") for box in re.split(r"(?:^|\n)box: ", report[:ending.start()])[1:]]
    return boxes, int(ending.group(1))


# A replay that leaves the menu for EXIT once the loading screen is over: a game that watches it
# ends by itself, with status 1.
REPLAY_TO_EXIT = "@6000 down down enter\n"


class Console:
    """A console of wine's own, on a pseudo-terminal (wine gives one to a program started on a
    terminal), with console_ctrl.exe on it: `command` started from the console as from a command
    prompt, and Ctrl+C pressed there when told."""

    def __init__(self, env, *command, cwd=None):
        self.folder = tempfile.mkdtemp(prefix="quorbinex-console-")
        self.status_file = os.path.join(self.folder, "status")
        self.master, terminal = pty.openpty()
        self.process = subprocess.Popen(["wine", CONSOLE_CTRL, self.status_file, *command], stdin=terminal,
                                        stdout=terminal, stderr=terminal, env=env, cwd=cwd, start_new_session=True)
        os.close(terminal)
        self.shown = bytearray()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                data = os.read(self.master, 4096)
            except OSError:  # EIO: every process on the terminal has left it
                return
            if not data:
                return
            self.shown += data

    def ctrl_c(self):
        os.write(self.master, b"\r")  # the line console_ctrl waits for before it sends Ctrl+C

    def wait(self):
        """The program's exit status, and the words the console showed (its cursor and screen
        commands left out)."""
        try:
            self.process.wait(timeout=READY_TIMEOUT_S)
        except subprocess.TimeoutExpired:
            raise AssertionError("the program did not end") from None
        self.reader.join(timeout=10)
        status = int(read(self.status_file))
        # wine's console moves the cursor on over a blank, and to the start of a line for a new one
        text = re.sub(rb"\x1b\[\d*C", b" ", bytes(self.shown))
        text = re.sub(rb"\x1b\[[\d;]*H", b"\n", text)
        text = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]|\x1b\][^\x07]*\x07", b"", text)
        return status, text.decode(errors="replace").split()

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        os.close(self.master)
        shutil.rmtree(self.folder, ignore_errors=True)


class Simulator(unittest.TestCase):
    def test_the_files_are_the_linux_simulators_byte_for_byte(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        keys = ["--keys", "@3000 enter +2000 up up d +500 p +300 space +400 esc down down enter"]
        ends = {}
        for name, program in (("windows", ["wine", SIM]), ("linux", [LINUX_SIM])):
            os.mkdir(os.path.join(work, name))
            run = subprocess.run(program + keys + ["--trace", "trace.jsonl", "--wav", "sound.wav",
                                                   "--shot", "6000:play.png", "--until", "20000"],
                                 cwd=os.path.join(work, name), env=dict(os.environ, **WINE), capture_output=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            ends[name] = run.stdout
        self.assertEqual(ends["windows"], ends["linux"])
        self.assertRegex(ends["linux"].decode(), r"^end: exit 1 at \d+ ms\n$")
        for output in ("trace.jsonl", "sound.wav", "play.png"):
            self.assertTrue(read(os.path.join(work, "windows", output)) == read(os.path.join(work, "linux", output)),
                            output + " differs")

    def test_a_path_in_windows_form_and_outside_ascii_is_written(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        folder = os.path.join(work, "Bilder-ä")
        os.mkdir(folder)
        with open(os.path.join(folder, "shot.png"), "wb") as old:
            old.write(b"the file that was there")
        windows_path = "Z:" + folder.replace("/", "\\") + "\\shot.png"
        run = subprocess.run(["wine", SIM, "--keys", "enter", "--shot", "0:" + windows_path],
                             env=dict(os.environ, **WINE), capture_output=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(read(os.path.join(folder, "shot.png")).startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertEqual(os.listdir(folder), ["shot.png"])  # replaced, no temporary file left

    def test_a_message_names_a_windows_path_as_written(self):
        reserved = ("Windows keeps the name for a device (CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9, whatever "
                    "follows a dot): a file cannot have it")
        cases = {
            "C:\\no\\such\\folder\\t.jsonl": "No such file or directory",
            "C:\\no\\Meine Spiele\\Jürgen-ä.jsonl": "No such file or directory",  # outside ASCII, as typed
            "aux.txt": reserved,
        }
        for path, reason in cases.items():
            with self.subTest(path):
                run = subprocess.run(["wine", SIM, "--keys", "enter", "--trace", path], env=dict(os.environ, **WINE),
                                     capture_output=True, encoding="utf-8")
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stderr, f"quorbinex-sim: cannot write trace '{path}': {reason}\n")

    def test_nul_is_written_to_as_dev_null_is_and_may_be_given_twice(self):
        run = subprocess.run(["wine", SIM, "--keys", "enter", "--until", "1000", "--trace", "NUL", "--wav", "nul"],
                             env=dict(os.environ, **WINE), capture_output=True, text=True)
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertEqual(run.stdout, "end: time limit at 1000 ms\n")

    def test_a_replay_saved_as_utf16_is_read_as_the_text_it_is(self):
        """As PowerShell 5's `>` saves one: UTF-16 with its byte-order mark, CRLF; and big-endian."""
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        keys = "# from PowerShell: \U0001F3D3\n@3000 enter +2000 up up d +500 p +300 space\n"
        with open(os.path.join(work, "keys.txt"), "w", encoding="utf-8") as script:
            script.write(keys)
        linux = subprocess.run([LINUX_SIM, "--keys-file", "keys.txt", "--trace", "linux.jsonl", "--until", "9000"],
                               cwd=work, capture_output=True, text=True)
        self.assertEqual(linux.returncode, 0, linux.stderr)
        for encoding in ("utf-16-le", "utf-16-be"):
            with self.subTest(encoding):
                with open(os.path.join(work, "utf16.txt"), "wb") as script:
                    script.write(("\ufeff" + keys.replace("\n", "\r\n")).encode(encoding))
                run = subprocess.run(["wine", SIM, "--keys-file", "utf16.txt", "--trace", "windows.jsonl", "--until",
                                      "9000"], cwd=work, env=dict(os.environ, **WINE), capture_output=True, text=True)
                self.assertEqual((run.returncode, run.stderr, run.stdout), (0, "", linux.stdout))
                self.assertTrue(read(os.path.join(work, "windows.jsonl")) == read(os.path.join(work, "linux.jsonl")))

    def test_a_video_is_refused_in_one_line_and_the_old_file_left(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        with open(os.path.join(work, "v.mp4"), "wb") as old:
            old.write(b"old\n")
        run = subprocess.run(["wine", SIM, "--keys", "enter", "--video", "v.mp4"], cwd=work,
                             env=dict(os.environ, **WINE), capture_output=True, text=True)
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertEqual(run.stderr, "quorbinex-sim: --video: the Windows simulator writes no video; the Linux one does\n")
        self.assertEqual(read(os.path.join(work, "v.mp4")), b"old\n")
        self.assertEqual(os.listdir(work), ["v.mp4"])

    def test_a_run_past_its_processor_time_leaves_the_old_file_and_nothing_else(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        with open(os.path.join(work, "t.jsonl"), "wb") as old:
            old.write(b"old\n")
        run = subprocess.run(["wine", SIM, "--cpu-limit", "1", "--keys", "@5400 down enter*100000",
                              "--trace", "t.jsonl"], cwd=work, env=dict(os.environ, **WINE),
                             capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 2, run.stderr)
        self.assertEqual(run.stderr, "quorbinex-sim: the run used all the processor time --cpu-limit gives it\n")
        self.assertEqual(read(os.path.join(work, "t.jsonl")), b"old\n")
        self.assertEqual(os.listdir(work), ["t.jsonl"])  # the open temporary file removed

    def test_a_full_disk_is_said_so_for_each_file_and_leaves_the_old_one(self):
        # A disk of 64 KiB of its own, where the system lets the test mount one (root).
        disk = tempfile.mkdtemp()
        self.addCleanup(os.rmdir, disk)
        if os.geteuid() != 0 or subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", disk],
                                               capture_output=True).returncode != 0:
            self.skipTest("no disk of its own can be mounted here")
        self.addCleanup(subprocess.run, ["umount", disk])
        for option, name, kind in (("--trace", "t.jsonl", "trace"), ("--wav", "s.wav", "sound")):
            with self.subTest(kind=kind):
                target = os.path.join(disk, name)
                with open(target, "wb") as old:
                    old.write(b"old\n")
                run = subprocess.run(["wine", SIM, "--keys", "@5400 enter +100 H*6", "--until", "60000", option, name],
                                     cwd=disk, env=dict(os.environ, **WINE), capture_output=True, text=True,
                                     timeout=120)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertEqual(run.stderr, f"quorbinex-sim: cannot write {kind} '{name}': No space left on device\n")
                self.assertEqual(read(target), b"old\n")
                self.assertEqual(os.listdir(disk), [name])
                os.remove(target)

    def test_ctrl_c_in_the_console_leaves_every_target_as_it_was(self):
        work = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, work)
        # Half a minute of work: a key every 50 ms of the game's time, for 50000 s of it.
        with open(os.path.join(work, "keys.txt"), "w") as keys:
            keys.write("down +50 " * 999_990 + "\n")
        for target in ("trace.jsonl", "shot.png"):
            with open(os.path.join(work, target), "wb") as old:
                old.write(b"old\n")
        before = sorted(os.listdir(work))
        console = Console(dict(os.environ, **WINE), SIM, "--keys-file", "keys.txt", "--trace", "trace.jsonl",
                          "--shot", "0:shot.png", "--cpu-limit", "0", cwd=work)
        self.addCleanup(console.close)
        # The temporary file of each target: the run has begun.
        wait_for("the run's temporary files", lambda: len(os.listdir(work)) == len(before) + 2)
        console.ctrl_c()
        self.assertEqual(console.wait(), (STATUS_CONTROL_C_EXIT, []))  # nothing said, as on Linux
        for target in ("trace.jsonl", "shot.png"):
            self.assertEqual(read(os.path.join(work, target)), b"old\n", target)
        self.assertEqual(sorted(os.listdir(work)), before)


class VersionResource(unittest.TestCase):
    def test_properties_details_name_each_program_its_version_and_licence(self):
        env = dict(os.environ, **WINE)
        for program, name in ((PROGRAM, "quorbinex"), (SIM, "quorbinex-sim")):
            with self.subTest(name):
                version = subprocess.run(["wine", program, "--version"], env=env, capture_output=True,
                                         text=True).stdout.split()[-1]
                lines = subprocess.run(["wine", PROBE, "version", program], env=env, capture_output=True,
                                       encoding="utf-8").stdout.splitlines()
                details = dict(line.split(": ", 1) for line in lines)
                self.assertEqual((details.get("ProductName"), details.get("OriginalFilename"),
                                  details.get("InternalName"), details.get("FileVersion"),
                                  details.get("ProductVersion")), ("QUORBINEX", name + ".exe", name, version, version))
                self.assertIn("GPL-2.0-or-later", details.get("LegalCopyright", ""))
                self.assertTrue(details.get("FileDescription"), details)


def move_application_data(test, folder):
    """The user's application data in `folder` for the rest of `test`, as where a profile's folders
    are redirected."""
    folders = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders"
    env = dict(os.environ, **WINE)
    query = subprocess.run(["wine", "reg", "query", folders, "/v", "AppData"], env=env, capture_output=True,
                           text=True, check=True).stdout
    (kind, before), = [line.split(None, 2)[1:] for line in query.splitlines() if line.split()[:1] == ["AppData"]]
    test.addCleanup(subprocess.run, ["wine", "reg", "add", folders, "/v", "AppData", "/t", kind, "/d",
                                     before.strip(), "/f"], env=env, capture_output=True, check=True)
    subprocess.run(["wine", "reg", "add", folders, "/v", "AppData", "/t", "REG_EXPAND_SZ", "/d", folder, "/f"],
                   env=env, capture_output=True, check=True)


class NoFolderForTheSettings(unittest.TestCase):
    def setUp(self):
        move_application_data(self, "Q:\\offline\\AppData")  # a network drive that is offline

    def test_one_line_says_the_settings_are_not_kept_in_windows_words(self):
        # With no display either, so that the game ends at once, as it does on Linux.
        env = {name: value for name, value in dict(os.environ, **WINE).items() if name != "DISPLAY"}
        run = subprocess.run(["wine", PROGRAM], env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 255, run.stderr)
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 2, run.stderr)
        self.assertEqual(lines[0], "quorbinex: Windows gives no application data folder (%APPDATA%) for this user: "
                                   "the settings are not kept")
        # SDL's reason, and no word of the variables that name a display on Linux.
        self.assertTrue(lines[1].startswith("quorbinex: cannot open a window: "), run.stderr)
        self.assertNotIn("DISPLAY", lines[1])


class Window(GameWindowTest):
    def setUp(self):
        super().setUp()
        self.x.env.update(WINE)

    def start(self, *args):
        return super().start("wine", PROGRAM, *args)

    def under_a_window_manager(self):
        """A window manager, as on every desktop, for a case that resizes the window: from wine 10
        on, a window takes no size from X until a manager has taken it."""
        start_window_manager(self, self.x)

    def wait_for_menu(self, window):
        return wait_for("the menu", lambda: (lambda image: image and shows_menu(PictureView(image)))(
            self.x.grab(window)))

    def test_a_live_game_and_the_linux_simulators_replay_of_it_trace_the_same(self):
        replay, live, replayed = self.path("replay.txt"), self.path("live.jsonl"), self.path("sim.jsonl")
        game, window = self.start("--window", "--scale", "1", "--record", replay, "--trace", live)
        x = self.x
        x.keys("a", "b")                      # letters, during the loading screen
        self.wait_for_menu(window)
        x.keys("Return")                      # START
        time.sleep(0.5)
        x.keys("Up", "Up")
        time.sleep(0.3)
        overlay_pause_and_back_to_the_menu(x)
        x.keys("Down", "Down", "Return")      # EXIT
        try:
            self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1, game.stderr.read())
        except subprocess.TimeoutExpired:
            self.fail("the game did not end")
        text = read(replay).decode()
        self.assertTrue(text.startswith("# QUORBINEX replay, recorded by quorbinex "), text)
        self.assertRegex(text, r"\n# end: exit 1 at \d+ ms\n$")
        self.assertNotIn("\r", text)
        run = subprocess.run([LINUX_SIM, "--keys-file", replay, "--trace", replayed], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertIn(run.stdout.strip()[len("end: "):], text)
        live_trace = read(live)
        for op in (b'"PAUSED"', b'"debugging mode "', b'"op":"exit"'):
            self.assertIn(op, live_trace)
        self.assertTrue(live_trace == read(replayed), "the live trace and the replay's differ")

    def test_the_window_size_is_kept_in_application_data_for_the_next_run(self):
        settings = windows_user_folder("AppData", "Roaming", "quorbinex", "settings.json")
        if os.path.exists(settings):
            os.remove(settings)
        self.under_a_window_manager()
        game, window = self.start("--window")
        self.wait_for_menu(window)
        self.x.resize(window, 800, 600)
        wait_for("an 800x600 window", lambda: (lambda image: image and (image.width, image.height) == (800, 600))(
            self.x.grab(window)))
        self.x.keys("Down", "Down", "Return")  # EXIT
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        with open(settings) as file:
            self.assertEqual(json.load(file)["window_width"], 800)
        again, window = self.start()
        image = wait_for("its picture", lambda: self.x.grab(window))
        self.assertEqual((image.width, image.height), (800, 600))
        self.x.keys("Down", "Down", "Return")
        self.assertEqual(again.wait(timeout=READY_TIMEOUT_S), 1)

    def test_the_settings_are_kept_in_an_application_data_folder_outside_ascii(self):
        # As under a user's profile named outside ASCII; the folder is not there yet.
        drive_c = os.path.join(WINE["WINEPREFIX"], "drive_c")
        self.addCleanup(shutil.rmtree, os.path.join(drive_c, "Jürgen"), ignore_errors=True)
        move_application_data(self, "C:\\Jürgen\\AppData")
        before = set(os.listdir(drive_c))
        game, window = self.start("--window", "--volume", "37")
        self.wait_for_menu(window)
        self.x.keys("Down", "Down", "Return")  # EXIT
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1, game.stderr.read())
        with open(os.path.join(drive_c, "Jürgen", "AppData", "quorbinex", "settings.json")) as file:
            self.assertEqual(json.load(file)["volume"], 37)
        self.assertLessEqual(set(os.listdir(drive_c)) - before, {"Jürgen"})  # no folder of another name

    def test_print_screen_saves_the_picture_in_pictures(self):
        pictures = windows_user_folder("Pictures")
        before = set(glob.glob(os.path.join(pictures, "quorbinex-*.png")))
        game, window = self.start("--window", "--scale", "1")
        self.wait_for_menu(window)
        pressed = time.time()
        self.x.keys("Print")
        shots = wait_for("the screenshot", lambda: set(glob.glob(os.path.join(pictures, "quorbinex-*.png"))) - before)
        self.x.keys("Down", "Down", "Return")
        self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
        (shot,) = shots
        self.assertTrue(read(shot).startswith(b"\x89PNG\r\n\x1a\n"))
        # Named by the local time it was taken at, to the second.
        taken = time.mktime(time.strptime(os.path.basename(shot)[len("quorbinex-"):][:17], "%Y-%m-%d-%H%M%S"))
        self.assertTrue(int(pressed) <= taken <= time.time(), shot)
        printed = game.stdout.read()
        self.assertIn("quorbinex-", printed)
        # Its path as Windows writes one, with no / among the backslashes.
        self.assertRegex(printed, r"^C:\\users\\[^\\/]+\\Pictures\\quorbinex-[-\d]+\.png\n$")

    def test_closing_the_window_ends_the_game_as_on_linux(self):
        ways = {
            "WM_CLOSE, as taskkill without /F sends it": lambda: subprocess.run(
                ["wine", "taskkill", "/im", os.path.basename(PROGRAM)], env=self.x.env, capture_output=True),
            "Alt+F4": lambda: self.x.keys("alt+F4"),
        }
        for way, close in ways.items():
            with self.subTest(way):
                replay = self.path("replay.txt")
                game, _ = self.start("--window", "--record", replay)
                time.sleep(1)
                close()
                self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1)
                self.assertRegex(read(replay).decode(), r"\n# end: window closed at \d+ ms\n$")

    def test_ctrl_c_in_the_console_it_was_started_from_ends_the_game_as_sigint_does_on_linux(self):
        settings = windows_user_folder("AppData", "Roaming", "quorbinex", "settings.json")
        if os.path.exists(settings):
            os.remove(settings)
        self.under_a_window_manager()
        replay, trace = self.path("replay.txt"), self.path("trace.jsonl")
        console = Console(self.x.env, PROGRAM, "--window", "--record", replay, "--trace", trace)
        self.addCleanup(console.close)
        window = wait_for("the window", lambda: self.x.find_window(TITLE))
        self.wait_for_menu(window)
        self.x.resize(window, 800, 600)  # a setting to keep
        wait_for("the menu in an 800x600 window", lambda: (lambda image: image and (
            image.width, image.height) == (800, 600) and shows_menu(PictureView(image)))(self.x.grab(window)))
        console.ctrl_c()
        self.assertEqual(console.wait(), (1, []))  # nothing said, as on Linux
        # Both files whole: the trace up to the menu's frame, the replay with its last line.
        with open(trace) as lines:
            self.assertEqual(json.loads(lines.readlines()[-1]),
                             {"t": 5300, "op": "rectangle", "args": [269, 249, 369, 274]})
        self.assertEqual(read(replay).decode().splitlines()[-1], "# end: stopped by a signal at 5300 ms")
        with open(settings) as file:
            self.assertEqual(json.load(file)["window_width"], 800)

    def test_help_and_version_reach_the_console(self):
        for option in ("--help", "--version"):
            run = subprocess.run(["wine", PROGRAM, option], env=self.x.env, capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("quorbinex", run.stdout)

    def test_help_and_version_reach_the_console_it_was_started_from_with_no_streams_given(self):
        for option, start in (("--help", "QUORBINEX: bounce the ball back with the box."), ("--version", "quorbinex 1.")):
            with self.subTest(option):
                console = Console(self.x.env, PROGRAM, option)
                self.addCleanup(console.close)
                status, words = console.wait()
                self.assertEqual(status, 0)
                self.assertTrue(" ".join(words).startswith(start), words)


class AsExplorerStartsThem(GameWindowTest):
    """The programs started as Explorer starts them, by windows_probe.exe: no console, no
    standard handles, on the display of an Xvfb of its own."""

    def setUp(self):
        super().setUp()
        self.x.env.update(WINE)

    def replay(self, name, text):
        with open(self.path(name), "w") as file:
            file.write(text)
        return windows_form(self.path(name))

    def test_start_up_errors_show_in_a_message_box_in_the_words_a_console_shows(self):
        cases = [
            ["--replay", "C:\\no such replay.txt"],
            ["C:\\no such replay.txt"],  # a file given alone is a replay too
            ["--trace", "C:\\no\\such\\folder\\t.jsonl"],
            ["--bogus"],
        ]

        def both_ways(args):
            said = subprocess.run(["wine", PROGRAM, *args], env=self.x.env, capture_output=True, encoding="utf-8")
            return said, probe(self.x.env, "explorer", PROGRAM, *args)

        # All at once: a message box takes wine seconds to show.
        with concurrent.futures.ThreadPoolExecutor(len(cases)) as pool:
            results = list(pool.map(both_ways, cases))
        for args, (said, shown) in zip(cases, results):
            with self.subTest(args):
                self.assertEqual(said.returncode, 2)
                self.assertTrue(said.stderr.startswith("quorbinex: "), said.stderr)
                self.assertEqual(shown, ([said.stderr.strip("\n")], 2))

    def test_the_simulator_double_clicked_says_what_it_is_and_how_to_run_it(self):
        boxes, status = probe(self.x.env, "double-click", SIM)
        self.assertEqual(status, 0)
        self.assertEqual(len(boxes), 1, boxes)
        self.assertIn("without a window", boxes[0])
        self.assertIn("quorbinex-sim --help", boxes[0])

    def test_a_dll_planted_beside_the_program_or_in_the_current_folder_is_not_loaded_nor_a_lone_file_ignored(self):
        # DLLs SDL loads by name; d3dcompiler_47.dll on its way to OpenGL ES under wine.
        names = ("libEGL.dll", "libGLESv2.dll", "d3dcompiler_47.dll", "XInput1_4.dll")
        downloads, current = self.path("Downloads"), self.path("current")
        for folder in (downloads, current):
            os.mkdir(folder)
            for name in names:
                shutil.copy(PLANTED, os.path.join(folder, name))
        for program in (PROGRAM, PROBE):
            shutil.copy(program, downloads)
        loaded = lambda: sorted(glob.glob(os.path.join(downloads, "*.loaded")) +
                                glob.glob(os.path.join(current, "*.loaded")))
        # A program that does not restrict the search loads a planted one: the test can fail.
        probe_there = os.path.join(downloads, os.path.basename(PROBE))
        run = subprocess.run(["wine", probe_there, "load", "d3dcompiler_47.dll"], cwd=current, env=self.x.env,
                             capture_output=True, text=True)
        self.assertEqual((run.stdout, loaded()), ("loaded\n", [os.path.join(downloads, "d3dcompiler_47.dll.loaded")]))
        os.remove(loaded()[0])
        # The game given a replay alone, as a file dropped on it: were it not watched, the game
        # would wait at its menu until the probe gave up.
        env = dict(self.x.env, SDL_RENDER_DRIVER="opengles2")
        game = os.path.join(downloads, os.path.basename(PROGRAM))
        self.assertEqual(probe(env, "explorer", game, self.replay("exit.txt", REPLAY_TO_EXIT), cwd=current), ([], 1))
        self.assertEqual(loaded(), [])

    def test_a_portable_file_or_folder_keeps_the_settings_and_screenshots_beside_the_program(self):
        settings = windows_user_folder("AppData", "Roaming", "quorbinex", "settings.json")
        before = read(settings) if os.path.exists(settings) else None
        pictures = windows_user_folder("Pictures")
        shots_before = set(glob.glob(os.path.join(pictures, "*.png")))
        for kind, volume in (("file", 37), ("folder", 38)):
            with self.subTest(kind):
                stick = self.path("stick-" + kind)
                os.mkdir(stick)
                game_copy = shutil.copy(PROGRAM, stick)
                if kind == "file":
                    open(os.path.join(stick, "portable"), "w").close()
                    kept = stick
                else:
                    kept = os.path.join(stick, "portable")
                    os.mkdir(kept)
                game, window = self.start("wine", game_copy, "--window", "--volume", str(volume))
                wait_for("the menu", lambda: (lambda image: image and shows_menu(PictureView(image)))(
                    self.x.grab(window)))
                self.x.keys("F12")
                shot = wait_for("the screenshot", lambda: glob.glob(os.path.join(kept, "quorbinex-*.png")))
                self.x.keys("Down", "Down", "Return")  # EXIT
                self.assertEqual(game.wait(timeout=READY_TIMEOUT_S), 1, game.stderr.read())
                self.assertTrue(read(shot[0]).startswith(b"\x89PNG\r\n\x1a\n"))
                with open(os.path.join(kept, "settings.json")) as file:
                    self.assertEqual(json.load(file)["volume"], volume)
        self.assertEqual(read(settings) if os.path.exists(settings) else None, before)
        self.assertEqual(set(glob.glob(os.path.join(pictures, "*.png"))), shots_before)


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    if missing_tools() or not shutil.which("wine"):
        print("skipped: wine, Xvfb, xdotool or xwd is missing")
        sys.exit(77)
    PROGRAM, SIM, LINUX_SIM, CONSOLE_CTRL, PROBE, PLANTED = map(os.path.abspath, sys.argv[1:7])
    unittest.main(argv=sys.argv[:1], verbosity=2)
