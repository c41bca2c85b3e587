#!/usr/bin/python3
"""scores.py -- writes and reads the score file gm.hs for the end-to-end scripts.

  scores.py zero FILE              every table empty: named "-", scores 0, times 99:00
  scores.py sample FILE            tables for pictures: stone names, falling scores, ending at 0
  scores.py name FILE TABLE PLACE  the name in a row (TABLE: classic, frenzy0..9, destroyer0..9)
  scores.py score FILE TABLE PLACE the score in a row of a Classic or Frenzy table
  scores.py part FILE TABLE        the bytes of a whole table, in hex
"""
import struct
import sys

NAME = 21
MAGIC = b"HSC\x15"
CLASSIC, FRENZY, DESTROYER = 4, 254, 2754
SIZE = 5054


def table_span(table):
    """Offset and length of one table, and the length of one of its rows."""
    if table == "classic":
        return CLASSIC, 10 * (NAME + 4), NAME + 4
    if table.startswith("frenzy"):
        t = int(table[6:])
        return FRENZY + t * 10 * (NAME + 4), 10 * (NAME + 4), NAME + 4
    if table.startswith("destroyer"):
        b = int(table[9:])
        return DESTROYER + b * 10 * (NAME + 2), 10 * (NAME + 2), NAME + 2
    raise SystemExit("no table " + table)


def zero(path):
    name = b"-".ljust(NAME, b"\0")
    out = bytearray(MAGIC)
    out += (name + struct.pack("<i", 0)) * 10           # Classic
    out += (name + struct.pack("<i", 0)) * 100          # Frenzy
    out += (name + bytes([99, 0])) * 100                # Destroyer
    assert len(out) == SIZE
    open(path, "wb").write(out)


def sample(path):
    stones = ["Amber", "Basalt", "Cobalt", "Dolomite", "Emerald", "Flint", "Garnet", "Hematite",
              "Iolite", "Jasper"]
    names = [n.encode().ljust(NAME, b"\0") for n in stones]
    out = bytearray(MAGIC)
    for place in range(10):                              # Classic
        out += names[place] + struct.pack("<i", 900 * (9 - place))
    for t in range(10):                                  # Frenzy
        for place in range(10):
            out += names[place] + struct.pack("<i", (t + 1) * 60 * (9 - place))
    for b in range(10):                                  # Destroyer
        for place in range(10):
            seconds = (b + 1) * (40 + 20 * place)
            out += names[place] + bytes([min(99, seconds // 60), seconds % 60])
    assert len(out) == SIZE
    open(path, "wb").write(out)


def main():
    command, path = sys.argv[1], sys.argv[2]
    if command == "zero":
        zero(path)
        return 0
    if command == "sample":
        sample(path)
        return 0
    data = open(path, "rb").read()
    start, length, row = table_span(sys.argv[3])
    if command == "name":
        at = start + int(sys.argv[4]) * row
        print(data[at:at + NAME].split(b"\0", 1)[0].decode("latin-1"))
        return 0
    if command == "score":
        at = start + int(sys.argv[4]) * row + NAME
        print(struct.unpack("<i", data[at:at + 4])[0])
        return 0
    if command == "part":
        print(data[start:start + length].hex())
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
