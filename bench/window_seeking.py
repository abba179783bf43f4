#!/usr/bin/env python3
"""How long a seek takes in the window, end to end, and what watching fast costs.

Runs `quorbinex --replay FILE` on an Xvfb of its own (SDL's dummy audio driver) with a replay of
dense play, written by quorbinex-recorded-game: the benchmarks' returning player (a key nearly
every frame, the box kept level with the ball, a new game from the menu when one is lost). For a
ten-minute and a one-hour replay it pauses, then times each seek from the key sent by xdotool
to the title saying the moment sought (which the window shows once the picture of that moment
is up): End (from the start, a run at full speed to the end), Left (back 5 s: a new run from
power-on at full speed to there), Down (60 s back), Home (the start). Then, for the ten-minute
replay played on from a minute in, the process's share of a core over 4 s at 1x and at 8x, and the
time and share that as fast as the machine allows takes for the rest of it.

Usage: bench/window_seeking.py PATH/TO/quorbinex PATH/TO/quorbinex-recorded-game
A benchmark, not a test: it prints figures and judges nothing."""

import contextlib
import os
import re
import subprocess
import sys
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")
def start_xvfb():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1600x1200x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reader:
        return server, ":" + reader.readline().strip()


def stop(process):
    process.terminate()
    process.wait()


class Window:
    def __init__(self, env, run):
        self.env = env
        self.run = run
        deadline = time.monotonic() + 60
        while not (ids := self.xdotool("search", "--all", "--pid", str(run.pid), "--name", "^QUORBINEX").split()):
            if time.monotonic() > deadline or run.poll() is not None:
                raise SystemExit("the window did not open")
            time.sleep(0.05)
        self.id = ids[0]
        self.xdotool("windowfocus", "--sync", self.id)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True).stdout

    def title(self):
        return self.xdotool("getwindowname", self.id).strip()

    def key_until(self, key, pattern):
        """Seconds from sending `key` to the title matching `pattern`."""
        begun = time.monotonic()
        self.xdotool("key", key)
        while not re.fullmatch(pattern, self.title()):
            if time.monotonic() - begun > 120:
                raise SystemExit(f"after {key}, the title says {self.title()!r}")
        return time.monotonic() - begun


def ticks_of(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, all threads


def cpu_share(pid, seconds):
    before, begun = ticks_of(pid), time.monotonic()
    time.sleep(seconds)
    return (ticks_of(pid) - before) / CLOCK_TICKS / (time.monotonic() - begun)


def main():
    program, dense_replay = sys.argv[1:3]
    with contextlib.ExitStack() as cleanup:
        server, display = start_xvfb()
        cleanup.callback(stop, server)
        scratch = cleanup.enter_context(tempfile.TemporaryDirectory())
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=scratch)
        for minutes in (10, 60):
            replay = os.path.join(scratch, f"dense-{minutes}.txt")
            with open(replay, "w") as out:
                subprocess.run([dense_replay, str(minutes)], stdout=out, check=True)
            run = subprocess.Popen([program, "--replay", replay], env=env, stderr=subprocess.DEVNULL)
            window = Window(env, run)
            of = r" of [\d:.]+, "
            window.key_until("space", rf"QUORBINEX - watching .*{of}1x, paused")
            lines = sum(1 for _ in open(replay))
            print(f"{minutes}-minute replay, a key every frame ({lines} lines, "
                  f"{os.path.getsize(replay) / 1e6:.1f} MB), paused, each seek until the title says it:")
            # The game stands where its last key left it, at the end or just before.
            start = window.title()
            end = window.key_until("End", rf"(?!{re.escape(start)}$)QUORBINEX - watching .*{of}1x, paused")
            at = re.search(r"watching ([\d:.]+) of", window.title()).group(1)
            print(f"  End (to {at}): {end * 1000:.0f} ms")
            for key, label in (("Left", "5 s back"), ("Down", "60 s back"), ("Home", "the start")):
                before = window.title()
                seconds = window.key_until(key, rf"(?!{re.escape(before)}$)QUORBINEX - watching .*{of}1x, paused")
                at = re.search(r"watching ([\d:.]+) of", window.title()).group(1)
                print(f"  {key} ({label}, to {at}): {seconds * 1000:.0f} ms")
            if minutes == 10:
                # In play, a minute in.
                window.key_until("Up", rf"QUORBINEX - watching 1:00\.00{of}1x, paused")
                window.key_until("space", rf"QUORBINEX - watching .*{of}1x")
                shares = [("1x", cpu_share(run.pid, 4))]
                for speed in ("2x", "4x", "8x"):
                    window.key_until("bracketright", rf"QUORBINEX - watching .*{of}{speed}")
                shares.append(("8x", cpu_share(run.pid, 4)))
                print("  processor, the whole process, watching: " +
                      ", ".join(f"{share * 100:.1f} % of a core at {speed}" for speed, share in shares))
                before, at = ticks_of(run.pid), window.title()
                seconds = window.key_until("bracketright", r"QUORBINEX - watching [\d:.]+" + of + r"max, paused")
                share = (ticks_of(run.pid) - before) / CLOCK_TICKS / seconds
                from_at = re.search(r"watching ([\d:.]+) of", at).group(1)
                print(f"  from {from_at} on at max to the end: "
                      f"{seconds:.2f} s, {share * 100:.0f} % of a core")
            stop(run)
    return 0


if __name__ == "__main__":
    sys.exit(main())
