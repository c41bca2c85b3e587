#!/usr/bin/env python3
"""soak_driver.py GAME_DIR MINUTES -- plays the sanitizer build of the game with random keys.

The keys are weighted toward play: both players' moves and drops, the menu keys that lead
into games, Escape and Y/N for the quit prompt, letters for name entry. The program is started
again whenever it ends normally. The run fails on a sanitizer report, a crash, a leak of the
game's own memory at exit, or a hang: no new frame for HANG_SECONDS while keys keep coming.
"""
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HANG_SECONDS = 10
KEY_HOLD = 0.06  # the game polls its key array once a frame: a press must span frames

# (X key name, weight). Player 1: a d s w x; player 2: j l k i comma; the menus: arrows,
# Return, Escape; the quit prompt: y n; name entry: letters and BackSpace.
KEYS = [
    ("s", 14), ("a", 6), ("d", 6), ("w", 4), ("x", 3),
    ("k", 8), ("j", 4), ("l", 4), ("i", 3), ("comma", 2),
    ("Return", 12), ("Down", 8), ("Up", 5), ("Left", 4), ("Right", 4),
    ("Escape", 4), ("y", 3), ("n", 2), ("space", 2),
    ("e", 1), ("m", 1), ("o", 1), ("BackSpace", 1), ("Tab", 1),
]
# Key sequences a player uses often: from the main menu with "Play" highlighted, into each of
# the nine modes and "Start"; the Scores, Credits and key-binding screens. Sent now and then,
# they bring the random play into every corner far more often than single keys would.
MODE_PATHS = [
    "Return Return Return Up Return", "Return Return Down Return Up Return",
    "Return Return Down Down Return Up Return",
    "Return Down Return Return Return Up Return",
    "Return Down Return Return Down Return Up Return",
    "Return Down Return Return Down Down Return Up Return",
    "Return Down Return Down Return Return Up Return",
    "Return Down Return Down Return Down Return Up Return",
    "Return Down Return Down Return Down Down Return Up Return",
]
SCREEN_PATHS = [
    "Down Down Return Return", "Down Down Return Down Return Down Return",
    "Down Down Down Return", "Down Return Down Down Down Return Return Return",
]
MACRO_SHARE = 0.04
NAMES = [k for k, _ in KEYS]
WEIGHTS = [w for _, w in KEYS]

ERROR_LINE = re.compile(r"ERROR: AddressSanitizer|runtime error:|SUMMARY: UndefinedBehaviorSanitizer")


def own_leaks(report, source_root):
    """The leak blocks of an LSan report with a frame in the game's own sources.

    A frame counts when it is symbolized to a file of this tree (src/, tools/ or tests/), so
    neither the sanitizer's own sources nor the library's ALSA driver, whose module is
    unloaded at exit and then shows without symbols or under a wrong module, pass for the
    game's."""
    own_frame = re.compile(r" in .* %s/(src|tools|tests)/[^ :]+:\d+" % re.escape(source_root))
    blocks = re.split(r"\n(?=(?:Direct|Indirect) leak of)", report)
    return [b for b in blocks
            if re.match(r"(Direct|Indirect) leak of", b) and own_frame.search(b)]


def read_counts(path):
    try:
        with open(path) as f:
            frames, games, menus = (int(v) for v in f.read().split())
            return frames, games, menus
    except (OSError, ValueError):
        return None


def window_id():
    out = subprocess.run(["xdotool", "search", "--name", "^Gemlorn$"],
                         capture_output=True, text=True).stdout.split()
    return out[-1] if out else None


def press(key):
    wid = window_id()
    if wid:
        subprocess.run(["xdotool", "windowfocus", wid], capture_output=True)
    subprocess.run(["xdotool", "keydown", key], capture_output=True)
    time.sleep(KEY_HOLD)
    subprocess.run(["xdotool", "keyup", key], capture_output=True)


def fail(message, log=None):
    print("soak: FAILED: " + message)
    if log and os.path.exists(log):
        with open(log, errors="replace") as f:
            print(f.read()[-6000:])
    sys.exit(1)


def main():
    game_dir, minutes = sys.argv[1], float(sys.argv[2])
    source_root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    work = tempfile.mkdtemp(prefix="gemlorn-soak-")
    shutil.copytree(game_dir, os.path.join(work, "game"))
    home = os.path.join(work, "home")
    os.makedirs(home)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\n")  # the mixer runs, the sound goes nowhere
    bindir = os.path.join(work, "bin")
    os.makedirs(bindir)
    with open(os.path.join(bindir, "xmessage"), "w") as f:
        f.write("#!/bin/sh\nexit 0\n")
    os.chmod(os.path.join(bindir, "xmessage"), 0o755)
    beat = os.path.join(work, "heartbeat")
    env = dict(os.environ, HOME=home, PATH=bindir + ":" + os.environ["PATH"],
               GEMLORN_HEARTBEAT=beat,
               ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:exitcode=99",
               UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=98")
    program = os.path.join(work, "game", "gemlorn_soak")

    rng = random.Random(int(os.environ.get("GEMLORN_SOAK_SEED", time.time())))
    deadline = time.time() + minutes * 60
    presses = runs = refused = 0
    refused_in_a_row = 0
    totals = [0, 0, 0]  # frames, games, menu screens, over all runs
    while time.time() < deadline:
        runs += 1
        log = os.path.join(work, "run%d.log" % runs)
        if os.path.exists(beat):
            os.remove(beat)
        with open(log, "w") as out:
            proc = subprocess.Popen([program], env=env, stdout=out, stderr=subprocess.STDOUT)
        last_frames, last_change = -1, time.time()
        counts = None
        while proc.poll() is None and time.time() < deadline:
            if rng.random() < MACRO_SHARE:
                keys = rng.choice(MODE_PATHS + MODE_PATHS + SCREEN_PATHS).split()
            else:
                keys = [rng.choices(NAMES, WEIGHTS)[0]]
            for key in keys:
                press(key)
                presses += 1
            counts = read_counts(beat) or counts
            frames = counts[0] if counts else 0
            if frames != last_frames:
                last_frames, last_change = frames, time.time()
            elif time.time() - last_change > HANG_SECONDS:
                proc.send_signal(signal.SIGABRT)
                proc.wait()
                fail("no new frame for %d s (run %d, after %d key presses)"
                     % (HANG_SECONDS, runs, presses), log)
        stopped_here = proc.poll() is None
        if stopped_here:  # time is up: the driver ends the game itself
            proc.terminate()
            try:
                proc.wait(20)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        counts = read_counts(beat) or counts
        if counts and counts[0] > 0:
            refused_in_a_row = 0
        if counts:
            totals = [t + c for t, c in zip(totals, counts)]
        with open(log, errors="replace") as f:
            report = f.read()
        # A game the driver stopped itself may end by any signal on the way out of the
        # library's own shutdown; only a game that dies on its own has crashed.
        if proc.returncode < 0 and not stopped_here:
            fail("the game died of signal %d (run %d)" % (-proc.returncode, runs), log)
        if ERROR_LINE.search(report):
            fail("sanitizer report (run %d)" % runs, log)
        if "LeakSanitizer" in report:
            leaks = own_leaks(report, source_root)
            if leaks:
                fail("memory of the game's own leaked at exit (run %d):\n%s"
                     % (runs, "\n".join(leaks[:5])))
            # What leaked is the libraries' own: the exit is otherwise a normal one.
        elif proc.returncode == 1 and "cannot start" in report and refused_in_a_row < 2:
            # The X server turned the connection away (seen on a loaded machine): the game
            # said so and ended cleanly. Try again; three in a row is a failure.
            refused += 1
            refused_in_a_row += 1
            time.sleep(1)
            continue
        elif proc.returncode != 0 and not stopped_here:
            fail("the game ended with status %d (run %d)" % (proc.returncode, runs), log)
    shutil.rmtree(work, ignore_errors=True)
    print("soak: %d key presses, %d runs of the program, %d games, %d menu screens, %d frames"
          % (presses, runs, totals[1], totals[2], totals[0]))
    if refused:
        print("soak: %d starts found no X display and were tried again" % refused)


if __name__ == "__main__":
    main()
