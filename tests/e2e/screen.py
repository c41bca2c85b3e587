#!/usr/bin/python3
"""screen.py -- what the end-to-end scripts see of the game's window.

  screen.py shot FILE             the game's window as a PNG (exit 1 when there is none)
  screen.py wait-change FILE SECONDS [X Y W H]
                                  waits until the window differs from FILE (in the region)
  screen.py wait-like FILE SECONDS [X Y W H]
                                  waits until the window looks like FILE again (in the region)
  screen.py wait-still SECONDS [X Y W H]
                                  waits until the window holds still (in the region)
  screen.py alike A B SHARE [X Y W H]
                                  whether at most SHARE of the pictures' pixels differ (in the region)
  screen.py colours FILE X Y W H  the distinct colours of a region, most frequent first
  screen.py tiled TILES MAP TW TH OUT
                                  a tiled background as the game shows it: MAP's rows of
                                  tile numbers, each a TW x TH tile of the TILES sheet
  screen.py size FILE             the picture's width and height
  screen.py wait-text FONT FW FH TEXT SECONDS [X Y W H]
                                  waits until TEXT, drawn with the glyphs of the font sheet
                                  FONT (a PCX of FW x FH cells, 16 to a row), shows in the
                                  window (in the region); prints where
  screen.py wait-menu-text DAT FONTS TEXT SECONDS [X Y W H]
                                  the same for a text in one of the menu fonts of the data
                                  file DAT (FONTS: object names parted by commas, e.g.
                                  menu_font,menu_font_big), in the menus' palette; looks at
                                  least once, so SECONDS 0 asks whether it shows now
  screen.py picture PCX OUT       a PCX picture as the game shows it (six-bit palette)
  screen.py data-picture DAT NAME OUT
                                  the same for a PCX object of the game's data file
  screen.py read-text FONT FW FH X Y N
                                  the N characters shown at X Y in the theme font FONT (a
                                  PCX of 16 FW x FH glyphs a row), '?' where none matches

Coordinates are the window's own, in the picture the game draws (divided by the multiple of a
window two, three or more times its size; in full screen, in the picture centred on the desktop).
"""
import subprocess
import sys
import time

from PIL import Image, ImageChops, ImageGrab

TOLERANCE = 0.002  # share of a region's pixels that may differ and still count as alike
CHANNEL_SLACK = 6  # per colour channel: the library widens six-bit palette values itself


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


SCREEN_SIZES = ((320, 240), (640, 480))  # the screens the game draws: front end, big theme


def desktop_size():
    out = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout
    return tuple(int(v) for v in out.split()[:2]) if len(out.split()) >= 2 else None


def grab():
    g = window_geometry()
    if not g:
        return None
    x, y, w, h = g
    try:
        image = ImageGrab.grab(bbox=(x, y, x + w, y + h), xdisplay=None)
    except OSError:
        return None
    if (w, h) == desktop_size():
        return full_screen_picture(image)
    for k in range(8, 1, -1):
        if w % k == 0 and h % k == 0 and w // k >= 320 and h // k >= 240 and looks_scaled(image, k):
            return image.resize((w // k, h // k), Image.NEAREST)
    return image


def looks_scaled(image, k):
    """A window of a whole multiple k repeats every pixel in k-by-k squares."""
    small = image.resize((image.width // k, image.height // k), Image.NEAREST)
    again = small.resize(image.size, Image.NEAREST)
    return ImageChops.difference(image, again).getbbox() is None


def full_screen_picture(image):
    """Full screen shows the picture at the largest whole multiple that fits, centred."""
    for sw, sh in SCREEN_SIZES:
        k = min(image.width // sw, image.height // sh)
        if k < 1:
            continue
        x, y = (image.width - k * sw) // 2, (image.height - k * sh) // 2
        picture = image.crop((x, y, x + k * sw, y + k * sh))
        if k == 1 or looks_scaled(picture, k):
            return picture.resize((sw, sh), Image.NEAREST)
    return image


def region(image, args):
    if len(args) == 4:
        x, y, w, h = (int(a) for a in args)
        return image.crop((x, y, x + w, y + h))
    return image


def differing_share(a, b):
    if a.size != b.size:
        return 1.0
    diff = ImageChops.difference(a.convert("RGB"), b.convert("RGB"))
    channels = [c.point(lambda v: 255 if v > CHANNEL_SLACK else 0) for c in diff.split()]
    marked = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
    changed = marked.histogram()[255]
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


def as_shown(picture):
    """A paletted picture through the library's six-bit palette, as the window shows it."""
    palette = picture.getpalette()[:768]
    six = [(v >> 2) * 255 // 63 for v in palette]
    shown = picture.copy()
    shown.putpalette(six)
    return shown.convert("RGB")


def data_object(path, name):
    """The bytes of a named object of an uncompressed library data file."""
    data = open(path, "rb").read()
    if data[:8] != b"slh.ALL.":
        raise SystemExit("not an uncompressed data file: " + path)
    count, pos = int.from_bytes(data[8:12], "big"), 12
    for _ in range(count):
        found = None
        while data[pos:pos + 4] == b"prop":
            kind, size = data[pos + 4:pos + 8], int.from_bytes(data[pos + 8:pos + 12], "big")
            if kind == b"NAME":
                found = data[pos + 12:pos + 12 + size].decode("latin-1")
            pos += 12 + size
        size = int.from_bytes(data[pos + 4:pos + 8], "big")
        body = data[pos + 12:pos + 12 + size]
        pos += 12 + size
        if found is not None and found.lower() == name.lower():
            return body
    raise SystemExit("no object %s in %s" % (name, path))


def text_pixels(font_file, fw, fh, text):
    """The opaque pixels of TEXT drawn with the sheet's glyphs: (x, y, colour) from its top left."""
    sheet = Image.open(font_file)
    shown = as_shown(sheet)
    pixels = []
    for i, ch in enumerate(text.encode("latin-1")):
        gx, gy = (ch % 16) * fw, (ch // 16) * fh
        for y in range(fh):
            for x in range(fw):
                if sheet.getpixel((gx + x, gy + y)) != 0:
                    pixels.append((i * fw + x, y, shown.getpixel((gx + x, gy + y))))
    return pixels


def menu_text_pixels(dat, font_name, text):
    """The opaque pixels of TEXT in a menu font of the data file (a block of MFT: the magic,
    the cell's width and height, 256 glyphs of rows of palette indices), coloured by the
    menus' palette (that of the data file's "menu" picture) as the window shows it."""
    import io
    font = data_object(dat, font_name)
    if font[:4] != b"MFT\x15":
        raise SystemExit("not a font: " + font_name)
    fw, fh = font[4], font[5]
    menu = Image.open(io.BytesIO(data_object(dat, "menu")))
    palette = menu.getpalette()[:768]
    shown = [(v >> 2) * 255 // 63 for v in palette]
    pixels = []
    for i, ch in enumerate(text.encode("latin-1")):
        glyph = font[6 + ch * fw * fh: 6 + (ch + 1) * fw * fh]
        for y in range(fh):
            for x in range(fw):
                c = glyph[y * fw + x]
                if c:
                    pixels.append((i * fw + x, y, tuple(shown[3 * c: 3 * c + 3])))
    return pixels


def find_text(image, pixels):
    """Where the text's pixels all show in the picture, or None."""
    if not pixels:
        return None
    near = lambda a, b: all(abs(p - q) <= CHANNEL_SLACK for p, q in zip(a, b))
    rgb = image.convert("RGB")
    data, w = rgb.load(), rgb.width
    ax, ay, acol = pixels[0]
    span_x = max(p[0] for p in pixels)
    span_y = max(p[1] for p in pixels)
    for y in range(ay, rgb.height - span_y + ay):
        for x in range(ax, w - span_x + ax):
            if not near(data[x, y], acol):
                continue
            ox, oy = x - ax, y - ay
            if all(near(data[ox + px, oy + py], c) for px, py, c in pixels):
                return ox, oy
    return None


def glyph_at(sheet, code, fw, fh):
    """The opaque pixels of one glyph of a font sheet: (x, y) to the colour shown."""
    gx, gy = (code % 16) * fw, (code // 16) * fh
    out = {}
    for y in range(fh):
        for x in range(fw):
            if sheet.getpixel((gx + x, gy + y)) != 0:
                out[(x, y)] = sheet.getpixel((gx + x, gy + y))
    return out


def read_text(image, font, fw, fh, x0, y0, n):
    sheet = Image.open(font)
    shown = as_shown(sheet)
    glyphs = {}
    for code in range(33, 127):
        pixels = glyph_at(sheet, code, fw, fh)
        if pixels:
            glyphs[chr(code)] = [(p, shown.getpixel((p[0] + (code % 16) * fw, p[1] + (code // 16) * fh)))
                                 for p in pixels]
    text = ""
    for i in range(n):
        best, best_size = "?", 0
        for ch, pixels in glyphs.items():
            if len(pixels) <= best_size:
                continue
            if all(max(abs(a - b) for a, b in zip(image.getpixel((x0 + i * fw + px, y0 + py))[:3], c))
                   <= CHANNEL_SLACK for (px, py), c in pixels):
                best, best_size = ch, len(pixels)
        text += best
    return text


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
    if command == "wait-still":
        deadline, before = time.time() + float(args[0]), None
        while time.time() < deadline:
            image = grab()
            if image is not None:
                now = region(image, args[1:])
                if before is not None and differing_share(now, before) <= TOLERANCE:
                    return 0
                before = now
            time.sleep(0.25)
        return 1
    if command == "alike":
        share = differing_share(region(Image.open(args[0]), args[3:]), region(Image.open(args[1]), args[3:]))
        return 0 if share <= float(args[2]) else 1
    if command == "colours":
        counts = region(Image.open(args[0]).convert("RGB"), args[1:]).getcolors(1 << 16) or []
        for n, colour in sorted(counts, reverse=True):
            print("%d %d %d %d" % ((n,) + colour))
        return 0
    if command == "picture":
        as_shown(Image.open(args[0])).save(args[1])
        return 0
    if command == "data-picture":
        import io
        as_shown(Image.open(io.BytesIO(data_object(args[0], args[1])))).save(args[2])
        return 0
    if command == "tiled":
        sheet = as_shown(Image.open(args[0]))
        tw, th = int(args[2]), int(args[3])
        rows = [[int(v) for v in line.split()] for line in open(args[1]) if line.split()]
        out = Image.new("RGB", (tw * len(rows[0]), th * len(rows)))
        per_row = sheet.width // tw
        for y, row in enumerate(rows):
            for x, tile in enumerate(row):
                sx, sy = (tile % per_row) * tw, (tile // per_row) * th
                out.paste(sheet.crop((sx, sy, sx + tw, sy + th)), (x * tw, y * th))
        out.save(args[4])
        return 0
    if command == "wait-text":
        pixels = text_pixels(args[0], int(args[1]), int(args[2]), args[3])
        deadline, area = time.time() + float(args[4]), args[5:]
        while time.time() < deadline:
            image = grab()
            if image is not None:
                found = find_text(region(image, area), pixels)
                if found:
                    print("%d %d" % found)
                    return 0
            time.sleep(0.2)
        return 1
    if command == "wait-menu-text":
        fonts = [menu_text_pixels(args[0], name, args[2]) for name in args[1].split(",")]
        deadline, area = time.time() + float(args[3]), args[4:]
        while True:
            image = grab()
            if image is not None:
                for pixels in fonts:
                    found = find_text(region(image, area), pixels)
                    if found:
                        print("%d %d" % found)
                        return 0
            if time.time() >= deadline:
                return 1
            time.sleep(0.2)
    if command == "read-text":
        image = grab()
        if image is None:
            return 1
        fw, fh, x, y, n = (int(v) for v in args[1:6])
        print(read_text(image.convert("RGB"), args[0], fw, fh, x, y, n))
        return 0
    if command == "size":
        print("%d %d" % Image.open(args[0]).size)
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
