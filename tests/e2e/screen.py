#!/usr/bin/python3
"""screen.py -- what the end-to-end scripts see of the game's window.

  screen.py shot FILE             the game's window as a PNG (exit 1 when there is none)
  screen.py wait-change FILE SECONDS [X Y W H]
                                  waits until the window differs from FILE (in the region)
  screen.py wait-like FILE SECONDS [X Y W H]
                                  waits until the window looks like FILE again (in the region)
  screen.py colours FILE X Y W H  the distinct colours of a region, most frequent first
  screen.py size FILE             the picture's width and height

Coordinates are the window's own, in the picture the game draws (halved for a doubled window).
"""
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageGrab

TOLERANCE = 0.002  # share of a region's pixels that may differ and still count as alike


def window_geometry():
    ids = subprocess.run(["xdotool", "search", "--name", "^Gemlorn$"],
                         capture_output=True, text=True).stdout.split()
    for wid in reversed(ids):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", wid],
                             capture_output=True, text=True).stdout
        g = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if g and int(g.get("WIDTH", 0)) > 1:
            return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])
    return None


def grab():
    g = window_geometry()
    if not g:
        return None
    x, y, w, h = g
    try:
        image = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=None)
    except OSError:
        return None
    if w >= 640 and h >= 480 and w % 2 == 0 and h % 2 == 0 and looks_doubled(image):
        image = image.resize((w // 2, h // 2), Image.NEAREST)
    return image


def looks_doubled(image):
    """A doubled window repeats every pixel in two-by-two squares."""
    half = image.resize((image.width // 2, image.height // 2), Image.NEAREST)
    again = half.resize(image.size, Image.NEAREST)
    return ImageChops.difference(image, again).getbbox() is None


def region(image, args):
    if len(args) == 4:
        x, y, w, h = (int(a) for a in args)
        return image.crop((x, y, x + w, y + h))
    return image


def differing_share(a, b):
    if a.size != b.size:
        return 1.0
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB")).convert("L")
    changed = sum(diff.point(lambda v: 255 if v else 0).histogram()[255:])
    return changed / float(a.width * a.height)


def wait(reference_file, seconds, area, want_change):
    reference = region(Image.open(reference_file), area)
    deadline = time.time() + float(seconds)
    while time.time() < deadline:
        image = grab()
        if image is not None:
            share = differing_share(region(image, area), reference)
            if (share > TOLERANCE) == want_change:
                return 0
        time.sleep(0.1)
    return 1


def main():
    command, args = sys.argv[1], sys.argv[2:]
    if command == "shot":
        deadline = time.time() + 30
        while time.time() < deadline:
            image = grab()
            if image is not None:
                image.save(args[0])
                return 0
            time.sleep(0.1)
        return 1
    if command == "wait-change":
        return wait(args[0], args[1], args[2:], True)
    if command == "wait-like":
        return wait(args[0], args[1], args[2:], False)
    if command == "colours":
        counts = region(Image.open(args[0]).convert("RGB"), args[1:]).getcolors(1 << 16) or []
        for n, colour in sorted(counts, reverse=True):
            print("%d %d %d %d" % ((n,) + colour))
        return 0
    if command == "size":
        print("%d %d" % Image.open(args[0]).size)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
