#!/usr/bin/env python3
"""soak_driver.py GAME_DIR MINUTES -- plays the sanitizer build of the game with random keys.

The keys come in rounds, most of the time in play: back to the main menu (quitting a game
with Escape and Y, leaving the end screens with Escape), the menu path into a mode chosen at
random and its Start, then a few seconds of both players' moves, cycles and drops, with the
quit prompt opened and left now and then; a few rounds visit the Scores, Credits or
key-binding screens instead, or type a name. Now and then any key at all comes between.
The keys and pauses follow from the seed alone (printed first; GEMLORN_SOAK_SEED=N sends the
same keys again), whatever the game does with them. The program is started again whenever
it ends normally. The run fails on a sanitizer report, a crash, a leak of the game's own
memory at exit, or a hang: no new frame for HANG_SECONDS while keys keep coming.
"""
import ctypes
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
KEY_GAP = 0.01  # and a gap before the same key again, most of the time
# Pauses are counted in the game's frames, so a busy machine that slows the game slows them
# alike; each also ends after PAUSE_SECONDS_PER_FRAME a frame, for a screen that presents
# none.
MENU_SLIDE = 26  # a menu that opens slides in or out for 23 frames, and reads no keys meanwhile
LOGO_FADE_FRAMES = 30  # frames presented once the logo has faded in and reads its keys
PAUSE_SECONDS_PER_FRAME = 0.15
MODE_NAMES = ["classic", "destroyer", "frenzy", "normal top score", "normal last out",
              "normal destroyer", "battle top score", "battle last out", "battle destroyer"]

# (X key name, weight) in play. Player 1: a d s w x; player 2: j l k i comma.
PLAY_KEYS = [
    ("s", 10), ("k", 10), ("a", 5), ("d", 5), ("j", 5), ("l", 5),
    ("w", 4), ("x", 3), ("i", 4), ("comma", 3),
]
# Any key at all: the menus' arrows, Return and Escape, the quit prompt's Y and N, letters
# and BackSpace for name entry.
WILD_KEYS = PLAY_KEYS + [
    ("Return", 6), ("Down", 4), ("Up", 3), ("Left", 2), ("Right", 2),
    ("Escape", 2), ("y", 2), ("n", 2), ("space", 2),
    ("e", 1), ("m", 1), ("o", 1), ("BackSpace", 1), ("Tab", 1),
]
WILD_SHARE = 0.05
# From the main menu with "Play" highlighted, into each of the nine modes (in mode order)
# and "Start".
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
# The Scores, Credits and key-binding screens.
SCREEN_PATHS = [
    "Down Down Return Return", "Down Down Return Down Return Down Return",
    "Down Down Down Return", "Down Return Down Down Down Return Return Return",
]
SCREEN_SHARE = 0.05
# Quits a game, with its quit prompt open or not (Y in the prompt quits, in play it does
# nothing; Escape opens the prompt, and a second Escape would close it), waits out the
# closing, and backs out of the end screens and menus to the main menu, where Escape moves
# to "Exit" and Down wraps round to "Play". A two-player game comes back to the main menu, a
# one-player game through its name entry and score table.
BACK_TO_MAIN = ["y"] + ["Escape", 10, "y", 30] * 2 + ["Escape", MENU_SLIDE] * 3 + ["Down"]
COUNT_DOWN = 50  # the game's opening and count-down (ten frames), which read no keys
PLAY_KEYS_COUNT = (10, 40)  # keys of one game, at random


def pick(rng, table):
    return rng.choices([k for k, _ in table], [w for _, w in table])[0]


def rounds(rng):
    """Everything the driver sends, as X key names and pauses in frames, for ever."""
    while True:
        yield from BACK_TO_MAIN
        if rng.random() < SCREEN_SHARE:
            for key in rng.choice(SCREEN_PATHS).split():
                yield from (key, MENU_SLIDE)
            for _ in range(rng.randint(5, 30)):
                yield pick(rng, WILD_KEYS)
            continue
        path = rng.choice(MODE_PATHS).split()
        for key in path[:-1]:
            yield from (key, MENU_SLIDE) if key == "Return" else (key,)
        yield path[-1]  # Start: the game's opening follows
        yield COUNT_DOWN
        for _ in range(rng.randint(*PLAY_KEYS_COUNT)):
            r = rng.random()
            if r < WILD_SHARE:
                yield pick(rng, WILD_KEYS)
            elif r < WILD_SHARE + 0.01:
                yield from ("Escape", 10, rng.choice(["n", "Escape"]))  # the prompt, left
            else:
                yield pick(rng, PLAY_KEYS)
        if rng.random() < 0.3:  # a name for a table the game may have placed
            for _ in range(rng.randint(1, 6)):
                yield rng.choice("abcdefghijklmnopqrstuvwxyz")
            yield "Return"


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
    """frames, games, menu screens, then the games of each mode; None while unreadable."""
    try:
        with open(path) as f:
            values = [int(v) for v in f.read().split()]
    except (OSError, ValueError):
        return None
    return values if len(values) == 3 + len(MODE_NAMES) else None


def window_id():
    out = subprocess.run(["xdotool", "search", "--name", "^Gemlorn$"],
                         capture_output=True, text=True).stdout.split()
    return out[-1] if out else None


class XKeys:
    """Real X key events through the XTest extension, as xdotool sends them, on one
    connection of the driver's own instead of a process per key."""

    def __init__(self):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        if not self.display:
            fail("no X display for the keys")
        self.codes = {}

    def send(self, key, down):
        if key not in self.codes:
            sym = self.x11.XStringToKeysym(key.encode())
            self.codes[key] = self.x11.XKeysymToKeycode(self.display, sym)
        self.xtst.XTestFakeKeyEvent(self.display, self.codes[key], 1 if down else 0, 0)
        self.x11.XFlush(self.display)

    def press(self, key):
        self.send(key, True)
        time.sleep(KEY_HOLD)
        self.send(key, False)
        time.sleep(KEY_GAP)


def focus():
    wid = window_id()
    if wid:
        subprocess.run(["xdotool", "windowfocus", wid], capture_output=True)
    return wid is not None


def fail(message, log=None):
    print("soak: FAILED: " + message)
    if log and os.path.exists(log):
        with open(log, errors="replace") as f:
            print(f.read()[-6000:])
    sys.exit(1)


def isolated(command):
    """The random keys can reach Join a Game and type a name: the game runs in a network of its
    own with nothing in it, so nothing typed is ever looked up or reached off this machine."""
    if shutil.which("unshare") and subprocess.call(["unshare", "-n", "true"],
                                                   stderr=subprocess.DEVNULL) == 0:
        return ["unshare", "-n", "--"] + command
    print("soak: no network of its own (unshare -n refused): the game runs on the machine's")
    return command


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
    command = isolated([program])

    seed = int(os.environ.get("GEMLORN_SOAK_SEED", int(time.time())))
    print("soak: seed %d (GEMLORN_SOAK_SEED=%d scripts/soak.sh %g sends the same keys again)"
          % (seed, seed, minutes), flush=True)
    keys = rounds(random.Random(seed))
    x_keys = XKeys()
    deadline = time.time() + minutes * 60
    presses = runs = refused = 0
    refused_in_a_row = 0
    totals = [0] * (3 + len(MODE_NAMES))  # frames, games, menu screens, games by mode
    while time.time() < deadline:
        runs += 1
        log = os.path.join(work, "run%d.log" % runs)
        if os.path.exists(beat):
            os.remove(beat)
        with open(log, "w") as out:
            proc = subprocess.Popen(command, env=env, stdout=out, stderr=subprocess.STDOUT)
        last_frames, last_change = -1, time.time()
        counts = None
        focused, focused_at = False, presses
        pause_until, pause_deadline = 0, 0
        while proc.poll() is None and time.time() < deadline:
            frames = counts[0] if counts else 0
            # The window takes the focus once it is there (again while the logo fades in: a
            # window that has just appeared may lose it), and again now and then.
            if not focused or frames < LOGO_FADE_FRAMES or presses - focused_at >= 10:
                focused, focused_at = focus(), presses
            # The logo reads no keys while it fades in: they wait for its first frames.
            if not focused or frames < LOGO_FADE_FRAMES:
                time.sleep(0.1)
            elif frames < pause_until and time.time() < pause_deadline:
                time.sleep(0.01)
            else:
                key = next(keys)
                if isinstance(key, int):
                    pause_until = frames + key
                    pause_deadline = time.time() + key * PAUSE_SECONDS_PER_FRAME
                else:
                    x_keys.press(key)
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
    print("soak: games by mode: " + ", ".join(
        "%s %d" % (name, n) for name, n in zip(MODE_NAMES, totals[3:])))
    if refused:
        print("soak: %d starts found no X display and were tried again" % refused)


if __name__ == "__main__":
    main()
