#!/usr/bin/env python3
"""What the window host does to the game's timing and how much processor it takes.

Runs `quorbinex --replay FILE --trace TRACE --trace-clock real` on an Xvfb of its own (SDL's dummy
audio driver), with a replay that starts a game and moves the box so that the first ten balls
come back (about a minute of play), then goes back to the menu and chooses EXIT. The trace's
times are real ones (--trace-clock real); it prints:
  - the frame period in play, from one kbhit to the next in the trace, against the 10 ms the
    game asks for (median, 99th percentile, worst);
  - the loading screen's wall time against its 5.3 s of waits;
  - the process's processor share (all its threads) while the menu waits for a key and while
    play runs.

With --screen WxH the X screen has that size (default 1600x1200); with --fullscreen the game
starts in full screen under openbox (a small window manager that grants it), the picture
scaled as --fit says (default sharp): 1366x768 is the laptop whose whole factors would leave
37.5 % of the screen black. --renderer passes the program's option on (default: none given,
auto): `gpu` measures SDL's renderer path even where Mesa's llvmpipe draws for it. With --wine the
program is the Windows build's quorbinex.exe, run in wine with a wine of its own (a prefix in a
scratch folder, its wineserver started here, whose processor share is printed too).

Usage: bench/window_timing.py PATH/TO/quorbinex [--screen WxH] [--fullscreen [--fit whole|sharp]]
                              [--renderer auto|gpu|cpu] [--keep-trace FILE]
       bench/window_timing.py --wine PATH/TO/quorbinex.exe [the same options]
A benchmark, not a test: it prints figures and judges nothing."""

import argparse
import contextlib
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

MENU_AT_MS = 6000         # the loading screen is over by then
ENTER_AT_MS = 12000       # the menu waits for a key from MENU_AT_MS to here
FRAME_MS = 10.06          # the frame period expected, to place the box moves in time
# The first ten balls arrive every 552 frames from frame 276 on, at these heights; the box (top
# `by`, hit when by - 20 < y < by + 80) is moved 12 pixels a key, half-way between arrivals.
ARRIVALS_Y = [338, 102, 178, 414, 262, 26, 254, 422, 186, 94]
BOX_START = 409
PLAY_FRAMES = 276 + 552 * 9 + 100


def box_moves():
    """(frame, key, count) for each move, each taking its keys at two frames a key."""
    moves, by = [], BOX_START
    for index, y in enumerate(ARRIVALS_Y):
        target = by
        while not (target - 20 < y < target + 80):
            target += -12 if target - 20 >= y else 12
        steps = (target - by) // 12
        if steps:
            frame = 100 if index == 0 else 276 + 552 * (index - 1) + 276
            moves.append((frame, "down" if steps > 0 else "up", abs(steps)))
        by = target
    return moves


def key_script(play_end_ms):
    tokens = [f"@{ENTER_AT_MS}", "enter"]
    for frame, key, count in box_moves():
        tokens += [f"@{ENTER_AT_MS + round(frame * FRAME_MS)}", f"{key}*{count}"]
    return " ".join(tokens + [f"@{play_end_ms}", "esc", "down", "down", "enter"]) + "\n"


def cpu_ticks(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime, all threads


def cpu_shares(pids, started, from_ms, to_ms):
    """Each process's share of one core between two moments of the run."""
    def sleep_until(ms):
        delay = started + ms / 1000 - time.monotonic()
        if delay > 0:
            time.sleep(delay)
    sleep_until(from_ms)
    ticks, begun = [cpu_ticks(pid) for pid in pids], time.monotonic()
    sleep_until(to_ms)
    elapsed = time.monotonic() - begun
    return [(cpu_ticks(pid) - before) / CLOCK_TICKS / elapsed for pid, before in zip(pids, ticks)]


def start_xvfb(screen):
    read_end, write_end = os.pipe()
    # -noreset: a server that resets when its last client leaves turns away one that comes then.
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{screen}x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as reader:
        return server, ":" + reader.readline().strip()


def start_window_manager(env):
    manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 30
    while "window id" not in subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                                            capture_output=True, text=True).stdout:
        if time.monotonic() > deadline:
            raise SystemExit("openbox did not start")
        time.sleep(0.1)
    return manager


def start_wine(scratch, env, cleanup):
    """A wine of its own in `scratch`, booted: its wineserver and the environment that uses it."""
    env = dict(env, WINEPREFIX=os.path.join(scratch, "wine"), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=,winealsa.drv=d")  # no Mono, Gecko or ALSA
    os.mkdir(env["WINEPREFIX"])
    server = subprocess.Popen(["wineserver", "--foreground", "--persistent"], env=env)

    def end_wine():  # the prefix's processes and its server, before the folder goes
        subprocess.run(["wineserver", "--kill"], env=env)
        server.wait()
    cleanup.callback(end_wine)
    subprocess.run(["wineboot", "--init"], env=env, check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, timeout=300)
    return server, env


def stop(process):
    process.terminate()
    process.wait()


def percentile(sorted_values, fraction):
    return sorted_values[min(len(sorted_values) - 1, int(fraction * len(sorted_values)))]


def report(trace_path, menu_cpu, play_cpu, server_play_cpu):
    calls = [json.loads(line) for line in open(trace_path)]
    first_menu = next(i for i, c in enumerate(calls) if c["op"] == "cleardevice")
    loading_start = next(i for i, c in enumerate(calls) if c["op"] == "setbkcolor") + 1
    loading_ms = calls[first_menu]["t"] - calls[loading_start]["t"]

    periods, last_kbhit, slow_frame = [], None, False
    for call in calls:
        if call["op"] == "delay" and call["args"][0] != 10:
            slow_frame = True  # the speed-up's 100 ms stand-still is no frame period
        if call["op"] == "kbhit":
            if last_kbhit is not None and not slow_frame:
                periods.append(call["t"] - last_kbhit)
            last_kbhit, slow_frame = call["t"], False
    periods.sort()
    ended = calls[-1]

    print(f"frames of play measured: {len(periods)}")
    print(f"frame period: median {statistics.median(periods):.3f} ms, 99th percentile "
          f"{percentile(periods, 0.99):.3f} ms, worst {periods[-1]:.3f} ms, best {periods[0]:.3f} ms "
          f"(the game asks for 10 ms)")
    print(f"loading screen: {loading_ms:.1f} ms of wall time for 5300 ms of waits "
          f"({(loading_ms / 5300 - 1) * 100:+.2f} %)")
    print(f"processor: {menu_cpu * 100:.2f} % of a core while the menu waits, "
          f"{play_cpu * 100:.2f} % in play")
    if server_play_cpu is not None:
        print(f"wineserver: {server_play_cpu * 100:.2f} % of a core in play")
    print(f"last call: {ended['op']} at {ended['t']:.0f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--keep-trace")
    parser.add_argument("--screen", default="1600x1200")
    parser.add_argument("--fullscreen", action="store_true")
    parser.add_argument("--fit", choices=("whole", "sharp"), default="sharp")
    parser.add_argument("--renderer", choices=("auto", "gpu", "cpu"))
    parser.add_argument("--wine", action="store_true")
    args = parser.parse_args()

    with contextlib.ExitStack() as cleanup:
        server, display = start_xvfb(args.screen)
        cleanup.callback(stop, server)
        scratch = cleanup.enter_context(tempfile.TemporaryDirectory())
        trace = args.keep_trace or os.path.join(scratch, "trace.jsonl")
        play_end_ms = ENTER_AT_MS + round(PLAY_FRAMES * FRAME_MS)
        # Settings of its own: the run's options must not become the user's.
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_CONFIG_HOME=scratch)
        program, wine_server = [args.program], None
        if args.wine:
            wine_server, env = start_wine(scratch, env, cleanup)
            program = ["wine", args.program]  # which execs wine's loader: the program keeps the pid
        screen_options = []
        if args.fullscreen:
            cleanup.callback(stop, start_window_manager(env))
            screen_options = ["--fullscreen", "--fit", args.fit]
        if args.renderer:
            screen_options += ["--renderer", args.renderer]
        started = time.monotonic()
        replay = os.path.join(scratch, "replay.txt")
        with open(replay, "w") as out:
            out.write(key_script(play_end_ms))
        run = subprocess.Popen([*program, "--replay", replay, "--trace", trace, "--trace-clock", "real",
                                *screen_options], env=env)
        measured = [run.pid] + ([wine_server.pid] if wine_server else [])
        menu_cpu = cpu_shares(measured, started, MENU_AT_MS + 500, ENTER_AT_MS - 500)[0]
        play_cpu, *server_play_cpu = cpu_shares(measured, started, ENTER_AT_MS + 1000, play_end_ms - 1000)
        print(f"quorbinex{' in wine' if args.wine else ''} on {args.screen}" +
              (f", full screen, fit {args.fit}" if args.fullscreen else "") +
              (f", renderer {args.renderer}" if args.renderer else "") +
              f": status {run.wait()}")
        report(trace, menu_cpu, play_cpu, server_play_cpu[0] if server_play_cpu else None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
