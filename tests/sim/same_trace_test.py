#!/usr/bin/env python3
"""The simulator's trace of one whole session is the same file whatever compiled it.

Both the g++ build and the clang build run this against one committed digest, so a difference
between compilers (the order in which C++ leaves a call's arguments to be worked out, say) fails
in one of them. The page, built by emscripten, is held to the simulator's trace by its own test.

    same_trace_test.py QUORBINEX_SIM SCRIPT DIGEST_FILE
"""
import hashlib
import subprocess
import sys
import tempfile
from pathlib import Path


def main(sim: str, script: str, digest_file: str) -> int:
    expected = Path(digest_file).read_text().strip()
    with tempfile.TemporaryDirectory() as work:
        trace = Path(work) / "trace.jsonl"
        run = subprocess.run([sim, "--keys-file", script, "--trace", str(trace)],
                             capture_output=True, text=True, timeout=120)
        if run.returncode != 0 or run.stdout.splitlines()[-1:] != ["end: exit 1 at 48000 ms"]:
            print(f"the session did not end with EXIT at 48000 ms: status {run.returncode}\n"
                  f"{run.stdout}{run.stderr}")
            return 1
        data = trace.read_bytes()
    found = hashlib.sha256(data).hexdigest()
    if found == expected:
        return 0
    print(f"the trace of {script} ({len(data)} bytes) has SHA-256 {found}, not {expected}.\n"
          "Compare the two builds' traces of it (quorbinex-sim --keys-file SCRIPT --trace FILE);\n"
          f"where the game's calls were meant to change, write the new digest to {digest_file}.")
    return 1


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
